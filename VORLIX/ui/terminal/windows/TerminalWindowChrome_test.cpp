// A terminal window's chrome as it is drawn: the row in the terminal's
// background, its shade, the tab's colour dot and reset-zoom button, the
// row's accessories, the stored level and the merge of frames.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/NotificationCenter.h"
#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/kit/TabStrip.h"
#include "ui/terminal/windows/QtWindowSystem.h"
#include "ui/terminal/windows/TabAccessory.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/TerminalWindowAwake.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

using Controller = std::shared_ptr<TerminalController>;

// A closed frame frees itself through deleteLater(). Sending the deferred deletes by hand runs
// them at once, without waiting for an event loop to come round.
void freeClosedPages() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Terminal windows as the application makes them, of one configuration.
struct ChromeFixture {
  explicit ChromeFixture(std::string_view config, std::optional<DefaultsValue> storedLevel = std::nullopt)
      : defaults(folder.path() / "defaults", queue), app(vorlix::testing::makeApp(folder, config)) {
    // The three installs hand out plain pointers and a callback into this fixture, so the
    // destructor has to take them back before the members go.
    WindowSystem::install(&desktop);
    TerminalController::installPositionDefaults(&defaults);
    // The maker runs at each later loadWindow(), after this constructor has returned, so it holds
    // its own copy of storedLevel.
    TerminalController::installWindowMaker(
        [this, storedLevel](const Controller& controller, std::string_view) -> TerminalWindowView* {
          auto* const page = new TabPage;
          page->setController(controller);
          // Nobody keeps the pointer: the frame enters itself into WindowFrame::all(), takes the
          // page into its stack, and deletes itself once it is closed.
          new WindowFrame(*page);
          awakeTerminalWindow(*page, controller->nimbrel()->config.get().get(), storedLevel);
          return page;
        });
  }
  ~ChromeFixture() {
    // all() returns a copy, so frames may strike themselves off the list while this loop closes
    // them. They close first, while the queue, the window system and the defaults are still
    // installed.
    for (WindowFrame* frame : WindowFrame::all()) frame->close();
    freeClosedPages();
    TerminalController::installWindowMaker(nullptr);
    TerminalController::installPositionDefaults(nullptr);
    WindowSystem::install(nullptr);
    // Work posted by the closing runs here, while the members are still alive.
    queue.runPosted();
  }

  // A shown window; its page holds the controller.
  TabPage& open() {
    TabPage* page = nullptr;
    {
      // The block ends this function's own share in the controller, so that a test sees it live or
      // die with its page.
      const Controller made = TerminalController::create(app);
      page = dynamic_cast<TabPage*>(made->loadWindow());
    }
    page->windowFrame()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page->windowFrame()));
    // Runs what loading and showing have posted, among it the return from preferred to automatic
    // tabbing, so that a test starts with a settled window.
    queue.runPosted();
    return *page;
  }

  // The page must have a TerminalController; the cast's result is used unchecked.
  static TerminalController& controllerOf(const TabPage& page) {
    return *dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(page));
  }

  static TabButton& tabOf(const TabPage& page) {
    for (TabButton* button : page.windowFrame()->tabStrip().tabButtons()) {
      if (button->window() == page.id()) return *button;
    }
    throw std::logic_error("the page has no tab");
  }

  // Declared first because the defaults are built on it. Members are destroyed in reverse order,
  // so the queue outlives the others.
  QtMainQueue queue;
  QtWindowSystem desktop;
  vorlix::testing::TemporaryFolder folder;
  Defaults defaults;
  std::shared_ptr<App> app;
};

// The point is in the widget's coordinates and is used as a pixel index of the grabbed image, so
// the two agree at a device pixel ratio of 1.
QColor pixelAt(QWidget& widget, QPoint point) { return widget.grab().toImage().pixelColor(point); }

