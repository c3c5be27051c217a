// BaseStage: the server's spin-result queue and the first-run result sets around the fill of the reels.

#include "data/String.h"
#include "stage/BaseStage.h"
#include "stage/SpecialSpinResultController.h"

void BaseStage::initSpecialSpinResultController() {
    releaseSpecialSpinResultController();
    // create() hands over the only reference, kept until the stage goes.
    m_pSpecialSpinResultController = SpecialSpinResultController::create();
}

void BaseStage::releaseSpecialSpinResultController() {
    if (m_pSpecialSpinResultController) m_pSpecialSpinResultController->release();
    m_pSpecialSpinResultController = nullptr;
}

void BaseStage::beginServerSpinResult() {
    if (m_pSpecialSpinResultController) m_pSpecialSpinResultController->reportSpinGenerationStarts();
}

void BaseStage::endServerSpinResult() {
    if (m_pSpecialSpinResultController) m_pSpecialSpinResultController->reportSpinGenerationEnds();
}

std::string BaseStage::getSpinResultOddsID() {
    if (m_pSpecialSpinResultController && m_pSpecialSpinResultController->isCurrentSpinResultsTakenFromServerQueue()) {
        qx::String* id = m_pSpecialSpinResultController->getCurrentSpinResultsID();
        if (id) return id->getString();
    }
    return getCurrentOddsID();
}
