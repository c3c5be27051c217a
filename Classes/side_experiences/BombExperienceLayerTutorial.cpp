/*
 * Runs the guided first use of the bombs and builds the pulsing cues around the board, inventory
 * and detonate button. m_nTutorialStep goes from 1 to 5, and each step shows its card and sets
 * which controls are usable, so that the player can do just what the card asks. Drops reported by
 * the placement code move steps 1 to 3 forward, and a call of runFirstExperience at step 4 shows
 * the summary. endFirstExperience resets everything from any step.
 */
#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "menus/MenuItemSprite.h"
#include "side_experiences/BombExperienceLayer.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kCardImages[5] = {"bomb_first_experience_screen_1", "bomb_first_experience_screen_2",
                                        "bomb_first_experience_screen_3", "bomb_first_experience_screen_4",
                                        "bomb_first_experience_screen_5"};

Sprite* themeSprite(const char* name) {
    return BombExperienceLayer::themePicture(name);
}

// The cue's three sprites: the first pulses in and out, the other two flash and grow to `scale`.
Node* buildCue(const char* image, float scale) {
    Node* cue = Node::create();
    if (!cue) return nullptr;
    Sprite* sprites[3] = {nullptr, nullptr, nullptr};
    for (Sprite*& sprite : sprites) {
        sprite = themeSprite(image);
        // A missing picture gives back a cue that has no actions, so the pulse below can rely on
        // all three sprites.
        if (!sprite) return cue;
        sprite->setOpacity(0);
        cue->addChild(sprite);
    }
    Sprite* first = sprites[0];
    Sprite* second = sprites[1];
    Sprite* third = sprites[2];
    const auto pulseB = [scale](Sprite* sprite) {
        return CallFunc::create([sprite, scale] {
            sprite->setOpacity(255);
            sprite->setScale(1.f);
            sprite->runAction(FadeOut::create(1.5f));
            sprite->runAction(ScaleTo::create(1.5f, scale));
        });
    };
    // One cycle lasts 0.25 + 0.5 + 1.5 = 2.25 s. The first sprite needs 0.25 + 0.5 + 1.5 s as
    // well, the second fades from 0.25 to 1.75 s and the third from 0.75 to 2.25 s, so all are
    // faded out when the cycle restarts.
    cue->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create([first] {
            first->setOpacity(0);
            first->runAction(
                Sequence::create(FadeIn::create(0.25f), DelayTime::create(0.5f), FadeOut::create(1.5f), nullptr));
        }),
        DelayTime::create(0.25f), pulseB(second), DelayTime::create(0.5f), pulseB(third), DelayTime::create(1.5f),
        nullptr)));
    return cue;
}

// Takes the pointer by reference and nulls it, which lets the matching add method build the cue
// anew. Null is accepted.
void removeCue(Node*& cue) {
    if (!cue) return;
    cue->stopAllActions();
    for (Node* child : cue->getChildren()) child->stopAllActions();
    cue->removeFromParentAndCleanup(true);
    cue = nullptr;
}

}  // namespace

// Starts the tutorial at step 0 or shows the summary at step 4. At other steps it only sets the
// running flag and enables placement.
void BombExperienceLayer::runFirstExperience() {
    m_bTutorialRunning = true;
    enableBombPlacement();
    if (m_nTutorialStep == 0) {
        showFirstExperienceDragBombScreen();
    } else if (m_nTutorialStep == 4) {
        // Stored per theme, before the summary, so the tutorial counts as seen even if the summary
        // is never closed.
        AppSettings::setDidSeeBombExperienceFirstExperienceOnStage(g_sCurrentTheme, true);
        showFirstExperienceSummeryScreen();
    }
}

namespace {

// Shows the card of a step from 1 to 5 and lets it grow from its bottom edge. With the icon at
// (300, 40) and a card of 200 x 100, step 2 lands at (100, 140) and any other step at (250, 50).
// Step 2 also uses z-order 0 instead of 3.
void popCard(BombExperienceLayer* layer, Sprite* icon, int step, int tag) {
    Sprite* card = themeSprite(kCardImages[step - 1]);
    if (!card) return;
    card->setAnchorPoint(Vec2(0.5f, 0.f));
    const Vec2 at = icon ? icon->getPosition() : Vec2(0.f, 0.f);
    const Size size = card->getContentSize();
    if (step == 2) {
        card->setPosition(Vec2(at.x - size.width, at.y + size.height));
        layer->addChild(card, 0, tag);
    } else {
        card->setPosition(Vec2(at.x - size.width * 0.25f, at.y + size.height * 0.1f));
        layer->addChild(card, 3, tag);
    }
    card->setScale(0.f);
    card->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.f), nullptr));
}

}  // namespace

