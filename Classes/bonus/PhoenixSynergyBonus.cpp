/*
 * Draws a multiplier for a given base prize, shows both and announces the product once. The
 * multiplier is fixed in initWithBasePrize(), before anything is on screen, so the display and the
 * posted result agree. Entering the stage builds the labels and starts a timer; a tap and the
 * timer both end in onCollect(), where m_bCollected lets only the first through.
 */
#include "bonus/PhoenixSynergyBonus.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/SmartLogger.h"
#include "store/PromotionsManager.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

const std::vector<int>& PhoenixSynergyBonus::multipliers() {
    static const std::vector<int> kMultipliers = {2, 3, 4, 5, 10};
    return kMultipliers;
}

PhoenixSynergyBonus* PhoenixSynergyBonus::createWithBasePrize(double basePrize) {
    auto* bonus = new (std::nothrow) PhoenixSynergyBonus();
    if (bonus && bonus->initWithBasePrize(basePrize)) {
        bonus->autorelease();
        return bonus;
    }
    delete bonus;
    return nullptr;
}

bool PhoenixSynergyBonus::initWithBasePrize(double basePrize) {
    // The finite test comes first because NaN passes both range comparisons. Refusing here also
    // means that no multiplier is drawn for a bad prize.
    if (!std::isfinite(basePrize) || basePrize < 0.0 || basePrize > kMaxBasePrize) {
        SmartLogger::log("PhoenixSynergyBonus::initWithBasePrize - refused base prize %f", basePrize);
        return false;
    }
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    m_dBasePrize = basePrize;
    const std::vector<int>& table = multipliers();
    // Taking the table's size as the modulus keeps the index in range when entries are added. A
    // larger multiplier than 10 would also need a lower kMaxBasePrize to keep prizes exact.
    m_nMultiplier = table[RandomSource::nextModulo(static_cast<uint32_t>(table.size()))];
    return true;
}

void PhoenixSynergyBonus::onEnter() {
    Bonus::onEnter();
    // Entering can happen again if the node is taken off and added back; this stops a second set
    // of labels and a second timer.
    if (m_bBuilt || m_bCollected) return;
    m_bBuilt = true;
    build();
    scheduleOnce(schedule_selector(PhoenixSynergyBonus::onAutoCollect), kAutoCollectTime);
}

void PhoenixSynergyBonus::build() {
    const Size window = Director::getInstance()->getWinSize();
    setColor(Color3B(40, 0, 0));
    setOpacity(210);
    const std::string font = Tools::fontNameForName("LobbyFontBig");
    ResourceManager* numbers = ResourceManager::sharedResourceManager();
    char multiplier[32];
    std::snprintf(multiplier, sizeof multiplier, "x%d", m_nMultiplier);
    const struct {
        std::string text;
        float y;
        float scale;
    } lines[] = {
        {"PHOENIX BONUS", 0.72f, 1.f},
        {numbers->returnDoubleThousandCommaStringNoPoint(m_dBasePrize), 0.58f, 0.8f},
        {multiplier, 0.46f, 1.2f},
        {"TAP TO COLLECT", 0.3f, 0.6f},
    };
    // A label that can't be made is skipped, and the others keep their places because each line
    // carries its own height.
    for (const auto& line : lines) {
        LabelBMFont* label = LabelBMFont::create(line.text, font);
        if (!label) continue;
        label->setScale(line.scale);
        label->setPosition(Vec2(window.width * 0.5f, window.height * line.y));
        addChild(label, 2);
    }
    if (MenuItem* collect = MenuItem::create(this, menu_selector(PhoenixSynergyBonus::onCollect))) {
        collect->setContentSize(window);
        // With the anchor and the menu both at zero, the window-sized item covers the whole
        // screen, so a tap anywhere collects.
        collect->setAnchorPoint(Vec2::ZERO);
        if (Menu* menu = Menu::create(collect, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 3);
        }
    }
}

void PhoenixSynergyBonus::onAutoCollect(float) {
    onCollect(nullptr);
}

void PhoenixSynergyBonus::onCollect(Ref*) {
    if (m_bCollected) return;
    // Set before the notification goes out, so an observer that calls back in here can't post the
    // result again.
    m_bCollected = true;
    m_bClosed = true;
    unschedule(schedule_selector(PhoenixSynergyBonus::onAutoCollect));
    PromotionsManager::getPromotionsManager()->enableDisplay();
    // The observer may remove this bonus's stage; this one stays alive until it has removed itself.
    RefPtr<PhoenixSynergyBonus> keep(this);
    Dictionary* result = Dictionary::create();
    // The prize is already multiplied: a base of 1500 with x5 posts 7500, so the observer must not
    // apply the multiplier again.
    result->setObject(Double::create(getPrize()), "prize");
    result->setObject(Integer::create(m_nMultiplier), "multiplier");
    SmartLogger::log("PhoenixSynergyBonus::onCollect - prize %f (x%d)", getPrize(), m_nMultiplier);
    NotificationCenter::getInstance()->postNotification(kEndedEvent, result);
    // An observer may already have removed the bonus, and then there is no parent left to remove
    // it from.
    if (getParent()) removeFromParentAndCleanup(true);
}
