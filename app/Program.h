/// \file
/// The program's whole run: the units' start-up hooks, the windows, the
/// message loop and the shut-down hooks.
#pragma once

#include <functional>
#include <span>

#include "UnitHooks.h"

namespace vorlane {

/// Runs the start-up hooks of \p hooks before any window exists, points the
/// platform's notice and pending-messages hooks at Qt, creates Form1 and the
/// hidden ExplainDlg, shows Form1 and runs the message loop until Form1 is
/// closed, then runs the shut-down hooks in reverse and releases the windows.
/// \p whenRunning, if given, is called once from inside the message loop
/// (tests use it to drive and close the window).
/// \returns the message loop's exit code.
int RunVorlane(int& argc, char** argv, std::span<const UnitHook> hooks,
               const std::function<void()>& whenRunning = {});

/// Points the notice hook at a modal message box with one OK button and the
/// pending-messages hook at Qt's event processing. Call it on the GUI thread
/// once the application exists. A notice raised on another thread is shown
/// by the GUI thread (the raising thread waits until it is dismissed), never
/// by a widget made on the worker; pending messages run only on the GUI
/// thread, so ProcessPendingMessages on a worker does nothing.
void UseQtPlatformHooks();

/// From now on, notices raised on other threads go to standard error, and
/// threads whose notices were waiting for the GUI thread are released (their
/// notices written there). Called on the GUI thread when the message loop has
/// ended, since nothing would show a box for them any more; notices on the
/// GUI thread itself still show their box.
void CloseNoticeRelay();

/// Points both hooks back at the platform's defaults (closing the relay).
void UseDefaultPlatformHooks();

}  // namespace vorlane
