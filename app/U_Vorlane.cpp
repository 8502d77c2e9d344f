/*
 * Runs the main window: three buttons offer three ways to the answer, and a link label opens the
 * home page. Two of the buttons turn the result of a search into lines, put them into Memo1 in
 * place of its old content and scroll it to the top; the third opens the explanation dialog. The
 * exhaustive search fills List, which is created on first activation or first use, while the group
 * report works on lists of its own.
 */
#include "U_Vorlane.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <string>
#include <vector>

#include "Design.h"
#include "KeltoUtils.h"
#include "Searches.h"
#include "U_ExplainDlg.h"

namespace vorlane {

// Set by RunVorlane, which owns the window; the destructor clears it as well.
TForm1* Form1 = nullptr;

namespace {

// Each entry starts a new line in Memo2, and the box wraps it further if it is wider than the box.
constexpr const char* kIntroLines[] = {
    "Problem #57 of a published collection of math problems asks: \"How many numbers less than ",
    "1,000,000 have digits that sum to three? Examples: 1200,111000, 21, 300\".",
    "Three strategies for finding the solution are presented here:",
    "",
    "Strategy #1, the \"Math\" solution button, explains how to find the total without producing",
    "any of the values.",
    "Strategy #2, \"Not practical for us mere humans\", generates every integer from the smallest (3) to the",
    "largets (300,000) and filters out those whose digits do not sum to 3.",
    "Strategy #3 implements an algorithm, described below the buttons, that people can carry out by",
    "hand and that generates all in-range integers whoise digits sum to three.",
};

// ExpandLevels carries out these steps. From 12 the insertions give 102 and 120; then 102 gives
// 1002 and 1020, and 120 gives 1020 again and 1200. The list keeps that repeat as
// "Duplicate:1020", so the report can count it.
constexpr const char* kAlgorithmLines[] = {
    "#3: One algorithm for generating the solution values is as follows:",
    "",
    "> Take the initial digit groups \"3\", \"12\", \"21\" and \"111\", the only digit sets that",
    "> sum to three, as the Level 1 sets.",
    "> Build each next level set, one digit longer than the one before, by inserting a \"0\"",
    "> after each non-zero digit of every number in the previous level set.",
    "> Discard any resutiung number that has already been generated.",
    "> Stop when the level set holds 6-digit numbers.",
    "",
    "To illustrate, here's  \"12\" group (with duplicates removed):",
    "Level 1:12",
    "Level 2:102,120",
    "Level 3:1002, 1020, 1200",
    "Level 4:10002, 10020, 10200, 12000",
    "Level 5:100002,100020, 100200, 102000, 120000",
    "",
};

constexpr char kCredit[] = "Copyright \u00A9 2017, the Vorlane authors, ";

// Replaces the box's whole content with \p lines in one step: one layout pass
// instead of one per appended line, and an empty first line stays a line of
// its own.
void ShowLines(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) text << QString::fromStdString(line);
  // The separator goes between lines only, so no blank line follows the last one.
  memo.setPlainText(text.join(QLatin1Char('\n')));
}

}  // namespace

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A label that took the press also gets the release when the pointer has since left it. Testing
  // the position lets the user cancel a click by dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  const TDesignScale scale = TDesignScale::ForPrimaryScreen();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Integer Vorlane"));
  setFont(scale.Arial(14));

  StaticText1 = new TClickLabel(QString::fromUtf8(kCredit) + QString::fromLatin1(kHomePage), this);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  // The label starts at 615, where Panel1 ends, and its height of 23 brings the window to 638.
  // Change these numbers together with Panel1's height and the fixed size below.
  StaticText1->setGeometry(scale.Rect(0, 615, 1226, 23));
  StaticText1->setAlignment(Qt::AlignCenter);
  QFont linkFont = scale.Arial(17);
  linkFont.setUnderline(true);
  StaticText1->setFont(linkFont);
  QPalette linkPalette = StaticText1->palette();
  linkPalette.setColor(QPalette::WindowText, Qt::blue);
  StaticText1->setPalette(linkPalette);
  StaticText1->setCursor(Qt::PointingHandCursor);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(scale.Rect(0, 0, 1226, 615));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setFont(scale.Arial(20));  // the buttons without a font of their own take this one

  // Created in tab order, which Qt follows.
  GenerateAllBtn = NewButton(Panel1, "GenerateAllBtn", "#2: Generate all valid numbers", scale.Rect(280, 247, 393, 28));
  GenerateAllBtn->setFont(scale.Arial(20));
  // Starts empty; the two search buttons fill it.
  Memo1 = NewMemo(Panel1, "Memo1", scale.Rect(872, 26, 353, 567), scale.Arial(17), {});
  Memo2 = NewMemo(Panel1, "Memo2", scale.Rect(24, 16, 833, 217), scale.Arial(17), kIntroLines);
  SetMemoBackground(*Memo2, kNoteBackground);
  AgorithmBtn = NewButton(Panel1, "AgorithmBtn",
                           "#3: Generate details for groups  by content: [3], [12], ,[21], [111]",
                           scale.Rect(16, 560, 793, 25));
  AgorithmBtn->setCursor(Qt::DragMoveCursor);
  Button1 = NewButton(Panel1, "Button1", "#1: Math Solution", scale.Rect(24, 248, 185, 25));
  Memo3 = NewMemo(Panel1, "Memo3", scale.Rect(24, 304, 825, 241), scale.Arial(17), kAlgorithmLines);
  SetMemoBackground(*Memo3, kNoteBackground);

  // The window is exactly as large as its controls.
  setFixedSize(scale.Size(1226, 638));
  GenerateAllBtn->setFocus();

  connect(StaticText1, &TClickLabel::clicked, this, &TForm1::StaticText1Click);
  connect(GenerateAllBtn, &QPushButton::clicked, this, &TForm1::GenerateAllBtnClick);
  connect(AgorithmBtn, &QPushButton::clicked, this, &TForm1::AgorithmBtnClick);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

