#pragma once
// The layout factors (g_rX, g_rY, g_rScale) as a launch on a larger screen sets them, for as long as the
// object lives: a game whose sizes and speeds scale with them is measured at that scale, and the next
// benchmark in the binary finds the factors as they were.

class ScaledLayout {
public:
    explicit ScaledLayout(float factor);
    ~ScaledLayout();
    ScaledLayout(const ScaledLayout&) = delete;
    ScaledLayout& operator=(const ScaledLayout&) = delete;

private:
    float _saved[3] = {1.f, 1.f, 1.f};
};
