// Working-directory reports, window titles and clipboard requests on the io
// stream: what is stored, what reaches the surface, and what is refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "termio/HostName.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Texts = std::vector<std::string>;

// Feeds OSC 7, OSC 2 and OSC 52 sequences to the io stream and checks the stored directory and
// title, the surface messages in their order, and the log. The flag seen_title links the first
// two: while it is false a directory report also sets the title, and a title from the program
// turns that off until an empty title arrives. Tests replace the handler's host_name to fix or
// refuse the machine's name, and its allocator to count or refuse allocations. Reading
// surfaceMessages() empties the queue, so setup messages are read and discarded first.
Result<std::string_view> namedMyhost(std::span<char, 72> buffer) noexcept {
  // Seven bytes include the terminating NUL, while the returned view covers the six letters. The
  // view points into the caller's buffer and is valid only as long as that buffer.
  std::memcpy(buffer.data(), "myhost", 7);
  return std::string_view(buffer.data(), 6);
}
// Stands in for a system that will not tell its name, which makes isLocalHost fail for a host
// other than localhost.
Result<std::string_view> refused(std::span<char, 72>) noexcept { return fail(Error::PermissionDenied); }

std::string osc7(std::string_view url) { return "\x1b]7;" + std::string(url) + "\x1b\\"; }
std::string title(std::string_view text) { return "\x1b]2;" + std::string(text) + "\x1b\\"; }
// Adds the prefix that captured lines carry for warnings of the io_handler scope.
std::string warning(std::string_view text) { return "warning(io_handler): " + std::string(text); }

struct Report {
  std::string url;
  std::string stored;  // "before" when refused
  // Empty by default, so an accepted URL must also log nothing.
  Texts lines = {};
};

TEST(IoHandlerPwd, Urls) {
  // Decodes to 256 letters, one more than the 255-byte host buffer holds, so decoding fails. The
  // same host written plainly needs no decoding, skips that limit and is refused later by the
  // comparison of names.
  const std::string encoded_long_host = [] {
    std::string host;
    for (int i = 0; i < 256; ++i) host += "%41";
    return host;
  }();
  // A file URL loses its query and fragment before its path is decoded, so /a%20b?q=1#frag is
  // stored as "/a b"; the kitty-shell-cwd form keeps that text unchanged. User, password and a
  // valid port do not affect the host check, and a lone % at the end stays. Scheme and host are
  // compared by exact case.
  const Report reports[] = {
      {"file://localhost/tmp/x", "/tmp/x"},
      {"file://myhost/a%20b?q=1#frag", "/a b"},
      {"kitty-shell-cwd://myhost/a%20b?q=1#frag", "/a%20b?q=1#frag"},
      {"file://my%68ost/x", "/x"},
      {"file://localhost:22/x", "/x"},
      {"file://user:pw@localhost/x", "/x"},
      {"file://localhost/end%", "/end%"},
      {"file:///tmp", "before", {warning("OSC 7 uri must contain a hostname: error.UriMissingHost")}},
      {"file://user@/tmp", "before", {warning("OSC 7 uri must contain a hostname: error.UriMissingHost")}},
      {"file://LOCALHOST/tmp", "before", {warning("OSC 7 host (LOCALHOST) must be local")}},
      {"file://otherhost/tmp", "before", {warning("OSC 7 host (otherhost) must be local")}},
      {"file://", "before", {warning("invalid url in OSC 7: error.InvalidFormat")}},
      {"tmp", "before", {warning("invalid url in OSC 7: error.InvalidFormat")}},
      {"fi le://localhost/x", "before", {warning("invalid url in OSC 7: error.UnexpectedCharacter")}},
      {"file://localhost:/x", "before", {warning("invalid url in OSC 7: error.InvalidPort")}},
      {"file://localhost:70000/x", "before", {warning("invalid url in OSC 7: error.InvalidPort")}},
      {"ftp://localhost/x", "before", {warning("OSC 7 scheme must be file or kitty-shell-cwd, got: ftp")}},
      {"FILE://localhost/x", "before", {warning("OSC 7 scheme must be file or kitty-shell-cwd, got: FILE")}},
      {"file://" + encoded_long_host + "/x", "before",
       {warning("failed to get full hostname for OSC 7 validation: error.UriHostTooLong")}},
      {"file://" + std::string(256, 'A') + "/x", "before",
       {warning("OSC 7 host (" + std::string(256, 'A') + ") must be local")}},
      // The surface passes the path on as a C string.
      {"file://localhost/a%00b", "before", {warning("invalid url in OSC 7: error.InvalidFormat")}},
  };
  for (const Report& report : reports) {
    SCOPED_TRACE(report.url);
    IoStreamTerminal t;
    t.handler().host_name = &namedMyhost;
    // Set on the terminal directly, past the handler, so no message is queued and a refused report
    // must leave the queue empty.
    ASSERT_TRUE(t.terminal->setPwd("before"));
    testing::LogCapture captured;
    t.feed(osc7(report.url));
    EXPECT_THAT(captured.lines(), ElementsAreArray(report.lines));
    EXPECT_EQ(t.terminal->pwd(), report.stored);
    const Texts messages = t.surfaceMessages();
    // "before" doubles as the mark of a refusal, so no accepted URL may use it as its path.
    if (report.stored == "before") {
      EXPECT_THAT(messages, IsEmpty());
    } else {
      // The directory goes out first, then the title, which follows because no program title was
      // set in this new handler.
      EXPECT_THAT(messages, ElementsAre("pwd_change " + report.stored, "set_title " + report.stored));
    }
  }
}

