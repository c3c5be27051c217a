#pragma once
// Compares a rendered picture with an expected PNG committed under tests/, pixel by pixel.
//
// A pixel is bad when any straight RGBA channel differs by more than tolerancePerChannel (colour is
// ignored where both pixels are fully transparent). The comparison passes when the fraction of bad
// pixels is at most maxBadPixelFraction and the sizes match.
//
// When the expected file is missing and QX_UPDATE_SNAPSHOTS=1 is set, the picture is written as the
// new expected file (and the comparison passes); look at it before committing it. On a mismatch the
// actual picture is written beside the build (snapshot-diffs/) and its path is in the failure message.
//
//   EXPECT_TRUE(qxtest::compareWithExpected(image, qxtest::sourceDir() + "/tests/engine/snapshots/x.png", 3, 0.001));

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
class Image;
}

namespace qxtest {

::testing::AssertionResult compareWithExpected(const qx::Image* image, const std::string& expectedPngPath,
                                               int tolerancePerChannel, double maxBadPixelFraction);

// Each pixel's largest channel difference as the comparison counts it, row by row from the top left; empty
// when the expected picture cannot be read or its size differs.
std::vector<int> pixelDifferences(const qx::Image* image, const std::string& expectedPngPath);

// The comparison's verdict on differences as pixelDifferences gives them (of a picture width pixels wide): at
// most maxBadPixelFraction of them over tolerancePerChannel. A failure says how many, the worst and the first,
// against the picture named by against. For several bounds on one picture, its expected file read once.
::testing::AssertionResult withinBound(const std::vector<int>& differences, int width, int tolerancePerChannel,
                                       double maxBadPixelFraction, const std::string& against);

}  // namespace qxtest
