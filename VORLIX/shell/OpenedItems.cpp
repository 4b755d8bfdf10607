#include "shell/OpenedItems.h"

#include <filesystem>

#include "base/AsciiText.h"
#include "base/Logger.h"
#include "base/ShellWords.h"
#include "bridge/OpenURL.h"
#include "platform/UriList.h"

namespace vorlix {

namespace {

constexpr Logger opened_items_log{"AppDelegate"};

class AbsentVeskCallbacks final : public VeskCallbackHandler {
 public:
  Task<void> handleCallback(std::string url) override {
    opened_items_log.notice("purchase links are not available in this build: {}", url);
    co_return;
  }
};

class AbsentWorkflowLinks final : public WorkflowURLHandler {
 public:
  Task<void> handleWorkflowURL(std::string url) override {
    opened_items_log.notice("workflow links are not available in this build: {}", url);
    co_return;
  }
};

// Borrowed pointers: shared() reads them on each call, so install() affects the next caller, not a
// reference already handed out.
VeskCallbackHandler* installed_vesk_handler = nullptr;
WorkflowURLHandler* installed_workflow_handler = nullptr;

}  // namespace

std::optional<OpenedItem> openedItem(std::string_view item, std::string_view workingDirectory) {
  const std::string scheme = asciiLowercased(schemeOf(item));
  if (scheme == "file") {
    if (std::optional<std::string> path = fileURLPath(item)) return OpenedPath{std::move(*path)};
    opened_items_log.notice("Ignoring a file URL that names no local file: {}", item);
    return std::nullopt;
  }
  if (!scheme.empty()) return OpenedURL{std::string(item)};
  // Only a relative path is normalized: "../b.txt" from "/home/a" becomes "/home/b.txt". The work
  // is on the text alone, so symbolic links are not resolved.
  const std::filesystem::path path(item);
  if (path.is_absolute()) return OpenedPath{std::string(item)};
  return OpenedPath{(std::filesystem::path(workingDirectory) / path).lexically_normal().string()};
}

SurfaceConfiguration openedPathConfiguration(const std::string& path, bool isFolder) {
  SurfaceConfiguration configuration;
  if (isFolder) {
    configuration.workingDirectory = path;
    return configuration;
  }
  configuration.workingDirectory = std::filesystem::path(path).parent_path().string();
  // Quoting keeps a path with spaces one shell word; the newline submits the line, and "exit" ends
  // the shell after the file has run.
  configuration.initialInput = shellQuote(path) + "; exit\n";
  configuration.waitAfterCommand = true;
  return configuration;
}

std::optional<std::string> urlHost(std::string_view url) {
  const std::string_view scheme = schemeOf(url);
  // substr throws past the end, so the offset is clipped: an empty url would otherwise ask for
  // position 1.
  std::string_view rest = url.substr(std::min(url.size(), scheme.size() + 1));
  if (scheme.empty() || !rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  // The authority is already cut off, so an "@" in the path is not seen. "me@Vesk:80" becomes
  // "Vesk:80", then "Vesk", and is returned as "vesk".
  host = host.substr(host.rfind('@') == std::string_view::npos ? 0 : host.rfind('@') + 1);
  host = host.substr(0, host.find(':'));
  if (host.empty()) return std::nullopt;
  return asciiLowercased(host);
}

VeskCallbackHandler& VeskCallbackHandler::shared() {
  static AbsentVeskCallbacks stand_in;
  return installed_vesk_handler != nullptr ? *installed_vesk_handler : stand_in;
}

void VeskCallbackHandler::install(VeskCallbackHandler* handler) { installed_vesk_handler = handler; }

WorkflowURLHandler& WorkflowURLHandler::shared() {
  static AbsentWorkflowLinks stand_in;
  return installed_workflow_handler != nullptr ? *installed_workflow_handler : stand_in;
}

void WorkflowURLHandler::install(WorkflowURLHandler* handler) { installed_workflow_handler = handler; }

}  // namespace vorlix
