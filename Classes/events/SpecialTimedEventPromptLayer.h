#pragma once
// The information prompt of one special timed event: its icon, name and remaining time over the screen that
// asked for it. A counted popup; a tap anywhere closes it. Closing hides it at once and, 0.01 s later, calls
// the listener's selector on the listener node, which removes the prompt (a prompt without a listener
// removes itself). The delayed call runs as an action of the listener, so it dies with the listener.

#include "app/ModalLayer.h"
#include "base/Selectors.h"

class SpecialTimedEvent;

class SpecialTimedEventPromptLayer : public ModalLayer {
public:
    static constexpr float kListenerDelay = 0.01f;

    static SpecialTimedEventPromptLayer* create(SpecialTimedEvent* event, qx::Node* listener,
                                                qx::SEL_CallFunc selector);
    bool initWithEvent(SpecialTimedEvent* event, qx::Node* listener, qx::SEL_CallFunc selector);

    // Closes once: a second tap, or one landing in the same frame, calls nobody again.
    void onTapToClose(qx::Ref* sender) override;
    bool isClosed() const { return _closed; }

protected:
    SpecialTimedEventPromptLayer() = default;

private:
    // Not retained: the listener owns the prompt (it is the prompt's parent) or outlives it.
    qx::Node* _listener = nullptr;
    qx::SEL_CallFunc _selector = nullptr;
    bool _closed = false;
};
