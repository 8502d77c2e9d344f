/*
 * Drives the real windows through Qt: it looks controls up by object name, sends mouse clicks and
 * key presses, and reads the outcome back from the widgets. Layout is checked against design
 * coordinates put through the same scale that the screen gives the form, and listings are checked
 * against the golden lines. Tests that use the fixture work on windows already shown, while a few
 * build a bare widget or form to reach states the fixture has left behind. The URL tests replace
 * the handler for the whole process, so they have to take it away again before their recorder is
 * destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <string_view>

#include "Design.h"
#include "Golden.h"
#include "GuiFixture.h"
#include "KeltoUtils.h"

namespace vorlane::testing {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::Eq;
using ::testing::HasSubstr;

// Throws when no child has both this name and this type, so that a missing control ends the test
// with its name instead of a null dereference later on.
template <typename T>
T& Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) throw std::runtime_error(name);
  return *child;
}

// The font request and the face really drawn are separate matters: Qt keeps the requested family
// even when the system substitutes another, so the request is read from the widget's font and the
// substitute from QFontInfo.
void ExpectArial(const QWidget& w, int designPx, const TDesignScale& scale) {
  EXPECT_EQ(w.font().family(), QStringLiteral("Arial")) << w.objectName().toStdString();
  EXPECT_EQ(w.font().pixelSize(), scale.Px(designPx)) << w.objectName().toStdString();
  // Arial itself or a face with its metrics must be what is drawn.
  EXPECT_THAT(QFontInfo(w.font()).family().toStdString(), AnyOf(Eq("Arial"), Eq("Liberation Sans")));
}

TEST(ToolkitColour, ReadsRedFromTheLowByte) {
  EXPECT_EQ(ToolkitColour(kNoteBackground), QColor(255, 255, 221));
  EXPECT_EQ(ToolkitColour(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(ToolkitColour(0xFF0000), QColor(0, 0, 255));
}

// At 96 dots per inch the factor is 96 / 120 = 0.8, so the shared edge at 615 becomes 492 for the
// panel's bottom and the label's top alike. Scaling heights apart from positions could leave a gap
// or an overlap of a pixel. QRect::bottom() is the last row inside the rectangle, hence the + 1.
// At 120 the design values come back unchanged.
TEST(TDesignScale, ScalesEdgesSoThatNeighboursStillTouch) {
  const TDesignScale scale(96.0);
  EXPECT_EQ(scale.Px(120), 96);
  const QRect panel = scale.Rect(0, 0, 1226, 615);
  const QRect label = scale.Rect(0, 615, 1226, 23);
  EXPECT_EQ(panel.bottom() + 1, label.top());
  EXPECT_EQ(label.bottom() + 1, scale.Px(638));
  EXPECT_EQ(TDesignScale(120.0).Rect(872, 26, 353, 567), QRect(872, 26, 353, 567));
}

TEST_F(ShownWindows, ControlsCarryTheirNamesCaptionsFontsAndPlaces) {
  const TDesignScale scale = TDesignScale::ForPrimaryScreen();
  EXPECT_EQ(form().windowTitle(), QStringLiteral("Integer Vorlane"));
  EXPECT_EQ(form().size(), scale.Size(1226, 638));
  ExpectArial(form(), 14, scale);

  // Places and font sizes are design values and are scaled before the comparison. A null caption
  // marks a control that is not checked as a button.
  const struct {
    const char* name;
    QRect design;
    int fontPx;
    const char* caption;
  } controls[] = {
      {"StaticText1", {0, 615, 1226, 23}, 17, nullptr},
      {"Panel1", {0, 0, 1226, 615}, 20, nullptr},
      {"GenerateAllBtn", {280, 247, 393, 28}, 20, "#2: Generate all valid numbers"},
      {"Memo1", {872, 26, 353, 567}, 17, nullptr},
      {"Memo2", {24, 16, 833, 217}, 17, nullptr},
      {"AgorithmBtn", {16, 560, 793, 25}, 20, "#3: Generate details for groups  by content: [3], [12], ,[21], [111]"},
      {"Button1", {24, 248, 185, 25}, 20, "#1: Math Solution"},
      {"Memo3", {24, 304, 825, 241}, 17, nullptr},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    QWidget& w = Child<QWidget>(form(), c.name);
    EXPECT_EQ(w.geometry(), scale.Rect(c.design.x(), c.design.y(), c.design.width(), c.design.height()));
    ExpectArial(w, c.fontPx, scale);
    if (c.caption != nullptr) {
      // The cast to a reference throws if the control is not a push button, so a wrong type fails
      // the test here.
      auto& button = dynamic_cast<QPushButton&>(w);
      EXPECT_EQ(button.text(), QString::fromUtf8(c.caption));
      // The caption fits inside the button's face.
      EXPECT_LT(QFontMetrics(button.font()).horizontalAdvance(button.text()), button.width() - 8);
      EXPECT_LT(QFontMetrics(button.font()).height(), button.height());
    }
  }
  EXPECT_EQ(Child<QPushButton>(form(), "AgorithmBtn").cursor().shape(), Qt::DragMoveCursor);

  auto& link = Child<QLabel>(form(), "StaticText1");
  EXPECT_TRUE(link.font().underline());
  EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(link.alignment() & Qt::AlignHCenter);
  const std::string credit = link.text().toStdString();
  EXPECT_THAT(credit, HasSubstr("the Vorlane authors"));
  EXPECT_THAT(credit, HasSubstr("2017"));
  EXPECT_THAT(credit, HasSubstr(kHomePage));
  EXPECT_THAT(std::string_view(kHomePage), EndsWith(".example.org/"));
  EXPECT_LT(QFontMetrics(link.font()).horizontalAdvance(link.text()), link.width());

  // The frame, title bar included, is what gets centred, and within the available area, which
  // leaves out task bars and the like.
  EXPECT_EQ(form().frameGeometry().topLeft(),
            CentredTopLeft(form().frameGeometry().size(), form().screen()->availableGeometry()));
}

// On the plain screen the corner is (1920 - 1000) / 2 = 460 and (1080 - 500) / 2 = 290; a screen
// that begins at x = 1920 adds its offset, giving 2380. A window 2000 wide would start at -40 and
// is held at 0, so that its top left corner stays reachable.
TEST(CentredTopLeft, CentresAndKeepsTheTopLeftCornerOnTheScreen) {
  const QRect screen(0, 0, 1920, 1080);
  EXPECT_EQ(CentredTopLeft({1000, 500}, screen), QPoint(460, 290));
  EXPECT_EQ(CentredTopLeft({1000, 500}, screen.translated(1920, 0)), QPoint(2380, 290));
  EXPECT_EQ(CentredTopLeft({2000, 500}, screen), QPoint(0, 290));
  EXPECT_EQ(CentredTopLeft({1000, 1200}, screen), QPoint(460, 0));
  EXPECT_EQ(CentredTopLeft(screen.size(), screen), QPoint(0, 0));
}

TEST_F(ShownWindows, BoxesWrapScrollAndShowTheirTexts) {
  for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
    SCOPED_TRACE(name);
    auto& memo = Child<QPlainTextEdit>(form(), name);
    EXPECT_FALSE(memo.isReadOnly());
    EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QColor base = memo.palette().color(QPalette::Base);
    // The two sides are compared as truth values: the note colour must be there on Memo2 and Memo3
    // and must be absent on Memo1, the box for results.
    EXPECT_EQ(base == QColor(255, 255, 221), std::string_view(name) != "Memo1");
  }
  EXPECT_TRUE(Child<QPlainTextEdit>(form(), "Memo1").toPlainText().isEmpty());

  const auto intro = MemoLines(Child<QPlainTextEdit>(form(), "Memo2"));
  ASSERT_EQ(intro.size(), 10u);
  EXPECT_THAT(intro[0], EndsWith("\"How many numbers less than "));
  EXPECT_EQ(intro[1], "1,000,000 have digits that sum to three? Examples: 1200,111000, 21, 300\".");
  EXPECT_EQ(intro[2], "Three strategies for finding the solution are presented here:");
  EXPECT_EQ(intro[3], "");
  EXPECT_THAT(intro[6], HasSubstr("\"Not practical for us mere humans\""));
  EXPECT_THAT(intro[7], HasSubstr("largets"));
  EXPECT_THAT(intro[9], HasSubstr("whoise"));

  const auto algorithm = MemoLines(Child<QPlainTextEdit>(form(), "Memo3"));
  ASSERT_EQ(algorithm.size(), 16u);
  EXPECT_EQ(algorithm[0], "#3: One algorithm for generating the solution values is as follows:");
  EXPECT_EQ(algorithm[1], "");
  for (std::size_t i = 2; i < 8; ++i) EXPECT_EQ(algorithm[i].substr(0, 2), "> ") << algorithm[i];
  EXPECT_THAT(algorithm[6], HasSubstr("resutiung"));
  // The first 8 of the 16 lines are dealt with above; the 8 left are the worked example with a
  // blank line at either end.
  EXPECT_THAT(std::vector<std::string>(algorithm.begin() + 8, algorithm.end()),
              ElementsAre("", "To illustrate, here's  \"12\" group (with duplicates removed):", "Level 1:12",
                          "Level 2:102,120", "Level 3:1002, 1020, 1200", "Level 4:10002, 10020, 10200, 12000",
                          "Level 5:100002,100020, 100200, 102000, 120000", ""));
}

// Six controls take part, so the seventh stop must be the first one again. The boxes are editable,
// and a plain text edit would normally insert a tab character, so they have to be set to pass Tab
// on for the focus to leave them.
TEST_F(ShownWindows, FocusStartsOnGenerateAllAndTabFollowsTheOrder) {
  EXPECT_EQ(QApplication::focusWidget(), form().GenerateAllBtn);
  std::vector<std::string> order;
  for (int i = 0; i < 7; ++i) {
    order.push_back(QApplication::focusWidget()->objectName().toStdString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_THAT(order,
              ElementsAre("GenerateAllBtn", "Memo1", "Memo2", "AgorithmBtn", "Button1", "Memo3", "GenerateAllBtn"));
}

// Leaves the caret at the end of the box with text selected and the box
// scrolled to its end, so that the next listing has to bring it back.
void ScrollToTheEnd(QPlainTextEdit& memo) {
  QTextCursor cursor = memo.textCursor();
  cursor.movePosition(QTextCursor::End);
  // Moving back with the anchor kept selects the last two characters, so a later check for an
  // empty selection has something to detect.
  cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 2);
  memo.setTextCursor(cursor);
  memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
}

// Caret, selection and scroll bar are checked separately, because a view can be scrolled without
// its caret moving.
void ExpectAtTop(const QPlainTextEdit& memo) {
  EXPECT_EQ(memo.textCursor().position(), 0);
  EXPECT_FALSE(memo.textCursor().hasSelection());
  EXPECT_EQ(memo.verticalScrollBar()->value(), 0);
}

TEST(ScrollMemoToTop, PutsTheCaretFirstWithNothingSelected) {
  QPlainTextEdit memo;
  memo.resize(200, 100);
  QStringList lines;
  for (int i = 0; i < 300; ++i) lines << QStringLiteral("line %1").arg(i);
  memo.setPlainText(lines.join(QLatin1Char('\n')));
  memo.show();
  // The scroll range depends on the laid-out size of the box, so the window has to be on screen
  // before scrolling to the maximum means anything.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
  ScrollToTheEnd(memo);
  // Without this the final checks could pass on a box that had never been scrolled.
  ASSERT_GT(memo.verticalScrollBar()->value(), 0);
  ScrollMemoToTop(memo);
  ExpectAtTop(memo);
  EXPECT_EQ(memo.textCursor().anchor(), 0);
}

// The clicks cover each button pressed twice running and changes in both directions, so a listing
// that appended to the last one would show. The box starts with typed text, which the first click
// must replace too.
TEST_F(ShownWindows, EachListingReplacesTheResultsAndShowsTheFirstLine) {
  QPushButton& two = *form().GenerateAllBtn;
  QPushButton& three = *form().AgorithmBtn;
  const auto numbers = golden::NumberLines();
  const auto report = golden::ReportLines();
  ASSERT_EQ(numbers.size(), 56u);
  ASSERT_EQ(report.size(), 87u);
  const struct {
    QPushButton* button;
    const std::vector<std::string>* lines;
  } clicks[] = {{&two, &numbers}, {&two, &numbers}, {&three, &report},
                {&three, &report}, {&two, &numbers}, {&three, &report}};
  QPlainTextEdit& memo = *form().Memo1;
  memo.setPlainText(QStringLiteral("typed by the user"));
  for (std::size_t i = 0; i < std::size(clicks); ++i) {
    SCOPED_TRACE(::testing::Message() << "click " << i + 1);
    ScrollToTheEnd(memo);
    QTest::mouseClick(clicks[i].button, Qt::LeftButton);
    EXPECT_THAT(MemoLines(memo), ElementsAreArray(*clicks[i].lines));
    ExpectAtTop(memo);
  }
  // The last click was on the group report, which opens with a blank line; the golden lines keep
  // it.
  EXPECT_EQ(MemoLines(memo).front(), "");
  QTest::mouseClick(&two, Qt::LeftButton);
  EXPECT_EQ(MemoLines(memo).front(), "#1 3");
  EXPECT_EQ(MemoLines(memo).back(), "#56 300000");
  ASSERT_TRUE(form().List);
  // The form's list holds the bare numbers, while the "#1 " prefixes exist only in the text of the
  // box.
  EXPECT_THAT(form().List->Strings(), ElementsAreArray(golden::kNumbers));
}

// The form is never shown here, so no activation has made its list; the click has to create it.
TEST(TForm1, SearchBeforeTheFirstActivationStillFillsAList) {
  TForm1 form;
  EXPECT_FALSE(form.List);
  form.GenerateAllBtn->click();
  ASSERT_TRUE(form.List);
  EXPECT_EQ(form.List->Count(), 56);
}

// Counts how often a window becomes the active window.
class ActivationCounter : public QObject {
 public:
  int count = 0;
  // Only watches: the base class returns false, so the event still reaches the window.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) ++count;
    return QObject::eventFilter(watched, event);
  }
};

// Opening and closing a dialog takes the activation from the form and gives it back. The same
// address after three rounds, together with the 56 entries filled in during the first, shows that
// later activations neither replace the list nor empty it.
TEST_F(ShownWindows, ListIsMadeOnceHoweverOftenTheWindowIsActivated) {
  ASSERT_TRUE(form().List);
  const TStringList* first = form().List.get();
  ActivationCounter counter;
  form().installEventFilter(&counter);
  for (int round = 0; round < 3; ++round) {
    WithModal([&] { form().Button1Click(); }, [](QWidget& modal) { modal.close(); });
    form().activateWindow();
    ASSERT_TRUE(WaitUntilActive(form()));
    if (round == 0) QTest::mouseClick(form().GenerateAllBtn, Qt::LeftButton);
  }
  // A lower bound is enough, as the window system may activate the window more often; fewer than
  // three would mean that the rounds had tested nothing.
  EXPECT_GE(counter.count, 3);
  EXPECT_EQ(form().List.get(), first);
  EXPECT_EQ(form().List->Count(), 56);
  form().removeEventFilter(&counter);
}

// Stands in for the system's URL handler and remembers what it was asked.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> opened;
 public slots:
  // QDesktopServices calls the handler by the method's name, so this must be a slot known to the
  // meta-object system. That is why the class carries Q_OBJECT and the generated moc code is
  // included at the end.
  void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(ShownWindows, LinkAsksTheUrlHandlerForTheHomePage) {
  UrlRecorder recorder;
  // Handlers are registered per scheme for the whole process. While this one is set, https links
  // come here and no browser opens.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
  QTest::mouseClick(form().StaticText1, Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  EXPECT_THAT(recorder.opened, ElementsAre(QUrl(QString::fromLatin1(kHomePage))));
  EXPECT_TRUE(QUrl(QString::fromLatin1(kHomePage)).isValid());
}

TEST_F(ShownWindows, ALinkThatCannotBeOpenedLeavesTheProgramRunning) {
  UrlRecorder recorder;
  // A handler without the method it names: opening through it fails.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "noSuchMethod");
  // Confirms first that opening really fails with this handler, so that the click below does
  // exercise the failing path.
  EXPECT_FALSE(QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage))));
  QTest::mouseClick(form().StaticText1, Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  EXPECT_TRUE(recorder.opened.empty());
  EXPECT_TRUE(form().isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The program must still answer after the failure, with no message box in the way.
  QTest::mouseClick(form().GenerateAllBtn, Qt::LeftButton);
  EXPECT_EQ(MemoLines(*form().Memo1), golden::NumberLines());
}

}  // namespace
}  // namespace vorlane::testing

#include "WindowTest.moc"
