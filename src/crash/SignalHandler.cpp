/*
 * Writes a crash report from inside a signal handler, where allocating and most library calls are
 * ruled out. installHandlers therefore does the costly work ahead: it fills `prepared` with the
 * path, ids, tags, system and modules as ready JSON, then swaps the signal actions. On a crash,
 * onCrash joins those pieces with what is known only then (time, signal, thread, grid, frames),
 * writes the envelope with plain system calls, puts the replaced action back and lets the signal
 * strike again. Preparation has to be complete before the first handler is installed, since the
 * handler reads `prepared` without a lock.
 */
#include "crash/SignalHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/utsname.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iterator>

#include "crash/Dimensions.h"
#include "crash/FixedText.h"
#include "crash/Modules.h"
#include "crash/ThreadContext.h"
#include "crash/Uuid.h"

namespace nimbrel::crash {

namespace {

constexpr std::size_t signal_count = std::size(crash_signals);

struct SignalName {
  int number;
  std::string_view name;
  std::string_view description;
};

// In the order of crash_signals, because signalIndex searches that list and its result is used
// here: SIGILL is at 2 in both. A signal added to one must be added at the same place in the
// other.
constexpr std::array<SignalName, signal_count> signal_names = {{
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
    {SIGBUS, "SIGBUS", "Bus error"},
    {SIGILL, "SIGILL", "Illegal instruction"},
    {SIGFPE, "SIGFPE", "Floating-point exception"},
    {SIGABRT, "SIGABRT", "Aborted"},
    {SIGTRAP, "SIGTRAP", "Trace/breakpoint trap"},
    {SIGSYS, "SIGSYS", "Bad system call"},
}};

// Gives signal_count for a signal not in the list, which is past the end of the arrays it indexes.
// onCrash is installed for listed signals only, so its callers stay in range.
std::size_t signalIndex(int number) noexcept {
  std::size_t i = 0;
  while (i < signal_count && crash_signals[i] != number) ++i;
  return i;
}

// A piece of the event written once before any crash.
template <std::size_t capacity>
struct Fragment {
  std::array<char, capacity> bytes{};
  std::size_t size = 0;

