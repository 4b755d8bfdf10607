// The synthetic styles a collection makes of a face it has: italic by
// slanting its glyphs, bold by stroking them.

#include <algorithm>
#include <array>

#include "font/Collection.h"
#include "platform/log/Log.h"

namespace nimbrel::font {

namespace {

constexpr Scope collection_scope = "font_collection";
// tan 15°, to six digits: x grows by this much per unit of y.
constexpr double italic_shear = 0.267949;

}  // namespace

Result<Face> Collection::copyOf(Entry& base, double shear) noexcept {
  if (!load_options_) return fail(Error::DeferredLoadingUnavailable);
  const Face& face = *TRY(loadFace(base));
  platform::fonts::Font font =
      shear == 0 ? TRY(face.font.copyWithSize(face.font.size())) : TRY(face.font.copyWithShear(shear));
  return Face::initFromFont(std::move(font), load_options_->size);
}

Result<Face> Collection::synthesizeItalic(Entry& base) noexcept {
  Face face = TRY(copyOf(base, italic_shear));
  std::array<char, 256> name;
  if (const auto family = face.familyName(name)) {
    log(Level::info, collection_scope, "font synthetic italic created family={}", *family);
  }
  return face;
}

Result<Face> Collection::synthesizeBold(Entry& base) noexcept {
  Face face = TRY(copyOf(base, 0));
  face.synthetic_bold = std::max(double(load_options_->size.points) / 14, 1.0);
  std::array<char, 256> name;
  if (const auto family = face.familyName(name)) {
    log(Level::info, collection_scope, "font synthetic bold created family={}", *family);
  }
  return face;
}

}  // namespace nimbrel::font
