/*
 * Reads, copies and writes actions in the form commands use, where a parameter of two parts is
 * given as named fields. parseCommandAction splits the text at the first colon, picks a parser by
 * tag and then clones the result, so that its texts live in the allocator. formatCommandAction
 * goes the other way and leaves to Action::format the parameters that look the same in both forms.
 * The parser and cloner tables are both built from NIMBREL_BINDING_ACTIONS and indexed by the
 * tag's value, so that list and ActionTag must keep one order.
 */
#include "input/CommandAction.h"

#include <algorithm>
#include <array>
#include <optional>

#include <fmt/format.h>

#include "base/Arena.h"
#include "base/Blanks.h"
#include "base/FieldList.h"
#include "base/NumberText.h"

namespace nimbrel::input {

namespace {

using Binding::Action;
using Binding::ActionTag;
using Binding::CursorKey;
using Binding::SplitResize;
using Binding::WriteFile;

// The named fields of the record parameters, in the order of their members.
using FieldNames = std::array<std::string_view, 2>;
constexpr FieldNames write_file_fields = {"action", "emit"};
// The two parts go by their position, so up by 10 is "0:up,1:10".
constexpr FieldNames split_resize_fields = {"0", "1"};
constexpr FieldNames cursor_key_fields = {"normal", "application"};

template <NamedEnum E>
Result<E> byName(std::string_view text) {
  const std::optional<E> value = enumFromName<E>(text);
  if (!value) return fail(Error::InvalidValue);
  return *value;
}

template <std::integral T>
Result<T> integer(std::string_view text) {
  return parseInteger<T>(text, {.base_prefixes = true});
}

// The values of a record parameter's two fields, in the order of `names`,
// quoted ones decoded. Every field is required.
Result<std::array<std::string_view, 2>> namedFields(std::string_view text, const FieldNames& names,
                                                    Allocator& allocator) {
  // Optional, so that a field that was not given differs from one given as empty.
  std::array<std::optional<std::string_view>, 2> values;
  config::FieldList fields(text);
  // The fields may come in either order, since each value is stored at the place of its name. A
  // name given twice keeps its last value.
  while (const std::optional<std::string_view> raw = TRY(fields.next())) {
    const std::optional<config::Field> field = config::splitField(*raw);
    if (!field) return fail(Error::InvalidValue);
    const auto known = std::ranges::find(names, field->name);
    if (known == names.end()) return fail(Error::InvalidValue);
    values[known - names.begin()] = TRY(config::decodeValue(field->value, allocator));
  }
  if (!values[0] || !values[1]) return fail(Error::InvalidValue);
  return std::array{*values[0], *values[1]};
}

// Texts are views into `text` or into decoded copies.
template <class P>
Result<P> parseParameter(std::string_view text, Allocator& allocator) {
  if constexpr (std::same_as<P, Binding::Nothing>) {
    // The caller passes an empty text both for "reset" and for "reset:", so both are read here,
    // while Action::parse refuses the second.
    if (!text.empty()) return fail(Error::InvalidValue);
    return P{};
  } else if constexpr (std::same_as<P, Binding::Text>) {
    // Taken as it stands, blanks and backslashes included, and still a view into the input; the
    // clone in parseCommandAction makes it last.
    return text;
  } else if constexpr (std::floating_point<P>) {
    return parseFloat<P>(text);
  } else if constexpr (std::integral<P>) {
    return integer<P>(text);
  } else if constexpr (NamedEnum<P>) {
    return byName<P>(text);
  } else if constexpr (std::same_as<P, WriteFile>) {
    const auto [action, emit] = TRY(namedFields(text, write_file_fields, allocator));
    return WriteFile{TRY(byName<Binding::WriteFileAction>(action)), TRY(byName<Binding::WriteFileFormat>(emit))};
  } else if constexpr (std::same_as<P, SplitResize>) {
    const auto [direction, amount] = TRY(namedFields(text, split_resize_fields, allocator));
    return SplitResize{TRY(byName<Binding::SplitResizeDirection>(direction)), TRY(integer<std::uint16_t>(amount))};
  } else {
    // A new parameter type without its own branch stops the build here instead of being read as
    // cursor keys.
    static_assert(std::same_as<P, CursorKey>);
    const auto [normal, application] = TRY(namedFields(text, cursor_key_fields, allocator));
    return CursorKey{normal, application};
  }
}

template <ActionTag tag>
Result<Action> parseAction(std::string_view parameter, Allocator& allocator) {
  return Action::make<tag>(TRY(parseParameter<Action::ParamOf<tag>>(parameter, allocator)));
}

#define NIMBREL_COMMAND_ACTION_PARSER(tag, ...) &parseAction<ActionTag::tag>,
// One function per action, each with its tag fixed, so that the tag found at run time can select a
// parser written for one parameter type.
constexpr std::array action_parsers = {NIMBREL_BINDING_ACTIONS(NIMBREL_COMMAND_ACTION_PARSER)};
#undef NIMBREL_COMMAND_ACTION_PARSER

// `tag` must be the action's own tag, which cloneAction ensures by indexing with it. Only text and
// cursor key parameters hold views and need new memory; the others are complete in the action's
// own value.
template <ActionTag tag>
Result<Action> cloneAs(const Action& action, Allocator& allocator) {
  using P = Action::ParamOf<tag>;
  if constexpr (std::same_as<P, Binding::Text>) {
    return Action::make<tag>(TRY(config::copyText(allocator, action.get<tag>())));
  } else if constexpr (std::same_as<P, CursorKey>) {
    const CursorKey& keys = action.get<tag>();
    return Action::make<tag>(
        CursorKey{TRY(config::copyText(allocator, keys.normal)), TRY(config::copyText(allocator, keys.application))});
  } else {
    return action;
  }
}

#define NIMBREL_ACTION_CLONER(tag, ...) &cloneAs<ActionTag::tag>,
constexpr std::array action_cloners = {NIMBREL_BINDING_ACTIONS(NIMBREL_ACTION_CLONER)};
#undef NIMBREL_ACTION_CLONER

// Writes "name:value,name:value"; quoted values are escaped.
Result<void> writeFields(Writer& out, const FieldNames& names, std::array<std::string_view, 2> values,
                         bool quoted = false) {
  // With write_file_fields and the values "copy" and "plain" this writes "action:copy,emit:plain".
  // A failed write ends the loop, and what was written before it stays in `out`.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) TRY(out.write(","));
    TRY(out.write(names[i]));
    TRY(out.write(":"));
    if (!quoted) {
      TRY(out.write(values[i]));
      continue;
    }
    TRY(out.write("\""));
    TRY(Binding::formatEscaped(values[i], out));
    TRY(out.write("\""));
  }
  return {};
}

// The parameters whose text differs from the keybinding form; the others
// are written by Action::format.
struct ParameterWriter {
  Writer& out;

