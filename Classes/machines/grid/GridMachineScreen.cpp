#include "machines/grid/GridMachineScreen.h"

#include <algorithm>
#include <cstdio>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/LobbyScreen.h"
#include "data/PromotionsHook.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/TZBlock.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kStripMoveSeconds = 0.4f;
constexpr float kTextDelaySeconds = 0.2f;
// The same 200 as GridMachineRewards::levelPointsNeeded; change both together, or the bar and the
// points shown disagree.
constexpr double kFallbackNeededScore = 200.0;
constexpr float kCoinHintSeconds = 4.4f;
constexpr float kGemHintSeconds = 4.8f;

}  // namespace

std::string GridMachineScreen::sharedPicture(const std::string& path) {
    return Tools::imageNameForUniAssetSizeName(path);
}

Sprite* GridMachineScreen::sprite(const std::string& file, const Size& standIn, const char* owner) {
    return StandInPicture::create(file, standIn, owner);
}

// Never passes a null on: an empty sprite takes the place of a picture that cannot be made,
// because callers such as addBars position the result straight away.
Sprite* GridMachineScreen::sharedSprite(const std::string& path, const Size& standIn, const char* owner) {
    Sprite* picture = sprite(sharedPicture(path), standIn, owner);
    return picture ? picture : Sprite::create();
}

Sprite* GridMachineScreen::themeSprite(const std::string& name, const Size& standIn, const char* owner) {
    Sprite* picture = sprite(Tools::imageNameByStageWithStage(name, g_sCurrentTheme), standIn, owner);
    return picture ? picture : Sprite::create();
}

Sprite* GridMachineScreen::themeCover(const std::string& name, const Size& window, const char* owner) {
    const std::string file = Tools::imageNameByStageWithStage(name, g_sCurrentTheme);
    Sprite* cover = themeSprite(name, window, owner);
    if (!FileUtils::getInstance()->isFileExist(file)) cover->setOpacity(0);
    return cover;
}

// The suffix goes on before the path is resolved: a base "Others/x" asks for "Others/x_01" as
// normal, "_02" as selected and, when wanted, "_00" as disabled.
MenuItem* GridMachineScreen::button(const std::string& base, bool withDisabled, const MenuItem::Callback& callback,
                                    const char* owner) {
    return button(sharedPicture(base + "_01"), sharedPicture(base + "_02"),
                  withDisabled ? sharedPicture(base + "_00") : std::string(), callback, owner);
}

MenuItem* GridMachineScreen::button(const std::string& normal, const std::string& selected, const std::string& disabled,
                                    const MenuItem::Callback& callback, const char* owner) {
    // An empty disabled path means the button has no such picture, and it must not be passed on as
    // a file name.
    MenuItem* item = disabled.empty() ? MenuItemImage::create(normal, selected, callback)
                                      : MenuItemImage::create(normal, selected, disabled, callback);
    if (item) return item;
    return PictureButton::create(normal, selected, callback, PictureButton::fingerSize(), owner);
}

// The area has neither picture nor size of its own; placeHotArea has to give it one before it can
// be touched.
MenuItem* GridMachineScreen::hotArea(const MenuItem::Callback& callback, int tag) {
    MenuItem* area = MenuItem::create(callback);
    if (area) area->setTag(tag);
    return area;
}

void GridMachineScreen::placeHotArea(MenuItem* area, Node* label, const Size& size) {
    if (!area) return;
    area->setContentSize(size);
    // The result is a world position, used as the item's own. That holds when the area's menu and
    // the menu's parent stand at the origin, as machineMenu arranges for the menu. A label without
    // a parent leaves the position unchanged.
    if (label && label->getParent()) area->setPosition(label->getParent()->convertToWorldSpace(label->getPosition()));
}

// The three arrays run in parallel: index i is one label, its area and its store button. The area
// is three store buttons wide and one high, so a 40 x 30 button gives 120 x 30. A missing button
// leaves its area unplaced.
void GridMachineScreen::placeHotAreas(MenuItem* const areas[3], Node* const labels[3], MenuItem* const stores[3]) {
    for (int i = 0; i < 3; ++i) {
        if (!stores[i]) continue;
        const Size store = stores[i]->getContentSize();
        placeHotArea(areas[i], labels[i], Size(3.f * store.width, store.height));
    }
}

Menu* GridMachineScreen::machineMenu(const std::vector<MenuItem*>& items) {
    Menu* menu = Menu::createWithItems(items);
    // Falls back to an empty menu, so the lines below and the callers always get one to work on,
    // even with no items.
    if (!menu) menu = Menu::create();
    // At the origin, the items' positions are in the space of the menu's parent; switchAutoSpin
    // depends on this.
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(kMenuTouchPriority);
    return menu;
}

