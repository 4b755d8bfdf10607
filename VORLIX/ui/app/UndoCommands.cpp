#include "ui/app/UndoCommands.h"

#include "base/UndoManager.h"
#include "ui/app/ControlCommands.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {

void addUndoCommands(UndoManager& manager) {
  TestControl::addStateProvider("undo", [&manager] {
    return Json{{"undo", manager.undoActionName()},
                {"redo", manager.redoActionName()},
                {"canUndo", manager.canUndo()},
                {"canRedo", manager.canRedo()}};
  });
  TestControl::addCommand("undo", [&manager](const Json&, TestControl::Reply reply) {
    if (!manager.canUndo()) return reply(failure("nothing to undo"));
    manager.undo();
    reply({{"ok", true}});
  });
  TestControl::addCommand("redo", [&manager](const Json&, TestControl::Reply reply) {
    if (!manager.canRedo()) return reply(failure("nothing to redo"));
    manager.redo();
    reply({{"ok", true}});
  });
}

}  // namespace vorlix::ui
