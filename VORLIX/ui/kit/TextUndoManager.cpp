#include "ui/kit/TextUndoManager.h"

#include <QtGui/QTextDocument>

namespace vorlix::ui {

TextUndoManager::TextUndoManager(QTextDocument& document) : document_(document) {
  // Qt adds a step before it reports the change.
  connect(&document_, &QTextDocument::undoCommandAdded, this, [this] { noteStepAdded(); });
  connect(&document_, &QTextDocument::contentsChanged, this,
          [this] { lastCount_ = document_.availableUndoSteps(); });
}

bool TextUndoManager::canUndo() const { return document_.isUndoAvailable(); }

bool TextUndoManager::canRedo() const { return document_.isRedoAvailable(); }

void TextUndoManager::undo() { document_.undo(); }

void TextUndoManager::redo() { document_.redo(); }

QString TextUndoManager::undoActionName() const {
  if (!canUndo()) return {};
  const auto step = steps_.find(document_.availableUndoSteps());
  return step == steps_.end() ? QString() : step->second;
}

QString TextUndoManager::redoActionName() const {
  if (!canRedo()) return {};
  const auto step = steps_.upper_bound(document_.availableUndoSteps());
  return step == steps_.end() ? QString() : step->second;
}

void TextUndoManager::setActionName(const QString& name) {
  if (canUndo()) steps_[document_.availableUndoSteps()] = name;
}

// The new step took the place of those redo offered.
void TextUndoManager::noteStepAdded() {
  steps_.erase(steps_.upper_bound(lastCount_), steps_.end());
  steps_[document_.availableUndoSteps()] = QString();
}

}  // namespace vorlix::ui
