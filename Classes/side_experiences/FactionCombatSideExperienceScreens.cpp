// The faction battle's drawing: the count badges, the marks that fly to them, the pick, fight, victory and lose
// screens and their closing. Every time counts from the moment the screen's function runs; positions are in the
// layer's coordinates (the window's size), nodes' own sizes taken from their pictures.

#include <cstdio>
#include <tuple>
#include <utility>

#include "actions/Actions.h"
#include "data/Array.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/FactionCombatSideExperience.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/SymbolSprite.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Builds the battle's nodes on this layer, moves them with timed actions and takes them down
// again. displayPickYourFaction creates the flags, faces, circles, boxes and the faces' menu and
// keeps them in members. cleanPickFactionScreen, the attacks and the result screens then move,
// fade or reuse those same nodes, so the pick screen has to come first and removeBattleNodes last.
// Steps within a screen are spaced by action sequences and by after(), and their delays are tuned
// to each other. A picture that fails to load leaves its member null, so the code checks nodes
// before using them and measures absent ones as zero.
const Color3B kYellow(255, 255, 0);
const Color3B kRed(255, 0, 0);
const Color3B kBlue(0, 0, 255);
// Amounts above this are written smaller, so they fit their box.
constexpr int64_t kLongAmount = 9999999999LL;
// Above the machine's own buttons, as the machine's other screens over the reels.
constexpr int kMenuTouchPriority = -259;
// Only the still pictures are listed. The flags' numbered frames are loaded one by one in
// getFlagFrameAnimation.
const char* const kPickPictures[] = {"faction_vs_label",    "faction_pick_label",      "faction_blue_circle",
                                     "faction_red_circle",  "faction_reward_box_left", "faction_reward_box_right",
                                     "faction_explenation", "faction_blue_face",       "faction_blue_face_glow",
                                     "faction_red_face",    "faction_red_face_glow",   "faction_coin"};
// These belong to the fight and to both result screens; the pick screen passes them to
// m_picturesAhead before any of them is shown.
const char* const kBattlePictures[] = {"faction_fight_label",
                                       "faction_axe",
                                       "faction_sword",
                                       "faction_lights",
                                       "faction_victory_label",
                                       "faction_collect_button_static",
                                       "faction_collect_button_pressed",
                                       "faction_continue_button_static",
                                       "faction_continue_button_pressed",
                                       "faction_left_decoration",
                                       "faction_right_decoration",
                                       "faction_reward_box_big_left",
                                       "faction_reward_box_big_right",
                                       "faction_lose_label",
                                       "faction_explenation_lose"};

// The array's length is deduced, so a name added to a list needs no count changed elsewhere. Paths
// are built from the theme set at the moment of the call, so a list made before a theme change
// does not fit the new theme.
template <size_t N>
std::vector<std::string> themePictures(const char* const (&names)[N]) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(Tools::imageNameByStageWithStage(name, g_sCurrentTheme));
    return paths;
}

// Null counts as zero size. Offsets here are multiples of some picture's size, so when that
// picture could not be loaded its dependants fall back to the window's centre line instead of the
// code reading through a null pointer.
Size sizeOf(Node* node) {
    return node ? node->getContentSize() : Size(0.f, 0.f);
}

// The action is run on this one node, which is why callers list a circle's label beside the
// circle. With no delay the fade starts directly, without a sequence around it.
void fadeOut(Node* node, float duration, float delay = 0.f) {
    if (!node) return;
    if (delay > 0.f) {
        node->runAction(Sequence::create(DelayTime::create(delay), FadeOut::create(duration), nullptr));
    } else {
        node->runAction(FadeOut::create(duration));
    }
}

// The wait is part of the action, so the node's other actions, such as a waving flag, keep running
// meanwhile. MoveTo takes its starting point when the wait ends, so a move still under way before
// that does not cause a jump.
void moveAfter(Node* node, float delay, float duration, const Vec2& to) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(delay), MoveTo::create(duration, to), nullptr));
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------------------------------

std::vector<std::string> FactionCombatSideExperience::pickPictures() {
    return themePictures(kPickPictures);
}

std::vector<std::string> FactionCombatSideExperience::battlePictures() {
    return themePictures(kBattlePictures);
}

// On success the layer owns the picture and the caller keeps a plain pointer to it. On failure
// nothing is added and null comes back, which callers have to expect. The position is that of the
// anchor point, so a caller that needs the picture's own size places it first and corrects it
// afterwards.
Sprite* FactionCombatSideExperience::stagePicture(const std::string& name, const Vec2& position, int z) {
    Sprite* picture = Sprite::create(Tools::imageNameByStageWithStage(name, g_sCurrentTheme));
    if (!picture) return nullptr;
    picture->setPosition(position);
    addChild(picture, z);
    return picture;
}

// The button comes back without a parent: the caller has to put it into a menu or onto another
// node. Presses call the selector on this object.
MenuItemImage* FactionCombatSideExperience::stageButton(const std::string& normal, const std::string& pressed,
                                                        SEL_MenuHandler selector) {
    return MenuItemImage::create(Tools::imageNameByStageWithStage(normal, g_sCurrentTheme),
                                 Tools::imageNameByStageWithStage(pressed, g_sCurrentTheme), this, selector);
}

LabelBMFont* FactionCombatSideExperience::yellowLabel(const std::string& text) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
    if (label) label->setColor(kYellow);
    return label;
}

// The effect is returned unattached, so the caller decides when it joins the layer. FREE
// positioning leaves particles already emitted where they are if the emitter moves.
ParticleSystemQuad* FactionCombatSideExperience::stageEffect(const std::string& name) {
    // A missing file leaves the effect out; the screen's other nodes and times stay.
    ParticleSystemQuad* effect = Tools::emitterByStageWithStage(name, g_sCurrentTheme);
    if (effect) effect->setPositionType(ParticleSystem::PositionType::FREE);
    return effect;
}

void FactionCombatSideExperience::playSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

