#pragma once

// For tests: the inspector of a bare surface, opened and freed through the
// interface, its view sized.

#include <imgui.h>

#include "embed/InspectorHandle.h"
#include "embed/TestSurface.h"

namespace nimbrel::testing {

struct TestInspectorHandle {
  TestInspectorHandle(std::uint32_t width = 640, std::uint32_t height = 480)
      : inspector(embed::InspectorHandle::of(nimbrel_surface_inspector(bare.surface()))) {
    nimbrel_inspector_set_size(handle(), width, height);
  }
  ~TestInspectorHandle() { nimbrel_inspector_free(bare.surface()); }
  TestInspectorHandle(const TestInspectorHandle&) = delete;
  TestInspectorHandle& operator=(const TestInspectorHandle&) = delete;

  nimbrel_inspector_t handle() { return inspector.handle(); }
  // Leaves the inspector without its record of the terminal, as when
  // activating it failed.
  void dropCoreInspector() {
    bare.core().unlinkInspector();
    bare.handle.inspector_state.reset();
  }

  BareHandle bare;
  embed::InspectorHandle& inspector;
};

}  // namespace nimbrel::testing
