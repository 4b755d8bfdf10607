#pragma once

// Rich text from a clipboard turned into Markdown, as a paste into a notes
// editor wants it. The rich text is the clipboard's HTML; RTF is not read,
// since the desktop's programs that offer it offer HTML beside it.

#include <optional>
#include <string>
#include <string_view>

#include "base/AttributedText.h"

namespace vorlix {
class Pasteboard;
}

namespace vorlix::ui::MarkdownFromAttributed {

// UTF-8 HTML as rich text; unstyled text is in 12 points.
AttributedText attributedTextFromHtml(std::string_view html);
// The pasteboard's HTML as rich text, or nothing when it offers none.
std::optional<AttributedText> readRichText(const Pasteboard& pasteboard);
// Its rich text as Markdown; nothing without rich text or when the Markdown
// is empty, for the ordinary paste to run.
std::optional<std::string> markdownFromPasteboard(const Pasteboard& pasteboard);

}  // namespace vorlix::ui::MarkdownFromAttributed
