#pragma once

// What the core holds of one surface on the application's side: the
// userdata of the surface and of its host record. It outlives the core
// surface, and points at the surface's view model only while that lives,
// so that a callback or a frame arriving after the model went finds none.
// Main thread, except the post the core calls from any thread.

#include <nimbrel/nimbrel.h>

#include <memory>

#include "base/MainQueue.h"

namespace vorlix {

class SurfaceViewModel;

class SurfaceHost {
 public:
  explicit SurfaceHost(MainQueue& queue);
  SurfaceHost(const SurfaceHost&) = delete;
  SurfaceHost& operator=(const SurfaceHost&) = delete;
  ~SurfaceHost();

  // The host found as a surface's userdata.
  static SurfaceHost& fromUserdata(void* userdata) { return *static_cast<SurfaceHost*>(userdata); }

  SurfaceViewModel* model() const { return model_; }
  void attach(SurfaceViewModel* model) { model_ = model; }

  // Sets the record's platform and userdata as the process's renderer
  // wants them; the host records live in this object.
  void fill(nimbrel_surface_config_s& config);

  MainQueue& queue() const { return queue_; }

 private:
  MainQueue& queue_;
  SurfaceViewModel* model_ = nullptr;
  // The host records a surface is made with.
  struct Records;
  std::unique_ptr<Records> records_;
};

}  // namespace vorlix
