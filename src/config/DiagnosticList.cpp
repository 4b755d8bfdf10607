/*
 * Keeps deep copies of diagnostics, each with its formatted line, in two arrays that run in
 * parallel. append() copies every text before it adds to either array, and release() frees them
 * again through the same allocator.
 */
#include "config/DiagnosticList.h"

#include <utility>

#include "base/Arena.h"

namespace nimbrel::config {

namespace {

// Texts are kept with a zero after them (copyText), which the views leave out.
void freeText(Allocator& allocator, std::string_view text) {
  // The size passed back counts the closing zero. A view without data stands for a text that was
  // never copied.
  if (text.data() != nullptr) allocator.free(const_cast<char*>(text.data()), text.size() + 1, 1);
}

// The texts a kept diagnostic owns.
struct OwnedTexts {
  Allocator& allocator;
  std::string_view path;
  std::string_view key;
  std::string_view message;
  std::string_view line;

  void free() const {
    for (const std::string_view text : {path, key, message, line}) freeText(allocator, text);
  }
};

}  // namespace

DiagnosticList::~DiagnosticList() { release(); }

DiagnosticList::DiagnosticList(DiagnosticList&& other) noexcept
    : allocator_(other.allocator_),
      diagnostics_(std::exchange(other.diagnostics_, {})),
      texts_(std::exchange(other.texts_, {})) {}

DiagnosticList& DiagnosticList::operator=(DiagnosticList&& other) noexcept {
  if (this != &other) {
    // Must come before the allocator is replaced, because the old texts go back to the one they
    // came from.
    release();
    allocator_ = other.allocator_;
    diagnostics_ = std::exchange(other.diagnostics_, {});
    texts_ = std::exchange(other.texts_, {});
  }
  return *this;
}

void DiagnosticList::release() noexcept {
  for (std::size_t i = 0; i < diagnostics_.size(); ++i) {
    const Diagnostic& kept = diagnostics_.items()[i];
    const auto* file = std::get_if<Diagnostic::File>(&kept.location);
    OwnedTexts{*allocator_, file ? file->path : std::string_view(), kept.key, kept.message, texts_.items()[i]}
        .free();
  }
  diagnostics_.release(*allocator_);
  texts_.release(*allocator_);
}

Result<void> DiagnosticList::append(const Diagnostic& diagnostic) noexcept {
  // Room in both lists first, so that they never differ in length.
  TRY(diagnostics_.reserve(*allocator_, diagnostics_.size() + 1));
  TRY(texts_.reserve(*allocator_, texts_.size() + 1));

  // Still a shallow copy: its views point at the caller's texts until copyAll replaces them.
  Diagnostic kept = diagnostic;
  // Starts with empty views and records each copy as it is made, so a failure halfway frees those
  // copies and not the caller's texts.
  OwnedTexts owned{*allocator_, {}, {}, {}, {}};
  const auto copyAll = [&]() -> Result<void> {
    if (auto* file = std::get_if<Diagnostic::File>(&kept.location)) {
      file->path = owned.path = TRY(copyText(*allocator_, file->path));
    }
    kept.key = owned.key = TRY(copyText(*allocator_, diagnostic.key));
    kept.message = owned.message = TRY(copyText(*allocator_, diagnostic.message));
    // Comes last, so the line is formatted from the copies.
    owned.line = TRY(copyFormatted(*allocator_, kept));
    return {};
  };
  if (const auto copied = copyAll(); !copied) {
    owned.free();
    return copied;
  }
  // From here the lists own the texts; the room for both entries was reserved above.
  TRY(diagnostics_.append(*allocator_, kept));
  TRY(texts_.append(*allocator_, owned.line));
  return {};
}

const char* DiagnosticList::text(std::size_t index) const noexcept {
  return index < texts_.size() ? texts_.items()[index].data() : "";
}

}  // namespace nimbrel::config
