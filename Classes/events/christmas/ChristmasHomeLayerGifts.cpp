// ChristmasHomeLayer: opening the gifts. From Christmas day on a tap pays every gift (the workshop's saved
// wins too) into the coin balance, and the gift count and the saved wins go to 0 in the same store commit as
// the coins: a player who leaves while the win popup is open cannot open the same gifts a second time. The
// popup's collect then plays the gifts leaving the pile while the balance counter runs.

#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "events/christmas/ChristmasHomeLayer.h"
#include "events/christmas/ChristmasNoPeekingLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/BalanceTool.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "ChristmasHomeLayer";
constexpr const char* kGiftsSource = "ChristmasHomeLayer::onOpenGifts";
// AppSettings' keys of the gift count and of the workshop's saved wins, written with the coins.
constexpr const char* kGiftCountKey = "christmasGiftCount";
constexpr const char* kSavedWinsKey = "ChristmasWorkshopTotalBetCurrentGiftRound";
constexpr int kCollectTouchPriority = -259;
constexpr unsigned int kBalanceToolOptions = 383;
constexpr int kOpenGiftBurstZOrder = 19;

constexpr const char* kGiftWinPicture = "cm_urcfyf_window_bg";
constexpr const char* kGiftWinCollectPicture = "cm_urcfyf_collect_button_static";
constexpr const char* kGiftWinCollectPressedPicture = "cm_urcfyf_collect_button_pressed";
constexpr const char* kGiftWinFont = "cm_morning_coins";

// Draws pile number n. The animation's starting pile and its later steps both come from here, so a
// given number looks the same in either place.
Sprite* pileSprite(int n) {
    return StandInPicture::create(ChristmasHomeLayer::giftPilePicture(n), Size(300.f, 200.f), kOwner);
}

}  // namespace

// The checks run from cheapest to final: no gifts means no reaction at all, before Christmas the
// tap leads to the no-peeking popup, and an open win popup swallows the tap. Past those, the
// credit comes first and the display follows, so what the player sees rests on coins that are
// already stored.
void ChristmasHomeLayer::onOpenGifts(Ref*) {
    const int count = ChristmasTools::getChristmasGiftCount();
    if (count < 1) return;
    if (!ChristmasTools::isNowAfterChristmas2014()) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
        showNoPeekingLayer();
        return;
    }
    // A tap that got past this would pay gifts received meanwhile and overwrite the balance and
    // count that the open popup's collect still needs.
    if (giftWinPopup) return;
    // Read ahead of the credit, because the counter later runs from this value to the new balance:
    // with 1,000 coins and gifts worth 250 it goes from 1,000 to 1,250.
    const double before = g_rMyBalance;
    const int64_t value = ChristmasTools::getGiftsValue();
    // A refused credit ends the tap here with the plate, the labels and the gift count untouched,
    // so the player can tap again.
    if (!creditGifts(static_cast<double>(value))) return;
    stopLabelPulse();
    for (Node* node :
         {static_cast<Node*>(openGiftPlate), static_cast<Node*>(firstLabel), static_cast<Node*>(secondLabel)}) {
        if (node) node->setVisible(false);
    }
    // Kept for the collect, which comes later: by then the stored count has been zeroed and the
    // balance already holds the gifts, so neither could be read back.
    balanceBeforeOpening = before;
    openedGiftCount = count;
    displayGiftWinPoup(static_cast<double>(value));
}

// Returns whether the coins went in, and the caller must not show a win on false. Coins and both
// zeros travel in one call; written apart, an interruption between them could leave gifts that are
// paid but still there, or gone but unpaid.
bool ChristmasHomeLayer::creditGifts(double value) {
    Wallet::Credit credit;
    credit.coins = value;
    const Wallet::Records records = {{kGiftCountKey, int32_t{0}}, {kSavedWinsKey, int32_t{0}}};
    if (!Wallet::creditWithRecords(credit, records, kGiftsSource)) {
        SmartLogger::log("ChristmasHomeLayer::onOpenGifts - the gifts' %.0f coins were not credited: the gifts stay",
                         value);
        return false;
    }
    return true;
}

// The popup is created inside the callback, so nothing appears at the moment of the tap, and
// nothing at all if its creation fails. It starts at 0.7 of its size and grows to full size in
// 0.15 s.
void ChristmasHomeLayer::showNoPeekingLayer() {
    // Built the frame after its pictures are decoded on the workers.
    openScreenWhenDecoded(this, ChristmasNoPeekingLayer::pictures(), [this] {
        ChristmasNoPeekingLayer* popup = ChristmasNoPeekingLayer::create();
        if (!popup) return;
        addChild(popup, kPopupZOrder);
        popup->setScale(0.7f);
        popup->runAction(ScaleTo::create(0.15f, 1.0f));
    });
}

