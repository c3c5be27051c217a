/*
 * Runs a pick game in which sixteen crowns hide the symbols of four jackpot tiers, and the fourth
 * symbol found of a tier the bet qualifies for wins that tier's prize. init fixes the line bet and
 * which tiers qualify, initScene lays out the footer tiles, and initBoard deals the symbols. A tap
 * then runs through onCrownClicked, onRevealed and onLanded as timed actions, with pickInProgress
 * letting one pick run at a time. A win goes on through celebrate to closeWithWin, while a board
 * opened to the end without a win closes with 0. Vectors for crowns, symbols and opened flags
 * share one index, the crown's tag, and the tier arrays share the tier number.
 */
#include "bonus/common/RoyalJackpotBonus.h"

#include <cstdio>
#include <new>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/RoyalJackpotBonusTools.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Per tier, mini first.
const char* const kSymbolNames[4] = {"MINI JACKPOT", "MINOR JACKPOT", "MEGA JACKPOT", "GRAND JACKPOT"};
// The %s takes "full" for a tier the bet qualifies for and "empty" for one it does not, so both
// pictures must exist for each tier.
const char* const kTileFormats[4] = {
    "royal_jackpot_bonus_game_footer_mini_%s", "royal_jackpot_bonus_game_footer_minor_%s",
    "royal_jackpot_bonus_game_footer_mega_%s", "royal_jackpot_bonus_game_footer_grand_%s"};
// Completed with "active" or "grayed", so an opened symbol already shows whether it can count
// towards a win.
const char* const kSymbolPrefixes[4] = {
    "royal_jackpot_bonus_game_jackpot_mini_", "royal_jackpot_bonus_game_jackpot_minor_",
    "royal_jackpot_bonus_game_jackpot_mega_", "royal_jackpot_bonus_game_jackpot_grand_"};
const char* const kRevealSounds[4] = {
    "royal_jackpot_bonus_game_symbol_flip_1.mp3", "royal_jackpot_bonus_game_symbol_flip_2.mp3",
    "royal_jackpot_bonus_game_symbol_flip_3.mp3", "royal_jackpot_bonus_game_symbol_flip_4.mp3"};
const float kTileX[4] = {0.284f, 0.427f, 0.572f, 0.718f};
// Draw order inside the footer falls from left to right, so where neighbouring tiles overlap the
// left one lies on top.
const int kTileDepth[4] = {13, 10, 7, 4};
// These depths count among one tile's own children. The amount label is added at the default depth
// 0, so the box strip or minimum bet text draws above it.
const int kTileInnerDepth[4] = {15, 12, 9, 6};
// Where the k-th filled box (k = 1..4) starts on the strip, as a share of its width; the first starts left
// of the strip's edge.
const float kBoxX[4] = {-0.045f, 0.215f, 0.491f, 0.765f};

constexpr const char* kAmountFont = "Others/CoinStoreScreen/vip-coin-store-numbers-font-bm-white_vip_lounge";
// Both the resting scale of the minimum bet text and the value its pulse returns to, so the two
// uses have to stay the same number.
constexpr float kMinBetScale = 0.4f;
const Color3B kQualifiedColour(255, 255, 255);
const Color3B kGreyedColour(166, 166, 166);

std::string image(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, RoyalJackpotBonus::kFeatureTag);
}

