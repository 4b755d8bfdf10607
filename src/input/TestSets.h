#pragma once

// A binding set as sorted text lines for tests: one line per binding
// ("global:ctrl+a=new_tab", "a>n=new_window", chains joined by "; ") and
// one per reverse entry ("reverse new_tab -> ctrl+a"), nested sets with
// their leader's trigger and ">" before each line.

#include <algorithm>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "input/Set.h"

namespace nimbrel::input::testing {

inline std::string flagsText(Binding::Flags flags) {
  std::string text;
  if (flags.global) text += "global:";
  if (flags.all) text += "all:";
  if (!flags.consumed) text += "unconsumed:";
  if (flags.performable) text += "performable:";
  return text;
}

inline void describeInto(const Binding::Set& set, const std::string& prefix, std::vector<std::string>& lines) {
  for (const auto& entry : set.bindings()) {
    const std::string trigger = formatted(entry.key);
    if (const auto* leader = std::get_if<Binding::Set::Leader>(&entry.value)) {
      describeInto(*leader->set, prefix + trigger + ">", lines);
    } else if (const auto* leaf = std::get_if<Binding::Set::Leaf>(&entry.value)) {
      lines.push_back(prefix + flagsText(leaf->flags) + trigger + "=" + formatted(leaf->action));
    } else {
      const auto& chained = std::get<Binding::Set::LeafChained>(entry.value);
      std::string line = prefix + flagsText(chained.flags) + trigger + "=";
      for (const Binding::Action& action : chained.list()) line += formatted(action) + "; ";
      lines.push_back(line.substr(0, line.size() - 2));
    }
  }
  for (const auto& entry : set.reverse()) {
    lines.push_back(prefix + "reverse " + formatted(entry.key) + " -> " + formatted(entry.value));
  }
}

inline std::vector<std::string> describe(const Binding::Set& set, const std::string& prefix = "") {
  std::vector<std::string> lines;
  describeInto(set, prefix, lines);
  std::ranges::sort(lines);
  return lines;
}

}  // namespace nimbrel::input::testing
