/*
 * Completes the style lists in a fixed order: a usable regular face is chosen first, then italic
 * and bold are made from it, then bold italic from one of those two. Each step leaves a list that
 * has entries alone and otherwise adds one entry, a synthetic face or an alias. Since italic is
 * filled before bold italic is tried, that last step can count on an entry at italic position 0. A
 * failed synthesis is only logged and replaced, while errors from choosing the base or adding an
 * entry end the run.
 */
#include "font/CompleteStyles.h"

#include <string_view>

#include "platform/log/Log.h"

namespace nimbrel::font {

namespace {

using Index = Collection::Index;
constexpr Scope style_completion_scope = "font_collection";

// getFace loads deferred entries along the way, stopping at the first that qualifies. With a
// colour font without "A" at position 0 and a text font at 1, the result is position 1.
Result<Index> baseEntry(Collection& collection) {
  for (std::size_t position = 0; position < collection.count(Style::regular); ++position) {
    const Index index(Style::regular, std::uint16_t(position));
    const Result<Face*> face = collection.getFace(index);
    if (!face) {
      log(Level::warning, style_completion_scope, "error loading regular entry={} err={}", position, face.error());
      continue;
    }
    if (!(*face)->color || (*face)->glyphIndex(U'A')) return index;
  }
  return fail(Error::DefaultUnavailable);
}

// What completing one style says and does.
struct Completion {
  Style style;
  std::uint8_t flag;
  // A member pointer, so that complete() can serve italic and bold with the same steps.
  Result<Face> (Collection::*synthesize)(Collection::Entry&) noexcept;
  std::string_view created;
  // Followed by the error.
  std::string_view failed;
  std::string_view disabled;
};

constexpr Completion italic_completion{Style::italic, config::FontSyntheticStyle::flag("italic"), &Collection::synthesizeItalic,
                            "synthetic italic face created",
                            "failed to create synthetic italic, italic style will not be available err=",
                            "italic style not available and synthetic italic disabled"};
constexpr Completion bold_completion{Style::bold, config::FontSyntheticStyle::flag("bold"), &Collection::synthesizeBold,
                          "synthetic bold face created",
                          "failed to create synthetic bold, bold style will not be available err=",
                          "bold style not available and synthetic bold disabled"};

Result<void> addSynthetic(Collection& collection, Style style, Face&& face) {
  TRY(collection.addFace(std::move(face), {.style = style}));
  return {};
}

Result<void> addAlias(Collection& collection, Style style, Index target) {
  TRY(collection.addAlias(style, target));
  return {};
}

Result<void> complete(Collection& collection, const Completion& completion, Index base,
                      config::FontSyntheticStyle synthetic) {
  if (collection.count(completion.style) > 0) return {};
  if (!synthetic.has(completion.flag)) {
    log(Level::info, style_completion_scope, "{}", completion.disabled);
    return addAlias(collection, completion.style, base);
  }
  // A synthesis error is kept in the Result instead of being returned through TRY, because the
  // alias below can still fill the style.
  Result<Face> face = (collection.*completion.synthesize)(*TRY(collection.getEntry(base)));
  if (!face) {
    log(Level::warning, style_completion_scope, "{}{}", completion.failed, face.error());
    return addAlias(collection, completion.style, base);
  }
  log(Level::info, style_completion_scope, "{}", completion.created);
  return addSynthetic(collection, completion.style, std::move(*face));
}

Result<void> completeBoldItalic(Collection& collection, Index base, bool configured_bold,
                                config::FontSyntheticStyle synthetic) {
  if (collection.count(Style::bold_italic) > 0) return {};
  if (!synthetic.has(config::FontSyntheticStyle::flag("bold-italic"))) {
    log(Level::info, style_completion_scope, "bold italic style not available and synthetic bold italic disabled");
    return addAlias(collection, Style::bold_italic, base);
  }
  // Only a configured bold is slanted. copyOf builds a new Face from the font alone, so a
  // synthetic bold would lose its stroke, which is stored on the Face, and come out merely italic.
  // If slanting fails, control falls through to the italic route.
  if (configured_bold) {
    if (Result<Face> face = collection.synthesizeItalic(*TRY(collection.getEntry(Index(Style::bold, 0))))) {
      log(Level::info, style_completion_scope, "synthetic bold italic face created from bold");
      return addSynthetic(collection, Style::bold_italic, std::move(*face));
    }
  }
  const Index first_italic(Style::italic, 0);
  // The other way round nothing is lost: the slant is part of the font, and the stroke is set on
  // the new copy.
  if (Result<Face> face = collection.synthesizeBold(*TRY(collection.getEntry(first_italic)))) {
    log(Level::info, style_completion_scope, "synthetic bold italic face created from italic");
    return addSynthetic(collection, Style::bold_italic, std::move(*face));
  }
  log(Level::warning, style_completion_scope, "bold italic style not available, using italic font");
  return addAlias(collection, Style::bold_italic, first_italic);
}

}  // namespace

Result<void> completeStyles(Collection& collection, config::FontSyntheticStyle synthetic) noexcept {
  if (collection.count(Style::regular) == 0) return {};
  // Returning here avoids loading a regular face, and a possible DefaultUnavailable, when there is
  // nothing to fill.
  if (collection.count(Style::bold) > 0 && collection.count(Style::italic) > 0 &&
      collection.count(Style::bold_italic) > 0) {
    return {};
  }
  const Index base = TRY(baseEntry(collection));
  // Must be read before bold is completed, since afterwards the bold list has an entry in any
  // case.
  const bool configured_bold = collection.count(Style::bold) > 0;
  TRY(complete(collection, italic_completion, base, synthetic));
  TRY(complete(collection, bold_completion, base, synthetic));
  return completeBoldItalic(collection, base, configured_bold, synthetic);
}

}  // namespace nimbrel::font