// The format must hold exactly one %s. Text beyond 127 characters is cut by snprintf rather than
// written past the buffer.
std::string formatted(const char* format, const char* value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The package's picture, or an empty sprite in its place: a missing picture costs its look, not the game.
Sprite* featureSprite(const std::string& name) {
    return BonusArt::spriteOrEmpty(image(name), "RoyalJackpotBonus::initScene", name);
}

// The amounts and minimum bet texts are drawn scaled, so their font texture gets smooth filtering.
// A label that is null or has no texture is left alone.
void antiAlias(LabelBMFont* label) {
    if (label && label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
}

// Gives the analytics amounts one fixed form, so 1250 becomes "1250.0".
std::string oneDecimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The comparison is on the bet per line and includes the limit: with a minimum of 500, a line bet
// of 500 qualifies and 499 does not. The tier is not range checked here, so callers pass 0 to 3.
bool qualifies(double lineBet, int tier) {
    return lineBet >= RoyalJackpotBonusTools::getMinimumBetForTier(tier);
}

std::string flashFrame(int frame) {
    char name[96];
    std::snprintf(name, sizeof name, "royal_jackpot_bonus_game_jackpot_anim_%d", frame);
    return name;
}

}  // namespace

// Lists what initScene and initBoard show at once. It is static and has no game to ask, so it
// works out each tier's state from the current bet. The choice of "full" or "empty" and "active"
// or "grayed" must match the one made there, or the wrong pictures are listed.
std::vector<std::string> RoyalJackpotBonus::pictures() {
    const double lineBet = RoyalJackpotBonusTools::getCurrentBet();
    std::vector<std::string> names;
    for (const char* name :
         {"royal_jackpot_bonus_game_bg", "royal_jackpot_bonus_game_title", "royal_jackpot_bonus_game_footer",
          "royal_jackpot_bonus_game_footer_empty_boxes", "royal_jackpot_bonus_game_crown"})
        names.push_back(image(name));
    for (int tier = 0; tier < 4; ++tier) {
        const bool qualified = qualifies(lineBet, tier);
        names.push_back(image(formatted(kTileFormats[tier], qualified ? "full" : "empty")));
        names.push_back(image(std::string(kSymbolPrefixes[tier]) + (qualified ? "active" : "grayed")));
    }
    // A bitmap font draws from its own page pictures, so those join the list under the same font
    // name initScene uses for its labels.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(kAmountFont));
    return names;
}

// Pictures first needed after a pick. Frame 0 is the overlay's resting picture and frames 1 to
// kFlashFrameCount are the animation, hence the inclusive loop.
std::vector<std::string> RoyalJackpotBonus::laterPictures() {
    std::vector<std::string> names;
    for (int frame = 0; frame <= kFlashFrameCount; ++frame) names.push_back(image(flashFrame(frame)));
    names.push_back(image("royal_jackpot_bonus_game_footer_full_box"));
    // The win's popup, in the package's look, comes as the game closes.
    for (const char* name : {"royal_jackpot_bonus_popup_bg", "royal_jackpot_bonus_popup_btn_ok_static",
                             "royal_jackpot_bonus_popup_btn_ok_pressed"})
        names.push_back(image(name));
    BMFontConfiguration::addPagePicturesOf(
        names, Tools::fontNameByFeatureWithFeatureWithNoCache("popup_font_miso_gold_large", kFeatureTag));
    return names;
}

// Returns an autoreleased game, so the caller must add it to a parent or retain it. When
// allocation or init fails the result is nullptr, and deleting a null pointer does nothing.
RoyalJackpotBonus* RoyalJackpotBonus::create() {
    auto* game = new (std::nothrow) RoyalJackpotBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

// When the game cannot be created the scene still comes back, only without a child.
Scene* RoyalJackpotBonus::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (RoyalJackpotBonus* game = RoyalJackpotBonus::create()) scene->addChild(game);
    }
    return scene;
}

RoyalJackpotBonus::~RoyalJackpotBonus() {
    removeSceneCache();
}

bool RoyalJackpotBonus::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    winSize = Director::getInstance()->getWinSize();
    tierQualified.fill(false);
    tierPulsing.fill(false);
    tierFound.fill(0);
    gameOver = false;
    pickInProgress = false;
    musicEffectId = 0;
    win = 0.0;
    // Fixed once, so the tiles and symbols keep one qualification for the whole game. It has to be
    // set before initScene, which compares it with each tier's minimum.
    openingLineBet = RoyalJackpotBonusTools::getCurrentBet();
    // None of these is shown while the board is built, so they are handed over for decoding before
    // the layout work starts.
    m_picturesAhead.decode(laterPictures());
    initScene();
    return true;
}

