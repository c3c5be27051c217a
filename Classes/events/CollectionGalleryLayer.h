#pragma once
// The common ground of the collections' plain galleries (Valentine, World Cup): a board over a darkened
// screen with the collection's count held ("3 / 8"), a back button and, for a gallery that leads to its
// machine, a play button. Back calls the back listener, play the continue listener; then the gallery removes
// itself. The first press closes it: later presses do nothing. Listeners are not retained (the opener is the
// gallery's parent). Pictures: "Others/Collections/<folder>/<prefix>_bg", "<prefix>_btn_back" and
// "<prefix>_btn_play" (each with its pressed "-1"). A counted popup; rendering thread only.

#include <string>

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class LabelTTF;
class MenuItem;
}  // namespace qx

class CollectionGalleryLayer : public ModalLayer {
public:
    void registerListenerOnContinue(qx::Ref* target, qx::SEL_CallFunc selector);
    void registerListenerOnBack(qx::Ref* target, qx::SEL_CallFunc selector);
    void onBack(qx::Ref* sender = nullptr);
    void onContinue(qx::Ref* sender = nullptr);

    qx::MenuItem* getBackButton() const { return _backButton; }
    qx::MenuItem* getContinueButton() const { return _continueButton; }
    // "held / total" of the collection.
    std::string getProgressText() const;
    bool isClosed() const { return _closed; }

protected:
    CollectionGalleryLayer() = default;
    // False when the modal base fails or the board or back button cannot be loaded (logged).
    bool initWithCollection(const std::string& collectionTag, const std::string& folder, const std::string& prefix,
                            bool withContinue, int backTag, int continueTag);

private:
    void closeCalling(qx::Ref* target, qx::SEL_CallFunc selector);

    std::string _collectionTag;
    qx::MenuItem* _backButton = nullptr;
    qx::MenuItem* _continueButton = nullptr;
    qx::Ref* _backTarget = nullptr;
    qx::SEL_CallFunc _backSelector = nullptr;
    qx::Ref* _continueTarget = nullptr;
    qx::SEL_CallFunc _continueSelector = nullptr;
    bool _closed = false;
};
