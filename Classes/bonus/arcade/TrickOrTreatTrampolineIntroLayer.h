#pragma once
// The instructions popup of the trick-or-treat trampoline: the screen darkened behind it, the instructions
// and a Go button (tag TrickOrTreatTrampoline::kGoButtonTag, menu at -259). Go removes the popup and then
// runs the start it was given.

#include <functional>
#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
}  // namespace qx

class TrickOrTreatTrampolineIntroLayer : public ModalLayer {
public:
    static TrickOrTreatTrampolineIntroLayer* create(std::function<void()> onStart);
    // The pictures of the instructions and the Go button.
    static std::vector<std::string> pictures();
    bool init(std::function<void()> onStart);
    void onStart(qx::Ref* sender = nullptr);
    qx::MenuItem* getGoButton() const { return goButton; }

protected:
    TrickOrTreatTrampolineIntroLayer() = default;

    std::function<void()> start;
    qx::MenuItem* goButton = nullptr;
    bool started = false;
};
