/*
 * Handlers that turn the core's requests about a pane's state, keys, search, secure input and
 * configuration into changes of the app's own objects. Payload data is first made into owned
 * records or text, so nothing that waits for a later turn reads the core's memory. From there it
 * goes straight onto an object, through later() onto the model, or out as a notification. True
 * means the request counts as dealt with, even when it was dropped; showChildExited is the one
 * handler that can answer false.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "bridge/ActionDispatchHandlers.h"
#include "bridge/ActionNames.h"
#include "bridge/App.h"
#include "bridge/AppDelegateActions.h"
#include "bridge/BridgeTypes.h"
#include "bridge/ChildExitedMessage.h"
#include "bridge/Config.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TriggerShortcut.h"

namespace vorlix::action_dispatch {

// progressRecord tests the core's state against these two ends and then casts the number, so both
// sides must keep the same values.
static_assert(static_cast<int>(Action::ProgressReport::State::set) == NIMBREL_PROGRESS_STATE_SET);
static_assert(static_cast<int>(Action::ProgressReport::State::pause) == NIMBREL_PROGRESS_STATE_PAUSE);
// secureInput casts the core's mode straight to this enum for the app delegate.
static_assert(static_cast<int>(AppDelegateActions::SecureInputMode::toggle) == NIMBREL_SECURE_INPUT_TOGGLE);

namespace {

// On a later turn of the main queue, while the pane lives.
void later(SurfaceViewModel& model, std::function<void(SurfaceViewModel&)> change) {
  // Only a weak reference waits in the queue, so a posted change doesn't keep a closed pane alive.
  // The model must be owned by a shared_ptr; otherwise weak_from_this is empty and the change is
  // silently dropped.
  MainQueue::shared().post([weak = model.weak_from_this(), change = std::move(change)] {
    if (const std::shared_ptr<SurfaceViewModel> alive = weak.lock()) change(*alive);
  });
}

// None for removing it, and for any state the core may add.
std::optional<Action::ProgressReport> progressRecord(const nimbrel_action_progress_report_s& payload) {
  using State = Action::ProgressReport::State;
  if (payload.state < NIMBREL_PROGRESS_STATE_SET || payload.state > NIMBREL_PROGRESS_STATE_PAUSE) return std::nullopt;
  std::optional<std::uint8_t> progress;
  // A negative progress leaves a report with a state but no figure; 0 is a real value and is kept.
  if (payload.progress >= 0) progress = static_cast<std::uint8_t>(payload.progress);
  return Action::ProgressReport{static_cast<State>(payload.state), progress};
}

std::optional<Action::KeyTable> keyTableRecord(const nimbrel_action_key_table_s& payload) {
  using Kind = Action::KeyTable::Kind;
  switch (payload.kind) {
    case NIMBREL_KEY_TABLE_ACTIVATE:
      // A name that utf8Text can't read becomes an empty one, so the activation is still
      // announced.
      return Action::KeyTable{Kind::activate, utf8Text(payload.name, payload.len).value_or("")};
    case NIMBREL_KEY_TABLE_DEACTIVATE:
      return Action::KeyTable{Kind::deactivate, {}};
    case NIMBREL_KEY_TABLE_DEACTIVATE_ALL:
      return Action::KeyTable{Kind::deactivateAll, {}};
    default:
      return std::nullopt;
  }
}

std::optional<Action::ColorChange> colorRecord(const nimbrel_action_color_change_s& payload) {
  using Tag = Action::ColorChange::Kind::Tag;
  Action::ColorChange::Kind kind;
  switch (payload.kind) {
    case NIMBREL_COLOR_KIND_FOREGROUND:
      kind.tag = Tag::foreground;
      break;
    case NIMBREL_COLOR_KIND_BACKGROUND:
      kind.tag = Tag::background;
      break;
    case NIMBREL_COLOR_KIND_CURSOR:
      kind.tag = Tag::cursor;
      break;
    default:
      // What is left is taken as a palette index, which must fit the 8 bits it is stored in: 255
      // is kept, 256 gives none. Without the test 256 would wrap to index 0.
      if (payload.kind < 0 || payload.kind > 255) return std::nullopt;
      kind = {Tag::palette, static_cast<std::uint8_t>(payload.kind)};
  }
  // Channels go from 0-255 to 0-1, so 51 becomes 0.2; alpha is fixed at opaque.
  const Rgba color{payload.r / 255.0, payload.g / 255.0, payload.b / 255.0, 1};
  return Action::ColorChange{kind, color};
}

// A negative count or index is none.
std::optional<std::uint64_t> countOrNone(std::int64_t value) {
  if (value < 0) return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

// The configuration holds its clone of the core's and frees it when the
// last holder lets go.
std::shared_ptr<const Config> owningConfig(nimbrel_config_t clone) {
  // The handle is read from the wrapper, so the core's clone has to be freed before the wrapper is
  // deleted.
  return {new Config(clone), [](const Config* config) {
            nimbrel_config_free(config->config());
            delete config;
          }};
}

}  // namespace

bool cellSize(const ActionRequest& request) {
  const nimbrel_action_cell_size_s pixels = request.payload.cell_size;
  // The scale is read when the change runs, so one that changed in between is the one used. A cell
  // 18 pixels wide at scale 2 becomes 9 wide.
  later(*request.model, [pixels](SurfaceViewModel& model) {
    model.cellSize.set(Size{pixels.width / model.contentScale, pixels.height / model.contentScale});
  });
  return true;
}

bool mouseOverLink(const ActionRequest& request) {
  const nimbrel_action_mouse_over_link_s& link = request.payload.mouse_over_link;
  // Set at once, inside the callback. A length below 1 clears the link without reading the url.
  request.model->hoverUrl.set(link.len < 1 ? std::nullopt : utf8Text(link.url, link.len));
  return true;
}

bool progressReport(const ActionRequest& request) {
  const App* const app = appOf(request.app);
  if (app == nullptr) return true;
  if (!app->config.get()->progressStyle()) {
    actionLog.debug("progress_report action blocked by config");
    // With the progress style off, a report also clears what the pane has, so one set before the
    // setting changed doesn't stay.
    later(*request.model, [](SurfaceViewModel& model) { model.setProgressReport(std::nullopt); });
    return true;
  }
  later(*request.model, [report = progressRecord(request.payload.progress_report)](SurfaceViewModel& model) {
    model.setProgressReport(report);
  });
  return true;
}

bool keySequence(const ActionRequest& request) {
  const nimbrel_action_key_sequence_s& sequence = request.payload.key_sequence;
  // The end of a sequence carries no trigger; while it is active, each request adds its trigger as
  // a shortcut.
  if (!sequence.active) {
    postFrom(*request.model, Notifications::didEndKeySequence);
    return true;
  }
  postFrom(*request.model, Notifications::didContinueKeySequence,
           {{std::string(UserInfoKeys::keySequenceKey), keyboardShortcutForTrigger(sequence.trigger)}});
  return true;
}

bool keyTable(const ActionRequest& request) {
  if (std::optional<Action::KeyTable> record = keyTableRecord(request.payload.key_table)) {
    postFrom(*request.model, Notifications::didChangeKeyTable,
             {{std::string(UserInfoKeys::keyTableAction), std::move(*record)}});
  }
  return true;
}

bool colorChange(const ActionRequest& request) {
  if (const std::optional<Action::ColorChange> record = colorRecord(request.payload.color_change)) {
    // The notification's own name is also the key for its record.
    postFrom(*request.model, Notifications::colorDidChange, {{std::string(Notifications::colorDidChange), *record}});
  }
  return true;
}

bool startSearch(const ActionRequest& request) {
  later(*request.model, [needle = utf8Text(request.payload.start_search.needle)](SurfaceViewModel& model) {
    if (const std::shared_ptr<SearchState>& state = model.searchState.get()) {
      // An open search keeps its needle unless a new, non-empty one comes. The focus notification
      // below is posted either way, so a repeated request asks for the focus again.
      if (needle && !needle->empty()) state->needle.set(*needle);
    } else {
      model.setSearchState(std::make_shared<SearchState>(needle));
    }
    postFrom(model, Notifications::searchFocus);
  });
  return true;
}

bool endSearch(const ActionRequest& request) {
  later(*request.model, [](SurfaceViewModel& model) { model.closeSearch(); });
  return true;
}

bool searchTotal(const ActionRequest& request) {
  // The search may be closed by the time this runs, and the count is then dropped. A total of -1
  // clears the count, while 0 is kept as a real result.
  later(*request.model, [total = countOrNone(request.payload.search_total.total)](SurfaceViewModel& model) {
    if (const std::shared_ptr<SearchState>& state = model.searchState.get()) state->total.set(total);
  });
  return true;
}

bool searchSelected(const ActionRequest& request) {
  later(*request.model, [selected = countOrNone(request.payload.search_selected.selected)](SurfaceViewModel& model) {
    if (const std::shared_ptr<SearchState>& state = model.searchState.get()) state->selected.set(selected);
  });
  return true;
}

bool showChildExited(const ActionRequest& request) {
  SurfaceViewModel& model = *request.model;
  const nimbrel_action_show_child_exited_s& exited = request.payload.show_child_exited;
  // Answers false when there is no focus port or window to show the message in, or when the
  // runtime is 0.
  if (model.focusPort == nullptr || !model.focusPort->hasWindow() || exited.runtime_ms == 0) return false;
  const App* const app = appOf(request.app);
  if (app == nullptr) return false;
  model.childExitedMessage.set(ChildExitedMessage::forExit(static_cast<std::int32_t>(exited.exit_code),
                                                           exited.runtime_ms,
                                                           app->config.get()->abnormalCommandExitRuntime()));
  return true;
}

bool secureInput(const ActionRequest& request) {
  const std::int32_t mode = request.payload.secure_input;
  if (!isToggleMode(mode)) return true;
  // For an app target the delegate gets the mode as it is, toggle included. Without a delegate
  // nothing happens, but the answer is still true.
  if (!request.surfaceTarget) {
    if (AppDelegateActions* const delegate = AppDelegateActions::installed()) {
      delegate->setSecureInput(static_cast<AppDelegateActions::SecureInputMode>(mode));
    }
    return true;
  }
  SurfaceViewModel* const model = request.model;
  if (model == nullptr || model->surface() == nullptr) return true;
  // For a pane the app is found through its surface, and the mode counts only while
  // macosAutoSecureInput is on.
  const App* const app = appOf(nimbrel_surface_app(model->surface()));
  if (app == nullptr || !app->config.get()->macosAutoSecureInput()) return true;
  switch (mode) {
    case NIMBREL_SECURE_INPUT_ON:
      model->setPasswordInput(true);
      break;
    case NIMBREL_SECURE_INPUT_OFF:
      model->setPasswordInput(false);
      break;
    default:
      model->setPasswordInput(!model->passwordInput);
  }
  return true;
}

bool reloadConfig(const ActionRequest& request) {
  actionLog.info("config reload notification");
  App* const app = appOf(request.app);
  if (app == nullptr) return true;
  const bool soft = request.payload.reload_config.soft;
  // The target picks the overload: the app's own reload, or the one for a surface, which is left
  // out if the surface is null.
  if (!request.surfaceTarget) {
    app->reloadConfig(soft);
  } else if (request.surface != nullptr) {
    app->reloadConfig(request.surface, soft);
  }
  return true;
}

bool configChange(const ActionRequest& request) {
  actionLog.info("config change notification");
  // Tested before cloning, so that no clone is made without an owner to free it.
  if (request.surfaceTarget && request.model == nullptr) return true;
  const nimbrel_config_t clone = nimbrel_config_clone(request.payload.config_change.config);
  // Nothing to hand on: the configuration in force stays.
  if (clone == nullptr) return true;
  const std::shared_ptr<const Config> config = owningConfig(clone);
  // Receivers share the one clone through the user info and may keep it after the callback has
  // returned.
  const UserInfo userInfo{{std::string(Notifications::configDidChange), config}};
  if (request.surfaceTarget) {
    postFrom(*request.model, Notifications::configDidChange, userInfo);
    return true;
  }
  // The post comes before app->config is replaced. A pane's change, handled above, leaves
  // app->config alone.
  NotificationCenter::shared().post(Notifications::configDidChange, nullptr, userInfo);
  if (App* const app = appOf(request.app)) app->config.set(config);
  return true;
}

}  // namespace vorlix::action_dispatch
