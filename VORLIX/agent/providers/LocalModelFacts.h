#pragma once

// What the system asks a local Ollama server about a model before it talks
// to it: the largest window its metadata gives, the window its Modelfile
// sets, whether it can use tools. A process-wide cache answers repeated
// turns; the main thread publishes the facts under the model's normalised
// name for the interface.

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Published.h"
#include "base/Task.h"

namespace vorlix {

struct OllamaModelInfo {
  std::optional<std::int64_t> maxWindow;
  std::optional<std::int64_t> configuredWindow;
  std::optional<bool> supportsTools;
  bool operator==(const OllamaModelInfo&) const = default;
};

// Lookups never hold the lock across a request: two misses of one key may
// both ask the server, and the later store wins.
class OllamaModelInfoCache {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration goodFor = std::chrono::seconds(600);
  static constexpr Clock::duration failureGoodFor = std::chrono::seconds(60);

  struct Entry {
    // None when the fetch failed.
    std::optional<OllamaModelInfo> info;
    Clock::time_point fetchedAt;
  };

  static OllamaModelInfoCache& shared();

  // The resolved endpoint's text, "|", the normalised model name.
  static std::string key(std::string_view endpoint, std::string_view model);

  // The entry's answer while it is fresh at `now`; none on a miss.
  std::optional<std::optional<OllamaModelInfo>> freshInfo(const std::string& key, Clock::time_point now) const;
  void store(const std::string& key, std::optional<OllamaModelInfo> info, Clock::time_point fetchedAt);
  // The cached facts, or none known, with tools refused; kept from `now`.
  OllamaModelInfo markToolsUnsupported(std::string_view endpoint, std::string_view model, Clock::time_point now);

 private:
  mutable std::mutex lock_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// Changed only on the main thread.
class LocalModelFacts {
 public:
  struct Entry {
    std::optional<std::int64_t> maxWindow;
    std::optional<bool> supportsTools;
    bool operator==(const Entry&) const = default;
  };
  using Entries = std::map<std::string, Entry, std::less<>>;

  static LocalModelFacts& shared();

  // An equal entry already there changes nothing and wakes no observer.
  void record(std::string_view model, const OllamaModelInfo& info);
  // Asks a native endpoint for the model's facts, which the lookup
  // publishes; a blank name or a compatible endpoint sends nothing.
  Task<void> refresh(std::string model, std::string endpoint);

  // Keyed by the normalised model name.
  Published<Entries> entries{Entries{}};
};

}  // namespace vorlix
