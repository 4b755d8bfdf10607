#pragma once

// A conversation an outside agent hands over, saved again and again as it
// grows: the chat id its key names on every save, the title it gets when
// the caller gives none, and how the stored messages keep their identity
// (and with it their pins and tags) over the part that did not change.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "agent/model/AgentMessage.h"
#include "base/UUID.h"

namespace vorlix {

// The first 16 bytes of the SHA-256 of "vorlix.imported-session:" + key,
// marked as version 5. The key is used as given: the same bytes, the same
// chat.
UUID importedSessionID(std::string_view key);

inline constexpr std::string_view importedConversationFallbackTitle = "Imported conversation";
inline constexpr std::size_t importedConversationTitleLength = 60;

// The first non-empty line of the first user message with any text (else
// of the first message), trimmed and cut to 60 characters and "…".
std::string importedConversationTitle(const std::vector<AgentMessage>& messages);

// The incoming messages, each position of the common leading part taken
// by its stored message with the incoming text: roles equal and texts
// canonically equal, or at the stored list's last position the incoming
// text extending the stored one by whole characters. As long as
// `incoming`.
std::vector<AgentMessage> reconcileImportedMessages(const std::vector<AgentMessage>& stored,
                                                    const std::vector<AgentMessage>& incoming);

}  // namespace vorlix
