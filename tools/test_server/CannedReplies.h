#pragma once
// The test game server's replies: one canned, well-formed reply per endpoint the game calls during a
// session, as a player meeting a quiet server would get them (nothing locked, nothing to restore, no
// update, no gift, the logger off, empty machine lists, no VIP status, the super-card albums unchanged, a VIP
// registration by e-mail taken).

#include <string>
#include <vector>

namespace testserver {

struct CannedReply {
    // Under "/mobile/", as the game names it ("getvelloragamelocked.php", "servermachines/...").
    std::string endpoint;
    // The JSON body, written by the JSON library.
    std::string body;
};

const std::vector<CannedReply>& cannedReplies();

// The offers a player meets on a busier day (the server started with --offers): these replace the quiet
// replies of the same endpoints. A special gift of coins, gems and black diamonds; free spins granted on retro;
// the leprechaun of the rotating events on retro; the e-mail registration taken; an hourly collect boost (x2,
// 7200 s) active; 5 gems waiting in the store; retro opened by the inbox.
const std::vector<CannedReply>& offerReplies();

// What one device hears on a VIP player's day (the server started with --device-id ID, the device's "device_id"
// field): ten VIP free spins on tiger_blizzard_2, the VIP collection's first item due on every spin (rate 1, the
// others never before the next poll), the VIP suits one spin in four each with every completed set paying free
// coins, super-card packs one spin in three above a total bet of 1, the VIP status, and on the puzzle machines
// each puzzle's first piece on every spin (the other nine never). Other devices get the day's other replies.
const std::vector<CannedReply>& vipDeviceReplies();
constexpr const char* kVipMachine = "tiger_blizzard_2";

// The Christmas 2018 centre in season (the server started with --christmas-2018): snow in the lobby, the flying
// Santa, and a tree of schedule "xmas-2018-1" with five gifts (coins of 2500.9 under the tree, gems of 30 and
// black diamonds of 3 hanging on it, one gift already opened, coins of 1000); each opened gift's report taken.
const std::vector<CannedReply>& christmas2018Replies();

// The machines' own features on every spin (the server started with --machine-features): the money train
// behind the reels of a machine that has it, on a spin without a win once five spins have passed since the last
// (its coin chest or its chest of both), and the magical chest of the gem re-spin machines on every spin (once a
// visit), a chest of both.
const std::vector<CannedReply>& machineFeatureReplies();

// A machine's flying sack on every spin but the one right after the last (the server started with --flying-sack):
// its odds answered with the surprise's block alone (the rest of the odds the machine's own), a prize of 2 to 8
// times the total bet, never the gem sack.
const std::vector<CannedReply>& flyingSackReplies();
// The flying diamond on every spin but the one right after the last (--flying-diamond), as the flying sack's: a
// prize of 2 to 8 times the bet, never the gem.
const std::vector<CannedReply>& flyingDiamondReplies();

// The features of every machine often (the server started with --frequent-features), so that a session meets
// each within a few hundred spins while most spins stay ordinary ones: levels five times as fast, the re-spin
// machines' stacks in the window on most spins and a run on about one spin in eight, the money train on one
// losing spin in six (ten spins apart), the magical chest on one spin in three, the gamble won half the time,
// the match-any machines' wilds on every other winning drop and fewer drops without a win, the haunted house's
// ghosts every few spins with the bonus ghost twice as likely. The odds reply is frequentOddsReply's.
const std::vector<CannedReply>& frequentFeatureReplies();
// The lottery call on one spin in 25 (--rare-lottery) instead of every spin.
const std::vector<CannedReply>& rareLotteryReplies();
// The odds reply ("getgameconstants.php") under --frequent-features for the machine of that theme (the request's
// "theme"): a third of the reel draw to the scatter, bonus, jackpot, mystery box and wild symbols (free spins,
// bonus games and mystery boxes about one spin in 25 each, jackpots one in 100 at a bet that wins them), the
// rest to the eight normal symbols as the game's base table weighs them; the retro-style three-reel machines,
// six symbols and nothing else, keep their own odds.
std::string frequentOddsReply(const std::string& theme);

// The Easter 2018 egg hunt on (the server started with --easter-2018): schedule "easter-2018-1" with one
// unclaimed egg of type 1 in the lobby paying 5000 coins; its report taken.
const std::vector<CannedReply>& easter2018Replies();

// The promotions of a placement on that day ("getpromobyplacement.php" answers by its "placement" field):
// the lobby's entry ("theme_selection_screen") gets the e-mail offer, the hourly collect
// ("collected_hourly_bonus") a single-pack sale of a store pack, the entry of a machine ("entered_machine") a
// VIP sliding tab, the inbox ("inbox") one message of each kind (a gift of 25000 coins and 5 gems, the coin
// store's "coinpack3", a sneak peek of casino, retro opened, and one with nothing to claim); any other
// placement no offer. Each offer's picture is served by this server at pictureBase
// followed by its path (offerPictures()).
// With bundleBoost (the server started with --bundle-boost) the single pack and the VIP tab carry a scratch-card
// bundle boost: bought, the pack gives a scratch card of 50000 coins within the next hour.
std::string promotionsForPlacement(const std::string& placement, const std::string& pictureBase,
                                   bool bundleBoost = false);
constexpr const char* kOfferPicture = "promo/offer.png";
constexpr const char* kSinglePackPicture = "promo/single-pack.png";
constexpr const char* kVipTabPicture = "promo/vip-tab.png";
constexpr const char* kInboxGiftPicture = "inbox/gift.png";
constexpr const char* kInboxPackPicture = "inbox/single-pack.png";
constexpr const char* kInboxSneakPeekPicture = "inbox/sneak-peek.png";
constexpr const char* kInboxOpenMachinePicture = "inbox/open-machine.png";
constexpr const char* kInboxNewsPicture = "inbox/news.png";
// The offers' picture: a PNG of 520 by 340 pixels, made here so that the server needs no package.
std::string offerPictureBytes();

struct ServedPicture {
    const char* path;   // under "/mobile/"
    std::string bytes;  // a PNG made here
};
// Every offer picture the server serves: the e-mail offer's, the single pack's (620 by 400, gold on violet),
// the VIP tab's (420 by 300, silver on purple) and the inbox messages' (200 by 200), each a framed field of its
// own colours.
const std::vector<ServedPicture>& offerPictures();

// The promotions of the game's other kinds (the server started with --more-promos), one kind a reply, as the
// game honours only the first kind of a reply: turn t answers kind t % kMorePromoKinds. In turn: a conversion of
// 10000 coins into 20 gems, a social-connect offer of 10000 coins, a gift of 15000 coins and 5 gems, an
// informational message with a double pack (the store's "coinpack2" and "coinpack3": the game reads it after the
// reply's kind), retro opened, a link opened, a rewarded video of 2000 coins, and an interactive video whose wheel
// pays 1000 to 20000 coins. Each offer's id carries its turn, so that every round is a new offer; the pictures are
// served at pictureBase followed by their paths (morePromoPictures()).
constexpr size_t kMorePromoKinds = 8;
std::string morePromotions(size_t turn, const std::string& pictureBase);
const std::vector<ServedPicture>& morePromoPictures();

// The daily sale's lobby popup (the server started with --sale): the coin store's and the VIP coin store's sales
// ask for their popup, with its picture (1136 by 640) served at pictureBase followed by kSalePromoPicture.
constexpr const char* kSalePromoPicture = "sale/daily-sale-promo.png";
constexpr const char* kVipSalePromoPicture = "sale/vip-sale-promo.png";
std::string salePromoCoinStoreReply(const std::string& pictureBase);
std::string salePromoVipCoinStoreReply(const std::string& pictureBase);

// The out-of-coins offer with the server's own picture (the server started with --dynamic-no-money): its picture
// (464 by 315) and two deals, the store's "coinpack2" for 100000 coins and "coinpack3" for 250000.
constexpr const char* kNoMoreCoinsPicture = "store/no-more-coins.png";
std::string dynamicNoMoreCoinsReply(const std::string& pictureBase);

// The rotating events of the day (the server started with --rotating-events): the hot machine on casino when the
// game's "hotmachinestages" offers it (else on the first other than retro), and the mini jackpot on the first of its
// "rotatingjackpotstages" paying a tenth of the jackpot; with leprechaun the leprechaun on retro too. A list
// that is missing or not a JSON list of texts leaves its event out.
std::string rotatingEventsReply(const std::string& hotMachineStages, const std::string& jackpotStages, bool leprechaun);

// The kill switch thrown (the server started with --kill-switch): the game is told to stop, with a message and
// a button that leads to the app store.
const std::vector<CannedReply>& killSwitchReplies();

// The loading scene's social-login splash (the server started with --facebook-login-splash): shown to a player
// who was never connected, with a prize of 10000 coins for connecting.
const std::vector<CannedReply>& facebookLoginSplashReplies();

// One special timed event running (the server started with --special-event): "Double XP Weekend", double
// experience for two hours, shown in the lobby and the machines; its announcement (600 by 400) and its icon
// (60 by 60) are served by this server at pictureBase followed by their paths.
constexpr const char* kSpecialEventId = "qx-event-double-xp-1";
constexpr const char* kSpecialEventPopupPicture = "events/double-xp-popup.png";
constexpr const char* kSpecialEventIconPicture = "events/double-xp-icon.png";
std::string specialEventReply(const std::string& pictureBase);
const std::vector<ServedPicture>& specialEventPictures();

}  // namespace testserver
