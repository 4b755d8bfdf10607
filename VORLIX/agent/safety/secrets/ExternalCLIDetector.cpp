/*
 * Runs an installed scanner program over a text and turns its report into findings placed in that
 * text. A scan locates the program, writes the text to a new file in the private folder, runs the
 * program with that path among its arguments, deletes the file and hands the collected output to
 * the parser given at construction. A parser takes only the secret and its kind from a record.
 * Positions come from searching the text again, so the scanner's own line and column numbers play
 * no part.
 */
#include "agent/safety/secrets/ExternalCLIDetector.h"

#include <fcntl.h>
#include <unistd.h>

#include "agent/safety/files/AgentPrivateFolder.h"
#include "base/ExecutableSearch.h"
#include "base/FileDescriptor.h"
#include "base/TrimmedText.h"
#include "base/UUID.h"
#include "base/process/ProcessRunner.h"

namespace vorlix {
namespace {

constexpr double scannerTimeout = 5;
constexpr std::int64_t scannerOutputCap = 65536;

// The output's lines, split at line feeds and carriage returns, each
// without the spaces and tabs around it; blank ones left out.
std::vector<std::string_view> outputLines(std::string_view output) {
  std::vector<std::string_view> lines;
  while (!output.empty()) {
    // With no break left, npos is cut to the size and the rest is the last line. "\r\n" counts as
    // two breaks with an empty line between them, which is dropped as blank.
    const std::size_t end = std::min(output.find_first_of("\r\n"), output.size());
    std::string_view line = output.substr(0, end);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
      lines.push_back(line);
    }
    // Steps over the break as well; the last line may have none, and removing more than is left is
    // undefined for a string_view.
    output.remove_prefix(std::min(end + 1, output.size()));
  }
  return lines;
}

std::vector<nlohmann::json> objectsPerLine(std::string_view output) {
  std::vector<nlohmann::json> records;
  for (const std::string_view line : outputLines(output)) {
    // The `false` turns exceptions off: a line that is no JSON gives a discarded value, which
    // is_object() refuses, so log lines among the output are skipped.
    nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_object()) records.push_back(std::move(record));
  }
  return records;
}

// The fallback also covers a member of another type, for which get<std::string>() would throw.
std::string stringField(const nlohmann::json& record, const char* key, std::string_view fallback) {
  const auto found = record.find(key);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

// How a scanner's records name what they found.
struct ReportFields {
  // The detector id, and the kind when a record names none.
  const char* scanner;
  const char* kindKey;
  const char* secretKey;
};

// Each reported secret found again everywhere in the scanned text.
std::vector<AgentSecretFinding> reportedFindings(std::u16string_view text, const std::vector<nlohmann::json>& records,
                                                 const ReportFields& fields) {
  std::vector<AgentSecretFinding> findings;
  for (const nlohmann::json& record : records) {
    // A missing secret becomes "" and is skipped like a blank one. The trimmed form is searched
    // for, so a reported "abc\n" still matches "abc".
    const std::optional<std::string> secret = trimmedNonEmpty(stringField(record, fields.secretKey, ""));
    if (!secret) continue;
    const std::string kind = std::string(fields.scanner) + ":" + stringField(record, fields.kindKey, fields.scanner);
    for (const Utf16Range& range : ExternalCLIDetector::literalRanges(text, toUtf16(*secret))) {
      findings.push_back({fields.scanner, kind, range.location, range.length});
    }
  }
  return findings;
}

// The text in a new file of mode 0600 that no link or earlier file can stand
// in for; false when no file was made. A failed write leaves the file.
bool createScanFile(const std::filesystem::path& path, std::u16string_view text) {
  // The mode is set as the file is made, so it is at no moment open to other users. O_CLOEXEC
  // keeps the descriptor out of programs started meanwhile.
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) return false;
  (void)writeAll(file.get(), toUtf8(text));
  return true;
}

}  // namespace

ExternalCLIDetector::ExternalCLIDetector(std::string id, std::string binaryName, Arguments arguments, Parse parse,
                                         Environment environment)
    : id_(std::move(id)),
      binary_name_(std::move(binaryName)),
      arguments_(std::move(arguments)),
      parse_(std::move(parse)),
      environment_(std::move(environment)) {}

std::shared_ptr<ExternalCLIDetector> ExternalCLIDetector::gitleaks(Environment environment) {
  return std::make_shared<ExternalCLIDetector>("gitleaks", "gitleaks", gitleaksArguments, parseGitleaksReport,
                                               std::move(environment));
}

std::shared_ptr<ExternalCLIDetector> ExternalCLIDetector::trufflehog(Environment environment) {
  return std::make_shared<ExternalCLIDetector>("trufflehog", "trufflehog", trufflehogArguments,
                                               parseTrufflehogReport, std::move(environment));
}

