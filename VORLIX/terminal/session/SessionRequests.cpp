/*
 * Answers JSON requests about saved sessions by calling the SessionStore. answerSessionRequest()
 * looks up the request's "op" in a table and passes the store and the request to the function
 * found there. That function checks its own fields and builds the reply; only an unknown or
 * missing op gives no reply at all.
 */
#include "terminal/session/SessionRequests.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/JSONCoder.h"
#include "base/UUID.h"
#include "terminal/session/SessionStore.h"

namespace vorlix {
namespace {

using Json = nlohmann::json;

Json badRequest(std::string_view message) {
  return {{"error", {{"code", "bad_request"}, {"message", message}}}};
}

Json saveNamed(SessionStore& store, const Json& request) {
  const auto name = request.find("name");
  if (name == request.end() || !name->is_string()) return badRequest("saveNamedSession needs a text \"name\"");
  const std::optional<TerminalSession> saved = store.saveNamedSession(name->get<std::string>());
  // The store saves nothing for a blank name or when there is no window to capture; both are
  // answered with "none" and not as an error.
  return saved ? Json{{"id", saved->id.string()}} : Json{{"none", true}};
}

Json sessions(SessionStore& store, const Json&) {
  // Has to live until the return value is built, since the conversion to JSON that writes the
  // dates happens there.
  const DateCodingScope dates(DateCodingStrategy::deferredToDate);
  return TerminalSessionFile{.named = store.named.get(), .autoSession = store.autoSnapshot.get()};
}

Json restoreSession(SessionStore& store, const Json& request) {
  const auto text = request.find("id");
  // A missing id, one that is not text and one that does not parse all end as no id, and so in the
  // same error.
  const std::optional<UUID> id =
      text != request.end() && text->is_string() ? UUID::fromString(text->get<std::string>()) : std::nullopt;
  if (!id) return badRequest("restoreSession needs a UUID \"id\"");
  const std::vector<TerminalSession>& named = store.named.get();
  const auto found = std::ranges::find(named, *id, &TerminalSession::id);
  if (found != named.end()) return {{"restored", store.restore(*found)}};
  const std::optional<TerminalSession>& automatic = store.autoSnapshot.get();
  // The id is compared before restore() is called, so an unknown id opens no windows and is
  // answered with false.
  return {{"restored", automatic && automatic->id == *id && store.restore(*automatic)}};
}

Json autosave(SessionStore& store, const Json& request) {
  const auto force = request.find("force");
  // A "force" that is missing or not a boolean counts as false, not as a bad request.
  store.autosaveSession(force != request.end() && force->is_boolean() && force->get<bool>());
  const std::optional<TerminalSession>& automatic = store.autoSnapshot.get();
  // This is the time of the snapshot held now, which is an older one when the autosave was
  // skipped, and null when there is none.
  return {{"savedAt", automatic ? Json(automatic->savedAt.secondsSinceReferenceDate()) : Json()}};
}

using Answer = std::function<Json(SessionStore&, const Json&)>;

const std::map<std::string, Answer, std::less<>>& answers() {
  static const std::map<std::string, Answer, std::less<>> table{
      {"saveNamedSession", saveNamed},
      {"sessions", sessions},
      {"restoreSession", restoreSession},
      {"autosave", autosave},
  };
  return table;
}

}  // namespace

std::optional<Json> answerSessionRequest(SessionStore& store, const Json& request) {
  // Only an object can name an op; other JSON takes the end iterator and leaves with no answer on
  // the next line.
  const auto op = request.is_object() ? request.find("op") : request.end();
  if (op == request.end() || !op->is_string()) return std::nullopt;
  const auto answer = answers().find(op->get<std::string>());
  if (answer == answers().end()) return std::nullopt;
  return answer->second(store, request);
}

}  // namespace vorlix
