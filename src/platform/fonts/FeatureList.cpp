/*
 * Packs two runs of feature settings into one array of HarfBuzz's own struct and unpacks them on
 * request. The caller must pass release() the allocator used in create().
 */
#include "platform/fonts/FeatureList.h"

#include <hb.h>

namespace nimbrel::platform::fonts {

Result<FeatureList> FeatureList::create(Allocator& allocator, std::span<const OpenTypeFeature> first,
                                        std::span<const OpenTypeFeature> then) noexcept {
  FeatureList list;
  list.count_ = first.size() + then.size();
  // An empty list holds no memory, and release() then skips the free.
  if (list.count_ == 0) return list;
  const std::span<hb_feature_t> items = TRY(allocator.allocArray<hb_feature_t>(list.count_));
  std::size_t at = 0;
  for (const std::span<const OpenTypeFeature> part : {first, then}) {
    for (const OpenTypeFeature& feature : part) {
      const auto& tag = feature.tag;
      items[at++] = {HB_TAG(tag[0], tag[1], tag[2], tag[3]), feature.value, HB_FEATURE_GLOBAL_START,
                     HB_FEATURE_GLOBAL_END};
    }
  }
  list.items_ = items.data();
  return list;
}

void FeatureList::release(Allocator& allocator) noexcept {
  if (items_ != nullptr) allocator.freeArray(std::span(items_, count_));
  items_ = nullptr;
  count_ = 0;
}

OpenTypeFeature FeatureList::operator[](std::size_t index) const noexcept {
  // Undoes HB_TAG, first letter in the top byte: 0x6C696761 shifts down to "l", "i", "g", "a" as
  // each cast keeps the low eight bits.
  const hb_tag_t tag = items_[index].tag;
  return {{char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag)}, items_[index].value};
}

}  // namespace nimbrel::platform::fonts