// Scale zero is set at once, so the node stays hidden during the delay. The three steps then take
// 0.25 + 0.15 + 0.6 = 1 second: a face with a delay of 1.2 is fully shown at 2.2 seconds, before
// the pick screen starts its breathing at 2.5.
void FactionCombatSideExperience::popIn(Node* node, float delay, float scale) {
    if (!node) return;
    node->setScale(0.f);
    node->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0.25f, 1.1f),
                                     ScaleTo::create(0.15f, 1.05f), ScaleTo::create(0.6f, scale), nullptr));
}

// The counterpart of popIn: half a second of rest, then one second down to nothing, so the node is
// invisible after 1.5 seconds. It stays in the tree at scale zero until removeBattleNodes takes it
// out.
void FactionCombatSideExperience::popOut(Node* node) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.25f, 1.1f),
                                     ScaleTo::create(0.15f, 1.05f), ScaleTo::create(0.6f, 0.f), nullptr));
}

// An endless cycle of 3.6 seconds between scales 0.98 and 1.02. It writes the scale continuously,
// so another scale action on the same node has to be finished or stopped before this starts.
void FactionCombatSideExperience::breathe(Node* node) {
    if (!node) return;
    node->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.8f, 0.98f), ScaleTo::create(1.8f, 1.02f), nullptr)));
}

// Gathers the frames "name_0", "name_1" and so on up to kFlagFrames. A frame that neither loads
// nor sits in the cache is skipped, so the array can be shorter than kFlagFrames or even empty,
// and the caller has to check.
Array* FactionCombatSideExperience::getFlagFrameAnimation(const std::string& name) {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < kFlagFrames; ++i) {
        char key[96];
        std::snprintf(key, sizeof key, "%s_%d", name.c_str(), i);
        // The sprite serves just to load the themed file and yield its frame; the frame is then
        // filed under the bare key, by which the lookup below finds it.
        if (Sprite* picture = Sprite::create(Tools::imageNameByStageWithStage(key, g_sCurrentTheme))) {
            if (SpriteFrame* frame = picture->displayFrame()) cache->addSpriteFrame(frame, key);
        }
        if (SpriteFrame* frame = cache->findSpriteFrame(key)) frames->addObject(frame);
    }
    return frames;
}

// Without frames the flag simply keeps the still picture it was created with. The loop is an
// ordinary action on the flag, so stopAllActions on the flag ends the waving too.
void FactionCombatSideExperience::runFlagAnimation(Sprite* flag, const std::string& name) {
    if (!flag) return;
    Array* frames = getFlagFrameAnimation(name);
    if (!frames || frames->count() == 0) return;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, 1.f);
    if (!animation) return;
    // Keeps the last frame shown when the animation stops, instead of putting back the picture the
    // flag had before.
    animation->setRestoreOriginalFrame(false);
    if (Animate* animate = Animate::create(animation)) flag->runAction(RepeatForever::create(animate));
}

// ---- badges and marks ----------------------------------------------------------------------------------------

void FactionCombatSideExperience::buildCountBadges() {
    // One existing badge is enough to return, so repeated calls do not stack a second pair over
    // the first.
    if (leftBadge || rightBadge) return;
    const Size window = getContentSize();
    leftBadge = Sprite::create(Tools::imageNameByStageWithStage("faction_left", g_sCurrentTheme));
    rightBadge = Sprite::create(Tools::imageNameByStageWithStage("faction_right", g_sCurrentTheme));
    const Size left = sizeOf(leftBadge);
    // The right badge stands directly above the left one, left of the reels.
    const float x = window.width / 2.f - 5.4f * left.width;
    struct Badge {
        Sprite* badge;
        LabelBMFont** label;
        float y;
        int tag;
    };
    // The table carries the address of each label member, so the one loop body can fill both
    // members.
    for (const Badge& b :
         {Badge{leftBadge, &leftBadgeLabel, window.height / 2.f + left.height, kLeftBadgeTag},
          Badge{rightBadge, &rightBadgeLabel, window.height / 2.f + 2.f * left.height, kRightBadgeTag}}) {
        if (!b.badge) continue;
        b.badge->setPosition(Vec2(x, b.y));
        b.badge->setTag(b.tag);
        addChild(b.badge, 1);
        // The label is a child of the badge and placed in fractions of its size, so it moves and
        // goes with it. It reads 0 until updateFactionFlags writes the real count.
        if ((*b.label = yellowLabel("0"))) {
            const Size size = b.badge->getContentSize();
            (*b.label)->setPosition(Vec2(0.5f * size.width, 0.53f * size.height));
            b.badge->addChild(*b.label);
        }
    }
}

// Writes the counts as they stand now. It runs when a mark reaches its badge, not when the count
// itself changes, so the number appears to be raised by the mark.
void FactionCombatSideExperience::updateFactionFlags() {
    if (leftBadgeLabel) leftBadgeLabel->setString(std::to_string(leftFactionCount));
    if (rightBadgeLabel) rightBadgeLabel->setString(std::to_string(rightFactionCount));
}

// The same for the circles of the pick and fight screens. displayHitEffect calls it, so a hit has
// to be taken off the count before that call for the circle to show it.
void FactionCombatSideExperience::updateBattleFactionFlags() {
    if (leftCircleLabel) leftCircleLabel->setString(std::to_string(leftFactionCount));
    if (rightCircleLabel) rightCircleLabel->setString(std::to_string(rightFactionCount));
}

