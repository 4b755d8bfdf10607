/*
 * Two tests compare the JSON from modalReadout with a dialog that is really on screen: one raises
 * prompts through QtInteraction, the other shows a plain QMessageBox. Each waits until Qt has an
 * active modal widget and reads only then. The prompts run as spawned tasks, so each must be
 * closed with Escape and its task seen to finish before the next one starts; otherwise the next
 * wait could be met by the dialog before it.
 */
#include "ui/app/ModalReadout.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include "ui/kit/QtInteraction.h"
#include "ui/kit/QtMainQueue.h"

namespace {

using vorlix::ui::Json;
using vorlix::ui::modalReadout;

// An upper limit, not a delay: qWaitFor returns as soon as its condition holds, so only a failing
// run takes the ten seconds.
constexpr int wait_ms = 10'000;

bool modalShows() {
  return QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, wait_ms);
}

TEST(ModalReadout, ADialogOfOurOwnIsReadAsAMessageBoxWithItsLabelsFieldsAndButtons) {
  vorlix::ui::QtMainQueue queue;
  vorlix::ui::QtInteraction interaction;
  EXPECT_EQ(modalReadout(), Json());

  vorlix::PromptLook look;
  look.style = vorlix::SheetStyle::informational;
  auto named = vorlix::spawn(interaction.prompt("Save Session", "Capture every open window.", "Session 1",
                                                "Session name", {"Save", "Cancel"}, std::nullopt, look));
  ASSERT_TRUE(modalShows());
  // The expected text is parsed and dumped again so that its line breaks and spacing drop out of
  // the comparison.
  EXPECT_EQ(modalReadout().dump(), Json::parse(R"({
    "title": "", "message": "Save Session", "informative": "Capture every open window.",
    "buttons": ["Save", "Cancel"], "labels": ["Save Session", "Capture every open window."],
    "fields": [{"kind": "text", "text": "Session 1", "placeholder": "Session name"}],
    "rows": []})")
                                       .dump());
  QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return named.isDone(); }, wait_ms));

  auto options = vorlix::spawn(interaction.confirmWithOptions(
      "Close Tab?", "", {vorlix::CheckOption("Keep its history", true)}, {"Close", "Cancel"}, std::nullopt));
  ASSERT_TRUE(modalShows());
  const Json read = modalReadout();
  EXPECT_EQ(read["message"], "Close Tab?");
  // An empty informative text reads as an empty string, not as null.
  EXPECT_EQ(read["informative"], "");
  EXPECT_EQ(read["buttons"].dump(), R"(["Close","Cancel"])");
  EXPECT_EQ(read["fields"].dump(), R"([{"kind":"check","title":"Keep its history","checked":true}])");
  QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return options.isDone(); }, wait_ms));
  EXPECT_EQ(modalReadout(), Json());
}

TEST(ModalReadout, AMessageBoxKeepsItsReadingAndAddsItsLabels) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Export Scrollback"), QStringLiteral("The file exists."),
                  QMessageBox::Ok);
  box.setInformativeText(QStringLiteral("Replace it?"));
  // The modality has to be set before show(), which returns at once; without it the box would
  // never become the active modal widget that modalShows waits for.
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  ASSERT_TRUE(modalShows());
  const Json read = modalReadout();
  EXPECT_EQ(read["title"], "Export Scrollback");
  EXPECT_EQ(read["message"], "The file exists.");
  EXPECT_EQ(read["informative"], "Replace it?");
  EXPECT_EQ(read["buttons"].dump(), R"(["OK"])");
  EXPECT_EQ(read["labels"].dump(), R"(["The file exists.","Replace it?"])");
  EXPECT_EQ(read["fields"], Json::array());
}

}  // namespace
