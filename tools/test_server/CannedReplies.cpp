#include "CannedReplies.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace testserver {

namespace {

using nlohmann::json;

// The lottery call's odds: a call one spin in that many, for a prize of 500 to 1,500 times the bet.
json lotteryOdds(int spinsToWin) {
    return {{"spinsToWin", spinsToWin},
            {"prizeMinValue", 500},
            {"prizeMaxValue", 1500},
            {"prizeMaxPossibleCoins", 1000000000}};
}

// The built-in catalogue's product ids, as the store knows them.
std::string product(const std::string& pack) {
    return "com.kestrova.quorvex." + pack;
}

// A daily sale with no pictures and no promo popup: the packs change, nothing is downloaded or shown.
json saleCatalogue(const std::string& saleId) {
    return {
        {"issale", true},
        {"should_display_sale_promo", false},
        {"isSalePromoOpensGemStore", false},
        {"saleid", saleId},
        {"defaultpack", "coinpack3"},
        {"coinpacks",
         {{{"coinpack", product("coinpack1")}, {"coins", 30000}, {"freecoins", 0}},
          {{"coinpack", product("coinpack2")}, {"coins", 80000}, {"freecoins", 8000}},
          {{"coinpack", product("coinpack3")}, {"coins", 180000}, {"freecoins", 27000}},
          {{"coinpack", product("coinpack4")}, {"coins", 500000}, {"freecoins", 100000}},
          {{"coinpack", product("coinpack5")}, {"coins", 1200000}, {"freecoins", 300000}}}},
        {"gempacks",
         {{{"gempack", product("gempack1")}, {"gems", 20}},
          {{"gempack", product("gempack2")}, {"gems", 60}},
          {{"gempack", product("gempack3")}, {"gems", 150}}}},
    };
}

// The coin store's catalogue: the daily sale and three black-diamond packs, the big one first (the store shows
// it in the middle). A black-diamond pack names the coin pack whose store product it is sold as.
json coinStoreCatalogue() {
    json catalogue = saleCatalogue("test-daily-sale");
    catalogue["blackdiamondpacks"] = {{{"blackdiamondpack", "coinpack3"}, {"blackdiamonds", 1200}},
                                      {{"blackdiamondpack", "coinpack4"}, {"blackdiamonds", 300}},
                                      {{"blackdiamondpack", "coinpack5"}, {"blackdiamonds", 40}}};
    return catalogue;
}

json noGift() {
    return {{"isgift", false}, {"status", "no_gift"}};
}

json ok() {
    return {{"status", "success"}};
}

// The rotating wheel's table as the game has it built in: 30 segments of kinds 0 to 2.
json rotatingWheelRates() {
    static const double kSegments[30][3] = {{1, 70, 1},     {0, 1800, 0.1}, {2, 200, 1},     {0, 5, 20},  {1, 20, 2},
                                            {2, 10, 2},     {0, 800, 1},    {1, 5, 3},       {2, 3, 3},   {1, 70, 1},
                                            {2, 10, 2},     {0, 600, 2},    {1, 1, 5},       {2, 3, 3},   {1, 20, 2},
                                            {0, 15, 10},    {2, 200, 1},    {0, 1600, 0.15}, {1, 70, 1},  {2, 3, 3},
                                            {0, 1400, 0.2}, {1, 5, 3},      {0, 1200, 0.25}, {2, 200, 1}, {0, 50, 3},
                                            {1, 2, 4},      {2, 10, 2},     {0, 1000, 0.3},  {1, 2, 4},   {2, 10, 2}};
    json prizes = json::array();
    for (const auto& segment : kSegments) {
        prizes.push_back({{"prize_type", static_cast<int>(segment[0])},
                          {"rate", static_cast<int>(segment[1])},
                          {"value", segment[2]}});
    }
    return {{"prizes_odds_array", prizes},
            {"inner_wheel_multipliers", {{"currency", 5.0}, {"freespins", 1.0}, {"bonus", 1.0}}}};
}

}  // namespace

