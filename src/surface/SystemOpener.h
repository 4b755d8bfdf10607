#pragma once

// The system's opener, xdg-open, for URLs and files the application leaves
// to the core. It hands what it opens to long-lived programs that inherit its
// descriptors and its session, so it gets /dev/null for all three and a
// session of its own, and only what it can open without running anything:
// a web, FTP or mail URL, or a plain file.

#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::surface {

inline constexpr std::string_view system_opener = "xdg-open";

// Whether the opener may be handed `url`: an http, https, ftp or mailto URL,
// or a file URL or an absolute path naming a regular file with no execute
// bit that is not a .desktop file. Never what begins with "-", which the
// opener would read as an option, nor what holds a NUL.
bool systemOpenerMayOpen(std::string_view url) noexcept;

// Starts the opener, found in the absolute folders of `search_path`, on
// `url`, and a detached thread that waits for it and logs an exit status
// other than 0. FileNotFound when no folder holds it; the errors of
// spawning it and of starting the thread (SystemResources, Unexpected);
// OutOfMemory.
[[nodiscard]] Result<void> startSystemOpener(Allocator& allocator, std::string_view url,
                                             std::optional<std::string_view> search_path) noexcept;

}  // namespace nimbrel::surface
