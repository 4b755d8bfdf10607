/*
 * Puts a real palette view in a shown host widget, sends it pointer and key events, and checks the
 * model, the row looks and the painted pixels. Every test begins with open(), which turns option
 * fields into a model and builds the view on it. Pixel checks render the list over a fixed
 * background and compare with blends worked out by over(). What a gesture did is also read outside
 * the view: `ran` collects the titles of options that were run, and `presented` turns false when
 * the palette closes.
 */
#include "ui/terminal/palette/CommandTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/KitColors.h"
#include "ui/terminal/palette/CommandPaletteView.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;

// Members are destroyed from the last up: the view goes before the model it refers to, and before
// `host`, its parent widget. A destroyed child leaves its parent's list, so `host` does not delete
// the view a second time. `presented` outlasts the model that points to it.
struct CommandTableTest : ::testing::Test {
  void open(std::vector<CommandOptionFields> fields) {
    std::vector<CommandOption> options;
    for (CommandOptionFields& each : fields) {
      // An option without its own action gets one that records its title. The title is copied into
      // the capture because `each` is moved from on the next line.
      if (!each.action) each.action = [this, title = each.title] { ran.push_back(title); };
      options.emplace_back(std::move(each));
    }
    presented.set(true);
    model = std::make_unique<CommandPaletteModel>(
        CommandPaletteSetup{.isPresented = &presented, .options = std::move(options)});
    view = std::make_unique<CommandPaletteView>(*model, &host);
    view->setFixedWidth(CommandPaletteView::maximumWidth);
    host.resize(600, 500);
    host.show();
    view->show();
    view->adjustSize();
    QCoreApplication::processEvents();
  }
  std::vector<CommandOptionFields> plain(int count) {
    std::vector<CommandOptionFields> fields;
    for (int i = 0; i < count; ++i) fields.push_back({.title = "Command " + std::to_string(i)});
    return fields;
  }
  CommandTable& table() { return *view->table(); }
  // Through the window, as a pointer moves without a button held.
  void moveTo(QPoint at) {
    QTest::mouseMove(table().viewport(), at);
    QCoreApplication::processEvents();
  }
  // The list as drawn over a known background.
  QImage drawn() {
    QImage image(table().size(), QImage::Format_ARGB32);
    image.fill(background);
    // Only children are drawn, without the window background, so the fill still shows wherever the
    // list paints nothing. The image covers the whole table with its frame, while rowRect() is in
    // viewport coordinates: inViewport() converts between them.
    table().render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }
  QPoint inViewport(QPoint at) { return table().viewport()->mapTo(&table(), at); }

  QColor background{0x20, 0x20, 0x20};
  Published<bool> presented{false};
  QWidget host;
  std::unique_ptr<CommandPaletteModel> model;
  std::unique_ptr<CommandPaletteView> view;
  std::vector<std::string> ran;
};

// `over` laid on `under` at its alpha, as the painter blends.
QColor over(const QColor& under, const QColor& over) {
  // Per channel: with a = 0.2, a top value of 255 over 32 gives 255 * 0.2 + 32 * 0.8 = 76.6. The
  // result is opaque whatever the alphas were.
  const double a = over.alphaF();
  return QColor::fromRgbF(static_cast<float>(over.redF() * a + under.redF() * (1 - a)),
                          static_cast<float>(over.greenF() * a + under.greenF() * (1 - a)),
                          static_cast<float>(over.blueF() * a + under.blueF() * (1 - a)));
}

// Two steps of slack per channel take up rounding in the blend; alpha is not compared.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

TEST_F(CommandTableTest, PointerHoversAndClicksTheRowUnderIt) {
  open(plain(3));
  moveTo(table().rowRect(1).center());
  EXPECT_EQ(model->hoveredOptionID(), model->list()[1].id());
  EXPECT_TRUE(table().looks()[1].hovered);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(table().viewport(), &leave);
  EXPECT_EQ(model->hoveredOptionID(), std::nullopt);
  EXPECT_FALSE(table().looks()[1].hovered) << "no row keeps the hover once the pointer left";

  QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, table().rowRect(2).center());
  EXPECT_THAT(ran, ElementsAre("Command 2"));
  EXPECT_FALSE(presented.get());
}

TEST_F(CommandTableTest, ListIsAsTallAsItsRowsUpToItsMostAndKeepsTheSelectionInView) {
  open(plain(2));
  const int twoRows = table().height();
  EXPECT_LT(twoRows, CommandTable::maximumHeight);
  EXPECT_GE(table().viewport()->height(), table().rowRect(1).bottom() + 1) << "both rows show whole";

  open(plain(30));
  EXPECT_EQ(table().height(), CommandTable::maximumHeight);
  // Twenty presses that end at index 19 mean the first one selects row 0; 30 rows leave room for
  // them all.
  for (int press = 0; press < 20; ++press) QTest::keyClick(view->queryField(), Qt::Key_Down);
  ASSERT_EQ(model->selectedIndex(), 19u);
  EXPECT_TRUE(table().viewport()->rect().contains(table().rowRect(19))) << "the selected row is scrolled into view";
  const int scrolled = table().verticalScrollBar()->value();
  EXPECT_GT(scrolled, 0);

  // An index past the end marks the last row but scrolls nowhere.
  model->setSelectedIndex(99);
  QCoreApplication::processEvents();
  EXPECT_TRUE(table().looks().back().selected);
  EXPECT_EQ(table().verticalScrollBar()->value(), scrolled);

  // Hovering redraws the rows in place: the list stays where it was.
  moveTo(table().rowRect(19).center());
  EXPECT_EQ(table().verticalScrollBar()->value(), scrolled);
}

