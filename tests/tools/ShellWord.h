#pragma once

// One word for /bin/sh, whatever bytes it holds: how the tool tests put
// arguments on a command line.

#include <string>

namespace nimbrel::tools::testing {

inline std::string shellWord(const std::string& text) {
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace nimbrel::tools::testing
