// vorlix-panes' requests of the Queue panel's attachment store, at the
// harness's virtual time, with the cache folder XDG_CACHE_HOME names:
//   {"op":"fnv","base64":B} → {"hash":H}: the store's content hash
//   {"op":"controlChar","text":T} → {"value":B}: whether T holds a control
//     or format character
//   {"op":"attachmentSave","base64":B,"ext":E[,"project":P]} →
//     {"attachment":{"id","url","displayName","isImage"}} or {"none":true}
//   {"op":"attachmentDir"[,"project":P]} → {"dir":D or null}
//   {"op":"attachmentPrune","dir":D} → {"ok":true}

#include <optional>
#include <string>

#include "base/Base64.h"
#include "base/UserCharacters.h"
#include "terminal/queue/QueueAttachmentStore.h"
#include "vorlix-panes.h"

namespace {

using nlohmann::json;
namespace Store = vorlix::QueueAttachmentStore;

// Returns the optional that runQueueRequest returns, so a refusal counts as a handled request and
// not as nullopt, which means the op belongs elsewhere.
std::optional<json> badRequest(std::string_view message) {
  return json{{"error", {{"code", "bad_request"}, {"message", message}}}};
}

std::optional<std::string> decoded(const json& request) {
  const std::optional<std::vector<std::uint8_t>> bytes =
      vorlix::base64Decode(request.at("base64").get<std::string>());
  if (!bytes) return std::nullopt;
  // The string serves as a byte buffer: it is built from the range, so zero bytes survive and its
  // size is the byte count.
  return std::string(bytes->begin(), bytes->end());
}

// An absent project and a null one are the same to both attachmentSave and attachmentDir, so the
// two ask the store with the same value.
std::optional<std::string> projectOf(const json& request) {
  const auto project = request.find("project");
  if (project == request.end() || project->is_null()) return std::nullopt;
  return project->get<std::string>();
}

json save(const std::string& bytes, const json& request) {
  const std::optional<vorlix::QueueAttachment> attachment =
      Store::save(bytes, request.at("ext").get<std::string>(), projectOf(request));
  // A store that returns no attachment is an ordinary answer here, not an error.
  if (!attachment) return {{"none", true}};
  return {{"attachment",
           {{"id", attachment->id.string()},
            {"url", attachment->url},
            {"displayName", attachment->displayName},
            {"isImage", attachment->isImage}}}};
}

}  // namespace

std::optional<json> runQueueRequest(const json& request, PanesHarness& /*harness*/) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "controlChar") {
    return json{{"value", vorlix::stringContainsControlCharacter(request.at("text").get<std::string>())}};
  }
  if (op == "attachmentDir") {
    const std::optional<std::filesystem::path> folder = Store::directory(projectOf(request));
    // The explicit json on both branches gives the conditional one type, so a missing folder
    // becomes null.
    return json{{"dir", folder ? json(folder->string()) : json(nullptr)}};
  }
  if (op == "attachmentPrune") {
    Store::pruneOldFiles(request.at("dir").get<std::string>());
    return json{{"ok", true}};
  }
  // Other ops leave before decoding, because reading "base64" from a request without it would
  // throw.
  if (op != "fnv" && op != "attachmentSave") return std::nullopt;
  const std::optional<std::string> bytes = decoded(request);
  // Covers both remaining ops, so neither the hash nor the save sees input that failed to decode.
  if (!bytes) return badRequest("base64 is not standard base64");
  if (op == "fnv") return json{{"hash", Store::contentHash(*bytes)}};
  return save(*bytes, request);
}
