/*
 * Opens font faces through FreeType and reports their measurements, names, tables, colour layers
 * and variation axes. Both open calls fill a State and pass it to make, which opens the face and
 * has configure choose a size; copies go through reopen and so get a face of their own. Outlines
 * are measured in font units and scaled afterwards, bitmap glyphs at the selected strike. Loading
 * a glyph or table changes the shared face, so those methods lock the State's mutex, while
 * glyphBox, strikeGlyphBox and readAxes expect the caller to hold it.
 */
#include "platform/fonts/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_COLOR_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <hb-ft.h>
#include <hb-ot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "base/AllocatedText.h"
#include "base/Utf8.h"
#include "base/Writer.h"
#include "platform/fonts/FontState.h"

namespace nimbrel::platform::fonts {

namespace {

// Axes past this many keep their defaults in copies; no font comes close.
constexpr std::size_t kMaxAxes = 64;

// FreeType's 16.16 fixed point: 98304 is 1.5, and toFixed turns 1.5 back into 98304.
double fromFixed(FT_Fixed value) { return double(value) / 65536; }
FT_Fixed toFixed(double value) { return FT_Fixed(std::lround(value * 65536)); }

}  // namespace

Result<Font> Font::open(FontSystem& system, std::string_view path, std::uint32_t index, double pixels) noexcept {
  // The path is copied before the State exists, so a failed copy leaves no State to destroy.
  AllocatedText copy = TRY(AllocatedText::copy(heapAllocator(), path));
  State* state = TRY(heapAllocator().create<State>(&system));
  state->path.emplace(std::move(copy));
  state->index = index;
  return make(state, pixels);
}

Result<Font> Font::open(FontSystem& system, std::span<const std::byte> data, std::uint32_t index,
                        double pixels) noexcept {
  State* state = TRY(heapAllocator().create<State>(&system));
  // Only the view is stored. The bytes must outlive this font and every copy made from it, since
  // reopen passes the same view on.
  state->data = data;
  state->index = index;
  return make(state, pixels);
}

Result<Font> Font::make(State* state, double pixels) noexcept {
  Font font(state);  // owns the state from here, and releases it on failure
  state->pixels = pixels;
  // A path, when there is one, decides over the bytes. If opening fails, `font` is destroyed with
  // a null face, which the destructor allows for.
  state->face = TRY(state->path ? state->system->openFace(state->path->c_str(), state->index)
                                : state->system->openFace(state->data, state->index));
  state->configure();
  return font;
}

// Runs once from make, after the face and the pixel size are set and before anyone else can reach
// the State, so it takes no lock.
void Font::State::configure() {
  // Without a Unicode map no code point has a glyph, which is the answer.
  (void)FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  units_per_em = face->units_per_EM;
  if (units_per_em == 0) {
    // FreeType leaves it 0 for fonts without outlines; their 'head' has it.
    std::array<FT_Byte, 2> bytes{};
    // Two bytes at offset 18, high byte first: 0x03 0xE8 is 1000. Without the table the value
    // stays 0.
    FT_ULong length = bytes.size();
    if (FT_Load_Sfnt_Table(face, TTAG_head, 18, bytes.data(), &length) == 0) {
      units_per_em = std::uint32_t(bytes[0]) << 8 | bytes[1];
    }
  }
  // Sizes go to FreeType in 64ths, and at 72 dpi a point is a pixel, so 12 pixels become 768. The
  // clamp keeps the size between 1/64 and 32767 pixels; one that is not finite becomes 1 pixel.
  if (FT_IS_SCALABLE(face)) {
    // The renderer's size; measurements never use FreeType's rounded one.
    const double size = std::isfinite(pixels) ? std::clamp(pixels * 64, 1.0, double(0x7fff * 64)) : 64.0;
    (void)FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size)), 72, 72);
  } else if (face->num_fixed_sizes > 0) {
    // A bitmap font offers fixed sizes only, so the one closest to the request is taken; on a tie
    // the earlier strike stays.
    int nearest = 0;
    const auto distance = [&](int strike) { return std::abs(face->available_sizes[strike].y_ppem / 64.0 - pixels); };
    for (int strike = 1; strike < face->num_fixed_sizes; ++strike) {
      if (distance(strike) < distance(nearest)) nearest = strike;
    }
    if (FT_Select_Size(face, nearest) == 0 && face->available_sizes[nearest].y_ppem != 0) {
      // What turns the strike's pixels into the requested ones: 32 pixels from a strike of 128
      // gives 0.25.
      strike_scale = pixels / (face->available_sizes[nearest].y_ppem / 64.0);
    }
  }
}

