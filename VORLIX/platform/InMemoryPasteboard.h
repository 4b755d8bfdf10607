#pragma once

// A pasteboard private to the process, for a clipboard the desktop does not
// have: the selection where the platform offers none, and tests.

#include <map>
#include <string>
#include <vector>

#include "platform/Pasteboard.h"

namespace vorlix {

class InMemoryPasteboard final : public Pasteboard {
 public:
  explicit InMemoryPasteboard(std::string name) : name_(std::move(name)) {}

  void clear() override;
  void setString(std::string_view text) override;
  void setData(std::string_view type, std::string_view bytes) override;
  void setEntries(const std::vector<PasteboardEntry>& entries) override;
  std::optional<std::string> string() const override;
  std::vector<std::string> urls() const override;
  std::int64_t changeCount() const override { return change_count_; }

  std::optional<std::string> data(std::string_view type) const override;

  const std::string& name() const { return name_; }
  // The types offered, in the order they were first written since the clear.
  const std::vector<std::string>& types() const { return types_; }

 private:
  std::string name_;
  std::map<std::string, std::string, std::less<>> content_;
  std::vector<std::string> types_;
  std::int64_t change_count_ = 0;
};

}  // namespace vorlix
