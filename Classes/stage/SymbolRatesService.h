#pragma once
// A machine's odds: the weight of each symbol type on the reels, the parameters of the in-machine
// surprises, the card-draw gamble, the magical chest and the money train, the guaranteed wild column's
// ratios and the retro machine's numbers, and the odds id (the name of the odds set in force, sent with
// every spin report and win event).
//
// The stage owns one for as long as the machine is open. It starts from the compiled-in defaults of its
// odds type (SymbolRatesTable); the server's answers may replace them later. Game-thread only; nothing is
// saved.
//
// Ownership: createWithOddsType hands the caller one reference (the autorelease balances the extra one),
// so the stage keeps it without retaining and releases it when it makes the next one.
//
// Notifications: "EVENT_SET_SYMBOL_ODDS_FOR_MACHINE" with a dictionary {"oddsID": string} whenever the
// service names its odds set from the theme; "SYMBOL_RATES_LOADED_WITH_DEFAULTS" after every load of the
// compiled-in weights; "SYMBOL_RATES_LOADED_FROM_SERVER_SUCCESS" / "..._FAILURE" after an odds reply
// (SymbolRatesServiceServerOdds.cpp, with the feature parameter polls).
//
// The class is split over files:
//   SymbolRatesService.cpp            creation, the compiled-in odds and the symbol rates they answer
//   SymbolRatesServiceServerOdds.cpp  the server's odds reply, its fallback and the feature parameter polls

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <string>

#include "base/Ref.h"
#include "stage/OddsType.h"
#include "stage/SymbolRatesTable.h"

class SymbolRatesService : public qx::Ref {
public:
    static constexpr const char* kSetSymbolOddsEvent = "EVENT_SET_SYMBOL_ODDS_FOR_MACHINE";
    static constexpr const char* kLoadedWithDefaultsEvent = "SYMBOL_RATES_LOADED_WITH_DEFAULTS";

    static SymbolRatesService* createWithOddsType(OddsType type);

    virtual const std::string& getOddsID() const { return m_sOddsID; }
    virtual void setOddsID(const std::string& oddsID) { m_sOddsID = oddsID; }
    virtual OddsType getOddsType() const { return m_eOddsType; }
    // The odds id of a theme tag by the full rule (first match wins).
    virtual std::string getOddsNameForConstantOddsStage(const std::string& theme) const;

    virtual void loadDefaultRatesForRetroStyleMachine();

    // Weight at an index 0..15 (a normal symbol by its table position); 0 and logged outside.
    // The pay value of a run of symbols of this odds type (the open machine's currency and events count).
    virtual float returnMatchingValueWithType(int type, int position, int matchIndex) const;

    virtual int returnNormalSymbolRate(int position) const;
    virtual int returnScatterSymbolRate() const;
    virtual int returnBonusSymbolRate() const;
    virtual int returnWildSymbolRate() const;
    virtual int returnJackpotSymbolRate() const;
    virtual int returnMysteryboxSymbolRate() const;
    virtual int returnJokerRate() const { return m_nJokerRate; }

    virtual int returnMagicalChestAppearanceOdds() const { return param(FP_MAGICAL_CHEST_APPEARANCE_ODDS); }
    virtual int returnMagicalChestBothChestOdds() const { return param(FP_MAGICAL_CHEST_BOTH_CHEST_ODDS); }
    virtual int returnMagicalChestCoinChestOdds() const { return param(FP_MAGICAL_CHEST_COIN_CHEST_ODDS); }
    virtual int returnMagicalChestGemChestOdds() const { return param(FP_MAGICAL_CHEST_GEM_CHEST_ODDS); }
    virtual int returnMagicalChestCoinBothFactor() const { return param(FP_MAGICAL_CHEST_COIN_BOTH_FACTOR); }
    virtual int returnMagicalChestGemBothFactor() const { return param(FP_MAGICAL_CHEST_GEM_BOTH_FACTOR); }
    virtual int returnMagicalChestCoinFactor() const { return param(FP_MAGICAL_CHEST_COIN_FACTOR); }
    virtual int returnMagicalChestGemFactor() const { return param(FP_MAGICAL_CHEST_GEM_FACTOR); }
    virtual bool returnMagicalChestIsEnabled() const { return m_bMagicalChestEnabled; }

