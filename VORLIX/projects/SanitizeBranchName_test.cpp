#include "projects/SanitizeBranchName.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(SanitizeBranchName, KeepsLettersNumbersAndFolderSafePunctuationOfAnyScript) {
  const struct {
    const char* branch;
    const char* folder;
  } cases[] = {
      {"feature/login page", "feature-login-page"},
      {"--x--", "x"},
      {"a:b", "ab"},
      {"fix/login 12", "fix-login-12"},
      {"###", "worktree"},
      {"   ", "worktree"},
      {"", "worktree"},
      {"..._-", "worktree"},
      // Runs of "-" stay; inner "_" and "." stay.
      {"a//b  c", "a--b--c"},
      {"v1.2_rc", "v1.2_rc"},
      // Surrounding white space goes before the walk; inner tabs are dropped.
      {"\n release\tnotes \n", "releasenotes"},
      {"café/ünïcode", "café-ünïcode"},
      {"добавить-вход", "добавить-вход"},
      // Arabic-Indic digits are numbers; an emoji and a tilde are not.
      {"fix-٣ 🚀~", "fix-٣"},
      // A combining mark is dropped, its base letter kept.
      {"e\xCC\x81te", "ete"},
      // Bytes that are no UTF-8 are dropped.
      {"ab\xFF" "cd", "abcd"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.branch);
    EXPECT_EQ(sanitizeBranchName(test.branch), test.folder);
  }
}

TEST(SanitizeBranchName, GivesANameGitCanCheckOutAsAFolder) {
  // Whatever comes in, the folder name is one path component that neither
  // hides itself nor reads as an option.
  const char* branches[] = {"../../etc", "/abs/path", "-rf", ".hidden", "a/../b"};
  for (const char* branch : branches) {
    SCOPED_TRACE(branch);
    const std::string folder = sanitizeBranchName(branch);
    EXPECT_EQ(folder.find('/'), std::string::npos);
    EXPECT_NE(folder.front(), '.');
    EXPECT_NE(folder.front(), '-');
    EXPECT_NE(folder, "..");
  }
}

}  // namespace
}  // namespace vorlix
