/*
 * Keeps one gallery maker for each kind, and one function that reads the adventure stage, and
 * calls them on request. They have to be set before use: until then make logs and gives nullptr,
 * and the stage index is -1.
 */
#include "collections/CollectionGalleries.h"

#include <array>
#include <utility>

#include "data/SmartLogger.h"

namespace {

// A static inside the function is built at its first use, so a maker can be set even while other
// files' globals are being initialised.
std::array<CollectionGalleries::Maker, CollectionGalleries::kKindCount>& makers() {
    static std::array<CollectionGalleries::Maker, CollectionGalleries::kKindCount> table;
    return table;
}

CollectionGalleries::StageReader& stageReader() {
    static CollectionGalleries::StageReader reader;
    return reader;
}

// Guards the table index: 0 to 2 pass, and kKindCount itself, 3, is refused.
bool known(int kind) {
    return kind >= 0 && kind < CollectionGalleries::kKindCount;
}

}  // namespace

void CollectionGalleries::setMaker(Kind kind, Maker maker) {
    if (!known(kind)) {
        SmartLogger::log("CollectionGalleries::setMaker - unknown kind %d", static_cast<int>(kind));
        return;
    }
    makers()[kind] = std::move(maker);
}

qx::Node* CollectionGalleries::make(Kind kind, qx::Ref* target, qx::SEL_CallFunc onContinue, qx::SEL_CallFunc onBack) {
    if (!known(kind)) {
        SmartLogger::log("CollectionGalleries::make - unknown kind %d", static_cast<int>(kind));
        return nullptr;
    }
    const Maker& maker = makers()[kind];
    if (!maker) {
        SmartLogger::log("CollectionGalleries::make - no maker for kind %d", static_cast<int>(kind));
        return nullptr;
    }
    return maker(target, onContinue, onBack);
}

void CollectionGalleries::setUnlockedStageReader(StageReader reader) {
    stageReader() = std::move(reader);
}

int CollectionGalleries::unlockedAdventureStageIndex() {
    const StageReader& reader = stageReader();
    return reader ? reader() : -1;
}
