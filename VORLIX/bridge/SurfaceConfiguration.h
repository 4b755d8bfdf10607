#pragma once

// What a new pane's surface is made with; whatever is absent is left to the
// core. It converts to the core's record for nimbrel_surface_new, and back
// from the record the core hands over for a new split, tab or window.

#include <nimbrel/nimbrel.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/SurfaceHost.h"

namespace vorlix {

struct SurfaceConfiguration;

// The core's record of a configuration, with the pairs its pointers address.
class CoreSurfaceRecord {
 public:
  CoreSurfaceRecord(const SurfaceConfiguration& configuration, SurfaceHost& host);
  CoreSurfaceRecord(const CoreSurfaceRecord&) = delete;
  CoreSurfaceRecord& operator=(const CoreSurfaceRecord&) = delete;

  const nimbrel_surface_config_s& config() const { return config_; }

 private:
  nimbrel_surface_config_s config_;
  std::vector<nimbrel_env_var_s> environment_;
};

struct SurfaceConfiguration {
  SurfaceConfiguration() = default;
  // The core's initial input and wait flag are not carried into a new pane.
  explicit SurfaceConfiguration(const nimbrel_surface_config_s& core);

  std::optional<float> fontSize;
  std::optional<std::string> workingDirectory;
  std::optional<std::string> command;
  std::map<std::string, std::string> environmentVariables;
  std::optional<std::string> initialInput;
  bool waitAfterCommand = false;
  nimbrel_surface_context_e context = NIMBREL_SURFACE_CONTEXT_WINDOW;

  // Calls `body` with the core's record for a surface whose userdata and
  // host record are `host`'s; the record's pointers live until it returns.
  template <class Body>
  decltype(auto) withCoreConfiguration(SurfaceHost& host, Body&& body) const {
    const CoreSurfaceRecord record(*this, host);
    return std::forward<Body>(body)(record.config());
  }

  friend bool operator==(const SurfaceConfiguration&, const SurfaceConfiguration&) = default;
};

}  // namespace vorlix