    virtual int returnMoneyTrainAppearanceOdds() const { return param(FP_MONEY_TRAIN_APPEARANCE_ODDS); }
    virtual int returnMoneyTrainBothChestOdds() const { return param(FP_MONEY_TRAIN_BOTH_CHEST_ODDS); }
    virtual int returnMoneyTrainCoinChestOdds() const { return param(FP_MONEY_TRAIN_COIN_CHEST_ODDS); }
    virtual int returnMoneyTrainGemChestOdds() const { return param(FP_MONEY_TRAIN_GEM_CHEST_ODDS); }
    virtual int returnMoneyTrainCoinBothFactor() const { return param(FP_MONEY_TRAIN_COIN_BOTH_FACTOR); }
    virtual int returnMoneyTrainGemBothFactor() const { return param(FP_MONEY_TRAIN_GEM_BOTH_FACTOR); }
    virtual int returnMoneyTrainCoinFactor() const { return param(FP_MONEY_TRAIN_COIN_FACTOR); }
    virtual int returnMoneyTrainGemFactor() const { return param(FP_MONEY_TRAIN_GEM_FACTOR); }

    virtual int returnFlyingSackProbability() const { return param(FP_FLYING_SACK_PROBABILITY); }
    virtual int returnSpinsWithoutFlyingSack() const { return param(FP_SPINS_WITHOUT_FLYING_SACK); }
    virtual int returnFlyingSackMinWin() const { return param(FP_FLYING_SACK_MIN_WIN); }
    virtual int returnFlyingSackMaxWin() const { return param(FP_FLYING_SACK_MAX_WIN); }

    virtual int returnFlyingDiamondProbability() const { return param(FP_FLYING_DIAMOND_PROBABILITY); }
    virtual int returnFlyingGemProbability() const { return param(FP_FLYING_GEM_PROBABILITY); }
    virtual int returnFlyingGemSackProbability() const { return param(FP_FLYING_GEM_SACK_PROBABILITY); }
    virtual int returnFlyingGemMultiplier() const { return param(FP_FLYING_GEM_MULTIPLIER); }
    virtual int returnFlyingGemSackMultiplier() const { return param(FP_FLYING_GEM_SACK_MULTIPLIER); }
    virtual int returnSpinsWithoutFlyingDiamond() const { return param(FP_SPINS_WITHOUT_FLYING_DIAMOND); }
    virtual int returnFlyingDiamondMinWin() const { return param(FP_FLYING_DIAMOND_MIN_WIN); }
    virtual int returnFlyingDiamondMaxWin() const { return param(FP_FLYING_DIAMOND_MAX_WIN); }

    virtual int returnGenieProbability() const { return param(FP_GENIE_PROBABILITY); }
    virtual int returnSpinsWithoutGenie() const { return param(FP_SPINS_WITHOUT_GENIE); }
    virtual int returnGenieMinWilds() const { return param(FP_GENIE_MIN_WILDS); }
    virtual int returnGenieMaxWilds() const { return param(FP_GENIE_MAX_WILDS); }

    virtual int returnBehindReelsProbability() const { return param(FP_BEHIND_REELS_PROBABILITY); }
    virtual int returnSpinsWithoutBehindReels() const { return param(FP_SPINS_WITHOUT_BEHIND_REELS); }

    virtual int returnLeprechaunProbability() const { return param(FP_LEPRECHAUN_PROBABILITY); }
    virtual int returnSpinsWithoutLeprechaun() const { return param(FP_SPINS_WITHOUT_LEPRECHAUN); }
    virtual int returnLeprechaunMinWilds() const { return param(FP_LEPRECHAUN_MIN_WILDS); }
    virtual int returnLeprechaunMaxWilds() const { return param(FP_LEPRECHAUN_MAX_WILDS); }

