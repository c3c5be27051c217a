#pragma once
// A mark on a screen that lays itself out over the whole window rather than inside the design width offset by
// the window's left margin: a transition cover added over such a screen stays at the screen's origin too
// (Tools::addTransitionLayer asks for the mark). A screen carries it as a second base beside its node class.

class WholeWindowScreen {
public:
    virtual ~WholeWindowScreen() = default;
};
