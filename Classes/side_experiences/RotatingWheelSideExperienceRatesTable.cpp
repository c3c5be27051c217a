#include "side_experiences/RotatingWheelSideExperienceRatesService.h"

// The wheel's prize table as the game ships it, in segment order. Three amounts were single-precision
// constants, and the wheel pays from the single value: they are kept as that value widened.
const std::array<RotatingWheelSideExperienceRatesService::Segment, RotatingWheelSideExperienceRatesService::kSegments>&
RotatingWheelSideExperienceRatesService::compiledTable() {
    static const std::array<Segment, kSegments> kTable = {{
        {1, 70, 1},
        {0, 1800, static_cast<double>(0.1f)},
        {2, 200, 1},
        {0, 5, 20},
        {1, 20, 2},
        {2, 10, 2},
        {0, 800, 1},
        {1, 5, 3},
        {2, 3, 3},
        {1, 70, 1},
        {2, 10, 2},
        {0, 600, 2},
        {1, 1, 5},
        {2, 3, 3},
        {1, 20, 2},
        {0, 15, 10},
        {2, 200, 1},
        {0, 1600, static_cast<double>(0.15f)},
        {1, 70, 1},
        {2, 3, 3},
        {0, 1400, static_cast<double>(0.2f)},
        {1, 5, 3},
        {0, 1200, 0.25},
        {2, 200, 1},
        {0, 50, 3},
        {1, 2, 4},
        {2, 10, 2},
        {0, 1000, static_cast<double>(0.3f)},
        {1, 2, 4},
        {2, 10, 2},
    }};
    return kTable;
}
