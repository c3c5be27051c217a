// The match-any machine's drop and explosion visuals.
#include "machines/MatchAnyMachine.h"

void MatchAnyMachine::revealWildOnCell(MatchGridCell* cell) {
    // Least form: the transform animation comes with the drop visuals.
    (void)cell;
}
