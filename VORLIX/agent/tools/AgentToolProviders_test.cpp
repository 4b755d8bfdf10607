#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/tools/AgentToolProvider.h"
#include "agent/tools/AgentToolRunner.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

// Claims its names and answers with its label; keeps the argument texts it
// was given.
class LabelledProvider final : public AgentToolProvider {
 public:
  LabelledProvider(std::string label, std::vector<std::string> names)
      : label_(std::move(label)), names_(std::move(names)) {}

  std::vector<AnthropicToolDef> toolDefinitions() override {
    std::vector<AnthropicToolDef> definitions;
    for (const std::string& name : names_) definitions.push_back({.name = name, .description = label_});
    return definitions;
  }
  bool handles(std::string_view name) override { return std::ranges::find(names_, name) != names_.end(); }
  bool requiresApproval(std::string_view) override { return false; }
  Task<AgentToolRunner::Result> run(std::string name, std::string arguments, AgentToolContext) override {
    received.push_back(std::move(arguments));
    co_return AgentToolRunner::textResult(label_ + ":" + name);
  }

  std::vector<std::string> received;

 private:
  std::string label_;
  std::vector<std::string> names_;
};

TEST(AgentToolProviders, TheFirstRegisteredClaimAnswersAndDefinitionsFollowRegistration) {
  testing::ManualMainQueue queue;
  AgentToolProviders providers;
  EXPECT_TRUE(providers.providerToolDefinitions().empty());
  EXPECT_EQ(providers.providerHandling("memory_read"), nullptr);

  const auto first = std::make_shared<LabelledProvider>("first", std::vector<std::string>{"memory_read", "pin_file"});
  const auto second = std::make_shared<LabelledProvider>("second", std::vector<std::string>{"pin_file", "find_tools"});
  providers.registerProvider(first);
  providers.registerProvider(second);

  EXPECT_EQ(providers.providerHandling("pin_file"), first);
  EXPECT_EQ(providers.providerHandling("find_tools"), second);
  EXPECT_EQ(providers.providerHandling("read_file"), nullptr);
  std::vector<std::pair<std::string, std::string>> definitions;
  for (const AnthropicToolDef& definition : providers.providerToolDefinitions()) {
    definitions.emplace_back(definition.name, definition.description);
  }
  EXPECT_EQ(definitions, (std::vector<std::pair<std::string, std::string>>{
                             {"memory_read", "first"}, {"pin_file", "first"}, {"pin_file", "second"},
                             {"find_tools", "second"}}));

  const std::string notJson = "{\"path\": \"a\",, \xff";
  const AgentToolRunner::Result answer =
      testing::blockingWait(providers.providerHandling("pin_file")->run("pin_file", notJson, {}), queue);
  EXPECT_EQ(answer, AgentToolRunner::textResult("first:pin_file"));
  EXPECT_EQ(first->received, std::vector<std::string>{notJson});
  EXPECT_TRUE(second->received.empty());
}

}  // namespace
}  // namespace vorlix
