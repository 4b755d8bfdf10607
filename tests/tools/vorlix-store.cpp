// vorlix-store: the application's JSON file stores, backups and file lock
// under the XDG folders of its environment, for tests and reviewers. Each
// store failure is printed to standard error as
// "report: <label> <operation> <detail>".
//
//   vorlix-store save RELATIVE FILE [--pretty]   FILE's JSON saved as the store RELATIVE (ISO-8601 coders;
//                                                pretty-printed with sorted keys with --pretty)
//   vorlix-store load RELATIVE                   the stored value on one line; exit 1 when there is none
//   vorlix-store backup LABEL FILE               FILE's bytes kept as an undecodable copy for LABEL
//   vorlix-store dir RELATIVE                    the folder's path, made when missing
//   vorlix-store lock LOCKFILE TIMEOUT -- COMMAND...
//                                                "locked" or "unlocked", then COMMAND run inside the lock;
//                                                exits with COMMAND's status
//
// save, load and backup exit 1 when a failure was reported. Exit 2 for a
// bad command line or an input that cannot be read.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/CrossProcessFileLock.h"
#include "base/FileDescriptor.h"
#include "base/SharedJSONCoders.h"
#include "base/StoreFailureReporter.h"
#include "platform/CorruptedBlobBackup.h"
#include "platform/JSONFileStore.h"

extern char** environ;

namespace {

using Store = vorlix::JSONFileStore<nlohmann::json>;

constexpr std::string_view usage =
    "usage: vorlix-store save RELATIVE FILE [--pretty] | load RELATIVE | backup LABEL FILE | dir RELATIVE\n"
    "       | lock LOCKFILE TIMEOUT -- COMMAND...\n";

int badUsage() {
  std::fputs(usage.data(), stderr);
  return 2;
}

std::optional<std::string> readInput(const char* path) {
  const vorlix::FileDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC));
  std::optional<std::string> bytes = fd.valid() ? vorlix::readAll(fd.get()) : std::nullopt;
  if (!bytes) std::fprintf(stderr, "vorlix-store: cannot read %s: %s\n", path, vorlix::errorText(errno).c_str());
  return bytes;
}

int save(const char* relative, const char* file, bool pretty) {
  const std::optional<std::string> bytes = readInput(file);
  if (!bytes) return 2;
  const nlohmann::json value = nlohmann::json::parse(*bytes, nullptr, false);
  if (value.is_discarded()) {
    std::fprintf(stderr, "vorlix-store: %s is not JSON\n", file);
    return 2;
  }
  const Store store(relative, pretty ? vorlix::sharedPrettyISO8601Encoder : vorlix::sharedISO8601Encoder,
                    vorlix::sharedISO8601Decoder);
  store.save(value);
  return 0;
}

int load(const char* relative) {
  const Store store(relative, vorlix::sharedISO8601Encoder, vorlix::sharedISO8601Decoder);
  const std::optional<nlohmann::json> value = store.load();
  if (!value) return 1;
  std::printf("%s\n", value->dump().c_str());
  return 0;
}

int backup(const char* label, const char* file) {
  const std::optional<std::string> bytes = readInput(file);
  if (!bytes) return 2;
  vorlix::backupCorruptedBlob(*bytes, label);
  return 0;
}

// The command's exit status, or 127 when it cannot be started.
int runCommand(char** command) {
  pid_t child = 0;
  if (::posix_spawnp(&child, command[0], nullptr, nullptr, command, environ) != 0) {
    std::fprintf(stderr, "vorlix-store: cannot run %s\n", command[0]);
    return 127;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int lock(const char* lock_file, std::string_view timeout_text, char** command) {
  double timeout = 0;
  const auto [end, error] = std::from_chars(timeout_text.data(), timeout_text.data() + timeout_text.size(), timeout);
  if (error != std::errc() || end != timeout_text.data() + timeout_text.size() || !std::isfinite(timeout)) {
    return badUsage();
  }
  const vorlix::CrossProcessFileLock file_lock{lock_file, timeout};
  return file_lock.withLock([command](bool locked) {
    std::printf("%s\n", locked ? "locked" : "unlocked");
    std::fflush(stdout);
    return runCommand(command);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const std::string_view command = arguments.empty() ? "" : arguments[0];
  bool reported = false;
  vorlix::installStoreFailureReporter(
      [&reported](std::string_view label, std::string_view operation, std::string_view detail) {
        // The backup's own line names the copy; keeping it is no failure.
        if (operation == vorlix::keptAsideOperation) return;
        reported = true;
        std::fprintf(stderr, "report: %.*s %.*s %.*s\n", static_cast<int>(label.size()), label.data(),
                     static_cast<int>(operation.size()), operation.data(), static_cast<int>(detail.size()),
                     detail.data());
      });
  const auto reportedOr = [&reported](int status) { return status == 0 && reported ? 1 : status; };

  if (command == "save" && (argc == 4 || (argc == 5 && arguments[3] == "--pretty"))) {
    return reportedOr(save(argv[2], argv[3], argc == 5));
  }
  if (command == "load" && argc == 3) return load(argv[2]);
  if (command == "backup" && argc == 4) return reportedOr(backup(argv[2], argv[3]));
  if (command == "dir" && argc == 3) {
    std::printf("%s\n", Store::directoryURL(argv[2]).c_str());
    return 0;
  }
  if (command == "lock" && argc >= 6 && arguments[3] == "--") return lock(argv[2], arguments[2], argv + 5);
  return badUsage();
}
