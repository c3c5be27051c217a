/*
 * Builds a node that hangs itself under the lounge and adds three kinds of hint to it: bobbing
 * marks on two buttons, a tooltip that fades by itself and a paged modal introduction. AppSettings
 * flags decide which of them still appear. The introduction has no page counter: each page's
 * button carries the next page in its tag and calls the same method, which replaces the popup. The
 * texts and pictures are prepared at creation, before a page can be shown.
 */
#include "vip/VipLoungeHints.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"
#include "vip/VipLounge.h"

using namespace qx;

namespace {

constexpr const char* kIntroFont = "LobbyFontBig";
constexpr float kIntroTextScale = 0.75f;
// Length of one half of the bob, so a full down-and-up cycle takes two seconds.
constexpr float kMarkSeconds = 1.f;
constexpr const char* kIntroPicture = "vip_collection_introduction_screen_01";

}  // namespace

VipLoungeHints* VipLoungeHints::createWithLounge(VipLounge* lounge) {
    if (!lounge) {
        SmartLogger::log("VipLoungeHints::createWithLounge - no lounge");
        return nullptr;
    }
    auto* block = new (std::nothrow) VipLoungeHints();
    if (!block || !block->init()) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    // A plain back pointer, not retained: detachFromLounge() clears it, which is why the methods
    // below test it before use.
    block->m_lounge = lounge;
    block->initVipCollectionTextVector();
    // The introduction may open over the lounge on a tap (a welcome page's close): its pictures are held
    // decoded until it has been seen.
    if (!AppSettings::getDidSeeVIPCollectionNewFeatureAvailablePopup()) block->m_introPictures.decode(introPictures());
    lounge->addChild(block);
    return block;
}

std::vector<std::string> VipLoungeHints::introPictures() {
    std::vector<std::string> names = {VipLounge::imageName(kIntroPicture)};
    for (int page = 0; page < kIntroPages; ++page) {
        const std::string name = introButton(page);
        // Neighbouring pages can share a button, so its pair is listed once: pages 0 and 1 both
        // use "btn_vip_next", which gives five names in all, the board and two pairs.
        if (page > 0 && name == introButton(page - 1)) continue;
        names.push_back(VipLounge::imageName(name + "_static"));
        names.push_back(VipLounge::imageName(name + "_pressed"));
    }
    return names;
}

void VipLoungeHints::initVipCollectionTextVector() {
    // Page p reads entries 2p and 2p + 1 without a bounds check, so this list must keep two
    // entries for each of the kIntroPages pages.
    m_collectionIntroTexts = {"HELLO THERE, I AM CHARLES,",
                              "THE VIP COLLECTION'S CURATOR.",
                              "PLEASE ASSIST ME IN FINDING THE VIP COLLECTION'S",
                              "MISSING ARTIFACTS, HIDDEN IN THE VIP MACHINES",
                              "I WILL FOREVER BE IN YOUR DEBT...",
                              ""};
}

// ---- the "new" marks and the tooltip ----------------------------------------------------------------

void VipLoungeHints::addNewMark(Node* button) {
    // The tag test makes a repeated call harmless: a button never gets a second mark from here.
    if (!button || button->getChildByTag(kNewMarkTag)) return;
    Sprite* mark = Sprite::create(VipLounge::imageName("new_indicator"));
    if (!mark) return;
    const Size size = button->getContentSize();
    const float height = mark->getContentSize().height;
    // The mark's lower edge rests on the button's top edge. The two moves cancel out, so it
    // doesn't drift: a mark 40 high dips 10 and comes back.
    mark->setPosition(Vec2(size.width * 0.5f, size.height + height * 0.5f));
    const Vec2 bob(0.f, height * 0.25f);
    mark->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(kMarkSeconds, -bob), MoveBy::create(kMarkSeconds, bob), nullptr)));
    button->addChild(mark, 1, kNewMarkTag);
}

void VipLoungeHints::manageFirstExperience() {
    if (!m_lounge) return;
    if (!AppSettings::getDidEnterVIPStore()) addNewMark(m_lounge->getStoreButton());
    if (!AppSettings::getDidEnterVIPCollectionHall()) addNewMark(m_lounge->getCollectionButton());
}

