/*
 * Runs the theme browser: events change the ThemePreview, and each frame is drawn from it. preview
 * starts the reader, sets up the terminal and then repeats handleBatch, drawFrame and render until
 * should_quit. A key goes from handleEvent to handleKey, which picks the binding table of the
 * current mode; the effects in it reach state and terminal through a Context. current is a
 * position in filtered, whose elements are positions in themes, so effects that change the search
 * or the colour filter call filterThemes before they return.
 */
#include "cli/ThemeBrowser.h"

#include <array>
#include <span>

#include "base/Arena.h"
#include "cli/AutoThemeFile.h"
#include "tui/OscRequests.h"
#include "tui/Sequences.h"

namespace nimbrel::cli::listThemes {
namespace {

using tui::Key;

// Functional keys, as the kitty keyboard protocol numbers them.
namespace keys {
constexpr char32_t escape = 27;
constexpr char32_t enter = 13;
constexpr char32_t backspace = 127;
constexpr char32_t delete_ = 57349;
constexpr char32_t left = 57350;
constexpr char32_t right = 57351;
constexpr char32_t up = 57352;
constexpr char32_t down = 57353;
constexpr char32_t page_up = 57354;
constexpr char32_t page_down = 57355;
constexpr char32_t home = 57356;
constexpr char32_t end = 57357;
constexpr char32_t f1 = 57364;
constexpr char32_t kp_subtract = 57412;
constexpr char32_t kp_add = 57413;
constexpr char32_t kp_enter = 57414;
constexpr char32_t kp_up = 57419;
constexpr char32_t kp_down = 57420;
constexpr char32_t kp_page_up = 57421;
constexpr char32_t kp_page_down = 57422;
constexpr char32_t kp_home = 57423;
constexpr char32_t kp_end = 57424;
}  // namespace keys

constexpr std::int64_t page = 20;
constexpr std::string_view window_title = "\xF0\x9F\x8E\xA8 Nimbrel Theme Preview \xF0\x9F\x8E\xA8";
// The size is in bytes: two emoji of four bytes each and 23 of ASCII.
static_assert(window_title.size() == 31);

// Holds references only and is built anew in handleEvent for each event, so an effect must not
// keep it.
struct Context {
  ThemePreview& state;
  tui::Ui& ui;
  tui::FlushingWriter& writer;
};

using Effect = Result<void> (*)(Context&) noexcept;

// Keys (up to five, the rest 0) pressed with exactly `mods`.
struct Binding {
  std::array<char32_t, 5> keys;
  std::uint8_t mods;
  Effect effect;
};

bool fires(const Key& key, std::span<const char32_t> codepoints, std::uint8_t mods) noexcept {
  for (const char32_t codepoint : codepoints) {
    // The slots a binding leaves out are 0 and must not be compared with the key.
    if (codepoint != 0 && key.matches(codepoint, mods)) return true;
  }
  return false;
}

// Every binding that fires applies, in the table's order.
Result<bool> applyAll(std::span<const Binding> table, const Key& key, Context& context) noexcept {
  // Tells the search mode whether the key was a command or text to type.
  bool fired = false;
  for (const Binding& binding : table) {
    if (!fires(key, binding.keys, binding.mods)) continue;
    fired = true;
    TRY(binding.effect(context));
  }
  return fired;
}

// The mode is a template argument because a Binding holds a plain function pointer, which cannot
// carry a value of its own; move, showHex and copy do the same.
template <Mode mode>
Result<void> enter(Context& context) noexcept {
  context.state.mode = mode;
  return {};
}

Result<void> quit(Context& context) noexcept {
  context.state.should_quit = true;
  return {};
}

template <std::int64_t by>
Result<void> move(Context& context) noexcept {
  moveSelection(context.state, by);
  return {};
}

Result<void> toStart(Context& context) noexcept {
  context.state.current = 0;
  return {};
}

Result<void> toEnd(Context& context) noexcept {
  const std::size_t size = context.state.filtered.size();
  // Without the test, size - 1 would wrap to the largest size_t on an empty list.
  context.state.current = size == 0 ? 0 : size - 1;
  return {};
}

template <bool hex>
Result<void> showHex(Context& context) noexcept {
  context.state.hex = hex;
  return {};
}

Result<void> clearSearch(Context& context) noexcept {
  context.state.text_input.clearRetainingCapacity();
  context.state.search_offset = 0;
  return filterThemes(context.state);
}

template <std::string_view ThemeEntry::*field>
Result<void> copy(Context& context) noexcept {
  const ThemePreview& state = context.state;
  // On an empty list current names no element of filtered.
  if (state.filtered.empty()) return {};
  return tui::copyToClipboard(context.writer, state.allocator, state.themes[state.filtered[state.current]].*field);
}

Result<void> cycleFilter(Context& context) noexcept {
  ColorSchemeFilter& filter = context.state.color_filter;
  filter = filter == ColorSchemeFilter::all    ? ColorSchemeFilter::dark
           : filter == ColorSchemeFilter::dark ? ColorSchemeFilter::light
                                               : ColorSchemeFilter::all;
  return filterThemes(context.state);
}

Result<void> writeTheme(Context& context) noexcept {
  writeAutoThemeFile(context.state);
  return {};
}

// Modifiers tell bindings of one letter apart: h sets hex, Ctrl+H opens the help. Since every
// match applies, a new row must not share a key and modifiers with another unless both effects are
// wanted.
constexpr std::array<Binding, 17> list_bindings = {{
    {{'q', keys::escape}, 0, quit},
    {{'?', keys::f1}, 0, enter<Mode::help>},
    {{'h'}, Key::ctrl, enter<Mode::help>},
    {{'/'}, 0, enter<Mode::search>},
    {{keys::enter, keys::kp_enter}, 0, enter<Mode::save>},
    {{'x', '/'}, Key::ctrl, clearSearch},
    {{keys::home, keys::kp_home}, 0, toStart},
    {{keys::end, keys::kp_end}, 0, toEnd},
    {{'j', '+', keys::down, keys::kp_down, keys::kp_add}, 0, move<1>},
    {{keys::page_down, keys::kp_page_down}, 0, move<page>},
    {{'k', '-', keys::up, keys::kp_up, keys::kp_subtract}, 0, move<-1>},
    {{keys::page_up, keys::kp_page_up}, 0, move<-page>},
    {{'h', 'x'}, 0, showHex<true>},
    {{'d'}, 0, showHex<false>},
    {{'c'}, 0, copy<&ThemeEntry::theme>},
    {{'c'}, Key::shift, copy<&ThemeEntry::path>},
    {{'f'}, 0, cycleFilter},
}};

constexpr std::array<Binding, 3> help_bindings = {{
    {{'q'}, 0, quit},
    {{'?', keys::escape, keys::f1}, 0, enter<Mode::list>},
    {{'h'}, Key::ctrl, enter<Mode::list>},
}};

// There is no q here, since a letter that fires nothing goes on to editSearch and is typed. Escape
// and Enter keep the search text; Ctrl+X and Ctrl+/ clear it.
constexpr std::array<Binding, 2> search_bindings = {{
    {{keys::escape, keys::enter}, 0, enter<Mode::list>},
    {{'x', '/'}, Key::ctrl, clearSearch},
}};

// Only w writes the file; Escape and Enter go back to the list without writing.
constexpr std::array<Binding, 3> save_bindings = {{
    {{'q'}, 0, quit},
    {{keys::escape, keys::enter, keys::kp_enter}, 0, enter<Mode::list>},
    {{'w'}, 0, writeTheme},
}};

using Edit = void (tui::TextInput::*)() noexcept;

// Each key has its own modifiers here, unlike in Binding, as one edit may be bound to Left alone
// and to Ctrl+B.
struct EditBinding {
  std::array<std::pair<char32_t, std::uint8_t>, 2> keys;  // {0, 0}: none
  Edit edit;
};

constexpr std::array<EditBinding, 12> edit_bindings = {{
    {{{{keys::backspace, 0}}}, &tui::TextInput::deleteBeforeCursor},
    {{{{keys::delete_, 0}, {'d', Key::ctrl}}}, &tui::TextInput::deleteAfterCursor},
    {{{{keys::left, 0}, {'b', Key::ctrl}}}, &tui::TextInput::cursorLeft},
    {{{{keys::right, 0}, {'f', Key::ctrl}}}, &tui::TextInput::cursorRight},
    {{{{'a', Key::ctrl}, {keys::home, 0}}}, &tui::TextInput::moveToStart},
    {{{{'e', Key::ctrl}, {keys::end, 0}}}, &tui::TextInput::moveToEnd},
    {{{{'k', Key::ctrl}}}, &tui::TextInput::deleteToEnd},
    {{{{'u', Key::ctrl}}}, &tui::TextInput::deleteToStart},
    {{{{'b', Key::alt}, {keys::left, Key::alt}}}, &tui::TextInput::moveBackwardWordwise},
    {{{{'f', Key::alt}, {keys::right, Key::alt}}}, &tui::TextInput::moveForwardWordwise},
    {{{{'w', Key::ctrl}, {keys::backspace, Key::alt}}}, &tui::TextInput::deleteWordBefore},
    {{{{'d', Key::alt}}}, &tui::TextInput::deleteWordAfter},
}};

// The first edit the key names, else the key's text typed.
Result<void> editSearch(ThemePreview& state, const Key& key) noexcept {
  for (const EditBinding& binding : edit_bindings) {
    for (const auto& [codepoint, mods] : binding.keys) {
      if (codepoint != 0 && key.matches(codepoint, mods)) {
        (state.text_input.*binding.edit)();
        return {};
      }
    }
  }
  if (!key.text.empty()) return state.text_input.insertSliceAtCursor(key.text.view());
  return {};
}

Result<void> handleKey(Context& context, const Key& key) noexcept {
  ThemePreview& state = context.state;
  // Tested before the mode, so Ctrl+C quits from each of them. There is no return: the mode's
  // table still gets the key, and preview sees the flag once the frame has been drawn.
  if (key.matches('c', Key::ctrl)) state.should_quit = true;
  switch (state.mode) {
    case Mode::list:
      TRY(applyAll(list_bindings, key, context));
      return {};
    case Mode::help:
      TRY(applyAll(help_bindings, key, context));
      return {};
    case Mode::search:
      if (TRY(applyAll(search_bindings, key, context))) return {};
      TRY(editSearch(state, key));
      // Runs after cursor movements too, as editSearch does not report whether the text changed.
      return filterThemes(state);
    case Mode::save:
      TRY(applyAll(save_bindings, key, context));
      return {};
  }
  return {};
}

// Whatever ended the run, the reader stops before the state it posts into
// is gone.
struct StopReader {
  tui::Loop<BrowserEvent>& loop;
  ~StopReader() { loop.stop(); }
};

Result<void> startUp(ThemePreview& state, tui::Tty& tty, tui::Ui& ui) noexcept {
  TRY(tui::sequences::alternateScreenOn(tty.writer));
  TRY(tty.writer.flush());
  // Set only after the switch has been written and flushed, so that a failure before this leaves
  // the flag as it was.
  ui.state.alt_screen = true;
  TRY(tui::setTitle(tty.writer, window_title));
  TRY(ui.queryTerminal(tty.writer, state.environment));
  TRY(ui.setMouseMode(tty.writer, true));
  return {};
}

}  // namespace

Result<void> handleEvent(ThemePreview& state, const BrowserEvent& event, tui::Ui& ui,
                         tui::FlushingWriter& writer) noexcept {
  Context context{state, ui, writer};
  // Keys are handled in full here. Mouse and colour scheme are only stored in the state, and a new
  // size is passed to the interface at once.
  if (const auto* key = std::get_if<tui::KeyPress>(&event)) return handleKey(context, key->key);
  if (const auto* mouse = std::get_if<tui::Mouse>(&event)) state.mouse = *mouse;
  if (const auto* scheme = std::get_if<tui::ColorScheme>(&event)) state.color_scheme = *scheme;
  if (const auto* size = std::get_if<tui::Winsize>(&event)) return ui.resize(state.allocator, writer, *size);
  return {};
}

Result<void> handleBatch(ThemePreview& state, tui::EventQueue<BrowserEvent>& queue, tui::Ui& ui,
                         tui::FlushingWriter& writer) noexcept {
  // pop supplies the first event and tryPop empties the queue after it, so ten key presses waiting
  // there cost one frame, not ten. An error ends the batch and leaves the rest queued.
  TRY(handleEvent(state, queue.pop(), ui, writer));
  while (const std::optional<BrowserEvent> event = queue.tryPop()) TRY(handleEvent(state, *event, ui, writer));
  return {};
}

Result<void> preview(ThemePreview& state, tui::Tty& tty, tui::Ui& ui, tui::Loop<BrowserEvent>& loop,
                     tui::InputParser& parser) noexcept {
  // Locals are destroyed in reverse order: the reader stops first, then the registration goes,
  // whose callback was given a pointer to loop.
  const tui::WinsizeRegistration registration =
      TRY(tui::Tty::notifyWinsize({&loop, &tui::Loop<BrowserEvent>::winsizeCallback}));
  // Declared before the start, so that stop also runs when start or startUp fails.
  const StopReader stop_reader{loop};
  TRY(loop.start(tui::theme_browser_events, parser, state.allocator));
  TRY(startUp(state, tty, ui));
  // Looked at only after startUp has queried the terminal.
  if (loop.state.caps.color_scheme_updates) TRY(ui.subscribeToColorSchemeUpdates(tty.writer));

  while (!state.should_quit) {
    // Fresh for each pass and declared outside drawFrame, so that what the frame allocates lasts
    // until render is done and is then released.
    config::Arena arena(state.allocator);
    TRY(handleBatch(state, loop.queue, ui, tty.writer));
    TRY(drawFrame(state, ui.screen, arena));
    TRY(ui.render(tty.writer));
  }
  return {};
}

}  // namespace nimbrel::cli::listThemes
