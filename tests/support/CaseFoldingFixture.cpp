/*
 * Parses the Unicode case folding table in the fixtures folder into one record per mapping line,
 * in file order.
 */
#include "CaseFoldingFixture.h"

#include <fstream>
#include <sstream>
#include <string>

namespace nimbrel::testing {

std::vector<CaseFoldingLine> caseFoldingLines(const char* fixtures_dir) {
  std::ifstream file(std::string(fixtures_dir) + "/unicode/CaseFolding.txt");
  std::vector<CaseFoldingLine> lines;
  std::string line;
  // A file that cannot be opened gives an empty list.
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    // "00DF; F; 0073 0073"
    std::istringstream fields(line);
    std::string codepoint, status, folded;
    std::getline(fields, codepoint, ';');
    // Read only to step past it: lines of every status are kept.
    std::getline(fields, status, ';');
    std::getline(fields, folded);
    CaseFoldingLine mapping{char32_t(std::stoul(codepoint, nullptr, 16)), {}};
    std::istringstream parts(folded);
    // 00DF gets {0x73, 0x73}; a word not starting with a hex number makes stoul throw.
    for (std::string part; parts >> part;) mapping.folded.push_back(char32_t(std::stoul(part, nullptr, 16)));
    lines.push_back(mapping);
  }
  return lines;
}

}  // namespace nimbrel::testing
