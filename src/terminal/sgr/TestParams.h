#pragma once

// For tests: SGR parameters as the VT parser stores them from the text between
// CSI and the final byte, and the attributes they yield.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/sgr/Parser.h"

namespace nimbrel::terminal {

struct CsiParams {
  std::vector<std::uint16_t> params;
  SgrIterator::Separators separators;

  SgrIterator iterator() const { return SgrIterator(params, separators); }
};

// "38:2:1:2:3;1" gives 38, 2, 1, 2, 3, 1 with colons after the first four. A
// separator ends a parameter (empty means 0); a trailing one adds none.
inline CsiParams csiParams(std::string_view text) {
  CsiParams result;
  std::uint32_t value = 0;
  bool digits = false;
  auto store = [&](bool colon) {
    if (colon && result.params.size() < result.separators.size()) result.separators.set(result.params.size());
    result.params.push_back(std::uint16_t(value));
    value = 0;
    digits = false;
  };
  for (char c : text) {
    if (c == ';' || c == ':') {
      store(c == ':');
    } else {
      value = std::min<std::uint32_t>(value * 10 + std::uint32_t(c - '0'), 65535);
      digits = true;
    }
  }
  if (digits) store(false);
  return result;
}

}  // namespace nimbrel::terminal
