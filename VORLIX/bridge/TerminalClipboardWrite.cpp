/*
 * Builds the record of one clipboard write from its text, renders it as a single line of key=value
 * pairs and logs that line. Optional fields left empty come out as "unknown", which keeps a
 * missing value apart from 0 or false.
 */
#include "bridge/TerminalClipboardWrite.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/Logger.h"

namespace vorlix {

namespace {

template <class T>
std::string orUnknown(const std::optional<T>& value) {
  return value ? fmt::format("{}", *value) : std::string("unknown");
}

}  // namespace

TerminalClipboardWrite clipboardWriteOf(const std::string& text, bool needsConfirmation) {
  TerminalClipboardWrite record;
  record.bytes = text.size();
  // One more than the newlines: "a\nb" gives 2, "a\n" gives 2 as well, and empty text 0.
  record.lines = text.empty() ? 0 : 1 + static_cast<std::size_t>(std::ranges::count(text, '\n'));
  record.needsConfirmation = needsConfirmation;
  return record;
}

std::string formatTerminalClipboardWrite(const TerminalClipboardWrite& record) {
  // Formatted apart from orUnknown to fix three decimals: 0.5 reads 0.500.
  const std::string seconds =
      record.secondsSinceResize ? fmt::format("{:.3f}", *record.secondsSinceResize) : std::string("unknown");
  return fmt::format(
      "terminal clipboard write bytes={} lines={} cols={} rows={} mouseCaptured={} split={} secondsSinceResize={} "
      "needsConfirmation={}",
      orUnknown(record.bytes), orUnknown(record.lines), orUnknown(record.columns), orUnknown(record.rows),
      record.mouseCaptured, orUnknown(record.split), seconds, record.needsConfirmation);
}

void logTerminalClipboardWrite(const TerminalClipboardWrite& record) {
  static constexpr Logger log{"clipboard"};
  log.notice("{}", formatTerminalClipboardWrite(record));
}

}  // namespace vorlix
