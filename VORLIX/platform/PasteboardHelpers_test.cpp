/*
 * Checks what a paste types, which pasteboard a clipboard kind names, and when a concealed copy is
 * cleared. Paste results are compared with literal text and also handed to a real /bin/sh, so that
 * the shell itself judges the escaping. The concealed-copy tests advance a ManualMainQueue by hand
 * instead of waiting, and look at the FakePasteboards that copyConcealed reaches through the
 * installed pair.
 */
#include "platform/PasteboardHelpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>

#include "base/process/ProcessRunner.h"
#include "base/testing/ManualMainQueue.h"
#include "platform/testing/FakePasteboards.h"

namespace {

using namespace std::chrono_literals;
using vorlix::concealedType;
using vorlix::stringForPaste;
using vorlix::testing::FakePasteboards;

struct PasteCase {
  const char* uri_list;  // null: none offered
  const char* text;      // null: none offered
  // An empty string and nullopt are different results: text was offered but is empty, or nothing
  // was offered.
  std::optional<std::string> pasted;
};

// In the first case decoding gives "/tmp/My File (1).txt", and then both spaces and both
// parentheses get a backslash.
TEST(PasteboardHelpers, APasteTypesTheURLsFilesAsEscapedPathsOrElseThePlainText) {
  const PasteCase cases[] = {
      {"file:///tmp/My%20File%20(1).txt", nullptr, R"(/tmp/My\ File\ \(1\).txt)"},
      // The backslash is doubled, and the escapes added after it are not
      // escaped again.
      {"file:///tmp/back%5Cslash%20and%20space", nullptr, R"(/tmp/back\\slash\ and\ space)"},
      {"file:///tmp/My%20File%20(1).txt\r\nhttps://example.com/a\r\n", nullptr,
       R"(/tmp/My\ File\ \(1\).txt https://example.com/a)"},
      // Other URLs are pasted as written, escapes and all.
      {"# copied\r\nhttps://example.com/a%20b?q=(1)\r\nfile://elsewhere/x", nullptr,
       "https://example.com/a%20b?q=(1) file://elsewhere/x"},
      {"file:///tmp/a", "the text beside it", "/tmp/a"},
      {"# no URL in it\r\n", "plain", "plain"},
      {nullptr, "plain text (with $specials)", "plain text (with $specials)"},
      {nullptr, "", ""},
      {nullptr, nullptr, std::nullopt},
  };
  for (const PasteCase& c : cases) {
    vorlix::InMemoryPasteboard pasteboard("test");
    if (c.uri_list != nullptr) pasteboard.setData(vorlix::PasteboardType::uriList, c.uri_list);
    if (c.text != nullptr) pasteboard.setString(c.text);
    EXPECT_EQ(stringForPaste(pasteboard), c.pasted) << (c.uri_list ? c.uri_list : "(no URLs)");
  }
}

// Every byte but letters, digits and "/" escaped, as a file manager might.
std::string fileURL(std::string_view path) {
  std::string url = "file://";
  // Unsigned, because isalnum is undefined for negative values other than EOF and a sign-extended
  // byte would print more than two hex digits.
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/') {
      url.push_back(static_cast<char>(c));
    } else {
      // Room for the percent sign, two digits and the NUL: a space becomes "%20".
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      url += escape;
    }
  }
  return url;
}

// How many words sh makes of `words` and the first of them.
std::string shellReading(const std::string& words) {
  vorlix::ProcessRunner::Spec spec;
  spec.launchPath = "/bin/sh";
  // The words go into the script unquoted, so sh splits and expands them as it would typed text.
  // The "--" keeps a leading dash from being read as an option. printf adds no newline, so one
  // word "/tmp/a" gives exactly "1|/tmp/a".
  spec.arguments = {"-c", "set -- " + words + "; printf '%s|%s' \"$#\" \"$1\""};
  spec.timeout = 20;
  spec.outputCap = 1 << 16;
  return vorlix::ProcessRunner::run(spec, vorlix::ProcessRunner::OutputHandling::collect()).output;
}

// The first path holds each character that gets escaped. The second already contains backslashes,
// which must come back as they were, and the third would run commands if an escape were missing.
TEST(PasteboardHelpers, TheShellReadsAPastedPathAsOneWordThatIsThePath) {
  const std::string paths[] = {
      "/tmp/\\ ()[]{}<>\"'`!#$&;|*?\t",
      "/tmp/a\\(b\\\\c",
      "/tmp/$(echo injected)`id`;x|y&z",
      "/tmp/plain-name_1.txt",
      "/tmp/*",
  };
  for (const std::string& path : paths) {
    vorlix::InMemoryPasteboard pasteboard("test");
    pasteboard.setData(vorlix::PasteboardType::uriList, fileURL(path));
    const std::optional<std::string> pasted = stringForPaste(pasteboard);
    // Fatal, since the next line dereferences the result.
    ASSERT_TRUE(pasted) << path;
    EXPECT_EQ(shellReading(*pasted), "1|" + path) << *pasted;
  }
}

