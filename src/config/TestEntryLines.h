#pragma once

// Written entry lines read back as a configuration file gives them to the
// field parser.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "base/Blanks.h"
#include "base/FieldList.h"

namespace nimbrel::testing {

// What a configuration file line gives the field parser as its value:
// blanks trimmed, then one pair of enclosing double quotes dropped.
inline std::string_view asFileReaderGivesIt(std::string_view value) {
  value = config::trimBlanks(value);
  return config::isQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

struct EntryLine {
  std::string_view key;
  std::optional<std::string_view> value;  // none for the key alone
};

// The lines "key = value" and "key" of written text, each ended by a line
// feed; an unfinished line is a test failure.
inline std::vector<EntryLine> readEntryLines(std::string_view text) {
  std::vector<EntryLine> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "unfinished line: " << text;
      break;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const std::size_t equals = line.find(" = ");
    if (equals == std::string_view::npos) {
      lines.push_back({line, std::nullopt});
    } else {
      lines.push_back({line.substr(0, equals), asFileReaderGivesIt(line.substr(equals + 3))});
    }
  }
  return lines;
}

}  // namespace nimbrel::testing