  // Written without escaping, unlike in Action::format, because parseParameter takes the text as
  // it stands.
  Result<void> operator()(Binding::Text text) const { return out.write(text); }
  Result<void> operator()(WriteFile file) const {
    return writeFields(out, write_file_fields, {enumName(file.action), enumName(file.emit)});
  }
  Result<void> operator()(SplitResize resize) const {
    // Holds the digits that the view in the next line points to, so it has to live until
    // writeFields returns.
    const fmt::format_int amount(resize.amount);
    return writeFields(out, split_resize_fields, {enumName(resize.direction), {amount.data(), amount.size()}});
  }
  Result<void> operator()(const CursorKey& keys) const {
    return writeFields(out, cursor_key_fields, {keys.normal, keys.application}, true);
  }
};

// True for a parameter type that ParameterWriter can be called with, so adding an overload there
// is enough to move a type to this form. A type that converts implicitly to one of those accepted
// would count as well.
template <class P>
concept WrittenHere = std::invocable<ParameterWriter, const P&>;

}  // namespace

Result<Binding::Action> cloneAction(const Binding::Action& action, Allocator& allocator) noexcept {
  return action_cloners[std::to_underlying(action.tag())](action, allocator);
}

Result<Binding::Action> parseCommandAction(std::string_view text, Allocator& allocator) noexcept {
  // Without a colon this is npos, and the substr below takes the whole text as the name. Only the
  // name is trimmed; blanks in the parameter are kept.
  const std::size_t colon = text.find(':');
  const std::optional<ActionTag> tag = enumFromName<ActionTag>(config::trimBlanks(text.substr(0, colon)));
  if (!tag) return fail(Error::InvalidValue);
  const std::string_view parameter = colon == std::string_view::npos ? "" : text.substr(colon + 1);
  const Result<Action> parsed = action_parsers[std::to_underlying(*tag)](parameter, allocator);
  // Callers see just two kinds of failure: running out of memory keeps its own error, and whatever
  // else a parser reports becomes InvalidValue.
  if (!parsed) return fail(parsed.error() == Error::OutOfMemory ? Error::OutOfMemory : Error::InvalidValue);
  // The parsed action may still point into `text`, which the caller may drop after this call.
  return cloneAction(*parsed, allocator);
}

Result<void> formatCommandAction(const Binding::Action& action, Writer& out) noexcept {
  return std::visit(
      [&]<class P>(const P& parameter) -> Result<void> {
        // Chosen by parameter type at compile time. The name and colon are written only in this
        // branch, as Action::format writes the complete text itself.
        if constexpr (WrittenHere<P>) {
          TRY(out.write(Binding::tagName(action.tag())));
          TRY(out.write(":"));
          return ParameterWriter{out}(parameter);
        } else {
          return action.format(out);
        }
      },
      action.param());
}

}  // namespace nimbrel::input
