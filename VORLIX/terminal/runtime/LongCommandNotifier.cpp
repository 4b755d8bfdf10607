/*
 * Posts the notice for a finished long command and keeps the threshold, in seconds, that says what
 * counts as long. The threshold passes through one JSON store, and the constructor first moves an
 * older plain number into it, so later reads look in one place. notify does not test the threshold
 * itself; it builds a post and hands it to the installed poster, if there is one.
 */
#include "terminal/runtime/LongCommandNotifier.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "base/UserCharacters.h"
#include "terminal/FormatShortDuration.h"
#include "terminal/NotificationPoster.h"

namespace vorlix {
namespace {

constexpr std::size_t body_characters = 120;

// The first run of characters up to white space, after leading white space.
std::string firstWord(std::string_view command) {
  constexpr std::string_view space = " \t\n\r\f\v";
  const std::size_t start = command.find_first_not_of(space);
  if (start == std::string_view::npos) return "command";
  // With no white space after the word, find_first_of gives npos and substr clamps the huge length
  // to the end. For "  make all" start is 2 and the end 6, so four bytes are copied.
  return std::string(command.substr(start, command.find_first_of(space, start) - start));
}

std::string leadingCharacters(std::string_view text, std::size_t count) {
  const std::vector<std::string_view> characters = userCharacters(text);
  if (characters.size() <= count) return std::string(text);
  // The views point into text, so the start of the first character left out is the byte length to
  // keep, and no character is split. The size check above makes characters[count] exist.
  return std::string(text.substr(0, static_cast<std::size_t>(characters[count].data() - text.data())));
}

}  // namespace

LongCommandNotifier::LongCommandNotifier(Defaults& defaults)
    : defaults_(defaults),
      threshold_store_(std::string(thresholdKey), defaults, sharedStoreEncoder, sharedStoreDecoder) {
  migrateThreshold();
}

LongCommandNotifier& LongCommandNotifier::shared() {
  // Never deleted, so the reference stays good while other statics are destroyed at exit.
  static LongCommandNotifier& notifier = *new LongCommandNotifier(Defaults::standard());
  return notifier;
}

void LongCommandNotifier::migrateThreshold() {
  if (threshold_store_.load()) return;
  const double legacy = defaults_.doubleValue(thresholdKey);
  // Zero or less is left as it was stored; thresholdSeconds then falls back to the default.
  if (legacy > 0) threshold_store_.save(legacy);
}

double LongCommandNotifier::thresholdSeconds() const {
  const std::optional<double> stored = threshold_store_.load();
  return stored && *stored > 0 ? *stored : defaultThresholdSeconds;
}

void LongCommandNotifier::setThresholdSeconds(double seconds) {
  // NaN needs its own test: std::max(NaN, 1.0) compares false and would return the NaN.
  threshold_store_.save(std::isnan(seconds) ? 1.0 : std::max(seconds, 1.0));
}

void LongCommandNotifier::notify(std::string_view command, const UUID& surfaceId, double duration) {
  assertMainThread("LongCommandNotifier::notify");
  // The desktop asks no permission: the question is only remembered.
  permissionRequested = true;
  NotificationPoster* const poster = NotificationPoster::installed();
  if (poster == nullptr) return;
  std::string subtitle = formatShortDuration(duration);
  poster->post({.title = firstWord(command) + " finished",
                .subtitle = subtitle.empty() ? std::nullopt : std::optional(std::move(subtitle)),
                .body = leadingCharacters(command, body_characters),
                .category = std::string(category),
                .kind = "longCommand",
                .projectId = std::nullopt,
                .surfaceId = surfaceId,
                .extraUserInfo = {{"vorlix.openCommand", std::string(command)}},
                .playSound = true,
                .bypassQuietHours = false});
}

}  // namespace vorlix
