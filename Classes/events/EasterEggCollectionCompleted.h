#pragma once
// The popup that celebrates the complete egg hunt: the ten eggs around a banner, with a collect button. A
// counted popup. Collecting closes it once; it removes itself and, when the lobby is not open, tells its
// parent Easter board machine (GameBoardStage::eggGalleryRemoved), so the spin the tenth egg held goes on.

#include "app/ModalLayer.h"

namespace qx {
class MenuItem;
}  // namespace qx

class EasterEggCollectionCompleted : public ModalLayer {
public:
    static constexpr int kMenuPriority = -260;

    static EasterEggCollectionCompleted* create();
    bool init() override;

    // The collect button; acts once.
    void onCollect(qx::Ref* sender = nullptr);
    void onTapToClose(qx::Ref* sender) override;

    qx::MenuItem* getCollectButton() const { return _collectButton; }
    bool isClosed() const { return _closed; }

protected:
    EasterEggCollectionCompleted() = default;

private:
    qx::MenuItem* _collectButton = nullptr;
    bool _closed = false;
};
