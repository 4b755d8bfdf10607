#include "cli/ListFonts.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/StdAllocator.h"
#include "cli/ActionOptions.h"
#include "cli/Printed.h"
#include "font/discovery/Discover.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/log/Log.h"

namespace nimbrel::cli::listFonts {

namespace {

constexpr Scope scope = "list_fonts";
constexpr std::string_view unknown_family = "unknown";
// Room for a family or face name and its zero byte; longer ones are left out.
constexpr std::size_t name_capacity = 1024;
constexpr std::size_t output_capacity = 2048;

struct Family {
  std::string_view name;
  ArenaArray<std::string_view> faces;  // as they arrived
};

// The faces found, by family, every family in the order it was first seen;
// all of it in one arena.
class Listing {
 public:
  explicit Listing(config::Arena& arena) noexcept
      : arena_(arena), index_(StdAllocator<Index::value_type>(arena)) {}

  [[nodiscard]] Result<void> add(std::string_view family, std::string_view face) noexcept {
    auto found = index_.find(family);
    if (found == index_.end()) {
      TRY(catchOutOfMemory([&] { found = index_.emplace(family, families_.size()).first; }));
      TRY(families_.append(arena_, {family, {}}));
    }
    return families_[found->second].faces.append(arena_, face);
  }

  // Each family's line, its faces' lines after two spaces, and an empty
  // line. Sorted, families and faces go in byte order (std::string_view
  // compares its characters as unsigned bytes), a name before any longer
  // name it begins. The writer's error.
  [[nodiscard]] Result<void> write(input::Writer& out, bool sorted) noexcept {
    const std::span<Family> families = families_.items();
    if (sorted) std::ranges::sort(families, {}, &Family::name);
    for (Family& family : families) {
      if (sorted) std::ranges::sort(family.faces.items());
      TRY(out.write(family.name));
      TRY(out.write("\n"));
      for (const std::string_view face : family.faces.items()) {
        TRY(out.write("  "));
        TRY(out.write(face));
        TRY(out.write("\n"));
      }
      TRY(out.write("\n"));
    }
    return {};
  }

 private:
  using Index = std::unordered_map<std::string_view, std::size_t, std::hash<std::string_view>, std::equal_to<>,
                                   StdAllocator<std::pair<const std::string_view, std::size_t>>>;

  config::Arena& arena_;
  ArenaArray<Family> families_;
  Index index_;  // family name to its place in families_
};

Result<std::string_view> familyName(const font::DeferredFace& face, std::span<char> buffer) {
  if (!face.font) return unknown_family;
  const std::string_view name = TRY(face.font->familyName(buffer));
  return name.empty() ? unknown_family : name;
}

// Every face discovery hands out, its names copied into `names`; a face
// whose names cannot be read is logged and left out.
Result<void> collect(font::discovery::DiscoverIterator& found, config::Arena& names, Listing& listing) {
  std::array<char, name_capacity> buffer;
  while (true) {
    const std::optional<font::DeferredFace> face = TRY(found.next());
    if (!face) return {};
    const Result<std::string_view> family = familyName(*face, buffer);
    if (!family) {
      log(Level::error, scope, "failed to get font family name: {}", family.error());
      continue;
    }
    const std::string_view family_copy = TRY(config::copyText(names, *family));
    const Result<std::string_view> name = face->name(buffer);
    if (!name) {
      log(Level::error, scope, "failed to get font name: {}", name.error());
      continue;
    }
    TRY(listing.add(family_copy, TRY(config::copyText(names, *name))));
  }
}

}  // namespace

Result<std::uint8_t> run(Allocator& allocator, platform::ArgIterator arguments, const Fonts& fonts,
                         int output) noexcept {
  config::Arena option_memory(allocator);
  ListFontsOptions options;
  TRY(args::parse(options.options(), {.memory = option_memory}, std::move(arguments)));
  const std::optional<std::string_view> family = options.family.value;

  const std::unique_ptr<platform::fonts::FontCatalog> catalog =
      TRY(platform::fonts::FontCatalog::create(fonts.system, fonts.config_file));
  const font::discovery::Descriptor wanted{
      .family = family,
      .style = options.style.value,
      .bold = options.bold.value,
      .italic = options.italic.value,
      .monospace = !family,
  };
  font::discovery::DiscoverIterator found = TRY(font::discovery::discover(*catalog, allocator, wanted));
  config::Arena names(allocator);
  Listing listing(names);
  TRY(collect(found, names, listing));
  // Asked for a family, the user sees the order its faces would be tried in.
  const bool sorted = !family;
  return printed([&](input::Writer& out) { return listing.write(out, sorted); }, output, output_capacity);
}

}  // namespace nimbrel::cli::listFonts