// The font moved from has no state. Its methods would follow a null pointer, so it may only be
// assigned to or destroyed.
Font::Font(Font&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}

Font& Font::operator=(Font&& other) noexcept {
  if (this != &other) {
    // `old` takes the present state and releases it at the end of the block; the check above keeps
    // a self-move from emptying the font.
    Font old(std::move(*this));
    state_ = std::exchange(other.state_, nullptr);
  }
  return *this;
}

Font::~Font() {
  if (state_ == nullptr) return;
  // The face is null when opening it failed. It is closed first because the State holds the
  // pointer to it and to the system that closes it.
  if (state_->face != nullptr) state_->system->closeFace(state_->face);
  heapAllocator().destroy(state_);
}

// Opens the same source again at another size. Shear is carried over, but the new face starts at
// the font's default variations, which the callers set themselves.
Result<Font> Font::reopen(double pixels) const noexcept {
  State* state = TRY(heapAllocator().create<State>(state_->system));
  if (state_->path) {
    auto path = AllocatedText::copy(heapAllocator(), state_->path->view());
    if (!path) {
      // Nothing owns `state` until make takes it, so this path has to destroy it by hand.
      heapAllocator().destroy(state);
      return fail(path.error());
    }
    state->path.emplace(std::move(*path));
  }
  state->data = state_->data;
  state->index = state_->index;
  state->shear = state_->shear;
  // Whatever fails here, the caller asked for a font and got none.
  auto font = make(state, pixels);
  if (!font) return fail(Error::OutOfMemory);
  return font;
}

// Keeps the current variations: they are read from this face under the lock and set on the new
// one, which needs no lock as nobody else has it yet.
Result<Font> Font::copyWithSize(double pixels) const noexcept {
  Font copy = TRY(reopen(pixels));
  std::array<FT_Fixed, kMaxAxes> coordinates{};
  FT_UInt count = 0;
  {
    const std::lock_guard lock(state_->mutex);
    FT_MM_Var* axes = nullptr;
    // A font without variation axes is finished once it is reopened.
    if ((state_->face->face_flags & FT_FACE_FLAG_VARIATION) == 0 ||
        FT_Get_MM_Var(state_->face, &axes) != 0) {
      return copy;
    }
    // Read before the next call frees the description.
    count = std::min<FT_UInt>(axes->num_axis, kMaxAxes);
    FT_Done_MM_Var(state_->system->library(), axes);
    if (FT_Get_Var_Design_Coordinates(state_->face, count, coordinates.data()) != 0) return fail(Error::OutOfMemory);
  }
  if (FT_Set_Var_Design_Coordinates(copy.state_->face, count, coordinates.data()) != 0) {
    return fail(Error::OutOfMemory);
  }
  return copy;
}

// Starts from the values this font has now, so axes not mentioned keep them and ids the font lacks
// have no effect.
Result<Font> Font::copyWithVariations(std::span<const Variation> variations) const noexcept {
  Font copy = TRY(reopen(state_->pixels));
  std::array<VariationAxis, kMaxAxes> axes{};
  // variationAxes reports every axis of the font, which may be more than the array holds.
  const std::size_t count = std::min(variationAxes(axes), kMaxAxes);
  if (count == 0) return copy;
  std::array<FT_Fixed, kMaxAxes> coordinates{};
  for (std::size_t i = 0; i < count; ++i) {
    double value = axes[i].value;
    for (const Variation& variation : variations) {
      // NaN is left out because clamp would let it through. If an id occurs twice, the later value
      // wins; 1200 on an axis from 100 to 900 becomes 900.
      if (variation.id == axes[i].tag && !std::isnan(variation.value)) {
        value = std::clamp(variation.value, axes[i].minimum, axes[i].maximum);
      }
    }
    coordinates[i] = toFixed(value);
  }
  if (FT_Set_Var_Design_Coordinates(copy.state_->face, FT_UInt(count), coordinates.data()) != 0) {
    return fail(Error::OutOfMemory);
  }
  return copy;
}

