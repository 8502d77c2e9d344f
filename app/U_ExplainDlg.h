/// \file
/// Unit U_ExplainDlg: the modal dialog that derives the count without listing
/// any number. The same dialog is shown every time, so whatever the user typed
/// into it is still there at the next showing.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace vorlane {

class TExplainDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TExplainDlg(QWidget* parent = nullptr);

  QPushButton* OKBtn;
  QPlainTextEdit* Memo3;

 protected:
  void showEvent(QShowEvent* event) override;
};

/// The program's one explanation dialog, while it exists.
extern TExplainDlg* ExplainDlg;

}  // namespace vorlane
