/*
 * Finds the undo history of a widget and wraps it as a TextUndoTarget for the Edit menu. Named
 * histories are tried first, then Qt's line edit and its two document views; other widgets give
 * null. The targets watch their widget through a QPointer, so one that outlives its widget answers
 * false or empty and does nothing. The installed look-up owns the last target and lends out a bare
 * pointer to it.
 */
#include "ui/app/QtFocusedTextUndo.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include "ui/kit/IsolatedUndoTextView.h"

namespace vorlix::ui {
namespace {

// The manager belongs to the owner and is held by plain reference, so each method tests `owner_`
// before it touches `manager_`.
class NamedStepsUndo final : public TextUndoTarget {
 public:
  // The view that holds `manager` is `owner`.
  NamedStepsUndo(QWidget& owner, TextUndoManager& manager) : owner_(&owner), manager_(manager) {}

  bool canUndo() const override { return owner_ && manager_.canUndo(); }
  bool canRedo() const override { return owner_ && manager_.canRedo(); }
  void undo() override {
    if (owner_) manager_.undo();
  }
  void redo() override {
    if (owner_) manager_.redo();
  }
  std::string undoActionName() const override { return owner_ ? manager_.undoActionName().toStdString() : ""; }
  std::string redoActionName() const override { return owner_ ? manager_.redoActionName().toStdString() : ""; }

 private:
  QPointer<QWidget> owner_;
  TextUndoManager& manager_;
};

// A Qt text widget's undo, which names no steps. `Available` reads whether
// the widget can undo or redo.
template <typename Widget, bool (*Available)(const Widget&, bool redo)>
class WidgetUndo final : public TextUndoTarget {
 public:
  explicit WidgetUndo(Widget& widget) : widget_(&widget) {}

  bool canUndo() const override { return widget_ && Available(*widget_, false); }
  bool canRedo() const override { return widget_ && Available(*widget_, true); }
  void undo() override {
    if (widget_) widget_->undo();
  }
  void redo() override {
    if (widget_) widget_->redo();
  }
  std::string undoActionName() const override { return ""; }
  std::string redoActionName() const override { return ""; }

 private:
  QPointer<Widget> widget_;
};

bool lineEditCan(const QLineEdit& edit, bool redo) { return redo ? edit.isRedoAvailable() : edit.isUndoAvailable(); }

// The document views tell what can be undone through their document, where a line edit tells it
// itself.
template <typename View>
bool documentCan(const View& view, bool redo) {
  return redo ? view.document()->isRedoAvailable() : view.document()->isUndoAvailable();
}

// A switched-off history gives no target at all, unlike an empty one, whose target exists and
// answers false.
template <typename View>
std::unique_ptr<TextUndoTarget> documentUndo(View& view) {
  if (!view.isUndoRedoEnabled()) return nullptr;
  return std::make_unique<WidgetUndo<View, documentCan<View>>>(view);
}

}  // namespace

std::unique_ptr<TextUndoTarget> textUndoTargetFor(QWidget* focus) {
  if (focus == nullptr) return nullptr;
  // Comes before the casts: an isolated text view is itself a Qt text widget, so a branch below
  // would take it and lose the names of its steps.
  if (TextUndoManager* const named = undoTargetFor(focus)) return std::make_unique<NamedStepsUndo>(*focus, *named);
  if (auto* const edit = qobject_cast<QLineEdit*>(focus))
    return std::make_unique<WidgetUndo<QLineEdit, lineEditCan>>(*edit);
  if (auto* const view = qobject_cast<QPlainTextEdit*>(focus)) return documentUndo(*view);
  if (auto* const view = qobject_cast<QTextEdit*>(focus)) return documentUndo(*view);
  return nullptr;
}

void installQtFocusedTextUndo() {
  installFocusedTextUndo([] {
    // What the look-up gives is used at once: the last one is kept until
    // the next.
    static std::unique_ptr<TextUndoTarget> last;
    // Replacing the kept target destroys the one before, so a pointer from an earlier call is dead
    // from here on.
    last = textUndoTargetFor(QApplication::focusWidget());
    return last.get();
  });
}

}  // namespace vorlix::ui
