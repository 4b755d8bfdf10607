#pragma once

// The text of a queued entry: how it is normalised when the entry is made
// or edited, and what is typed for it, its files' paths included.

#include <optional>
#include <string>
#include <string_view>

#include "terminal/queue/QueueEntry.h"

namespace vorlix {

// An entry that presses Return loses the line breaks around its text
// (U+000A to U+000D, U+0085, U+2028, U+2029; blanks stay) and is empty when
// only blanks (tab, Unicode space separators) remain; any other keeps its
// text as given and is empty only without characters. None when empty.
std::optional<std::string> normalisedQueueText(std::string_view text, bool pressEnter);

// The text typed for `entry`: its text alone without files; otherwise the
// references to the files' paths joined by spaces ("@" and the path as it
// is, or the path escaped for the shell as a dropped file's is: a backslash
// before each special character, or single-quoted whole when a line break
// would otherwise run the command early), after the
// text and a line break (inline references) or a space (dropped paths)
// unless the text already ends with that character.
std::string composeQueueText(const QueueEntry& entry);

}  // namespace vorlix
