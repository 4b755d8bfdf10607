// A program's clipboard access and unsafe pastes, confirmed on the window
// of the pane that asked.

#include <optional>
#include <string>

#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/Pasteboard.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

Pasteboard* pasteboardOf(const ClipboardRequest& request) {
  Pasteboards* const pasteboards = Pasteboards::installed();
  if (pasteboards == nullptr) return nullptr;
  return request.target == ClipboardKind::selection ? &pasteboards->selection() : &pasteboards->general();
}

// An empty answer, confirmed: the core goes on without the clipboard.
void completeEmpty(nimbrel_surface_t surface, void* state) {
  nimbrel_surface_complete_clipboard_request(surface, "", state, true);
}

}  // namespace

void BaseTerminalController::onConfirmClipboardRequest(const Notification& note) {
  if (focused_surface_ == nullptr || note.sender != focused_surface_.get() || window() == nullptr) return;
  const nimbrel_surface_t surface = focused_surface_->surface();
  if (surface == nullptr) return;
  std::optional<std::string> text = note.userInfo.get<std::string>(UserInfoKeys::clipboardText);
  const std::optional<ClipboardRequest> request = note.userInfo.get<ClipboardRequest>(UserInfoKeys::clipboardRequest);
  std::optional<void*> state = note.userInfo.get<void*>(UserInfoKeys::clipboardState);
  if (!text || !request || (!state && note.userInfo.contains(UserInfoKeys::clipboardState))) return;
  if (clipboardConfirmation) {
    // Only a read or a paste has a request in the core to complete.
    if (request->kind != ClipboardRequest::Kind::osc_52_write) completeEmpty(surface, state.value_or(nullptr));
    return;
  }
  clipboardConfirmation =
      std::make_shared<const ClipboardConfirmation>(surface, std::move(*text), *request, state.value_or(nullptr));
  // The answer may come before ask returns, and may take the window away.
  const std::shared_ptr<const ClipboardConfirmation> asking = clipboardConfirmation;
  asking->ask(window()->id(), std::weak_ptr<ClipboardConfirmationViewDelegate>(shared_from_this()));
}

void BaseTerminalController::confirmationAnswered(ClipboardConfirmationAnswer answer,
                                                           const ClipboardRequest& request) {
  const std::shared_ptr<const ClipboardConfirmation> answered = std::move(clipboardConfirmation);
  clipboardConfirmation = nullptr;
  if (answered == nullptr) return;
  const bool confirmed = answer == ClipboardConfirmationAnswer::confirm;
  if (request.kind == ClipboardRequest::Kind::osc_52_write) {
    if (Pasteboard* const pasteboard = pasteboardOf(request); confirmed && pasteboard != nullptr) {
      pasteboard->setString(answered->contents);
    }
    return;
  }
  const std::string reply = confirmed ? answered->contents : std::string();
  nimbrel_surface_complete_clipboard_request(answered->surface, reply.c_str(), answered->state, true);
}

}  // namespace vorlix
