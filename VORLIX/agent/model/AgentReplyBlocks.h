#pragma once

// A stored reply turned back into the provider content blocks it arrived
// as, for sending a chat again: text segments cut at the recorded UTF-16
// positions, with the server blocks and citations in place. The provider
// clients call these; only the records know the positions.

#include <nlohmann/json_fwd.hpp>

#include "agent/model/AgentMessage.h"

namespace vorlix {

// A JSON array of blocks: at each cut point (0, the text's end, every text
// break, server-block offset and citation start, clamped into the text) the
// server blocks placed there, then the text up to the next point as a
// "text" block with the citations that start there. A segment without
// citations that is blank is left out, and so is a server block or citation
// whose JSON is no object.
nlohmann::json rebuildContentBlocks(const AgentMessage& message);

// The reasoning blocks to send back, as a JSON array: "redacted_thinking"
// with its data, or "thinking" with its signature; others are left out.
nlohmann::json replayableThinking(const AgentMessage& message);

}  // namespace vorlix
