// The conversation as Chat Completions entries.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/providers/OpenAIClient.h"
#include "agent/testing/OpenAIClientHarness.h"
#include "agent/testing/ProviderMessages.h"
#include "base/Base64.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using nlohmann::json;

// A real 1 x 1 PNG, and its bytes as a data URL carries them.
constexpr std::string_view kPixelPNGBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

AnthropicMessage user(std::vector<AnthropicContentBlock> blocks) {
  return testing::providerMessage(AgentRole::user, std::move(blocks));
}
AnthropicMessage assistant(std::vector<AnthropicContentBlock> blocks) {
  return testing::providerMessage(AgentRole::assistant, std::move(blocks));
}

class OpenAIClientMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::vector<std::uint8_t>> bytes = base64Decode(kPixelPNGBase64);
    ASSERT_TRUE(bytes);
    testing::writeFile(png, std::string(bytes->begin(), bytes->end()));
    testing::writeFile(bmp, "BM not really");
  }

  json encoded(const std::vector<AnthropicMessage>& messages, bool vision = true,
               const std::vector<LLMSystemBlock>& blocks = {}) {
    return json(OpenAIClient::messagesJSON(blocks, messages, vision));
  }

  testing::TemporaryFolder folder;
  std::string png = (folder.path() / "shot.png").string();
  std::string bmp = (folder.path() / "shot.bmp").string();
  std::string dataURL = "data:image/png;base64," + std::string(kPixelPNGBase64);
};

TEST_F(OpenAIClientMessagesTest, SystemBlocksAreJoinedAndBlankOnesGiveNoEntry) {
  using testing::OpenAIClientHarness;
  EXPECT_EQ(encoded({}, true, {OpenAIClientHarness::systemBlock("One."), OpenAIClientHarness::systemBlock("Two.")}),
            json::parse(R"([{"role":"system","content":"One.\n\nTwo."}])"));
  EXPECT_EQ(encoded({}, true, {OpenAIClientHarness::systemBlock("  "), OpenAIClientHarness::systemBlock("\n")}),
            json::array());
}

TEST_F(OpenAIClientMessagesTest, TextsAndToolCalls) {
  const std::string id45 = "abcde" + std::string(40, 'z');
  EXPECT_EQ(encoded({
                assistant({AnthropicTextBlock{"Hel"}, AnthropicTextBlock{"lo"}}),
                user({AnthropicTextBlock{"a"}, AnthropicTextBlock{"b"}}),
                assistant({AnthropicToolUseBlock{id45, "read", "", std::nullopt}}),
                user({AnthropicToolResultBlock{id45, "contents", true, {}}}),
                assistant({}),
            }),
            json::parse(R"([
              {"role":"assistant","content":"Hello"},
              {"role":"user","content":"a\nb"},
              {"role":"assistant","content":null,"tool_calls":[{"id":")" + std::string(40, 'z') +
                        R"(","type":"function","function":{"name":"read","arguments":"{}"}}]},
              {"role":"tool","tool_call_id":")" + std::string(40, 'z') +
                        R"(","content":"contents"},
              {"role":"assistant","content":null}])"));
}

TEST_F(OpenAIClientMessagesTest, ToolResultsAreEntriesOfTheirOwnAndTheirTextIsNotSent) {
  EXPECT_EQ(encoded({user({AnthropicToolResultBlock{"c1", "one", false, {}}, AnthropicTextBlock{"ignored"},
                           AnthropicToolResultBlock{"c2", "two", false, {}}})}),
            json::parse(R"([{"role":"tool","tool_call_id":"c1","content":"one"},
                            {"role":"tool","tool_call_id":"c2","content":"two"}])"));
}

TEST_F(OpenAIClientMessagesTest, ImagesOfAToolResultFollowItInOneUserEntry) {
  const AnthropicMessage result = user({AnthropicToolResultBlock{"c1", "shot", false, {png, bmp}}});
  const json images = json::parse(R"({"role":"user","content":[
      {"type":"text","text":"Image(s) attached from the preceding tool result."},
      {"type":"image_url","image_url":{"url":")" + dataURL + R"("}}]})");
  const json tool = json::parse(R"({"role":"tool","tool_call_id":"c1","content":"shot"})");
  EXPECT_EQ(encoded({result}), json::array({tool, images}));
  EXPECT_EQ(encoded({result}, false), json::array({tool}));
  EXPECT_EQ(encoded({user({AnthropicToolResultBlock{"c1", "shot", false, {bmp}}})}), json::array({tool}));
}

TEST_F(OpenAIClientMessagesTest, UserImagesAreContentParts) {
  const std::string missing = (folder.path() / "gone.png").string();
  EXPECT_EQ(encoded({user({AnthropicTextBlock{"Look"}, AnthropicImageBlock{png}, AnthropicImageBlock{missing}})}),
            json::parse(R"([{"role":"user","content":[{"type":"text","text":"Look"},
                            {"type":"image_url","image_url":{"url":")" + dataURL + R"("}}]}])"));
  EXPECT_EQ(encoded({user({AnthropicImageBlock{png}})}),
            json::parse(R"([{"role":"user","content":[{"type":"image_url","image_url":{"url":")" + dataURL +
                        R"("}}]}])"));
  // Nothing to say: no entry, so two assistant entries may follow each other.
  EXPECT_EQ(encoded({assistant({AnthropicTextBlock{"a"}}), user({AnthropicImageBlock{bmp}}),
                     assistant({AnthropicTextBlock{"b"}})}),
            json::parse(R"([{"role":"assistant","content":"a"},{"role":"assistant","content":"b"}])"));
}

TEST(OpenAIClientCallID, LongIdsKeepTheirLast40Characters) {
  EXPECT_EQ(OpenAIClient::callID("call_1"), "call_1");
  EXPECT_EQ(OpenAIClient::callID(std::string(40, 'a')), std::string(40, 'a'));
  EXPECT_EQ(OpenAIClient::callID("12345" + std::string(40, 'b')), std::string(40, 'b'));
  // Characters, not bytes: an accented letter counts once.
  EXPECT_EQ(OpenAIClient::callID("x\u00e9" + std::string(39, 'c')), "\u00e9" + std::string(39, 'c'));
}

}  // namespace
}  // namespace vorlix