  // Starts over at the beginning of `bytes`. The writer keeps its own length, so what it wrote
  // becomes visible through `view` only once `keep` has been called.
  FixedText text() noexcept { return FixedText(bytes); }
  void keep(const FixedText& text) noexcept { size = text.view().size(); }
  std::string_view view() const noexcept { return {bytes.data(), size}; }
};

// Filled by installHandlers before any handler is installed; from then on
// only read, by the handler.
struct Prepared {
  std::array<char, PATH_MAX> path{};  // zero-terminated
  // Exactly the 32 hex digits of a UUID without its dashes.
  Fragment<32> event_id;
  Fragment<512> release;
  Fragment<2048> tags;
  Fragment<1024> os;
  Fragment<48 * 1024> modules;
  std::array<struct sigaction, signal_count> replaced{};
};

Prepared prepared;
// The event is formatted here; its size bounds the frames and fragments above.
std::array<char, 64 * 1024> event_buffer;
// A frame takes at most 42 bytes: 21 before the address, 18 for "0x" and 16 digits, 3 after. So 64
// frames need 2688, while full fragments (52768 bytes) leave 12768 of the event's 65536 for them
// and the fixed text.
constexpr std::size_t max_frames = 64;

std::atomic<bool> installed{false};
// Lets the first crashing thread write; any other waits for the end.
std::atomic<bool> writing{false};

std::uintptr_t instructionPointer(const ucontext_t& context) noexcept {
#if defined(__x86_64__)
  return std::uintptr_t(context.uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return std::uintptr_t(context.uc_mcontext.pc);
#else
  (void)context;
  // On other processors the report's one frame has the address 0x0.
  return 0;
#endif
}

std::uintptr_t stackPointer(const ucontext_t& context) noexcept {
#if defined(__x86_64__)
  return std::uintptr_t(context.uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
  return std::uintptr_t(context.uc_mcontext.sp);
#else
  (void)context;
  return 0;
#endif
}

// A fault right beside the stack pointer is a stack overflow: unwinding that
// stack could fault again, so only the instruction pointer is reported.
bool overflowedStack(int number, const siginfo_t& info, const ucontext_t& context) noexcept {
  if (number != SIGSEGV && number != SIGBUS) return false;
  const auto address = reinterpret_cast<std::uintptr_t>(info.si_addr);
  const std::uintptr_t sp = stackPointer(context);
  constexpr std::uintptr_t near = 64 * 1024;
  // Written as sums so that no unsigned difference drops below zero. With the stack pointer at
  // 0x7ffd0000, a fault at 0x7ffcfff8 is 8 bytes off and counts as an overflow; a write to address
  // 0 is far away and is unwound as usual.
  return address + near >= sp && address <= sp + near;
}

// The frames, oldest first, ending with the interrupted instruction. The
// unwinder's frames up to the interrupted one are the handler's own.
void appendFrames(FixedText& text, int number, const siginfo_t& info, const ucontext_t& context) noexcept {
  const std::uintptr_t ip = instructionPointer(context);
  std::array<void*, max_frames> frames{};
  const int count = overflowedStack(number, info, context) ? 0 : ::backtrace(frames.data(), int(frames.size()));
  // If backtrace gives handler, trampoline, ip, A, B, then ip is at 2 and the callers start at 3;
  // the output is B, A, ip. When ip is not found, the loop below has nothing to write and ip
  // stands alone.
  int first_caller = count;  // none is known unless the interrupted frame is found
  for (int i = 0; i < count; ++i) {
    if (reinterpret_cast<std::uintptr_t>(frames[std::size_t(i)]) == ip) {
      first_caller = i + 1;
      break;
    }
  }
  text.append("[");
  for (int i = count - 1; i >= first_caller; --i) {
    text.append(R"({"instruction_addr":")").hex(reinterpret_cast<std::uintptr_t>(frames[std::size_t(i)])).append("\"},");
  }
  text.append(R"({"instruction_addr":")").hex(ip).append("\"}]");
}

void appendTimestamp(FixedText& text) noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const auto millis = std::uint64_t(now.tv_nsec / 1'000'000);
  text.decimal(std::uint64_t(now.tv_sec)).append(".");
  // `decimal` writes no leading zeros, so they are added here: 7 ms becomes .007 and 45 ms .045.
  // Without them 7 ms would read as .7, which is 700 ms.
  text.append(millis < 100 ? "0" : "").append(millis < 10 ? "0" : "").decimal(millis);
}

void appendDimensions(FixedText& text, const SizeSource& source) noexcept {
  // Opens the object before the first member and separates the later ones.
  char separator = '{';
  for (const Dimension& dimension : dimensionsOf(source.load())) {
    text.append(std::string_view(&separator, 1)).jsonString(dimension.name).append(":").signedDecimal(dimension.value);
    separator = ',';
  }
  text.append("}");
}

void appendEvent(FixedText& text, int number, const siginfo_t& info, const ucontext_t& context) noexcept {
  const SignalName& signal = signal_names[signalIndex(number)];
  // The handler runs on the thread that took the signal, so this is the context of that thread.
  const ThreadContext& thread = threadContext();
  text.append(R"({"event_id":")").append(prepared.event_id.view()).append(R"(","timestamp":)");
  appendTimestamp(text);
  text.append(R"(,"platform":"native","level":"fatal","release":)").append(prepared.release.view());
  text.append(R"(,"tags":{)").append(prepared.tags.view());
  // Begins with a comma, so the prepared tags must hold at least one member for the JSON to stay
  // valid.
  if (thread.present) text.append(R"(,"thread-type":)").jsonString(threadTypeName(thread.type));
  text.append(R"(},"contexts":{"os":)").append(prepared.os.view());
  if (thread.present && thread.size != nullptr) {
    text.append(R"(,"Dimensions":)");
    appendDimensions(text, *thread.size);
  }
  text.append(R"(},"exception":{"values":[{"type":")").append(signal.name);
  text.append(R"(","value":")").append(signal.description);
  text.append(R"(","mechanism":{"type":"signalhandler","synthetic":true,"handled":false,"meta":{"signal":{"number":)");
  text.decimal(std::uint64_t(number)).append(R"(,"code":)").signedDecimal(info.si_code);
  text.append(R"(,"name":")").append(signal.name).append(R"("}}},"stacktrace":{"frames":)");
  appendFrames(text, number, info, context);
  text.append(R"(}}]},"debug_meta":{"images":)").append(prepared.modules.view()).append("}}");
}

void writeAll(int descriptor, std::string_view bytes) noexcept {
  // A write may take only part of the bytes, so the rest is tried again, as is a call interrupted
  // by a signal. Any other failure gives up and leaves the file short.
  while (!bytes.empty()) {
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes.remove_prefix(std::size_t(count));
  }
}

void writeEnvelope(int number, const siginfo_t& info, const ucontext_t& context) noexcept {
  // The text is in static storage because the handler may be on a small alternate stack; `writing`
  // keeps a second thread from using it.
  FixedText event(event_buffer);
  // Formatted before the head, which has to state the event's length in bytes.
  appendEvent(event, number, info, context);
  std::array<char, 128> head_buffer;
  FixedText head(head_buffer);
  head.append(R"({"event_id":")").append(prepared.event_id.view()).append("\"}\n");
  head.append(R"({"type":"event","length":)").decimal(event.view().size()).append("}\n");
  // O_EXCL refuses a file that already exists instead of overwriting it. If opening fails, the
  // crash goes unrecorded but the signal still takes its course.
  const int descriptor = ::open(prepared.path.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return;
  writeAll(descriptor, head.view());
  writeAll(descriptor, event.view());
  writeAll(descriptor, "\n");
  ::close(descriptor);
}

// A fault of the instruction itself happens again when the handler returns,
// now under the replaced action; any other signal is raised again.
bool repeatsOnReturn(int number, const siginfo_t& info) noexcept {
  const bool fault = number == SIGSEGV || number == SIGBUS || number == SIGILL || number == SIGFPE;
  // The kernel reports its own faults with a code above zero. A SIGSEGV sent with kill() has
  // SI_USER, which is 0: no instruction would fault again, so returning alone would let the
  // process run on.
  return fault && info.si_code > 0;
}

void onCrash(int number, siginfo_t* info, void* context) noexcept {
  const int saved_errno = errno;
  // Never cleared, so a process writes at most one envelope.
  if (writing.exchange(true, std::memory_order_acquire)) {
    for (;;) ::pause();
  }
  writeEnvelope(number, *info, *static_cast<const ucontext_t*>(context));
  ::sigaction(number, &prepared.replaced[signalIndex(number)], nullptr);
  errno = saved_errno;
  // The signal is blocked while its handler runs, so the raised one stays pending and is delivered
  // under the replaced action once this returns.
  if (!repeatsOnReturn(number, *info)) ::raise(number);
}

void prepareOs(decltype(Prepared::os)& fragment) noexcept {
  utsname system{};
  FixedText text = fragment.text();
  if (::uname(&system) == 0) {
    text.append(R"({"name":)").jsonString(system.sysname).append(R"(,"version":)").jsonString(system.release);
    text.append(R"(,"kernel_version":)").jsonString(system.version).append("}");
  } else {
    // Keeps the fragment a complete JSON object, since the event inserts it unchecked.
    text.append(R"({"name":"Linux"})");
  }
  fragment.keep(text);
}

}  // namespace

Result<void> installHandlers(std::string_view pending_folder, const EventFacts& facts) noexcept {
  if (installed.load(std::memory_order_acquire)) return {};
  const UuidText uuid = newUuid();
  // The writer is given all but the last byte, which stays zero, so even the longest path that
  // fits is terminated for open().
  FixedText path(std::span(prepared.path).first(prepared.path.size() - 1));
  path.append(pending_folder).append("/").append(std::string_view(uuid.data(), uuid.size())).append(".envelope");
  if (path.cutOff()) return fail(Error::NameTooLong);

  FixedText id = prepared.event_id.text();
  for (const char c : uuid) {
    // The file name keeps the UUID's dashes; the event id goes without them.
    if (c != '-') id.append(std::string_view(&c, 1));
  }
  prepared.event_id.keep(id);
  FixedText release = prepared.release.text();
  prepared.release.keep(release.jsonString(facts.release));
  FixedText tags = prepared.tags.text();
  prepared.tags.keep(tags.append(facts.tags));
  prepareOs(prepared.os);
  FixedText modules = prepared.modules.text();
  // A snapshot: a library loaded after this point is not in the report's list.
  appendModules(modules);
  prepared.modules.keep(modules);

  // The unwinder is loaded on first use, which allocates: never in the handler.
  std::array<void*, 4> frames{};
  ::backtrace(frames.data(), int(frames.size()));

  installed.store(true, std::memory_order_release);
  struct sigaction action{};
  action.sa_sigaction = onCrash;
  // SA_ONSTACK moves the handler to the thread's alternate stack if it has one; after a stack
  // overflow there is no room left on the normal one.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // Saves each old action at the index signalIndex finds again in onCrash.
  for (std::size_t i = 0; i < signal_count; ++i) ::sigaction(crash_signals[i], &action, &prepared.replaced[i]);
  return {};
}

void uninstallHandlers() noexcept {
  // Without an installation `replaced` is still zero-filled, and restoring it would reset the
  // process's actions to the default. The exchange also makes a second call do nothing.
  if (!installed.exchange(false, std::memory_order_acq_rel)) return;
  for (std::size_t i = 0; i < signal_count; ++i) ::sigaction(crash_signals[i], &prepared.replaced[i], nullptr);
}

}  // namespace nimbrel::crash