// While auto spin is on, a menu of pictureless items lies over the spin button and the toggle, and
// a touch on either calls stop. z therefore has to put the cover above both buttons.
void GridMachineScreen::switchAutoSpin(Node* machine, bool on, int coverTag, int z, MenuItem* spinButton,
                                       MenuItem* toggle, const MenuItem::Callback& stop) {
    if (!machine) return;
    // The old cover goes first in both directions, so switching on twice still leaves a single
    // cover.
    if (Node* cover = machine->getChildByTag(coverTag)) cover->removeFromParentAndCleanup(true);
    if (toggle) {
        if (on) {
            toggle->selected();
        } else {
            toggle->unselected();
        }
    }
    if (!on) return;
    AnalyticX::reportQXEvent("AUTO_SPIN_PRESS");
    std::vector<MenuItem*> items;
    for (MenuItem* button : {spinButton, toggle}) {
        if (!button) continue;
        MenuItem* item = MenuItem::create(stop);
        if (!item) continue;
        // A button without a parent is taken to be in world space already.
        const Vec2 world = button->getParent() ? button->getParent()->convertToWorldSpace(button->getPosition())
                                               : button->getPosition();
        // The cover's menu stands at the machine's origin: machine space is the items' space.
        item->setPosition(machine->convertToNodeSpace(world));
        // Anchor, size and scale are copied along with the position; without them the touch area
        // would not lie exactly over the button.
        item->setAnchorPoint(button->getAnchorPoint());
        item->setContentSize(button->getContentSize());
        item->setScaleX(button->getScaleX());
        item->setScaleY(button->getScaleY());
        items.push_back(item);
    }
    Menu* cover = machineMenu(items);
    cover->setTag(coverTag);
    machine->addChild(cover, z);
}

// The order of adding matters because all parts share one z: the strip and the hint go in before
// the bottom bar, which is drawn over them. This is how the strip can rest hidden behind the bar
// and rise from it.
GridMachineScreen::Bars GridMachineScreen::addBars(Node* machine, const std::string& topBar,
                                                   const std::string& bottomBar, LabelBMFont* hint,
                                                   const std::string& hintText, int z, const Size& window,
                                                   const char* owner) {
    Bars bars;
    bars.top = sharedSprite(topBar, Size(1136.f, 62.f), owner);
    bars.top->setPosition(Vec2(window.width / 2.f, window.height - bars.top->getContentSize().height / 2.f));
    machine->addChild(bars.top, z);
    bars.bottom = sharedSprite(bottomBar, Size(1136.f, 120.f), owner);
    const float bottomHeight = bars.bottom->getContentSize().height;
    bars.bottom->setPosition(Vec2(window.width / 2.f, bottomHeight / 2.f));
    bars.strip = sharedSprite("Others/GenericUI/generic_ui_message_strip", Size(720.f, 32.f), owner);
    // Leaves the strip's top just under the bar's top edge. With a bar of 120 and a strip of 32
    // the centre is at 120 - 28.8 = 91.2 and the top at 107.2; raised by its height in
    // runHintMessage, it covers 107.2 to 139.2.
    bars.strip->setPosition(Vec2(window.width / 2.f, bottomHeight - 0.9f * bars.strip->getContentSize().height));
    machine->addChild(bars.strip, z, kMessageStripTag);
    if (hint) {
        hint->setString(hintText);
        hint->setPosition(Vec2(0.f, 0.f));
        // Shown only while the hint runs: on a window wider than the bar it would stick out beside it.
        hint->setVisible(false);
        machine->addChild(hint, z);
    }
    machine->addChild(bars.bottom, z);
    return bars;
}

Sprite* GridMachineScreen::blackDiamondButton(Action** animation, const char* owner) {
    Sprite* button = sharedSprite("Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_0",
                                  Size(48.f, 44.f), owner);
    Action* turning = nullptr;
    if (Animate* turn = Tools::getBlackDiamondAnimation()) {
        // The two second delay is inside the repeated sequence, so the diamond rests between
        // turns.
        turning = RepeatForever::create(Sequence::create({turn, DelayTime::create(2.f)}));
        button->runAction(turning);
    }
    // Written even when there is no animation, so the caller gets null instead of an old value.
    // The pointer is not retained for the caller.
    if (animation) *animation = turning;
    button->setScale(0.8f);
    return button;
}

LabelBMFont* GridMachineScreen::label(const std::string& text, const std::string& font, bool antiAlias) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName(font));
    if (!label) {
        SmartLogger::log("GridMachineScreen::label - the font %s cannot be read", font.c_str());
        return nullptr;
    }
    // The font's texture is shared by its labels: one left as it is must not switch the others'.
    if (antiAlias) {
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    }
    return label;
}

