#include "Explorer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "GridMachineSeat.h"
#include "Host.h"
#include "SceneQuery.h"
#include "SpinStartWatch.h"
#include "adventure/AdventureMapLayer.h"
#include "base/Director.h"
#include "base/WallClock.h"
#include "bonus/common/BonusSelectLayer.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/OwedPrizes.h"
#include "data/Wallet.h"
#include "extensions/ScrollView.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/StageSelectLayer.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/hosts/GameBoardWithoutCollectionStage.h"
#include "machines/hosts/HauntedHouseStage.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "platform/PackageManifest.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/ModalLayer.h"
#include "tools/StageFactoryTable.h"
#include "vip/VIPLevelUp.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipCollectionManager.h"

namespace host {
namespace {

// How many of the last actions a failure prints.
constexpr size_t kRecentActions = 30;

qx::Scene* runningScene() {
    return qx::Director::getInstance()->getRunningScene();
}

qx::Size window() {
    return qx::Director::getInstance()->getWinSize();
}

std::string point(const qx::Vec2& at) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f %.0f", at.x, at.y);
    return text;
}

// Whole points: what is printed is what is played.
qx::Vec2 whole(const qx::Vec2& at) {
    return {std::round(at.x), std::round(at.y)};
}

bool onWindow(const qx::Vec2& at) {
    const qx::Size win = window();
    return at.x >= 0.f && at.y >= 0.f && at.x <= win.width && at.y <= win.height;
}

// The buttons at or under the node that a tap presses: shown, switched on, of a size, on the window.
std::vector<qx::MenuItem*> pressableButtons(qx::Node* node) {
    std::vector<qx::MenuItem*> buttons = SceneQuery::findButtons(node);
    buttons.erase(
        std::remove_if(buttons.begin(), buttons.end(), [](qx::MenuItem* item) { return !SceneQuery::takesATap(item); }),
        buttons.end());
    return buttons;
}

// The shown nodes of a size that a player may take for something to tap (bonus picks, map stages, cards):
// smaller than the window, their middle on it.
void collectTappable(qx::Node* node, std::vector<qx::Node*>& out) {
    if (!node || !node->isVisible()) return;
    const qx::Size size = node->getContentSize();
    const qx::Size win = window();
    if (size.width >= 16.f && size.height >= 16.f && size.width < win.width && size.height < win.height &&
        onWindow(SceneQuery::worldCentre(node))) {
        out.push_back(node);
    }
    for (qx::Node* child : node->getChildren()) collectTappable(child, out);
}

// A machine keeps pointers to its controls after its exit has freed them (the spin options layer goes at the
// cleanup, the stage stays until its fade ends): a control is used only when it is found in the running scene,
// compared by address, never read before.
bool inScene(const qx::Node* control) {
    if (!control) return false;
    return SceneQuery::findShownNodeWhere(runningScene(), [control](qx::Node* node) { return node == control; });
}

// The control, when it is in the running scene and takes a tap; nullptr otherwise.
qx::MenuItem* live(qx::MenuItem* control) {
    return inScene(control) && SceneQuery::takesATap(control) ? control : nullptr;
}

bool isScroller(qx::Node* node) {
    return dynamic_cast<qx::ScrollView*>(node) || dynamic_cast<PanZoomScrollLayer*>(node);
}

// The windows on screen that a player must close, as nodes, depth first (the topmost last).
std::vector<qx::Node*> shownWindows() {
    return SceneQuery::shownWindows(runningScene());
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : ", ") + w;
    return text.empty() ? "none" : text;
}

// The buttons switched off under the node, by class and middle: what a stuck player sees and cannot press.
void collectDisabled(qx::Node* node, std::vector<std::string>& out) {
    if (!node || !node->isVisible()) return;
    if (auto* item = dynamic_cast<qx::MenuItem*>(node)) {
        if (!item->isEnabled() && onWindow(SceneQuery::worldCentre(item))) {
            out.push_back(SceneQuery::className(item) + " at " + point(SceneQuery::worldCentre(item)));
        }
        return;
    }
    for (qx::Node* child : node->getChildren()) collectDisabled(child, out);
}

// The start lines of a returning player's lobby, idle.
std::vector<std::string> lobbyLines() {
    // The launch's windows (those the server hands out come within a few seconds) closed first.
    return {"wait-scene StageSelectLayer 10", "wait 5", "escape"};
}

