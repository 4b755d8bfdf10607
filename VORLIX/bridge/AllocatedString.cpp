/*
 * Move assignment frees the string it replaces and leaves the source empty.
 */
#include "bridge/AllocatedString.h"

#include <utility>

namespace vorlix {

AllocatedString& AllocatedString::operator=(AllocatedString&& other) noexcept {
  if (this != &other) {
    // The inner exchange empties `other`, the outer one stores its string here and yields the old
    // one to free.
    nimbrel_string_free(std::exchange(string_, std::exchange(other.string_, {})));
  }
  return *this;
}

}  // namespace vorlix
