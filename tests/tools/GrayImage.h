#pragma once

// One byte of gray per pixel, row by row, written out by the tools that draw
// coverage: as an 8-bit gray PNG, or as plain PGM on standard output.

#include <cstdint>
#include <string>
#include <vector>

void printPgm(const std::vector<std::uint8_t>& alpha, std::int32_t width, std::int32_t height);

// False when the file cannot be written or encoded.
bool writePng(const std::string& file, const std::vector<std::uint8_t>& alpha, std::int32_t width,
              std::int32_t height);
