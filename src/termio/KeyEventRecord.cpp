/*
 * Copies a key event together with its text and a list of actions, and moves or frees them as one
 * unit. The stored event's text views bytes owned by text_, so code that fills or moves a record
 * has to keep the two in step. Memory for actions_ comes from allocator_ and must go back to that
 * same allocator.
 */
#include "termio/KeyEventRecord.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

namespace nimbrel::termio {

using input::Binding::Action;

static_assert(std::is_trivially_copyable_v<Action>, "actions are copied and freed as plain memory");

Result<KeyEventRecord> KeyEventRecord::create(Allocator& allocator, const input::KeyEvent& event) noexcept {
  std::optional<AllocatedText> text;
  if (!event.text.empty()) text = TRY(AllocatedText::copy(allocator, event.text));
  return KeyEventRecord(allocator, event, std::move(text));
}

KeyEventRecord::KeyEventRecord(Allocator& allocator, const input::KeyEvent& event,
                               std::optional<AllocatedText> text) noexcept
    : allocator_(&allocator), text_(std::move(text)), event_(event) {
  // Until this line event_ views the caller's text, which need not live as long as the record.
  event_.text = text_ ? text_->view() : std::string_view();
}

// The text's bytes stay where they are, so the event's view of them holds.
KeyEventRecord::KeyEventRecord(KeyEventRecord&& other) noexcept
    : pty_bytes(std::move(other.pty_bytes)),
      allocator_(other.allocator_),
      text_(std::move(other.text_)),
      event_(other.event_),
      actions_(std::exchange(other.actions_, {})) {
  other.event_.text = {};
}

KeyEventRecord& KeyEventRecord::operator=(KeyEventRecord&& other) noexcept {
  if (this != &other) {
    // Runs before allocator_ is replaced, because the old actions belong to the old allocator.
    freeActions();
    pty_bytes = std::move(other.pty_bytes);
    allocator_ = other.allocator_;
    text_ = std::move(other.text_);
    event_ = other.event_;
    other.event_.text = {};
    actions_ = std::exchange(other.actions_, {});
  }
  return *this;
}

Result<void> KeyEventRecord::setActions(std::span<const Action> actions) noexcept {
  // The old actions go first, so a failed allocation leaves none, and `actions` must not view this
  // record's own list.
  freeActions();
  if (actions.empty()) return {};
  const std::span<Action> copy = TRY(allocator_->allocArray<Action>(actions.size()));
  std::uninitialized_copy(actions.begin(), actions.end(), copy.begin());
  actions_ = copy;
  return {};
}

void KeyEventRecord::freeActions() noexcept {
  // Emptying the span lets a later call, such as the destructor's, find nothing to free.
  if (!actions_.empty()) allocator_->freeArray(std::exchange(actions_, {}));
}

}  // namespace nimbrel::termio
