#pragma once
// A looping fire over one of the three right-hand reel columns (3, 4 or 5) of the machine screen. It owns no
// child: each time the engine draws it into a picture while it is on, it makes a sprite of the current image
// ("Others/FireAnimation/fire1" to "fire14") at the column's place and draws it at once, then drops it.
// Every draw while on counts, whatever the column; every sixth one moves to the next image, so at 60 frames a
// second each image shows for 0.1 s and 84 draws bring the first image back. While off, nothing is drawn or
// counted. The screen that makes a fire wall sets its column and switches it on. It keeps the images'
// textures (never a sprite), so a draw costs one small sprite; a draw with no picture bound (headless) only
// counts.

#include <cstdint>

#include "base/Ref.h"
#include "nodes/Node.h"

namespace qx {
class Texture2D;
}  // namespace qx

class FireWall : public qx::Node {
public:
    static constexpr int kFrameCount = 14;
    static constexpr int kDrawsPerFrame = 6;

    static FireWall* create();

    bool init() override;
    void initLoad();
    void dealloc() {}
    void draw() override;

    void setColumn(int column) { m_nColumn = column; }
    int getColumn() const { return m_nColumn; }
    void setOn(bool on) { m_bOn = on; }
    bool isOn() const { return m_bOn; }
    int getFrame() const { return m_nFrame; }
    int getDrawCount() const { return m_nDrawCount; }

    // The picture of an image, 0 to 13, as the naming tools give it.
    static const std::string& imageName(int frame);

protected:
    FireWall() = default;
    // The image's texture, looked up once while the package's resolution stays: a draw then only makes the
    // sprite, without a search through the files.
    qx::Texture2D* texture(int frame);

    int m_nColumn = 3;
    int m_nFrame = 0;
    int m_nDrawCount = 0;
    bool m_bOn = false;

private:
    qx::RefPtr<qx::Texture2D> m_textures[kFrameCount];
    uint64_t m_nTextureGeneration = 0;
    bool m_bTexturesHighRes = false;
};
