#include "stage/FlyingSack.h"

#include <new>

#include "stage/BaseStage.h"

FlyingSack* FlyingSack::createWithResponder(qx::Ref* target, qx::SEL_CallFunc callback, qx::SEL_CallFuncN nodeCallback,
                                            const qx::Vec2& startPoint, bool isGem) {
    auto* sack = new (std::nothrow) FlyingSack();
    if (sack && sack->initWithResponder(target, callback, nodeCallback, startPoint, isGem)) {
        sack->autorelease();
        return sack;
    }
    delete sack;
    return nullptr;
}

std::string FlyingSack::itemImageName() const {
    return m_bIsGem ? "Others/FlyingSack/flying_gem_sack" : "Others/FlyingSack/flying_sack";
}

void FlyingSack::tellStageItHasLeft() {
    if (BaseStage* stage = BaseStage::Instance()) stage->removeFlyingSackLayer();
}
