#pragma once

// What the inspector keeps of one key event a surface handled: the event with
// its own copy of the text, the binding actions the key triggered and the
// bytes written to the child for it. Everything is freed with the record.

#include <optional>
#include <span>

#include "base/AllocatedText.h"
#include "base/Allocator.h"
#include "base/Error.h"
#include "input/Action.h"
#include "input/KeyEvent.h"

namespace nimbrel::termio {

class KeyEventRecord {
 public:
  // A record of `event` with a copy of its text. OutOfMemory.
  [[nodiscard]] static Result<KeyEventRecord> create(Allocator& allocator, const input::KeyEvent& event) noexcept;

  KeyEventRecord(KeyEventRecord&& other) noexcept;
  KeyEventRecord& operator=(KeyEventRecord&& other) noexcept;
  ~KeyEventRecord() { freeActions(); }

  // The event; its text is the record's.
  const input::KeyEvent& event() const noexcept { return event_; }
  std::span<const input::Binding::Action> actions() const noexcept { return actions_; }
  // Keeps a copy of `actions` in place of the ones kept before. OutOfMemory,
  // with none kept. Text parameters are viewed, not copied.
  [[nodiscard]] Result<void> setActions(std::span<const input::Binding::Action> actions) noexcept;

  // The bytes written to the child for the key; none when nothing was.
  std::optional<AllocatedText> pty_bytes;

 private:
  KeyEventRecord(Allocator& allocator, const input::KeyEvent& event, std::optional<AllocatedText> text) noexcept;
  void freeActions() noexcept;

  Allocator* allocator_;
  std::optional<AllocatedText> text_;
  input::KeyEvent event_;
  std::span<input::Binding::Action> actions_;
};

}  // namespace nimbrel::termio
