#pragma once

// What naming a tab with AI needs of the model providers and the secret
// scrubber: the stored key, the scrubbing of text before it leaves the
// process, and one streamed request. Until a provider registers its service
// the stand-in answers every call as unavailable. Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/AppError.h"
#include "base/Task.h"

namespace vorlix {

// A model of the catalogue, as a request names it; the provider that
// registers the service maps it to its catalogue entry.
struct TabNamingModel {
  std::string_view rawValue;
  std::string_view provider;
  std::string_view displayName;
  std::int64_t contextWindow = 0;
  // Per million tokens.
  double inputPrice = 0;
  double outputPrice = 0;
  bool supportsVision = false;
  bool isFrontierClass = false;
  bool isLightClass = false;
  std::string_view shortLabel;
  std::int64_t maxOutputTokens = 0;

  friend bool operator==(const TabNamingModel&, const TabNamingModel&) = default;
};

// The small model that names tabs.
inline constexpr TabNamingModel tabNamingModel{
    .rawValue = "claude-haiku-4-5-20251001",
    .provider = "anthropic",
    .displayName = "Claude Haiku 4.5",
    .contextWindow = 200000,
    .inputPrice = 1.0,
    .outputPrice = 5.0,
    .supportsVision = true,
    .isFrontierClass = false,
    .isLightClass = true,
    .shortLabel = "HAI",
    .maxOutputTokens = 64000,
};

inline constexpr std::string_view tabNamingSystemPrompt =
    "You name terminal tabs. Given a terminal session's recent output, reply with ONE short title (1-4 words, "
    "\u226430 characters) describing what the user is doing. Prefer concrete project, command, or activity names "
    "over generic verbs. Reply with the title text only \u2014 no quotes, no trailing punctuation, no preamble.";

// One request for a title: the system prompt as its one system block, not
// cached; the scrubbed scrollback as the one user text block; no tools and
// no thinking budget. Not an aggregate (see Task.h).
struct TabTitleRequest {
  explicit TabTitleRequest(std::string userText) : userText(std::move(userText)) {}

  TabNamingModel model = tabNamingModel;
  std::string systemPrompt{tabNamingSystemPrompt};
  bool cacheSystemPrompt = false;
  std::string userText;
  int maxOutputTokens = 50;
  std::optional<int> thinkingBudget;

  friend bool operator==(const TabTitleRequest&, const TabTitleRequest&) = default;
};

class TabNamingService {
 public:
  virtual ~TabNamingService() = default;

  // The key stored for the provider's "api-key" account: a key, none, or an
  // error when the key store cannot be read.
  virtual Expected<std::optional<std::string>> apiKey() = 0;
  // `text` with every secret in it redacted, or an error.
  virtual Expected<std::string> scrub(const std::string& text) = 0;
  // The text of every text delta of the streamed answer, joined, or the
  // stream's error.
  virtual Task<Expected<std::string>> requestTitle(TabTitleRequest request, std::string key) = 0;

  // The service registered last, else the stand-in.
  static TabNamingService& installed();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(TabNamingService* service);
};

// Answers every call with the error that no provider is installed.
class UnavailableTabNamingService final : public TabNamingService {
 public:
  static constexpr std::string_view description = "AI tab naming needs a model provider, and none is installed yet";

  static AppError unavailable();

  Expected<std::optional<std::string>> apiKey() override;
  Expected<std::string> scrub(const std::string& text) override;
  Task<Expected<std::string>> requestTitle(TabTitleRequest request, std::string key) override;
};

}  // namespace vorlix
