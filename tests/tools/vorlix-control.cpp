// vorlix-control SOCKET JSON [--wait SECONDS] [--get /json/pointer]
//
// Sends one request to a running application's test control socket and
// prints the reply line, or with --get the reply's value at that JSON
// pointer (a string as its text, anything else as JSON). --wait retries the
// connection for that long. Exit status: 0 for an "ok" reply, 1 for any
// other reply or none, 2 when it cannot connect within the wait, 64 for a
// bad command line.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "ToolNumbers.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr int usage_status = 64;

int usage() {
  std::fputs("usage: vorlix-control SOCKET JSON [--wait SECONDS] [--get /json/pointer]\n", stderr);
  return usage_status;
}

// A connected socket, or -1 with errno set.
int connectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(std::size_t(sent));
  }
  return true;
}

// The first line the socket sends, without its "\n"; nothing when it closes
// before one is whole.
std::optional<std::string> receiveLine(int fd) {
  std::string line;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    line.append(buffer, std::size_t(got));
    if (const std::size_t end = line.find('\n'); end != std::string::npos) return line.substr(0, end);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string socket_path = argv[1];
  std::string request = argv[2];
  double wait_seconds = 0;
  std::optional<Json::json_pointer> pointer;
  for (int i = 3; i < argc; i += 2) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) return usage();
    if (option == "--wait") {
      const auto seconds = nimbrel::tools::parseNumber<double>(argv[i + 1]);
      if (!seconds || *seconds < 0) return usage();
      wait_seconds = *seconds;
    } else if (option == "--get") {
      try {
        pointer.emplace(argv[i + 1]);
      } catch (const Json::exception&) {
        return usage();
      }
    } else {
      return usage();
    }
  }

  const auto deadline = Clock::now() + std::chrono::duration<double>(wait_seconds);
  int fd;
  while ((fd = connectTo(socket_path)) < 0) {
    if (Clock::now() >= deadline) {
      std::fprintf(stderr, "vorlix-control: cannot connect to %s: %s\n", socket_path.c_str(), std::strerror(errno));
      return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!request.ends_with('\n')) request += '\n';
  const std::optional<std::string> line = sendAll(fd, request) ? receiveLine(fd) : std::nullopt;
  ::close(fd);
  if (!line) {
    std::fputs("vorlix-control: the connection closed without a reply\n", stderr);
    return 1;
  }
  const Json reply = Json::parse(*line, nullptr, false);
  const bool ok = reply.is_object() && reply.contains("ok") && reply["ok"] == true;
  if (!pointer) {
    std::printf("%s\n", line->c_str());
    return ok ? 0 : 1;
  }
  const Json* value = nullptr;
  try {
    if (!reply.is_discarded()) value = &reply.at(*pointer);
  } catch (const Json::exception&) {
  }
  if (value == nullptr) {
    std::fprintf(stderr, "vorlix-control: the reply has nothing at %s: %s\n", pointer->to_string().c_str(),
                 line->c_str());
    return 1;
  }
  std::printf("%s\n", value->is_string() ? value->get_ref<const std::string&>().c_str() : value->dump().c_str());
  return ok ? 0 : 1;
}
