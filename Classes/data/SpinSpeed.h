#pragma once
// The player's spin speed, chosen in the spin options panel and saved by AppSettings. Stored and passed as
// its integer value.

enum SpinSpeed {
    SPIN_SPEED_NORMAL = 0,
    SPIN_SPEED_QUICK = 1,
    SPIN_SPEED_TURBO = 2,
};
