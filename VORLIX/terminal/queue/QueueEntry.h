#pragma once

// One command waiting in a pane's queue, and the files typed after it.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Date.h"
#include "base/UUID.h"
#include "bridge/RawValues.h"
#include "terminal/intel/CommandProvenance.h"

namespace vorlix {

// How the paths of an entry's files are written after its text: as "@"
// references on a line of their own, or escaped for the shell as a dropped
// file's path is.
enum class QueueAttachmentMode { inlineRefs, dragAndDrop };

template <>
struct RawValues<QueueAttachmentMode> {
  static constexpr std::array<std::string_view, 2> texts{"inlineRefs", "dragAndDrop"};
};

void to_json(nlohmann::json& json, QueueAttachmentMode mode);
// Throws nlohmann::json::exception for anything but one of the texts.
void from_json(const nlohmann::json& json, QueueAttachmentMode& mode);

struct QueueAttachment {
  UUID id;
  // A file URL; only its path is typed.
  std::string url;
  std::string displayName;
  bool isImage = false;

  friend bool operator==(const QueueAttachment&, const QueueAttachment&) = default;
};

struct QueueEntry {
  UUID id;
  std::string text;
  // Only entries that press Return run a command.
  bool pressEnter = true;
  // Drop the whole queue instead of typing this entry when the command
  // before it failed.
  bool stopOnError = false;
  std::vector<QueueAttachment> attachments{};
  QueueAttachmentMode attachmentMode = QueueAttachmentMode::inlineRefs;
  CommandProvenance provenance = CommandProvenance::human;
  Date queuedAt{};

  // All fields: a pane's chip sees a changed queue by comparing entries.
  friend bool operator==(const QueueEntry&, const QueueEntry&) = default;
};

}  // namespace vorlix
