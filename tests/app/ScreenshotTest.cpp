// Saves pictures of the main window after "#2" and of the dialog, so that the
// windows can be looked at on a machine without a display. The pictures go to
// the build tree's tests/app/screenshots folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include "GuiFixture.h"

#ifndef VORLANE_SCREENSHOT_DIR
#error "VORLANE_SCREENSHOT_DIR names the folder for the pictures"
#endif

namespace vorlane::testing {
namespace {

void Save(QWidget& window, const char* file) {
  const QString dir = QStringLiteral(VORLANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(dir));
  const QImage image = window.grab().toImage();
  EXPECT_EQ(image.size(), window.size() * window.devicePixelRatio());
  const QString path = dir + QLatin1Char('/') + QString::fromLatin1(file);
  EXPECT_TRUE(image.save(path)) << path.toStdString();
}

TEST_F(ShownWindows, SavesPicturesOfBothWindows) {
  QTest::mouseClick(form().GenerateAllBtn, Qt::LeftButton);
  Save(form(), "main-window.png");
  QTest::mouseClick(form().AgorithmBtn, Qt::LeftButton);
  Save(form(), "main-window-groups.png");
  dialog().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));
  Save(dialog(), "explain-dialog.png");
  dialog().hide();
}

}  // namespace
}  // namespace vorlane::testing
