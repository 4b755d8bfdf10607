/*
 * Turns hand-over requests and replies into single JSON lines and back. Decoding parses without
 * exceptions and checks that a field is there and of the right type before reading it, so that bad
 * input comes back as an error text. Actions travel by name through launchActionTexts, whose order
 * has to match the LaunchAction enumerators.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "shell/InstanceHandover.h"

namespace vorlix {
namespace {

using nlohmann::json;

json optionalText(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// dump() escapes line feeds inside strings, so the one added here is the only one and the reader
// can split on it. The replace handler keeps dump() from throwing on text that is not UTF-8.
std::string lineOf(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace) + '\n'; }

std::string_view withoutLineFeed(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  return line;
}

// A string or null under `key`; false for anything else or a missing key.
bool readOptionalText(const json& object, const char* key, std::optional<std::string>& into) {
  const auto found = object.find(key);
  if (found == object.end()) return false;
  // Null leaves `into` untouched, so it has to be empty on entry.
  if (found->is_null()) return true;
  if (!found->is_string()) return false;
  into = found->get<std::string>();
  return true;
}

std::expected<std::optional<LaunchAction>, std::string> readAction(const json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) {
    const auto found = std::ranges::find(launchActionTexts, value.get_ref<const std::string&>());
    // The position in the table is the enumerator's value; encodeHandoverRequest() indexes the
    // same table the other way.
    if (found != launchActionTexts.end()) return static_cast<LaunchAction>(found - launchActionTexts.begin());
  }
  return std::unexpected("unknown action " + value.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace

HandoverRequest handoverRequestFor(const LaunchRecord& launch, const Environment& environment) {
  const auto text = [&](std::string_view name) -> std::optional<std::string> {
    if (const auto value = environment.variable(name)) return std::string(*value);
    return std::nullopt;
  };
  // Filled by position, so the order has to follow HandoverRequest's members.
  return {text("XDG_ACTIVATION_TOKEN"), text("DESKTOP_STARTUP_ID"), launch.workingDirectory, launch.open,
          launch.action};
}

std::string encodeHandoverRequest(const HandoverRequest& request) {
  // The JSON library makes an object of a list of pairs that start with a string. Absent values
  // are written as null rather than left out, because the decoder refuses a missing key.
  return lineOf({
      {"activate",
       {{"xdgActivationToken", optionalText(request.xdgActivationToken)},
        {"desktopStartupId", optionalText(request.desktopStartupId)}}},
      {"workingDirectory", request.workingDirectory},
      {"open", request.open},
      {"action", request.action ? json(launchActionTexts[std::size_t(*request.action)]) : json(nullptr)},
  });
}

std::string encodeHandoverReply(const HandoverReply& reply) {
  return lineOf(reply.ok ? json{{"ok", true}} : json{{"ok", false}, {"error", reply.error}});
}

std::expected<HandoverRequest, std::string> decodeHandoverRequest(std::string_view line) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // fails the next check.
  const json value = json::parse(withoutLineFeed(line), nullptr, false);
  if (!value.is_object()) return std::unexpected("the request is not a JSON object");
  HandoverRequest request;
  const auto activate = value.find("activate");
  if (activate == value.end() || !activate->is_object() ||
      !readOptionalText(*activate, "xdgActivationToken", request.xdgActivationToken) ||
      !readOptionalText(*activate, "desktopStartupId", request.desktopStartupId)) {
    return std::unexpected("the request's activate is not two texts or nulls");
  }
  const auto directory = value.find("workingDirectory");
  if (directory == value.end() || !directory->is_string()) {
    return std::unexpected("the request has no working directory");
  }
  request.workingDirectory = directory->get<std::string>();
  const auto open = value.find("open");
  // The items are checked first because converting the list would throw on one that is not a
  // string.
  if (open == value.end() || !open->is_array() ||
      !std::ranges::all_of(*open, [](const json& item) { return item.is_string(); })) {
    return std::unexpected("the request's open is not a list of texts");
  }
  request.open = open->get<std::vector<std::string>>();
  const auto action = value.find("action");
  // A missing action is an error, while null is a request without one.
  if (action == value.end()) return std::unexpected("the request has no action");
  auto decoded = readAction(*action);
  if (!decoded) return std::unexpected(decoded.error());
  request.action = *decoded;
  return request;
}

std::expected<HandoverReply, std::string> decodeHandoverReply(std::string_view line) {
  const json value = json::parse(withoutLineFeed(line), nullptr, false);
  const auto ok = value.is_object() ? value.find("ok") : value.end();
  if (!value.is_object() || ok == value.end() || !ok->is_boolean()) {
    return std::unexpected("the reply is not understood");
  }
  if (ok->get<bool>()) return HandoverReply{};
  // The text is optional: {"ok":false} alone still decodes, with "no reason given".
  const auto error = value.find("error");
  return HandoverReply{
      false, error != value.end() && error->is_string() ? error->get<std::string>() : std::string("no reason given")};
}

}  // namespace vorlix