TEST(PasteboardHelpers, KindZeroIsTheStandardClipboardKindOneAlwaysTheSelectionAndNoOtherKindHasOne) {
  FakePasteboards pasteboards;
  EXPECT_EQ(vorlix::forClipboard(0), &pasteboards.general());
  EXPECT_EQ(vorlix::forClipboard(1), &pasteboards.selection());
  EXPECT_EQ(vorlix::forClipboard(1), vorlix::forClipboard(1));
  EXPECT_EQ(pasteboards.selection().name(), "tech.tovrin.vorlix.selection");
  for (const int kind : {2, -1, 3}) EXPECT_EQ(vorlix::forClipboard(kind), nullptr) << kind;
}

TEST(PasteboardHelpers, ClearIfUnchangedClearsOnlyThatText) {
  struct Case {
    std::optional<std::string> held;
    bool cleared;
  };
  const Case cases[] = {{"secret", true}, {"secret ", false}, {"other", false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    vorlix::InMemoryPasteboard pasteboard("test");
    // The image shows whether a clear happened: clearing drops every type, so it is gone exactly
    // when the text matched, and it also covers the case that holds no text.
    pasteboard.setData("image/png", "png bytes");
    if (c.held) pasteboard.setString(*c.held);
    vorlix::clearIfUnchanged(pasteboard, "secret");
    EXPECT_EQ(pasteboard.data("image/png").has_value(), !c.cleared) << c.held.value_or("(no text)");
  }
}

class ConcealedCopy : public ::testing::Test {
 protected:
  vorlix::testing::ManualMainQueue queue_;
  FakePasteboards pasteboards_;
  // Bound to a pasteboard inside pasteboards_, so it has to be declared after it.
  vorlix::InMemoryPasteboard& general_ = pasteboards_.general();
};

TEST_F(ConcealedCopy, ReplacesTheClipboardWithTheTextMarkedConcealed) {
  general_.setData("image/png", "an earlier copy");
  vorlix::copyConcealed("hunter2", 45s);
  EXPECT_EQ(general_.string(), "hunter2");
  EXPECT_EQ(general_.data(concealedType), "secret");
  EXPECT_EQ(general_.data("image/png"), std::nullopt);
  EXPECT_EQ(pasteboards_.selection().string(), std::nullopt);
}

TEST_F(ConcealedCopy, IsClearedWhenItsTimeComesIfTheClipboardStillHoldsIt) {
  vorlix::copyConcealed("hunter2", 45s);
  // One millisecond short of the delay the secret must still be there; the next advance lands
  // exactly on 45 seconds.
  queue_.advance(45s - 1ms);
  EXPECT_EQ(general_.string(), "hunter2");
  queue_.advance(1ms);
  EXPECT_EQ(general_.string(), std::nullopt);
  EXPECT_EQ(general_.data(concealedType), std::nullopt);
}

TEST_F(ConcealedCopy, LeavesANewerCopyInPlace) {
  vorlix::copyConcealed("hunter2", 45s);
  queue_.advance(10s);
  // A new copy starts with a clear, which also drops the concealed mark. The timer set by the
  // first copy still comes due within the hour and must find other text.
  general_.clear();
  general_.setString("copied later");
  queue_.advance(1h);
  EXPECT_EQ(general_.string(), "copied later");
}

TEST_F(ConcealedCopy, OfZeroSecondsIsNeverClearedAutomatically) {
  vorlix::copyConcealed("hunter2", 0s);
  // No timer may be pending at all, which is stronger than the text surviving the day that
  // follows.
  EXPECT_FALSE(queue_.advanceToNextTimer());
  queue_.advance(24h);
  EXPECT_EQ(general_.string(), "hunter2");
}

TEST(ConcealedCopyWithoutPasteboards, ItsClearDoesNothingOnceThePasteboardsAreGone) {
  vorlix::testing::ManualMainQueue queue;
  {
    // The inner scope destroys the pasteboards while the timer is still pending.
    FakePasteboards pasteboards;
    vorlix::copyConcealed("hunter2", 1s);
  }
  // True shows that the timer was still there and ran. Its callback has to ask installed(), which
  // may be null, since shared() would abort the process here.
  EXPECT_TRUE(queue.advanceToNextTimer());
}

}  // namespace
