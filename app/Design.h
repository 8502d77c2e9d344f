/// \file
/// How the windows' design maps onto the screen. The layouts were drawn at
/// 120 pixels per inch: positions, sizes and font heights are given in those
/// pixels and scaled by the screen's logical resolution, so that the windows
/// keep their proportions and their text fits on any screen.
#pragma once

#include <cstdint>
#include <span>

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QPlainTextEdit;
class QPushButton;
class QScreen;
class QWidget;

namespace vorlane {

class TDesignScale {
 public:
  static constexpr double kDesignDpi = 120.0;

  /// The scale for a screen of \p logicalDpi pixels per inch.
  explicit TDesignScale(double logicalDpi) noexcept : factor_(logicalDpi / kDesignDpi) {}

  /// The scale for the primary screen (the design scale when there is none).
  static TDesignScale ForPrimaryScreen();

  [[nodiscard]] double Factor() const noexcept { return factor_; }
  [[nodiscard]] int Px(int design) const noexcept;
  [[nodiscard]] QSize Size(int width, int height) const noexcept { return {Px(width), Px(height)}; }

  /// A rectangle whose edges, not only its corner, are scaled, so that
  /// controls that touch in the design still touch on the screen.
  [[nodiscard]] QRect Rect(int left, int top, int width, int height) const noexcept;

  /// Arial with a character height of \p designPx design pixels.
  [[nodiscard]] QFont Arial(int designPx) const;

 private:
  double factor_;
};

/// A colour in the encoding the layouts use: red in the low byte, then green,
/// then blue.
[[nodiscard]] QColor ToolkitColour(std::uint32_t value) noexcept;

/// The pale yellow behind the explanation boxes.
inline constexpr std::uint32_t kNoteBackground = 14548991;

/// Where a window frame of \p frame size goes to be centred in
/// \p available; a frame larger than the area starts at its top or left
/// edge instead.
[[nodiscard]] QPoint CentredTopLeft(QSize frame, QRect available) noexcept;

/// Moves \p window to the centre of its screen's available area.
void CenterOnScreen(QWidget& window);

/// Sets up a multi-line box as all the windows' boxes are: editable, lines
/// wrapped at the box's width, a vertical scroll bar always shown, Tab moving
/// to the next control, holding \p lines, one stored line each.
void SetUpMemo(QPlainTextEdit& memo, std::span<const char* const> lines);

/// A push button named \p name with \p caption, placed at \p geometry.
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption, QRect geometry);

/// A multi-line box named \p name, set up with SetUpMemo.
QPlainTextEdit* NewMemo(QWidget* parent, const char* name, QRect geometry, const QFont& font,
                        std::span<const char* const> lines);

/// Paints the box's background in the colour \p value of the layouts'
/// encoding.
void SetMemoBackground(QPlainTextEdit& memo, std::uint32_t value);

}  // namespace vorlane
