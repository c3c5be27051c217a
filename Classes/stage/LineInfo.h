#pragma once
// One payline indicator image at a side of the reels: the image and the payline number it stands for.

#include "nodes/Node.h"

namespace qx {
class String;
}  // namespace qx

class LineInfo : public qx::Node {
public:
    static LineInfo* create();
    bool init() override;
    ~LineInfo() override;

    int getNLineIdx() const { return nLineIdx; }
    void setNLineIdx(int index) { nLineIdx = index; }
    // The setter keeps a reference to the string.
    qx::String* getSzImgName() const { return szImgName; }
    void setSzImgName(qx::String* name);

private:
    LineInfo() = default;

    qx::String* szImgName = nullptr;
    int nLineIdx = 0;
};
