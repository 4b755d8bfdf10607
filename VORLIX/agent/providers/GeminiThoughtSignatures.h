#pragma once

// The thought signature Gemini attaches to each function call, kept by call
// id so that the call goes back with it on the next request. One map for
// the process, never saved, bounded by evicting the oldest id. Any thread.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vorlix {

class GeminiThoughtSignatures {
 public:
  static constexpr std::size_t kCapacity = 512;

  static GeminiThoughtSignatures& shared();

  explicit GeminiThoughtSignatures(std::size_t capacity = kCapacity) : capacity_(capacity) {}
  GeminiThoughtSignatures(const GeminiThoughtSignatures&) = delete;
  GeminiThoughtSignatures& operator=(const GeminiThoughtSignatures&) = delete;

  // A known id keeps its place in the eviction order.
  void store(std::string signature, const std::string& id);
  std::optional<std::string> lookup(const std::string& id) const;

 private:
  const std::size_t capacity_;
  mutable std::mutex lock_;
  std::unordered_map<std::string, std::string> byId_;
  // The ids, oldest first.
  std::deque<std::string> order_;
};

}  // namespace vorlix
