/*
 * Checks the two previews by the texts of their labels and, for a long prompt, by size limits. The
 * same fixed time is passed as the current one throughout, so the expected ages do not depend on
 * the clock.
 */
#include "ui/terminal/sidebar/SidebarPreviews.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <string>

namespace vorlix::ui {
namespace {

// A title row's icon is a QLabel too, but holds only a pixmap, so skipping empty texts leaves just
// the wording. The order is that of the widget tree, and the expected lists rely on it.
QStringList textsOf(const QWidget& preview) {
  QStringList texts;
  for (const QLabel* label : preview.findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) texts << label->text();
  }
  return texts;
}

constexpr Date preview_now = Date::fromSecondsSince1970(1'800'000'000);

TEST(SidebarPreviews, AChatTabWithoutAnIndexEntryHasNoMessagesYet) {
  const SessionHoverPreview preview(SessionPreviewFields::withoutIndexEntry("Refactor", preview_now), preview_now);
  EXPECT_EQ(textsOf(preview), (QStringList{QStringLiteral("Refactor"), QStringLiteral("0 messages · —"),
                                            QStringLiteral("Updated moments ago")}));
}

TEST(SidebarPreviews, APromptShowsOnlyWhatItHas) {
  // The second case's last use lies 61 seconds back, just over a minute, and reads "1m ago". The
  // third fills the trigger and text but has no last use, so no such line is expected.
  const struct {
    PromptPreviewFields prompt;
    std::optional<Date> recency;
    QStringList texts;
  } cases[] = {
      {{"Review", "", ""}, std::nullopt, {QStringLiteral("Review")}},
      {{"Review", "", ""},
       Date::fromSecondsSince1970(preview_now.secondsSince1970() - 61),
       {QStringLiteral("Review"), QStringLiteral("Last used 1m ago")}},
      {{"Review", ";rv", "Check this diff"},
       std::nullopt,
       {QStringLiteral("Review"), QStringLiteral("trigger: ;rv"), QStringLiteral("Check this diff")}},
  };
  for (const auto& test : cases) {
    const PromptHoverPreview preview(test.prompt, test.recency, preview_now);
    EXPECT_EQ(textsOf(preview), test.texts);
  }
}

TEST(SidebarPreviews, ALongPromptStaysWithinTheBubblesWidthAndSixLines) {
  std::string text;
  // Forty lines are far more than six, so the height check below holds only if the body is cut.
  for (int line = 0; line < 40; ++line) text += "a long line of the prompt that keeps going well past the edge\n";
  PromptHoverPreview preview({"Long", "", text}, std::nullopt, preview_now);
  // Resizes the preview, which is never shown, to fit its content; the width check reads that
  // size.
  preview.adjustSize();
  EXPECT_LE(preview.width(), 320 + 2 * 10);
  const QLabel* body = nullptr;
  for (const QLabel* label : preview.findChildren<QLabel*>()) {
    if (label->text().startsWith(QStringLiteral("a long"))) body = label;
  }
  ASSERT_NE(body, nullptr);
  EXPECT_LE(body->height(), 6 * body->fontMetrics().lineSpacing());
}

}  // namespace
}  // namespace vorlix::ui
