#pragma once

// A service that a later part of the application, or a test, installs in
// place of its stand-in: `shared()` gives the installed one, else one
// default-made `Service`, whose own members are the stand-in's. The caller
// keeps an installed service alive while it is installed; `install(nullptr)`
// puts the stand-in back.

#include <atomic>

namespace vorlix {

template <class Service>
class InstalledSlot {
 public:
  static Service& shared() {
    if (Service* const service = slot().load(std::memory_order_acquire)) return *service;
    static Service standIn;
    return standIn;
  }
  static void install(Service* service) { slot().store(service, std::memory_order_release); }

 private:
  static std::atomic<Service*>& slot() {
    static std::atomic<Service*> installed{nullptr};
    return installed;
  }
};

}  // namespace vorlix
