#pragma once

// Where the core's links and the configuration file open. A text the core
// gives is a URL when it starts with a scheme, else a file path (the home
// folder's tilde and dot components resolved). Text files open in the
// default application of their extension, else in the plain-text one; web
// links the in-app browser takes stay in the application; everything else
// goes to the desktop's default handler. Each URL is handed on as one
// argument, never through a shell. Main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

class App;

// How the platform opens a URL.
class URLOpener {
 public:
  virtual ~URLOpener() = default;
  // `application` is the file URL of the application's desktop file.
  virtual void openWithApplication(const std::string& url, const std::string& application) = 0;
  virtual void openWithDefaultHandler(const std::string& url) = 0;

  // The installed opener or null, and installing one or none.
  static URLOpener* installed();
  static void install(URLOpener* opener);
};

// The in-app browser's router: true for a URL it shows itself. Its
// stand-in declines every URL.
class TerminalLinkRouter {
 public:
  virtual ~TerminalLinkRouter() = default;
  virtual bool accept(const std::string& url) const = 0;

  static const TerminalLinkRouter& shared();
  // None puts the stand-in back.
  static void install(const TerminalLinkRouter* router);
};

// The user default that lets web links open in the application.
inline constexpr std::string_view openURLsInAppBrowserKey = "vorlix.terminal.openURLsInAppBrowser";

// What opening consults; the platform's own unless a test gives others.
struct URLOpening {
  URLOpener& opener;
  // The desktop file URLs of the default applications.
  std::function<std::optional<std::string>(std::string_view extension)> applicationForExtension;
  std::function<std::optional<std::string>(std::string_view mimeType)> applicationForType;
  bool inAppBrowser = false;
  const TerminalLinkRouter& router = TerminalLinkRouter::shared();
  std::filesystem::path home;
  std::filesystem::path workingFolder;
};

// The scheme the text starts with ("https" of "https://…"); empty when it
// starts with none.
std::string_view schemeOf(std::string_view text);
// A file URL of an absolute path, percent-encoded.
std::string fileURL(const std::filesystem::path& path);
// The URL the text stands for: itself when it has a scheme, else the file
// URL of the path it names.
std::string urlForText(std::string_view text, const std::filesystem::path& home,
                       const std::filesystem::path& workingFolder);

// `kind` is the core's: 1 text, 2 HTML, anything else unknown.
void openURL(std::string_view text, std::int32_t kind, const URLOpening& opening);
// The same with the platform's lookups, the user default and the installed
// opener; without an opener nothing opens.
void openURL(std::string_view text, std::int32_t kind);

// Opens a text that is an absolute URL, a scheme and then no space or
// control character, with the default handler; any other text, or no
// opener, opens nothing.
void openURLString(std::string_view text, URLOpener* opener = URLOpener::installed());

// Opens the configuration file for editing, as a text: the one `app`'s
// configuration came from, else the core's default path; nothing when
// neither gives one.
void openConfigFile(const App* app);

}  // namespace vorlix
