#pragma once
// What the two grid machines (MatchAnyMachine, DiagonalReelSquareMachine) build their screens from: they are
// layers of their own, not BaseStage, so each builds its bars, buttons and labels from these building blocks,
// and both scroll the same hint message, play their music and leave for the lobby the same way.
//
// Pictures of the shared interface ("Others/GenericUI/...") take the device's resolution ending; a picture
// missing on the device becomes a stand-in of the given size and a missing button a plain item of finger
// size with the same handler, so the screen keeps its layout and every button can still be pressed.
// Game thread only.

#include <functional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "menus/MenuItem.h"

namespace qx {
class Action;
class LabelBMFont;
class Menu;
class Node;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
}  // namespace qx

class GridMachineScreen {
public:
    GridMachineScreen() = delete;

    // The message strip the hint message scrolls over, a child of the machine.
    static constexpr int kMessageStripTag = 89629456;
    // The bet's currency icon on the bottom bar (gem and black-diamond bets).
    static constexpr int kCurrencyIconTag = 81386565;
    // Every button of a grid machine sits in one menu at this priority, the one popups take touches at.
    static constexpr int kMenuTouchPriority = -259;
    // The "Loading..." cover shown while the machine is left.
    static constexpr int kTransitionZOrder = 29;
    // Seconds the cover stays before the lobby is opened (Tools::addTransitionLayer's delay).
    static constexpr float kTransitionSeconds = 0.3f;

    // A shared picture, "Others/..." given, with the device's ending ("-hd.png" or ".png").
    static std::string sharedPicture(const std::string& path);
    static qx::Sprite* sprite(const std::string& file, const qx::Size& standIn, const char* owner);
    // A shared picture ("Others/..." given) or a theme picture of the current machine; an empty sprite when
    // neither the picture nor a stand-in can be made, so the screen's references are never null.
    static qx::Sprite* sharedSprite(const std::string& path, const qx::Size& standIn, const char* owner);
    static qx::Sprite* themeSprite(const std::string& name, const qx::Size& standIn, const char* owner);
    // A window-sized theme picture that lies over the board with a window open on it (the match table, the
    // diagonal board's frame): a machine whose picture is not on the device gets a clear stand-in, so that
    // the board stays in sight.
    static qx::Sprite* themeCover(const std::string& name, const qx::Size& window, const char* owner);
    // A button of the pictures base + "_01" (normal), "_02" (selected) and, when withDisabled, "_00".
    static qx::MenuItem* button(const std::string& base, bool withDisabled, const qx::MenuItem::Callback& callback,
                                const char* owner);
    // A button of explicit pictures (an empty disabled name: none).
    static qx::MenuItem* button(const std::string& normal, const std::string& selected, const std::string& disabled,
                                const qx::MenuItem::Callback& callback, const char* owner);
    // The same, tagged, calling the machine's handler.
    template <class Machine>
    static qx::MenuItem* button(Machine* machine, const std::string& base, bool withDisabled,
                                void (Machine::*handler)(qx::Ref*), int tag, const char* owner) {
        qx::MenuItem* item = button(base, withDisabled, call(machine, handler), owner);
        item->setTag(tag);
        return item;
    }
    template <class Machine>
    static qx::MenuItem::Callback call(Machine* machine, void (Machine::*handler)(qx::Ref*)) {
        return [machine, handler](qx::Ref* sender) { (machine->*handler)(sender); };
    }
    // An item without pictures over a label: at the label's world position, of the given size.
    static qx::MenuItem* hotArea(const qx::MenuItem::Callback& callback, int tag);
    static void placeHotArea(qx::MenuItem* area, qx::Node* label, const qx::Size& size);
    // The three store hot areas, each over its balance label, three of its store button's widths wide and
    // as high as the button.
    static void placeHotAreas(qx::MenuItem* const areas[3], qx::Node* const labels[3], qx::MenuItem* const stores[3]);
    // The one menu of a machine's buttons: at the origin, at kMenuTouchPriority.
    static qx::Menu* machineMenu(const std::vector<qx::MenuItem*>& items);

    // Auto spin switched on or off, on the machine's word (switched on, it is reported as "AUTO_SPIN_PRESS"). The
    // machine's buttons are off from one auto spin to the next, so while auto spin is on a stop cover (the
    // menu coverTag on the machine at z, at kMenuTouchPriority) holds two items without pictures lying exactly
    // over the spin button and the toggle, each calling `stop`; it goes when auto spin is switched off, either
    // way. The toggle shows itself selected while auto spin is on.
    static void switchAutoSpin(qx::Node* machine, bool on, int coverTag, int z, qx::MenuItem* spinButton,
                               qx::MenuItem* toggle, const qx::MenuItem::Callback& stop);

