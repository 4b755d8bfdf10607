#include "agent/tools/ApproveWithEditedInput.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/model/AgentSession.h"
#include "agent/safety/guards/AgentBranchGuard.h"
#include "agent/safety/remote/AgentRemoteApprovalBridge.h"

namespace vorlix {
namespace {

// Every step of an approval, in order, by all who take part.
using Steps = std::vector<std::string>;

class RecordingManager final : public AgentToolApprovalTarget {
 public:
  RecordingManager(Steps& steps, std::string currentInput) : steps_(steps) {
    AgentMessage message;
    message.id = messageId;
    AgentToolCall call;
    call.id = "call-1";
    call.name = "bash";
    call.inputJSON = std::move(currentInput);
    message.toolCalls.push_back(std::move(call));
    chat.messages.push_back(std::move(message));
  }

  const AgentSession* session() const override { return &chat; }
  void approveToolCall(const UUID&, const std::string& toolCallId) override {
    steps_.push_back("approve " + toolCallId);
  }
  bool editPendingToolCallInput(const std::string& toolCallId, const UUID&, const std::string& input) override {
    steps_.push_back("edit " + toolCallId + " " + input);
    // The chat's messages move, as a save that replaces them would.
    chat.messages = std::vector<AgentMessage>(chat.messages);
    return editTakesPlace;
  }
  void recheckBranchGuard(const UUID&, const std::string& toolCallId) override {
    steps_.push_back("recheck " + toolCallId);
  }

  const UUID messageId;
  AgentSession chat;
  bool editTakesPlace = true;

 private:
  Steps& steps_;
};

class RecordingGuard final : public AgentBranchGuard {
 public:
  explicit RecordingGuard(Steps& steps) : steps_(steps) { install(this); }
  ~RecordingGuard() override { install(nullptr); }
  void discardTicket(const std::string& toolCallId) override { steps_.push_back("discard " + toolCallId); }

 private:
  Steps& steps_;
};

class RecordingBridge final : public AgentRemoteApprovalBridge {
 public:
  explicit RecordingBridge(Steps& steps) : steps_(steps) { install(this); }
  ~RecordingBridge() override { install(nullptr); }
  void reissue(AgentToolApprovalTarget&, const UUID&, const std::string& toolCallId, const std::string& toolName,
               const std::string& input) override {
    steps_.push_back("reissue " + toolCallId + " " + toolName + " " + input);
  }

 private:
  Steps& steps_;
};

TEST(ApproveWithEditedInput, ReplacesOnlyAChangedObjectAndApprovesUnlessTheTextIsNoObject) {
  struct Case {
    const char* why;
    std::optional<std::string> edited;
    bool editTakesPlace;
    bool expected;
    Steps steps;
  };
  const std::string current = R"({"command":"ls","timeout":5})";
  const std::vector<Case> table = {
      {"not edited", std::nullopt, true, true, {"approve call-1"}},
      {"an array", "[1, 2]", true, false, {}},
      {"the same object, spaced and ordered otherwise", "\n { \"timeout\" : 5, \"command\" : \"ls\" }\n", true, true,
       {"approve call-1"}},
      {"a changed object, trimmed",
       "  {\"command\":\"ls -la\"}\n",
       true,
       true,
       {"edit call-1 {\"command\":\"ls -la\"}", "discard call-1", "recheck call-1",
        "reissue call-1 bash {\"command\":\"ls -la\"}", "approve call-1"}},
      {"a changed object the manager does not take",
       "{\"command\":\"pwd\"}",
       false,
       true,
       {"edit call-1 {\"command\":\"pwd\"}", "approve call-1"}},
  };
  for (const Case& entry : table) {
    Steps steps;
    RecordingGuard guard(steps);
    RecordingBridge bridge(steps);
    RecordingManager manager(steps, current);
    manager.editTakesPlace = entry.editTakesPlace;
    const Expected<bool> approved = approveWithEditedInput(manager.messageId, "call-1", entry.edited, manager);
    ASSERT_TRUE(approved.has_value()) << entry.why;
    EXPECT_EQ(*approved, entry.expected) << entry.why;
    EXPECT_EQ(steps, entry.steps) << entry.why;
  }
}

TEST(ApproveWithEditedInput, TextThatIsNoJSONIsAnErrorAndApprovesNothing) {
  Steps steps;
  RecordingManager manager(steps, "{}");
  for (const char* edited : {"{\"command\": ", "", "  \n"}) {
    const Expected<bool> approved = approveWithEditedInput(manager.messageId, "call-1", std::string(edited), manager);
    ASSERT_FALSE(approved.has_value()) << '"' << edited << '"';
    EXPECT_FALSE(approved.error().message.empty());
  }
  EXPECT_TRUE(steps.empty());
}

TEST(ApproveWithEditedInput, ACallTheChatNoLongerHoldsCountsAsChanged) {
  Steps steps;
  RecordingManager manager(steps, "{}");
  const Expected<bool> approved = approveWithEditedInput(UUID(), "call-1", std::string("{}"), manager);
  ASSERT_TRUE(approved.has_value());
  EXPECT_TRUE(*approved);
  EXPECT_EQ(steps, (Steps{"edit call-1 {}", "recheck call-1", "approve call-1"}))
      << "the stand-in guard and bridge hold no ticket or request to drop";
}

TEST(InputsDiffer, ObjectsCompareAsDictionariesAndNonObjectsAreAllAlike) {
  const std::vector<std::tuple<std::string, std::optional<std::string>, bool>> table = {
      {R"({"a":1,"b":[1,2]})", R"( { "b" : [1, 2], "a" : 1 } )", false},
      {R"({"a":1})", R"({"a":1.5})", true},
      {R"({"a":{"x":1}})", R"({"a":{"x":2}})", true},
      {R"({"a":1})", "[1]", true},
      {"[1]", R"({"a":1})", true},
      {R"({})", std::nullopt, true},
      {"[1]", "\"text\"", false},
      {"not json", std::nullopt, false},
  };
  for (const auto& [first, second, differ] : table) {
    EXPECT_EQ(inputsDiffer(first, second), differ) << first << " / " << second.value_or("(none)");
  }
}

}  // namespace
}  // namespace vorlix
