/*
 * Answers test commands that arrive as lines on a control socket. ControlSocket hands a line to
 * dispatch, which parses it as JSON, finds the command named by "cmd" and passes it a reply that
 * turns the answer back into text. The static add and set methods fill the shared ControlRegistry,
 * so they can run before a TestControl exists.
 */
#include "ui/app/TestControl.h"

#include <cstdlib>
#include <set>

#include "base/Logger.h"
#include "ui/app/ControlCommands.h"
#include "ui/app/ControlRegistry.h"
#include "ui/app/ControlSocket.h"
#include "ui/app/StateReadout.h"
#include "ui/app/WindowWatch.h"

namespace vorlix::ui {
namespace {

constexpr const char* path_variable = "VORLIX_TEST_CONTROL";

// Starts out with the builtin names, so an added command that repeats one meets it in claimName.
// Plain and pane commands share the set because dispatch finds both by the same "cmd".
std::set<std::string>& commandNames() {
  static std::set<std::string> names = [] {
    std::set<std::string> builtin;
    for (const BuiltinCommand& command : builtinCommands()) builtin.emplace(command.name);
    return builtin;
  }();
  return names;
}

void dispatch(const std::string& line, WindowWatch& windows, TestControl::Reply reply) {
  // With exceptions turned off, malformed text gives a discarded value, which is no object and so
  // ends as a bad request.
  const Json request = Json::parse(line, nullptr, false);
  const auto name = request.is_object() ? request.find("cmd") : request.end();
  if (!request.is_object() || name == request.end() || !name->is_string()) return reply(failure("bad request"));
  const std::string& command = name->get_ref<const std::string&>();
  for (const BuiltinCommand& builtin : builtinCommands()) {
    if (builtin.name == command) return builtin.run(request, windows, std::move(reply));
  }
  const auto& added = ControlRegistry::shared().commands;
  // The reply is moved only on a path that returns at once, so it is still whole for the lookups
  // below.
  if (const auto found = added.find(command); found != added.end()) return found->second(request, std::move(reply));
  const auto& on_pane = ControlRegistry::shared().pane_commands;
  if (const auto found = on_pane.find(command); found != on_pane.end()) {
    // The pane is looked for only once the command is known: an unknown name gets its own error
    // even when no pane has the focus.
    QWidget* const pane = focusedPaneView(windows);
    if (pane == nullptr) return reply(failure("no focused pane"));
    return found->second(request, pane, std::move(reply));
  }
  reply(failure("unknown command: " + command));
}

}  // namespace

void TestControl::addCommand(const std::string& name, Command command) {
  // Claimed before it is stored, since emplace on its own would silently drop a second command of
  // the same name.
  claimName(commandNames(), name, "command");
  ControlRegistry::shared().commands.emplace(name, std::move(command));
}

void TestControl::addPaneCommand(const std::string& name, PaneCommand command) {
  claimName(commandNames(), name, "command");
  ControlRegistry::shared().pane_commands.emplace(name, std::move(command));
}

void TestControl::addStateProvider(const std::string& key, std::function<Json()> provider) {
  // The key is claimed at its level first; emplace_back by itself would accept a second entry with
  // the same key.
  claimStateKey(StateLevel::state, key);
  ControlRegistry::shared().state.emplace_back(key, std::move(provider));
}

void TestControl::addWindowStateProvider(const std::string& key, std::function<Json(QWidget*)> provider) {
  claimStateKey(StateLevel::window, key);
  ControlRegistry::shared().window.emplace_back(key, std::move(provider));
}

void TestControl::addTabStateProvider(const std::string& key, std::function<Json(QWidget*)> provider) {
  claimStateKey(StateLevel::tab, key);
  ControlRegistry::shared().tab.emplace_back(key, std::move(provider));
}

void TestControl::addPaneStateProvider(const std::string& key, std::function<Json(QWidget*)> provider) {
  claimStateKey(StateLevel::pane, key);
  ControlRegistry::shared().pane.emplace_back(key, std::move(provider));
}

void TestControl::setTabs(std::function<std::vector<Tab>(QWidget*)> tabs) {
  // Replaces the function set before, where the add methods gather entries.
  ControlRegistry::shared().tabs = std::move(tabs);
}

void TestControl::setPaneRows(std::function<std::vector<std::string>(QWidget*)> rows) {
  ControlRegistry::shared().pane_rows = std::move(rows);
}

std::optional<std::string> TestControl::takePathFromEnvironment() {
  const char* const value = std::getenv(path_variable);
  if (value == nullptr) return std::nullopt;
  // Copied before unsetenv, which may invalidate the pointer from getenv. With the variable gone,
  // child processes started later do not inherit it, and a second call answers nullopt.
  std::string path = value;
  ::unsetenv(path_variable);
  return path;
}

TestControl::TestControl(std::string path)
    : windows_(std::make_unique<WindowWatch>()),
      socket_(std::make_unique<ControlSocket>(std::move(path),
                                              [this](const std::string& line, ControlSocket::Reply reply) {
                                                // The reply given to the command owns the socket's
                                                // reply, so it may be called after dispatch has
                                                // returned. Bytes that are not valid UTF-8 are
                                                // replaced in the answer; by default dump would
                                                // throw on them.
                                                dispatch(line, *windows_, [reply = std::move(reply)](Json answer) {
                                                  reply(answer.dump(-1, ' ', false, Json::error_handler_t::replace));
                                                });
                                              })) {
  const Logger log{"TestControl"};
  // A failure to listen is logged and not thrown: the object stays, and its owner has to ask
  // listening() and error().
  if (socket_->listening()) {
    log.notice("test control socket at {}", socket_->path());
  } else {
    log.error("cannot listen for test control at {}: {}", socket_->path(), socket_->error());
  }
}

// Defaulted here, where WindowWatch and ControlSocket are complete types, as their unique_ptr
// members need to delete them.
TestControl::~TestControl() = default;

bool TestControl::listening() const { return socket_->listening(); }

const std::string& TestControl::error() const { return socket_->error(); }

}  // namespace vorlix::ui
