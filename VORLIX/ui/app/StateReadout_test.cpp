/*
 * Checks the state readout against real Qt windows with made-up tabs, and checks that taking a key
 * twice ends the process. The first test registers one provider per level and compares the whole
 * state with a literal. The second makes each clash inside a death test, so that the abort happens
 * in a child process. Both work on the registrations the whole process shares, not on a fresh set.
 */
#include "ui/app/StateReadout.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QWidget>

#include "ui/app/TestControl.h"
#include "ui/app/WindowWatch.h"

namespace {

using vorlix::ui::Json;
using vorlix::ui::TestControl;

TEST(StateReadout, ListsWindowsTabsAndPanesWithTheKeysAddedToEachAndWhatHasFocus) {
  vorlix::ui::WindowWatch watch;
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tabs"));
  window.setGeometry(10, 20, 300, 200);
  QWidget* const page = new QWidget(&window);
  QWidget* const left = new QWidget(page);
  QWidget* const right = new QWidget(page);
  window.show();
  // Its part is to show that a window stays listed while hidden, with "visible" false.
  QWidget hidden;  // shown once, then hidden
  hidden.setGeometry(50, 60, 70, 80);
  hidden.show();
  hidden.hide();
  window.activateWindow();
  // Activation arrives from the window system some time after the request, and the expected focus
  // depends on it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
  // The unselected t1 also has a focused pane, p1, so the test fails if focus is taken from a tab
  // that is not showing. The function captures local variables by reference.
  TestControl::setTabs([&](QWidget* of) -> std::vector<TestControl::Tab> {
    if (of != &window) return {};
    return {{"t1", "one", false, page, {{"p1", true, "left", 80, 24, left}}},
            {"t2", "two", true, page, {{"p2", false, "left", 40, 12, left}, {"p3", true, "right", 39, 12, right}}}};
  });
  TestControl::addStateProvider("clock", [] { return Json(42); });
  TestControl::addWindowStateProvider("frame", [&](QWidget* of) { return Json(of == &window); });
  TestControl::addTabStateProvider("page", [&](QWidget* of) { return Json(of == page); });
  TestControl::addPaneStateProvider("side", [&](QWidget* of) { return Json(of == left ? "left" : "right"); });

  // The focus follows window w1 to its selected tab t2 and there to p3, not to p1. The added keys
  // answer by widget: "frame" is true for the first window and false for the hidden one, and
  // "side" is "right" for p3 alone.
  const Json expected = Json::parse(R"({
    "windows": [{"id": "w1", "title": "Tabs", "active": true, "visible": true, "geometry": [10, 20, 300, 200],
                 "scale": 1.0,
                 "tabs": [{"id": "t1", "title": "one", "selected": false,
                           "panes": [{"id": "p1", "focused": true, "title": "left", "grid": [80, 24], "side": "left"}],
                           "page": true},
                          {"id": "t2", "title": "two", "selected": true,
                           "panes": [{"id": "p2", "focused": false, "title": "left", "grid": [40, 12], "side": "left"},
                                     {"id": "p3", "focused": true, "title": "right", "grid": [39, 12],
                                      "side": "right"}],
                           "page": true}],
                 "frame": true},
                {"id": "w2", "title": "", "active": false, "visible": false, "geometry": [50, 60, 70, 80],
                 "scale": 1.0, "tabs": [], "frame": false}],
    "focus": {"window": "w1", "tab": "t2", "pane": "p3"},
    "clock": 42})");
  // Comparing the text is stricter than comparing the values: it tells 1.0 from 1, which are equal
  // as JSON numbers.
  EXPECT_EQ(vorlix::ui::stateReadout(watch).dump(), expected.dump());
  EXPECT_EQ(vorlix::ui::focusedPaneView(watch), right);
  // The tab function refers to this test's locals and must not be called after they are gone.
  TestControl::setTabs(nullptr);
}

using StateReadoutDeathTest = ::testing::Test;

TEST_F(StateReadoutDeathTest, AKeyGivenTwiceAtOneLevelIsAProgrammingError) {
  // The application's threads make a forked child unsafe: it starts anew.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In the threadsafe style the child runs this test again from its start, so it makes this first
  // registration itself before the second one ends it.
  TestControl::addWindowStateProvider("twice", [](QWidget*) { return Json(); });
  // Another level may use it.
  TestControl::addPaneStateProvider("twice", [](QWidget*) { return Json(); });
  EXPECT_DEATH(TestControl::addWindowStateProvider("twice", [](QWidget*) { return Json(); }),
               "window state key \"twice\" is added twice");
  // "title" is one of the built-in window keys, so a single registration is already the second
  // claim. The same holds for the built-in keys tried below.
  EXPECT_DEATH(TestControl::addWindowStateProvider("title", [](QWidget*) { return Json(); }),
               "window state key \"title\" is added twice");
  EXPECT_DEATH(TestControl::addStateProvider("windows", [] { return Json(); }), "state key \"windows\" is added twice");
  EXPECT_DEATH(TestControl::addTabStateProvider("panes", [](QWidget*) { return Json(); }),
               "tab state key \"panes\" is added twice");
  EXPECT_DEATH(TestControl::addPaneStateProvider("grid", [](QWidget*) { return Json(); }),
               "pane state key \"grid\" is added twice");
  // Commands are guarded in the same way, and "ping" is taken without this test adding it.
  EXPECT_DEATH(TestControl::addCommand("ping", [](const Json&, TestControl::Reply) {}),
               "command \"ping\" is added twice");
}

}  // namespace
