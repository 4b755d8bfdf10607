#pragma once

// What the command groups of vorlix-agent share: reading the input, and
// printing one JSON value a line or an error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlix {
class AgentSessionStore;
}

namespace vorlix_agent {

using Args = std::vector<std::string_view>;

// Standard input, whole.
std::string standardInput();
// The whole file; nothing when it cannot be read.
std::optional<std::string> fileText(std::string_view path);
// Prints `value` compact on one line; 0.
int printed(const nlohmann::json& value);
// Prints {"error": text}; 1.
int failed(std::string_view text);
// The usage on standard error; 2.
int badUsage();

int message(const Args& args);
int citation(const Args& args);
int model(const Args& args);
int session(const Args& args);
int usage(const Args& args);
int scope(const Args& args);
int capabilities(const Args& args);
int identity(const Args& args);
int requestID(const Args& args);
int error(const Args& args);
// Takes "[--now ISO] store ...", whole.
int store(const Args& args);
// `settings`, `settings-update`, `settings-remove` or `owned` on the store.
int settings(vorlix::AgentSessionStore& store, const Args& args);
// `rule-match`, `rule-save` or `rule-clear` on the store.
int rules(vorlix::AgentSessionStore& store, const Args& args);
// `resolve-path PATH [--cwd D]`.
int resolvePath(const Args& args);
// `create`, `fork`, `rename`, `delete` or `import` on the store.
int chats(vorlix::AgentSessionStore& store, const Args& args);
// `import-id KEY` or `import-title FILE`.
int imports(const Args& args);
int gates(const Args& args);
int memory(const Args& args);
int marks(const Args& args);
int ws(const Args& args);

}  // namespace vorlix_agent
