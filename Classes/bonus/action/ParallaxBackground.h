#pragma once
// The night sky of the flying-Santa bonus: two copies of the sky picture side by side that wrap around, and a
// moon and clouds at their own depths (a share of the sky's shift each), each put back at the right edge once
// it has left the screen by its margin. The speed (points a second) eases towards its target, twice the gap
// a second; addSpeed and removeSpeed move the target by half the amount.

#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class Array;
class Sprite;
}  // namespace qx

class ParallaxBackground : public qx::Node {
public:
    static constexpr float kStartSpeed = 50.f;

    static ParallaxBackground* create();
    // The sky's, the moon's and the clouds' pictures.
    static std::vector<std::string> pictures();
    ~ParallaxBackground() override;
    bool init() override;
    void update(float dt) override;

    void addSpeed(float amount) { m_fTargetSpeed += amount / 2.f; }
    void removeSpeed(float amount) { m_fTargetSpeed -= amount / 2.f; }
    void stop();
    float getCurrentSpeed() const { return m_fCurrentSpeed; }
    float getTargetSpeed() const { return m_fTargetSpeed; }
    qx::Array* getSky() const { return m_pSky; }
    qx::Array* getFrontClouds() const { return m_pFrontClouds; }

protected:
    ParallaxBackground() = default;
    // A picture of the open machine at that point (a bare sprite of fallbackSize when it is missing).
    qx::Sprite* addLayerSprite(const char* image, const qx::Size& fallbackSize, qx::Array* layer);
    // Moves a depth layer by the shift times its factor, first wrapping a sprite that is out past margin.
    void scrollLayer(qx::Array* layer, float shiftX, float factor, float margin);

    qx::Array* m_pSky = nullptr;
    qx::Array* m_pMoon = nullptr;
    qx::Array* m_pBackClouds = nullptr;
    qx::Array* m_pMidClouds = nullptr;
    qx::Array* m_pFrontClouds = nullptr;
    float m_fCurrentSpeed = kStartSpeed;
    float m_fTargetSpeed = kStartSpeed;
};
