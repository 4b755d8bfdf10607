/*
 * Registers two commands that share one handler and differ in the member function it calls.
 */
#include "ui/app/UndoCommands.h"

#include "base/ExpiringUndoManager.h"
#include "terminal/windows/BaseTerminalController.h"
#include "ui/app/ControlCommands.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

TestControl::Command commandOn(void (UndoManager::*step)()) {
  return [step](const Json&, TestControl::Reply reply) {
    // Looked up on each request, not at registration, so the manager need not exist when the
    // commands are added.
    ExpiringUndoManager* const manager = BaseTerminalController::undoManager();
    if (manager == nullptr) return reply(failure("no undo manager"));
    (manager->*step)();
    reply({{"ok", true}});
  };
}

}  // namespace

void addUndoCommands() {
  TestControl::addCommand("undo", commandOn(&UndoManager::undo));
  TestControl::addCommand("redo", commandOn(&UndoManager::redo));
}

}  // namespace vorlix::ui
