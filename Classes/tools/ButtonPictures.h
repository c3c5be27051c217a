#pragma once
// A button's picture names, as a screen lists them in its table of buttons: static, pressed and, for a button
// that greys out, disabled (nullptr for one that never does). Names, not files: the screen finds the file of
// each the way it finds its other pictures.

struct ButtonPictures {
    const char* normal;
    const char* pressed;
    const char* disabled = nullptr;
};
