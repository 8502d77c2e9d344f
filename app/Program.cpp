#include "Program.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "U_ExplainDlg.h"
#include "U_Vorlane.h"
#include "vorlane/Platform.h"

namespace vorlane {

namespace {

bool OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

void WriteToStandardError(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void ShowNoticeBox(std::string_view text) {
  // The units' fixed texts break lines with a carriage return.
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vorlane"), shown, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

// Notices raised on other threads travel to the GUI thread, which alone may
// create widgets. The worker waits until its notice is dismissed, as a
// notice on the GUI thread does. While the relay is closed (before the hooks
// are set, and from the end of the message loop on) they go to standard
// error instead, since no loop may be left to show them. The lock orders
// every hand-over before the closing, so that the closing's drain of posted
// events releases every worker still waiting.
struct NoticeRelay {
  std::mutex mutex;
  bool open = false;
};

NoticeRelay& Relay() {
  static NoticeRelay relay;
  return relay;
}

void RelayFromWorker(std::string_view text) {
  struct Handover {
    std::mutex mutex;
    std::condition_variable done;
    bool shown = false;
  };
  auto handover = std::make_shared<Handover>();
  const std::string copy(text);
  {
    const std::lock_guard lock(Relay().mutex);
    if (!Relay().open) {
      WriteToStandardError(text);
      return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [handover, copy] {
          bool open = false;
          {
            const std::lock_guard relayLock(Relay().mutex);
            open = Relay().open;
          }
          if (open) {
            ShowNoticeBox(copy);
          } else {
            WriteToStandardError(copy);
          }
          const std::lock_guard doneLock(handover->mutex);
          handover->shown = true;
          handover->done.notify_all();
        },
        Qt::QueuedConnection);
  }
  std::unique_lock lock(handover->mutex);
  handover->done.wait(lock, [&] { return handover->shown; });
}

}  // namespace

void UseQtPlatformHooks() {
  {
    const std::lock_guard lock(Relay().mutex);
    Relay().open = true;
  }
  SetNoticeHook([](std::string_view text) {
    if (OnGuiThread()) {
      ShowNoticeBox(text);
    } else {
      RelayFromWorker(text);
    }
  });
  // Pending messages belong to the GUI thread; a worker has none to run.
  SetPendingMessagesHook([] {
    if (OnGuiThread()) QCoreApplication::processEvents();
  });
}

void CloseNoticeRelay() {
  {
    const std::lock_guard lock(Relay().mutex);
    Relay().open = false;
  }
  // Notices handed over before the closing are written now, and their
  // threads released.
  if (OnGuiThread()) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void UseDefaultPlatformHooks() {
  CloseNoticeRelay();
  SetNoticeHook({});
  SetPendingMessagesHook({});
}

int RunVorlane(int& argc, char** argv, std::span<const UnitHook> hooks, const std::function<void()>& whenRunning) {
  RunStartupHooks(hooks);
  int exitCode = 0;
  {
    QApplication app(argc, argv);
    UseQtPlatformHooks();
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    auto dialog = std::make_unique<TExplainDlg>(form.get());
    ExplainDlg = dialog.get();
    form->show();
    if (whenRunning) QTimer::singleShot(0, &app, whenRunning);
    exitCode = QApplication::exec();
    CloseNoticeRelay();
    // The units shut down while the windows still exist, so a notice at
    // shut-down still has somewhere to appear.
    RunShutdownHooks(hooks);
    UseDefaultPlatformHooks();
    ExplainDlg = nullptr;
    dialog.reset();
    Form1 = nullptr;
    form.reset();
  }
  return exitCode;
}

}  // namespace vorlane
