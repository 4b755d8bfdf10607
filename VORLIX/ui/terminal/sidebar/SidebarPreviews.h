#pragma once

// The hover bubbles' contents for the rows of other panels: a saved
// prompt's summary in the prompts panel, and an agent chat's in the agent
// sidebar's tabs. Both come framed for the bubble: at most 320 wide, padded
// 10 on every side.

#include <cstdint>
#include <optional>
#include <string>

#include <QtWidgets/QWidget>

#include "base/Date.h"

namespace vorlix::ui {

// What the preview reads of a saved prompt.
struct PromptPreviewFields {
  std::string name;
  std::string trigger;
  std::string text;
};

struct SessionPreviewFields {
  std::string title;
  std::int64_t messageCount = 0;
  Date updatedAt;
  std::string model;

  // A chat tab that has no entry in the chat index yet.
  static SessionPreviewFields withoutIndexEntry(std::string title, Date now);
};

// The name, the trigger and text when not empty, and the last use when
// known, aged from `now`.
class PromptHoverPreview final : public QWidget {
 public:
  PromptHoverPreview(const PromptPreviewFields& prompt, std::optional<Date> recency, Date now = Date::now());
};

// The title, the message count and model, and the age of the last change.
class SessionHoverPreview final : public QWidget {
 public:
  explicit SessionHoverPreview(const SessionPreviewFields& session, Date now = Date::now());
};

}  // namespace vorlix::ui
