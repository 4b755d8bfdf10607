#pragma once

// A surface's terminal inspector. The handle stays the core's: it goes when
// the surface's inspector is freed, never with this wrapper. Main thread.

#include <nimbrel/nimbrel.h>

#include <string>

namespace vorlix {

class Inspector {
 public:
  explicit Inspector(nimbrel_inspector_t inspector) : inspector_(inspector) {}

  nimbrel_inspector_t inspector() const { return inspector_; }

  // Typed text, as the inspector's text fields take it.
  void text(const std::string& text) const;

 private:
  nimbrel_inspector_t inspector_;
};

}  // namespace vorlix