const std::vector<CannedReply>& cannedReplies() {
    static const std::vector<CannedReply> replies = [] {
        const std::vector<std::pair<std::string, json>> table = {
            // The launch gates: not locked, nothing to restore, the app keeps running.
            {"getvelloragamelocked.php", {{"is_game_locked", false}, {"message_to_display", ""}}},
            {"getplayerinfo.php",
             {{"should_override_player_info", false},
              {"user_did_restore_cheat", false},
              {"balance", -999},
              {"gems", -999},
              {"black_diamonds", -999},
              {"level", -999}}},
            {"shouldkillapp.php",
             {{"should_kill_app", false},
              {"offline_enforcement", false},
              {"should_display_btn", false},
              {"should_redirect_to_app_store", false},
              {"should_redirect_to_contact_us_page", false},
              {"message", ""},
              {"btn_text", ""}}},
            // The loading scene's social-network question: no login splash, no gift.
            {"facebookloginservice.php",
             {{"display_facebook_login", false}, {"user_connected_in_the_past", false}, {"prize", 0}}},
            // An empty list is the server's "nothing to restore".
            {"restoreuserdata.php", json::array()},
            {"getupdateavailable.php", {{"isupdateavailable", false}, {"message", ""}, {"title", ""}, {"url", ""}}},
            {"getsmartlogginginformation.php",
             {{"is_smart_logging_enabled", false}, {"is_tracking_enabled", false}, {"log_pool_size", 50}}},
            // Gifts and offers: none waiting.
            {"specialgift.php", noGift()},
            {"deeplinkgift.php", noGift()},
            {"getadminfreespins.php", json::array()},
            {"getgiftinstoredata.php", {{"is_enabled", false}}},
            {"getdynamicnomorecoins.php", {{"saleid", ""}, {"coinpacks", json::array()}, {"dynamic_text", false}}},
            // No interstitials; rewarded videos for free coins, five in a row an hour.
            {"shoulddisplayads.php",
             {{"shoulddispads", false},
              {"shoulddispvideoads",
               {{"shouldDisplayVideoAds", true},
                {"maxConsecutiveViews", 5},
                {"delayInSecondsBetweenMaxConsecutiveViews", 3600},
                {"freeCoinsPerVideo", 500},
                {"consecutiveAdsIncrement", 250}}}}},
            // The ad networks to try per location, first first.
            {"getadnetworkspriority.php",
             {{"AppBecameActive", json::array({"Chartboost", "FacebookAudience"})},
              {"UserLevelUp", json::array({"FacebookAudience", "Chartboost"})},
              {"WatchVideoForFreeCoinsFromLobby", json::array({"Chartboost", "FacebookAudience"})},
              {"WatchVideoForFreeCoinsFromPromo", json::array({"Chartboost", "FacebookAudience"})},
              {"InteractiveWatchVideoForFreeCoinsFromPromo", json::array({"Chartboost", "FacebookAudience"})}}},
            {"getbundlebooststatus.php", {{"active_bundle_boosts", json::array()}}},
            {"reportbundleboostactivated.php", ok()},
            // No rotating event today (an offers day has the leprechaun).
            {"getrotatingeventsbythemetags.php", {{"events", json::array()}}},
            // The inbox: every message may still be claimed, reports are taken, no machine is opened.
            {"verifyinboxmessage.php", {{"status", true}}},
            {"reportinboxmessageaction.php", {{"result", "ok"}}},
            {"getactivetimedmessages.php", {{"messages", json::array()}}},
            {"getspecialtimedevents.php", {{"active_events", json::array()}}},
            // The stores' catalogues.
            {"getcoinstore.php", coinStoreCatalogue()},
            {"getvipcoinstore.php", saleCatalogue("test-vip-sale")},
            // The lobby's polls.
            {"getminimumbetdata.php", {{"is_enabled", false}}},
            {"servermachines/getopenmachines.php", {{"openMachines", json::array()}}},
            {"servermachines/getlockedmachines.php", {{"lockedMachines", json::array()}}},
            {"getstagesforlobby.php", json::object()},
            {"getbonuseslockedstate.php", {{"bonus_list", json::array()}}},
            {"getfakefriendsparams.php", {{"enable_fake_friends", false}, {"override_position_from_server", false}}},
            {"getcollectionupdate.php", {{"status", "success"}, {"collections", json::object()}}},
            {"getcollectinfo.php", {{"isturbo", false}}},
            // No new banner for the lobby's machines (--banners serves them), no offer for any placement (an
            // offers day answers by placement); the player is no VIP player.
            {"getbannerupdates.php", {{"updates", json::object()}}},
            {"getpromobyplacement.php", json::object()},
            {"getvipstatus.php", {{"isvip", false}}},
            {"getisvipunlocked.php", {{"isvipunlocked", false}}},
            // No friends of the social network on the adventure maps.
            {"facebook/getfacebookfriendstopchallenges.php", {{"facebookfriends", json::array()}}},
            // Two friends a Christmas gift can go to, one of them playing (desktop players have no real friends).
            {"facebook/getgiftablefacebookfriends.php",
             {{"facebookfriends", json::array({{{"id", "1001"},
                                                {"first_name", "Holly"},
                                                {"last_name", "Winters"},
                                                {"installed", true},
                                                {"picture", ""}},
                                               {{"id", "1002"},
                                                {"first_name", "Nick"},
                                                {"last_name", "Frost"},
                                                {"installed", false},
                                                {"picture", ""}}})}}},
            // The adventure mode: its built-in reward values and no changes, nothing from support, every
            // progress upload taken.
            {"adventuremode/getadventuremodeodds.php",
             {{"rewardValues",
               {{"adventureModeBaseValue", 500},
                {"adventureModeBronzePercent", 0.2},
                {"adventureModeSilverPercent", 0.3},
                {"adventureModeGoldPercent", 0.5}}},
              {"challengeUpdates", json::object()}}},
            {"adventuremode/getadventuremodesupport.php", {{"status", "success"}, {"challenges", json::array()}}},
            {"adventuremode/updatesyncchallenges.php", ok()},
            // The super-card albums as the package has them.
            {"getsupercardsupdates.php", {{"super_cards_album_updates", "{}"}}},
            // Every VIP registration by e-mail is taken.
            {"viplounge/registervipemail.php", ok()},
            {"getfeaturedthemes.php", json::object()},
            {"getispayinguser.php", {{"ispayinguser", false}}},
            {"getonesignalusersegment.php", {{"segment", "new_player"}, {"ltv", "0"}}},
            {"getsyncinformation.php", {{"sync", false}}},
            {"setlastsync.php", ok()},
            // Every purchase report is taken as a valid purchase.
            {"reportpurchase.php", {{"status", "validpurchase"}}},
            // A machine's polls: its own odds and speed, the extra features off.
            {"getgameconstants.php", {{"should_override_server_odds", true}}},
            {"getspinspeedsettings.php", json::object()},
            {"getexperiencefactor.php", {{"isenabled", false}}},
            {"getcarddrawodds.php", {{"carddraw", false}}},
            {"getbehindreelsparams.php", json::object()},
            {"getmagicalchestparams.php", {{"is_enabled", false}}},
            {"getflyinggemmachines.php",
             {{"flying_gem_machine_list", json::array()}, {"flying_gem_sack_machine_list", json::array()}}},
            {"spin/getspinresultspollfrequencies.php", {{"enabled", false}}},
            {"shuffle/getshuffleodds.php", {{"shuffleodds", 5}}},
            {"firefighter/getfirefighterdifficultyandwins.php",
             {{"wins", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
              {"difficulty", {200, 240, 288, 348, 420, 450, 450, 450, 450, 450, 450}}}},
            // The World Cup machine's level wins and difficulty, and the Valentine collection's odds: the
            // compiled-in ones.
            {"worldcup/getworldcupdifficultyandwins.php",
             {{"wins", {1000, 1100, 1200, 1400, 1600, 1800, 2000, 2500, 5000, 10000, 100}},
              {"difficulty", {200, 240, 288, 348, 420, 504, 608, 732, 880, 1056, 880}}}},
            {"valentine/getvalentineoddsandwinfactor.php",
             {{"winFactor", 10000},
              {"oddsDictionary",
               {{"valentineCollectionItem01", 40},
                {"valentineCollectionItem02", 50},
                {"valentineCollectionItem03", 100},
                {"valentineCollectionItem04", 100},
                {"valentineCollectionItem05", 150},
                {"valentineCollectionItem06", 200},
                {"valentineCollectionItem07", 200},
                {"valentineCollectionItem08", 200},
                {"valentineCollectionItem09", 200},
                {"valentineCollectionItem10", 100}}}}},
            // The match-any machine's odds: the compiled-in ones.
            {"MatchAnyMachine/getmachineodds.php",
             {{"non_win_drop_rate", 52},
              {"should_generate_wilds", true},
              {"wild_drop_rate", 10},
              {"wild_amount_drop_odds", {40, 25, 15, 10, 7, 3}},
              {"odds_id", "MATCH_ANY_6X6"}}},
            // Video poker's odds: the compiled-in ones.
            {"getvideopokerodds.php", {{"loseHandProbability", 8}, {"loseDoubleProbability", 4}}},
            // The haunted house's odds: the compiled-in ones.
            {"haunted/gethauntedodds.php",
             {{"data",
               {{"odds", {0, 20, 10, 0, 40}},
                {"minProbabilityForGhost", {20, 20, 20, 20, 20, 50}},
                {"maxProbabilityForGhost", {70, 70, 70, 70, 70, 200}},
                {"maxBalanceGhostWin", 6},
                {"minBalanceGhostWin", 4}}}}},
            // The Christmas workshop: one spin per station after the first, so a session sees a gift soon.
            {"christmas/getchristmasworkshopodds.php",
             {{"data",
               {{"spinsperstage", {0, 1, 1, 1, 1, 1, 1}}, {"giftwinpercent", "0.05"}, {"giftsavepercent", 0.01}}}}},
            {"getpurchasebarprogress.php", {{"progress", 45}, {"isEnable", true}}},
            {"getCollectSymbolWithMultipleVisualStatesSideExperienceRates.php",
             {{"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor", 0.13}}},
            // The lottery call on every spin: it rings only where its package has been downloaded.
            {"getlotteryloriprizesandodds.php", lotteryOdds(1)},
            // The rotating wheel of "spin_of_fortune": its built-in table.
            {"getrotatingwheelsideexperiencerates.php", rotatingWheelRates()},
            // The migrating tall wilds of "luxurious_ladies": a tall wild on every other spin, always in the
            // window (on every spin the free spins they win would never end).
            {"getmigratingtallwildsideexperiencerates.php",
             {{"odds_for_tall_wild_appearance", 2}, {"odds_for_tall_wild_appearance_on_result_set", 1}}},
            // The central sticky wild of "underwater_mystery": its built-in numbers.
            {"getunderwatermysteryrates.php",
             {{"multi_step_sticky_wild_side_experience_lines_required_for_state_two", 100},
              {"multi_step_sticky_wild_side_experience_lines_required_for_state_three", 300},
              {"multi_step_sticky_wild_side_experience_spins_in_third_state", 3},
              {"multi_step_sticky_wild_side_experience_state_two_line_win_factor", 0.125},
              {"multi_step_sticky_wild_side_experience_state_three_line_win_factor", 0.125}}},
            // The brick game of "dxball": the game's own points, clock and prize factor.
            {"getdxballsideexperiencerates.php",
             {{"dxball_side_experience_block_hit_points", 1},
              {"dxball_side_experience_finish_all_blocks_points", 20},
              {"dxball_side_experience_game_limit_seconds", 45},
              {"dxball_side_experience_game_prize_factor", 0.15}}},
            // The bomb experience of "casino_match": its built-in factor, written as a floating-point number.
            {"getbombprizefactor.php", {{"bomb_price_factor", 3.0}}},
            // The three hunts out of season: switched off, no items; a collection report taken.
            {"geteastereggsdata.php",
             {{"is_enabled", false}, {"easter_eggs_schedule_id", ""}, {"eggs", json::array()}}},
            {"gethalloweenpumpkinsdata.php",
             {{"is_enabled", false}, {"halloween_pumpkins_schedule_id", ""}, {"pumpkins", json::array()}}},
            {"getworldcupballsdata.php",
             {{"is_enabled", false}, {"worldcup_balls_schedule_id", ""}, {"balls", json::array()}}},
            {"reporteastereggcollected.php", json::object()},
            {"reporthalloweenpumpkincollected.php", json::object()},
            {"reportworldcupballcollected.php", json::object()},
            // Reports and analytics: taken.
            {"reportappstart.php", ok()},
            {"reportlastspinresult.php", ok()},
            {"reportgeneralevent.php", ok()},
            {"reportquorvexevent.php", ok()},
            {"reportgiftinstorecollection.php", ok()},
            {"storelogtrackinglog.php", ok()},
        };
        std::vector<CannedReply> out;
        out.reserve(table.size());
        for (const auto& row : table) out.push_back({row.first, row.second.dump()});
        return out;
    }();
    return replies;
}

const std::vector<CannedReply>& vipDeviceReplies() {
    static const std::vector<CannedReply> replies = [] {
        json itemRates = json::array();
        itemRates.push_back(1);
        for (int i = 1; i < 30; ++i) itemRates.push_back(2147483647);
        // Each puzzle's first piece on every spin, the other nine never.
        json pieceRates = json::array();
        pieceRates.push_back(1);
        for (int i = 1; i < 10; ++i) pieceRates.push_back(2147483647);
        const std::vector<std::pair<std::string, json>> table = {
            // Every member a text, as the server writes them.
            {"getadminfreespins.php", json::array({{{"message", "10 VIP free spins on us!"},
                                                    {"themetags", kVipMachine},
                                                    {"free_spins", "10"},
                                                    {"bet", "500"},
                                                    {"is_vip", "1"}}})},
            {"getvipcollectionrates.php", {{"vip_collection_required_spins_per_item_array", itemRates}}},
            // The suits one spin in four each, and a completed set always pays coins.
            {"getvipsuitsoddsandwinfactor.php",
             {{"winFactor", "20"},
              {"suitOddsDictionary",
               {{"VIPSuitsHeart", "4"}, {"VIPSuitsSpade", "4"}, {"VIPSuitsDiamond", "4"}, {"VIPSuitsClub", "4"}}},
              {"prizeOddsDictionary",
               {{"VIPSuitsPrizeFreeCoins", "1"},
                {"VIPSuitsPrizeFreeSpins", "0"},
                {"VIPSuitsPrizeBonus", "0"},
                {"VIPSuitsPrizeMysteryBox", "0"}}}}},
            {"getvipstatus.php", {{"isvip", true}}},
            {"getpuzzlerates.php",
             {{"puzzle_vellora_rate_array", pieceRates},
              {"puzzle_lady_bug_rate_array", pieceRates},
              {"puzzle_texas_drill_rate_array", pieceRates},
              {"total_bet_factor_for_completion_prize", 0.1}}},
            {"getsupercardsrates.php",
             {{"super_cards_pack_appearance_odds", 3},
              {"super_cards_minimum_total_bet_for_eligibility", 1},
              {"super_cards_album_completion_prize", 1000000},
              {"super_cards_odds_for_epic_card", 40}}},
        };
        std::vector<CannedReply> out;
        out.reserve(table.size());
        for (const auto& row : table) out.push_back({row.first, row.second.dump()});
        return out;
    }();
    return replies;
}

const std::vector<CannedReply>& christmas2018Replies() {
    static const std::vector<CannedReply> replies = [] {
        auto gift = [](int type, const char* rewardType, double value, bool claimed) {
            return json{{"type", type}, {"reward_type", rewardType}, {"reward_value", value}, {"is_claimed", claimed}};
        };
        const json poll = {
            {"is_enabled", true},
            {"is_snow_in_lobby_enabled", true},
            {"is_flying_santa_enabled", true},
            {"christmas_tree_gifts_feature",
             {{"is_enabled", true},
              {"christmas_tree_gifts_schedule_id", "xmas-2018-1"},
              {"gifts",
               {gift(1, "coins", 2500.9, false), gift(5, "gems", 30, false), gift(10, "black_diamonds", 3, false),
                gift(3, "coins", 500, true), gift(7, "coins", 1000, false)}}}}};
        return std::vector<CannedReply>{{"getchristmascenterdata.php", poll.dump()},
                                        {"reportchristmascenteritemcollected.php", json::object().dump()}};
    }();
    return replies;
}

const std::vector<CannedReply>& easter2018Replies() {
    static const std::vector<CannedReply> replies = [] {
        const json egg = {{"placement", "lobby"}, {"type", 1},          {"direction", "left"}, {"reward_type", "coins"},
                          {"reward_value", 5000}, {"is_claimed", false}};
        const json poll = {{"is_enabled", true}, {"easter_eggs_schedule_id", "easter-2018-1"}, {"eggs", {egg}}};
        return std::vector<CannedReply>{{"geteastereggsdata.php", poll.dump()},
                                        {"reporteastereggcollected.php", json::object().dump()}};
    }();
    return replies;
}

const std::vector<CannedReply>& machineFeatureReplies() {
    static const std::vector<CannedReply> replies = [] {
        const json train = {{"odds_for_appearance", 1}, {"coin_factor", 40},    {"gem_factor", 2},
                            {"coin_both_factor", 20},   {"gem_both_factor", 1}, {"coins_chest_odds", 1},
                            {"gem_chest_odds", 0},      {"both_chest_odds", 1}};
        const json behindReels = {{"behindreelsappereance", {{"prob", 1}, {"minbetween", 5}}},
                                  {"behindreelsexperiencearray", {{"moneytrain", train}}}};
        const json chest = {{"is_enabled", true},    {"odds_for_appearance", 1}, {"coin_factor", 40},
                            {"gem_factor", 2},       {"coin_both_factor", 20},   {"gem_both_factor", 1},
                            {"coins_chest_odds", 0}, {"gem_chest_odds", 0},      {"both_chest_odds", 1}};
        return std::vector<CannedReply>{{"getbehindreelsparams.php", behindReels.dump()},
                                        {"getmagicalchestparams.php", chest.dump()}};
    }();
    return replies;
}

const std::vector<CannedReply>& flyingSackReplies() {
    static const std::vector<CannedReply> replies = [] {
        const json constants = {{"should_override_server_odds", false},
                                {"flyingsack",
                                 {{"prob", 1},
                                  {"minbetween", 1},
                                  {"minwintotalbetdependant", 2},
                                  {"maxwintotalbetdependant", 8},
                                  {"gemprob", 0}}}};
        return std::vector<CannedReply>{{"getgameconstants.php", constants.dump()}};
    }();
    return replies;
}

const std::vector<CannedReply>& flyingDiamondReplies() {
    static const std::vector<CannedReply> replies = [] {
        const json constants = {
            {"should_override_server_odds", false},
            {"flyingdiamond", {{"prob", 1}, {"minbetween", 1}, {"minwin", 2}, {"maxwin", 8}, {"gemprob", 0}}}};
        return std::vector<CannedReply>{{"getgameconstants.php", constants.dump()}};
    }();
    return replies;
}

const std::vector<CannedReply>& rareLotteryReplies() {
    static const std::vector<CannedReply> replies = {{"getlotteryloriprizesandodds.php", lotteryOdds(25).dump()}};
    return replies;
}

const std::vector<CannedReply>& frequentFeatureReplies() {
    static const std::vector<CannedReply> replies = [] {
        // The re-spin machines' stacks, reel by reel: a stack on every reel, in the window one spin in two (the
        // first reel one in three, at least three high there, so that it covers the three rows that start a run),
        // of the big symbols 1 and 2 or, one stack in five, of wilds.
        json onReel = json::object();
        json inResult = json::object();
        json lengths = json::object();
        for (int reel = 1; reel <= 5; ++reel) {
            const std::string n = std::to_string(reel);
            onReel["add_stack_on_reel_" + n + "_odds"] = 1;
            inResult["add_stack_on_result_for_reel_" + n] = reel == 1 ? 3 : 2;
            lengths["stack_min_length_reel_" + n] = reel == 1 ? 3 : 2;
            lengths["stack_max_length_reel_" + n] = 6;
        }
        const std::vector<std::pair<std::string, json>> table = {
            // Levels five times as fast, the most the game takes.
            {"getexperiencefactor.php", {{"isenabled", true}, {"experiencefactor", 5}}},
            {"getrespinodds.php",
             {{"stacked_symbol_odds_array", {{"symbol_1", 40}, {"symbol_2", 40}, {"symbol_wild", 20}}},
              {"stack_appear_on_reel_odds_array", onReel},
              {"stack_appear_in_result_symbols_odds_array", inResult},
              {"stack_min_max_length_array", lengths}}},
            // The money train on one losing spin in six, ten spins apart; the chest on one spin in three (still
            // once a visit); both pay as the machine's own factors say.
            {"getbehindreelsparams.php", {{"behindreelsappereance", {{"prob", 6}, {"minbetween", 10}}}}},
            {"getmagicalchestparams.php", {{"is_enabled", true}, {"odds_for_appearance", 3}}},
            // The gamble's guess right half the time (the game's own chance is 40 in 100).
            {"getcarddrawodds.php", {{"carddraw", true}, {"behindreels", {{"prob", 50}}}}},
            // Half as many drops without a win on the match-any machines (25 in 100), wilds on every other
            // winning drop, and more of them at a time.
            {"MatchAnyMachine/getmachineodds.php",
             {{"non_win_drop_rate", 25},
              {"should_generate_wilds", true},
              {"wild_drop_rate", 2},
              {"wild_amount_drop_odds", {10, 15, 20, 25, 20, 10}},
              {"odds_id", "MATCH_ANY_6X6"}}},
            // A ghost every three to five spins (four to eight on a full lantern), the bonus ghost twice as likely
            // as the sack's or the balance's.
            {"haunted/gethauntedodds.php",
             {{"data",
               {{"odds", {0, 20, 40, 0, 20}},
                {"minProbabilityForGhost", {3, 3, 3, 3, 3, 4}},
                {"maxProbabilityForGhost", {5, 5, 5, 5, 5, 8}},
                {"maxBalanceGhostWin", 6},
                {"minBalanceGhostWin", 4}}}}},
        };
        std::vector<CannedReply> out;
        out.reserve(table.size());
        for (const auto& row : table) out.push_back({row.first, row.second.dump()});
        return out;
    }();
    return replies;
}

std::string frequentOddsReply(const std::string& theme) {
    // The retro-style machines draw from their six symbols alone: the weights of the others would all fall to
    // their last symbol.
    if (theme == "red_yellow_blue") return json{{"should_override_server_odds", true}}.dump();
    // Elements 0-9 weigh the normal symbols by their place in a machine's table (8 and 9 stay out, as in the
    // game's base table: most machines have eight), 10-19 are not read, 20-24 weigh the scatter, bonus,
    // jackpot, mystery box and wild: 198 of 606, about a third; the scatter a little less than the others, so
    // that free spins come often but a run of them seldom wins another (a retrigger in about one run of three),
    // and a run ends within a minute or two. The guaranteed-wild machines read the reply only with their
    // wild column ratios, here the game's own.
    json probabilities = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0};
    for (int i = 10; i < 20; ++i) probabilities.push_back(0);
    for (int weight : {30, 36, 48, 36, 48}) probabilities.push_back(weight);
    return json{{"should_override_server_odds", false},
                {"probabilities", probabilities},
                {"guaranteedWilds", {0, 4, 7, 10, 0}},
                {"odds_id", "QX-FREQUENT-FEATURES"}}
        .dump();
}

