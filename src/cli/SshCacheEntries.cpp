/*
 * Loads the cache file into a map from host to newest entry and edits that map. readEntries reads
 * the file into one buffer, cuts it into lines and then fields, and stores copies of the texts, so
 * the buffer can go afterwards. The map's destructor does not free those texts, so freeEntries
 * must run unless the allocator releases everything at once. The newest-wins rule applies while
 * loading; setEntry itself overwrites regardless of age. The print functions are independent of
 * the map.
 */
#include "cli/SshCacheEntries.h"

#include <algorithm>
#include <optional>
#include <cstring>
#include <span>
#include <utility>

#include "base/NumberText.h"
#include "platform/log/Log.h"

namespace nimbrel::cli::sshCache {

namespace {

constexpr std::size_t max_file_size = 512 * 1024;
constexpr std::size_t first_read_size = 4096;
constexpr std::string_view default_terminfo = "xterm-nimbrel";
constexpr std::string_view line_blanks = " \t\r\n";

// Bytes of an allocator that go back to it when the handle goes.
class OwnedBytes {
 public:
  OwnedBytes(Allocator& allocator, std::span<char> bytes) noexcept : allocator_(allocator), bytes_(bytes) {}
  // Leaves the other handle empty, so that just one of the two frees the bytes.
  OwnedBytes(OwnedBytes&& other) noexcept : allocator_(other.allocator_), bytes_(other.release()) {}
  OwnedBytes& operator=(OwnedBytes&&) = delete;
  ~OwnedBytes() {
    if (bytes_.data() != nullptr) allocator_.freeArray(bytes_);
  }

  std::span<char> bytes() const noexcept { return bytes_; }
  std::span<char> release() noexcept { return std::exchange(bytes_, {}); }
  // Trades the bytes but not the allocators, so both handles must use the same one.
  void swap(OwnedBytes& other) noexcept { std::swap(bytes_, other.bytes_); }

 private:
  Allocator& allocator_;
  std::span<char> bytes_;
};

Result<OwnedBytes> copyText(Allocator& allocator, std::string_view text) noexcept {
  const std::span<char> bytes = TRY(allocator.allocArray<char>(text.size()));
  std::memcpy(bytes.data(), text.data(), text.size());
  return Result<OwnedBytes>(std::in_place, allocator, bytes);
}

std::string_view view(std::span<const char> bytes) noexcept { return {bytes.data(), bytes.size()}; }

// The text must be exactly what one allocArray call returned: a shorter view would hand back the
// wrong size.
void freeText(Allocator& allocator, std::string_view text) noexcept {
  allocator.freeArray(std::span(const_cast<char*>(text.data()), text.size()));
}

void freeTexts(Allocator& allocator, const Entry& entry) noexcept {
  freeText(allocator, entry.key);
  freeText(allocator, entry.value);
}

// The whole file, one byte past the limit read at most to tell that it is over.
Result<OwnedBytes> readWhole(Allocator& allocator, platform::File& file, std::size_t& filled) noexcept {
  constexpr std::size_t most = max_file_size + 1;
  OwnedBytes text(allocator, TRY(allocator.allocArray<char>(first_read_size)));
  filled = 0;
  for (;;) {
    // Grown before reading, because a read into a full buffer has no room, would return 0 and look
    // like the end of the file.
    if (filled == text.bytes().size()) {
      if (filled == most) return fail(Error::StreamTooLong);
      // Sizes run 4096, 8192 and on to 524288, then 524289 instead of the double. Filling that
      // last byte means the file is over the limit.
      OwnedBytes grown(allocator, TRY(allocator.allocArray<char>(std::min(filled * 2, most))));
      std::memcpy(grown.bytes().data(), text.bytes().data(), filled);
      text.swap(grown);
    }
    const std::size_t got = TRY(file.read(text.bytes().subspan(filled)));
    if (got == 0) return text;
    filled += got;
  }
}

std::string_view trim(std::string_view text) noexcept {
  const std::size_t first = text.find_first_not_of(line_blanks);
  if (first == std::string_view::npos) return {};
  // Last minus first plus one: in " ab " first is 1 and last is 2, which gives 2 characters.
  return text.substr(first, text.find_last_not_of(line_blanks) - first + 1);
}

// The pieces of `text` between runs of `separator`, in order.
class Pieces {
 public:
  Pieces(std::string_view text, char separator) noexcept : rest_(text), separator_(separator) {}

  // Leading separators are skipped, so empty pieces vanish: "|buildbox||" gives "buildbox" and
  // then nothing.
  std::optional<std::string_view> next() noexcept {
    const std::size_t start = rest_.find_first_not_of(separator_);
    if (start == std::string_view::npos) return std::nullopt;
    rest_.remove_prefix(start);
    // Without a further separator find gives npos, and the minimum turns that into the rest of the
    // text.
    const std::size_t end = std::min(rest_.find(separator_), rest_.size());
    const std::string_view piece = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return piece;
  }

