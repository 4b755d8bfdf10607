#pragma once

// The file manager of tests: records each request's URIs and answers as the
// test says. While it lives it is the installed one.

#include <string>
#include <vector>

#include "platform/FileManager.h"

namespace vorlix::testing {

class FakeFileManager final : public FileManager {
 public:
  FakeFileManager() { FileManager::install(this); }
  ~FakeFileManager() override { FileManager::install(nullptr); }
  FakeFileManager(const FakeFileManager&) = delete;
  FakeFileManager& operator=(const FakeFileManager&) = delete;

  bool showItems(const std::vector<std::string>& uris) override {
    requests.push_back(uris);
    return offers;
  }

  // False: no file manager offers to show them.
  bool offers = true;
  std::vector<std::vector<std::string>> requests;
};

}  // namespace vorlix::testing