const std::vector<CannedReply>& offerReplies() {
    static const std::vector<CannedReply> replies = [] {
        const std::vector<std::pair<std::string, json>> table = {
            // Amounts as the server writes them: a number, and strings of digits.
            {"specialgift.php",
             {{"isgift", true},
              {"status", "success"},
              {"coinsgift", 25000},
              {"gemsgift", "15"},
              {"blackdiamondsgift", "40"},
              {"gifttext", "A gift from the Quorvex team: enjoy!"}}},
            // Today's events: the leprechaun on retro.
            {"getrotatingeventsbythemetags.php",
             {{"leprechaundata", {{"isactive", true}, {"chosenthemeindex", "retro"}}}}},
            // Ten free spins on retro at a bet of its coin table; every member a text, as the server
            // writes them.
            {"getadminfreespins.php", json::array({{{"message", "10 free spins on us!"},
                                                    {"themetags", "retro"},
                                                    {"free_spins", "10"},
                                                    {"bet", "500"},
                                                    {"is_vip", "0"}}})},
            {"registeremail.php", ok()},
            // An hourly collect boost bought earlier: twice the collect for the next two hours.
            {"getbundlebooststatus.php",
             {{"active_bundle_boosts", json::array({{{"boost_type", "hourly_collect"},
                                                     {"promoid", "test-hourly-boost"},
                                                     {"multiplier", 2},
                                                     {"duration", 2},
                                                     {"remaining", 7200}}})}}},
            // A gift of 5 gems waits in the gem store.
            {"getgiftinstoredata.php", {{"gift_currency", "gems"}, {"gift_currency_amount", 5}}},
            // The inbox's open-machine message opens retro.
            {"getactivetimedmessages.php", {{"messages", json::array({{{"machine", "retro"}}})}}},
        };
        std::vector<CannedReply> out;
        out.reserve(table.size());
        for (const auto& row : table) out.push_back({row.first, row.second.dump()});
        return out;
    }();
    return replies;
}

