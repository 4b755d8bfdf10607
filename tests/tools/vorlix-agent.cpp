// vorlix-agent: the agent's records, the model catalogue, what a host
// offers to tools, the client identity, request ids and the agent's errors,
// from the command line, for tests and reviewers. Output is JSON, one value a line;
// a failure prints {"error": TEXT} and exits 1, a bad command line exits 2.
//
//   vorlix-agent message decode|blocks|searches   (a message on stdin)
//       decode: the message as stored again; blocks: {"content": the reply's
//       provider blocks, "thinking": those sent back}; searches: the web
//       searches [{"id","query","results": [[title, url]...] or null,
//       "error": code or null}]
//   vorlix-agent citation   (a provider's citation object on stdin)
//       the citation made of it, or {"error": "no citation"}
//   vorlix-agent [--register FILE] model decode TEXT | list PROVIDER |
//                default PROVIDER | window NAME
//       FILE, a JSON list of OpenRouter entries ({"rawValue", and any of
//       "displayName", "contextWindow", "input", "output", "cacheRead",
//       "cacheWrite", "shortLabel", "maxOutputTokens"}), is registered first;
//       decode and default print the model's fields, list {"models": [ids]},
//       window {"window": N or null}
//   vorlix-agent session decode   (a chat on stdin)
//       the chat as stored again
//   vorlix-agent usage price USAGE_JSON MODEL
//       {"listPriceUSD": x}, MODEL in its stored form
//   vorlix-agent usage add USAGE_JSON REQUEST_JSON SERVING CURRENT MESSAGES SUMMARYLEN
//       the chat's usage after one request ({"input","output","cacheRead",
//       "cacheCreation","reasoning"}) served by SERVING while the chat runs on
//       CURRENT
//   vorlix-agent scope decode   (a context scope on stdin)
//       the scope as stored again
//   vorlix-agent scope resolve SCOPE_JSON [--active ID] --projects ID,...
//       the projects in scope, the active one (or null) first
//   vorlix-agent scope summary SCOPE_JSON [--name N] [--projects ID,...] [--panes ID,...]
//       {"summary": TEXT}; a list left out counts every selected id
//   vorlix-agent capabilities refusal PRESET PLATFORM
//       {"refusal": TEXT or null}; PRESET: macOSApp, headlessDaemon,
//       headlessDaemonWithBrowser, gtkApp; PLATFORM: a tool platform's case name
//   vorlix-agent identity [--platform P] [--version V] [--build B] [--arch A]
//       {"identity": TEXT}: the process's own, or made of the parts given
//       and the process's own for the others
//   vorlix-agent identity sanitize platform|version|build|architecture TEXT
//       {"sanitized": TEXT}
//   vorlix-agent identity trusted HOST [--configured H]
//       {"trusted": bool}, against the standard service domain
//   vorlix-agent request-id validate|extract TEXT
//       {"id": ID or null}; extract: the id of the text's last suffix
//   vorlix-agent error describe JSON
//       {"description", "logSummary"} of {"case": NAME, and its payload of
//       "provider", "status" and "body", "message", or "projected" and "cap"}
//   vorlix-agent [--now ISO] store list | active [--project ID] |
//                archived [--project ID] | load ID | cache-demo ID...
//       the session store of the environment's data folder, made as at
//       launch with its clock at ISO: the index, a project's chats newest
//       first, a chat (or {"error": message}), or the ids cached after
//       loading the chats in order
//   vorlix-agent [--now ISO] [--notices] store save FILE [--window ID]
//                [--keep-flags] [--keep-updated] | meta ID EDIT | repl
//       save: the chat of FILE saved as a window's agent manager saves it,
//       its index entry as it then stands; meta: one edit of an entry
//       (--title T, --archive, --unarchive, --stick, --unstick or
//       --detach-project), the entry after it or {"error"}; repl: one JSON
//       array of strings a line, a store command each (and ["flush"], which
//       writes everything pending at once), one reply line each, all in
//       this one process. The process ends as the application quits, every
//       pending write on disk. --notices prints each change notice as a
//       line {"notice": "update"|"delete"|"meta", ...} where it happens,
//       and each store failure as {"notice": "failure", "store",
//       "operation"} once the writes before it are done.
//   vorlix-agent [--now ISO] store search QUERY [--project ID | --no-project |
//                --all] [--limit N] [--archived]
//       {"hits": [ids], "truncated", "decodeFailures", "includedArchived"}:
//       the chats whose title or contents hold QUERY, titles first, each
//       part newest first; every chat unless scoped, archived ones only
//       with --archived, at most N hits (80)
//   vorlix-agent [--now ISO] [--notices] store settings [--project ID] |
//                settings-update FILE | settings-remove ID | owned ID
//       the effective agent settings, globally or of a project; an update
//       with the complete settings of FILE (its projectId picks the
//       project, none the global settings), then the effective settings
//       of that scope; {"removed": bool} after dropping a project's
//       settings; the names a project owns, sorted, or null when it owns
//       no set. Each change is merged into agent/projects.json at once.
//   vorlix-agent [--now ISO] [--notices] store create [--project ID] [--title T] |
//                fork ID MESSAGE_ID [--title T] | rename ID TITLE | delete ID |
//                import FILE
//       create: a new chat with the settings of its project (or none),
//       printed as its file holds it; fork: a new chat of the source's
//       messages through MESSAGE_ID, or {"error"}; rename: the entry after
//       the rename (a blank title changes nothing), or {"error"} for an
//       unknown chat; delete: {"deleted": ID} once the chat and everything
//       of it is gone; import: FILE is {"externalId", "source", "title",
//       "projectId", "model" (its storage key), "messages" (stored
//       messages)}, any but the last two null or left out, and the chat
//       the import built is printed
//   vorlix-agent [--now ISO] [--notices] store rule-match TOOL [--path P]
//                [--cwd D] [--host H] [--project ID] | rule-save FILE
//                [--project ID] | rule-clear TOOL [--project ID]
//       the saved approval rules of a project (or the global ones):
//       {"rule": the rule that decides the call, or null}, P resolved
//       against D first as resolve-path does; {"rules": the scope's rules}
//       after saving the rule of FILE over the one of its scope;
//       {"removed": N} after dropping every rule of the tool
//   vorlix-agent resolve-path PATH [--cwd D]
//       {"path": the path a call's approval rules are matched against, or
//       null}, "~" taken from HOME
//   vorlix-agent import-id KEY | import-title FILE
//       {"id": the chat id KEY names}; {"title": the title of the stored
//       messages of FILE, a JSON list}
//   vorlix-agent gates   (one call a line: {"flag", "tool", "input", "session"})
//       a line per call, all through one registry of grants: {"ran": true},
//       or the gate's answer {"text", "isError"}; "session" null or left
//       out for a call without a chat
//   vorlix-agent memory list [--project ID] | add FILE | remove NAME [--project ID]
//       the memory store of the environment's data folder: the entries the
//       project (or no project) sees, newest first; the entry of FILE
//       appended and saved, printed as stored; {"removed": bool} for the
//       name in that scope
//   vorlix-agent marks pin ID | tag TAG ID | untag TAG ID | forget ID,... | show
//       the message marks store of the environment's data folder: a pin
//       toggled, a tag added or removed, the marks of the listed messages
//       forgotten; each prints the marks as the file codes them
//       ({"conversationTags", "metas": [ID, {"isPinned","tags"}, ...]}).
//   Every memory and marks command ends once its writes are on disk.
//   vorlix-agent ws encode --opcode N [--fin 0|1] [--mask HEX8]
//       the frame of the payload on stdin, its bytes on stdout: the server
//       form, or the client form masked with the key given
//   vorlix-agent ws decode --max N [--require-masked] [--chunk K]
//       the bytes on stdin fed K at a time (all at once by default): a line
//       {"fin", "opcode", "payload": hex} per frame, then {"rest": bytes
//       left}, or {"error": case, "text", "rest"} and exit 1
//   vorlix-agent ws assemble --max N   (frames on stdin, one JSON line each)
//       a line per frame to act on, in the frame form, or {"error", "text"}
//   vorlix-agent ws accept KEY
//       {"accept": the Sec-WebSocket-Accept value}

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "vorlix-agent.h"

