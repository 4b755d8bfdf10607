/*
 * Turns the bytes of a pane's identifier back into the live pane, which the app's delegate looks
 * up; every failure gives invalidData.
 */
#include <algorithm>

#include "base/MainThread.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

std::expected<std::shared_ptr<SurfaceViewModel>, SurfaceViewModel::TransferError> SurfaceViewModel::fromTransferData(
    const App& app, std::span<const std::uint8_t> data) {
  assertMainThread("SurfaceViewModel::fromTransferData");
  UUID::Bytes bytes{};
  // Must precede the copy, which writes as many bytes as data has into a fixed array.
  if (data.size() != bytes.size()) return std::unexpected(TransferError::invalidData);
  std::ranges::copy(data, bytes.begin());
  std::shared_ptr<SurfaceViewModel> pane = app.delegate != nullptr ? app.delegate->findSurface(UUID(bytes)) : nullptr;
  if (!pane) return std::unexpected(TransferError::invalidData);
  return pane;
}

}  // namespace vorlix
