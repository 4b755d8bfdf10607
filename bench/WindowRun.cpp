/*
 * Spawns the application as a child process with a temporary folder as its home, then drives it
 * with one-line JSON requests over a Unix socket in that folder. The constructor prepares the
 * environment, spawns, connects and waits for a shell prompt; a failure at any of these steps
 * leaves ok() false. Every query and wait goes through request(), which blocks until a whole reply
 * line has arrived, so calls must not overlap. Resizing takes another route, an X connection
 * opened on first use. The destructor undoes this in order: X connection, socket, child, folder.
 */
#include "WindowRun.h"

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace nimbrel::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Applied twice in the constructor, once to connecting and once to the prompt, so a slow start can
// take about 120 seconds before it is given up.
constexpr auto start_limit = std::chrono::seconds(60);

int connectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An equal length is refused too: the zeroed array must keep at least one zero byte after the
  // path as its terminator.
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// The environment of the child: ours, with a home and XDG folders of its
// own, its log quiet, and the display the path needs.
std::vector<std::string> environmentIn(const std::string& folder, WindowPath path) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry = *variable;
    // Matched as prefixes: "XDG_" drops every variable of that family, while the entries ending in
    // "=" drop just that one name. Dropping them first keeps the values added below from appearing
    // twice.
    static constexpr std::string_view replaced[] = {"HOME=", "XDG_", "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                                                    "VORLIX_", "NIMBREL_LOG="};
    bool keep = true;
    for (const std::string_view prefix : replaced) keep = keep && !entry.starts_with(prefix);
    if (keep) variables.emplace_back(entry);
  }
  for (const char* kind : {"home", "config", "data", "state", "cache"}) {
    std::filesystem::create_directories(folder + "/" + kind);
  }
  std::filesystem::create_directories(folder + "/config/nimbrel");
  std::ofstream(folder + "/config/nimbrel/config.nimbrel") << "command = /bin/sh\n";
  std::filesystem::create_directory(folder + "/runtime");
  // The XDG base directory specification wants the runtime folder accessible to its owner alone.
  std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
  variables.push_back("HOME=" + folder + "/home");
  variables.push_back("XDG_CONFIG_HOME=" + folder + "/config");
  variables.push_back("XDG_DATA_HOME=" + folder + "/data");
  variables.push_back("XDG_STATE_HOME=" + folder + "/state");
  variables.push_back("XDG_CACHE_HOME=" + folder + "/cache");
  variables.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
  variables.push_back("VORLIX_TEST_CONTROL=" + folder + "/runtime/control.sock");
  if (path == WindowPath::readback) variables.push_back("QT_QPA_PLATFORM=offscreen");
  return variables;
}

bool namesVorlix(const char* name) {
  std::string lower = name != nullptr ? name : "";
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 may give.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower == "vorlix";
}

// The application's shown top-level window: without a window manager it is
// a child of the root.
Window vorlixWindow(Display* display) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  // Ending through the condition rather than a break lets the matching window's hint strings be
  // freed as well. Windows that are not viewable are passed over.
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes{};
    XClassHint hint{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    if (XGetClassHint(display, children[i], &hint) == 0) continue;
    if (namesVorlix(hint.res_name) || namesVorlix(hint.res_class)) found = children[i];
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  XFree(children);
  return found;
}

}  // namespace

