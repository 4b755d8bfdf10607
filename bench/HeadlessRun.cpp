/*
 * Drives a surface of the core from a single thread by queueing what the core posts and running it
 * on the caller's thread. The callbacks post() and wakeup() add jobs under mutex_, and runJobs()
 * takes them out and runs them. The waiting methods loop over runJobs() and watch frames_, which
 * presentPixels() raises, to tell a new frame from an old one. The constructor goes through init,
 * config, app and surface in that order and returns at the first failure, leaving ok_ false.
 */
#include "HeadlessRun.h"

#include <sstream>

namespace nimbrel::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The window's pane at scale 1.
constexpr std::uint32_t pane_width = 900;
constexpr std::uint32_t pane_height = 600;
// XKB keycodes of the "us" layout.
constexpr std::uint32_t key_x = 53;
constexpr std::uint32_t key_backspace = 22;

}  // namespace

void HeadlessRun::post(void* userdata, void (*job)(void*), void* data) {
  auto* const run = static_cast<HeadlessRun*>(userdata);
  {
    const std::lock_guard lock(run->mutex_);
    run->jobs_.emplace_back([job, data] { job(data); });
  }
  // Notified after the lock is released, so the woken thread doesn't run straight into a held
  // mutex.
  run->posted_.notify_one();
}

void HeadlessRun::wakeup(void* userdata) {
  auto* const run = static_cast<HeadlessRun*>(userdata);
  {
    const std::lock_guard lock(run->mutex_);
    // Captures the run and not app_, because a wakeup may come while nimbrel_app_new() is still
    // running; app_ is read only when the job runs.
    run->jobs_.emplace_back([run] { nimbrel_app_tick(run->app_); });
  }
  run->posted_.notify_one();
}

// Keeps the frame's size and count, not its pixels. Neither field is guarded by mutex_, so this
// has to be called on the thread that runs the jobs.
void HeadlessRun::presentPixels(void* userdata, const nimbrel_pixels_s* pixels) {
  auto* const run = static_cast<HeadlessRun*>(userdata);
  ++run->frames_;
  run->frame_size_ = {pixels->width, pixels->height};
}

HeadlessRun::HeadlessRun(const char* configFile) {
  static char name[] = "window_bench";
  static char* arguments[] = {name, nullptr};
  // A static initializer, so the core is initialized once per process however many runs are
  // created, and a failure holds for all of them.
  static const bool initialized = nimbrel_init(1, arguments) == 0;
  if (!initialized) return;
  nimbrel_config_t config = nimbrel_config_new();
  if (configFile != nullptr) nimbrel_config_load_file(config, configFile);
  nimbrel_config_finalize(config);
  const nimbrel_runtime_config_s runtime = {
      .userdata = this,
      .supports_selection_clipboard = false,
      .wakeup_cb = wakeup,
      .action_cb = [](nimbrel_app_t, nimbrel_target_s, nimbrel_action_s) { return false; },
      .read_clipboard_cb = [](void*, std::int32_t, void*) { return false; },
      .confirm_read_clipboard_cb = [](void*, const char*, void*, std::int32_t) {},
      .write_clipboard_cb = [](void*, std::int32_t, const nimbrel_clipboard_content_s*, size_t, bool) {},
      .close_surface_cb = nullptr,
  };
  app_ = nimbrel_app_new(&runtime, config);
  nimbrel_config_free(config);
  if (app_ == nullptr) return;
  // A member and not a local, because the surface is given its address and outlives the
  // constructor.
  host_ = {.userdata = this, .present_pixels = presentPixels, .post = post};
  nimbrel_surface_config_s options = nimbrel_surface_config_new();
  options.platform_tag = NIMBREL_PLATFORM_HEADLESS;
  options.platform.headless_host = &host_;
  options.command = "/bin/sh";
  surface_ = nimbrel_surface_new(app_, &options);
  if (surface_ == nullptr) return;
  nimbrel_surface_set_size(surface_, pane_width, pane_height);
  nimbrel_surface_set_focus(surface_, true);
  // A bare prompt is "$", or "#" for root. The shell's trailing space is gone by then, since
  // rows() strips it, so the comparison is exact.
  ok_ = untilFrameShows([](const Rows& rows) { return !rows.empty() && (rows.back() == "$" || rows.back() == "#"); }, std::chrono::seconds(60));
}

