#include "termio/ShellWord.h"

#include <algorithm>

namespace nimbrel::termio {

namespace {

constexpr bool isPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
}

}  // namespace

Result<void> writeShellWord(input::Writer& out, std::string_view argument) noexcept {
  if (!argument.empty() && std::ranges::all_of(argument, isPlain)) return out.write(argument);
  TRY(out.write("'"));
  for (std::size_t quote; (quote = argument.find('\'')) != std::string_view::npos;) {
    TRY(out.write(argument.substr(0, quote)));
    TRY(out.write("'\\''"));
    argument.remove_prefix(quote + 1);
  }
  TRY(out.write(argument));
  return out.write("'");
}

}  // namespace nimbrel::termio