// Each early return leaves child_ and connection_ at -1, which the destructor reads as nothing to
// stop.
WindowRun::WindowRun(WindowPath path) {
  char name[] = "/tmp/vorlix-window-bench-XXXXXX";
  if (::mkdtemp(name) == nullptr) return;
  folder_ = name;
  std::vector<std::string> variables = environmentIn(folder_, path);
  std::vector<char*> environment;
  // The pointers refer into the strings, so they are taken once the vector is complete; a later
  // push_back could move the strings and leave them dangling. The same holds for words and
  // arguments below.
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::vector<std::string> words;
  // The server lets any client in, and its display is written down, so that
  // the benchmark can resize the window as a window manager would.
  if (path == WindowPath::texture) {
    // After the script, sh takes folder_ as $0 and the tool, appended below, as $1. The exec puts
    // the application in the shell's place, so xvfb-run waits for the application itself.
    words = {"xvfb-run", "-a", "-s", "-screen 0 1280x800x24 -ac",
             "sh", "-c", R"(printf '%s' "$DISPLAY" > "$0/display" && exec "$1")", folder_};
  }
  words.emplace_back(VORLIX_TOOL);
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder_ + "/stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const bool spawned = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environment.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) return;
  child_ = pid;
  const auto deadline = Clock::now() + start_limit;
  int fd = -1;
  // Connecting fails until the child listens on its socket, so it is tried again every 50 ms.
  while ((fd = connectTo(folder_ + "/runtime/control.sock")) < 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  connection_ = fd;
  // The last row must be the bare prompt, "$" for a user or "#" for root. If it never comes,
  // closing the connection makes ok() false, while child_ stays set for the destructor to reap.
  if (ok() && !untilFrameShows([](const Rows& rows) { return !rows.empty() && (rows.back() == "$" || rows.back() == "#"); }, start_limit)) {
    ::close(std::exchange(connection_, -1));
  }
}

WindowRun::~WindowRun() {
  // Before the server ends with the application: Xlib ends a process whose
  // connection breaks.
  if (display_ != nullptr) XCloseDisplay(display_);
  if (ok()) {
    request({{"cmd", "quit"}});
    ::close(connection_);
  }
  if (child_ > 0) {
    // xvfb-run ends its server once the application has ended.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    // Zero means the child still runs. Ten seconds after the quit request it gets SIGTERM, and the
    // blocking wait then reaps it.
    while (::waitpid(child_, &status, WNOHANG) == 0) {
      if (Clock::now() >= deadline) {
        ::kill(child_, SIGTERM);
        ::waitpid(child_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Comes last, since the child keeps its socket, log and home in this folder.
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

std::optional<WindowRun::Json> WindowRun::request(const Json& request) {
  const std::string line = request.dump() + "\n";
  // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end the
  // benchmark. A partial send counts as failure.
  if (::send(connection_, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size())) return std::nullopt;
  for (;;) {
    // A recv may bring part of a line or more than one. Bytes past the newline stay in received_
    // for the next call, so replies are matched to requests by order alone.
    if (const std::size_t end = received_.find('\n'); end != std::string::npos) {
      Json reply = Json::parse(received_.substr(0, end), nullptr, false);
      received_.erase(0, end + 1);
      if (reply.is_discarded()) return std::nullopt;
      return reply;
    }
    char buffer[65536];
    const ssize_t got = ::recv(connection_, buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    received_.append(buffer, std::size_t(got));
  }
}

WindowRun::Rows WindowRun::rows() {
  std::vector<std::string> rows;
  const std::optional<Json> reply = request({{"cmd", "text"}});
  if (!reply || !reply->contains("text") || !(*reply)["text"].is_string()) return rows;
  std::istringstream text((*reply)["text"].get<std::string>());
  // Empty rows in between are kept, but a final newline adds none: "a\n\nb\n" gives "a", "" and
  // "b". A failed request gives no rows at all, so predicates must accept an empty list.
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

void WindowRun::type(const std::string& text) { request({{"cmd", "type"}, {"text", text}}); }

bool WindowRun::untilFrameShows(const std::function<bool(const Rows&)>& shows, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The remaining time is cut to whole milliseconds, so 0.4 ms left would become 0; the lower
    // bound asks for 1 instead.
    const std::optional<Json> painted = request({{"cmd", "wait-frame"}, {"timeout_ms", std::max<long>(left.count(), 1)}});
    if (!painted) return false;
    if ((*painted)["ok"] == true && shows(rows())) return true;
  }
  return false;
}

std::optional<WindowRun::Grid> WindowRun::grid() {
  const std::optional<Json> reply = request({{"cmd", "state"}});
  static const Json::json_pointer at("/state/windows/0/tabs/0/panes/0/grid");
  if (!reply || !reply->contains(at) || (*reply)[at].size() != 2) return std::nullopt;
  return Grid{(*reply)[at][0].get<int>(), (*reply)[at][1].get<int>()};
}

bool WindowRun::resize(int width, int height) {
  if (display_ == nullptr) {
    std::ifstream file(folder_ + "/display");
    std::string name;
    // The name is written without a newline; getline still succeeds as long as it read a
    // character.
    if (!std::getline(file, name) || name.empty()) return false;
    display_ = XOpenDisplay(name.c_str());
    if (display_ == nullptr) return false;
  }
  // Looked up until found, then kept; a call made before the window is shown returns false and can
  // be repeated.
  if (window_ == 0) window_ = vorlixWindow(display_);
  if (window_ == 0) return false;
  XResizeWindow(display_, window_, unsigned(width), unsigned(height));
  // Xlib buffers requests, so without the flush the resize could stay in this process. It does not
  // wait for the window to change; untilFrameOfGrid() does that.
  XFlush(display_);
  return true;
}

bool WindowRun::untilFrameOfGrid(Grid wanted, std::chrono::milliseconds limit) {
  static const Json::json_pointer pane("/state/windows/0/tabs/0/panes/0");
  const auto deadline = Clock::now() + limit;
  std::optional<std::uint64_t> frames_before;
  while (Clock::now() < deadline) {
    const std::optional<Json> reply = request({{"cmd", "state"}});
    if (!reply || !reply->contains(pane)) return false;
    const Json& readout = (*reply)[pane];
    const std::uint64_t frames = readout["frames"].get<std::uint64_t>();
    // The braces build a JSON array, so a wanted grid of 100 by 30 is compared with [100,30].
    const bool taken = readout["grid"] == Json{wanted.first, wanted.second};
    if (taken && frames_before && frames > *frames_before) return true;
    // The baseline follows the count while another grid shows, then stands still. Polls of old
    // grid at 41, wanted at 41, wanted at 42 succeed on the third. If the first poll already shows
    // the wanted grid, its count is the baseline and one more frame is needed.
    if (!taken || !frames_before) frames_before = frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void WindowRun::idleUntil(Clock::time_point time) { std::this_thread::sleep_until(time); }

}  // namespace nimbrel::bench
