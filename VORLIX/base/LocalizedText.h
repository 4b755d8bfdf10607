#pragma once

// The interface text under `key` in the user's language; `defaultText`
// (the English text) while no translation has it.

#include <string>
#include <string_view>

namespace vorlix {

std::string localizedText(std::string_view key, std::string_view defaultText);

}  // namespace vorlix
