#pragma once

// Rich text turned into Markdown, keeping what Markdown can carry: headings
// from font sizes, bold, italic, strikethrough, inline code, links, nested
// bulleted and numbered lists, and code blocks from paragraphs set wholly in
// a fixed-pitch font.

#include <optional>
#include <string>

#include "base/AttributedText.h"

namespace vorlix::MarkdownFromAttributed {

struct StyledRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool code = false;
  bool strike = false;
  std::optional<std::string> link = std::nullopt;

  // The same flags and link, a missing link counting as an empty one.
  bool sameStyle(const StyledRun& other) const;
};

// The point size most of the text is set in, weighted by UTF-16 length;
// 12 when no run has a font.
double bodyFontSize(const AttributedText& text);
// 1 to 3 by the size of the paragraph's first character over the body size.
std::optional<int> headingLevel(const AttributedParagraph& paragraph, double bodySize);
// The paragraph's runs as inline Markdown, without "**" when `suppressBold`.
std::string renderParagraph(const AttributedParagraph& paragraph, bool suppressBold);
std::string renderRun(const StyledRun& run, bool suppressBold);

std::string markdown(const AttributedText& text);

}  // namespace vorlix::MarkdownFromAttributed
