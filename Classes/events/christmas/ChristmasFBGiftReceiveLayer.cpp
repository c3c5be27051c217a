/*
 * Lists the gifts received from friends in two columns and collects them in two presses. The first
 * press credits the coins and takes the gifts out of the stored list in one wallet call, then the
 * rows leave one at a time on a timer. When none is left, the popup swaps to the coin total, and
 * the second press only animates the balance before closing. The total worked out at the first
 * press feeds both later steps, and separate flags for collecting, the coin step and closing keep
 * each from running twice.
 */
#include "events/christmas/ChristmasFBGiftReceiveLayer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cinttypes>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/FacebookGift.h"
#include "data/ReplyReader.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "events/christmas/ChristmasFacebookPicker.h"
#include "events/christmas/ChristmasHomeLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "extensions/ScrollView.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "net/TaskManager.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Names both the key in the key-value store and the array member inside the JSON text kept under
// it.
constexpr const char* kGiftsKey = "facebook_gifts";
// The row timer is a lambda, so it can be unscheduled only by this key.
constexpr const char* kRemoveScheduleKey = "ChristmasFBGiftReceiveLayer::removeGiftDisplay";

// Returns null for a missing picture after logging its name, so callers test the result before
// using it.
Sprite* picture(const std::string& name) {
    Sprite* sprite = Sprite::create(Tools::imageNameByStage(name));
    if (!sprite) SmartLogger::log("ChristmasFBGiftReceiveLayer - missing picture %s", name.c_str());
    return sprite;
}

MenuItem* button(const std::string& normal, const std::string& pressed, Ref* target, SEL_MenuHandler selector) {
    Sprite* up = picture(normal);
    Sprite* down = picture(pressed);
    // The pressed picture is loaded twice because a sprite can have only one parent, and the menu
    // item takes a separate node for each state.
    Sprite* disabled = picture(pressed);
    if (up && down && disabled) return MenuItemSprite::create(up, down, disabled, target, selector);
    // The collect buttons are the popup's only way out.
    return PictureButton::create(Tools::imageNameByStage(normal), Tools::imageNameByStage(pressed), target, selector,
                                 Size(260.f, 80.f), "ChristmasFBGiftReceiveLayer");
}

// Gives null for an element of another type. The index is not checked here, so callers stay below
// count().
FacebookGift* giftAt(Array* gifts, size_t index) {
    return dynamic_cast<FacebookGift*>(gifts->objectAtIndex(index));
}

}  // namespace

ChristmasFBGiftReceiveLayer* ChristmasFBGiftReceiveLayer::create() {
    return createWith(new (std::nothrow) ChristmasFBGiftReceiveLayer());
}

ChristmasFBGiftReceiveLayer::ChristmasFBGiftReceiveLayer() {
    // The array comes autoreleased; the retain keeps it beyond the current frame and is paired
    // with the release in the destructor. It holds the rows still on show, first row first.
    rows = Array::create();
    rows->retain();
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(ChristmasFBGiftReceiveLayer::setAvatarTexture), kAvatarEvent);
}

ChristmasFBGiftReceiveLayer::~ChristmasFBGiftReceiveLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // Still null if no list was ever accepted, which the macro allows for.
    QX_SAFE_RELEASE(gifts);
    QX_SAFE_RELEASE(rows);
}

bool ChristmasFBGiftReceiveLayer::init() {
    if (!ModalLayer::init()) return false;
    collecting = false;
    rowHeight = kRowHeight;
    columnWidth = kColumnWidth;
    listTopOffset = 0.f;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(0.5f * win.width, 0.5f * win.height);
    window = picture("christmas_fbreceive_window_bg");
    if (window) {
        window->setPosition(centre);
        addChild(window, 0);
    }
    coinsPanel = picture("christmas_fbreceive_coins_bg");
    if (coinsPanel) {
        coinsPanel->setPosition(centre);
        // Hidden until the rows are gone; switchToCollectCoins then shows it in place of the
        // window.
        coinsPanel->setVisible(false);
        addChild(coinsPanel);
    }
    collectButton = button("christmas_fbreceive_collect_decorations_button",
                           "christmas_fbreceive_collect_decorations_button_pressed", this,
                           menu_selector(ChristmasFBGiftReceiveLayer::onCollect));
    collectAllButton =
        button("christmas_fbreceive_collect_all_button_static", "christmas_fbreceive_collect_all_button_pressed", this,
               menu_selector(ChristmasFBGiftReceiveLayer::onCollectCoins));
    menu = Menu::create();
    if (menu) {
        // Both buttons share this point, and only one is visible at a time: the second takes over
        // when the coin step begins.
        const Vec2 buttonPoint(0.5f * win.width, 0.15f * win.height);
        if (collectButton) {
            collectButton->setPosition(buttonPoint);
            menu->addChild(collectButton);
        }
        if (collectAllButton) {
            collectAllButton->setPosition(buttonPoint);
            collectAllButton->setVisible(false);
            menu->addChild(collectAllButton);
        }
        menu->setPosition(Vec2::ZERO);
        menu->setAnchorPoint(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 1);
    }
    return true;
}

