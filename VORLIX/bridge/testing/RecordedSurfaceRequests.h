#pragma once

// Core surface requests that reach no core: each is recorded as one line
// ("split 0", "splitResize 3 10", "binding increase_font_size:1",
// "requestClose", "splitEqualize") with the surface it was for. Installed
// while it lives.

#include <string>
#include <vector>

#include "bridge/CoreSurfaceRequests.h"

namespace vorlix::testing {

class RecordedSurfaceRequests final : public CoreSurfaceRequests {
 public:
  struct Request {
    nimbrel_surface_t surface;
    std::string line;
  };

  RecordedSurfaceRequests() { install(this); }
  ~RecordedSurfaceRequests() override { install(nullptr); }
  RecordedSurfaceRequests(const RecordedSurfaceRequests&) = delete;
  RecordedSurfaceRequests& operator=(const RecordedSurfaceRequests&) = delete;

  void requestClose(nimbrel_surface_t surface) override { record(surface, "requestClose"); }
  void split(nimbrel_surface_t surface, std::int32_t direction) override {
    record(surface, "split " + std::to_string(direction));
  }
  void splitFocus(nimbrel_surface_t surface, std::int32_t direction) override {
    record(surface, "splitFocus " + std::to_string(direction));
  }
  void splitResize(nimbrel_surface_t surface, std::int32_t direction, std::uint16_t amount) override {
    record(surface, "splitResize " + std::to_string(direction) + " " + std::to_string(amount));
  }
  void splitEqualize(nimbrel_surface_t surface) override { record(surface, "splitEqualize"); }
  bool bindingAction(nimbrel_surface_t surface, std::string_view action) override {
    record(surface, "binding " + std::string(action));
    return accepts;
  }

  // The lines alone, in order.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    for (const Request& request : requests) result.push_back(request.line);
    return result;
  }

  std::vector<Request> requests;
  // What every binding action answers.
  bool accepts = true;

 private:
  void record(nimbrel_surface_t surface, std::string line) { requests.push_back({surface, std::move(line)}); }
};

}  // namespace vorlix::testing
