// The shuffle of the shuffle machine: the offer and its buttons, the wilds popped, the three passes, the
// result read from where the moving copies stand, and the fairy wand.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "data/SmartLogger.h"
#include "machines/reels/ShuffleStage.h"
#include "menus/Menu.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Draws of a cell that repeat an earlier one are thrown away; a scripted source that repeats one value
// must not hold the machine, so after this many draws the cells not yet chosen are taken in order.
constexpr int kMaxCellDraws = 1000;
// Both names serve the preload list and presentShuffleButton, so what is decoded ahead is what the
// offer shows.
constexpr const char* kShuffleButton = "btn_shuffle_static";
constexpr const char* kShuffleButtonBackground = "btn_shuffle_bg";
// The reel pictures' z-order on the stage.
constexpr int kReelPictureZOrder = 2;
// Over the moving copies at 3 and under the info popup at 21.
constexpr float kWandZOrder = 18;

// Gives -1 when there is no symbol or no info. The result becomes the tag of a moving copy, from
// which updateResultSymbolArray takes the cell's new type.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

ActionInterval* easeInOut(ActionInterval* action, float rate) {
    return EaseInOut::create(action, rate);
}

}  // namespace

// ---- small steps ----------------------------------------------------------------------------------------

void ShuffleStage::initIndexesArray() {
    // Both orders start as 0 to 14 in sequence. Each shuffle begins from this again, so that entry
    // i first speaks of copy i.
    m_vCellOrder.resize(kCellCount);
    for (int i = 0; i < kCellCount; ++i) m_vCellOrder[static_cast<size_t>(i)] = i;
    m_vShuffleOrder = m_vCellOrder;
}

void ShuffleStage::shuffle(std::vector<int>& order) {
    const size_t n = order.size();
    // The entries before i are final and the draw picks among the n - i that remain, which is
    // never zero here. For {0, 1, 2} and draws 2, 0, 0 the first step swaps ends to {2, 1, 0} and
    // the others swap an entry with itself. A vector of n entries uses n draws, the last of them
    // modulo 1.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = i + RandomSource::nextModulo(static_cast<uint32_t>(n - i));
        std::swap(order[i], order[j]);
    }
}

float ShuffleStage::randomFloatBetween(float a, float b) {
    // Keeps the low 31 bits and scales them by 2 to the power -31: a draw of 0x40000000 gives 0.5,
    // so the range 0 to 1 yields 0.5 and the range 2 to 4 yields 3.
    const double r = static_cast<double>(RandomSource::next() & 0x7fffffffu) * std::ldexp(1.0, -31);
    return a + (b - a) * static_cast<float>(r);
}

void ShuffleStage::darkenScreen(bool on) {
    // An opacity of 130 out of 255 covers about half. The overlay stays on the stage at 0 between
    // shuffles and is not rebuilt.
    if (m_pDimOverlay) m_pDimOverlay->runAction(FadeTo::create(0.2f, on ? 130 : 0));
}

void ShuffleStage::releaseVisibleSymbols() {
    for (SymbolSprite* cell : m_vVisibleSymbols) cell->release();
    // Emptying the list is what lets init, the destructor, processShuffleMode and endShuffle all
    // call this without releasing a cell twice.
    m_vVisibleSymbols.clear();
}

void ShuffleStage::releaseShuffleSprites() {
    // Gives up only the list's own reference; the stage still holds the copies as children.
    // removeShuffleSprites therefore has to run first, since it finds them through this list.
    for (Sprite* sprite : m_vShuffleSprites) sprite->release();
    m_vShuffleSprites.clear();
}

void ShuffleStage::playShuffleEffect(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, m_sThemeTag);
}

void ShuffleStage::playShuffleButtonAppears() {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // The id is kept so that playShuffleButtonDisappears can cut this sound short.
        m_nAppearanceSoundId = sound->playStageEffect("shuffle_button_appears.mp3", m_sThemeTag);
    }
}

void ShuffleStage::playShuffleButtonRotationLoop() {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // Without the id the loop could not be stopped, neither on the press nor when the stage
        // goes.
        m_nRotationLoopSoundId = sound->playStageEffectLooped("shuffle_button_rotation_loop.mp3", m_sThemeTag);
    }
}

void ShuffleStage::stopShuffleButtonRotationLoop() {
    if (m_nRotationLoopSoundId == static_cast<unsigned int>(-1)) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(m_nRotationLoopSoundId);
    // Back to "none", so that a second stop, or the destructor, does not stop an id that may by
    // then belong to another sound.
    m_nRotationLoopSoundId = static_cast<unsigned int>(-1);
}

void ShuffleStage::playShuffleButtonDisappears() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    if (m_nAppearanceSoundId != static_cast<unsigned int>(-1)) sound->stopEffect(m_nAppearanceSoundId);
    sound->playStageEffect("shuffle_button_disapears.mp3", m_sThemeTag);
}

