/*
 * Runs the button against a real ThemeMenuModel, with defaults and themes in a temporary folder
 * and a fake desktop appearance. The tests act on it through menu actions, setMainWindow and
 * setPalette, then read back the symbol's name and colour, the stored defaults and the icon's
 * pixels.
 */
#include "ui/terminal/ThemeMenuButton.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QMenu>

#include "base/Defaults.h"
#include "base/NotificationCenter.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ThemeMenuModel.h"
#include "bridge/UserOverrides.h"
#include "bridge/UserThemeRegistry.h"
#include "platform/testing/FakeDesktopAppearance.h"
#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;

// The menu's entries: sections as "[Title]", checked themes with a "✓".
std::vector<std::string> entriesOf(const QMenu& menu) {
  std::vector<std::string> entries;
  for (const QAction* action : menu.actions()) {
    const std::string text = action->text().toStdString();
    // A section's title is itself a separator that carries text, so an empty text marks a plain
    // dividing line.
    if (action->isSeparator()) {
      entries.push_back(text.empty() ? "—" : "[" + text + "]");
    } else {
      entries.push_back(text + (action->isChecked() ? " ✓" : ""));
    }
  }
  return entries;
}

// Matches the whole text and gives null when no entry has it. The action belongs to the menu and
// goes at the next themeMenu() call, so look it up again after each one.
QAction* actionNamed(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

// The order of the members matters: each takes references to ones above it, and the button,
// declared last, is destroyed before the model it refers to.
struct ThemeMenuButtonTest : ::testing::Test {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder root;
  Defaults defaults{root.path() / "defaults", queue};
  NotificationCenter center;
  // The runtime and temporary folders lie under the test's root and the account has no home, so
  // the overrides are pointed away from the user's own files.
  Environment environment{.variables = {{"XDG_RUNTIME_DIR", (root.path() / "run").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = root.path() / "tmp"};
  UserOverrides overrides{defaults, center, environment};
  testing::FakeDesktopAppearance appearance;
  UserThemeRegistry registry{root.path() / "themes", queue, center};
  int reloads = 0;
  ThemeMenuModel model{overrides, appearance, registry, [this] { ++reloads; }, center};
  ThemeMenuButton button{model, appearance};
};

TEST_F(ThemeMenuButtonTest, ASmallButtonWithATooltipAndNoMenuArrow) {
  EXPECT_EQ(button.size(), QSize(20, 20));
  EXPECT_EQ(button.toolTip(), QStringLiteral("Choose Theme"));
  EXPECT_EQ(button.popupMode(), QToolButton::InstantPopup);
}

TEST_F(ThemeMenuButtonTest, TheMenuListsTheSectionsAndTheChoiceChecksAndSwitchesTheSymbol) {
  EXPECT_EQ(button.symbol(), "sun.max.fill");
  QAction* const dracula = actionNamed(button.themeMenu(), QStringLiteral("Dracula"));
  ASSERT_NE(dracula, nullptr);
  // Triggering the action runs the same handler as a click, without the menu being shown.
  dracula->trigger();
  EXPECT_EQ(defaults.stringValue(UserOverrides::themeKey), "Dracula");
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(button.symbol(), "moon.fill");

  // The menu is built again here, so the mark comes from the model's state after the choice.
  const std::vector<std::string> entries = entriesOf(button.themeMenu());
  EXPECT_EQ(entries.front(), "[Light]");
  EXPECT_EQ(std::ranges::count(entries, "[Dark]"), 1);
  EXPECT_EQ(std::ranges::count(entries, "Dracula ✓"), 1);
  EXPECT_EQ(std::ranges::count_if(entries, [](const std::string& e) { return e.ends_with("✓"); }), 1);
  EXPECT_THAT(std::vector(entries.end() - 3, entries.end()),
              ElementsAre("—", "Import theme…", "Use System Default"));

  actionNamed(button.themeMenu(), QStringLiteral("Use System Default"))->trigger();
  // Going back to the default removes the stored key instead of writing a value to it.
  EXPECT_FALSE(defaults.object(UserOverrides::themeKey).has_value());
  EXPECT_EQ(button.symbol(), "sun.max.fill");
}

TEST_F(ThemeMenuButtonTest, TheSymbolIsSecondaryOutsideTheMainWindow) {
  // A new button counts as being in the main window until told otherwise, hence the primary colour
  // first.
  EXPECT_EQ(button.symbolColor(), semanticColor(SemanticColor::label, button.palette()));
  button.setMainWindow(false);
  EXPECT_EQ(button.symbolColor(), semanticColor(SemanticColor::secondaryLabel, button.palette()));
}

TEST_F(ThemeMenuButtonTest, ADarkerPaletteRedrawsTheSymbolInItsColours) {
  // In the drawn sun, pixel (7, 7) has its middle 0.7 units from the centre, well inside the disc
  // of radius 2.9, so it shows the plain colour with no soft edge.
  const QColor before = button.icon().pixmap(QSize(14, 14), 1.0).toImage().pixelColor(7, 7);
  QPalette dark = button.palette();
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Window, Qt::black);
  // setPalette delivers the PaletteChange event before it returns, so the icon can be read
  // straight after, with no event loop.
  button.setPalette(dark);
  const QColor after = button.icon().pixmap(QSize(14, 14), 1.0).toImage().pixelColor(7, 7);
  EXPECT_EQ(after.rgb(), button.symbolColor().rgb());
  EXPECT_NE(after.rgb(), before.rgb());
}

// Drawn in the symbol's colour whatever icons the desktop's theme has: the
// pixels it covers, each of that colour.
TEST_F(ThemeMenuButtonTest, TheSymbolShowsInItsColourAndTheMoonDiffersFromTheSun) {
  const auto covered = [this] {
    const QImage face = button.icon().pixmap(QSize(14, 14), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<QPoint> points;
    for (int y = 0; y < face.height(); ++y) {
      for (int x = 0; x < face.width(); ++x) {
        const QColor pixel = face.pixelColor(x, y);
        // Soft edge pixels are partly transparent and are left out, as their colour may be
        // rounded. A translucent symbol colour would leave no pixel to count.
        if (pixel.alpha() < 255) continue;
        EXPECT_EQ(pixel.rgb(), button.symbolColor().rgb()) << x << "," << y;
        points.emplace_back(x, y);
      }
    }
    return points;
  };
  const std::vector<QPoint> sun = covered();
  // A blank icon would pass the colour check without a single comparison; the lower bound on the
  // count rules that out.
  EXPECT_GT(sun.size(), 20u);
  actionNamed(button.themeMenu(), QStringLiteral("Dracula"))->trigger();
  const std::vector<QPoint> moon = covered();
  EXPECT_GT(moon.size(), 20u);
  // Only the positions are compared, so the shapes themselves must differ, not just their colours.
  EXPECT_NE(sun, moon);
}

}  // namespace
}  // namespace vorlix::ui
