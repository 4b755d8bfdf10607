// The pretty form of the keybinding list: each binding composed on one row
// of the screen from styled pieces, then printed into the scrolling output.

#include <algorithm>
#include <array>
#include <memory>
#include <variant>

#include "base/Arena.h"
#include "base/Utf8.h"
#include "cli/ListKeybinds.h"
#include "tui/GraphemeWidth.h"
#include "tui/Window.h"

namespace nimbrel::cli::listKeybinds {

namespace {

using input::Mods;
using input::Binding::Action;
using input::Binding::Set;
using input::Binding::Trigger;
using tui::Color;
using tui::Segment;
using tui::Style;

// Ties a modifier bit to what is printed for it. `text` followed by the joiner must spell
// `measured`, or the actions column drifts from the printed triggers: "ctrl " and " + " make the 8
// columns of "ctrl  + ". Bits outside the table, such as caps lock, are neither printed nor
// counted.
struct Modifier {
  std::uint16_t bit;
  std::string_view text;      // printed, followed by the joiner
  std::string_view measured;  // its width with the joiner
  Style style;
};

// In the order they are printed.
constexpr std::array<Modifier, 4> modifiers = {{
    {Mods::super, "super", "super + ", {.fg = Color::index(1)}},
    {Mods::ctrl, "ctrl ", "ctrl  + ", {.fg = Color::index(2)}},
    {Mods::alt, "alt  ", "alt   + ", {.fg = Color::index(3)}},
    {Mods::shift, "shift", "shift + ", {.fg = Color::index(4)}},
}};

constexpr std::string_view joiner = " + ";
constexpr std::string_view arrow = "  >  ";
// Must match the columns of `arrow`: two spaces, ">" and two spaces.
constexpr unsigned arrow_width = 5;
constexpr Style table_style{.fg = Color::index(8)};
constexpr Style arrow_style{.fg = Color::index(6), .bold = true};
constexpr Style dim{.dim = true};
constexpr Style parameter_style{.fg = Color::index(5)};

// The key as the list shows it: a physical key by its name, a code point
// as its UTF-8 bytes (kept in `arena`), catch_all by that word.
Result<std::string_view> keyText(Allocator& arena, const Trigger::Key& key) noexcept {
  if (const auto* physical = std::get_if<input::Key>(&key)) return enumName(*physical);
  if (const auto* codepoint = std::get_if<char32_t>(&key)) {
    // The encoded bytes sit in a temporary, so their view has to be copied before this returns.
    return config::copyText(arena, unicode::encodeUtf8(*codepoint).view());
  }
  return std::string_view("catch_all");
}

// Has to count what printTriggers prints for one trigger: ctrl+shift+x is 8 + 8 + 1 = 17.
Result<unsigned> triggerWidth(Allocator& arena, const Trigger& trigger, tui::WidthMethod method) noexcept {
  unsigned width = 0;
  for (const Modifier& modifier : modifiers) {
    if ((trigger.mods.bits & modifier.bit) != 0) width += tui::gwidth(modifier.measured, method);
  }
  return width + tui::gwidth(TRY(keyText(arena, trigger.key)), method);
}

// Clamps instead of wrapping: a plain cast would turn 65540 into column 4.
std::uint16_t saturated(unsigned width) noexcept { return std::uint16_t(std::min(width, 65535u)); }

// The entry with `first` in front of its triggers.
Result<KeybindEntry> prefixed(Allocator& arena, const Trigger& first, const KeybindEntry& rest) noexcept {
  // The triggers are constructed in fresh storage while the actions stay shared with `rest`. For
  // a>b>c the recursion hands up [c], then [b, c], then [a, b, c].
  const std::span<Trigger> triggers = TRY(arena.allocArray<Trigger>(rest.triggers.size() + 1));
  std::uninitialized_copy_n(&first, 1, triggers.begin());
  std::uninitialized_copy(rest.triggers.begin(), rest.triggers.end(), triggers.begin() + 1);
  return KeybindEntry{rest.table, triggers, rest.actions};
}

// Prints one piece after the one before, on the entry's row.
class Line {
 public:
  Line(const tui::Window& window, std::uint16_t col) noexcept : window_(window), at_{.col = col} {}

  void piece(std::string_view text, Style style = {}) noexcept {
    const Segment segment{.text = text, .style = style};
    // Where this print ended is where the next piece starts.
    at_ = window_.print({&segment, 1}, {.row_offset = at_.row, .col_offset = at_.col});
  }

