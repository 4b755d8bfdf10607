#include "terminal/manifest/SurfaceAttentionActions.h"

namespace vorlix {

SurfaceAttentionActions& SurfaceAttentionActions::shared() {
  static SurfaceAttentionActions actions;
  return actions;
}

}  // namespace vorlix