void VipLoungeHints::manageBackToLobbyToolTip() {
    if (!m_lounge || !AppSettings::getShouldDisplayBackToLobbyPopupVIPLounge()) return;
    // Cleared before the tip is built, so each setting of the flag gives one attempt.
    AppSettings::setShouldDisplayBackToLobbyPopupVIPLounge(false);
    Node* home = m_lounge->getHomeButton();
    Sprite* tip = home ? Sprite::create(VipLounge::imageName("popup_go_back_to_lobby")) : nullptr;
    if (!tip) return;
    const Size tipSize = tip->getContentSize();
    tip->setPosition(Vec2(0.05f * home->getContentSize().width - 0.25f * tipSize.width, -0.4f * tipSize.height));
    // Starts invisible for the fade-in; after 1 + 10 + 1 seconds the tip removes itself from the
    // home button.
    tip->setOpacity(0);
    tip->runAction(Sequence::create(FadeIn::create(kToolTipFadeSeconds), DelayTime::create(kToolTipStaySeconds),
                                    FadeOut::create(kToolTipFadeSeconds), RemoveSelf::create(true), nullptr));
    home->addChild(tip, 1, kToolTipTag);
}

// ---- the VIP collection introduction ----------------------------------------------------------------

Node* VipLoungeHints::getIntro() const {
    // Looked up by tag instead of kept in a member, so no pointer is left behind once the popup is
    // removed.
    return m_lounge ? m_lounge->getChildByTag(kIntroTag) : nullptr;
}

std::string VipLoungeHints::introButton(int page) {
    return page == kIntroPages - 1 ? "vip_collection_ok_button" : "btn_vip_next";
}

void VipLoungeHints::presentVipCollectionFirstTimeUserExperiencePopup(Ref* sender) {
    if (!m_lounge || AppSettings::getDidSeeVIPCollectionNewFeatureAvailablePopup()) return;
    auto* button = dynamic_cast<Node*>(sender);
    // A null sender, or one that isn't a Node, gives page 0. Tag 231511 gives page 1, and 231513
    // gives page 3, which equals kIntroPages and means close.
    int page = button ? button->getTag() - kIntroFirstButtonTag : 0;
    if (page < 0 || page > kIntroPages) {
        SmartLogger::log("VipLoungeHints - no introduction page %d: the first one shows", page);
        page = 0;
    }
    // The pressed button lives inside this popup, so the page is read from its tag first and the
    // sender must not be used after this.
    if (Node* shown = getIntro()) shown->removeFromParentAndCleanup(true);
    if (page == kIntroPages) {
        m_lounge->enableTouches();
        // Set only on closing, so an introduction left halfway starts again from its first page
        // next time.
        AppSettings::setDidSeeVIPCollectionNewFeatureAvailablePopup(true);
        m_introPictures.letGo();
        return;
    }
    ModalLayer* popup = ModalLayer::create();
    Sprite* board = Sprite::create(VipLounge::imageName(kIntroPicture));
    if (!popup || !board) {
        SmartLogger::log("VipLoungeHints - no introduction picture: the introduction waits");
        return;
    }
    // Runs for every page shown, while closing calls enableTouches() once, so the pair has to act
    // as a switch and not as a counter.
    m_lounge->disableTouches();
    const Size window = Director::getInstance()->getWinSize();
    board->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
    popup->addChild(board);
    const Size size = board->getContentSize();
    const std::string font = Tools::fontNameByStageWithStageWithNoCache(kIntroFont, VipLounge::kStage);
    const std::string& second = m_collectionIntroTexts[2 * page + 1];
    if (LabelBMFont* first = LabelBMFont::create(m_collectionIntroTexts[2 * page], font)) {
        first->setScale(kIntroTextScale);
        // A line without a second one sits slightly lower, nearer the middle of the text area.
        first->setPosition(Vec2(size.width * 0.473f, size.height * (second.empty() ? 0.505f : 0.529f)));
        board->addChild(first, 1);
        LabelBMFont* below = second.empty() ? nullptr : LabelBMFont::create(second, font);
        if (below) {
            below->setScale(kIntroTextScale);
            below->setAnchorPoint(Vec2(0.5f, 1.f));
            // Hung by its top edge from just under the first line's position. The content size
            // ignores the scale: a height of 40 gives an offset of 7.2, though the text is drawn
            // 30 high.
            below->setPosition(first->getPosition() - Vec2(0.f, 0.18f * below->getContentSize().height));
            board->addChild(below, 1);
        }
    }
    const std::string name = introButton(page);
    MenuItem* next =
        MenuItemImage::create(VipLounge::imageName(name + "_static"), VipLounge::imageName(name + "_pressed"), this,
                              menu_selector(VipLoungeHints::presentVipCollectionFirstTimeUserExperiencePopup));
    if (next) {
        // The tag names the page to go to, not the one shown: page 0 gets 231511.
        next->setTag(kIntroFirstButtonTag + page + 1);
        next->setPosition(Vec2(size.width * 0.475f, size.height * 0.365f));
        Menu* menu = Menu::create(next, nullptr);
        menu->setPosition(Vec2::ZERO);
        // Matches the modal layer's priority; with a weaker one the layer could take the tap
        // before the button.
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        board->addChild(menu, 2);
    }
    m_lounge->addChild(popup, kIntroZOrder, kIntroTag);
}
