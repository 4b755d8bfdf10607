#pragma once

// Pasted bytes kept as files that a queued command can carry: in the
// project's ".vorlix/attachments" (kept out of its git) or, without a usable
// project, in the user's cache. Files are named by a hash of their content,
// so the same bytes pasted twice share one file; the pasted files and the
// screenshots kept beside them go after 14 days. Operations without
// instance, on the main thread; times are the main queue's wall clock.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/Environment.h"
#include "terminal/queue/QueueEntry.h"

namespace vorlix::QueueAttachmentStore {

// Exactly this many bytes are kept; one more is refused.
inline constexpr std::size_t maxBytes = 209'715'200;
inline constexpr std::chrono::seconds pruneInterval{3600};
inline constexpr std::chrono::seconds maxAge{1'209'600};

// The bytes as a file of the folder, found by their hash or written anew:
// a fresh id every time. None when they are too many, no folder can be
// had, the extension is not a plain one, or the write fails.
std::optional<QueueAttachment> save(std::string_view bytes, std::string_view extension,
                                    const std::optional<std::string>& projectFolder,
                                    const Environment& environment = Environment::process());

// The project's attachments folder when the project names an existing
// folder (links resolved) and it can be made there, else the cache's;
// created as needed. None when neither can be made.
std::optional<std::filesystem::path> directory(const std::optional<std::string>& projectFolder,
                                               const Environment& environment = Environment::process());
std::optional<std::filesystem::path> fallbackDirectory(const Environment& environment = Environment::process());

// At most once an hour per folder in a process: deletes the "pasted-" and
// "shot-" files last changed more than 14 days ago.
void pruneOldFiles(const std::filesystem::path& folder);

// FNV-1a, 64 bits, in lower-case hex without leading zeros.
std::string contentHash(std::string_view bytes);
// The first file of the listing (hidden ones aside) whose name holds
// "-<hash>.", whatever its prefix and extension.
std::optional<std::filesystem::path> existingFile(std::string_view hash, const std::filesystem::path& folder);
// Writes "attachments/\n" to the folder's ".gitignore" when it has none or
// holds the old default; any other text is the user's and stays.
void ensureGitignore(const std::filesystem::path& vorlixFolder);

// "pasted-<stamp>-<six of a new id>-<hash>.<extension>".
std::string pastedFileName(std::string_view hash, std::string_view extension);
// "Pasted " and the short time.
std::string displayName();

}  // namespace vorlix::QueueAttachmentStore
