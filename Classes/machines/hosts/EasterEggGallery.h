#pragma once
// The egg-hunt gallery: the ten eggs of the hunt in theme order, won eggs (with their names, twinkling) in
// colour and the others as shadows, the first five in the lower row. The button row, left to right:
// information, back, play the Easter machine, and the hidden start-over. See CollectionGalleryLayer for the
// listeners and the play and back buttons.
//
// Opened by the Easter board machine (without the play button, with a back listener that resumes its paused
// spin) and by the lobby's collection zone (a continue listener that opens the Easter machine). A player with
// no egg yet finds the information screen open on top. Start-over empties the hunt's won and entered lists,
// clears "eggHuntingCompleted", tells the board machine (when the lobby is not running) and closes.

#include <string>
#include <vector>

#include "tools/CollectionGalleryLayer.h"

class EasterEggGallery : public CollectionGalleryLayer {
public:
    static constexpr const char* kFolder = "Others/Easter/EggGallery/";
    // The buttons' tags (what a session script taps).
    static constexpr int kBackTag = 231838;
    static constexpr int kPlayTag = 231839;
    static constexpr int kInfoTag = 231840;
    static constexpr const char* kInfoBackground = "Others/Easter/EggGalleryInfoScreen/egg_gallery_info_bg";

    // Autoreleased; nullptr when it cannot be built (logged).
    static EasterEggGallery* create();
    bool init() override;
    // The pictures the gallery opens with (each egg as it shows now, the information screen's too), for its
    // opener to have decoded first (openScreenWhenDecoded).
    static std::vector<std::string> pictures();

    // True: the play button enabled and shown, back just left of it. False: play disabled and hidden, back at
    // half the background's width.
    void showToMachineButton(bool show);

    // Adds the information screen over the gallery (no click).
    void onInfo(qx::Ref* sender = nullptr);
    void onReset(qx::Ref* sender = nullptr);
    // The tap target of an egg not won: nothing happens.
    void onToolTipPressed(qx::Ref* sender = nullptr);

    // The egg pictures in theme order (a missing picture leaves a null entry).
    const std::vector<qx::Sprite*>& getEggs() const { return _eggs; }
    // The tap targets in theme order: one for each egg not won, null for a won one.
    const std::vector<qx::MenuItem*>& getEggTapTargets() const { return _tapTargets; }
    // Whether egg `index` (0 to 9) shows as won.
    bool isEggShownFound(int index) const;

protected:
    EasterEggGallery() = default;

private:
    void loadEggs();

    std::vector<qx::Sprite*> _eggs;
    std::vector<qx::MenuItem*> _tapTargets;
    std::vector<bool> _found;
};
