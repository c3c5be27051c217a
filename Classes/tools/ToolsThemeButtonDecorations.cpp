// The marks on a machine's theme button in the lobby, the VIP lounge and the popups: VIP, currency, puzzle
// and jackpot badges, the download and ready-to-play markers, purchase-bar and free-spins marks, gift counts
// and Easter eggs. Positions are fractions of the decorated node's content size.

#include <array>
#include <cstdio>
#include <functional>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/GameConstants.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"
#include "tools/ToolsHooks.h"
#include "tools/VelloraShaderShine.h"

using namespace qx;

namespace {

// Hangs badges, markers and counters on a theme node as child sprites, placed by fractions of its
// size. addSpecialDetailsToThemeImage makes the main pass and ends with the ready-to-download
// marker; the other add methods each put on one mark when called. Small helpers decide which
// machine gets which art, and the methods returning picture lists ask the same helpers, so a new
// mark has to be added to both sides. Child tags let later calls find a mark: the download and
// purchase-bar marks are not added twice, and the ready-to-play marker first removes the download
// one. When art is missing, makeSprite logs it and returns null, which callers must test.
constexpr const char* kBadgeFolder = "Others/SelectThemeScreen/";
constexpr const char* kLobbyComponentsFolder = "Others/LobbyComponents/";
constexpr const char* kNotAvailableTag = "StageTagNotAvailable";
constexpr const char* kComingSoonTag = "coming_soon";
constexpr const char* kDownloadFinishedSound = "Sound/AllSound/download_finished_ding.mp3";
constexpr const char* kReadyToPlayMarker = "Others/DownloadFinished/tap_to_play-static";
// The VIP lounge marks itself as the page on screen with this value.
constexpr int kVipLoungePageState = 2;
// Chapters up to this one of the adventure map still show the new-chapter badge.
constexpr int kLastNewChapter = 9;

// The machines that carry the VIP badge.
constexpr std::array<const char*, 16> kVipMachines = {
    "rich",         "golf",         "tiger",         "auction",       "diamonds",     "richdogs",
    "electric",     "atlantis",     "gladiator",     "primal_age",    "divinebattle", "classic_slot",
    "four_seasons", "super_heroes", "luxury_cruise", "double_dragon",
};

bool isVipMachine(const std::string& tag) {
    for (const char* vip : kVipMachines) {
        if (tag == vip) return true;
    }
    return false;
}

std::string badge(const std::string& name) {
    return Tools::imageNameForName(std::string(kBadgeFolder) + name);
}

// Null passes straight through, so this can wrap makeSprite directly. The filter is set on the
// texture, so any other sprite drawing with the same texture gets it too.
Sprite* antialiased(Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    return sprite;
}

Sprite* makeSprite(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) SmartLogger::log("Tools - theme button art %s is missing", file.c_str());
    return sprite;
}

// The badge of a machine that bets gems or black diamonds, else nullptr.
const char* currencyBadge(const std::string& tag) {
    // The result is a bare name; callers pass it through badge() to add the folder.
    const int currency = AppSettings::getCurrencyBetForTheme(tag);
    if (currency == CURRENCY_BLACK_DIAMONDS) return "bet_with_blackdiamond_machine_badge";
    if (currency == CURRENCY_GEMS) return "bet_with_gem_machine_badge";
    return nullptr;
}

// An unlocked machine whose package is not on the device yet shows the ready-to-download marker.
bool showsReadyToDownload(const std::string& tag) {
    // The two placeholder tags are ruled out first, so AppSettings is not asked about a machine
    // that does not exist.
    return tag != kNotAvailableTag && tag != kComingSoonTag && AppSettings::getIsStageUnlocked(tag) &&
           !AppSettings::getStageAssetsAvailable(tag);
}

constexpr const char* kNewChapterBadge = "ThemeBack_adventure_world_new_special_chapter_badge";
constexpr const char* kNewBadge = "new_badge";