// Here n is a display step from getGiftDisplayByGiftCount, not the number of gifts. Step 3 asks
// for the running stage's name of "cm_gifts_3".
std::string ChristmasHomeLayer::giftPilePicture(int n) {
    return Tools::imageNameByStage("cm_gifts_" + std::to_string(n));
}

// Must keep step with what displayGiftWinPoup draws: the window, the two button states and the
// page pictures of the font that shows the amount.
std::vector<std::string> ChristmasHomeLayer::giftWinPictures() {
    std::vector<std::string> names = {Tools::imageNameByStage(kGiftWinPicture),
                                      Tools::imageNameByStage(kGiftWinCollectPicture),
                                      Tools::imageNameByStage(kGiftWinCollectPressedPicture)};
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByStage(kGiftWinFont));
    return names;
}

// Adds coins and nothing else. Unlike creditGifts it leaves the gift count and the saved wins
// alone, so gifts paid this way would still be there to open.
void ChristmasHomeLayer::addToBalanceAndSave(double amount) {
    Wallet::addToBalance(amount, "ChristmasHomeLayer::addToBalanceAndSave");
}

// Runs after the coins are in, so a popup that cannot be created costs the player the show and not
// the win.
void ChristmasHomeLayer::displayGiftWinPoup(double amount) {
    giftWinPopup = ModalLayer::create();
    if (!giftWinPopup) return;
    // The piles the collect's animation takes the gifts from, one a second, decoded on the workers meanwhile.
    std::vector<std::string> piles;
    // Queued in the order the animation shows them, largest first: a display step of 3 gives piles
    // 3, 2 and 1.
    for (int n = getGiftDisplayByGiftCount(openedGiftCount); n >= 1; --n) piles.push_back(giftPilePicture(n));
    TextureCache::getInstance()->preloadImages(piles);
    const float W = winSize.width;
    const float H = winSize.height;
    if (Sprite* window = StandInPicture::create(Tools::imageNameByStage(kGiftWinPicture), Size(560.f, 380.f), kOwner)) {
        window->setPosition(Vec2(0.5f * W, 0.5f * H));
        giftWinPopup->addChild(window);
    }
    const std::string text = ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
    if (LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameByStage(kGiftWinFont))) {
        label->setPosition(Vec2(0.5f * W, 0.5f * H));
        giftWinPopup->addChild(label);
    }
    MenuItem* collect = PictureButton::create(
        Tools::imageNameByStage(kGiftWinCollectPicture), Tools::imageNameByStage(kGiftWinCollectPressedPicture), this,
        menu_selector(ChristmasHomeLayer::onDisplayGiftPopupRemove), Size(200.f, 70.f), kOwner);
    // Hangs below the window's centre by 1.3 button heights: a button 70 high sits 91 under the
    // middle.
    collect->setPosition(Vec2(0.5f * W, 0.5f * H - 1.3f * collect->getContentSize().height));
    Menu* buttons = Menu::create(collect, nullptr);
    buttons->setTouchPriority(kCollectTouchPriority);
    // With the menu at the origin, the button's position can be given in the popup's own
    // coordinates.
    buttons->setPosition(Vec2::ZERO);
    buttons->setAnchorPoint(Vec2::ZERO);
    giftWinPopup->addChild(buttons);
    addChild(giftWinPopup, kPopupZOrder);
}

// The popup pointer is cleared here, which lets onOpenGifts accept a tap again. The animation must
// start before openedGiftCount is reset, since that is its sole source for the number of gifts;
// the pile on the home is then redrawn from the stored count, which covers gifts received while
// the popup was open.
void ChristmasHomeLayer::onDisplayGiftPopupRemove(Ref*) {
    // A second press in the same frame finds the popup gone.
    if (!giftWinPopup) return;
    giftWinPopup->removeFromParentAndCleanup(true);
    giftWinPopup = nullptr;
    runTakeGiftsAnimation(openedGiftCount);
    openedGiftCount = 0;
    updateGiftsSprite(ChristmasTools::getChristmasGiftCount());
    updateOpenGiftArea();
}

