/* The embedding header read by a C11 compiler: it compiles, and its action
   records have the layout the core fills. */

#include <nimbrel/nimbrel.h>

#include "surface/TestNimbrelLayout.h"

#define NIMBREL_CHECK_LAYOUT(figure, bytes) _Static_assert((figure) == (bytes), #figure " is " #bytes);
NIMBREL_ACTION_LAYOUT(NIMBREL_CHECK_LAYOUT)

_Static_assert(NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD == 64, "65 actions, numbered from 0");

/* The figures as C measures them, for the C++ side to compare with its own. */
#define NIMBREL_MEASURE_LAYOUT(figure, bytes) (figure),
const size_t nimbrel_c_action_layout[] = {NIMBREL_ACTION_LAYOUT(NIMBREL_MEASURE_LAYOUT)};
