#pragma once

// The default microphone, tapped: its audio, in the device's preferred
// format, handed over in buffers of a fixed number of frames on the audio
// thread, until the tap goes.

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace vorlix::ui {

class MicrophoneTap {
 public:
  // One buffer of frames and the time of its first frame since the start.
  using Handler = std::function<void(std::span<const std::byte> frames, std::chrono::microseconds time)>;

  MicrophoneTap(MicrophoneTap&&) noexcept;
  MicrophoneTap& operator=(MicrophoneTap&&) noexcept;
  // Stops the tap and waits for the audio thread.
  ~MicrophoneTap();

  int sampleRate() const;

 private:
  struct Engine;
  explicit MicrophoneTap(std::unique_ptr<Engine> engine);
  friend std::expected<MicrophoneTap, std::string> startMicrophoneTap(std::size_t bufferFrames, Handler handler);

  std::unique_ptr<Engine> engine_;
};

// The running tap, whose sample rate the caller reads, or why it did not
// start ("No audio input device" when there is none). Main thread only.
std::expected<MicrophoneTap, std::string> startMicrophoneTap(std::size_t bufferFrames, MicrophoneTap::Handler handler);

}  // namespace vorlix::ui
