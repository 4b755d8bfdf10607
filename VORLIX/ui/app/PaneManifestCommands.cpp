/*
 * Connects the pane manifests, the attention counters and the terminal event log to the test
 * control. Construction installs a log whose records pile up in a buffer under a mutex, and the
 * pane requests take that buffer when they ask for events. A "panes" request is offered to the
 * search window, the queue panel, the saved sessions and finally the pane requests, and the first
 * that accepts it answers.
 */
#include "ui/app/PaneManifestCommands.h"

#include <optional>
#include <utility>

#include "base/Defaults.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/session/SessionRequests.h"
#include "terminal/session/SessionStore.h"
#include "ui/app/CrossTabSearchCommands.h"
#include "ui/app/QueuePanelCommands.h"
#include "ui/app/TestControl.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

// The store's JSON in the control's own kind of JSON.
Json controlJson(const nlohmann::json& json) { return Json::parse(json.dump()); }

}  // namespace

// The mutex and the buffer are declared before the log, so they exist before its callback can run
// and are destroyed after it.
PaneManifestCommands::PaneManifestCommands()
    : log_(Defaults::standard(),
           [this](TerminalEventRecord record) {
             const std::lock_guard hold(lock_);
             recorded_.push_back(std::move(record));
           }),
      requests_(SurfaceManifestStore::shared(), {.advance = {}, .takeEvents = [this] {
                                                   // Draining comes before locking because the record
                                                   // callback takes the same mutex; holding it here
                                                   // would block the records being drained.
                                                   log_.drain();
                                                   const std::lock_guard hold(lock_);
                                                   return std::exchange(recorded_, {});
                                                 }}) {
  TerminalEventLog::install(&log_);
  TestControl::addPaneStateProvider("manifest", [](QWidget* pane) -> Json {
    const auto* const view = dynamic_cast<const SurfaceView*>(pane);
    if (view == nullptr) return Json();
    const std::optional<SurfaceManifestSnapshot> snapshot = SurfaceManifestStore::shared().snapshot(view->model()->id);
    return snapshot ? controlJson(snapshot->jsonObject(true)) : Json();
  });
  TestControl::addStateProvider("attention", [] {
    const SurfaceManifestStore& store = SurfaceManifestStore::shared();
    return Json{{"flagged", store.flaggedCount.get()},
                {"suppressed", store.suppressedCount.get()},
                {"revision", store.attentionRevision.get()}};
  });
  TestControl::addCommand("panes", [this](const Json& request, TestControl::Reply reply) {
    // These two send their own reply when they return true, so nothing more may be sent after
    // them.
    if (runCrossTabSearchRequest(request, reply)) return;
    if (runQueuePanelRequest(request, reply)) return;
    nlohmann::json harness = nlohmann::json::parse(request.dump());
    harness.erase("cmd");
    std::optional<nlohmann::json> answer = answerSessionRequest(SessionStore::shared(), harness);
    // Reached only when the session requests gave no answer; the pane requests' result is then
    // used as the final one.
    if (!answer) answer = requests_.answer(harness);
    reply({{"ok", true}, {"reply", controlJson(*answer)}});
  });
}

}  // namespace vorlix::ui
