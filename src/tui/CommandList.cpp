/*
 * Makes the list the owner of the texts in its commands: append() swaps each view for a copy from
 * allocator_, and removeFirst() frees the copies. Both find the views through textsOf(), so a
 * command type with a text must be listed there, or its view stays borrowed.
 */
#include "tui/CommandList.h"

#include <algorithm>
#include <array>

namespace nimbrel::tui {
namespace {

// The texts a command carries.
std::array<std::string_view*, 2> textsOf(Command& command) noexcept {
  if (auto* copy = std::get_if<CopyToClipboard>(&command)) return {&copy->text, nullptr};
  if (auto* title = std::get_if<SetTitle>(&command)) return {&title->title, nullptr};
  if (auto* notify = std::get_if<Notify>(&command)) return {&notify->body, notify->title ? &*notify->title : nullptr};
  return {nullptr, nullptr};
}

void freeText(Allocator& allocator, std::string_view text) noexcept {
  // append() allocates nothing for an empty text, so there is nothing to free.
  if (text.empty()) return;
  allocator.freeArray(std::span(const_cast<char*>(text.data()), text.size()));
}

}  // namespace

CommandList::~CommandList() {
  clear();
  commands_.release(allocator_);
}

Result<void> CommandList::append(const Command& command) noexcept {
  Command copy = command;
  const std::array<std::string_view*, 2> texts = textsOf(copy);
  // Counts the slots done and outlives the lambda for the cleanup: if the second text cannot be
  // allocated it is 1 and only the first is freed; if the array cannot grow it is 2.
  std::size_t copied = 0;
  const auto copyTexts = [&]() -> Result<void> {
    for (; copied < texts.size(); ++copied) {
      std::string_view* text = texts[copied];
      if (text == nullptr || text->empty()) continue;
      const std::span<char> bytes = TRY(allocator_.allocArray<char>(text->size()));
      std::ranges::copy(*text, bytes.begin());
      *text = {bytes.data(), bytes.size()};
    }
    return commands_.append(allocator_, copy);
  };
  if (const Result<void> appended = copyTexts(); !appended) {
    for (std::size_t i = 0; i < copied; ++i) {
      if (texts[i] != nullptr) freeText(allocator_, *texts[i]);
    }
    return appended;
  }
  return {};
}

void CommandList::removeFirst(std::size_t count) noexcept {
  const std::span<Command> commands = commands_.items();
  for (Command& command : commands.first(count)) {
    for (std::string_view* text : textsOf(command)) {
      if (text != nullptr) freeText(allocator_, *text);
    }
  }
  // The slots cut off below may still hold views that moved to the front, so their texts must not
  // be freed here.
  std::ranges::copy(commands.subspan(count), commands.begin());
  commands_.truncate(commands.size() - count);
}

}  // namespace nimbrel::tui
