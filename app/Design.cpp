/*
 * Turns design measurements into screen coordinates, fonts and colours, and builds the controls
 * that the windows place with them. A window takes one scale from ForPrimaryScreen, gets its
 * numbers through Px, directly or by way of Rect and Arial, and hands them to NewButton and
 * NewMemo. Geometry already computed does not follow a later change of resolution.
 */
#include "Design.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vorlane {

TDesignScale TDesignScale::ForPrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TDesignScale(screen != nullptr ? screen->logicalDotsPerInchY() : kDesignDpi);
}

// Rounds to the nearest pixel, halves away from zero: at 96 dpi the factor is 0.8, so 13 becomes
// 10.4 and then 10.
int TDesignScale::Px(int design) const noexcept { return static_cast<int>(std::lround(design * factor_)); }

QRect TDesignScale::Rect(int left, int top, int width, int height) const noexcept {
  const int x = Px(left);
  const int y = Px(top);
  // The width is the difference of two rounded edges. At 96 dpi, left 24 and width 833 give edges
  // 19 and 686, so 667 pixels, where scaling the width alone would give 666.
  return {x, y, Px(left + width) - x, Px(top + height) - y};
}

QFont TDesignScale::Arial(int designPx) const {
  QFont font(QStringLiteral("Arial"));
  // Qt rejects pixel sizes of zero or less, hence the floor of 1.
  font.setPixelSize(std::max(1, Px(designPx)));
  return font;
}

QColor ToolkitColour(std::uint32_t value) noexcept {
  // kNoteBackground, 14548991 or 0xDDFFFF, comes out as red 255, green 255, blue 221. Bits above
  // the low 24 are ignored.
  return {static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
          static_cast<int>((value >> 16) & 0xFFu)};
}

QPoint CentredTopLeft(QSize frame, QRect available) noexcept {
  QRect placed({0, 0}, frame);
  placed.moveCenter(available.center());
  // A window larger than the screen keeps its title bar and left edge on it.
  return {std::max(placed.left(), available.left()), std::max(placed.top(), available.top())};
}

void CenterOnScreen(QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // move() places the frame of a top-level window, so the size measured must include the title bar
  // and borders.
  window.move(CentredTopLeft(window.frameGeometry().size(), screen->availableGeometry()));
}

void SetUpMemo(QPlainTextEdit& memo, std::span<const char* const> lines) {
  memo.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo.setTabChangesFocus(true);
  // Narrow inner margins, as plain text boxes have, so that short texts
  // fit their boxes without scrolling.
  memo.document()->setDocumentMargin(2);
  // An empty span leaves the box's present text alone instead of clearing it.
  if (!lines.empty()) {
    QStringList text;
    for (const char* line : lines) text << QString::fromUtf8(line);
    memo.setPlainText(text.join(QLatin1Char('\n')));
  }
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  // The parent owns the button and deletes it. No font is set here, so the button inherits its
  // parent's until the caller sets one.
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  return button;
}

QPlainTextEdit* NewMemo(QWidget* parent, const char* name, QRect geometry, const QFont& font,
                        std::span<const char* const> lines) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setGeometry(geometry);
  memo->setFont(font);
  SetUpMemo(*memo, lines);
  return memo;
}

void SetMemoBackground(QPlainTextEdit& memo, std::uint32_t value) {
  // Changing a copy of the box's own palette keeps its other colours, such as the text's.
  QPalette palette = memo.palette();
  palette.setColor(QPalette::Base, ToolkitColour(value));
  memo.setPalette(palette);
}

}  // namespace vorlane