TEST(IoHandlerPwd, TheMachinesOwnNameIsLocal) {
  std::array<char, 72> buffer;
  const Result<std::string_view> name = machineHostName(buffer);
  ASSERT_TRUE(name);
  IoStreamTerminal t;
  // Here host_name keeps its default, so the report is checked against the real name of the
  // machine running the test.
  t.feed(osc7("file://" + std::string(*name) + "/srv"));
  EXPECT_EQ(t.terminal->pwd(), "/srv");
}

TEST(IoHandlerPwd, ANameThatCannotBeReadRefusesAllButLocalhost) {
  IoStreamTerminal t;
  t.handler().host_name = &refused;
  testing::LogCapture captured;
  // Two reports but one warning: localhost is accepted before the name is asked for, so the
  // failing lookup touches only the first.
  t.feed(osc7("file://myhost/a") + osc7("file://localhost/b"));
  EXPECT_THAT(captured.lines(),
              ElementsAre(warning("failed to get hostname for OSC 7 validation: error.PermissionDenied")));
  EXPECT_EQ(t.terminal->pwd(), "/b");
}

TEST(IoHandlerPwd, AnEmptyReportClearsTheDirectoryAndWhileNoTitleWasSetTheTitle) {
  IoStreamTerminal t;
  t.feed(osc7("file://localhost/tmp"));
  (void)t.surfaceMessages();
  t.feed(osc7(""));
  EXPECT_EQ(t.terminal->pwd(), "");
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("set_title ", "pwd_change "));

  // With a title of the program's own, the empty report clears only the directory.
  t.feed(title("mine") + osc7(""));
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("set_title mine", "pwd_change "));
  EXPECT_EQ(t.terminal->title(), "mine");
}

TEST(IoHandlerPwd, DirectoryAndTitleInterplay) {
  IoStreamTerminal t;
  // The directory is the title until the program sets one.
  t.feed(osc7("file://localhost/a") + osc7("file://localhost/b"));
  EXPECT_THAT(t.surfaceMessages(),
              ElementsAre("pwd_change /a", "set_title /a", "pwd_change /b", "set_title /b"));
  // changeWindowTitle sets the flag for any text that is not empty; applyPwd resets it afterwards.
  // Without that reset the first directory would block all later ones from the title.
  EXPECT_FALSE(t.handler().seen_title);
  t.feed(title("vim") + osc7("file://localhost/c"));
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("set_title vim", "pwd_change /c"));
  // An empty title shows the directory again at once, and hands the title
  // back to the next reports.
  t.feed(title("") + osc7("file://localhost/d"));
  // The empty title sends the stored /c at once and clears seen_title, which is why /d then
  // arrives as directory and as title.
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("set_title /c", "pwd_change /d", "set_title /d"));
  EXPECT_EQ(t.terminal->title(), "/d");
}