Result<Font> Font::copyWithShear(double shear) const noexcept {
  // Reopening through copyWithSize keeps the variations as well. The new shear replaces the old
  // one: 0.1 on a font leaning 0.2 gives 0.1.
  Font copy = TRY(copyWithSize(state_->pixels));
  copy.state_->shear = shear;
  return copy;
}

double Font::size() const noexcept { return state_->pixels; }

// FreeType's count is signed; a negative one is reported as 0.
std::uint32_t Font::glyphCount() const noexcept { return std::uint32_t(std::max<FT_Long>(state_->face->num_glyphs, 0)); }

double Font::shear() const noexcept { return state_->shear; }

std::uint32_t Font::unitsPerEm() const noexcept { return state_->units_per_em; }

Traits Font::traits() const noexcept {
  const FT_Face face = state_->face;
  return {
      .bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
      .italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0,
      .monospace = FT_IS_FIXED_WIDTH(face),
      .color = FT_HAS_COLOR(face),
  };
}

std::optional<std::size_t> Font::tableLength(std::uint32_t tag) const noexcept {
  const std::lock_guard lock(state_->mutex);
  FT_ULong length = 0;
  // With no buffer and a length of 0, FreeType only fills in the table's length.
  if (FT_Load_Sfnt_Table(state_->face, tag, 0, nullptr, &length) != 0) return std::nullopt;
  return length;
}

// Tells three outcomes apart: no value when the font lacks the table or it cannot be read, an
// empty table when its length is 0, and an error only when allocation fails.
Result<std::optional<FontTable>> Font::copyTable(std::uint32_t tag, Allocator& allocator) const noexcept {
  const std::lock_guard lock(state_->mutex);
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(state_->face, tag, 0, nullptr, &length) != 0) return std::optional<FontTable>();
  if (length == 0) return std::optional<FontTable>(FontTable(allocator, {}));
  FontTable table(allocator, TRY(allocator.allocArray<std::byte>(length)));
  auto* bytes = reinterpret_cast<FT_Byte*>(const_cast<std::byte*>(table.bytes().data()));
  if (FT_Load_Sfnt_Table(state_->face, tag, 0, bytes, &length) != 0) return std::optional<FontTable>();
  return std::optional<FontTable>(std::move(table));
}

std::optional<std::uint16_t> Font::glyphForCodepoint(char32_t codepoint) const noexcept {
  // Surrogates and values above 0x10FFFF are not characters, so the font is not asked about them.
  if (codepoint > 0x10FFFF || unicode::isSurrogate(codepoint)) return std::nullopt;
  const std::lock_guard lock(state_->mutex);
  const FT_UInt glyph = FT_Get_Char_Index(state_->face, codepoint);
  // Glyph 0 is the missing-glyph shape, and an index above 0xFFFF would be cut to some other glyph
  // by the cast.
  if (glyph == 0 || glyph > 0xFFFF) return std::nullopt;
  return std::uint16_t(glyph);
}

double Font::advance(std::uint16_t glyph) const noexcept {
  const std::lock_guard lock(state_->mutex);
  FT_Fixed units = 0;
  // Either call below may overwrite the face's single glyph slot, so the note of which outline it
  // holds must go first.
  state_->unscaled_outline.reset();
  if (FT_Get_Advance(state_->face, glyph, FT_LOAD_NO_SCALE, &units) == 0) return double(units) * state_->scale();
  // Used when there is no unscaled advance. The strike's advance is in 64ths of a pixel: 8192 is
  // 128, and a strike scale of 0.25 makes that 32.
  if (FT_Load_Glyph(state_->face, glyph, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY) != 0) return 0;
  return state_->face->glyph->metrics.horiAdvance / 64.0 * state_->strike_scale;
}

