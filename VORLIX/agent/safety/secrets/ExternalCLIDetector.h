#pragma once

// A secret detector that runs an outside scanner program over the text,
// handed to it as a file in a folder private to the user, and finds each
// secret the program reports again in the text, everywhere it occurs.
// Unavailable while the program is not installed.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/safety/secrets/AgentSecretDetector.h"
#include "base/Environment.h"
#include "base/IcuRegex.h"

namespace vorlix {

class ExternalCLIDetector final : public AgentSecretDetector {
 public:
  // The program's arguments for the path of the file to scan.
  using Arguments = std::function<std::vector<std::string>(const std::string& path)>;
  // The findings in the scanned text from the program's standard output.
  using Parse = std::function<std::vector<AgentSecretFinding>(std::u16string_view text, std::string_view output)>;

  ExternalCLIDetector(std::string id, std::string binaryName, Arguments arguments, Parse parse,
                      Environment environment);

  // gitleaks and trufflehog, as the registry registers them.
  static std::shared_ptr<ExternalCLIDetector> gitleaks(Environment environment);
  static std::shared_ptr<ExternalCLIDetector> trufflehog(Environment environment);

  const std::string& id() const override { return id_; }
  bool isAvailable() const override;
  std::vector<AgentSecretFinding> scan(std::u16string_view text) const override { return runScanner(text); }
  // Blocks up to 5 seconds; nothing when the program is missing or does not
  // start.
  std::vector<AgentSecretFinding> runScanner(std::u16string_view text) const;

  // The first executable file of that name in PATH's folders, then in
  // /opt/homebrew/bin, /usr/local/bin, /usr/bin, ~/.cargo/bin and ~/go/bin.
  // Any thread.
  static std::optional<std::filesystem::path> locate(std::string_view name, const Environment& environment);
  // Where scanned texts are written: $XDG_RUNTIME_DIR/vorlix, else the data
  // folder's tmp; made with mode 0700, never a link or another user's.
  static std::optional<std::filesystem::path> scanFolder(const Environment& environment);

  // Each literal occurrence of `needle`, each search starting after the
  // match before; none for an empty needle or text.
  static std::vector<Utf16Range> literalRanges(std::u16string_view text, std::u16string_view needle);
  // The output as a JSON array of objects, else as one JSON object per line.
  static std::vector<nlohmann::json> parseJSONRecords(std::string_view output);
  static std::vector<AgentSecretFinding> parseGitleaksReport(std::u16string_view text, std::string_view output);
  static std::vector<AgentSecretFinding> parseTrufflehogReport(std::u16string_view text, std::string_view output);
  static std::vector<std::string> gitleaksArguments(const std::string& path);
  static std::vector<std::string> trufflehogArguments(const std::string& path);

 private:
  std::string id_;
  std::string binary_name_;
  Arguments arguments_;
  Parse parse_;
  Environment environment_;
};

}  // namespace vorlix