// The mark is a separate sprite on this layer, cut from the symbol's texture, so the symbol itself
// is neither moved nor changed. Nothing happens without a symbol or a cascading host.
void FactionCombatSideExperience::shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol,
                                                                               const Vec2& badgePosition) {
    if (!symbol || !cascadingHost()) return;
    Sprite* picture = symbol->getM_sprite() ? symbol->getM_sprite() : symbol;
    // A picture without a texture still gives an empty sprite, so the sound and the badge update
    // below happen even when there is nothing to see.
    Sprite* mark = picture->getTexture() ? Sprite::createWithTexture(picture->getTexture(), picture->getTextureRect())
                                         : Sprite::create();
    if (!mark) return;
    mark->setContentSize(picture->getContentSize());
    // The picture's anchor point is taken to world coordinates and from there into this layer's,
    // because the symbol sits under another parent with its own offset and scale.
    mark->setPosition(convertToNodeSpace(picture->convertToWorldSpaceAR(Vec2::ZERO)));
    addChild(mark, 2);
    // The counts are already final when the first mark lands: both labels show both.
    mark->runAction(Sequence::create(
        ScaleTo::create(0.25f, 1.2f), ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.6f, 1.15f),
        TZFuncHelper::create([this] { playSound("faction_collection_effect.mp3"); }),
        Spawn::create(MoveTo::create(0.5f, badgePosition), ScaleTo::create(0.5f, 0.001f), nullptr),
        TZFuncHelper::create([this] { updateFactionFlags(); }), DelayTime::create(3.f), RemoveSelf::create(), nullptr));
}

// ---- the pick screen -----------------------------------------------------------------------------------------

void FactionCombatSideExperience::displayPickYourFaction() {
    battleUnderway = false;
    // Asked for now, while the player still has to choose, because the fight and result screens
    // create these pictures in the middle of their animations.
    m_picturesAhead.decode(battlePictures());
    const Size window = getContentSize();
    const float W = window.width;
    const float H = window.height;
    if (CShadowLayer* shadow = Tools::initOpaqueBGEffect(this, 1.f, 190.f, true)) {
        // Depth 1 keeps the dimming beneath this screen's pictures, which stand at 3 and 4.
        reorderChild(shadow, 1);
        dimmer = shadow;
    }
    vsLabel = stagePicture("faction_vs_label", Vec2(W / 2.f, H / 2.f), 4);
    pickLabel = stagePicture("faction_pick_label", Vec2(W / 2.f, H / 2.f), 3);
    if (pickLabel) {
        // The distance is counted in the label's own heights, known only once it is loaded. With H
        // at 640 and a label 40 high it stands at 320 + 152 = 472.
        pickLabel->setPositionY(H / 2.f + 3.8f * pickLabel->getContentSize().height);
        pickLabel->setTag(kPickLabelTag);
    }
    playSound("battle_start.mp3");
    popIn(vsLabel, 1.5f);
    popIn(pickLabel, 1.5f, 0.8f);

    leftFlag = stagePicture("faction_blue_flag_0", Vec2(W / 2.f, H / 2.f), 3);
    rightFlag = stagePicture("faction_red_flag_0", Vec2(W / 2.f, H / 2.f), 3);
    // The sideways distance is measured in flag heights: with W at 960 and flags 200 high, they
    // stand at 480 - 120 = 360 and 480 + 120 = 600.
    if (leftFlag) leftFlag->setPositionX(W / 2.f - 0.6f * leftFlag->getContentSize().height);
    if (rightFlag) rightFlag->setPositionX(W / 2.f + 0.6f * rightFlag->getContentSize().height);
    runFlagAnimation(leftFlag, "faction_blue_flag");
    runFlagAnimation(rightFlag, "faction_red_flag");
    popIn(leftFlag, 1.2f);
    popIn(rightFlag, 1.2f);

    leftCircle = stagePicture("faction_blue_circle", Vec2(W / 2.f, H / 2.f), 4);
    rightCircle = stagePicture("faction_red_circle", Vec2(W / 2.f, H / 2.f), 4);
    // One size serves both circles and the reward boxes above them, which keeps the two sides
    // symmetrical and each box in line with its circle. The right circle stands in if the left one
    // did not load.
    const Size circle = sizeOf(leftCircle ? leftCircle : rightCircle);
    if (leftCircle) leftCircle->setPosition(Vec2(W / 2.f - 2.2f * circle.width, H / 2.f - 1.5f * circle.height));
    if (rightCircle) rightCircle->setPosition(Vec2(W / 2.f + 2.2f * circle.width, H / 2.f - 1.5f * circle.height));
    // The label's address is passed so that the loop can set the member itself, which
    // updateBattleFactionFlags later writes to. Being a child of the circle, the label follows the
    // circle's moves and scale.
    for (auto [node, label, count] : {std::make_tuple(leftCircle, &leftCircleLabel, leftFactionCount),
                                      std::make_tuple(rightCircle, &rightCircleLabel, rightFactionCount)}) {
        if (!node) continue;
        if ((*label = yellowLabel(std::to_string(count)))) {
            (*label)->setPosition(Vec2(0.5f * node->getContentSize().width, 0.5f * node->getContentSize().height));
            node->addChild(*label);
        }
    }

    leftRewardBox =
        stagePicture("faction_reward_box_left", Vec2(W / 2.f - 2.2f * circle.width, H / 2.f + 1.7f * circle.height), 4);
    rightRewardBox = stagePicture("faction_reward_box_right",
                                  Vec2(W / 2.f + 2.2f * circle.width, H / 2.f + 1.7f * circle.height), 4);
    explanation = stagePicture("faction_explenation", Vec2(W / 2.f, H / 2.f - 3.7f * sizeOf(pickLabel).height), 3);
    for (Node* node :
         {static_cast<Node*>(leftCircle), static_cast<Node*>(rightCircle), static_cast<Node*>(leftRewardBox),
          static_cast<Node*>(rightRewardBox), static_cast<Node*>(explanation)}) {
        popIn(node, 2.2f);
    }

    leftFace = stageButton("faction_blue_face", "faction_blue_face_glow",
                           menu_selector(FactionCombatSideExperience::pickLeft));
    rightFace =
        stageButton("faction_red_face", "faction_red_face_glow", menu_selector(FactionCombatSideExperience::pickRight));
    std::vector<MenuItem*> faces;
    for (auto [face, flag, fallbackX, tag] :
         {std::make_tuple(leftFace, leftFlag, W / 2.f - 0.1f * W, kLeftFaceTag),
          std::make_tuple(rightFace, rightFlag, W / 2.f + 0.1f * W, kRightFaceTag)}) {
        if (!face) continue;
        // A face lies exactly on its flag, and later moves give both the same step so that they
        // stay together. The fallback puts the faces a tenth of the window's width from the centre
        // if there is no flag.
        face->setPosition(flag ? flag->getPosition() : Vec2(fallbackX, H / 2.f));
        face->setTag(tag);
        // Stays disabled until the delayed step below, so a press while the face is still growing
        // does not count as a pick.
        face->setEnabled(false);
        popIn(face, 1.2f);
        faces.push_back(face);
    }
    faceMenu = Menu::createWithItems(faces);
    if (faceMenu) {
        // Items are placed relative to their menu. With the menu at the origin their positions
        // equal the layer's, which is what lets a face take its flag's position unchanged.
        faceMenu->setPosition(Vec2(0.f, 0.f));
        faceMenu->setTouchPriority(kMenuTouchPriority);
        addChild(faceMenu, 3);
    }
    updatePrizeLabels();
    // By 2.5 seconds the faces' pop-in has ended, at 2.2, so the breathing does not fight it over
    // the scale.
    after(2.5f, [this] {
        // A pick made before (by a call, not a press) keeps the faces off.
        if (battleUnderway) return;
        for (MenuItemImage* face : {leftFace, rightFace}) {
            if (!face) continue;
            breathe(face);
            face->setEnabled(true);
        }
    });
}

