#pragma once
// One page of the promo carousel (PromoThemeSelectionItem): a picture with what a tap on it means (its
// action and text: a machine page carries the machine's theme tag) and, for a machine the player cannot
// open yet, a lock mark.

#include <string>

#include "sprites/Sprite.h"

enum PromoAction {
    // A machine page: the text is the machine's theme tag.
    PROMO_ACTION_MACHINE = 0,
};

class PromoItem : public qx::Sprite {
public:
    // Nothing when the picture does not load.
    static PromoItem* create(const std::string& imageFile);

    PromoAction getAction() const { return _action; }
    void setAction(PromoAction action) { _action = action; }
    const std::string& getText() const { return _text; }
    void setText(const std::string& text) { _text = text; }

    bool hasLock() const { return _hasLock; }
    qx::Sprite* getLockSprite() const { return _lockSprite; }
    // The mark is a child of the page.
    void setLockSprite(qx::Sprite* lock);

protected:
    PromoItem() = default;

private:
    PromoAction _action = PROMO_ACTION_MACHINE;
    std::string _text;
    bool _hasLock = false;
    qx::Sprite* _lockSprite = nullptr;
};
