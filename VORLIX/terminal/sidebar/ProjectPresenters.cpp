/*
 * Holds the one shared set of presenters, created on first use.
 */
#include "terminal/sidebar/ProjectPresenters.h"

namespace vorlix {

ProjectPresenters& ProjectPresenters::shared() {
  static ProjectPresenters presenters;
  return presenters;
}

}  // namespace vorlix
