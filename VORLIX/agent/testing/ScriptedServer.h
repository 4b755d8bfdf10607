#pragma once

// A server on 127.0.0.1 for the provider clients' tests: it answers each
// connection with the next scripted reply (the last one for every
// connection after) and records what each request carried.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/HttpHeaderFields.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix::testing {

struct SeenRequest {
  std::string method;
  std::string path;
  HttpHeaderFields headers;
  // Null when the body is not JSON.
  nlohmann::json body;
};

class ScriptedServer {
 public:
  // Raw response bytes, written whole before the connection closes.
  explicit ScriptedServer(std::vector<std::string> replies);

  // A 200 of server-sent events, one "data:" event per chunk, then "[DONE]"
  // when asked.
  static std::string eventStream(const std::vector<nlohmann::json>& chunks, bool done = true);
  // The same, but the connection closes after the chunks while the body
  // still announces more: a reply cut short.
  static std::string cutEventStream(const std::vector<nlohmann::json>& chunks);
  static std::string jsonReply(int status, const nlohmann::json& body);

  std::string url(std::string_view path) const { return server_.url(path); }
  int connections() const { return server_.connections(); }
  std::vector<SeenRequest> requests() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> replies_;
  std::vector<SeenRequest> requests_;
  // Last: its thread reads the members above.
  LoopbackServer server_;
};

}  // namespace vorlix::testing
