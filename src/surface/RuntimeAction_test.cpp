/*
 * Converts a table of actions to their C records and compares each with a payload written by hand
 * through the C members. Both sides start from zeroed bytes and are compared as raw memory, so a
 * value in the wrong member, a stray byte outside the active one or a wrong width shows up.
 * Pointers are compared as addresses, which also proves that texts are passed on and not copied;
 * the key table's name is the exception. A set of the tags seen makes sure that the table leaves
 * none out.
 */
#include "surface/RuntimeAction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string_view>

namespace nimbrel::surface {
namespace {

using Tag = RuntimeActionTag;
using input::Key;
using input::Mods;
using input::Binding::Trigger;
using Progress = terminal::osc::ConemuProgressReport;

// These texts have static storage because the table's actions keep only views of them. They come
// from literals, so a NUL follows the last byte, as the records that carry a pointer alone
// require.
constexpr std::string_view title = "a title";
constexpr std::string_view body = "its body";
// Also used in part: the link case passes its first five bytes with the length 5, which shows that
// such a record needs no NUL at the end of the text.
constexpr std::string_view url = "https://example.org/x";

nimbrel_action_u zeroed() {
  nimbrel_action_u payload;
  // Clears the whole union and not just one member, so that bytes no case writes have a known
  // value when memory is compared.
  std::memset(&payload, 0, sizeof payload);
  return payload;
}

// Field by field, so that padding stays zero as in the record.
void keySequence(nimbrel_action_u& p, nimbrel_input_trigger_tag_e kind, std::uint32_t key, std::uint16_t mods) {
  // Tells a trigger from the end of a sequence, whose record is zero throughout; the catch-all
  // trigger has key 0 and no modifiers, yet still needs this flag.
  p.key_sequence.active = true;
  p.key_sequence.trigger.tag = kind;
  // Holds a physical key's number, a code point or 0, depending on the kind. The code point case
  // starts from 0xFFE00061 and expects 0x61 here, since the conversion drops the bits above the
  // lowest 21.
  p.key_sequence.trigger.key = key;
  p.key_sequence.trigger.mods = mods;
}

// The percentage is the signed byte expected after conversion, not the input: 100 for a reported
// 150, and -1 when the report had none.
void progress(nimbrel_action_u& p, nimbrel_action_progress_report_state_e state, std::int8_t percentage) {
  p.progress_report.state = state;
  p.progress_report.progress = percentage;
}

// Takes the exit code in 16 signed bits, as the table expects both 255 and -1 and the two must not
// meet in one value.
void commandFinished(nimbrel_action_u& p, std::int16_t exit_code, std::uint64_t duration) {
  p.command_finished.exit_code = exit_code;
  p.command_finished.duration = duration;
}

// One conversion to check. The action is the input; the tag and the payload function describe the
// record it should give. The payload function may be left out, and then a union of zero bytes is
// expected. That suits actions without payload, and also payloads whose converted value is zero,
// such as search index 0, the end of a key sequence or a link that was left.
struct Case {
  // Only printed with a failure, next to the tag's name, to tell apart several cases of one tag.
  const char* reason;
  // Built when the table is, and holding views rather than copies, so a case may only refer to
  // text that lives as long as the table.
  RuntimeAction action;
  nimbrel_action_tag_e tag;
  // Fills the expected payload through the C members, on zero bytes.
  std::function<void(nimbrel_action_u&)> payload = [](nimbrel_action_u&) {};
};

// An address to recognise, never one to read through: the conversion hands the pointer on as a
// handle without looking at the configuration. It stands above the table because the table's
// initializers use it.
const config::Config* const some_config = reinterpret_cast<const config::Config*>(std::uintptr_t(0x5000));

// Every tag at least once, with the conversions of optional values, strings,
// reordered records and key sequences.
const Case cases[] = {
    {"no payload", RuntimeAction::make<Tag::quit>(), NIMBREL_ACTION_QUIT},
    {"no payload", RuntimeAction::make<Tag::new_window>(), NIMBREL_ACTION_NEW_WINDOW},
    {"no payload", RuntimeAction::make<Tag::new_tab>(), NIMBREL_ACTION_NEW_TAB},
    {"widened enumeration", RuntimeAction::make<Tag::close_tab>(input::Binding::CloseTabMode::right),
     NIMBREL_ACTION_CLOSE_TAB, [](auto& p) { p.close_tab = NIMBREL_CLOSE_TAB_RIGHT; }},
    {"value", RuntimeAction::make<Tag::new_split>(NIMBREL_SPLIT_UP), NIMBREL_ACTION_NEW_SPLIT,
     [](auto& p) { p.new_split = NIMBREL_SPLIT_UP; }},
    {"no payload", RuntimeAction::make<Tag::close_all_windows>(), NIMBREL_ACTION_CLOSE_ALL_WINDOWS},
    {"no payload", RuntimeAction::make<Tag::toggle_maximize>(), NIMBREL_ACTION_TOGGLE_MAXIMIZE},
    {"configured mode", RuntimeAction::make<Tag::toggle_fullscreen>(config::MacosNonNativeFullscreen::visible_menu),
     NIMBREL_ACTION_TOGGLE_FULLSCREEN, [](auto& p) { p.toggle_fullscreen = NIMBREL_FULLSCREEN_NON_NATIVE_VISIBLE_MENU; }},
    {"no payload", RuntimeAction::make<Tag::toggle_tab_overview>(), NIMBREL_ACTION_TOGGLE_TAB_OVERVIEW},
    {"no payload", RuntimeAction::make<Tag::toggle_window_decorations>(), NIMBREL_ACTION_TOGGLE_WINDOW_DECORATIONS},
    {"no payload", RuntimeAction::make<Tag::toggle_quick_terminal>(), NIMBREL_ACTION_TOGGLE_QUICK_TERMINAL},
    {"no payload", RuntimeAction::make<Tag::toggle_command_palette>(), NIMBREL_ACTION_TOGGLE_COMMAND_PALETTE},
    {"no payload", RuntimeAction::make<Tag::toggle_visibility>(), NIMBREL_ACTION_TOGGLE_VISIBILITY},
    {"no payload", RuntimeAction::make<Tag::toggle_background_opacity>(), NIMBREL_ACTION_TOGGLE_BACKGROUND_OPACITY},
    {"signed 64 bits", RuntimeAction::make<Tag::move_tab>(-3), NIMBREL_ACTION_MOVE_TAB,
     [](auto& p) { p.move_tab.amount = -3; }},
    {"named tab", RuntimeAction::make<Tag::goto_tab>(GotoTab::last), NIMBREL_ACTION_GOTO_TAB,
     [](auto& p) { p.goto_tab = NIMBREL_GOTO_TAB_LAST; }},
    {"tab index", RuntimeAction::make<Tag::goto_tab>(GotoTab(7)), NIMBREL_ACTION_GOTO_TAB,
     [](auto& p) { p.goto_tab = 7; }},
    {"binding's direction", RuntimeAction::make<Tag::goto_split>(input::Binding::SplitFocusDirection::down),
     NIMBREL_ACTION_GOTO_SPLIT, [](auto& p) { p.goto_split = NIMBREL_GOTO_SPLIT_DOWN; }},
    {"previous or next", RuntimeAction::make<Tag::goto_window>(input::Binding::Navigate::next),
     NIMBREL_ACTION_GOTO_WINDOW, [](auto& p) { p.goto_window = NIMBREL_GOTO_WINDOW_NEXT; }},
    {"amount low, direction high",
     RuntimeAction::make<Tag::resize_split>({input::Binding::SplitResizeDirection::left, 10}),
     NIMBREL_ACTION_RESIZE_SPLIT, [](auto& p) {
       // Set by name, since the action above is written direction first, {left, 10}, while the C
       // record keeps its own order.
       p.resize_split.amount = 10;
       p.resize_split.direction = NIMBREL_RESIZE_SPLIT_LEFT;
     }},
    {"no payload", RuntimeAction::make<Tag::equalize_splits>(), NIMBREL_ACTION_EQUALIZE_SPLITS},
    {"no payload", RuntimeAction::make<Tag::toggle_split_zoom>(), NIMBREL_ACTION_TOGGLE_SPLIT_ZOOM},
    {"no payload", RuntimeAction::make<Tag::present_terminal>(), NIMBREL_ACTION_PRESENT_TERMINAL},
    {"16 bytes unchanged",
     RuntimeAction::make<Tag::reserved_22>({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}),
     NIMBREL_ACTION_RESERVED_22,
     [](auto& p) { p.reserved_22 = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}; }},
    {"no payload", RuntimeAction::make<Tag::reset_window_size>(), NIMBREL_ACTION_RESET_WINDOW_SIZE},
    {"width, height", RuntimeAction::make<Tag::initial_size>({640, 480}), NIMBREL_ACTION_INITIAL_SIZE,
     [](auto& p) { p.initial_size = {640, 480}; }},
    {"width, height", RuntimeAction::make<Tag::cell_size>({9, 18}), NIMBREL_ACTION_CELL_SIZE,
     [](auto& p) { p.cell_size = {9, 18}; }},
    {"record whole", RuntimeAction::make<Tag::scrollbar>({1000, 950, 50}), NIMBREL_ACTION_SCROLLBAR,
     [](auto& p) { p.scrollbar = {1000, 950, 50}; }},
    {"no payload", RuntimeAction::make<Tag::redraw_surface>(), NIMBREL_ACTION_REDRAW_SURFACE},
    {"binding's mode", RuntimeAction::make<Tag::inspector>(input::Binding::InspectorMode::hide),
     NIMBREL_ACTION_INSPECTOR, [](auto& p) { p.inspector = NIMBREL_INSPECTOR_HIDE; }},
    {"no payload", RuntimeAction::make<Tag::show_gtk_inspector>(), NIMBREL_ACTION_SHOW_GTK_INSPECTOR},
    {"no payload", RuntimeAction::make<Tag::redraw_inspector>(), NIMBREL_ACTION_REDRAW_INSPECTOR},
    {"title pointer, body pointer", RuntimeAction::make<Tag::desktop_notification>({title, body}),
     NIMBREL_ACTION_DESKTOP_NOTIFICATION, [](auto& p) { p.desktop_notification = {title.data(), body.data()}; }},
    {"pointer alone", RuntimeAction::make<Tag::set_title>(title), NIMBREL_ACTION_SET_TITLE,
     [](auto& p) { p.set_title.title = title.data(); }},
    {"pointer alone", RuntimeAction::make<Tag::set_tab_title>(title), NIMBREL_ACTION_SET_TAB_TITLE,
     [](auto& p) { p.set_tab_title.title = title.data(); }},
    {"value", RuntimeAction::make<Tag::prompt_title>(NIMBREL_PROMPT_TITLE_TAB), NIMBREL_ACTION_PROMPT_TITLE,
     [](auto& p) { p.prompt_title = NIMBREL_PROMPT_TITLE_TAB; }},
    {"pointer alone", RuntimeAction::make<Tag::pwd>(body), NIMBREL_ACTION_PWD,
     [](auto& p) { p.pwd.pwd = body.data(); }},
    {"shape number", RuntimeAction::make<Tag::mouse_shape>(terminal::MouseShape::not_allowed),
     NIMBREL_ACTION_MOUSE_SHAPE, [](auto& p) { p.mouse_shape = NIMBREL_MOUSE_SHAPE_NOT_ALLOWED; }},
    {"value", RuntimeAction::make<Tag::mouse_visibility>(NIMBREL_MOUSE_HIDDEN), NIMBREL_ACTION_MOUSE_VISIBILITY,
     [](auto& p) { p.mouse_visibility = NIMBREL_MOUSE_HIDDEN; }},
    {"pointer and length", RuntimeAction::make<Tag::mouse_over_link>(url.substr(0, 5)),
     NIMBREL_ACTION_MOUSE_OVER_LINK, [](auto& p) { p.mouse_over_link = {url.data(), 5}; }},
    {"left the link: length 0", RuntimeAction::make<Tag::mouse_over_link>({}), NIMBREL_ACTION_MOUSE_OVER_LINK},
    {"value", RuntimeAction::make<Tag::renderer_health>(NIMBREL_RENDERER_UNHEALTHY), NIMBREL_ACTION_RENDERER_HEALTH,
     [](auto& p) { p.renderer_health = NIMBREL_RENDERER_UNHEALTHY; }},
    {"no payload", RuntimeAction::make<Tag::open_config>(), NIMBREL_ACTION_OPEN_CONFIG},
    {"start is 0", RuntimeAction::make<Tag::quit_timer>(NIMBREL_QUIT_TIMER_START), NIMBREL_ACTION_QUIT_TIMER},
    {"value", RuntimeAction::make<Tag::float_window>(NIMBREL_FLOAT_WINDOW_TOGGLE), NIMBREL_ACTION_FLOAT_WINDOW,
     [](auto& p) { p.float_window = NIMBREL_FLOAT_WINDOW_TOGGLE; }},
    {"value", RuntimeAction::make<Tag::secure_input>(NIMBREL_SECURE_INPUT_OFF), NIMBREL_ACTION_SECURE_INPUT,
     [](auto& p) { p.secure_input = NIMBREL_SECURE_INPUT_OFF; }},
    {"sequence ended: all zero", RuntimeAction::make<Tag::key_sequence>(std::nullopt), NIMBREL_ACTION_KEY_SEQUENCE},
    {"code point kept to 21 bits",
     RuntimeAction::make<Tag::key_sequence>(Trigger{char32_t(0xFFE00061), {Mods::ctrl | Mods::shift}}),
     NIMBREL_ACTION_KEY_SEQUENCE,
     [](auto& p) { keySequence(p, NIMBREL_TRIGGER_UNICODE, 0x61, Mods::ctrl | Mods::shift); }},
    {"physical key", RuntimeAction::make<Tag::key_sequence>(Trigger{Key::escape, {Mods::alt}}),
     NIMBREL_ACTION_KEY_SEQUENCE,
     [](auto& p) { keySequence(p, NIMBREL_TRIGGER_PHYSICAL, 120, Mods::alt); }},
    {"any key", RuntimeAction::make<Tag::key_sequence>(Trigger{Trigger::CatchAll{}, {}}), NIMBREL_ACTION_KEY_SEQUENCE,
     [](auto& p) { keySequence(p, NIMBREL_TRIGGER_CATCH_ALL, 0, 0); }},
    {"kind first, then name", RuntimeAction::make<Tag::key_table>({"vim", KeyTable::Kind::activate}),
     NIMBREL_ACTION_KEY_TABLE, [](auto& p) { p.key_table.len = 3; }},
    {"deactivate all", RuntimeAction::make<Tag::key_table>({{}, KeyTable::Kind::deactivate_all}),
     NIMBREL_ACTION_KEY_TABLE, [](auto& p) { p.key_table.kind = NIMBREL_KEY_TABLE_DEACTIVATE_ALL; }},
    {"kind, then colour", RuntimeAction::make<Tag::color_change>({NIMBREL_COLOR_KIND_CURSOR, 1, 2, 3}),
     NIMBREL_ACTION_COLOR_CHANGE, [](auto& p) {
       // The number is spelled out although the action was made with the C constant, so
       // renumbering that constant fails here instead of changing both sides together.
       p.color_change.kind = -3;
       p.color_change.r = 1;
       p.color_change.g = 2;
       p.color_change.b = 3;
     }},
    {"soft flag", RuntimeAction::make<Tag::reload_config>({true}), NIMBREL_ACTION_RELOAD_CONFIG,
     [](auto& p) { p.reload_config.soft = true; }},
    {"configuration pointer", RuntimeAction::make<Tag::config_change>(some_config), NIMBREL_ACTION_CONFIG_CHANGE,
     [](auto& p) { p.config_change.config = reinterpret_cast<nimbrel_config_t>(std::uintptr_t(0x5000)); }},
    {"no payload", RuntimeAction::make<Tag::close_window>(), NIMBREL_ACTION_CLOSE_WINDOW},
    {"no payload", RuntimeAction::make<Tag::ring_bell>(), NIMBREL_ACTION_RING_BELL},
    {"no payload", RuntimeAction::make<Tag::undo>(), NIMBREL_ACTION_UNDO},
    {"no payload", RuntimeAction::make<Tag::redo>(), NIMBREL_ACTION_REDO},
    {"no payload", RuntimeAction::make<Tag::check_for_updates>(), NIMBREL_ACTION_CHECK_FOR_UPDATES},
    {"kind first, then URL", RuntimeAction::make<Tag::open_url>({url, OpenUrl::Kind::html}), NIMBREL_ACTION_OPEN_URL,
     [](auto& p) {
       // Kind, pointer and length are all set because the comparison covers the three; the pointer
       // must be the very address given to the action.
       p.open_url.kind = NIMBREL_OPEN_URL_KIND_HTML;
       p.open_url.url = url.data();
       p.open_url.len = url.size();
     }},
    {"record whole", RuntimeAction::make<Tag::show_child_exited>({127, 1500}), NIMBREL_ACTION_SHOW_CHILD_EXITED,
     [](auto& p) {
       // Both values differ from zero and from each other, so a record with its two fields swapped
       // would not compare equal.
       p.show_child_exited.exit_code = 127;
       p.show_child_exited.runtime_ms = 1500;
     }},
    {"percentage held to 100", RuntimeAction::make<Tag::progress_report>({Progress::State::set, 150}),
     NIMBREL_ACTION_PROGRESS_REPORT, [](auto& p) { progress(p, NIMBREL_PROGRESS_STATE_SET, 100); }},
    {"no percentage: -1", RuntimeAction::make<Tag::progress_report>({Progress::State::pause, std::nullopt}),
     NIMBREL_ACTION_PROGRESS_REPORT, [](auto& p) { progress(p, NIMBREL_PROGRESS_STATE_PAUSE, -1); }},
    {"percentage as it is", RuntimeAction::make<Tag::progress_report>({Progress::State::error, 42}),
     NIMBREL_ACTION_PROGRESS_REPORT, [](auto& p) { progress(p, NIMBREL_PROGRESS_STATE_ERROR, 42); }},
    {"no payload", RuntimeAction::make<Tag::show_on_screen_keyboard>(), NIMBREL_ACTION_SHOW_ON_SCREEN_KEYBOARD},
    {"unknown exit code: -1", RuntimeAction::make<Tag::command_finished>({std::nullopt, 5}),
     NIMBREL_ACTION_COMMAND_FINISHED, [](auto& p) { commandFinished(p, -1, 5); }},
    {"exit code 255 stays 255", RuntimeAction::make<Tag::command_finished>({255, 1'000'000'000}),
     NIMBREL_ACTION_COMMAND_FINISHED, [](auto& p) { commandFinished(p, 255, 1'000'000'000); }},
    {"pointer alone", RuntimeAction::make<Tag::start_search>(title), NIMBREL_ACTION_START_SEARCH,
     [](auto& p) { p.start_search.needle = title.data(); }},
    {"no payload", RuntimeAction::make<Tag::end_search>(), NIMBREL_ACTION_END_SEARCH},
    {"unknown total: -1", RuntimeAction::make<Tag::search_total>(std::nullopt), NIMBREL_ACTION_SEARCH_TOTAL,
     [](auto& p) { p.search_total.total = -1; }},
    {"total", RuntimeAction::make<Tag::search_total>(12), NIMBREL_ACTION_SEARCH_TOTAL,
     [](auto& p) { p.search_total.total = 12; }},
    {"nothing selected: -1", RuntimeAction::make<Tag::search_selected>(std::nullopt), NIMBREL_ACTION_SEARCH_SELECTED,
     [](auto& p) { p.search_selected.selected = -1; }},
    {"index 0", RuntimeAction::make<Tag::search_selected>(0), NIMBREL_ACTION_SEARCH_SELECTED},
    {"value", RuntimeAction::make<Tag::readonly>(NIMBREL_READONLY_ON), NIMBREL_ACTION_READONLY,
     [](auto& p) { p.readonly = NIMBREL_READONLY_ON; }},
    {"no payload", RuntimeAction::make<Tag::copy_title_to_clipboard>(), NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD},
};

// Runs the whole table in one test. The checks inside the loop do not abort it, so a single run
// reports all the conversions that differ, each with its trace.
TEST(RuntimeAction, EveryTagConvertsToItsCRecord) {
  std::set<Tag> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << input::enumName(c.action.tag()) << ": " << c.reason);
    // Recorded as a set, so that the four key sequence cases, for instance, count as one tag.
    covered.insert(c.action.tag());
    const nimbrel_action_s record = c.action.toC();
    EXPECT_EQ(record.tag, c.tag);
    // Made afresh for each case; a union reused from the previous one would still hold that case's
    // bytes.
    nimbrel_action_u expected = zeroed();
    // Called after the zeroing, on which it builds: it writes just the members that are not zero.
    c.payload(expected);
    // The activate case names its table with a literal of its own, whose address the expected side
    // cannot know, since equal literals need not share one. Its text is therefore compared
    // instead. The deactivate-all case has no name, so its null pointer can go through the plain
    // comparison.
    if (c.action.tag() == Tag::key_table && record.action.key_table.kind == NIMBREL_KEY_TABLE_ACTIVATE) {
      // The name is the caller's text.
      EXPECT_EQ(std::string_view(record.action.key_table.name, record.action.key_table.len), "vim");
      // Taken over from the record once the text has been checked, so that the comparison below
      // passes on the pointer and still tests the length and the kind. The expected kind was left
      // at zero, which is the number of activate.
      expected.key_table.name = record.action.key_table.name;
    }
    // Covers the full size of the union, not only the member in use, so padding and the bytes of
    // longer members must be zero too, as toC promises.
    EXPECT_EQ(std::memcmp(&record.action, &expected, sizeof expected), 0);
  }
  // The number of tags in the action list. A new action needs a case above as well as a higher
  // number here; raising the number alone fails, because the set holds only tags the table has
  // used.
  EXPECT_EQ(covered.size(), 65u);
}

}  // namespace
}  // namespace nimbrel::surface
