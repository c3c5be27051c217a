/*
 * Decodes PNG and JPEG bytes into Cairo surfaces, hands their pixels out again as straight RGBA,
 * and encodes them back to PNG or JPEG. The file-based load resolves a name and passes the bytes
 * to initWithImageData, which checks the signature and runs one decoder; the finished surface goes
 * to adoptSurface, the one place that resets the image's state, so flags, format and name are set
 * after it. The libpng and libjpeg work is split in pairs: an inner function that a longjmp may
 * leave at any call, and an outer one that owns and frees what the inner one made. Pixels are
 * premultiplied in memory and straight at the interface.
 */
#include "renderer/Image.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/MissingPictureLog.h"

namespace qx {
namespace {

// Cairo's ARGB32 keeps one native-endian 32-bit word a pixel: alpha in the top byte, colours premultiplied.
inline uint32_t packPremultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Adding 127 before the division rounds to nearest: 128 at alpha 128 gives (16384 + 127) / 255
    // = 64. No colour can come out above its alpha, which Cairo's format requires.
    auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    return (static_cast<uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// One pixel of a surface as a premultiplied ARGB32 word: an RGB16_565 picture (opaque) widened as Cairo
// draws it, its high bits repeated into the low ones.
inline uint32_t premultipliedAt(const uint8_t* pixels, int stride, bool rgb565, int x, int y) {
    // The stride counts bytes and may include padding, so the row is found in bytes before the
    // cast to pixels. Callers flush the surface and keep x and y in range.
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    if (!rgb565) return reinterpret_cast<const uint32_t*>(row)[x];
    return Image::argbOf565(reinterpret_cast<const uint16_t*>(row)[x]);
}

// What Cairo makes of an opaque ARGB32 pixel in a 5-6-5 target: the top bits of each channel.
inline uint16_t to565(uint32_t px) {
    // Example: 0xffff8040 has red 255, green 128 and blue 64, which become 31, 32 and 8, packed as
    // 0xfc08. Image::argbOf565 widens that to 0xffff8242, so the low bits are not recovered.
    return static_cast<uint16_t>((((px >> 19) & 0x1f) << 11) | (((px >> 10) & 0x3f) << 5) | ((px >> 3) & 0x1f));
}

// Undoes packPremultiplied, rounding to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
// Low alpha loses colour for good: 200 at alpha 1 is stored as 1 and comes back as 255.
inline Color4B unpackStraight(uint32_t px) {
    uint8_t a = static_cast<uint8_t>(px >> 24);
    // Avoids a division by zero; a fully transparent pixel has no colour left to recover.
    if (a == 0) return Color4B(0, 0, 0, 0);
    // A colour above its alpha, which is not valid premultiplied data, would pass 255 and wrap in
    // the cast without this cap.
    auto div = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return Color4B(div((px >> 16) & 0xff), div((px >> 8) & 0xff), div(px & 0xff), a);
}

// Ignores case in the path only, so ext must be given in lower case: "Shot.JPG" matches ".jpg".
bool hasExtension(const std::string& path, const char* ext) {
    size_t n = std::strlen(ext);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i]) return false;
    }
    return true;
}

// Judges by the leading bytes, never by a file name, and tests the length before each comparison
// so that short input is not read past its end. TIFF and WEBP are recognised only so that the
// refusal in initWithImageData can name them.
Image::Format detectFormat(const uint8_t* data, size_t length) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length >= 8 && std::memcmp(data, png, 8) == 0) return Image::Format::PNG;
    if (length >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return Image::Format::JPEG;
    if (length >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                        (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42))) {
        return Image::Format::TIFF;
    }
    if (length >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
        return Image::Format::WEBP;
    }
    return Image::Format::UNKNOWN;
}

const char* formatName(Image::Format format) {
    switch (format) {
        case Image::Format::JPEG:
            return "JPEG";
        case Image::Format::PNG:
            return "PNG";
        case Image::Format::TIFF:
            return "TIFF";
        case Image::Format::WEBP:
            return "WEBP";
        case Image::Format::RAW:
            return "RAW";
        case Image::Format::UNKNOWN:
            break;
    }
    return "unknown";
}

// ---- PNG through libpng ---------------------------------------------------------------------------

struct ReadCursor {
    const uint8_t* data;
    size_t left;
};

