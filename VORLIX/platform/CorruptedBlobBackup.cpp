/*
 * Saves undecodable bytes to a backup file through an atomic write, then logs and reports the
 * outcome under the caller's label. Nothing is returned, so a failed backup shows only in the log
 * and the failure report.
 */
#include "platform/CorruptedBlobBackup.h"

#include <string>

#include "base/AtomicWrite.h"
#include "base/Logger.h"
#include "base/StoreFailureReporter.h"
#include "platform/JSONFileStore.h"

namespace vorlix {

namespace {

const Logger blob_backup_logger{"CorruptedBlobBackup"};

}  // namespace

void backupCorruptedBlob(std::string_view bytes, std::string_view label, const Environment& environment, Date now) {
  const std::string relative =
      "backups/" + std::string(label) + "-decode-failure-" + now.iso8601ForFileNames() + ".json";
  const std::filesystem::path file = JSONFileStoreBase::fileURL(relative, environment);
  if (const Expected<void> written = writeFileAtomically(file, bytes); !written) {
    blob_backup_logger.error("{} decode failed AND backup write failed at {}: {}", label, file.string(),
                             written.error().message);
    reportStoreFailure(label, "backup", written.error());
    // Leaving here keeps a failed copy from being reported as kept aside.
    return;
  }
  blob_backup_logger.error("{} decode failed; raw blob saved to {} ({} bytes)", label, file.string(), bytes.size());
  reportStoreKeptAside(label, file);
}

}  // namespace vorlix
