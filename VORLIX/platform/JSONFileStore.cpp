/*
 * Does the file work shared by the stores of every value type: it places paths under the data
 * folder, makes folders, reads bytes and passes encoded text to writeFile. Failures become reports
 * under the store's label, so the template on top deals only in values.
 */
#include "platform/JSONFileStore.h"

#include <fcntl.h>

#include "base/FileDescriptor.h"
#include "base/Logger.h"
#include "base/StoreFailureReporter.h"
#include "base/UserFolders.h"
#include "platform/AgentSessionWritesQueue.h"
#include "platform/AppDataDirectory.h"
#include "platform/CorruptedBlobBackup.h"

namespace vorlix {

namespace {

const Logger json_file_store_logger{"JSONFileStore"};

// Appended as text: a leading "/" does not leave the data folder.
std::filesystem::path underDataFolder(std::string_view relativePath, const Environment& environment) {
  std::filesystem::path folder = appDataDirectory(environment);
  // Joining an empty path would add a trailing separator.
  if (relativePath.empty()) return folder;
  // Joining an absolute path would replace the folder, so the root is dropped first: "/etc/x.json"
  // becomes "etc/x.json".
  return folder / std::filesystem::path(relativePath).relative_path();
}

}  // namespace

std::filesystem::path JSONFileStoreBase::fileURL(std::string_view relativePath, const Environment& environment) {
  std::filesystem::path file = underDataFolder(relativePath, environment);
  makePrivateFolders(file.parent_path());
  return file;
}

std::filesystem::path JSONFileStoreBase::directoryURL(std::string_view relativePath, const Environment& environment) {
  std::filesystem::path folder = underDataFolder(relativePath, environment);
  makePrivateFolders(folder);
  return folder;
}

// url is declared before label, so relativePath is read for the one before it is moved into the
// other. The coders are kept as pointers and must outlive the store and its queued copies.
JSONFileStoreBase::JSONFileStoreBase(std::string relativePath, const JSONEncoder& encoder, const JSONDecoder& decoder,
                                     const Environment& environment, std::optional<std::string> label)
    : url(fileURL(relativePath, environment)),
      encoder(&encoder),
      decoder(&decoder),
      label(label ? std::move(*label) : std::move(relativePath)) {}

std::optional<std::string> JSONFileStoreBase::readBytes() const {
  sweepStaleTemporariesOnce(url);
  const FileDescriptor fd(::open(url.c_str(), O_RDONLY | O_CLOEXEC));
  // A missing file and an unreadable one look the same to the caller, and neither is reported.
  if (!fd.valid()) return std::nullopt;
  return readAll(fd.get());
}

void JSONFileStoreBase::reportDecodeFailure(const AppError& error) const { reportStoreFailure(label, "decode", error); }

void JSONFileStoreBase::keepAside(std::string_view bytes, std::string_view backupLabel,
                                  const Environment& environment) const {
  backupCorruptedBlob(bytes, backupLabel, environment);
}

Expected<void> JSONFileStoreBase::writeEncoded(const Expected<std::string>& encoded) const {
  // Returns before writeFile is called, so a value that does not encode leaves the previous file
  // untouched.
  if (!encoded) return std::unexpected(encoded.error());
  return writeFile(url, *encoded);
}

void JSONFileStoreBase::queueWrite(std::function<void()> write) { agentSessionWritesQueue().async(std::move(write)); }

void JSONFileStoreBase::reportWriteFailure(const AppError& error) const {
  json_file_store_logger.error("save failed for {}: {}", label, error.message);
  reportStoreFailure(label, "write", error);
}

}  // namespace vorlix
