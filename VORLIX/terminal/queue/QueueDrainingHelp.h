#pragma once

// The Queue panel's help on draining: how a finished command sends the
// next, and the Stop hook that makes a coding agent's turns count as
// finished commands. The paragraphs in order: the two before the snippet,
// then the two after it.

#include <array>
#include <string>
#include <string_view>

namespace vorlix {

const std::array<std::string_view, 4>& queueDrainingParagraphs();
// The hook's settings as JSON, ten lines joined by line feeds.
const std::string& queueStopHookSnippet();

}  // namespace vorlix
