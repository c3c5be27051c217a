/*
 * Shows one prize symbol and keeps the count of its row of gems. setBigSymbol() picks picture,
 * colour and gem from a table by kind; addMatch() then raises the count that isSymbolWon()
 * compares with the number needed. Gem places are worked out from the picture's present scaled
 * size and handed out in world coordinates, so that gems flying under another node can aim at
 * them.
 */
#include "bonus/arcade/EgyptMatchBigSymbol.h"

#include <new>
#include <string>
#include <vector>

#include "bonus/common/BonusArt.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

struct Look {
    const char* picture;
    const char* gem;
    float red, green, blue;
};

// The index is the kind. The colours are on a 0 to 255 scale and pass through getColorValue(), so
// 81 becomes about 0.318.
const Look kLooks[] = {
    {"egypt_match_symbol_1_big", "egypt_match_blue_gem", 81.f, 108.f, 146.f},
    {"egypt_match_symbol_2_big", "egypt_match_yellow_gem", 71.f, 117.f, 69.f},
    {"egypt_match_symbol_3_big", "egypt_match_red_gem", 155.f, 81.f, 135.f},
    {"egypt_match_symbol_4_big", "egypt_match_green_gem", 114.f, 97.f, 54.f},
};
constexpr int kLookCount = static_cast<int>(sizeof kLooks / sizeof kLooks[0]);
// The big picture's size when the machine lacks it.
const Size kStandIn(240.f, 180.f);

}  // namespace

std::vector<std::string> EgyptMatchBigSymbol::gemPictureNames() {
    std::vector<std::string> names;
    for (const Look& look : kLooks) names.push_back(look.gem);
    return names;
}

std::vector<std::string> EgyptMatchBigSymbol::symbolPictureNames() {
    std::vector<std::string> names;
    for (const Look& look : kLooks) names.push_back(look.picture);
    return names;
}

EgyptMatchBigSymbol* EgyptMatchBigSymbol::create() {
    auto* node = new (std::nothrow) EgyptMatchBigSymbol();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool EgyptMatchBigSymbol::init() {
    if (!Node::init()) return false;
    gemsCollected = 0;
    return true;
}

EgyptMatchBigSymbol::~EgyptMatchBigSymbol() = default;

// The old picture leaves before the kind is checked, so a kind outside the table leaves the node
// without one and getBoundingSize() at zero. The gems collected are not touched.
void EgyptMatchBigSymbol::setBigSymbol(int kind, int win, int needed) {
    type = kind;
    winValue = win;
    gemsNeeded = needed;
    if (symbol) symbol->removeFromParentAndCleanup(true);
    symbol = nullptr;
    if (kind < 0 || kind >= kLookCount) return;
    const Look& look = kLooks[kind];
    color = Color4F(getColorValue(look.red), getColorValue(look.green), getColorValue(look.blue), 1.f);
    symbol =
        BonusArt::spriteOrStandIn(Tools::imageNameByStage(look.picture), "EgyptMatchBigSymbol", look.picture, kStandIn);
    symbol->setScale(kStartScale);
    symbol->setPosition(Vec2::ZERO);
    addChild(symbol);
    gemImage = look.gem;
}

Size EgyptMatchBigSymbol::getBoundingSize() const {
    if (!symbol) return Size::ZERO;
    const Size size = symbol->getContentSize();
    return Size(size.width * symbol->getScaleX(), size.height * symbol->getScaleY());
}

Vec2 EgyptMatchBigSymbol::getProgressGemPosition(int slot) const {
    const Size bounds = getBoundingSize();
    // This is one step left of the first place, as slots count from 1. With 2 gems and a width of
    // 120, x0 is -23.5 - 10.8 = -34.3, so the slots fall at -10.8 and 12.7 before the shift by
    // type.
    const float x0 = -11.75f * static_cast<float>(gemsNeeded) - 0.09f * bounds.width;
    const float x = x0 + kGemSpacing * static_cast<float>(slot);
    Vec2 place;
    switch (type) {
        case 1:
        case 2:
            place = Vec2(x, -0.536f * bounds.height);
            break;
        case 0:
        case 3:
            place = Vec2(x - 0.01f * bounds.width, -0.53f * bounds.height);
            break;
        default:
            place = Vec2(x, -0.53f * bounds.height);
            break;
    }
    return convertToWorldSpace(place);
}

void EgyptMatchBigSymbol::addToProgressDisplay() {
    if (gemImage.empty()) return;
    Sprite* gem = BonusArt::spriteOrEmpty(Tools::imageNameByStage(gemImage), "EgyptMatchBigSymbol", gemImage);
    // The place belongs to the latest gem counted, so addMatch() has to come first. It arrives in
    // world coordinates and is turned back into this node's.
    gem->setPosition(convertToNodeSpace(getNextProgressGemPosition()));
    addChild(gem);
}
