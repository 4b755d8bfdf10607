/*
 * Builds the texts of a pane's queue chip and its menu, and decides from the entries last rendered
 * whether the chip is shown, updated, removed or left alone.
 */
#include "terminal/queue/QueueOverlayRendering.h"

#include "base/Utf8.h"

namespace vorlix {
namespace {

// The first `limit` characters of `text`, and whether any were left out.
std::pair<std::string, bool> prefix(const std::string& text, std::size_t limit) {
  // The limit counts characters but the result is in bytes, so the cut never splits a character.
  const std::size_t length = utf8PrefixLength(text, limit);
  return {text.substr(0, length), length < text.size()};
}

}  // namespace

std::string queueChipLabel(const std::vector<QueueEntry>& entries) {
  std::string label = std::to_string(entries.size()) + " \u00b7 ";
  if (entries.empty()) return label;
  const auto [shown, cut] = prefix(entries.front().text, queueChipTextLength);
  label += shown;
  if (cut) label += "\u2026";
  return label;
}

std::string queueMenuItemTitle(std::size_t number, const QueueEntry& entry) {
  return std::to_string(number) + ". " + (entry.pressEnter ? "\u21b5 " : "\u00b7 ") +
         prefix(entry.text, queueMenuTextLength).first;
}

QueueOverlayRendering::Change QueueOverlayRendering::refresh(const std::vector<QueueEntry>& entries, bool chipShown) {
  // Equal entries end here even when no chip is up, which is why a failed show needs forget()
  // before another refresh.
  if (entries == last_rendered_) return Change::none;
  last_rendered_ = entries;
  if (!entries.empty()) return chipShown ? Change::update : Change::show;
  return chipShown ? Change::remove : Change::none;
}

}  // namespace vorlix
