/*
 * Looks up the grid machine shown in the running scene and forwards each question to whichever of
 * the two machine classes it found. The search sets at most one of the two pointers, and the other
 * methods try the match-any one first, then the diagonal one. An empty seat answers null, false or
 * 0.
 */
#include "GridMachineSeat.h"

#include "SceneQuery.h"
#include "base/Director.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"

namespace host {

GridMachineSeat GridMachineSeat::find() {
    GridMachineSeat seat;
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    if (!scene) return seat;
    // The pointer is not retained, so a seat must not outlive the machine's scene; look it up anew
    // instead of keeping it.
    seat._match = dynamic_cast<MatchAnyMachine*>(SceneQuery::findShownNodeWhere(
        scene, [](qx::Node* node) { return dynamic_cast<MatchAnyMachine*>(node) != nullptr; }));
    if (!seat._match) {
        seat._diagonal = dynamic_cast<DiagonalReelSquareMachine*>(SceneQuery::findShownNodeWhere(
            scene, [](qx::Node* node) { return dynamic_cast<DiagonalReelSquareMachine*>(node) != nullptr; }));
    }
    return seat;
}

// The upcasts to the node type need both full class definitions, which the header only
// forward-declares.
qx::Node* GridMachineSeat::machine() const {
    if (_match) return _match;
    return _diagonal;
}

qx::MenuItem* GridMachineSeat::spinButton() const {
    if (_match) return _match->getSpinButton();
    return _diagonal ? _diagonal->getSpinButton() : nullptr;
}

qx::MenuItem* GridMachineSeat::menuButton() const {
    if (_match) return _match->getMenuButton();
    return _diagonal ? _diagonal->getMenuButton() : nullptr;
}

bool GridMachineSeat::spinning() const {
    if (_match) return _match->isSpinInProgress();
    return _diagonal && _diagonal->isSpinInProgress();
}

bool GridMachineSeat::waitsForTheNextSpin() const {
    const qx::MenuItem* button = spinButton();
    // The popup search comes last, so it runs only once the cheaper checks pass.
    return *this && !spinning() && button && button->isVisibleInTree() && button->isEnabled() &&
           SceneQuery::shownPopups(qx::Director::getInstance()->getRunningScene()).empty();
}

double GridMachineSeat::lastWin() const {
    if (_match) return _match->getCurrentWin();
    return _diagonal ? _diagonal->getRoundWin() : 0.0;
}

// False for the diagonal machine too, even in mid-spin.
bool GridMachineSeat::exploding() const {
    return _match && _match->isExploding();
}

double GridMachineSeat::totalBet() const {
    if (_match) return _match->getTotalBet();
    return _diagonal ? _diagonal->getTotalBet() : 0.0;
}

}  // namespace host
