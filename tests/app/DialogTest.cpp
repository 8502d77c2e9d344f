/*
 * Drives the explanation dialog and the Qt platform hooks through real widgets and simulated
 * input. The dialog tests take a new main window and dialog from the fixture for each test, while
 * the hook test needs neither. Opening a modal window blocks its caller, so the second function
 * given to WithModal runs inside the modal loop, and the checks after WithModal see the state once
 * the window has closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "Design.h"
#include "GuiFixture.h"
#include "Program.h"
#include "vorlane/Platform.h"

namespace vorlane::testing {
namespace {

using ::testing::HasSubstr;

TEST_F(ShownWindows, DialogIsAFixedSizeBoxWithTheExplanation) {
  const TDesignScale scale = TDesignScale::ForPrimaryScreen();
  TExplainDlg& dlg = dialog();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Math explination od \"Vorlane\""));
  // Equal minimum and maximum sizes are what keep the dialog from being resized; the numbers are
  // design units that scale converts for the primary screen.
  EXPECT_EQ(dlg.minimumSize(), scale.Size(702, 454));
  EXPECT_EQ(dlg.maximumSize(), scale.Size(702, 454));
  EXPECT_FALSE(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(dlg.font().pixelSize(), scale.Px(13));

  EXPECT_EQ(dlg.OKBtn->objectName(), QStringLiteral("OKBtn"));
  EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("OK"));
  EXPECT_TRUE(dlg.OKBtn->isDefault());
  EXPECT_EQ(dlg.OKBtn->geometry(), scale.Rect(281, 406, 93, 30));
  EXPECT_EQ(dlg.OKBtn->font().pixelSize(), scale.Px(13));

  EXPECT_EQ(dlg.Memo3->objectName(), QStringLiteral("Memo3"));
  EXPECT_EQ(dlg.Memo3->geometry(), scale.Rect(16, 30, 665, 363));
  EXPECT_EQ(dlg.Memo3->font().pixelSize(), scale.Px(20));
  EXPECT_EQ(dlg.Memo3->palette().color(QPalette::Base), QColor(255, 255, 221));
  EXPECT_EQ(dlg.Memo3->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  const auto lines = MemoLines(*dlg.Memo3);
  // Stops the test here on a wrong count, as the indexes below would run past a shorter list.
  // Empty lines count too.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[10], "As the mathematicians say: \"QED\"!.");
  EXPECT_EQ(lines[11], "");
  EXPECT_THAT(lines[12], HasSubstr("prodict"));
  const std::string all = dlg.Memo3->toPlainText().toStdString();
  // The worked count by digits: 6 numbers with a single 3, 30 with a 1 and a 2, and 120/6 = 20
  // with three 1s, 56 in all, as many as kNumbers in Golden.h holds.
  for (const char* step : {"6!/(6-1)! = 6", "6!/(6-2)! = 30", "3! = 6", "120/6 = 20", "6 + 30 + 20 = 56"}) {
    EXPECT_THAT(all, HasSubstr(step));
  }
}

TEST_F(ShownWindows, DialogOpensModallyCentredWithTheFocusOnOK) {
  const std::string before = form().Memo1->toPlainText().toStdString();
  struct Way {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing and get the
    // dialog as an argument.
    void (*close)(TExplainDlg&);
  };
  const Way ways[] = {
      {"Enter", [](TExplainDlg&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
      {"OK clicked", [](TExplainDlg& d) { QTest::mouseClick(d.OKBtn, Qt::LeftButton); }},
      {"close box", [](TExplainDlg& d) { d.close(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    WithModal([&] { QTest::mouseClick(form().Button1, Qt::LeftButton); },
              [&](QWidget& modal) {
                // Each round must show the fixture's own dialog, so closing it may hide it but not
                // destroy it.
                EXPECT_EQ(&modal, &dialog());
                EXPECT_EQ(QApplication::focusWidget(), dialog().OKBtn);
                EXPECT_EQ(dialog().frameGeometry().topLeft(),
                          CentredTopLeft(dialog().frameGeometry().size(), dialog().screen()->availableGeometry()));
                way.close(dialog());
              });
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(form().Memo1->toPlainText().toStdString(), before);
    EXPECT_TRUE(form().isVisible());
  }
}

TEST_F(ShownWindows, DialogKeepsWhatTheUserTypedAndEnterInTheBoxStartsALine) {
  const QString original = dialog().Memo3->toPlainText();
  WithModal([&] { form().Button1Click(); },
            [&](QWidget&) {
              QPlainTextEdit& memo = *dialog().Memo3;
              // The click goes to the viewport, the child widget that receives a text box's mouse
              // events.
              QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
              // A failure leaves only this lambda; WithModal then closes the dialog and the test
              // goes on.
              ASSERT_EQ(QApplication::focusWidget(), &memo);
              // Ctrl+Home puts the caret before the first character wherever the click landed, so
              // the note ends up ahead of the original text.
              QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
              QTest::keyClicks(&memo, "my note");
              QTest::keyClick(&memo, Qt::Key_Return);  // a new line, not a closed dialog
              EXPECT_TRUE(dialog().isVisible());
              QTest::mouseClick(dialog().OKBtn, Qt::LeftButton);
            });
  EXPECT_FALSE(dialog().isVisible());
  const QString typed = QStringLiteral("my note\n") + original;
  EXPECT_EQ(dialog().Memo3->toPlainText(), typed);

  WithModal([&] { form().Button1Click(); },
            [&](QWidget&) {
              EXPECT_EQ(dialog().Memo3->toPlainText(), typed);
              // The focus is back on OK however the last showing ended.
              EXPECT_EQ(QApplication::focusWidget(), dialog().OKBtn);
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
            });
  EXPECT_FALSE(dialog().isVisible());
  EXPECT_EQ(dialog().Memo3->toPlainText(), typed);
}

TEST(QtPlatformHooks, NoticeIsAModalBoxWithOneOKAndPendingEventsRun) {
  UseQtPlatformHooks();
  QString shown;
  int buttons = 0;
  WithModal([] { ShowNotice("Warning - Base value changed,\rall scratchpad variables have been released"); },
            [&](QWidget& modal) {
              auto* box = qobject_cast<QMessageBox*>(&modal);
              ASSERT_NE(box, nullptr);
              // Text and button count are copied out while the box is up, so the checks after
              // ShowNotice don't touch the box.
              shown = box->text();
              buttons = static_cast<int>(box->buttons().size());
              ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
              QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
  EXPECT_EQ(shown, QStringLiteral("Warning - Base value changed,\nall scratchpad variables have been released"));
  EXPECT_EQ(buttons, 1);

  bool ran = false;
  // A queued call waits for event processing, so the flag shows whether ProcessPendingMessages
  // dispatched it.
  QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
  ProcessPendingMessages();
  EXPECT_TRUE(ran);
  UseDefaultPlatformHooks();

  ran = false;
  QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
  ProcessPendingMessages();
  EXPECT_FALSE(ran);
  // Runs the call that is still queued while the flag it captured by reference exists; left
  // pending, it would later write to a dead local.
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace vorlane::testing