TForm1::~TForm1() {
  // The test keeps a second form's destruction from clearing a pointer to the first.
  if (Form1 == this) Form1 = nullptr;
}

bool TForm1::event(QEvent* event) {
  // Activation arrives every time the window regains focus, so FormActivate must bear repeated
  // calls.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(event);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events come again after hiding or minimising; the flag leaves the window where the user
  // has moved it.
  if (!centred_) {
    centred_ = true;
    CenterOnScreen(*this);
  }
}

void TForm1::FormActivate() {
  // Creates the list once; later activations keep the entries already found.
  if (!List) List = std::make_unique<TStringList>();
}

void TForm1::BuildNumberList() {
  // A search started before the window was ever active still has a list
  // to fill.
  FormActivate();
  // The qualifier is needed because the member of the same name hides the free function.
  vorlane::BuildNumberList(*List);
}

void TForm1::StaticText1Click() {
  // Whether a handler could open the page is not ours to report: the window
  // carries on either way.
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage)));
}

void TForm1::GenerateAllBtnClick() {
  // The search runs on the GUI thread, so the window does not respond until it is done. The lines
  // then run from "#1 3" and "#2 12" to "#56 300000".
  BuildNumberList();
  ShowLines(*Memo1, NumberListLines(*List));
  ScrollMemoToTop(*Memo1);
}

void TForm1::AgorithmBtnClick() {
  // List is neither read nor changed here, so the result of an earlier exhaustive search stays in
  // it.
  ShowLines(*Memo1, GroupReportLines());
  ScrollMemoToTop(*Memo1);
}

void TForm1::Button1Click() {
  // exec() returns only when the dialog is closed, and its result is not needed. The pointer is
  // null while no dialog exists, as between the creation of the form and that of the dialog in
  // RunVorlane.
  if (ExplainDlg != nullptr) ExplainDlg->exec();
}

}  // namespace vorlane