// The label is passed by reference, so the caller's member follows the replacement and is null if
// the new label could not be made. Without a box the member is left as it was. Positions are
// fractions of the box's size, and as children the coin and label scale with the box.
void FactionCombatSideExperience::fillRewardBox(Sprite* box, int64_t amount, bool big, LabelBMFont*& label) {
    if (!box) return;
    const Size size = box->getContentSize();
    if (Sprite* coin = Sprite::create(Tools::imageNameByStageWithStage("faction_coin", g_sCurrentTheme))) {
        coin->setPosition(big ? Vec2(0.1f * size.width, 0.35f * size.height)
                              : Vec2(0.1f * size.width, 0.29f * size.height));
        coin->setScale(big ? 0.8f : 0.4f);
        box->addChild(coin);
    }
    // The old label has to leave the box before its pointer is overwritten, or two amounts would
    // be drawn over each other.
    if (label) label->removeFromParentAndCleanup(true);
    label = yellowLabel(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(amount));
    if (!label) return;
    // The limit itself still gets the normal size: in a small box 9,999,999,999 is written at
    // scale 0.6 and 10,000,000,000 at 0.45.
    const bool longAmount = amount > kLongAmount;
    if (big) {
        label->setPosition(Vec2(0.55f * size.width, 0.28f * size.height));
        label->setScale(longAmount ? 0.65f : 0.8f);
    } else {
        label->setPosition(Vec2(0.52f * size.width, 0.27f * size.height));
        label->setScale(longAmount ? 0.45f : 0.6f);
    }
    box->addChild(label);
}

// Can be called again when the prizes change; fillRewardBox replaces the labels. The big box of
// the result screens is filled separately, from winAmount.
void FactionCombatSideExperience::updatePrizeLabels() {
    fillRewardBox(leftRewardBox, leftPrize, false, leftRewardLabel);
    fillRewardBox(rightRewardBox, rightPrize, false, rightRewardLabel);
}

// Marks the left face as picked by laying the glow over it. Call it before cleanPickFactionScreen:
// stopping the face's actions afterwards would also cancel its step to the side and part it from
// its flag.
void FactionCombatSideExperience::playLeftButtonScaleAnimation() {
    if (!leftFace) return;
    if (!pickGlow) {
        pickGlow = stageButton("faction_blue_face_glow", "faction_blue_face_glow",
                               menu_selector(FactionCombatSideExperience::pickLeft));
        if (pickGlow) {
            // The glow is a child of the face, centred in it, so it breathes and travels with the
            // face without actions of its own.
            pickGlow->setPosition(
                Vec2(0.5f * leftFace->getContentSize().width, 0.5f * leftFace->getContentSize().height));
            leftFace->addChild(pickGlow);
        }
    }
    // Ends the earlier breathing or an unfinished pop-in. A stopped action leaves the scale where
    // it was, zero if the pick came before the face appeared, so it is set to 1 before breathing
    // starts again.
    leftFace->stopAllActions();
    leftFace->setScale(1.f);
    breathe(leftFace);
}

// Shares pickGlow with the left side: the glow is made once, and whichever side is called first
// decides its picture and its parent. The same order before cleanPickFactionScreen applies.
void FactionCombatSideExperience::playRightButtonScaleAnimation() {
    if (!rightFace) return;
    if (!pickGlow) {
        pickGlow = stageButton("faction_red_face_glow", "faction_red_face_glow",
                               menu_selector(FactionCombatSideExperience::pickRight));
        if (pickGlow) {
            pickGlow->setPosition(
                Vec2(0.5f * rightFace->getContentSize().width, 0.5f * rightFace->getContentSize().height));
            rightFace->addChild(pickGlow);
        }
    }
    rightFace->stopAllActions();
    rightFace->setScale(1.f);
    breathe(rightFace);
}

// ---- the fight -----------------------------------------------------------------------------------------------

