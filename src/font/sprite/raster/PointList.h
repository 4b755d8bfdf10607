#pragma once

// A doubly linked list of points that outline builders grow at either end or
// in the middle. Nodes come one by one from the allocator passed in; the
// list's owner frees them with release.

#include <cstddef>
#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/Point.h"

namespace nimbrel::raster {

struct PointNode {
  double x;
  double y;
  PointNode* prev = nullptr;
  PointNode* next = nullptr;
};

struct PointList {
  std::uint64_t len = 0;
  PointNode* first = nullptr;
  PointNode* last = nullptr;
  // Every point inserted is multiplied by it.
  double scale = 1.0;

  // Links a node holding `point` times the scale in front of `before`, or at
  // the end without one. On OutOfMemory the list is as it was.
  [[nodiscard]] Result<void> insertScaled(Allocator& alloc, Point point, PointNode* before = nullptr) noexcept;

  // Frees every node; the list is empty afterwards, its scale kept.
  void release(Allocator& alloc) noexcept;
};

}  // namespace nimbrel::raster
