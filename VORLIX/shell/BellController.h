#pragma once

// What the application does when a pane rings the bell, as "bell-features"
// asks: the desktop's alert sound, the "bell-audio-path" file at
// "bell-audio-volume", and a request for the user's attention, each read
// afresh at every ring. Main thread.

#include <functional>

#include "bridge/Config.h"

namespace vorlix {

class BellOutput;

class BellController {
 public:
  // `config` gives the application's current configuration.
  explicit BellController(std::function<Config()> config) : config_(std::move(config)) {}

  // Through `output`; nothing without one.
  void ring(BellOutput* output) const;

  static constexpr std::uint32_t systemFeature = 1;
  static constexpr std::uint32_t audioFeature = 2;
  static constexpr std::uint32_t attentionFeature = 4;

 private:
  std::function<Config()> config_;
};

}  // namespace vorlix
