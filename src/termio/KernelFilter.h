#pragma once

// Takes the lines some kernels write straight onto every terminal, the
// network file system's "nfs server ... not responding" and "... is alive
// again", out of a child's output and hands them to a log instead, so that
// they do not land in the middle of what the program draws. A line split
// across reads is still recognised: a piece that may start such a line is
// held back until the next read shows what it is.
//
// Linux writes no such lines to pseudo-terminals, so there the filter could
// only remove program output; the io side does not use it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nimbrel::termio {

class KernelFilter {
 public:
  static constexpr std::string_view marker = "nfs server ";
  static constexpr std::array<std::string_view, 2> endings = {" not responding", " is alive again"};
  // A held piece and the next chunk are joined in a buffer of this size;
  // more bypasses the filter.
  static constexpr std::size_t max_combined = 17408;
  // The longest unfinished broadcast line held back.
  static constexpr std::size_t max_held = 1024;

  class Sink {
   public:
    // Output that stays, in order.
    virtual void feed(std::span<const std::uint8_t> bytes) noexcept = 0;
    // A removed line, from the marker to its end, without CR and LF.
    virtual void broadcast(std::string_view line) noexcept = 0;

   protected:
    ~Sink() = default;
  };

  // Filters one chunk of output.
  void process(std::span<const std::uint8_t> chunk, Sink& sink) noexcept;

 private:
  using Bytes = std::span<const std::uint8_t>;

  void scan(Bytes buffer, Sink& sink) noexcept;
  // Feeds the buffer from `from` on, holding back a last piece that may
  // start a broadcast line.
  void holdTail(Bytes buffer, std::size_t from, Sink& sink) noexcept;
  void feed(Bytes bytes, Sink& sink) noexcept;
  void hold(Bytes bytes) noexcept;

  std::array<std::uint8_t, max_held> held_;
  std::size_t held_length_ = 0;
  // The last byte fed; none before the first.
  std::optional<std::uint8_t> previous_;
};

}  // namespace nimbrel::termio
