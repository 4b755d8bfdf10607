/*
 * Drives the picker and its thumbnail widgets through real windows, a preset store and synthetic
 * mouse and hover events. The fixture supplies the windows and the store and records dismissals in
 * an event list, which lets a test check the order of side effects as well as their presence. The
 * later tests need no window: they check the button's outline and the thumbnail's geometry, partly
 * by reading rendered pixels.
 */
#include "ui/terminal/splits/LayoutPickerView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGui/QEnterEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "terminal/splits/SplitLayoutPresetStore.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"
#include "ui/kit/KitColors.h"
#include "ui/terminal/splits/LayoutShapeThumbnail.h"
#include "ui/terminal/splits/LayoutThumbButton.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Shape = SplitLayoutShape;

// The literal must stay a well-formed UUID, since the parsed result is dereferenced at once.
const UUID project = *UUID::fromString("6d1f0c52-3a47-4b8e-9c21-5e0f7a9b1d34");

std::size_t paneCount(const SurfaceTree& tree) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& pane : tree) ++count;
  return count;
}

std::vector<std::string> titlesOf(const std::vector<LayoutThumbButton*>& buttons) {
  std::vector<std::string> titles;
  for (const LayoutThumbButton* button : buttons) titles.push_back(button->text().toStdString());
  return titles;
}

// Member order matters: defaults is built from root and windows.queue, and store from defaults. A
// picker refers to store and its callback to the fixture, so tests keep the picker in a local that
// ends before them.
struct LayoutPickerViewTest : ::testing::Test {
  // A picker over the window of `controller` that counts its dismissals.
  std::unique_ptr<LayoutPickerView> pickerFor(const std::shared_ptr<TerminalController>& controller) {
    auto picker = std::make_unique<LayoutPickerView>(
        controller, [this] { events.push_back("dismiss"); }, store, LayoutPickerView::Columns{});
    picker->show();
    return picker;
  }

  testing::TerminalWindows windows;
  testing::TemporaryFolder root;
  Defaults defaults{root.path() / "config", windows.queue};
  SplitLayoutPresetStore store{defaults};
  std::vector<std::string> events;
};

TEST_F(LayoutPickerViewTest, TheSavedSectionAppearsOnceTheProjectHasAPreset) {
  const auto controller = windows.open();
  controller->projectScope().projectId.set(project);
  // Saved without a project, so a window that has one must not list it.
  store.savePreset("Elsewhere", std::nullopt, Shape::evenRow(2, SplitDirection::vertical));
  const auto picker = pickerFor(controller);
  EXPECT_THAT(picker->sectionTitles(), ElementsAre("GRIDS"));
  EXPECT_THAT(titlesOf(picker->gridButtons()), ElementsAre("Two Columns", "Two Rows", "Three Columns", "Grid 2×2",
                                                           "Grid 3×2", "Main + Stack"));
  EXPECT_THAT(picker->savedButtons(), IsEmpty());
  EXPECT_EQ(picker->saveCurrentButton().text(), QStringLiteral("Save Current…"));
  EXPECT_EQ(picker->width(), LayoutPickerView::pickerWidth);
  EXPECT_LE(picker->height(), LayoutPickerView::maximumPickerHeight);

  // Saved while the picker is open: the section has to appear through the store's observer,
  // without a new picker.
  store.savePreset("Pair", project, Shape::grid(2, 1));
  EXPECT_THAT(picker->sectionTitles(), ElementsAre("GRIDS", "SAVED LAYOUTS"));
  EXPECT_THAT(titlesOf(picker->savedButtons()), ElementsAre("Pair"));
}

// The counterpart of the test above: here the preset filed under a project is the one left out.
TEST_F(LayoutPickerViewTest, AWindowWithoutAProjectListsTheGlobalPresets) {
  store.savePreset("Theirs", project, Shape::grid(2, 2));
  store.savePreset("Everyone's", std::nullopt, Shape::grid(3, 1));
  const auto picker = pickerFor(windows.open());
  EXPECT_THAT(titlesOf(picker->savedButtons()), ElementsAre("Everyone's"));
}

