/// \file
/// Unit U_Vorlane: the main window, with the three buttons that answer the
/// puzzle, two boxes of explanations, the results box and the link to the
/// home page.
#pragma once

#include <memory>

#include <QLabel>
#include <QWidget>

#include "StringList.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace vorlane {

/// The program's home page, opened by the link at the bottom of the window.
inline constexpr char kHomePage[] = "https://vorlane.example.org/";

/// A label that reports a click of the left mouse button released over it.
class TClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, each with its name as objectName, owned by the window.
  TClickLabel* StaticText1;
  QFrame* Panel1;
  QPushButton* GenerateAllBtn;
  QPlainTextEdit* Memo1;
  QPlainTextEdit* Memo2;
  QPushButton* AgorithmBtn;
  QPushButton* Button1;
  QPlainTextEdit* Memo3;

  /// The result of the last exhaustive search; made at the window's first
  /// activation and kept as long as the window.
  std::unique_ptr<TStringList> List;

  /// Fills List with every number below 1,000,000 whose digits add up to 3.
  void BuildNumberList();

  void FormActivate();
  void StaticText1Click();
  void GenerateAllBtnClick();
  void AgorithmBtnClick();
  void Button1Click();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool centred_ = false;
};

/// The program's one main window, while it exists.
extern TForm1* Form1;

}  // namespace vorlane
