#pragma once
// The new player's guidance: on the lobby a spotlight and an arrow on the guided machine's banner (tapping it
// calls the lobby and closes the filter); on that machine an arrow at the spin button (tapping it presses
// spin); then four tooltips one after the other while the machine is playable, after which the filter
// removes itself (22.2 s). A tap is taken once per screen: the first one disarms the input until the next
// screen is built.

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class Node;
class Sprite;
}  // namespace qx

class FirstExperienceFilterLobbyNewUsers : public ModalLayer {
public:
    static constexpr int kLobbyStep = 0;
    static constexpr int kMachineStep = 1;
    static constexpr int kTooltipsStep = 2;
    static constexpr float kTooltipsDuration = 22.2f;

    static FirstExperienceFilterLobbyNewUsers* create();
    bool init() override;

    // One target for both; the lobby's or the machine's selector.
    void registerSelectorsForStageSelect(qx::Ref* target, qx::SEL_CallFunc selector);
    void registerSelectorsForBaseStage(qx::Ref* target, qx::SEL_CallFunc selector);
    // World position of the guided banner.
    void setLobbyTargetPosition(const qx::Vec2& position) { _lobbyTargetPosition = position; }
    // The screen is built in the next action tick, once the filter is in the scene.
    void startFirstExperienceOnStageSelectLobby();
    void startFirstExperienceOnMachine();
    void showNextScreen();
    void onEnterMachine(qx::Ref* sender = nullptr);
    void onSpin(qx::Ref* sender = nullptr);
    void scheduleInformativePopups();

    int getStep() const { return _step; }
    bool isInputArmed() const { return _inputArmed; }
    qx::Node* getScreen() const { return _screen; }
    const qx::Vec2& getLobbyTargetPosition() const { return _lobbyTargetPosition; }
    qx::Sprite* getArrow() const { return _arrow; }
    qx::MenuItem* getTapTarget() const { return _tapTarget; }
    qx::MenuItem* getBlockerItem() const { return blockerItem; }

protected:
    FirstExperienceFilterLobbyNewUsers() = default;

private:
    void buildLobbyScreen();
    void buildMachineScreen();
    void addTapTarget(const qx::Size& size, const qx::Vec2& position, qx::SEL_MenuHandler handler);

    qx::Node* _screen = nullptr;
    qx::Sprite* _arrow = nullptr;
    qx::MenuItem* _tapTarget = nullptr;
    bool _inputArmed = false;
    int _step = kLobbyStep;
    qx::Ref* _target = nullptr;
    qx::SEL_CallFunc _lobbySelector = nullptr;
    qx::SEL_CallFunc _machineSelector = nullptr;
    qx::Vec2 _lobbyTargetPosition;
};
