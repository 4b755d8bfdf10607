/*
 * Keeps the documentation texts in an array indexed by key number, so that keyDoc is a plain
 * lookup. The static assertions prove at compile time what the lookup relies on: one entry per
 * key, in key order, and an empty text exactly for the listed covered keys.
 */
#include "config/KeyDocs.h"

#include <algorithm>
#include <cstddef>

namespace nimbrel::config {

namespace {

constexpr KeyDoc key_docs[] = {
#include "config/KeyDocs.inc"
};

// The keys written right below a key of their family, whose text covers them.
constexpr Key covered_by_the_key_before[] = {
    Key::font_family_bold,     Key::font_family_italic,    Key::font_family_bold_italic,
    Key::font_style_bold,      Key::font_style_italic,     Key::font_style_bold_italic,
    Key::font_variation_bold,  Key::font_variation_italic, Key::font_variation_bold_italic,
    Key::adjust_cell_height,   Key::selection_background,  Key::search_background,
    Key::search_selected_background, Key::window_width,    Key::window_position_y,
    Key::clipboard_write,
};

// Also keeps the loops below, which run to key_count, inside the array.
static_assert(std::size(key_docs) == key_count, "one text per key");

// Compares each entry's own key with its index; two swapped entries would make keyDoc return
// another key's text.
constexpr bool inKeyOrder() {
  for (std::size_t i = 0; i < key_count; ++i) {
    if (key_docs[i].key != Key(i)) return false;
  }
  return true;
}
static_assert(inKeyOrder(), "the texts follow the key order");

constexpr bool emptyExactlyWhereCovered() {
  for (std::size_t i = 0; i < key_count; ++i) {
    const bool covered = std::ranges::find(covered_by_the_key_before, Key(i)) != std::end(covered_by_the_key_before);
    // Fails when a listed key has a text or an unlisted one has none. The first key can't be
    // covered, as no key stands before it.
    if (key_docs[i].text.empty() != covered || (covered && i == 0)) return false;
  }
  return true;
}
static_assert(emptyExactlyWhereCovered(), "only the keys covered by the key before them have no text");

}  // namespace

std::optional<std::string_view> keyDoc(Key key) noexcept {
  const std::string_view text = key_docs[std::size_t(key)].text;
  // An empty text stands for a covered key and becomes nullopt, so callers don't have to test for
  // emptiness.
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace nimbrel::config
