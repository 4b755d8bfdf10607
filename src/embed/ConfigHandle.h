#pragma once

// A configuration handle is the address of its record, which the handle's
// owner frees with nimbrel_config_free.

#include <nimbrel/nimbrel.h>

#include <memory>

#include "config/Config.h"
#include "config/Surroundings.h"

namespace nimbrel::embed {

inline config::Config& configOf(nimbrel_config_t handle) noexcept {
  return *reinterpret_cast<config::Config*>(handle);
}

inline nimbrel_config_t handleOf(std::unique_ptr<config::Config> config) noexcept {
  return reinterpret_cast<nimbrel_config_t>(config.release());
}

// The process's surroundings, with the resources folder start-up found.
config::Surroundings processSurroundings() noexcept;

}  // namespace nimbrel::embed
