#include "bonus/common/Diamond.h"

#include <new>

#include "platform/FileUtils.h"

Diamond* Diamond::create(const std::string& file) {
    auto* diamond = new (std::nothrow) Diamond();
    if (diamond && diamond->initWithFile(file)) {
        diamond->autorelease();
        return diamond;
    }
    delete diamond;
    return nullptr;
}

Diamond* Diamond::create(const char* file) {
    return create(std::string(file ? file : ""));
}

bool Diamond::initWithFile(const std::string& file) {
    // A missing picture makes no diamond (rather than an empty sprite that could be cut).
    if (file.empty() || !qx::FileUtils::getInstance()->isFileExist(file)) return false;
    return qx::Sprite::initWithFile(file);
}

Diamond::~Diamond() = default;