// One action sequence on the pile drives the whole show, with giftsInAnimation as the countdown it
// shares with onTakeSingleGift. For 3 steps: piles 3, 2 and 1 appear at 0, 1 and 2 s, the pile is
// hidden at 3 s, and the overlay goes at 5 s.
void ChristmasHomeLayer::runTakeGiftsAnimation(int n) {
    giftsInAnimation = getGiftDisplayByGiftCount(n);
    ModalLayer* overlay = ModalLayer::create();
    if (!overlay) return;
    const Vec2 middle(0.5f * winSize.width, 0.5f * winSize.height);
    Tools::initOpaqueBGEffectModalLayer(overlay, 1.0f, 200.f);
    if (ParticleSystemQuad* atmosphere = Tools::emitterByStage("take_gift_atmosphere")) {
        atmosphere->setPosition(middle);
        overlay->addChild(atmosphere);
    } else {
        SmartLogger::log("ChristmasHomeLayer::runTakeGiftsAnimation - no particle effect take_gift_atmosphere");
    }
    // With no step to show, an empty sprite stands in, so the sequence still has a node to run on
    // and the overlay is still removed.
    Sprite* pile = giftsInAnimation > 0 ? pileSprite(giftsInAnimation) : Sprite::create();
    overlay->addChild(pile);

    std::vector<FiniteTimeAction*> steps;
    for (int gift = 0; gift < giftsInAnimation; ++gift) {
        steps.push_back(CallFuncN::create(this, callfuncN_selector(ChristmasHomeLayer::onTakeSingleGift)));
        steps.push_back(DelayTime::create(1.0f));
    }
    steps.push_back(CallFuncN::create(this, callfuncN_selector(ChristmasHomeLayer::hideSprite)));
    steps.push_back(DelayTime::create(2.0f));
    steps.push_back(CallFuncN::create(this, callfuncN_selector(ChristmasHomeLayer::onTakeAnimationEnd)));

    const Vec2 source = openGiftItem ? openGiftItem->getPosition() : middle;
    // The counter is given the pile's own length, one second a step. Gems and black diamonds are
    // passed with equal start and end values because the gifts pay coins alone.
    BalanceTool::showAsChildOfNode(overlay, 1, middle, source, static_cast<float>(giftsInAnimation) * 1.0f,
                                   balanceBeforeOpening, g_rMyBalance, g_rMyGems, g_rMyGems, g_rMyBlackDiamonds,
                                   g_rMyBlackDiamonds, kBalanceToolOptions, this,
                                   callfunc_selector(ChristmasHomeLayer::openGifts));
    pile->runAction(Sequence::create(steps));

    // Placed before the conversion below, which depends on the overlay's own position.
    overlay->setPosition(Vec2::ZERO);
    overlay->setAnchorPoint(Vec2::ZERO);
    const Size box = background ? background->getContentSize() : winSize;
    // A quarter across and a tenth up the background: on one of 1000 by 600 that is (250, 60).
    const Vec2 pilePoint(0.25f * box.width, 0.1f * box.height);
    pile->setPosition(overlay->convertToNodeSpace(convertToWorldSpace(pilePoint)));
    addChild(overlay, kOverlayZOrder);
    takeGiftsOverlay = overlay;
}

// Shows the current number and then counts down, so the first call repeats the picture the pile
// was created with. The countdown runs even when a picture is missing, which keeps the later steps
// on their right numbers.
void ChristmasHomeLayer::onTakeSingleGift(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && giftsInAnimation > 0) {
        if (Sprite* frame = pileSprite(giftsInAnimation)) sprite->setDisplayFrame(frame->displayFrame());
    }
    --giftsInAnimation;
}

// Hides and does not remove: the sprite is still running the sequence whose last step takes the
// overlay away.
void ChristmasHomeLayer::hideSprite(Node* sprite) {
    if (sprite) sprite->setVisible(false);
}

// Reaches the overlay through the sprite, so a sequence removes its own overlay; takeGiftsOverlay
// is cleared if it names that one and is left alone if it names another.
void ChristmasHomeLayer::onTakeAnimationEnd(Node* sprite) {
    Node* overlay = sprite ? sprite->getParent() : nullptr;
    if (overlay == takeGiftsOverlay) takeGiftsOverlay = nullptr;
    if (overlay) overlay->removeFromParentAndCleanup(true);
}

// Handed to the balance counter as its callback. It redraws the pile from the stored count, sets
// off the burst at the plate, and puts the open-gift controls away.
void ChristmasHomeLayer::openGifts() {
    // The count went to 0 with the credit at the tap; nothing is taken here, so gifts that came in since stay.
    updateGiftsSprite(ChristmasTools::getChristmasGiftCount());
    if (ParticleSystemQuad* burst = Tools::emitterByStage("openGiftParticle")) {
        burst->setAutoRemoveOnFinish(true);
        burst->setPositionType(ParticleSystem::PositionType::GROUPED);
        burst->setPosition(openGiftPlate ? openGiftPlate->getPosition() : Vec2::ZERO);
        addChild(burst, kOpenGiftBurstZOrder);
    } else {
        SmartLogger::log("ChristmasHomeLayer::openGifts - no particle effect openGiftParticle");
    }
    if (openGiftItem) {
        openGiftItem->setEnabled(false);
        openGiftItem->setVisible(false);
    }
    for (Node* node :
         {static_cast<Node*>(openGiftPlate), static_cast<Node*>(firstLabel), static_cast<Node*>(secondLabel)}) {
        if (node) node->setVisible(false);
    }
}
