/*
 * Expands one list of layout figures twice: at compile time each figure must equal its listed byte
 * count, and at run time its C++ value must equal the C array's entry at the same index.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

#include "embed/AbiLayout.h"

extern "C" const std::size_t nimbrel_c_abi_layout[];

namespace nimbrel::embed {
namespace {

#define NIMBREL_CHECK_LAYOUT(figure, bytes) static_assert((figure) == (bytes), #figure " is " #bytes);
NIMBREL_ABI_LAYOUT(NIMBREL_CHECK_LAYOUT)

TEST(NimbrelHeader, CAndCxxLayEveryRecordOutAlike) {
#define NIMBREL_MEASURE_LAYOUT(figure, bytes) {#figure, figure},
  const struct {
    const char* figure;
    std::size_t bytes;
  } cxx[] = {NIMBREL_ABI_LAYOUT(NIMBREL_MEASURE_LAYOUT)};
  for (std::size_t i = 0; i < std::size(cxx); ++i) EXPECT_EQ(nimbrel_c_abi_layout[i], cxx[i].bytes) << cxx[i].figure;
}

}  // namespace
}  // namespace nimbrel::embed
