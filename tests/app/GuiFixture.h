// A main window and its dialog, shown and active, as the program has them
// once its message loop runs; and small helpers for reading the boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "U_ExplainDlg.h"
#include "U_Vorlane.h"

namespace vorlane::testing {

inline std::vector<std::string> MemoLines(const QPlainTextEdit& memo) {
  std::vector<std::string> lines;
  for (const QString& line : memo.toPlainText().split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  return lines;
}

// True once \p window is the application's active window. The window system
// activates a window a little after it is shown or asked to.
inline bool WaitUntilActive(const QWidget& window) {
  return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 2000);
}

// Runs \p whileOpen once the application's modal widget is up and is the
// active window, from inside the modal loop that \p open starts. Fails the
// test if no modal widget appears; closes one that \p whileOpen left open,
// so that a failure cannot hang the test.
inline void WithModal(const std::function<void()>& open, const std::function<void(QWidget&)>& whileOpen) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 2000)) return;
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    EXPECT_TRUE(WaitUntilActive(*modal));
    ran = true;
    whileOpen(*modal);
    if (modal && modal->isVisible()) {
      ADD_FAILURE() << "the modal widget is still open";
      modal->close();
    }
  });
  open();
  EXPECT_TRUE(ran) << "no modal widget appeared";
}

class ShownWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    dialog_ = std::make_unique<TExplainDlg>(form_.get());
    Form1 = form_.get();
    ExplainDlg = dialog_.get();
    form_->show();
    ASSERT_TRUE(WaitUntilActive(*form_));
  }

  void TearDown() override {
    ExplainDlg = nullptr;
    dialog_.reset();
    Form1 = nullptr;
    form_.reset();
  }

  TForm1& form() { return *form_; }
  TExplainDlg& dialog() { return *dialog_; }

 private:
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TExplainDlg> dialog_;
};

}  // namespace vorlane::testing