// A start of the lobby's lines and then these.
std::vector<std::string> fromTheLobby(std::vector<std::string> more) {
    std::vector<std::string> lines = lobbyLines();
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The popups a start's spins close as they come, as a player taps them away on the way to what it spins for.
std::vector<std::string> spinsDismissing(const std::vector<std::string>& spins) {
    // The VIP level's popup lies over the level-up's: closed first, by its close button (its first button enters
    // the VIP lounge, away from the machine).
    std::vector<std::string> lines = {"dismiss " + std::to_string(VIPLevelUp::kCloseButtonTag)};
    for (const char* what :
         {"1609221540", "LevelComplete", "FreeSpinWonLayer", "NoMoneyLayer", "DailyLeprechaunPopup", "BigWinLayer",
          "MegaWinLayer", "VelloraWinLayer", "MysteryBoxLayer", "MysteryBoxWinLayer", "JackpotWinLayer",
          "MiniJackpotWinLayer", "StagePromptLayer", "MiniJackpotInstructionsPopup", "DailyHotMachinePopup"})
        lines.push_back(std::string("dismiss ") + what);
    lines.insert(lines.end(), spins.begin(), spins.end());
    return lines;
}

// The server of a machine's own bonus game: bonuses frequent, the machines' packages, and none of the busy day's
// offers and events, nor the feature packages: the lottery's call (on every spin without the busy day's
// --rare-lottery) and the money train break into the spins on the way to the chest screen.
constexpr const char* kBonusServer = "--frequent-features --machine-packages --no-feature-packages";

// A machine's own bonus game: its package, spins until three bonus symbols open the chest screen, and its themed
// chest (tag 7003), which hands the machine's game; then the lines that follow.
ExploreStart bonusGameStart(const std::string& name, const std::string& tag, std::vector<std::string> then) {
    std::vector<std::string> lines = {"download-machine " + tag + " 30",
                                      "open-machine " + tag,
                                      "wait 3",
                                      "seed 5",
                                      "spin-until BonusSelectLayer 80",
                                      "wait 1",
                                      "tap-node 7003",
                                      "wait 4"};
    lines.insert(lines.end(), then.begin(), then.end());
    ExploreStart start{name, true, fromTheLobby(spinsDismissing(lines)), false, "vip", kBonusServer};
    return start;
}

// A machine whose goal the returning player has one step from full, opened and spun until the goal pays.
ExploreStart goalStart(const std::string& name, const std::string& tag, std::vector<std::string> spins) {
    std::vector<std::string> lines = {"open-machine " + tag, "wait 2"};
    lines.insert(lines.end(), spins.begin(), spins.end());
    ExploreStart start{name, false, fromTheLobby(spinsDismissing(lines)), false, "returning", ""};
    return start;
}

// A lounge machine opened as a player comes to it: the lounge's package on the device first, then the machine's.
// The VIP collection's introduction of the first visit is played; the lines after these close, as they come, the
// first item's popup and its hall (its info and its back button) and press a VIP suits set's special spin button.
std::vector<std::string> loungeMachineLines(const std::string& tag) {
    const std::string play = std::to_string(VipCollectionManager::kFirstExperiencePlayButtonTag);
    return {"download-machine vip_lounge 30",
            "download-machine " + tag + " 30",
            "open-machine " + tag,
            "wait-node " + play + " 10",
            "wait 0.5",
            "tap-node " + play,
            "wait 1",
            "dismiss " + std::to_string(VipCollectionManager::kViewCollectionButtonTag),
            "dismiss " + std::to_string(VipLoungeCollectionZoneLayer::kInfoOkTag),
            "dismiss " + std::to_string(VipLoungeCollectionZoneLayer::kBackTag),
            "dismiss " + std::to_string(VIPSuitsStageManager::kSpecialSpinButtonTag)};
}

// The lines of `first`, then those of `then`.
std::vector<std::string> followedBy(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The start with a file laid in the data folder before the launch: its name there, its text's file in sessions/.
ExploreStart withDataFile(ExploreStart start, const std::string& name, const std::string& source) {
    start.dataFileName = name;
    start.dataFileSource = source;
    return start;
}

// The ways in to screens a random player comes to only after a long or rare road: each start plays the road and
// then explores from where it ends.
void addWaysIn(std::vector<ExploreStart>& list) {
    list.push_back(bonusGameStart("candy-bonus-game", "candy", {}));
    list.push_back(bonusGameStart("egytian-bonus-game", "egytian", {}));
    list.push_back(bonusGameStart("kronos_mystery-bonus-game", "kronos_mystery", {}));
    list.push_back(bonusGameStart("flowers-bonus-game", "flowers", {}));
    list.push_back(bonusGameStart("pirateslegends-bonus-game", "pirateslegends", {}));
    list.push_back(bonusGameStart("dragon-bonus-game", "dragon", {}));
    // The snail race run to its rankings: a snail backed, the race played.
    list.push_back(bonusGameStart(
        "ladybug-bonus-game", "ladybug",
        {"tap-button IntroPickSnailLayer 1", "wait 20", "wait-node SnailRaceRankingsLayer 160", "wait 1"}));
    // The haunted house's first-visit information closed on the way.
    ExploreStart haunted = bonusGameStart("haunted-bonus-game", "haunted", {});
    const auto opened = std::find(haunted.lines.begin(), haunted.lines.end(), "open-machine haunted");
    const std::string infoClose = std::to_string(HauntedHouseStage::kInfoCloseButtonTag);
    haunted.lines.insert(opened + 1, {"wait-node " + infoClose + " 3", "tap-node " + infoClose, "wait 1"});
    list.push_back(haunted);
    // The Christmas choice's falling gifts, which only a player connected to the social network may pick.
    list.push_back(bonusGameStart("christmas-bonus-game", "christmas",
                                  {"facebook-login", "wait 0.5", "tap-node 2207002", "wait 2"}));
    // Electric's royal jackpot comes with its feature package: the chest screen's royal chest (7005) behind its
    // first page's (7006).
    ExploreStart royal{"electric-royal-jackpot",
                       true,
                       fromTheLobby(spinsDismissing({"download-feature royal_jackpot_bonus 30", "open-machine electric",
                                                     "wait 3", "seed 5", "spin-until BonusSelectLayer 80", "wait 1",
                                                     "tap-node 7006", "wait 2", "tap-node 7005", "wait 4"})),
                       false,
                       "vip",
                       "--frequent-features --machine-packages --feature-packages royal_jackpot_bonus"};
    list.push_back(royal);

    // The returning player's goals one step from full, each on its machine after the machine's first-visit info.
    const std::vector<std::string> afterInfo = {"wait-node ModalLayer 2", "tap-button ModalLayer 1", "wait 1",
                                                "seed 1"};
    auto withInfo = [&afterInfo](const std::string& until) {
        std::vector<std::string> lines = afterInfo;
        lines.push_back(until);
        return lines;
    };
    list.push_back(goalStart("cats-tank-full", "cats", withInfo("spin-until BetDependentBarStageWinLayer 40")));
    // The fire fills on the machine's own odds: the busy day's frequent features change the reels' odds and level
    // five times as fast, so that the first spin brings the VIP level instead, whose new top bet (which the level-up
    // moves the bet to) the player cannot pay.
    ExploreStart fire =
        goalStart("firefighter-fire-full", "firefighter", withInfo("spin-until FirefighterWinLayer 40"));
    fire.serverOptions = "--machine-packages";
    list.push_back(fire);
    // The phoenix bar bets black diamonds; its bonus game's pictures come with the machine's package.
    ExploreStart phoenix =
        goalStart("phoenix-bar-full", "phoenix_synergy",
                  {"wait 1", "set-black-diamonds 500", "seed 1", "spin-until PhoenixSynergyBonus 3"});
    phoenix.lines.insert(phoenix.lines.begin() + static_cast<long>(lobbyLines().size()),
                         "download-machine phoenix_synergy 30");
    phoenix.needsServer = true;
    phoenix.serverOptions = "--machine-packages --no-feature-packages";
    list.push_back(phoenix);
    // The haunted lantern full: a ghost that carries a sack comes with the server's frequent features.
    ExploreStart lantern =
        goalStart("haunted-lantern-full", "haunted", {"seed 1", "spin-until HauntedGhost 60", "wait 30"});
    lantern.lines.insert(lantern.lines.begin() + static_cast<long>(lobbyLines().size()), "download-machine haunted 30");
    lantern.needsServer = true;
    lantern.serverOptions = "--frequent-features --machine-packages";
    list.push_back(lantern);

    // The Christmas workshop's gift reaching Santa's sled: the home's play, spins that move it a station each.
    list.push_back(
        {"christmas-workshop-gift", true,
         spinsDismissing(
             {"calendar 2014-12-24", "wait-scene StageSelectLayer 10", "escape", "download-machine christmas_2014 30",
              "open-machine christmas_2014", "wait-scene ChristmasHomeLayer 5", "wait 1", "open-machine christmas_2014",
              "wait-node ChristmasHomeLayer 5", "wait 1", "tap 872 457", "wait-scene ChristmasWorkShopCascadingStage 5",
              "wait-node ModalLayer 3", "tap-button ModalLayer 1", "wait 1", "seed 1",
              "spin-until ChristmasGiftSendLayer 30", "wait 1"}),
         false, "vip", "--machine-packages"});
    // The lottery's call on the first spin once its package is in, its prize checked with collect and share.
    list.push_back({"lottery-share", true,
                    fromTheLobby({"download-feature lottery_dude 30", "open-machine casino", "wait 2", "seed 1",
                                  "spin-until 21080213 1", "wait 5", "tap-node 21080214", "wait 1"}),
                    false, "vip", "--feature-packages lottery_dude"});
    // The rotating events: the hot machine (casino) on entering it, the mini jackpot on its lounge machine, its
    // jackpot symbols frequent. Only a bet from the eighth step up wins a jackpot: the bet's plus button seven
    // times. The lounge machine is opened as a player comes to it, with the lounge's package on the device, and a
    // bonus chooser on the way hands its themed chest, the lounge's diamond cutter, played to its end.
    const std::string rotating = "--rotating-events --frequent-features --machine-packages --no-feature-packages";
    list.push_back(
        {"hot-machine", true, fromTheLobby({"open-machine casino", "wait 3"}), false, "returning", rotating});
    std::vector<std::string> miniJackpot = {"dismiss " + std::to_string(BonusSelectLayer::kThemedChestTag),
                                            "dismiss BonusSelectLayer", "dismiss BonusWinLayer", "dismiss Bonus",
                                            "dismiss MiniJackpotInstructionsPopup"};
    miniJackpot = followedBy(miniJackpot, loungeMachineLines("peking_opera"));
    miniJackpot.insert(miniJackpot.end(), 7, "tap-node bet-plus-button");
    miniJackpot.insert(miniJackpot.end(), {"wait 1", "seed 1", "spin-until MiniJackpotWinLayer 60", "wait 1"});
    list.push_back({"mini-jackpot", true, fromTheLobby(spinsDismissing(miniJackpot)), false, "vip", rotating});
    // The flying sack of new_orleans, which jumps from place to place.
    list.push_back({"teleporting-sack", true,
                    fromTheLobby(spinsDismissing({"dismiss BonusSelectLayer", "dismiss BonusWinLayer", "dismiss Bonus",
                                                  "download-machine new_orleans 30", "open-machine new_orleans",
                                                  "wait 2", "spin-until TeleportingSack 10", "wait 1"})),
                    false, "vip", "--machine-packages --no-feature-packages --flying-sack"});
    // The flying diamond, which crosses the machine with a prize (casino, its odds every spin from the server). A
    // bonus chooser that a spin on the way brings is played through, as on the teleporting sack's road.
    list.push_back(
        {"flying-diamond", true,
         fromTheLobby(spinsDismissing({"dismiss BonusSelectLayer", "dismiss BonusWinLayer", "dismiss Bonus",
                                       "open-machine casino", "wait 2", "spin-until FlyingDiamond 10", "wait 1"})),
         false, "vip", "--machine-packages --no-feature-packages --flying-diamond"});
    // The Easter board's hunt one egg from its end: the nine eggs won are a file of the data folder. Each egg's
    // screen on the way is closed as it comes.
    list.push_back(withDataFile(
        {"easter-last-egg", true,
         fromTheLobby(
             spinsDismissing({"dismiss 1380928588", "dismiss EasterEggCollectedScreen", "download-machine easter 30",
                              "open-machine easter", "wait-scene GameBoardStage 5", "wait 2", "tap-button ModalLayer 2",
                              "seed 1", "spin-until EasterEggCollectionCompleted 150", "wait 1"})),
         false, "vip", "--machine-packages --no-feature-packages"},
        "easterThemesWon.json", "explore-easter-eggs.json"));
    // The map's third stage past its first two challenges: its third, timed ("Spin 40 times in 10 minutes"),
    // started and left to run out. The map's progress is a file of the data folder.
    list.push_back(withDataFile({"timed-challenge-runs-out", false,
                                 fromTheLobby({"open-challenge 3", "wait-node AdventureModeChallengeBrief 5", "wait 1",
                                               "tap-node 38232381", "wait 5", "wait 601", "wait 1"}),
                                 false, "vip", ""},
                                "adventureModeProgressData_adventure_world.plist", "explore-adventure-progress.plist"));
    // The collections' trophies room with the adventure map past the volcano chapter's first stage (the map's
    // progress a file of the data folder): the dragon eggs' pedestal opens their gallery. The first visit's help
    // closed first, and the Valentine gallery its hand points at opened and closed.
    list.push_back(withDataFile(
        {"dragon-eggs-gallery", false,
         fromTheLobby({"tap-node collections-button", "wait-node CollectionLobby 5", "wait 1", "tap-node 2212402",
                       "wait-node CollectionZoneInfoScreen 5", "wait 1", "tap-node 231827", "wait 1", "tap 982 329",
                       "wait-node ValentineGallery 5", "wait 1", "tap-node 231833", "wait 0.5", "tap-node 231822",
                       "wait 1", "tap 1282 329", "wait-node DragonEggsGallery 5", "wait 1"}),
         false, "vip", ""},
        "adventureModeProgressData_adventure_world.plist", "explore-dragon-eggs-progress.plist"));
    // A super-card pack on the VIP player's day (the server's device) that completes an album: the cards held, a
    // file of the data folder, are every card but the first of each album. On the way the VIP collection's
    // introduction is played, its first item's hall opened and left, and each pack skipped.
    list.push_back(
        withDataFile({"super-cards-album-completed", true,
                      fromTheLobby(spinsDismissing(followedBy(
                          followedBy({"download-feature super_cards 30"}, loungeMachineLines("peking_opera")),
                          {"dismiss 1609181710", "seed 1", "spin-until SuperCardsAlbumCompletedLayer 60", "wait 1"}))),
                      false, "vip", "--device-id host-device-0001 --machine-packages --feature-packages super_cards"},
                     "SUPER_CARDS_COLLECTION.json", "explore-super-cards-held.json"));
    // The server's kill switch: the lobby held by the forced update's popup.
    list.push_back({"kill-switch",
                    true,
                    {"wait-scene StageSelectLayer 10", "wait-node ForceUpdatePopup 5", "wait 1"},
                    false,
                    "returning",
                    "--kill-switch"});
    // A super card shown enlarged: the card every player holds from the first launch, tapped on its album's
    // page in the collections' book (its help closed the first time).
    list.push_back({"super-card-enlarged", true,
                    fromTheLobby({"download-feature super_cards 30", "tap-node collections-button", "wait 1",
                                  "tap-node 2212401", "wait-node 231345 3", "tap-node 231345", "wait 1",
                                  "tap-node 2212301", "wait 1", "tap-node SuperCard", "wait 1"}),
                    false, "vip", "--feature-packages super_cards"});
    // The game locked by the server: the lobby under the lock screen.
    list.push_back({"vellora-locked",
                    true,
                    {"wait-scene StageSelectLayer 10", "wait-node VelloraLockLayer 5", "wait 1"},
                    false,
                    "returning",
                    "--vellora-locked"});
    // The social login's splash of the launch, before the lobby.
    list.push_back(
        {"facebook-login-splash",
         true,
         {"wait-node FacebookLoginLayer 15", "wait 1"},
         false,
         "returning",
         "--offers --frequent-features --machine-packages --banners --rare-lottery --facebook-login-splash"});
    // A rewarded video from the lobby watched to its end (the Java half's answer), and its reward popup.
    list.push_back({"rewarded-video", true,
                    fromTheLobby({"answer nativePlayVideoAd completed", "tap-node watch-video-button",
                                  "wait-node RewardedVideoAdsWatchMoreLayer 5", "wait 1"}),
                    false, "returning", ""});
    // The favourites popup of retro, which a hold on its banner in the lobby opens.
    list.push_back({"favourites-popup", false,
                    fromTheLobby({"hold-banner retro 1", "wait-node FavoritesLayer 2", "wait 1"}), false, "vip", ""});
}

}  // namespace

Explorer::Explorer(Host& host, uint64_t seed) : _host(host), _draws(seed ^ 0x5eed0fe7a1b0c0deULL) {}

Explorer::~Explorer() {
    if (_replayFile) std::fclose(_replayFile);
}

void Explorer::notePlayed(const std::string& line) {
    _replay.push_back(line);
    if (!_replayFile) return;
    std::fprintf(_replayFile, "%s\n", line.c_str());
    std::fflush(_replayFile);
}

bool Explorer::startReplay(const std::string& path, const std::string& header) {
    if (_replayFile) return true;
    // The pictures missing so far were asked for before the explorer came: only later ones are its finds.
    _missingPictures = qx::PackageManifest::getInstance()->missingImages().size();
    _replayFile = std::fopen(path.c_str(), "w");
    if (!_replayFile) return false;
    std::fputs(header.c_str(), _replayFile);
    for (const std::string& line : _replay) std::fprintf(_replayFile, "%s\n", line.c_str());
    std::fflush(_replayFile);
    return true;
}

std::vector<ExploreStart> Explorer::starts() {
    std::vector<ExploreStart> list;
    list.push_back({"lobby", false, lobbyLines()});
    const auto fromLobby = [](std::vector<std::string> more) {
        std::vector<std::string> lines = lobbyLines();
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    list.push_back({"coin-store", false, fromLobby({"tap-node coin-buy-button", "wait 1"})});
    list.push_back({"gem-store", false, fromLobby({"tap-node gem-buy-button", "wait 1"})});
    // The inbox is a feature package from the server; its button takes a tap once the package is in place.
    list.push_back(
        {"inbox", true,
         fromLobby({"download-feature inbox 30", "wait-button inbox-button 10", "tap-node inbox-button", "wait 1"})});
    list.push_back({"collections", false, fromLobby({"tap-node collections-button", "wait 1"})});
    // The Christmas centre on Christmas Eve: its package comes from the server.
    list.push_back({"christmas-centre",
                    true,
                    {"calendar 2014-12-24", "wait-scene StageSelectLayer 10", "escape",
                     "download-machine christmas_2014 30", "open-machine christmas_2014", "wait 2"}});
    // A challenge of the adventure map that counts a symbol: its brief, its go, and spins until the flight of the
    // counted symbols.
    ExploreStart challenge{"symbol-count-challenge", false,
                           fromLobby(spinsDismissing({"open-challenge 3", "wait-node AdventureModeChallengeBrief 5",
                                                      "wait 1", "tap-node 38232381", "wait 5", "seed 1",
                                                      "spin-until AdventureModeSymbolCountExperience 20"}))};
    challenge.player = "vip";
    list.push_back(challenge);
    // One machine of every screen the factory opens, by its first tag; then the other tags.
    std::set<std::string> kinds;
    std::vector<std::string> others;
    for (const std::string& tag : StageFactoryTable::getKnownTags()) {
        const std::string kind = StageFactoryTable::screenForTheme(tag).className;
        if (!kinds.insert(kind).second) {
            others.push_back(tag);
            continue;
        }
        list.push_back({kind, false, fromLobby({"open-machine " + tag, "wait 2"})});
    }
    for (const std::string& tag : others)
        list.push_back({tag, false, fromLobby({"open-machine " + tag, "wait 2"}), true});
    addWaysIn(list);
    return list;
}

const std::vector<ExplorePlayer>& Explorer::players() {
    static const std::vector<ExplorePlayer> kPlayers = {
        {"new", "", false},
        {"poor", "explore-poor.store", true},
        {"returning", "explore-returning.store", true},
        {"vip", "explore.store", true},
    };
    return kPlayers;
}

bool Explorer::findPlayer(const std::string& name, ExplorePlayer& player) {
    for (const ExplorePlayer& p : players()) {
        if (p.name != name) continue;
        player = p;
        return true;
    }
    return false;
}

const ExplorePlayer& Explorer::playerOfSeed(uint64_t seed) {
    // The players in turn, one step further at each round of the server's seasons, so that every player meets
    // every season over four rounds of them.
    const std::vector<ExplorePlayer>& all = players();
    return all[(seed + seed / serverSeasons()) % all.size()];
}

namespace {

// The test game server's seasons and events, one a run in turn over the seeds (none first).
const std::vector<std::string>& seasons() {
    static const std::vector<std::string> kSeasons = {"",
                                                      "--unlock-vip",
                                                      "--christmas-2018",
                                                      "--easter-2018",
                                                      "--special-event",
                                                      "--machine-features",
                                                      "--flying-sack",
                                                      "--more-promos",
                                                      "--rotating-events",
                                                      "--dynamic-no-money"};
    return kSeasons;
}

}  // namespace

size_t Explorer::serverSeasons() {
    return seasons().size();
}

std::string Explorer::serverOptionsOfSeed(uint64_t seed) {
    const std::string& season = seasons()[seed % seasons().size()];
    return "--offers --frequent-features --machine-packages --banners --sale --bundle-boost --rare-lottery" +
           (season.empty() ? "" : " " + season);
}

std::string Explorer::serverOptionsOf(const std::string& start, uint64_t seed) {
    ExploreStart found;
    if (findStart(start, found) && !found.serverOptions.empty()) return found.serverOptions;
    return serverOptionsOfSeed(seed);
}

bool Explorer::findStart(const std::string& name, ExploreStart& start) {
    for (const ExploreStart& s : starts()) {
        if (s.name != name) continue;
        start = s;
        return true;
    }
    return false;
}

int Explorer::below(int n) {
    return n <= 1 ? 0 : static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(_draws));
}

bool Explorer::chance(double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(_draws) < p;
}

void Explorer::record(const std::string& line, const std::string& why) {
    notePlayed(line);
    const std::string shown = why.empty() ? line : line + "  # " + why;
    std::printf("explore: %s\n", shown.c_str());
    std::fflush(stdout);
    _recent.push_back(shown);
    if (_recent.size() > kRecentActions) _recent.erase(_recent.begin());
}

void Explorer::tap(const qx::Vec2& at, const std::string& why) {
    const qx::Vec2 p = whole(at);
    record("tap " + point(p), why);
    _host.tap(p);
}

void Explorer::drag(const qx::Vec2& from, const qx::Vec2& to, double seconds, const std::string& why) {
    const qx::Vec2 a = whole(from);
    const qx::Vec2 b = whole(to);
    // Whole frames: the seconds printed are the frames played.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
    char text[96];
    std::snprintf(text, sizeof text, "drag %s %s %.4f", point(a).c_str(), point(b).c_str(), steps / 60.0);
    record(text, why);
    _host.drag(a, b, steps / 60.0);
}

void Explorer::hold(const qx::Vec2& at, double seconds, const std::string& why) {
    const qx::Vec2 p = whole(at);
    char text[64];
    std::snprintf(text, sizeof text, "hold %s %.1f", point(p).c_str(), seconds);
    record(text, why);
    _host.hold(p, seconds);
}

void Explorer::frames(int count) {
    record("frames " + std::to_string(count), "");
    _host.runFrames(count);
}

void Explorer::key(const std::string& verb) {
    record(verb, "");
    if (verb == "back") {
        _host.back();
    } else if (verb == "background") {
        _host.background();
    } else if (verb == "foreground") {
        _host.foreground();
    }
}

void Explorer::clock(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "clock %.0f", seconds);
    record(text, "");
    qx::WallClock::advance(seconds);
}

