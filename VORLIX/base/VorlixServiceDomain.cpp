#include "base/VorlixServiceDomain.h"

#include <mutex>
#include <optional>

#include "base/Defaults.h"
#include "base/TextCase.h"
#include "base/TrimmedText.h"

namespace vorlix::VorlixServiceDomain {
namespace {

// The setting as the main thread last read it, for every thread.
struct Followed {
  std::mutex mutex;
  std::string domain{standard};
};

Followed& followed() {
  static Followed* const shared = new Followed;
  return *shared;
}

std::string domainOf(const std::optional<DefaultsValue>& stored) {
  const std::string* text = stored ? stored->get<std::string>() : nullptr;
  const std::optional<std::string> trimmed = text != nullptr ? trimmedNonEmpty(*text) : std::nullopt;
  return trimmed ? lowercased(*trimmed) : std::string(standard);
}

}  // namespace

std::string current() {
  Followed& shared = followed();
  const std::lock_guard lock(shared.mutex);
  return shared.domain;
}

Connection follow(Defaults& defaults) {
  return defaults.observe(std::string(defaultsKey), [](const std::optional<DefaultsValue>& stored) {
    std::string domain = domainOf(stored);
    Followed& shared = followed();
    const std::lock_guard lock(shared.mutex);
    shared.domain = std::move(domain);
  });
}

}  // namespace vorlix::VorlixServiceDomain
