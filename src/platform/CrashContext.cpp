/*
 * Keeps one context per thread, which a scope fills in its constructor and resets to empty in its
 * destructor.
 */
#include "platform/CrashContext.h"

namespace nimbrel::platform {

namespace {

// Per thread, so a scope must end on the thread that began it.
thread_local CrashContext context;

}  // namespace

const CrashContext& crashContext() noexcept { return context; }

CrashContextScope::CrashContextScope(const void* surface) noexcept { context.surface = surface; }

CrashContextScope::~CrashContextScope() { context = {}; }

}  // namespace nimbrel::platform