void Explorer::randomAction() {
    const std::vector<qx::Node*> windows = shownWindows();
    qx::Node* top = windows.empty() ? nullptr : windows.back();
    const int roll = below(100);
    if (roll < 45) {
        // A button: mostly of the window on top, when there is one (what lies under it takes no touch).
        std::vector<qx::MenuItem*> buttons =
            top && chance(0.8) ? pressableButtons(top) : pressableButtons(runningScene());
        if (!buttons.empty()) {
            qx::MenuItem* button = buttons[below(static_cast<int>(buttons.size()))];
            tap(SceneQuery::worldCentre(button),
                "a button, " + SceneQuery::className(button) + " of " +
                    SceneQuery::className(button->getParent() ? button->getParent()->getParent() : nullptr));
            return;
        }
    } else if (roll < 55) {
        std::vector<qx::Node*> nodes;
        collectTappable(top ? top : runningScene(), nodes);
        if (!nodes.empty()) {
            qx::Node* node = nodes[below(static_cast<int>(nodes.size()))];
            tap(SceneQuery::worldCentre(node), "a " + SceneQuery::className(node));
            return;
        }
    } else if (roll < 62) {
        qx::Node* scroller = SceneQuery::findShownNodeWhere(top ? top : runningScene(), isScroller);
        const qx::Size win = window();
        const qx::Vec2 from = scroller && onWindow(SceneQuery::worldCentre(scroller))
                                  ? SceneQuery::worldCentre(scroller)
                                  : qx::Vec2(static_cast<float>(below(static_cast<int>(win.width))),
                                             static_cast<float>(below(static_cast<int>(win.height))));
        const qx::Vec2 by(static_cast<float>(below(1201) - 600), static_cast<float>(below(601) - 300));
        drag(from, from + by, 0.1 + below(60) / 60.0, scroller ? "a scroller, " + SceneQuery::className(scroller) : "");
        return;
    } else if (roll < 66) {
        BaseStage* stage = BaseStage::Instance();
        if (qx::MenuItem* spin = stage && stage->isRunning() ? live(stage->getSpinButton()) : nullptr) {
            hold(SceneQuery::worldCentre(spin), 1.2, "the spin button held");
            return;
        }
        GridMachineSeat seat = GridMachineSeat::find();
        if (qx::MenuItem* spin = seat ? live(seat.spinButton()) : nullptr) {
            hold(SceneQuery::worldCentre(spin), 1.2, "the spin button held");
            return;
        }
    } else if (roll < 70) {
        key("back");
        return;
    } else if (roll < 72) {
        key("background");
        clock(below(3) == 0 ? 3600.0 * (1 + below(30)) : 1 + below(120));
        key("foreground");
        return;
    } else if (roll < 75) {
        static const double kJumps[] = {60.0, 3600.0, 86400.0};
        clock(kJumps[below(3)]);
        return;
    } else if (roll < 83) {
        const qx::Size win = window();
        tap({static_cast<float>(below(static_cast<int>(win.width) + 1)),
             static_cast<float>(below(static_cast<int>(win.height) + 1))},
            "anywhere");
        return;
    }
    // A wait: mostly a moment, sometimes long enough for an animation, seldom a long one.
    const int kind = below(10);
    frames(kind < 6 ? 1 + below(30) : kind < 9 ? 60 + below(240) : 600 + below(1200));
}