TEST(IoHandlerPwd, TitlesUpTo255BytesAreShownLongerOnesRefusedWhole) {
  IoStreamTerminal t;
  // The message holds 256 bytes and its last must stay zero, so 255 is the longest title that
  // fits.
  const std::string most(255, 'x');
  t.feed(title(most));
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("set_title " + most));
  testing::LogCapture captured;
  t.feed(title(std::string(256, 'y')));
  EXPECT_THAT(captured.lines(), ElementsAre(warning("change title requested larger than our buffer size, ignoring")));
  EXPECT_THAT(t.surfaceMessages(), IsEmpty());
  // The length is checked before the terminal is touched, so the refused title does not replace
  // the stored one either.
  EXPECT_EQ(t.terminal->title(), most);
}

TEST(IoHandlerPwd, AnEmptyTitleShowsOnlyADirectoryThatFitsAndIsPlainText) {
  // Left blank are a path of 301 bytes, a carriage return, the control character U+009B in its
  // two-byte UTF-8 form, and a UTF-8 sequence cut short. Valid text beyond ASCII is shown.
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp", "/tmp"},
      {"", ""},
      {"/" + std::string(300, 'd'), ""},
      {"/a\rb", ""},
      {"/a\xc2\x9b" "b", ""},
      {"/bad\xc3", ""},
      {"/caf\xc3\xa9", "/caf\xc3\xa9"},
  };
  for (const auto& [pwd, shown] : cases) {
    IoStreamTerminal t;
    ASSERT_TRUE(t.terminal->setPwd(pwd));
    // Set by hand so that the check at the end shows the empty title really clears it.
    t.handler().seen_title = true;
    t.feed(title(""));
    EXPECT_THAT(t.surfaceMessages(), ElementsAre("set_title " + escaped(shown))) << escaped(pwd);
    EXPECT_EQ(t.terminal->title(), "");
    EXPECT_FALSE(t.handler().seen_title);
  }
}

TEST(IoHandlerPwd, AnEscapedControlInAPathNeverReachesTheTitle) {
  for (const std::string_view url : {"file://localhost/a%0Db", "file://localhost/a%C2%9Bb", "file://localhost/%FF"}) {
    IoStreamTerminal t;
    // Leaves the stored title empty and seen_title false, so only the check of the path's text can
    // keep the directory out of the title.
    t.feed(title("kept") + title(""));
    (void)t.surfaceMessages();
    t.feed(osc7(url));
    const Texts messages = t.surfaceMessages();
    // Stops the test before messages[0] is read from an empty list; a second message would mean
    // that the title was sent.
    ASSERT_EQ(messages.size(), 1u) << url;
    EXPECT_THAT(messages[0], ::testing::StartsWith("pwd_change /")) << "stored and reported, title untouched";
    EXPECT_EQ(t.terminal->title(), "");
  }
}

TEST(IoHandlerPwd, ALongPathIsReportedAllocatedAndLeavesTheTitle) {
  // At 300 bytes the path is plain text and so is tried as a title, but it exceeds the 255 allowed
  // there. The directory itself has no such limit and is stored and sent whole.
  const std::string path = "/" + std::string(299, 'p');
  IoStreamTerminal t;
  t.feed(osc7("file://localhost/old"));
  (void)t.surfaceMessages();
  testing::LogCapture captured;
  t.feed(osc7("file://localhost" + path));
  EXPECT_THAT(captured.lines(), ElementsAre(warning("change title requested larger than our buffer size, ignoring")));
  EXPECT_EQ(t.terminal->pwd(), path);
  EXPECT_EQ(t.terminal->title(), "/old");
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("pwd_change " + path));
}

TEST(IoHandlerPwd, APlainReportAllocatesNothingALongEscapedPathSpillsToTheHeap) {
  testing::CountingAllocator allocator;
  IoStreamTerminal t;
  // Only the handler's allocator is replaced, so what the terminal allocates to store the
  // directory is not counted.
  t.handler().allocator = &allocator;
  t.feed(osc7("file://localhost/plain/path"));
  EXPECT_EQ(allocator.allocations, 0u);

  // The escaped path is 1504 bytes, more than the 1024 of stack scratch, so decoding moves to the
  // arena. Without the %20 no scratch would be needed at any length.
  const std::string long_path = "/" + std::string(1500, 'e') + "%20";
  t.feed(osc7("file://localhost" + long_path));
  EXPECT_EQ(t.terminal->pwd(), "/" + std::string(1500, 'e') + " ");
  // The decoding scratch and the message's copy of the path.
  EXPECT_EQ(allocator.allocations, 2u);
  (void)t.surfaceMessages();
  EXPECT_EQ(allocator.live_bytes, 0u) << "the scratch was dropped, the message freed";
}