// No step switches Skip off: whenever it shows (no bomb placed) it ends the tutorial and the turn, so a player who
// does not follow the cards still gets the machine back.
void BombExperienceLayer::showFirstExperienceDragBombScreen() {
    m_nTutorialStep = 1;
    createHandPointer();
    startHandPointerDragAction();
    if (m_pHandPointer) m_pHandPointer->setVisible(true);
    popCard(this, m_pInventoryIcon, 1, kTutorialScreenTags[0]);
}

// Inventory and detonation are locked, which leaves moving the placed bomb as the way forward.
void BombExperienceLayer::showFirstExperienceMoveBombScreen() {
    m_nTutorialStep = 2;
    removeChildByTag(kTutorialScreenTags[0], true);
    popCard(this, m_pInventoryIcon, 2, kTutorialScreenTags[1]);
    m_bInventoryUsable = false;
    m_bDetonateUsable = false;
    m_bPlacedBombsMovable = true;
    if (m_pHandPointer) m_pHandPointer->setVisible(true);
    if (!m_vPlacedBombs.empty()) startHandPointerPointActionOnBomb(m_vPlacedBombs.front());
}

// The reverse of step 2: the placed bomb is fixed and the inventory is open, so the next drop has
// to be a second bomb.
void BombExperienceLayer::showFirstExperiencePlaceOneMoreBombscreen() {
    m_nTutorialStep = 3;
    removeChildByTag(kTutorialScreenTags[1], true);
    popCard(this, m_pInventoryIcon, 3, kTutorialScreenTags[2]);
    m_bInventoryUsable = true;
    m_bPlacedBombsMovable = false;
    m_bDetonateUsable = false;
    if (m_pHandPointer) m_pHandPointer->setVisible(true);
    startHandPointerDragAction();
}

// Only detonation is left usable, and the hand is hidden as there is nothing more to drag.
void BombExperienceLayer::showFirstExperienceDetonateBombsScreen() {
    m_nTutorialStep = 4;
    removeChildByTag(kTutorialScreenTags[2], true);
    popCard(this, m_pInventoryIcon, 4, kTutorialScreenTags[3]);
    m_bInventoryUsable = false;
    m_bPlacedBombsMovable = false;
    m_bDetonateUsable = true;
    if (m_pHandPointer) m_pHandPointer->setVisible(false);
}

// All controls are released and the hand is removed for good. The summary card goes when
// endFirstExperience runs, for example on the next touch of the inventory icon.
void BombExperienceLayer::showFirstExperienceSummeryScreen() {
    m_nTutorialStep = 5;
    popCard(this, m_pInventoryIcon, 5, kTutorialScreenTags[4]);
    m_bInventoryUsable = m_bPlacedBombsMovable = m_bSkipUsable = m_bDetonateUsable = true;
    if (m_pHandPointer) {
        m_pHandPointer->stopAllActions();
        m_pHandPointer->removeFromParentAndCleanup(true);
        m_pHandPointer = nullptr;
    }
}

void BombExperienceLayer::endFirstExperience() {
    m_bTutorialRunning = false;
    // Back at 0, a later runFirstExperience would begin with the first card.
    m_nTutorialStep = 0;
    // Skip may end it at any step: whichever card and pointer show go with it.
    for (int tag : kTutorialScreenTags) removeChildByTag(tag, true);
    if (m_pHandPointer) {
        m_pHandPointer->stopAllActions();
        m_pHandPointer->removeFromParentAndCleanup(true);
        m_pHandPointer = nullptr;
    }
    m_bInventoryUsable = m_bPlacedBombsMovable = m_bSkipUsable = m_bDetonateUsable = true;
}

// Creates the hand once. If its picture is missing the pointer stays null, which every user of it
// checks.
void BombExperienceLayer::createHandPointer() {
    if (m_pHandPointer) return;
    m_pHandPointer = themeSprite("bomb_first_experience_finger_point");
    if (!m_pHandPointer) return;
    if (m_pInventoryIcon) m_pHandPointer->setPosition(m_pInventoryIcon->getPosition());
    addChild(m_pHandPointer, 3);
}

