// vorlix-agent-tools' requests on the system context of a model request and
// the context meter's estimate:
//   {"op":"assemble","inputs":INPUTS,"folder":S|null,"name":S|null,
//     "settings":{"systemPromptAddendum","mode","includeProjectContext"},
//     "tools":[{"name","description","inputSchema","loading"}…],
//     "persona":{"name","systemPrompt"}|null,"scope":SCOPE,
//     "tabs":[{"id","title","pwd","recentText"}…]}
//     → {"blocks":[{"category","text"}…],"toolNames","toolDefsApproxTokens",
//        "system":[{"text","cacheable"}…],"approximateTokens"}
//   {"op":"budgetedContexts","pairs":[{"name","text"|null}…]} → {"blocks"}
//   {"op":"truncateTail","text","max"} → {"text"}
//   {"op":"estimate","blocks","toolDefsApproxTokens","messages":[{"text",
//     "imagePaths","filePaths","thinking":[S…],"isProvisional","toolCalls":
//     [{"inputJSON","resultText","resultImagePaths","ranByHarness"}…]}…],
//     "summary","includeTools","includeThinking"} → {"byBucket":{bucket: N}}
//   {"op":"gather","projectId":U|null,"sessionId":U|null,"scope":SCOPE,
//     "extras":[PROJECT…]} → {"inputs":INPUTS}, over the stores of the data folder
// A category is written as its label ("Mode note"), a PROJECT as
// {"projectId","name","folder"}, SCOPE as a chat's stored scope, INPUTS as
// {"pinPaths","extraPinPaths":[{"project","paths"}],"scratchpad","memory",
// "extraMemory":[{"project","text"}],"notes","extraNotes","pluginFragments":
// [{"id","text"}],"extraProjects"}; absent members take their defaults.

#include "agent/context/AgentContextAssembler.h"
#include "base/UUID.h"
#include "vorlix-agent-tools.h"

namespace {

using nlohmann::json;
using Assembler = vorlix::AgentContextAssembler;
using vorlix::UUID;

// Null counts as absent here, unlike in json::value, which falls back only when the key is
// missing. A member of the wrong type throws instead of taking the fallback.
template <class T>
T memberOr(const json& object, const char* key, T fallback) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? fallback : found->get<T>();
}

// Keeps "no text" apart from "empty text": null or a missing key gives nullopt, while "" comes
// back as a present, empty string.
std::optional<std::string> optionalText(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return found->get<std::string>();
}

// A missing or null id is allowed and gives nullopt, but a text that doesn't parse as a UUID fails
// the request, so a mistyped id can't pass for none.
std::optional<UUID> optionalId(const json& object, const char* key) {
  const std::optional<std::string> text = optionalText(object, key);
  if (!text) return std::nullopt;
  const std::optional<UUID> id = UUID::fromString(*text);
  if (!id) throw BadRequest(*text + " is not a UUID");
  return id;
}

