#include "terminal/tmux/control/NotificationLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "support/LogCapture.h"
#include "support/OnigTesting.h"
#include "terminal/tmux/control/TestNotifications.h"

namespace nimbrel::terminal::tmux::control {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each notification line as a regular expression, with the notification it
// makes and the kind of each group (n a number, s a byte string); and for the
// lines of the test, the texts around the groups.
struct LineForm {
  std::string_view word;
  std::string_view regex;
  std::string_view tag;
  std::string_view kinds;
  std::vector<std::string_view> around;
};

const LineForm line_forms[] = {
    {"%output", R"(^%output %([0-9]+) (.+)$)", "output", "ns", {"%output %", " ", ""}},
    {"%session-changed",
     R"(^%session-changed \$([0-9]+) (.+)$)",
     "session_changed",
     "ns",
     {"%session-changed $", " ", ""}},
    {"%layout-change",
     R"(^%layout-change @([0-9]+) (.+) (.+) (.*)$)",
     "layout_change",
     "nsss",
     {"%layout-change @", " ", " ", " ", ""}},
    {"%window-add", R"(^%window-add @([0-9]+)$)", "window_add", "n", {"%window-add @", ""}},
    {"%window-renamed", R"(^%window-renamed @([0-9]+) (.+)$)", "window_renamed", "ns", {"%window-renamed @", " ", ""}},
    {"%window-pane-changed",
     R"(^%window-pane-changed @([0-9]+) %([0-9]+)$)",
     "window_pane_changed",
     "nn",
     {"%window-pane-changed @", " %", ""}},
    {"%client-detached", R"(^%client-detached (.+)$)", "client_detached", "s", {"%client-detached ", ""}},
    {"%client-session-changed",
     R"(^%client-session-changed (.+) \$([0-9]+) (.+)$)",
     "client_session_changed",
     "sns",
     {"%client-session-changed ", " $", " ", ""}},
};

// A line of the form, each group filled with a few pieces: digits for a
// number; for a byte string the sigils, digits and spaces the patterns look
// for, and bytes they take as any character (a carriage return, a tab,
// multibyte characters). Then, now and then, an ASCII byte after the word is
// dropped or a piece put in, so that many lines almost match.
std::string randomLine(const LineForm& form, std::mt19937& rng) {
  static constexpr std::string_view digits[] = {"0", "7", "42"};
  static constexpr std::string_view pieces[] = {" ", " ", "$", "%", "@", "0", "7", "a", "\r", "\t", "é", "✓"};
  std::string line(form.around[0]);
  for (std::size_t g = 0; g < form.kinds.size(); ++g) {
    const std::size_t count = rng() % 4;
    for (std::size_t i = 0; i < count; ++i) {
      line += form.kinds[g] == 'n' ? digits[rng() % std::size(digits)] : pieces[rng() % std::size(pieces)];
    }
    line += form.around[g + 1];
  }
  for (std::size_t changes = rng() % 3; changes > 0; --changes) {
    const std::size_t at = form.word.size() + rng() % (line.size() - form.word.size() + 1);
    const auto byte = at < line.size() ? static_cast<unsigned char>(line[at]) : 0;
    if (byte != 0 && byte < 0x80 && rng() % 2 == 0) {
      line.erase(at, 1);
    } else if (byte < 0x80 || byte >= 0xC0) {
      line.insert(at, pieces[rng() % 9]);
    }
  }
  return line;
}

// The regular-expression library, an implementation of its own, decides which
// lines match and what each group holds.
TEST(NotificationLine, MatchesAsTheRegularExpressionsDo) {
  nimbrel::testing::LogCapture captured;
  std::mt19937 rng(25);
  for (const LineForm& form : line_forms) {
    std::size_t matched = 0;
    std::size_t mismatched = 0;
    for (int i = 0; i < 2000; ++i) {
      const std::string line = randomLine(form, rng);
      captured.clear();
      const std::optional<std::vector<std::string_view>> groups = oni::testing::firstMatchGroups(form.regex, line);
      const std::optional<Notification> notification = notificationFromLine(form.word, line);
      if (!groups) {
        ++mismatched;
        EXPECT_FALSE(notification) << line;
        EXPECT_THAT(captured.lines(), ElementsAre(fmt::format("warning(terminal_tmux): failed to match notification "
                                                              "cmd={} line=\"{}\" err=error.Mismatch",
                                                              form.word, line)));
        continue;
      }
      ++matched;
      control::testing::NotificationFields expected{std::string(form.tag), {}};
      for (std::size_t g = 0; g < groups->size(); ++g) {
        const std::string text((*groups)[g]);
        expected.fields.push_back(form.kinds[g] == 'n' ? fmt::format("{}", std::stoull(text)) : text);
      }
      ASSERT_TRUE(notification) << line;
      EXPECT_EQ(control::testing::fieldsOf(*notification), expected) << line;
      EXPECT_THAT(captured.lines(), IsEmpty());
    }
    // Neither side of the comparison may be empty.
    EXPECT_GT(matched, 100u) << form.word;
    EXPECT_GT(mismatched, 100u) << form.word;
  }
}

}  // namespace
}  // namespace nimbrel::terminal::tmux::control