void FactionCombatSideExperience::cleanPickFactionScreen() {
    const Size window = getContentSize();
    const float W = window.width;
    const float H = window.height;
    for (Node* node : {static_cast<Node*>(vsLabel), static_cast<Node*>(pickLabel), static_cast<Node*>(explanation),
                       static_cast<Node*>(leftRewardBox), static_cast<Node*>(rightRewardBox)}) {
        popOut(node);
    }
    const Size blue = sizeOf(leftFlag);
    const Size red = sizeOf(rightFlag);
    // Flag and face get the same step over the same time, so the face stays centred on its flag.
    // MoveBy works beside the waving and the breathing, which do not touch the position.
    for (Node* node : {static_cast<Node*>(leftFlag), static_cast<Node*>(leftFace)}) {
        if (node) node->runAction(MoveBy::create(1.15f, Vec2(-0.15f * blue.width, 0.f)));
    }
    for (Node* node : {static_cast<Node*>(rightFlag), static_cast<Node*>(rightFace)}) {
        if (node) node->runAction(MoveBy::create(1.15f, Vec2(0.15f * red.width, 0.f)));
    }
    // Both circles drop by a share of the blue flag's height, so they stay level with each other.
    // A blue flag of 100 by 200 moves the left circle by -15 and -40.
    if (leftCircle) leftCircle->runAction(MoveBy::create(1.15f, Vec2(-0.15f * blue.width, -0.2f * blue.height)));
    if (rightCircle) rightCircle->runAction(MoveBy::create(1.15f, Vec2(0.15f * red.width, -0.2f * blue.height)));

    fightLabel = stagePicture("faction_fight_label", Vec2(W / 2.f, H / 2.f), 4);
    if (fightLabel) {
        fightLabel->setTag(kFightLabelTag);
        fightLabel->setScale(0.f);
        // Hidden for 2.5 seconds, grown by 2.9, and faded out at 4.9 while still swelling. The
        // warhorn below is set to the same 2.5 seconds, so label and sound start together.
        fightLabel->runAction(
            Sequence::create(DelayTime::create(2.5f), ScaleTo::create(0.25f, 1.1f), ScaleTo::create(0.15f, 1.05f),
                             Spawn::create(ScaleTo::create(2.5f, 1.25f), FadeOut::create(2.f), nullptr), nullptr));
    }
    axe = stagePicture("faction_axe", Vec2(W / 2.f, H / 2.f), 4);
    sword = stagePicture("faction_sword", Vec2(W / 2.f, H / 2.f), 4);
    if (axe) {
        const float h = axe->getContentSize().height;
        axe->setPosition(Vec2(W / 2.f - 1.5f * h, H / 2.f - 1.3f * h));
    }
    if (sword) {
        const float h = sword->getContentSize().height;
        sword->setPosition(Vec2(W / 2.f + 3.8f * h, H / 2.f - 2.1f * h));
    }
    // Both weapons start transparent and turned to -90 degrees, then swing to mirrored angles
    // within one second while fading in.
    for (auto [weapon, angle] : {std::make_pair(axe, -30.f), std::make_pair(sword, 30.f)}) {
        if (!weapon) continue;
        weapon->setRotation(-90.f);
        weapon->setOpacity(0);
        weapon->runAction(FadeIn::create(0.5f));
        weapon->runAction(RotateTo::create(1.f, angle));
    }
    // The swing into place ends at 1 second, so the idle rotation, which adds to the current
    // angle, starts from the weapon's resting angle.
    after(1.7f, [this] { playWeaponsIdleAnimation(); });
    after(2.5f, [this] { playSound("warhorn.mp3"); });
}

// In both loops the second half undoes the first, so a full cycle brings the weapon back to where
// it began. The cycles last 3.4 seconds for the axe and 4.2 for the sword, which keeps them out of
// step. An attack stops its weapon's loop and does not start it again.
void FactionCombatSideExperience::playWeaponsIdleAnimation() {
    if (axe) {
        const float h = axe->getContentSize().height;
        axe->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(RotateBy::create(1.7f, 12.f), MoveBy::create(1.7f, Vec2(0.f, -0.3f * h)), nullptr),
            Spawn::create(RotateBy::create(1.7f, -12.f), MoveBy::create(1.7f, Vec2(0.f, 0.3f * h)), nullptr),
            nullptr)));
    }
    if (sword) {
        const float h = sword->getContentSize().height;
        sword->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(RotateBy::create(2.1f, -10.f), MoveBy::create(2.1f, Vec2(0.f, -0.75f * h)), nullptr),
            Spawn::create(RotateBy::create(2.1f, 10.f), MoveBy::create(2.1f, Vec2(0.f, 0.75f * h)), nullptr),
            nullptr)));
    }
}

// The shout comes before the check, so it is heard even if the axe has no picture.
void FactionCombatSideExperience::animateAxeAttack() {
    playSound("barbarian_shout.mp3");
    if (!axe) return;
    // The idle loop has to stop first, or its moves and turns would be added to those of the
    // stroke.
    axe->stopAllActions();
    const float w = axe->getContentSize().width;
    const Vec2 stroke(1.2f * w, 0.3f * w);
    // Out in 0.2 seconds and back in 0.4, turn and move together, with a net change of zero. An
    // axe 100 wide goes 120 to the right and 30 up, and ends where it started.
    axe->runAction(
        Spawn::create(Sequence::create(RotateBy::create(0.2f, 350.f), RotateBy::create(0.4f, -350.f), nullptr),
                      Sequence::create(MoveBy::create(0.2f, stroke), MoveBy::create(0.4f, -stroke), nullptr), nullptr));
}

void FactionCombatSideExperience::animateSwordAttack() {
    playSound("roman_shout.mp3");
    if (!sword) return;
    sword->stopAllActions();
    const float w = sword->getContentSize().width;
    // Draws back, strikes to the left and returns. The steps add up to zero: for a sword 100 wide,
    // 20 - 80 + 60 across and 30 - 30 in height, in 0.8 seconds.
    sword->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0.2f * w, 0.f)),
                                      MoveBy::create(0.2f, Vec2(-0.8f * w, 0.3f * w)),
                                      MoveBy::create(0.3f, Vec2(0.6f * w, -0.3f * w)), nullptr));
}

namespace {

// The group lasts as long as its longest part, so the text rises for 5 seconds although it is
// invisible after 2.5, and it is removed at 8.5. In a layer 640 high it has climbed 160 by the
// time it has faded. The text must not be null.
void riseAndGo(Node* text, float height) {
    text->runAction(
        Sequence::create(Spawn::create(MoveBy::create(5.f, Vec2(0.f, height / 2.f)), FadeOut::create(2.5f), nullptr),
                         DelayTime::create(3.5f), RemoveSelf::create(), nullptr));
}

}  // namespace