bool showsNewChapterBadge(const std::string& tag) {
    // The limit is inclusive: with chapter 9 as the highest seen the badge still shows, with
    // chapter 10 it is gone.
    return tag == "adventure_world" && AppSettings::getMaxChapterSeenOnMap("adventure_world") <= kLastNewChapter;
}

bool showsNewBadge(const std::string& tag) {
    return tag == "medusa";
}

// The purchase-bar mark's art for the machine; empty for a machine without the mark.
std::string purchaseBarArt(const std::string& tag) {
    // These names carry no folder; lobbyComponent adds it. The empty result is what both
    // purchase-bar methods test to leave a machine without the mark.
    if (tag == "fishbowl" || tag == "dogs") return "purchase_bar_multiplier_lobby_indication";
    if (tag == "hidden_forest" || tag == "aztec") return "purchase_bar_freespin_lobby_indication";
    return std::string();
}

std::string lobbyComponent(const char* name) {
    return Tools::imageNameForName(std::string(kLobbyComponentsFolder) + name);
}

// Badges at the top edge sit a little lower on small tiles than on tall ones.
float topEdge(const std::string& tag) {
    // Block size 2 is the tall tile. At a height of 200 a badge's top edge lands at 198 on a tall
    // tile and at 194 on any other.
    return GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(tag) == 2 ? 0.99f : 0.97f;
}

// Accepts a null sprite and returns null, so a factory's result can be passed in untested and the
// return value tells whether anything was added. The node itself must not be null.
Sprite* addAt(Node* node, Sprite* sprite, const Vec2& anchor, const Vec2& position) {
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    node->addChild(sprite);
    return sprite;
}

// The jackpot amount over a tile's jackpot mark, read again every 0.1 s by the label itself, so the reads end
// with the tile.
constexpr float kLiveAmountInterval = 0.1f;

void addLiveJackpotAmount(Sprite* mark, const std::function<double()>& amount) {
    // The amount source is captured by value because the scheduled update goes on using it after
    // this function has returned.
    auto text = [amount] {
        return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount());
    };
    LabelBMFont* label = LabelBMFont::create(text(), Tools::fontNameForName("LobbyFont"));
    if (!label) return;
    const Size size = mark->getContentSize();
    label->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    // The label is fitted to 80% of the mark's width once, from the first text; later updates
    // change the string and leave the scale alone.
    label->setScale(Tools::getLabelScaleByContainerMaxWidth(0.8f * size.width, label, false));
    mark->addChild(label, 1);
    // The callback holds a plain pointer to the label. That works because the label itself owns
    // the schedule, so the callback does not outlive it.
    label->schedule([label, text](float) { label->setString(text()); }, kLiveAmountInterval, "live_jackpot_amount");
}

ActionInterval* easedInOut(ActionInterval* action) {
    return EaseInOut::create(action, 2.f);
}

}  // namespace

