/*
 * Names the in-flight exception by rethrowing it into two handlers, the narrower one first.
 */
#include "embed/Guard.h"

#include <exception>
#include <new>

namespace nimbrel::embed {

Error currentExceptionError() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
  } catch (...) {
    return Error::Unexpected;
  }
}

}  // namespace nimbrel::embed