HeadlessRun::~HeadlessRun() {
  // The order matters: the surface goes first, then the queued jobs run while app_ still exists,
  // since a queued tick uses it, and the app goes last.
  nimbrel_surface_free(surface_);
  // Jobs posted for the freed surface find nothing to do.
  runJobs(Clock::now());
  if (app_ != nullptr) nimbrel_app_free(app_);
}

void HeadlessRun::key(std::uint32_t keycode, const char* text) {
  // Each key is a press followed by a release, and only the press carries text. Backspace passes
  // no text at all, so its codepoint is 0.
  for (const std::int32_t action : {NIMBREL_KEY_PRESS, NIMBREL_KEY_RELEASE}) {
    const nimbrel_input_key_s event = {.action = action,
                                       .mods = 0,
                                       .consumed_mods = 0,
                                       .keycode = keycode,
                                       .text = action == NIMBREL_KEY_PRESS ? text : nullptr,
                                       .unshifted_codepoint = text != nullptr ? std::uint32_t(text[0]) : 0,
                                       .composing = false};
    nimbrel_surface_key(surface_, &event);
  }
}

void HeadlessRun::type(const std::string& text) {
  if (text == "x") return key(key_x, "x");
  if (text == "\b") return key(key_backspace, nullptr);
  nimbrel_surface_write_raw(surface_, text.data(), text.size());
}

HeadlessRun::Rows HeadlessRun::rows() {
  Rows rows;
  const nimbrel_selection_s viewport = {
      .start = {.tag = NIMBREL_POINT_VIEWPORT, .coord = NIMBREL_POINT_COORD_TOP_LEFT, .x = 0, .y = 0},
      .end = {.tag = NIMBREL_POINT_VIEWPORT, .coord = NIMBREL_POINT_COORD_BOTTOM_RIGHT, .x = 0, .y = 0},
      .rectangle = false};
  nimbrel_text_s text{};
  if (!nimbrel_surface_read_text(surface_, viewport, &text)) return rows;
  std::istringstream lines(std::string(text.text, text.text_len));
  // The stream holds its own copy by now, so the core's buffer can go back.
  nimbrel_surface_free_text(surface_, &text);
  for (std::string row; std::getline(lines, row);) {
    // For a row of blanks find_last_not_of() gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

void HeadlessRun::runJobs(Clock::time_point deadline) {
  std::deque<std::function<void()>> ready;
  {
    std::unique_lock lock(mutex_);
    // The predicate is tested before waiting, so jobs already queued are taken even when the
    // deadline has passed.
    posted_.wait_until(lock, deadline, [this] { return !jobs_.empty(); });
    ready.swap(jobs_);
  }
  // Run without the lock, because a job may post another and would deadlock on mutex_. What it
  // posts waits for the next call.
  for (const auto& job : ready) job();
}

bool HeadlessRun::untilFrameShows(const std::function<bool(const Rows&)>& shows, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    const std::uint64_t before = frames_;
    runJobs(deadline);
    // Rows count only after a batch that brought a frame, so text already in the core but not yet
    // shown doesn't end the wait.
    if (frames_ != before && shows(rows())) return true;
  }
  return false;
}

std::optional<HeadlessRun::Grid> HeadlessRun::grid() {
  if (surface_ == nullptr) return std::nullopt;
  const nimbrel_surface_size_s size = nimbrel_surface_size(surface_);
  return Grid{size.columns, size.rows};
}

bool HeadlessRun::resize(int width, int height) {
  if (surface_ == nullptr) return false;
  nimbrel_surface_set_size(surface_, std::uint32_t(width), std::uint32_t(height));
  return true;
}

bool HeadlessRun::untilFrameOfGrid(Grid wanted, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    const std::uint64_t before = frames_;
    runJobs(deadline);
    // Without a surface grid() is empty and never equals `wanted`, so the wait runs to its limit.
    if (frames_ == before || grid() != wanted) continue;
    const nimbrel_surface_size_s size = nimbrel_surface_size(surface_);
    // The grid can change before a frame of the new size is presented; comparing pixel sizes
    // passes over a frame still drawn at the old one.
    if (frame_size_ == std::pair{size.width_px, size.height_px}) return true;
  }
  return false;
}

void HeadlessRun::idleUntil(Clock::time_point time) {
  while (Clock::now() < time) runJobs(time);
}

}  // namespace nimbrel::bench