// Gives the glyph's box in pixels, y upwards. On success `unscaled_outline` names the glyph left
// in the slot; it is cleared before loading, so a failure cannot leave an old name over new
// contents.
std::optional<Box> Font::State::glyphBox(FT_UInt glyph) {
  if (!FT_IS_SCALABLE(face)) return strikeGlyphBox(glyph);
  unscaled_outline.reset();
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return std::nullopt;
  const FT_GlyphSlot slot = face->glyph;
  // A blank glyph such as a space has no points and reports no box, rather than an empty one at
  // the origin.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return std::nullopt;
  unscaled_outline = glyph;
  const double k = scale();
  if (shear != 0) {
    // Leaning points in font units would round them; leaning the box
    // would widen it.
    const FT_Outline& outline = slot->outline;
    // Starts inside out, so the first point sets all four sides.
    Box box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (short i = 0; i < outline.n_points; ++i) {
      // Each point moves sideways by its height: x 100 at y 700 with a shear of 0.2 lands at 240.
      const double x = outline.points[i].x + shear * outline.points[i].y;
      const double y = outline.points[i].y;
      box = {std::min(box.x_min, x), std::min(box.y_min, y), std::max(box.x_max, x), std::max(box.y_max, y)};
    }
    return Box{box.x_min * k, box.y_min * k, box.x_max * k, box.y_max * k};
  }
  FT_BBox box;
  // The box of the control points, which can reach past the curve itself; the sheared loop above
  // measures the same points.
  FT_Outline_Get_CBox(&slot->outline, &box);
  return Box{box.xMin * k, box.yMin * k, box.xMax * k, box.yMax * k};
}

// The same answer for bitmap fonts, from the metrics alone without decoding the image.
std::optional<Box> Font::State::strikeGlyphBox(FT_UInt glyph) {
  unscaled_outline.reset();
  if (!FT_HAS_FIXED_SIZES(face) || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY) != 0) {
    return std::nullopt;
  }
  const FT_Glyph_Metrics& metrics = face->glyph->metrics;
  if (metrics.width == 0 || metrics.height == 0) return std::nullopt;
  const double k = strike_scale / 64;
  // Bearings run from the origin to the box's left and top edges, so the bottom is top less
  // height: 10 and 12 give -2. With a shear of 0.2 the left side then moves by -0.4 and the right
  // by 2; taking the minimum and maximum also serves a negative shear.
  const double left = metrics.horiBearingX * k;
  const double top = metrics.horiBearingY * k;
  const double bottom = top - metrics.height * k;
  const double right = left + metrics.width * k;
  // The bitmap's box, leaning as its outline would.
  return Box{left + std::min(shear * bottom, shear * top), bottom, right + std::max(shear * bottom, shear * top), top};
}

// Joins the boxes as if every glyph stood at the same origin; advances are not added. Blank glyphs
// are skipped, and with nothing left the result is an empty rectangle.
Rect Font::boundingRect(std::span<const std::uint16_t> glyphs) const noexcept {
  const std::lock_guard lock(state_->mutex);
  // Unset rather than zero, since a zero box would pull the origin into the result.
  std::optional<Box> all;
  for (const std::uint16_t glyph : glyphs) {
    const std::optional<Box> box = state_->glyphBox(glyph);
    if (!box) continue;
    if (!all) {
      all = box;
      continue;
    }
    all = Box{std::min(all->x_min, box->x_min), std::min(all->y_min, box->y_min),
              std::max(all->x_max, box->x_max), std::max(all->y_max, box->y_max)};
  }
  if (!all) return {};
  return {all->x_min, all->y_min, all->x_max - all->x_min, all->y_max - all->y_min};
}

namespace {

// FreeType's line metrics: in font units when it knows the units per em,
// else (fonts without outlines) those of the selected strike in 26.6.
template <class Pick>
double lineMetric(const FT_FaceRec_& face, double scale, double strike_scale, Pick pick) {
  // Asks the face and not the State's units_per_em: configure may have filled that from 'head' for
  // a bitmap font, whose ascender and height are still found only in the strike.
  if (face.units_per_EM != 0) return pick(face.ascender, face.descender, face.height) * scale;
  const FT_Size_Metrics& strike = face.size->metrics;
  return pick(strike.ascender, strike.descender, strike.height) / 64.0 * strike_scale;
}

}  // namespace

double Font::ascent() const noexcept {
  return lineMetric(*state_->face, state_->scale(), state_->strike_scale,
                    [](double ascender, double, double) { return ascender; });
}

double Font::descent() const noexcept {
  // FreeType counts below the baseline as negative; -200 is returned as a positive 200, scaled.
  return lineMetric(*state_->face, state_->scale(), state_->strike_scale,
                    [](double, double descender, double) { return -descender; });
}

double Font::leading() const noexcept {
  // The height runs from baseline to baseline: 1200 with an ascender of 800 and a descender of
  // -200 leaves 200 between lines.
  return lineMetric(*state_->face, state_->scale(), state_->strike_scale,
                    [](double ascender, double descender, double height) { return height - (ascender - descender); });
}

