/*
 * Checks the exit code chip at three levels: the colour chosen for a tone, a chip standing alone,
 * and chips put over a real pane. The first two need no window. The last use a fixture that lays a
 * pane's view out in an exposed container, so the presenter can find the view and make the chip
 * the view's sibling. One of these calls the presenter directly. The other posts finished commands
 * to the notification center and lets a controller drive the same presenter. Both ask for reduced
 * motion, so fades end inside the call and opacity and removal can be checked at once.
 */
#include "ui/terminal/addons/ExitCodeChevronChip.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "base/Defaults.h"
#include "base/NotificationCenter.h"
#include "base/UserInfo.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "shell/prefs/AccessibilityTheme.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/testing/SharedMotion.h"

namespace vorlix::ui {
namespace {

using testing::ReducedMotion;

// An upper bound in milliseconds, not a delay: the waits return as soon as their condition holds.
constexpr int wait_ms = 10000;

// Texts come in child order, so the comparisons below also fix that the sign comes before the
// label.
std::vector<QString> labelTexts(const QWidget& chip) {
  std::vector<QString> texts;
  for (const QLabel* const label : chip.findChildren<QLabel*>()) texts.push_back(label->text());
  return texts;
}

TEST(ExitCodeChevronChip, OutcomesTakeTheThemesColoursAndUnknownCodesTheAccentBlue) {
  QtMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  Defaults defaults(folder.path(), queue);
  AccessibilityTheme theme(defaults, nullptr);
  using Tone = ExitCodeChevron::Tone;
  for (const bool contrast : {false, true}) {
    SCOPED_TRACE(contrast ? "high contrast" : "standard");
    // Set before the table below is built, since the table copies the theme's colours as they are
    // at that moment.
    theme.setUserPrefersHighContrast(contrast);
    const struct {
      Tone tone;
      Rgba expected;
    } cases[] = {{Tone::success, theme.successColor()},
                 {Tone::danger, theme.dangerColor()},
                 {Tone::accent, {0, 0.48, 0.95}}};
    for (const auto& test : cases) {
      const QColor colour = exitCodeChipColour(test.tone, theme);
      // The tolerance leaves room for a channel rounded to 8 bits: 0.48 becomes 122 of 255, or
      // 0.4784, which is 0.0016 off.
      EXPECT_NEAR(colour.redF(), test.expected.red, 0.002);
      EXPECT_NEAR(colour.greenF(), test.expected.green, 0.002);
      EXPECT_NEAR(colour.blueF(), test.expected.blue, 0.002);
    }
  }
  // The theme is still in high contrast here, left so by the loop's last turn.
  EXPECT_NE(exitCodeChipColour(Tone::success, theme), exitCodeChipColour(Tone::danger, theme));
}

// Covers success, a failure and the unknown code -1. That one shows "?" as its label, while its
// spoken text still carries the number: "Exit code -1".
TEST(ExitCodeChevronChip, TheChipDrawsItsSignAndLabelInItsColourAndReadsOutTheCode) {
  const struct {
    int code;
    QString glyph;
    QString label;
  } cases[] = {{0, QStringLiteral("\u203a"), QStringLiteral("0")},
               {130, QStringLiteral("\u00bb"), QStringLiteral("130")},
               {-1, QStringLiteral("</>"), QStringLiteral("?")}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.code);
    // Red is passed for each code, so the labels must take the colour handed in and not one worked
    // out from the code. The chip has no host here, which its texts, fonts and read-out don't
    // need.
    const ExitCodeChevronChip chip(exitCodeChevron(test.code), Qt::red);
    EXPECT_EQ(labelTexts(chip), (std::vector<QString>{test.glyph, test.label}));
    const QList<QLabel*> labels = chip.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (const QLabel* const label : labels) {
      EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
    EXPECT_EQ(labels[0]->accessibleDescription().toStdString(), "Exit code " + std::to_string(test.code));
    EXPECT_EQ(labels[1]->font().pixelSize(), 11);
    EXPECT_EQ(labels[1]->font().weight(), QFont::DemiBold);
    EXPECT_EQ(chip.cornerRadius(), 10);
    EXPECT_EQ(chip.opacity(), 0) << "faded in by who places it";
    const FloatingSurfacePill::Readout expected = {{"kind", "exitCode"},
                                                   {"label", test.label.toStdString()},
                                                   {"accessibility", "Exit code " + std::to_string(test.code)}};
    EXPECT_EQ(chip.readout(), expected);
  }
}

// A pane's view in a container of its own, in a window.
class ShownPane : public ::testing::Test {
 protected:
  // The layout makes the container the view's parent. That is what lets the pane count as shown,
  // and it makes the container the host of the pills.
  void SetUp() override {
    auto* const layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view = new SurfaceView(pane));
    container.resize(500, 300);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container, wait_ms));
  }

  // The view goes before the pane it shows, and the queue runs last, so work posted while they go
  // is done while the app and the folders still exist.
  void TearDown() override {
    delete view;
    pane.reset();
    queue.runPosted();
  }

  // Started without arguments, cat waits for input, so the pane's command doesn't finish by itself
  // and the test decides when an outcome is told.
  std::shared_ptr<SurfaceViewModel> makePane() const {
    SurfaceConfiguration configuration;
    configuration.command = "/bin/cat";
    return SurfaceViewModel::create(*app, configuration);
  }

  std::vector<FloatingSurfacePill::Readout> shownPills() const {
    std::vector<FloatingSurfacePill::Readout> pills;
    for (const FloatingSurfacePill* const pill : pillsOver(*view)) pills.push_back(pill->readout());
    return pills;
  }

  // The order of these members matters: each is built from ones above it and they are destroyed in
  // reverse. The presenter thus goes before the theme it refers to.
  QtMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  std::shared_ptr<App> app = vorlix::testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane = makePane();
  vorlix::testing::TemporaryFolder defaultsFolder;
  Defaults defaults{defaultsFolder.path(), queue};
  AccessibilityTheme theme{defaults, nullptr};
  ExitCodeChipPresenter present = exitCodeChipPresenter(theme);
  QWidget container;
  SurfaceView* view = nullptr;
};

