#pragma once

// Styled text as the selectable text view shows it: the characters, the
// character formats over their ranges, and the alignment of its paragraphs
// when it has one of its own. A line separator (U+2028) breaks a line.

#include <optional>
#include <vector>

#include <QtCore/QString>
#include <QtGui/QTextLayout>

class QTextDocument;

namespace vorlix::ui {

struct AttributedString {
  QString text;
  std::vector<QTextLayout::FormatRange> formats;
  std::optional<Qt::AlignmentFlag> alignment;

  bool isEmpty() const { return text.isEmpty(); }
  // The whole text in one format.
  static AttributedString plain(const QString& text, const QTextCharFormat& format);
};

// Replaces the document's content with the string.
void fillDocument(QTextDocument& document, const AttributedString& string);

}  // namespace vorlix::ui
