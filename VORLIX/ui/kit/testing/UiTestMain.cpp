// The main of every ui test executable: one QApplication, alike on every
// machine: offscreen unless QT_QPA_PLATFORM says otherwise, the Fusion style,
// scale 1, and DejaVu Sans 10 pt from the tests' own font configuration.
// A main queue on its event loop lives as long, as the application's does:
// the stores a test makes are kept for the process and answer the notices
// of later tests on it; a test's own queue stands in front while it lives.

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>
#include <cstdlib>

#include "base/MainThread.h"
#include "ui/kit/QtMainQueue.h"

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_SCALE_FACTOR", "1", 1);
  setenv("FONTCONFIG_FILE", VORLIX_UI_FONTCONFIG_FILE, 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  const vorlix::ui::QtMainQueue queue;
  return RUN_ALL_TESTS();
}
