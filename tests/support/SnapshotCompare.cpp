/*
 * Decides whether a rendered Cairo picture matches an expected PNG, and by how much it misses.
 * compareWithExpected first settles the cases with no pixels to compare (no picture, no expected
 * file, an unreadable one, another size); then differencesOf reduces the two surfaces to one
 * number per pixel and withinBound judges those numbers. pixelDifferences stops at the numbers and
 * leaves the verdict to its caller. Surfaces loaded from a PNG are destroyed here, while the
 * picture's own surface stays with the image.
 */
#include "support/SnapshotCompare.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "renderer/Image.h"

namespace qxtest {
namespace {

struct Rgba {
    int r, g, b, a;
};

// Cairo stores colour multiplied by alpha; this divides it back out, adding half the alpha first
// so that the division rounds to nearest. For 0x80402010 alpha is 128 and red is (64 * 255 + 64) /
// 128 = 128, with green 64 and blue 32. Alpha 0 returns early because it would divide by zero.
Rgba straight(uint32_t p) {
    const int a = static_cast<int>(p >> 24);
    if (a == 0) return {0, 0, 0, 0};
    auto un = [a](uint32_t c) {
        return static_cast<int>((c * 255 + static_cast<uint32_t>(a) / 2) / static_cast<uint32_t>(a));
    };
    return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), a};
}

// The pixel of a Cairo surface in any of the formats PNG files load as.
uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    // Rows are stride bytes apart, which may be more than width * 4, so the row is found in bytes
    // before it is read as 32-bit pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    // RGB24 leaves its top byte undefined; setting it to 0xff makes the pixel opaque, so a PNG
    // without alpha can equal an opaque picture that has it.
    return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? (p | 0xff000000u) : p;
}

bool updateRequested() {
    const char* v = std::getenv("QX_UPDATE_SNAPSHOTS");
    return v && std::strcmp(v, "1") == 0;
}

std::string diffPath(const std::string& expectedPngPath) {
#ifdef QX_BINARY_DIR
    std::filesystem::path base(QX_BINARY_DIR);
#else
    std::filesystem::path base = std::filesystem::temp_directory_path();
#endif
    return (base / "snapshot-diffs" / std::filesystem::path(expectedPngPath).filename()).string();
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
    std::error_code ec;
    // The error code keeps a filesystem error from throwing; a folder that could not be made shows
    // up as a failed PNG write.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Each pixel's largest straight channel difference, row by row (the colour left out where both are fully
// transparent); the two surfaces are of the given size.
std::vector<int> differencesOf(cairo_surface_t* actual, cairo_surface_t* expected, int w, int h) {
    std::vector<int> differences(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba a = straight(pixelAt(actual, x, y));
            const Rgba e = straight(pixelAt(expected, x, y));
            int d = std::abs(a.a - e.a);
            // One visible side is enough to count colour: 0x01010101 is straight (255, 255, 255,
            // 1), so against 0 the alpha differs by 1 but the pixel scores 255.
            if (a.a != 0 || e.a != 0) {
                d = std::max({d, std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)});
            }
            differences[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = d;
        }
    }
    return differences;
}

}  // namespace

std::vector<int> pixelDifferences(const qx::Image* image, const std::string& expectedPngPath) {
    if (!image || !image->getSurface()) return {};
    cairo_surface_t* actual = image->getSurface();
    cairo_surface_flush(actual);
    // Cairo returns an error surface rather than null when the file cannot be read, so the status
    // is checked and the surface is destroyed on both paths.
    cairo_surface_t* expected = cairo_image_surface_create_from_png(expectedPngPath.c_str());
    std::vector<int> differences;
    if (cairo_surface_status(expected) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(expected) == image->getWidth() &&
        cairo_image_surface_get_height(expected) == image->getHeight()) {
        differences = differencesOf(actual, expected, image->getWidth(), image->getHeight());
    }
    cairo_surface_destroy(expected);
    return differences;
}

::testing::AssertionResult compareWithExpected(const qx::Image* image, const std::string& expectedPngPath,
                                               int tolerancePerChannel, double maxBadPixelFraction) {
    if (!image || !image->getSurface()) return ::testing::AssertionFailure() << "no picture to compare";
    cairo_surface_t* actual = image->getSurface();
    // Pending drawing must reach the surface's memory before pixelAt reads it directly.
    cairo_surface_flush(actual);

    if (!std::filesystem::exists(expectedPngPath)) {
        // The variable matters only while the file is missing: an existing expected picture is not
        // overwritten, so it has to be deleted before it can be written anew.
        if (!updateRequested()) {
            return ::testing::AssertionFailure()
                   << "no expected picture " << expectedPngPath << " (run once with QX_UPDATE_SNAPSHOTS=1 to write it)";
        }
        if (!writePng(actual, expectedPngPath)) {
            return ::testing::AssertionFailure() << "cannot write " << expectedPngPath;
        }
        return ::testing::AssertionSuccess() << "wrote the expected picture " << expectedPngPath;
    }

    cairo_surface_t* expected = cairo_image_surface_create_from_png(expectedPngPath.c_str());
    if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(expected);
        return ::testing::AssertionFailure() << "cannot read " << expectedPngPath;
    }
    const int w = cairo_image_surface_get_width(expected), h = cairo_image_surface_get_height(expected);
    if (w != image->getWidth() || h != image->getHeight()) {
        cairo_surface_destroy(expected);
        return ::testing::AssertionFailure()
               << "size " << image->getWidth() << "x" << image->getHeight() << ", expected " << w << "x" << h;
    }
    const std::vector<int> differences = differencesOf(actual, expected, w, h);
    cairo_surface_destroy(expected);
    ::testing::AssertionResult result =
        withinBound(differences, w, tolerancePerChannel, maxBadPixelFraction, expectedPngPath);
    if (result) return result;
    const std::string out = diffPath(expectedPngPath);
    if (writePng(actual, out)) result << "; the actual picture is " << out;
    return result;
}

::testing::AssertionResult withinBound(const std::vector<int>& differences, int width, int tolerancePerChannel,
                                       double maxBadPixelFraction, const std::string& against) {
    size_t bad = 0;
    int worst = 0;
    int firstX = -1, firstY = -1;
    for (size_t p = 0; p < differences.size(); ++p) {
        const int d = differences[p];
        worst = std::max(worst, d);
        if (d > tolerancePerChannel) {
            if (bad == 0) {
                // Index back to position: p = 23 at width 10 is x = 3, y = 2.
                firstX = static_cast<int>(p % static_cast<size_t>(width));
                firstY = static_cast<int>(p / static_cast<size_t>(width));
            }
            ++bad;
        }
    }
    const double fraction = differences.empty() ? 0.0 : static_cast<double>(bad) / differences.size();
    // The bound itself passes: with 10000 pixels and 0.001 allowed, 10 bad ones pass and 11 fail.
    // An empty list counts as fraction 0.
    if (fraction <= maxBadPixelFraction) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " of " << differences.size() << " pixels differ by more than "
                                         << tolerancePerChannel << " (fraction " << fraction << ", allowed "
                                         << maxBadPixelFraction << "; worst difference " << worst << "; first at ("
                                         << firstX << ", " << firstY << ") from the top-left) against " << against;
}

}  // namespace qxtest
