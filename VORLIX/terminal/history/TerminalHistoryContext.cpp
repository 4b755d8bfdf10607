/*
 * Finds the computer's name and builds the minimal context of a pane. The bus is asked first; the
 * information file is read only when the bus gives no answer, and the network name is used when
 * the chosen source yields an empty one. The result is kept for the life of the process, so a
 * later rename is not seen.
 */
#include "terminal/history/TerminalHistoryContext.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>
#include <vector>

#include <systemd/sd-bus.h>

#include "base/ShellWords.h"

namespace vorlix {

namespace {

constexpr std::string_view machine_info = "/etc/machine-info";
constexpr std::string_view pretty_key = "PRETTY_HOSTNAME=";
// hostnamed may have to be started for the call; a name is not worth more.
constexpr std::uint64_t bus_timeout_microseconds = 2'000'000;

// The pretty name systemd-hostnamed serves; nothing when the bus or the
// service cannot be reached.
std::optional<std::string> busPrettyName() {
  sd_bus* raw = nullptr;
  if (sd_bus_open_system(&raw) < 0) return std::nullopt;
  const std::unique_ptr<sd_bus, decltype(&sd_bus_flush_close_unref)> bus(raw, &sd_bus_flush_close_unref);
  sd_bus_set_method_call_timeout(raw, bus_timeout_microseconds);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  char* name = nullptr;
  const int status = sd_bus_get_property_string(raw, "org.freedesktop.hostname1", "/org/freedesktop/hostname1",
                                                "org.freedesktop.hostname1", "PrettyHostname", &error, &name);
  sd_bus_error_free(&error);
  if (status < 0) return std::nullopt;
  // sd-bus hands over an allocated string that the caller must free, so it is copied first.
  std::string pretty = name;
  std::free(name);
  return pretty;
}

// PRETTY_HOSTNAME of the machine's information file, unquoted as a shell
// reads the assignment.
std::string machineInfoPrettyName() {
  std::ifstream file{std::string(machine_info)};
  std::string pretty;
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with(pretty_key)) continue;
    const std::vector<std::string> words = splitShellWords(std::string_view(line).substr(pretty_key.size()));
    // Quoted, "Living Room" is one word and is taken; unquoted it makes two and counts as no name.
    // A later assignment replaces an earlier one, as in a shell.
    pretty = words.size() == 1 ? words.front() : std::string();
  }
  return pretty;
}

std::string networkHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte of the zeroed buffer is held back, so a name cut short still ends in a null.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string findHostName() {
  const std::optional<std::string> served = busPrettyName();
  // An empty answer from the bus is still an answer: the file is then skipped and the network name
  // used.
  const std::string pretty = served ? *served : machineInfoPrettyName();
  return pretty.empty() ? networkHostName() : pretty;
}

}  // namespace

TerminalHistoryContext TerminalHistoryContext::fallback(const UUID& paneId) {
  TerminalHistoryContext context;
  context.paneId = paneId;
  context.host = hostName();
  return context;
}

bool TerminalHistoryContext::placeDiffers(const TerminalHistoryContext& a, const TerminalHistoryContext& b) {
  // An absent value differs from a present one, so gaining or losing a project counts as a move.
  // The pane id is not compared.
  return a.projectId != b.projectId || a.tabId != b.tabId || a.directory != b.directory;
}

const std::string& TerminalHistoryContext::hostName() {
  static const std::string name = findHostName();
  return name;
}

}  // namespace vorlix