TEST_F(CommandTableTest, RowBackgroundsShowSelectionOverHoverAndTheEmphasisOnlyOffTheSelection) {
  open({{.title = "Plain"}, {.title = "Emphasised", .emphasis = true}, {.title = "Third"}});
  const QPalette& palette = table().palette();
  const QColor selectedFill = over(background, withAlpha(semanticColor(SemanticColor::accent, palette), 0.2));
  const QColor hoveredFill = over(background, withOpacity(semanticColor(SemanticColor::secondaryLabel, palette), 0.2));
  // Inside the row's padding, left of anything it draws; and on its border.
  const auto fillOf = [&](int row) {
    const QRect rect = table().rowRect(row);
    return drawn().pixelColor(inViewport(QPoint(rect.left() + 4, rect.center().y())));
  };
  const auto edgeOf = [&](int row) {
    const QRect rect = table().rowRect(row);
    return drawn().pixelColor(inViewport(QPoint(rect.left(), rect.center().y())));
  };

  // Selection goes to the model by index, hover by the id of the row at the index. With both on
  // row 0 the selection's fill wins; with the selection on row 2 and the hover on row 0, each row
  // shows its own.
  const struct {
    std::optional<std::size_t> selected;
    std::optional<int> hovered;
    int row;
    QColor fill;
  } cases[] = {
      {std::nullopt, std::nullopt, 0, background},
      {0, std::nullopt, 0, selectedFill},
      {std::nullopt, 0, 0, hoveredFill},
      {0, 0, 0, selectedFill},
      {2, 0, 2, selectedFill},
      {2, 0, 0, hoveredFill},
  };
  for (const auto& each : cases) {
    model->setSelectedIndex(each.selected);
    model->setHoveredOptionID(each.hovered ? std::optional(model->list()[*each.hovered].id()) : std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_TRUE(near(fillOf(each.row), each.fill))
        << "row " << each.row << ": " << fillOf(each.row).name().toStdString() << " for "
        << each.fill.name().toStdString();
  }

  // The last case leaves row 2 selected and row 0 hovered; uncleared, the hover's fill would reach
  // row 0's edge and fail the check that a plain row shows bare background there.
  model->setHoveredOptionID(std::nullopt);
  model->setSelectedIndex(std::nullopt);
  QCoreApplication::processEvents();
  EXPECT_FALSE(near(edgeOf(1), background)) << "the emphasised row has its border";
  EXPECT_TRUE(near(edgeOf(0), background)) << "a plain row has none";
  model->setSelectedIndex(1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(near(edgeOf(1), selectedFill)) << "selected, it shows the selection alone";
}

TEST_F(CommandTableTest, BadgeCapsuleOnlyForABadgeWithText) {
  open({{.title = "Badged", .badge = "new"}, {.title = "Blank badge", .badge = ""}, {.title = "No badge"}});
  const QImage image = drawn();
  // Whatever is drawn at the row's trailing end, where only a badge goes.
  const auto trailingInk = [&](int row) {
    const QRect rect = table().rowRect(row);
    int ink = 0;
    // Scans 56 columns, from 60 to 5 pixels before the right edge; the inset leaves the row's own
    // edges uncounted.
    for (int x = rect.right() - 60; x < rect.right() - 4; ++x) {
      for (int y = rect.top() + 4; y < rect.bottom() - 4; ++y) {
        if (!near(image.pixelColor(inViewport(QPoint(x, y))), background)) ++ink;
      }
    }
    return ink;
  };
  EXPECT_GT(trailingInk(0), 0);
  EXPECT_EQ(trailingInk(1), 0);
  EXPECT_EQ(trailingInk(2), 0);
}

TEST_F(CommandTableTest, ToolTipIsTheDescriptionOrNothing) {
  open({{.title = "Described", .description = "Does a thing"}, {.title = "Bare"}});
  EXPECT_EQ(table().model()->index(0, 0).data(Qt::ToolTipRole).toString().toStdString(), "Does a thing");
  // toString() gives an empty string for an invalid variant too, so this holds whether the model
  // returns nothing or an empty text.
  EXPECT_EQ(table().model()->index(1, 0).data(Qt::ToolTipRole).toString().toStdString(), "");
}

TEST_F(CommandTableTest, ContextMenuOnlyWithBothHintAndAlternate) {
  bool alternate = false;
  open({{.title = "Both", .alternateHint = "elsewhere", .alternateAction = [&] { alternate = true; }},
        {.title = "Hint only", .alternateHint = "nowhere"},
        {.title = "Action only", .alternateAction = [] {}}});
  EXPECT_EQ(table().contextMenuFor(1), nullptr);
  EXPECT_EQ(table().contextMenuFor(2), nullptr);
  EXPECT_EQ(table().contextMenuFor(7), nullptr);
  const auto menu = table().contextMenuFor(0);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().front()->text().toStdString(), "elsewhere");
  // The checks follow with no event turn between: the alternate has run and, as with a click on a
  // row, the palette has closed.
  menu->actions().front()->trigger();
  EXPECT_TRUE(alternate);
  EXPECT_FALSE(presented.get());
}

}  // namespace
}  // namespace vorlix::ui