// With no parent the label is still made and returned, and the caller has to add it. Null means
// the font could not be read.
LabelBMFont* GridMachineScreen::addLabel(Node* parent, const std::string& text, const std::string& font, bool antiAlias,
                                         const Vec2& position, int z, float scale) {
    LabelBMFont* created = label(text, font, antiAlias);
    if (!created) return nullptr;
    created->setScale(scale);
    created->setPosition(position);
    if (parent) parent->addChild(created, z);
    return created;
}

std::string GridMachineScreen::amount(double value) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(value);
}

// Sets the scale once, for the text the label has now; call it again after the text changes.
void GridMachineScreen::fit(LabelBMFont* label, float width, float height) {
    if (label) label->setScale(Tools::getLabelScaleByContainerMaxWidth(width, height, label, false));
}

ProgressTimer* GridMachineScreen::levelProgressBar() {
    Sprite* picture =
        sprite(sharedPicture("Others/GenericUI/generic_ui_score_progressbar"), Size(122.f, 31.f), "GridMachineScreen");
    ProgressTimer* bar = picture ? Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, picture) : nullptr;
    if (!bar) return nullptr;
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint at the left and a change rate of 1 across and 0 up make the bar grow from left
    // to right at full height.
    bar->setMidpoint(Vec2(0.f, 0.f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    // The position is the bar's top left corner, which fillLevelProgress counts on when it places
    // the particle.
    bar->setAnchorPoint(Vec2(0.f, 1.f));
    return bar;
}

// Gives 50 of 200 as 0.25, and 250 of 200 as 1.0 with full set. full may be null when the caller
// does not need it.
double GridMachineScreen::levelFraction(double experience, double needed, bool* full) {
    // The server's level table may give a level no threshold: the fill must never divide by 0.
    if (!(needed > 0.0)) needed = kFallbackNeededScore;
    double fraction = experience / needed;
    // Written as a negation so that NaN becomes 0 too, not just a negative experience.
    if (!(fraction >= 0.0)) fraction = 0.0;
    const bool complete = fraction >= 1.0;
    if (full) *full = complete;
    return complete ? 1.0 : fraction;
}

std::string GridMachineScreen::levelPercentText(double experience, double needed) {
    if (!(needed > 0.0)) needed = kFallbackNeededScore;
    // The order inside max matters: with 0.0 first, a NaN compares false and 0.0 is kept, so the
    // cast to int below always has a number from 0 to 100. The cast cuts: 199 of 200 is 99.5 and
    // shows "99%", so "100%" appears only once the level is complete.
    const double percent = std::min(100.0, std::max(0.0, experience / needed * 100.0));
    char text[16];
    std::snprintf(text, sizeof text, "%d%s", static_cast<int>(percent), "%");
    return text;
}

// fraction should come from levelFraction, as it is not limited to 0 to 1 here. The particle is
// placed from the bar's position, so parent should be the bar's own parent.
ParticleSystemQuad* GridMachineScreen::fillLevelProgress(ProgressTimer* bar, double fraction, Node* parent) {
    if (bar) bar->setPercentage(static_cast<float>(fraction * 100.0));
    ParticleSystemQuad* particle = Tools::emitterForName("levelProgressParticle");
    if (!particle) {
        SmartLogger::log("GridMachineScreen::levelProgressParticle - no levelProgressParticle list");
        return nullptr;
    }
    // The emitter is handed back stopped, so the caller decides when it starts.
    particle->stopSystem();
    particle->setAnchorPoint(Vec2(0.f, 1.f));
    if (bar) {
        const Size size = bar->getContentSize();
        // Puts the particle on the leading edge of the fill, at half height: a 122 x 31 bar at x
        // 100 filled to 0.5 gives x = 161, and y 15.5 below the bar's top.
        particle->setPosition(Vec2(bar->getPositionX() + static_cast<float>(fraction) * size.width,
                                   bar->getPositionY() - 0.5f * size.height));
    }
    if (parent) parent->addChild(particle, 0);
    return particle;
}

void GridMachineScreen::runHintMessage(Node* machine, Node* label, float seconds, float windowWidth,
                                       const std::function<void()>& done) {
    Node* strip = machine ? machine->getChildByTag(kMessageStripTag) : nullptr;
    if (!strip || !label) {
        SmartLogger::log("GridMachineScreen::runHintMessage - no message strip or label");
        // done still runs when there is nothing to show; otherwise a caller waiting on it, such as
        // runHintOnce with its busy flag, would stay blocked.
        if (done) done();
        return;
    }
    const float h = strip->getContentSize().height;
    // The height the strip will reach, read before it moves. The strip must be at rest at this
    // point, or the text runs at the wrong height.
    const float y = strip->getPositionY() + h;
    strip->runAction(Sequence::create({MoveBy::create(kStripMoveSeconds, Vec2(0.f, h)), DelayTime::create(seconds),
                                       MoveBy::create(kStripMoveSeconds, Vec2(0.f, -h)),
                                       TZFuncHelper::create(std::function<void()>(done))}));
    // Starts beyond the right edge and ends beyond the left: on a window of 1136 the text's
    // position goes from 1420 to -284. A text wider than half the window would still show at the
    // ends.
    label->setPosition(Vec2(1.25f * windowWidth, y));
    label->runAction(Sequence::create(
        {DelayTime::create(kTextDelaySeconds), MoveTo::create(seconds, Vec2(-0.25f * windowWidth, y))}));
}

void GridMachineScreen::runHintOnce(Node* machine, LabelBMFont* label, bool& busy, int betCurrency, float windowWidth) {
    if (busy || !label) return;
    label->setVisible(true);
    // Both the flag and the visibility are set before the call, because without a strip
    // runHintMessage calls done at once. Set afterwards, they would undo that reset and no later
    // hint could run.
    busy = true;
    const float seconds = betCurrency == 0 ? kCoinHintSeconds : kGemHintSeconds;
    // The label and the flag belong to the machine, whose action the strip's last step is.
    runHintMessage(machine, label, seconds, windowWidth, [label, &busy] {
        label->setVisible(false);
        busy = false;
    });
}

void GridMachineScreen::playThemeMusic(Node* fadeInOn) {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    // Music already set for this theme is only resumed, so coming back does not start the track
    // again.
    if (!sound->isCurrentBackgroundMusicForTheme(g_sCurrentTheme)) {
        sound->playBackgroundMusic(g_sCurrentTheme);
        // Paused at once so that new and kept music both start through the resume below, with the
        // fade when a node is given.
        sound->pauseBackgroundMusic();
    }
    if (fadeInOn) {
        sound->resumeBackgroundMusic(fadeInOn);
    } else {
        sound->resumeBackgroundMusic();
    }
}

void GridMachineScreen::fadeOutMusic(Node* machine) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(machine);
}

