#pragma once

// Lists of host names the user allowed for something (the agent's web
// egress, the browser's agent touches). The owner keeps its list in memory;
// these change it in place and store it whole under the owner's key, as an
// array of strings. Hosts and entries compare lower-cased and trimmed.

#include <string>
#include <string_view>
#include <vector>

#include "base/Defaults.h"

namespace vorlix {

// False, changing nothing, for an empty host or one already listed.
bool addAllowedHost(std::string_view host, std::vector<std::string>& list, const std::string& key,
                    Defaults& defaults = Defaults::standard());
// An entry admits itself and its sub-domains at any depth, nothing else.
bool hostIsAllowed(std::string_view host, const std::vector<std::string>& list);
// Removes every entry equal to the host; stores the list even when none was.
void removeAllowedHost(std::string_view host, std::vector<std::string>& list, const std::string& key,
                       Defaults& defaults = Defaults::standard());

}  // namespace vorlix
