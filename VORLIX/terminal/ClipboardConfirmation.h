#pragma once

// The question a window asks before a program in one of its panes reads or
// writes the clipboard, or before an unsafe paste: the texts for each kind
// of request, and the question itself, on screen until its delegate hears
// the answer. The interface installs the sheet that shows the contents;
// without it a plain confirmation of the same texts asks. Nothing is read,
// written or pasted without the user's answer. Main thread.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/WindowId.h"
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

class ClipboardConfirmationViewDelegate {
 public:
  virtual ~ClipboardConfirmationViewDelegate() = default;
  virtual void confirmationAnswered(ClipboardConfirmationAnswer answer, const ClipboardRequest& request) = 0;
};

class ClipboardConfirmation;

// Shows a question as a sheet on a window; each press hands its answer to
// the delegate while it lives, which then ends the sheet.
class ClipboardConfirmationPresenter {
 public:
  virtual ~ClipboardConfirmationPresenter() = default;

  virtual void present(std::shared_ptr<const ClipboardConfirmation> question, WindowId window,
                       std::weak_ptr<ClipboardConfirmationViewDelegate> delegate) = 0;

  // None removes it. The caller keeps it alive while installed.
  static void install(ClipboardConfirmationPresenter* presenter);
  static ClipboardConfirmationPresenter* installed();
};

class ClipboardConfirmation : public std::enable_shared_from_this<ClipboardConfirmation> {
 public:
  ClipboardConfirmation(nimbrel_surface_t surface, std::string contents, ClipboardRequest request, void* state)
      : surface(surface), contents(std::move(contents)), request(request), state(state) {}

  // Puts the question on `window`; the answer reaches `delegate` while it
  // lives, possibly before this returns.
  void ask(WindowId window, std::weak_ptr<ClipboardConfirmationViewDelegate> delegate) const;

  const nimbrel_surface_t surface;
  const std::string contents;
  const ClipboardRequest request;
  // The core's token for the pending request.
  void* const state;
};

}  // namespace vorlix