void Tools::addSpecialDetailsToThemeImage(Node* node, std::string tag) {
    if (!node) return;
    const Size size = node->getContentSize();
    const float w = size.width;
    const float h = size.height;

    if (tag == "haunted") {
        if (ParticleSystemQuad* bubbles = emitterForName("haunted_bubbles")) {
            if (bubbles->getTexture()) bubbles->getTexture()->setAntiAliasTexParameters();
            // Grouped particles move along with their emitter, so the bubbles stay on the tile
            // when it moves.
            bubbles->setPositionType(ParticleSystem::PositionType::GROUPED);
            bubbles->setStartSize(bubbles->getStartSize() * 2.f);
            bubbles->setPosition(Vec2(0.5f * w, 0.41f * h));
            node->addChild(bubbles);
        }
    } else if (tag == kComingSoonTag) {
        // A coming_soon tile gets no marks at all; themeImageDetailPictures returns an empty list
        // for the same tag.
        return;
    }
    const float top = topEdge(tag);

    // The anchors spread the top badges along the edge: VIP hangs from its left corner at 0.1 of
    // the width, currency from its middle at 0.5, and the new badge from its right corner at 0.9.
    if (isVipMachine(tag)) addAt(node, makeSprite(badge("vip_badge")), Vec2(0.f, 1.f), Vec2(0.1f * w, top * h));

    if (showsNewChapterBadge(tag)) {
        Sprite* chapter = antialiased(makeSprite(badge(kNewChapterBadge)));
        if (addAt(node, chapter, Vec2(0.5f, 0.5f), Vec2(0.5f * w, 0.55f * h))) {
            // The badge bobs by a tenth of its height: one 80 high sinks 8 in 1.5 s, rests 0.1 s,
            // rises 8 and rests again, a cycle of 3.2 s. Both moves are relative, so they must
            // cancel out or the badge would drift away.
            const float bob = chapter->getContentSize().height / 10.f;
            chapter->runAction(RepeatForever::create(
                Sequence::create(easedInOut(MoveBy::create(1.5f, Vec2(0.f, -bob))), DelayTime::create(0.1f),
                                 easedInOut(MoveBy::create(1.5f, Vec2(0.f, bob))), DelayTime::create(0.1f), nullptr)));
        }
    }

    if (showsNewBadge(tag)) {
        addAt(node, VelloraShaderShine::create(badge(kNewBadge)), Vec2(1.f, 1.f), Vec2(0.9f * w, top * h));
    }

    if (const char* currency = currencyBadge(tag))
        addAt(node, makeSprite(badge(currency)), Vec2(0.5f, 1.f), Vec2(0.5f * w, top * h));

    ToolsHooks& hooks = ToolsHooks::get();
    if (hooks.stageManagerHandlesTheme(StageManagerKind::kPuzzleExperience, tag)) {
        if (Sprite* puzzle = makeSprite(badge("neon_puzzle_lobby_Indication"))) {
            puzzle->setAnchorPoint(Vec2(1.f, 1.f));
            puzzle->setPosition(Vec2(w, h));
            // The child's order is built from the tile's own order: a tile at 0 gives 1, which
            // draws the puzzle above the badges added at the default order.
            node->addChild(puzzle, node->getZOrder() + 1);
        }
    }

    // The test is whether a kind is present, not its value, so a kind of 0 still gets the jackpot
    // mark.
    if (const std::optional<int> jackpotKind = hooks.progressiveJackpotKind(tag)) {
        if (Sprite* indicator = makeSprite(badge("neon_jackpot_indicator"))) {
            // Anchored at its bottom edge and raised by 0.3 of its own height: an indicator 100
            // high starts 30 above the tile's bottom.
            addAt(node, indicator, Vec2(0.5f, 0.f), Vec2(0.5f * w, 0.3f * indicator->getContentSize().height));
            // The first tile made starts the manager, and with it the growth of the amounts.
            addLiveJackpotAmount(indicator,
                                 [kind = *jackpotKind] { return ToolsHooks::get().progressiveJackpotAmount(kind); });
        }
    }
    if (hooks.stageManagerHandlesTheme(StageManagerKind::kRainbowJackpot, tag)) {
        if (Sprite* icon = makeSprite(imageNameForName("rainbow_jackpot_lobby_icon_rainbow_jackpot"))) {
            addAt(node, icon, Vec2(0.5f, 0.5f), Vec2(0.5f * w, 0.4f * icon->getContentSize().height));
            // The grand amount as it grows, in the lobby too.
            addLiveJackpotAmount(icon, [] { return ToolsHooks::get().rainbowGrandJackpotAmount(); });
        }
    }

    addReadytoDownloadMarkerIfNeededOnTheme(tag, node);
}

// Repeats the conditions of addSpecialDetailsToThemeImage without building nodes, so a condition
// changed there has to change here as well. The chapter and new badges are left to
// themeImageDetailPictures.
std::vector<std::string> Tools::themeImageBadgePictures(const std::string& tag) {
    std::vector<std::string> pictures;
    if (isVipMachine(tag)) pictures.push_back(badge("vip_badge"));
    if (const char* currency = currencyBadge(tag)) pictures.push_back(badge(currency));
    ToolsHooks& hooks = ToolsHooks::get();
    if (hooks.stageManagerHandlesTheme(StageManagerKind::kPuzzleExperience, tag))
        pictures.push_back(badge("neon_puzzle_lobby_Indication"));
    if (hooks.progressiveJackpotKind(tag)) pictures.push_back(badge("neon_jackpot_indicator"));
    if (hooks.stageManagerHandlesTheme(StageManagerKind::kRainbowJackpot, tag))
        pictures.push_back(imageNameForName("rainbow_jackpot_lobby_icon_rainbow_jackpot"));
    if (showsReadyToDownload(tag)) pictures.push_back(badge("main_lobby_theme_ready_for_download_icon"));
    return pictures;
}

