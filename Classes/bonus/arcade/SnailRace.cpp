/*
 * Runs a race of four snails from the player's pick to the payout. After init has drawn the prizes
 * and laid out the track, removeIntroWithColor stores the chosen colour, puts a mystery box on
 * each lane and starts raceTick. The tick handles pick-ups, ranks and crawling; the first finish
 * suspends it for a zoom, and three snails over the line end it. showRaceRankings then records the
 * win as owed, and endGame reports it. The arrays snails and mysteryBoxes share the lane as index,
 * so neither may lose or reorder entries during a race.
 */
#include "bonus/arcade/SnailRace.h"

#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/arcade/IntroPickSnailLayer.h"
#include "bonus/arcade/SnailRaceRankingsLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystem.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The snails in lane order, top to bottom.
constexpr SNAIL_COLOR kLaneColors[] = {SNAIL_COLOR_BLUE, SNAIL_COLOR_YELLOW, SNAIL_COLOR_GREEN, SNAIL_COLOR_RED};
// The lady bugs cheering above the track, numbered from 1.
constexpr int kCrowdLadyBugs = 9;

// Bug 3, for example, is "lady-bugs3_snailracemain".
std::string ladyBugPicture(int number) {
    return "lady-bugs" + std::to_string(number) + "_snailracemain";
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

SnailRace::SnailRace() {
    // Array::create returns an autoreleased object, so each array is retained for the life of the
    // game and released in the destructor. Made in the constructor, they exist even when init
    // fails and the half-built game is deleted.
    snails = Array::create();
    snails->retain();
    mysteryBoxes = Array::create();
    mysteryBoxes->retain();
}

SnailRace::~SnailRace() {
    snails->release();
    mysteryBoxes->release();
}

SnailRace* SnailRace::create() {
    auto* game = new (std::nothrow) SnailRace();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

std::string SnailRace::imagePath(const std::string& name) {
    return Tools::imageBonusNameByStage(name);
}

Sprite* SnailRace::picture(const std::string& name, const Size& standIn) {
    return BonusArt::existingSpriteOrStandIn(imagePath(name), "SnailRace::picture", standIn);
}

LabelBMFont* SnailRace::label(const std::string& text) {
    // The game's own font is tried first. If its file is absent or the label cannot be made from
    // it, the lobby font is used and the miss is logged.
    const std::string font = Tools::fontBonusForName("font_snailrace");
    if (FileUtils::getInstance()->isFileExist(font)) {
        if (LabelBMFont* made = LabelBMFont::create(text, font)) return made;
    }
    SmartLogger::log("SnailRace::label - missing font %s", font.c_str());
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFont"));
}

// Covers what init puts on screen, the intro included, and the frames the snails register as they
// are made. What appears only during or after the race is in laterPictures().
std::vector<std::string> SnailRace::pictures() {
    std::vector<std::string> names;
    for (const char* name : {"bg_snailracemain", "end_snailracemain", "item-box_snailracemain",
                             "USE-POWERUP--button_snailracemain", "USE-POWERUP--button-1_snailracemain"})
        names.push_back(imagePath(name));
    for (int bug = 1; bug <= kCrowdLadyBugs; ++bug) names.push_back(imagePath(ladyBugPicture(bug)));
    for (SNAIL_COLOR color : kLaneColors) {
        // The eight power-up frames are the same for every colour, so their paths occur once per
        // lane in the result.
        const std::vector<std::string> frames = Snail::pictures(color);
        names.insert(names.end(), frames.begin(), frames.end());
    }
    const std::vector<std::string> intro = IntroPickSnailLayer::pictures();
    names.insert(names.end(), intro.begin(), intro.end());
    return names;
}

std::vector<std::string> SnailRace::laterPictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"Mystery-box_snailracemain", "ice_snailracemain", "hand_snailracemain", "Lightning_snailracemain",
          "Rocket_snailracemain", "Jet-pack_snailracemain", "hand1_snailracemain", "Snails-Frozen_snailracemain",
          "box2_snailracemain", "continue_btn-0_snailracemain", "continue_btn-1_snailracemain", "bar1_snailracemain",
          "bar2_snailracemain", "Snails-bule-s_snailracemain", "Snails-red-s_snailracemain",
          "Snails-yellow-s_snailracemain", "Snails-green-s_snailracemain", "Snails-grey-s_snailracemain"})
        names.push_back(imagePath(name));
    // Rank 1 adds "1_rank_snailracemain", "coin1_snailracemain" and "coin1-Grey_snailracemain".
    for (int rank = 1; rank <= kPlaces; ++rank) {
        names.push_back(imagePath(std::to_string(rank) + "_rank_snailracemain"));
        names.push_back(imagePath("coin" + std::to_string(rank) + "_snailracemain"));
        names.push_back(imagePath("coin" + std::to_string(rank) + "-Grey_snailracemain"));
    }
    // The label font draws from page pictures of its own, which are appended to the same list.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontBonusForName("font_snailrace"));
    return names;
}

