#pragma once

// The application's window in a process of its own for the benchmarks,
// driven through its test control socket: drawn through the shared texture
// under a virtual X server, or read back with Qt offscreen. It runs in a
// temporary home whose terminal configuration runs /bin/sh.

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nimbrel::bench {

enum class WindowPath { texture, readback };

class WindowRun {
 public:
  using Json = nlohmann::ordered_json;

  // Starts it and waits until the pane is focused and its shell has
  // prompted; ok() says whether it did.
  explicit WindowRun(WindowPath path);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  bool ok() const { return connection_ >= 0; }
  // The reply to one request, or nothing when the connection failed.
  std::optional<Json> request(const Json& request);
  using Rows = std::vector<std::string>;

  // Types the text into the focused pane as key presses.
  void type(const std::string& text);
  // The rows of the focused pane's viewport, trailing blanks removed.
  Rows rows();
  // Whether a frame the pane paints within `limit` comes when its rows
  // satisfy `shows`: each frame is waited for, then the rows are read.
  bool untilFrameShows(const std::function<bool(const Rows&)>& shows, std::chrono::milliseconds limit);

 private:
  std::string folder_;
  int child_ = -1;
  int connection_ = -1;
  std::string received_;
};

}  // namespace nimbrel::bench