// Builds from the back forward and ends with the board, because initBoard needs the title and
// footer heights and the tierQualified flags set here.
void RoyalJackpotBonus::initScene() {
    const float w = winSize.width;
    const float h = winSize.height;
    ResourceManager* resources = ResourceManager::sharedResourceManager();

    background = featureSprite("royal_jackpot_bonus_game_bg");
    background->setPosition(Vec2(w * 0.5f, h * 0.5f));
    addChild(background, 0);

    title = featureSprite("royal_jackpot_bonus_game_title");
    title->setAnchorPoint(Vec2(0.5f, 1.f));
    title->setPosition(Vec2(w * 0.5f, h));
    addChild(title, 2);

    footer = featureSprite("royal_jackpot_bonus_game_footer");
    footer->setAnchorPoint(Vec2(0.5f, 0.f));
    footer->setPosition(Vec2(w * 0.5f, 0.f));
    addChild(footer, 3);
    const Size footerSize = footer->getContentSize();

    const std::string font = Tools::fontNameForName(kAmountFont);
    // Stays 1 when the mini label cannot be made, and the other amounts then show unscaled.
    float amountScale = 1.f;
    for (int tier = 0; tier < 4; ++tier) {
        tierQualified[tier] = qualifies(openingLineBet, tier);
        Sprite* tile = featureSprite(formatted(kTileFormats[tier], tierQualified[tier] ? "full" : "empty"));
        tile->setPosition(Vec2(footerSize.width * kTileX[tier], footerSize.height * 0.5f));
        footer->addChild(tile, kTileDepth[tier]);
        tierTiles[tier] = tile;
        const Size tileSize = tile->getContentSize();

        LabelBMFont* amount = LabelBMFont::create(
            resources->returnDoubleThousandCommaStringNoPoint(RoyalJackpotBonusTools::getPrizeForTier(tier)), font);
        if (amount) {
            // Every amount takes the scale at which the mini amount fits its box, so the four read alike.
            if (tier == 0)
                amountScale = Tools::getLabelScaleByContainerMaxWidth(tileSize.width * 0.7f, tileSize.height * 0.4f,
                                                                      amount, false);
            amount->setScale(amountScale);
            amount->setPosition(Vec2(tileSize.width * 0.59f, tileSize.height * 0.5f));
            amount->setColor(tierQualified[tier] ? kQualifiedColour : kGreyedColour);
            antiAlias(amount);
            tile->addChild(amount);
        } else {
            SmartLogger::log("RoyalJackpotBonus::initScene - no font %s", font.c_str());
        }
        tierAmountLabels[tier] = amount;

        // The strip or text hangs by its top edge from this point, a tenth of the tile's height
        // above its bottom: on a tile 200 high it starts at 20 and reaches downwards.
        const Vec2 under(tileSize.width * 0.53f, tileSize.height * 0.1f);
        if (tierQualified[tier]) {
            Sprite* strip = featureSprite("royal_jackpot_bonus_game_footer_empty_boxes");
            strip->setAnchorPoint(Vec2(0.5f, 1.f));
            strip->setPosition(under);
            tile->addChild(strip, kTileInnerDepth[tier]);
            tierBoxStrips[tier] = strip;
        } else {
            // The player reads the minimum as a total bet, while qualifies compares the bet per
            // line. The two tools functions therefore have to describe the same limit.
            const std::string text =
                "MIN BET TO QUALIFY: " +
                RoyalJackpotBonusTools::getValueAsShortString(RoyalJackpotBonusTools::getMinimumTotalBetForTier(tier));
            LabelBMFont* minBet = LabelBMFont::create(text, font);
            if (minBet) {
                minBet->setScale(kMinBetScale);
                minBet->setAnchorPoint(Vec2(0.5f, 1.f));
                minBet->setPosition(under);
                minBet->setColor(kQualifiedColour);
                antiAlias(minBet);
                tile->addChild(minBet, kTileInnerDepth[tier]);
            }
            tierMinBetLabels[tier] = minBet;
        }
    }

    initBoard();
    // The id is kept because the loop runs until stopEffect gets it, in celebrate, in the close
    // with 0 or in removeSceneCache.
    musicEffectId =
        getSharedSoundHelper()->playFeatureEffectLooped("royal_jackpot_bonus_game_bg_music.mp3", kFeatureTag);
}

