#pragma once

// Runs tmux's control mode from the DCS that carries it: the DCS's bytes go
// to the control-stream parser, its notifications to a viewer, and the
// viewer's commands back to tmux through the owner's sink.
//
//   driver.hook(dcs, sink);            // dcs_hook
//   driver.put(byte, sink);            // each dcs_put
//   driver.unhook(sink);               // dcs_unhook
//
// The sink is handed to every call rather than kept, so that an owner holding
// both may move.
//
// Control mode begins with a DCS with the final byte p and the one parameter
// 1000; every other DCS is left alone. The viewer lives from control mode's
// `enter` to its `exit`; a control mode that begins while a viewer exists
// replaces it, and a parser failure ends it at once.

#include <cstdint>
#include <string_view>

#include "base/Allocator.h"
#include "terminal/Parser.h"
#include "terminal/tmux/control/StreamParser.h"
#include "terminal/tmux/viewer/Viewer.h"

namespace nimbrel::terminal::tmux {

class ControlDriver {
 public:
  // Where the viewer's commands go: tmux's input.
  class CommandSink {
   public:
    // A failure ends the commands of this notification; it is logged as a
    // failure of the DCS action that produced them.
    [[nodiscard]] virtual Result<void> writeCommand(std::string_view text) noexcept = 0;

   protected:
    ~CommandSink() = default;
  };

  // The most bytes one control-mode line or reply may take.
  static constexpr std::uint64_t default_max_bytes = 1 << 20;

  explicit ControlDriver(Allocator& alloc, std::uint64_t max_bytes = default_max_bytes) noexcept
      : alloc_(alloc), max_bytes_(max_bytes) {}

  // A DCS with the final byte p and the one parameter 1000.
  static bool startsControlMode(const Parser::DcsRecord& dcs) noexcept;

  // The bytes of images the panes of a mirror begun later keep between
  // them: its owner's own limit.
  void setImageStorageLimit(std::uint64_t limit) noexcept { image_storage_limit_ = limit; }

  void hook(const Parser::DcsRecord& dcs, CommandSink& sink) noexcept;
  void put(std::uint8_t byte, CommandSink& sink) noexcept;
  void unhook(CommandSink& sink) noexcept;
  // The DCS actions of the VT parser go to the three above; others are
  // not the driver's.
  void dispatch(const Parser::Action& action, CommandSink& sink) noexcept;

  // True from the hook of control mode to its unhook or a failed byte.
  bool active() const noexcept { return parser_.has_value(); }

  // The viewer of the control mode in progress, if any.
  viewer::Viewer* viewer() const noexcept { return viewer_.get(); }

 private:
  // A notification, as control mode's owner takes it, during the DCS
  // action `action`.
  void command(const control::Notification& notification, std::string_view action, CommandSink& sink) noexcept;

  Allocator& alloc_;
  std::uint64_t max_bytes_;
  std::uint64_t image_storage_limit_ = kitty::graphics::ImageStorage::default_limit;
  std::optional<control::StreamParser> parser_;
  viewer::ViewerPtr viewer_;
};

}  // namespace nimbrel::terminal::tmux