bool Explorer::checkState() {
    bool sound = true;
    if (!_walletFailed) {
        for (int currency : {CURRENCY_COINS, CURRENCY_GEMS, CURRENCY_BLACK_DIAMONDS}) {
            const double value = Wallet::balanceOf(currency);
            if (std::isfinite(value) && value >= 0.0 && value <= static_cast<double>(AppSettings::kMaxWalletAmount))
                continue;
            char text[160];
            std::snprintf(text, sizeof text, "explore: the %s are %g, outside the wallet's limits, after action %d",
                          currencyName(currency), value, _actions);
            _host.fail(text);
            _walletFailed = true;
            sound = false;
        }
    }
    const std::vector<std::string> missing = qx::PackageManifest::getInstance()->missingImages();
    if (missing.size() > _missingPictures) {
        std::vector<std::string> fresh(missing.begin() + static_cast<long>(_missingPictures), missing.end());
        _missingPictures = missing.size();
        _host.fail("explore: pictures not in the package, asked for on " + _host.runningSceneName() + ": " +
                   joined(fresh));
        sound = false;
    }
    return sound;
}

bool Explorer::explore(int actions) {
    bool sound = true;
    for (int i = 0; i < actions; ++i) {
        randomAction();
        ++_actions;
        // A moment between two actions, as a player's hand takes.
        frames(2 + below(20));
        sound = checkState() && sound;
        // The game ended itself at the player's word (the lock screen's close): nothing is left to play.
        if (qx::Director::getInstance()->hasEnded()) {
            std::printf("explore: the game ended itself after %d actions\n", _actions);
            break;
        }
        if ((i + 1) % kCheckpointEvery == 0 || i + 1 == actions) {
            ++_checkpoints;
            std::printf("explore: checkpoint %d after %d actions: the way out\n", _checkpoints, _actions);
            record("escape", "");
            if (!escape()) {
                sound = false;
                break;
            }
        }
    }
    return sound;
}

