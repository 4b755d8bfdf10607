/*
 * Keeps one counter per name, raised by slots connected to the tracked signals, and picks which
 * pulse is shared.
 */
#include "base/RenderPulse.h"

#include <utility>

#include "base/Defaults.h"

namespace vorlix {

namespace {

RenderPulse* installed_pulse = nullptr;

}  // namespace

RenderPulse::RenderPulse(const Defaults& defaults) : defaults_(defaults) {}

RenderPulse& RenderPulse::shared() {
  if (installed_pulse != nullptr) return *installed_pulse;
  // Allocated and not deleted, so it outlives the destructors of static objects at exit.
  static RenderPulse* const own = new RenderPulse(Defaults::standard());
  return *own;
}

void RenderPulse::install(RenderPulse* pulse) { installed_pulse = pulse; }

void RenderPulse::track(Signal<>& announcements, std::string name) {
  if (!enabled()) return;
  // The pulse holds the connection, so the slot never outlives it.
  cancellables_.push_back(announcements.connect([this, name = std::move(name)] { ++publishes_[name]; }));
}

bool RenderPulse::enabled() {
  // An empty optional means not read yet, which a plain false could not tell.
  if (!enabled_) enabled_ = defaults_.boolValue(enabledKey);
  return *enabled_;
}

}  // namespace vorlix
