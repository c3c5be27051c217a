#pragma once
// The four tunable numbers of the ball machine's brick game. A game layer makes one each time it is set up
// and keeps it for its life; the game reads the points and the clock from it at the moment it uses them, the
// side experience the prize factor. Until the server answers (or when it never does) the compiled-in
// defaults hold.

#include "base/Ref.h"

class DxballSideExperienceRatesService : public qx::Ref {
public:
    static constexpr int kDefaultBlockHitPoints = 1;
    static constexpr int kDefaultFinishAllBlocksPoints = 20;
    static constexpr int kDefaultGameLimitSeconds = 45;
    static constexpr float kDefaultGamePrizeFactor = 0.15f;

    static DxballSideExperienceRatesService* create();
    ~DxballSideExperienceRatesService() override;

    // The defaults, then the one poll of the server.
    bool init();
    void pollServer();

    // Read directly by the game and the side experience.
    int blockHitPoints = kDefaultBlockHitPoints;
    int finishAllBlocksPoints = kDefaultFinishAllBlocksPoints;
    int gameLimitSeconds = kDefaultGameLimitSeconds;
    float gamePrizeFactor = kDefaultGamePrizeFactor;

protected:
    DxballSideExperienceRatesService() = default;
};