// Shows one hit: text, sparks, sound and the circles' new numbers. The effect stands 0.7 of the
// right flag's height above the given position, whichever side was struck.
void FactionCombatSideExperience::displayHitEffect(const Vec2& position) {
    const Vec2 at(position.x, position.y + 0.7f * sizeOf(rightFlag).height);
    // Read and cleared in one go, so a critical mark counts for a single hit. It has to be set
    // before this call, and the next hit is an ordinary one unless it is set again.
    const bool critical = lastHitCritical;
    lastHitCritical = false;
    if (LabelBMFont* text =
            LabelBMFont::create(critical ? "Critical! -2" : "-1", Tools::fontNameForName("LobbyFontBig"))) {
        text->setColor(critical ? kYellow : kRed);
        text->setPosition(at);
        addChild(text, 4);
        riseAndGo(text, getContentSize().height);
    }
    if (ParticleSystemQuad* effect = stageEffect("faction_hit")) {
        // No member keeps this effect, so it has to remove itself once its particles are done.
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(at);
        addChild(effect, 5);
    }
    playSound("weaponclash.mp3");
    updateBattleFactionFlags();
}

// Stands at the same height as a hit, but leaves the circles' numbers and lastHitCritical as they
// are, since a blocked blow takes nothing off.
void FactionCombatSideExperience::displayMissEffect(const Vec2& position) {
    const Vec2 at(position.x, position.y + 0.7f * sizeOf(rightFlag).height);
    if (LabelBMFont* text = LabelBMFont::create("Blocked!", Tools::fontNameForName("LobbyFontBig"))) {
        text->setColor(kBlue);
        text->setPosition(at);
        addChild(text, 4);
        riseAndGo(text, getContentSize().height);
    }
    if (ParticleSystemQuad* effect = stageEffect("faction_blocked")) {
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(at);
        addChild(effect, 5);
    }
    playSound("weaponclash.mp3");
}

// ---- the result screens --------------------------------------------------------------------------------------

void FactionCombatSideExperience::displayLeftWon() {
    buildVictoryScreen(true);
}

void FactionCombatSideExperience::displayRightWon() {
    buildVictoryScreen(false);
}

