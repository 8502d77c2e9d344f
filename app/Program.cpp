#include "Program.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "U_ExplainDlg.h"
#include "U_Vorlane.h"
#include "vorlane/Platform.h"

namespace vorlane {

void UseQtPlatformHooks() {
  SetNoticeHook([](std::string_view text) {
    // The units' fixed texts break lines with a carriage return.
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vorlane"), shown, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  });
  SetPendingMessagesHook([] { QCoreApplication::processEvents(); });
}

void UseDefaultPlatformHooks() {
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
