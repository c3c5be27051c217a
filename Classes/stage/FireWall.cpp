/*
 * Paints one flame picture at the place of a column and steps the animation by counting draws, not
 * time. draw() asks texture() for the current frame, which loads it by the name from imageName()
 * and keeps it in m_textures. The counters move only while m_bOn is set, so a wall switched off
 * goes on from the same frame unless initLoad() resets it.
 */
#include "stage/FireWall.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "data/ShellGlobals.h"
#include "platform/FileUtils.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

FireWall* FireWall::create() {
    auto* wall = new (std::nothrow) FireWall();
    if (wall && wall->init()) {
        wall->autorelease();
        return wall;
    }
    delete wall;
    return nullptr;
}

bool FireWall::init() {
    initLoad();
    return true;
}

void FireWall::initLoad() {
    m_nFrame = 0;
    m_nDrawCount = 0;
}

// Frame 0 maps to "fire1", and a frame out of range falls back to frame 0. The reference points
// into one shared table whose text is rewritten when the resolution flips.
const std::string& FireWall::imageName(int frame) {
    // Named once per resolution: the draw runs every frame and the name never changes.
    struct Names {
        bool highRes = false;
        bool built = false;
        std::string names[kFrameCount];
    };
    static Names table;
    const bool highRes = Tools::isHighRes();
    if (!table.built || table.highRes != highRes) {
        for (int i = 0; i < kFrameCount; ++i) {
            char name[48];
            std::snprintf(name, sizeof(name), "Others/FireAnimation/fire%d", i + 1);
            table.names[i] = Tools::imageNameForName(name);
        }
        table.highRes = highRes;
        table.built = true;
    }
    if (frame < 0 || frame >= kFrameCount) frame = 0;
    return table.names[frame];
}

// The frame is not checked here and must be below kFrameCount, which the modulo in draw() ensures.
Texture2D* FireWall::texture(int frame) {
    const uint64_t generation = FileUtils::getInstance()->getResolutionGeneration();
    const bool highRes = Tools::isHighRes();
    if (generation != m_nTextureGeneration || highRes != m_bTexturesHighRes) {
        for (RefPtr<Texture2D>& slot : m_textures) slot = nullptr;
        m_nTextureGeneration = generation;
        m_bTexturesHighRes = highRes;
    }
    RefPtr<Texture2D>& slot = m_textures[frame];
    // A load that yields nothing leaves the slot empty, so the next call tries again.
    if (!slot) slot = TextureCache::getInstance()->addImage(imageName(frame));
    return slot.get();
}

void FireWall::draw() {
    if (!m_bOn) return;
    // A frame that draws no picture (headless, between snapshots) only counts: a sprite made there could not be
    // drawn, and the animation keeps its pace either way.
    if (m_nColumn >= 3 && m_nColumn <= 5 && Renderer::getInstance()->isActive()) {
        Texture2D* image = texture(m_nFrame);
        if (Sprite* fire = image ? Sprite::createWithTexture(image) : nullptr) {
            // Start and step are truncated separately: with g_rX = 0.5, column 5 gives 118 + 2 *
            // 37 = 192, not 193.5.
            fire->setPosition(
                Vec2(std::trunc(237.f * g_rX) + static_cast<float>(m_nColumn - 3) * std::trunc(75.f * g_rX),
                     std::trunc(170.f * g_rY)));
            fire->visit();
        }
    }
    ++m_nDrawCount;
    if (m_nDrawCount % kDrawsPerFrame == 0) m_nFrame = (m_nFrame + 1) % kFrameCount;
}
