/*
 * Keeps one text per chat in a published map and mirrors the map to a JSON file. Edits go through
 * `setText`, which `appendText` also uses; it changes a copy of the map, publishes it and calls
 * `persist`, which turns the ids into text keys and queues the write. When hooks are given, a
 * deleted chat takes the same path, so the map and the file stay in step.
 */
#include "agent/context/stores/AgentScratchpadStore.h"

#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "base/Utf8.h"

namespace vorlix {

AgentScratchpadStore& AgentScratchpadStore::shared() {
  assertMainThread("AgentScratchpadStore::shared");
  static AgentScratchpadStore* const store = new AgentScratchpadStore(Environment::process(), &ChatDeletionHooks::shared());
  return *store;
}

AgentScratchpadStore::AgentScratchpadStore(const Environment& environment, ChatDeletionHooks* hooks)
    : fileStore("agent/scratchpads.json", sharedPrettyISO8601Encoder, sharedISO8601Decoder, environment) {
  if (const auto loaded = fileStore.load()) {
    Pads read;
    for (const auto& [key, text] : *loaded) {
      // The file is written whole from the map, so an entry skipped here is gone from it after the
      // next save.
      if (const std::optional<UUID> id = UUID::fromString(key)) read[*id] = text;
    }
    pads.set(std::move(read));
  }
  if (hooks != nullptr) {
    // The step captures `this` and must not run once the store is gone; the store itself holds the
    // connection.
    deletionStep_ = hooks->install([this](const UUID& sessionId) {
      Pads next = pads.get();
      // A chat without a pad causes no publish and no write.
      if (next.erase(sessionId) == 0) return;
      pads.set(std::move(next));
      persist();
    });
  }
}

std::string AgentScratchpadStore::text(const UUID& sessionId) const {
  const auto found = pads.get().find(sessionId);
  return found == pads.get().end() ? std::string() : found->second;
}

void AgentScratchpadStore::setText(std::string_view text, const UUID& sessionId) {
  Pads next = pads.get();
  if (text.empty()) {
    next.erase(sessionId);
  } else if (text.size() > byteLimit) {
    next[sessionId] = std::string(text.substr(0, utf8PrefixWithinBytes(text, byteLimit))) + "\n…(truncated)";
  } else {
    next[sessionId] = std::string(text);
  }
  pads.set(std::move(next));
  persist();
}

bool AgentScratchpadStore::appendText(std::string_view text, const UUID& sessionId) {
  const std::string old = this->text(sessionId);
  const std::string joined = old.empty() ? std::string(text) : old + "\n" + std::string(text);
  // Checked before `setText`, so an append is refused rather than cut. With 16,380 bytes there
  // already, the line break leaves room for 3 more.
  if (joined.size() > byteLimit) return false;
  setText(joined, sessionId);
  return true;
}

std::optional<std::string> AgentScratchpadStore::renderBlock(const std::optional<UUID>& sessionId) const {
  if (!sessionId) return std::nullopt;
  const std::string pad = text(*sessionId);
  if (pad.empty()) return std::nullopt;
  return "# Conversation scratchpad\n\n" + pad;
}

void AgentScratchpadStore::persist() const {
  std::map<std::string, std::string> stored;
  for (const auto& [id, text] : pads.get()) stored[id.string()] = text;
  JSONFileStore<std::map<std::string, std::string>>::scheduleSave(&fileStore, std::move(stored));
}

}  // namespace vorlix