void GridMachineScreen::stopMusic() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
}

void GridMachineScreen::saveWallet() {
    AppServices::get().saveHistoryVariables();
}

// Replaces the id of the spin before; mayLeave puts "EMPTY_SPIN_ID" in its place on the way out.
void GridMachineScreen::startSpinId() {
    AppServices::get().setSpinId(Tools::generateUUID());
}

// More than a question: a true answer also sets leaving, so a second press during the exit gets
// false. Ask it only when ready to leave at once. A refusal for a running spin leaves the flag
// unset, and the player can try again.
bool GridMachineScreen::mayLeave(bool& leaving, bool spinInProgress, const char* owner) {
    if (leaving) return false;
    if (spinInProgress) {
        SmartLogger::log("%s::onMenu - a spin is running: the machine stays", owner);
        return false;
    }
    leaving = true;
    AppServices::get().setSpinId("EMPTY_SPIN_ID");
    return true;
}

// The lobby is not opened here but in the block, which the transition layer calls later. The block
// therefore holds copies of beforeLobby and fade, since this call has returned by then.
void GridMachineScreen::leaveToLobby(Node* machine, float fade, const std::function<void()>& beforeLobby) {
    if (!machine) return;
    // Autoreleased and held by the cover's step only: a machine removed before the step frees it unrun.
    auto* block = TZBlock<void()>::create([beforeLobby, fade] {
        // Runs before the lobby scene is built, so what it stores is already in place for the
        // lobby, and it runs even if the lobby cannot be built.
        if (beforeLobby) beforeLobby();
        Scene* lobby = LobbyScreen::scene();
        if (!lobby) {
            SmartLogger::log("GridMachineScreen::leaveToLobby - the lobby cannot be built");
            return;
        }
        Scene* transition = TransitionFade::create(fade, lobby, Color3B::BLACK);
        // Without a transition the lobby still replaces the machine, only without the fade.
        Director::getInstance()->replaceScene(transition ? transition : lobby);
    });
    if (!block) return;
    // As every machine leaves: the exit's offer is asked for, and no offer shows over the cover.
    PromotionsHook& promotions = PromotionsHook::get();
    promotions.getPromoByPlacement("exited_machine");
    Tools::addTransitionLayer(machine, kTransitionZOrder, block, callfunc_selector(TZBlock<void()>::execute));
    promotions.disableDisplay();
}