bool Explorer::atIdleLobby() const {
    qx::Scene* scene = runningScene();
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    if (!scene || !lobby || !lobby->isRunning() || _host.runningSceneName() != "Scene/StageSelectLayer") return false;
    const std::vector<qx::Node*> windows = SceneQuery::shownWindows(scene);
    if (windows.empty()) return g_nNumOfOpenPopups == 0;
    // The server switched the game off or locked it: the lobby under the forced update's popup, or the lock
    // screen, which no tap closes (the lock's close ends the game), is where the game holds every player.
    const std::string held = SceneQuery::className(windows.front());
    const bool killed = held == "ForceUpdatePopup" && AppServices::get().launch().killApp;
    const bool locked = held == "VelloraLockLayer" &&
                        qx::KeyValueStore::getInstance()->getBoolForKey(StageSelectLayer::kGameLockedKey, false);
    if (!killed && !locked) return false;
    return std::all_of(windows.begin() + 1, windows.end(), [&windows](qx::Node* window) {
        for (qx::Node* up = window->getParent(); up; up = up->getParent())
            if (up == windows.front()) return true;
        return false;
    });
}

void Explorer::escapeStep(int step, int& waited) {
    // Nothing to press yet: let the screen move on (the time counts towards the bound of waits).
    const auto wait = [this, &waited](int count) {
        std::printf("escape: wait %.1f s on %s\n", count / 60.0, _host.runningSceneName().c_str());
        _host.runFrames(count);
        waited += count;
    };
    // The moment a hand takes between two touches: not a wait.
    const auto pause = [this]() { _host.runFrames(30); };
    const auto press = [this, &pause](qx::Node* node, const std::string& why) {
        const qx::Vec2 at = whole(SceneQuery::worldCentre(node));
        std::printf("escape: tap %s  # %s\n", point(at).c_str(), why.c_str());
        _host.tap(at);
        pause();
    };
    const auto tries = [this](const std::string& what) -> int& {
        for (auto& entry : _escapeTries) {
            if (entry.first == what) return entry.second;
        }
        _escapeTries.emplace_back(what, 0);
        return _escapeTries.back().second;
    };
    // A machine busy with something of its own that waits for the player (a side game's turn, its Skip and
    // Detonate on the machine): the buttons that take a tap on the screen, in turn.
    const auto pressSceneButtons = [&](const std::string& what) {
        std::vector<qx::MenuItem*> buttons = pressableButtons(runningScene());
        if (buttons.empty()) return false;
        int& n = tries(what);
        qx::MenuItem* button = buttons[n++ % static_cast<int>(buttons.size())];
        press(button, "a button on " + what);
        return true;
    };
    const std::vector<qx::Node*> windows = shownWindows();
    // Auto spin brings one window after another (each spin's win, a bonus game): stopped first, whenever its
    // stop button shows, even under a window (a touch the window takes is one more touch of it).
    BaseStage* spinning = BaseStage::Instance();
    if (!windows.empty() && spinning && spinning->isRunning() && spinning->isDuringAutoSpin() && step % 2 == 0) {
        if (qx::MenuItem* stop = live(spinning->getStopAutoSpinButton())) {
            press(stop, "the stop button of auto spin");
            return;
        }
    }
    if (!windows.empty()) {
        // The window on top: its buttons in turn, the one nearest its top right corner first (where a close
        // button sits), every fourth try the back key; one without buttons closes on a tap (or a swipe).
        qx::Node* top = windows.back();
        const std::string name = SceneQuery::className(top);
        std::vector<qx::MenuItem*> buttons = pressableButtons(top);
        // A window's content can stand beside it, drawn over it (a summary panel above its dimming layer): the
        // buttons of what is drawn over it (a higher z-order, or the same one and added after it) count as its
        // own. A VIP tab added before a win screen at its z-order lies under it: its buttons are not the screen's.
        if (buttons.empty() && top->getParent()) {
            bool afterTop = false;
            for (qx::Node* sibling : top->getParent()->getChildren()) {
                if (sibling == top) {
                    afterTop = true;
                    continue;
                }
                const bool over =
                    sibling->getZOrder() > top->getZOrder() || (sibling->getZOrder() == top->getZOrder() && afterTop);
                if (!over) continue;
                for (qx::MenuItem* item : pressableButtons(sibling)) buttons.push_back(item);
            }
        }
        // The turns are counted for the window with as many buttons as it shows now: a popup of its own that
        // comes and goes on it (the lottery check's share, which asks a player not connected to connect, and
        // closes back to the check) would otherwise bring the same button round at every try, never Collect.
        int& n = tries(name + "/" + std::to_string(buttons.size()));
        const int attempt = n++;
        if (buttons.empty()) {
            // A window without buttons is played by touch (a bonus game's picks, bills to grab) or closes on a
            // tap or a swipe: its shown nodes in turn, a swipe through the middle, the back key.
            std::vector<qx::Node*> nodes;
            collectTappable(top, nodes);
            // What the window's holder shows beside it can be the way on (a card's result panel with its collect
            // button under the card): the buttons of the window's siblings are touched in turn too.
            if (top->getParent()) {
                for (qx::Node* sibling : top->getParent()->getChildren()) {
                    if (sibling == top) continue;
                    for (qx::MenuItem* item : pressableButtons(sibling)) nodes.push_back(item);
                }
            }
            // One node a place: pictures laid over each other (a scratched square's reveals) are one target, so
            // the turns go round the places the window has.
            std::set<std::string> places;
            nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                                       [&places](qx::Node* node) {
                                           return !places.insert(point(whole(SceneQuery::worldCentre(node)))).second;
                                       }),
                        nodes.end());
            // Without nodes to touch, the swipe and the back key in turn.
            const int step = nodes.empty() ? 1 + attempt % 2 : attempt % 3;
            if (step == 0) {
                qx::Node* node = nodes[(attempt / 3) % static_cast<int>(nodes.size())];
                press(node, "a " + SceneQuery::className(node) + " of " + name);
            } else if (step == 1) {
                std::printf("escape: a swipe through the middle of %s\n", name.c_str());
                _host.stroke({0.5f * window().width, 0.5f * window().height});
                pause();
            } else {
                std::printf("escape: back  # %s\n", name.c_str());
                _host.back();
                pause();
            }
            return;
        }
        if (attempt % 4 == 3) {
            std::printf("escape: back  # %s\n", name.c_str());
            _host.back();
            pause();
            return;
        }
        const qx::Rect box = top->boundingBox();
        const qx::Vec2 corner = top->getParent() ? top->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()})
                                                 : qx::Vec2(window().width, window().height);
        std::stable_sort(buttons.begin(), buttons.end(), [&corner](qx::MenuItem* a, qx::MenuItem* b) {
            return SceneQuery::worldCentre(a).distance(corner) < SceneQuery::worldCentre(b).distance(corner);
        });
        qx::MenuItem* button = buttons[(attempt - attempt / 4) % static_cast<int>(buttons.size())];
        press(button, "a button of " + name);
        return;
    }
    BaseStage* stage = BaseStage::Instance();
    if (stage && stage->isRunning()) {
        // Auto spin is switched off by a tap on the spin button; then the machine's menu button once it waits
        // for the next spin.
        // Auto spin: its stop button (the spin button's place while it runs), else the spin button.
        qx::MenuItem* stop = live(stage->getStopAutoSpinButton());
        if (!stop) stop = live(stage->getSpinButton());
        if (stage->isDuringAutoSpin() && stop) {
            press(stop, "the stop button of auto spin");
            return;
        }
        qx::MenuItem* menu = live(stage->getMenuButton());
        if (!stage->isExiting() && stage->isContinueProcess() && menu) {
            press(menu, "the machine's menu button");
            return;
        }
        // A game board's roll waits for its button (where the spin button stood): the spin goes on after it.
        qx::Node* roll = SceneQuery::findShownNode(stage, GameBoardWithoutCollectionStage::kRollButtonTag, "");
        if (roll && SceneQuery::takesATap(roll)) {
            press(roll, "the game board's roll");
            return;
        }
        // A run of free spins plays itself to its end: its time is the game's, not a wait for a way out (the
        // bound of actions still holds). What it waits for a tap on (the rotating Santa's stop on the reels) is
        // pressed among the machine's buttons in turn.
        if (stage->isFreeSpinMode()) {
            if (step % 4 == 3 && pressSceneButtons(_host.runningSceneName())) return;
            _host.runFrames(60);
            return;
        }
        if (step % 2 == 1 && pressSceneButtons(_host.runningSceneName())) return;
        wait(60);
        return;
    }
    if (GridMachineSeat seat = GridMachineSeat::find()) {
        // Auto spin on a grid machine: the stop cover over its spin button and toggle (the diagonal machine's is
        // a menu of such covers).
        for (int tag : {MatchAnyMachine::kAutoSpinStopCoverTag, DiagonalReelSquareMachine::kAutoSpinStopMenuTag}) {
            qx::Node* cover = SceneQuery::findShownNode(seat.machine(), tag, "");
            std::vector<qx::MenuItem*> covers = cover ? pressableButtons(cover) : std::vector<qx::MenuItem*>{};
            if (!covers.empty()) {
                press(covers.front(), "the stop cover of auto spin");
                return;
            }
        }
        if (qx::MenuItem* menu = seat.waitsForTheNextSpin() ? live(seat.menuButton()) : nullptr) {
            press(menu, "the grid machine's menu button");
        } else if (qx::MenuItem* spin = step % 5 == 4 ? live(seat.spinButton()) : nullptr) {
            press(spin, "the grid machine's spin button, to stop auto spin");
        } else if (step % 2 == 1 && pressSceneButtons(_host.runningSceneName())) {
        } else {
            wait(60);
        }
        return;
    }
    if (VideoPokerLayer* poker = VideoPokerLayer::Instance(); poker && poker->isRunning()) {
        // The table's menu button once no hand runs; a hand under way is finished as a player would: its win
        // taken, its cards drawn, a double's pick made by touching the cards in turn.
        if (qx::MenuItem* menu = live(poker->getMenuButton())) {
            press(menu, "the video poker table's menu button");
        } else if (qx::MenuItem* take = live(poker->getTakeWinButton())) {
            press(take, "the table's take win");
        } else if (qx::MenuItem* draw = live(poker->getDrawButton())) {
            press(draw, "the table's draw");
        } else if (step % 2 == 1) {
            std::vector<qx::Node*> nodes;
            collectTappable(poker, nodes);
            if (nodes.empty()) {
                wait(60);
            } else {
                qx::Node* node = nodes[(step / 2) % static_cast<int>(nodes.size())];
                press(node, "a " + SceneQuery::className(node) + " of the table");
            }
        } else {
            wait(60);
        }
        return;
    }
    if (AdventureMapLayer* map = AdventureMapLayer::instance(); map && map->isRunning()) {
        qx::Node* home = map->getHomeButton();
        if (!map->isBusy() && map->isMapTouchEnabled() && inScene(home) && home->getParent()) {
            const qx::Vec2 at = whole(home->getParent()->convertToWorldSpace(home->getPosition()));
            std::printf("escape: tap %s  # the map's home button\n", point(at).c_str());
            _host.tap(at);
            pause();
        } else {
            wait(60);
        }
        return;
    }
    // Another screen, or the lobby with a window counted open that shows nothing: a second to settle, then
    // the back key; a screen that the key does not leave, its buttons in turn.
    const std::string name = _host.runningSceneName();
    int& n = tries(name);
    const int attempt = n++;
    if (attempt % 3 == 0) {
        wait(60);
        return;
    }
    std::vector<qx::MenuItem*> buttons =
        name == "Scene/StageSelectLayer" ? std::vector<qx::MenuItem*>{} : pressableButtons(runningScene());
    if (attempt % 3 == 1 || buttons.empty()) {
        std::printf("escape: back  # %s\n", name.c_str());
        _host.back();
        pause();
        return;
    }
    press(buttons[(attempt / 3) % static_cast<int>(buttons.size())], "a button of " + name);
}

