#pragma once
// The two screens that show a player who updated from an old version what is new in the lobby: each with a
// background, a title and a "next" button; the second "next" removes the filter. Each screen holds the next
// one's pictures decoded from its building, so a "next" shows it without decoding them in the tap's frame.

#include <string>
#include <vector>

#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Node;
}  // namespace qx

class FirstExperienceFilterLobbyUpdatingUsers : public ModalLayer {
public:
    static constexpr int kScreenCount = 2;

    static FirstExperienceFilterLobbyUpdatingUsers* create();
    // The pictures of the screen of that step (0 or 1).
    static std::vector<std::string> pictures(int step);
    bool init() override;

    void startFirstExperience();
    void showNextScreen();
    void onContinue(qx::Ref* sender = nullptr);
    void endFirstExperience();

    int getStep() const { return _step; }
    bool isInputArmed() const { return _inputArmed; }
    qx::MenuItem* getNextButton() const { return _nextButton; }

protected:
    FirstExperienceFilterLobbyUpdatingUsers() = default;

private:
    qx::Node* _screen = nullptr;
    qx::MenuItem* _nextButton = nullptr;
    bool _inputArmed = false;
    int _step = 0;
    qx::PicturesAhead _nextScreenAhead;
};
