#pragma once

// Counts how often observed objects announce changes, by name, so that a
// diagnostics report can tell which models redraw their views most. Off
// unless the user default "VORLIXRenderPulse" is true, read once, on the
// first track. What is tracked stays tracked for the run. Main thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Connection.h"
#include "base/Signal.h"

namespace vorlix {

class Defaults;

class RenderPulse {
 public:
  static constexpr std::string_view enabledKey = "VORLIXRenderPulse";

  explicit RenderPulse(const Defaults& defaults);
  RenderPulse(const RenderPulse&) = delete;
  RenderPulse& operator=(const RenderPulse&) = delete;

  // The installed pulse, else the process's own over the standard defaults.
  static RenderPulse& shared();
  // Replaces the shared pulse; none puts the process's own back. The caller
  // keeps it alive while installed.
  static void install(RenderPulse* pulse);

  // Each emission of `announcements` adds 1 to the count of `name`; every
  // object tracked under one name adds to one count.
  void track(Signal<>& announcements, std::string name);

  // The counts so far, by name.
  const std::map<std::string, std::int64_t, std::less<>>& publishes() const { return publishes_; }
  std::size_t trackedCount() const { return cancellables_.size(); }

 private:
  bool enabled();

  const Defaults& defaults_;
  std::optional<bool> enabled_;
  std::map<std::string, std::int64_t, std::less<>> publishes_;
  std::vector<Connection> cancellables_;
};

}  // namespace vorlix
