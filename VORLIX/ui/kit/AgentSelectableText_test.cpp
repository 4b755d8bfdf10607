/*
 * Checks what the selectable text view shows for a Markdown string, how it sizes itself and how it
 * is selected from, and what the rich text reader takes from a pasteboard. The styling tests build
 * an attributed string and look up the format at a piece of its shown text, so they need no
 * widget. The sizing test makes views without showing them, while the selection test needs a shown
 * window and sends it real mouse events.
 */
#include "ui/kit/AgentSelectableText.h"

#include <gtest/gtest.h>

#include <QtGui/QFontInfo>
#include <QtTest/QTest>

#include "platform/InMemoryPasteboard.h"
#include "ui/kit/RichTextMarkdown.h"

namespace {

using vorlix::ui::AgentSelectableText;
using vorlix::ui::AttributedString;

AttributedString built(std::string_view text, double size = 13, QFont::Weight weight = QFont::Normal) {
  return AgentSelectableText::makeAttributedString(text, Qt::darkGreen, size, weight);
}

// The format of the first character of `piece`.
QTextCharFormat formatOf(const AttributedString& string, const QString& piece) {
  // The first occurrence counts, so a piece must not turn up earlier in the text: "it" is found at
  // 11 in "plain bold it a*b gone site", ahead of the one inside "site". A piece that is absent
  // gives -1, which no range contains, and ends in the failure below.
  const qsizetype at = string.text.indexOf(piece);
  for (const QTextLayout::FormatRange& range : string.formats) {
    if (at >= range.start && at < range.start + range.length) return range.format;
  }
  ADD_FAILURE() << "no " << piece.toStdString();
  return {};
}

TEST(AgentSelectableText, InlineMarkdownBecomesStyledRuns) {
  const AttributedString string = built("plain **bold** *it* `a*b` ~~gone~~ [site](https://x.org)", 13, QFont::Medium);
  EXPECT_EQ(string.text.toStdString(), "plain bold it a*b gone site");
  const QTextCharFormat plain = formatOf(string, QStringLiteral("plain"));
  EXPECT_EQ(plain.fontPointSize(), 13);
  EXPECT_EQ(plain.fontWeight(), QFont::Medium);
  EXPECT_EQ(plain.foreground().color(), QColor(Qt::darkGreen));
  EXPECT_EQ(formatOf(string, QStringLiteral("bold")).fontWeight(), QFont::Bold);
  EXPECT_TRUE(formatOf(string, QStringLiteral("it")).fontItalic());
  const QTextCharFormat code = formatOf(string, QStringLiteral("a*b"));
  EXPECT_TRUE(code.fontFixedPitch());
  // Code is set smaller than the text around it, here 12 for 13.
  EXPECT_EQ(code.fontPointSize(), 12);
  EXPECT_TRUE(code.hasProperty(QTextFormat::BackgroundBrush));
  EXPECT_TRUE(formatOf(string, QStringLiteral("gone")).fontStrikeOut());
  const QTextCharFormat link = formatOf(string, QStringLiteral("site"));
  EXPECT_EQ(link.anchorHref().toStdString(), "https://x.org");
  EXPECT_EQ(link.toolTip().toStdString(), "https://x.org");
}

TEST(AgentSelectableText, CodeSpansAreNeverBelowNinePoints) {
  // One point less than 9.5 would be 8.5; the floor makes it 9.
  EXPECT_EQ(formatOf(built("`x`", 9.5), QStringLiteral("x")).fontPointSize(), 9);
}

TEST(AgentSelectableText, OnlyInlineConstructsAreRead) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"# not a heading", "# not a heading"},
      {"- not a list", "- not a list"},
      {"1. not a list", "1. not a list"},
      {"> not a quote", "> not a quote"},
      {"---", "---"},
      {"<b>not markup</b>", "<b>not markup</b>"},
      {"line one\nline two", "line one\u2028line two"},
  };
  for (const auto& test : cases) EXPECT_EQ(built(test.text).text.toStdString(), test.shown) << test.text;
  // The size stays at the 13 of body text, so the kept "#" has no heading style behind it either.
  EXPECT_EQ(formatOf(built("# x"), QStringLiteral("x")).fontPointSize(), 13);
}

TEST(AgentSelectableText, TextTheReaderDropsIsOnePlainRun) {
  const AttributedString string = built("[a]");
  EXPECT_FALSE(string.text.isEmpty());
  const AttributedString definition = built("[a]: https://x.org");
  // A link definition yields no visible text in Markdown, so the source itself has to be shown.
  EXPECT_EQ(definition.text.toStdString(), "[a]: https://x.org");
}

TEST(AgentSelectableText, AWrappingTextGrowsForANarrowWidthAndAnotherKeepsItsLines) {
  const AttributedString string = built("several words that make a line of some length");
  const AgentSelectableText wrapping(string, true);
  const AgentSelectableText single(string, false);
  EXPECT_TRUE(wrapping.hasHeightForWidth());
  EXPECT_FALSE(single.hasHeightForWidth());
  const int natural = single.sizeHint().width();
  EXPECT_EQ(wrapping.sizeHint().width(), natural);
  // At a third of its natural width the text needs at least three lines, hence more than twice the
  // height of one.
  EXPECT_GT(wrapping.heightForWidth(natural / 3), 2 * wrapping.heightForWidth(natural));
  EXPECT_EQ(single.minimumSizeHint().width(), natural);
}

TEST(AgentSelectableText, DraggingSelectsAndSelectAllTakesEverything) {
  AgentSelectableText text(built("select me"), true);
  text.resize(text.sizeHint());
  text.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&text));
  QTest::mousePress(&text, Qt::LeftButton, {}, QPoint(1, text.height() / 2));
  // A move has no button of its own; the left button among those held is what makes it a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(text.width() - 1, text.height() / 2.0), text.mapToGlobal(QPointF(0, 0)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&text, &move);
  QTest::mouseRelease(&text, Qt::LeftButton, {}, QPoint(text.width() - 1, text.height() / 2));
  EXPECT_EQ(text.selectedText().toStdString(), "select me");
  text.selectAll();
  EXPECT_EQ(text.selectedText().toStdString(), "select me");
}

TEST(RichTextMarkdown, OnlyTheClipboardsHtmlIsRead) {
  vorlix::InMemoryPasteboard pasteboard("test");
  pasteboard.setData("text/rtf", "{\\rtf1 \\b bold\\b0}");
  EXPECT_EQ(vorlix::ui::MarkdownFromAttributed::readRichText(pasteboard), std::nullopt);
  EXPECT_EQ(vorlix::ui::MarkdownFromAttributed::markdownFromPasteboard(pasteboard), std::nullopt);
  // The image is dropped but the space on each side of it stays, which is why the result has two
  // in a row.
  pasteboard.setData("text/html", "<b>bold</b> <img src=\"file:///etc/hostname\"> text");
  EXPECT_EQ(vorlix::ui::MarkdownFromAttributed::markdownFromPasteboard(pasteboard), "**bold**  text");
}

}  // namespace
