#include "embed/Strings.h"

#include <algorithm>

#include "embed/Guard.h"
#include "platform/log/ErrorMessages.h"
#include "startup/GlobalState.h"

namespace nimbrel::embed {

Result<nimbrel_string_s> terminatedString(std::string_view text) noexcept {
  const std::span<char> bytes = TRY(startup::globalState().allocator->allocArray<char>(text.size() + 1));
  std::ranges::copy(text, bytes.begin());
  bytes.back() = '\0';
  return nimbrel_string_s{.ptr = bytes.data(), .len = text.size(), .sentinel = true};
}

}  // namespace nimbrel::embed

using namespace nimbrel;

// A terminated string is len + 1 bytes, a plain one len bytes, an empty
// plain one no allocation at all.
extern "C" void nimbrel_string_free(nimbrel_string_s string) noexcept {
  embed::guarded([](Error error) { error_log::entryPointFailed("nimbrel_string_free", error); },
                 [&] {
                   if (string.ptr == nullptr) return;
                   const std::size_t size = string.sentinel ? string.len + 1 : string.len;
                   if (size == 0) return;
                   startup::globalState().allocator->free(const_cast<char*>(string.ptr), size, 1);
                 });
}
