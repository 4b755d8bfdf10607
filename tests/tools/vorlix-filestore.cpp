// vorlix-filestore: files encrypted under keys in the user's keyring, for
// tests and reviewers.
//
//   vorlix-filestore save FILE NAME   standard input saved encrypted under the key NAME
//   vorlix-filestore load FILE NAME   the decrypted bytes to standard output
//
// A failure prints its description to standard error and exits 1; a bad
// command line exits 2.

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/FileDescriptor.h"
#include "platform/EncryptedFileStore.h"

namespace {

int badUsage() {
  std::fputs("usage: vorlix-filestore save FILE NAME | load FILE NAME\n", stderr);
  return 2;
}

int fail(const vorlix::EncryptedStoreFailure& failure) {
  std::fprintf(stderr, "%s\n", vorlix::description(failure).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return badUsage();
  const std::string_view command = argv[1];
  const vorlix::EncryptedFileStore& store = vorlix::EncryptedFileStore::process();
  if (command == "save") {
    const std::optional<std::string> plaintext = vorlix::readAll(STDIN_FILENO);
    if (!plaintext) return 2;
    const auto saved = store.save(*plaintext, argv[2], argv[3]);
    return saved ? 0 : fail(saved.error());
  }
  if (command == "load") {
    const auto loaded = store.load(argv[2], argv[3]);
    if (!loaded) return fail(loaded.error());
    return vorlix::writeAll(STDOUT_FILENO, *loaded) ? 0 : 1;
  }
  return badUsage();
}
