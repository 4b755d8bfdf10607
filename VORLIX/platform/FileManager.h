#pragma once

// The desktop's file manager: shows files and folders selected in its
// windows. The interface installs the desktop's; until then nothing offers
// it. Main thread.

#include <string>
#include <vector>

namespace vorlix {

class FileManager {
 public:
  virtual ~FileManager() = default;

  // Shows every item ("file://" URIs) in one request; false when no file
  // manager offers to.
  virtual bool showItems(const std::vector<std::string>& uris) = 0;

  // The installed one; until one is, one that always answers false.
  static FileManager& shared();
  // Replaces it; none puts the answerless one back. The caller keeps it
  // alive while installed.
  static void install(FileManager* manager);
};

}  // namespace vorlix
