/*
 * Drives a real palette view inside a shown host widget with simulated keys, focus events and menu
 * requests. The effects are read back from the model, the labels, the presented flag and the list
 * of actions that ran. Most cases share one fixture whose options are three plain ones and one
 * that asks for an argument; cases that need other options build a second model and panel on the
 * same host and flag.
 */
#include "ui/terminal/palette/CommandPaletteView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <memory>
#include <string>
#include <vector>

#include "base/Defaults.h"
#include "base/testing/TemporaryFolder.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/terminal/palette/CommandPaletteArgumentField.h"
#include "ui/terminal/palette/CommandPaletteFooter.h"
#include "ui/terminal/palette/CommandTable.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;

// Each action appends its title to ran, and delta appends its argument as well, so a test can
// check both what ran and in which order. presented starts true, so that closing shows as a change
// to false.
struct CommandPaletteViewTest : ::testing::Test {
  void SetUp() override {
    presented.set(true);
    std::vector<CommandOption> options;
    for (const char* title : {"alpha", "beta", "gamma"}) {
      // title is captured as a pointer, which stays good after the loop because it points at a
      // string literal.
      options.push_back(CommandOption({.title = title, .action = [this, title] { ran.push_back(title); }}));
    }
    options.push_back(
        CommandOption({.title = "delta",
                       .argumentPrompt = "Name",
                       .argumentAction = [this](const std::string& text) { ran.push_back("delta:" + text); },
                       .alternateHint = "elsewhere"}));
    model = std::make_unique<CommandPaletteModel>(
        CommandPaletteSetup{.isPresented = &presented, .options = std::move(options)});
    host.resize(600, 400);
    // The host owns the view as its child, hence the plain pointer.
    view = new CommandPaletteView(*model, &host);
    host.show();
    view->show();
    // Gives the focus timer started by showEvent() a turn before the test begins.
    QCoreApplication::processEvents();
    view->queryField()->setFocus();
  }

  Published<bool> presented{false};
  // Declared before host, so destroyed after it: the view goes with the host while the model it
  // refers to is still alive. In the same way presented outlives the model that points to it.
  std::unique_ptr<CommandPaletteModel> model;
  QWidget host;
  CommandPaletteView* view = nullptr;
  std::vector<std::string> ran;
};

// Starting with nothing selected, a move down lands on row 0 and a move up wraps to row 3, the
// last of the four. Left and Right belong to the text field and leave the selection at 0.
TEST_F(CommandPaletteViewTest, ControlKeysMoveLikeTheArrows) {
  const struct {
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::optional<std::size_t> expected;
  } cases[] = {
      {{{Qt::Key_Down, Qt::NoModifier}}, 0},
      {{{Qt::Key_N, Qt::ControlModifier}}, 0},
      {{{Qt::Key_Up, Qt::NoModifier}}, 3},
      {{{Qt::Key_P, Qt::ControlModifier}}, 3},
      {{{Qt::Key_N, Qt::ControlModifier}, {Qt::Key_N, Qt::ControlModifier}}, 1},
      {{{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}}, 0},
  };
  for (const auto& each : cases) {
    // Clears what the previous case left behind, as all cases share one model.
    model->setSelectedIndex(std::nullopt);
    for (const auto& [key, mods] : each.keys) QTest::keyClick(view->queryField(), key, mods);
    EXPECT_EQ(model->selectedIndex(), each.expected);
  }
}

// Return works without an arrow key first: "gam" leaves gamma as the match, and running it closes
// the palette. The recent label shows for the empty query and hides once there is text.
TEST_F(CommandPaletteViewTest, TypingFiltersAndReturnRuns) {
  EXPECT_FALSE(view->footer()->recentLabel()->isHidden());
  EXPECT_EQ(view->footer()->primaryLabel()->text().toStdString(), "run");
  QTest::keyClicks(view->queryField(), QStringLiteral("gam"));
  EXPECT_EQ(model->rawQuery(), "gam");
  EXPECT_TRUE(view->footer()->recentLabel()->isHidden());
  QTest::keyClick(view->queryField(), Qt::Key_Return);
  EXPECT_THAT(ran, ElementsAre("gamma"));
  EXPECT_FALSE(presented.get());
}

// No title contains a z, so the rows are empty. isHidden() reads each widget's own flag, so the
// result does not depend on whether its parents are on screen.
TEST_F(CommandPaletteViewTest, NoMatchesReplacesTheList) {
  QTest::keyClicks(view->queryField(), QStringLiteral("zzzz"));
  EXPECT_FALSE(view->emptyLabel()->isHidden());
  EXPECT_TRUE(view->table()->isHidden());
}

// delta has a hint but no alternate action, so Alt+Return also leads to the argument, with the
// palette still open.
TEST_F(CommandPaletteViewTest, ArgumentFieldTakesTheTextAndEscapeComesBack) {
  QTest::keyClicks(view->queryField(), QStringLiteral("delta"));
  EXPECT_EQ(view->footer()->primaryLabel()->text().toStdString(), "enter argument");
  EXPECT_FALSE(view->footer()->alternateGroup()->isHidden());
  EXPECT_EQ(view->footer()->alternateLabel()->text().toStdString(), "elsewhere");
  QTest::keyClick(view->queryField(), Qt::Key_Return, Qt::AltModifier);
  ASSERT_TRUE(model->argumentMode());
  EXPECT_TRUE(presented.get());
  EXPECT_EQ(view->argumentField()->placeholderText().toStdString(), "Name");
  QTest::keyClick(view->argumentField(), Qt::Key_Escape);
  EXPECT_FALSE(model->argumentMode());
  // The query survives the trip to the argument page, which is why the next Return opens delta
  // again.
  EXPECT_EQ(view->queryField()->text().toStdString(), "delta");
  QTest::keyClick(view->queryField(), Qt::Key_Return);
  QTest::keyClicks(view->argumentField(), QStringLiteral(" x "));
  QTest::keyClick(view->argumentField(), Qt::Key_Return);
  // The spaces typed around x arrive untrimmed.
  EXPECT_THAT(ran, ElementsAre("delta: x "));
  EXPECT_FALSE(presented.get());
}

