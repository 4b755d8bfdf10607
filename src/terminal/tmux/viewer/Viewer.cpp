/*
 * Steps a tmux control-mode mirror through its states, one notification per call of next(). A
 * reply and then a session change lead into the running state, where replies, pane output, layout
 * changes and new windows go to their handlers. The front of the session's queue is the command in
 * flight: it stays there until its reply pops it or a session change replaces the whole queue.
 * Handlers append to an action list whose storage and command texts share one arena, replaced at
 * the start of each running call.
 */
#include "terminal/tmux/viewer/Viewer.h"

#include <utility>

#include "platform/log/Log.h"

namespace nimbrel::terminal::tmux::viewer {

void ViewerDeleter::operator()(Viewer* viewer) const noexcept {
  Allocator& alloc = *viewer->alloc_;
  alloc.destroy(viewer);
}

Result<ViewerPtr> Viewer::create(Allocator& alloc, std::uint64_t image_storage_limit) noexcept {
  CommandQueue queue = TRY(CommandQueue::init(alloc));
  return ViewerPtr(TRY(alloc.create<Viewer>(alloc, std::move(queue), image_storage_limit)));
}

Viewer::Viewer(Allocator& alloc, CommandQueue queue, std::uint64_t image_storage_limit) noexcept
    : alloc_(&alloc),
      image_budget_{.limit = image_storage_limit},
      session_(alloc, std::move(queue)),
      action_arena_(std::in_place, alloc) {}

Viewer::~Viewer() { actions_.release(*action_arena_); }

// The allocator pointer is copied, not taken, because the moved-from session still runs release()
// through it in its destructor.
Viewer::Session::Session(Session&& other) noexcept
    : alloc(other.alloc),
      tmux_version(std::move(other.tmux_version)),
      queue(std::move(other.queue)),
      windows(std::move(other.windows)),
      panes(std::move(other.panes)) {}

Viewer::Session& Viewer::Session::operator=(Session&& other) noexcept {
  if (this == &other) return *this;
  // The session owns its panes through raw pointers, so the old ones must go before the
  // assignments below overwrite them.
  release();
  alloc = other.alloc;
  tmux_version = std::move(other.tmux_version);
  queue = std::move(other.queue);
  windows = std::move(other.windows);
  panes = std::move(other.panes);
  return *this;
}

Viewer::Session::~Session() { release(); }

void Viewer::Session::release() noexcept {
  releaseWindows(*alloc, windows);
  for (Pane* pane : panes) Pane::destroy(*alloc, pane);
  panes.release(*alloc);
}

Pane* Viewer::findPane(std::uint64_t id) const noexcept {
  for (Pane* pane : session_.panes) {
    if (pane->id == id) return pane;
  }
  return nullptr;
}

std::span<const Action> Viewer::next(const control::Notification& notification) noexcept {
  const auto& payload = notification.payload;
  const bool reply = std::holds_alternative<control::BlockEnd>(payload) ||
                     std::holds_alternative<control::BlockErr>(payload);
  const bool exit = std::holds_alternative<control::Exit>(payload);
  switch (state_) {
    case State::startup_block:
      if (exit) return becomeDefunct();
      // An error reply counts too. A session change that arrives before this reply is ignored, as
      // the state has not moved on yet.
      if (reply) state_ = State::startup_session;
      return {};
    case State::startup_session:
      if (exit) return becomeDefunct();
      if (std::holds_alternative<control::SessionChanged>(payload)) return startSession();
      return {};
    case State::defunct:
      log(Level::info, log_scope, "received notification in defunct state, ignoring");
      return {};
    case State::command_queue:
      return running(notification);
  }
  return {};
}

std::span<const Action> Viewer::startSession() noexcept {
  resetActions();
  const auto queued = [&]() -> Result<std::string_view> {
    const std::string_view text = TRY(commandText(Command::tmuxVersion()));
    // Room for both comes first, so neither push can fail. The version command stays at the front
    // until its reply pops it, and running() then writes list-windows.
    TRY(session_.queue.ensureRoom(2));
    session_.queue.push(Command::tmuxVersion());
    session_.queue.push(Command::listWindows());
    return text;
  }();
  if (!queued) {
    log(Level::warning, log_scope, "failed to queue command, becoming defunct");
    return becomeDefunct();
  }
  state_ = State::command_queue;
  action_single_ = Action{Action::Command{*queued}};
  return {&action_single_, 1};
}

std::span<const Action> Viewer::running(const control::Notification& notification) noexcept {
  resetActions();
  // A command is written when the queue was idle, or when the reply to the
  // one in flight has been handled.
  bool write_command = session_.queue.empty();
  const auto handle = [&](std::string_view failure, const Result<void>& result) {
    if (!result) log(Level::warning, log_scope, "{}", failure);
    return result.has_value();
  };
  bool handled = true;
  std::visit(
      [&]<class N>(const N& n) {
        if constexpr (std::is_same_v<N, control::Exit>) {
          handled = false;
        } else if constexpr (std::is_same_v<N, control::BlockEnd> || std::is_same_v<N, control::BlockErr>) {
          // Replies come in the order of the commands. After a session change with one in flight
          // the count is 1: the next reply takes it to 0 unread, and the one after answers the new
          // list-windows.
          if (replies_to_discard_ != 0) {
            --replies_to_discard_;  // the answer to a command the session change dropped
            return;
          }
          handled = handle("failed to process command output, becoming defunct",
                           receivedCommandOutput(n.data, std::is_same_v<N, control::BlockErr>));
          write_command = true;
        } else if constexpr (std::is_same_v<N, control::Output>) {
          if (Pane* pane = findPane(n.pane_id)) {
            pane->output(n.data);
          } else {
            log(Level::info, log_scope, "received output for untracked pane id={}", n.pane_id);
          }
        } else if constexpr (std::is_same_v<N, control::SessionChanged>) {
          handled = handle("failed to handle session change, becoming defunct", restartSession());
          // The fresh queue's list-windows goes out at once, even while a dropped command's reply
          // is still due.
          write_command = true;
        } else if constexpr (std::is_same_v<N, control::LayoutChange>) {
          handled = handle("failed to handle layout change, becoming defunct", layoutChanged(n.window_id, n.layout));
        } else if constexpr (std::is_same_v<N, control::WindowAdd>) {
          const Result<void> queued = session_.queue.ensureRoom(1);
          // With an idle queue this command is written in the same call; behind others it waits
          // its turn.
          if (queued) session_.queue.push(Command::listWindows());
          handled = handle("failed to handle window add, becoming defunct", queued);
        }
      },
      notification.payload);
  // Actions appended before the failure are not returned, only the exit.
  if (!handled) return becomeDefunct();
  if (write_command && !session_.queue.empty()) {
    // The command stays queued after it is written, and its action follows any window list the
    // handler appended.
    const Result<std::string_view> text = commandText(session_.queue.front());
    if (!text || !appendAction(Action{Action::Command{*text}})) return becomeDefunct();
  }
  return actions_.items();
}

// Builds the new session aside, so a failure leaves the old one whole. The known version is
// carried over and not asked for again.
Result<void> Viewer::restartSession() noexcept {
  Session fresh(*alloc_, TRY(CommandQueue::init(*alloc_)));
  TRY(fresh.tmux_version.set(session_.tmux_version.view()));
  fresh.queue.push(Command::listWindows());
  TRY(appendAction(Action{Action::Windows{}}));
  // Must come before the assignment, which replaces the queue it tests.
  if (!session_.queue.empty()) ++replies_to_discard_;
  session_ = std::move(fresh);
  return {};
}

std::span<const Action> Viewer::becomeDefunct() noexcept {
  state_ = State::defunct;
  // Uses a member, not the arena, so the exit can be reported even when memory has run out.
  action_single_ = Action{Action::Exit{}};
  return {&action_single_, 1};
}

void Viewer::resetActions() noexcept {
  // The list's storage lies in the arena, so the list lets go of it before the arena is replaced.
  actions_.release(*action_arena_);
  action_arena_.emplace(*alloc_);
}

Result<void> Viewer::appendAction(const Action& action) noexcept { return actions_.append(*action_arena_, action); }

Result<std::string_view> Viewer::commandText(const Command& command) noexcept {
  // What copyFormatted copies: the command's line.
  struct Line {
    const Command& command;
    Result<void> format(input::Writer& out) const noexcept { return command.write(out); }
  };
  return config::copyFormatted(*action_arena_, Line{command});
}

}  // namespace nimbrel::terminal::tmux::viewer
