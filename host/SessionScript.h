#pragma once
// A scripted session: one command a line, '#' starts a comment.
//   wait SECONDS            run 1/60 s frames for that long
//   frames N                run N frames
//   tap X Y                 touch down and up at a design point (origin bottom-left), one frame apart
//   drag X1 Y1 X2 Y2 S      touch down, move over S seconds, touch up
//   back                    the back key
//   background / foreground the app goes to the background and comes back; the foreground prints how long
//                           the app was away and whether the game kept its session or started a new one
//   clock SECONDS           the calendar jumps on (time away from the game); no frame runs
//   calendar DATE           the calendar is set to noon of that local day (YYYY-MM-DD, from 1970-01-02) and
//                           moves on from there with the frames; no frame runs
//   expect-session kept|new the last foreground kept the session, or started a new one
//   answer METHOD TEXT      the next time the game opens that Java-half dialog ("showEmailDialog"), the
//                           player answers TEXT (see JavaHalfStandIns.h); "answer purchaseItem
//                           verified|cancelled|twice|amazon" delivers the next purchase (as it goes without an
//                           answer), cancels it ("cancel" too), delivers it twice or through the Amazon entry;
//                           "answer nativePlayVideoAd completed|failed": the next rewarded video of the ads
//                           helper is watched to its end (or not) and closes; "answer loginFB LOGIN|CANCELED"
//                           makes the next social-network login succeed or fail (reported as the Java half
//                           reports it; without an answer it stays open)
//   snapshot NAME           write a snapshot of the running scene
//   expect-scene NAME       the running scene, or its first child, is of that class
//   wait-scene NAME S       run frames until the running scene (or its first child) is of that class, at most
//                           S seconds; an expectation
//   expect-log TEXT         a line containing TEXT has been logged since the session started
//   echo TEXT               print a line
//   open-stage TAG          open a machine by its theme tag the way the lobby does (Tools::openStage)
//   spin N                  on the open machine, press the spin operation N times; each press waits until the
//                           machine is idle, then runs the clock until that spin's end-of-spin notification
//   follow-guidance         the first-run guidance on the screen: tap where it points (the lobby's guided banner,
//                           a guidance layer's button)
//   drag-scroller DX S      drag the lobby's machine scroller from the middle of its view by DX over S seconds
//   expect-scroller-moved   the last drag moved the lobby's scroller (its offset changed, it reported moving)
//   tap-banner TAG          tap the centre of that machine's banner in the lobby's scroller (it must be on screen)
//   hold-banner TAG S       touch that banner there and hold it S seconds (a hold of 0.75 s opens the machine's
//                           favourites popup)
//   leave-machine           once the open machine is idle, tap its menu button (back to the lobby); on an
//                           adventure map, once it takes touches, its home button
//   tap-collect             tap the lobby's collect button; fails when nothing is paid
//   expect-idle S           within S seconds (frames run, popups of the dismiss list answered; 0: now) no
//                           window a player must close is on screen (a popup, the inbox, a win celebration,
//                           a screen dimmed behind a window: SceneQuery::shownPopups) or counted open, and
//                           the open machine (if any) is idle with its buttons on; a failure names the
//                           windows that hold the screen
//   expect-popup CLASS      a popup of that class is on screen
//   set-coins N             the player's coins become N (through the wallet's setter)
//   set-gems N              the player's gems become N (through the wallet's setter)
//   set-black-diamonds N    the player's black diamonds become N (the same way)
//   auto-spin S             hold the machine's spin button for auto spin and run until a spin the coins
//                           cannot pay ends it (the out-of-coins offer shows), at most S seconds; popups of
//                           the dismiss list are answered, auto spin switched off on the way is switched on
//   store-text KEY [TEXT]   the Java half stores TEXT (to the end of the line, empty when none) under KEY in
//                           the key-value store ("shouldPromptForRateUsKey" asks for the rating prompt)
//   tap-node NAME           tap a node in the middle: one of the screen's named buttons (settings-button,
//                           collect-button, the lobby's "+" of the coins and of the gems: coin-buy-button,
//                           gem-buy-button; the lobby's inbox-button and collections-button (the collection
//                           lobby), watch-video-button (a rewarded video for free coins), connect-button (the
//                           social network's login); spin-button, menu-button, info-button,
//                           black-diamond-buy-button, gamble-button: the machine's double-or-nothing after a win;
//                           train-brake and train-collect: the money train's hand brake and its prize's collect;
//                           bomb-detonate and bomb-skip: the bomb experience's two buttons;
//                           lounge-tile-TAG: the VIP lounge's tile of machine TAG) or the first shown node of that
//                           class (of that tag, for a whole number) whose middle lies on the window; a button
//                           that is switched off fails the line
//   tap-button CLASS N      tap the N-th button (from 1, depth first, shown, enabled and of a size) of the
//                           first shown node of that class
//   expect-node CLASS       a node of that class is shown
//   wait-node CLASS S       run frames until a node of that class is shown, at most S seconds; an expectation
//   wait-button NAME S      run frames until tap-node NAME would press it (shown on the window and, a button,
//                           switched on: a close that waits for a flight to land), at most S seconds; an
//                           expectation
//   spin-until CLASS N      spin as `spin` does, at most N times, until a node of that class is shown (it is
//                           left on the screen, even when the dismiss list names it); fails when none came
//                           (for these three and dismiss, a CLASS that reads as a whole number is a node tag;
//                           `dismiss Bonus` names every bonus game, each a Bonus)
//   spin-until-fires CLASS N spin as `spin` does, at most N times, until the open machine's side-experience host
//                           fires a side experience of that class, and stop there while it runs (the next
//                           command finds the spin under way); fails when none fired
//   download-machine TAG S  the game's theme downloader fetches that machine's package, as a banner press
//                           on an unlocked machine that is not on the device does; run frames until it is
//                           in place, at most S seconds; an expectation (fails when the download fails)
//   download-feature TAG S  the same with the game's feature downloader and a feature's package (as the
//                           application asks for its features)
//   open-machine TAG        open a machine the way the stage factory does (Tools::trasitToStage), past the
//                           lobby's checks (locks, downloads)
//   open-challenge N        the adventure map's Play on stage N (from 1) of the map on show ("adventure_world"
//                           when none is): the challenge manager opens that stage's current challenge in its
//                           machine or bonus game; fails when the stage has no challenge to play
//   tap-gate C              on the adventure map, tap the gate at the end of chapter C (from 1) where it stands
//                           on the window; fails when its chapter is not built or it is off the window
//   tap-stage N             on the adventure map, tap stage N (from 1) where it stands on the window (its
//                           challenge window opens); the same failures
//   facebook-login          the player logs in to the social network: from then on the Java half answers
//                           "logged in", and "FACEBOOK_DID_LOGIN" is posted as a login would post it
//   match-odds KIND W       the match-any machines drop an item of that kind (0 to 8, MatchGridCell's: 8 the
//                           jackpot) with weight W from now on, as their odds table would; process-wide, so a
//                           session sets it back
//   seed N                  the game's draws start again from seed N (from 1): a later step plays the same
//                           spins whatever came before it
//   bonus KIND              the open machine, idle, wins the bonus game of that kind (0 to 28) as its chest
//                           screen would hand it on: the machine's own path makes the game, answers its end
//                           and adds it; fails when no machine is open, it is busy, or it has no game of
//                           that kind (the machine-specific kinds 15 to 22 only where the machine has one)
//   hold X Y S              touch down at a design point, held still for S seconds, then up (the hold that
//                           switches a machine's auto spin on)
//   explore N               N random actions of a curious player drawn from what the screen shows (Explorer.h),
//                           from the run's seed, with the way out to an idle lobby every 300 actions and at the
//                           end; each action printed, and the run written as explore.session in the snapshot
//                           folder, which plays the same frames again
//   escape                  the explorer's way out: within 400 actions and 60 s of waits, back to the lobby, idle,
//                           no window on it or counted open; a failure names what holds the screen
//
// A number is the whole word, finite and in range: S and SECONDS (not clock's) from 0 to 35791394, N from 0
// to 2147483647 (tap-button's and seed's N from 1) (set-coins' N to 2^53, bonus's KIND to kMaxBonusKind), points
// and clock's SECONDS any finite value. Any other word there is an error of its line.