std::vector<std::string> Tools::themeImageDetailPictures(const std::string& tag) {
    if (tag == kComingSoonTag) return {};
    std::vector<std::string> pictures = themeImageBadgePictures(tag);
    if (showsNewChapterBadge(tag)) pictures.push_back(badge(kNewChapterBadge));
    if (showsNewBadge(tag)) {
        pictures.push_back(badge(kNewBadge));
        // The shining badge needs the shine texture besides its own picture, so both are listed.
        pictures.push_back(VelloraShaderShine::kShineTextureFile);
    }
    return pictures;
}

void Tools::addReadytoDownloadMarkerIfNeededOnTheme(std::string tag, Node* node) {
    if (!node || !showsReadyToDownload(tag)) return;
    // The tag check makes repeated calls harmless: a node that already carries the marker is left
    // as it is.
    if (node->getChildByTag(kReadyToDownloadMarkerTag)) return;

    Sprite* marker = makeSprite(badge("main_lobby_theme_ready_for_download_icon"));
    if (!marker) return;
    const Size size = node->getContentSize();
    marker->setPosition(Vec2(0.5f * size.width, 0.8f * size.height));
    node->addChild(marker, 0, kReadyToDownloadMarkerTag);
    // The marker dips by 5% of its own height, 3 for a marker 60 high, comes back and then rests
    // for a second. One cycle takes 2 s.
    const float bounce = 0.05f * marker->getContentSize().height;
    marker->runAction(RepeatForever::create(Sequence::create(
        EaseOut::create(MoveBy::create(0.5f, Vec2(0.f, -bounce)), 1.f),
        EaseIn::create(MoveBy::create(0.5f, Vec2(0.f, bounce)), 1.f), DelayTime::create(1.f), nullptr)));
}

std::vector<std::string> Tools::readyToPlayMarkerPictures() {
    return {imageNameForName(kReadyToPlayMarker)};
}

void Tools::addReadyToPlayMarkerOnNode(Node* node) {
    if (!node) return;
    // This form reads the machine from the node's own tag, which must hold a stage index. A node
    // tagged with something else needs the overload that takes the machine's tag.
    addReadyToPlayMarkerOnNode(node, AppSettings::getStageTag(node->getTag()));
}

void Tools::addReadyToPlayMarkerOnNode(Node* node, const std::string& tag) {
    if (!node) return;
    SmartLogger::log("checking if play marker is needed for theme : %s", tag.c_str());
    // Clearing the download marker and playing the sound come before the unlock check, so a locked
    // machine whose download finished gets both but no play marker.
    if (node->getChildByTag(kReadyToDownloadMarkerTag)) node->removeChildByTag(kReadyToDownloadMarkerTag, true);
    getSharedSoundHelper()->playEffect(kDownloadFinishedSound);
    if (!AppSettings::getIsStageUnlocked(tag)) return;

    SmartLogger::log("Adding play marker on theme : %s", tag.c_str());
    Sprite* marker = antialiased(makeSprite(imageNameForName(kReadyToPlayMarker)));
    if (!marker) return;
    // Starting at zero lets the marker grow into view; the repeating sequence then pulses it
    // between 1.05 and 1 once a second.
    marker->setScale(0.f);
    marker->setOpacity(245);
    marker->runAction(ScaleTo::create(0.25f, 1.05f));
    marker->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.05f), ScaleTo::create(0.5f, 1.f), nullptr)));
    // The height comes from the marker, not the tile: the centre of a marker 100 high sits at 45,
    // so at full size it reaches 5 below the tile's bottom edge.
    marker->setPosition(Vec2(0.5f * node->getContentSize().width, 0.45f * marker->getContentSize().height));
    node->addChild(marker, 5);
}

