/*
 * Runs the generic split-tree coder with a different leaf function for each job: a pane to its
 * record, a record to a live pane, or a record alone. Checking a tree thus follows the same path
 * as decoding it but stops before any pane is made. A tree can therefore pass the check and still
 * fail to decode, when a pane cannot be restored.
 */
#include "terminal/session/SessionSurfaceTree.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/UUID.h"
#include "bridge/SurfaceRecord.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/splits/SplitTreeCoding.h"

namespace vorlix {

nlohmann::json encodeSessionSurfaceTree(const SurfaceTree& tree) {
  return encode(tree, [](const SurfaceViewModel& pane) { return nlohmann::json(pane.restorableState()); });
}

std::expected<SurfaceTree, SplitTreeCodingError> decodeSessionSurfaceTree(const App& app, const nlohmann::json& coded) {
  const auto restore =
      [&app](const nlohmann::json& view) -> std::expected<std::shared_ptr<SurfaceViewModel>, SplitTreeCodingError> {
    SurfaceRecord record;
    try {
      record = view.get<SurfaceRecord>();
    } catch (const nlohmann::json::exception&) {
      return std::unexpected(SplitTreeCodingError::typeMismatch("view", "a pane's record"));
    }
    const std::optional<UUID> id = UUID::fromString(record.uuid);
    // Replaced in the record before the pane is made from it. Text that is no UUID is passed on
    // unchanged.
    if (id && findSurfaceByID(*id) != nullptr) record.uuid = UUID().string();
    Expected<std::shared_ptr<SurfaceViewModel>> pane = SurfaceViewModel::restored(&app, record);
    if (!pane) return std::unexpected(SplitTreeCodingError::typeMismatch("view", pane.error().message));
    return std::move(*pane);
  };
  return decode(coded, restore);
}

bool isSessionSurfaceTree(const nlohmann::json& coded) {
  // Yields the record as the leaf, so nothing is started.
  const auto record = [](const nlohmann::json& view)
      -> std::expected<std::shared_ptr<SurfaceRecord>, SplitTreeCodingError> {
    try {
      return std::make_shared<SurfaceRecord>(view.get<SurfaceRecord>());
    } catch (const nlohmann::json::exception&) {
      return std::unexpected(SplitTreeCodingError::typeMismatch("view", "a pane's record"));
    }
  };
  return decode(coded, record).has_value();
}

}  // namespace vorlix