// Both branches are spelled as json because the conditional operator needs one common type.
json optionalJson(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// Any of the three members may be missing: the id and folder then stay unset and the name is
// empty.
Assembler::ScopedProject projectOf(const json& fields) {
  return {optionalId(fields, "projectId"), memberOr<std::string>(fields, "name", ""), optionalText(fields, "folder")};
}

// The reverse of projectOf. Unset members are written as null instead of being left out, and
// projectOf reads null as unset again.
json projectJson(const Assembler::ScopedProject& project) {
  return {{"projectId", project.projectId ? json(project.projectId->string()) : json(nullptr)},
          {"name", project.name},
          {"folder", optionalJson(project.folder)}};
}

std::vector<Assembler::ScopedProject> projectsOf(const json& list) {
  std::vector<Assembler::ScopedProject> projects;
  for (const json& fields : list) projects.push_back(projectOf(fields));
  return projects;
}

// Each pair must name its project, or at() throws. A pair whose text is null or missing is still
// kept, with an unset text, so the list has as many entries as the request gave.
Assembler::PerProject<std::optional<std::string>> textsOf(const json& list) {
  Assembler::PerProject<std::optional<std::string>> pairs;
  for (const json& pair : list) pairs.emplace_back(projectOf(pair.at("project")), optionalText(pair, "text"));
  return pairs;
}

// Writes the shape textsOf reads, including null for an unset text.
json textsJson(const Assembler::PerProject<std::optional<std::string>>& pairs) {
  json list = json::array();
  for (const auto& [project, text] : pairs) list.push_back({{"project", projectJson(project)}, {"text", optionalJson(text)}});
  return list;
}

// Every top-level member is optional, but the entries inside the lists are not: a pin pair needs
// "project" and "paths", and a plugin fragment needs "id" and "text". The single texts go through
// optionalText so that an empty scratchpad stays distinct from none.
Assembler::MainActorInputs inputsOf(const json& fields) {
  Assembler::MainActorInputs inputs;
  inputs.pinPaths = memberOr<std::vector<std::string>>(fields, "pinPaths", {});
  for (const json& pair : fields.value("extraPinPaths", json::array())) {
    inputs.extraPinPaths.emplace_back(projectOf(pair.at("project")), pair.at("paths").get<std::vector<std::string>>());
  }
  inputs.scratchpad = optionalText(fields, "scratchpad");
  inputs.memory = optionalText(fields, "memory");
  inputs.extraMemory = textsOf(fields.value("extraMemory", json::array()));
  inputs.notes = optionalText(fields, "notes");
  inputs.extraNotes = textsOf(fields.value("extraNotes", json::array()));
  for (const json& fragment : fields.value("pluginFragments", json::array())) {
    inputs.pluginFragments.emplace_back(fragment.at("id").get<std::string>(), fragment.at("text").get<std::string>());
  }
  inputs.extraProjects = projectsOf(fields.value("extraProjects", json::array()));
  return inputs;
}

// Mirrors inputsOf member by member, so the inputs of a gather answer can be sent back as the
// inputs of an assemble request. A member added to one function has to be added to the other, or
// it is lost on that way.
json inputsJson(const Assembler::MainActorInputs& inputs) {
  json extraPins = json::array();
  for (const auto& [project, paths] : inputs.extraPinPaths) extraPins.push_back({{"project", projectJson(project)}, {"paths", paths}});
  json fragments = json::array();
  for (const auto& [id, text] : inputs.pluginFragments) fragments.push_back({{"id", id}, {"text", text}});
  json extras = json::array();
  for (const auto& project : inputs.extraProjects) extras.push_back(projectJson(project));
  return {{"pinPaths", inputs.pinPaths},          {"extraPinPaths", extraPins},
          {"scratchpad", optionalJson(inputs.scratchpad)}, {"memory", optionalJson(inputs.memory)},
          {"extraMemory", textsJson(inputs.extraMemory)},  {"notes", optionalJson(inputs.notes)},
          {"extraNotes", textsJson(inputs.extraNotes)},    {"pluginFragments", fragments},
          {"extraProjects", extras}};
}

// Starts from default-constructed settings and sets three fields; the others keep the type's own
// defaults. An empty object gives mode "full", project context included and no addendum.
vorlix::ProjectAgentSettings settingsOf(const json& fields) {
  vorlix::ProjectAgentSettings settings;
  settings.systemPromptAddendum = memberOr<std::string>(fields, "systemPromptAddendum", "");
  const std::string mode = memberOr<std::string>(fields, "mode", "full");
  const std::optional<vorlix::AgentMode> parsed = vorlix::agentModeFromRaw(mode);
  // An unknown mode is refused instead of falling back to "full", so a misspelt word can't produce
  // a plausible answer for the wrong mode.
  if (!parsed) throw BadRequest("unknown mode " + mode);
  settings.mode = *parsed;
  settings.includeProjectContext = memberOr<bool>(fields, "includeProjectContext", true);
  return settings;
}

// A tool without "loading" is eager, and one without "inputSchema" gets an empty object as its
// schema. The map of loading words is built once and shared by all calls.
vorlix::AnthropicToolDef toolOf(const json& fields) {
  static const std::map<std::string, vorlix::AnthropicToolDef::Loading> loadings = {
      {"eager", vorlix::AnthropicToolDef::Loading::eager},
      {"deferred", vorlix::AnthropicToolDef::Loading::deferred},
      {"deferredLoaded", vorlix::AnthropicToolDef::Loading::deferredLoaded}};
  const std::string loading = memberOr<std::string>(fields, "loading", "eager");
  // Must stay ahead of loadings.at below. That would throw std::out_of_range for an unknown word,
  // which main doesn't catch: it handles BadRequest and json::exception, so the process would end
  // instead of answering the line.
  if (!loadings.contains(loading)) throw BadRequest("unknown loading " + loading);
  return {memberOr<std::string>(fields, "name", ""), memberOr<std::string>(fields, "description", ""),
          fields.value("inputSchema", json::object()), loadings.at(loading)};
}

// Shared by assemble and gather, so both take the same default scope when the member is missing or
// null.
vorlix::AgentSessionContextScope scopeOf(const json& request) {
  return memberOr<vorlix::AgentSessionContextScope>(request, "scope", vorlix::AgentSessionContextScope::defaultScope());
}

// Tabs keep the order of the request. The id is the one member a tab can't do without; a missing
// pwd stays unset, while title and recentText become empty.
std::vector<vorlix::AgentTabContextSnapshot> tabsOf(const json& list) {
  std::vector<vorlix::AgentTabContextSnapshot> tabs;
  for (const json& tab : list) {
    const std::optional<UUID> id = optionalId(tab, "id");
    // optionalId has already refused malformed ids, so this catches only a missing or null one.
    if (!id) throw BadRequest("a tab needs an id");
    tabs.push_back({*id, memberOr<std::string>(tab, "title", ""), optionalText(tab, "pwd"),
                    memberOr<std::string>(tab, "recentText", "")});
  }
  return tabs;
}

// Categories are written as their raw labels, which blocksOf reads back, so the blocks of an
// assemble answer can be used in an estimate request.
json blocksJson(const std::vector<Assembler::LabeledBlock>& blocks) {
  json list = json::array();
  for (const auto& block : blocks) list.push_back({{"category", Assembler::rawValue(block.category)}, {"text", block.text}});
  return list;
}

// Both members are required for each block, and a label that categoryFromRaw doesn't know fails
// the whole request instead of skipping the block, which would lower the estimate unnoticed.
std::vector<Assembler::LabeledBlock> blocksOf(const json& list) {
  std::vector<Assembler::LabeledBlock> blocks;
  for (const json& block : list) {
    const std::string label = block.at("category").get<std::string>();
    const std::optional<Assembler::Category> category = Assembler::categoryFromRaw(label);
    if (!category) throw BadRequest("unknown category " + label);
    blocks.push_back({*category, block.at("text").get<std::string>()});
  }
  return blocks;
}

// For fields that are themselves optional: absence is passed on instead of being replaced by a
// default as in memberOr. An isProvisional of false therefore arrives as a set false, and a
// missing one as unset.
template <class T>
std::optional<T> optionalMember(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return found->get<T>();
}

// Builds a message from the members an estimate request may give; fields not named here keep the
// values of a default-constructed AgentMessage.
vorlix::AgentMessage messageOf(const json& fields) {
  vorlix::AgentMessage message;
  message.text = memberOr<std::string>(fields, "text", "");
  message.imagePaths = optionalMember<std::vector<std::string>>(fields, "imagePaths");
  message.filePaths = optionalMember<std::vector<std::string>>(fields, "filePaths");
  message.isProvisional = optionalMember<bool>(fields, "isProvisional");
  if (const auto thinking = optionalMember<std::vector<std::string>>(fields, "thinking")) {
    // Sets the optional before the loop, so that "thinking":[] becomes a present, empty list,
    // while a missing member leaves it unset. The loop also needs it, as it appends through the
    // optional.
    message.thinking.emplace();
    for (const std::string& text : *thinking) message.thinking->push_back({text, std::nullopt, std::nullopt});
  }
  // Without "toolCalls" the loop runs over an empty array and the message has no calls. In each
  // call a missing inputJSON becomes an empty string, but missing result members stay unset.
  for (const json& call : fields.value("toolCalls", json::array())) {
    vorlix::AgentToolCall toolCall;
    toolCall.inputJSON = memberOr<std::string>(call, "inputJSON", "");
    toolCall.resultText = optionalMember<std::string>(call, "resultText");
    toolCall.resultImagePaths = optionalMember<std::vector<std::string>>(call, "resultImagePaths");
    toolCall.ranByHarness = optionalMember<bool>(call, "ranByHarness");
    message.toolCalls.push_back(std::move(toolCall));
  }
  return message;
}

// Turns the request into the assembler's arguments, assembles once, and derives both "system" and
// "approximateTokens" from the resulting blocks, so the parts of the answer describe the same
// assembly. The token figure is computed from the blocks alone; that for the tool definitions is
// answered separately.
json assembled(const json& request) {
  std::vector<vorlix::AnthropicToolDef> tools;
  for (const json& tool : request.value("tools", json::array())) tools.push_back(toolOf(tool));
  std::optional<vorlix::AgentPersona> persona;
  // Null or a missing member means no persona. An empty object still makes one, with an empty name
  // and an empty prompt.
  if (const auto found = request.find("persona"); found != request.end() && !found->is_null()) {
    persona = vorlix::AgentPersona{memberOr<std::string>(*found, "name", ""),
                                   memberOr<std::string>(*found, "systemPrompt", "")};
  }
  const std::vector<vorlix::AgentTabContextSnapshot> tabs = tabsOf(request.value("tabs", json::array()));
  const Assembler::AssemblyResult result = Assembler::assemble(
      inputsOf(request.value("inputs", json::object())), optionalText(request, "folder"), optionalText(request, "name"),
      settingsOf(request.value("settings", json::object())), tools, persona, scopeOf(request), tabs);
  json system = json::array();
  for (const auto& block : Assembler::systemBlocks(result.blocks)) {
    system.push_back({{"text", block.text}, {"cacheable", block.cacheable}});
  }
  return {{"blocks", blocksJson(result.blocks)},
          {"toolNames", result.toolNames},
          {"toolDefsApproxTokens", result.toolDefsApproxTokens},
          {"system", system},
          {"approximateTokens", Assembler::approximateTokens(result.blocks)}};
}

// Takes "blocks" and "toolDefsApproxTokens" in the form assembled answers them, so one answer can
// feed the other request. Left out, the tool definitions count 0 tokens, tools are included and
// thinking is not.
json estimated(const json& request) {
  std::vector<vorlix::AgentMessage> messages;
  for (const json& message : request.value("messages", json::array())) messages.push_back(messageOf(message));
  const auto byBucket = Assembler::estimateByBucket(
      blocksOf(request.value("blocks", json::array())), memberOr<std::int64_t>(request, "toolDefsApproxTokens", 0),
      messages, optionalText(request, "summary"), memberOr<bool>(request, "includeTools", true),
      memberOr<bool>(request, "includeThinking", false));
  // Starting from an object makes an estimate without buckets answer {} instead of null.
  json buckets = json::object();
  for (const auto& [bucket, tokens] : byBucket) buckets[std::string(Assembler::rawValue(bucket))] = tokens;
  return {{"byBucket", buckets}};
}

}  // namespace