// The target is kept as a plain pointer without a retain, so it has to outlive the popup's
// closing. A second registration replaces the first.
void ChristmasFBGiftReceiveLayer::registerRemoveCallback(Node* target, SEL_CallFunc selector) {
    removeTarget = target;
    removeSelector = selector;
}

// Fills the grid left to right, then downwards; y falls as the index grows. With topY at two row
// heights, index 0 lies at (0, 2 rows), index 3 at (one column, 1 row) and index 4 at (0, 0).
Vec2 ChristmasFBGiftReceiveLayer::getGiftPosition(int index, float topY) const {
    return Vec2(columnWidth * static_cast<float>(index % 2), topY - rowHeight * static_cast<float>(index / 2));
}

// ---- the list ---------------------------------------------------------------------------------------------------

void ChristmasFBGiftReceiveLayer::showFacebookGifts(Array* list) {
    if (!list || gifts) {
        SmartLogger::log("ChristmasFBGiftReceiveLayer::showFacebookGifts - %s",
                         list ? "the gifts are already shown" : "no gifts");
        return;
    }
    // From here on a second list is refused, and the collection works on this array rather than on
    // the rows. If the list view can't be made, the gifts can therefore still be collected.
    gifts = list;
    gifts->retain();
    const size_t n = gifts->count();
    const Size win = Director::getInstance()->getWinSize();
    const Size windowSize = window ? window->getContentSize() : win;
    listView = ScrollView::create(Size(0.8f * windowSize.width, 0.52f * windowSize.height));
    if (!listView) return;
    // An odd last gift takes a row of its own: five gifts give 2 + 1 = 3 rows, plus 25 units of
    // spare height.
    listView->setContentSize(Size(0.8f * windowSize.width, rowHeight * static_cast<float>(n / 2 + n % 2) + 25.f));
    listView->setTouchEnabled(true);
    listView->setTouchPriority(kTouchPriority);
    listView->setBounceable(false);
    // The y of the first row, measured from the bottom of the content: five gifts give 2 row
    // heights, four give 4 / 2 - 1 = 1. Zero is handled apart because the unsigned n / 2 - 1 would
    // wrap round.
    listTopOffset = n == 0 ? 0.f : rowHeight * static_cast<float>(n % 2 == 1 ? n / 2 : n / 2 - 1);
    listView->setContentOffset(Vec2(0.f, -listTopOffset), false);
    // The view is 0.8 of the window wide, so starting 0.4 of it left of the middle centres the
    // list.
    listView->setPosition(Vec2(0.5f * win.width - 0.4f * windowSize.width, 0.25f * win.height));
    addChild(listView, 2);

    Collection* ornaments = Collections::getCollectionByTag(ChristmasTools::kOrnamentCollectionTag);
    // Both dictionaries use the same key for a row, which ties a sender's picture address to the
    // sprite waiting for it.
    Dictionary* links = Dictionary::create();
    Dictionary* placeholders = Dictionary::create();
    for (size_t i = 0; i < n; ++i) {
        FacebookGift* gift = giftAt(gifts, i);
        Sprite* row = picture("christmas_fbreceive_user_item_bg");
        // Without the background the gift gets no row but is still collected, since onCollect
        // walks the gifts and not the rows.
        if (!row) continue;
        const Size rowSize = row->getContentSize();
        row->setAnchorPoint(Vec2::ZERO);
        const std::string key = ChristmasFacebookPicker::kPictureKeyPrefix + std::to_string(i);
        if (Sprite* placeholder = picture("christmas_fbreceive_blank")) {
            placeholder->setPosition(Vec2(0.19f * rowSize.width, 0.5f * rowSize.height));
            if (Texture2D* texture = placeholder->getTexture()) texture->setAntiAliasTexParameters();
            row->addChild(placeholder);
            placeholders->setObject(placeholder, key);
        }
        // A sender's picture comes from a secure address only; another leaves the placeholder.
        const std::string address = gift ? gift->getPictureUrl() : std::string();
        links->setObject(String::create(Tools::hasPrefix(address, "https") ? address : std::string()), key);
        const float lineY[2] = {0.6f, 0.4f};
        const std::string lines[2] = {ChristmasFacebookPicker::shortName(gift ? gift->getFirstName() : ""),
                                      ChristmasFacebookPicker::shortName(gift ? gift->getLastName() : "")};
        for (int line = 0; line < 2; ++line) {
            if (LabelTTF* label = LabelTTF::create(lines[line], "Arial", 20.f)) {
                // Anchored at the left edge, so that names of different lengths begin at the same
                // x.
                label->setAnchorPoint(Vec2(0.f, 0.5f));
                label->setPosition(Vec2(0.32f * rowSize.width, lineY[line] * rowSize.height));
                row->addChild(label);
            }
        }
        const std::string item = gift ? gift->getCollectionItem() : std::string();
        // The picture is shown only for an item of the ornament collection. Its tag is how
        // removeGiftDisplay later finds it to place the particles; a row without it leaves with
        // the sound alone.
        if (!item.empty() && ornaments && ornaments->isItemPartOfCollection(item)) {
            if (Sprite* itemPicture =
                    Sprite::create(Tools::imageNameForName(std::string("Others/ChristmasHome/") + item))) {
                itemPicture->setPosition(Vec2(0.8f * rowSize.width, 0.5f * rowSize.height));
                row->addChild(itemPicture, 0, kItemTag);
            }
        }
        row->setPosition(getGiftPosition(static_cast<int>(i), listTopOffset));
        listView->getContainer()->addChild(row);
        rows->addObject(row);
    }
    // Requested once after the loop, when both dictionaries are complete.
    TaskManager::getTaskManager()->loadSpriteFromUrl(kPictureTag, links, placeholders);
}

