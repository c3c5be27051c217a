// A snapshot session drawn with GL ES 2 (quorvex_host --gl or --gl-snapshots-only, on whatever driver EGL finds:
// Mesa's llvmpipe here) against the same session drawn by the software renderer: every snapshot of the one has
// its twin in the other, and the two pictures agree within the bounds below. Each GL twin's ctest
// session_NAME_gl_snapshots names both folders (tests/host/GlSessions.cmake); without them there is nothing to
// compare. Each picture's share of pixels over each bound is printed; a picture past a bound leaves
// NAME.diff.png beside the GL picture, where the two part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "renderer/Image.h"
#include "support/SnapshotCompare.h"

namespace {

// GL and Cairo sample and cover pixels differently at the edges of a picture or a shape (bilinear texture
// filtering against Cairo's, a triangle's coverage against Cairo's antialiasing): an edge pixel moves by a
// few steps, and where an edge lands half a pixel apart, by up to the whole contrast across it. Two bounds:
// - Small differences over a wide area (a wrong tint or blend): a channel off by more than 24 on at most
//   1.5 % of the pixels. Measured over the 96 of the 36 sessions' 227 pictures taken at the same frame as
//   their software twins: at most 0.9 % (the default session's retro win, its reels full of symbol edges and
//   the paylines), the next 0.5 % (the inbox's list), most screens under 0.3 %. A tint or blend gone wrong on
//   a popup or a reel covers more.
// - Large differences (a sprite missing, moved or in the wrong colour): a channel off by more than 96 on at
//   most 0.25 % of the pixels. Measured: at most 0.15 % (the same win; the VIP hall 0.13 %, the top edge of its
//   drawer a row apart across the whole width). The smallest picture on these screens, a 60x60-point button,
//   is 0.34 % of the 1664x640 picture.
struct Bound {
    int tolerancePerChannel;
    double maxBadPixelFraction;
};
constexpr Bound kBounds[] = {{24, 0.015}, {96, 0.0025}};
// The sessions against the test game server do not replay to the frame: the workers hand the replies of a
// frame's requests to the game thread in the order they finish, which differs from run to run, so a snapshot
// of the GL twin may be taken one to ten frames before or after the software session's (the scene tree's
// first line names the frame). At rest the pictures still agree, but a pulsing badge, a turning light or a
// passing shine has moved: the small differences may cover twice as much there (measured over the other 131:
// at most 1.5 %, the lobby's settings popup six frames apart, its bitmap-font labels scaled and every letter
// an edge, over the lobby's pulsing "NEW" badges and a store button's shine; the next 0.6 %). The large ones
// may cover a little more too: a particle ring has moved wholesale (measured: at most 0.13 % at rest, but the
// VIP hall's 09-vip-suits, its SPIN button's ring of sparks three frames apart, 0.255 % in loaded runs and
// 0.002 % in quiet ones). Twice the same-frame bound: a sprite missing at another frame is still caught by the
// same-frame twins of its screen in the sessions that replay to the frame, and anything larger than a button
// everywhere.
constexpr Bound kOtherFrameBounds[] = {{24, 0.03}, {96, 0.005}};

// The diff pictures a failed comparison leaves beside the GL pictures are no snapshots.
constexpr const char* kDiffSuffix = ".diff";

std::set<std::string> pictureNames(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string stem = entry.path().stem().string();
        const size_t suffix = std::strlen(kDiffSuffix);
        const bool diff = stem.size() >= suffix && stem.compare(stem.size() - suffix, suffix, kDiffSuffix) == 0;
        if (entry.path().extension() == ".png" && !diff) names.insert(stem);
    }
    return names;
}

// The first line of the snapshot's scene tree, "frame N, time T s"; "" without one.
std::string frameOf(const std::string& folder, const std::string& name) {
    std::ifstream tree(folder + "/" + name + ".txt");
    std::string line;
    std::getline(tree, line);
    return line;
}

