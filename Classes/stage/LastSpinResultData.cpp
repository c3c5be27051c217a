/*
 * Creates an empty spin record through qx::createWith, without throwing on allocation.
 */
#include "stage/LastSpinResultData.h"

LastSpinResultData* LastSpinResultData::create() {
    return qx::createWith(new (std::nothrow) LastSpinResultData());
}