// Deals the symbols before the first tap, so a pick only uncovers what already lies under its
// crown. Each pass of the loops adds one entry to crownItems, crownOpened, symbolTiers and
// symbolSprites, which is what lets a crown's tag index all four.
void RoyalJackpotBonus::initBoard() {
    const float w = winSize.width;
    const float h = winSize.height;
    std::vector<int> pool;
    // Deals the tiers round in turn, so the counts are as even as they can be. The loops below
    // take sixteen entries, so the pool must start with at least that many.
    for (int i = 0; i < kCrownCount; ++i) pool.push_back(i % 4);

    // Four columns stand on the inner lines of five equal parts: with a width of 1000 they are at
    // 200, 400, 600 and 800.
    const float columnWidth = w / 5.f;
    // Splits the height left by the footer and half the title. With a height of 640 and both
    // pictures 100 high, the step is 490 / 4.2, about 116.7, so the lowest row centre is at about
    // 173, clear of the footer.
    const float rowStep = (h - 0.5f * title->getContentSize().height - footer->getContentSize().height) / 4.2f;
    crownMenu = Menu::create();
    const std::string crown = image("royal_jackpot_bonus_game_crown");
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            const Vec2 place((c + 1) * columnWidth, h - (r + 1) * rowStep);
            MenuItemImage* item =
                MenuItemImage::create(crown, crown, this, menu_selector(RoyalJackpotBonus::onCrownClicked));
            if (!item) {
                // Without the crown's picture a bare item of a crown's reach keeps the board playable.
                SmartLogger::log("RoyalJackpotBonus::initBoard - missing picture royal_jackpot_bonus_game_crown");
                item = MenuItemImage::create();
                if (item) {
                    item->setTarget(this, menu_selector(RoyalJackpotBonus::onCrownClicked));
                    item->setContentSize(Size(columnWidth * 0.6f, rowStep * 0.8f));
                }
            }
            // Tags run down each column first: column 2, row 3 gives 11. This must follow the
            // order of the push_back calls, as onCrownClicked uses the tag as an index.
            item->setTag(4 * c + r);
            item->setPosition(place);
            crownItems.push_back(item);
            crownOpened.push_back(false);
            if (crownMenu) crownMenu->addChild(item);

            // Drawing and then erasing keeps the dealt counts exact, and only the order is random.
            // In a fresh pool a draw of 5 gives tier 1, and the next draw is from one entry fewer.
            const size_t drawn = RandomSource::nextModulo(static_cast<uint32_t>(pool.size()));
            const int tier = pool[drawn];
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(drawn));
            symbolTiers.push_back(tier);

            Sprite* symbol =
                featureSprite(std::string(kSymbolPrefixes[tier]) + (tierQualified[tier] ? "active" : "grayed"));
            symbol->setPosition(place);
            // Waits under its crown invisible and at scale 0, from which the pick lets it grow to
            // full size.
            symbol->setScale(0.f);
            symbol->setVisible(false);
            addChild(symbol, 1);
            symbolSprites.push_back(symbol);
        }
    }
    if (crownMenu) {
        // With the menu at the origin, crown positions are also positions in the game's own space.
        // The symbols and the star emitter use them unchanged.
        crownMenu->setPosition(Vec2::ZERO);
        crownMenu->setTouchPriority(kTouchPriority);
        addChild(crownMenu, 1);
    }
}

// The range check comes first, so a tier outside the array gives false and is never used as an
// index.
bool RoyalJackpotBonus::isJackpotSymbolTypeEnable(int tier) const {
    return isTier(tier) && tierQualified[tier];
}

std::string RoyalJackpotBonus::symbolIdToString(int tier) {
    return isTier(tier) ? kSymbolNames[tier] : "";
}

// Gives the tier that has four symbols, or -1 for none. Each landing adds to one tier and the
// first win ends the game, so two tiers cannot be complete together.
int RoyalJackpotBonus::didUserWon() const {
    for (int tier = 0; tier < 4; ++tier) {
        if (tierFound[tier] > 3) return tier;
    }
    return -1;
}

