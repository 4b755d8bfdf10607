/*
 * Carries a surface's output from the core's callback to its subscribers. The first subscription
 * installs `deliver` with the surface's Entry as context; `deliver` copies the chunk and queues it
 * with the handlers listed at that moment; the last release, or surfaceWillFree, removes the
 * callback. The installer is called with no lock held: `deliver` takes the entry's lock while the
 * core has the surface locked, so holding that lock into the core could leave each side waiting
 * for the other.
 */
#include "bridge/PaneOutputTap.h"

#include <utility>
#include <vector>

#include "base/MainThread.h"
#include "base/SerialQueue.h"

namespace vorlix {

// The core's context for the surface's callback; it lives while the tap
// lists it, so the core never holds a reference of its own.
struct PaneOutputTap::Entry {
  struct Reader {
    UUID id;
    // Shared with the queued chunks, so a handler outlives its release until those were delivered.
    std::shared_ptr<const Handler> handler;
  };

  Entry(PaneOutputTap& tap, nimbrel_surface_t surface) : tap(tap), surface(surface) {}

  PaneOutputTap& tap;
  const nimbrel_surface_t surface;
  // Guards `readers` and `installed`.
  std::mutex lock;
  std::vector<Reader> readers;
  bool installed = false;
};

PaneOutputTap& PaneOutputTap::shared() {
  static PaneOutputTap* const tap = new PaneOutputTap(nimbrel_surface_set_output_tap);
  return *tap;
}

PaneOutputTap::PaneOutputTap(Installer installer) : install_(std::move(installer)) {}

PaneOutputTap::~PaneOutputTap() {
  for (const auto& [surface, entry] : entries_) {
    if (entry->installed) install_(surface, nullptr, nullptr);
  }
}

PaneOutputTap::Subscription PaneOutputTap::subscribe(nimbrel_surface_t surface, Handler handler) {
  assertMainThread("PaneOutputTap::subscribe");
  std::shared_ptr<Entry> entry;
  {
    const std::lock_guard guard(lock_);
    std::shared_ptr<Entry>& listed = entries_[surface];
    if (!listed) listed = std::make_shared<Entry>(*this, surface);
    entry = listed;
  }
  const UUID id;
  bool wasInstalled = false;
  {
    const std::lock_guard guard(entry->lock);
    // Listed before the callback is installed, so that the first chunk already finds its reader.
    entry->readers.push_back({id, std::make_shared<const Handler>(std::move(handler))});
    // Gives the previous value: the first subscriber sees false and installs, a second sees true
    // and does not.
    wasInstalled = std::exchange(entry->installed, true);
  }
  if (!wasInstalled) install_(surface, entry.get(), &PaneOutputTap::deliver);
  return Subscription(entry, id);
}

PaneOutputTap::Subscription& PaneOutputTap::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // The old subscription has to end first, or its reader would stay listed with nobody left to
    // remove it.
    release();
    entry_ = std::move(other.entry_);
    id_ = other.id_;
  }
  return *this;
}

void PaneOutputTap::Subscription::release() {
  // Emptying the member makes a second release, or the destructor after one, do nothing. With no
  // entry left it returns before the thread check.
  const std::shared_ptr<Entry> entry = std::exchange(entry_, {}).lock();
  if (!entry) return;
  assertMainThread("PaneOutputTap::Subscription::release");
  bool last = false;
  {
    const std::lock_guard guard(entry->lock);
    std::erase_if(entry->readers, [this](const Entry::Reader& reader) { return reader.id == id_; });
    // The flag is cleared only when no reader is left. The entry stays listed, and a later
    // subscriber installs the callback again.
    last = entry->readers.empty() && std::exchange(entry->installed, false);
  }
  if (last) entry->tap.install_(entry->surface, nullptr, nullptr);
}

void PaneOutputTap::surfaceWillFree(nimbrel_surface_t surface) {
  assertMainThread("PaneOutputTap::surfaceWillFree");
  std::shared_ptr<Entry> entry;
  {
    const std::lock_guard guard(lock_);
    auto listed = entries_.extract(surface);
    if (listed.empty()) return;
    // Holds the entry until the callback is removed below, as the core still has its bare address.
    entry = std::move(listed.mapped());
  }
  bool wasInstalled = false;
  {
    const std::lock_guard guard(entry->lock);
    wasInstalled = std::exchange(entry->installed, false);
  }
  // Once the removal returns the core calls nothing with the entry, which
  // goes with its handlers; later releases find no entry.
  if (wasInstalled) install_(surface, nullptr, nullptr);
}

void PaneOutputTap::waitForDeliveries() { deliveries().sync(); }

SerialQueue& PaneOutputTap::deliveries() {
  // The first use may come from the core's thread or the main one, so the making is guarded.
  std::call_once(deliveries_made_,
                 [this] { deliveries_ = std::make_unique<SerialQueue>("com.densworthy.vorlix.pane-output-tap"); });
  return *deliveries_;
}

// The core's thread, with the surface locked: no handler runs here and
// nothing waits, and nothing calls into the surface.
void PaneOutputTap::deliver(void* context, const std::uint8_t* bytes, std::size_t count) {
  if (context == nullptr || bytes == nullptr || count == 0) return;
  Entry& entry = *static_cast<Entry*>(context);
  std::vector<std::shared_ptr<const Handler>> handlers;
  {
    const std::lock_guard guard(entry.lock);
    handlers.reserve(entry.readers.size());
    for (const Entry::Reader& reader : entry.readers) handlers.push_back(reader.handler);
  }
  if (handlers.empty()) return;
  // The handlers run after this call has returned, so they need bytes of their own; one copy
  // serves them all.
  auto chunk = std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + count);
  entry.tap.deliveries().async([handlers = std::move(handlers), chunk = std::move(chunk)] {
    for (const std::shared_ptr<const Handler>& handler : handlers) (*handler)(*chunk);
  });
}

}  // namespace vorlix
