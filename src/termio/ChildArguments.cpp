/*
 * Builds a child's argument vector. The passwd lookup decides between the login and the plain
 * form, and the kind of command decides whether a shell wraps it. Both forms end in copiesOf,
 * which copies each text into the arena, so the caller's command need not outlive the vector. When
 * either form fails, a one-entry vector takes its place.
 */
#include "termio/ChildArguments.h"

#include <span>

#include "platform/Passwd.h"
#include "platform/log/Log.h"

namespace nimbrel::termio {

namespace {

constexpr std::string_view exec_prefix = "exec -l ";

using Arguments = ArenaArray<std::string_view>;

Result<Arguments> copiesOf(config::Arena& arena, std::span<const std::string_view> texts) {
  Arguments args;
  TRY(args.reserve(arena, texts.size()));
  for (const std::string_view text : texts) TRY(args.append(arena, TRY(config::copyText(arena, text))));
  return args;
}

Result<Arguments> loginArguments(config::Arena& arena, const config::Command& command) {
  if (const auto* shell = std::get_if<config::Command::Shell>(&command.value)) {
    // "exec -l" starts the command with "-" before its name: a login shell.
    const std::span<char> line = TRY(arena.allocArray<char>(exec_prefix.size() + shell->command.size()));
    // For "top" the line is "exec -l top", 8 + 3 bytes. It has no zero of its own; copiesOf makes
    // the copy that the vector holds.
    exec_prefix.copy(line.data(), exec_prefix.size());
    shell->command.copy(line.data() + exec_prefix.size(), shell->command.size());
    // The outer bash reads no start-up files, since it only replaces itself with the command.
    const std::string_view texts[] = {"/bin/bash", "--noprofile", "--norc", "-c", {line.data(), line.size()}};
    return copiesOf(arena, texts);
  }
  return copiesOf(arena, std::get<config::Command::Direct>(command.value).args.items());
}

Result<Arguments> plainArguments(config::Arena& arena, const config::Command& command) {
  if (const auto* shell = std::get_if<config::Command::Shell>(&command.value)) {
    const std::string_view texts[] = {"/bin/sh", "-c", shell->command};
    return copiesOf(arena, texts);
  }
  return copiesOf(arena, std::get<config::Command::Direct>(command.value).args.items());
}

// Whether the user has an account name; the reason is logged when not.
bool hasAccountName(config::Arena& arena, const platform::Environment& environment) {
  // An unreadable entry and one without a name both lead to the plain form; neither stops the
  // child from starting.
  const Result<passwd::Entry> entry = passwd::get(arena, environment);
  if (!entry) {
    log(Level::warning, "io_exec", "failed to read passwd, not using a login shell err={}", entry.error());
    return false;
  }
  if (!entry->name) {
    log(Level::warning, "io_exec", "failed to get username, not using a login shell");
    return false;
  }
  return true;
}

}  // namespace

Result<Arguments> childArguments(config::Arena& arena, const config::Command& command,
                                 const platform::Environment& environment) noexcept {
  const Result<Arguments> args = hasAccountName(arena, environment) ? loginArguments(arena, command)
                                                                    : plainArguments(arena, command);
  if (args) return args;
  log(Level::warning, "io_exec", "failed to allocate space for command args, falling back to basic shell");
  Arguments basic;
  // The literal is zero-terminated and lives as long as the program, so it needs no copy, and only
  // the array's slot can fail.
  TRY(basic.append(arena, "/bin/sh"));
  return basic;
}

}  // namespace nimbrel::termio
