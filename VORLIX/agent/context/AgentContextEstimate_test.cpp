/*
 * Checks token estimates at two levels: the counting functions on fixed input, and the refresh
 * that publishes a result to a store. The refresh tests run on a hand-driven queue against a fake
 * source whose assemblies stay suspended until the test resumes them. A refresh therefore starts,
 * parks in the fake, and publishes after its entry is finished, which lets a test choose the order
 * in which overlapping refreshes end.
 */
#include "agent/context/AgentContextEstimate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "base/Continuation.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using Assembler = AgentContextAssembler;
using Bucket = Assembler::BudgetBucket;
using Buckets = std::map<Bucket, std::int64_t>;

// The parse result is dereferenced during static initialisation, so the literal must be a valid
// UUID.
const UUID chat_a = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID chat_b = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");

AgentMessage messageWith(std::string text) {
  AgentMessage message;
  message.text = std::move(text);
  return message;
}

TEST(AgentContextEstimate, HistoryCountsBytesImagesAndMeasuredAttachments) {
  testing::TemporaryFolder folder;
  const std::filesystem::path big = folder.path() / "big.bin";
  // The comma expression creates the empty file before its path is used; resizing then extends it
  // to 1,048,576 bytes without building that text in memory.
  std::filesystem::resize_file((testing::writeFile(big, ""), big), 1 << 20);
  AgentMessage imaged = messageWith(std::string(400, 'x'));
  imaged.imagePaths = std::vector<std::string>{"/a.png", "/b.png"};
  AgentMessage attached = messageWith("");
  attached.filePaths = std::vector<std::string>{big.string(), (folder.path() / "missing").string()};
  AgentMessage provisional = messageWith(std::string(4'000, 'p'));
  provisional.isProvisional = true;
  AgentMessage withCalls = messageWith("");
  // Its 800 bytes would add 200 tokens if they were counted, so a slip here shows clearly in the
  // row's total.
  AgentToolCall harness;
  harness.inputJSON = std::string(800, 'h');
  harness.ranByHarness = true;
  AgentToolCall own;
  // Eight bytes of input and four of result give 12 / 4 = 3 tokens, and the one result image adds
  // 1,600.
  own.inputJSON = "12345678";
  own.resultText = "abcd";
  own.resultImagePaths = std::vector<std::string>{"/shot.png"};
  withCalls.toolCalls = {harness, own};
  AgentMessage thoughtful = messageWith("");
  thoughtful.thinking = std::vector<AgentThinkingBlock>{{std::string(40, 't'), std::nullopt, std::nullopt}};
  // Text costs a quarter of its bytes, rounded down: the 41-byte summary gives 10. Two images on
  // 400 bytes give 100 + 2 * 1,600 = 3,300. In the attachment row 262,344 is 262,144 + 200, far
  // below the file's real size, so a large file counts only up to a ceiling, and the missing one
  // still adds 200 bytes.
  const struct {
    const char* name;
    std::vector<AgentMessage> messages;
    std::optional<std::string> summary;
    bool thinking;
    std::int64_t tokens;
  } rows[] = {
      {"empty chat", {}, std::nullopt, false, 0},
      {"400 bytes and two images", {imaged}, std::nullopt, false, 3'300},
      {"1 MiB and a missing attachment", {attached}, std::nullopt, false, (262'344 + 200) / 4},
      {"a provisional message counts nothing", {provisional}, std::nullopt, false, 0},
      {"harness calls count nothing", {withCalls}, std::nullopt, false, 1'600 + 12 / 4},
      {"thinking only when asked", {thoughtful}, std::nullopt, false, 0},
      {"thinking counted", {thoughtful}, std::nullopt, true, 10},
      {"the summary", {}, std::string(41, 's'), false, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Assembler::historyTokens(row.messages, row.summary, row.thinking), row.tokens);
  }
}

TEST(AgentContextEstimate, BucketsHoldWhatTheirBlocksGave) {
  const Assembler::LabeledBlock blocks[] = {{Assembler::Category::base, std::string(9, 'b')},
                                            {Assembler::Category::modeNote, "abc"},
                                            {Assembler::Category::scratchpad, "ab"},
                                            {Assembler::Category::tabsContext, std::string(8, 't')}};
  // Each block is rounded down before the sum: 9 / 4 + 3 / 4 gives 2 for the system bucket, where
  // the joined 12 bytes would give 3. Buckets that round to zero keep their key.
  EXPECT_EQ(Assembler::estimateByBucket(blocks, 0, {}, std::nullopt, true, false),
            (Buckets{{Bucket::system, 2}, {Bucket::files, 2}, {Bucket::scratchpad, 0}, {Bucket::tools, 0},
                     {Bucket::history, 0}}));
  // With the tools flag off, the 77 tokens are dropped and the bucket has no key at all, unlike
  // the zero entry above.
  EXPECT_EQ(Assembler::estimateByBucket({}, 77, {}, std::nullopt, false, false), (Buckets{{Bucket::history, 0}}));
}

// A manager whose assemblies the test finishes one by one.
class FakeManager final : public AgentContextEstimateSource {
 public:
  std::optional<UUID> chat = chat_a;
  AgentModel model;
  ProjectAgentSettings settings;
  std::vector<AgentMessage> chatMessages = {messageWith(std::string(40, 'm'))};
  AgentContextEstimateStore store;
  int assemblies = 0;
  // One entry for each assembly, in starting order. Entries stay after they run, so an index keeps
  // naming the same assembly throughout a test.
  std::vector<std::function<void()>> pending;

  Task<Assembler::AssemblyResult> assembleContext() override {
    ++assemblies;
    // Parks the continuation instead of resuming it, which leaves the awaiting refresh suspended
    // until the test calls the stored function.
    const auto start = [this](Continuation<Assembler::AssemblyResult> done) {
      pending.push_back([done] {
        Assembler::AssemblyResult result;
        // 400 bytes make 100 system tokens, which the publishing test expects beside the 30 for
        // tools.
        result.blocks = {{Assembler::Category::base, std::string(400, 'b')}};
        result.toolDefsApproxTokens = 30;
        done.resume(result);
      });
    };
    co_return co_await withContinuation<Assembler::AssemblyResult>(start);
  }
  // Differs from the signatures the tests pass in, so a published signature equal to theirs must
  // come from the argument of the refresh.
  BudgetSignature contextBudgetSignature() const override { return {}; }
  std::optional<UUID> currentChatId() const override { return chat; }
  AgentModel effectiveModel() const override { return model; }
  std::vector<AgentMessage> messages() const override { return chatMessages; }
  std::optional<std::string> summary() const override { return std::nullopt; }
  ProjectAgentSettings projectSettings() const override { return settings; }
  AgentContextEstimateStore& contextEstimates() override { return store; }
};

BudgetSignature signatureOf(std::optional<UUID> chat, std::int64_t messages) {
  BudgetSignature signature;
  signature.sessionId = chat;
  signature.messageCount = messages;
  return signature;
}

struct RefreshFixture : ::testing::Test {
  testing::ManualMainQueue queue;
  FakeManager manager;

  // Running the queue until idle takes the refresh as far as its parked assembly, so its pending
  // entry exists on return. With an equal signature no entry is added.
  TaskHandle<void> refresh(const BudgetSignature& signature) {
    TaskHandle<void> handle = spawn(refreshEstimate(manager, signature), TaskContext(queue));
    queue.runUntilIdle();
    return handle;
  }
  // Resumes one assembly and then drains the queue, so that the rest of the refresh has run before
  // the test looks at the store. An index with no entry throws.
  void finish(std::size_t at) {
    manager.pending.at(at)();
    queue.runUntilIdle();
  }
};

TEST_F(RefreshFixture, PublishesOnceAndStartsNoAssemblyForAnEqualSignature) {
  const BudgetSignature signature = signatureOf(chat_a, 1);
  auto first = refresh(signature);
  finish(0);
  ASSERT_TRUE(manager.store.value.get());
  EXPECT_EQ(manager.store.value.get()->sessionId, chat_a);
  // The history figure is the fake's single 40-byte message: 40 / 4 = 10.
  EXPECT_EQ(manager.store.value.get()->byBucket,
            (Buckets{{Bucket::system, 100}, {Bucket::tools, 30}, {Bucket::history, 10}}));
  auto again = refresh(signature);
  EXPECT_EQ(manager.assemblies, 1);
}

TEST_F(RefreshFixture, ThinkingAndToolsFollowTheProvider) {
  AgentMessage thoughtful = messageWith("");
  thoughtful.thinking = std::vector<AgentThinkingBlock>{{std::string(40, 't'), std::nullopt, std::nullopt}};
  manager.chatMessages = {thoughtful};
  // A thinking budget is set for both halves of the test, so the provider is the only setting that
  // changes between them.
  manager.settings.thinkingBudgetTokens = 1'024;
  auto anthropic = refresh(signatureOf(chat_a, 1));
  finish(0);
  EXPECT_EQ(manager.store.value.get()->byBucket.at(Bucket::history), 10);
  manager.model.provider = AgentProviderID::cli;
  // The message count moves to 2 because a signature equal to the first would start no assembly,
  // and finish(1) would find no entry.
  auto cli = refresh(signatureOf(chat_a, 2));
  finish(1);
  // The fake still reports 30 tool tokens here, so the missing key comes from the provider and not
  // from an empty result.
  EXPECT_FALSE(manager.store.value.get()->byBucket.contains(Bucket::tools));
  EXPECT_EQ(manager.store.value.get()->byBucket.at(Bucket::history), 0);
}

TEST_F(RefreshFixture, StaleCancelledAndOtherChatResultsAreDropped) {
  const BudgetSignature a = signatureOf(chat_a, 1);
  const BudgetSignature b = signatureOf(chat_a, 2);
  auto refreshA = refresh(a);
  auto refreshB = refresh(b);
  // Finishing in reverse order publishes B first, then lets the older A try to overwrite it.
  finish(1);
  finish(0);
  EXPECT_EQ(manager.store.value.get()->signature, b) << "A finished last but B was asked for after it";

  auto cancelled = refresh(signatureOf(chat_a, 3));
  // The cancel comes while the assembly is parked; finishing it afterwards shows that a late
  // result does not get through.
  cancelled.cancel();
  finish(2);
  EXPECT_EQ(manager.store.value.get()->signature, b);

  auto switched = refresh(signatureOf(chat_a, 4));
  // The chat changes between start and finish, so the check must be made against the current chat
  // after the assembly returns.
  manager.chat = chat_b;
  finish(3);
  EXPECT_EQ(manager.store.value.get()->signature, b);
}

}  // namespace
}  // namespace vorlix
