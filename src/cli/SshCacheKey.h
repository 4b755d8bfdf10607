#pragma once

// The keys of the ssh cache: the hosts the +ssh-cache action remembers.

#include <string_view>

namespace nimbrel::cli::sshCache {

// Whether `key` is a host name or an IPv6 address, optionally after a user
// name and "@". A host name is dot-separated labels of letters, digits and
// "-" (a dotted IPv4 address is one too). An IPv6 address may end in a zone
// "%" and a number, and may hold an IPv4 address only as ::ffff:a.b.c.d.
[[nodiscard]] bool isValidKey(std::string_view key) noexcept;

}  // namespace nimbrel::cli::sshCache
