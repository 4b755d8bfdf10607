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
#include <utility>
#include <vector>

struct _XDisplay;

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
  // Columns and rows.
  using Grid = std::pair<int, int>;

  // Types the text into the focused pane as key presses.
  void type(const std::string& text);
  // The rows of the focused pane's viewport, trailing blanks removed.
  Rows rows();
  // Whether a frame the pane paints within `limit` comes when its rows
  // satisfy `shows`: each frame is waited for, then the rows are read.
  bool untilFrameShows(const std::function<bool(const Rows&)>& shows, std::chrono::milliseconds limit);

  // The focused pane's grid as the core has it.
  std::optional<Grid> grid();
  // Resizes the window on its X server, as a window manager would; false
  // when it cannot (the readback path has no server).
  bool resize(int width, int height);
  // Whether, within `limit`, a frame is painted after the core has taken
  // `grid`: the state is polled each millisecond and the frame counted
  // since the last poll that showed another grid.
  bool untilFrameOfGrid(Grid grid, std::chrono::milliseconds limit);
  // Lets the window run on its own until `time`.
  void idleUntil(std::chrono::steady_clock::time_point time);

 private:
  std::string folder_;
  int child_ = -1;
  int connection_ = -1;
  std::string received_;
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace nimbrel::bench
