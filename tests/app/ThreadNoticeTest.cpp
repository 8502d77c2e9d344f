// The program's hooks on threads other than the GUI thread: a notice raised
// on a worker is shown by the GUI thread and holds the worker until it is
// dismissed; once the relay has closed it goes to standard error; pending
// messages on a worker run nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "Program.h"
#include "vorlane/Platform.h"

namespace vorlane::testing {
namespace {

using namespace std::chrono_literals;

TEST(WorkerThreadHooks, NoticeFromAWorkerIsShownByTheGuiThreadAndWaitsForOK) {
  UseQtPlatformHooks();
  std::atomic<bool> returned{false};
  bool boxOnGuiThread = false;
  bool workerWaited = false;
  QString shown;
  // Clicks OK on the box once the GUI thread shows it, from inside its loop.
  QTimer clicker;
  clicker.setInterval(10);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    clicker.stop();
    boxOnGuiThread = box->thread() == qApp->thread() && QThread::currentThread() == qApp->thread();
    shown = box->text();
    workerWaited = !returned.load();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  clicker.start();
  std::thread worker([&] {
    ShowNotice("Error in FastMath DoCarry");
    returned = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 10000));
  worker.join();
  UseDefaultPlatformHooks();
  EXPECT_TRUE(boxOnGuiThread);
  EXPECT_TRUE(workerWaited);
  EXPECT_EQ(shown, QStringLiteral("Error in FastMath DoCarry"));
}

// Runs ShowNotice on a worker and waits for it without running the GUI
// thread's events; true when the worker came back by itself.
bool NoticeOnWorkerReturns(const char* text, std::chrono::milliseconds before = 0ms) {
  auto done = std::async(std::launch::async, [text] { ShowNotice(text); });
  if (before > 0ms) {
    std::this_thread::sleep_for(before);  // the notice is in flight, no box can show
    CloseNoticeRelay();
  }
  const bool back = done.wait_for(10s) == std::future_status::ready;
  if (!back) {
    // Release it, so that a failure does not hang the run.
    CloseNoticeRelay();
    done.wait();
  }
  return back;
}

TEST(WorkerThreadHooks, AfterTheLoopEndsWorkerNoticesGoToStandardError) {
  UseQtPlatformHooks();
  CloseNoticeRelay();
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(NoticeOnWorkerReturns("Division Overflow"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Division Overflow\n");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // A notice handed to the GUI thread just before the relay closes is
  // written too, and its thread released.
  UseQtPlatformHooks();
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(NoticeOnWorkerReturns("Difference Overflow", 200ms));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Difference Overflow\n");
  UseDefaultPlatformHooks();
}

// An object of the worker's own with an event waiting: the hook leaves it
// alone on the worker, while Qt's own processing there would deliver it.
TEST(WorkerThreadHooks, PendingMessagesOnAWorkerRunNothing) {
  struct Receiver : QObject {
    std::atomic<bool>* got = nullptr;
    bool event(QEvent* e) override {
      if (e->type() != QEvent::User) return QObject::event(e);
      *got = true;
      return true;
    }
  };
  UseQtPlatformHooks();
  std::atomic<bool> delivered{false};
  bool afterHook = true;
  bool afterQt = false;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    Receiver receiver;
    receiver.got = &delivered;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    ProcessPendingMessages();
    afterHook = delivered.load();
    QCoreApplication::processEvents();
    afterQt = delivered.load();
  }));
  thread->start();
  EXPECT_TRUE(thread->wait(10000));
  UseDefaultPlatformHooks();
  EXPECT_FALSE(afterHook);
  EXPECT_TRUE(afterQt);  // the event was there to be run
}

}  // namespace
}  // namespace vorlane::testing