// The GL picture dimmed to a quarter, a pixel with a channel off by more than the first bound yellow, by more
// than the second red.
bool writeDiffPicture(const qx::Image& gl, const std::vector<int>& differences, const std::string& path) {
    std::vector<uint8_t> pixels = gl.getRGBAData();
    for (size_t p = 0; p < differences.size(); ++p) {
        uint8_t* px = &pixels[p * 4];
        const uint8_t grey = static_cast<uint8_t>((px[0] + px[1] + px[2]) / 12);
        px[0] = px[1] = px[2] = grey;
        if (differences[p] > kBounds[1].tolerancePerChannel) {
            px[0] = 255, px[1] = 0, px[2] = 0;
        } else if (differences[p] > kBounds[0].tolerancePerChannel) {
            px[0] = 255, px[1] = 255, px[2] = 0;
        }
        px[3] = 255;
    }
    qx::Image* diff = new qx::Image();
    const bool written = diff->initWithRawData(pixels.data(), gl.getWidth(), gl.getHeight()) && diff->saveToFile(path);
    diff->release();
    return written;
}

TEST(GlSnapshots, EachGlPictureMatchesTheSoftwarePictureOfTheSameFrame) {
    const char* gl = std::getenv("QX_GL_SNAPSHOTS");
    const char* software = std::getenv("QX_SOFTWARE_SNAPSHOTS");
    if (!gl || !*gl || !software || !*software) GTEST_SKIP() << "QX_GL_SNAPSHOTS and QX_SOFTWARE_SNAPSHOTS not set";
    const std::set<std::string> drawn = pictureNames(gl);
    // The GL session skips (and writes nothing) where no EGL context can be had.
    if (drawn.empty()) GTEST_SKIP() << "no GL pictures in " << gl << ": no EGL context on this machine?";
    EXPECT_EQ(drawn, pictureNames(software));
    // A session that did not replay to the frame (one of its pictures taken at another frame than its twin)
    // played a different history up to every picture: a particle system started a frame apart has its sparks
    // elsewhere even in a picture of the same frame (the VIP hall's SPIN button's ring, 0.254 % over 96 at the
    // same frame in a loaded run). Its pictures all have the other frame's bounds.
    bool replayedToTheFrame = true;
    for (const std::string& name : drawn) {
        const std::string glFrame = frameOf(gl, name);
        const std::string softwareFrame = frameOf(software, name);
        if (glFrame != softwareFrame) {
            std::printf("%s: not the same frame: GL %s, software %s\n", name.c_str(), glFrame.c_str(),
                        softwareFrame.c_str());
            replayedToTheFrame = false;
        }
    }
    for (const std::string& name : drawn) {
        SCOPED_TRACE(name);
        const std::string softwarePath = std::string(software) + "/" + name + ".png";
        qx::Image* image = new qx::Image();
        ASSERT_TRUE(image->initWithImageFile(std::string(gl) + "/" + name + ".png"));
        const std::vector<int> differences = qxtest::pixelDifferences(image, softwarePath);
        if (differences.empty()) {
            ADD_FAILURE() << "cannot read " << softwarePath << " at the GL picture's size " << image->getWidth() << "x"
                          << image->getHeight();
            image->release();
            continue;
        }
        bool matches = true;
        for (const Bound& bound : replayedToTheFrame ? kBounds : kOtherFrameBounds) {
            const testing::AssertionResult result = qxtest::withinBound(
                differences, image->getWidth(), bound.tolerancePerChannel, bound.maxBadPixelFraction, softwarePath);
            EXPECT_TRUE(result);
            matches = matches && result;
        }
        std::printf("%s:", name.c_str());
        for (const Bound& bound : kBounds) {
            const auto over = std::count_if(differences.begin(), differences.end(),
                                            [&](int d) { return d > bound.tolerancePerChannel; });
            std::printf(" %.3f %% over %d", 100.0 * static_cast<double>(over) / differences.size(),
                        bound.tolerancePerChannel);
        }
        std::printf("\n");
        if (!matches) {
            const std::string diff = std::string(gl) + "/" + name + kDiffSuffix + ".png";
            if (writeDiffPicture(*image, differences, diff)) {
                std::printf("%s: where they differ: %s\n", name.c_str(), diff.c_str());
            }
        }
        image->release();
    }
}

}  // namespace