    virtual int returnHotMachineProbability() const { return param(FP_HOT_MACHINE_PROBABILITY); }

    virtual int returnRotatingSantaProbability() const { return param(FP_ROTATING_SANTA_PROBABILITY); }
    virtual int returnSpinsWithoutRotatingSanta() const { return param(FP_SPINS_WITHOUT_ROTATING_SANTA); }
    virtual int returnRotatingSantaMinFreeSpins() const { return param(FP_ROTATING_SANTA_MIN_FREE_SPINS); }
    virtual int returnRotatingSantaMaxFreeSpins() const { return param(FP_ROTATING_SANTA_MAX_FREE_SPINS); }

    // The double-or-nothing chance in percent: the value in force when it lies in 1..100, else the default.
    static constexpr int kDefaultCardDrawProbability = 40;
    static constexpr int kMaxCardDrawProbability = 100;
    virtual int returnCardDrawProbability() const {
        const int chance = param(FP_CARD_DRAW_PROBABILITY);
        return chance >= 1 && chance <= kMaxCardDrawProbability ? chance : kDefaultCardDrawProbability;
    }

    // Column 0..4; any other column is logged and answers 0.
    virtual int getWildColumnRatioByIndex(int column) const;
    // Index 0..7 / 0..3; 0 and logged outside.
    virtual int returnBonusValue(int index) const;
    virtual int returnMysteryValue(int index) const;
    // Sum of the 16 weights.
    virtual int returnRateTotalNum() const;

    // Back to the compiled-in state of the type, as at creation.
    virtual bool initWithOddsType(OddsType type);
    // The weights of the service's odds type; rows that take the base table copy `table` (16 values).
    virtual void loadDefaultOddsFromSymbolRatesArray(const int* table);
    virtual bool getReturnWinAllLines() const { return false; }
    // Retro machine only (0 elsewhere): pattern 0..3, reel 0..2.
    virtual double getSpecialMachineWinForPattern(int pattern) const;
    virtual int getRetroMachineOddsStopOnNoSymbolForReel(int reel) const;
    virtual int64_t returnMoneyTrainMaxCoinsReward() const { return m_lMoneyTrainMaxCoinsReward; }
    virtual void setShouldOverrideServerOdds(bool override) { m_bShouldOverrideServerOdds = override; }
    virtual bool getShouldOverrideServerOdds() const { return m_bShouldOverrideServerOdds; }
    // The odds id of a theme by the shorter rule (without the rows that only the full rule knows).
    virtual std::string updateOddsNameForConstantOddsStages(const std::string& theme) const;
    // Names the odds set from the current theme (full rule) and announces it.
    virtual void updateOddsNameForConstantOddsStages();
    // Sets the weight of each index to its value. Indices outside 0..15 and negative weights are refused
    // (logged): a weight is a share of a modulus, and the index of the "no symbol" entry stays 0.
    virtual void overrideSpecificOddsWithOddsDictionary(const std::map<int, int>& odds);

    // ---- for the server odds and the feature polls ---------------------------------------------------
    int getFeatureParam(FeatureParam which) const { return param(which); }
    void setFeatureParam(FeatureParam which, int value);
    // Puts back the defaults of the parameters that a failed odds request resets.
    void resetFeatureParamsAfterFailedRequest();
    void setMagicalChestEnabled(bool enabled) { m_bMagicalChestEnabled = enabled; }
    void setMoneyTrainMaxCoinsReward(int64_t reward) { m_lMoneyTrainMaxCoinsReward = reward; }
    void setJokerRate(int rate) { m_nJokerRate = rate; }
    int getOddsRequestLines() const { return m_nOddsRequestLines; }
    void setOddsRequestLines(int lines) { m_nOddsRequestLines = lines; }

