#pragma once

// Feature settings in the form HarfBuzz shapes with, made once and handed
// to every shaping call.

#include <cstddef>
#include <span>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/fonts/OpenTypeFeature.h"

struct hb_feature_t;

namespace nimbrel::platform::fonts {

class FeatureList {
 public:
  FeatureList() = default;
  FeatureList(const FeatureList&) = delete;
  FeatureList& operator=(const FeatureList&) = delete;
  // The list moved from is left empty; the one moved onto must be released first.
  FeatureList(FeatureList&& other) noexcept
      : items_(std::exchange(other.items_, nullptr)), count_(std::exchange(other.count_, 0)) {}
  FeatureList& operator=(FeatureList&& other) noexcept {
    items_ = std::exchange(other.items_, nullptr);
    count_ = std::exchange(other.count_, 0);
    return *this;
  }
  // The settings of `first` then of `then`, each over the whole text.
  // OutOfMemory.
  [[nodiscard]] static Result<FeatureList> create(Allocator& allocator, std::span<const OpenTypeFeature> first,
                                                  std::span<const OpenTypeFeature> then = {}) noexcept;
  // With the allocator that made the list; the list is empty afterwards.
  void release(Allocator& allocator) noexcept;

  const hb_feature_t* data() const noexcept { return items_; }
  std::size_t size() const noexcept { return count_; }
  // The settings back in their plain form, in order.
  OpenTypeFeature operator[](std::size_t index) const noexcept;

 private:
  hb_feature_t* items_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace nimbrel::platform::fonts
