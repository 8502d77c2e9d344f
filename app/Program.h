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
/// pending-messages hook at Qt's event processing.
void UseQtPlatformHooks();

/// Points both hooks back at the platform's defaults.
void UseDefaultPlatformHooks();

}  // namespace vorlane
