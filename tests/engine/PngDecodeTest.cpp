// The PNG reader gives, for every kind of PNG file, the very pixels Cairo's own reader gives (premultiplied
// ARGB32), and refuses a damaged or cut-off file.

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "renderer/Image.h"
#include "support/EngineTest.h"

namespace {

// libpng hands over the encoded file in pieces, in file order. Each piece goes onto the end of the
// vector that png_set_write_fn was given, so that vector must outlive the writing.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing is buffered outside the vector, so there is nothing to flush. Passing null instead would
// make libpng fall back on its own flush, which takes the io pointer for a FILE.
void noFlush(png_structp) {}

// One row of the test table. writePng builds the file from the four format fields, and the test
// prints what when a check fails.
struct Kind {
    const char* what;
    int colorType;
    int depth;
    bool transparentEntry;  // a tRNS chunk (palette or one grey / colour value made transparent)
    bool interlaced;
};

// A 13 x 7 picture of the kind, its samples varied across the picture (alpha 0, 255 and between).
std::vector<uint8_t> writePng(const Kind& kind) {
    const int w = 13, h = 7;
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failed write ends with an empty vector.
    // The tests take empty as "no file was made" and stop before asking a reader about it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, w, h, kind.depth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 16; ++i) {
            // All three components stay within a byte for the sixteen entries: entry 3 is (48,
            // 228, 15) and entry 15 is (240, 120, 75). Every entry differs, so a wrong index shows
            // up as a wrong colour.
            palette.push_back(png_color{static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                                        static_cast<png_byte>(i * 5)});
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_byte alphas[16];
    png_color_16 transparent{};
    if (kind.transparentEntry) {
        // Entries 0, 4, 8 and 12 are fully clear and the others rise by 17 a step: entry 1 gets 17
        // and entry 15 gets 255.
        for (int i = 0; i < 16; ++i) alphas[i] = static_cast<png_byte>(i % 4 == 0 ? 0 : i * 17);
        transparent.gray = 3;
        transparent.red = 200;
        transparent.green = 100;
        transparent.blue = 50;
        // A palette file takes the sixteen alphas. Grey and colour files take a single transparent
        // value instead: grey 3 or (200, 100, 50), both of which the sample loop below plants in
        // the picture.
        png_set_tRNS(png, info, alphas, kind.colorType == PNG_COLOR_TYPE_PALETTE ? 16 : 0, &transparent);
    }
    png_write_info(png, info);
    // With packing on, the rows below hold one byte per sample even at 1 or 4 bits, and libpng
    // squeezes them together. Without it the rows would have to be packed by hand.
    if (kind.depth < 8) png_set_packing(png);
    // The rows are still given whole; libpng picks the pixels of each Adam7 pass out of them.
    if (kind.interlaced) png_set_interlace_handling(png);
    // Palette and plain grey have 1 channel, grey with alpha 2, colour 3 and colour with alpha 4.
    // The count comes from the header set above, so a row's length follows the kind.
    const int channels = png_get_channels(png, info);
    const int bytes = kind.depth == 16 ? 2 : 1;
    std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(static_cast<size_t>(w) * channels * bytes));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < channels; ++c) {
                // Different steps for column, row and channel make swapped axes or channels
                // visible. At x = 2, y = 1 the first channel is 74 + 53 = 127 and the second 198.
                int v = (x * 37 + y * 53 + c * 71) % 256;
                // An index must stay below the sixteen palette entries even at 8 bits, where the
                // byte could hold more: 185 becomes 9.
                if (kind.colorType == PNG_COLOR_TYPE_PALETTE) v %= 16;
                if (kind.depth < 8 && kind.colorType != PNG_COLOR_TYPE_PALETTE) v %= (1 << kind.depth);
                // The pixel (2, 1) gets exactly the colour that tRNS makes transparent, so that a
                // match is certain to occur in the picture.
                if (kind.colorType == PNG_COLOR_TYPE_RGB && x == 2 && y == 1) v = c == 0 ? 200 : (c == 1 ? 100 : 50);
                // Column 1 is grey 3, the transparent value of the tRNS case. It is set after the
                // reduction to the bit depth, which would otherwise change the planted value at 1
                // bit.
                if (kind.colorType == PNG_COLOR_TYPE_GRAY && x == 1) v = 3;
                // PNG keeps alpha as the last channel and does not premultiply the colours. Column
                // 0 therefore has colour under alpha 0, which must vanish in premultiplied output,
                // and column 1 must come through unchanged at 255.
                const bool alpha = (kind.colorType & PNG_COLOR_MASK_ALPHA) && c == channels - 1;
                if (alpha && x == 0) v = 0;
                if (alpha && x == 1) v = 255;
                uint8_t* at = &rows[y][(static_cast<size_t>(x) * channels + c) * bytes];
                at[0] = static_cast<uint8_t>(v);
                // PNG stores 16-bit samples high byte first, so v is the high byte. The low byte
                // is v * 7 cut to 8 bits: 200 gives 0xC878. Since it is not simply a copy of the
                // high byte, the way a reader brings 16 bits down to 8 is compared too.
                if (bytes == 2) at[1] = static_cast<uint8_t>(v * 7);
            }
        }
    }
    std::vector<png_bytep> pointers;
    // These point into the rows' own buffers, so rows must not be resized until png_write_image
    // has returned.
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A read position in a file held in memory. It does not own the bytes; at is the next unread one
// and never passes the end.
struct Cursor {
    const std::vector<uint8_t>* data;
    size_t at;
};

