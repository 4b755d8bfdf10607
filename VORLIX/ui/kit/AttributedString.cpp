/*
 * Builds attributed strings and writes them into a text document. Filling goes through the ranges
 * once from the start, so they must be sorted and must not overlap, or text would be inserted
 * twice.
 */
#include "ui/kit/AttributedString.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

namespace vorlix::ui {

AttributedString AttributedString::plain(const QString& text, const QTextCharFormat& format) {
  return {.text = text, .formats = {QTextLayout::FormatRange{0, static_cast<int>(text.size()), format}},
          .alignment = std::nullopt};
}

void fillDocument(QTextDocument& document, const AttributedString& string) {
  document.clear();
  QTextCursor cursor(&document);
  int at = 0;
  for (const QTextLayout::FormatRange& range : string.formats) {
    // For "abcd" with one range at 1 of length 2, this inserts "a", the next line "bc", and the
    // tail after the loop "d".
    if (range.start > at) cursor.insertText(string.text.mid(at, range.start - at));
    cursor.insertText(string.text.mid(range.start, range.length), range.format);
    at = range.start + range.length;
  }
  if (at < string.text.size()) cursor.insertText(string.text.mid(at));
  if (!string.alignment) return;
  // Alignment belongs to the block, so each paragraph is set in turn.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextCursor paragraph(block);
    QTextBlockFormat format = block.blockFormat();
    format.setAlignment(*string.alignment);
    paragraph.setBlockFormat(format);
  }
}

}  // namespace vorlix::ui
