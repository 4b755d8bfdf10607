/*
 * Compares the layout of the action records as C++ sees it with the figures a C compiler measured,
 * expanding one shared list for both.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

#include "surface/TestNimbrelLayout.h"

extern "C" const std::size_t nimbrel_c_action_layout[];

namespace nimbrel::surface {
namespace {

#define NIMBREL_CHECK_LAYOUT(figure, bytes) static_assert((figure) == (bytes), #figure " is " #bytes);
NIMBREL_ACTION_LAYOUT(NIMBREL_CHECK_LAYOUT)

TEST(NimbrelHeader, CAndCxxLayTheActionRecordsOutAlike) {
#define NIMBREL_MEASURE_LAYOUT(figure, bytes) {#figure, figure},
  const struct {
    const char* figure;
    std::size_t bytes;
  } cxx[] = {NIMBREL_ACTION_LAYOUT(NIMBREL_MEASURE_LAYOUT)};
  // The C array's size is unknown here; coming from the same list, it has as many entries as cxx.
  for (std::size_t i = 0; i < std::size(cxx); ++i) EXPECT_EQ(nimbrel_c_action_layout[i], cxx[i].bytes) << cxx[i].figure;
}

}  // namespace
}  // namespace nimbrel::surface
