// vorlix-socket: the application's local socket helpers from the command
// line, for tests and reviewers. Output is flushed line by line.
//
//   vorlix-socket listen PATH                 "listening <pid>" once it listens, then each
//                                             connection answered with one line holding the pid
//   vorlix-socket probe PATH                  "true" or "false"
//   vorlix-socket peer-pid PATH               the listening process's id; exit 1 when there is none
//   vorlix-socket connect PATH [--timeout S]  "rcvtimeo=<s>.<µs> sndtimeo=<s>.<µs>" as the socket reports them
//   vorlix-socket fit PATH                    the path that fits a socket address
//
// A failure prints its description to standard error and exits 1; a bad
// command line exits 2.

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ToolNumbers.h"
#include "base/Environment.h"
#include "base/FileDescriptor.h"
#include "base/ShortSocketPath.h"
#include "base/UnixSocket.h"

namespace {

constexpr std::string_view usage =
    "usage: vorlix-socket listen PATH | probe PATH | peer-pid PATH | connect PATH [--timeout S] | fit PATH\n";

int badUsage() {
  std::fputs(usage.data(), stderr);
  return 2;
}

int fail(const std::string& description) {
  std::fprintf(stderr, "%s\n", description.c_str());
  return 1;
}

std::string clientDescription(const vorlix::UnixSocketClient::Failure& failure) {
  using Kind = vorlix::UnixSocketClient::Failure::Kind;
  switch (failure.kind) {
    case Kind::socketFailed: return "socket() failed: " + failure.message;
    case Kind::connectFailed: return "connect() failed: " + failure.message;
    case Kind::pathTooLong: return "Socket path is too long for sockaddr_un.";
  }
  return {};
}

int listen(const char* path) {
  auto listener = vorlix::SocketListener::listen(path, 16);
  if (!listener) return fail(listener.error().description());
  const std::string answer = std::to_string(::getpid()) + "\n";
  std::printf("listening %s", answer.c_str());
  std::fflush(stdout);
  // Probes connect and hang up at once; answering them must not end the listener.
  std::signal(SIGPIPE, SIG_IGN);
  for (;;) {
    const vorlix::FileDescriptor connection(::accept(listener->get(), nullptr, nullptr));
    if (connection.valid()) vorlix::writeAll(connection.get(), answer);
  }
}

int connect(const char* path, std::optional<double> timeout) {
  const auto connection = vorlix::UnixSocketClient::connect(path, timeout);
  if (!connection) return fail(clientDescription(connection.error()));
  std::string line;
  for (const auto& [name, option] : {std::pair{"rcvtimeo", SO_RCVTIMEO}, std::pair{"sndtimeo", SO_SNDTIMEO}}) {
    timeval value{};
    socklen_t length = sizeof value;
    ::getsockopt(connection->get(), SOL_SOCKET, option, &value, &length);
    char field[64];
    std::snprintf(field, sizeof field, "%s%s=%ld.%06ld", line.empty() ? "" : " ", name, static_cast<long>(value.tv_sec),
                  static_cast<long>(value.tv_usec));
    line += field;
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.size() < 2) return badUsage();
  const std::string_view command = arguments[0];
  const char* path = argv[2];
  if (command == "listen" && argc == 3) return listen(path);
  if (command == "probe" && argc == 3) {
    std::printf("%s\n", vorlix::UnixSocketClient::probe(path) ? "true" : "false");
    return 0;
  }
  if (command == "peer-pid" && argc == 3) {
    const std::optional<std::int32_t> pid = vorlix::UnixSocketClient::peerProcessID(path);
    if (!pid) return 1;
    std::printf("%d\n", *pid);
    return 0;
  }
  if (command == "connect" && argc == 3) return connect(path, std::nullopt);
  if (command == "connect" && argc == 5 && arguments[2] == "--timeout") {
    const std::optional<double> timeout = nimbrel::tools::parseNumber<double>(arguments[3]);
    if (!timeout || !(*timeout >= 0)) return badUsage();
    return connect(path, timeout);
  }
  if (command == "fit" && argc == 3) {
    std::printf("%s\n", vorlix::fittingSocketURL(path, vorlix::Environment::process()).c_str());
    return 0;
  }
  return badUsage();
}
