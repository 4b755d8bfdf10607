/*
 * Sets up a terminal of known cell and pixel size and drives the real transmit and display
 * functions on it. send and sendChunk build a command with a filled payload and store it, place
 * shows an image already stored, and the two listing methods read the resulting storage back in a
 * fixed order for comparison.
 */
#pragma once

// A terminal for the storage and placement tests, and the commands they send.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/kitty/Graphics.h"
#include "terminal/kitty/TestImages.h"

namespace nimbrel::terminal::kitty::graphics::testing {

// A gray image of `bytes` pixels in one row, so its data is `bytes` long.
inline Transmission grayRow(std::uint32_t bytes, std::uint32_t image_id = 0, std::uint32_t image_number = 0) {
  // Gray takes one byte a pixel, so width alone sets the data's length.
  return {.width = bytes, .height = 1, .image_id = image_id, .image_number = image_number,
          .format = Transmission::Format::gray};
}

// A gray image of width × height pixels.
inline Transmission grayImage(std::uint32_t width, std::uint32_t height, std::uint32_t image_id) {
  return {.width = width, .height = height, .image_id = image_id, .format = Transmission::Format::gray};
}

struct GraphicsTerminal {
  // Creating the terminal has to succeed, as its result is dereferenced at once.
  explicit GraphicsTerminal(Allocator& allocator, std::uint16_t cols = 10, std::uint16_t rows = 20,
                            std::uint64_t scrollback = 0, ImageBudget* budget = nullptr)
      : terminal(*Terminal::init(allocator,
                                 {.cols = cols, .rows = rows, .scrollback_limit = scrollback, .image_budget = budget})) {
    // Cells are 10 × 20 pixels: the default 10 columns and 20 rows make 100 × 400.
    terminal.width_px = cols * 10u;
    terminal.height_px = rows * 20u;
  }

  // Looked up on each call, so it follows whatever screen() returns at that moment.
  ImageStorage& storage() { return terminal.screen().kitty_images; }

  // The payload has one byte a pixel, which fits the gray format: 4 × 3 sends 12 bytes.
  // `allocator` supplies the command's data, not the terminal.
  Result<TransmitResult> send(const Transmission& transmission, Allocator& allocator = heapAllocator()) {
    const std::uint64_t length = std::uint64_t(transmission.width) * transmission.height;
    const Bytes payload(length, 7);
    return transmit(terminal, graphics::testing::transmit(transmission, payload, allocator),
                    platform::processEnvironment());
  }
  // The payload's length is independent of the declared size, so a 100-pixel row can arrive as two
  // chunks of 50, the first with more_chunks set.
  Result<TransmitResult> sendChunk(const Transmission& transmission, std::size_t bytes) {
    return transmit(terminal, graphics::testing::transmit(transmission, Bytes(bytes, 7)),
                    platform::processEnvironment());
  }

  // Moves the cursor to a zero-based cell.
  void cursorTo(std::uint16_t x, std::uint16_t y) {
    terminal.setCursorPos(grid::Row(std::uint16_t(y + 1)), grid::Column(std::uint16_t(x + 1)));
  }

  // Qualified because the parameter hides the function of the same name.
  Response place(Display display) { return graphics::display(terminal, display); }

  std::vector<std::uint32_t> imageIds() {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, stored] : storage().images()) ids.push_back(id);
    std::ranges::sort(ids);
    return ids;
  }
  // "1/2" is external placement 2 of image 1, "1#2" one that is not external. Sorting is by text,
  // so "10/1" comes before "2/1".
  std::vector<std::string> placementNames() {
    std::vector<std::string> names;
    for (const auto& [key, placement] : storage().placements()) {
      names.push_back(std::to_string(key.image_id) + (key.external ? "/" : "#") + std::to_string(key.placement_id));
    }
    std::ranges::sort(names);
    return names;
  }

  Terminal terminal;
};

}  // namespace nimbrel::terminal::kitty::graphics::testing