    // ---- server odds ("getgameconstants.php"; the stage sends the request) ----------------------------
    static constexpr const char* kLoadedFromServerSuccessEvent = "SYMBOL_RATES_LOADED_FROM_SERVER_SUCCESS";
    static constexpr const char* kLoadedFromServerFailureEvent = "SYMBOL_RATES_LOADED_FROM_SERVER_FAILURE";
    // The odds reply: status other than 200 falls back to the compiled-in odds; an unreadable body changes
    // nothing. Every value that ends up a weight, a one-in-N chance or the bounds of a draw is checked
    // here: a bad one keeps the value in force (logged), so no zero or negative modulus and no empty range
    // ever reaches a draw.
    virtual void responseTryLoadingOddsFromServer(int status, const std::string& body);
    // The compiled-in odds after a failed request (by the lines of the last request).
    virtual void loadOddsAfterFailedRequest();
    // The fields of the odds request: the balance, the sum of total bets ("score"), the bet ("%.1f" of the bet
    // as a float), the lines, the device, the spins since launch, the theme, the currency word ("coins" or
    // "gems"), the odds id and the constant-reels flag.
    std::map<std::string, std::string> oddsRequestFields(double bet, const std::string& currency, int lines) const;
    // The same on the common fields of every request (AppSettings::getDefaultServerParams) built by the caller:
    // a stage's poll sends three requests, which share one build of them.
    std::map<std::string, std::string> oddsRequestFields(std::map<std::string, std::string> common, double bet,
                                                         const std::string& currency, int lines) const;
    // The odds request of a machine that is no reel stage (the grid machines): sent from here, its reply read
    // here (under a notification of this service's own, so it reaches no other machine); a gem bet asks for
    // "gems", any other currency "coins".
    virtual void tryLoadingOddsFromServer(double bet, int currency, int lines);
    ~SymbolRatesService() override;

    // ---- feature parameter polls (replies come back to the service) --------------------------------------
    virtual void pollServerForBehindReelsParams();
    virtual void pollServerForCardDrawProbability();
    virtual void pollServerForMagicalChestParams();
    // The two polls on common fields the caller built for its own request of the same moment.
    void pollServerForCardDrawProbability(std::map<std::string, std::string> common);
    void pollServerForMagicalChestParams(std::map<std::string, std::string> common);
    virtual void responsePollServerForBehindReelsParams(qx::Ref* reply);
    virtual void responsePollServerForCardDrawProbability(qx::Ref* reply);
    virtual void responsePollServerForMagicalChestParams(qx::Ref* reply);

protected:
    SymbolRatesService() = default;

    // The steps of the odds reply, each taking its part of the reply or keeping the values in force (logged).
    // The guaranteed-wild machine's ratios come first: false when the reply has none or they are refused, and
    // the rest of the reply is then left unread.
    bool takeWildColumnRatios(const rapidjson::Value& reply);
    void takeSymbolWeights(const rapidjson::Value& reply);
    // A reply without the retro machine's stops on no symbol sets the retro table's (any other machine: never).
    void takeRetroReelStops(const rapidjson::Value& reply);
    void takeSurprises(const rapidjson::Value& reply);
    void logSurprise(const std::string& key) const;
    void takeCardDrawChance(const rapidjson::Value& reply);

    int param(FeatureParam which) const {
        return (which >= 0 && which < FEATURE_PARAM_COUNT) ? m_nFeatureParams[which] : 0;
    }

    std::string m_sOddsID;
    OddsType m_eOddsType = ODDS_TYPE_DEFAULT;
    int m_nSymbolRates[SYMBOL_RATE_COUNT] = {};
    int m_nWildColumnRatios[SymbolRatesTable::kWildColumns] = {};
    int m_nRetroReelStopOnNoSymbol[SymbolRatesTable::kRetroReels] = {};
    int m_nFeatureParams[FEATURE_PARAM_COUNT] = {};
    bool m_bMagicalChestEnabled = false;
    int64_t m_lMoneyTrainMaxCoinsReward = 0;
    int m_nJokerRate = 0;
    bool m_bShouldOverrideServerOdds = false;
    int m_nOddsRequestLines = 0;
};