bool SnailRace::init() {
    if (!BonusGameLayer::init()) return false;
    m_bSharedPlay = false;
    winSize = Director::getInstance()->getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;
    m_picturesAhead.decode(laterPictures());

    prizes.assign(kPlaces, 0);
    // Draws run from the last place to the first, while the result is stored by place - 1, so
    // prizes[0] belongs to the winner. Reversing the loop would hand the same random sequence to
    // other places.
    for (int place = kPlaces; place >= 1; --place) {
        const int prize = static_cast<int>(RandomSource::nextModulo(kPrizeRange)) + kPrizeBase[place - 1];
        prizes[static_cast<size_t>(place - 1)] = prize;
        SmartLogger::log("Snail %d: %d", kPlaces - place, prize);
    }

    // The race takes no touches of its own: its menus do, and the popup's blocker keeps the rest.
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    SmartLogger::log("Screen width %0.2f screen height %0.2f", W, H);

    Sprite* background = picture("bg_snailracemain", Size(1664.f, 640.f));
    background->setPosition(Vec2(W / 2.f, H / 2.f));
    addChild(background);

    boostAvailable = false;
    firstFinishSeen = false;
    zooming = false;
    nextRank = 1;
    raceTime = 0.f;

    float laneHeight = 0.f;
    int lane = 0;
    for (SNAIL_COLOR color : kLaneColors) {
        Snail* snail = Snail::createWithColor(color);
        // One failed snail fails the whole game, since the lane index and the ranking rely on a
        // full set.
        if (!snail) return false;
        // The first snail's height sets the spacing for all lanes.
        if (lane == 0) laneHeight = snail->getContentSize().height;
        // Lanes lie half a snail apart. With a window 640 high and a snail 64 high they are at y
        // 400, 368, 336 and 304. Neighbours overlap, and a lower lane is drawn over the one above
        // it because it is added later.
        snail->setPosition(Vec2(W / 5.f, H / 1.6f - static_cast<float>(lane) * 0.5f * laneHeight));
        snails->addObject(snail);
        addChild(snail, 1);
        ++lane;
    }

    finishLine = picture("end_snailracemain", Size(40.f, 480.f));
    const Size lineSize = finishLine->getContentSize();
    finishLine->setPosition(Vec2(W - lineSize.width, lineSize.height / 2.f));
    addChild(finishLine);

    itemBox = picture("item-box_snailracemain", Size(100.f, 100.f));
    const Size boxSize = itemBox->getContentSize();
    itemBox->setPosition(Vec2(boxSize.width, H - boxSize.height / 2.f));
    // The item box and its button stay invisible, and the button disabled, until the player's
    // snail picks up a power-up.
    itemBox->setOpacity(0);
    addChild(itemBox);
    powerUpButton = PictureButton::create(
        imagePath("USE-POWERUP--button_snailracemain"), imagePath("USE-POWERUP--button-1_snailracemain"), this,
        menu_selector(SnailRace::activateMySnailBoost), Size(140.f, 44.f), "SnailRace::init");
    powerUpButton->setTag(kPowerUpButtonTag);
    powerUpButton->setEnabled(false);
    powerUpButton->setOpacity(0);
    // These are coordinates of the item box, because the menu becomes its child below: the button
    // hangs directly under the box.
    powerUpButton->setPosition(Vec2(boxSize.width / 2.f, -powerUpButton->getContentSize().height / 2.f));
    Menu* menu = Menu::createWithItem(powerUpButton);
    menu->setTouchPriority(kGameTouchPriority);
    menu->setPosition(Vec2::ZERO);
    itemBox->addChild(menu);

    loadCrowdLadyBugs();
    // The popup shares z order 1 with the snails and is added after them, so it covers them.
    showIntro();
    // The per-frame update only follows a zoom. The race itself stays still until a snail has been
    // picked.
    scheduleUpdate();
    return true;
}

