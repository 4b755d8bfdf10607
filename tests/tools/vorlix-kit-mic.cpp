// mic-tap: starts the microphone tap as voice control does, prints its
// sample rate and stops it; without a microphone, says why and exits 1.

#include <cstdio>

#include "ui/kit/MicrophoneTap.h"
#include "vorlix-kit.h"

namespace vorlix::kit {

int micTap(Arguments arguments) {
  if (!arguments.empty()) return usageError("mic-tap takes no arguments");
  // Voice control's buffers.
  const auto tap = ui::startMicrophoneTap(1024, [](std::span<const std::byte>, std::chrono::microseconds) {});
  if (!tap) {
    std::fprintf(stderr, "Couldn't start audio: %s\n", tap.error().c_str());
    return 1;
  }
  std::printf("%d\n", tap->sampleRate());
  return 0;
}

}  // namespace vorlix::kit
