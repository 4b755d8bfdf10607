/*
 * Makes a test's folder under the system's temporary directory and takes it down again, and reads
 * and writes whole files as raw bytes. Failing to make the folder or to write a file is a nonfatal
 * test failure; errors during removal are dropped.
 */
#include "base/testing/TemporaryFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace vorlix::testing {

TemporaryFolder::TemporaryFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "vorlix-test-XXXXXX").string();
  // `mkdtemp` replaces the six X's in `name` itself, so the path is stored after the call.
  if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // Tests make folders without write permission; give it back first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // Links are left out because `permissions` would follow them to a target that could lie
    // outside the folder.
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

}  // namespace vorlix::testing
