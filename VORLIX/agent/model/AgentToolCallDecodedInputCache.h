#pragma once

// A tool call's arguments read as a JSON object, kept for the last text
// asked for, so that readers that look at single arguments many times parse
// them once. Any thread; the parse runs under the lock, so two threads
// asking for one text parse it once between them.

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

class AgentToolCallDecodedInputCache {
 public:
  // The object the text parses to; an empty object for text that is not
  // JSON or whose top level is no object.
  std::shared_ptr<const nlohmann::json> value(std::string_view inputJSON);

  // How many times it parsed, for tests.
  std::size_t parseCount() const;

 private:
  mutable std::mutex lock_;
  std::optional<std::string> last_json_;
  std::shared_ptr<const nlohmann::json> last_value_;
  std::size_t parses_ = 0;
};

}  // namespace vorlix