// Indexing a const json with [] requires the key to exist; answer() has checked that "op" is there
// and is a string before it calls any group.
std::optional<json> answerSystemContextRequest(const json& request, ToolsDesktop& /*desktop*/) {
  const std::string op = request["op"].get<std::string>();
  if (op == "assemble") return assembled(request);
  if (op == "estimate") return estimated(request);
  if (op == "budgetedContexts") {
    Assembler::PerProject<std::optional<std::string>> pairs;
    for (const json& pair : request.value("pairs", json::array())) {
      // Only the name and the text come from the request; every project gets no id and the folder
      // "/". A pair without a text is passed on with an unset one.
      pairs.emplace_back(Assembler::ScopedProject{std::nullopt, pair.at("name").get<std::string>(), "/"},
                         optionalText(pair, "text"));
    }
    return json{{"blocks", blocksJson(Assembler::budgetedProjectContexts(pairs))}};
  }
  if (op == "truncateTail") {
    // Read as a signed number so that a negative max can be recognised. Cast straight to
    // std::size_t, -1 would become the largest value of that type and so act as no limit at all; 0
    // is accepted.
    const std::int64_t max = request.at("max").get<std::int64_t>();
    if (max < 0) throw BadRequest("max must not be negative");
    return json{{"text", Assembler::truncateTail(request.at("text").get<std::string>(), static_cast<std::size_t>(max))}};
  }
  if (op == "gather") {
    // Both ids may be missing or null and are then passed as unset, but a malformed one fails the
    // request before anything is gathered.
    return json{{"inputs", inputsJson(Assembler::MainActorInputs::gather(
                               optionalId(request, "projectId"), optionalId(request, "sessionId"), scopeOf(request),
                               projectsOf(request.value("extras", json::array()))))}};
  }
  // This is the last entry of request_groups, so an empty result here makes answer() report an
  // unknown op.
  return std::nullopt;
}
