/*
 * Trims a captured screen to its last rows and packs it as JSON. Rows are found by searching the
 * text for row breaks, and the line count and cursor are shifted by the number of rows cut.
 */
#include "agent/tools/terminal/TerminalScreenVT.h"

#include <algorithm>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Base64.h"

namespace vorlix {
namespace {

constexpr std::string_view style_reset = "\x1b[0m";
constexpr std::string_view row_break = "\r\n";

}  // namespace

TerminalScreenVT TerminalScreenVT::keepingLastLines(int n) const {
  if (n < 1) return *this;
  // Offsets at which rows begin. "a\r\nb\r\nc" gives 0, 3 and 6; with n = 2 the cut is 1 and the
  // text is kept from offset 3. A trailing break opens one more, empty row.
  std::vector<std::size_t> starts{0};
  for (std::size_t at = vt.find(row_break); at != std::string::npos; at = vt.find(row_break, at + row_break.size())) {
    starts.push_back(at + row_break.size());
  }
  const int cut = static_cast<int>(starts.size()) - n;
  if (cut < 1) return *this;
  TerminalScreenVT kept = *this;
  kept.vt = std::string(style_reset) + vt.substr(starts[static_cast<std::size_t>(cut)]);
  // A trailing break can make the cut as large as `lines` or larger, hence the floor of 0.
  kept.lines = std::max(0, lines - cut);
  if (cursorY >= cut) {
    kept.cursorY = cursorY - cut;
  } else {
    kept.cursorY = 0;
    kept.cursorVisible = false;
  }
  return kept;
}

nlohmann::json TerminalScreenVT::payload() const {
  // Base64 keeps the bytes intact even where they aren't valid UTF-8, which the JSON library would
  // refuse to dump.
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(vt.data());
  return nlohmann::json::object({
      {"format", "vt"},
      {"encoding", "base64"},
      {"vt", base64Encode(std::span(bytes, vt.size()))},
      {"cols", cols},
      {"rows", rows},
      {"lines", lines},
      {"cursor", nlohmann::json::object({{"x", cursorX}, {"y", cursorY}, {"visible", cursorVisible}})},
  });
}

std::string TerminalScreenVT::payloadText() const { return payload().dump(); }

}  // namespace vorlix