// Cairo hands over the encoded PNG in pieces, in order; closure is the vector they are appended
// to.
cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::vector<uint8_t>*>(closure)->insert(static_cast<std::vector<uint8_t>*>(closure)->end(), data,
                                                        data + length);
    return CAIRO_STATUS_SUCCESS;
}

// libpng expects exactly length bytes or an error. png_error doesn't return, so truncated data
// never reaches the memcpy, and the cursor always points at the next unread byte.
void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (length > cursor->left) png_error(png, "truncated");
    std::memcpy(out, cursor->data, length);
    cursor->data += length;
    cursor->left -= length;
}

// libpng reports a fatal error by calling this, which must not return; the caller logs "broken PNG".
void pngError(png_structp png, png_const_charp message) {
    (void)message;
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr. Decoding goes on after a
// warning.
void pngWarning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

// Every picture is kept as ARGB32, whatever the file held (grey, no alpha, palette, 16 bits), so drawing and
// pixel reads have one layout: libpng expands each row to 8-bit B, G, R, A (Cairo's word on a little-endian
// machine, as every target is) and the colours are premultiplied here, with the rounding of Cairo's own PNG
// reader. Kept free of objects with destructors: the error handler's longjmp skips them. Each chunk's
// checksum is still checked, so a damaged picture is refused; zlib's second checksum of the same bytes is
// not computed. An opaque picture (no alpha, no transparent colour) that is not interlaced is read row by row
// straight into RGB565 when asked (opaqueAsRgb565), never holding its 32-bit picture; *opaque tells whether
// the file had no alpha.
cairo_surface_t* decodePngInto(png_structp png, png_infop info, ReadCursor* cursor, bool opaqueAsRgb565,
                               cairo_surface_t** surface, png_bytep** rows, bool* opaque) {
    // An error in any later libpng call lands here a second time and returns null. The surface and
    // the row memory are written through the caller's pointers, because locals changed after
    // setjmp can't be relied on after the jump, and decodePng needs both to free them.
    if (setjmp(png_jmpbuf(png))) return nullptr;
    png_set_read_fn(png, cursor, pngRead);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, color = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &color, &interlace, nullptr, nullptr);
    // A tRNS chunk counts as alpha even when the colour type has none, as with a palette that has
    // transparent entries.
    const bool alpha = (color & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    *opaque = !alpha;
    // These steps bring each layout to four bytes a pixel. A 2-bit grey file is expanded to 8
    // bits, turned into RGB and given a filler of 0xff as its alpha; a palette file with tRNS
    // becomes RGB with real alpha, and the filler then adds nothing.
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (depth < 8) png_set_packing(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    // The rows below are sized for four bytes a pixel, so any other layout would write past them.
    // A picture 100 pixels wide must report 400 bytes.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unexpected row layout");

    // An interlaced picture arrives in several passes over the same rows, so no row is final until
    // the last pass and the whole 32-bit picture is needed.
    if (opaqueAsRgb565 && !alpha && interlace == PNG_INTERLACE_NONE) {
        *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, static_cast<int>(w), static_cast<int>(h));
        if (cairo_surface_status(*surface) != CAIRO_STATUS_SUCCESS) return nullptr;
        // One 32-bit row at a time (held in *rows' place).
        *rows = static_cast<png_bytep*>(std::malloc(static_cast<size_t>(w) * 4));
        if (!*rows) return nullptr;
        const auto* line = reinterpret_cast<const uint32_t*>(*rows);
        cairo_surface_flush(*surface);
        uint8_t* pixels = cairo_image_surface_get_data(*surface);
        const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(*surface));
        for (png_uint_32 y = 0; y < h; ++y) {
            // The one row buffer is overwritten on each turn, so a row is reduced before the next
            // is read.
            png_read_row(png, reinterpret_cast<png_bytep>(*rows), nullptr);
            auto* out = reinterpret_cast<uint16_t*>(pixels + y * stride);
            for (png_uint_32 x = 0; x < w; ++x) out[x] = to565(line[x]);
        }
        png_read_end(png, nullptr);
        cairo_surface_mark_dirty(*surface);
        return *surface;
    }

    *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    if (cairo_surface_status(*surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(*surface);
    uint8_t* pixels = cairo_image_surface_get_data(*surface);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(*surface));
    *rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (!*rows) return nullptr;
    // libpng writes straight into the surface through these pointers, which step by Cairo's stride
    // and so skip any padding.
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = pixels + y * stride;
    png_read_image(png, *rows);
    png_read_end(png, nullptr);

    // Only now are the colours premultiplied, in place. Without alpha the filler made each pixel
    // 0xff, and multiplying by 255/255 would change nothing.
    if (alpha) {
        for (png_uint_32 y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
            for (png_uint_32 x = 0; x < w; ++x) {
                const uint32_t px = row[x];
                const uint8_t a = static_cast<uint8_t>(px >> 24);
                // Opaque pixels are already in their final form.
                if (a == 0xff) continue;
                row[x] = a == 0 ? 0u
                                : packPremultiplied(static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8),
                                                    static_cast<uint8_t>(px), a);
            }
        }
    }
    cairo_surface_mark_dirty(*surface);
    return *surface;
}

