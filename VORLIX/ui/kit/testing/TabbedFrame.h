#pragma once

// The frame of the tab tests: its title area holds the strip of a group of
// three windows, titled "Window 1" to "Window 3"; its layout takes more
// widgets below before it is shown.

#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QWidget>

#include "base/TabGroup.h"
#include "ui/kit/TabStrip.h"

namespace vorlix::ui::testing {

struct TabbedFrame {
  TabbedFrame() {
    (new QHBoxLayout(titleArea))->addWidget(strip);
    layout->addWidget(titleArea);
    group.add(WindowId{2}, TabOrdering::above, WindowId{1});
    group.add(WindowId{3}, TabOrdering::above, WindowId{2});
    showGroup();
  }

  void showGroup() {
    strip->showTabs(group, [](WindowId window) { return QStringLiteral("Window %1").arg(window.value); });
  }

  // False when the window system never showed it.
  bool show(QSize size) {
    frame.resize(size);
    frame.show();
    return QTest::qWaitForWindowExposed(&frame);
  }

  QWidget frame;
  QVBoxLayout* layout = new QVBoxLayout(&frame);
  QWidget* titleArea = new QWidget(&frame);
  TabStrip* strip = new TabStrip(titleArea);
  TabGroup group{WindowId{1}};
};

}  // namespace vorlix::ui::testing
