/*
 * Gathers a row's coverage in two arrays indexed by pixel column, where only the entries at a
 * run's first column count and the others may be stale. Readers must therefore step from run to
 * run by length. Adding a span first lengthens the list, then splits runs at the span's edges, and
 * only then raises the counts. The list has to be cleared between rows.
 */
#include "font/sprite/raster/CoverageRuns.h"

#include <algorithm>
#include <cstring>

namespace nimbrel::raster {

namespace {

constexpr std::size_t bytesPer(std::uint8_t tag) noexcept { return std::size_t(1) << tag; }

}  // namespace

Result<CoverageRuns> CoverageRuns::init(Allocator& alloc, std::size_t width) noexcept {
  // The longest run spans the whole row, so the width itself must fit: 255 columns still do with
  // one byte, 256 need two.
  const Width tag = width < 256 ? Width::u8 : width < 65536 ? Width::u16 : Width::u32;
  auto coverage = alloc.allocArray<std::uint8_t>(width);
  if (!coverage) return fail(coverage.error());
  auto runs = alloc.allocArray<std::uint8_t>(width * bytesPer(std::uint8_t(tag)));
  if (!runs) {
    alloc.freeArray(*coverage);
    return fail(runs.error());
  }
  CoverageRuns made(*coverage, *runs, tag);
  made.clear();
  return made;
}

void CoverageRuns::deinit(Allocator& alloc) noexcept {
  if (!coverage_.empty()) alloc.freeArray(coverage_);
  if (!runs_.empty()) alloc.freeArray(runs_);
  coverage_ = {};
  runs_ = {};
  end_ = 0;
}

std::size_t CoverageRuns::length(std::size_t at) const noexcept {
  switch (width_) {
    case Width::u8:
      return runs_[at];
    case Width::u16: {
      std::uint16_t len;
      // The bytes carry no alignment promise for wider integers, hence the copy.
      std::memcpy(&len, &runs_[2 * at], sizeof len);
      return len;
    }
    case Width::u32: {
      std::uint32_t len;
      std::memcpy(&len, &runs_[4 * at], sizeof len);
      return len;
    }
  }
  return 0;
}

void CoverageRuns::setLength(std::size_t at, std::size_t len) noexcept {
  switch (width_) {
    case Width::u8:
      runs_[at] = std::uint8_t(len);
      return;
    case Width::u16: {
      const auto narrow = std::uint16_t(len);
      std::memcpy(&runs_[2 * at], &narrow, sizeof narrow);
      return;
    }
    case Width::u32: {
      const auto narrow = std::uint32_t(len);
      std::memcpy(&runs_[4 * at], &narrow, sizeof narrow);
      return;
    }
  }
}

void CoverageRuns::clear() noexcept {
  end_ = 0;
  setLength(0, 0);
}

void CoverageRuns::splitAt(std::size_t column) noexcept {
  std::size_t at = 0;
  while (at + length(at) <= column) at += length(at);
  if (at == column) return;
  // Read before it is overwritten. Splitting a run of 5 at column 0 on column 2 leaves lengths 2
  // and 3, both with the old count.
  const std::size_t len = length(at);
  setLength(at, column - at);
  setLength(column, at + len - column);
  coverage_[column] = coverage_[at];
}

void CoverageRuns::extendTo(std::size_t column) noexcept {
  if (column <= end_) return;
  setLength(end_, column - end_);
  // The array may still hold a count from an earlier row.
  coverage_[end_] = 0;
  end_ = column;
}

// For sub-pixels 2 to 9, first is 0 and last is 3; columns 0, 1 and 2 gain 2, 4 and 1, which add
// up to the 7 covered.
void CoverageRuns::add(std::size_t start, std::size_t end) noexcept {
  const std::size_t first = start / 4;
  const std::size_t last = (end + 3) / 4;
  extendTo(last);
  // Partly covered columns get runs of their own, so that each run's first
  // column tells the count every column of it gains.
  for (const std::size_t column : {first, first + 1, last - 1, last}) {
    if (column > first && column < end_) splitAt(column);
  }
  splitAt(first);
  for (std::size_t at = first; at < last; at += length(at)) {
    const std::size_t covered = std::min(end, 4 * at + 4) - std::max(start, 4 * at);
    coverage_[at] = std::uint8_t(coverage_[at] + covered);
  }
}

}  // namespace nimbrel::raster
