/*
 * Runs key presses through handlers sorted by priority, each receiving what the one before it
 * returned. The platform's monitor and direct calls to dispatch share the same walk over the same
 * entries. Registration and the installer may come in either order: the monitor goes in once both
 * are present.
 */
#include "base/KeyDownMonitorCoordinator.h"

#include <algorithm>

#include "base/MainThread.h"

namespace vorlix {

namespace {

// Over a copy of the entries, so that a handler may register another.
std::optional<KeyDownEvent> runHandlers(std::vector<KeyDownMonitorCoordinator::Entry> entries, KeyDownEvent event) {
  for (const KeyDownMonitorCoordinator::Entry& entry : entries) {
    std::optional<KeyDownEvent> passed = entry.handler(std::move(event));
    if (!passed) return std::nullopt;
    event = std::move(*passed);
  }
  return event;
}

}  // namespace

KeyDownMonitorCoordinator::KeyDownMonitorCoordinator() : state_(std::make_shared<State>()) {}

KeyDownMonitorCoordinator& KeyDownMonitorCoordinator::shared() {
  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static KeyDownMonitorCoordinator* const coordinator = new KeyDownMonitorCoordinator;
  return *coordinator;
}

void KeyDownMonitorCoordinator::useMonitorInstaller(MonitorInstaller installer) {
  installer_ = std::move(installer);
  if (!state_->entries.empty()) installMonitorIfNeeded();
}

void KeyDownMonitorCoordinator::registerHandler(Priority priority, Handler handler) {
  assertMainThread("KeyDownMonitorCoordinator::registerHandler");
  std::vector<Entry>& entries = state_->entries;
  entries.push_back({static_cast<int>(priority), std::move(handler)});
  // The new entry was appended last and the sort is stable, so it lands behind those of equal
  // priority.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& left, const Entry& right) { return left.priority > right.priority; });
  installMonitorIfNeeded();
}

std::optional<KeyDownEvent> KeyDownMonitorCoordinator::dispatch(KeyDownEvent event) const {
  return runHandlers(state_->entries, std::move(event));
}

void KeyDownMonitorCoordinator::installMonitorIfNeeded() {
  if (monitorInstalled_ || !installer_) return;
  // Set before the call, so that a registration made by the installer itself cannot install a
  // second monitor.
  monitorInstalled_ = true;
  installer_([weakState = std::weak_ptr<State>(state_)](KeyDownEvent event) -> std::optional<KeyDownEvent> {
    const std::shared_ptr<State> state = weakState.lock();
    if (!state) return event;
    // The entries are read at each press, so handlers registered after installation take part.
    return runHandlers(state->entries, std::move(event));
  });
}

}  // namespace vorlix
