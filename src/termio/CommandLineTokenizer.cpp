/*
 * Splits a command line at whitespace, honouring double quotes and backslashes. Each call of next
 * goes on where the last one stopped and appends its argument to one buffer, allocated at init.
 * Earlier arguments therefore stay valid until the tokenizer is destroyed.
 */
#include "termio/CommandLineTokenizer.h"

#include <utility>

namespace nimbrel::termio {

namespace {

constexpr bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

Result<CommandLineTokenizer> CommandLineTokenizer::init(Allocator& allocator, std::string_view text) noexcept {
  return CommandLineTokenizer(allocator, text, TRY(allocator.allocArray<char>(text.size() + 1)));
}

CommandLineTokenizer::CommandLineTokenizer(CommandLineTokenizer&& other) noexcept
    : allocator_(other.allocator_),
      text_(other.text_),
      read_(other.read_),
      buffer_(std::exchange(other.buffer_, {})),
      written_(other.written_) {}

CommandLineTokenizer::~CommandLineTokenizer() {
  if (buffer_.data() != nullptr) allocator_->freeArray(buffer_);
}

std::optional<std::string_view> CommandLineTokenizer::next() noexcept {
  while (read_ < text_.size() && isSeparator(text_[read_])) ++read_;
  if (read_ == text_.size() || text_[read_] == '\0') return std::nullopt;

  // Every argument but the last ends at a separator, whose byte its zero
  // takes; unescaping only shortens. So the arguments fit the text's length
  // and one zero more.
  const std::size_t start = written_;
  const auto put = [this](char c) { buffer_[written_++] = c; };
  const auto putBackslashes = [&put](std::size_t count) {
    for (; count > 0; --count) put('\\');
  };
  std::size_t backslashes = 0;
  bool quoted = false;
  for (; read_ < text_.size() && text_[read_] != '\0'; ++read_) {
    const char c = text_[read_];
    if (c == '\\') {
      // Backslashes are just counted until the byte after them shows what they mean.
      ++backslashes;
    } else if (c == '"') {
      // Each pair before a quote gives one backslash, and an odd one makes the quote literal:
      // three and a quote give one backslash and a quote.
      putBackslashes(backslashes / 2);
      if (backslashes % 2 == 0) {
        quoted = !quoted;
      } else {
        put('"');
      }
      backslashes = 0;
    } else {
      // Before other bytes backslashes stand for themselves, and they are written before a
      // separator can end the argument.
      putBackslashes(std::exchange(backslashes, 0));
      if (isSeparator(c) && !quoted) break;
      put(c);
    }
  }
  putBackslashes(backslashes);
  const std::string_view argument(buffer_.data() + start, written_ - start);
  // The view is already taken, so its size leaves out the zero.
  put('\0');
  return argument;
}

}  // namespace nimbrel::termio
