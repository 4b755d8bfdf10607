/*
 * Turns the clipboard's HTML into attributed text and that into Markdown. QTextDocument parses the
 * HTML; each of its blocks becomes a paragraph with the formats of the lists around it, and each
 * text fragment a run with its font, strikethrough and link. markdownFromPasteboard goes the whole
 * way, with the Markdown itself written by the base library.
 */
#include "ui/kit/RichTextMarkdown.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextList>
#include <cmath>

#include "base/MarkdownFromAttributed.h"
#include "platform/Pasteboard.h"

namespace vorlix::ui::MarkdownFromAttributed {

namespace {

// What rich text without a size of its own is set in.
constexpr double unstyled_points = 12;
// A CSS pixel is 1/96 inch and a point 1/72, so 72 / 96 = 0.75: 16 px are 12 points.
constexpr double points_per_pixel = 0.75;

// Disc, circle and square, and any other style without a case of its own, come out as bullets.
ListMarkerFormat markerFormat(QTextListFormat::Style style) {
  switch (style) {
    case QTextListFormat::ListDecimal: return ListMarkerFormat::decimal;
    case QTextListFormat::ListLowerAlpha: return ListMarkerFormat::lowerAlpha;
    case QTextListFormat::ListUpperAlpha: return ListMarkerFormat::upperAlpha;
    case QTextListFormat::ListLowerRoman: return ListMarkerFormat::lowerRoman;
    case QTextListFormat::ListUpperRoman: return ListMarkerFormat::upperRoman;
    default: return ListMarkerFormat::bullet;
  }
}

bool isMonospaceFamily(const QString& family) {
  // The generic CSS name is taken by itself, since the font database need not list a family called
  // that.
  if (family.compare(QLatin1String("monospace"), Qt::CaseInsensitive) == 0) return true;
  // Asks for the pitch only of families that are installed; an unknown name counts as not
  // monospaced.
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive) && QFontDatabase::isFixedPitch(family);
}

AttributedFont fontOf(const QTextCharFormat& format) {
  const QFont font = format.font();
  double points = font.pointSizeF();
  // A font sized in pixels reports a point size of -1; one of 20 px then gives 20 * 0.75 = 15
  // points.
  if (points <= 0 && font.pixelSize() > 0) points = font.pixelSize() * points_per_pixel;
  const QStringList families = format.fontFamilies().toStringList();
  return {.pointSize = points > 0 ? points : unstyled_points,
          .bold = format.fontWeight() >= QFont::Bold,
          .italic = format.fontItalic(),
          .fixedPitch = format.fontFixedPitch() || std::ranges::any_of(families, isMonospaceFamily)};
}

// Each list level's format, kept as the blocks go by so that an item of a
// nested list knows the lists around it.
class ListLevels {
 public:
  std::vector<ListMarkerFormat> of(const QTextBlock& block) {
    const QTextList* const list = block.textList();
    // A block outside a list has no levels, but the kept ones stay, so a nested item after it
    // still finds the lists around it.
    if (list == nullptr) return {};
    const auto depth = static_cast<std::size_t>(std::max(list->format().indent(), 1));
    // Drops levels deeper than this item and fills skipped ones with bullets. After a decimal item
    // at depth 1, a lower-alpha item at depth 2 gives decimal, lowerAlpha; the next decimal item
    // at depth 1 gives decimal alone.
    levels_.resize(depth, ListMarkerFormat::bullet);
    levels_[depth - 1] = markerFormat(list->format().style());
    return levels_;
  }

 private:
  std::vector<ListMarkerFormat> levels_;
};

}  // namespace

AttributedText attributedTextFromHtml(std::string_view html) {
  QTextDocument document;
  // Pasted markup names files and addresses; nothing it names is loaded.
  document.setResourceProvider([](const QUrl&) { return QVariant(); });
  QFont unstyled = document.defaultFont();
  unstyled.setPointSizeF(unstyled_points);
  document.setDefaultFont(unstyled);
  QString text = QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size()));
  // A leading byte order mark would otherwise stand as a character in the text.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  document.setHtml(text);
  AttributedText attributed;
  ListLevels lists;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    AttributedParagraph& paragraph = attributed.paragraphs.emplace_back();
    paragraph.lists = lists.of(block);
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextFragment piece = fragment.fragment();
      const QTextCharFormat format = piece.charFormat();
      // An image stands in the text as one object character: no text at all.
      if (format.isImageFormat()) continue;
      // An anchor that only names a place has no address, and its empty href becomes no link
      // below.
      const QString href = format.isAnchor() ? format.anchorHref() : QString();
      paragraph.runs.push_back({.text = piece.text().toStdString(),
                                .font = fontOf(format),
                                .strikethrough = format.fontStrikeOut(),
                                .link = href.isEmpty() ? std::nullopt : std::optional(href.toStdString())});
    }
  }
  return attributed;
}

std::optional<AttributedText> readRichText(const Pasteboard& pasteboard) {
  const std::optional<std::string> html = pasteboard.data(PasteboardType::html);
  if (!html) return std::nullopt;
  return attributedTextFromHtml(*html);
}

std::optional<std::string> markdownFromPasteboard(const Pasteboard& pasteboard) {
  const std::optional<AttributedText> rich = readRichText(pasteboard);
  if (!rich) return std::nullopt;
  // Qualified from vorlix, because the plain namespace name would find the one this function is
  // in.
  std::string markdown = vorlix::MarkdownFromAttributed::markdown(*rich);
  if (markdown.empty()) return std::nullopt;
  return markdown;
}

}  // namespace vorlix::ui::MarkdownFromAttributed
