/*
 * Expands the action list into two constant tables, parameter kinds and help texts, and answers
 * each query by indexing with the tag's value. The tag enum comes from the same list, so adding or
 * moving an action keeps all three in step.
 */
#include "input/Action.h"

#include <array>

namespace nimbrel::input::Binding {

namespace {

#define NIMBREL_ACTION_KIND(tag, ...) parameter_kind<ActionTag::tag>,
constexpr std::array parameter_kinds = {NIMBREL_BINDING_ACTIONS(NIMBREL_ACTION_KIND)};
#undef NIMBREL_ACTION_KIND

#define NIMBREL_ACTION_HELP(tag, parameter, default_value, help) std::string_view(help),
constexpr std::array help_texts = {NIMBREL_BINDING_ACTIONS(NIMBREL_ACTION_HELP)};
#undef NIMBREL_ACTION_HELP

}  // namespace

ParameterKind parameterKind(ActionTag tag) noexcept { return parameter_kinds[std::to_underlying(tag)]; }

std::string_view help(ActionTag tag) noexcept { return help_texts[std::to_underlying(tag)]; }

}  // namespace nimbrel::input::Binding
