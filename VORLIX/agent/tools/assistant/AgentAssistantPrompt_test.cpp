/*
 * Holds the in-app assistant's prompt to the help catalogue, the tool names and the wording
 * expected on Linux. The tests take the same string from AgentToolRunner and search it as plain
 * text, so a topic or tool renamed on one side only shows up here. The last test checks the
 * string's identity across threads instead of its content.
 */
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/tools/AgentToolName.h"
#include "agent/tools/AgentToolRunner.h"
#include "terminal/help/HelpTopic.h"

namespace vorlix {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Resumes one character after each match, so overlapping matches count: "\n\n" is found twice in
// three line breaks in a row.
std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

TEST(AgentAssistantPrompt, EndsItsBodyWithEveryTopicIdOnceInCatalogueOrder) {
  const std::string& prompt = AgentToolRunner::inAppAssistantPrompt();
  ASSERT_EQ(HelpTopic::all().size(), 63U);
  std::string expected_list;
  for (const HelpTopic& topic : HelpTopic::all()) {
    // The backticks on both sides keep an id from being counted inside a longer one. The
    // orientation and ui- topics are expected once in the list and once more elsewhere in the
    // prompt.
    EXPECT_EQ(occurrences(prompt, '`' + topic.id + '`'), topic.id == "orientation" || topic.id.starts_with("ui-") ? 2U : 1U)
        << topic.id;
    expected_list += (expected_list.empty() ? "`" : ", `") + topic.id + '`';
  }
  EXPECT_EQ(AgentToolRunner::helpTopicIDList(), expected_list);
  // Searching for the label, the list and the sentence after it as one piece proves that nothing
  // stands between them, such as an extra id at the end.
  const std::size_t list = prompt.find("Available topic ids: " + expected_list + ". Call `help_list` if you need");
  ASSERT_NE(list, std::string::npos);
  EXPECT_EQ(occurrences(prompt, "Available topic ids: "), 1U);
  EXPECT_THAT(expected_list, ::testing::StartsWith("`getting-started`, `orientation`, "));
  EXPECT_THAT(expected_list, ::testing::EndsWith(", `api-reference`"));
}

TEST(AgentAssistantPrompt, IsEightParagraphsForThisSystem) {
  const std::string& prompt = AgentToolRunner::inAppAssistantPrompt();
  const std::string body = prompt.substr(0, prompt.find("Available topic ids: "));
  // Seven blank lines separate eight paragraphs. They account for 7 x 2 = 14 line breaks, so a
  // single break inside a paragraph would make the next count 15.
  EXPECT_EQ(occurrences(body, "\n\n"), 7U);
  EXPECT_EQ(occurrences(body, "\n"), 14U) << "paragraphs hold no line breaks of their own";
  for (const char* foreign : {"macOS", "launchd", "\u2318", "\u21e7"}) EXPECT_THAT(prompt, Not(HasSubstr(foreign)));
  EXPECT_THAT(prompt, HasSubstr("a terminal for Linux"));
  EXPECT_THAT(prompt, HasSubstr("the user's service manager"));
  EXPECT_THAT(prompt, HasSubstr("(Ctrl+Shift+\\) holds the project rail"));
  EXPECT_THAT(prompt, HasSubstr("Ctrl+Shift+P opens the command palette"));
}

TEST(AgentAssistantPrompt, NamesOnlyRealTools) {
  const std::string& prompt = AgentToolRunner::inAppAssistantPrompt();
  std::set<std::string> topics;
  for (const HelpTopic& topic : HelpTopic::all()) topics.insert(topic.id);
  // Matches lower-case letters and underscores only, so `getting-started` is passed over for its
  // hyphen while `orientation` is caught. That is why the topic ids are accepted below beside the
  // tool names.
  const std::regex quoted("`([a-z][a-z_]*)`");
  int tools = 0;
  for (auto match = std::sregex_iterator(prompt.begin(), prompt.end(), quoted); match != std::sregex_iterator();
       ++match) {
    const std::string name = (*match)[1];
    if (AgentToolNames::fromWireName(name)) {
      ++tools;
    } else {
      // The tool search's own tool comes with the tool selection, not the
      // built-in list.
      EXPECT_TRUE(topics.contains(name) || name == "find_tools") << name;
    }
  }
  // Counts mentions, not distinct tools. The lower bound keeps the test from passing when the
  // pattern matches next to nothing.
  EXPECT_GE(tools, 30);
}

TEST(AgentAssistantPrompt, IsOneStringForTheProcessOnEveryThread) {
  std::vector<const std::string*> seen(8);
  std::vector<std::thread> threads;
  // The vector has its full size before the first thread starts, so each thread writes a slot of
  // its own that does not move. Joining them all comes before the slots are read.
  for (const std::string*& reading : seen) {
    threads.emplace_back([&reading] { reading = &AgentToolRunner::inAppAssistantPrompt(); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string* reading : seen) {
    // Compares addresses: equal text in a separate copy per thread would fail here.
    EXPECT_EQ(reading, &AgentToolRunner::inAppAssistantPrompt());
    EXPECT_EQ(*reading, AgentToolRunner::inAppAssistantPrompt());
  }
}

}  // namespace
}  // namespace vorlix