// The parameter tells which side won. The whole screen is created at once, kept hidden by zero
// scale, zero opacity or a place outside the window, and revealed in steps: decorations and
// particles from 2 seconds, label at 5, box at 5.5, button at 6.
void FactionCombatSideExperience::buildVictoryScreen(bool left) {
    const Size window = getContentSize();
    const float W = window.width;
    const float H = window.height;
    lights = stagePicture("faction_lights", Vec2(W / 2.f, 0.8f * H), 1);
    if (lights) {
        lights->setOpacity(0);
        lights->runAction(FadeIn::create(2.f));
    }
    victoryLabel = stagePicture("faction_victory_label", Vec2(W / 2.f, H / 2.f), 4);
    // Box and button are placed in multiples of this height. With H at 640 and a label 80 high,
    // the label stands at 224, the box at 152 and the button at 64.
    const float labelHeight = sizeOf(victoryLabel).height;
    if (victoryLabel) {
        victoryLabel->setPositionY(H / 2.f - 1.2f * labelHeight);
        victoryLabel->setScale(0.f);
    }
    // The right side's button shows the continue pictures, the left side's the collect ones.
    resultButton = left ? stageButton("faction_collect_button_static", "faction_collect_button_pressed",
                                      menu_selector(FactionCombatSideExperience::onCollectLeft))
                        : stageButton("faction_continue_button_static", "faction_continue_button_pressed",
                                      menu_selector(FactionCombatSideExperience::onCollectRight));
    if (resultButton) {
        resultButton->setPosition(Vec2(W / 2.f, H / 2.f - 3.2f * labelHeight));
        resultButton->setScale(0.f);
        resultButton->setEnabled(false);
        resultButton->setTag(kResultButtonTag);
        // The faces' menu is used again, so the button gets its touch priority and its origin at
        // the layer's corner.
        if (faceMenu) faceMenu->addChild(resultButton);
    }

    // A left win plays one effect twice, from the bottom at a quarter and three quarters of the
    // width. A right win uses two different ones, from the top corners just outside the window.
    const char* effects[2] = {left ? "faction_win_battle_left" : "faction_win_battle_right1",
                              left ? "faction_win_battle_left" : "faction_win_battle_right2"};
    const Vec2 effectAt[2] = {left ? Vec2(0.25f * W, 0.f) : Vec2(-0.1f * W, H),
                              left ? Vec2(0.75f * W, 0.f) : Vec2(1.05f * W, H)};
    // The effects have no parent for the first two seconds, so victoryEffects is what keeps them
    // alive until they are added.
    for (int i = 0; i < 2; ++i) victoryEffects[i] = stageEffect(effects[i]);
    // The positions are captured by value because the local array is gone when this runs.
    after(2.f, [this, effectAt] {
        playSound("wincelebration.mp3");
        for (int i = 0; i < 2; ++i) {
            if (!victoryEffects[i]) continue;
            victoryEffects[i]->setPosition(effectAt[i]);
            addChild(victoryEffects[i].get(), 2);
        }
    });

    const char* decoration = left ? "faction_left_decoration" : "faction_right_decoration";
    for (int i = 0; i < 2; ++i) {
        // They wait a full window and a half to either side of the origin, out of sight, and slide
        // in between 2 and 4 seconds; the second is mirrored. With W at 960 and a left decoration
        // 100 high, they end at 320 and 640.
        decorations[i] = stagePicture(decoration, Vec2(i == 0 ? -1.5f * W : 1.5f * W, 0.7f * H), 3);
        if (!decorations[i]) continue;
        if (i == 1) decorations[i]->setFlipX(true);
        const Size size = decorations[i]->getContentSize();
        const float offset = left ? 1.6f * size.height : 1.1f * size.width;
        moveAfter(decorations[i], 2.f, 2.f, Vec2(i == 0 ? W / 2.f - offset : W / 2.f + offset, 0.7f * H));
    }

    bigRewardBox = stagePicture(left ? "faction_reward_box_big_left" : "faction_reward_box_big_right",
                                Vec2(W / 2.f, H / 2.f - 2.1f * labelHeight), 4);
    if (bigRewardBox) {
        bigRewardBox->setScale(0.f);
        // The amount is read now, not when the box appears, so winAmount has to be final before
        // the screen is built.
        fillRewardBox(bigRewardBox, winAmount, true, bigRewardLabel);
    }

    // The loser leaves; the winner's flag, face and circle gather in the middle.
    Sprite* loserCircle = left ? rightCircle : leftCircle;
    Sprite* loserFlag = left ? rightFlag : leftFlag;
    Sprite* loserWeapon = left ? sword : axe;
    MenuItemImage* loserFace = left ? rightFace : leftFace;
    // Waving and idling have to stop before the fade is started; stopping them afterwards would
    // cancel the fade as well.
    if (loserFlag) loserFlag->stopAllActions();
    if (loserWeapon) loserWeapon->stopAllActions();
    for (Node* node : {static_cast<Node*>(loserCircle), static_cast<Node*>(left ? rightCircleLabel : leftCircleLabel),
                       static_cast<Node*>(loserFlag), static_cast<Node*>(loserFace), static_cast<Node*>(loserWeapon),
                       static_cast<Node*>(pickGlow)}) {
        fadeOut(node, 1.5f);
    }
    const Vec2 middle(W / 2.f, 0.6f * H);
    // Flag and face go to the same point at the same time and stay aligned. They set off at 1.5
    // seconds, when the loser has just faded, and arrive at 3.5.
    moveAfter(left ? leftFlag : rightFlag, 1.5f, 2.f, middle);
    moveAfter(left ? leftFace : rightFace, 1.5f, 2.f, middle);
    if (Sprite* circle = left ? leftCircle : rightCircle) {
        // The circle shrinks in 0.6 seconds of a 2 second flight, so it is gone at 2.1 seconds,
        // well before it reaches the middle.
        circle->runAction(
            Sequence::create(DelayTime::create(1.5f),
                             Spawn::create(MoveTo::create(2.f, middle), ScaleTo::create(0.6f, 0.f), nullptr), nullptr));
    }
    // The winner's weapon outlasts the loser's: it starts to fade at 1.5 seconds and is gone at 3.
    fadeOut(left ? axe : sword, 1.5f, 1.5f);

    // The label begins to fade at 5.4 seconds, after its two growing steps, so it is gone at 9.4
    // for the left side and at 13.4 for the right.
    const float labelFade = left ? 4.f : 8.f;
    after(5.f, [this, labelFade] {
        playSound("warhorn.mp3");
        if (victoryLabel) {
            victoryLabel->runAction(Sequence::create(
                ScaleTo::create(0.25f, 1.1f), ScaleTo::create(0.15f, 1.05f),
                Spawn::create(ScaleTo::create(2.5f, 1.25f), FadeOut::create(labelFade), nullptr), nullptr));
        }
    });
    after(5.5f, [this] {
        if (bigRewardBox) bigRewardBox->runAction(ScaleTo::create(0.25f, 1.f));
    });
    after(6.f, [this] {
        if (!resultButton) return;
        resultButton->runAction(ScaleTo::create(0.25f, 0.7f));
        // If the result was already taken before the button appeared, it stays disabled and cannot
        // trigger the closing again.
        resultButton->setEnabled(!resultButtonPressed);
    });
}

