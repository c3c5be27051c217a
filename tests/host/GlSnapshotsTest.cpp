// The default session drawn with GL ES 2 (quorvex_host --gl, on whatever driver EGL finds: Mesa's llvmpipe
// here) against the same session drawn by the software renderer: every snapshot of the one has its twin in
// the other, and the two pictures agree within the tolerance below. Its ctest session_default_gl_snapshots
// names both folders (tests/host/GlSessions.cmake); without them there is nothing to compare.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "renderer/Image.h"
#include "support/SnapshotCompare.h"

namespace {

// GL and Cairo sample and cover pixels differently at the edges of a picture or a shape (bilinear texture
// filtering against Cairo's, a triangle's coverage against Cairo's antialiasing): an edge pixel moves by a
// few steps, and where an edge lands half a pixel apart, by up to the whole contrast across it. Two bounds:
// - Small differences over a wide area (a wrong tint or blend): a channel off by more than 24 on at most
//   1.5 % of the pixels. Measured: at most 0.9 % (a machine's win, its reels full of symbol edges and the
//   paylines), the lobby about 0.13 %. A tint or blend gone wrong on a popup or a reel covers more.
// - Large differences (a sprite missing, moved or in the wrong colour): a channel off by more than 96 on at
//   most 0.25 % of the pixels. Measured: at most 0.15 % (the same win). The smallest picture on these screens,
//   a 60x60-point button, is 0.34 % of the 1420x750 picture.
struct Bound {
    int tolerancePerChannel;
    double maxBadPixelFraction;
};
constexpr Bound kBounds[] = {{24, 0.015}, {96, 0.0025}};

std::set<std::string> pictureNames(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".png") names.insert(entry.path().stem().string());
    }
    return names;
}

TEST(GlSnapshots, EachGlPictureMatchesTheSoftwarePictureOfTheSameFrame) {
    const char* gl = std::getenv("QX_GL_SNAPSHOTS");
    const char* software = std::getenv("QX_SOFTWARE_SNAPSHOTS");
    if (!gl || !*gl || !software || !*software) GTEST_SKIP() << "QX_GL_SNAPSHOTS and QX_SOFTWARE_SNAPSHOTS not set";
    const std::set<std::string> drawn = pictureNames(gl);
    // The GL session skips (and writes nothing) where no EGL context can be had.
    if (drawn.empty()) GTEST_SKIP() << "no GL pictures in " << gl << ": no EGL context on this machine?";
    EXPECT_EQ(drawn, pictureNames(software));
    for (const std::string& name : drawn) {
        SCOPED_TRACE(name);
        qx::Image* image = new qx::Image();
        ASSERT_TRUE(image->initWithImageFile(std::string(gl) + "/" + name + ".png"));
        for (const Bound& bound : kBounds) {
            EXPECT_TRUE(qxtest::compareWithExpected(image, std::string(software) + "/" + name + ".png",
                                                    bound.tolerancePerChannel, bound.maxBadPixelFraction));
        }
        image->release();
    }
}

}  // namespace
