#pragma once

// One parser action of a child's output as the inspector recorded it: its
// sequence number, kind and one-line description, the OSC command's fields
// as metadata, and the cursor and scrolling region as they were before the
// terminal applied the action. Everything it holds lives in its own arena,
// freed with the event.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "terminal/Charset.h"
#include "terminal/CursorShape.h"
#include "terminal/Parser.h"
#include "terminal/Screen.h"
#include "terminal/Style.h"
#include "terminal/Terminal.h"

namespace nimbrel::inspector {

struct VtEvent;

struct VtEventDeleter {
  Allocator* allocator = nullptr;
  void operator()(VtEvent* event) const noexcept;
};
using VtEventPtr = std::unique_ptr<VtEvent, VtEventDeleter>;

struct VtEvent {
  enum class Kind : std::uint8_t { print, execute, csi, esc, osc, dcs, apc };

  // A name and its value, each followed by a zero byte.
  struct Metadata {
    std::string_view key;
    std::string_view value;
  };

  // The cursor record without its hold on the screen (its pin and the cells
  // under it), which an event outlives.
  struct Cursor {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    terminal::Style style;
    // The active hyperlink's URI, followed by a zero byte.
    std::optional<std::string_view> hyperlink;
    bool pending_wrap = false;
    bool protected_ = false;
    terminal::CursorShape shape = terminal::CursorShape::block;
    std::uint8_t semantic_content = 0;
    bool semantic_content_clear_eol = false;
    terminal::CharsetState charset;
  };

  // An empty event whose arena draws on `allocator`. OutOfMemory.
  [[nodiscard]] static Result<VtEventPtr> create(Allocator& allocator) noexcept;

  explicit VtEvent(Allocator& allocator) noexcept : arena(allocator) {}

  // Sets `key` to a copy of `value`, replacing an earlier value. OutOfMemory.
  [[nodiscard]] Result<void> setMetadata(std::string_view key, std::string_view value) noexcept;
  // The value of `key`, or none.
  std::optional<std::string_view> metadataValue(std::string_view key) const noexcept;
  // Copies the cursor, its hyperlink's URI into the arena. OutOfMemory.
  [[nodiscard]] Result<void> copyCursor(const terminal::Screen::Cursor& from) noexcept;

  config::Arena arena;
  std::uint64_t seq = 0;
  // The description, followed by a zero byte.
  std::string_view text;
  Cursor cursor;
  ArenaArray<Metadata> metadata;
  terminal::ScrollingRegion scrolling_region;
  Kind kind = Kind::print;
  // The inspector's table selection.
  bool selected = false;
};

// The kind of event an action makes: DCS and APC actions share one kind each.
VtEvent::Kind kindOf(terminal::Parser::Action::Tag tag) noexcept;
// The kind's name ("csi"), followed by a zero byte.
std::string_view kindName(VtEvent::Kind kind) noexcept;

}  // namespace nimbrel::inspector
