/*
 * Keeps timers in a pairing heap where every change comes down to melding trees. An insert melds a
 * single node with the root; a removal cuts the node out, merges its children into one tree and
 * puts that back. The links live in the caller's timers, so a timer must keep its address and
 * deadline while it is inside.
 */
#include "platform/loop/TimerHeap.h"

namespace nimbrel::platform {

namespace {

bool earlier(const Timer& a, const Timer& b) noexcept { return a.deadline.total() < b.deadline.total(); }

void unlink(Timer& timer) noexcept { timer.child = timer.prev = timer.next = nullptr; }

}  // namespace

Timer* TimerHeap::meld(Timer* first, Timer* second) noexcept {
  if (first == nullptr) return second;
  if (second == nullptr) return first;
  Timer* parent = first;
  Timer* child = second;
  if (earlier(*second, *first)) {
    parent = second;
    child = first;
  }
  // A first child's prev is its parent; a later sibling's is its left neighbour.
  child->prev = parent;
  child->next = parent->child;
  if (parent->child != nullptr) parent->child->prev = child;
  parent->child = child;
  return parent;
}

Timer* TimerHeap::mergePairs(Timer* first) noexcept {
  // First pass: meld pairs, stacking the results through `next` so the
  // second pass can walk them from the last back to the first.
  Timer* pairs = nullptr;
  while (first != nullptr) {
    Timer* left = first;
    Timer* right = left->next;
    first = right != nullptr ? right->next : nullptr;
    left->prev = left->next = nullptr;
    if (right != nullptr) right->prev = right->next = nullptr;
    // Children are stacked newest first, so the right one is older and goes first to win ties. An
    // odd last child melds with null and passes through unchanged.
    Timer* pair = meld(right, left);
    pair->next = pairs;
    pairs = pair;
  }
  Timer* tree = pairs;
  if (tree == nullptr) return nullptr;
  pairs = tree->next;
  tree->next = nullptr;
  while (pairs != nullptr) {
    Timer* pair = pairs;
    pairs = pair->next;
    pair->next = nullptr;
    tree = meld(tree, pair);
  }
  return tree;
}

void TimerHeap::insert(Timer& timer) noexcept {
  unlink(timer);
  root_ = meld(root_, &timer);
}

void TimerHeap::remove(Timer& timer) noexcept {
  if (&timer == root_) {
    root_ = mergePairs(timer.child);
    unlink(timer);
    return;
  }
  // Only a parent has this timer as its child; otherwise prev is the left sibling.
  if (timer.prev->child == &timer) {
    timer.prev->child = timer.next;
  } else {
    timer.prev->next = timer.next;
  }
  if (timer.next != nullptr) timer.next->prev = timer.prev;
  Timer* children = mergePairs(timer.child);
  unlink(timer);
  root_ = meld(root_, children);
}

Timer* TimerHeap::pop() noexcept {
  Timer* earliest = root_;
  if (earliest != nullptr) remove(*earliest);
  return earliest;
}

}  // namespace nimbrel::platform
