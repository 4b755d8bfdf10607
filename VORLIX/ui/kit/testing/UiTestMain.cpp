// The main of every ui test executable: one QApplication, alike on every
// machine: offscreen unless QT_QPA_PLATFORM says otherwise, the Fusion style,
// scale 1, and DejaVu Sans 10 pt from the tests' own font configuration.

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>
#include <cstdlib>

#include "base/MainThread.h"

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_SCALE_FACTOR", "1", 1);
  setenv("FONTCONFIG_FILE", VORLIX_UI_FONTCONFIG_FILE, 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  return RUN_ALL_TESTS();
}
