// vorlix-agent's commands on conversations saved from outside: the chat id
// a key names and the title a transcript gets.

#include "agent/model/ImportedConversation.h"
#include "base/SharedJSONCoders.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

// `import-id KEY` | `import-title FILE` (a JSON list of stored messages).
int imports(const Args& args) {
  if (args.size() != 2) return badUsage();
  if (args[0] == "import-id") return printed({{"id", vorlix::importedSessionID(args[1]).string()}});
  const std::optional<std::string> bytes = fileText(args[1]);
  if (!bytes) return failed("cannot read " + std::string(args[1]));
  const vorlix::Expected<std::vector<vorlix::AgentMessage>> messages =
      vorlix::sharedISO8601Decoder.decode<std::vector<vorlix::AgentMessage>>(*bytes);
  if (!messages) return failed(messages.error().message);
  return printed({{"title", vorlix::importedConversationTitle(*messages)}});
}

}  // namespace vorlix_agent
