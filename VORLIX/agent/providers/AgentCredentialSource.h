#pragma once

// How a constructed client pays for its requests: the user's own API key, or
// the maker's hosted credits with the paired device's token. Streamed usage
// of a managed client is debited from the credits wallet.

#include <cstdint>

namespace vorlix {

enum class AgentCredentialSource : std::uint8_t { userKey, vorlixManaged };

}  // namespace vorlix