void SnailRace::showIntro() {
    if (intro) return;
    intro = IntroPickSnailLayer::create();
    if (intro) addChild(intro, 1);
}

// ---- the crowd ---------------------------------------------------------------------------------------------------

void SnailRace::loadCrowdLadyBugs() {
    const float W = winSize.width;
    const float H = winSize.height;
    const float x0 = W / 10.f;
    // Three groups of three, one bug on each row.
    for (int k = 1; k <= kCrowdLadyBugs / 3; ++k) {
        const float step = static_cast<float>(k);
        // Group 2, for example, holds bugs 4, 5 and 6. In a window 640 high the three rows lie
        // about 43, 98 and 128 points below the top.
        loadLadyBugAtPosition(Vec2(x0 + step * W / 5.5f, H - H / 15.f), 3 * k - 2);
        loadLadyBugAtPosition(Vec2(x0 + step * W / 4.5f, H - 2.f * H / 13.f), 3 * k - 1);
        loadLadyBugAtPosition(Vec2(x0 + step * W / 5.f, H - 3.f * H / 15.f), 3 * k);
    }
}

void SnailRace::loadLadyBugAtPosition(const Vec2& position, int number) {
    SmartLogger::log("x: %f", position.x);
    Sprite* bug = picture(ladyBugPicture(number), Size(56.f, 48.f));
    bug->setPosition(position);
    addChild(bug);
    const float hop = bug->getContentSize().height / 5.f;
    // Each bug draws its own rest of 3 to 6 seconds, so the crowd does not hop in step.
    const float pause = static_cast<float>(RandomSource::nextModulo(4) + 3);
    // The hop up and the hop down are equal, so a bug does not drift however often this repeats.
    bug->runAction(RepeatForever::create(Sequence::create(EaseOut::create(MoveBy::create(0.25f, Vec2(0.f, hop)), 2.f),
                                                          EaseIn::create(MoveBy::create(0.25f, Vec2(0.f, -hop)), 2.f),
                                                          DelayTime::create(pause), nullptr)));
}

// ---- the start ---------------------------------------------------------------------------------------------------