// ---- collecting -------------------------------------------------------------------------------------------------

int64_t ChristmasFBGiftReceiveLayer::coinsOf(Array* list) {
    int64_t total = 0;
    for (size_t i = 0; list && i < list->count(); ++i) {
        FacebookGift* gift = giftAt(list, i);
        // A negative amount counts as zero, so gifts of 100, -50 and 30 coins total 130. A null
        // list gives 0.
        if (gift) total += std::max<int64_t>(0, gift->getCoins());
    }
    return total;
}

// Builds the stored list without the shown gifts and passes it to the wallet together with the
// coins, so that the credit and the removal belong to one call. The result tells onCollect whether
// to hand out the ornaments as well. With an empty or unreadable store there is no record to write
// and the call carries only the coins.
bool ChristmasFBGiftReceiveLayer::creditAndRemoveGifts(int64_t total) {
    const char* source = "ChristmasFBGiftReceiveLayer::onCollect";
    Wallet::Records records;
    const std::string stored = KeyValueStore::getInstance()->getStringForKey(kGiftsKey, "");
    rapidjson::Document document;
    if (!stored.empty() && ReplyReader::parseStored(stored, document) && document.IsObject()) {
        // Every readable stored gift stays but one of each shown request id per shown gift.
        std::vector<std::string> collected;
        for (size_t i = 0; i < gifts->count(); ++i) {
            if (FacebookGift* gift = giftAt(gifts, i)) collected.push_back(gift->getRequestId());
        }
        Array* kept = Array::create();
        const auto list = document.FindMember(kGiftsKey);
        if (list != document.MemberEnd() && list->value.IsArray()) {
            for (const auto& element : list->value.GetArray()) {
                rapidjson::StringBuffer buffer;
                rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                // The gift factory takes JSON text, so each parsed element is written back to a
                // string first.
                element.Accept(writer);
                FacebookGift* storedGift = FacebookGift::createWithParameters(buffer.GetString());
                if (!storedGift) continue;
                const auto match = std::find(collected.begin(), collected.end(), storedGift->getRequestId());
                if (match != collected.end()) {
                    // Each collected id is used up by one match. With A and B shown and A, A, B, C
                    // stored, the first A and B go, while the second A and C are kept.
                    collected.erase(match);
                    continue;
                }
                kept->addObject(storedGift);
            }
        }
        records.emplace_back(kGiftsKey, AppSettings::convertGiftArrayTojsonGiftArray(kept));
    } else if (!stored.empty()) {
        // An unreadable store is left as it is: nothing can be collected from it again.
        SmartLogger::log("%s - the stored gifts are unreadable and left as they are", source);
    }
    Wallet::Credit credit;
    credit.coins = static_cast<double>(total);
    return Wallet::creditWithRecords(credit, records, source);
}

