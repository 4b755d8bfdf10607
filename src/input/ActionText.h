#pragma once

// A binding action in log lines: its text in the binding syntax, the name
// alone or the name, ":" and the parameter ("new_split:right").

#include <fmt/core.h>

#include "input/Action.h"
#include "platform/log/ForeignArgument.h"

template <>
struct fmt::formatter<nimbrel::input::Binding::Action> {
  constexpr fmt::format_parse_context::iterator parse(fmt::format_parse_context& context) const {
    return context.begin();
  }
  fmt::format_context::iterator format(const nimbrel::input::Binding::Action& action,
                                       fmt::format_context& context) const;
};

template <>
struct nimbrel::LogFormOf<nimbrel::input::Binding::Action> {
  static constexpr ForeignForm form = ForeignForm::binding_action;
};
