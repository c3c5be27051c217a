#pragma once
// The announcement prompt of one special timed event, over the screen that asked for it (a counted popup).
// With the event's downloaded popup picture: the picture at the centre over a dimmed background, with the
// "great" button, the timer strip and the remaining time (SpecialTimedEventManager::kPromptTimeLabelTag) on
// it. Without one (the screens' local events): the event's icon, name and remaining time, and a tap anywhere
// closes it. Both forms are laid out for a parent at the side margin (the lobby, which adds the prompt at its
// origin): they show at the centre of the window.
//
// Closing hides it at once and tells the manager (SpecialTimedEventManager::onEventPromptClose), which calls
// the listener's selector on the listener 0.01 s later; the listener removes the prompt (a prompt without a
// listener removes itself).

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

class SpecialTimedEvent;

class SpecialTimedEventPromptLayer : public ModalLayer {
public:
    static constexpr float kListenerDelay = 0.01f;
    static constexpr int kMenuTouchPriority = -259;

    static SpecialTimedEventPromptLayer* create(SpecialTimedEvent* event, qx::Node* listener);
    // The pictures the picture form shows on the event's own picture: its button, timer strip and time's font.
    static std::vector<std::string> pictures();
    ~SpecialTimedEventPromptLayer() override;
    bool initWithEvent(SpecialTimedEvent* event, qx::Node* listener);

    // Closes once: a second tap, or one landing in the same frame, calls nobody again.
    void onTapToClose(qx::Ref* sender) override;
    bool isClosed() const { return _closed; }
    // The popup picture the button, strip and time hang on; nullptr for the local form.
    qx::Node* getPicture() const { return _picture; }

protected:
    SpecialTimedEventPromptLayer() = default;

private:
    void buildPicturePrompt(qx::Node* picture, SpecialTimedEvent* event);
    void buildLocalPrompt(SpecialTimedEvent* event);

    // Not retained: the listener owns the prompt (it is the prompt's parent) or outlives it.
    qx::Node* _listener = nullptr;
    qx::Node* _picture = nullptr;
    bool _closed = false;
};
