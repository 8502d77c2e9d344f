// The program's run from start-up to shut-down, with the units' hooks
// replaced by recorders; and KeltoUtils' slots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "KeltoUtils.h"
#include "Program.h"
#include "U_ExplainDlg.h"
#include "U_Vorlane.h"
#include "UnitHooks.h"
#include "vorlane/MathsLib.h"
#include "vorlane/UBigIntsV4.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;

// The recording hooks are plain functions that can capture nothing, so they share this list. A
// test that reads it has to clear it first.
std::vector<std::string> events;

// What each recording hook notes besides its name: whether an application
// (and so possibly a window) existed, and whether the windows did.
std::string State() {
  std::string s = QCoreApplication::instance() != nullptr ? " app" : " no-app";
  s += Form1 != nullptr ? " windows" : " no-windows";
  return s;
}

constexpr const char* kNames[] = {"UBigIntsV4", "MathsLib", "UcomboV2", "KeltoUtils"};

// The unit's index is a template argument because a hook is called without arguments; each
// instance is thus a separate function that knows its own name.
template <int I>
void Start() {
  events.push_back(std::string("start ") + kNames[I] + State());
}
template <int I>
void Stop() {
  events.push_back(std::string("stop ") + kNames[I] + State());
}

constexpr UnitHook kRecorders[] = {
    {kNames[0], &Start<0>, &Stop<0>},
    {kNames[1], &Start<1>, &Stop<1>},
    {kNames[2], &Start<2>, &Stop<2>},
    {kNames[3], &Start<3>, &Stop<3>},
};

// The offscreen platform is chosen only when the environment names none, and it must be set before
// the application object is made, as Qt reads it then. The name and the argument array are static
// so that they outlast the application that refers to them; the closing null is not counted in
// argc.
int RunProgram(std::span<const UnitHook> hooks, const std::function<void()>& whenRunning) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static char name[] = "vorlane";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  return RunVorlane(argc, argv, hooks, whenRunning);
}

TEST(UnitHooks, TheProgramRunsTheUnitsInDependencyOrder) {
  ASSERT_EQ(kUnitHooks.size(), 4u);
  std::vector<std::string> names;
  for (const UnitHook& hook : kUnitHooks) names.emplace_back(hook.name);
  EXPECT_THAT(names, ElementsAre("UBigIntsV4", "MathsLib", "UcomboV2", "KeltoUtils"));
  // The addresses are compared as well as the names, so that a hook filed under the wrong unit, or
  // a start-up exchanged with a shut-down, is noticed.
  EXPECT_EQ(kUnitHooks[0].startup, &UBigIntsV4Startup);
  EXPECT_EQ(kUnitHooks[0].shutdown, &UBigIntsV4Shutdown);
  EXPECT_EQ(kUnitHooks[1].startup, &MathsLibStartup);
  EXPECT_EQ(kUnitHooks[1].shutdown, &MathsLibShutdown);
  EXPECT_EQ(kUnitHooks[2].startup, &UcomboV2Startup);
  EXPECT_EQ(kUnitHooks[2].shutdown, &UcomboV2Shutdown);
  EXPECT_EQ(kUnitHooks[3].startup, &KeltoUtilsStartup);
  EXPECT_EQ(kUnitHooks[3].shutdown, &KeltoUtilsShutdown);
}

// Start-up hooks must see neither application nor windows. Shut-down hooks run in reverse order
// while both still exist, and the window pointers are null only after the run has returned.
// Closing the main window from the callback is what ends the loop.
TEST(RunVorlane, StartsUnitsBeforeAnyWindowAndStopsThemInReverseAfterTheLoop) {
  events.clear();
  const int code = RunProgram(kRecorders, [] {
    events.push_back("running" + State());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_NE(ExplainDlg, nullptr);
    EXPECT_FALSE(ExplainDlg->isVisible());
    Form1->close();
  });
  EXPECT_EQ(code, 0);
  EXPECT_THAT(events, ElementsAre("start UBigIntsV4 no-app no-windows", "start MathsLib no-app no-windows",
                                  "start UcomboV2 no-app no-windows", "start KeltoUtils no-app no-windows",
                                  "running app windows", "stop KeltoUtils app windows", "stop UcomboV2 app windows",
                                  "stop MathsLib app windows", "stop UBigIntsV4 app windows"));
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(ExplainDlg, nullptr);
}

TEST(RunVorlane, RunsWithTheRealUnitsAndReleasesTheSlotsAtTheEnd) {
  bool released = false;
  const int code = RunProgram(kUnitHooks, [&] {
    // The slot takes ownership of the object, so nothing here deletes it. Its destroyed signal
    // shows that the real shut-down did so before the run returned.
    auto* object = new QObject;
    QObject::connect(object, &QObject::destroyed, [&] { released = true; });
    ObjectSlots[4].reset(object);
    Form1->close();
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(released);
  for (const auto& slot : ObjectSlots) EXPECT_EQ(slot, nullptr);
}

TEST(KeltoUtils, ShutdownReleasesTheSlotsInOrderAndSkipsEmptyOnes) {
  KeltoUtilsStartup();
  for (const auto& slot : ObjectSlots) EXPECT_EQ(slot, nullptr);
  std::vector<int> released;
  // Slots are numbered from 1 here, so slot 9 is index 8. They are filled in the order 9, 2, 11
  // but must be released as 2, 9, 11: the position decides, not the time of filling.
  for (int slot : {9, 2, 11}) {
    auto* object = new QObject;
    QObject::connect(object, &QObject::destroyed, [&released, slot] { released.push_back(slot); });
    ObjectSlots[static_cast<std::size_t>(slot - 1)].reset(object);
  }
  KeltoUtilsShutdown();
  EXPECT_THAT(released, ElementsAre(2, 9, 11));
  for (const auto& slot : ObjectSlots) EXPECT_EQ(slot, nullptr);
}

}  // namespace
}  // namespace vorlane