TEST_F(CommandPaletteViewTest, ContextMenuRunsTheAlternate) {
  bool alternate = false;
  const CommandOption hinted(
      {.title = "hinted", .alternateHint = "other way", .alternateAction = [&] { alternate = true; }});
  // Declared before the panel, so that it outlives it. It shares presented with the fixture's
  // model, so closing this panel shows in the same flag.
  CommandPaletteModel own(CommandPaletteSetup{.isPresented = &presented, .options = {hinted}});
  CommandPaletteView panel(own, &host);
  panel.show();
  QString seen;
  // Must be queued before the request below: the menu's exec() blocks in its own event loop, and
  // this timer fires inside that loop to pick the entry and close the menu.
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && !menu->actions().isEmpty()) {
      seen = menu->actions().front()->text();
      menu->actions().front()->trigger();
      menu->close();
    }
  });
  const QRect first = panel.table()->rowRect(0);
  // The signal calls its slot directly, so this returns after the menu has closed and the checks
  // can follow at once. The point is in viewport coordinates, as rowRect() gives them.
  Q_EMIT panel.table()->customContextMenuRequested(first.center());
  EXPECT_EQ(seen.toStdString(), "other way");
  EXPECT_TRUE(alternate);
  EXPECT_FALSE(presented.get());
}

// The focus event is sent by hand straight to the field, passing the view's event filter, so the
// case does not depend on the window being active. The flag is raised again in between, so the
// second check proves its own cause.
TEST_F(CommandPaletteViewTest, EscapeAndFocusLossClose) {
  QTest::keyClick(view->queryField(), Qt::Key_Escape);
  EXPECT_FALSE(presented.get());
  presented.set(true);
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(view->queryField(), &out);
  EXPECT_FALSE(presented.get());
}

TEST_F(CommandPaletteViewTest, FooterDrawsItsKeysAsKeycaps) {
  const auto shownKeycaps = [&] {
    std::vector<std::string> glyphs;
    for (QWidget* child : view->footer()->findChildren<QWidget*>()) {
      // isVisibleTo() asks whether the keycap would show if the footer did, leaving the footer's
      // own parents out of it.
      if (const auto* keycap = dynamic_cast<PaletteKeycap*>(child); keycap && keycap->isVisibleTo(view->footer())) {
        glyphs.push_back(keycap->glyph().toStdString());
      }
    }
    return glyphs;
  };
  // The plain options have no alternate hint, so one keycap shows; delta has one, which brings in
  // the second.
  EXPECT_THAT(shownKeycaps(), ElementsAre("Return"));
  QTest::keyClicks(view->queryField(), QStringLiteral("delta"));
  EXPECT_THAT(shownKeycaps(), ElementsAre("Return", "Alt+Return"));
  // The footer lays the shown group out on the next turn of the loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QWidget* child : view->footer()->findChildren<QWidget*>()) {
    if (const auto* keycap = dynamic_cast<PaletteKeycap*>(child)) {
      EXPECT_GE(keycap->width(), keycap->sizeHint().width()) << "the keycap's glyph is never cut";
    }
  }
}

TEST_F(CommandPaletteViewTest, ArgumentFieldShowsTheOptionsIconOrTheDefault) {
  const struct {
    std::optional<std::string> icon;
    std::string shown;
  } cases[] = {{std::nullopt, "chevron.right.circle.fill"}, {"paperplane", "paperplane"}};
  for (const auto& each : cases) {
    const CommandOption asking({.title = "Ask",
                                .leadingIcon = each.icon,
                                .argumentPrompt = "Question",
                                .argumentAction = [](const std::string&) {}});
    CommandPaletteModel own(CommandPaletteSetup{.isPresented = &presented, .options = {asking}});
    CommandPaletteView panel(own, &host);
    // Run after the panel was built in list mode, so the icon, title and placeholder checked below
    // must have arrived through the model's changed signal.
    own.run(asking, CommandModifier::primary);
    EXPECT_EQ(panel.argumentPanel()->iconSymbol(), each.shown);
    EXPECT_EQ(panel.argumentPanel()->titleLabel()->text().toStdString(), "Ask");
    EXPECT_EQ(panel.argumentField()->placeholderText().toStdString(), "Question");
  }
}

TEST_F(CommandPaletteViewTest, TheFieldTakesFocusOnTheNextTurnEachTimeItShows) {
  QLineEdit elsewhere(&host);
  elsewhere.show();
  host.activateWindow();
  // A widget has focus only in an active window, so without this wait the checks below could not
  // succeed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  for (int opening = 0; opening < 2; ++opening) {
    view->hide();
    elsewhere.setFocus();
    // Hiding the focused query field sends it a focus loss, which closes the palette, so the flag
    // has to be raised again for each opening.
    presented.set(true);
    view->show();
    EXPECT_FALSE(view->queryField()->hasFocus()) << "not before the next turn";
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->queryField()->hasFocus(); })) << opening;
  }
  QTest::keyClicks(view->queryField(), QStringLiteral("delta"));
  QTest::keyClick(view->queryField(), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->argumentField()->hasFocus(); }));
  // The query field does lose focus here, but the model is in argument mode by then and the event
  // filter lets it pass.
  EXPECT_TRUE(presented.get()) << "moving focus to the argument is not a click outside";
}

}  // namespace
}  // namespace vorlix::ui