void ShuffleStage::playShuffleComplete() {
    playShuffleEffect("shuffle_complete.mp3");
}

void ShuffleStage::playShuffleSound() {
    // The counter reads 3, 2 and 1 during the three passes, since it goes down only after a pass
    // has ended. The sounds thus come in the order 1, 2, 3.
    switch (m_nPassesLeft) {
        case 2:
            playShuffleEffect("shuffle_shuff_2.mp3");
            break;
        case 1:
            playShuffleEffect("shuffle_shuff_3.mp3");
            break;
        default:
            playShuffleEffect("shuffle_shuff_1.mp3");
            break;
    }
}

void ShuffleStage::playWildPopSound() {
    playShuffleEffect("shuffle_wild_pop.mp3");
}

void ShuffleStage::playButtonShuffleClicked() {
    playShuffleEffect("shuffle_button_clicked.mp3");
}

void ShuffleStage::playWandStroke() {
    playShuffleEffect("shuffle_wand_sprinkle.mp3");
}

// ---- the offer ------------------------------------------------------------------------------------------

void ShuffleStage::processShuffleMode() {
    // processStopSpin faded the theme's music when the reels stopped; the offer brings it back
    // while the player decides.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->resumeBackgroundMusic(this);
    setBtnStates(false);
    // The spin button is shown, though disabled, so that its shrinking can be seen before the
    // shuffle button takes its place.
    if (m_pSpinButton) {
        m_pSpinButton->setVisible(true);
        m_pSpinButton->setEnabled(false);
    }
    showGreySpinButton();
    if (m_pSpinButtonInactive) m_pSpinButtonInactive->setVisible(false);
    presentShuffleButton();
    std::vector<SymbolSprite*> cells = getArrayOfVisibleSymbols();
    // The new list is retained before the old one is released: a cell found in both would
    // otherwise lose the old reference before gaining the new one. These references last until
    // endShuffle.
    for (SymbolSprite* cell : cells) cell->retain();
    releaseVisibleSymbols();
    m_vVisibleSymbols = cells;
}

void ShuffleStage::showGreySpinButton() {
    if (m_pSpinButtonInactive) m_pSpinButtonInactive->setVisible(true);
}

std::vector<SymbolSprite*> ShuffleStage::getArrayOfVisibleSymbols() {
    std::vector<SymbolSprite*> cells;
    for (int cell = 0; cell < kCellCount; ++cell) {
        SymbolSprite* symbol = getSymbolAtIndex(cell);
        if (!symbol) continue;
        // The tag, not the place in the list, tells which cell this is. A missing symbol is
        // skipped, so the list can be shorter than fifteen, and setArrayOfVisibleSymbols finds the
        // reel slot by tag.
        symbol->setTag(cell);
        cells.push_back(symbol);
    }
    return cells;
}

void ShuffleStage::preloadSpinStartPictures() {
    BaseStage::preloadSpinStartPictures();
    TextureCache::getInstance()->preloadImages(shuffleButtonPictures());
}

std::vector<std::string> ShuffleStage::shuffleButtonPictures() {
    return {Tools::imageNameByStage(kShuffleButton), Tools::imageNameByStage(kShuffleButtonBackground)};
}

