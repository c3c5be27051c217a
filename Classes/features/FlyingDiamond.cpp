#include "features/FlyingDiamond.h"

#include <new>

#include "stage/BaseStage.h"

FlyingDiamond* FlyingDiamond::createWithResponder(qx::Ref* target, qx::SEL_CallFunc callback,
                                                  qx::SEL_CallFuncN nodeCallback, const qx::Vec2& startPoint,
                                                  bool isGem) {
    auto* diamond = new (std::nothrow) FlyingDiamond();
    if (diamond && diamond->initWithResponder(target, callback, nodeCallback, startPoint, isGem)) {
        diamond->autorelease();
        return diamond;
    }
    delete diamond;
    return nullptr;
}

std::string FlyingDiamond::itemImageName() const {
    return m_bIsGem ? "Others/FlyingDiamond/flying_gem" : "Others/FlyingDiamond/flying_diamond";
}

void FlyingDiamond::tellStageItHasLeft() {
    if (BaseStage* stage = BaseStage::Instance()) stage->removeFlyingDiamondLayer();
}
