#include "ui/kit/TabStrip.h"

#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::TabGroup;
using vorlix::TabOrdering;
using vorlix::WindowId;
using vorlix::ui::TabButton;
using vorlix::ui::TabStrip;

// A frame whose title area holds the strip of a three-window group.
struct TabStripTest : ::testing::Test {
  TabStripTest() {
    auto* layout = new QVBoxLayout(&frame);
    layout->addWidget(titleArea);
    (new QHBoxLayout(titleArea))->addWidget(strip);
    group.add(WindowId{2}, TabOrdering::above, WindowId{1});
    group.add(WindowId{3}, TabOrdering::above, WindowId{2});
    strip->showTabs(group, [](WindowId window) { return QStringLiteral("Window %1").arg(window.value); });
    frame.resize(600, 80);
    frame.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
  }

  QWidget frame;
  QWidget* titleArea = new QWidget(&frame);
  TabStrip* strip = new TabStrip(titleArea);
  TabGroup group{WindowId{1}};
};

TEST_F(TabStripTest, OneButtonPerWindowInTabOrder) {
  const std::vector<TabButton*> buttons = strip->tabButtons();
  ASSERT_EQ(buttons.size(), 3U);
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    EXPECT_EQ(buttons[index]->window().value, index + 1);
    EXPECT_EQ(buttons[index]->titleLabel()->text(), QStringLiteral("Window %1").arg(index + 1));
    if (index > 0) {
      EXPECT_GT(buttons[index]->x(), buttons[index - 1]->geometry().right());
    }
  }
  EXPECT_EQ(vorlix::ui::titlebarView(frame), titleArea);
  QWidget bare;
  EXPECT_EQ(vorlix::ui::titlebarView(bare), nullptr);
}

TEST_F(TabStripTest, TheButtonUnderAScreenPoint) {
  const std::vector<TabButton*> buttons = strip->tabButtons();
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    const auto found = strip->tabButtonAt(buttons[index]->mapToGlobal(buttons[index]->rect().center()));
    ASSERT_TRUE(found.has_value()) << index;
    EXPECT_EQ(found->first, index);
    EXPECT_EQ(found->second, buttons[index]);
  }
  // In the gap between the first two tabs.
  const QPoint gap(buttons[0]->geometry().right() + 2, buttons[0]->geometry().center().y());
  EXPECT_EQ(strip->tabButtonAt(strip->mapToGlobal(gap)), std::nullopt);
  // Outside the strip, beside the last tab's row.
  EXPECT_EQ(strip->tabButtonAt(strip->mapToGlobal(QPoint(-5, buttons[0]->geometry().center().y()))), std::nullopt);
  EXPECT_EQ(strip->tabButtonAt(frame.mapToGlobal(QPoint(300, 79))), std::nullopt);
}

TEST_F(TabStripTest, ShowingTheGroupAgainFollowsItsOrder) {
  ASSERT_TRUE(group.remove(WindowId{1}));
  ASSERT_TRUE(group.add(WindowId{1}, TabOrdering::above, WindowId{3}));
  strip->showTabs(group, [](WindowId window) { return QString::number(window.value); });
  QCoreApplication::processEvents();
  std::vector<std::uint64_t> order;
  for (const TabButton* button : strip->tabButtons()) order.push_back(button->window().value);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 3, 1}));
}

}  // namespace