void ShuffleStage::presentShuffleButton() {
    // The loop starts after one second, which is also when the button has finished growing: 0.6
    // waiting, 0.3 swelling and 0.1 settling.
    runAction(Sequence::create(TZFuncHelper::create([this] { playShuffleButtonAppears(); }), DelayTime::create(1.f),
                               TZFuncHelper::create([this] { playShuffleButtonRotationLoop(); }), nullptr));
    // Opens the new offer for one press; the flag is still up from the previous shuffle, if there
    // was one.
    m_bShufflePressed = false;
    darkenScreen(true);

    const std::string picture = Tools::imageNameByStage(kShuffleButton);
    m_pShuffleButton =
        PictureButton::create(picture, picture, this, menu_selector(ShuffleStage::onButtonShufflePressed),
                              PictureButton::fingerSize(), "ShuffleStage");
    // With a central anchor the button shrinks and grows in place.
    if (m_pSpinButton) m_pSpinButton->setAnchorPoint(Vec2(0.5f, 0.5f));

    Sprite* background = Sprite::create(Tools::imageNameByStage(kShuffleButtonBackground));
    if (!background) background = Sprite::create();
    background->setVisible(false);
    background->setTag(kShuffleButtonBackgroundTag);
    const Size size = m_pShuffleButton->getContentSize();
    background->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    // As a child at -1 the backdrop is drawn behind the button's picture and takes part in its
    // scaling. Its own rotation leaves the button upright.
    m_pShuffleButton->addChild(background, -1);
    // Starts at nothing; animateShuffleButton makes it grow.
    m_pShuffleButton->setScale(0.f);

    // The shuffle button stands where the spin button does, in a menu of its own in the same frame.
    Node* spinMenu = m_pSpinButton ? m_pSpinButton->getParent() : nullptr;
    // Prefers the node that holds the spin button's menu, then the down bar, then the stage
    // itself, so the button has a parent even when there is no spin button.
    Node* frame = spinMenu && spinMenu->getParent()
                      ? spinMenu->getParent()
                      : (m_pDownBar ? static_cast<Node*>(m_pDownBar) : static_cast<Node*>(this));
    if (m_pSpinButton) m_pShuffleButton->setPosition(m_pSpinButton->getPosition());
    Menu* menu = Menu::create(m_pShuffleButton, nullptr);
    menu->setTag(kShuffleMenuTag);
    // The button copies the spin button's position inside its menu and the new menu copies that
    // menu's position; only the two together put the button on the same spot.
    menu->setPosition(spinMenu ? spinMenu->getPosition() : Vec2::ZERO);
    frame->addChild(menu, spinMenu ? spinMenu->getZOrder() : 1);
    // endShuffle removes this menu and the button with it, so the two pointers must be cleared
    // together.
    m_pShuffleMenu = menu;

    if (ParticleSystemQuad* start = Tools::emitterByStage("shuffle_start_on_button")) {
        start->setStartSize(2.f * start->getStartSize());
        // The burst takes itself off the button once it has played; nothing else removes it before
        // the menu goes.
        start->setAutoRemoveOnFinish(true);
        start->setPosition(background->getPosition());
        start->setTag(kShuffleStartEmitterTag);
        start->setPositionType(ParticleSystem::PositionType::GROUPED);
        m_pShuffleButton->addChild(start, -1);
    }
    if (m_pSpinButton) m_pSpinButton->setEnabled(false);
    animateSpinButtonDisappear();
    animateShuffleButton();
}

void ShuffleStage::animateSpinButtonDisappear() {
    Node* node = m_pSpinButton;
    // During auto spins the stop button is the one on display, so it shrinks in place of the spin
    // button, which is hidden outright.
    if (m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft()) {
        if (m_pSpinButton) m_pSpinButton->setVisible(false);
        node = m_pStopAutoSpinButton;
        stopAutoSpinParticles();
    }
    if (!node) return;
    // Swells for 0.3 s and shrinks for 0.3 s. The shuffle button waits exactly these 0.6 s, so the
    // two are not seen over each other; a change to one time needs the other changed as well.
    node->runAction(Sequence::create(easeInOut(ScaleTo::create(0.3f, 1.2f), 2.f),
                                     easeInOut(ScaleTo::create(0.3f, 0.f), 2.f), nullptr));
}

void ShuffleStage::animateSpinButtonAppear() {
    Node* node = m_pSpinButton;
    // Asked again rather than remembered from the offer, so the button brought back fits the auto
    // spins left now.
    if (m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft()) {
        if (m_pSpinButton) m_pSpinButton->setVisible(false);
        node = m_pStopAutoSpinButton;
        resumeAutoSpinParticles();
    }
    if (!node) return;
    node->runAction(Sequence::create(easeInOut(ScaleTo::create(0.3f, 1.2f), 2.f),
                                     easeInOut(ScaleTo::create(0.3f, 1.f), 2.f), nullptr));
}

void ShuffleStage::animateShuffleButton() {
    if (!m_pShuffleButton) return;
    m_pShuffleButton->setVisible(true);
    if (Node* background = m_pShuffleButton->getChildByTag(kShuffleButtonBackgroundTag)) {
        background->setVisible(true);
        background->runAction(Sequence::create(DelayTime::create(0.6f),
                                               EaseOut::create(ScaleTo::create(0.3f, 1.2f), 3.f),
                                               EaseIn::create(ScaleTo::create(0.1f, 1.f), 2.f), nullptr));
        // This is 480 turns in 4 s, eased as t to the power 1/60: most of the turning falls in the
        // first instants, then it slows. At the end the speed is 172800 / 60 / 4 = 720 degrees a
        // second, close to the 675 of the constant rotation that takes over, so the change hardly
        // shows.
        background->runAction(Sequence::create(EaseOut::create(RotateBy::create(4.f, 172800.f), 60.f),
                                               TZFuncHelper::create([this] { enterConstantRotation(); }), nullptr));
    }
    m_pShuffleButton->runAction(Sequence::create(DelayTime::create(0.6f),
                                                 EaseOut::create(ScaleTo::create(0.3f, 1.2f), 3.f),
                                                 EaseIn::create(ScaleTo::create(0.1f, 1.f), 2.f),
                                                 TZFuncHelper::create([this] { enableShuffleBtn(); }), nullptr));
}

