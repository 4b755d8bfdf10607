/*
 * Runs the opening functions against a fake opener that records each call as one string, then
 * compares the records with the expected text. The lookups, the router, the home folder and the
 * working folder come in through URLOpening, which keeps the user's own applications and settings
 * out of the results. The tables cover the choice of handler, the making of file URLs and the
 * texts that must open nothing.
 */
#include "bridge/OpenURL.h"

#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using testing::TemporaryFolder;

// Each URL opened, with the application it was opened with ("" for the
// default handler).
class RecordedOpener final : public URLOpener {
 public:
  // The record holds both URLs, so one comparison shows which method was called and with what.
  void openWithApplication(const std::string& url, const std::string& application) override {
    opened.push_back(url + " with " + application);
  }
  void openWithDefaultHandler(const std::string& url) override { opened.push_back(url + " by default"); }

  // In call order; comparing the whole vector also catches a URL opened twice.
  std::vector<std::string> opened;
};

// Takes whatever URL it is asked about, so a URL that still reaches the opener shows that the
// setting or the scheme kept it from the router.
class AcceptingRouter final : public TerminalLinkRouter {
 public:
  bool accept(const std::string&) const override { return true; }
};

struct OpenCase {
  std::string_view what;
  std::string_view text;
  std::int32_t kind;
  // The default application of each extension; the plain-text one when set.
  std::map<std::string, std::string, std::less<>> applications;
  // None stands for a desktop without a plain-text application.
  std::optional<std::string> plainText;
  bool inAppBrowser;
  // Empty when the opener must get no call.
  std::string opened;
};

