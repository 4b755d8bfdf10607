/*
 * Prints results, gives failures one JSON form and sets up the settings a run needs. An agent
 * failure that wraps a transport error is passed on to the stream form, so both sources print it
 * alike. A run's settings live in a temporary folder, through a store tied to the run's own queue;
 * the store has to be gone before the folder is removed.
 */
#include "vorlix-provider-output.h"

#include <stdlib.h>

#include <cstdio>
#include <stdexcept>

#include "base/Overloaded.h"

// The constant 0 lets a command print and give its exit code in one return statement.
int answer(const nlohmann::json& value) {
  std::printf("%s\n", value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  std::fflush(stdout);
  return 0;
}

nlohmann::json errorForm(const vorlix::StreamFailure& failure) {
  if (const auto* transport = std::get_if<vorlix::TransportError>(&failure)) {
    return {{"kind", "transport"}, {"code", static_cast<int>(transport->code)}, {"message", transport->message}};
  }
  return {{"kind", "canceled"}, {"message", "canceled"}};
}

nlohmann::json errorForm(const vorlix::AgentFailure& failure) {
  using vorlix::AgentError;
  using vorlix::AgentFailure;
  const std::string message = failure.description();
  return std::visit(
      vorlix::Overloaded{[&](const AgentError& error) -> nlohmann::json {
                           // An HTTP failure carries the response body as its message; the other
                           // agent errors carry the failure's description.
                           if (const auto* http = std::get_if<AgentError::Http>(&error.value())) {
                             return {{"kind", "http"}, {"status", http->status}, {"message", http->body}};
                           }
                           if (std::holds_alternative<AgentError::Decoding>(error.value())) {
                             return {{"kind", "decoding"}, {"message", message}};
                           }
                           if (std::holds_alternative<AgentError::Canceled>(error.value())) {
                             return {{"kind", "canceled"}, {"message", message}};
                           }
                           return {{"kind", "other"}, {"message", message}};
                         },
                         [](const vorlix::TransportError& error) { return errorForm(vorlix::StreamFailure(error)); },
                         [&](const AgentFailure::Canceled&) -> nlohmann::json {
                           return {{"kind", "canceled"}, {"message", message}};
                         },
                         [&](const AgentFailure::Other&) -> nlohmann::json {
                           return {{"kind", "other"}, {"message", message}};
                         }},
      failure.value());
}

// Splits at the first colon, so "X-A:  b:c" gives the name "X-A" and the value "b:c". "X-A:" gives
// an empty value, and ":b" gives none. Spaces at the end of the value stay.
std::optional<vorlix::HttpHeaderFields::Field> headerField(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view value = line.substr(colon + 1);
  while (value.starts_with(' ')) value.remove_prefix(1);
  return vorlix::HttpHeaderFields::Field{std::string(line.substr(0, colon)), std::string(value)};
}

RunSettings::RunSettings(const std::optional<std::string>& serviceBase) {
  // mkdtemp writes the chosen name into this array, so it must be writable. The returned pointer
  // refers to the same array, which is why the path is copied into the member.
  char folder_template[] = "/tmp/vorlix-provider-XXXXXX";
  const char* folder = ::mkdtemp(folder_template);
  if (folder == nullptr) throw std::runtime_error("no temporary folder for the run's settings");
  folder_ = folder;
  defaults_.emplace(folder_, queue);
  if (!serviceBase) return;
  defaults_->set("vorlix.remote.baseURL", *serviceBase);
  // Written and its own change seen now: requests read the settings from
  // their threads while this one runs the queue.
  defaults_->flush();
  queue.runUntilIdle();
}

RunSettings::~RunSettings() {
  // Members are destroyed after this body, so without the reset the store would outlive its
  // folder. The queue is declared before the store and therefore outlives it.
  defaults_.reset();
  // Only the folder this run made.
  if (folder_.string().starts_with("/tmp/vorlix-provider-")) std::filesystem::remove_all(folder_);
}