 private:
  std::string_view rest_;
  char separator_;
};

// A later line for a host replaces an earlier one only when it is newer.
Result<void> add(Allocator& allocator, Entries& entries, std::string_view host, std::int64_t timestamp,
                 std::string_view terminfo) noexcept {
  const auto found = entries.find(host);
  // At equal timestamps the earlier line stays.
  if (found != entries.end() && timestamp <= found->second.timestamp) return {};
  TRY(setEntry(allocator, entries, host, timestamp, terminfo));
  return {};
}

Result<void> addLine(Allocator& allocator, Entries& entries, std::string_view line) noexcept {
  Pieces fields(line, '|');
  const std::optional<std::string_view> host = fields.next();
  const std::optional<std::string_view> time = fields.next();
  if (!host || !time) return {};
  const std::string_view terminfo = fields.next().value_or(default_terminfo);
  const Result<std::int64_t> timestamp = input::parseInteger<std::int64_t>(*time);
  if (!timestamp) {
    log(Level::warning, defaultScope, "Invalid timestamp in cache entry: {} err={}", *time, timestamp.error());
    // Counts as success, so one bad line does not stop the reading of the rest.
    return {};
  }
  return add(allocator, entries, *host, *timestamp, terminfo);
}

}  // namespace

Result<Entries> readEntries(Allocator& allocator, platform::File& file) noexcept {
  std::size_t filled = 0;
  const OwnedBytes text = TRY(readWhole(allocator, file, filled));
  Entries entries{StdAllocator<Entries::value_type>(allocator)};
  Pieces lines(view(text.bytes().first(filled)), '\n');
  while (const std::optional<std::string_view> line = lines.next()) {
    const std::string_view trimmed = trim(*line);
    if (trimmed.empty()) continue;
    if (const Result<void> added = addLine(allocator, entries, trimmed); !added) {
      // The map knows nothing of the texts it points to, so those copied so far are freed here.
      freeEntries(allocator, entries);
      return fail(added.error());
    }
  }
  return entries;
}

Result<bool> setEntry(Allocator& allocator, Entries& entries, std::string_view host, std::int64_t timestamp,
                      std::string_view value) noexcept {
  const auto found = entries.find(host);
  if (found == entries.end()) {
    OwnedBytes key = TRY(copyText(allocator, host));
    OwnedBytes copied_value = TRY(copyText(allocator, value));
    const Entry entry{view(key.bytes()), timestamp, view(copied_value.bytes())};
    // Keyed by the copy, not by `host`, whose bytes belong to the caller. Until this succeeds the
    // two handles own the texts and free them on failure.
    TRY(catchOutOfMemory([&] { entries.emplace(entry.key, entry); }));
    key.release();
    copied_value.release();
    return true;
  }
  Entry& stored = found->second;
  if (stored.value != value) {
    // Copied before the old value is freed, so running out of memory leaves the entry intact.
    OwnedBytes copied_value = TRY(copyText(allocator, value));
    freeText(allocator, stored.value);
    stored.value = view(copied_value.release());
  }
  stored.timestamp = timestamp;
  return false;
}

bool removeEntry(Allocator& allocator, Entries& entries, std::string_view host) noexcept {
  const auto found = entries.find(host);
  if (found == entries.end()) return false;
  // Copied out first: the map's key points into these texts, so they must stay until the node is
  // erased.
  const Entry entry = found->second;
  entries.erase(found);
  freeTexts(allocator, entry);
  return true;
}

void freeEntries(Allocator& allocator, Entries& entries) noexcept {
  for (const auto& [host, entry] : entries) freeTexts(allocator, entry);
  // Clearing could keep the bucket array; swapping with an empty map gives it back when `emptied`
  // goes. The old keys dangle by then, but destroying the nodes does not read them.
  Entries emptied(entries.get_allocator());
  entries.swap(emptied);
}

Result<void> printInvalidHost(input::Writer& out, std::string_view host) noexcept {
  return input::writeAll(out, {"Error: Invalid hostname format '", host, "'\n"});
}

Result<void> printCheckFailed(input::Writer& out, std::string_view host, Error error) noexcept {
  return input::writeAll(out,
                         {"Error: Unable to check host '", host, "' in cache. Error: error.", errorName(error), "\n"});
}

Result<void> printHasTerminfo(input::Writer& out, std::string_view host) noexcept {
  return input::writeAll(out, {"'", host, "' has Nimbrel terminfo installed.\n"});
}

Result<void> printNoTerminfo(input::Writer& out, std::string_view host) noexcept {
  return input::writeAll(out, {"'", host, "' does not have Nimbrel terminfo installed.\n"});
}

}  // namespace nimbrel::cli::sshCache
