#pragma once

// The one place where every store's failures go: the application installs a
// reporter at launch (its diagnostics log and error uplink), and each store
// reports through reportStoreFailure. Reports made while no reporter is
// installed are dropped.

#include <filesystem>
#include <functional>
#include <string_view>

#include "base/AppError.h"

namespace vorlix {

// Called with the store's label, the operation that failed ("decode",
// "write", "backup" or a store's own word) and the error's full description.
using StoreFailureReporter =
    std::function<void(std::string_view label, std::string_view operation, std::string_view detail)>;

// Replaces the installed reporter (an empty one removes it). From any
// thread; a report running meanwhile finishes with the reporter it took.
// Reports held until now go to the new reporter first, on this thread.
void installStoreFailureReporter(StoreFailureReporter reporter);

// From now until a reporter is installed, the first reports are kept for
// it rather than dropped: the application's stores load before its launch
// installs the reporter.
void holdStoreFailureReports();
inline constexpr std::size_t heldStoreFailureReports = 64;

// Calls the installed reporter, if any, on this thread and outside the
// slot's lock, so that a reporter may use stores itself.
void reportStoreFailure(std::string_view label, std::string_view operation, const AppError& error);
// For a store's own finding that no error value describes.
void reportStoreFailure(std::string_view label, std::string_view operation, std::string_view detail);

// Bytes the store could not read were kept at `copy` before it went on
// without them: reported under the label as "kept aside", the copy's path
// as the detail.
inline constexpr std::string_view keptAsideOperation = "kept aside";
void reportStoreKeptAside(std::string_view label, const std::filesystem::path& copy);

}  // namespace vorlix
