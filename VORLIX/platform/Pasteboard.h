#pragma once

// A clipboard of the desktop as the application's logic sees it: typed data
// offered by the process that last wrote it. A copy is a clear followed by
// the types it offers, each write adding to what the clear began. Main
// thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The MIME types the helpers read and write.
namespace PasteboardType {
inline constexpr std::string_view plainText = "text/plain";
inline constexpr std::string_view uriList = "text/uri-list";
inline constexpr std::string_view html = "text/html";
}  // namespace PasteboardType

// The in-process pasteboard that stands for the selection where the desktop
// has none.
inline constexpr std::string_view selectionPasteboardName = "tech.tovrin.vorlix.selection";

// One type of a copy and its bytes.
struct PasteboardEntry {
  std::string type;
  std::string bytes;

  friend bool operator==(const PasteboardEntry&, const PasteboardEntry&) = default;
};

class Pasteboard {
 public:
  virtual ~Pasteboard() = default;

  virtual void clear() = 0;
  // As plain text.
  virtual void setString(std::string_view text) = 0;
  virtual void setData(std::string_view type, std::string_view bytes) = 0;
  // A whole copy in one change: clears, then offers the entries together,
  // in their order.
  virtual void setEntries(const std::vector<PasteboardEntry>& entries) = 0;

  // The plain text; nothing when the content has none.
  virtual std::optional<std::string> string() const = 0;
  // The URLs of the content's URI list, in its order, as they are written.
  virtual std::vector<std::string> urls() const = 0;
  // The bytes offered as the MIME type; nothing when it is not offered.
  virtual std::optional<std::string> data(std::string_view type) const = 0;
  // Grows with every change of the content, ours or another program's.
  virtual std::int64_t changeCount() const = 0;
};

// The two clipboards of the process: the standard one and the selection
// (text copied on select, pasted with the middle button). The GUI installs
// its own while it lives, tests a pair in memory.
class Pasteboards {
 public:
  virtual ~Pasteboards() = default;

  virtual Pasteboard& general() = 0;
  // Always the same pasteboard.
  virtual Pasteboard& selection() = 0;

  // The installed pair; aborts when none was installed.
  static Pasteboards& shared();
  // The installed pair or null, and installing one or none.
  static Pasteboards* installed();
  static void install(Pasteboards* pasteboards);
};

}  // namespace vorlix
