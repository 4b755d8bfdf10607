#pragma once

// For tests: a surface's io thread with a real child, started as a surface
// starts it: the inherited environment (with a fixed PATH) and the direct
// command through setupChild, on a terminal of the given size, 10 × 20
// pixels a cell. The test plays the surface: it takes the app mailbox's
// messages and keeps the terminal's password-input flag as they say.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "terminal/TestStream.h"
#include "termio/Exec.h"
#include "termio/InheritedEnvironment.h"
#include "termio/IoThread.h"
#include "termio/Subprocess.h"
#include "termio/TestCommands.h"
#include "termio/TestEnv.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::termio::testing {

inline constexpr std::string_view standard_path = "/usr/local/bin:/usr/bin:/bin";

struct ChildSetup {
  std::vector<std::string> args;
  std::uint16_t cols = 80;
  std::uint16_t rows = 24;
  // Raw text, escapes and all, then files: config::Input's forms.
  std::vector<config::Input> input = {};
  std::optional<std::string> working_directory = {};
  // Set after the inherited ones; an empty value removes the variable.
  Variables env = {};
  Exec::KillBounds kill_bounds = {};
  // The resources folder whose shell integration the child's shell loads;
  // none for no integration.
  std::optional<std::string> resources_dir = {};
};

inline Exec::ChildSpec childSpec(config::Arena& arena, const ChildSetup& setup) {
  Exec::Options options{.command = direct(arena, setup.args),
                        .env = inheritedEnvironment(heapAllocator(), processVariables(), 1).value()};
  EXPECT_TRUE(options.env.put("PATH", standard_path));
  for (const auto& [name, value] : setup.env) {
    if (value.empty()) {
      options.env.remove(name);
    } else {
      EXPECT_TRUE(options.env.put(name, value));
    }
  }
  options.shell_integration = setup.resources_dir ? config::ShellIntegration::detect : config::ShellIntegration::none;
  options.resources_dir = setup.resources_dir;
  if (setup.working_directory) options.working_directory = *setup.working_directory;
  return Exec::setupChild(heapAllocator(), options).value();
}

class SubprocessFixture {
 public:
  explicit SubprocessFixture(const ChildSetup& setup)
      : input_(setup.input),
        terminal(*terminal::Terminal::init(heapAllocator(), {.cols = setup.cols, .rows = setup.rows})),
        termio(heapAllocator(),
               {.terminal = terminal, .renderer_state = renderer_state, .io_mailbox = io_mailbox,
                .app_mailbox = app_mailbox, .surface = {nullptr, 1}, .renderer_wakeup = renderer_wakeup,
                .renderer = renderer, .stopping = stopping},
               DerivedConfig{},
               SurfaceSize{.screen_width = setup.cols * 10u, .screen_height = setup.rows * 20u, .cell_width = 10,
                           .cell_height = 20}),
        subprocess({.spec = childSpec(arena_, setup), .input = input_, .kill_bounds = setup.kill_bounds}),
        thread(*IoThread::init()) {
    EXPECT_TRUE(thread.start(termio, subprocess));
  }
  ~SubprocessFixture() { stop(); }

  void stop() {
    stopping = true;
    thread.stop();
  }

  void send(const IoMessage& message) {
    io_mailbox.send(message, nullptr);
    io_mailbox.notify();
  }
  void send(std::string_view bytes) {
    send(*IoMessage::writeReq(heapAllocator(), {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
  }

  // The next message of this kind, taking those before it, within `bound`.
  std::optional<SurfaceMessage> waitFor(SurfaceMessage::Tag tag,
                                        std::chrono::milliseconds bound = std::chrono::seconds(5)) {
    std::optional<SurfaceMessage> found;
    eventually(
        [&] {
          while (const std::optional<AppMessage> message = app_mailbox.pop()) {
            const SurfaceMessage& surface_message = message->payload.surface_message.message;
            if (surface_message.tag == SurfaceMessage::Tag::password_input) {
              std::lock_guard lock(renderer_state);
              terminal.flags.password_input = surface_message.payload.password_input;
            }
            if (surface_message.tag == tag) {
              found = surface_message;
              return true;
            }
          }
          return false;
        },
        bound);
    return found;
  }

  // The exit code once the child exited and all its output was read.
  std::optional<std::uint32_t> exitCode() {
    const std::optional<SurfaceMessage> exited = waitFor(SurfaceMessage::Tag::child_exited);
    if (!exited || !eventually([&] { return subprocess.outputEnded(); })) return std::nullopt;
    return exited->payload.child_exited.exit_code;
  }

  std::string row(std::uint32_t y) {
    std::lock_guard lock(renderer_state);
    std::string text;
    for (const char32_t c : terminal::rowText(terminal.screen(), y)) text += char(c);
    return text;
  }
  // The rows down to the last that is not blank, each ended by "\n".
  std::string screen() {
    std::string text;
    std::string blank_rows;
    for (std::uint32_t y = 0; y < terminal.screen().rows(); ++y) {
      const std::string line = row(y);
      blank_rows += "\n";
      if (line.empty()) continue;
      text += blank_rows.substr(1) + line + "\n";
      blank_rows.clear();
    }
    return text;
  }

 private:
  config::Arena arena_;
  std::vector<config::Input> input_;

 public:
  terminal::Terminal terminal;
  std::mutex renderer_state;
  IoMailbox io_mailbox{*platform::Async::init()};
  AppMailbox app_mailbox{{}};
  platform::Async renderer_wakeup{*platform::Async::init()};
  RecordingRenderer renderer;
  std::atomic<bool> stopping{false};
  Termio termio;
  Exec::Subprocess subprocess;
  IoThread thread;
};

}  // namespace nimbrel::termio::testing
