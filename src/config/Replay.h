#pragma once

// The steps a configuration record was loaded by, kept in the order they
// happened so that the record can be rebuilt under another conditional state.

#include <span>
#include <string_view>
#include <variant>

#include "config/ConditionalState.h"
#include "config/Diagnostic.h"

namespace nimbrel::config::Replay {

// An argument applied: "--key=value".
struct Arg {
  std::string_view arg;
  friend constexpr bool operator==(const Arg&, const Arg&) = default;
};

// Relative paths were expanded against this directory.
struct Expand {
  std::string_view base;
  friend constexpr bool operator==(const Expand&, const Expand&) = default;
};

// An argument applied only while all its conditions hold.
struct ConditionalArg {
  std::span<const Condition> conditions;
  std::string_view arg;
};

// A problem met with an included file, recorded again on replay.
struct DiagnosticStep {
  Diagnostic diagnostic;
  friend constexpr bool operator==(const DiagnosticStep&, const DiagnosticStep&) = default;
};

// "-e" was met: what follows is the command.
struct CommandMarker {
  friend constexpr bool operator==(CommandMarker, CommandMarker) = default;
};

// The tags in this order: arg (0), expand, conditional_arg, diagnostic, "-e".
using Step = std::variant<Arg, Expand, ConditionalArg, DiagnosticStep, CommandMarker>;

}  // namespace nimbrel::config::Replay
