// The match-any machine's praise of a growing win: while one spin's explosions chain into each other, the win so
// far reaching 50 times the bet in coins, or passing 100, 175 or 250 times it, sweeps that level's banner across
// the screen with a trail of stars, plays its sound and has the character act out a win. Each level shows at
// most once a spin.

#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "data/SmartLogger.h"
#include "machines/grid/MatchAnyMachine.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The lowest ratio of level 1; each level's upper bound (inclusive) is the next one's lower.
constexpr float kLevelBounds[MatchAnyMachine::kChainedLevelCount] = {50.f, 100.f, 175.f, 250.f};
constexpr float kEaseRate = 2.f;
constexpr float kDartSeconds = 0.1f;
constexpr float kDriftSeconds = 0.65f;
constexpr float kLeaveSeconds = 0.2f;
constexpr GLubyte kBannerDimOpacity = 128;
// A machine not downloaded yet sweeps a stand-in of the packaged banner's size (in points).
const Size kBannerSize(300.f, 80.f);

}  // namespace

int MatchAnyMachine::chainedProgressionLevelForRatio(float ratio) {
    // NaN compares false everywhere: no level.
    if (!(ratio >= kLevelBounds[0])) return 0;
    for (int level = 1; level < kChainedLevelCount; ++level) {
        if (ratio <= kLevelBounds[level]) return level;
    }
    return kChainedLevelCount;
}

std::string MatchAnyMachine::chainedBannerPicture(int level) {
    return Tools::imageNameByStageWithStage("chainFeedback_level_" + std::to_string(level), g_sCurrentTheme);
}

bool MatchAnyMachine::isChainedLevelShown(int level) const {
    if (level < 1 || level > kChainedLevelCount) return false;
    return m_bChainedLevelShown[static_cast<size_t>(level - 1)];
}

void MatchAnyMachine::scheduleChainedProgressionCheck() {
    if (!m_bVisualMode) {
        addChainedProgressionExperienceIfNeeded();
        return;
    }
    runAction(Sequence::create(DelayTime::create(kChainedFeedbackDelay),
                               TZFuncHelper::create([this] { addChainedProgressionExperienceIfNeeded(); }), nullptr));
}

void MatchAnyMachine::addChainedProgressionExperienceIfNeeded() {
    const double betInCoins = getBetInCoins();
    if (!(betInCoins > 0.0)) return;
    const auto ratio = static_cast<float>(m_dCurrentWin / betInCoins);
    const int level = chainedProgressionLevelForRatio(ratio);
    if (level == 0 || isChainedLevelShown(level)) return;
    m_bChainedLevelShown[static_cast<size_t>(level - 1)] = true;
    if (!m_bVisualMode) return;

    switch (level) {
        case 1:
            playAnimationOnSmallWin();
            break;
        case 2:
            playAnimationOnMediumWin();
            break;
        case 3:
            playAnimationOnBigWin();
            break;
        default:
            playAnimationOnHugeWin();
            break;
    }

    const std::string suffix = std::to_string(level);
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playStageEffect("sound_chainFeedback_level_" + suffix + ".mp3", g_sCurrentTheme);
    }
    Sprite* banner = StandInPicture::create(chainedBannerPicture(level), kBannerSize, "MatchAnyMachine");
    if (!banner) {
        SmartLogger::log("MatchAnyMachine::addChainedProgressionExperienceIfNeeded - no banner for level %d", level);
        return;
    }
    const Size size = getContentSize();
    const float width = banner->getContentSize().width;
    const float margin = Tools::getLeftMargin();
    // It waits just beyond the right edge, stretched and half seen.
    banner->setAnchorPoint(Vec2(1.f, 0.5f));
    banner->setScaleX(1.5f);
    banner->setScaleY(1.f);
    banner->setOpacity(kBannerDimOpacity);
    banner->setPosition(Vec2(size.width + width + margin, size.height / 2.f));
    addChild(banner, kChainedBannerZOrder);

    const auto sweep = [&size, width](float firstMove) {
        return std::vector<FiniteTimeAction*>{
            EaseOut::create(MoveBy::create(kDartSeconds, Vec2(firstMove - 1.25f * size.width, 0.f)), kEaseRate),
            MoveBy::create(kDriftSeconds, Vec2(-0.1f * width, 0.f)),
            EaseIn::create(MoveBy::create(kLeaveSeconds, Vec2(-0.75f * size.width, 0.f)), kEaseRate)};
    };
    std::vector<FiniteTimeAction*> bannerMoves = sweep(margin);
    bannerMoves.push_back(RemoveSelf::create(true));
    banner->runAction(Sequence::create(bannerMoves));
    banner->runAction(Sequence::create(EaseOut::create(ScaleTo::create(kDartSeconds, 1.f, 1.f), kEaseRate),
                                       DelayTime::create(kDriftSeconds),
                                       EaseOut::create(ScaleTo::create(kLeaveSeconds, 1.5f, 1.f), kEaseRate), nullptr));
    banner->runAction(Sequence::create(FadeTo::create(0.25f, 255), DelayTime::create(0.5f),
                                       FadeTo::create(kLeaveSeconds, kBannerDimOpacity), nullptr));

    ParticleSystemQuad* trail = Tools::emitterByStageWithStage("particle_star_glamour", g_sCurrentTheme);
    if (!trail) {
        SmartLogger::log(
            "MatchAnyMachine::addChainedProgressionExperienceIfNeeded - no star trail: the banner runs "
            "alone");
        return;
    }
    trail->setAutoRemoveOnFinish(true);
    trail->setPositionType(ParticleSystem::PositionType::FREE);
    trail->setAnchorPoint(Vec2(1.f, 0.5f));
    trail->setPosition(Vec2(banner->getPositionX() - 0.5f * width, banner->getPositionY()));
    addChild(trail, kChainedBannerZOrder);
    // The trail's first move lacks the margin the banner's has.
    std::vector<FiniteTimeAction*> trailMoves = sweep(0.f);
    trailMoves.push_back(TZFuncHelper::create([trail] { trail->stopSystem(); }));
    trailMoves.push_back(DelayTime::create(1.f));
    trailMoves.push_back(RemoveSelf::create(true));
    trail->runAction(Sequence::create(trailMoves));
}