void ShuffleStage::enterConstantRotation() {
    if (!m_pShuffleButton) return;
    Node* background = m_pShuffleButton->getChildByTag(kShuffleButtonBackgroundTag);
    if (!background) return;
    Action* rotation = RepeatForever::create(RotateBy::create(0.8f, 540.f));
    // 540 degrees in 0.8 s is 675 a second. The tag lets popSomeWildsOnTheReel stop this endless
    // turn without touching the backdrop's other actions.
    rotation->setTag(kConstantRotationTag);
    background->runAction(rotation);
}

void ShuffleStage::enableShuffleBtn() {
    if (m_pShuffleButton) m_pShuffleButton->setEnabled(true);
}

void ShuffleStage::onButtonShufflePressed(Ref*) {
    playButtonShuffleClicked();
    // The click is heard on every press, but only the first one counts. The flag stays up until
    // the next offer, so one offer cannot start two shuffles.
    if (m_bShufflePressed || !m_pShuffleButton) return;
    m_bShufflePressed = true;
    if (Node* background = m_pShuffleButton->getChildByTag(kShuffleButtonBackgroundTag)) {
        background->runAction(EaseOut::create(RotateBy::create(3.f, 172800.f), 60.f));
    }
    // Measured from the press: the farewell sound at 0.1 s, the loop stopped at 0.4, the button
    // gone and the wand called at 0.7, the wilds at 1.2. The button itself carries these calls, so
    // it has to stay on the stage until the last one has run; endShuffle removes it much later.
    m_pShuffleButton->runAction(Sequence::create(
        DelayTime::create(0.1f), TZFuncHelper::create([this] { playShuffleButtonDisappears(); }),
        easeInOut(ScaleTo::create(0.3f, 1.2f), 2.f), TZFuncHelper::create([this] { stopShuffleButtonRotationLoop(); }),
        easeInOut(ScaleTo::create(0.3f, 0.f), 2.f),
        TZFuncHelper::create([this] { playSpecialShuffleIndicatorEffect(); }), DelayTime::create(0.5f),
        TZFuncHelper::create([this] { popSomeWildsOnTheReel(); }), nullptr));
}

// ---- the wilds ------------------------------------------------------------------------------------------

std::vector<int> ShuffleStage::choosenWhereToPopWilds(int count) {
    // More than fifteen distinct cells do not exist, so a larger count is cut to fifteen; a
    // negative one gives an empty list.
    count = std::clamp(count, 0, kCellCount);
    std::vector<int> cells;
    std::vector<bool> taken(kCellCount, false);
    for (int draw = 0; static_cast<int>(cells.size()) < count && draw < kMaxCellDraws; ++draw) {
        const int cell = static_cast<int>(RandomSource::nextModulo(kCellCount));
        // A repeated cell costs a draw and adds nothing: for a count of 3 the draws 4, 9, 4, 0
        // give cells 4, 9, 0.
        if (taken[static_cast<size_t>(cell)]) continue;
        taken[static_cast<size_t>(cell)] = true;
        cells.push_back(cell);
    }
    // Normally passed over, as the list is already full. If each draw gave 7 and the count were 3,
    // the result would be 7, 0, 1.
    for (int cell = 0; static_cast<int>(cells.size()) < count && cell < kCellCount; ++cell) {
        if (taken[static_cast<size_t>(cell)]) continue;
        taken[static_cast<size_t>(cell)] = true;
        cells.push_back(cell);
    }
    return cells;
}

void ShuffleStage::popSomeWildsOnTheReel() {
    if (m_pShuffleButton) {
        if (Node* background = m_pShuffleButton->getChildByTag(kShuffleButtonBackgroundTag)) {
            background->stopActionByTag(kConstantRotationTag);
        }
    }
    // The draw gives 0, 1 or 2, hence two, three or four wilds.
    const int count = static_cast<int>(RandomSource::nextModulo(3)) + 2;
    const std::vector<int> cells = choosenWhereToPopWilds(count);
    std::vector<SymbolSprite*> chosen;
    for (int cell : cells) {
        // A cell beyond the kept list is dropped, which can happen when some symbols were missing;
        // fewer wilds are popped then.
        if (static_cast<size_t>(cell) < m_vVisibleSymbols.size())
            chosen.push_back(m_vVisibleSymbols[static_cast<size_t>(cell)]);
    }
    // The last wild is what carries the shuffle on. With none to pop the next step is called
    // directly, or the controls would stay locked.
    if (chosen.empty()) {
        onAllWildsHaveBeenPoped();
        return;
    }
    for (size_t i = 0; i < chosen.size(); ++i) popWildSymbolAtSymbol(chosen[i], i + 1 == chosen.size());
}