namespace vorlix_agent {

namespace {

constexpr std::string_view usage_text =
    "usage: vorlix-agent message decode|blocks|searches | citation\n"
    "       vorlix-agent [--register FILE] model decode TEXT|list PROVIDER|default PROVIDER|window NAME\n"
    "       vorlix-agent session decode | usage price USAGE MODEL\n"
    "       vorlix-agent usage add USAGE REQUEST SERVING CURRENT MESSAGES SUMMARYLEN\n"
    "       vorlix-agent scope decode | scope resolve SCOPE [--active ID] --projects IDS\n"
    "       vorlix-agent scope summary SCOPE [--name N] [--projects IDS] [--panes IDS]\n"
    "       vorlix-agent capabilities refusal PRESET PLATFORM\n"
    "       vorlix-agent identity [--platform P] [--version V] [--build B] [--arch A]\n"
    "       vorlix-agent identity sanitize PART TEXT | identity trusted HOST [--configured H]\n"
    "       vorlix-agent request-id validate|extract TEXT | error describe JSON\n"
    "       vorlix-agent [--now ISO] [--notices] store list|active [--project ID]|archived [--project ID]|\n"
    "           load ID|cache-demo ID...|save FILE [--window ID] [--keep-flags] [--keep-updated]|\n"
    "           meta ID --title T|--archive|--unarchive|--stick|--unstick|--detach-project|repl|\n"
    "           search QUERY [--project ID|--no-project|--all] [--limit N] [--archived]|\n"
    "           settings [--project ID]|settings-update FILE|settings-remove ID|owned ID|\n"
    "           create [--project ID] [--title T]|fork ID MESSAGE_ID [--title T]|rename ID TITLE|\n"
    "           delete ID|import FILE|rule-match TOOL [--path P] [--cwd D] [--host H] [--project ID]|\n"
    "           rule-save FILE [--project ID]|rule-clear TOOL [--project ID]\n"
    "       vorlix-agent resolve-path PATH [--cwd D]\n"
    "       vorlix-agent import-id KEY | import-title FILE | gates\n"
    "       vorlix-agent memory list [--project ID] | add FILE | remove NAME [--project ID]\n"
    "       vorlix-agent marks pin ID | tag TAG ID | untag TAG ID | forget ID,... | show\n"
    "       vorlix-agent ws encode --opcode N [--fin 0|1] [--mask HEX8] | ws accept KEY\n"
    "       vorlix-agent ws decode --max N [--require-masked] [--chunk K] | ws assemble --max N\n";

}  // namespace

std::string standardInput() {
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

std::optional<std::string> fileText(std::string_view path) {
  std::ifstream file{std::string(path), std::ios::binary};
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int printed(const nlohmann::json& value) {
  std::cout << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return 0;
}

int failed(std::string_view text) {
  printed({{"error", text}});
  return 1;
}

int badUsage() {
  std::fputs(usage_text.data(), stderr);
  return 2;
}

}  // namespace vorlix_agent

int main(int argc, char** argv) {
  using namespace vorlix_agent;
  const Args args(argv + 1, argv + argc);
  if (args.empty()) return badUsage();
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "message") return message(rest);
  if (args[0] == "citation") return citation(rest);
  if (args[0] == "model" || args[0] == "--register") return model(args);
  if (args[0] == "session") return session(rest);
  if (args[0] == "usage") return usage(rest);
  if (args[0] == "scope") return scope(rest);
  if (args[0] == "capabilities") return capabilities(rest);
  if (args[0] == "identity") return identity(rest);
  if (args[0] == "request-id") return requestID(rest);
  if (args[0] == "error") return error(rest);
  if (args[0] == "store" || args[0] == "--now" || args[0] == "--notices") return store(args);
  if (args[0] == "memory") return memory(rest);
  if (args[0] == "marks") return marks(rest);
  if (args[0] == "import-id" || args[0] == "import-title") return imports(args);
  if (args[0] == "gates") return gates(rest);
  if (args[0] == "resolve-path") return resolvePath(rest);
  if (args[0] == "ws") return ws(rest);
  return badUsage();
}
