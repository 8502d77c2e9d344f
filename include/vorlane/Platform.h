/// \file
/// The few services that the numeric units need from the world around them:
/// a blocking notice, a chance for pending window messages to run, the general
/// pseudo-random generator and the locale's thousands separator.
///
/// The units never depend on a GUI toolkit. A program that has one points the
/// hooks at it (the Vorlane program uses a modal message box and lets Qt
/// process pending events); tests point them at recorders. Every hook is
/// process-wide.
///
/// Costs: every call here is constant time apart from what the installed hooks
/// do; ThousandsSeparator asks the locale once and keeps the answer.
///
/// Threads: ShowNotice, GeneralRandom, the seeding calls and
/// ThousandsSeparator may be called from any number of threads at once, and
/// so may SetNoticeHook and SetThousandsSeparator. The notice hook runs on
/// the thread that raised the notice; a hook that shows windows must pass
/// the notice to its GUI thread itself. SetPendingMessagesHook must not run
/// while another thread may call ProcessPendingMessages (set it before other
/// threads start), and the pending-messages hook, too, runs on the calling
/// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// The Vorlane units: TInteger and its free functions (<vorlane/UBigIntsV4.h>),
/// TPrimes, SharedPrimes and the 64-bit generator (<vorlane/MathsLib.h>),
/// TComboSet, the counts and the parallel walks (<vorlane/UcomboV2.h>,
/// <vorlane/UcomboV2Walks.h>), and the platform hooks of this header.
namespace vorlane {

/// \name Notices
/// Internal inconsistencies are reported with a fixed text and the operation
/// goes on once the notice has been dismissed.
/// @{

/// Receives one notice text and returns once the user has seen it.
using NoticeHook = std::function<void(std::string_view text)>;

/// Shows \p text through the current hook and returns when it is dismissed.
/// The default hook writes the text and a newline to standard error as one
/// whole line, also when several threads write notices at once.
void ShowNotice(std::string_view text);

/// Replaces the notice hook; an empty function restores the default.
/// \returns the previous hook (empty when it was the default).
NoticeHook SetNoticeHook(NoticeHook hook);
/// @}

/// \name Pending messages
/// Long computations call ProcessPendingMessages so that a window stays
/// responsive; whatever the hook runs may re-enter the numeric units.
/// @{

/// Lets whatever is waiting (window messages, a progress display) run once.
using PendingMessagesHook = std::function<void()>;

/// Runs the current hook once. The default does nothing.
void ProcessPendingMessages();

/// Replaces the hook; an empty function restores the default.
/// \returns the previous hook (empty when it was the default).
PendingMessagesHook SetPendingMessagesHook(PendingMessagesHook hook);
/// @}

/// \name General pseudo-random generator
/// One process-wide generator (a 64-bit permuted congruential generator),
/// separate from the 64-bit generator of MathsLib. Same seed, same sequence,
/// on every platform. Until it is seeded one way or the other, the first
/// draw seeds it from the clock. Safe to draw from on many threads at once:
/// each step of the state is one atomic compare-and-swap, so every state of
/// the sequence is used exactly once, whichever thread takes it.
/// @{

/// A uniform integer in [0, n); 0 when n <= 0.
int32_t GeneralRandom(int32_t n);

/// Reseeds the generator from the clock.
void GeneralRandomize();

/// Seeds the generator with a fixed value, so that a run can be replayed.
void SetGeneralRandomSeed(uint64_t seed);
/// @}

/// \name Locale
/// @{

/// The thousands separator of the user's locale (the environment's, as
/// std::locale("") sees it), or a comma where the locale gives none or one
/// that does not fit in a single byte.
char ThousandsSeparator();

/// Fixes the separator that ThousandsSeparator returns; '\0' goes back to
/// asking the locale.
void SetThousandsSeparator(char separator);
/// @}

}  // namespace vorlane
