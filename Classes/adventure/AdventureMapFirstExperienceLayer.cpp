#include "adventure/AdventureMapFirstExperienceLayer.h"

#include <new>

AdventureMapFirstExperienceLayer* AdventureMapFirstExperienceLayer::create() {
    return qx::createWith(new (std::nothrow) AdventureMapFirstExperienceLayer());
}

void AdventureMapFirstExperienceLayer::registerSelectorsForProgressBar(qx::Ref* target, qx::SEL_CallFunc selector) {
    _onProgressBar.set(target, selector);
}

void AdventureMapFirstExperienceLayer::onProgressBarPressed(qx::Ref*) {
    _onProgressBar.call();
}
