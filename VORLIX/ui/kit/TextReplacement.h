#pragma once

// Two ways to replace the whole text of a text view: quietly, keeping the
// selection, when the program refreshes the content; and as one undo step
// when a user action replaces it. Positions count UTF-16 code units, as
// QString does.

#include <QtCore/QString>
#include <functional>

class QPlainTextEdit;
class QTextEdit;

namespace vorlix::ui {

struct TextRange {
  qsizetype start = 0;
  qsizetype length = 0;
};

// Whether the range may change to the replacement; false keeps the text.
using ShouldChangeText = std::function<bool(TextRange range, const QString& replacement)>;

// Nothing when the text is already there. Otherwise the selection keeps its
// start and length as far as the new text reaches; not undoable, and the
// view forgets its earlier edits.
void setStringPreservingSelection(QPlainTextEdit& view, const QString& text);
void setStringPreservingSelection(QTextEdit& view, const QString& text);

// One undo step, apart from the typing before and after it, named
// `actionName` for the Edit menu in an IsolatedUndoTextView. False when the
// text is already there, the view is read-only or `shouldChangeText` refuses.
bool replaceAllUndoably(QPlainTextEdit& view, const QString& text, const QString& actionName,
                        const ShouldChangeText& shouldChangeText = {});
bool replaceAllUndoably(QTextEdit& view, const QString& text, const QString& actionName,
                        const ShouldChangeText& shouldChangeText = {});

}  // namespace vorlix::ui
