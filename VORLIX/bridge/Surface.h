#pragma once

// The owner of one core surface, through which the rest of the application
// types into a pane: text as if pasted, key events, binding actions. When
// the last reference goes, on whatever thread, the surface is freed on a
// later turn of the main queue. The operations are main-thread only.

#include <nimbrel/nimbrel.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/MainQueue.h"
#include "base/Signal.h"
#include "bridge/Input.h"
#include "bridge/SurfaceHost.h"

namespace vorlix {

class Surface {
 public:
  // Takes the surface and its host, freed together.
  Surface(nimbrel_surface_t surface, std::unique_ptr<SurfaceHost> host);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface();

  nimbrel_surface_t surface() const { return surface_; }
  SurfaceHost& host() const { return *host_; }

  void sendText(std::string_view text);
  void sendKeyEvent(const Input::KeyEvent& event);
  // True when the core parsed the action and performed it.
  bool perform(std::string_view action);
  // The pane's pseudo-terminal device; none without one.
  std::optional<std::string> ttyName() const;

  // Hooks for tests, which cannot read input back from the core: each text
  // and key event sent, before the core has it.
  Signal<std::string_view> textSent;
  Signal<const Input::KeyEvent&> keyEventSent;

 private:
  nimbrel_surface_t surface_;
  std::unique_ptr<SurfaceHost> host_;
};

}  // namespace vorlix
