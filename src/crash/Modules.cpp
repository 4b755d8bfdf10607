/*
 * Walks the loader's list of modules and writes them as JSON objects into the caller's text.
 * dl_iterate_phdr hands a module to the callback, which formats it in a scratch buffer from its
 * program headers and copies it over only if it fits whole. The listing passed along carries the
 * target text and whether a comma is due.
 */
#include "crash/Modules.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace nimbrel::crash {

namespace {

// The bytes of the module's GNU build-id note; empty when it has none.
std::span<const std::uint8_t> buildId(const dl_phdr_info& info) noexcept {
  for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info.dlpi_phdr[i];
    if (header.p_type != PT_NOTE) continue;
    const auto* at = reinterpret_cast<const std::uint8_t*>(info.dlpi_addr + header.p_vaddr);
    const std::uint8_t* const end = at + header.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, at, sizeof(note));
      const std::uint8_t* const name = at + sizeof(note);
      // Name and descriptor are padded to four bytes: a size of 5 moves on by 8, a size of 20 by
      // 20.
      const std::uint8_t* const desc = name + ((note.n_namesz + 3) & ~3u);
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
          desc + note.n_descsz <= end) {
        return {desc, note.n_descsz};
      }
      at = desc + ((note.n_descsz + 3) & ~3u);
    }
  }
  return {};
}

// The span of addresses the module's loaded segments cover.
std::uint64_t imageSize(const dl_phdr_info& info) noexcept {
  std::uint64_t end = 0;
  for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info.dlpi_phdr[i];
    // Measured from the load address: segments ending at 0x1000 and 0x5200 give 0x5200, gaps
    // included.
    if (header.p_type == PT_LOAD) end = std::max<std::uint64_t>(end, header.p_vaddr + header.p_memsz);
  }
  return end;
}

struct Listing {
  FixedText& text;
  bool first = true;
};

// Returning zero keeps the walk going, so a smaller module can still fit after a larger one was
// left out; `first` stays set until one is written, which keeps the commas right.
int appendModule(dl_phdr_info* info, std::size_t, void* data) noexcept {
  Listing& listing = *static_cast<Listing*>(data);
  std::array<char, 8192> buffer;
  FixedText module(buffer);
  if (!listing.first) module.append(",");
  module.append(R"({"type":"elf","code_file":)").jsonString(info->dlpi_name != nullptr ? info->dlpi_name : "");
  module.append(R"(,"image_addr":")").hex(info->dlpi_addr).append(R"(","image_size":)").decimal(imageSize(*info));
  module.append(R"(,"code_id":")").hexBytes(buildId(*info)).append("\"}");
  // Room must be left for the array's closing bracket.
  if (module.cutOff() || module.view().size() >= listing.text.room()) return 0;
  listing.text.append(module.view());
  listing.first = false;
  return 0;
}

}  // namespace

void appendModules(FixedText& text) noexcept {
  text.append("[");
  Listing listing{.text = text};
  dl_iterate_phdr(appendModule, &listing);
  text.append("]");
}

}  // namespace nimbrel::crash