void SnailRace::removeIntroWithColor(SNAIL_COLOR color) {
    // Only the first pick counts. A second one would append another set of boxes and schedule the
    // race again.
    if (raceStarted) return;
    raceStarted = true;
    chosenColor = color;
    SmartLogger::log("Chosen snail color: %d", static_cast<int>(color));
    if (Snail* mine = getSnailWithColor(color)) mine->setSnailGlow(true);

    for (size_t i = 0; i < snails->count(); ++i) {
        auto* snail = static_cast<Snail*>(snails->objectAtIndex(i));
        const Vec2 at = snail->getPosition();
        const Size size = snail->getContentSize();
        // The box lies somewhere between the snail's nose and a little past the middle of the window; with no
        // room there (art too wide for the window) it lies right at the nose.
        const int room = static_cast<int>(winSize.width / 1.9f - at.x - size.width);
        int offset = 0;
        // The test keeps zero and negative room away from the random draw: zero is no valid
        // modulus, and the cast to unsigned would turn a negative value into a huge one.
        if (room >= 1) {
            offset = static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(room)));
        } else {
            SmartLogger::log("SnailRace::removeIntroWithColor - no room for box %d (%d), placed at the snail",
                             static_cast<int>(i), room);
        }
        Sprite* box = picture("Mystery-box_snailracemain", Size(44.f, 44.f));
        // The box stands on the same ground as the snail: for a snail 64 high at y 400 and a box
        // 44 high, y is 400 - 32 + 22 = 390.
        box->setPosition(Vec2(at.x + static_cast<float>(static_cast<int>(size.width + static_cast<float>(offset))),
                              at.y - size.height / 2.f + box->getContentSize().height / 2.f));
        box->setOpacity(0);
        addChild(box);
        box->runAction(FadeIn::create(kFadeTime));
        // Added in lane order, so box i belongs to snail i in raceTick.
        mysteryBoxes->addObject(box);
    }

    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playBonusBackgroundMusic("bg_music_snailrace.mp3", g_sCurrentTheme, true);
    startRace();
}

// Serves both the first start and the restart after a zoom. The race time is not reset here, and
// it stands still while the tick is unscheduled.
void SnailRace::startRace() {
    schedule(schedule_selector(SnailRace::raceTick), kTickInterval);
}

// ---- the race ----------------------------------------------------------------------------------------------------

void SnailRace::raceTick(float dt) {
    raceTime += dt;
    // Counted afresh on each tick, so it covers snails that crossed earlier as well as those
    // crossing now.
    int over = 0;
    for (size_t i = 0; i < snails->count(); ++i) {
        auto* snail = static_cast<Snail*>(snails->objectAtIndex(i));
        auto* box = i < mysteryBoxes->count() ? static_cast<Sprite*>(mysteryBoxes->objectAtIndex(i)) : nullptr;
        if (box && checkSnail(snail, box)) {
            // The box is hidden and stays in the array, which keeps the other lanes paired with
            // their boxes. checkSnail ignores hidden boxes, so it is picked up only once.
            box->setVisible(false);
            // A draw of 0 to 3 plus 1 matches the values 1 to 4 of SNAIL_BOOST_TYPE.
            const auto boost = static_cast<SNAIL_BOOST_TYPE>(RandomSource::nextModulo(4) + 1);
            boostPickedUp(boost, snail);
        }
        if (checkSnailCrossedFinishLine(snail)) {
            if (!firstFinishSeen) {
                firstFinishSeen = true;
                // Whichever snail crossed, the one furthest right wins (the first in lane order on a tie).
                Snail* leader = getSnail(0);
                for (size_t j = 1; j < snails->count(); ++j) {
                    auto* other = static_cast<Snail*>(snails->objectAtIndex(j));
                    if (other->getPositionX() > leader->getPositionX()) leader = other;
                }
                leader->setFinishTime(raceTime);
                leader->setRank(nextRank++);
                // The zoom unschedules the tick, but this loop still runs on, so the remaining
                // lanes are checked and moved once more before the pause.
                zoomInOnPosition(leader->getPosition(), kZoomInTime, kZoomHoldTime, kZoomBackTime, kZoomScale, leader);
            }
            ++over;
            // Rank 0 means not yet placed. The test keeps the rank a snail got on an earlier tick,
            // or the first place just given to the leader.
            if (snail->getRank() == 0) {
                snail->setFinishTime(raceTime);
                snail->setRank(nextRank++);
            }
        }
        // Three snails over the line settle the order. With four in the race at most one has no
        // rank by now, and it takes the last place.
        if (over >= 3) {
            for (size_t j = 0; j < snails->count(); ++j) {
                auto* other = static_cast<Snail*>(snails->objectAtIndex(j));
                if (other->getRank() == 0) other->setRank(kPlaces);
            }
            unschedule(schedule_selector(SnailRace::raceTick));
            showRaceRankings();
            return;
        }
        // Snails that have crossed go on crawling until the race ends.
        snail->crawlForward();
    }
}