TEST(IoHandlerPwd, OutOfMemoryWhileDecodingIsLoggedWithTheAction) {
  // Refuses the first allocation asked of it, which here is the scratch for the 1104-byte escaped
  // path. The report ends there, before the directory is stored or a message is built.
  testing::FailingAllocator allocator(1);
  IoStreamTerminal t;
  t.handler().allocator = &allocator;
  ASSERT_TRUE(t.terminal->setPwd("before"));
  testing::LogCapture captured;
  t.feed(osc7("file://localhost/" + std::string(1100, 'e') + "%20"));
  EXPECT_THAT(captured.lines(),
              ElementsAre(warning("error handling VT action action=.report_pwd err=error.OutOfMemory")));
  EXPECT_EQ(t.terminal->pwd(), "before");
  EXPECT_THAT(t.surfaceMessages(), IsEmpty());
}

TEST(IoHandlerPwd, ADirectoryTheSurfaceCannotBeToldOfIsStillStoredAndTitled) {
  testing::FailingAllocator allocator(1);
  IoStreamTerminal t;
  t.handler().allocator = &allocator;
  // 255 bytes, the longest path that can still be shown as a title.
  const std::string path = "/" + std::string(254, 'q');
  testing::LogCapture captured;
  // Neither path has an escape, so the one refused allocation is the first message's copy. The
  // first report logs that and its overlong title; the second goes through whole.
  t.feed(osc7("file://localhost/" + std::string(299, 'q')) + osc7("file://localhost" + path));
  EXPECT_THAT(captured.lines(),
              ElementsAre(warning("error notifying surface of pwd change err=error.OutOfMemory"),
                          warning("change title requested larger than our buffer size, ignoring")));
  EXPECT_EQ(t.terminal->pwd(), path);
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("pwd_change " + path, "set_title " + path));
}

TEST(IoHandlerPwd, AStoredTitleThatCannotBeKeptStillReachesTheSurface) {
  SwitchableAllocator allocator;
  // This allocator is the terminal's, so storing the title fails. The message carries its text in
  // a fixed array and can still be sent.
  IoStreamTerminal t(10, 5, allocator);
  allocator.refuse = true;
  testing::LogCapture captured;
  t.feed(title("new"));
  allocator.refuse = false;
  EXPECT_THAT(captured.lines(), ElementsAre(warning("error setting title in terminal state: error.OutOfMemory")));
  EXPECT_EQ(t.terminal->title(), "");
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("set_title new"));
  // The flag follows what the surface was shown, not what was stored, so later directory reports
  // leave this title alone.
  EXPECT_TRUE(t.handler().seen_title);
}

TEST(IoHandlerClipboard, ReadsAndWrites) {
  const std::string long_data(300, 'Q');
  // A question mark asks for the contents; other data is a write. It goes on still encoded, as
  // aGk= shows, either inside the message or, at 300 bytes, in allocated memory.
  const std::pair<std::string, std::string> cases[] = {
      {"\x1b]52;p;?\x1b\\", "clipboard_read primary"},
      {"\x1b]52;s;?\x1b\\", "clipboard_read selection"},
      {"\x1b]52;c;?\x1b\\", "clipboard_read standard"},
      {"\x1b]52;c;aGk=\x1b\\", "clipboard_write standard small aGk="},
      {"\x1b]52;p;" + long_data + "\x1b\\", "clipboard_write primary alloc " + long_data},
  };
  for (const auto& [input, message] : cases) {
    IoStreamTerminal t;
    t.feed(input);
    EXPECT_THAT(t.surfaceMessages(), ElementsAre(message)) << escaped(input);
  }
}

TEST(IoHandlerClipboard, AWriteThatCannotBeAllocatedIsLoggedAndNothingIsSent) {
  testing::FailingAllocator allocator(1);
  IoStreamTerminal t;
  t.handler().allocator = &allocator;
  testing::LogCapture captured;
  // Long enough to need an allocation, which is refused, so the request is dropped whole and not
  // cut to the inline size.
  t.feed("\x1b]52;c;" + std::string(300, 'Q') + "\x1b\\");
  EXPECT_THAT(captured.lines(),
              ElementsAre(warning("error handling VT action action=.clipboard_contents err=error.OutOfMemory")));
  EXPECT_THAT(t.surfaceMessages(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::termio
