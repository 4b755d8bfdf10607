#pragma once

// The question a window asks before a program in one of its panes reads or
// writes the clipboard, or before an unsafe paste: the texts for each kind
// of request, and the question itself, on screen until its delegate hears
// the answer. Until the window that shows the contents exists, a plain
// confirmation of the same texts asks; nothing is read, written or pasted
// without the user's answer. Main thread.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/Clipboard.h"

namespace vorlix {

enum class ClipboardConfirmationAnswer : std::uint8_t { cancel, confirm };

// What the question says for a kind of request.
struct ClipboardConfirmationTexts {
  std::string_view title;
  std::string_view message;
  std::string_view cancel;
  std::string_view confirm;
};
ClipboardConfirmationTexts clipboardConfirmationTexts(ClipboardRequest::Kind kind);

class ClipboardConfirmationDelegate {
 public:
  virtual ~ClipboardConfirmationDelegate() = default;
  virtual void clipboardConfirmationComplete(ClipboardConfirmationAnswer answer, const ClipboardRequest& request) = 0;
};

class ClipboardConfirmation {
 public:
  ClipboardConfirmation(nimbrel_surface_t surface, std::string contents, ClipboardRequest request, void* state)
      : surface(surface), contents(std::move(contents)), request(request), state(state) {}

  // Puts the question; the answer reaches `delegate` while it lives,
  // possibly before this returns.
  void ask(std::weak_ptr<ClipboardConfirmationDelegate> delegate) const;

  const nimbrel_surface_t surface;
  const std::string contents;
  const ClipboardRequest request;
  // The core's token for the pending request.
  void* const state;
};

}  // namespace vorlix
