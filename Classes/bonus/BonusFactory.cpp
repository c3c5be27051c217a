#include "bonus/BonusFactory.h"

#include "bonus/BonusBallLayer.h"
#include "bonus/BonusVaultLayer.h"
#include "bonus/BonusWheelLayer.h"
#include "bonus/Bubbles.h"
#include "bonus/BubblesCannon.h"
#include "bonus/CatchTheDwarfBonus.h"
#include "bonus/ClawCrane.h"
#include "bonus/CoinFlow.h"
#include "bonus/CutTheRopeLayer.h"
#include "bonus/DiamondCutter.h"
#include "bonus/DivingUnderwaterBonus.h"
#include "bonus/DragonHunt.h"
#include "bonus/EgyptMatchBonusLayer.h"
#include "bonus/GemMinerLayer.h"
#include "bonus/HiLoGame.h"
#include "bonus/HomeWorldPortalBonus.h"
#include "bonus/KronosFireBonus.h"
#include "bonus/MatchBonus.h"
#include "bonus/MoneyCount.h"
#include "bonus/MoneyGrabbersLayer.h"
#include "bonus/PiratesCannon.h"
#include "bonus/RoyalJackpotBonus.h"
#include "bonus/SackHuntBonus.h"
#include "bonus/SnailRace.h"
#include "bonus/TntNuggetsBonus.h"
#include "bonus/TrickOrTreatTrampoline.h"
#include "bonus/VelloraBlocksBonus.h"
#include "bonus/WishingWell.h"
#include "stage/BaseStage.h"

Bonus* BonusFactory::GenerateBonus(int type, qx::Node* parent) {
    switch (type) {
        case 0: return Bubbles::create();
        case 1: return BonusWheelLayer::create();
        case 2: return BonusBallLayer::create();
        case 3: return BonusVaultLayer::create();
        case 4: return GemMinerLayer::create();
        case 5: return MoneyGrabbersLayer::create();
        case 6: return CutTheRopeLayer::create();
        case 7: return CoinFlow::create();
        case 8: return DiamondCutter::create();
        case 9: return MoneyCount::create();
        case 10: return TntNuggetsBonus::create();
        case 11: return SackHuntBonus::create();
        case 12: return CatchTheDwarfBonus::create();
        case 13: return VelloraBlocksBonus::create(parent);
        case 14: return WishingWell::create();
        case 16: return SnailRace::create();
        case 17: return TrickOrTreatTrampoline::create();
        case 18: return EgyptMatchBonusLayer::create();
        case 19: return PiratesCannon::create();
        case 20: return DragonHunt::create();
        case 21: return ClawCrane::create();
        case 22: return MatchBonus::create();
        case 23: return KronosFireBonus::create();
        case 24: return RoyalJackpotBonus::create();
        case 25: return BubblesCannon::create();
        case 26: return HiLoGame::create();
        case 27: return DivingUnderwaterBonus::create();
        case 28: return HomeWorldPortalBonus::create();
        default: return nullptr;
    }
}
