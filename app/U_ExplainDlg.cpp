/*
 * Builds the explanation dialog and brings it to a fresh starting position at each showing. The
 * constructor lays out the text box and the OK button once; showEvent then centres the dialog and
 * resets the focus every time. OK ends exec() through accept, which hides the dialog without
 * destroying it.
 */
#include "U_ExplainDlg.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "Design.h"

namespace vorlane {

// Not an owner: RunVorlane holds the dialog, sets this pointer and clears it before the dialog is
// destroyed.
TExplainDlg* ExplainDlg = nullptr;

namespace {

// One box line per entry, an empty string giving a blank line. The total of 56 must agree with
// what BuildNumberList finds.
constexpr const char* kExplanationLines[] = {
    "The count can be found without listing the values.",
    "Only three digit sets sum to 3: \"3\", \"12\", \"111\".",
    "Place the digits of each set into six zeros, 000000:",
    "\"3\" takes one of six places: 6!/(6-1)! = 6 numbers.",
    "\"12\" takes two places, in order: 6!/(6-2)! = 30.",
    "\"111\" takes three places: 6!/(6-3)! = 120 ways,",
    "but each permutation of the three 1s yields the",
    "same number, so 3! = 6 ways give one number and",
    "120/6 = 20 numbers are unique.",
    "Total: 6 + 30 + 20 = 56.",
    "As the mathematicians say: \"QED\"!.",
    "",
    "X! means X factorial, the prodict of the integers",
    "1 through N; for example 3! = 1 x 2 x 3 = 6.",
};

}  // namespace

TExplainDlg::TExplainDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  const TDesignScale scale = TDesignScale::ForPrimaryScreen();
  setObjectName(QStringLiteral("ExplainDlg"));
  setWindowTitle(QStringLiteral("Math explination od \"Vorlane\""));
  setFont(scale.Arial(13));
  setFixedSize(scale.Size(702, 454));
  setSizeGripEnabled(false);

  OKBtn = NewButton(this, "OKBtn", "OK", scale.Rect(281, 406, 93, 30));
  OKBtn->setFont(scale.Arial(13));
  OKBtn->setDefault(true);

  Memo3 = NewMemo(this, "Memo3", scale.Rect(16, 30, 665, 363), scale.Arial(20), kExplanationLines);
  SetMemoBackground(*Memo3, kNoteBackground);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TExplainDlg::showEvent(QShowEvent* event) {
  // The base class runs first, so that centring and focus act on its finished work.
  QDialog::showEvent(event);
  CenterOnScreen(*this);
  // Every showing starts on OK, so Enter closes the dialog at once.
  OKBtn->setFocus();
}

}  // namespace vorlane
