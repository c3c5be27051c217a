#pragma once
// The egg-hunt gallery: the ten eggs of the hunt in hunt order, found ones in colour and the others as
// shadows, with a back button, a button to the machine of the next egg and, once every egg is found, a reset
// button that starts the hunt again. A counted popup.
//
// Back: the registered listener is called (registerListenerOnBack), then the gallery removes itself. Reset:
// the collections "easterThemesWon" and "easterThemesEntered" are emptied and "eggHuntingCompleted" cleared;
// when the lobby is not open the parent Easter board machine is told (GameBoardStage::eggGalleryRemoved),
// then the gallery removes itself. Play: the continue listener when one is registered, else the machine of the
// next egg to find; the gallery removes itself. Every button acts once per gallery: the first press closes it.

#include <vector>

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class EasterEggGallery : public ModalLayer {
public:
    static constexpr int kMenuPriority = -260;

    static EasterEggGallery* create();
    bool init() override;

    // The play-machine button's visibility (the Easter machine hides it: the player is in a machine).
    void showToMachineButton(bool visible);
    // The call made when the player presses back. Not retained: the listener is the gallery's parent or
    // outlives it.
    void registerListenerOnBack(qx::Ref* target, qx::SEL_CallFunc selector);
    // The call made in place of going to the next egg's machine when the player presses play (the collection
    // zone leads to the Easter machine itself). Not retained, as the back listener.
    void registerListenerOnContinue(qx::Ref* target, qx::SEL_CallFunc selector);

    void onBack(qx::Ref* sender = nullptr);
    void onTapToClose(qx::Ref* sender) override;
    void onReset(qx::Ref* sender = nullptr);
    // To the machine of the first egg not yet found.
    void onToMachine(qx::Ref* sender = nullptr);

    // The egg pictures in hunt order (a missing picture leaves a null entry).
    const std::vector<qx::Sprite*>& getEggs() const { return _eggs; }
    // Whether egg `index` (0 to 9) shows as found.
    bool isEggShownFound(int index) const;
    qx::MenuItem* getBackButton() const { return _backButton; }
    qx::MenuItem* getResetButton() const { return _resetButton; }
    qx::MenuItem* getToMachineButton() const { return _toMachineButton; }
    bool isClosed() const { return _closed; }

protected:
    EasterEggGallery() = default;

private:
    // Closes once: false when the gallery has closed already.
    bool close();

    std::vector<qx::Sprite*> _eggs;
    std::vector<bool> _found;
    qx::MenuItem* _backButton = nullptr;
    qx::MenuItem* _resetButton = nullptr;
    qx::MenuItem* _toMachineButton = nullptr;
    qx::Ref* _backTarget = nullptr;
    qx::SEL_CallFunc _backSelector = nullptr;
    qx::Ref* _continueTarget = nullptr;
    qx::SEL_CallFunc _continueSelector = nullptr;
    bool _closed = false;
};
