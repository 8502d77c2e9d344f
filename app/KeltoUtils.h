/// \file
/// Unit KeltoUtils: small helpers that the windows share, and a program-wide
/// table of object slots that the unit empties at start-up and releases at
/// shut-down.
#pragma once

#include <array>
#include <memory>

#include <QObject>

class QPlainTextEdit;

namespace vorlane {

/// Puts the caret of \p memo before its first character with nothing
/// selected and scrolls the box back to its first line.
void ScrollMemoToTop(QPlainTextEdit& memo);

/// Eleven program-wide object slots (slot 1 is index 0). Each slot owns the
/// object it holds, which must have no Qt parent.
inline constexpr std::size_t kObjectSlotCount = 11;
extern std::array<std::unique_ptr<QObject>, kObjectSlotCount> ObjectSlots;

/// Empties every slot.
void KeltoUtilsStartup();

/// Releases the objects in the slots in slot order, skipping empty slots.
void KeltoUtilsShutdown();

}  // namespace vorlane
