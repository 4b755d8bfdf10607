/*
 * Inserts scaled points and frees the nodes. The node is created before a link changes, so a
 * failed allocation leaves the list untouched.
 */
#include "font/sprite/raster/PointList.h"

namespace nimbrel::raster {

Result<void> PointList::insertScaled(Allocator& alloc, Point point, PointNode* before) noexcept {
  auto created = alloc.create<PointNode>(PointNode{point.x * scale, point.y * scale});
  if (!created) return fail(created.error());
  PointNode* const node = *created;
  if (before != nullptr) {
    node->next = before;
    // A null prev means the node becomes the new first.
    node->prev = before->prev;
    (node->prev != nullptr ? node->prev->next : first) = node;
    before->prev = node;
  } else if (last != nullptr) {
    node->prev = last;
    last->next = node;
    last = node;
  } else {
    first = node;
    last = node;
  }
  ++len;
  return {};
}

void PointList::release(Allocator& alloc) noexcept {
  for (PointNode* node = first; node != nullptr;) {
    // Read next now, as destroy ends the node's life.
    PointNode* const next = node->next;
    alloc.destroy(node);
    node = next;
  }
  *this = PointList{.scale = scale};
}

}  // namespace nimbrel::raster