bool SnailRace::checkSnail(Snail* snail, Sprite* box) const {
    if (!snail || !box) return false;
    // The nose has only to be level with the box or beyond it. A snail that passes while a
    // power-up runs therefore leaves the box visible and collects it on the first tick after the
    // power-up ends, even from further on.
    return snail->getPositionX() + snail->getContentSize().width / 2.f >= box->getPositionX() && box->isVisible() &&
           !snail->getBoostActive();
}

bool SnailRace::checkSnailCrossedFinishLine(Snail* snail) const {
    if (!snail || !finishLine) return false;
    // The snail's front counts from a little over a quarter of its width ahead of its middle. For
    // a snail 120 wide that is about 32 points, so a line whose left edge is at x 1076 is crossed
    // from about x 1044.
    return snail->getPositionX() + snail->getContentSize().width / 3.7f >=
           finishLine->getPositionX() - finishLine->getContentSize().width / 2.f;
}

// ---- power-ups ---------------------------------------------------------------------------------------------------

void SnailRace::boostPickedUp(SNAIL_BOOST_TYPE boost, Snail* snail) {
    if (!snail) return;
    // The player's power-up is held until the button is pressed, while the other snails use theirs
    // at once. There is one box per lane, so the player holds at most one in a race.
    if (snail->getSnailColor() == chosenColor) {
        dispBoostIndicator(boost);
        pendingBoost = boost;
        boostAvailable = true;
        return;
    }
    activateBoost(boost, snail);
}

void SnailRace::activateMySnailBoost(Ref*) {
    // Also covers a second press while the button is still fading out.
    if (!boostAvailable) return;
    Snail* mine = getSnailWithColor(chosenColor);
    if (!mine) return;
    // A snail frozen, struck or carried keeps the power-up for later: a second one on top would be cut short
    // when the first ends, and a carried snail would start crawling in mid-flight.
    if (mine->getBoostActive()) {
        SmartLogger::log("SnailRace::activateMySnailBoost - the snail is busy, the power-up waits");
        return;
    }
    activateBoost(pendingBoost, mine);
    boostAvailable = false;
    if (powerUpButton) {
        powerUpButton->setEnabled(false);
        powerUpButton->runAction(FadeOut::create(kFadeTime));
    }
    if (boostIndicator) boostIndicator->runAction(FadeOut::create(kFadeTime));
    if (itemBox) itemBox->runAction(FadeOut::create(kFadeTime));
}

void SnailRace::activateBoost(SNAIL_BOOST_TYPE boost, Snail* snail) {
    if (!snail) return;
    // Jetpack and hand carry the snail that owns them; freeze and lightning strike its rivals, the
    // player's snail included when another snail sets them off.
    const bool onOthers = boost == SNAIL_BOOST_FREEZE || boost == SNAIL_BOOST_LIGHTNING;
    switch (boost) {
        case SNAIL_BOOST_JETPACK:
            playOpenMachineEffect("jetpack_takeoff_sound_snailrace.mp3");
            playDelayedSoundEffect("jetpack_flying_sound_snailrace.mp3", 0.5f);
            break;
        case SNAIL_BOOST_FREEZE:
            playOpenMachineEffect("freeze_sound_snailrace.mp3");
            playDelayedSoundEffect("small_prank_giggle_sound_snailrace.mp3", 1.5f);
            break;
        case SNAIL_BOOST_HAND:
            playOpenMachineEffect("small_wheepee_sound_snailrace.mp3");
            break;
        case SNAIL_BOOST_LIGHTNING:
            playOpenMachineEffect("big_zap_sound_snailrace.mp3");
            playDelayedSoundEffect("small_prank_giggle_sound_snailrace.mp3", 2.5f);
            break;
    }
    if (!onOthers) {
        snail->activateBoost(boost);
        return;
    }
    for (size_t i = 0; i < snails->count(); ++i) {
        auto* other = static_cast<Snail*>(snails->objectAtIndex(i));
        // A rival with a power-up already running is spared, because two would share one flag and
        // the first to end would clear it for both.
        if (other != snail && !other->getBoostActive()) other->activateBoost(boost);
    }
}