// Owns whatever decodePngInto allocates. libpng's structures and the row memory are freed on
// success and failure alike; the surface is destroyed only on failure and otherwise passes to the
// caller. Null means broken data or no memory.
cairo_surface_t* decodePng(const uint8_t* data, size_t length, bool opaqueAsRgb565, bool* opaque) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    ReadCursor cursor{data, length};
    cairo_surface_t* surface = nullptr;
    png_bytep* rows = nullptr;
    cairo_surface_t* result = decodePngInto(png, info, &cursor, opaqueAsRgb565, &surface, &rows, opaque);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    if (!result && surface) cairo_surface_destroy(surface);
    return result;
}

// ---- JPEG through libjpeg --------------------------------------------------------------------------

// libjpeg reports fatal errors by calling error_exit, whose default ends the process; ours jumps back.
struct JpegError {
    // Must stay the first member: libjpeg knows only this part, and jpegErrorExit casts its
    // address back to the whole JpegError.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats the text before jumping, while libjpeg's error state is intact. The jump is valid only
// while the function that called setjmp is still running, which is why each inner function sets
// its own before its first libjpeg call.
void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Drops libjpeg's warnings and trace messages. Damage that libjpeg treats as a warning doesn't
// stop the decode, so such a picture can still load.
void jpegQuiet(j_common_ptr info, int level) {
    (void)info;
    (void)level;
}

// Kept free of objects with destructors: longjmp skips them.
cairo_surface_t* decodeJpegInto(jpeg_decompress_struct* info, JpegError* err, const uint8_t* data, size_t length,
                                cairo_surface_t** surface, uint8_t** row) {
    // Set before jpeg_create_decompress, which can itself report an error. As with the PNG pair,
    // surface and row live in the caller so that they can be freed after a jump.
    if (setjmp(err->jump)) return nullptr;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, const_cast<unsigned char*>(data), static_cast<unsigned long>(length));
    jpeg_read_header(info, TRUE);
    // libjpeg doesn't convert these to RGB. They are turned away here with a clear message; grey
    // and YCbCr files are converted by the setting below.
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK) {
        std::snprintf(err->message, sizeof err->message, "CMYK pictures are not supported");
        return nullptr;
    }
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    const int w = static_cast<int>(info->output_width);
    const int h = static_cast<int>(info->output_height);
    *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(*surface) != CAIRO_STATUS_SUCCESS) {
        std::snprintf(err->message, sizeof err->message, "no memory for %dx%d", w, h);
        return nullptr;
    }
    *row = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(w) * 3));
    // Leaves the message empty, and initWithImageData then logs "cannot decode".
    if (!*row) return nullptr;
    cairo_surface_flush(*surface);
    uint8_t* pixels = cairo_image_surface_get_data(*surface);
    const int stride = cairo_image_surface_get_stride(*surface);
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[1] = {*row};
        // Taken before the read, which advances output_scanline; taken after it, each row would
        // land one too low and the last one past the surface.
        int y = static_cast<int>(info->output_scanline);
        jpeg_read_scanlines(info, rows, 1);
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            out[x] = packPremultiplied((*row)[3 * x], (*row)[3 * x + 1], (*row)[3 * x + 2], 255);
    }
    cairo_surface_mark_dirty(*surface);
    jpeg_finish_decompress(info);
    return *surface;
}

