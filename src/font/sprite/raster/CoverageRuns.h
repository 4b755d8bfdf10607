#pragma once

// One pixel row's 4×4 coverage, gathered span by span from its four sample
// rows: runs of pixel columns sharing a count of covered sub-samples (0..16).

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::raster {

class CoverageRuns {
 public:
  struct Run {
    std::size_t start;
    std::size_t len;
    std::uint8_t coverage;
  };

  // For `width` pixel columns (at least 1); OutOfMemory leaves nothing
  // allocated.
  [[nodiscard]] static Result<CoverageRuns> init(Allocator& alloc, std::size_t width) noexcept;
  CoverageRuns(const CoverageRuns&) = delete;
  CoverageRuns& operator=(const CoverageRuns&) = delete;
  CoverageRuns(CoverageRuns&&) noexcept = default;

  void deinit(Allocator& alloc) noexcept;

  // Adds the sub-pixel columns [start, end), 0 ≤ start < end ≤ 4·width, to
  // their pixels' counts.
  void add(std::size_t start, std::size_t end) noexcept;
  // Calls `visit` with each run in column order, up to the filled end.
  template <class Visit>
  void forEach(Visit&& visit) const noexcept {
    for (std::size_t at = 0; at < end_; at += length(at)) visit(Run{at, length(at), coverage_[at]});
  }
  // The first column no run reaches.
  std::size_t end() const noexcept { return end_; }
  // Empties the list for the next row.
  void clear() noexcept;

 private:
  // Run lengths are stored as narrow as the width allows.
  enum class Width : std::uint8_t { u8, u16, u32 };

  CoverageRuns(std::span<std::uint8_t> coverage, std::span<std::uint8_t> runs, Width width) noexcept
      : coverage_(coverage), runs_(runs), width_(width) {}

  std::size_t length(std::size_t at) const noexcept;
  void setLength(std::size_t at, std::size_t len) noexcept;
  // Makes `column` (below the filled end) start a run.
  void splitAt(std::size_t column) noexcept;
  // Runs of coverage 0 up to `column`.
  void extendTo(std::size_t column) noexcept;

  std::span<std::uint8_t> coverage_;
  std::span<std::uint8_t> runs_;
  Width width_;
  std::size_t end_ = 0;
};

}  // namespace nimbrel::raster
