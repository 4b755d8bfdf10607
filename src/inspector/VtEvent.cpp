/*
 * Builds and fills the record of one parser action, and maps actions to kinds and kinds to names.
 * An event is created empty from an allocator that must outlive it; the cursor and metadata are
 * then copied in, with their text placed in the event's arena so that it stays valid after the
 * terminal moves on.
 */
#include "inspector/VtEvent.h"

#include <algorithm>

namespace nimbrel::inspector {

void VtEventDeleter::operator()(VtEvent* event) const noexcept { allocator->destroy(event); }

Result<VtEventPtr> VtEvent::create(Allocator& allocator) noexcept {
  // The allocator serves twice: for the event's own memory, and as the constructor's argument,
  // from which the arena draws.
  VtEvent* const event = TRY(allocator.create<VtEvent>(allocator));
  return VtEventPtr(event, {&allocator});
}

Result<void> VtEvent::setMetadata(std::string_view key, std::string_view value) noexcept {
  // Copied before the lookup, so running out of memory leaves an earlier value in place. A
  // replaced value's bytes stay in the arena until the event is freed.
  const std::string_view copy = TRY(config::copyText(arena, value));
  const auto same_key = [&](const Metadata& entry) { return entry.key == key; };
  if (const auto entry = std::ranges::find_if(metadata, same_key); entry != metadata.end()) {
    entry->value = copy;
    return {};
  }
  // The key is kept as a view, not copied, so its text must outlive the event.
  return metadata.append(arena, {key, copy});
}

std::optional<std::string_view> VtEvent::metadataValue(std::string_view key) const noexcept {
  for (const Metadata& entry : metadata) {
    if (entry.key == key) return entry.value;
  }
  return std::nullopt;
}

Result<void> VtEvent::copyCursor(const terminal::Screen::Cursor& from) noexcept {
  // The hyperlink starts as none: if copying the URI fails, the other fields are set and no view
  // into the screen is left.
  cursor = {.x = from.x,
            .y = from.y,
            .style = from.style,
            .hyperlink = std::nullopt,
            .pending_wrap = from.pending_wrap,
            .protected_ = from.protected_,
            .shape = from.shape,
            .semantic_content = from.semantic_content,
            .semantic_content_clear_eol = from.semantic_content_clear_eol,
            .charset = from.charset};
  if (from.hyperlink) cursor.hyperlink = TRY(config::copyText(arena, from.hyperlink->uri()));
  return {};
}

VtEvent::Kind kindOf(terminal::Parser::Action::Tag tag) noexcept {
  using Tag = terminal::Parser::Action::Tag;
  switch (tag) {
    case Tag::print:
      return VtEvent::Kind::print;
    case Tag::execute:
      return VtEvent::Kind::execute;
    case Tag::csi_dispatch:
      return VtEvent::Kind::csi;
    case Tag::esc_dispatch:
      return VtEvent::Kind::esc;
    case Tag::osc_dispatch:
      return VtEvent::Kind::osc;
    case Tag::dcs_hook:
    case Tag::dcs_put:
    case Tag::dcs_unhook:
      return VtEvent::Kind::dcs;
    case Tag::apc_start:
    case Tag::apc_put:
    case Tag::apc_end:
      return VtEvent::Kind::apc;
  }
  // Reached only by a value outside the enumerators above.
  return VtEvent::Kind::print;
}

std::string_view kindName(VtEvent::Kind kind) noexcept {
  switch (kind) {
    case VtEvent::Kind::print:
      return "print";
    case VtEvent::Kind::execute:
      return "execute";
    case VtEvent::Kind::csi:
      return "csi";
    case VtEvent::Kind::esc:
      return "esc";
    case VtEvent::Kind::osc:
      return "osc";
    case VtEvent::Kind::dcs:
      return "dcs";
    case VtEvent::Kind::apc:
      return "apc";
  }
  return "";
}

}  // namespace nimbrel::inspector