void ShuffleStage::popWildSymbolAtSymbol(SymbolSprite* cell, bool isLast) {
    // Between 0.2 and 0.5 s, drawn for each cell, so that the wilds do not pop all at once.
    const float delay = 0.3f * randomFloatBetween(0.f, 1.f) + 0.2f;
    if (Sprite* picture = cell ? cell->getM_sprite() : nullptr) {
        // The old symbol has vanished 0.4 s after the delay; the change to a wild comes at 0.7,
        // when the cell already looks empty.
        picture->runAction(Sequence::create(DelayTime::create(delay), EaseIn::create(ScaleTo::create(0.2f, 1.2f), 2.f),
                                            EaseOut::create(ScaleTo::create(0.2f, 0.f), 2.f), nullptr));
    }
    // The change replaces the cell's picture, so the stage, not the picture, carries the call (the cells are
    // kept alive by m_vVisibleSymbols until the shuffle ends).
    runAction(Sequence::create(DelayTime::create(delay + 0.7f), TZFuncHelper::create([this, cell, isLast] {
                                   if (isLast) {
                                       changeLastSymbolToWild(cell);
                                   } else {
                                       changeAnySymbolToWild(cell);
                                   }
                               }),
                               nullptr));
}

void ShuffleStage::changeAnySymbolToWild(SymbolSprite* cell) {
    playWildPopSound();
    if (!cell) return;
    if (Sprite* picture = cell->getM_sprite()) picture->stopAllActions();
    changeSymbol(cell, kWildType);
    // Asked for again, since changeSymbol may have put another picture in the cell; the new one
    // starts at nothing and pops up in 0.4 s.
    if (Sprite* picture = cell->getM_sprite()) {
        picture->setScale(0.f);
        picture->runAction(Sequence::create(EaseOut::create(ScaleTo::create(0.2f, 1.2f), 2.f),
                                            EaseIn::create(ScaleTo::create(0.2f, 1.f), 2.f), nullptr));
    }
}

void ShuffleStage::changeLastSymbolToWild(SymbolSprite* cell) {
    if (cell) {
        if (Sprite* picture = cell->getM_sprite()) picture->stopAllActions();
        changeSymbol(cell, kWildType);
    }
    Sprite* picture = cell ? cell->getM_sprite() : nullptr;
    // Without a picture there is nothing to wait for, but the shuffle still has to go on.
    if (!picture) {
        onAllWildsHaveBeenPoped();
        return;
    }
    picture->setScale(0.f);
    // The stage carries the last step: the picture may be replaced before it comes.
    picture->runAction(Sequence::create(EaseOut::create(ScaleTo::create(0.2f, 1.2f), 2.f),
                                        EaseIn::create(ScaleTo::create(0.2f, 1.f), 2.f), nullptr));
    // Last in the list is not last in time. This cell may change at 0.9 s (delay 0.2) and another
    // at 1.2 s (delay 0.5), whose pop ends at 1.6 s. Waiting 0.9 s leads to 1.8 s, so all wilds
    // stand before the cells are copied. A wider spread of delays needs a longer wait.
    runAction(Sequence::create(DelayTime::create(0.9f), TZFuncHelper::create([this] { onAllWildsHaveBeenPoped(); }),
                               nullptr));
}

void ShuffleStage::onAllWildsHaveBeenPoped() {
    shuffleCurrentReelResult();
}

// ---- the passes -----------------------------------------------------------------------------------------

void ShuffleStage::shuffleCurrentReelResult() {
    m_nPassesLeft = kPasses;
    // Starts each shuffle from the plain order, because the copies made next are listed in the
    // order of the cells.
    initIndexesArray();
    copyVisibleSprites(m_vVisibleSymbols);
    scaleShuffledSymbols(true);
    // The copies grow for 0.5 s, so the first pass starts 0.2 s after they have reached full size.
    runAction(
        Sequence::create(DelayTime::create(0.7f), TZFuncHelper::create([this] { shuffleVisibleSymbols(); }), nullptr));
}

void ShuffleStage::copyVisibleSprites(const std::vector<SymbolSprite*>& cells) {
    // Takes leftovers of an earlier shuffle off the stage while the list still names them, then
    // drops the references.
    removeShuffleSprites();
    releaseShuffleSprites();
    for (SymbolSprite* cell : cells) {
        Sprite* copy = SymbolSprite::createPicture(cell->getSymbolInfo());
        // An empty sprite still carries position and tag, so the cell's symbol is not lost from
        // the result for want of a picture.
        if (!copy) copy = Sprite::create();
        if (Sprite* picture = cell->getM_sprite()) {
            copy->setAnchorPoint(picture->getAnchorPoint());
            copy->setPosition(picture->getPosition());
        }
        if (copy->getTexture()) copy->getTexture()->setAntiAliasTexParameters();
        // The type travels with the copy as its tag. Nothing else links a moving copy to its
        // symbol, so the tag must not be used for anything different.
        copy->setTag(typeOf(cell));
        addChild(copy, kShuffleSpriteZOrder);
        copy->retain();
        m_vShuffleSprites.push_back(copy);
        // Hides the real cell under its copy; setArrayOfVisibleSymbols shows it again at the end.
        cell->setM_fVisible(false);
    }
}

