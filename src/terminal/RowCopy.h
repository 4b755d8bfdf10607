#pragma once

// One row by value, in a page of its own: what a row showed before
// operations that may rewrite it or move it to another page.

#include "base/Allocator.h"
#include "base/Error.h"
#include "terminal/Page.h"

namespace nimbrel::terminal {

class RowCopy {
 public:
  // A copy of row `y` of `page`. OutOfMemory.
  [[nodiscard]] static Result<RowCopy> of(Allocator& allocator, const Page& page, std::uint16_t y) noexcept;

  RowCopy(RowCopy&& other) noexcept;
  RowCopy& operator=(RowCopy&& other) noexcept;
  ~RowCopy();

  // Whether `row` of `page` shows what the copied row showed.
  bool shownBy(const Page& page, const Row& row) const noexcept;

 private:
  RowCopy(Allocator& allocator, Page page) noexcept : allocator_(&allocator), page_(page) {}
  void release() noexcept;

  Allocator* allocator_ = nullptr;
  Page page_{};
};

}  // namespace nimbrel::terminal