double Font::capHeight() const noexcept {
  // Looked up before locking, because glyphForCodepoint takes the same mutex. The top of the "H"
  // is the answer, 0 if the font has none; shear moves points sideways only and does not change
  // it.
  const std::optional<std::uint16_t> glyph = glyphForCodepoint(U'H');
  if (!glyph) return 0;
  const std::lock_guard lock(state_->mutex);
  const std::optional<Box> box = state_->glyphBox(*glyph);
  return box ? box->y_max : 0;
}

double Font::xHeight() const noexcept {
  const std::optional<std::uint16_t> glyph = glyphForCodepoint(U'x');
  if (!glyph) return 0;
  const std::lock_guard lock(state_->mutex);
  const std::optional<Box> box = state_->glyphBox(*glyph);
  // Measured from the glyph and not from a table, so it follows the current variations.
  return box ? box->y_max : 0;
}

bool Font::hasColorLayers(std::uint16_t glyph) const noexcept {
  const std::lock_guard lock(state_->mutex);
  // The iterator must start zeroed: a null pointer in it tells FreeType to begin at the glyph's
  // first layer.
  FT_LayerIterator layers{};
  FT_UInt layer_glyph = 0;
  FT_UInt color_index = 0;
  if (FT_Get_Color_Glyph_Layer(state_->face, glyph, &layer_glyph, &color_index, &layers)) return true;
  FT_OpaquePaint paint{nullptr, 0};
  // Glyphs without a flat list of layers may still have a paint graph. Only its existence matters,
  // so the paint itself is dropped.
  return FT_Get_Color_Glyph_Paint(state_->face, glyph, FT_COLOR_NO_ROOT_TRANSFORM, &paint);
}

bool Font::hasPlainColorLayers(std::uint16_t glyph) const noexcept {
  const std::lock_guard lock(state_->mutex);
  FT_LayerIterator layers{};
  FT_UInt layer_glyph = 0;
  FT_UInt color_index = 0;
  // Asks for the flat layers alone, so a glyph that has just a paint graph counts here as false
  // but in hasColorLayers as true.
  return FT_Get_Color_Glyph_Layer(state_->face, glyph, &layer_glyph, &color_index, &layers);
}

namespace {

// How well a name record serves: Windows English first, then any Windows
// language, then Unicode platform records; the others are not UTF-16.
std::optional<int> nameRank(const FT_SfntName& name) {
  if (name.platform_id == TT_PLATFORM_MICROSOFT &&
      (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4)) {
    return name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 0 : 1;
  }
  if (name.platform_id == TT_PLATFORM_APPLE_UNICODE) return 2;
  return std::nullopt;
}

// Picks the record with the lowest rank; among equals the first stays. The text it points to
// belongs to the face and has no terminating zero, so callers use it with its length and under the
// lock.
std::optional<FT_SfntName> findName(FT_Face face, FT_UShort name_id) {
  std::optional<FT_SfntName> best;
  std::optional<int> best_rank;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != name_id) continue;
    const std::optional<int> rank = nameRank(name);
    if (rank && (!best_rank || *rank < *best_rank)) {
      best = name;
      best_rank = rank;
    }
  }
  return best;
}

// UTF-16BE as UTF-8; an unpaired surrogate becomes U+FFFD.
Result<void> writeUtf16BigEndian(input::Writer& out, std::span<const FT_Byte> bytes) {
  // Puts the high byte first; an odd byte at the end is ignored because `units` rounds down.
  const auto unit = [&](std::size_t i) { return char32_t(bytes[2 * i] << 8 | bytes[2 * i + 1]); };
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t codepoint = unit(i);
    if (codepoint >= 0xD800 && codepoint <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      // Joins a pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      codepoint = 0x10000 + ((codepoint - 0xD800) << 10) + (unit(++i) - 0xDC00);
    }
    TRY(unicode::writeCodepoint(out, codepoint));
  }
  return {};
}

}  // namespace