TEST(TerminalWindowChrome, TheRowIsPaintedInTheTerminalsBackgroundWithItsShade) {
  const struct {
    const char* background;
    bool dark;
  } cases[] = {{"#336699", true}, {"#e0e0e0", false}};
  for (const auto& c : cases) {
    ChromeFixture windows(std::string("background = ") + c.background + "\n");
    TabPage& page = windows.open();
    // Brings the configured look to the page now, so that the chrome read below is filled in.
    windows.controllerOf(page).syncAppearance();
    ASSERT_TRUE(page.chrome) << c.background;
    EXPECT_EQ(page.chrome->dark, c.dark) << c.background;
    QWidget& row = page.windowFrame()->tabRow();
    // Right of the new-tab button, left of the row's accessories.
    const QColor sampled = pixelAt(row, QPoint(row.width() * 3 / 5, row.height() - 2));
    EXPECT_EQ(sampled.name().toStdString(), c.background);
    const QColor text = row.palette().color(QPalette::WindowText);
    // lightness() runs from 0 to 255, so 128 parts light text from dark: the dark blue row must
    // have text above it, the pale grey row text at or below it.
    EXPECT_EQ(text.lightness() > 128, c.dark) << "light text on a dark row, " << c.background;
  }
}

TEST(TerminalWindowChrome, AwakingTellsSoAndPrefersTabbingOnlyForThatTurn) {
  QtMainQueue queue;
  // The frame's stack becomes the page's parent, so the page goes with the frame at the end of the
  // test.
  auto* const page = new TabPage;
  WindowFrame frame(*page);
  std::vector<const void*> awoke;
  const ObserverToken observer = NotificationCenter::shared().addObserver(
      TerminalWindowView::didAwake, nullptr, [&](const Notification& note) { awoke.push_back(note.sender); });
  awakeTerminalWindow(*page, nullptr, DefaultsValue(std::string("3")));
  NotificationCenter::shared().removeObserver(observer);
  // The note is sent with the page as a PlatformWindow. A base's address can differ from the whole
  // object's, so the expected pointer takes the same cast before it turns into a void pointer.
  EXPECT_EQ(awoke, std::vector<const void*>{static_cast<const PlatformWindow*>(page)});
  EXPECT_EQ(page->tabbingMode(), TabbingMode::preferred);
  EXPECT_EQ(page->level(), WindowLevel::normal) << "a stored string is no level";
  // Stands for the end of the turn: the preference lasts until the posted work runs.
  queue.runPosted();
  EXPECT_EQ(page->tabbingMode(), TabbingMode::automatic);
}

TEST(TerminalWindowChrome, ATabsDotShowsItsColourAndKeepsItsRoomWithoutOne) {
  ChromeFixture windows("");
  TabPage& page = windows.open();
  TabButton& tab = windows.tabOf(page);
  TabColorDot* const dot = tabColorDotOf(tab);
  ASSERT_NE(dot, nullptr);
  // Lets a pending layout run, so that the positions measured below are final.
  QCoreApplication::processEvents();
  EXPECT_FALSE(dot->isVisibleTo(&tab));
  const int spacing = tab.accessoryRow()->spacing();
  // The distance between the two left edges is the dot's width plus one gap, just as if the dot
  // were shown, so the label does not jump when the tab gets a colour.
  EXPECT_EQ(tab.keyEquivalentLabel()->x() - dot->x(), TabColorDot::side + spacing) << "the hidden dot keeps its room";

  page.setTabColor(TerminalTabColor::red);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dot->isVisibleTo(&tab));
  const QPoint centre = dot->mapTo(&tab, dot->rect().center());
  const Rgba red = *displayColor(TerminalTabColor::red);
  const QColor drawn = pixelAt(tab, centre);
  // The image holds 8 bits for each channel. A tolerance of 1.5 steps lets a value pass that is
  // one step off through rounding, and fails one that is two steps off.
  EXPECT_NEAR(drawn.redF(), red.red, 1.5 / 255);
  EXPECT_NEAR(drawn.greenF(), red.green, 1.5 / 255);
  EXPECT_NEAR(drawn.blueF(), red.blue, 1.5 / 255);
}

