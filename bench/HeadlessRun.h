#pragma once

// A headless surface of the core in this process for the benchmarks, its
// frames read back and shown to a host whose main thread is the caller's:
// what the window does, without the window. It runs /bin/sh at the size of
// the window's pane.

#include <nimbrel/nimbrel.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nimbrel::bench {

class HeadlessRun {
 public:
  using Rows = std::vector<std::string>;
  // Columns and rows.
  using Grid = std::pair<int, int>;

  // Starts it and waits until its shell has prompted; ok() says whether it
  // did.
  // `configFile`, when given, is loaded over the core's defaults.
  explicit HeadlessRun(const char* configFile = nullptr);
  ~HeadlessRun();
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  bool ok() const { return ok_; }
  // Types the text: "x" and "\b" as key presses, anything else as bytes.
  void type(const std::string& text);
  // The viewport's rows, trailing blanks removed.
  Rows rows();
  // Runs the host's main thread until a frame it is shown within `limit`
  // comes when the rows satisfy `shows`.
  bool untilFrameShows(const std::function<bool(const Rows&)>& shows, std::chrono::milliseconds limit);

  // The grid as the core has it.
  std::optional<Grid> grid();
  // Sets the surface's size in pixels, as the window's pane does.
  bool resize(int width, int height);
  // Runs the host's main thread until a frame of the core's size comes
  // while its grid is `grid`, within `limit`.
  bool untilFrameOfGrid(Grid grid, std::chrono::milliseconds limit);
  // Runs the host's main thread until `time`.
  void idleUntil(std::chrono::steady_clock::time_point time);
  // Runs what the core posted to the host's main thread, without waiting.
  void runPending() { runJobs(std::chrono::steady_clock::now()); }
  // For driving the surface as a pane does: its binding actions and wheel.
  nimbrel_surface_t surface() const { return surface_; }
  // The frames shown to the host so far.
  std::uint64_t frames() const { return frames_; }

 private:
  static void post(void* userdata, void (*job)(void*), void* data);
  static void wakeup(void* userdata);
  static void presentPixels(void* userdata, const nimbrel_pixels_s* pixels);
  // Runs what was posted, waiting for it until `deadline`.
  void runJobs(std::chrono::steady_clock::time_point deadline);
  void key(std::uint32_t keycode, const char* text);

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> jobs_;
  std::uint64_t frames_ = 0;
  std::pair<std::uint32_t, std::uint32_t> frame_size_;
  nimbrel_platform_headless_s host_{};
  nimbrel_app_t app_ = nullptr;
  nimbrel_surface_t surface_ = nullptr;
  bool ok_ = false;
};

}  // namespace nimbrel::bench
