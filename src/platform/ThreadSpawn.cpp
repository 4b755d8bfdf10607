/*
 * Starts threads with the header's fixed stack and guard sizes, and names the calling thread.
 */
#include "platform/ThreadSpawn.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace nimbrel::platform {

Result<pthread_t> spawnThread(void* (*entry)(void*), void* argument) noexcept {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return fail(Error::SystemResources);
  // Remains the answer when either size is refused, so that path also reaches the destroy below.
  Result<pthread_t> created = fail(Error::SystemResources);
  if (pthread_attr_setstacksize(&attributes, thread_stack_size) == 0 &&
      pthread_attr_setguardsize(&attributes, thread_guard_size) == 0) {
    pthread_t thread;
    const int result = pthread_create(&thread, &attributes, entry, argument);
    if (result == 0) {
      created = thread;
    } else {
      created = fail(result == EAGAIN ? Error::SystemResources : Error::Unexpected);
    }
  }
  pthread_attr_destroy(&attributes);
  return created;
}

void nameThread(const char* name) noexcept {
  // The kernel refuses a longer name outright rather than cutting it.
  std::array<char, 16> cut{};
  // Copies at most 15 bytes into a zeroed array, so the last byte stays NUL: "frame_completion"
  // becomes "frame_completio".
  std::strncpy(cut.data(), name, cut.size() - 1);
  pthread_setname_np(pthread_self(), cut.data());
}

}  // namespace nimbrel::platform