TEST(TerminalWindowChrome, TheShortcutLabelIsEmptyUntilLabelledAndASpaceForAnEmptyShortcut) {
  ChromeFixture windows("");
  TabPage& page = windows.open();
  // Opening the window may have labelled the tab already. Clearing the field directly goes round
  // setKeyEquivalent(), so showTitles() has to bring the change to the strip.
  page.keyEquivalent.reset();
  page.windowFrame()->showTitles();
  const QLabel& label = *windows.tabOf(page).keyEquivalentLabel();
  EXPECT_EQ(label.text().toStdString(), "");
  page.setKeyEquivalent("");
  EXPECT_EQ(label.text().toStdString(), " ");
  page.setKeyEquivalent("Alt+9");
  EXPECT_EQ(label.text().toStdString(), "Alt+9 ");
}

TEST(TerminalWindowChrome, ABackgroundTabsResetZoomButtonSelectsItAndUnzoomsIt) {
  ChromeFixture windows("");
  TabPage& first = windows.open();
  TabPage& second = windows.open();
  ASSERT_TRUE(first.addTabbedWindow(second, TabOrdering::above));
  TerminalController& controller = windows.controllerOf(second);
  const std::shared_ptr<SurfaceViewModel> pane = controller.surfaceTree.get().surfaceAt(0);
  ASSERT_NE(controller.newSplit(*pane, SplitInsertDirection::right), nullptr);
  const SurfaceTree split = controller.surfaceTree.get();
  // Zooms the first pane: the tree is built again from the same root, with that pane's node as the
  // zoomed one.
  controller.setSurfaceTree(SurfaceTree(split.root(), split.root()->contains(*pane)));
  // Puts the second tab in the background, or the click below could not prove that it selects.
  first.windowFrame()->selectPage(first);
  QCoreApplication::processEvents();

  QToolButton* const reset = resetZoomTabButtonOf(windows.tabOf(second));
  ASSERT_NE(reset, nullptr);
  EXPECT_TRUE(reset->isVisibleTo(&windows.tabOf(second)));
  EXPECT_EQ(reset->toolTip().toStdString(), "Reset Zoom");
  EXPECT_FALSE(resetZoomTabButtonOf(windows.tabOf(first))->isVisibleTo(&windows.tabOf(first)));

  QTest::mouseClick(reset, Qt::LeftButton);
  // The selection has to change within the click itself. The unzooming and the button's
  // disappearance may take further turns, so they are waited for.
  EXPECT_EQ(first.windowFrame()->selectedPage(), &second);
  EXPECT_TRUE(QTest::qWaitFor([&] { return controller.surfaceTree.get().zoomed() == nullptr; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !reset->isVisibleTo(&windows.tabOf(second)); }));
}

TEST(TerminalWindowChrome, TheRowsResetSplitZoomFollowsTheSelectedTabOnTheNextTurn) {
  ChromeFixture windows("");
  TabPage& page = windows.open();
  auto* const reset = page.windowFrame()->findChild<QToolButton*>(QString::fromLatin1(resetSplitZoomAccessoryName));
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->toolTip().toStdString(), "Reset Split Zoom");
  EXPECT_FALSE(reset->isVisibleTo(page.windowFrame()));
  // The page's state changes here, but the row's button catches up when the posted work runs.
  page.setSurfaceIsZoomed(true);
  EXPECT_FALSE(reset->isVisibleTo(page.windowFrame())) << "not in the same turn";
  windows.queue.runPosted();
  EXPECT_TRUE(reset->isVisibleTo(page.windowFrame()));
}

