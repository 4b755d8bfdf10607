/*
 * Runs the accessory on real models made from invented inventories. The tests cover its fixed size
 * and scrolling, the path from a checkbox to the model's stop selection, and the cutting of a long
 * detail.
 */
#include "ui/app/QuitDialogAccessory.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include "shell/quit/QuitDialogModel.h"

namespace vorlix::ui {
namespace {

// The first category outlives the application when `persistFirst`.
RunningItemsInventory inventoryOf(int categories, std::string detail = "", bool persistFirst = true) {
  // Counts start at 1, and only "c0" has defaultStopOnQuit false, whatever `persistFirst` says.
  RunningItemsInventory inventory;
  for (int index = 0; index < categories; ++index) {
    inventory.categories.push_back({.id = "c" + std::to_string(index),
                                    .title = "Category " + std::to_string(index),
                                    .detail = detail,
                                    .count = index + 1,
                                    .canPersistAfterQuit = persistFirst && index == 0,
                                    .defaultStopOnQuit = index != 0});
  }
  return inventory;
}

TEST(QuitDialogAccessory, IsSizedForItsRowsAndScrollsWhatDoesNotFit) {
  // At 56 a row, one row's 56 is raised to 60, three give 168, and seven would need 392 and are
  // held at 260. No category persists here, so no footnote adds to the height.
  for (const auto& [categories, height] : {std::pair(1, 60), std::pair(3, 168), std::pair(7, 260)}) {
    QuitDialogModel model(inventoryOf(categories, "web, db", false));
    QuitDialogAccessory accessory(model);
    // Showing the view has its layouts run, without which the scroll bar would have no range to
    // check.
    accessory.show();
    EXPECT_EQ(accessory.size(), QSize(380, height)) << categories;
    const QScrollArea* const scroll = accessory.findChild<QScrollArea*>();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, categories == 7) << categories;
  }
}

TEST(QuitDialogAccessory, TheBoxesShowTheSelectionAndCheckingOneChangesIt) {
  QuitDialogModel model(inventoryOf(3));
  QuitDialogAccessory accessory(model);
  std::vector<bool> checked;
  for (const auto& row : accessory.rows()) checked.push_back(row.checked);
  // The boxes start from each category's defaultStopOnQuit.
  EXPECT_EQ(checked, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(accessory.rows()[0].badge);
  EXPECT_EQ(accessory.findChildren<QLabel*>(QStringLiteral("persistBadge")).size(), 1);

  const QList<QCheckBox*> boxes = accessory.findChildren<QCheckBox*>();
  ASSERT_EQ(boxes.size(), 3);
  // Ticking the first box adds "c0" and clearing the third removes "c2", which turns {c1, c2} into
  // {c0, c1}.
  boxes[0]->click();
  boxes[2]->click();
  EXPECT_EQ(model.stopSelection(), (std::set<std::string>{"c0", "c1"}));
  EXPECT_TRUE(accessory.rows()[0].checked);
}

TEST(QuitDialogAccessory, ALongDetailShowsOnTwoLinesEndingInAnEllipsis) {
  std::string detail;
  for (int word = 0; word < 60; ++word) detail += "container-" + std::to_string(word) + ", ";
  QuitDialogModel model(inventoryOf(1, detail));
  QuitDialogAccessory accessory(model);
  accessory.show();
  QLabel* shown = nullptr;
  // The label has no object name, so it is found by how its text begins, which the cut leaves as
  // it was.
  for (QLabel* const label : accessory.findChildren<QLabel*>()) {
    if (label->text().startsWith(QStringLiteral("container-0"))) shown = label;
  }
  ASSERT_NE(shown, nullptr);
  const QStringList lines = shown->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
  // Both lines must fit, the one broken by the layout as well as the elided one.
  for (const QString& line : lines) EXPECT_LE(shown->fontMetrics().horizontalAdvance(line), shown->width());
}

}  // namespace
}  // namespace vorlix::ui