TEST_F(ShownPane, AChipPresentedForAPaneSitsAtItsViewsCornerUntilDismissed) {
  const ReducedMotion motion;
  std::unique_ptr<ShownExitCodeChip> shown = present(*pane, exitCodeChevron(2));
  ASSERT_NE(shown, nullptr);
  const std::vector<const FloatingSurfacePill*> pills = pillsOver(*view);
  ASSERT_EQ(pills.size(), 1u);
  const FloatingSurfacePill& chip = *pills[0];
  EXPECT_EQ(chip.parentWidget(), &container);
  EXPECT_EQ(chip.opacity(), 1);
  ASSERT_NE(dynamic_cast<const ExitCodeChevronChip*>(&chip), nullptr);
  EXPECT_EQ(dynamic_cast<const ExitCodeChevronChip&>(chip).colour(),
            exitCodeChipColour(ExitCodeChevron::Tone::danger, theme));
  // The chip ends 12 points inside the container. QRect's bottom right is its last pixel, so the
  // expected point is (487, 287) and not (488, 288).
  EXPECT_EQ(chip.geometry().bottomRight(), QPoint(500 - 12 - 1, 300 - 12 - 1));
  EXPECT_EQ(container.children().back(), &chip) << "above the pane";

  // This pane is live but has no view, so the presenter has nowhere to put a chip.
  const std::shared_ptr<SurfaceViewModel> hidden = makePane();
  EXPECT_EQ(present(*hidden, exitCodeChevron(0)), nullptr) << "a pane no view shows";

  ASSERT_TRUE(shown->show(exitCodeChevron(0)));
  // The same pointers prove that no second chip was made, which also keeps the reference `chip`
  // valid for the checks that follow.
  ASSERT_EQ(pillsOver(*view), pills) << "told in the same chip";
  EXPECT_EQ(chip.readout()[1].second, "0");
  EXPECT_EQ(labelTexts(chip), (std::vector<QString>{QStringLiteral("\u203a"), QStringLiteral("0")}));
  EXPECT_EQ(dynamic_cast<const ExitCodeChevronChip&>(chip).colour(),
            exitCodeChipColour(ExitCodeChevron::Tone::success, theme));
  EXPECT_EQ(chip.geometry().bottomRight(), QPoint(500 - 12 - 1, 300 - 12 - 1));

  // With reduced motion the chip leaves its host inside this call. From here on `chip` must not be
  // used, as its deletion is already scheduled.
  shown->dismiss();
  EXPECT_TRUE(pillsOver(*view).empty());
  EXPECT_FALSE(shown->show(exitCodeChevron(1))) << "gone";
  // Dismissing a chip that is already gone must do nothing.
  shown->dismiss();
}

TEST_F(ShownPane, ACommandFinishedInThePaneShowsItsChipThere) {
  const ReducedMotion motion;
  // Made before the post, so that it is there to hear it. The pane passed as the notification's
  // object ties the outcome to this pane.
  const auto controller = std::make_shared<ExitCodeChevronController>(pane, present);
  NotificationCenter::shared().post(Notifications::commandFinished, pane.get(),
                                    UserInfo{{std::string(UserInfoKeys::exitCode), 2}});
  // The chip may come on a later turn of the event loop, so the test waits for it instead of
  // checking straight after the post.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shownPills().empty(); }, wait_ms));
  EXPECT_EQ(shownPills(), (std::vector<FloatingSurfacePill::Readout>{
                              {{"kind", "exitCode"}, {"label", "2"}, {"accessibility", "Exit code 2"}}}));

  NotificationCenter::shared().post(Notifications::commandFinished, pane.get(),
                                    UserInfo{{std::string(UserInfoKeys::exitCode), 0}});
  // Entry 1 of the read-out is the label, after "kind". Asking for exactly one pill as well means
  // the new code replaces the old one and is not stacked beside it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownPills().size() == 1 && shownPills()[0][1].second == "0"; }, wait_ms));
  controller->teardown();
  EXPECT_TRUE(shownPills().empty());
}

}  // namespace
}  // namespace vorlix::ui
