/*
 * Serves the core's clipboard and close requests for one pane. The core's integers are first
 * mapped to a pasteboard or enum, and unknown ones are refused or dropped. A read is queued and
 * completed with the pane's surface on a later turn; a write either replaces the pasteboard's
 * entries at once or, when it needs confirming, only posts a notification. Plain text written is
 * also logged by a queued job, and queued jobs hold the pane weakly.
 */
#include "bridge/ClipboardCallbacks.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Utf8.h"
#include "bridge/ActionNames.h"
#include "bridge/Clipboard.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TerminalClipboardWrite.h"
#include "platform/PasteboardHelpers.h"

namespace vorlix {

namespace {

// A process that installed no clipboards (a tool without a desktop) has
// none to read or write.
Pasteboard* pasteboardFor(std::int32_t kind) { return Pasteboards::installed() ? forClipboard(kind) : nullptr; }

// An unknown number gives none, which leaves the target of a confirmed write empty.
std::optional<ClipboardKind> clipboardKind(std::int32_t kind) {
  switch (kind) {
    case 0: return ClipboardKind::standard;
    case 1: return ClipboardKind::selection;
    default: return std::nullopt;
  }
}

// An unknown number gives none, and the confirmation is then dropped.
std::optional<ClipboardRequest::Kind> requestKind(std::int32_t request) {
  switch (request) {
    case 0: return ClipboardRequest::Kind::paste;
    case 1: return ClipboardRequest::Kind::osc_52_read;
    case 2: return ClipboardRequest::Kind::osc_52_write;
    default: return std::nullopt;
  }
}

// Copies the strings, so the result does not depend on the core's array. An entry lacking its type
// or its data is left out and the rest keep their order.
std::vector<ClipboardContent> contentOf(const nimbrel_clipboard_content_s* contents, std::size_t count) {
  std::vector<ClipboardContent> entries;
  for (std::size_t index = 0; index < count; ++index) {
    const nimbrel_clipboard_content_s& entry = contents[index];
    if (entry.mime != nullptr && entry.data != nullptr) entries.push_back({entry.mime, entry.data});
  }
  return entries;
}

// The result points into `entries` and is valid only while that vector lives unchanged.
const ClipboardContent* firstPlainText(const std::vector<ClipboardContent>& entries) {
  for (const ClipboardContent& entry : entries) {
    if (entry.mime == PasteboardType::plainText) return &entry;
  }
  return nullptr;
}

// Reads the pane as it is when the job runs, after the write was handled.
void logWriteLater(const SurfaceViewModel& pane, std::string text, bool confirm) {
  // The weak pointer keeps a waiting job from prolonging the pane's life, and the text is owned by
  // the job because the caller's entries are gone by then.
  MainQueue::shared().post([weak = pane.weak_from_this(), text = std::move(text), confirm] {
    const std::shared_ptr<const SurfaceViewModel> alive = weak.lock();
    if (!alive) return;
    TerminalClipboardWrite record = clipboardWriteOf(text, confirm);
    if (const std::optional<SurfaceSize>& size = alive->surfaceSize.get()) {
      record.columns = size->columns;
      record.rows = size->rows;
    }
    record.mouseCaptured = alive->surface() != nullptr && nimbrel_surface_mouse_captured(alive->surface());
    // Without a forwarded size the seconds stay unset, which the log line writes as unknown.
    if (alive->lastSurfaceSizeForwardTime) {
      const std::chrono::duration<double> since = MainQueue::shared().now() - *alive->lastSurfaceSizeForwardTime;
      record.secondsSinceResize = since.count();
    }
    logTerminalClipboardWrite(record);
  });
}

void postConfirmation(const SurfaceViewModel& pane, UserInfo userInfo) {
  NotificationCenter::shared().post(Notifications::confirmClipboard, &pane, userInfo);
}

}  // namespace

bool readClipboard(SurfaceViewModel& pane, std::int32_t kind, void* state, ClipboardCompletion complete) {
  if (pane.surface() == nullptr || pasteboardFor(kind) == nullptr) return false;
  MainQueue::shared().post([weak = pane.weak_from_this(), kind, state, complete = std::move(complete)] {
    // Everything is looked up again, since the pane, its surface or the clipboard may have gone
    // between the two turns.
    const std::shared_ptr<SurfaceViewModel> alive = weak.lock();
    Pasteboard* const pasteboard = pasteboardFor(kind);
    if (!alive || alive->surface() == nullptr || pasteboard == nullptr) return;
    // A clipboard with nothing to paste still completes the request, with empty text.
    complete(alive->surface(), stringForPaste(*pasteboard).value_or(""), state);
  });
  return true;
}

void confirmReadClipboard(SurfaceViewModel& pane, const char* text, void* state, std::int32_t request) {
  if (text == nullptr || !isValidUtf8(text)) return;
  const std::optional<ClipboardRequest::Kind> kind = requestKind(request);
  if (!kind) return;
  // The state travels with the text so that an observer can tell which request it answers.
  postConfirmation(pane, {{std::string(UserInfoKeys::clipboardText), std::string(text)},
                          {std::string(UserInfoKeys::clipboardState), state},
                          {std::string(UserInfoKeys::clipboardRequest), ClipboardRequest{*kind, std::nullopt}}});
}

void writeClipboard(SurfaceViewModel& pane, std::int32_t kind, const nimbrel_clipboard_content_s* contents,
                    std::size_t count, bool confirm) {
  Pasteboard* const pasteboard = pasteboardFor(kind);
  if (pasteboard == nullptr || contents == nullptr || count == 0) return;
  const std::vector<ClipboardContent> entries = contentOf(contents, count);
  const ClipboardContent* const plain = firstPlainText(entries);
  // Logged ahead of the branch below, so a write that waits for confirmation is recorded too.
  if (plain != nullptr) logWriteLater(pane, plain->data, confirm);
  if (confirm) {
    // The notification carries plain text only, so without any there is nothing to ask about.
    if (plain == nullptr) return;
    postConfirmation(pane, {{std::string(UserInfoKeys::clipboardText), plain->data},
                            {std::string(UserInfoKeys::clipboardRequest),
                             ClipboardRequest{ClipboardRequest::Kind::osc_52_write, clipboardKind(kind)}}});
    return;
  }
  // Handed over in one call, so that all types are offered together as forms of the same content.
  std::vector<PasteboardEntry> offered;
  offered.reserve(entries.size());
  for (const ClipboardContent& entry : entries) offered.push_back({entry.mime, entry.data});
  pasteboard->setEntries(offered);
}

void requestSurfaceClose(SurfaceViewModel& pane, bool processAlive) {
  NotificationCenter::shared().post(Notifications::closeSurface, &pane,
                                    {{std::string(UserInfoKeys::processAlive), processAlive}});
}

}  // namespace vorlix
