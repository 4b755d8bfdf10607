/*
 * Turns a core action into the C record the application's callback receives. The record is zeroed,
 * given its tag, and then filled by the `put` overload that fits both the core payload and the
 * union member named after the tag. Enumerations cross as plain numbers, which the compile-time
 * assertions tie to the C constants. Texts and configurations cross as pointers to the caller's
 * data, so these must outlive the use of the record.
 */
#include "surface/RuntimeAction.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "surface/SameNumbers.h"

namespace nimbrel::surface {

namespace {

using input::Binding::CloseTabMode;
using input::Binding::InspectorMode;
using input::Binding::Navigate;
using input::Binding::SplitFocusDirection;
using input::Binding::SplitResize;
using input::Binding::SplitResizeDirection;

// Enumerations the C form numbers as the core does.
static_assert(sameNumbers(
    std::pair(NIMBREL_CLOSE_TAB_THIS, CloseTabMode::this_), std::pair(NIMBREL_CLOSE_TAB_OTHER, CloseTabMode::other),
    std::pair(NIMBREL_CLOSE_TAB_RIGHT, CloseTabMode::right)));
// The configuration names these by the answer to "non-native?", so `false_` has to be the number
// of the native mode.
static_assert(sameNumbers(
    std::pair(NIMBREL_FULLSCREEN_NATIVE, config::MacosNonNativeFullscreen::false_),
    std::pair(NIMBREL_FULLSCREEN_NON_NATIVE, config::MacosNonNativeFullscreen::true_),
    std::pair(NIMBREL_FULLSCREEN_NON_NATIVE_VISIBLE_MENU, config::MacosNonNativeFullscreen::visible_menu),
    std::pair(NIMBREL_FULLSCREEN_NON_NATIVE_PADDED_NOTCH, config::MacosNonNativeFullscreen::padded_notch)));
static_assert(sameNumbers(
    std::pair(NIMBREL_GOTO_SPLIT_PREVIOUS, SplitFocusDirection::previous),
    std::pair(NIMBREL_GOTO_SPLIT_NEXT, SplitFocusDirection::next),
    std::pair(NIMBREL_GOTO_SPLIT_UP, SplitFocusDirection::up),
    std::pair(NIMBREL_GOTO_SPLIT_LEFT, SplitFocusDirection::left),
    std::pair(NIMBREL_GOTO_SPLIT_DOWN, SplitFocusDirection::down),
    std::pair(NIMBREL_GOTO_SPLIT_RIGHT, SplitFocusDirection::right)));
static_assert(sameNumbers(
    std::pair(NIMBREL_GOTO_WINDOW_PREVIOUS, Navigate::previous), std::pair(NIMBREL_GOTO_WINDOW_NEXT, Navigate::next)));
static_assert(sameNumbers(
    std::pair(NIMBREL_RESIZE_SPLIT_UP, SplitResizeDirection::up),
    std::pair(NIMBREL_RESIZE_SPLIT_DOWN, SplitResizeDirection::down),
    std::pair(NIMBREL_RESIZE_SPLIT_LEFT, SplitResizeDirection::left),
    std::pair(NIMBREL_RESIZE_SPLIT_RIGHT, SplitResizeDirection::right)));
static_assert(sameNumbers(
    std::pair(NIMBREL_INSPECTOR_TOGGLE, InspectorMode::toggle), std::pair(NIMBREL_INSPECTOR_SHOW, InspectorMode::show),
    std::pair(NIMBREL_INSPECTOR_HIDE, InspectorMode::hide)));
static_assert(sameNumbers(
    std::pair(NIMBREL_MOUSE_SHAPE_DEFAULT, terminal::MouseShape::default_),
    std::pair(NIMBREL_MOUSE_SHAPE_TEXT, terminal::MouseShape::text),
    std::pair(NIMBREL_MOUSE_SHAPE_ZOOM_OUT, terminal::MouseShape::zoom_out)));

using ProgressState = terminal::osc::ConemuProgressReport::State;
static_assert(sameNumbers(
    std::pair(NIMBREL_PROGRESS_STATE_REMOVE, ProgressState::remove),
    std::pair(NIMBREL_PROGRESS_STATE_SET, ProgressState::set),
    std::pair(NIMBREL_PROGRESS_STATE_ERROR, ProgressState::error),
    std::pair(NIMBREL_PROGRESS_STATE_INDETERMINATE, ProgressState::indeterminate),
    std::pair(NIMBREL_PROGRESS_STATE_PAUSE, ProgressState::pause)));
static_assert(sameNumbers(std::pair(NIMBREL_KEY_TABLE_ACTIVATE, KeyTable::Kind::activate),
                          std::pair(NIMBREL_KEY_TABLE_DEACTIVATE, KeyTable::Kind::deactivate),
                          std::pair(NIMBREL_KEY_TABLE_DEACTIVATE_ALL, KeyTable::Kind::deactivate_all)));
static_assert(sameNumbers(std::pair(NIMBREL_OPEN_URL_KIND_UNKNOWN, OpenUrl::Kind::unknown),
                          std::pair(NIMBREL_OPEN_URL_KIND_TEXT, OpenUrl::Kind::text),
                          std::pair(NIMBREL_OPEN_URL_KIND_HTML, OpenUrl::Kind::html)));
// triggerToC writes the index of the variant's alternative straight into the record, so reordering
// the alternatives would change the kind the application sees.
static_assert(sameNumbers(std::pair(NIMBREL_TRIGGER_PHYSICAL, 0), std::pair(NIMBREL_TRIGGER_UNICODE, 1),
                          std::pair(NIMBREL_TRIGGER_CATCH_ALL, 2)),
              "the C kind of a trigger is the index of its key");

// One overload per payload type and its C member: the conversions.

// Values the C form holds as they are.
template <class T>
  requires std::is_trivially_copyable_v<T>
void put(const T& value, T& out) noexcept {
  // Chosen only when the core and C types are the same, since both arguments deduce one T; a
  // differing pair needs an overload of its own.
  out = value;
}

// The C records hold enumerations as 32-bit numbers.
template <class Core>
  requires std::is_enum_v<Core>
void put(Core value, std::int32_t& out) noexcept {
  // A bare cast with no mapping: it is right only while both sides number their values alike.
  out = std::int32_t(std::to_underlying(value));
}

void put(std::int64_t amount, nimbrel_action_move_tab_s& out) noexcept { out.amount = amount; }

// The named tabs are negative, which leaves 0 and up for tab indexes: GotoTab(7) goes out as 7 and
// `last` as -3.
void put(GotoTab value, std::int32_t& out) noexcept { out = std::to_underlying(value); }

// Copied by member name, because the core and C records order their fields differently.
void put(const input::Binding::SplitResize& value, nimbrel_action_resize_split_s& out) noexcept {
  out.amount = value.amount;
  put(value.direction, out.direction);
}

// No length goes along, so the view must end at its NUL; a slice of a longer text would show the
// application the rest as well. The same core type serves four records, and the type of `out`
// picks the overload.
void put(TerminatedText text, nimbrel_action_set_title_s& out) noexcept { out.title = text.data(); }
void put(TerminatedText text, nimbrel_action_set_tab_title_s& out) noexcept { out.title = text.data(); }
void put(TerminatedText text, nimbrel_action_pwd_s& out) noexcept { out.pwd = text.data(); }
void put(TerminatedText text, nimbrel_action_start_search_s& out) noexcept { out.needle = text.data(); }

void put(const DesktopNotification& value, nimbrel_action_desktop_notification_s& out) noexcept {
  out.title = value.title.data();
  out.body = value.body.data();
}

// Here the length is passed, so a part of a longer text is fine. An empty default view gives a
// null pointer and 0, which means the pointer left the link.
void put(std::string_view url, nimbrel_action_mouse_over_link_s& out) noexcept {
  out.url = url.data();
  out.len = url.size();
}

void put(const KeySequence& trigger, nimbrel_action_key_sequence_s& out) noexcept {
  // Returning without writing relies on toC having zeroed the record, which leaves `active` false.
  if (!trigger) return;  // the end: all zero
  out.active = true;
  out.trigger = triggerToC(*trigger);
}

void put(const KeyTable& value, nimbrel_action_key_table_s& out) noexcept {
  put(value.kind, out.kind);
  out.name = value.name.data();
  out.len = value.name.size();
}

void put(const config::Config* config, nimbrel_action_config_change_s& out) noexcept {
  // The handle the application knows a configuration by is its address.
  out.config = reinterpret_cast<nimbrel_config_t>(const_cast<config::Config*>(config));
}

void put(const OpenUrl& value, nimbrel_action_open_url_s& out) noexcept {
  put(value.kind, out.kind);
  out.url = value.url.data();
  out.len = value.url.size();
}

void put(const terminal::osc::ConemuProgressReport& value, nimbrel_action_progress_report_s& out) noexcept {
  put(value.state, out.state);
  // Held to 100 before it is narrowed to a signed byte: 150 would otherwise turn negative, and 255
  // would become -1, the mark for no percentage.
  out.progress = value.progress ? std::int8_t(std::min<std::uint8_t>(*value.progress, 100)) : -1;
}

void put(const CommandFinished& value, nimbrel_action_command_finished_s& out) noexcept {
  // Sixteen bits keep the exit code 255 apart from -1, which stands for an unknown one.
  out.exit_code = value.exit_code ? std::int16_t(*value.exit_code) : -1;
  out.duration = value.duration_ns;
}

void put(const std::optional<std::uint64_t>& count, nimbrel_action_search_total_s& out) noexcept {
  // An unknown total has to differ from 0, which says that nothing matched.
  out.total = count ? std::int64_t(*count) : -1;
}

void put(const std::optional<std::uint64_t>& index, nimbrel_action_search_selected_s& out) noexcept {
  // Index 0 is the first match, so having none selected needs a number outside the indexes.
  out.selected = index ? std::int64_t(*index) : -1;
}

}  // namespace

nimbrel_input_trigger_s triggerToC(const input::Binding::Trigger& trigger) noexcept {
  // The key stays 0 unless one of the two lines below finds its alternative, so a catch-all
  // trigger goes out with key 0.
  nimbrel_input_trigger_s out{.tag = std::int32_t(trigger.key.index()), .key = 0, .mods = trigger.mods.bits};
  if (const auto* key = std::get_if<input::Key>(&trigger.key)) out.key = std::to_underlying(*key);
  // Only the low 21 bits pass, enough for every Unicode code point: 0xFFE00061 becomes 0x61.
  if (const auto* code_point = std::get_if<char32_t>(&trigger.key)) out.key = *code_point & 0x1FFFFF;
  return out;
}

nimbrel_action_s RuntimeAction::toC() const noexcept {
  nimbrel_action_s out;
  // Padding included: the application sees zero wherever no field is.
  std::memset(&out, 0, sizeof out);
  // Set after the clearing, which would wipe it; for an action without payload this is the only
  // field written.
  out.tag = std::to_underlying(tag());
#define NIMBREL_RUNTIME_ACTION_PUT_none(name)
// The unchecked get is valid because the case it expands into has just matched the tag.
#define NIMBREL_RUNTIME_ACTION_PUT_data(name) put(get<Tag::name>(), out.action.name);
#define NIMBREL_RUNTIME_ACTION_TO_C(name, targets, kind, Type) \
  case Tag::name:                                              \
    NIMBREL_RUNTIME_ACTION_PUT_##kind(name) break;
  // The cases come from the same list as the tags, so a new row gets its case by itself, and a row
  // with data also needs a fitting `put` to compile.
  switch (tag()) { NIMBREL_RUNTIME_ACTIONS(NIMBREL_RUNTIME_ACTION_TO_C) }
#undef NIMBREL_RUNTIME_ACTION_TO_C
#undef NIMBREL_RUNTIME_ACTION_PUT_data
#undef NIMBREL_RUNTIME_ACTION_PUT_none
  return out;
}

}  // namespace nimbrel::surface
