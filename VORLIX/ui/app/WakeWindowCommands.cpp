/*
 * Adds two commands and a read-out that share one holder of the wake window. One command opens the
 * window, the other sets the voice controller's shared state, and the read-out reports the holder
 * as it stands. Dismissal comes back through the callback given to the window, which counts it and
 * empties the holder, so that the next command can open a new one.
 */
#include "ui/app/WakeWindowCommands.h"

#include <QtWidgets/QLabel>
#include <memory>
#include <string>

#include "agent/voice/AgentVoiceController.h"
#include "ui/agent/WakeWindow.h"
#include "ui/app/ControlCommands.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

using State = AgentVoiceController::InputState;

// The open wake window, dropped when it goes, as its owner does.
struct WakeWindowHolder {
  std::unique_ptr<WakeWindow> open;
  int dismissals = 0;
};

WakeWindowHolder& holder() {
  // Allocated once and not deleted, so static destruction cannot destroy a widget after the
  // application object has gone.
  static auto* const held = new WakeWindowHolder;
  return *held;
}

std::optional<State> stateNamed(const std::string& name, std::string message) {
  if (name == "idle") return State::idle();
  if (name == "recording") return State::recording();
  if (name == "denied") return State::denied(std::move(message));
  if (name == "unavailable") return State::unavailable();
  return std::nullopt;
}

Json readout() {
  const WakeWindowHolder& held = holder();
  // Both stay null without an open window; the label also stays null if the window has no QLabel.
  Json frame = nullptr;
  Json label = nullptr;
  if (held.open) {
    const QWidget* const window = held.open->window();
    frame = {window->x(), window->y(), window->width(), window->height()};
    if (const auto* const text = window->findChild<QLabel*>()) label = text->text().toStdString();
  }
  return {{"open", held.open != nullptr}, {"dismissals", held.dismissals}, {"frame", frame}, {"label", label}};
}

}  // namespace

void addWakeWindowCommands() {
  TestControl::addCommand("wake-window", [](const Json&, TestControl::Reply reply) {
    WakeWindowHolder& held = holder();
    // A second request while one is open changes nothing and is still answered ok.
    if (!held.open) {
      held.open = std::make_unique<WakeWindow>([] {
        WakeWindowHolder& gone = holder();
        ++gone.dismissals;
        gone.open.reset();
      });
    }
    reply({{"ok", true}});
  });
  TestControl::addCommand("voice-state", [](const Json& request, TestControl::Reply reply) {
    const auto name = request.find("state");
    // A missing or non-string state takes the same way out as an unknown word: no value, then the
    // error reply.
    const std::optional<State> state =
        name != request.end() && name->is_string()
            ? stateNamed(name->get<std::string>(), request.value("message", std::string()))
            : std::nullopt;
    if (!state) return reply(failure("state is idle, recording, denied or unavailable"));
    AgentVoiceController::shared().state.set(*state);
    reply({{"ok", true}});
  });
  TestControl::addStateProvider("wakeWindow", readout);
}

}  // namespace vorlix::ui
