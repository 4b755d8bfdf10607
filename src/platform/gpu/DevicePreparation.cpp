/*
 * Starts one background thread that finds the chosen device and initialises its EGL display,
 * dropping the result either way. A function-local static makes the first call the one that starts
 * it.
 */
#include "platform/gpu/DevicePreparation.h"

#include <pthread.h>

#include <optional>

#include "base/Allocator.h"
#include "platform/ThreadSpawn.h"
#include "platform/gpu/DeviceChoice.h"

namespace nimbrel::platform::gpu {
namespace {

void* prepare(void*) noexcept {
  nameThread("gpu-prepare");
  if (const Result<EGLDeviceEXT> device = chosenDevice(heapAllocator())) {
    static_cast<void>(EglContext::openDeviceDisplay(*device));
  }
  return nullptr;
}

// The driver's own statics must not go while it is still loading.
struct Preparation {
  Preparation() noexcept {
    if (const Result<pthread_t> spawned = spawnThread(&prepare, nullptr)) thread = *spawned;
  }
  ~Preparation() {
    // The optional stays empty when the spawn failed, leaving nothing to join.
    if (thread) pthread_join(*thread, nullptr);
  }
  std::optional<pthread_t> thread;
};

}  // namespace

void prepareChosenDevice() noexcept { static const Preparation preparation; }

}  // namespace nimbrel::platform::gpu