bool Explorer::aScreenComesForWhatIsOwed(int& waited) {
    for (int frame = 0; frame < kOwedScreenFrames; ++frame) {
        _host.frame();
        ++waited;
        if (!atIdleLobby()) {
            std::printf("escape: a window came for what is owed, after %.1f s\n", (frame + 1) / 60.0);
            return true;
        }
    }
    return false;
}

void Explorer::checkNothingOwed() {
    // Every prize is owed from its earning to its payment on a screen that shows it (a win's popup, a bonus game,
    // a round on its machine): in the idle lobby no screen shows one, so none may be owed. One that is would be
    // paid only at the next launch, for nothing the player saw.
    std::string prizes;
    for (const OwedPrizes::Prize& prize : OwedPrizes::owed()) {
        char amounts[128];
        std::snprintf(amounts, sizeof amounts, " (%.2f coins, %lld gems, %lld black diamonds, ", prize.credit.coins,
                      static_cast<long long>(prize.credit.gems), static_cast<long long>(prize.credit.blackDiamonds));
        prizes += (prizes.empty() ? "" : "; ") + prize.id + amounts + prize.source + ")";
    }
    // Once for each set of prizes: one left owed is not counted again at every checkpoint.
    if (prizes.empty() || prizes == _owedInTheLobby) return;
    _owedInTheLobby = prizes;
    _host.fail("explore: back in the lobby, idle, after " + std::to_string(_actions) +
               " actions, with prizes owed that no screen shows: " + prizes);
    std::fprintf(stderr, "explore: the last actions before it:\n");
    for (const std::string& line : _recent) std::fprintf(stderr, "  %s\n", line.c_str());
}

