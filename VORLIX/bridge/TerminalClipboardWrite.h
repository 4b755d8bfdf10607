#pragma once

// One line in the log for each text a program puts on a clipboard, with
// what the pane looked like then: enough to tell an intended copy from a
// stray escape sequence after the fact.

#include <cstddef>
#include <optional>
#include <string>

namespace vorlix {

struct TerminalClipboardWrite {
  std::optional<std::size_t> bytes;
  std::optional<std::size_t> lines;
  std::optional<int> columns;
  std::optional<int> rows;
  bool mouseCaptured = false;
  // Unknown where the pane's window keeps no split tree.
  std::optional<bool> split;
  std::optional<double> secondsSinceResize;
  bool needsConfirmation = false;
};

// The record of `text` written; the pane's state is filled in by the caller.
TerminalClipboardWrite clipboardWriteOf(const std::string& text, bool needsConfirmation);

std::string formatTerminalClipboardWrite(const TerminalClipboardWrite& record);
// At notice level, category "clipboard".
void logTerminalClipboardWrite(const TerminalClipboardWrite& record);

}  // namespace vorlix