// Pairs with decodeJpegInto as decodePng does with its inner function. On failure the surface is
// destroyed and error receives libjpeg's text, which may be empty.
cairo_surface_t* decodeJpeg(const uint8_t* data, size_t length, std::string* error) {
    jpeg_decompress_struct info;
    JpegError err;
    // With the structure zeroed, jpeg_destroy_decompress below finds a null memory manager and
    // does nothing if jpeg_create_decompress failed early.
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    err.base.emit_message = jpegQuiet;
    err.message[0] = '\0';
    cairo_surface_t* surface = nullptr;
    uint8_t* row = nullptr;
    cairo_surface_t* result = decodeJpegInto(&info, &err, data, length, &surface, &row);
    jpeg_destroy_decompress(&info);
    std::free(row);
    if (!result) {
        if (surface) cairo_surface_destroy(surface);
        *error = err.message;
        return nullptr;
    }
    return result;
}

// Starts as null and zero, which makes jpeg_mem_dest allocate the output itself with malloc.
// Whoever passes this in frees the buffer with std::free.
struct JpegEncoded {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// Expects rgb to hold w * h * 3 bytes with no padding between rows. The vector belongs to the
// caller, so a longjmp out of here skips no destructor.
bool encodeJpegInto(jpeg_compress_struct* info, JpegError* err, const std::vector<uint8_t>& rgb, int w, int h,
                    JpegEncoded* out) {
    if (setjmp(err->jump)) return false;
    jpeg_create_compress(info);
    jpeg_mem_dest(info, &out->buffer, &out->size);
    info->image_width = static_cast<JDIMENSION>(w);
    info->image_height = static_cast<JDIMENSION>(h);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    // Has to follow in_color_space, from which libjpeg derives its defaults, and come before the
    // quality, which it would reset.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, 90, TRUE);
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        // libjpeg's row type isn't const, though the compressor only reads the pixels.
        // jpeg_write_scanlines advances next_scanline, which ends the loop.
        JSAMPROW row[1] = {const_cast<uint8_t*>(rgb.data()) + static_cast<size_t>(info->next_scanline) * w * 3};
        jpeg_write_scanlines(info, row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

}  // namespace

// Null when there is no memory for the object, since the allocation doesn't throw.
Image* Image::create() {
    Image* image = new (std::nothrow) Image();
    if (image) image->autorelease();
    return image;
}

Image::Image() = default;

namespace {
void (*g_destroyHook)(const Image*) = nullptr;
}  // namespace

void Image::setDestroyHook(void (*hook)(const Image*)) {
    g_destroyHook = hook;
}

Image::~Image() {
    // Runs while the surface still exists, so the hook can still look at the image it is told
    // about.
    if (g_destroyHook) g_destroyHook(this);
    if (_surface) cairo_surface_destroy(_surface);
}

// Takes ownership of the surface in every case: a surface in an error state is destroyed here, and
// null just empties the image. The old surface is released first, so the image's own current
// surface must not be passed in.
bool Image::adoptSurface(cairo_surface_t* surface) {
    // Counted even when the new surface is refused, because the old pixels are gone either way and
    // copies of them are out of date.
    ++_version;
    if (_surface) cairo_surface_destroy(_surface);
    _surface = nullptr;
    _width = _height = 0;
    _placeholder = false;
    _opaque = false;
    if (!surface) return false;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    _surface = surface;
    _width = cairo_image_surface_get_width(surface);
    _height = cairo_image_surface_get_height(surface);
    return true;
}

bool Image::initWithImageFile(const std::string& path, bool opaqueAsRgb565) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    int w = 0, h = 0;
    // Asked before the test for the file, since a placeholder stands for a picture whose file is
    // not there yet.
    if (PackageManifest::getInstance()->isPlaceholder(full, &w, &h)) return initPlaceholder(w, h, full);
    if (!files->isFileExist(full)) {
        // The log line depends on firstReport, while the missing picture is recorded on each
        // failed load.
        if (MissingPictureLog::firstReport("Image", path)) log("Image: no picture \"%s\"", path.c_str());
        PackageManifest::getInstance()->recordMissingImage(path, full);
        return false;
    }
    // A name that resolves to a directory is refused with the same log line, but not recorded as
    // missing.
    if (files->isDirectoryExist(full)) {
        if (MissingPictureLog::firstReport("Image", path)) log("Image: no picture \"%s\"", path.c_str());
        return false;
    }
    std::vector<uint8_t> data = files->getFileData(full);
    if (data.empty()) return false;
    if (!initWithImageData(data.data(), data.size(), Format::UNKNOWN, opaqueAsRgb565)) {
        log("Image: cannot decode %s", full.c_str());
        return false;
    }
    // Set last, because initWithImageData clears the name.
    _name = full;
    return true;
}

// Bad arguments, an unsupported format or a mismatch return before adoptSurface, so an earlier
// picture survives them; a failed decode empties the image. opaqueAsRgb565 affects PNG only, and a
// JPEG is decoded to 32 bits.
bool Image::initWithImageData(const uint8_t* data, size_t length, Format format, bool opaqueAsRgb565) {
    if (!data || length == 0) {
        log("Image::initWithImageData - no data");
        return false;
    }
    const Format detected = detectFormat(data, length);
    if (format == Format::UNKNOWN) format = detected;
    if (format != Format::PNG && format != Format::JPEG) {
        log("Image::initWithImageData - %s pictures are not supported", formatName(format));
        return false;
    }
    // A format given by the caller is checked, not trusted: JPEG bytes passed as PNG are refused
    // here.
    if (detected != format) {
        log("Image::initWithImageData - the bytes are not %s", formatName(format));
        return false;
    }
    cairo_surface_t* surface = nullptr;
    std::string error;
    // Stays true for JPEG, which has no alpha; decodePng sets it from the file.
    bool opaque = true;
    if (format == Format::PNG) {
        surface = decodePng(data, length, opaqueAsRgb565, &opaque);
        if (!surface) error = "broken PNG";
    } else {
        surface = decodeJpeg(data, length, &error);
    }
    if (!adoptSurface(surface)) {
        log("Image::initWithImageData - %s", error.empty() ? "cannot decode" : error.c_str());
        return false;
    }
    // Has to follow adoptSurface, which sets the flag to false.
    _opaque = opaque;
    _format = format;
    _name.clear();
    return true;
}

// Expects width * height * 4 bytes without row padding. The image is not marked opaque even if
// each alpha is 255, so reduceToRgb565 will refuse it.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) {
        log("Image::initWithRawData - bad arguments %dx%d", width, height);
        return false;
    }
    if (!initWithSize(width, height)) return false;
    cairo_surface_flush(_surface);
    uint8_t* pixels = cairo_image_surface_get_data(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * stride);
        const uint8_t* in = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4) out[x] = packPremultiplied(in[0], in[1], in[2], in[3]);
    }
    cairo_surface_mark_dirty(_surface);
    _format = Format::RAW;
    return true;
}