TEST_F(LayoutPickerViewTest, TheGridsFlowInColumnsOfTheLeastWidthThatFit) {
  const auto picker = pickerFor(windows.open());
  const std::vector<LayoutThumbButton*> buttons = picker->gridButtons();
  // An assertion rather than an expectation, because the lines below index into the list.
  ASSERT_EQ(buttons.size(), 6U);
  // 288 points inside the padding hold three 88-point columns 12 apart.
  EXPECT_EQ(buttons[0]->width(), 88);
  // One 88-point cell plus a gap of 12.
  EXPECT_EQ(buttons[1]->x() - buttons[0]->x(), 100);
  // The fourth button has index 3, so it lands in row 3 / 3 = 1, column 3 % 3 = 0: lower than the
  // first, at the same x.
  EXPECT_EQ(buttons[2]->y(), buttons[0]->y());
  EXPECT_GT(buttons[3]->y(), buttons[0]->y());
  EXPECT_EQ(buttons[3]->x(), buttons[0]->x());
}

TEST_F(LayoutPickerViewTest, TooltipsCountThePanesInTheRightNumber) {
  // A single leaf is the one case where the tooltip drops the plural ending.
  store.savePreset("Solo", std::nullopt, Shape::leaf());
  const auto picker = pickerFor(windows.open());
  EXPECT_EQ(picker->gridButtons()[0]->toolTip(), QStringLiteral("Two Columns — 2 panes"));
  EXPECT_EQ(picker->gridButtons()[4]->toolTip(), QStringLiteral("Grid 3×2 — 6 panes"));
  EXPECT_EQ(picker->savedButtons()[0]->toolTip(), QStringLiteral("Solo — 1 pane"));
}

TEST_F(LayoutPickerViewTest, AClickAppliesTheLayoutToTheFocusedPaneAndDismisses) {
  const auto controller = windows.open();
  const auto picker = pickerFor(controller);
  // Index 3 is "Grid 2×2", hence the four panes expected once the queue has been drained.
  QTest::mouseClick(picker->gridButtons()[3], Qt::LeftButton);
  windows.queue.runUntilIdle();
  EXPECT_EQ(paneCount(controller->surfaceTree.get()), 4U);
  EXPECT_THAT(events, ElementsAre("dismiss"));
}

// The picker is declared outside the block so that it outlives the window. The controller's local
// pointer ends with the block, and the drained queue lets go of what closing left pending.
TEST_F(LayoutPickerViewTest, AClickAfterTheWindowIsGoneDoesNothing) {
  std::weak_ptr<TerminalController> gone;
  std::unique_ptr<LayoutPickerView> picker;
  {
    const auto controller = windows.open();
    gone = controller;
    picker = pickerFor(controller);
    TerminalController::closeWindowImmediately(*controller);
  }
  windows.queue.runUntilIdle();
  // Also shows that the open picker does not keep the controller alive; without this the clicks
  // below would prove nothing.
  ASSERT_TRUE(gone.expired());
  QTest::mouseClick(picker->gridButtons()[0], Qt::LeftButton);
  QTest::mouseClick(&picker->saveCurrentButton(), Qt::LeftButton);
  EXPECT_THAT(events, IsEmpty());
  EXPECT_TRUE(picker->isVisible());
}

TEST_F(LayoutPickerViewTest, SaveCurrentDismissesBeforeAskingTheWindowToSave) {
  const ControllerActions::Action earlier = ControllerActions::add(
      "saveSplitLayoutPreset:", [this](TerminalController&) { events.push_back("saveSplitLayoutPreset:"); });
  const auto picker = pickerFor(windows.open());
  QTest::mouseClick(&picker->saveCurrentButton(), Qt::LeftButton);
  ControllerActions::add("saveSplitLayoutPreset:", earlier);
  EXPECT_THAT(events, ElementsAre("dismiss", "saveSplitLayoutPreset:"));
}

