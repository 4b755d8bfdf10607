#pragma once

// The socket through which tests drive the running application: given by
// VORLIX_TEST_CONTROL, and absent without it. Requests and replies are JSON
// objects, one per line; a reply is {"ok":true,...} or
// {"ok":false,"error":"<text>"}. The commands ping, grab, text, wait-frame,
// state, type, layout-lint and quit are built in; the rest of the application adds commands
// and read-outs of "state" here, each name once (a second use of a name is a
// programming error). Main thread only.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vorlix::ui {

class ControlSocket;
class WindowWatch;

using Json = nlohmann::ordered_json;

class TestControl {
 public:
  // Gives the reply to one request; once, now or later.
  using Reply = std::function<void(Json reply)>;
  using Command = std::function<void(const Json& request, Reply reply)>;

  // The panes of a tab and the tabs of a window, as "state" lists them.
  struct Pane {
    std::string id;
    bool focused = false;
    std::string title;
    int columns = 0;
    int rows = 0;
    QWidget* view = nullptr;
  };
  struct Tab {
    std::string id;
    std::string title;
    bool selected = false;
    QWidget* page = nullptr;
    std::vector<Pane> panes;
  };

  static void addCommand(const std::string& name, Command command);
  // A command on the focused pane's view; without one the request is
  // answered "no focused pane".
  using PaneCommand = std::function<void(const Json& request, QWidget* pane, Reply reply)>;
  static void addPaneCommand(const std::string& name, PaneCommand command);
  // A key of "state" itself, and keys of each window, tab and pane object.
  static void addStateProvider(const std::string& key, std::function<Json()> provider);
  static void addWindowStateProvider(const std::string& key, std::function<Json(QWidget* window)> provider);
  static void addTabStateProvider(const std::string& key, std::function<Json(QWidget* page)> provider);
  static void addPaneStateProvider(const std::string& key, std::function<Json(QWidget* view)> provider);
  // The tabs of a window; a window has none until this is set.
  static void setTabs(std::function<std::vector<Tab>(QWidget* window)> tabs);
  // The rows of a pane's viewport, for "text".
  static void setPaneRows(std::function<std::vector<std::string>(QWidget* view)> rows);

  // VORLIX_TEST_CONTROL, taken out of the environment so that no child
  // process inherits it. Call it before any thread starts.
  static std::optional<std::string> takePathFromEnvironment();

  // Listens at `path` and answers until destroyed, when the socket goes; logs
  // where it listens, or why it cannot.
  explicit TestControl(std::string path);
  ~TestControl();

  bool listening() const;
  // Why it does not listen.
  const std::string& error() const;

 private:
  std::unique_ptr<WindowWatch> windows_;
  std::unique_ptr<ControlSocket> socket_;
};

}  // namespace vorlix::ui
