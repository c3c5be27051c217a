#include "events/christmas/ChristmasGiftSendLayer.h"

#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string image(const std::string& name) {
    return Tools::imageNameForName(std::string(ChristmasGiftSendLayer::kFolder) + name);
}

}  // namespace

ChristmasGiftSendLayer* ChristmasGiftSendLayer::create(int64_t prize, const std::string& ornament, const Vec2& start,
                                                       const Vec2& end, Ref* target, SEL_CallFunc selector) {
    return createWith(new (std::nothrow) ChristmasGiftSendLayer(), prize, ornament, start, end, target, selector);
}

bool ChristmasGiftSendLayer::init(int64_t prizeCoins, const std::string& ornamentName, const Vec2& from, const Vec2& to,
                                  Ref* callbackTarget, SEL_CallFunc callback) {
    if (!ModalLayer::init()) return false;
    prize = prizeCoins;
    ornament = ornamentName;
    start = from;
    end = to;
    target = callbackTarget;
    selector = callback;

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(0.5f * win.width, 0.5f * win.height);
    Tools::initOpaqueBGEffect(this, 0.3f, 200.f, false);
    panel = StandInPicture::create(image("christmas_gift_send_bg"), Size(700.f, 460.f), "ChristmasGiftSendLayer");
    if (!panel) return false;
    panel->setPosition(centre);
    addChild(panel, 1);
    gift = StandInPicture::create(image("christmas_gift_box"), Size(220.f, 220.f), "ChristmasGiftSendLayer");
    if (gift) {
        gift->setPosition(Vec2(centre.x, centre.y + 40.f));
        addChild(gift, 2);
    }
    ornamentPicture = StandInPicture::create(image(ornament), Size(120.f, 120.f), "ChristmasGiftSendLayer");
    if (ornamentPicture) {
        ornamentPicture->setPosition(Vec2(centre.x - 140.f, centre.y + 40.f));
        ornamentPicture->setVisible(false);
        addChild(ornamentPicture, 3);
    }
    const std::string amount =
        ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(prize);
    char text[96];
    std::snprintf(text, sizeof text, "%s Free Coins!", amount.c_str());
    if (LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("LobbyFont"))) {
        label->setPosition(Vec2(centre.x + 120.f, centre.y + 40.f));
        label->setVisible(false);
        coinPile = label;
        addChild(label, 3);
    }
    collectButton = PictureButton::create(
        image("christmas_gift_send_btn_collect"), image("christmas_gift_send_btn_collect_pressed"), this,
        menu_selector(ChristmasGiftSendLayer::onCollect), Size(220.f, 80.f), "ChristmasGiftSendLayer");
    if (!collectButton) return false;
    collectButton->setPosition(Vec2(centre.x, centre.y - 160.f));
    Menu* menu = Menu::create(collectButton, nullptr);
    if (!menu) return false;
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    addChild(menu, 4);
    return true;
}

void ChristmasGiftSendLayer::onCollect(Ref*) {
    if (collected) return;
    collected = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    if (collectButton) collectButton->setEnabled(false);
    if (gift)
        gift->runAction(Sequence::create(ScaleTo::create(0.5f * kOpeningSeconds, 1.2f),
                                         ScaleTo::create(0.5f * kOpeningSeconds, 0.f), nullptr));
    if (ornamentPicture) {
        ornamentPicture->runAction(Sequence::create(DelayTime::create(kOpeningSeconds), Show::create(),
                                                    MoveTo::create(kFlightSeconds, start), nullptr));
    }
    // The coin pile leaves with the ornament and pays when it reaches the balance.
    auto arrived = TZFuncHelper::create([this] { onCoinsArrived(); });
    if (coinPile) {
        coinPile->setPosition(start);
        coinPile->runAction(Sequence::create(DelayTime::create(kOpeningSeconds), Show::create(),
                                             MoveTo::create(kFlightSeconds, end), arrived, nullptr));
    } else {
        runAction(Sequence::create(DelayTime::create(kOpeningSeconds + kFlightSeconds), arrived, nullptr));
    }
}

void ChristmasGiftSendLayer::onCoinsArrived() {
    if (!prizePaid) {
        prizePaid = true;
        Wallet::addToBalance(static_cast<double>(prize), "ChristmasGiftSendLayer::onCoinsArrived");
    }
    runAction(Sequence::create(
        DelayTime::create(0.2f), TZFuncHelper::create([this] { Tools::fadeRecursively(this, kFadeSeconds, 0.f); }),
        DelayTime::create(kFadeSeconds), TZFuncHelper::create([this] { onFadedOut(); }), nullptr));
}

void ChristmasGiftSendLayer::onFadedOut() {
    if (closed) return;
    closed = true;
    AppSettings::setDidSendChristmasGiftFromstage(true);
    // The creator usually removes the popup from its callback; the reference keeps it alive until this
    // step is over.
    retain();
    if (target && selector) (target->*selector)();
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}
