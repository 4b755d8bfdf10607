/*
 * Decides whether an envelope is worth keeping and saves it under a fresh random name. Parsing
 * serves only that decision: what reaches the disk is the text as it was passed in, not something
 * rebuilt from the parsed form. persist() hands failures up in its Result, and transport() turns
 * them into a log line, so its caller is told nothing.
 */
#include "crash/Transport.h"

#include <algorithm>
#include <array>

#include "crash/Envelope.h"
#include "crash/Uuid.h"
#include "platform/AllocatedPath.h"
#include "platform/MakeDirectories.h"
#include "platform/NewFile.h"
#include "platform/XdgDir.h"
#include "platform/log/Log.h"

namespace nimbrel::crash {

namespace {

constexpr Scope scope = "sentry";
constexpr std::string_view file_suffix = ".nimbrelcrash";

Result<void> persist(Allocator& allocator, const platform::Environment& environment, std::string_view envelope) {
  const Envelope parsed = TRY(parseEnvelope(envelope));
  // Dropping counts as success, so transport() adds no warning to this line.
  if (!parsed.hasEvent()) {
    log(Level::info, scope, "sentry envelope does not contain crash, discarding");
    return {};
  }
  const platform::AllocatedPath directory =
      TRY(platform::xdgDir(allocator, environment, platform::xdg::Kind::state, {.subdir = "nimbrel/crash"}));
  TRY(platform::makeDirectories(directory.view()));
  // Exactly 36 + 13 = 49 characters with no terminating null, which is why the name is passed on
  // below together with its length.
  std::array<char, uuid_text_size + file_suffix.size()> name{};
  const UuidText uuid = newUuid();
  // The inner copy returns the position just after the UUID, where the suffix continues.
  std::copy(file_suffix.begin(), file_suffix.end(), std::copy(uuid.begin(), uuid.end(), name.begin()));
  const platform::AllocatedPath path =
      TRY(platform::AllocatedPath::join(allocator, {directory.view(), std::string_view(name.data(), name.size())}));
  // Reports hold addresses, paths and module lists: the user's alone.
  TRY(platform::writeNewFile(path.view(), {envelope}, 0600));
  log(Level::warning, scope, "crash report written to disk path={}", path.view());
  return {};
}

}  // namespace

void transport(Allocator& allocator, const platform::Environment& environment, std::string_view envelope) noexcept {
  if (const Result<void> kept = persist(allocator, environment, envelope); !kept) {
    log(Level::warning, scope, "failed to persist crash report err={}", kept.error());
  }
}

}  // namespace nimbrel::crash