TEST(TerminalWindowChrome, TheRowsAccessoriesStandInTheirOrderFromTheRight) {
  ChromeFixture windows("");
  TabPage& page = windows.open();
  WindowFrame& frame = *page.windowFrame();
  auto* const theme = new QWidget;
  theme->setFixedSize(20, 20);
  // Installing the accessories leaves this slot empty, so the test fills it, and does so last: the
  // widget's place must come from its slot and not from the order of adding.
  frame.addTitlebarAccessory(*theme, 4, TabRowAccessory::themeToggle);
  auto* const settings = frame.findChild<QToolButton*>(QString::fromLatin1(settingsAccessoryName));
  auto* const reset = frame.findChild<QToolButton*>(QString::fromLatin1(resetSplitZoomAccessoryName));
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->isEnabled());
  EXPECT_EQ(settings->toolTip().toStdString(), "Settings are not available yet");
  ASSERT_NE(frame.findChild<QWidget*>(QString::fromLatin1(updateAccessoryName)), nullptr);
  // The reset button is hidden without a zoom and would then have no laid-out position to compare.
  page.setSurfaceIsZoomed(true);
  windows.queue.runPosted();
  QCoreApplication::processEvents();
  const auto x = [&](const QWidget* widget) { return widget->mapTo(&frame, QPoint(0, 0)).x(); };
  EXPECT_LT(x(settings), x(theme));
  EXPECT_LT(x(theme), x(reset));
  const QWidget& row = frame.tabRow();
  // 6 is the trailing inset of an accessory's holder. In a row 900 wide with a right margin of 10,
  // the reset button would end at 884.
  EXPECT_EQ(x(reset) + reset->width(), row.mapTo(&frame, QPoint(0, 0)).x() + row.width() -
                                           row.layout()->contentsMargins().right() - 6);
}

TEST(TerminalWindowChrome, AWindowWithoutDecorationsHasNoRowButKeepsItsTabAccessoryAndLevel) {
  // The integer 3 gives the floating level, whereas the string "3" in the awakening test leaves
  // the level normal.
  ChromeFixture windows("window-decoration = none\n", DefaultsValue(std::int64_t{3}));
  TabPage& page = windows.open();
  WindowFrame& frame = *page.windowFrame();
  EXPECT_TRUE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_FALSE(frame.tabRow().isVisibleTo(&frame));
  // Without decorations these two buttons are not even made, which is more than being hidden along
  // with the row.
  EXPECT_EQ(frame.findChild<QToolButton*>(QString::fromLatin1(resetSplitZoomAccessoryName)), nullptr);
  EXPECT_EQ(frame.findChild<QToolButton*>(QString::fromLatin1(settingsAccessoryName)), nullptr);
  // The strip still holds a button for the tab inside its hidden row, so the tab's own accessories
  // exist.
  EXPECT_NE(tabColorDotOf(windows.tabOf(page)), nullptr);
  EXPECT_EQ(page.level(), WindowLevel::floating);
}

TEST(TerminalWindowChrome, HiddenWindowButtonsKeepTheTitleBarWithoutTheWindowManagersButtons) {
  ChromeFixture windows("macos-window-buttons = hidden\n");
  TabPage& page = windows.open();
  const Qt::WindowFlags flags = page.windowFrame()->windowFlags();
  // With this hint Qt stops adding its default title bar parts, so the title hint must be set by
  // name and the missing button hints take effect.
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
}

TEST(TerminalWindowChrome, TheTabTitlesTakeTheTitleFontFamilyWhenTheSystemHasIt) {
  const struct {
    const char* config;
    // Tells whether the family is expected to be taken up. The first case needs DejaVu Sans Mono
    // on the machine that runs the test.
    bool configured;
  } cases[] = {{"window-title-font-family = DejaVu Sans Mono\n", true},
               {"window-title-font-family = No Such Family At All\n", false}};
  for (const auto& c : cases) {
    ChromeFixture windows(c.config);
    TabPage& page = windows.open();
    windows.controllerOf(page).syncAppearance();
    const QFont shown = windows.tabOf(page).titleLabel()->font();
    EXPECT_EQ(shown.family() == QStringLiteral("DejaVu Sans Mono"), c.configured) << c.config;
    // The configuration gives a family and no size, so the point size must stay that of the tab
    // button.
    EXPECT_EQ(shown.pointSizeF(), windows.tabOf(page).font().pointSizeF()) << "the strip's size";
  }
}

