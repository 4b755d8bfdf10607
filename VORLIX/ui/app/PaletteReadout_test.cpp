/*
 * Drives a real palette in a main window with key presses and checks its JSON at each stage: no
 * palette, a hidden one, a filtered list, and an argument being typed. The stages build on one
 * another, so their order matters.
 */
#include "ui/app/PaletteReadout.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>

#include "terminal/palette/CommandPaletteModel.h"
#include "ui/terminal/palette/CommandPaletteView.h"

namespace {

using vorlix::ui::Json;

TEST(PaletteReadout, ReadsTheShownPaletteAndNullWithoutOne) {
  // Declared before the model, whose setup keeps its address, so that it outlives the model.
  vorlix::Published<bool> presented{true};
  vorlix::CommandPaletteModel model(vorlix::CommandPaletteSetup{
      .isPresented = &presented,
      .options = {vorlix::CommandOption({.title = "New Tab", .subtitle = "in this window", .badge = "Tab"}),
                  vorlix::CommandOption(
                      {.title = "Rename", .argumentPrompt = "Name", .argumentAction = [](const std::string&) {}})}});
  QMainWindow window;
  EXPECT_EQ(vorlix::ui::paletteReadout(&window), Json()) << "no palette";
  // The window owns the view as its parent and, being declared after the model, is destroyed
  // before it, so the view never outlasts the model it refers to.
  auto* palette = new vorlix::ui::CommandPaletteView(model, &window);
  // Hidden explicitly, since showing the window would otherwise show its child too.
  palette->hide();
  window.show();
  EXPECT_EQ(vorlix::ui::paletteReadout(&window), Json()) << "a hidden palette";

  palette->show();
  QTest::keyClicks(palette->queryField(), QStringLiteral("new"));
  EXPECT_EQ(vorlix::ui::paletteReadout(&window).dump(), Json::parse(R"({
    "open": true, "query": "new",
    "rows": [{"title": "New Tab", "subtitle": "in this window", "badge": "Tab"}],
    "selected": 0, "argument": null})")
                                                            .dump());

  palette->queryField()->clear();
  QTest::keyClicks(palette->queryField(), QStringLiteral("ren"));
  // "Rename" has an argument prompt, so Return opens the argument field instead of finishing the
  // command.
  QTest::keyClick(palette->queryField(), Qt::Key_Return);
  QTest::keyClicks(palette->argumentField(), QStringLiteral("logs"));
  const Json arguing = vorlix::ui::paletteReadout(&window);
  EXPECT_EQ(arguing["argument"].dump(), Json::parse(R"({"prompt": "Name", "value": "logs"})").dump());
  EXPECT_EQ(arguing["rows"][0]["subtitle"], Json());
}

}  // namespace
