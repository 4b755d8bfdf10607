/*
 * Builds canned HTTP replies as raw bytes and plays them back over a loopback connection. The
 * static builders put a body behind a head whose Content-Length is the body's size, or more than
 * that for a cut stream. For each connection the handler reads the request, then parses and
 * records it and picks the reply under the mutex, and writes the reply after the lock is released.
 * The list of replies must hold at least one.
 */
#include "agent/testing/ScriptedServer.h"

#include <algorithm>

namespace vorlix::testing {

namespace {

std::string events(const std::vector<nlohmann::json>& chunks, bool done) {
  std::string body;
  for (const nlohmann::json& chunk : chunks) body += "data: " + chunk.dump() + "\n\n";
  if (done) body += "data: [DONE]\n\n";
  return body;
}

std::string head(int status, std::string_view type, std::size_t length) {
  return "HTTP/1.1 " + std::to_string(status) + " Reply\r\nContent-Type: " + std::string(type) +
         "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

SeenRequest parsed(const std::string& raw) {
  SeenRequest request;
  const std::size_t head_end = raw.find("\r\n\r\n");
  std::string_view lines = std::string_view(raw).substr(0, head_end);
  const std::size_t first_end = lines.find("\r\n");
  const std::string_view first = lines.substr(0, first_end);
  const std::size_t space = first.find(' ');
  request.method = std::string(first.substr(0, space));
  // The path lies between the first and the last space: in "POST /v1 HTTP/1.1" these are at 4 and
  // 8, so three characters, "/v1", are taken.
  request.path = std::string(first.substr(space + 1, first.rfind(' ') - space - 1));
  lines.remove_prefix(std::min(first_end + 2, lines.size()));
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find("\r\n"), lines.size());
    const std::string_view line = lines.substr(0, end);
    if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      std::string_view value = line.substr(colon + 1);
      while (value.starts_with(' ')) value.remove_prefix(1);
      request.headers.add(std::string(line.substr(0, colon)), std::string(value));
    }
    lines.remove_prefix(std::min(end + 2, lines.size()));
  }
  if (head_end != std::string::npos) {
    // Parsing without exceptions gives a discarded value for bad JSON, which becomes null below.
    request.body = nlohmann::json::parse(raw.substr(head_end + 4), nullptr, false);
    if (request.body.is_discarded()) request.body = nullptr;
  }
  return request;
}

}  // namespace

ScriptedServer::ScriptedServer(std::vector<std::string> replies)
    : replies_(std::move(replies)), server_([this](LoopbackConnection& connection) {
        const std::string raw = connection.readRequest();
        std::string reply;
        {
          const std::lock_guard lock(mutex_);
          requests_.push_back(parsed(raw));
          // The request just added counts: with two replies, the first request takes index 0, the
          // second and third both index 1.
          reply = replies_[std::min(requests_.size(), replies_.size()) - 1];
        }
        connection.write(reply);
      }) {}

std::string ScriptedServer::eventStream(const std::vector<nlohmann::json>& chunks, bool done) {
  const std::string body = events(chunks, done);
  return head(200, "text/event-stream", body.size()) + body;
}

std::string ScriptedServer::cutEventStream(const std::vector<nlohmann::json>& chunks) {
  const std::string body = events(chunks, false);
  // The 1000 bytes announced beyond the body are never written, so the client sees the connection
  // close too early.
  return head(200, "text/event-stream", body.size() + 1000) + body;
}

std::string ScriptedServer::jsonReply(int status, const nlohmann::json& body) {
  const std::string text = body.dump();
  return head(status, "application/json", text.size()) + text;
}

std::vector<SeenRequest> ScriptedServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace vorlix::testing