namespace {

// One timed message of the inbox, every member a text as the server writes them; a day to claim it.
json inboxMessage(const std::string& inboxId, const std::string& type, const std::string& text, const std::string& cta,
                  const std::string& picture) {
    return {{"inbox_id", inboxId},  {"promoid", "test-inbox-" + inboxId},
            {"promo_type", type},   {"message", text},
            {"cta", cta},           {"image_url", picture},
            {"show_timer", "1"},    {"message_duration", "86400"},
            {"coins", ""},          {"gems", ""},
            {"black_diamonds", ""}, {"machinetag", ""},
            {"coinpack", ""}};
}

// One message of each kind: a gift of coins and gems, the coin store's third pack, a sneak peek of casino, retro
// opened, and a message with nothing to claim.
json inboxMessages(const std::string& pictureBase) {
    json gift = inboxMessage("gift", "GIFT", "<#FFD700>25,000</color> coins and 5 gems<@>Collect now!", "Collect",
                             pictureBase + kInboxGiftPicture);
    gift["coins"] = "25000";
    gift["gems"] = "5";
    json pack = inboxMessage("pack", "SINGLE", "<b>180,000</b> coins for the price of a pack", "Buy",
                             pictureBase + kInboxPackPicture);
    pack["coins"] = "180000";
    pack["coinpack"] = "coinpack3";
    json peek = inboxMessage("peek", "SNEAK_PEEK", "Take a <b>sneak peek</b> at Casino", "Play",
                             pictureBase + kInboxSneakPeekPicture);
    peek["machinetag"] = "casino";
    json open = inboxMessage("open", "OPEN_MACHINE", "Retro is <b>open</b> for you", "Open",
                             pictureBase + kInboxOpenMachinePicture);
    open["machinetag"] = "retro";
    json news = inboxMessage("news", "INFO", "Hello <b>World</b>", "OK", pictureBase + kInboxNewsPicture);
    return {{"inboxpromos", {gift, pack, peek, open, news}}};
}

}  // namespace

