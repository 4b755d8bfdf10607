/*
 * Forwards each request to the matching C function of the core, through one object that
 * installed() returns while no replacement stands. The replacement is a plain pointer shared by
 * install() and installed(), and is read anew on each call of the latter.
 */
#include "bridge/CoreSurfaceRequests.h"

namespace vorlix {
namespace {

class CoreRequests final : public CoreSurfaceRequests {
 public:
  void requestClose(nimbrel_surface_t surface) override { nimbrel_surface_request_close(surface); }
  void split(nimbrel_surface_t surface, std::int32_t direction) override { nimbrel_surface_split(surface, direction); }
  void splitFocus(nimbrel_surface_t surface, std::int32_t direction) override {
    nimbrel_surface_split_focus(surface, direction);
  }
  void splitResize(nimbrel_surface_t surface, std::int32_t direction, std::uint16_t amount) override {
    nimbrel_surface_split_resize(surface, direction, amount);
  }
  void splitEqualize(nimbrel_surface_t surface) override { nimbrel_surface_split_equalize(surface); }
  bool bindingAction(nimbrel_surface_t surface, std::string_view action) override {
    return nimbrel_surface_binding_action(surface, action.data(), action.size());
  }
};

// Returns a reference to the pointer, so install() can assign through it; null means the core's
// own object.
CoreSurfaceRequests*& installedRequests() {
  static CoreSurfaceRequests* requests = nullptr;
  return requests;
}

}  // namespace

CoreSurfaceRequests& CoreSurfaceRequests::installed() {
  static CoreRequests core;
  CoreSurfaceRequests* const requests = installedRequests();
  return requests != nullptr ? *requests : core;
}

void CoreSurfaceRequests::install(CoreSurfaceRequests* requests) { installedRequests() = requests; }

}  // namespace vorlix