TEST(TerminalWindowChrome, AFrameMadeOpaqueStaysOpaqueWhenTheOpacityDropsAndSaysSoOnce) {
  {
    // Has a block of its own because fixtures share the installed globals: of two alive at once,
    // the first to go would clear them for the other.
    ChromeFixture translucent("background-opacity = 0.5\n");
    EXPECT_TRUE(translucent.open().windowFrame()->testAttribute(Qt::WA_TranslucentBackground));
  }
  ChromeFixture windows("background = #336699\n");
  TabPage& page = windows.open();
  EXPECT_FALSE(page.windowFrame()->testAttribute(Qt::WA_TranslucentBackground));
  // Starts after the window is open, so that it gathers what the two applyAppearance() calls log.
  vorlix::testing::LogCapture log;
  DerivedConfig seeThrough;
  seeThrough.backgroundColor = RgbColor{0x33, 0x66, 0x99};
  seeThrough.backgroundOpacity = 0.5;
  page.applyAppearance(seeThrough);
  // The same look a second time gives the message a chance to be repeated.
  page.applyAppearance(seeThrough);
  EXPECT_FALSE(page.background.opaque);
  int told = 0;
  for (const auto& entry : log.entries()) told += entry.message == "background-opacity applies to new windows";
  // At most one and not exactly one: the flag behind the message lives as long as the process, so
  // an earlier test may have used it up.
  EXPECT_LE(told, 1) << "once for the process";
  QWidget& content = *page.windowFrame()->centralWidget();
  // The page's background asks for half opacity, but the fill drawn in an opaque frame must be
  // solid and keep its colour.
  EXPECT_EQ(content.palette().color(QPalette::Window).alphaF(), 1.0f);
  EXPECT_EQ(content.palette().color(QPalette::Window).name().toStdString(), "#336699");
}

TEST(TerminalWindowChrome, TheWindowThemeGivesTheFrameItsLookAndSystemKeepsTheApplications) {
  {
    ChromeFixture dark("window-theme = dark\nbackground = #e0e0e0\n");
    TabPage& page = dark.open();
    dark.controllerOf(page).syncAppearance();
    EXPECT_EQ(page.windowAppearance, Appearance::dark);
    // A light terminal background is paired with the dark theme on purpose: the frame must follow
    // the theme while the row follows #e0e0e0.
    EXPECT_LT(page.windowFrame()->palette().color(QPalette::Window).lightness(), 128);
    EXPECT_FALSE(page.chrome->dark) << "the row follows its own colour";
  }
  ChromeFixture system("window-theme = system\n");
  TabPage& plain = system.open();
  system.controllerOf(plain).syncAppearance();
  EXPECT_EQ(plain.windowAppearance, std::nullopt);
  // With no appearance of its own the frame sets no palette role and so shows the application's
  // colours.
  EXPECT_EQ(plain.windowFrame()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

TEST(TerminalWindowChrome, MergingMovesEveryOtherFramesPagesHereInWindowOrder) {
  ChromeFixture windows("");
  TabPage& here = windows.open();
  TabPage& second = windows.open();
  TabPage& third = windows.open();
  TabPage& fourth = windows.open();
  // Leaves three frames, the last with two tabs, so that the merge has to keep the order within a
  // frame as well as between frames.
  ASSERT_TRUE(third.addTabbedWindow(fourth, TabOrdering::above));
  freeClosedPages();
  here.windowFrame()->mergeAllWindows();
  freeClosedPages();
  const std::vector<TabPage*> expected{&here, &second, &third, &fourth};
  // Frames are visited in the order they were made and each page goes behind the last one here,
  // which gives first, second, third, fourth.
  EXPECT_EQ(here.windowFrame()->pages(), expected);
  EXPECT_EQ(WindowFrame::all().size(), 1U);
}

}  // namespace
}  // namespace vorlix::ui