// Repeats a quick stroke down and a slower one up. With the icon at y = 100 and a hand 80 high, it
// goes from 120 to 40 in 0.25 s, back to 120 in 0.75 s, and rests for 0.5 s.
void BombExperienceLayer::startHandPointerDragAction() {
    if (!m_pHandPointer) return;
    // Actions add up on a node, so the previous gesture must end before a new one starts.
    m_pHandPointer->stopAllActions();
    const Vec2 at = m_pInventoryIcon ? m_pInventoryIcon->getPosition() : Vec2(0.f, 0.f);
    const float h = m_pHandPointer->getContentSize().height;
    m_pHandPointer->setPosition(Vec2(at.x, at.y + h * 0.25f));
    m_pHandPointer->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(0.25f, Vec2(at.x, at.y - h * 0.75f)),
                         MoveTo::create(0.75f, Vec2(at.x, at.y + h * 0.25f)), DelayTime::create(0.5f), nullptr)));
}

// Taps below the bomb by moving a quarter of the hand's height. For a bomb at y = 200 that is 60
// high and a hand 80 high, the hand rests at 159 and presses at 139.
void BombExperienceLayer::startHandPointerPointActionOnBomb(Sprite* bomb) {
    if (!m_pHandPointer || !bomb) return;
    m_pHandPointer->stopAllActions();
    const Size hand = m_pHandPointer->getContentSize();
    const Vec2 at = bomb->getPosition();
    const float bh = bomb->getContentSize().height;
    const Vec2 rest(at.x + hand.width * 0.5f, at.y - bh * 0.35f - hand.height * 0.25f);
    const Vec2 press(at.x + hand.width * 0.5f, at.y - bh * 0.35f - hand.height * 0.5f);
    m_pHandPointer->setPosition(rest);
    m_pHandPointer->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(0.25f, press), MoveTo::create(0.25f, rest), DelayTime::create(0.5f), nullptr)));
}

void BombExperienceLayer::addPulseAroundBoard() {
    if (m_pBoardPulse) return;
    m_pBoardPulse = buildCue("bomb_pulse_around_board", 1.1f);
    if (!m_pBoardPulse) return;
    const Size layer = getContentSize();
    // The offset depends on the picture's size, read from the first sprite. A cue without sprites
    // counts as size 0 and sits at the layer's centre.
    Sprite* probe =
        m_pBoardPulse->getChildren().empty() ? nullptr : dynamic_cast<Sprite*>(m_pBoardPulse->getChildren().front());
    const Size image = probe ? probe->getContentSize() : Size(0.f, 0.f);
    m_pBoardPulse->setPosition(
        Vec2(layer.width * 0.5f + image.width * 0.475f, layer.height * 0.5f + image.height * 0.04f));
    addChild(m_pBoardPulse, 0);
}

// Needs the icon, both for its place and for its z-order: the cue is drawn one level below it.
void BombExperienceLayer::addPulseAroundBombInventory() {
    if (m_pInventoryPulse || !m_pInventoryIcon) return;
    m_pInventoryPulse = buildCue("bomb_pulse_around_bomb_inventory", 1.5f);
    if (!m_pInventoryPulse) return;
    const Size icon = m_pInventoryIcon->getContentSize();
    m_pInventoryPulse->setPosition(Vec2(m_pInventoryIcon->getPositionX() - icon.width * 0.025f, icon.height * 0.5f));
    addChild(m_pInventoryPulse, m_pInventoryIcon->getZOrder() - 1);
}

void BombExperienceLayer::addPulseAroundDetonateButton() {
    if (m_pDetonatePulse || !m_pDetonateButton) return;
    m_pDetonatePulse = buildCue("bomb_detonate_pulse", 1.5f);
    if (!m_pDetonatePulse) return;
    m_pDetonatePulse->setPosition(
        Vec2(m_pDetonateButton->getPositionX(), m_pDetonateButton->getContentSize().height * 0.5f));
    // Starts hidden although its actions run, so it appears somewhere within its cycle when it is
    // made visible.
    m_pDetonatePulse->setVisible(false);
    addChild(m_pDetonatePulse, (m_pInventoryIcon ? m_pInventoryIcon->getZOrder() : 1) + 1);
}

void BombExperienceLayer::removePulseAroundBoard() {
    removeCue(m_pBoardPulse);
}

void BombExperienceLayer::removePulseAroundBombInventory() {
    removeCue(m_pInventoryPulse);
}

void BombExperienceLayer::removePulseAroundDetonateButton() {
    removeCue(m_pDetonatePulse);
}
