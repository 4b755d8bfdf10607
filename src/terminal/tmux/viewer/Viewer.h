#pragma once

// Mirrors a tmux session seen through control mode. The viewer takes the
// control stream's notifications one at a time and answers each with actions
// for its owner: commands to write to tmux, the current window list, or the
// end of the mirror. It asks tmux for the windows and their layouts, each
// pane's content and terminal state, and keeps one terminal per pane, fed
// with the pane's output. It does no I/O itself.
//
//   viewer = TRY(Viewer::create(alloc));                    // on control mode's enter
//   for (const Action& action : viewer->next(notification)) // every later notification
//     carryOut(action);                                     // valid until the next call
//
// One command is outstanding at a time: the oldest queued one, which the next
// reply answers. Any failure makes the viewer defunct: it returns one `exit`
// action and ignores everything after.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Arena.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "terminal/OwnedText.h"
#include "terminal/kitty/ImageBudget.h"
#include "terminal/kitty/ImageStorage.h"
#include "terminal/tmux/control/Notification.h"
#include "terminal/tmux/viewer/Action.h"
#include "terminal/tmux/viewer/CommandQueue.h"
#include "terminal/tmux/viewer/Pane.h"
#include "terminal/tmux/viewer/Window.h"

namespace nimbrel::terminal::tmux::viewer {

class Viewer;

struct ViewerDeleter {
  void operator()(Viewer* viewer) const noexcept;
};
using ViewerPtr = std::unique_ptr<Viewer, ViewerDeleter>;

class Viewer {
 public:
  static constexpr std::string_view log_scope = "terminal_tmux_viewer";

  enum class State : std::uint8_t {
    startup_block,    // waiting for the reply to the command that started control mode
    startup_session,  // waiting for the first session_changed
    defunct,          // gave up; every notification is ignored
    command_queue,    // running
  };

  // A tmux client shows one window at a time, and no real window holds this
  // many panes. Whatever prints a control-mode DCS writes the layouts, so
  // the mirror refuses layouts past this count, or whose panes' grids would
  // take more page memory than `max_pane_grid_bytes`, rather than allocate
  // without end; the refusal ends the mirror.
  static constexpr std::size_t max_panes = 256;
  static constexpr std::uint64_t max_pane_grid_bytes = std::uint64_t{128} << 20;

  // A viewer in memory from `alloc`, waiting for the startup reply, whose
  // panes keep at most `image_storage_limit` bytes of images between them.
  // OutOfMemory.
  [[nodiscard]] static Result<ViewerPtr> create(
      Allocator& alloc,
      std::uint64_t image_storage_limit = kitty::graphics::ImageStorage::default_limit) noexcept;

  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;
  ~Viewer();

  // The actions for one notification (never `enter`), in order; they and
  // what they point to live until the next call or the viewer's end.
  std::span<const Action> next(const control::Notification& notification) noexcept;

  State state() const noexcept { return state_; }
  std::string_view tmuxVersion() const noexcept { return session_.tmux_version.view(); }
  const CommandQueue& commands() const noexcept { return session_.queue; }
  std::span<const Window> windows() const noexcept { return session_.windows.items(); }
  // One per pane of the layouts, in the order of their first leaf.
  std::span<Pane* const> panes() const noexcept { return session_.panes.items(); }
  Pane* findPane(std::uint64_t id) const noexcept;

 private:
  // What a session change starts over with.
  struct Session {
    explicit Session(Allocator& alloc, CommandQueue queue) noexcept
        : alloc(&alloc), tmux_version(alloc), queue(std::move(queue)) {}
    Session(Session&& other) noexcept;
    Session& operator=(Session&& other) noexcept;
    ~Session();
    void release() noexcept;

    Allocator* alloc;
    OwnedText tmux_version;
    CommandQueue queue;
    GrowableArray<Window> windows;
    GrowableArray<Pane*> panes;
  };

  // A pane of the layouts as a synchronisation finds it.
  struct Placed {
    std::uint64_t id;
    std::uint16_t cols;
    std::uint16_t rows;
    Pane* pane;    // the viewer's, or one made for the layouts; null until made
    bool created;  // made for the layouts
  };

  friend struct ViewerDeleter;
  friend class nimbrel::Allocator;
  Viewer(Allocator& alloc, CommandQueue queue, std::uint64_t image_storage_limit) noexcept;

  // -- The state machine and its actions (Viewer.cpp) --

  std::span<const Action> startSession() noexcept;
  std::span<const Action> running(const control::Notification& notification) noexcept;
  [[nodiscard]] Result<void> restartSession() noexcept;
  std::span<const Action> becomeDefunct() noexcept;
  // The action list starts empty in a fresh arena.
  void resetActions() noexcept;
  [[nodiscard]] Result<void> appendAction(const Action& action) noexcept;
  // The text of `command`, in the action arena.
  [[nodiscard]] Result<std::string_view> commandText(const Command& command) noexcept;

  // -- Windows, layouts and pane terminals (ViewerWindows.cpp) --

  [[nodiscard]] Result<void> receivedListWindows(std::string_view reply) noexcept;
  [[nodiscard]] Result<void> layoutChanged(std::uint64_t window_id, std::string_view layout) noexcept;
  // Brings the panes and the queue in line with `windows`, and makes them
  // the viewer's windows (taking their arenas) unless they are already.
  // OutOfMemory or a terminal's error, with the windows and panes as before.
  [[nodiscard]] Result<void> syncLayouts(std::span<const Window> windows) noexcept;
  // Adds the panes of `cell` not placed yet, within the bounds; their grids'
  // page memory adds to `grid_bytes`.
  [[nodiscard]] Result<void> placePanes(const Layout& cell, GrowableArray<Placed>& placed,
                                        std::uint64_t& grid_bytes) noexcept;
  [[nodiscard]] Result<void> createPanes(std::span<Placed> placed) noexcept;
  [[nodiscard]] Result<void> queuePaneCaptures(std::span<const Placed> placed) noexcept;

  // -- Command replies (ViewerReplies.cpp) --

  [[nodiscard]] Result<void> receivedCommandOutput(std::string_view reply, bool error) noexcept;
  [[nodiscard]] Result<void> receivedVersion(std::string_view reply) noexcept;
  [[nodiscard]] Result<void> receivedCapture(const Command& command, std::string_view reply) noexcept;
  [[nodiscard]] Result<void> receivedPaneStates(std::string_view reply) noexcept;

  Allocator* alloc_;
  // Before the session, whose panes count against it to their end.
  kitty::graphics::ImageBudget image_budget_;
  Session session_;
  std::optional<config::Arena> action_arena_;
  GrowableArray<Action> actions_;  // in the action arena
  Action action_single_{Action::Exit{}};
  State state_ = State::startup_block;
  // Replies still due for commands a session change dropped in flight.
  std::size_t replies_to_discard_ = 0;
};

}  // namespace nimbrel::terminal::tmux::viewer