std::string SnailRace::getBoostIndicatorImageString(SNAIL_BOOST_TYPE boost) {
    switch (boost) {
        case SNAIL_BOOST_FREEZE:
            return "ice_snailracemain";
        case SNAIL_BOOST_HAND:
            return "hand_snailracemain";
        case SNAIL_BOOST_LIGHTNING:
            return "Lightning_snailracemain";
        // The jetpack ends up here: its indicator is the rocket picture.
        default:
            return "Rocket_snailracemain";
    }
}

void SnailRace::dispBoostIndicator(SNAIL_BOOST_TYPE boost) {
    if (!itemBox) return;
    // An earlier indicator is removed first, so the box shows one power-up at a time.
    if (boostIndicator) boostIndicator->removeFromParentAndCleanup(true);
    boostIndicator = picture(getBoostIndicatorImageString(boost), Size(70.f, 70.f));
    const Size boxSize = itemBox->getContentSize();
    boostIndicator->setPosition(Vec2(boxSize.width / 2.f, boxSize.height / 2.f));
    boostIndicator->setOpacity(0);
    itemBox->addChild(boostIndicator);
    // Box, indicator and button were each made transparent on their own, so each needs its own
    // fade.
    itemBox->runAction(FadeIn::create(kFadeTime));
    boostIndicator->runAction(FadeIn::create(kFadeTime));
    if (powerUpButton) {
        powerUpButton->runAction(FadeIn::create(kFadeTime));
        powerUpButton->setEnabled(true);
    }
}

// ---- the zoom ----------------------------------------------------------------------------------------------------

void SnailRace::zoomInOnPosition(const Vec2& point, float inTime, float holdTime, float backTime, float scale,
                                 Node* node) {
    // The race stands still during the zoom. Actions already running on the snails, such as a
    // crawl step or a power-up, still play on.
    unschedule(schedule_selector(SnailRace::raceTick));
    zoomNode = node;
    zoomPoint = point;
    zoomScale = scale;
    zooming = true;
    // Without a back time the layer jumps to scale 1 in a single step.
    FiniteTimeAction* back = backTime > 0.f ? static_cast<FiniteTimeAction*>(ScaleTo::create(backTime, 1.f))
                                            : TZFuncHelper::create([this] { setScale(1.f); });
    runAction(Sequence::create(ScaleTo::create(inTime, scale),
                               TZFuncHelper::create([] { playOpenMachineEffect("woohoo_sound_snailrace.mp3"); }),
                               DelayTime::create(holdTime), back, TZFuncHelper::create([this] {
                                   // The flag is cleared before the position is reset, so update
                                   // no longer moves the layer and it rests exactly at the origin.
                                   zooming = false;
                                   zoomNode = nullptr;
                                   setPosition(Vec2::ZERO);
                                   // Three snails can cross on the very tick that starts the zoom.
                                   // The rankings are then already up, and the race must not start
                                   // again beneath them.
                                   if (!raceEnded) startRace();
                               }),
                               nullptr));
}

void SnailRace::update(float) {
    // A zoom scale of 1 would not move the layer: nothing to follow.
    if (!zooming || zoomScale == 1.f) return;
    // The way from the zoomed point to the middle of the window, which the layer has to cover at
    // the current scale.
    const Vec2 v = Vec2(winSize.width / 2.f, winSize.height / 2.f) - zoomPoint;
    const float s = getScale();
    // The second term fades the shift in and out with the scale. For v = -300 and a zoom scale of
    // 2, the position is 0 at scale 1, -450 + 150 = -300 at 1.5 and -600 at 2, where the point is
    // centred. A zoom scale of 1 would divide by zero, which the test above rules out.
    setPosition(v * s - v * ((zoomScale - s) / (zoomScale - 1.f)));
}