// A crown counts as open from the tap, not from the reveal. Since picks do not overlap, the flags
// are up to date when onRevealed asks.
bool RoyalJackpotBonus::allCrownsOpen() const {
    for (bool opened : crownOpened) {
        if (!opened) return false;
    }
    return true;
}

// Starts a pick. pickInProgress is set before any animation and cleared only when the pick ends
// without closing the game, so a quick second tap cannot start another flight or count twice.
void RoyalJackpotBonus::onCrownClicked(Ref* sender) {
    if (gameOver || !sender || pickInProgress) return;
    auto* item = dynamic_cast<MenuItemSprite*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag < 0 || tag >= static_cast<int>(symbolTiers.size()) || crownOpened[tag]) return;
    pickInProgress = true;
    crownOpened[tag] = true;

    ParticleSystemQuad* stars =
        Tools::emitterByFeatureWithFeature("royal_jackpot_bonus_game_symbol_stars", kFeatureTag);
    if (stars) {
        stars->setAutoRemoveOnFinish(true);
        // Particles already emitted stay where they are while the emitter moves, so the flight to
        // the footer leaves a trail.
        stars->setPositionType(ParticleSystem::PositionType::FREE);
        stars->setPosition(item->getPosition());
    } else {
        SmartLogger::log("RoyalJackpotBonus::onCrownClicked - no star particles; the box fills without them");
    }

    item->setEnabled(false);
    item->runAction(EaseBackIn::create(ScaleTo::create(0.35f, 0.f)));

    Sprite* symbol = symbolSprites[tag];
    symbol->setVisible(true);
    // The emitter is not on screen until the reveal: the step holds it until then.
    RefPtr<ParticleSystemQuad> held(stars);
    // The symbol waits 0.3 s while the crown shrinks over 0.35 s, then grows for 0.35 s, so the
    // reveal comes 0.65 s after the tap.
    symbol->runAction(Sequence::create(DelayTime::create(0.3f), EaseBackOut::create(ScaleTo::create(0.35f, 1.f)),
                                       TZFuncHelper::create([this, tag, held] { onRevealed(tag, held.get()); }),
                                       nullptr));
}

// Splits the pick by tier. A symbol of an unqualified tier frees the board at once and is never
// counted, and a qualified one keeps it locked until its stars land.
void RoyalJackpotBonus::onRevealed(int tag, ParticleSystemQuad* stars) {
    const int tier = symbolTiers[tag];
    SoundHelper* sound = getSharedSoundHelper();
    if (!tierQualified[tier]) {
        sound->playFeatureEffect("royal_jackpot_bonus_game_symbol_flip_disabled.mp3", kFeatureTag);
        pickInProgress = false;
        pumpMinimumBetQualification(tier);
        if (allCrownsOpen() && didUserWon() < 0) {
            // Only a bet no tier qualifies for gets here: nothing is left to win.
            SmartLogger::log("RoyalJackpotBonus::onRevealed - every crown open and no tier qualified, closing with 0");
            gameOver = true;
            // Set again after being cleared above, so the board is locked during the delay before
            // the close.
            pickInProgress = true;
            runAction(Sequence::create(DelayTime::create(kCelebrationDelay), TZFuncHelper::create([this] {
                                           getSharedSoundHelper()->stopEffect(musicEffectId);
                                           // Holds the game through onClose, which may drop the
                                           // last other reference while this step is still
                                           // running.
                                           RefPtr<Bonus> keep(this);
                                           onClose(0.0, true);
                                       }),
                                       nullptr));
        }
        return;
    }

    Sprite* strip = tierBoxStrips[tier];
    // The strip sits inside a tile inside the footer, while the stars are children of the game.
    // Its top middle point therefore goes through world space to become a target they can move to.
    const Vec2 target = convertToNodeSpace(
        strip->convertToWorldSpace(Vec2(strip->getContentSize().width * 0.5f, strip->getContentSize().height)));
    sound->playFeatureEffect(kRevealSounds[tier], kFeatureTag);
    runAnimationFlashOnSprite(symbolSprites[tag], 1, 0.f);
    // The stars run the flight themselves, so the step names them without holding them.
    auto land = TZFuncHelper::create([this, tier, stars] { onLanded(tier, stars); });
    if (stars) {
        addChild(stars, 16);
        stars->runAction(Sequence::create(MoveTo::create(kFlightTime, target), land, nullptr));
    } else {
        // Without stars the game itself waits out the flight time, so the box fills at the same
        // moment and the pick still ends.
        runAction(Sequence::create(DelayTime::create(kFlightTime), land, nullptr));
    }
}

