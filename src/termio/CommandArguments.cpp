/*
 * Walks a command's arguments in one of two ways, settled at init: a shell line through a
 * tokenizer, a direct command by index. Whether tokenizer_ is set tells next which one applies.
 */
#include "termio/CommandArguments.h"

namespace nimbrel::termio {

Result<CommandArguments> CommandArguments::init(Allocator& allocator, const config::Command& command) noexcept {
  const auto* const shell = std::get_if<config::Command::Shell>(&command.value);
  if (shell == nullptr) return CommandArguments(command, std::nullopt);
  return CommandArguments(command, TRY(CommandLineTokenizer::init(allocator, shell->command)));
}

std::optional<std::string_view> CommandArguments::next() noexcept {
  if (tokenizer_) return tokenizer_->next();
  const auto& args = std::get<config::Command::Direct>(command_->value).args;
  // The index stays at the end, so further calls return nothing again.
  if (index_ == args.size()) return std::nullopt;
  return args[index_++];
}

}  // namespace nimbrel::termio