void ChristmasFBGiftReceiveLayer::onCollect(Ref*) {
    if (collecting || !gifts) return;
    // Not reset, even after a failed credit: this popup makes one attempt.
    collecting = true;
    // The coins are the balance's the moment the gifts leave the store: a stopped app loses neither.
    coinTotal = coinsOf(gifts);
    coinsCredited = creditAndRemoveGifts(coinTotal);
    if (coinsCredited) {
        // The ornaments and the gift count follow only a successful credit. Given earlier, they
        // would be handed out again when gifts that stayed in the store are collected later.
        for (size_t i = 0; i < gifts->count(); ++i) {
            if (FacebookGift* gift = giftAt(gifts, i)) ChristmasTools::addChristmasItem(gift->getCollectionItem());
        }
        ChristmasTools::addChristmasGiftCount(static_cast<int>(gifts->count()));
    } else {
        // The gifts stay pending for the next visit, with their coins and ornaments.
        SmartLogger::log("ChristmasFBGiftReceiveLayer::onCollect - the gifts could not be collected, kept for later");
        // With zero, the coin step shows no winnings and the closing counter starts and ends at
        // the same balance.
        coinTotal = 0;
    }
    if (listView) {
        // Scrolls back to the first row and locks the list there, because rows always leave from
        // index 0 and the player should see them go.
        listView->setTouchEnabled(false);
        listView->setContentOffset(Vec2(0.f, -listTopOffset), false);
    }
    removeGiftDisplay();
    // The call above has already removed the first row; the timer handles the rest. With no rows
    // at all that call went straight to the coin step, and a timer started now would have nothing
    // to do.
    if (!coinStep) schedule([this](float) { removeGiftDisplay(); }, kRowSeconds, kRemoveScheduleKey);
}

// One step of the emptying list. With three rows, the first three calls each send one away, and
// the fourth finds the array empty, stops the timer and opens the coin step.
void ChristmasFBGiftReceiveLayer::removeGiftDisplay() {
    if (rows->count() == 0) {
        unschedule(kRemoveScheduleKey);
        switchToCollectCoins();
        return;
    }
    auto* row = static_cast<Node*>(rows->objectAtIndex(0));
    // Keeps the row alive after the array drops its reference, until the leaving action has been
    // attached.
    row->retain();
    rows->removeObjectAtIndex(0);
    if (Node* item = row->getChildByTag(kItemTag)) {
        if (ParticleSystemQuad* particles = Tools::emitterByStage(kCollectParticles)) {
            particles->setAutoRemoveOnFinish(true);
            // The ornament's position is relative to its row, so it goes through world space into
            // the layer's own. The particles belong to the layer, above the list, and so don't
            // vanish with the row.
            particles->setPosition(convertToNodeSpace(row->convertToWorldSpace(item->getPosition())));
            addChild(particles, 3);
        }
        item->setVisible(false);
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(kPickupSound, g_sCurrentTheme);
    row->runAction(Sequence::create(DelayTime::create(kRowLeavesSeconds), RemoveSelf::create(), nullptr));
    row->release();
    // The others wait as long as the leaving row does, then jump to their new cells without
    // sliding. The array is already shorter: the row that had index 2 now has 1 and moves from the
    // left of the second line to the right of the first.
    for (size_t i = 0; i < rows->count(); ++i) {
        auto* rest = static_cast<Node*>(rows->objectAtIndex(i));
        rest->runAction(Sequence::create(DelayTime::create(kRowLeavesSeconds),
                                         Place::create(getGiftPosition(static_cast<int>(i), listTopOffset)), nullptr));
    }
}

void ChristmasFBGiftReceiveLayer::switchToCollectCoins() {
    if (coinStep) return;
    // Also tells onCollect not to start the timer and lets onCollectCoins accept a press.
    coinStep = true;
    if (collectButton) collectButton->setVisible(false);
    if (window) window->setVisible(false);
    if (collectAllButton) collectAllButton->setVisible(true);
    if (coinsPanel) {
        coinsPanel->setVisible(true);
        const Size panel = coinsPanel->getContentSize();
        totalLabel =
            LabelBMFont::create(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringBy(coinTotal, 0),
                                Tools::fontNameForName("ChristmasHomeTimerFont"));
        if (totalLabel) {
            if (Texture2D* texture = totalLabel->getTexture()) texture->setAntiAliasTexParameters();
            totalLabel->setScale(0.7f);
            totalLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            totalLabel->setPosition(Vec2(0.33f * panel.width, 0.464f * panel.height));
            coinsPanel->addChild(totalLabel);
        }
    }
    // The coins themselves went into the balance with the gifts' collection.
    char parameters[64];
    // The fixed text takes 21 characters and a 64-bit number at most 20 with its sign, so the
    // longest result, 41 and the terminator, fits in 64. PRId64 matches the int64_t on every
    // platform.
    std::snprintf(parameters, sizeof parameters, "parameters={\"coins\":%" PRId64 "}", coinTotal);
    AnalyticX::reportQXEvent(kCollectEvent, parameters);
}

void ChristmasFBGiftReceiveLayer::onCollectCoins(Ref*) {
    // A press counts only in the coin step and before the popup has closed.
    if (closed || !coinStep) return;
    // Prevents a second press from starting another counter while the first is running.
    if (collectAllButton) collectAllButton->setEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/AllSound/buycoins.mp3");
    // The home's open-gift area follows the collected coins when the popup stands over the home.
    if (auto* home = dynamic_cast<ChristmasHomeLayer*>(getParent())) home->updateOpenGiftArea();
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 from = collectAllButton ? collectAllButton->getPosition() : Vec2(0.5f * win.width, 0.15f * win.height);
    const double balance = g_rMyBalance;
    // The balance already includes the coins, so the counter starts below it: 500 collected with a
    // balance of 10,500 counts from 10,000 to 10,500. Gems and black diamonds get equal start and
    // end values and stand still. The counter is given close as its call-back.
    BalanceTool* counter = BalanceTool::showAsChildOfNode(
        this, kBalanceZOrder, Vec2(0.5f * win.width, 0.5f * win.height), from, kBalanceSeconds,
        balance - static_cast<double>(coinTotal), balance, static_cast<long long>(g_rMyGems),
        static_cast<long long>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds),
        static_cast<long long>(g_rMyBlackDiamonds), kBalanceOptions, this,
        callfunc_selector(ChristmasFBGiftReceiveLayer::close));
    // Without a counter nothing else would call close, and the popup would stay with its button
    // disabled.
    if (!counter) close();
}

