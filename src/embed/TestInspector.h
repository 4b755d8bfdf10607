#pragma once

// For tests: Dear ImGui's memory counted, to tell whether a context was
// made or left behind.

#include <imgui.h>

#include <cstddef>

namespace nimbrel::testing {

// Counts the blocks Dear ImGui allocates and frees while it exists; it must
// outlive every context made meanwhile.
class ImguiBlocks {
 public:
  ImguiBlocks() {
    ImGui::GetAllocatorFunctions(&allocate_, &free_, &user_data_);
    ImGui::SetAllocatorFunctions(&allocate, &release, this);
  }
  ~ImguiBlocks() { ImGui::SetAllocatorFunctions(allocate_, free_, user_data_); }
  ImguiBlocks(const ImguiBlocks&) = delete;
  ImguiBlocks& operator=(const ImguiBlocks&) = delete;

  long live = 0;

 private:
  static void* allocate(std::size_t size, void* self) {
    ImguiBlocks& blocks = *static_cast<ImguiBlocks*>(self);
    ++blocks.live;
    return blocks.allocate_(size, blocks.user_data_);
  }
  static void release(void* block, void* self) {
    ImguiBlocks& blocks = *static_cast<ImguiBlocks*>(self);
    if (block != nullptr) --blocks.live;
    blocks.free_(block, blocks.user_data_);
  }

  ImGuiMemAllocFunc allocate_ = nullptr;
  ImGuiMemFreeFunc free_ = nullptr;
  void* user_data_ = nullptr;
};

}  // namespace nimbrel::testing