bool Image::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("Image::initWithSize - bad size %dx%d", width, height);
        return false;
    }
    // Cairo clears a new image surface to zero, which in ARGB32 is fully transparent.
    if (!adoptSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))) {
        log("Image::initWithSize - cannot make %dx%d", width, height);
        return false;
    }
    _format = Format::RAW;
    _name.clear();
    return true;
}

bool Image::initPlaceholder(int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0) {
        log("Image::initPlaceholder - bad size %dx%d for %s", width, height, name.c_str());
        return false;
    }
    // Used as a reset, so its false result is expected. It also clears the size and the
    // placeholder flag, which is why they are set afterwards.
    adoptSurface(nullptr);
    _width = width;
    _height = height;
    _placeholder = true;
    _format = Format::UNKNOWN;
    _name = name;
    return true;
}

// Uses the stride, so row padding counts. Cairo aligns rows to 4 bytes: an RGB565 picture of 3x10
// takes 8 * 10 = 80 bytes, not 60.
size_t Image::getByteCount() const {
    if (!_surface) return 0;
    return static_cast<size_t>(cairo_image_surface_get_stride(_surface)) * static_cast<size_t>(_height);
}

bool Image::isRgb565() const {
    return _surface && cairo_image_surface_get_format(_surface) == CAIRO_FORMAT_RGB16_565;
}

// Draws into a second surface and swaps only when that one could be made, so a failure leaves the
// picture as it was. Both surfaces exist during the copy, unlike an opaque PNG read straight into
// RGB565. Pointers taken earlier from getSurface are not updated.
bool Image::reduceToRgb565() {
    if (!_surface || !_opaque || isRgb565()) return false;
    cairo_surface_t* reduced = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, _width, _height);
    if (cairo_surface_status(reduced) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(reduced);
        return false;
    }
    cairo_t* cr = cairo_create(reduced);
    cairo_set_source_surface(cr, _surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(reduced);
    cairo_surface_destroy(_surface);
    _surface = reduced;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    // Finishes any pending Cairo drawing, so that the bytes read below are current.
    cairo_surface_flush(_surface);
    const uint8_t* pixels = cairo_image_surface_get_data(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    return unpackStraight(premultipliedAt(pixels, stride, isRgb565(), x, y));
}

// Empty for a placeholder or an image with no pixels. Rows are packed at width * 4 bytes, without
// the surface's padding, which is the layout initWithRawData takes.
std::vector<uint8_t> Image::getRGBAData() const {
    std::vector<uint8_t> out;
    if (!_surface) return out;
    cairo_surface_flush(_surface);
    const uint8_t* pixels = cairo_image_surface_get_data(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    const bool rgb565 = isRgb565();
    out.resize(static_cast<size_t>(_width) * _height * 4);
    uint8_t* o = out.data();
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x, o += 4) {
            Color4B c = unpackStraight(premultipliedAt(pixels, stride, rgb565, x, y));
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
            o[3] = c.a;
        }
    }
    return out;
}

