#include "platform/UriList.h"

#include <algorithm>
#include <cctype>

namespace vorlix {

namespace {

constexpr std::string_view uri_whitespace = " \t\r";

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(uri_whitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(uri_whitespace) - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  const int lower = std::tolower(static_cast<unsigned char>(digit));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A "%" not followed by two hex digits stays as it is.
std::string percentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
    if (low >= 0) {
      decoded.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

}  // namespace

std::vector<std::string> parseUriList(std::string_view list) {
  std::vector<std::string> urls;
  while (!list.empty()) {
    const auto end = std::min(list.find('\n'), list.size());
    const std::string_view line = trimmed(list.substr(0, end));
    if (!line.empty() && line.front() != '#') urls.emplace_back(line);
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return urls;
}

std::optional<std::string> fileURLPath(std::string_view url) {
  constexpr std::string_view scheme = "file:";
  if (url.size() < scheme.size() || !equalsIgnoringCase(url.substr(0, scheme.size()), scheme)) return std::nullopt;
  std::string_view rest = url.substr(scheme.size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const auto path_start = std::min(rest.find('/'), rest.size());
    const std::string_view host = rest.substr(0, path_start);
    if (!host.empty() && !equalsIgnoringCase(host, "localhost")) return std::nullopt;
    rest.remove_prefix(path_start);
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (!rest.starts_with('/')) return std::nullopt;
  std::string path = percentDecoded(rest);
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace vorlix