// Searches the folders on each call, so a program installed later is noticed without a new
// detector.
bool ExternalCLIDetector::isAvailable() const { return locate(binary_name_, environment_).has_value(); }

std::vector<AgentSecretFinding> ExternalCLIDetector::runScanner(std::u16string_view text) const {
  const std::optional<std::filesystem::path> program = locate(binary_name_, environment_);
  if (!program) return {};
  // Without a private folder the file is not written; the program still runs.
  const std::filesystem::path folder = scanFolder(environment_).value_or(std::filesystem::path());
  const std::filesystem::path file = folder / ("vorlix-secret-scan-" + UUID().string() + ".txt");
  // Remembered so that the unlink below removes only a file this call made.
  const bool created = !folder.empty() && createScanFile(file, text);
  ProcessRunner::Spec spec;
  spec.launchPath = program->string();
  spec.arguments = arguments_(file.string());
  // No input: the scanner reads the file, never what our standard input holds.
  spec.stdin = "";
  spec.timeout = scannerTimeout;
  spec.outputCap = scannerOutputCap;
  const ProcessRunner::Result result = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
  // Only after the run, since the program reads the file while it works, and before the result is
  // checked, so that a failed start removes the text's copy too.
  if (created) ::unlink(file.c_str());
  // Only a failed start ends here. Otherwise whatever output was collected is parsed, and complete
  // lines of a cut-off report can still give findings.
  if (result.startFailed) return {};
  return parse_(text, result.output);
}

std::optional<std::filesystem::path> ExternalCLIDetector::locate(std::string_view name,
                                                                 const Environment& environment) {
  std::vector<std::filesystem::path> folders = searchPathFolders(environment.variable("PATH").value_or(""));
  const std::string home(environment.variable("HOME").value_or(""));
  // Added after PATH's folders, so a program found through PATH wins.
  for (const std::string& fixed : {std::string("/opt/homebrew/bin"), std::string("/usr/local/bin"),
                                   std::string("/usr/bin"), home + "/.cargo/bin", home + "/go/bin"}) {
    folders.emplace_back(fixed);
  }
  return executableInFolders(name, folders);
}

std::optional<std::filesystem::path> ExternalCLIDetector::scanFolder(const Environment& environment) {
  return agentPrivateFolder(environment);
}

std::vector<Utf16Range> ExternalCLIDetector::literalRanges(std::u16string_view text, std::u16string_view needle) {
  std::vector<Utf16Range> ranges;
  // An empty needle would match at each position and move the search on by 0, so the loop below
  // would not end.
  if (needle.empty() || text.empty()) return ranges;
  for (std::size_t at = text.find(needle); at != std::u16string_view::npos; at = text.find(needle, at + needle.size())) {
    ranges.push_back({static_cast<std::int32_t>(at), static_cast<std::int32_t>(needle.size())});
  }
  return ranges;
}

std::vector<nlohmann::json> ExternalCLIDetector::parseJSONRecords(std::string_view output) {
  const nlohmann::json whole = nlohmann::json::parse(output, nullptr, false);
  // An empty array passes and gives no records. An array with anything but objects falls through
  // to the line reader, which drops it if it stands on one line.
  if (whole.is_array() && std::ranges::all_of(whole, [](const nlohmann::json& item) { return item.is_object(); })) {
    return std::vector<nlohmann::json>(whole.begin(), whole.end());
  }
  return objectsPerLine(output);
}

std::vector<AgentSecretFinding> ExternalCLIDetector::parseGitleaksReport(std::u16string_view text,
                                                                         std::string_view output) {
  if (output.empty()) return {};
  return reportedFindings(text, parseJSONRecords(output), {"gitleaks", "RuleID", "Secret"});
}

std::vector<AgentSecretFinding> ExternalCLIDetector::parseTrufflehogReport(std::u16string_view text,
                                                                           std::string_view output) {
  if (output.empty()) return {};
  return reportedFindings(text, objectsPerLine(output), {"trufflehog", "DetectorName", "Raw"});
}

std::vector<std::string> ExternalCLIDetector::gitleaksArguments(const std::string& path) {
  // The report goes to standard output, where runScanner collects it; exit code 0 keeps found
  // secrets from counting as a failed run. --no-git scans the path as plain files instead of a
  // repository's history.
  return {"detect", "--no-banner", "--no-git", "--source", path, "--report-format", "json",
          "--report-path", "/dev/stdout", "--exit-code", "0"};
}

std::vector<std::string> ExternalCLIDetector::trufflehogArguments(const std::string& path) {
  // --json prints one object per line, as objectsPerLine expects. --no-verification keeps the
  // program from trying found credentials against their services.
  return {"filesystem", "--json", "--no-update", "--no-verification", path};
}

}  // namespace vorlix