void ShuffleStage::scaleShuffledSymbols(bool up) {
    for (Sprite* sprite : m_vShuffleSprites) sprite->runAction(ScaleTo::create(0.5f, up ? 1.05f : 1.f));
}

void ShuffleStage::shuffleVisibleSymbols() {
    // Permutes the order left by the previous pass in place; a uniform shuffle is uniform from
    // whatever order it starts.
    shuffle(m_vShuffleOrder);
    for (size_t i = 0; i < m_vShuffleOrder.size() && i < m_shuffleTargets.size(); ++i) {
        const size_t cell = static_cast<size_t>(m_vShuffleOrder[i]);
        // Entry i says where copy i goes: if entry 0 is 3, copy 0 moves to the grid point of cell
        // 3. Because the order is a permutation, no two copies share a target.
        m_shuffleTargets[i] = cell < m_vVisibleSymbols.size() ? m_vVisibleSymbols[cell]->getM_pt() : Vec2::ZERO;
    }
    // Before the moves, while the counter still names this pass; playShuffleSound chooses by it.
    playShuffleSound();
    moveVisibleSymbols();
}

void ShuffleStage::moveVisibleSymbols() {
    // With no copies there is no move to report its end, so the pass is closed at once. The
    // counter goes down each time, so the calls end after three passes and the shuffle still
    // finishes.
    if (m_vShuffleSprites.empty()) {
        onSymbolsMovementEnded();
        return;
    }
    const size_t count = std::min(m_vShuffleSprites.size(), m_shuffleTargets.size());
    // Only the final copy reports the end, so the pass is counted once. All moves take the same
    // time, so it can speak for the others.
    for (size_t i = 0; i < count; ++i) moveSymbolnewPosition(m_vShuffleSprites[i], i + 1 == count, m_shuffleTargets[i]);
}

void ShuffleStage::moveSymbolnewPosition(Sprite* sprite, bool isLast, const Vec2& point) {
    if (!sprite) return;
    // In the last pass the copies turn to 0 and come to rest upright, without a draw. In earlier
    // passes each gets an angle of up to two turns.
    const float angle = m_nPassesLeft == 1 ? 0.f : 720.f * randomFloatBetween(0.f, 1.f);
    sprite->runAction(RotateTo::create(0.4f, angle));
    if (isLast) {
        // The extra 0.2 s lets every copy arrive before positions are used again. One pass takes
        // 0.7 s, three about 2.1 s.
        sprite->runAction(Sequence::create(MoveTo::create(0.5f, point), DelayTime::create(0.2f),
                                           TZFuncHelper::create([this] { onSymbolsMovementEnded(); }), nullptr));
    } else {
        sprite->runAction(MoveTo::create(0.5f, point));
    }
}

void ShuffleStage::updateMovingSpritesPosition() {
    // Reorders the list, not the screen. With order {2, 0, 1} and copies A, B, C, A went to cell
    // 2, B to 0 and C to 1, while the list becomes C, A, B. The entry number therefore does not
    // tell which cell a copy stands on.
    std::vector<Sprite*> reordered(m_vShuffleSprites.size(), nullptr);
    for (size_t i = 0; i < reordered.size() && i < m_vShuffleOrder.size(); ++i) {
        const size_t from = static_cast<size_t>(m_vShuffleOrder[i]);
        reordered[i] = from < m_vShuffleSprites.size() ? m_vShuffleSprites[from] : nullptr;
    }
    // Only a true permutation is taken; anything else keeps the order (the positions decide the result).
    if (std::find(reordered.begin(), reordered.end(), nullptr) == reordered.end()) m_vShuffleSprites = reordered;
}

void ShuffleStage::onSymbolsMovementEnded() {
    // Counts down first: after the first pass 2 remain and after the second 1, each starting
    // another pass; after the third 0 is left and the shuffle ends.
    --m_nPassesLeft;
    updateMovingSpritesPosition();
    m_vCellOrder = m_vShuffleOrder;
    if (m_nPassesLeft > 0) {
        shuffleVisibleSymbols();
        return;
    }
    scaleShuffledSymbols(false);
    playShuffleComplete();
    // Leaves time for the 0.5 s return to normal size before the copies are replaced by the real
    // cells.
    runAction(Sequence::create(DelayTime::create(0.7f), TZFuncHelper::create([this] { endShuffle(); }), nullptr));
}

// ---- the end of the shuffle -----------------------------------------------------------------------------