// Lists the three files addPurchaseBarIndicationOnTheme loads, or nothing for a machine without
// the mark.
std::vector<std::string> Tools::purchaseBarIndicationPictures(const std::string& tag) {
    const std::string art = purchaseBarArt(tag);
    if (art.empty()) return {};
    return {lobbyComponent(art.c_str()), lobbyComponent("purchase_bar_trace_lobby_indication"),
            lobbyComponent("purchase_bar_glow_lobby_indication")};
}

void Tools::addPurchaseBarIndicationOnTheme(std::string tag, Node* node) {
    const std::string art = purchaseBarArt(tag);
    if (art.empty() || !node || node->getChildByTag(kPurchaseBarIndicationTag)) return;

    Sprite* indication = makeSprite(lobbyComponent(art.c_str()));
    if (!indication) return;
    const Size size = node->getContentSize();
    indication->setPosition(Vec2(0.15f * size.width, 0.89f * size.height));
    node->addChild(indication, 0, kPurchaseBarIndicationTag);

    const Size i = indication->getContentSize();
    // Trace and glows are children of the indication, so they follow its swing and drift. The
    // negative order draws them behind it.
    if (Sprite* trace = makeSprite(lobbyComponent("purchase_bar_trace_lobby_indication"))) {
        trace->setPosition(Vec2(0.35f * i.width, -0.15f * i.height));
        indication->addChild(trace, -1);
    }
    // Two copies of the same glow turn in opposite directions, each making a full turn in 10 s.
    const float turns[] = {360.f, -360.f};
    for (float degrees : turns) {
        if (Sprite* glow = makeSprite(lobbyComponent("purchase_bar_glow_lobby_indication"))) {
            glow->setPosition(Vec2(0.5f * i.width, 0.5f * i.height));
            indication->addChild(glow, -1);
            glow->runAction(RepeatForever::create(RotateBy::create(10.f, degrees)));
        }
    }
    // The swing changes rotation and the drift below changes position, so the two can run at once.
    // Both take 4 s per cycle and stay in step.
    indication->runAction(RepeatForever::create(
        Sequence::create(easedInOut(RotateBy::create(2.f, -15.f)), easedInOut(RotateBy::create(2.f, 15.f)), nullptr)));
    // The mark drifts left and down by a share of its own size, (-10, -4) for one of 50 by 40. The
    // way back is the exact negative, so each cycle ends where it began.
    const Vec2 drift(-0.2f * i.width, -0.1f * i.height);
    indication->runAction(RepeatForever::create(Sequence::create(
        easedInOut(MoveBy::create(2.f, drift)), easedInOut(MoveBy::create(2.f, Vec2() - drift)), nullptr)));
}

void Tools::addChristmasGiftCountToNode(Node* node) {
    if (!node) return;
    Array* gifts = AppSettings::getFacebookGifts();
    // A missing gift list counts as zero, and zero gifts add neither background nor number.
    const int count = gifts ? static_cast<int>(gifts->count()) : 0;
    if (count == 0) return;

    const Size size = node->getContentSize();
    const Vec2 where(0.87f * size.width, 0.97f * size.height);
    if (Sprite* background = makeSprite(badge("gift_count_bg"))) {
        background->setPosition(where);
        node->addChild(background);
    }
    // Sixteen characters hold any 32-bit count: at most 11 for sign and digits, plus the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    LabelBMFont* label = LabelBMFont::create(text, fontNameForName("hourly-collect-button-font"));
    if (!label) {
        SmartLogger::log("Tools::addChristmasGiftCountToNode - no gift count font");
        return;
    }
    label->setScale(1.f);
    // The number sits 3% of the node's height below the background's centre: at a height of 200,
    // 188 against 194.
    label->setPosition(Vec2(where.x, where.y - 0.03f * size.height));
    node->addChild(label);
}

