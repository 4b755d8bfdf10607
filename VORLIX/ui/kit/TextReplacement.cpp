#include "ui/kit/TextReplacement.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <algorithm>

#include "ui/kit/IsolatedUndoTextView.h"

namespace vorlix::ui {

namespace {

// The undo that keeps names: only an isolated view's.
TextUndoManager* namedUndo(QPlainTextEdit& view) {
  auto* isolated = dynamic_cast<IsolatedUndoTextView*>(&view);
  return isolated ? &isolated->textUndoManager() : nullptr;
}

TextUndoManager* namedUndo(QTextEdit&) { return nullptr; }

// An undo entry that does nothing. Qt merges typing into the insertion it
// follows; one of these at the end keeps the replacement a step apart from
// the typing after it.
class CoalescingBreak final : public QAbstractUndoItem {
 public:
  void undo() override {}
  void redo() override {}
};

qsizetype documentLength(const QTextDocument& document) { return document.characterCount() - 1; }

template <typename View>
void setStringKeepingSelection(View& view, const QString& text) {
  if (view.toPlainText() == text) return;
  const QTextCursor old = view.textCursor();
  const qsizetype oldStart = old.selectionStart();
  const qsizetype oldLength = old.selectionEnd() - oldStart;
  // Clears the undo history too: a refresh is not undoable, and the edits
  // before it no longer apply.
  view.setPlainText(text);
  const qsizetype length = documentLength(*view.document());
  const qsizetype start = std::min(length, oldStart);
  QTextCursor selection(view.document());
  selection.setPosition(static_cast<int>(start));
  selection.setPosition(static_cast<int>(start + std::min(length - start, oldLength)), QTextCursor::KeepAnchor);
  view.setTextCursor(selection);
}

template <typename View>
bool replaceWholeText(View& view, const QString& text, const QString& actionName,
                      const ShouldChangeText& shouldChangeText) {
  const QString current = view.toPlainText();
  if (current == text || view.isReadOnly()) return false;
  if (shouldChangeText && !shouldChangeText(TextRange{.start = 0, .length = current.size()}, text)) return false;
  QTextCursor cursor = view.textCursor();
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  view.document()->appendUndoItem(new CoalescingBreak);
  cursor.endEditBlock();
  view.setTextCursor(cursor);
  if (TextUndoManager* undo = namedUndo(view)) undo->setActionName(actionName);
  return true;
}

}  // namespace

void setStringPreservingSelection(QPlainTextEdit& view, const QString& text) { setStringKeepingSelection(view, text); }

void setStringPreservingSelection(QTextEdit& view, const QString& text) { setStringKeepingSelection(view, text); }

bool replaceAllUndoably(QPlainTextEdit& view, const QString& text, const QString& actionName,
                        const ShouldChangeText& shouldChangeText) {
  return replaceWholeText(view, text, actionName, shouldChangeText);
}

bool replaceAllUndoably(QTextEdit& view, const QString& text, const QString& actionName,
                        const ShouldChangeText& shouldChangeText) {
  return replaceWholeText(view, text, actionName, shouldChangeText);
}

}  // namespace vorlix::ui
