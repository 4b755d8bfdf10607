/*
 * Answers font questions by building a fontconfig pattern, running it against the configuration
 * the catalog owns, and adding the faces that come back to a FontSet. Matching lists exact hits,
 * filters them by traits, sorts them and drops repeats; fallback instead ranks faces by closeness
 * and takes the first that has the code point. fontconfig's patterns and sets sit in owning
 * pointers, so an early return through TRY or fail still releases them.
 */
#include "platform/fonts/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <new>

#include "base/AllocatedText.h"
#include "base/GrowableArray.h"

namespace nimbrel::platform::fonts {

namespace {

// fontconfig allocates with malloc and answers null when it cannot.
struct PatternRelease {
  void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
struct CharSetRelease {
  void operator()(FcCharSet* charset) const noexcept { FcCharSetDestroy(charset); }
};
struct ObjectSetRelease {
  void operator()(FcObjectSet* objects) const noexcept { FcObjectSetDestroy(objects); }
};
// Destroying a set also lets go of the patterns in it, so a pattern taken from its array must be
// added to a FontSet while the set lives.
struct FontSetRelease {
  void operator()(FcFontSet* fonts) const noexcept { FcFontSetDestroy(fonts); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;
using CharSet = std::unique_ptr<FcCharSet, CharSetRelease>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetRelease>;
using FcFonts = std::unique_ptr<FcFontSet, FontSetRelease>;

// FcPatternAddString keeps its own copy of the text, so the terminated copy need only last for the
// call.
Result<void> addText(FcPattern* pattern, const char* object, std::string_view text) {
  // fontconfig wants a zero byte after the text.
  const AllocatedText copy = TRY(AllocatedText::copy(heapAllocator(), text));
  if (!FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8*>(copy.c_str()))) {
    return fail(Error::OutOfMemory);
  }
  return {};
}

// A listed face must contain the whole set given in the pattern, so a set of one code point asks
// for just that one. The pattern holds its own reference to the set, and the local one can go at
// the end.
Result<void> addCodepoint(FcPattern* pattern, char32_t codepoint) {
  const CharSet charset(FcCharSetCreate());
  if (!charset || !FcCharSetAddChar(charset.get(), codepoint) ||
      !FcPatternAddCharSet(pattern, FC_CHARSET, charset.get())) {
    return fail(Error::OutOfMemory);
  }
  return {};
}

// A trait not asked for is not ruled out: a query with only bold set keeps a bold italic face too.
bool hasTraits(const FontPattern& pattern, const FontCatalog::Query& query) {
  const Traits traits = pattern.traits();
  return (!query.bold || traits.bold) && (!query.italic || traits.italic) && (!query.monospace || traits.monospace);
}

}  // namespace

Result<std::unique_ptr<FontCatalog>> FontCatalog::create(FontSystem& system,
                                                         std::optional<std::string_view> config_file) noexcept {
  FcConfig* config = nullptr;
  if (config_file) {
    const AllocatedText path = TRY(AllocatedText::copy(heapAllocator(), *config_file));
    config = FcConfigCreate();
    if (config == nullptr) return fail(Error::OutOfMemory);
    // FcTrue makes a missing file a failure; with FcFalse fontconfig would pass over it and report
    // success.
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue)) {
      FcConfigDestroy(config);
      return fail(Error::FileNotFound);
    }
    // Parsing only gathers the font directories; this step scans them, and without it the
    // configuration would list no fonts.
    if (!FcConfigBuildFonts(config)) {
      FcConfigDestroy(config);
      return fail(Error::OutOfMemory);
    }
  } else {
    config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return fail(Error::OutOfMemory);
  }
  // Until the catalog exists nothing owns the configuration, so a failure up to here has to
  // destroy it by hand; afterwards the destructor does.
  std::unique_ptr<FontCatalog> catalog(new (std::nothrow) FontCatalog(system, config));
  if (!catalog) {
    FcConfigDestroy(config);
    return fail(Error::OutOfMemory);
  }
  return catalog;
}

FontCatalog::~FontCatalog() { FcConfigDestroy(config_); }

Result<FontSet> FontCatalog::match(Allocator& allocator, const Query& query) noexcept {
  if (observer_) observer_(Call::match);
  FontSet matches(allocator);
  // No face has what is no code point.
  if (query.codepoint > 0x10FFFF) return matches;
  // Each property added narrows the list, so an empty pattern, from a query with nothing set,
  // lists all faces.
  const Pattern pattern(FcPatternCreate());
  if (!pattern) return fail(Error::OutOfMemory);
  if (query.family) TRY(addText(pattern.get(), FC_FAMILY, *query.family));
  if (query.style) TRY(addText(pattern.get(), FC_STYLE, *query.style));
  if (query.codepoint != 0) TRY(addCodepoint(pattern.get(), query.codepoint));
  // The listed patterns carry only these properties, so whatever is read from a face's pattern
  // later has to be named here. Entries alike in all of them come back as one; file and index keep
  // different faces apart.
  const ObjectSet objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING,
                                           FC_COLOR, FC_CHARSET, FC_POSTSCRIPT_NAME, FC_VARIABLE, nullptr));
  if (!objects) return fail(Error::OutOfMemory);
  const FcFonts fonts(FcFontList(config_, pattern.get(), objects.get()));
  if (!fonts) return fail(Error::OutOfMemory);

  // The set's patterns stay fontconfig's until the kept ones are added.
  GrowableArray<FontPattern> kept;
  // The array is handed its allocator with each call, so the ways out after the first append must
  // release it explicitly.
  const auto release = [&] { kept.release(allocator); };
  for (int i = 0; i < fonts->nfont; ++i) {
    const FontPattern font(fonts->fonts[i]);
    if (!hasTraits(font, query)) continue;
    if (!kept.append(allocator, font)) {
      release();
      return fail(Error::OutOfMemory);
    }
  }
  // A named instance that is the variable font's default shares its index
  // with the whole font's pattern: the instance is kept.
  std::sort(kept.begin(), kept.end(), fileOrder);
  // Only neighbours are compared and the first of each run stays, so this relies on the sort just
  // done, which must also put the instance before the whole font.
  const FontPattern* const end = std::unique(kept.begin(), kept.end(), sameFace);
  for (const FontPattern* font = kept.begin(); font != end; ++font) {
    if (!matches.add(*font)) {
      release();
      return fail(Error::OutOfMemory);
    }
  }
  release();
  return matches;
}