// Built like the victory screen, with the same hidden start and nearly the same times, but seen
// from the player's side: pickedLeft decides what stays, and the opposite side counts as the
// winner.
void FactionCombatSideExperience::displayLoseScreen() {
    const Size window = getContentSize();
    const float W = window.width;
    const float H = window.height;
    loseLabel = stagePicture("faction_lose_label", Vec2(W / 2.f, H / 2.f), 4);
    const float labelHeight = sizeOf(loseLabel).height;
    if (loseLabel) {
        loseLabel->setPositionY(H / 2.f + 3.f * labelHeight);
        loseLabel->setScale(0.f);
        loseLabel->runAction(Sequence::create(DelayTime::create(5.f), ScaleTo::create(0.25f, 1.1f),
                                              ScaleTo::create(0.15f, 1.05f), nullptr));
    }
    // The continue button of a loss shows the collect pictures.
    resultButton = stageButton("faction_collect_button_static", "faction_collect_button_pressed",
                               menu_selector(FactionCombatSideExperience::onContinue));
    if (resultButton) {
        resultButton->setPosition(Vec2(W / 2.f, H / 2.f - 3.3f * labelHeight));
        resultButton->setScale(0.f);
        resultButton->setEnabled(false);
        resultButton->setTag(kResultButtonTag);
        if (faceMenu) faceMenu->addChild(resultButton);
    }
    loseExplanation = stagePicture("faction_explenation_lose", Vec2(W / 2.f, H / 2.f - 2.7f * labelHeight), 3);
    if (loseExplanation) loseExplanation->setScale(0.f);
    after(6.f, [this] {
        // Explanation and button come up together at 6 seconds, after the label at 5 and the box
        // at 5.5.
        if (loseExplanation) loseExplanation->runAction(ScaleTo::create(0.25f, 0.7f));
        if (!resultButton) return;
        resultButton->runAction(ScaleTo::create(0.25f, 0.7f));
        resultButton->setEnabled(!resultButtonPressed);
    });

    // The box carries the picked side's picture, although the other side won, and grows to 0.7
    // where the victory screen's box grows to full size.
    bigRewardBox = stagePicture(pickedLeft ? "faction_reward_box_big_left" : "faction_reward_box_big_right",
                                Vec2(W / 2.f, H / 2.f - 2.f * labelHeight), 4);
    if (bigRewardBox) {
        bigRewardBox->setScale(0.f);
        fillRewardBox(bigRewardBox, winAmount, true, bigRewardLabel);
        bigRewardBox->runAction(Sequence::create(DelayTime::create(5.5f), ScaleTo::create(0.25f, 0.7f), nullptr));
    }

    // The winners leave; the picked side's flag, face and circle gather in the middle.
    Sprite* winnerCircle = pickedLeft ? rightCircle : leftCircle;
    Sprite* winnerFlag = pickedLeft ? rightFlag : leftFlag;
    Sprite* winnerWeapon = pickedLeft ? sword : axe;
    // As on the victory screen, the old loops are stopped before the fades below are added.
    if (winnerFlag) winnerFlag->stopAllActions();
    if (winnerWeapon) winnerWeapon->stopAllActions();
    for (Node* node :
         {static_cast<Node*>(winnerCircle), static_cast<Node*>(pickedLeft ? rightCircleLabel : leftCircleLabel),
          static_cast<Node*>(winnerFlag), static_cast<Node*>(pickedLeft ? rightFace : leftFace),
          static_cast<Node*>(winnerWeapon), static_cast<Node*>(pickGlow)}) {
        fadeOut(node, 1.5f);
    }
    moveAfter(pickedLeft ? leftFlag : rightFlag, 1.5f, 2.f, Vec2(W / 2.f, 0.6f * H));
    moveAfter(pickedLeft ? leftFace : rightFace, 1.5f, 2.f, Vec2(W / 2.f, 0.6f * H));
    if (Sprite* circle = pickedLeft ? leftCircle : rightCircle) {
        circle->runAction(Sequence::create(
            DelayTime::create(1.5f),
            Spawn::create(MoveTo::create(2.f, Vec2(W / 2.f, H / 2.f)), ScaleTo::create(0.6f, 0.f), nullptr), nullptr));
    }
    fadeOut(pickedLeft ? axe : sword, 1.5f, 1.5f);

    const std::string loseFlag = pickedLeft ? "faction_flag_lose_blue" : "faction_flag_lose_red";
    for (int i = 0; i < 2; ++i) {
        // The first frame gives the flag its picture and the size for its place: at a height of
        // 200 the two stand 160 to either side of the centre, the second mirrored. They wave from
        // the start but stay transparent until 5 seconds, so the motion is already running as they
        // fade in.
        loseFlags[i] = stagePicture(loseFlag + "_0", Vec2(W / 2.f, H / 2.f), 3);
        if (!loseFlags[i]) continue;
        const float h = loseFlags[i]->getContentSize().height;
        loseFlags[i]->setPositionX(i == 0 ? W / 2.f - 0.8f * h : W / 2.f + 0.8f * h);
        if (i == 1) loseFlags[i]->setFlipX(true);
        loseFlags[i]->setOpacity(0);
        runFlagAnimation(loseFlags[i], loseFlag);
        loseFlags[i]->runAction(Sequence::create(DelayTime::create(5.f), FadeIn::create(0.5f), nullptr));
    }
}

// Fades what the result screen still shows, over 1.5 seconds, and removes nothing, so
// removeBattleNodes should follow once that time has passed. The picked side's flag and face are
// the ones left in the middle in both cases, because victory means that the picked side won.
void FactionCombatSideExperience::fadeOutResultScreen(bool victory) {
    const bool left = pickedLeft;
    if (victory) {
        for (Node* node :
             {static_cast<Node*>(left ? leftFlag : rightFlag), static_cast<Node*>(left ? leftFace : rightFace),
              static_cast<Node*>(resultButton), static_cast<Node*>(decorations[0]), static_cast<Node*>(decorations[1]),
              static_cast<Node*>(lights)}) {
            fadeOut(node, 1.5f);
        }
    } else {
        for (Node* node :
             {static_cast<Node*>(resultButton), static_cast<Node*>(loseExplanation), static_cast<Node*>(loseLabel),
              static_cast<Node*>(left ? leftFlag : rightFlag), static_cast<Node*>(left ? leftFace : rightFace),
              static_cast<Node*>(loseFlags[0]), static_cast<Node*>(loseFlags[1])}) {
            fadeOut(node, 1.5f);
        }
    }
    // The box holds its coin and amount as children, so they need the fade as well as the box
    // itself.
    if (bigRewardBox) Tools::runActionRecursively(bigRewardBox, FadeOut::create(1.5f));
}

// Clears the battle's nodes so that the pick screen can be built anew. The count badges are not
// among them and stay on the layer.
void FactionCombatSideExperience::removeBattleNodes() {
    // The buttons first: they stand in the faces' menu (the glow inside the picked face).
    removeNode(pickGlow);
    removeNode(resultButton);
    removeNode(leftFace);
    removeNode(rightFace);
    removeNode(faceMenu);
    // Labels and icons go with the node that holds them.
    leftCircleLabel = rightCircleLabel = nullptr;
    leftRewardLabel = rightRewardLabel = bigRewardLabel = nullptr;
    for (auto& effect : victoryEffects) {
        // An effect has no parent if the battle ends before its two seconds are up. Resetting the
        // holder then releases it, and the delayed step finds null and skips it.
        if (effect && effect->getParent()) effect->removeFromParentAndCleanup(true);
        effect.reset();
    }
    // The list holds the members' addresses, so removeNode is given the member itself and not a
    // copy of the pointer.
    for (Sprite** sprite :
         {&leftFlag,    &rightFlag, &loseFlags[0], &loseFlags[1],  &decorations[0], &decorations[1],  &leftCircle,
          &rightCircle, &vsLabel,   &victoryLabel, &pickLabel,     &explanation,    &loseExplanation, &fightLabel,
          &loseLabel,   &sword,     &axe,          &leftRewardBox, &rightRewardBox, &bigRewardBox,    &lights}) {
        removeNode(*sprite);
    }
    removeNode(dimmer);
}
