/*
 * Plays a coin reward as actions that go on by themselves after play returns: an icon and the
 * amount rise from the stage, coins fly to a point on the screen, and a glow swells there. Icon,
 * amount and coins are children of the chapter's picture and move with it, while the glow belongs
 * to the map layer. Only the icon's sequence calls finished, so the icon is the one piece play
 * can't do without.
 */
#include "adventure/AdventureMapSkipCelebration.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapLayer.h"
#include "labels/LabelBMFont.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"

namespace {
constexpr const char* kCoinIcon = "buy_challenge_coin_icon";
constexpr const char* kCoin = "adventure_map_gold_coin";
constexpr const char* kGlint = "coin_twinkle";

// The time table, in seconds from the start.
constexpr float kCoinsDelay = 0.5f;
// Coin i sets off at 0.5 + 0.035 * i: coin 10 leaves at 0.85 s and lands at 1.6 s.
constexpr float kCoinsStep = 0.035f;
constexpr float kCoinFlight = 0.75f;
constexpr float kCoinScale = 0.35f;
constexpr float kRise = 3.f;
constexpr float kGlowGrowth = 1.25f;
constexpr float kGlintPause = 0.6f;

// A half turn while the glint grows and shrinks again.
qx::FiniteTimeAction* twinkle() {
    // Both halves last 0.5 s and end at scale 0, so the glint can be moved unseen between two
    // twinkles.
    return qx::Spawn::create(qx::RotateBy::create(0.5f, 180.f),
                             qx::Sequence::create(qx::ScaleTo::create(0.25f, 1.f), qx::ScaleTo::create(0.25f, 0.f)));
}
}  // namespace

std::vector<std::string> AdventureMapSkipCelebration::pictureNames() {
    // These are the constants play draws with, so a picture added there belongs here too; the font
    // and the particles are not listed.
    return {kCoinIcon, kCoin, kGlint};
}

bool AdventureMapSkipCelebration::play(AdventureMapLayer* map, qx::Sprite* chapterBg, const qx::Vec2& stageAt,
                                       int reward, const qx::Vec2& targetOnScreen,
                                       const std::function<void()>& finished) {
    // Both false returns come before anything is added to the scene, and finished is then not
    // called.
    if (!map || !chapterBg) return false;
    qx::Sprite* icon = map->createMapSpriteWithName(kCoinIcon);
    if (!icon) return false;
    const qx::Size iconSize = icon->getContentSize();
    icon->setPosition(qx::Vec2(stageAt.x, stageAt.y + iconSize.height * 0.52f));
    chapterBg->addChild(icon, 3);
    qx::LabelBMFont* label = map->createMapFontWithName("adventure_map_skip_challenge_font", std::to_string(reward));
    // Without the font the show goes on, just with no amount.
    if (label) {
        label->setPosition(
            qx::Vec2(icon->getPositionX() + label->getContentSize().width * 0.45f, stageAt.y + iconSize.height * 0.5f));
        label->setScale(0.6f);
        chapterBg->addChild(label, 3);
    }

    // The coins are children of the chapter's picture, so their goal must be in its space. It is
    // worked out once, before they fly.
    const qx::Vec2 target = chapterBg->convertToNodeSpace(targetOnScreen);
    // An icon drawn without a size still gives a box of one point.
    const uint32_t w = std::max<uint32_t>(1u, static_cast<uint32_t>(std::max(0.f, iconSize.width)));
    // The negative part is cut off before the cast, which is undefined for a negative float, and
    // the floor of 1 keeps the modulus from being 0.
    const uint32_t h = std::max<uint32_t>(1u, static_cast<uint32_t>(std::max(0.f, iconSize.height)));
    for (int i = 0; i < kCoins; ++i) {
        // The coins spread twice as wide as the icon but only as high: for 100 by 60, dx runs from
        // -100 to 98 in steps of two and dy from -30 to 29.
        const float dx = 2.f * static_cast<float>(RandomSource::nextModulo(w)) - static_cast<float>(w);
        const float dy = static_cast<float>(RandomSource::nextModulo(h)) - static_cast<float>(h) * 0.5f;
        qx::Sprite* coin = map->createMapSpriteWithName(kCoin);
        if (!coin) continue;
        coin->setPosition(qx::Vec2(stageAt.x + dx, stageAt.y + iconSize.height * 0.52f + dy));
        // Scale 0 hides the coin while it waits its turn; the ScaleTo of no length then shows it
        // at once as it sets off.
        coin->setScale(0.f);
        chapterBg->addChild(coin, 2);
        coin->runAction(qx::Sequence::create(
            qx::DelayTime::create(kCoinsDelay + kCoinsStep * static_cast<float>(i)),
            qx::ScaleTo::create(0.f, kCoinScale), qx::EaseIn::create(qx::MoveTo::create(kCoinFlight, target), 2.f),
            TZFuncHelper::create([] {
                getSharedSoundHelper()->playStageEffect("coin_collect_adventure_world.mp3", AdventureMapLayer::kStage);
            }),
            qx::RemoveSelf::create(true), nullptr));
    }

    if (qx::ParticleSystemQuad* glow = map->createMapParticleSystem("twinkle_particle")) {
        // The glow has no RemoveSelf: after stopSystem its last particles fade out and it then
        // removes itself.
        glow->setAutoRemoveOnFinish(true);
        glow->setPositionType(qx::ParticleSystem::PositionType::GROUPED);
        glow->setPosition(map->convertToNodeSpace(targetOnScreen));
        glow->setScale(0.f);
        map->addChild(glow, kParticleZOrder);
        // It grows for 1.25 s, holds for 1.25 s and stops at 2.5 s. The bare pointer is good in
        // the callback because the action runs on the glow itself.
        glow->runAction(qx::Sequence::create(qx::ScaleTo::create(kGlowGrowth, 1.f), qx::DelayTime::create(kGlowGrowth),
                                             TZFuncHelper::create([glow] { glow->stopSystem(); }), nullptr));
    }
    // Icon and amount share this rise, the delay and the duration, so they move as one.
    const qx::Vec2 rise(0.f, 2.f * iconSize.height);
    if (label) {
        label->runAction(qx::Sequence::create(qx::DelayTime::create(kCoinsDelay), qx::MoveBy::create(kRise, rise),
                                              qx::RemoveSelf::create(true), nullptr));
    }
    // finished is called at 3.5 s, while the icon is still in the scene; the icon is removed right
    // after.
    icon->runAction(qx::Sequence::create(qx::DelayTime::create(kCoinsDelay), qx::MoveBy::create(kRise, rise),
                                         TZFuncHelper::create(finished), qx::RemoveSelf::create(true), nullptr));
    if (qx::Sprite* glint = map->createMapSpriteWithName(kGlint)) {
        glint->setScale(0.f);
        icon->addChild(glint, 3);
        const float iw = iconSize.width;
        const float ih = iconSize.height;
        // The three pauses and twinkles take 3.3 s, so the glint is gone before its parent icon
        // leaves at 3.5 s. Its places are fractions of the icon's size, in the icon's own space.
        glint->runAction(qx::Sequence::create(
            qx::DelayTime::create(kGlintPause), qx::Place::create(qx::Vec2(iw * 0.25f, ih * 0.25f)), twinkle(),
            qx::Place::create(qx::Vec2(iw * 0.75f, ih * 0.7f)), qx::DelayTime::create(kGlintPause), twinkle(),
            qx::Place::create(qx::Vec2(iw * 0.2f, ih * 0.8f)), qx::DelayTime::create(kGlintPause), twinkle(),
            qx::RemoveSelf::create(true), nullptr));
    }
    return true;
}
