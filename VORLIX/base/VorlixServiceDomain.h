#pragma once

// The domain of the maker's web service, against which request hosts are
// matched: the user default "agent.serviceDomain", lowercased, or
// "vorlix.app" while that holds no text.

#include <string>
#include <string_view>

#include "base/Connection.h"

namespace vorlix {

class Defaults;

namespace VorlixServiceDomain {

inline constexpr std::string_view defaultsKey = "agent.serviceDomain";
inline constexpr std::string_view standard = "vorlix.app";

// Any thread.
std::string current();
// Keeps `current` in step with the setting of `defaults` while the
// connection lives; the application follows its own at launch. Main thread.
Connection follow(Defaults& defaults);

}  // namespace VorlixServiceDomain
}  // namespace vorlix
