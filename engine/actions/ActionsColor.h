#pragma once
// Interval actions on opacity and colour. They act on nodes that implement RGBAProtocol and do nothing
// on other nodes. Values are rounded to the nearest step and clamped to 0..255 (eases may overshoot);
// the end value is set exactly.

#include "actions/Action.h"
#include "base/Types.h"

namespace qx {

class RGBAProtocol;

// From the opacity the node has at start to `opacity`. FadeIn and FadeOut are fades to 255 and to 0, so
// `dynamic_cast<FadeTo*>` finds every fade kind.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, GLubyte opacity);
    bool init(float duration, GLubyte opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // 1: the target's colour state.
    void prefetchParts(int depth) const override;

protected:
    GLubyte _toOpacity = 255;
    GLubyte _fromOpacity = 255;
    RGBAProtocol* _rgba = nullptr;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    bool init(float duration, GLubyte red, GLubyte green, GLubyte blue);

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B _to;
    Color3B _from;
    RGBAProtocol* _rgba = nullptr;
};

// Adds the deltas to the colour the node has at start.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);
    bool init(float duration, short deltaRed, short deltaGreen, short deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    short _deltaR = 0, _deltaG = 0, _deltaB = 0;
    Color3B _from;
    RGBAProtocol* _rgba = nullptr;
};

}  // namespace qx
