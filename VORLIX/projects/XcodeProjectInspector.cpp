/*
 * Answers every inspection request with a failure held in the returned value, and turns inspection
 * errors into text for the user.
 */
#include "projects/XcodeProjectInspector.h"

#include <utility>

#include <fmt/format.h>

#include "base/TrimmedText.h"

namespace vorlix {

namespace {

class UnavailableXcodeProjectInspector final : public XcodeProjectInspector {
 public:
  Task<XcodeInspectOutcome> inspect(std::string /*folder*/) override {
    // The failure is the outcome's error, so awaiting it does not throw. The number and detail
    // keep their defaults, as the text for toolMissing uses neither.
    XcodeInspectError missing;
    missing.kind = XcodeInspectError::Kind::toolMissing;
    co_return std::unexpected(std::move(missing));
  }
};

}  // namespace

std::string XcodeInspectError::description() const {
  switch (kind) {
    case Kind::timedOut:
      return fmt::format(
          "xcodebuild -list timed out after {}s. The workspace may be large or its CocoaPods/SPM caches are still "
          "warming up.",
          number);
    case Kind::xcodebuildFailed:
      // Blank error output leaves nothing after the line break: status 65 gives "xcodebuild exited
      // 65." and an empty line.
      return fmt::format("xcodebuild exited {}.\n{}", number, trimmedNonEmpty(detail).value_or(""));
    case Kind::decodeFailed:
      return "Couldn't parse xcodebuild JSON: " + detail;
    case Kind::toolMissing:
      // Xcode's tools cannot be installed here, so the usual advice to
      // install them would mislead.
      return "Xcode project inspection is not available on Linux.";
    case Kind::noProjectFile:
      return "No .xcodeproj or .xcworkspace at this folder (searched one level down too).";
  }
  // Reached only with a value outside the enumerators.
  return {};
}

XcodeProjectInspector& XcodeProjectInspector::platform() {
  // Made on the first call and shared by all callers.
  static UnavailableXcodeProjectInspector inspector;
  return inspector;
}

}  // namespace vorlix