bool Image::saveToFile(const std::string& path, bool withoutAlpha) const {
    std::vector<uint8_t> encoded;
    // The file is touched only after the whole picture has been encoded, so an encoder failure
    // leaves an existing file alone.
    return encodeFor(path, encoded, withoutAlpha) && FileUtils::getInstance()->writeDataToFile(encoded, path);
}

// Clears encoded first, and a caller must use it only on true, as a failed PNG write may leave
// some bytes in it. The path serves only to choose the format and for the log.
bool Image::encodeFor(const std::string& path, std::vector<uint8_t>& encoded, bool withoutAlpha) const {
    encoded.clear();
    if (!_surface) {
        log("Image::saveToFile - %s has no pixels to save", _placeholder ? _name.c_str() : "an empty picture");
        return false;
    }
    const bool jpeg = hasExtension(path, ".jpg") || hasExtension(path, ".jpeg");
    if (jpeg) {
        // JPEG has no alpha: what shows is the picture over black, as the premultiplied pixels already are.
        cairo_surface_flush(_surface);
        const uint8_t* pixels = cairo_image_surface_get_data(_surface);
        const int stride = cairo_image_surface_get_stride(_surface);
        const bool rgb565 = isRgb565();
        std::vector<uint8_t> rgb(static_cast<size_t>(_width) * _height * 3);
        for (int y = 0; y < _height; ++y) {
            uint8_t* o = rgb.data() + static_cast<size_t>(y) * _width * 3;
            for (int x = 0; x < _width; ++x) {
                // The alpha byte is simply dropped: white at alpha 128 is stored as 128, 128, 128,
                // which is exactly white over black.
                const uint32_t px = premultipliedAt(pixels, stride, rgb565, x, y);
                o[3 * x] = static_cast<uint8_t>(px >> 16);
                o[3 * x + 1] = static_cast<uint8_t>(px >> 8);
                o[3 * x + 2] = static_cast<uint8_t>(px);
            }
        }
        jpeg_compress_struct info;
        JpegError err;
        std::memset(&info, 0, sizeof info);
        info.err = jpeg_std_error(&err.base);
        err.base.error_exit = jpegErrorExit;
        err.base.emit_message = jpegQuiet;
        err.message[0] = '\0';
        JpegEncoded out;
        bool ok = encodeJpegInto(&info, &err, rgb, _width, _height, &out);
        jpeg_destroy_compress(&info);
        // Copied out before the free below, since the buffer is libjpeg's malloc memory and not
        // the vector's.
        if (ok) encoded.assign(out.buffer, out.buffer + out.size);
        std::free(out.buffer);
        if (!ok) {
            log("Image::saveToFile - cannot encode %s: %s", path.c_str(), err.message);
            return false;
        }
    } else {
        cairo_surface_t* source = _surface;
        if (withoutAlpha) {
            // Cairo writes an RGB24 surface as a PNG without an alpha channel. Painting the
            // picture over black gives the colours that the JPEG branch saves.
            source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, _width, _height);
            cairo_t* cr = cairo_create(source);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            cairo_set_source_surface(cr, _surface, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        cairo_status_t status = cairo_surface_write_to_png_stream(source, appendToVector, &encoded);
        // Only the temporary copy is destroyed; without withoutAlpha, source is the image's own
        // surface.
        if (source != _surface) cairo_surface_destroy(source);
        if (status != CAIRO_STATUS_SUCCESS) {
            log("Image::saveToFile - cannot encode %s: %s", path.c_str(), cairo_status_to_string(status));
            return false;
        }
    }
    return true;
}

}  // namespace qx
