#pragma once
// The customer group and the waiting line stand on the customer figure, the wait bar and the
// trophy manager, which are built beside them; until all three are in, those two are left out.
#if __has_include("restaurant/CustomerFigure.h") && __has_include("restaurant/Progress.h") && \
    __has_include("progress/TrophyManager.h")
#define PV_SEATING_PARTS 1
#else
#define PV_SEATING_PARTS 0
#endif
