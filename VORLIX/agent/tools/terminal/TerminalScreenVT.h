#pragma once

// A pane's screen as the bytes a terminal needs to redraw it, styles
// included, with its grid and cursor: what read_terminal gives in its "vt"
// format, for viewers that show the pane in colour.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

struct TerminalScreenVT {
  // UTF-8 with VT styling sequences, rows separated by "\r\n".
  std::string vt;
  int cols = 0;
  int rows = 0;
  // The rows `vt` covers.
  int lines = 0;
  // Counted from the first covered row; 0, 0 and invisible when the cursor
  // lies outside them.
  int cursorX = 0;
  int cursorY = 0;
  bool cursorVisible = false;

  friend bool operator==(const TerminalScreenVT&, const TerminalScreenVT&) = default;

  // The last `n` rows, opened with a styling reset; unchanged for n below
  // 1 or at least as many rows as there are.
  TerminalScreenVT keepingLastLines(int n) const;
  // {"cols","cursor":{"visible","x","y"},"encoding":"base64","format":"vt",
  // "lines","rows","vt"}.
  nlohmann::json payload() const;
  // The payload as read_terminal returns it: compact, keys sorted, "/" as is.
  std::string payloadText() const;
};

// What can be read as VT.
class TerminalScreenVTSource {
 public:
  virtual ~TerminalScreenVTSource() = default;
  // The visible rows, or with `includeScrollback` every row from the
  // oldest; none when the screen cannot be read.
  virtual std::optional<TerminalScreenVT> readScreenVT(bool includeScrollback) = 0;
};

// The message of a pane that cannot be read so.
inline constexpr const char* unreadableAsVTMessage = "This pane can't be read as VT.";

}  // namespace vorlix
