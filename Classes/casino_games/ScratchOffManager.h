#pragma once
// The scratch-off cards' content: the "scratch_off_card" feature package holds their pictures.

class ScratchOffManager {
public:
    static constexpr const char* kFeatureTag = "scratch_off_card";

    ScratchOffManager() = delete;

    // The package is on the device (nothing to download first).
    static bool isScratchOffCardFeatureAvailable();
};
