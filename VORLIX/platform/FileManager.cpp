/*
 * Keeps the pointer to the installed file manager and falls back to one that refuses every
 * request, so callers need no null check.
 */
#include "platform/FileManager.h"

namespace vorlix {
namespace {

class NoFileManager final : public FileManager {
 public:
  bool showItems(const std::vector<std::string>& /*uris*/) override { return false; }
};

FileManager* installed_manager = nullptr;

}  // namespace

FileManager& FileManager::shared() {
  static NoFileManager none;
  return installed_manager != nullptr ? *installed_manager : none;
}

void FileManager::install(FileManager* manager) { installed_manager = manager; }

}  // namespace vorlix
