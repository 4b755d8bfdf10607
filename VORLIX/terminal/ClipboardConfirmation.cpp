/*
 * Asks the user about a clipboard request in one of two ways: through the installed presenter, or
 * else in a coroutine that shows a plain confirmation. Both paths hold the delegate weakly, so an
 * open question doesn't keep it alive. The presenter is one pointer for the whole process, read
 * anew for each question.
 */
#include "terminal/ClipboardConfirmation.h"

#include <utility>
#include <vector>

#include "base/Interaction.h"
#include "base/Task.h"

namespace vorlix {
namespace {

// The first button confirms, as the default one.
Task<void> askAndAnswer(ClipboardConfirmationTexts texts, ClipboardRequest request,
                        std::weak_ptr<ClipboardConfirmationViewDelegate> delegate) {
  // The order matters: the answer comes back as an index, and 0 is read as confirm below.
  std::vector<std::string> buttons{std::string(texts.confirm), std::string(texts.cancel)};
  const int button =
      co_await Interaction::shared().confirm(std::string(texts.title), std::string(texts.message), std::move(buttons));
  // Locked only after the wait, as the delegate may have gone while the question was open; the
  // shared pointer then keeps it alive through the call.
  const std::shared_ptr<ClipboardConfirmationViewDelegate> answered = delegate.lock();
  if (answered == nullptr) co_return;
  // Every index but 0 counts as cancel, so an unexpected result grants nothing.
  answered->confirmationAnswered(button == 0 ? ClipboardConfirmationAnswer::confirm
                                                      : ClipboardConfirmationAnswer::cancel,
                                          request);
}

}  // namespace

ClipboardConfirmationTexts clipboardConfirmationTexts(ClipboardRequest::Kind kind) {
  switch (kind) {
    case ClipboardRequest::Kind::paste:
      return {"Warning: Potentially Unsafe Paste",
              "Pasting this text to the terminal may be dangerous as it looks like some commands may be executed.",
              "Cancel", "Paste"};
    case ClipboardRequest::Kind::osc_52_read:
      return {"Authorize Clipboard Access",
              "An application is attempting to read from the clipboard.\nThe current clipboard contents are shown "
              "below.",
              "Deny", "Allow"};
    case ClipboardRequest::Kind::osc_52_write:
      return {"Authorize Clipboard Access",
              "An application is attempting to write to the clipboard.\nThe content to write is shown below.", "Deny",
              "Allow"};
  }
  // Reached only by a value outside the enumerators; the call ends at once in the paste case.
  return clipboardConfirmationTexts(ClipboardRequest::Kind::paste);
}

void ClipboardConfirmation::ask(WindowId window, std::weak_ptr<ClipboardConfirmationViewDelegate> delegate) const {
  if (ClipboardConfirmationPresenter* const presenter = ClipboardConfirmationPresenter::installed()) {
    // The question must already be owned by a shared pointer, or shared_from_this throws.
    presenter->present(shared_from_this(), window, std::move(delegate));
    return;
  }
  // The coroutine takes the texts and request by value, so it doesn't need this object once
  // started.
  static_cast<void>(spawn(askAndAnswer(clipboardConfirmationTexts(request.kind), request, std::move(delegate))));
}

namespace {

ClipboardConfirmationPresenter*& installedPresenter() {
  static ClipboardConfirmationPresenter* presenter = nullptr;
  return presenter;
}

}  // namespace

void ClipboardConfirmationPresenter::install(ClipboardConfirmationPresenter* presenter) {
  installedPresenter() = presenter;
}

ClipboardConfirmationPresenter* ClipboardConfirmationPresenter::installed() { return installedPresenter(); }

}  // namespace vorlix