bool Explorer::escape() {
    _escapeTries.clear();
    int waited = 0;
    const int waitLimit = static_cast<int>(kEscapeWaitSeconds * 60.0);
    // A machine's run of free spins plays on by itself, each spin perhaps with a money train or a bonus game
    // of its own to play through: every spin of the run starts the bound afresh.
    SpinStartWatch spins;
    int boundFrom = 0;
    for (int step = 0; step - boundFrom < kEscapeActions && waited <= waitLimit; ++step) {
        if (atIdleLobby()) {
            // A prize owed from a reply (the special gift) waits for the lobby to show its popup: the way out goes
            // on through the popup when one comes.
            if (!OwedPrizes::owed().empty() && aScreenComesForWhatIsOwed(waited)) continue;
            std::printf("escape: the lobby, idle, after %d steps and %.1f s\n", step, waited / 60.0);
            checkNothingOwed();
            return true;
        }
        escapeStep(step, waited);
        if (spins.started()) {
            BaseStage* stage = BaseStage::Instance();
            if (stage && stage->isRunning() && stage->isFreeSpinMode()) {
                boundFrom = step + 1;
                waited = 0;
            }
        }
    }
    if (atIdleLobby()) {
        std::printf("escape: the lobby, idle, at the bound\n");
        checkNothingOwed();
        return true;
    }
    ++_stuck;
    std::vector<std::string> disabled;
    const std::vector<qx::Node*> windows = shownWindows();
    collectDisabled(windows.empty() ? runningScene() : windows.back(), disabled);
    std::string account = "explore: stuck after " + std::to_string(_actions) +
                          " actions: no way out to an idle lobby in " + std::to_string(kEscapeActions) +
                          " actions and " + std::to_string(static_cast<int>(kEscapeWaitSeconds)) + " s; the screen " +
                          _host.runningSceneName() + ", " + _host.holdingPopups() +
                          "; buttons switched off: " + joined(disabled);
    BaseStage* stage = BaseStage::Instance();
    if (stage && stage->isRunning()) {
        account += std::string("; the machine ") + (stage->isContinueProcess() ? "waits" : "is busy") +
                   (stage->isDuringAutoSpin() ? ", auto spin on" : "") +
                   (stage->isFreeSpinMode() ? ", in free spins" : "") +
                   (live(stage->getMenuButton()) ? ", its menu button takes a tap" : ", its menu button is off");
    }
    _host.fail(account);
    std::fprintf(stderr, "explore: the last actions before it:\n");
    for (const std::string& line : _recent) std::fprintf(stderr, "  %s\n", line.c_str());
    return false;
}

}  // namespace host
