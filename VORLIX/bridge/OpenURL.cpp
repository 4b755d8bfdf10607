/*
 * Turns text from the terminal into a URL and hands it to whatever should open it. Text with a
 * scheme is kept, while other text becomes a file URL resolved against the home and working
 * folders. A URL of the text kind goes to an application for its type, a web link may be taken by
 * the router, and the rest goes to the default handler. The opener and router are process-wide
 * pointers set through install; without an opener nothing is opened.
 */
#include "bridge/OpenURL.h"

#include <nimbrel/nimbrel.h>

#include <algorithm>
#include <system_error>

#include "base/AsciiText.h"
#include "base/DefaultApplication.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/UserFolders.h"
#include "base/Utf8.h"
#include "bridge/AllocatedString.h"
#include "bridge/App.h"

namespace vorlix {
namespace {

URLOpener* installed_opener = nullptr;

// Stands in while no router is installed, so that callers get a reference and web links fall
// through to the default handler.
class DecliningRouter final : public TerminalLinkRouter {
 public:
  bool accept(const std::string&) const override { return false; }
};

const TerminalLinkRouter* installed_router = nullptr;

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The extension of the URL's path, without its query and fragment.
std::string_view pathExtension(std::string_view url) {
  const std::size_t scheme_end = url.find("://");
  std::string_view path = scheme_end == std::string_view::npos ? url : url.substr(scheme_end + 3);
  if (scheme_end != std::string_view::npos) {
    const std::size_t path_start = path.find('/');
    // A URL with a host but no path gives an empty path, so a dot in the host is not read as an
    // extension.
    path = path_start == std::string_view::npos ? std::string_view{} : path.substr(path_start);
  }
  path = path.substr(0, path.find_first_of("?#"));
  // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole text.
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view{} : name.substr(dot + 1);
}

std::filesystem::path standardised(std::string_view text, const std::filesystem::path& home,
                                   const std::filesystem::path& workingFolder) {
  std::filesystem::path path;
  if (text == "~" || text.starts_with("~/")) {
    // For "~" alone min gives 1, since substr(2) on one character would throw. Text such as
    // "~name" is not expanded and counts as a relative path.
    path = home / std::filesystem::path(text.substr(std::min<std::size_t>(2, text.size())));
  } else {
    path = std::filesystem::path(text);
  }
  if (path.is_relative()) path = workingFolder / path;
  // Works on the text alone: "." and ".." are folded without following symbolic links, and the
  // path need not exist.
  std::filesystem::path normal = path.lexically_normal();
  // Drops a trailing slash, so "/a/b/" becomes "/a/b"; the root has no relative part and is left
  // alone.
  if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
  // A folder keeps its trailing slash, as the platform infers it.
  std::error_code error;
  if (std::filesystem::is_directory(normal, error) && !normal.native().ends_with('/')) normal += "/";
  return normal;
}

}  // namespace

// ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"; empty without one.
std::string_view schemeOf(std::string_view text) {
  if (text.empty() || !isAsciiAlpha(text[0])) return {};
  for (std::size_t index = 1; index < text.size(); ++index) {
    const char c = text[index];
    // A slash met before the colon ends the search, so "a/b:c" has no scheme. The result points
    // into the caller's text and leaves out the colon.
    if (c == ':') return text.substr(0, index);
    if (!isAsciiAlpha(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

URLOpener* URLOpener::installed() { return installed_opener; }
void URLOpener::install(URLOpener* opener) { installed_opener = opener; }

const TerminalLinkRouter& TerminalLinkRouter::shared() {
  static const DecliningRouter stand_in;
  return installed_router != nullptr ? *installed_router : stand_in;
}
void TerminalLinkRouter::install(const TerminalLinkRouter* router) { installed_router = router; }

std::string fileURL(const std::filesystem::path& path) {
  static constexpr std::string_view hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : path.native()) {
    // Unsigned, because a negative char would shift to a negative index into the digits.
    const auto byte = static_cast<unsigned char>(c);
    // Encoding goes byte by byte: a space becomes %20 and a UTF-8 "ä" becomes %C3%A4. "%", "?" and
    // "#" are not in the list, so in a file name they cannot be read as URL syntax.
    if (isAsciiAlpha(c) || isAsciiDigit(c) || std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos) {
      url += c;
    } else {
      url += '%';
      url += hex[byte >> 4];
      url += hex[byte & 0xF];
    }
  }
  return url;
}

std::string urlForText(std::string_view text, const std::filesystem::path& home,
                       const std::filesystem::path& workingFolder) {
  if (!schemeOf(text).empty()) return std::string(text);
  return fileURL(standardised(text, home, workingFolder));
}

void openURL(std::string_view text, std::int32_t kind, const URLOpening& opening) {
  const std::string url = urlForText(text, opening.home, opening.workingFolder);
  if (kind == NIMBREL_OPEN_URL_KIND_TEXT) {
    // The application for the extension comes first, then the one for plain text; with neither,
    // the URL goes on to the general handling below.
    std::optional<std::string> application = opening.applicationForExtension(pathExtension(url));
    if (!application) application = opening.applicationForType("text/plain");
    if (application) return opening.opener.openWithApplication(url, *application);
  }
  // Schemes are case-insensitive, so "HTTPS" must count as a web link.
  const std::string scheme = asciiLowercased(schemeOf(url));
  // The router is asked last, only for web links and with the setting on, because accepting means
  // it has taken the link.
  if ((scheme == "http" || scheme == "https") && opening.inAppBrowser && opening.router.accept(url)) return;
  opening.opener.openWithDefaultHandler(url);
}

// Stricter than openURL: text without a scheme is ignored instead of being read as a file path.
void openURLString(std::string_view text, URLOpener* opener) {
  const std::string_view scheme = schemeOf(text);
  // The scheme's colon alone is no URL.
  if (opener == nullptr || scheme.empty() || text.size() == scheme.size() + 1) return;
  // Rejects spaces, control characters and DEL; bytes from 0x80 up pass, so unencoded UTF-8 is let
  // through.
  const bool parses = std::ranges::none_of(text, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
  if (parses) opener->openWithDefaultHandler(std::string(text));
}

void openURL(std::string_view text, std::int32_t kind) {
  URLOpener* const opener = URLOpener::installed();
  if (opener == nullptr) return;
  std::error_code error;
  // Gathered anew on every call, so a changed setting or working folder applies to the next link.
  const URLOpening opening{
      .opener = *opener,
      .applicationForExtension = [](std::string_view extension) {
        // An empty extension is not looked up, which lets the plain-text application be tried
        // next.
        return extension.empty() ? std::nullopt : defaultApplicationURLForExtension(extension);
      },
      .applicationForType = [](std::string_view type) { return defaultApplicationURL(type); },
      .inAppBrowser = Defaults::standard().boolValue(openURLsInAppBrowserKey),
      .home = homeFolder(Environment::process()).value_or("/"),
      .workingFolder = std::filesystem::current_path(error),
  };
  openURL(text, kind, opening);
}

}  // namespace vorlix

namespace vorlix {

// Prefers the path the app reports and asks the core only without one. It is opened as text, so an
// application for editing text is tried before the default handler.
void openConfigFile(const App* app) {
  std::string path;
  if (app != nullptr && app->configPath()) {
    path = *app->configPath();
  } else {
    const AllocatedString corePath(nimbrel_config_open_path());
    // Text that is not valid UTF-8 leaves the path empty, and nothing is opened.
    if (isValidUtf8(corePath.string())) path = corePath.string();
  }
  if (path.empty()) return;
  std::error_code error;
  openURL(fileURL(std::filesystem::absolute(path, error)), NIMBREL_OPEN_URL_KIND_TEXT);
}

}  // namespace vorlix
