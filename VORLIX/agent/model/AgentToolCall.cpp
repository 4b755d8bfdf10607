/*
 * Compares tool call records and converts them to and from JSON. Equality, writing and reading
 * each list the same ten stored fields, so a new stored field has to be added in all three places.
 * The cache of decoded arguments is in none of them.
 */
#include "agent/model/AgentToolCall.h"

#include <tuple>

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

namespace {

// The tuple holds references, so comparing copies no strings, but it must not outlive the call it
// was made from.
auto storedFields(const AgentToolCall& call) {
  return std::tie(call.id, call.name, call.inputJSON, call.originalInputJSON, call.status, call.resultText,
                  call.isResultError, call.resultImagePaths, call.ranByHarness, call.textOffset);
}

}  // namespace

bool operator==(const AgentToolCall& a, const AgentToolCall& b) { return storedFields(a) == storedFields(b); }

void to_json(nlohmann::json& json, const AgentToolCall& call) {
  json = nlohmann::json::object();
  put(json, "id", call.id);
  put(json, "name", call.name);
  put(json, "inputJSON", call.inputJSON);
  put(json, "originalInputJSON", call.originalInputJSON);
  put(json, "status", call.status);
  put(json, "resultText", call.resultText);
  put(json, "isResultError", call.isResultError);
  put(json, "resultImagePaths", call.resultImagePaths);
  put(json, "ranByHarness", call.ranByHarness);
  put(json, "textOffset", call.textOffset);
}

void from_json(const nlohmann::json& json, AgentToolCall& call) {
  requireObject(json);
  // Fields are read into a fresh record, so an exception from a missing or mistyped member leaves
  // `call` as it was.
  AgentToolCall decoded;
  decoded.id = required<std::string>(json, "id");
  decoded.name = required<std::string>(json, "name");
  decoded.inputJSON = required<std::string>(json, "inputJSON");
  decoded.originalInputJSON = required<std::string>(json, "originalInputJSON");
  decoded.status = required<AgentToolStatus>(json, "status");
  decoded.resultText = optional<std::string>(json, "resultText");
  decoded.isResultError = required<bool>(json, "isResultError");
  decoded.resultImagePaths = optional<std::vector<std::string>>(json, "resultImagePaths");
  decoded.ranByHarness = optional<bool>(json, "ranByHarness");
  decoded.textOffset = optional<std::int64_t>(json, "textOffset");
  // A new cache of its own, whatever `call` held.
  call = std::move(decoded);
}

}  // namespace vorlix
