#pragma once
// One winged sack of the sack hunt: a menu item the player taps, its sack picture with two flapping wings.
//
// A sack waits below the screen (hidden, 0 to 1.99 s), then flies a Bezier curve up across the sky in its
// flight time (3 s; the gem sack 2.8 s, and higher) and asks to be removed at the end. It counts as on
// screen from a tenth of its flight until its end (the gem sack until 0.75 of it). It is caught once,
// whatever reaches it: a tap (sackClicked), a shotgun blast (shutGunBlastSack) or a bomb (explodeSack).
//
// What a sack does to the game travels as notifications with the sack as object (the screen observes
// them): a tapped shotgun sack posts "SHUTGUN_EVENT", a tapped bomb sack "BOMB_EVENT", then
// "SACK_CLICKED_EVENT" and "SACK_READY_TO_BE_REMOVED"; a blasted or exploded sack, and one that flew off,
// posts "SACK_READY_TO_BE_REMOVED" after its delay.
//
// The tap area is 1.25 times the sack picture, reaching a quarter beyond it to the right and the top; the
// item is placed by its centre. Every draw goes through RandomSource.

#include <string>
#include <vector>

#include "menus/MenuItem.h"

namespace qx {
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

enum SACK_FOR_BONUS_TYPES {
    SACK_FOR_BONUS_COIN = 0,
    SACK_FOR_BONUS_GEM = 1,
    SACK_FOR_BONUS_SHUTGUN = 2,
    SACK_FOR_BONUS_BOMB = 3,
};

class SackForBonus : public qx::MenuItem {
public:
    static constexpr const char* kShutgunEvent = "SHUTGUN_EVENT";
    static constexpr const char* kBombEvent = "BOMB_EVENT";
    static constexpr const char* kClickedEvent = "SACK_CLICKED_EVENT";
    static constexpr const char* kReadyToBeRemovedEvent = "SACK_READY_TO_BE_REMOVED";
    static constexpr float kFlightTime = 3.f;
    static constexpr float kGemFlightTime = 2.8f;
    static constexpr float kTapAreaFactor = 1.25f;

    static SackForBonus* createWithTarget(qx::Ref* target, qx::SEL_MenuHandler selector, SACK_FOR_BONUS_TYPES kind);
    bool initWithTarget(qx::Ref* target, qx::SEL_MenuHandler selector, SACK_FOR_BONUS_TYPES kind);

    void startMoving();
    void flapWings();

    // The tap: caught, stopped, and its notifications posted; nothing for a sack already caught.
    void sackClicked();
    // Caught by a bomb: removed after 0.01 to 0.5 s.
    void explodeSack();
    // Caught by a shotgun blast: removed after 0.01 s.
    void shutGunBlastSack();
    void requestSackToBeRemoved();

    // True the first time only: a sack hands out its shells, or sets off its bomb, once, however many hits
    // reach it before it is removed.
    bool takeEffect();
    // The screen's removal: the sack is disabled, stopped and hidden, once.
    bool markRemoved();

    SACK_FOR_BONUS_TYPES getSackType() const { return sackType; }
    bool getIsOnScreen() const { return onScreen; }
    bool getIsCaught() const { return caught; }
    bool isRemoved() const { return removed; }
    qx::ParticleSystemQuad* getTrailEffect() const { return trailEffect; }
    void setTrailEffect(qx::ParticleSystemQuad* effect) { trailEffect = effect; }
    qx::Sprite* getSackSprite() const { return sackSprite; }
    // The flight time of the sack's kind.
    float getFlightTime() const { return sackType == SACK_FOR_BONUS_GEM ? kGemFlightTime : kFlightTime; }

    static const char* sackPictureName(SACK_FOR_BONUS_TYPES kind);
    // The names of every look's pictures (the sacks and their wings), as the package names them.
    static std::vector<std::string> pictureNames();

protected:
    SackForBonus() = default;
    void stopEverything();
    void removeAfter(float seconds);

    qx::Sprite* sackSprite = nullptr;
    qx::Sprite* leftWing = nullptr;
    qx::Sprite* rightWing = nullptr;
    bool caught = false;
    bool onScreen = false;
    qx::Size winSize;
    qx::ParticleSystemQuad* trailEffect = nullptr;
    SACK_FOR_BONUS_TYPES sackType = SACK_FOR_BONUS_COIN;
    bool effectTaken = false;
    bool removed = false;
};
