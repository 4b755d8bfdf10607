#pragma once

// An application runtime for tests: the six callbacks, recording what the
// core asks for. Actions are kept with copies of their strings made during
// the call (the core frees them right after); the answer to each action, and
// to clipboard reads, is scripted.
//
//   FakeRuntime runtime;
//   runtime.answers[NIMBREL_ACTION_OPEN_URL] = true;
//   auto app = *surface::EmbeddedApp::create(heapAllocator(), runtime.options, std::move(config));
//
// Surfaces pass the fake itself as their userdata.

#include <nimbrel/nimbrel.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "surface/Runtime.h"

namespace nimbrel::testing {

using surface::Clipboard;
using surface::ClipboardRequestKind;

struct RecordedAction {
  nimbrel_target_tag_e target;
  nimbrel_surface_t surface;  // the target's handle
  // The record as delivered; the strings it points to were valid only
  // during the call: read `texts`.
  nimbrel_action_s action;
  // Its strings in order (title and body, a URL, a key table's name).
  std::vector<std::string> texts;
};

struct ClipboardRead {
  Clipboard clipboard;
  void* request;
};

struct ConfirmRead {
  std::string text;
  void* request;
  ClipboardRequestKind kind;
};

struct ClipboardWrite {
  Clipboard clipboard;
  std::vector<std::pair<std::string, std::string>> contents;  // MIME type, data
  bool confirm;

  bool operator==(const ClipboardWrite&) const = default;
};

class FakeRuntime {
 public:
  explicit FakeRuntime(bool supports_selection_clipboard = false);
  FakeRuntime(const FakeRuntime&) = delete;
  FakeRuntime& operator=(const FakeRuntime&) = delete;

  // The recorded actions with this tag.
  std::vector<RecordedAction> actionsTagged(nimbrel_action_tag_e tag) const;

  surface::RuntimeOptions options;

  // What the application answers: per action tag, else `handles_actions`.
  std::map<nimbrel_action_tag_e, bool> answers;
  bool handles_actions = false;
  bool accepts_clipboard_reads = true;

  std::atomic<int> wakeups{0};
  std::vector<RecordedAction> actions;
  std::vector<ClipboardRead> reads;
  std::vector<ConfirmRead> confirms;
  std::vector<ClipboardWrite> writes;
  // What each clipboard holds after the writes.
  std::map<Clipboard, std::vector<std::pair<std::string, std::string>>> clipboards;
  std::vector<bool> close_requests;  // needs_confirm of each
  // Run on each close request after it is recorded, as an application that
  // frees the surface right away would.
  std::function<void()> on_close_surface;
  // Run on each action after it is recorded.
  std::function<void(const RecordedAction&)> on_action;
};

}  // namespace nimbrel::testing