// The fields are cleared before the call, so a call-back that leads back here finds nothing to
// call again.
void ChristmasFBGiftReceiveLayer::callRemoveCallback() {
    Node* target = removeTarget;
    SEL_CallFunc selector = removeSelector;
    removeTarget = nullptr;
    removeSelector = nullptr;
    if (target && selector) (target->*selector)();
}

void ChristmasFBGiftReceiveLayer::close() {
    if (closed) return;
    closed = true;
    // The call-back or the removal may drop the last outside reference; this one keeps the layer
    // valid down to the release. The flag is set beforehand, so a nested close returns at once.
    retain();
    callRemoveCallback();
    // The call-back may already have taken the popup off its parent.
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}

void ChristmasFBGiftReceiveLayer::removeNode(Node* node, void*) {
    if (node) node->removeFromParentAndCleanup(true);
}

// A separate way to add coins: onCollect credits through creditAndRemoveGifts, so using this for
// the same gifts would count them twice.
void ChristmasFBGiftReceiveLayer::addToBalanceAndSave(double amount) {
    Wallet::addToBalance(amount, "ChristmasFBGiftReceiveLayer::addToBalanceAndSave");
}

void ChristmasFBGiftReceiveLayer::setAvatarTexture(Ref* object) {
    SmartLogger::log("ChristmasFBGiftReceiveLayer::setAvatarTexture");
    // The notification is expected to carry the picture's path as a String; any other object is
    // ignored. If that path doesn't load, the temporary picture in the writable folder is tried.
    auto* path = dynamic_cast<String*>(object);
    if (!path) return;
    Sprite* loaded = Sprite::create(path->getString());
    if (!loaded) loaded = Sprite::create(FileUtils::getInstance()->getWritablePath() + "fb_pic.temp");
    if (!loaded || !avatar) return;
    // The size on screen is measured before the texture changes, so the new picture can be fitted
    // to the same box. An avatar of 100 by 100 at scale 0.5 shows as 50 by 50; a 200 by 100
    // picture then gets scales 0.25 and 0.5.
    const Size shown(avatar->getContentSize().width * avatar->getScaleX(),
                     avatar->getContentSize().height * avatar->getScaleY());
    avatar->setTexture(loaded->getTexture());
    avatar->setTextureRect(loaded->getTextureRect());
    const Size size = loaded->getContentSize();
    // An empty picture would mean dividing by zero, so the old scale stays.
    if (size.width > 0.f && size.height > 0.f) {
        avatar->setScaleX(shown.width / size.width);
        avatar->setScaleY(shown.height / size.height);
    }
}