Result<FontSet> FontCatalog::fallback(Allocator& allocator, std::string_view family, bool bold, bool italic,
                                      char32_t codepoint) noexcept {
  if (observer_) observer_(Call::fallback);
  FontSet found(allocator);
  const Pattern pattern(FcPatternCreate());
  if (!pattern) return fail(Error::OutOfMemory);
  if (!family.empty()) TRY(addText(pattern.get(), FC_FAMILY, family));
  // Weight and slant are preferences here, not filters as in match: they order the faces, and a
  // regular face can still be the answer to a bold request. The configuration's substitutions must
  // come before the defaults, which fill in only what is still unset.
  if (!FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR) ||
      !FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) ||
      !FcConfigSubstitute(config_, pattern.get(), FcMatchPattern)) {
    return fail(Error::OutOfMemory);
  }
  // Adds the language of the locale, which decides among the Chinese,
  // Japanese and Korean forms of an ideograph.
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultMatch;
  // FcTrue drops faces that add no code points to those before them. The first face with a given
  // code point always adds it, so the trimming cannot change which face is found.
  const FcFonts sorted(FcFontSort(config_, pattern.get(), FcTrue, nullptr, &result));
  if (!sorted) return found;
  for (int i = 0; i < sorted->nfont; ++i) {
    const FontPattern font(sorted->fonts[i]);
    // The code point took no part in the sorting, so it is tested here, nearest face first.
    if (font.hasCodepoint(codepoint)) {
      TRY(found.add(font));
      break;
    }
  }
  return found;
}

}  // namespace nimbrel::platform::fonts