void Tools::addEasterEggIndicator(std::string tag, Node* node, bool collected) {
    if (!node) return;
    Sprite* circle = makeSprite(imageNameForName("Others/Easter/easter_egg_indicator_circle"));
    if (!circle) return;
    // An anchor outside the sprite works as a margin. With the position at the node's top left
    // corner, a circle 50 by 50 starts 5 from the left edge and 5 below the top.
    circle->setAnchorPoint(Vec2(-0.1f, 1.1f));
    circle->setPosition(Vec2(0.f, node->getContentSize().height));
    node->addChild(circle);

    // The longer path has 55 characters before the number, and an int adds at most 11, so neither
    // name is cut off.
    char name[96];
    const int position = AppSettings::getEasterStageIndex(tag);
    if (collected) {
        std::snprintf(name, sizeof name, "Others/Easter/EasterEggs/Eggs/easter_egg_%d", position);
    } else {
        std::snprintf(name, sizeof name, "Others/Easter/EasterEggs/EggsShadows/shadow_easter_egg_%d", position);
    }
    Sprite* egg = antialiased(makeSprite(imageNameForName(name)));
    if (!egg) return;
    const Size c = circle->getContentSize();
    // Dividing by 1.8 lifts the egg a little above the middle: in a circle 90 high it sits at 50,
    // not 45.
    egg->setPosition(Vec2(0.5f * c.width, c.height / 1.8f));
    egg->setScale(0.33f);
    circle->addChild(egg);
}

// Returns the added mark, or null when there is no button or no art. The mark is tagged, so it can
// be found on the button later, and its order of 100 keeps it above children with lower orders.
Sprite* Tools::addAdminFreeSpinsIndicatorToThemeButton(Node* button, std::string tag, bool onThemeButton, bool vip) {
    if (!button) return nullptr;
    Sprite* mark = makeSprite(adminFreeSpinsIndicatorPicture(vip));
    if (!mark) return nullptr;
    const Size size = button->getContentSize();
    if (onThemeButton && vip) {
        // In the lounge the mark's centre lies above the button's top edge: 218 on a button 200
        // high, against 190 on other pages.
        const float y = g_nPageState == kVipLoungePageState ? 1.09f : 0.95f;
        mark->setPosition(Vec2(0.88f * size.width, y * size.height));
        if (ParticleSystemQuad* sparkle = emitterForName("freespinsIndicatorParticle")) {
            // The emitter removes itself from the mark once its particles have run out, while the
            // mark stays.
            sparkle->setAutoRemoveOnFinish(true);
            sparkle->setPositionType(ParticleSystem::PositionType::GROUPED);
            const Size m = mark->getContentSize();
            sparkle->setPosition(Vec2(0.5f * m.width, 0.5f * m.height));
            mark->addChild(sparkle);
        }
    } else {
        // This branch also takes VIP marks that are not on a theme button: they keep the VIP
        // picture but are placed by the machine's block size.
        const bool tall = GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(tag) == 2;
        mark->setPosition(Vec2(0.5f * size.width, (tall ? 0.83f : 0.65f) * size.height));
    }
    button->addChild(mark, 100, kAdminFreeSpinsMarkTag);
    return mark;
}

std::string Tools::adminFreeSpinsIndicatorPicture(bool vip) {
    return imageNameForName(vip ? "Others/FreeSpins/freespins_vip_indicator"
                                : "Others/FreeSpins/freespins_machine_frame");
}

// Acts on both nodes or on neither: if one is null or has no parent, nothing changes. The button
// is disabled as well as hidden, and showJackpotbar undoes both under the same conditions.
void Tools::hideJackpotbar(MenuItem* button, Node* sprite) {
    if (!button || !sprite || !button->getParent() || !sprite->getParent()) return;
    button->setEnabled(false);
    button->setVisible(false);
    sprite->setVisible(false);
}

void Tools::showJackpotbar(MenuItem* button, Node* sprite) {
    if (!button || !sprite || !button->getParent() || !sprite->getParent()) return;
    button->setEnabled(true);
    button->setVisible(true);
    sprite->setVisible(true);
}
