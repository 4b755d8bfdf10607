#pragma once

// Pasteboard data supplied when a reader asks for it: a QMimeData whose
// types are its item provider's, and whose data of a type the provider loads
// on demand. A reader waits at most three seconds for it; past that it gets
// no data and the wait is logged.

#include <QtCore/QByteArray>
#include <QtCore/QMimeData>
#include <QtCore/QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vorlix::ui {

// What hands out an item's data: `loadData` calls `done` once, on any
// thread and at any time, with the bytes of `type` or nothing.
class ItemProvider {
 public:
  using Completion = std::function<void(std::optional<QByteArray>)>;

  virtual ~ItemProvider() = default;
  virtual QStringList types() const = 0;
  virtual void loadData(const QString& type, Completion done) = 0;
};

class TransferableDataProvider final : public QMimeData {
 public:
  static constexpr std::chrono::seconds timeout{3};

  // Without an item provider it stops the process: a programming error.
  explicit TransferableDataProvider(std::shared_ptr<ItemProvider> itemProvider);

  QStringList formats() const override;
  bool hasFormat(const QString& type) const override;

 protected:
  QVariant retrieveData(const QString& type, QMetaType preferred) const override;

 private:
  std::shared_ptr<ItemProvider> item_provider_;
};

}  // namespace vorlix::ui