#include <string>
#include <vector>

namespace host {

// The highest bonus kind a chest screen hands on to a machine (BaseStage::removeBonusBoxedLayer).
constexpr int kMaxBonusKind = 28;

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
    // One per argument: its value when the verb takes a number there (read strictly with the script), else 0.
    std::vector<double> numbers;
    std::string rest;  // everything after the verb, for texts
};

// Returns false and sets error ("line N: ...") when a line cannot be read, a bad number among them.
bool parseSessionScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);

// A header line, "#! NAME VALUE...": a comment to the player, read by what runs the session before it starts
// ("#! test-server OPTIONS" by scripts/with_test_server.sh, "#! store FILE" by the host, PlayerStoreFile.h,
// "#! banners" by the host, LobbyBanners.h).
// The text after the name of the first such line, trimmed (empty when the line has none); false when the
// script has no such line.
bool findSessionHeader(const std::string& text, const std::string& name, std::string& value);

// Noon of a local calendar day written YYYY-MM-DD (from 1970-01-02), as seconds since 1970: the moment the
// `calendar` command sets. False for a day the calendar does not have (2014-02-30) or any other text.
bool readCalendarDate(const std::string& text, double& value);

// The day every run's calendar starts on, at its local noon, whatever the real date and zone: what a session
// draws and stores is the same on every run (a `calendar` line moves it to another day).
constexpr const char* kSessionStartDate = "2026-12-26";

}  // namespace host