 private:
  const tui::Window& window_;
  tui::PrintResult at_;
};

Result<void> printTriggers(Allocator& arena, Line& line, std::span<const Trigger> triggers) noexcept {
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    if (i != 0) line.piece(arrow, arrow_style);
    for (const Modifier& modifier : modifiers) {
      if ((triggers[i].mods.bits & modifier.bit) == 0) continue;
      line.piece(modifier.text, modifier.style);
      line.piece(joiner);
    }
    line.piece(TRY(keyText(arena, triggers[i].key)));
  }
  return {};
}

// Each action's text split at its first ":" into its name, a dim colon and
// its parameter.
Result<void> printActions(Allocator& arena, Line& line, std::span<const Action> actions) noexcept {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (i != 0) line.piece(", ", dim);
    const std::string_view text = TRY(config::copyFormatted(arena, actions[i]));
    // Later colons stay inside the parameter. An action without one is printed whole in the
    // default style.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
      line.piece(text);
      continue;
    }
    line.piece(text.substr(0, colon));
    line.piece(":", dim);
    line.piece(text.substr(colon + 1), parameter_style);
  }
  return {};
}

}  // namespace

// A leaf or a chain gives one entry whose trigger span points at the key inside `set`, so the set
// must outlive the result unchanged. A leader recurses and puts its own trigger in front of each
// nested entry. `table` stays empty here; prettyPrint fills it in.
Result<Collected> collectBindings(Allocator& arena, const Set& set, tui::WidthMethod method) noexcept {
  Collected collected;
  unsigned widest = 0;
  for (const Set::Bindings::Entry& binding : set.bindings()) {
    const unsigned width = TRY(triggerWidth(arena, binding.key, method));
    const std::span<const Trigger> alone{&binding.key, 1};
    if (const auto* leaf = std::get_if<Set::Leaf>(&binding.value)) {
      TRY(collected.entries.append(arena, {std::nullopt, alone, {&leaf->action, 1}}));
      widest = std::max(widest, width);
    } else if (const auto* chain = std::get_if<Set::LeafChained>(&binding.value)) {
      TRY(collected.entries.append(arena, {std::nullopt, alone, chain->list()}));
      widest = std::max(widest, width);
    } else {
      const Collected nested = TRY(collectBindings(arena, *std::get<Set::Leader>(binding.value).set, method));
      for (const KeybindEntry& entry : nested.entries.items()) {
        TRY(collected.entries.append(arena, TRY(prefixed(arena, binding.key, entry))));
      }
      // ctrl+a>n measures 9 for the leader, 1 for the nested key and 5 for the arrow, 15 together.
      // Deeper arrows are already in the nested width.
      widest = std::max(widest, width + nested.widest + arrow_width);
    }
  }
  collected.widest = saturated(widest);
  return collected;
}

// Collects the root set and the tables into one list, sorts it, fixes one column for the actions,
// then draws and prints row by row. The arena must live until printOnTerminal returns: the rows
// point into it, and drawing adds key and action texts to it.
Result<std::uint8_t> prettyPrint(Allocator& allocator, const config::Keybinds& keybinds,
                                 TerminalSizeReader read_size) noexcept {
  config::Arena arena(allocator);
  constexpr tui::WidthMethod method = tui::WidthMethod::unicode;
  Collected all = TRY(collectBindings(arena, keybinds.set(), method));
  unsigned prefix_width = 0;
  for (const auto& [name, set, hash] : keybinds.tables()) {
    Collected table = TRY(collectBindings(arena, *set, method));
    for (KeybindEntry entry : table.entries.items()) {
      entry.table = name;
      TRY(all.entries.append(arena, entry));
    }
    all.widest = std::max(all.widest, table.widest);
    // The extra column is the "/" after the table's name.
    prefix_width = std::max(prefix_width, unsigned(tui::gwidth(name, method)) + 1);
  }
  // Taken after the last append, because growing the array may move its items.
  const std::span<KeybindEntry> entries = all.entries.items();
  // Entries that lessThan leaves unordered keep the order they were collected in.
  std::ranges::stable_sort(entries, lessThan);
  // The widest prefix and the widest triggers may come from different rows; their sum has room for
  // both. With "resize/" and ctrl+shift+x the column is 3 + 7 + 17 = 27.
  const std::uint16_t actions_col = saturated(3 + prefix_width + all.widest);

  const auto draw = [&](tui::Ui& ui, tui::FlushingWriter& writer, tui::Winsize size) -> Result<void> {
    TRY(ui.resize(allocator, writer, size));
    const tui::Window window = tui::Window::of(ui.screen);
    for (const KeybindEntry& entry : entries) {
      // Only what this line writes is printed.
      window.fill(tui::Cell{.default_ = true});
      Line line(window, 0);
      if (entry.table) {
        line.piece(*entry.table, table_style);
        line.piece("/", table_style);
      }
      TRY(printTriggers(arena, line, entry.triggers));
      // A second Line starts back on the first row at the shared column, wherever the triggers
      // ended.
      Line actions(window, actions_col);
      TRY(printActions(arena, actions, entry.actions));
      TRY(ui.prettyPrint(writer));
    }
    return {};
  };
  return printOnTerminal(allocator, read_size, draw);
}

}  // namespace nimbrel::cli::listKeybinds
