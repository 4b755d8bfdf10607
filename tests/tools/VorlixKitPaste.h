#pragma once

// vorlix-kit's clipboard commands, run once the QApplication exists with the
// arguments after the command's name; each returns the exit status.
//
//   paste-text --kind 0|1      what a paste of the core's clipboard of that kind
//                              types, and a newline; exit 1 when there is nothing
//   copy-concealed TEXT SECONDS
//                              copies TEXT as a secret cleared after SECONDS (0:
//                              never), prints "copied", and serves the clipboard
//                              until it is cleared or taken (once the clear had its
//                              turn), SECONDS + 5 at most
//
// Exit 2 for a bad command line.

#include <string>
#include <vector>

namespace vorlix::kit {

int pasteText(const std::vector<std::string>& arguments);
int copyConcealed(const std::vector<std::string>& arguments);

}  // namespace vorlix::kit
