#pragma once
// About the Christmas home: its info button's popup. Take the tour hands over to the home (which shows its
// first experience again) once, however often it is pressed; the close button just closes. Rendering thread
// only.

#include <string>
#include <vector>

#include "events/christmas/ChristmasRemoveCallback.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class ChristmasInfoLayer : public ModalLayer {
public:
    static constexpr float kDimSeconds = 0.5f;
    static constexpr float kDimOpacity = 200.f;
    static constexpr const char* kTakeTourEvent = "Pressed christmas take tour";

    static ChristmasInfoLayer* create();
    // The pictures it shows (the running machine's), which the home holds decoded for its info button.
    static std::vector<std::string> pictures();
    bool init() override;
    ~ChristmasInfoLayer() override = default;

    void initLoad();
    // The target is kept alive until the tour button calls it (or the popup goes).
    void registerOnTakeTourCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void takeTheTour(qx::Ref* sender = nullptr);
    void closeWindow(qx::Ref* sender = nullptr);
    // Goes without the sound.
    void close();

    bool wasPressed() const { return pressed; }
    qx::Sprite* getBackground() const { return background; }
    qx::MenuItem* getTourButton() const { return tourButton; }
    qx::MenuItem* getCloseButton() const { return closeButton; }

protected:
    ChristmasInfoLayer() : takeTourCallback(ChristmasRemoveCallback::Hold::RETAINED) {}

private:
    ChristmasRemoveCallback takeTourCallback;
    bool pressed = false;
    qx::Sprite* background = nullptr;
    qx::MenuItem* tourButton = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::Menu* menu = nullptr;
};
