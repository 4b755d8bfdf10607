// The selectable text's builder of styled text from inline Markdown, read
// with Qt's Markdown reader and set again in the application's fonts.

#include <QtGui/QGuiApplication>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <algorithm>

#include "base/InlineMarkdown.h"
#include "ui/kit/AgentSelectableText.h"
#include "ui/kit/KitColors.h"

namespace vorlix::ui {

namespace {

// The reader's strikethrough extension (one of the GitHub dialect's), with
// no HTML: text is never markup here.
constexpr int reader_strikethrough = 0x0200;
const QTextDocument::MarkdownFeatures reader_features(QTextDocument::MarkdownNoHTML | reader_strikethrough);

constexpr double least_code_points = 9;

QTextCharFormat baseFormat(const QColor& colour, double pointSize, QFont::Weight weight) {
  QTextCharFormat format;
  format.setFont(AgentSelectableText::systemFont(pointSize, weight));
  format.setForeground(colour);
  return format;
}

// Starts from the base format and carries over just the traits the reader found, so the reader's
// own font family and sizes do not reach the result.
QTextCharFormat restyled(const QTextCharFormat& read, const QTextCharFormat& base, double pointSize,
                         QFont::Weight weight) {
  QTextCharFormat format = base;
  const QPalette palette = QGuiApplication::palette();
  // Bold text never gets lighter than its surroundings: a base of Black (900) stays 900, a Normal
  // one becomes 700.
  if (read.fontWeight() >= QFont::Bold) format.setFontWeight(std::max<int>(weight, QFont::Bold));
  if (read.fontItalic()) format.setFontItalic(true);
  if (read.fontStrikeOut()) format.setFontStrikeOut(true);
  if (read.fontFixedPitch()) {
    // A 13 point text gets 12 point code; one of 9.5 would get 8.5 and is held at 9.
    QFont fixed = AgentSelectableText::fixedFont(std::max(pointSize - 1, least_code_points));
    // setFont below replaces the font properties gathered so far, so weight, italic and
    // strikethrough are first copied to the fixed font. This block must therefore follow the three
    // checks above.
    fixed.setWeight(static_cast<QFont::Weight>(format.fontWeight()));
    fixed.setItalic(format.fontItalic());
    fixed.setStrikeOut(format.fontStrikeOut());
    format.setFont(fixed);
    format.setFontFixedPitch(true);
    format.setBackground(semanticColor(SemanticColor::secondaryFill, palette));
  }
  if (read.isAnchor() && !read.anchorHref().isEmpty()) {
    format.setAnchor(true);
    format.setAnchorHref(read.anchorHref());
    // The widget's tool tip handling reads the address from here.
    format.setToolTip(read.anchorHref());
    format.setForeground(palette.color(QPalette::Link));
    format.setFontUnderline(true);
  }
  return format;
}

bool isBlank(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

AttributedString AgentSelectableText::makeAttributedString(std::string_view text, const QColor& colour,
                                                           double pointSize, QFont::Weight weight) {
  const QTextCharFormat base = baseFormat(colour, pointSize, weight);
  const QString source = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QTextDocument read;
  read.setMarkdown(QString::fromStdString(inlineOnlyMarkdown(text)), reader_features);
  AttributedString built;
  for (QTextBlock block = read.begin(); block.isValid(); block = block.next()) {
    // Blocks are joined by a line separator, which breaks the line without starting a new
    // paragraph. It belongs to no format range, but it counts in the offsets: after a first block
    // "ab" the second one starts at 3.
    if (block != read.begin()) built.text += QChar::LineSeparator;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextFragment piece = fragment.fragment();
      // The range starts at the length built so far, so it must be recorded before the piece is
      // appended. "a **b**" gives the ranges (0, 2) and (2, 1).
      built.formats.push_back({static_cast<int>(built.text.size()), piece.length(),
                            restyled(piece.charFormat(), base, pointSize, weight)});
      built.text += piece.text();
    }
  }
  // If the reader leaves nothing visible of a text that had something, the source is shown as it
  // was written. A source that is itself blank does not take this path.
  if (isBlank(built.text) && !isBlank(source)) return AttributedString::plain(source, base);
  return built;
}

}  // namespace vorlix::ui
