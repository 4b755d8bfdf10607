// vorlix-history: the terminal history's converter and writer, driven from
// the command line as the application drives them, for tests and reviewers.
//
//   vorlix-history text [--window N] [--chunk N]
//       raw output on standard input through one converter (window 200 by
//       default) in one consume, or in pieces of N bytes; prints what the
//       calls return, then what finish returns
//   vorlix-history writer --root DIR --tz ZONE
//       one JSON request a line on standard input, one JSON answer a line:
//         {"op":"append","pane":U,"text":T | "base64":B,"dropped":N,"context":{...},"at":ISO-8601}
//         {"op":"close","pane":U,"reason":R,"at":…}
//         {"op":"flushIdle","at":…}   {"op":"flushAll","at":…}
//       each answered {"ok":true} once the writer's queue ran it;
//         {"op":"lastError"}  answered {"lastError":text or null}
//       a request that cannot be read is answered {"error":text}
//
// Exit 2 for a bad command line.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Base64.h"
#include "base/Date.h"
#include "base/FileDescriptor.h"
#include "base/UUID.h"
#include "terminal/history/TerminalHistoryContext.h"
#include "terminal/history/TerminalHistoryText.h"
#include "terminal/history/TerminalHistoryWriter.h"

namespace {

using nlohmann::json;
using vorlix::Date;
using vorlix::TerminalHistoryContext;
using vorlix::UUID;

constexpr std::string_view usage =
    "usage: vorlix-history text [--window N] [--chunk N] | writer --root DIR --tz ZONE\n";

int badUsage() {
  std::fputs(usage.data(), stderr);
  return 2;
}

std::optional<std::int64_t> positive(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

int text(const std::vector<std::string_view>& arguments) {
  std::int64_t window = vorlix::TerminalHistoryWriter::text_window;
  std::optional<std::int64_t> chunk;
  for (std::size_t index = 0; index < arguments.size(); index += 2) {
    if (index + 1 >= arguments.size()) return badUsage();
    const std::optional<std::int64_t> value = positive(arguments[index + 1]);
    if (!value) return badUsage();
    if (arguments[index] == "--window") {
      window = *value;
    } else if (arguments[index] == "--chunk") {
      chunk = value;
    } else {
      return badUsage();
    }
  }
  const std::optional<std::string> input = vorlix::readAll(STDIN_FILENO);
  if (!input) {
    std::fprintf(stderr, "vorlix-history: cannot read standard input: %s\n", vorlix::errorText(errno).c_str());
    return 2;
  }
  vorlix::TerminalHistoryText converter(window);
  std::string lines;
  const std::size_t step = chunk ? static_cast<std::size_t>(*chunk) : std::max<std::size_t>(input->size(), 1);
  for (std::size_t at = 0; at < input->size(); at += step) {
    lines += converter.consume(std::string_view(*input).substr(at, step));
  }
  if (input->empty()) lines += converter.consume("");
  lines += converter.finish();
  return vorlix::writeAll(STDOUT_FILENO, lines) ? 0 : 1;
}

std::optional<std::string> optionalText(const json& object, const char* key) {
  if (!object.contains(key) || object[key].is_null()) return std::nullopt;
  return object[key].get<std::string>();
}

std::optional<UUID> optionalUUID(const json& object, const char* key) {
  const std::optional<std::string> text = optionalText(object, key);
  if (!text) return std::nullopt;
  std::optional<UUID> id = UUID::fromString(*text);
  if (!id) throw std::invalid_argument(std::string(key) + " is not a UUID");
  return id;
}

UUID requiredUUID(const json& object, const char* key) {
  std::optional<UUID> id = optionalUUID(object, key);
  if (!id) throw std::invalid_argument(std::string(key) + " is missing");
  return *id;
}

TerminalHistoryContext context(const json& object) {
  TerminalHistoryContext described;
  described.paneId = requiredUUID(object, "paneId");
  described.paneTitle = optionalText(object, "paneTitle");
  described.tabId = optionalUUID(object, "tabId");
  described.tabTitle = optionalText(object, "tabTitle");
  described.projectId = optionalUUID(object, "projectId");
  described.projectName = optionalText(object, "projectName");
  described.projectFolder = optionalText(object, "projectFolder");
  described.directory = optionalText(object, "directory");
  described.host = optionalText(object, "host").value_or(TerminalHistoryContext::hostName());
  return described;
}

Date at(const json& request) {
  const std::optional<Date> date = vorlix::Date::parseIso8601(request.at("at").get<std::string>());
  if (!date) throw std::invalid_argument("at is not an ISO-8601 time");
  return *date;
}

std::string bytes(const json& request) {
  if (request.contains("base64")) {
    const auto decoded = vorlix::base64Decode(request["base64"].get<std::string>());
    if (!decoded) throw std::invalid_argument("base64 does not decode");
    return std::string(decoded->begin(), decoded->end());
  }
  return request.value("text", std::string());
}

json answer(vorlix::TerminalHistoryWriter& writer, const json& request) {
  const std::string op = request.at("op").get<std::string>();
  const json ok = {{"ok", true}};
  if (op == "append") {
    const UUID pane = requiredUUID(request, "pane");
    const std::string output = bytes(request);
    const std::int64_t dropped = request.value("dropped", std::int64_t{0});
    const std::optional<TerminalHistoryContext> described =
        request.contains("context") ? std::optional(context(request["context"])) : std::nullopt;
    const Date now = at(request);
    writer.queue().sync([&] { writer.append(pane, output, dropped, described, now); });
    return ok;
  }
  if (op == "close") {
    writer.closePane(requiredUUID(request, "pane"), request.at("reason").get<std::string>(), at(request));
    writer.queue().sync();
    return ok;
  }
  if (op == "flushIdle") {
    writer.flushIdle(at(request));
    writer.queue().sync();
    return ok;
  }
  if (op == "flushAll") {
    writer.flushAllNow(at(request));
    return ok;
  }
  if (op == "lastError") {
    const std::optional<std::string> error = writer.lastError();
    return {{"lastError", error ? json(*error) : json(nullptr)}};
  }
  throw std::invalid_argument("unknown op " + op);
}

int writer(const std::vector<std::string_view>& arguments) {
  std::optional<std::string> root;
  std::optional<std::string> zone;
  for (std::size_t index = 0; index + 1 < arguments.size(); index += 2) {
    if (arguments[index] == "--root") root = std::string(arguments[index + 1]);
    if (arguments[index] == "--tz") zone = std::string(arguments[index + 1]);
  }
  if (!root || !zone || arguments.size() != 4) return badUsage();
  vorlix::TerminalHistoryWriter history([folder = *root] { return std::filesystem::path(folder); }, zone);
  for (std::string line; std::getline(std::cin, line);) {
    json reply;
    try {
      reply = answer(history, json::parse(line));
    } catch (const std::exception& error) {
      reply = {{"error", error.what()}};
    }
    std::cout << reply.dump() << std::endl;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return badUsage();
  const std::string_view command = argv[1];
  const std::vector<std::string_view> arguments(argv + 2, argv + argc);
  if (command == "text") return text(arguments);
  if (command == "writer") return writer(arguments);
  return badUsage();
}
