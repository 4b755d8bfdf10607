// Control-mode streams recorded from tmux itself (scripts/record-tmux-transcripts),
// each with a list, checked by hand, of what it must yield.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/LogCapture.h"
#include "terminal/tmux/Layout.h"
#include "terminal/tmux/TestLayouts.h"
#include "terminal/tmux/control/StreamParser.h"
#include "terminal/tmux/control/TestNotifications.h"

namespace nimbrel::terminal::tmux {
namespace {

using control::StreamParser;
using control::testing::NotificationFields;

constexpr std::string_view transcript_names[] = {"viewer-commands", "pane-changes", "pane-output"};

std::string readFixture(const std::string& name) {
  std::ifstream file(std::string(NIMBREL_FIXTURES_DIR) + "/tmux/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The control stream: what the client wrote between ESC P 1000 p and the
// string terminator.
std::string_view payload(std::string_view transcript) {
  constexpr std::string_view introducer = "\x1bP1000p";
  const std::size_t start = transcript.find(introducer);
  const std::size_t end = transcript.rfind("\x1b\\");
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) return {};
  return transcript.substr(start + introducer.size(), end - start - introducer.size());
}

// One quoted piece of a list's byte string, its escapes undone.
std::string unquote(std::string_view& text) {
  std::string bytes;
  std::size_t at = 1;  // after the opening quote
  while (at < text.size() && text[at] != '"') {
    if (text[at] != '\\') {
      bytes += text[at++];
      continue;
    }
    const char escaped = text[at + 1];
    at += 2;
    switch (escaped) {
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 't':
        bytes += '\t';
        break;
      case 'e':
        bytes += '\x1b';
        break;
      case 'x':
        bytes += char(std::stoi(std::string(text.substr(at, 2)), nullptr, 16));
        at += 2;
        break;
      default:
        bytes += escaped;
    }
  }
  text.remove_prefix(at + 1);
  return bytes;
}

// A field of a list line: a number as it is, or a byte string of pieces
// "..." or "..."*count joined by "+".
std::string field(std::string_view& text) {
  if (!text.starts_with('"')) {
    const std::size_t end = std::min(text.find(' '), text.size());
    std::string number(text.substr(0, end));
    text.remove_prefix(end);
    return number;
  }
  std::string bytes;
  while (true) {
    const std::string piece = unquote(text);
    std::size_t count = 1;
    if (text.starts_with('*')) {
      std::size_t digits = 0;
      count = std::stoul(std::string(text.substr(1)), &digits);
      text.remove_prefix(1 + digits);
    }
    for (std::size_t i = 0; i < count; ++i) bytes += piece;
    if (!text.starts_with('+')) return bytes;
    text.remove_prefix(1);
  }
}

// The list's items as the parser's events are described.
std::vector<std::string> expectedEvents(std::string_view list) {
  std::vector<std::string> events;
  std::istringstream lines{std::string(list)};
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with("warning(")) {
      events.push_back(line);
      continue;
    }
    std::string_view rest = line;
    const std::size_t space = std::min(rest.find(' '), rest.size());
    NotificationFields notification{std::string(rest.substr(0, space)), {}};
    rest.remove_prefix(space);
    while (rest.starts_with(' ')) {
      rest.remove_prefix(1);
      notification.fields.push_back(field(rest));
    }
    events.push_back(notification.describe());
  }
  return events;
}

TEST(TmuxTranscripts, YieldWhatTheirListsSay) {
  for (const std::string_view name : transcript_names) {
    const std::string transcript = readFixture(std::string(name) + ".bin");
    const std::string_view stream = payload(transcript);
    ASSERT_FALSE(stream.empty()) << name;
    // Every line tmux wrote ends in a carriage return and a line feed.
    EXPECT_TRUE(stream.ends_with("%exit\r\n")) << name;
    const std::vector<std::string> expected = expectedEvents(readFixture(std::string(name) + ".expected"));
    ASSERT_GT(expected.size(), 10u) << name;
    StreamParser parser = *StreamParser::init(heapAllocator(), 1 << 20);
    EXPECT_THAT(control::testing::feed(parser, stream), ::testing::ElementsAreArray(expected)) << name;
  }
}

// The layouts of the transcripts: those of %layout-change lines, and the last
// field of each list-windows reply line ("$0 @0 80 24 b25d,80x24,0,0,0").
std::vector<std::string> transcriptLayouts() {
  std::vector<std::string> layouts;
  nimbrel::testing::LogCapture quiet;
  for (const std::string_view name : transcript_names) {
    const std::string transcript = readFixture(std::string(name) + ".bin");
    StreamParser parser = *StreamParser::init(heapAllocator(), 1 << 20);
    for (const char c : payload(transcript)) {
      const std::optional<control::Notification> notification = *parser.put(std::uint8_t(c));
      if (!notification) continue;
      if (const auto* change = std::get_if<control::LayoutChange>(&notification->payload)) {
        layouts.emplace_back(change->layout);
        layouts.emplace_back(change->visible_layout);
      }
      if (const auto* reply = std::get_if<control::BlockEnd>(&notification->payload)) {
        std::istringstream lines{std::string(reply->data)};
        for (std::string line; std::getline(lines, line);) {
          if (!line.starts_with('$')) continue;
          if (line.ends_with('\r')) line.pop_back();
          layouts.push_back(line.substr(line.rfind(' ') + 1));
        }
      }
    }
  }
  return layouts;
}

TEST(TmuxTranscripts, LayoutsParseAndWriteBackByteForByte) {
  const std::vector<std::string> layouts = transcriptLayouts();
  ASSERT_GT(layouts.size(), 15u);
  for (const std::string& text : layouts) {
    Result<Layout> layout = Layout::parseWithChecksum(heapAllocator(), text);
    ASSERT_TRUE(layout) << text << ": " << errorName(layout.error());
    EXPECT_EQ(testing::layoutString(*layout), text);
    layout->release(heapAllocator());
  }
}

}  // namespace
}  // namespace nimbrel::terminal::tmux
