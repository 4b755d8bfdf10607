#pragma once

// The lines the history files hold besides the output: the header block of
// a new file, the marker of a change of place or a pause, the closing line
// and the notice of output that was not kept. Every line but the header
// begins with LF, after text that ends with one, so each follows an empty
// line. Times come in already written as the file's timestamps.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/history/TerminalHistoryContext.h"

namespace vorlix {

// The text on one line: pieces between line breaks joined by single
// spaces, spaces and tabs trimmed; nothing when that leaves nothing.
std::optional<std::string> historyOneLine(const std::optional<std::string>& text);

// "# VORLIX terminal history", then "# Key: value" for every value present,
// and an empty line.
std::string historyHeaderBlock(const TerminalHistoryContext& context, std::string_view started);

// "── <time> · [label ·] project <name|none> [· tab "t"] [· pane "p"] [· dir] ──"
std::string historyMarkerLine(const TerminalHistoryContext& context, std::string_view time,
                              std::optional<std::string_view> label);

std::string historyClosingLine(std::string_view time, std::string_view reason);

std::string historyDropNotice(std::int64_t droppedBytes);

}  // namespace vorlix
