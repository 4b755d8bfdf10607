/*
 * Reads the picked file whole, derives the theme's name and format from the file name, converts
 * the contents and writes the result into the user's themes folder. Each step returns its own
 * failure before the next begins, so unrecognized contents never reach the folder and the
 * notification goes out only after a successful write.
 */
#include "bridge/ThemeImporter.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "base/AtomicWrite.h"
#include "base/Utf8.h"
#include "bridge/ThemeConverters.h"
#include "bridge/UserThemeRegistry.h"

namespace vorlix {
namespace {

using Failure = ThemeImportFailure;

std::optional<std::vector<std::uint8_t>> bytesOf(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) return std::nullopt;
  return bytes;
}

std::string lowered(std::string text) {
  // The character goes in as unsigned because tolower is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A known extension settles the converter, with no second try if it fails. Otherwise the contents
// decide: the search is case-sensitive, so the "Background Color" key of a preset does not pass
// for a theme of the core.
std::optional<std::string> converted(const std::string& extension, const std::vector<std::uint8_t>& bytes,
                                     std::string_view text) {
  if (extension == "itermcolors") return convertITermColorsTheme(bytes);
  if (extension == "toml" || extension == "yml" || extension == "yaml") return convertAlacrittyTheme(text);
  if (text.find("background") != std::string_view::npos || text.find("palette = ") != std::string_view::npos) {
    return std::string(text);
  }
  // The property list reader gets the raw bytes, because a binary preset is not UTF-8 and its text
  // is empty by then.
  if (auto preset = convertITermColorsTheme(bytes)) return preset;
  return convertAlacrittyTheme(text);
}

}  // namespace

std::string ThemeImportFailure::description() const {
  switch (kind) {
    case Kind::writeFailed: return "Couldn't write the converted theme: " + message;
    case Kind::unreadable: return "Couldn't read the selected file.";
    case Kind::unrecognized: break;
  }
  return "Could not recognize the theme file format.";
}

std::expected<std::string, ThemeImportFailure> importTheme(const std::filesystem::path& file,
                                                          const Environment& environment, NotificationCenter& center) {
  const std::optional<std::vector<std::uint8_t>> bytes = bytesOf(file);
  if (!bytes) return std::unexpected(Failure{Failure::Kind::unreadable});

  // "Name.ext": the name before the last dot, the extension after it.
  const std::string fileName = file.filename().string();
  const std::size_t dot = fileName.rfind('.');
  std::string name = fileName.substr(0, dot);
  std::ranges::replace(name, '/', '_');
  // These names would point at the themes folder itself or its parent instead of a file in it.
  // ".conf" leaves an empty name, and "..." leaves "..".
  if (name.empty() || name == "." || name == "..") return std::unexpected(Failure{Failure::Kind::unrecognized});
  const std::string extension = dot == std::string::npos ? "" : lowered(fileName.substr(dot + 1));
  const std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const std::string_view text = isValidUtf8(raw) ? raw : std::string_view();

  const std::optional<std::string> theme = converted(extension, *bytes, text);
  if (!theme || theme->empty()) return std::unexpected(Failure{Failure::Kind::unrecognized});

  const std::filesystem::path folder = userThemesFolder(environment);
  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(Failure{Failure::Kind::writeFailed, error.message()});
  if (const Expected<void> written = writeFileAtomically(folder / name, *theme); !written) {
    return std::unexpected(Failure{Failure::Kind::writeFailed, written.error().message});
  }
  // Posted after the write, so an observer that lists the folder in response finds the theme
  // there.
  center.post(userThemeRegistryDidChangeNotification);
  return name;
}

}  // namespace vorlix
