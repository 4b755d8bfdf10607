/* The embedding header read by a C11 compiler with -pedantic: it compiles,
   and every record has the size and field offsets the core fills. */

#include <nimbrel/nimbrel.h>

#include "AbiLayout.h"

#define NIMBREL_CHECK_LAYOUT(figure, bytes) _Static_assert((figure) == (bytes), #figure " is " #bytes);
NIMBREL_ABI_LAYOUT(NIMBREL_CHECK_LAYOUT)

_Static_assert(NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD == 64, "65 actions, numbered from 0");
_Static_assert(NIMBREL_KEY_A == 20 && NIMBREL_KEY_SHIFT_LEFT == 61 && NIMBREL_KEY_ESCAPE == 120 &&
                   NIMBREL_KEY_F1 == 121 && NIMBREL_KEY_PASTE == 175,
               "176 physical keys, numbered from 0");
_Static_assert(NIMBREL_PLATFORM_LINUX == 3 && NIMBREL_PLATFORM_HEADLESS == 4, "the Linux platform tags");

/* The figures as C measures them, for the C++ side to compare with its own. */
#define NIMBREL_MEASURE_LAYOUT(figure, bytes) (figure),
const size_t nimbrel_c_abi_layout[] = {NIMBREL_ABI_LAYOUT(NIMBREL_MEASURE_LAYOUT)};
