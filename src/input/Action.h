#pragma once

// A binding action: what a keybinding or a command palette entry does, one of
// the actions of ActionList.h, with its parameter if it takes one. Its text
// form is the action's name, or the name, ":" and the parameter
// ("goto_tab:3", "resize_split:up,10").

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/Error.h"
#include "base/NamedEnum.h"
#include "base/Writer.h"
#include "input/ActionList.h"
#include "input/ActionParameters.h"

namespace nimbrel::input::Binding {

// A text parameter: any bytes, possibly empty, owned by whoever built the
// action (the parser returns views into its input).
using Text = std::string_view;

// The parameter of an action that takes none.
struct Nothing {
  friend constexpr bool operator==(Nothing, Nothing) = default;
};

// The default of a parameter that has none: the parameter is required.
struct NoDefault {};
inline constexpr NoDefault no_default{};

NIMBREL_NAMED_ENUM(ActionTag, std::uint8_t, NIMBREL_BINDING_ACTIONS)
static_assert(enum_count<ActionTag> == 85);

template <ActionTag>
struct ActionRow;

#define NIMBREL_ACTION_ROW(tag, Parameter, default_value, help)  \
  template <>                                                    \
  struct ActionRow<ActionTag::tag> {                             \
    using Param = Parameter;                                     \
    static constexpr auto default_param = default_value;         \
  };
NIMBREL_BINDING_ACTIONS(NIMBREL_ACTION_ROW)
#undef NIMBREL_ACTION_ROW

enum class ParameterKind : std::uint8_t {
  none,      // the name alone; a ":" is an error
  required,  // the name, ":" and the parameter
  optional,  // either; the name alone gives the default
};

class Action {
 public:
  using Tag = ActionTag;
  using Param = std::variant<Nothing, Text, float, std::uint64_t, std::int64_t, std::int16_t, CopyFormat,
                             Navigate, AdjustSelection, WriteFile, SplitDirection, SplitFocusDirection,
                             SplitResize, InspectorMode, CloseTabMode, CrashThread, CursorKey>;
  template <Tag tag>
  using ParamOf = typename ActionRow<tag>::Param;

  template <Tag tag>
    requires std::same_as<ParamOf<tag>, Nothing>
  static constexpr Action make() noexcept {
    return Action(tag, Param(std::in_place_type<Nothing>));
  }

  template <Tag tag>
  static constexpr Action make(ParamOf<tag> param) noexcept {
    return Action(tag, Param(std::in_place_type<ParamOf<tag>>, param));
  }

  constexpr Tag tag() const noexcept { return tag_; }
  constexpr const Param& param() const noexcept { return param_; }

  // The parameter of an action known to have `tag`.
  template <Tag tag>
  constexpr const ParamOf<tag>& get() const noexcept {
    return std::get<ParamOf<tag>>(param_);
  }

  // Reads the text form, which is not trimmed. InvalidAction for a name that
  // is no action's, and for "cursor_key", which has no text form;
  // InvalidFormat for an empty name, a missing, superfluous or malformed
  // parameter. Text parameters are views into `text`, taken as written.
  // Allocates nothing.
  [[nodiscard]] static Result<Action> parse(std::string_view text) noexcept;

  // Writes the text form; a parameter with a default is written all the same
  // ("copy_to_clipboard:mixed"), texts with their bytes escaped
  // (formatEscaped). A cursor_key action, which has no text form, is written
  // as its name alone.
  [[nodiscard]] Result<void> format(Writer& out) const noexcept;

  // Wyhash (seed 0) of the tag and the parameter's bytes. Equal actions hash
  // alike: a float parameter of -0 hashes as 0.
  [[nodiscard]] std::uint64_t hash() const noexcept;

  // Same tag and equal parameters: texts byte for byte, floats as numbers.
  [[nodiscard]] constexpr bool eql(const Action& other) const noexcept { return *this == other; }
  friend constexpr bool operator==(const Action&, const Action&) = default;

 private:
  constexpr Action(Tag tag, Param param) noexcept : tag_(tag), param_(param) {}

  Tag tag_;
  Param param_;
};

constexpr std::string_view tagName(ActionTag tag) noexcept { return enumName(tag); }

template <ActionTag tag>
consteval ParameterKind parameterKindOf() {
  using Row = ActionRow<tag>;
  if (std::same_as<typename Row::Param, Nothing>) return ParameterKind::none;
  if (std::same_as<std::remove_cv_t<decltype(Row::default_param)>, NoDefault>) return ParameterKind::required;
  return ParameterKind::optional;
}

template <ActionTag tag>
inline constexpr ParameterKind parameter_kind = parameterKindOf<tag>();

ParameterKind parameterKind(ActionTag tag) noexcept;

// The action's documentation, one sentence or two.
std::string_view help(ActionTag tag) noexcept;

// Writes bytes with backslash escapes: tab, line feed, carriage return, the
// double quote and the backslash as "\t", "\n", "\r", "\"" and "\\"; other
// bytes outside 0x20 to 0x7E as "\x" and two lower-case hex digits.
[[nodiscard]] Result<void> formatEscaped(std::string_view bytes, Writer& out) noexcept;

}  // namespace nimbrel::input::Binding
