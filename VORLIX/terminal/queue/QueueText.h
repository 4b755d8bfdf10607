#pragma once

// The text of a queued entry: how it is normalised when the entry is made
// or edited, and what is typed for it, its files' paths included.

#include <string>
#include <string_view>

#include "terminal/queue/QueueEntry.h"

namespace vorlix {

// The text an entry keeps and whether it counts as blank: an entry is made,
// or kept when edited, only when its text is not blank or it has files.
// An entry that presses Return loses the line breaks around its text
// (U+000A to U+000D, U+0085, U+2028, U+2029; blanks stay) and is blank when
// only blanks (tab, Unicode space separators) remain; any other keeps its
// text as given and is blank only without characters.
struct NormalisedQueueText {
  std::string text;
  bool isBlank = false;

  friend bool operator==(const NormalisedQueueText&, const NormalisedQueueText&) = default;
};
NormalisedQueueText normalisedQueueText(std::string_view text, bool pressEnter);

// The text typed for `entry`: its text alone without files; otherwise the
// references to the files' paths joined by spaces ("@" and the path as it
// is, or the path escaped for the shell as a dropped file's is: a backslash
// before each special character, or single-quoted whole when a line break
// would otherwise run the command early), after the
// text and a line break (inline references) or a space (dropped paths)
// unless the text already ends with that character.
std::string composeQueueText(const QueueEntry& entry);

}  // namespace vorlix
