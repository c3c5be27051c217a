// The match-any machine's character: Santa, the dragon or the cocktail glass beside the board.
#include "machines/MatchAnyMachine.h"

#include "base/Director.h"
#include "skeleton/SkeletonAnimation.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kCharacterTimeScale = 1.25f;

}  // namespace

// The theme picks the skeleton, the idle animation's name and the scale. Any other theme returns
// before a skeleton is made, so m_pCharacter keeps the value it had.
void MatchAnyMachine::initSpineCharacter() {
    std::string name;
    std::string idle;
    float scale = 1.f;
    if (g_sCurrentTheme == "christmas_2015_match") {
        name = "spine_santa";
        idle = "idle";
    } else if (g_sCurrentTheme == "casino_match") {
        name = "spine_cocktail_glass";
        idle = "idle";
        scale = 0.85f;
    } else if (g_sCurrentTheme == "dragon_match") {
        name = "spine_dragon";
        // The dragon's animation name begins with a capital, unlike the other two, so it can't be
        // shared.
        idle = "Idle";
    } else {
        return;
    }
    m_pCharacter = Tools::createSkeletonWithName(name, g_sCurrentTheme, scale);
    // Without a skeleton m_pCharacter stays null and the board simply has no character.
    if (!m_pCharacter) return;
    m_pCharacter->setTimeScale(kCharacterTimeScale);
    m_pCharacter->setAnimation(0, idle, true);
    const Size size = getContentSize();
    m_pCharacter->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(m_pCharacter, kCharacterZOrder);
}