void ShuffleStage::endShuffle() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    animateSpinButtonAppear();
    darkenScreen(false);
    // Reads the result from the copies' positions and tags, so it has to come before the copies
    // are removed and their list emptied.
    updateResultSymbolArray();
    removeShuffleSprites();
    releaseShuffleSprites();
    if (m_pShuffleMenu) {
        m_pShuffleMenu->removeFromParentAndCleanup(true);
        // The button was a child of the menu and goes with it; both pointers are cleared so that
        // the null tests in the button methods hold.
        m_pShuffleMenu = nullptr;
        m_pShuffleButton = nullptr;
    }
    // Both flags must be right before the result is shown, since the display ends the spin: the
    // lowered one lets the next spin in, the raised one makes endOfSpin report the shuffle.
    m_bShuffleSpinActive = false;
    m_bShuffleHappened = true;
    // Evaluates the cells as they now stand, and only then shows the result. Both calls name the
    // base class, so the decision in this class's dispMatchingInfo is not made again.
    BaseStage::processMatchingSymbols();
    BaseStage::dispMatchingInfo();
    // Dropped before the controls are switched on below, as the bet buttons' updates would disable
    // them again while it is up.
    m_bShuffleLock = false;
    // The cells were needed up to here for their grid points and as the targets of the changes.
    releaseVisibleSymbols();
    setBtnEnabled(true);
    setBtnStates(true);
    if (m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft()) {
        if (m_pSpinButton) m_pSpinButton->setVisible(false);
        if (m_pSpinButtonInactive) m_pSpinButtonInactive->setVisible(false);
        if (m_pStopAutoSpinButton) m_pStopAutoSpinButton->setVisible(true);
    } else if (m_pSpinButton) {
        m_pSpinButton->setVisible(true);
    }
}

void ShuffleStage::updateResultSymbolArray() {
    // Each cell takes the type of the copy standing on its point: a copy tagged 15 on the point of
    // cell 6 makes cell 6 a wild. A cell on which no copy stands keeps its symbol.
    for (size_t i = 0; i < m_vVisibleSymbols.size(); ++i) {
        SymbolSprite* cell = m_vVisibleSymbols[i];
        const Vec2 point = cell->getM_pt();
        for (Sprite* sprite : m_vShuffleSprites) {
            // Exact: every move ends on its target, and the targets are the cells' grid points.
            if (sprite->getPositionX() == point.x && sprite->getPositionY() == point.y) {
                changeSymbol(cell, sprite->getTag());
                break;
            }
        }
    }
    setArrayOfVisibleSymbols(m_vVisibleSymbols);
}

void ShuffleStage::removeVisibleSymbols() {
    for (SymbolSprite* cell : m_vVisibleSymbols) {
        if (Sprite* picture = cell->getM_sprite()) picture->removeFromParent();
    }
}

void ShuffleStage::setArrayOfVisibleSymbols(const std::vector<SymbolSprite*>& cells) {
    std::vector<int> zOrders;
    for (SymbolSprite* cell : cells) {
        Sprite* picture = cell->getM_sprite();
        // Read for all cells before any picture is taken down, because afterwards none has a
        // parent and the old z-order could not be told. A picture without a parent gets the usual
        // one.
        zOrders.push_back(picture && picture->getParent() ? picture->getZOrder() : kReelPictureZOrder);
    }
    // The pictures must be off their parent before they are added below, as a node can have only
    // one parent at a time.
    removeVisibleSymbols();
    for (size_t i = 0; i < cells.size(); ++i) {
        SymbolSprite* cell = cells[i];
        if (Sprite* picture = cell->getM_sprite()) addChild(picture, zOrders[i]);
        cell->setM_fVisible(true);
        // Tag 7 gives reel 7 % 5 = 2 and entry 2 - 7 / 5 = 1, the middle row of the third reel;
        // tag 13 gives reel 3 and entry 0, its bottom row.
        const int index = cell->getTag();
        if (index < 0 || index >= kCellCount) continue;
        // Entry 2 is the top row, 0 the bottom.
        SymbolSprite*& slot = m_pReelSymbols[index % 5][2 - index / 5];
        if (slot == cell) continue;
        // The slot holds a reference of its own, apart from that of m_vVisibleSymbols. The new
        // cell is retained before the old one is released, so the slot never names a cell it does
        // not hold.
        cell->retain();
        if (slot) slot->release();
        slot = cell;
    }
}

void ShuffleStage::removeShuffleSprites() {
    // The cleanup also stops actions still running on a copy. The list keeps its references until
    // releaseShuffleSprites.
    for (Sprite* sprite : m_vShuffleSprites) sprite->removeFromParentAndCleanup(true);
}

// ---- the wand -------------------------------------------------------------------------------------------

Vec2 ShuffleStage::wandStartPosition() const {
    const Size size = m_pWand ? m_pWand->getContentSize() : Size();
    // Just outside the right edge and centred in height, given the anchor at 0.93, 0.07. For a
    // window of 1000 by 600 and a wand of 200 by 300 the point is 1186, 171: the left edge is at
    // 1186 - 186 = 1000 and the bottom at 171 - 21 = 150, so the wand spans 150 to 450.
    return Vec2(m_winSize.width + 0.93f * size.width, 0.5f * m_winSize.height - 0.43f * size.height);
}

