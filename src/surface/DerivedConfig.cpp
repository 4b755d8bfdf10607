/*
 * Builds a surface's own copy of its configuration. init creates an arena and gives it to the
 * result straight away, then places the variable-length values in it, so an error at any later
 * step frees what was copied so far. Plain values are assigned as they are. Links need more than
 * the arena's release, as each holds a compiled regex: the destructor ends them one by one before
 * the arena goes, and move assignment runs that same destructor on the old contents.
 */
#include "surface/DerivedConfig.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "config/Config.h"

namespace nimbrel::surface {

namespace {

using terminal::formatter::CodepointMapEntry;

// The returned entries and their texts live in the given arena and are valid only as long as it
// is.
Result<terminal::formatter::CodepointMap> copyCodepointMap(config::Arena& arena,
                                                           const config::ClipboardCodepointMap& map) noexcept {
  const std::span<CodepointMapEntry> entries = TRY(arena.allocArray<CodepointMapEntry>(map.list.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const config::ClipboardCodepointMap::Entry& entry = map.list[i];
    // Placement new constructs the entry in the arena's storage. A replacement that is not text is
    // complete with this; a text still points into the record until the next step.
    CodepointMapEntry& copy = *new (&entries[i]) CodepointMapEntry{entry.range.start, entry.range.end, entry.replacement};
    // Texts live in the record's arena: they are copied into this one.
    if (const auto* text = std::get_if<std::string_view>(&entry.replacement)) {
      copy.replacement = TRY(config::copyText(arena, *text));
    }
  }
  return entries;
}

}  // namespace

Result<DerivedConfig> DerivedConfig::init(Allocator& allocator, const config::Config& config) noexcept {
  // The deleter keeps a pointer to the allocator, so the allocator must outlive this object and
  // whatever it is moved into.
  DerivedConfig derived(ArenaPtr(TRY(allocator.create<config::Arena>(allocator)), ArenaDeleter{&allocator}));
  config::Arena& arena = *derived.arena_;
  derived.clipboard_codepoint_map = TRY(copyCodepointMap(arena, config.clipboard_codepoint_map));
  derived.clipboard_trim_trailing_spaces = config.clipboard_trim_trailing_spaces;
  derived.copy_on_select = config.copy_on_select;
  derived.window_height = config.window_height;
  derived.window_width = config.window_width;
  derived.window_padding_x = config.window_padding_x;
  derived.window_padding_y = config.window_padding_y;
  derived.window_padding_balance = config.window_padding_balance;
  // Only the presence of a title counts, so one set to an empty text is fixed too.
  derived.title_fixed = config.title.has_value();
  derived.title_report = config.title_report;
  derived.desktop_notifications = config.desktop_notifications;
  if (config.command) derived.command = TRY(config.command->clone(arena));
  derived.abnormal_command_exit_runtime = config.abnormal_command_exit_runtime;
  derived.wait_after_command = config.wait_after_command;
  derived.confirm_close_surface = config.confirm_close_surface;
  derived.clipboard_read = config.clipboard_read;
  derived.clipboard_write = config.clipboard_write;
  derived.clipboard_paste_protection = config.clipboard_paste_protection;
  derived.clipboard_paste_bracketed_safe = config.clipboard_paste_bracketed_safe;
  derived.mouse_shift_capture = config.mouse_shift_capture;
  derived.mouse_scroll_multiplier = config.mouse_scroll_multiplier;
  derived.cursor_click_to_move = config.cursor_click_to_move;
  derived.mouse_hide_while_typing = config.mouse_hide_while_typing;
  derived.vt_kam_allowed = config.vt_kam_allowed;
  derived.selection_clear_on_typing = config.selection_clear_on_typing;
  derived.scroll_to_bottom_on_keystroke = config.scroll_to_bottom.has(config::ScrollToBottom::flag("keystroke"));
  derived.link_previews = config.link_previews;
  const std::span<const char32_t> word_chars = config.selection_word_chars.codepoints.items();
  const std::span<char32_t> word_chars_copy = TRY(arena.allocArray<char32_t>(word_chars.size()));
  std::ranges::copy(word_chars, word_chars_copy.begin());
  derived.selection_word_chars = word_chars_copy;
  const std::span<const config::KeyRemapSet::Mapping> remaps = config.key_remap.mappings();
  const std::span<config::KeyRemapSet::Mapping> remap_copy =
      TRY(arena.allocArray<config::KeyRemapSet::Mapping>(remaps.size()));
  std::ranges::copy(remaps, remap_copy.begin());
  derived.key_remap = {.mappings = remap_copy,
                       .left_mapped = config.key_remap.leftMapped(),
                       .right_mapped = config.key_remap.rightMapped()};
  derived.macos_option_as_alt = config.macos_option_as_alt;
  derived.font_size = config.font_size;
  derived.selection_clear_on_copy = config.selection_clear_on_copy;
  derived.macos_non_native_fullscreen = config.macos_non_native_fullscreen;
  derived.mouse_reporting = config.mouse_reporting;
  // Milliseconds to nanoseconds: 500 becomes 500,000,000. The value is widened before the
  // multiplication, as the product no longer fits 32 bits from 4295 ms up.
  derived.click_repeat_interval = std::uint64_t(config.click_repeat_interval) * 1'000'000;
  derived.middle_click_action = config.middle_click_action;
  derived.right_click_action = config.right_click_action;

  const std::span<const config::Link> configured = config.link.links.items();
  // Room for all links is taken at once, but none exists yet; derived.links stays empty until the
  // first is built.
  Link* const links = TRY(arena.allocArray<Link>(configured.size())).data();
  for (const config::Link& link : configured) {
    // Configured links are highlighted on hover with their modifiers held.
    new (links + derived.links.size()) Link{
        .regex = TRY(oni::Regex::compile(link.regex)),
        .highlight = {.mods = link.highlight_mods, .requires_mods = true},
        .action = LinkAction::open,
    };
    // A link is counted only once it is built. If the third pattern does not compile, TRY returns
    // while links holds two, and the destructor ends just those two.
    derived.links = {links, derived.links.size() + 1};
  }
  // Moving into the result leaves the local without an arena, so its destructor does not touch the
  // links it handed over.
  return derived;
}

// Ends this object and builds it again in place from the other. Assigning member by member would
// drop the old links without running their destructors. The self check matters, since otherwise
// the object would be moved from after its own destruction.
DerivedConfig& DerivedConfig::operator=(DerivedConfig&& other) noexcept {
  if (this != &other) {
    this->~DerivedConfig();
    new (this) DerivedConfig(std::move(other));
  }
  return *this;
}

// The body runs before arena_ is destroyed, so the links' memory is still there when their
// destructors run.
DerivedConfig::~DerivedConfig() {
  // A moved-from configuration has no arena and its links are another's.
  if (arena_) {
    for (Link& link : links) link.~Link();
  }
}

}  // namespace nimbrel::surface
