#include "KeltoUtils.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace vorlane {

std::array<std::unique_ptr<QObject>, kObjectSlotCount> ObjectSlots;

void ScrollMemoToTop(QPlainTextEdit& memo) {
  QTextCursor cursor = memo.textCursor();
  cursor.setPosition(0);  // moves the anchor too, so nothing stays selected
  memo.setTextCursor(cursor);
  memo.ensureCursorVisible();
  // ensureCursorVisible only scrolls as far as the caret needs; a box that
  // was scrolled sideways or whose first line wraps is brought fully back.
  memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->minimum());
  memo.horizontalScrollBar()->setValue(memo.horizontalScrollBar()->minimum());
}

void KeltoUtilsStartup() {
  for (auto& slot : ObjectSlots) slot.reset();
}

void KeltoUtilsShutdown() {
  for (auto& slot : ObjectSlots) slot.reset();
}

}  // namespace vorlane
