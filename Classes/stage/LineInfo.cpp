/*
 * Holds a payline image's name by reference count, released on replacement or destruction.
 */
#include "stage/LineInfo.h"

#include "data/String.h"

LineInfo* LineInfo::create() {
    return qx::createWith(new (std::nothrow) LineInfo());
}

bool LineInfo::init() {
    return Node::init();
}

LineInfo::~LineInfo() {
    if (szImgName) szImgName->release();
}

void LineInfo::setSzImgName(qx::String* name) {
    if (name == szImgName) return;
    // Retained before the old name is released.
    if (name) name->retain();
    if (szImgName) szImgName->release();
    szImgName = name;
}