    // The bars and the hint, in their drawing order: the top bar at the window's top, the message strip
    // (kMessageStripTag) just under the bottom bar's top edge, the hint label (hidden, at the origin) and
    // the bottom bar over it, all on the machine at z.
    struct Bars {
        qx::Sprite* top = nullptr;
        qx::Sprite* bottom = nullptr;
        qx::Sprite* strip = nullptr;
    };
    static Bars addBars(qx::Node* machine, const std::string& topBar, const std::string& bottomBar,
                        qx::LabelBMFont* hint, const std::string& hintText, int z, const qx::Size& window,
                        const char* owner);
    // The top bar's black-diamond button: it turns, then rests 2 s, for ever, at scale 0.8; `animation` is
    // the action it runs (nullptr without its frames).
    static qx::Sprite* blackDiamondButton(qx::Action** animation, const char* owner);

    // A bitmap-font label of the font's name (Tools::fontNameForName); its texture switched to smooth
    // filtering when antiAlias, else left as it is.
    static qx::LabelBMFont* label(const std::string& text, const std::string& font, bool antiAlias);
    // A label of the font added to the parent at the position, z and scale; nullptr (logged) when the font
    // cannot be read: the screen goes on without it.
    static qx::LabelBMFont* addLabel(qx::Node* parent, const std::string& text, const std::string& font, bool antiAlias,
                                     const qx::Vec2& position, int z, float scale = 1.f);
    // Thousands commas, no decimals.
    static std::string amount(double value);
    // The label's scale to fit width by height, never above 1.
    static void fit(qx::LabelBMFont* label, float width, float height);

    // The level progress bar: a bar timer on the shared progress picture, filling from the left.
    static qx::ProgressTimer* levelProgressBar();
    // The fraction of the level done, 0 to 1; `full` tells whether the level is complete (a needed score not
    // above 0 counts as 200).
    static double levelFraction(double experience, double needed, bool* full);
    // "42%" for a fraction (the percent held to 0..100).
    static std::string levelPercentText(double experience, double needed);
    // The bar filled to the fraction, and the stopped particle at its filled end, added to the parent at z 0
    // (nullptr without its list).
    static qx::ParticleSystemQuad* fillLevelProgress(qx::ProgressTimer* bar, double fraction, qx::Node* parent);

    // The hint message: the strip (the machine's child kMessageStripTag) rises by its height in 0.4 s, the
    // label scrolls from 1.25 to -0.25 window widths over `seconds` starting 0.2 s later, the strip sinks
    // back after 0.4 + seconds s and then `done` runs. Without a strip nothing moves and `done` runs at once.
    static void runHintMessage(qx::Node* machine, qx::Node* label, float seconds, float windowWidth,
                               const std::function<void()>& done);
    // The machine's hint, once at a time: the label shown and `busy` set while it runs, 4.4 s up for coin
    // bets and 4.8 s for gem and black-diamond bets; a call while it runs changes nothing.
    static void runHintOnce(qx::Node* machine, qx::LabelBMFont* label, bool& busy, int betCurrency, float windowWidth);

    // The theme's looped music, started paused when another plays, then resumed: faded in over 0.5 s on the
    // node given, at once without one.
    static void playThemeMusic(qx::Node* fadeInOn);
    static void fadeOutMusic(qx::Node* machine);
    static void stopMusic();
    // The wallet, the jackpot, the level and the experience to the store.
    static void saveWallet();

    // A spin starts: its reports and analytics carry an id of its own from here.
    static void startSpinId();

    // The start of a way out: false (and nothing changes) while the machine is leaving already or a spin
    // runs, whose win would be left unpaid; else `leaving` is set and no spin is current any more.
    static bool mayLeave(bool& leaving, bool spinInProgress, const char* owner);

    // The machine's way out: the "Loading..." cover on the machine; kTransitionSeconds later `beforeLobby`
    // runs and the lobby replaces the running scene through a fade of `fade` seconds through black. As every
    // machine leaves, the "exited_machine" offer is asked for and promotions stop showing. The cover's action
    // belongs to the machine: a machine removed first opens nothing and leaks nothing.
    static void leaveToLobby(qx::Node* machine, float fade, const std::function<void()>& beforeLobby);
};