// Ends the flight. The count must be raised before didUserWon is asked, or the fourth symbol would
// not be seen as the win.
void RoyalJackpotBonus::onLanded(int tier, ParticleSystemQuad* stars) {
    // Stops new particles only. Those still alive fade out, and the emitter then removes itself
    // because auto remove was set at the tap.
    if (stars) stars->stopSystem();
    addSquareToBoxes(tier);
    const int won = didUserWon();
    if (won < 0) {
        pickInProgress = false;
        return;
    }
    // pickInProgress is left set on this path, so no crown answers between the win and the close.
    gameOver = true;
    win = RoyalJackpotBonusTools::getPrizeForTier(won);
    SmartLogger::log("RoyalJackpotBonus::onLanded - %s won, %.1f", kSymbolNames[won], win);
    // The jackpot is won at this pick: owed from here, uncapped as the close hands it back.
    oweScore(win, true);
    runAction(Sequence::create(DelayTime::create(kCelebrationDelay),
                               TZFuncHelper::create([this, won] { celebrate(won); }), DelayTime::create(kCloseDelay),
                               TZFuncHelper::create([this, won] { closeWithWin(won); }), nullptr));
}

void RoyalJackpotBonus::celebrate(int tier) {
    SoundHelper* sound = getSharedSoundHelper();
    sound->stopEffect(musicEffectId);
    sound->playFeatureEffect("royal_jackpot_bonus_game_win.mp3", kFeatureTag);
    for (size_t i = 0; i < symbolSprites.size(); ++i) {
        if (symbolTiers[i] == tier) runAnimationFlashOnSprite(symbolSprites[i], 3, 0.2f);
    }
}

void RoyalJackpotBonus::closeWithWin(int tier) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(kSymbolNames[tier]), "winningSymbolName");
    // The bet figures are read as the game closes, while the winning amount is the one stored when
    // the fourth symbol landed.
    parameters->setObject(String::create(oneDecimal(RoyalJackpotBonusTools::getCurrentBet())), "bet");
    parameters->setObject(Integer::create(RoyalJackpotBonusTools::getNumberOfLines()), "betLines");
    parameters->setObject(String::create(oneDecimal(RoyalJackpotBonusTools::getCurrentTotalBet())), "totalBet");
    parameters->setObject(String::create(oneDecimal(win)), "winningAmount");
    AnalyticX::reportQXEvent("ROYAL_JACKPOT_BONUS_WINNING_SYMBOL", "parameters", parameters);
    // The responder removes (and may free) this game while it takes the win.
    RefPtr<Bonus> keep(this);
    onClose(win, true);
}

// Fills the next box of a tier. Only qualified tiers have a strip, and the count is raised after
// that check, so an unqualified tier cannot reach four.
void RoyalJackpotBonus::addSquareToBoxes(int tier) {
    if (!isTier(tier)) return;
    Sprite* strip = tierBoxStrips[tier];
    if (!strip) return;
    const int k = ++tierFound[tier];
    // Keeps k - 1 inside kBoxX. The third symbol, for example, uses entry 2 and starts at 0.491 of
    // the strip's width.
    if (k > kBoxesPerTier) return;
    Sprite* box = featureSprite("royal_jackpot_bonus_game_footer_full_box");
    box->setAnchorPoint(Vec2(0.f, 0.5f));
    box->setScale(0.f);
    box->setOpacity(0);
    box->setPosition(Vec2(strip->getContentSize().width * kBoxX[k - 1], strip->getContentSize().height * 0.5f));
    // A negative depth draws the filled box behind the strip's own picture, so the strip's frame
    // stays visible over it.
    strip->addChild(box, -1);
    box->runAction(Spawn::create(FadeTo::create(0.2f, 255), EaseBackOut::create(ScaleTo::create(0.6f, 1.f)), nullptr));
}

