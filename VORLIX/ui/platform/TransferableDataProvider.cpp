#include "ui/platform/TransferableDataProvider.h"

#include <cstdlib>
#include <mutex>
#include <semaphore>

#include "base/Logger.h"

namespace vorlix::ui {

namespace {

constexpr Logger provider_log{"TransferableDataProvider"};

// Where a load's answer lands. Shared with the completion, which may come
// after the reader gave up, or never.
struct LoadSlot {
  std::mutex mutex;
  bool answered = false;
  std::optional<QByteArray> data;
  std::binary_semaphore ready{0};

  void answer(std::optional<QByteArray> bytes) {
    {
      const std::lock_guard lock(mutex);
      if (answered) return;
      answered = true;
      data = std::move(bytes);
    }
    ready.release();
  }
};

}  // namespace

TransferableDataProvider::TransferableDataProvider(std::shared_ptr<ItemProvider> itemProvider)
    : item_provider_(std::move(itemProvider)) {
  if (!item_provider_) {
    provider_log.fault("TransferableDataProvider: created without an item provider");
    std::abort();
  }
}

QStringList TransferableDataProvider::formats() const { return item_provider_->types(); }

bool TransferableDataProvider::hasFormat(const QString& type) const { return formats().contains(type); }

QVariant TransferableDataProvider::retrieveData(const QString& type, QMetaType /*preferred*/) const {
  // Qt asks for types of its own choosing too (a URI list for missing text).
  if (!hasFormat(type)) return {};
  const auto slot = std::make_shared<LoadSlot>();
  item_provider_->loadData(type, [slot](std::optional<QByteArray> bytes) { slot->answer(std::move(bytes)); });
  if (!slot->ready.try_acquire_for(timeout)) {
    provider_log.error("TransferableDataProvider: timed out loading pasteboard data for {}", type.toStdString());
    return {};
  }
  const std::lock_guard lock(slot->mutex);
  if (!slot->data) return {};
  return *slot->data;
}

}  // namespace vorlix::ui