Result<std::string_view> Font::familyName(std::span<char> buffer) const noexcept {
  if (buffer.empty()) return fail(Error::OutOfMemory);
  input::SpanWriter out(buffer.first(buffer.size() - 1));  // and the zero byte after it
  {
    const std::lock_guard lock(state_->mutex);
    // The typographic family comes first, as the older family name may have style words folded
    // into it. FreeType's own family name is the last resort, and a font with none gives empty
    // text.
    std::optional<FT_SfntName> name = findName(state_->face, TT_NAME_ID_TYPOGRAPHIC_FAMILY);
    if (!name) name = findName(state_->face, TT_NAME_ID_FONT_FAMILY);
    if (name) {
      TRY(writeUtf16BigEndian(out, {name->string, name->string_len}));
    } else if (state_->face->family_name != nullptr) {
      TRY(out.write(state_->face->family_name));
    }
  }
  const std::string_view text = out.written();
  // In range even when the text fills the writer, which was given one byte less than the buffer.
  buffer[text.size()] = '\0';
  return text;
}

Result<std::string_view> Font::fullName(std::span<char> buffer) const noexcept {
  if (buffer.empty()) return fail(Error::OutOfMemory);
  input::SpanWriter out(buffer.first(buffer.size() - 1));  // and the zero byte after it
  {
    const std::lock_guard lock(state_->mutex);
    const FT_Face face = state_->face;
    if (const std::optional<FT_SfntName> name = findName(face, TT_NAME_ID_FULL_NAME)) {
      TRY(writeUtf16BigEndian(out, {name->string, name->string_len}));
    } else {
      // Without a usable record the name is put together from family and style, such as "Family
      // Bold"; a missing part is left out.
      if (face->family_name != nullptr) TRY(out.write(face->family_name));
      if (face->style_name != nullptr) {
        TRY(out.write(" "));
        TRY(out.write(face->style_name));
      }
    }
  }
  const std::string_view text = out.written();
  buffer[text.size()] = '\0';
  return text;
}

// Fills as many entries as fit but returns the font's full count, so a caller can see that its
// span was too short. Returns 0 for a font without axes.
std::size_t Font::State::readAxes(std::span<VariationAxis> axes) const {
  FT_MM_Var* variations = nullptr;
  if (FT_Get_MM_Var(face, &variations) != 0) return 0;
  const std::size_t count = variations->num_axis;
  std::array<FT_Fixed, kMaxAxes> current{};
  const std::size_t known = std::min(count, kMaxAxes);
  if (FT_Get_Var_Design_Coordinates(face, FT_UInt(known), current.data()) != 0) {
    // If the current position cannot be read, the defaults stand in for it.
    for (std::size_t i = 0; i < known; ++i) current[i] = variations->axis[i].def;
  }
  // Axes past kMaxAxes are still described, with their default as the value.
  for (std::size_t i = 0; i < std::min(count, axes.size()); ++i) {
    const FT_Var_Axis& axis = variations->axis[i];
    axes[i] = {
        .tag = std::uint32_t(axis.tag),
        .minimum = fromFixed(axis.minimum),
        .default_value = fromFixed(axis.def),
        .maximum = fromFixed(axis.maximum),
        .value = fromFixed(i < known ? current[i] : axis.def),
    };
  }
  FT_Done_MM_Var(system->library(), variations);
  return count;
}

std::size_t Font::variationAxes(std::span<VariationAxis> axes) const noexcept {
  const std::lock_guard lock(state_->mutex);
  return state_->readAxes(axes);
}

// The HarfBuzz font borrows the face without keeping it alive, so this Font must outlive it.
hb_font_t* Font::harfBuzzFont() const noexcept {
  hb_font_t* const font = hb_ft_font_create(state_->face, nullptr);
  // HarfBuzz reports failure with its shared empty font and not with null.
  if (font == hb_font_get_empty()) return nullptr;
  if (!FT_IS_SCALABLE(state_->face)) {
    // FreeType knows a bitmap font at its strike's size only: the font's own
    // tables give the advances at the font's size instead.
    hb_ot_font_set_funcs(font);
    // The scale is in 64ths of a pixel, like the positions HarfBuzz gives for outline fonts: 16
    // pixels make 1024. The clamp keeps the product within an int, and a size that is not finite
    // counts as 1 pixel.
    const double pixels = std::isfinite(state_->pixels) ? std::clamp(state_->pixels, 0.0, double(0x7fff)) : 1.0;
    const int scale = int(std::lround(pixels * 64));
    hb_font_set_scale(font, scale, scale);
  }
  return font;
}

}  // namespace nimbrel::platform::fonts