// Pulses the text that tells which bet the tier needs. The board is already free during these 3 s,
// so another symbol of the tier may turn up meanwhile, and tierPulsing makes that call do nothing.
void RoyalJackpotBonus::pumpMinimumBetQualification(int tier) {
    if (!isTier(tier) || tierQualified[tier] || tierPulsing[tier]) return;
    LabelBMFont* label = tierMinBetLabels[tier];
    if (!label) return;
    tierPulsing[tier] = true;
    // Grows from 0.4 to 0.52 and returns to the absolute scale 0.4, so pulses do not add up.
    // Overlapping ones would multiply, as 0.52 times 1.3 is already 0.676.
    label->runAction(Sequence::create(EaseBackIn::create(ScaleBy::create(1.5f, 1.3f)),
                                      EaseBackOut::create(ScaleTo::create(1.5f, kMinBetScale)),
                                      TZFuncHelper::create([this, tier] { tierPulsing[tier] = false; }), nullptr));
}

// Lays an overlay over the middle of the node and plays the flash on it, so the node's own picture
// is untouched. A missing first picture means no flash at all.
void RoyalJackpotBonus::runAnimationFlashOnSprite(Node* node, int repeats, float delay) {
    if (!node) return;
    Sprite* overlay = Sprite::create(image(flashFrame(0)));
    if (!overlay) return;
    overlay->setPosition(Vec2(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f));
    node->addChild(overlay);

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    for (int f = 1; f <= kFlashFrameCount; ++f) {
        const std::string name = flashFrame(f);
        SpriteFrame* frame = cache->spriteFrameByName(name);
        // The first flash loads each frame from its picture and caches it under the bare frame
        // name, and later flashes find it there. A frame that cannot be loaded is left out and the
        // rest still play.
        if (!frame) {
            Sprite* picture = Sprite::create(image(name));
            frame = picture ? picture->displayFrame() : nullptr;
            if (frame) cache->addSpriteFrame(frame, name);
        }
        if (frame) frames.push_back(frame);
    }
    // Cancels whatever still runs on the node. For a reveal that is the sequence which led here,
    // and this call is in its last step, so nothing of it is lost.
    node->stopAllActions();
    if (frames.empty()) return;
    Array* list = Array::create();
    for (SpriteFrame* frame : frames) list->addObject(frame);
    Animation* animation = Tools::buildAnimationWithSpriteFrames(list, 0.5f);
    if (!animation) return;
    // Puts the overlay back on the frame 0 picture after each run, which is also what shows during
    // the pause between repeats.
    animation->setRestoreOriginalFrame(true);
    overlay->runAction(
        Repeat::create(Sequence::create(Animate::create(animation), DelayTime::create(delay), nullptr), repeats));
}

// Called from the destructor, so it also stops the music of a game that is removed before a win or
// a close with 0 did so.
void RoyalJackpotBonus::removeSceneCache() {
    getSharedSoundHelper()->stopEffect(musicEffectId);
    musicEffectId = 0;
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    for (MenuItem* crown : crownItems) resources->removeSprite(crown);
    for (Sprite* symbol : symbolSprites) resources->removeSprite(symbol);
    crownItems.clear();
    symbolSprites.clear();
    symbolTiers.clear();
    crownOpened.clear();
    // Works from the inside out: labels and strips go before the tile that holds them, and the
    // tiles before the footer. The pointers are cleared afterwards because this class does not own
    // the nodes through them.
    for (int tier = 0; tier < 4; ++tier) {
        resources->removeLabel(tierMinBetLabels[tier]);
        resources->removeSprite(tierBoxStrips[tier]);
        resources->removeLabel(tierAmountLabels[tier]);
        resources->removeSprite(tierTiles[tier]);
        tierMinBetLabels[tier] = nullptr;
        tierBoxStrips[tier] = nullptr;
        tierAmountLabels[tier] = nullptr;
        tierTiles[tier] = nullptr;
    }
    resources->removeSprite(footer);
    resources->removeSprite(title);
    resources->removeSprite(background);
    footer = title = background = nullptr;
    crownMenu = nullptr;
}