cairo_status_t readCursor(void* closure, unsigned char* out, unsigned int length) {
    auto* cursor = static_cast<Cursor*>(closure);
    // A request that runs past the end fails as a whole and copies nothing: with 10 bytes, at = 8
    // and length = 4, 12 > 10 is an error. Cairo then returns a surface in an error state.
    if (cursor->at + length > cursor->data->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, cursor->data->data() + cursor->at, length);
    cursor->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Cairo's reading as ARGB32 words (a picture without alpha is opaque).
std::vector<uint32_t> cairoPixels(const std::vector<uint8_t>& file, int* w, int* h) {
    Cursor cursor{&file, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readCursor, &cursor);
    std::vector<uint32_t> out;
    // Cairo returns a surface object even on failure, so the status is tested rather than the
    // pointer. On failure w and h are left alone and the empty result tells the caller.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        *w = cairo_image_surface_get_width(surface);
        *h = cairo_image_surface_get_height(surface);
        // In RGB24 the top byte of a word carries no meaning. It is forced to 255 below so the
        // words can be compared with ARGB32 ones: 0x00C86432 becomes 0xFFC86432.
        const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
        const uint8_t* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < *h; ++y) {
            for (int x = 0; x < *w; ++x) {
                // Rows are found by the stride, which may be longer than the width times four.
                // Padding therefore never enters the result.
                uint32_t px = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                out.push_back(opaque ? (px | 0xff000000u) : px);
            }
        }
    }
    // The pixels belong to the surface, so it goes only after they are copied; an error surface is
    // released the same way.
    cairo_surface_destroy(surface);
    return out;
}

// Gives the image's words in the same layout as cairoPixels: row by row from the top, without
// padding, so the two vectors compare directly. The surface is only borrowed from the image and is
// not destroyed here.
std::vector<uint32_t> imagePixels(const qx::Image* image) {
    std::vector<uint32_t> out;
    cairo_surface_t* surface = image->getSurface();
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image->getHeight(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        out.insert(out.end(), row, row + image->getWidth());
    }
    return out;
}

class PngDecodeTest : public qxtest::EngineTest {};

TEST_F(PngDecodeTest, EveryKindOfFileGivesCairosPixels) {
    for (const Kind& kind : {Kind{"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
                             Kind{"grey 4 bits", PNG_COLOR_TYPE_GRAY, 4, false, false},
                             Kind{"grey with a transparent value", PNG_COLOR_TYPE_GRAY, 8, true, false},
                             Kind{"grey 16 bits", PNG_COLOR_TYPE_GRAY, 16, false, false},
                             Kind{"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
                             Kind{"palette 4 bits", PNG_COLOR_TYPE_PALETTE, 4, false, false},
                             Kind{"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, true, false},
                             Kind{"colour", PNG_COLOR_TYPE_RGB, 8, false, false},
                             Kind{"colour with a transparent value", PNG_COLOR_TYPE_RGB, 8, true, false},
                             Kind{"colour 16 bits", PNG_COLOR_TYPE_RGB, 16, false, false},
                             Kind{"colour and alpha", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
                             Kind{"colour and alpha 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
                             Kind{"colour and alpha interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true}}) {
        const std::vector<uint8_t> file = writePng(kind);
        // Separates a failure to build the test file from a failure of the reader under test.
        ASSERT_FALSE(file.empty()) << kind.what;
        int w = 0, h = 0;
        const std::vector<uint32_t> expected = cairoPixels(file, &w, &h);
        ASSERT_FALSE(expected.empty()) << kind.what;
        qx::RefPtr<qx::Image> image(new qx::Image());
        // Drops the reference that came with new, leaving the RefPtr as the holder; the image goes
        // away at the end of each round.
        image->release();
        ASSERT_TRUE(image->initWithImageData(file.data(), file.size())) << kind.what;
        // The sizes are checked apart from the pixels because the flat lists carry no shape: 13 x
        // 7 and 7 x 13 both give 91 words.
        ASSERT_EQ(image->getWidth(), w) << kind.what;
        ASSERT_EQ(image->getHeight(), h) << kind.what;
        EXPECT_EQ(imagePixels(image.get()), expected) << kind.what;
    }
}

TEST_F(PngDecodeTest, DamagedOrCutOffFilesAreRefused) {
    const std::vector<uint8_t> file = writePng(Kind{"colour and alpha", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false});
    // Makes sure that the offset from the end and the cut at the half, both used below, fall
    // inside the file and well past its header.
    ASSERT_GT(file.size(), 100u);
    std::vector<uint8_t> damaged = file;
    // A PNG ends with the 12-byte IEND chunk, and the 4 bytes before it are the checksum of the
    // last IDAT chunk. Counting back 20 lands four bytes before that checksum. XOR with a non-zero
    // value is certain to change the byte.
    damaged[damaged.size() - 20] ^= 0x5a;  // inside the picture data: its chunk's checksum no longer matches
    // The first half keeps the signature and the complete header but loses the end of the file, so
    // the size can be read while the picture cannot be completed.
    std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(file.size() / 2));
    for (const auto& bytes : {damaged, cut}) {
        qx::RefPtr<qx::Image> image(new qx::Image());
        image->release();
        EXPECT_FALSE(image->initWithImageData(bytes.data(), bytes.size()));
    }
    EXPECT_TRUE(logged("broken PNG"));
}

}  // namespace
