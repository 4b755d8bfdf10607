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
// The read side, each with --root DIR, and --now ISO-8601 (by default the
// present) and --tz ZONE (by default the computer's) where days count:
//   vorlix-history list --days N [--pane U]
//       one JSON object a line per file, newest first:
//       {"path","header","size","modified"}
//   vorlix-history search --query Q [--regex] [--project P] [--pane U]
//                         [--days N] [--limit N] [--count]
//       {"matches":[{"path","line","text"}…],"stoppedEarly":bool}; every day
//       and every match unless limited; --count prints only how many
//   vorlix-history read --path P [--from N | --tail] [--lines N]
//       {"first","lines","total"}: the last 200 lines unless told otherwise
//   vorlix-history title FILE
//       the file's one-line title, or nothing
//   vorlix-history prune --days N
//       the day folders older than N days removed (0: none)
//
// Exit 2 for a bad command line or a path that is not a history file's,
// 1 for a file that cannot be read.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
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
#include "terminal/history/TerminalHistorySearch.h"
#include "terminal/history/TerminalHistoryText.h"
#include "terminal/history/TerminalHistoryWriter.h"

namespace {

using nlohmann::json;
using vorlix::Date;
using vorlix::TerminalHistoryContext;
using vorlix::TerminalHistorySearch;
using vorlix::UUID;

constexpr std::string_view usage =
    "usage: vorlix-history text [--window N] [--chunk N] | writer --root DIR --tz ZONE\n"
    "       vorlix-history list|search|read|prune --root DIR [--now ISO-8601] [--tz ZONE] ... | title FILE\n";

int badUsage() {
  // data() can go to fputs because the view covers a whole string literal, which ends in a null.
  std::fputs(usage.data(), stderr);
  return 2;
}

std::optional<std::int64_t> positive(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end has to be compared too:
  // "12k" parses 12 but is refused. "0", "-3" and numbers too large for 64 bits are refused as
  // well.
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

int cannotRead() {
  // errno is read here, so nothing that could change it may run between the failed read and this
  // call.
  std::fprintf(stderr, "vorlix-history: cannot read standard input: %s\n", vorlix::errorText(errno).c_str());
  return 2;
}

// Fills `piece` as far as the input goes: its length, 0 at the end only.
std::optional<std::size_t> readPiece(int fd, std::string& piece) {
  // A pipe may deliver less than was asked for. With pieces of 10 bytes, reads of 4 and 6 are
  // joined into one piece, so the cuts fall at exact multiples of the chunk size however the input
  // arrives; only the last piece may be shorter.
  std::size_t filled = 0;
  while (filled < piece.size()) {
    const ssize_t got = ::read(fd, piece.data() + filled, piece.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

int text(const std::vector<std::string_view>& arguments) {
  // The default is the writer's own constant, so plain runs convert with the window the writer
  // declares.
  std::int64_t window = vorlix::TerminalHistoryWriter::text_window;
  std::optional<std::int64_t> chunk;
  // Options come in pairs, so a name without a value is a bad command line. Of a repeated option
  // the last one counts.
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
  vorlix::TerminalHistoryText converter(window);
  const auto put = [](const std::string& lines) { return vorlix::writeAll(STDOUT_FILENO, lines); };
  if (!chunk) {
    const std::optional<std::string> input = vorlix::readAll(STDIN_FILENO);
    if (!input) return cannotRead();
    // && fixes the order: what consume() returns is written before finish() is called, and a
    // failed write skips the rest.
    return put(converter.consume(*input)) && put(converter.finish()) ? 0 : 1;
  }
  // Read a piece at a time, so that only the converter's memory counts.
  std::string piece(static_cast<std::size_t>(*chunk), '\0');
  bool consumed = false;
  while (true) {
    const std::optional<std::size_t> got = readPiece(STDIN_FILENO, piece);
    if (!got) return cannotRead();
    if (*got == 0) break;
    if (!put(converter.consume(std::string_view(piece).substr(0, *got)))) return 1;
    consumed = true;
  }
  // Empty input yields no piece at all. This one empty consume() makes the chunked run call the
  // converter just as the run above does for empty input.
  if (!consumed && !put(converter.consume(""))) return 1;
  return put(converter.finish()) ? 0 : 1;
}

std::optional<std::string> optionalText(const json& object, const char* key) {
  // The key is checked first because operator[] on a const object must not be used for a missing
  // key. Absent and null mean the same; a value that is not a string makes get() throw, which the
  // writer's loop turns into an error answer.
  if (!object.contains(key) || object[key].is_null()) return std::nullopt;
  return object[key].get<std::string>();
}

std::optional<UUID> optionalUUID(const json& object, const char* key) {
  const std::optional<std::string> text = optionalText(object, key);
  if (!text) return std::nullopt;
  std::optional<UUID> id = UUID::fromString(*text);
  // A malformed id is an error rather than "none", so a typing mistake in a test does not pass as
  // an absent tab or project.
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
  // Only the pane's id is required. A test that compares the host should give one, since the
  // fallback is the name of the computer it runs on.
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
  // Times come from the request and not from the clock, so a test can play hours of history in an
  // instant and get the same result each time. A missing "at" throws too.
  const std::optional<Date> date = vorlix::Date::parseIso8601(request.at("at").get<std::string>());
  if (!date) throw std::invalid_argument("at is not an ISO-8601 time");
  return *date;
}

std::string bytes(const json& request) {
  // "base64" wins when both keys are given. It exists for output that a JSON string cannot hold,
  // such as a character cut in half: "4oI=" is the first two of the three bytes of "€". With
  // neither key the output is empty.
  if (request.contains("base64")) {
    const auto decoded = vorlix::base64Decode(request["base64"].get<std::string>());
    if (!decoded) throw std::invalid_argument("base64 does not decode");
    return std::string(decoded->begin(), decoded->end());
  }
  return request.value("text", std::string());
}

// Each branch reads what it needs from the request before it calls the writer, so a request that
// throws has changed nothing there.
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
    // append() is run on the writer's queue itself. The lambda may capture by reference because
    // sync() returns only after it has run.
    writer.queue().sync([&] { writer.append(pane, output, dropped, described, now); });
    return ok;
  }
  if (op == "close") {
    writer.closePane(requiredUUID(request, "pane"), request.at("reason").get<std::string>(), at(request));
    // closePane() is called from this thread, so the empty sync() waits for the queue to get
    // through what was put on it. Without it the "ok" could arrive before the work is done.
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
  // Four words with both values set can only be each option once. "--root a --root b" leaves the
  // zone unset and an unknown name leaves its partner unset, so both end here, although the loop
  // itself skips unknown names.
  if (!root || !zone || arguments.size() != 4) return badUsage();
  // One writer serves all requests, so what an append leaves in it is there for the following
  // close or flush. The lambda holds its own copy of the folder.
  vorlix::TerminalHistoryWriter history([folder = *root] { return std::filesystem::path(folder); }, zone);
  for (std::string line; std::getline(std::cin, line);) {
    json reply;
    try {
      // Parsing is inside the try as well, so each line read gets one answer, also a blank or
      // broken one, and the driver can pair answers with requests by counting.
      reply = answer(history, json::parse(line));
    } catch (const std::exception& error) {
      reply = {{"error", error.what()}};
    }
    // endl flushes, which a driver needs when it waits for the answer before it sends the next
    // request.
    std::cout << reply.dump() << std::endl;
  }
  return 0;
}

// The options of the read side: "--name value", or "--name" alone for the
// flags named.
struct Options {
  // Flags are stored with an empty text, so has() answers for both kinds. std::less<> allows
  // lookups by string_view without building a string.
  std::map<std::string, std::string, std::less<>> values;

  static std::optional<Options> parse(const std::vector<std::string_view>& arguments,
                                      std::initializer_list<std::string_view> valued,
                                      std::initializer_list<std::string_view> flags) {
    Options options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
      const std::string_view name = arguments[index];
      if (std::ranges::find(flags, name) != flags.end()) {
        options.values[std::string(name)] = "";
      } else if (std::ranges::find(valued, name) != valued.end() && index + 1 < arguments.size()) {
        // The next word is taken as the value whatever it looks like: "--query --regex" searches
        // for the text "--regex" and sets no flag. That allows queries starting with dashes. A
        // valued option at the very end has no next word and fails the parse.
        options.values[std::string(name)] = std::string(arguments[++index]);
      } else {
        return std::nullopt;
      }
    }
    // Every command that uses Options needs the root, so it is checked once here.
    if (!options.values.contains("--root")) return std::nullopt;
    return options;
  }

  bool has(std::string_view name) const { return values.contains(name); }
  std::optional<std::string> text(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  // The dereference relies on parse() having refused options without --root.
  std::filesystem::path root() const { return *text("--root"); }
  std::optional<std::string> zone() const { return text("--tz"); }
};

// Unlike positive(), this accepts zero and negative numbers; callers set their own lower bounds,
// as search does for --limit and readLines for --lines.
std::optional<std::int64_t> whole(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The option's number, `otherwise` without it; none when it is not one.
std::optional<std::int64_t> number(const Options& options, std::string_view name, std::int64_t otherwise) {
  const std::optional<std::string> text = options.text(name);
  // The caller can tell the cases apart: an absent option gives the default, while a malformed one
  // gives none and ends in the usage text.
  return text ? whole(*text) : std::optional(otherwise);
}

std::optional<Date> now(const Options& options) {
  const std::optional<std::string> text = options.text("--now");
  // A malformed time gives none and does not fall back to the present, which would quietly list or
  // prune by the wrong day.
  return text ? Date::parseIso8601(*text) : std::optional(Date::now());
}

// The option's pane, or none; false when it is not a UUID.
bool pane(const Options& options, std::optional<UUID>& id) {
  const std::optional<std::string> text = options.text("--pane");
  if (!text) return true;
  // The id is an out parameter because an empty optional alone could mean "no --pane" or "bad
  // UUID". Mixing them up would widen the command to all panes.
  id = UUID::fromString(*text);
  return id.has_value();
}

void print(const json& value) { std::cout << value.dump() << '\n'; }

int list(const std::vector<std::string_view>& arguments) {
  const std::optional<Options> options = Options::parse(arguments, {"--root", "--now", "--tz", "--days", "--pane"}, {});
  std::optional<UUID> id;
  if (!options || !options->has("--days")) return badUsage();
  // The 0 is a placeholder that is not used, since --days was required just above.
  const std::optional<std::int64_t> days = number(*options, "--days", 0);
  const std::optional<Date> at = now(*options);
  if (!days || !at || !pane(*options, id)) return badUsage();
  for (const TerminalHistorySearch::FileInfo& file :
       TerminalHistorySearch::listFiles(options->root(), *days, *at, id, options->zone())) {
    print({{"path", file.path}, {"header", file.header}, {"size", file.size}, {"modified", file.modified.iso8601()}});
  }
  return 0;
}

int search(const std::vector<std::string_view>& arguments) {
  const std::optional<Options> options =
      Options::parse(arguments, {"--root", "--now", "--tz", "--query", "--project", "--pane", "--days", "--limit"},
                     {"--regex", "--count"});
  std::optional<UUID> id;
  if (!options || !options->has("--query")) return badUsage();
  const std::optional<std::int64_t> days = number(*options, "--days", 0);
  // The 0 only fills in for an absent option. Whether there is a limit is decided by
  // has("--limit") below, so "--limit 0" passes a limit of 0 and no option passes none.
  const std::optional<std::int64_t> limit = number(*options, "--limit", 0);
  const std::optional<Date> at = now(*options);
  // A negative limit has to be refused before the cast to size_t below, where -1 would turn into a
  // huge number.
  if (!days || !limit || *limit < 0 || !at || !pane(*options, id)) return badUsage();
  const auto outcome = TerminalHistorySearch::scan(
      options->root(), *options->text("--query"), options->has("--regex"), options->text("--project"), id, *days,
      options->has("--limit") ? std::optional(static_cast<std::size_t>(*limit)) : std::nullopt, *at,
      options->zone());
  if (!outcome) {
    std::fprintf(stderr, "vorlix-history: not a valid regular expression: %s\n", outcome.error().c_str());
    return 2;
  }
  if (options->has("--count")) {
    // This counts the matches the scan returned, so --limit caps the number, and nothing shows
    // whether the scan stopped early.
    std::cout << outcome->matches.size() << '\n';
    return 0;
  }
  json matches = json::array();
  for (const TerminalHistorySearch::Match& match : outcome->matches) {
    matches.push_back({{"path", match.file->path}, {"line", match.line}, {"text", match.text}});
  }
  print({{"matches", matches}, {"stoppedEarly", outcome->stoppedEarly}});
  return 0;
}

int readLines(const std::vector<std::string_view>& arguments) {
  const std::optional<Options> options =
      Options::parse(arguments, {"--root", "--path", "--from", "--lines"}, {"--tail"});
  // --from and --tail contradict each other. With neither, the tail is shown, so --tail only
  // spells out the default.
  if (!options || !options->has("--path") || (options->has("--from") && options->has("--tail"))) return badUsage();
  const std::optional<std::int64_t> from = number(*options, "--from", 1);
  const std::optional<std::int64_t> lines = number(*options, "--lines", 200);
  if (!from || !lines || *lines < 1) return badUsage();
  // Only the resolved path is opened below, not the argument itself, so a path that resolvePath()
  // refuses is not read.
  const std::optional<std::filesystem::path> file =
      TerminalHistorySearch::resolvePath(*options->text("--path"), options->root());
  if (!file) {
    std::fputs("vorlix-history: not a history file path\n", stderr);
    return 2;
  }
  const vorlix::FileDescriptor fd(::open(file->c_str(), O_RDONLY | O_CLOEXEC));
  // A failed open and a failed read end in the same message and exit status.
  const std::optional<std::string> text = fd.valid() ? vorlix::readAll(fd.get()) : std::nullopt;
  if (!text) {
    std::fprintf(stderr, "vorlix-history: cannot read %s\n", file->c_str());
    return 1;
  }
  // Without --from the third argument asks for the tail, and the 1 in `from` is just the default
  // passed along.
  const TerminalHistorySearch::LineWindow window =
      TerminalHistorySearch::lines(*text, *from, !options->has("--from"), *lines);
  json shown = json::array();
  // Lines are shortened after the window is chosen, so "first" and "total" still refer to the
  // file's real lines.
  for (const std::string& line : window.lines) shown.push_back(TerminalHistorySearch::shortenedLine(line));
  print({{"first", window.first}, {"lines", shown}, {"total", window.total}});
  return 0;
}

int printTitle(const std::vector<std::string_view>& arguments) {
  if (arguments.size() != 1) return badUsage();
  // A string_view does not promise a terminating null, so open() gets a temporary string, which
  // lives until the call returns.
  const vorlix::FileDescriptor fd(::open(std::string(arguments[0]).c_str(), O_RDONLY | O_CLOEXEC));
  // The title is taken from the start of the file, so header_bytes bounds the read and a long
  // history costs no more than a short one.
  const std::optional<std::string> bytes =
      fd.valid() ? vorlix::readAll(fd.get(), TerminalHistorySearch::header_bytes) : std::nullopt;
  if (!bytes) {
    std::fprintf(stderr, "vorlix-history: cannot read %s\n", std::string(arguments[0]).c_str());
    return 1;
  }
  // A file without a title prints nothing and still exits 0; only an unreadable one is a failure.
  if (const std::optional<std::string> shown = TerminalHistorySearch::displayTitle(*bytes)) std::cout << *shown << '\n';
  return 0;
}

int prune(const std::vector<std::string_view>& arguments) {
  const std::optional<Options> options = Options::parse(arguments, {"--root", "--now", "--tz", "--days"}, {});
  if (!options || !options->has("--days")) return badUsage();
  const std::optional<std::int64_t> days = number(*options, "--days", 0);
  const std::optional<Date> at = now(*options);
  if (!days || !at) return badUsage();
  // Pruning belongs to the writer, so one is made just for this call, with its own copy of the
  // root.
  vorlix::TerminalHistoryWriter history([root = options->root()] { return root; }, options->zone());
  history.prune(*days, *at);
  // The wait keeps the tool from exiting before the queue has run what prune() put on it, so a
  // test can look at the folders right afterwards.
  history.queue().sync();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return badUsage();
  const std::string_view command = argv[1];
  // The check on argc has to come first: with no command, argv + 2 would lie beyond the end of the
  // range. With a command alone the list is empty. The views point into argv, which lasts as long
  // as the program.
  const std::vector<std::string_view> arguments(argv + 2, argv + argc);
  if (command == "text") return text(arguments);
  if (command == "writer") return writer(arguments);
  if (command == "list") return list(arguments);
  if (command == "search") return search(arguments);
  if (command == "read") return readLines(arguments);
  if (command == "title") return printTitle(arguments);
  if (command == "prune") return prune(arguments);
  return badUsage();
}
