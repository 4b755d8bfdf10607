#pragma once

// The C and F mappings of the Unicode case folding data, as the generator
// copied them to tests/fixtures/unicode/CaseFolding.txt: an oracle that does
// not go through the generated table.

#include <vector>

namespace nimbrel::testing {

struct CaseFoldingLine {
  char32_t codepoint;
  std::vector<char32_t> folded;  // one to three code points
};

// Every mapping of the fixture file, in its order.
std::vector<CaseFoldingLine> caseFoldingLines(const char* fixtures_dir);

}  // namespace nimbrel::testing
