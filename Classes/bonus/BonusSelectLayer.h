#pragma once
// The bonus chooser the machine opens when a spin wins a bonus. It offers the common bonus games and, on a
// machine with a bonus of its own, that machine's game (getThemedBonus). The pick reaches the machine that
// added the chooser through BaseStage::removeBonusBoxedLayer(kind).
//
// Themed kinds: 29 on the Christmas machine, 8 on the VIP lounge machine, 7 on the VIP machines, 23 on
// "kronos_mystery", 15 on the other machines with a bonus of their own; -1 without a themed bonus.

#include <string>

#include "app/ModalLayer.h"

class BonusSelectLayer : public ModalLayer {
public:
    static BonusSelectLayer* create();
    bool init() override;
    virtual void initWithThemedBonus(const std::string& tag);
    virtual void initWithoutThemedBonus();
    virtual int getThemedBonus() const { return m_nThemedBonus; }
    // The player's pick; the first pick counts, later ones are ignored.
    virtual void selectBonus(int kind);
#ifndef NDEBUG
    // Debug builds only: the debug menu's skip of the bonus.
    virtual void onDebugSkip(qx::Ref* sender = nullptr);
#endif
    bool hasPicked() const { return m_bPicked; }

protected:
    BonusSelectLayer() = default;

    int m_nThemedBonus = -1;
    bool m_bPicked = false;
};
