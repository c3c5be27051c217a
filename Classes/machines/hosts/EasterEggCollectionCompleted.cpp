/*
 * Shows the ten eggs of a finished hunt, pays the owed prize on the first press and leaves once
 * the coins have flown. The debt is recorded separately by owePrize, and onOK later reads the
 * amount back from OwedPrizes under the same id. After paying, onOK starts the label, the fades
 * and the coins; each landing coin goes through removeSprite, and the last one through
 * removeLayer, which tells the machine and takes the screen away. Two flags guard this path: _paid
 * for the press and _removed for the closing.
 */
#include "machines/hosts/EasterEggCollectionCompleted.h"

#include <new>
#include <string>

#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/EasterEggScreens.h"
#include "machines/hosts/GameBoardStage.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/PositionSetting.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kEggsPerRow = 5;
// Seconds between fireworks: they start at about 0, 0.67 and 1.33.
constexpr float kFireworkPause = 0.6666667f;

}  // namespace

EasterEggCollectionCompleted* EasterEggCollectionCompleted::create() {
    auto* screen = new (std::nothrow) EasterEggCollectionCompleted();
    if (screen && screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

EasterEggCollectionCompleted::~EasterEggCollectionCompleted() {
    if (ResourceManager* resources = ResourceManager::sharedResourceManager()) {
        resources->removeSprite(_background);
        resources->removeMenuItem(_collectButton);
    }
}

double EasterEggCollectionCompleted::prize() {
    // The cast comes first so the product is computed in double and cannot overflow an int; level
    // 12 gives 60000.
    return static_cast<double>(g_nLevel) * kPrizePerLevel;
}

void EasterEggCollectionCompleted::owePrize() {
    Wallet::Credit credit;
    // The amount is fixed at the level held now. onOK does not call prize() again, so a level
    // gained in between does not change what is paid.
    credit.coins = prize();
    OwedPrizes::owe(kPrizeId, credit, "EasterEggCollectionCompleted::owePrize");
}

std::vector<std::string> EasterEggCollectionCompleted::pictures() {
    const std::string collect = std::string(kFolder) + "eggs_completed_collect";
    std::vector<std::string> names = {Tools::imageNameForName(std::string(kFolder) + "eggs_completed_bg"),
                                      Tools::imageNameForName(collect), Tools::imageNameForName(collect + "-1")};
    // Egg pictures are numbered from 1 while the loop counts from 0, as in init. A picture added
    // to init belongs in this list too.
    for (int i = 0; i < EasterEggScreens::kEggCount; ++i) names.push_back(EasterEggScreens::eggImageName(i + 1));
    return names;
}

bool EasterEggCollectionCompleted::init() {
    if (!ModalLayer::init()) return false;
    const Size size = getContentSize();
    _background = Sprite::create(Tools::imageNameForName(std::string(kFolder) + "eggs_completed_bg"));
    if (!_background) {
        SmartLogger::log("EasterEggCollectionCompleted::init - no background");
        return false;
    }
    _background->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(_background);

    const std::string collect = std::string(kFolder) + "eggs_completed_collect";
    _collectButton = MenuItemImage::create(Tools::imageNameForName(collect), Tools::imageNameForName(collect + "-1"),
                                           this, menu_selector(EasterEggCollectionCompleted::onOK));
    if (_collectButton) {
        _collectButton->setTag(kCollectTag);
        // The background is centred in the layer, so taking off half the layer's height reaches
        // the bottom edge. A button 150 high then has its centre 100 above it.
        _collectButton->setPosition(
            Vec2(_background->getPositionX(),
                 _background->getPositionY() - size.height / 2.f + _collectButton->getContentSize().height / 1.5f));
        Menu* menu = Menu::createWithItem(_collectButton);
        menu->setTouchPriority(kTouchPriority);
        menu->setAnchorPoint(Vec2(0.f, 0.f));
        menu->setPosition(Vec2(0.f, 0.f));
        addChild(menu, 2);
    } else {
        // Without its button the prize is still collected, by a tap anywhere.
        SmartLogger::log("EasterEggCollectionCompleted::init - no collect button: a tap collects");
        closeOnAnyTap();
    }

    for (int i = 0; i < EasterEggScreens::kEggCount; ++i) {
        Sprite* egg = Sprite::create(EasterEggScreens::eggImageName(i + 1));
        if (egg) {
            // Column is i % 5 and row is i / 5 in whole numbers, before the cast. In a 1260 x 738
            // layer, i = 7 is column 2, row 1: x = 280 + 2 * 180 = 640, y = 180 + 205 = 385. The
            // first five eggs form the lower row.
            egg->setPosition(Vec2(size.width / 4.5f + (size.width / 7.f) * static_cast<float>(i % kEggsPerRow),
                                  (size.height / 4.1f) * static_cast<float>(i / kEggsPerRow) + size.height / 3.6f));
            addChild(egg, 1);
            Tools::addTwinkle(egg);
        }
        // A null is stored too, so that index i always stands for egg i + 1; whoever walks _eggs
        // must check each entry.
        _eggs.push_back(egg);
    }

    getSharedSoundHelper()->playEffect("Sound/EasterEggs/egg_collection_completed_sound.mp3");
    // Must follow the creation of the background and button, whose positions it reads.
    launchFireworks();
    Tools::logEvent("egg collection completed");
    return true;
}

void EasterEggCollectionCompleted::launchFireworks() {
    const Vec2 bg = _background->getPosition();
    const Size bgSize = _background->getContentSize();
    const Vec2 topLeft(bg.x - bgSize.width / 3.f, bg.y + bgSize.height / 3.f);
    const Vec2 topRight(bg.x + bgSize.width / 3.f, bg.y + bgSize.height / 3.f);
    const Vec2 button = _collectButton ? _collectButton->getPosition() : bg;
    // The sequence runs on the screen itself, so removing the screen with cleanup stops it and the
    // captured this is not used afterwards. The points are captured by value because the locals
    // are gone when the later steps run.
    runAction(Sequence::create(
        TZFuncHelper::create([this, topLeft] { addFirework(topLeft); }), DelayTime::create(kFireworkPause),
        TZFuncHelper::create([this, topRight] { addFirework(topRight); }), DelayTime::create(kFireworkPause),
        TZFuncHelper::create([this, button] { addFirework(button); }), nullptr));
}

void EasterEggCollectionCompleted::addFirework(const Vec2& at) {
    ParticleSystemQuad* firework = Tools::emitterForName("firework");
    if (!firework) {
        SmartLogger::log("EasterEggCollectionCompleted - no firework particles");
        return;
    }
    // No pointer to the emitter is kept; it leaves the screen by itself when its particles are
    // done.
    firework->setAutoRemoveOnFinish(true);
    firework->setPosition(at);
    addChild(firework, 5);
}

void EasterEggCollectionCompleted::onOK(Ref*) {
    if (_paid) return;
    // Marks the press as used even if the payment below returns false, so the fades and coins
    // cannot start twice.
    _paid = true;
    // What the hunt's completion owed; nothing when the launch paid it already.
    const double amount = OwedPrizes::owedCredit(kPrizeId).coins;
    // The amount was read before this call because paying settles the debt. When it returns false
    // the label shows a zero amount, and the screen still plays its ending and closes.
    const bool paid = OwedPrizes::pay(kPrizeId, "EasterEggCollectionCompleted::onOK");
    const Vec2 from = _collectButton ? _collectButton->getPosition() : _background->getPosition();
    SmartLogger::log("EasterEggCollectionCompleted::onOK - the hunt pays %.0f coins", amount);

    const std::string text =
        "+" + ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringBy(paid ? amount : 0.0, 0);
    if (LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("combo-font-informal"))) {
        label->setPosition(from);
        addChild(label, 100);
        const float rise = _background->getContentSize().height / 2.f;
        // Rise and fade run together for 5 seconds, then the label is removed through
        // removeSprite, which also plays the coin sound. If the screen goes first, its cleanup
        // stops this action with the label.
        label->runAction(
            Sequence::create(Spawn::create(MoveBy::create(5.f, Vec2(0.f, rise)), FadeTo::create(5.f, 0), nullptr),
                             TZFuncHelper::create([this](Node* done) { removeSprite(done); }), nullptr));
    }
    _background->runAction(FadeTo::create(2.f, 0));
    if (_collectButton) _collectButton->runAction(FadeTo::create(2.f, 0));
    // The eggs are children of the screen, not of the background, so each needs its own fade.
    for (Sprite* egg : _eggs) {
        if (egg) egg->runAction(FadeTo::create(2.f, 0));
    }

    getSharedSoundHelper()->playEffect("Sound/StageSelect/coins_drop_multiple.mp3");
    // Closing hangs on this flight: after a press, the screen is removed when the callback reports
    // the last coin.
    shootCoinsAtBalance(kCoins);
}

void EasterEggCollectionCompleted::shootCoinsAtBalance(int count) {
    const Vec2 target = PositionSetting::returnPosition("labelBalance");
    const Vec2 from = _collectButton ? _collectButton->getPosition() : _background->getPosition();
    Tools::shootSurpriseCoins(this, from, target, Tools::imageNameForName(kCoinImage), count,
                              [this](Node* coin, bool last) {
                                  // The last coin takes removeLayer instead of removeSprite, not
                                  // both, since removeLayer calls removeSprite itself.
                                  if (last) {
                                      removeLayer(coin);
                                  } else {
                                      removeSprite(coin);
                                  }
                              });
}

void EasterEggCollectionCompleted::removeSprite(Node* coin) {
    // A null coin skips the removal but still plays the sound.
    if (coin) coin->removeFromParentAndCleanup(true);
    getSharedSoundHelper()->playEffect(kCoinSound);
}

void EasterEggCollectionCompleted::removeLayer(Node* coin) {
    removeSprite(coin);
    // A repeated last-coin report stops here, so the machine is told once.
    if (_removed) return;
    _removed = true;
    // Holds the screen through the machine's call and its own removal; the release at the end may
    // destroy it, so it must stay the final statement.
    retain();
    // The machine is told while the screen is still its child, then the screen goes.
    if (GameBoardStage* stage = EasterEggScreens::machineToTell(this)) stage->eggGalleryRemoved();
    removeFromParentAndCleanup(true);
    release();
}
