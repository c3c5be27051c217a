#pragma once
// The four tunable numbers of the ball machine's brick game. A game layer makes one each time it is set up
// and keeps it for its life; the game reads the points and the clock from it at the moment it uses them, the
// side experience the prize factor. Until the server answers (or when it never does) the compiled-in
// defaults hold.
//
// The reply ("getdxballsideexperiencerates.php") is taken all or nothing: the three counts must be integers
// of a signed 32-bit range above 0 and the factor a number written with a fraction or an exponent (1.0, not
// 1) that stays a finite float above 0; one bad or missing member keeps all four (logged), because the
// points, the bonus and the clock are tuned together. Game thread only.

#include "base/Ref.h"

class DxballSideExperienceRatesService : public qx::Ref {
public:
    static constexpr int kDefaultBlockHitPoints = 1;
    static constexpr int kDefaultFinishAllBlocksPoints = 20;
    static constexpr int kDefaultGameLimitSeconds = 45;
    static constexpr float kDefaultGamePrizeFactor = 0.15f;
    static constexpr const char* kEndpoint = "getdxballsideexperiencerates.php";
    static constexpr const char* kBlockHitPointsKey = "dxball_side_experience_block_hit_points";
    static constexpr const char* kFinishAllBlocksPointsKey = "dxball_side_experience_finish_all_blocks_points";
    static constexpr const char* kGameLimitSecondsKey = "dxball_side_experience_game_limit_seconds";
    static constexpr const char* kGamePrizeFactorKey = "dxball_side_experience_game_prize_factor";

    static DxballSideExperienceRatesService* create();
    ~DxballSideExperienceRatesService() override;

    // The defaults, then the one poll of the server.
    bool init();
    void pollServer();
    void responsePollServer(qx::Ref* reply);

    // Read directly by the game and the side experience.
    int blockHitPoints = kDefaultBlockHitPoints;
    int finishAllBlocksPoints = kDefaultFinishAllBlocksPoints;
    int gameLimitSeconds = kDefaultGameLimitSeconds;
    float gamePrizeFactor = kDefaultGamePrizeFactor;

protected:
    DxballSideExperienceRatesService() = default;
};
