#pragma once

// The undo history of one text document, with the names of its steps for
// the Edit menu's "Undo <name>". The steps are the document's own; a name
// belongs to the step that was on top when it was given. Undo and redo may
// also come straight from the document, as the view's keys and context menu
// do.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <map>

class QTextDocument;

namespace vorlix::ui {

class TextUndoManager : public QObject {
 public:
  // The document outlives the manager.
  explicit TextUndoManager(QTextDocument& document);

  bool canUndo() const;
  bool canRedo() const;
  void undo();
  void redo();

  // Empty when the step has no name or there is no step.
  QString undoActionName() const;
  QString redoActionName() const;
  // Names the step that undo would take back.
  void setActionName(const QString& name);

 private:
  void noteStepAdded();

  QTextDocument& document_;
  // Qt counts its undo stack in edits, several to a step: each step is kept
  // by the count where it ends, with its name.
  std::map<int, QString> steps_;
  // Where the document stood after its last change, before a new step.
  int lastCount_ = 0;
};

}  // namespace vorlix::ui