namespace {

// A scratch card of 50000 coins within an hour of the pack's purchase.
json scratchCardBoost() {
    return {
        {"boost_type", "scratch_card"}, {"currency", "coins"}, {"prize", 50000}, {"duration", 1}, {"multiplier", 1}};
}

}  // namespace

std::string promotionsForPlacement(const std::string& placement, const std::string& pictureBase, bool bundleBoost) {
    if (placement == "theme_selection_screen") {
        return json{{"emailpromos",
                     {{{"coinpack", "coinpack2"},
                       {"promoid", "test-email-offer"},
                       {"image", pictureBase + kOfferPicture},
                       {"coins", 20000},
                       {"gems", 10},
                       {"black_diamonds", 0},
                       {"old_border", true}}}}}
            .dump();
    }
    // A pack of the store's catalogue, sold at its catalogue price with the offer's own amount.
    if (placement == "collected_hourly_bonus") {
        json offer = json{{"singlepackpromos",
                           {{{"coinpack", "coinpack3"},
                             {"promoid", "test-single-pack-sale"},
                             {"image", pictureBase + kSinglePackPicture},
                             {"coins", 180000},
                             {"gems", 0},
                             {"black_diamonds", 0},
                             {"old_border", false},
                             {"dynamic_text", true},
                             {"timed", true},
                             {"timer_duration", 3600},
                             {"timer_post_duration", 0}}}}};
        if (bundleBoost) offer["singlepackpromos"][0]["boost_parameters"] = scratchCardBoost();
        return offer.dump();
    }
    if (placement == "entered_machine") {
        json offer = json{{"vipslidingpromos",
                           {{{"coinpack", "coinpack4"},
                             {"image", pictureBase + kVipTabPicture},
                             {"promoid", "test-vip-tab"},
                             {"coins", 400000},
                             {"gems", 20},
                             {"black_diamonds", 0},
                             {"animate_slider", true},
                             {"dynamic_text", true},
                             {"timed", true},
                             {"timer_duration", 1800},
                             {"timer_post_duration", 0}}}}};
        if (bundleBoost) offer["vipslidingpromos"][0]["boost_parameters"] = scratchCardBoost();
        return offer.dump();
    }
    if (placement == "inbox") return inboxMessages(pictureBase).dump();
    // A scratch-off card offer (its pictures come with the "scratch_off_card" feature package).
    if (placement == "pressed_on_locked_machine") {
        return json{{"scratchoffcardpromos",
                     {{{"promoid", "test-scratch-off-card"},
                       {"coin_pack_id", "coinpack2"},
                       {"jackpot_symbol_odds_rate", 3},
                       {"jackpot_multiplier_min", 2},
                       {"jackpot_multiplier_max", 5},
                       {"is_prize_gems", false},
                       {"base_prize_min", 10000},
                       {"base_prize_max", 50000},
                       {"award_5th_card_prize_coins", 250000},
                       {"award_5th_card_prize_gems", 10}}}}}
            .dump();
    }
    return json::object().dump();
}

