/*
 * Runs a dbus-daemon of its own on a socket in a temporary folder, so tests can own service names
 * apart from the real session bus. The constructor writes the configuration, launches the daemon
 * and waits for its address; connections are then opened by name and closed again on destruction.
 */
#include "ui/platform/testing/PrivateSessionBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/ExecutableSearch.h"
#include "base/FileDescriptor.h"
#include "base/process/ChildProcess.h"

namespace vorlix::ui::testing {

namespace {

constexpr int address_wait_ms = 5000;

// The first line the daemon prints, read within the wait; empty without one.
std::string firstLine(int fd) {
  std::string line;
  pollfd readable{.fd = fd, .events = POLLIN, .revents = 0};
  // The wait starts anew for each chunk, since a line may arrive in pieces.
  while (line.find('\n') == std::string::npos && ::poll(&readable, 1, address_wait_ms) > 0) {
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // Zero means the write end was closed, as when the daemon exits before printing.
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  return line.substr(0, line.find('\n'));
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
  // The session bus's own policy: without its rule to receive, the daemon
  // answers nobody.
  const std::filesystem::path configuration = folder_.path() / "bus.conf";
  vorlix::testing::writeFile(configuration, "<busconfig><type>session</type><listen>unix:path=" +
                                                (folder_.path() / "bus").string() +
                                                "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                                "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
  const std::optional<std::filesystem::path> program = executableOnPath("dbus-daemon");
  int pipe[2];
  // Without the program or a pipe the address stays empty and no daemon is kept.
  if (!program || ::pipe2(pipe, O_CLOEXEC) != 0) return;
  const FileDescriptor address(pipe[0]);
  daemon_ = std::make_shared<ChildProcess>();
  daemon_->executable = program->string();
  // Descriptor 1 is the daemon's standard output, which is the pipe's write end.
  daemon_->arguments = {"--nofork", "--print-address=1", "--config-file=" + configuration.string()};
  daemon_->setStandardStream(STDOUT_FILENO, FileDescriptor(pipe[1]));
  if (!ChildProcess::launch(daemon_)) {
    // Dropped so that the destructor does not signal a process that never started.
    daemon_.reset();
    return;
  }
  // The address is printed once the bus listens.
  address_ = QString::fromStdString(firstLine(address.get())).trimmed();
}

PrivateSessionBus::~PrivateSessionBus() {
  // Qt keeps named connections in a global table until they are disconnected by name.
  for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
  if (!daemon_) return;
  // SIGKILL cannot be caught or ignored, so the wait below does not hang on the daemon's own
  // shutdown.
  daemon_->sendSignal(SIGKILL);
  while (daemon_->isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

QDBusConnection PrivateSessionBus::connect(const QString& name) {
  names_.push_back(name);
  return QDBusConnection::connectToBus(address_, name);
}

}  // namespace vorlix::ui::testing
