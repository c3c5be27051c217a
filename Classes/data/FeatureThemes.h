#pragma once
// Which machines carry which add-on, by theme tag: the side experiences and jackpot managers that ride on a
// machine. The stage picks odds and info pages from these lists before any add-on is made, so the lists sit
// here, below the add-ons; each add-on's own "does it appear on this theme" answers from the same list.

#include <string>

class FeatureThemes {
public:
    FeatureThemes() = delete;

    static bool hasCascadeCountBar(const std::string& tag);
    static bool hasChallenge(const std::string& tag);
    static bool hasDxball(const std::string& tag);
    static bool hasRedemptionGame(const std::string& tag);
    static bool hasTrail(const std::string& tag);
    static bool hasFactionCombat(const std::string& tag);
    static bool hasScrabble(const std::string& tag);
    static bool hasProgressiveJackpot(const std::string& tag);
    static bool hasRainbowJackpot(const std::string& tag);

    static constexpr const char* kDxballTheme = "dxball";
    static constexpr const char* kRainbowJackpotTheme = "cleopatras_dream";
    static constexpr const char* kFactionCombatTheme = "valor_and_glory";
    static constexpr const char* kScrabbleTheme = "scrabble";
};
