#pragma once

// Lists the schemes and build configurations of the Xcode project or
// workspace in a folder. Listing needs Xcode's own tools, which Linux does
// not have, so the inspector of this platform answers at once that it
// cannot. Main thread.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "base/Task.h"

namespace vorlix {

struct XcodeInspectResult {
  std::string name;
  std::vector<std::string> schemes;
  std::vector<std::string> configurations;
  std::vector<std::string> targets;
  bool isWorkspace = false;
  std::string bundlePath;
  // The project and workspace bundles found besides the inspected one.
  std::vector<std::string> otherBundles;
};

struct XcodeInspectError {
  enum class Kind : std::uint8_t { timedOut, xcodebuildFailed, decodeFailed, toolMissing, noProjectFile };

  Kind kind = Kind::toolMissing;
  // timedOut: the limit in seconds; xcodebuildFailed: the exit status.
  int number = 0;
  // xcodebuildFailed: the error output; decodeFailed: what could not be read.
  std::string detail;

  // Meant for the user.
  std::string description() const;
};

using XcodeInspectOutcome = std::expected<XcodeInspectResult, XcodeInspectError>;

class XcodeProjectInspector {
 public:
  virtual ~XcodeProjectInspector() = default;

  // `folder` as typed; a leading "~" is the home folder.
  virtual Task<XcodeInspectOutcome> inspect(std::string folder) = 0;

  // This platform's inspector, which always fails with toolMissing.
  static XcodeProjectInspector& platform();
};

}  // namespace vorlix