TEST(OpenURL, TextGoesToItsExtensionsApplicationElsePlainTextAndTheRestToTheDefaultHandler) {
  const AcceptingRouter accepting;
  // With the home /home/me, ~/a/../b.txt becomes /home/me/a/../b.txt and then /home/me/b.txt; the
  // empty text names the working folder itself. In the first row the space turns into %20, while
  // the last row keeps its semicolon, dollar sign and parentheses and encodes only the space.
  const std::vector<OpenCase> cases{
      {"markdown with its own application", "/notes/read me.md", NIMBREL_OPEN_URL_KIND_TEXT,
       {{"md", "file:///apps/markdown.desktop"}}, "file:///apps/editor.desktop", false,
       "file:///notes/read%20me.md with file:///apps/markdown.desktop"},
      {"markdown without one", "/notes/readme.md", NIMBREL_OPEN_URL_KIND_TEXT, {}, "file:///apps/editor.desktop",
       false, "file:///notes/readme.md with file:///apps/editor.desktop"},
      {"text without any application", "/notes/readme.md", NIMBREL_OPEN_URL_KIND_TEXT, {}, std::nullopt, false,
       "file:///notes/readme.md by default"},
      {"markdown of unknown kind", "/notes/readme.md", NIMBREL_OPEN_URL_KIND_UNKNOWN, {{"md", "file:///m.desktop"}},
       std::nullopt, false, "file:///notes/readme.md by default"},
      {"https with the in-app setting off", "https://example.org/a.md?x#y", NIMBREL_OPEN_URL_KIND_UNKNOWN, {},
       std::nullopt, false, "https://example.org/a.md?x#y by default"},
      {"HTTP with the setting on", "HTTP://example.org/", NIMBREL_OPEN_URL_KIND_HTML, {}, std::nullopt, true, ""},
      {"mailto with the setting on", "mailto:a@example.org", NIMBREL_OPEN_URL_KIND_UNKNOWN, {}, std::nullopt, true,
       "mailto:a@example.org by default"},
      {"a remote text file's extension", "https://example.org/notes.md?raw", NIMBREL_OPEN_URL_KIND_TEXT,
       {{"md", "file:///m.desktop"}}, std::nullopt, false, "https://example.org/notes.md?raw with file:///m.desktop"},
      {"a tilde path", "~/a/../b.txt", NIMBREL_OPEN_URL_KIND_UNKNOWN, {}, std::nullopt, false,
       "file:///home/me/b.txt by default"},
      {"a relative path", "./src/main.cpp", NIMBREL_OPEN_URL_KIND_UNKNOWN, {}, std::nullopt, false,
       "file:///absent-work/src/main.cpp by default"},
      {"the empty text", "", NIMBREL_OPEN_URL_KIND_UNKNOWN, {}, std::nullopt, false, "file:///absent-work by default"},
      {"shell characters stay one argument", "/tmp/a;b $(x)", NIMBREL_OPEN_URL_KIND_UNKNOWN, {}, std::nullopt, false,
       "file:///tmp/a;b%20$(x) by default"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // New for each row, so that no record carries over; declared before `opening`, which keeps a
    // reference to it.
    RecordedOpener opener;
    const URLOpening opening{
        .opener = opener,
        .applicationForExtension = [&c](std::string_view extension) -> std::optional<std::string> {
          // The map's std::less<> lets a string_view be looked up without making a string of it.
          const auto found = c.applications.find(extension);
          return found != c.applications.end() ? std::optional(found->second) : std::nullopt;
        },
        .applicationForType = [&c](std::string_view type) {
          EXPECT_EQ(type, "text/plain");
          return c.plainText;
        },
        .inAppBrowser = c.inAppBrowser,
        .router = accepting,
        .home = "/home/me",
        .workingFolder = "/absent-work",
    };
    openURL(c.text, c.kind, opening);
    // An empty expectation becomes an empty list, not a list of one empty string.
    EXPECT_EQ(opener.opened, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
  }
}

// No router is given, so the member's default applies, and the in-app setting alone must not hold
// the link back.
TEST(OpenURL, TheStandInRouterLeavesWebLinksToTheDefaultBrowserAndAFolderKeepsItsSlash) {
  TemporaryFolder folder;
  RecordedOpener opener;
  const URLOpening opening{
      .opener = opener,
      .applicationForExtension = [](std::string_view) { return std::optional<std::string>(); },
      .applicationForType = [](std::string_view) { return std::optional<std::string>(); },
      .inAppBrowser = true,
      .home = "/home/me",
      .workingFolder = folder.path(),
  };
  openURL("https://example.org", NIMBREL_OPEN_URL_KIND_UNKNOWN, opening);
  // The dot resolves to the working folder, which exists here; its URL must end in a slash, unlike
  // that of the absent folder in the table above.
  openURL(".", NIMBREL_OPEN_URL_KIND_UNKNOWN, opening);
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.org by default",
                                                     fileURL(folder.path().lexically_normal()) + "/ by default"}));
}

TEST(OpenURL, AStringOpensOnlyWhenItIsAnAbsoluteURL) {
  struct Case {
    std::string_view text;
    bool opens;
  };
  // The refused rows differ in their reason: no scheme, nothing after the scheme, a space inside
  // or in front, and the control characters newline, 0x7f and 0x01.
  const std::vector<Case> cases{
      {"https://github.com/o/r/pull/7", true},
      {"mailto:someone@example.com", true},
      {"file:///tmp/x", true},
      {"github.com/o/r/pull/7", false},
      {"/tmp/x", false},
      {"", false},
      {"https:", false},
      {"https://example.com/a b", false},
      {" https://example.com", false},
      {"https://example.com/\n", false},
      {"https://example.com/\x7f", false},
      {"https://example.com/\x01", false},
  };
  for (const Case& c : cases) {
    RecordedOpener opener;
    // Passing the opener keeps the installed one, the default argument, out of the test.
    openURLString(c.text, &opener);
    const std::vector<std::string> expected =
        c.opens ? std::vector<std::string>{std::string(c.text) + " by default"} : std::vector<std::string>{};
    EXPECT_EQ(opener.opened, expected) << c.text;
  }
  // Without an opener nothing happens, and nothing fails.
  openURLString("https://example.com", nullptr);
}

}  // namespace
}  // namespace vorlix
