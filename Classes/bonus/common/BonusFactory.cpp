/*
 * Maps a bonus kind, a plain int, to the static functions of the game that plays it. One switch
 * builds the game and a second lists the pictures it needs, and an opener is expected to use them
 * in the other order: preload as soon as the kind is known, then wait for the same list, then
 * build. The class keeps no state of its own, but the pictures of kind 15 depend on the global
 * current theme, and preloading kind 9 changes the default texture format for a moment.
 */
#include "bonus/common/BonusFactory.h"

#include "bonus/action/CutTheRopeLayer.h"
#include "bonus/action/DivingUnderwaterBonus.h"
#include "bonus/action/GemMinerLayer.h"
#include "bonus/action/MoneyGrabbersLayer.h"
#include "bonus/action/SackHuntBonus.h"
#include "bonus/action/TntNuggetsBonus.h"
#include "bonus/action/VelloraBlocksBonus.h"
#include "bonus/arcade/BubblesCannon.h"
#include "bonus/arcade/CatchTheDwarfBonus.h"
#include "bonus/arcade/ClawCrane.h"
#include "bonus/arcade/CoinFlow.h"
#include "bonus/arcade/DragonHunt.h"
#include "bonus/arcade/EgyptMatchBonusLayer.h"
#include "bonus/arcade/KronosFireBonus.h"
#include "bonus/arcade/PiratesCannon.h"
#include "bonus/arcade/SnailRace.h"
#include "bonus/arcade/TrickOrTreatTrampoline.h"
#include "bonus/common/BonusBallLayer.h"
#include "bonus/common/BonusVaultLayer.h"
#include "bonus/common/BonusWheelLayer.h"
#include "bonus/common/Bubbles.h"
#include "bonus/common/DiamondCutter.h"
#include "bonus/common/HiLoGame.h"
#include "bonus/common/HomeWorldPortalBonus.h"
#include "bonus/common/MatchBonus.h"
#include "bonus/common/MoneyCount.h"
#include "bonus/common/RoyalJackpotBonus.h"
#include "bonus/common/ThemeBonusTable.h"
#include "bonus/common/WishingWell.h"
#include "data/AssetNames.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"

using qx::Texture2D;
using qx::TextureCache;

// Callers have to be ready for nullptr: 15 has no case here, so it falls to the default together
// with negative numbers and anything above 28. The numbers are shared with the switch in
// pictures() and with the icon and chest tables of the selection screen, so renumbering a kind
// here means renumbering it there too.
Bonus* BonusFactory::GenerateBonus(int type, qx::Node* parent) {
    switch (type) {
        case 0:
            return Bubbles::create();
        case 1:
            return BonusWheelLayer::create();
        case 2:
            return BonusBallLayer::create();
        case 3:
            return BonusVaultLayer::create();
        case 4:
            return GemMinerLayer::create();
        case 5:
            return MoneyGrabbersLayer::create();
        case 6:
            return CutTheRopeLayer::create();
        case 7:
            return CoinFlow::create();
        case 8:
            return DiamondCutter::create();
        case 9:
            return MoneyCount::create();
        case 10:
            return TntNuggetsBonus::create();
        case 11:
            return SackHuntBonus::create();
        case 12:
            return CatchTheDwarfBonus::create();
        case 13:
            return VelloraBlocksBonus::create(parent);
        case 14:
            return WishingWell::create();
        case 16:
            return SnailRace::create();
        case 17:
            return TrickOrTreatTrampoline::create();
        case 18:
            return EgyptMatchBonusLayer::create();
        case 19:
            return PiratesCannon::create();
        case 20:
            return DragonHunt::create();
        case 21:
            return ClawCrane::create();
        case 22:
            return MatchBonus::create();
        case 23:
            return KronosFireBonus::create();
        case 24:
            return RoyalJackpotBonus::create();
        case 25:
            return BubblesCannon::create();
        case 26:
            return HiLoGame::create();
        case 27:
            return DivingUnderwaterBonus::create();
        case 28:
            return HomeWorldPortalBonus::create();
        default:
            return nullptr;
    }
}

// This list is kept apart from the one in GenerateBonus and does not match it kind for kind. 15
// has pictures here though no game is built for it there, while 16 to 20 and 22 are built there
// and get an empty list here. An empty list only means there is nothing to ask for ahead of time.
// The case order has no effect.
std::vector<std::string> BonusFactory::pictures(int type) {
    switch (type) {
        case 0:
            return Bubbles::pictures();
        case 1:
            return BonusWheelLayer::pictures();
        case 2:
            return BonusBallLayer::pictures();
        case 3:
            return BonusVaultLayer::pictures();
        case 4:
            return GemMinerLayer::pictures();
        case 7:
            return CoinFlow::pictures();
        case 8:
            return DiamondCutter::pictures();
        case 15:
            return ThemeBonusTable::pictures(g_sCurrentTheme);
        case 21:
            return ClawCrane::pictures();
        case 5:
            return MoneyGrabbersLayer::pictures();
        case 6:
            return CutTheRopeLayer::pictures();
        case 9:
            return MoneyCount::pictures();
        case 10:
            return TntNuggetsBonus::pictures();
        case 11:
            return SackHuntBonus::pictures();
        case 12:
            return CatchTheDwarfBonus::pictures();
        case 13:
            return VelloraBlocksBonus::pictures();
        case 14:
            return WishingWell::pictures();
        case 23:
            return KronosFireBonus::pictures();
        case 24:
            return RoyalJackpotBonus::pictures();
        case 25:
            return BubblesCannon::pictures();
        case 26:
            return HiLoGame::pictures();
        case 27:
            return DivingUnderwaterBonus::pictures();
        case 28:
            return HomeWorldPortalBonus::pictures();
        default:
            return {};
    }
}

// Takes the same list that an opener later waits for, so both must be given the same kind. Kinds
// other than 9 are done after the first request.
void BonusFactory::preloadPictures(int type) {
    TextureCache* cache = TextureCache::getInstance();
    cache->preloadImages(pictures(type));
    if (type != 9) return;
    // The default format is a static setting of Texture2D, not an argument of the request, so it
    // has to be switched before the opaque pictures are asked for and put back right after. Left
    // at RGB565, it would also apply to later pictures that need their alpha.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    cache->preloadImages(MoneyCount::opaquePictures());
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
}