namespace {

void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    appendBigEndian(out, static_cast<uint32_t>(
                             crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A field of one colour in a frame of another, as a PNG of RGB rows (filter byte 0, none).
std::string framedPicture(uint32_t width, uint32_t height, const unsigned char (&frameRgb)[3],
                          const unsigned char (&fieldRgb)[3]) {
    constexpr uint32_t kBorder = 12;
    std::string raw;
    raw.reserve((width * 3 + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back('\0');
        for (uint32_t x = 0; x < width; ++x) {
            const bool frame = x < kBorder || y < kBorder || x >= width - kBorder || y >= height - kBorder;
            raw.append(reinterpret_cast<const char*>(frame ? frameRgb : fieldRgb), 3);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", std::string());
    return png;
}

}  // namespace

std::string offerPictureBytes() {
    // A gold frame around a teal field.
    static const std::string bytes = framedPicture(520, 340, {232, 184, 40}, {24, 128, 136});
    return bytes;
}

const std::vector<ServedPicture>& offerPictures() {
    static const std::vector<ServedPicture> pictures = {
        {kOfferPicture, offerPictureBytes()},
        {kSinglePackPicture, framedPicture(620, 400, {232, 184, 40}, {96, 40, 150})},
        {kVipTabPicture, framedPicture(420, 300, {200, 200, 212}, {70, 20, 110})},
        {kInboxGiftPicture, framedPicture(200, 200, {232, 184, 40}, {200, 40, 60})},
        {kInboxPackPicture, framedPicture(200, 200, {232, 184, 40}, {40, 150, 70})},
        {kInboxSneakPeekPicture, framedPicture(200, 200, {200, 200, 212}, {30, 90, 180})},
        {kInboxOpenMachinePicture, framedPicture(200, 200, {200, 200, 212}, {230, 120, 30})},
        {kInboxNewsPicture, framedPicture(200, 200, {200, 200, 212}, {90, 90, 100})},
    };
    return pictures;
}

namespace {

constexpr const char* kConversionPicture = "promo/conversion.png";
constexpr const char* kDoublePackPicture = "promo/double-pack.png";
constexpr const char* kSocialConnectPicture = "promo/social-connect.png";
constexpr const char* kGiftPicture = "promo/gift.png";
constexpr const char* kInformationalPicture = "promo/informational.png";
constexpr const char* kOpenMachinePicture = "promo/open-machine.png";
constexpr const char* kOpenUrlPicture = "promo/open-url.png";
constexpr const char* kRewardedVideoPicture = "promo/rewarded-video.png";

}  // namespace

std::string morePromotions(size_t turn, const std::string& pictureBase) {
    const std::string id = "test-more-" + std::to_string(turn);
    switch (turn % kMorePromoKinds) {
        case 0:
            return json{{"conversionpromos",
                         {{{"promoid", id},
                           {"from_currency", "coins"},
                           {"from_amount", 10000},
                           {"to_currency", "gems"},
                           {"to_amount", 20},
                           {"url", pictureBase + kConversionPicture}}}}}
                .dump();
        case 1:
            return json{{"fbconnectpromos",
                         {{{"promoid", id}, {"image", pictureBase + kSocialConnectPicture}, {"coins", 10000}}}}}
                .dump();
        case 2:
            return json{{"giftpromos",
                         {{{"promoid", id}, {"image", pictureBase + kGiftPicture}, {"coins", 15000}, {"gems", 5}}}}}
                .dump();
        // The double pack is read after the kind of the reply: it comes with the informational message.
        case 3:
            return json{{"infopromos", {{{"promoid", id}, {"image", pictureBase + kInformationalPicture}}}},
                        {"doublepackpromos",
                         {{{"promoid", id + "-pair"},
                           {"image", pictureBase + kDoublePackPicture},
                           {"coin_pack_id_left", "coinpack2"},
                           {"left_pack_amount", 88000},
                           {"left_currency_type", "coins"},
                           {"coin_pack_id_right", "coinpack3"},
                           {"right_pack_amount", 207000},
                           {"right_currency_type", "coins"}}}}}
                .dump();
        // The open-machine and open-link offers write every member as a text, as the server does.
        case 4:
            return json{{"openmachinepromos",
                         {{{"promoid", id}, {"image", pictureBase + kOpenMachinePicture}, {"machinetag", "retro"}}}}}
                .dump();
        case 5:
            return json{{"openurlpromos",
                         {{{"promoid", id},
                           {"image", pictureBase + kOpenUrlPicture},
                           {"url", "https://www.example.com/quorvex"}}}}}
                .dump();
        case 6:
            return json{{"rewardedvideopromotion",
                         {{{"promoid", id}, {"image", pictureBase + kRewardedVideoPicture}, {"coins", 2000}}}}}
                .dump();
        default:
            return json{{"interactivevideopromotion",
                         {{{"promoid", id},
                           {"prizes",
                            {{{"currency", "coins"}, {"amount", 1000}, {"odds", 4}},
                             {{"currency", "coins"}, {"amount", 5000}, {"odds", 2}},
                             {{"currency", "coins"}, {"amount", 20000}, {"odds", 1}}}}}}}}
                .dump();
    }
}

const std::vector<ServedPicture>& morePromoPictures() {
    static const std::vector<ServedPicture> pictures = {
        {kConversionPicture, framedPicture(520, 340, {232, 184, 40}, {30, 110, 60})},
        {kDoublePackPicture, framedPicture(620, 400, {232, 184, 40}, {120, 30, 40})},
        {kSocialConnectPicture, framedPicture(520, 340, {200, 200, 212}, {50, 80, 160})},
        {kGiftPicture, framedPicture(520, 340, {232, 184, 40}, {170, 40, 90})},
        {kInformationalPicture, framedPicture(520, 340, {200, 200, 212}, {70, 70, 80})},
        {kOpenMachinePicture, framedPicture(520, 340, {200, 200, 212}, {210, 110, 30})},
        {kOpenUrlPicture, framedPicture(520, 340, {200, 200, 212}, {20, 120, 150})},
        {kRewardedVideoPicture, framedPicture(520, 340, {232, 184, 40}, {90, 40, 140})},
        {kSalePromoPicture, framedPicture(1136, 640, {232, 184, 40}, {180, 30, 30})},
        {kVipSalePromoPicture, framedPicture(1136, 640, {200, 200, 212}, {60, 20, 90})},
        {kNoMoreCoinsPicture, framedPicture(464, 315, {232, 184, 40}, {40, 60, 120})},
    };
    return pictures;
}

std::string salePromoCoinStoreReply(const std::string& pictureBase) {
    json catalogue = coinStoreCatalogue();
    catalogue["should_display_sale_promo"] = true;
    catalogue["saleImage1136"] = pictureBase + kSalePromoPicture;
    return catalogue.dump();
}

std::string salePromoVipCoinStoreReply(const std::string& pictureBase) {
    json catalogue = saleCatalogue("test-vip-sale");
    catalogue["should_display_sale_promo"] = true;
    catalogue["saleImage1136"] = pictureBase + kVipSalePromoPicture;
    return catalogue.dump();
}

std::string dynamicNoMoreCoinsReply(const std::string& pictureBase) {
    return json{{"saleid", "test-no-more-coins"},
                {"backgroundImage", pictureBase + kNoMoreCoinsPicture},
                {"coinpacks",
                 {{{"coins", "100000"}, {"packname", "coinpack2"}}, {{"coins", "250000"}, {"packname", "coinpack3"}}}},
                {"dynamic_text", true}}
        .dump();
}

namespace {

// The texts of a JSON list the game sent, in order; none when it is not one.
std::vector<std::string> stageList(const std::string& text) {
    std::vector<std::string> stages;
    const json list = json::parse(text, nullptr, false);
    if (!list.is_array()) return stages;
    for (const json& stage : list) {
        if (stage.is_string()) stages.push_back(stage.get<std::string>());
    }
    return stages;
}

}  // namespace

std::string rotatingEventsReply(const std::string& hotMachineStages, const std::string& jackpotStages,
                                bool leprechaun) {
    json reply = json::object();
    if (leprechaun) reply["leprechaundata"] = {{"isactive", true}, {"chosenthemeindex", "retro"}};
    // Casino, the lobby's first machine, whose pictures the app package holds; else the first other than the
    // leprechaun's.
    const std::vector<std::string> hot = stageList(hotMachineStages);
    std::string chosen;
    for (const std::string& stage : hot) {
        if (stage == "retro") continue;
        chosen = stage;
        break;
    }
    if (std::find(hot.begin(), hot.end(), "casino") != hot.end()) chosen = "casino";
    if (!chosen.empty()) reply["hotmachinedata"] = {{"isactive", true}, {"chosenthemeindex", chosen}};
    const std::vector<std::string> lounge = stageList(jackpotStages);
    if (!lounge.empty()) {
        reply["jackpotdata"] = {{"isactive", true}, {"chosenthemeindex", lounge.front()}, {"jackpotwinvalue", 0.1}};
    }
    if (reply.empty()) reply["events"] = json::array();
    return reply.dump();
}

const std::vector<CannedReply>& killSwitchReplies() {
    static const std::vector<CannedReply> replies = {
        {"shouldkillapp.php", json{{"should_kill_app", true},
                                   {"offline_enforcement", false},
                                   {"should_display_btn", true},
                                   {"should_redirect_to_app_store", true},
                                   {"should_redirect_to_contact_us_page", false},
                                   {"message", "This version of Quorvex is no longer supported. Please update."},
                                   {"btn_text", "Update"}}
                                  .dump()}};
    return replies;
}

const std::vector<CannedReply>& facebookLoginSplashReplies() {
    static const std::vector<CannedReply> replies = {
        {"facebookloginservice.php",
         json{{"display_facebook_login", true}, {"user_connected_in_the_past", false}, {"prize", 10000}}.dump()}};
    return replies;
}

std::string specialEventReply(const std::string& pictureBase) {
    const json event = {{"event_name", "Double XP Weekend"},
                        {"UUID", kSpecialEventId},
                        {"indication_appears_at",
                         json::array({"INDICATION_APPEARS_AT_STAGE_SELECT_LAYER", "INDICATION_APPEARS_AT_MACHINE"})},
                        {"event_type", "EVENT_TYPE_DOUBLE_XP"},
                        {"remaining_duration", 7200},
                        {"update_frequency", 1},
                        {"special_multiplier", 2},
                        {"popup_image_url", pictureBase + kSpecialEventPopupPicture},
                        {"icon_image_url", pictureBase + kSpecialEventIconPicture}};
    return json{{"active_events", json::array({event})}}.dump();
}

const std::vector<ServedPicture>& specialEventPictures() {
    static const std::vector<ServedPicture> pictures = {
        {kSpecialEventPopupPicture, framedPicture(600, 400, {232, 184, 40}, {150, 40, 120})},
        {kSpecialEventIconPicture, framedPicture(60, 60, {232, 184, 40}, {40, 120, 200})},
    };
    return pictures;
}

}  // namespace testserver
