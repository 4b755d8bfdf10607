#include "base/LocalizedText.h"

namespace vorlix {

// No translation catalogue ships yet: every key answers its English text.
std::string localizedText(std::string_view, std::string_view defaultText) { return std::string(defaultText); }

}  // namespace vorlix