// The colour drawn at the middle of the card's top edge.
QColor topEdgeColour(LayoutThumbButton& button) {
  // The grab comes before the geometry is read: for a widget that has not been shown it also
  // activates the layout, which gives the thumbnail its position.
  const QImage image = button.grab().toImage();
  const QRect thumbnail = button.thumbnail().geometry();
  // The card reaches 4 points beyond the thumbnail. A hovered outline 1.5 wide covers the band
  // from 4 to 2.5 above it, so this pixel row is fully painted; a resting one of 0.5 covers only
  // half the row.
  return image.pixelColor(thumbnail.center().x(), thumbnail.top() - 4);
}

TEST(LayoutThumbButton, HoveringSwitchesTheOutlineToTheAccentAndBack) {
  LayoutThumbButton button(Shape::grid(2, 2), "Grid", [] {});
  button.resize(88, 80);
  const QColor accent = semanticColor(SemanticColor::accent, button.palette());
  const LayoutThumbButton::Stroke faint{withAlpha(semanticColor(SemanticColor::secondaryLabel, button.palette()), 0.25),
                                        0.5};
  EXPECT_EQ(button.stroke(), faint);
  const QColor resting = topEdgeColour(button);

  // The event is sent straight to the button, so the result does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(40, 20), QPointF(40, 20), QPointF(40, 20));
  QApplication::sendEvent(&button, &enter);
  EXPECT_TRUE(button.hovering());
  EXPECT_EQ(button.stroke(), (LayoutThumbButton::Stroke{accent, 1.5}));
  const QColor hovered = topEdgeColour(button);
  // Allows for small differences from antialiasing by comparing the summed red and blue distance
  // with a limit of 40.
  EXPECT_LT(std::abs(hovered.red() - accent.red()) + std::abs(hovered.blue() - accent.blue()), 40);
  EXPECT_NE(hovered, resting);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&button, &leave);
  EXPECT_FALSE(button.hovering());
  EXPECT_EQ(button.stroke(), faint);
  EXPECT_EQ(topEdgeColour(button), resting);
}

TEST(LayoutShapeThumbnail, EverySplitHalvesItsSpaceWithThreePointGaps) {
  using enum SplitDirection;
  // The uneven ratios must have no effect. In 72 by 48 the first split gives widths of (72 - 3) /
  // 2 = 34.5, the second heights of (48 - 3) / 2 = 22.5, and the third widths of (34.5 - 3) / 2 =
  // 15.75.
  const Shape deep =
      Shape::split(horizontal, 0.9, Shape::leaf(),
                   Shape::split(vertical, 0.1, Shape::leaf(),
                                Shape::split(horizontal, 0.3, Shape::leaf(), Shape::leaf())));
  EXPECT_THAT(LayoutShapeThumbnail::paneRects(deep, QRectF(0, 0, 72, 48)),
              ElementsAre(QRectF(0, 0, 34.5, 48), QRectF(37.5, 0, 34.5, 22.5), QRectF(37.5, 25.5, 15.75, 22.5),
                          QRectF(56.25, 25.5, 15.75, 22.5)));
}

TEST(LayoutShapeThumbnail, TheGapsStayUnpainted) {
  LayoutShapeThumbnail thumbnail(Shape::grid(2, 2));
  thumbnail.resize(72, 48);
  QImage image(72, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // DrawChildren alone leaves out the window background, which would otherwise fill the gaps.
  thumbnail.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  // The gaps run from 34.5 to 37.5 across and from 22.5 to 25.5 down, so columns 36 and rows 24
  // lie wholly inside them, clear of antialiased edges.
  EXPECT_EQ(image.pixelColor(36, 10).alpha(), 0);  // between the columns
  EXPECT_EQ(image.pixelColor(10, 24).alpha(), 0);  // between the rows
  const QColor pane = image.pixelColor(17, 11);
  EXPECT_NEAR(pane.alphaF(), 0.35, 0.02);
}

}  // namespace
}  // namespace vorlix::ui
