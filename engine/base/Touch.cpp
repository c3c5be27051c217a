/*
 * Records a pointer's view points and converts them to GL through Director on each query.
 */
#include "base/Touch.h"

#include "base/Director.h"

namespace qx {

Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(_point);
}

Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance()->convertToGL(_prevPoint);
}

Vec2 Touch::getStartLocation() const {
    return Director::getInstance()->convertToGL(_startPoint);
}

Vec2 Touch::getDelta() const {
    return getLocation() - getPreviousLocation();
}

void Touch::setTouchInfo(int id, float viewX, float viewY) {
    _id = id;
    _prevPoint = _point;
    _point = Vec2(viewX, viewY);
    // Without the _prevPoint reset, the first getDelta would measure from the default (0, 0) and
    // report a jump.
    if (!_startCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _startCaptured = true;
    }
}

}  // namespace qx
