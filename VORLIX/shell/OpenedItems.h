#pragma once

// What the desktop hands the application to open, as launch words or from
// a second launch: paths, file URLs and links of the application's own
// scheme, and the hosts those links reach.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/Task.h"
#include "bridge/SurfaceConfiguration.h"

namespace vorlix {

struct OpenedPath {
  std::string path;
  friend bool operator==(const OpenedPath&, const OpenedPath&) = default;
};
struct OpenedURL {
  std::string url;
  friend bool operator==(const OpenedURL&, const OpenedURL&) = default;
};
using OpenedItem = std::variant<OpenedPath, OpenedURL>;

// A "file" URL is its local path, percent-decoded; any other item with a
// scheme is a URL; an item without one is a path, made absolute against
// `workingDirectory`. None for a file URL of another host, which is logged.
std::optional<OpenedItem> openedItem(std::string_view item, std::string_view workingDirectory);

// The new pane of an opened folder starts there; an opened file runs, typed
// into the shell in its folder, and the pane waits once it ends.
SurfaceConfiguration openedPathConfiguration(const std::string& path, bool isFolder);

// The host of "scheme://host/…", lower-cased; none without "//" or with an
// empty host.
std::optional<std::string> urlHost(std::string_view url);

// The purchase callbacks of "vorlix://vesk/…". The stand-in logs that they
// are not available in this build and does nothing.
class VeskCallbackHandler {
 public:
  virtual ~VeskCallbackHandler() = default;
  virtual Task<void> handleCallback(std::string url) = 0;

  static VeskCallbackHandler& shared();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(VeskCallbackHandler* handler);
};

// The workflow links of "vorlix://workflow/…". Any web page can open such a
// link, so a handler that runs something asks the user first. The stand-in
// logs that they are not available in this build and runs nothing.
class WorkflowURLHandler {
 public:
  virtual ~WorkflowURLHandler() = default;
  virtual Task<void> handleWorkflowURL(std::string url) = 0;

  static WorkflowURLHandler& shared();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(WorkflowURLHandler* handler);
};

}  // namespace vorlix
