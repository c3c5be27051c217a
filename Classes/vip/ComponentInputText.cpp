/*
 * Builds an edit box together with the geometry, target and selectors handed in, and keeps them
 * for the life of the component. Nothing here adds the box to a node or calls the selectors.
 */
#include "vip/ComponentInputText.h"

#include <new>

#include "data/SmartLogger.h"
#include "extensions/EditBox.h"

using namespace qx;

ComponentInputText* ComponentInputText::initWithContentSize(const Size& size, const Vec2& position,
                                                            const Vec2& secondPoint, Ref* target,
                                                            SEL_CallFuncO firstSelector, SEL_CallFuncO secondSelector) {
    auto* component = new (std::nothrow) ComponentInputText();
    if (!component || !component->init()) {
        delete component;
        return nullptr;
    }
    component->m_editBox = EditBox::create(size);
    if (!component->m_editBox) {
        SmartLogger::log("ComponentInputText - the edit box cannot be made");
        // The destructor accepts a null box, so this early release is enough to clean up.
        component->release();
        return nullptr;
    }
    // With no parent to hold the box, this reference keeps it alive until the destructor releases
    // it.
    component->m_editBox->retain();
    // Shifts the box left by half its width and up by half its height: size 200 by 40 at (300,
    // 100) gives (200, 120).
    component->m_editBox->setPosition(Vec2(position.x - size.width / 2.f, position.y + size.height / 2.f));
    component->m_editBox->setReturnType(EditBox::KeyboardReturnType::DONE);
    component->m_secondPoint = secondPoint;
    component->m_position = position;
    component->m_size = size;
    component->m_target = target;
    component->m_firstSelector = firstSelector;
    component->m_secondSelector = secondSelector;
    return component;
}

ComponentInputText::~ComponentInputText() {
    if (m_editBox) m_editBox->release();
}