void ShuffleStage::addSpecialShuffleIndicator() {
    // On other themes m_pWand stays null, and the wand methods then return without doing anything.
    if (m_sThemeTag != "fairytale") return;
    m_pWand = Sprite::create(Tools::imageNameByStage("shuffle_wand"));
    if (!m_pWand) {
        SmartLogger::log("ShuffleStage::addSpecialShuffleIndicator - no wand picture for %s", m_sThemeTag.c_str());
        m_pWand = Sprite::create();
    }
    // Near the lower right corner, so the wand tilts about that end. wandStartPosition uses the
    // same fractions and must follow a change here.
    m_pWand->setAnchorPoint(Vec2(0.93f, 0.07f));
    m_pWand->setPosition(wandStartPosition());
    addChild(m_pWand, static_cast<int>(kWandZOrder));
    m_pWandSparkles = Tools::emitterByStage("shuffle_fairy_wand_sparkles");
    if (m_pWandSparkles) {
        const Size size = m_pWand->getContentSize();
        m_pWandSparkles->setStartSize(2.f * m_pWandSparkles->getStartSize());
        m_pWandSparkles->setPositionType(ParticleSystem::PositionType::RELATIVE);
        m_pWandSparkles->setPosition(Vec2(0.4f * size.width, 0.6f * size.height));
        m_pWand->addChild(m_pWandSparkles, -1);
    }
}

void ShuffleStage::playSpecialShuffleIndicatorEffect() {
    if (!m_pWand) return;
    // Enters at 0, tilts at 2.8, 3.5 and 4.2 s and leaves at 6.2 s. One tilt lasts 0.2 + 0.3 + 0.2
    // = 0.7 s, so the three follow each other without overlap. The shuffle runs on its own timers
    // and does not wait for the wand.
    m_pWand->runAction(Sequence::create(TZFuncHelper::create([this] { bringWandToView(); }), DelayTime::create(2.8f),
                                        TZFuncHelper::create([this] { tiltMagicWand(); }), DelayTime::create(0.7f),
                                        TZFuncHelper::create([this] { tiltMagicWand(); }), DelayTime::create(0.7f),
                                        TZFuncHelper::create([this] { tiltMagicWand(); }), DelayTime::create(2.f),
                                        TZFuncHelper::create([this] { bringWandFromView(); }), nullptr));
}

void ShuffleStage::bringWandToView() {
    if (!m_pWand) return;
    // Set anew each time, since the up and down movement may have been cut off at any height on
    // the last visit.
    m_pWand->setPosition(wandStartPosition());
    const float width = m_pWand->getContentSize().width;
    // The wand comes in by 0.65 of its width: one 200 wide moves 130 and leaves 70 outside.
    // bringWandFromView moves it back by the same share.
    m_pWand->runAction(EaseOut::create(MoveBy::create(0.5f, Vec2(-0.65f * width, 0.f)), 3.f));
    m_pWand->runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this] { playWandStroke(); }),
                                        TZFuncHelper::create([this] { tiltMagicWand(); }),
                                        TZFuncHelper::create([this] { startWandUpDownMovement(); }), nullptr));
}

void ShuffleStage::tiltMagicWand() {
    if (!m_pWand) return;
    m_pWand->runAction(Sequence::create(EaseOut::create(RotateTo::create(0.2f, 30.f), 3.f),
                                        EaseIn::create(RotateTo::create(0.3f, 10.f), 2.f),
                                        EaseOut::create(RotateTo::create(0.2f, 0.f), 2.f), nullptr));
}

void ShuffleStage::startWandUpDownMovement() {
    if (!m_pWand) return;
    const float height = m_pWand->getContentSize().height;
    // Down and up by the same tenth of the height, so the height does not drift from one 2 s round
    // to the next. It runs until bringWandFromView stops it.
    m_pWand->runAction(RepeatForever::create(
        Sequence::create(easeInOut(MoveBy::create(1.f, Vec2(0.f, -0.1f * height)), 2.f),
                         easeInOut(MoveBy::create(1.f, Vec2(0.f, 0.1f * height)), 2.f), nullptr)));
}

void ShuffleStage::bringWandFromView() {
    if (!m_pWand) return;
    // Ends the endless up and down movement. It also stops the sequence that made this call, so
    // this must stay that sequence's last step.
    m_pWand->stopAllActions();
    const float width = m_pWand->getContentSize().width;
    m_pWand->runAction(EaseIn::create(MoveBy::create(0.8f, Vec2(0.65f * width, 0.f)), 3.f));
    // The wand is back outside after 0.8 s while the turn lasts 2 s, so the quick return to 0
    // happens out of sight and the next visit starts upright.
    m_pWand->runAction(Sequence::create(EaseOut::create(RotateTo::create(2.f, 60.f), 3.f),
                                        EaseOut::create(RotateTo::create(0.1f, 0.f), 3.f), nullptr));
}
