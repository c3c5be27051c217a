#pragma once
// An item of the flying-Santa bonus that flies in from the right: a gift (value 2) or the gingerbread power-up
// (value 1), both bobbing with a period of 2 s. Each frame it moves left by its speed (points a second) x dt;
// the game sets the speed and removes the item. Collectable::create() makes one of no kind (value 0, no
// flags, speed 0); createGift and createPowerUp give it its kind and picture. SpecialGift derives from it.

#include <string>

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

class Collectable : public qx::Node {
public:
    static constexpr int kGiftValue = 2;
    static constexpr int kPowerUpValue = 1;
    static constexpr float kBobPeriod = 2.f;
    static constexpr float kBobRise = 25.f;

    // The pictures of the gift and the power-up (of the machine's stage).
    static constexpr const char* kGiftPicture = "christmas_bonus_2_gift_green";
    static constexpr const char* kPowerUpPicture = "christmas_bonus_2_gingerman";
    static Collectable* create();
    static Collectable* createGift();
    static Collectable* createPowerUp();
    bool init() override;
    void update(float dt) override;

    int getValue() const { return m_nValue; }
    bool isPowerUp() const { return m_bPowerUp; }
    bool isBonusSpawned() const { return m_bBonusSpawned; }
    void setIsBonusSpawned(bool spawned) { m_bBonusSpawned = spawned; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    float getSpeed() const { return m_fSpeed; }
    // Its bobbing and its flight stop.
    void stop();
    // The sprite's rectangle in world space.
    qx::Rect getBounds() const;
    qx::Sprite* getSprite() const { return m_pSprite; }

protected:
    Collectable() = default;
    // Gives the item its picture (a bare sprite of fallbackSize when the picture is missing) and starts it
    // bobbing with that period.
    void setLook(const std::string& image, const qx::Size& fallbackSize, float bobPeriod);

    qx::Sprite* m_pSprite = nullptr;
    int m_nValue = 0;
    bool m_bPowerUp = false;
    bool m_bBonusSpawned = false;
    float m_fSpeed = 0.f;
};