// ---- the end -----------------------------------------------------------------------------------------------------

void SnailRace::showRaceRankings() {
    // Keeps the board from being added twice and the win from being recorded twice.
    if (raceEnded) return;
    raceEnded = true;
    // The board covers the race: a power-up still held cannot be fired under it.
    if (powerUpButton) powerUpButton->setEnabled(false);
    rankings = SnailRaceRankingsLayer::createWithSnails(snails, chosenColor, prizes);
    if (rankings) addChild(rankings, 1);
    // Every place is given: the prize the board shows is owed from here, before its continue button.
    oweScore(getPlayerWin());
}

// Valid only once the ranks are given: rank 1 reads prizes[0]. Before that the player's snail has
// rank 0, and the result is kNoSnailWin, as it is when no snail has the chosen colour.
double SnailRace::getPlayerWin() const {
    if (Snail* mine = getSnailWithColor(chosenColor)) {
        const int rank = mine->getRank();
        if (rank >= 1 && rank <= kPlaces) return prizes[static_cast<size_t>(rank - 1)];
    }
    return kNoSnailWin;
}

void SnailRace::endGame() {
    // A second call after closing does nothing, so the win is reported once.
    if (isClosed()) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->pauseBackgroundMusic();
    // The ranks no longer change once the race has ended, so this is the same amount that
    // showRaceRankings recorded as owed.
    const double win = getPlayerWin();
    SmartLogger::log("SnailRace::endGame - win %.0f", win);
    // The responder usually removes this game while it takes the win.
    RefPtr<SnailRace> keep(this);
    onClose(win);
}

// ---- helpers -----------------------------------------------------------------------------------------------------

Snail* SnailRace::getSnail(int lane) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (lane < 0 || static_cast<size_t>(lane) >= snails->count()) return nullptr;
    return static_cast<Snail*>(snails->objectAtIndex(static_cast<size_t>(lane)));
}

// Returns the first snail of that colour in lane order, or null when none has it.
Snail* SnailRace::getSnailWithColor(SNAIL_COLOR color) const {
    for (size_t i = 0; i < snails->count(); ++i) {
        auto* snail = static_cast<Snail*>(snails->objectAtIndex(i));
        if (snail->getSnailColor() == color) return snail;
    }
    return nullptr;
}

Sprite* SnailRace::getMysteryBox(int lane) const {
    if (lane < 0 || static_cast<size_t>(lane) >= mysteryBoxes->count()) return nullptr;
    return static_cast<Sprite*>(mysteryBoxes->objectAtIndex(static_cast<size_t>(lane)));
}

// The pointer must lead to a zero-terminated string; null plays nothing.
void SnailRace::playSound(Node*, void* name) {
    if (name) playOpenMachineEffect(static_cast<const char*>(name));
}

void SnailRace::playDelayedSoundEffect(const std::string& name, float delay) {
    // The lambda holds its own copy of the name, so the text is still there when the delay is
    // over, long after the caller's string may be gone. The const_cast only fits the void pointer
    // parameter; playSound does not write through it.
    runAction(Sequence::create(DelayTime::create(delay),
                               TZFuncHelper::create([this, name] { playSound(this, const_cast<char*>(name.c_str())); }),
                               nullptr));
}

void SnailRace::removeNode(Node*, void* node) {
    // Removes direct children of the game only; a node under another parent is left where it is.
    Snail::removeChildStopped(this, static_cast<Node*>(node));
}

void SnailRace::removeBackgroundEmitter(Node*, void* emitter) {
    if (auto* system = static_cast<ParticleSystem*>(emitter)) {
        // Stopping ends the emission only. Particles already in the air live out their time, and
        // then the system removes itself.
        system->stopSystem();
        system->setAutoRemoveOnFinish(true);
    }
}
