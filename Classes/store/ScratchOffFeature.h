#pragma once
// The scratch-off card's package: its feature tag (the folder of its pictures) and whether it is on the
// device. The stores and the promotions sell and offer cards before any scratch-off screen is made, so this
// sits with them, below the casino games; ScratchOffManager answers from the same place.

class ScratchOffFeature {
public:
    ScratchOffFeature() = delete;

    static constexpr const char* kFeatureTag = "scratch_off_card";

    // The package is downloaded (the feature downloader has nothing left to fetch for it).
    static bool isOnDevice();
};
