#pragma once

// Why the manifest store refused an operation: a fixed snake-case code and
// a message for the writer.

#include <cstddef>
#include <string>

namespace vorlix {

struct SurfaceManifestError {
  std::string code;
  std::string message;

  static SurfaceManifestError payloadTooLarge(std::size_t bytes);

  friend bool operator==(const SurfaceManifestError&, const SurfaceManifestError&) = default;
};

}  // namespace vorlix
