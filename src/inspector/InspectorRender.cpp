// The inspector's windows in one frame.

#include <imgui.h>

#include <mutex>

#include "inspector/Inspector.h"
#include "inspector/PageListView.h"

namespace nimbrel::inspector {

void Inspector::render(terminal::Terminal& terminal) noexcept {
  const std::unique_lock held(terminal_lock_);
  if (ImGui::Begin("PageList")) renderPageList(terminal.screen().pages);
  ImGui::End();
}

}  // namespace nimbrel::inspector
