#pragma once

// A command line as an argument list and back, without a shell: the quoting
// rules of a POSIX shell and nothing else of its grammar ($, `, globs, #, ;,
// | and redirections are ordinary characters).

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Never fails: an unterminated quote keeps the rest of the text in the last
// word.
std::vector<std::string> splitShellWords(std::string_view text);
// Words of letters, marks and digits of any script and -_.,:/=@+% stay as
// they are; others are single-quoted.
std::string joinShellWords(const std::vector<std::string>& words);
// One word typed into a shell, as an opened file is: unquoted on the same
// terms, else single-quoted with each single quote written '"'"'.
std::string shellQuote(std::string_view word);

}  // namespace vorlix
