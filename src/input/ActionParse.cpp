/*
 * Turns the text form of a binding action, a name with an optional colon and value, into an
 * Action. Action::parse splits the text, finds the tag by name and uses its number to pick a
 * parser from a table built from the action list. That parser checks whether the action takes a
 * value, and parseParameter chooses the conversion from the parameter type at compile time.
 */
#include "input/Action.h"

#include <array>
#include <optional>

#include "base/NumberText.h"

namespace nimbrel::input::Binding {

namespace {

template <NamedEnum E>
Result<E> parseName(std::string_view text) {
  const std::optional<E> value = enumFromName<E>(text);
  if (!value) return fail(Error::InvalidFormat);
  return *value;
}

// goto_split also takes "top" and "bottom" for up and down.
Result<SplitFocusDirection> parseSplitFocus(std::string_view text) {
  if (text == "top") return SplitFocusDirection::up;
  if (text == "bottom") return SplitFocusDirection::down;
  return parseName<SplitFocusDirection>(text);
}

// "copy" or "copy,html": the format is plain unless given.
Result<WriteFile> parseWriteFile(std::string_view text) {
  const std::size_t comma = text.find(',');
  // Without a comma, substr(0, npos) yields the whole text, so "copy" keeps the plain format;
  // "copy," fails on its empty format name.
  WriteFile result{.action = TRY(parseName<WriteFileAction>(text.substr(0, comma)))};
  if (comma != std::string_view::npos) result.emit = TRY(parseName<WriteFileFormat>(text.substr(comma + 1)));
  return result;
}

// "up,10": a direction, a comma and an amount of pixels.
Result<SplitResize> parseSplitResize(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return fail(Error::InvalidFormat);
  return SplitResize{
      .direction = TRY(parseName<SplitResizeDirection>(text.substr(0, comma))),
      .amount = TRY(parseInteger<std::uint16_t>(text.substr(comma + 1))),
  };
}

template <class P>
Result<P> parseParameter(std::string_view text) {
  if constexpr (std::same_as<P, Text>) {
    return text;
  } else if constexpr (std::floating_point<P>) {
    return parseFloat<P>(text);
  } else if constexpr (std::integral<P>) {
    return parseInteger<P>(text);
  } else if constexpr (std::same_as<P, SplitFocusDirection>) {
    // Must come before the NamedEnum branch, which would also accept this type but refuse "top"
    // and "bottom".
    return parseSplitFocus(text);
  } else if constexpr (NamedEnum<P>) {
    return parseName<P>(text);
  } else if constexpr (std::same_as<P, WriteFile>) {
    return parseWriteFile(text);
  } else {
    // A new parameter type stops compilation here until it gets a branch of its own.
    static_assert(std::same_as<P, SplitResize>);
    return parseSplitResize(text);
  }
}

using Parameter = std::optional<std::string_view>;

template <ActionTag tag>
Result<Action> parseAction(Parameter parameter) {
  using P = Action::ParamOf<tag>;
  if constexpr (std::same_as<P, CursorKey>) {
    return fail(Error::InvalidAction);
  } else if constexpr (parameter_kind<tag> == ParameterKind::none) {
    // Even an empty value is refused: "reset:" fails, "reset" parses.
    if (parameter) return fail(Error::InvalidFormat);
    return Action::make<tag>();
  } else {
    if (!parameter) {
      if constexpr (parameter_kind<tag> == ParameterKind::optional) {
        return Action::make<tag>(ActionRow<tag>::default_param);
      } else {
        return fail(Error::InvalidFormat);
      }
    }
    const Result<P> value = parseParameter<P>(*parameter);
    if (!value) return fail(Error::InvalidFormat);
    return Action::make<tag>(*value);
  }
}

#define NIMBREL_ACTION_PARSER(tag, ...) &parseAction<ActionTag::tag>,
// Entries must stay in tag order, because Action::parse indexes the array with the tag's number.
constexpr std::array action_parsers = {NIMBREL_BINDING_ACTIONS(NIMBREL_ACTION_PARSER)};
#undef NIMBREL_ACTION_PARSER

}  // namespace

Result<Action> Action::parse(std::string_view text) noexcept {
  const std::size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  if (name.empty()) return fail(Error::InvalidFormat);
  const std::optional<Tag> tag = enumFromName<Tag>(name);
  if (!tag) return fail(Error::InvalidAction);
  // Only the first colon splits, so "text:a:b" passes on "a:b". "search:" passes an empty value,
  // while "search" passes none and fails.
  const Parameter parameter = colon == std::string_view::npos ? Parameter() : text.substr(colon + 1);
  return action_parsers[std::to_underlying(*tag)](parameter);
}

}  // namespace nimbrel::input::Binding
