#include "side_experiences/GambleFormSideExperience.h"

#include <algorithm>
#include <set>

#include "side_experiences/GambleFormSymbolCountAttributeData.h"
#include "side_experiences/GambleFormSymbolPositionAttributeData.h"

bool GambleFormSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"winner"};
    return kThemes.count(tag) > 0;
}

GambleFormSideExperience::~GambleFormSideExperience() {
    releaseGambles();
}

void GambleFormSideExperience::releaseGambles() {
    for (GambleFormAttributeData* gamble : m_vGambles) gamble->release();
    m_vGambles.clear();
}

void GambleFormSideExperience::setGambles(const std::vector<GambleFormAttributeData*>& gambles) {
    // Retained before the old list goes: the new list may share records with it.
    std::vector<GambleFormAttributeData*> kept;
    for (GambleFormAttributeData* gamble : gambles) {
        if (!gamble) continue;
        gamble->retain();
        kept.push_back(gamble);
    }
    releaseGambles();
    m_vGambles.swap(kept);
}

GambleFormAttributeData* GambleFormSideExperience::getGamble(int number) const {
    for (GambleFormAttributeData* gamble : m_vGambles) {
        if (gamble->getGambleNumber() == number) return gamble;
    }
    return nullptr;
}

bool GambleFormSideExperience::toggleGamble(int number) {
    GambleFormAttributeData* gamble = getGamble(number);
    if (!gamble) return false;
    gamble->setPlaced(!gamble->isPlaced());
    return true;
}

bool GambleFormSideExperience::doesGambleWin(const GambleFormAttributeData* gamble,
                                             const std::vector<int>& resultSymbols, bool hasLineWins) {
    if (!gamble) return false;
    switch (gamble->getGambleType()) {
        case GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT: {
            const auto* count = dynamic_cast<const GambleFormSymbolCountAttributeData*>(gamble);
            if (!count) return false;
            const int symbols = static_cast<int>(
                std::count(resultSymbols.begin(), resultSymbols.end(), static_cast<int>(count->getSymbolType())));
            return symbols == count->getCount();
        }
        case GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_POSITION: {
            const auto* position = dynamic_cast<const GambleFormSymbolPositionAttributeData*>(gamble);
            if (!position) return false;
            const int cell = position->getPosition();
            if (cell < 0 || cell >= static_cast<int>(resultSymbols.size())) return false;
            return resultSymbols[static_cast<size_t>(cell)] == static_cast<int>(position->getSymbolType());
        }
        case GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN:
            return hasLineWins;
    }
    return false;
}
