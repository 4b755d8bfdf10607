#pragma once

// The ssh cache file read into memory, and the +ssh-cache action's messages
// about one host.

#include <functional>
#include <string_view>
#include <unordered_map>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/StdAllocator.h"
#include "base/Writer.h"
#include "cli/SshCacheFile.h"
#include "platform/File.h"

namespace nimbrel::cli::sshCache {

// Host to entry. Each entry's key and value are owned copies; the map's key
// is the entry's own key bytes.
using Entries = std::unordered_map<std::string_view, Entry, std::hash<std::string_view>, std::equal_to<>,
                                   StdAllocator<std::pair<const std::string_view, Entry>>>;

// The entries of the whole file, the newest line of each host winning; a
// line without a timestamp is skipped, one with an unreadable timestamp
// skipped with a warning. The read errors of `file`; StreamTooLong for more
// than 512 KiB; OutOfMemory. Nothing stays allocated after an error.
[[nodiscard]] Result<Entries> readEntries(Allocator& allocator, platform::File& file) noexcept;

// Gives `host` the entry {timestamp, value}, copying the texts it needs;
// whether the host was new. OutOfMemory leaves the map as it was.
[[nodiscard]] Result<bool> setEntry(Allocator& allocator, Entries& entries, std::string_view host,
                                    std::int64_t timestamp, std::string_view value) noexcept;

// Takes out the host's entry and frees its texts; whether there was one.
bool removeEntry(Allocator& allocator, Entries& entries, std::string_view host) noexcept;

// Frees every entry's texts and then the map.
void freeEntries(Allocator& allocator, Entries& entries) noexcept;

// Each writes its line about `host`, byte for byte as given; the writer's error.
[[nodiscard]] Result<void> printInvalidHost(input::Writer& out, std::string_view host) noexcept;
[[nodiscard]] Result<void> printCheckFailed(input::Writer& out, std::string_view host, Error error) noexcept;
[[nodiscard]] Result<void> printHasTerminfo(input::Writer& out, std::string_view host) noexcept;
[[nodiscard]] Result<void> printNoTerminfo(input::Writer& out, std::string_view host) noexcept;

}  // namespace nimbrel::cli::sshCache
