#pragma once

// Passes bytes on to the output and, when a point map is kept, records the
// current point once per byte. Every failure, of the output or of the map's
// growth, is WriteFailed.

#include <cstddef>
#include <string_view>

#include "base/Writer.h"

namespace nimbrel::terminal::formatter {

template <class Map, class Point>
class MappedWriter final : public input::Writer {
 public:
  MappedWriter(input::Writer& out, Map* map) noexcept : out_(out), map_(map) {}

  // The point the following bytes get.
  void at(const Point& point) noexcept { point_ = point; }
  // The following bytes repeat the last entry of the map, or get `otherwise` when it is empty.
  void atLast(const Point& otherwise) noexcept { point_ = last(otherwise); }
  // The map's last entry, or `otherwise` when there is none.
  Point last(const Point& otherwise) const noexcept {
    return map_ != nullptr && !map_->empty() ? map_->back() : otherwise;
  }
  bool mapping() const noexcept { return map_ != nullptr; }

  Result<void> write(std::string_view bytes) noexcept override {
    if (!out_.write(bytes)) return fail(Error::WriteFailed);
    if (map_ != nullptr && !map_->append(point_, bytes.size())) return fail(Error::WriteFailed);
    return {};
  }

 private:
  input::Writer& out_;
  Map* map_;
  Point point_{};
};

}  // namespace nimbrel::terminal::formatter
