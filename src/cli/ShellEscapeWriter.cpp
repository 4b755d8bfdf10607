/*
 * Streams bytes into one single-quoted shell word. The opening quote goes out once, with the first
 * write or with finish, so any number of pieces join into the same word until finish closes it.
 */
#include "cli/ShellEscapeWriter.h"

namespace nimbrel::cli {

Result<void> ShellEscapeWriter::open() noexcept {
  if (opened_) return {};
  TRY(out_.write("'"));
  // Set only once the quote is written, so a failed opening is tried again by the next call.
  opened_ = true;
  return {};
}

Result<void> ShellEscapeWriter::write(std::string_view bytes) noexcept {
  TRY(open());
  // For "it's" this writes "it", then the escaped quote, and leaves "s" for the final write.
  for (std::size_t quote; (quote = bytes.find('\'')) != std::string_view::npos; bytes.remove_prefix(quote + 1)) {
    TRY(out_.write(bytes.substr(0, quote)));
    // Close the quotes, an escaped quote, open them again.
    TRY(out_.write("'\\''"));
  }
  return out_.write(bytes);
}

Result<void> ShellEscapeWriter::finish() noexcept {
  TRY(open());
  return out_.write("'");
}

}  // namespace nimbrel::cli
