// Images of the kit: made from pixels, read from TGA, BMP, TIFF, PNG, LWI and JPEG files (told
// apart by their content), enquired and destroyed.
#include "internal/rkit_state.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

using rkit::state;
using rkit::status;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the file's bytes to out in blocks of 64 KiB, so the size need not be known beforehand.
// Gives false when the file cannot be opened or a read fails; out may then hold the part read so
// far. An empty file is a success with no bytes, which the readers further on refuse by their
// length checks.
bool read_file(const char* name, Bytes* out)
{
    FILE* f = fopen(name, "rb");
    if (!f)
        return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out->insert(out->end(), buf, buf + n);
    // fread gives 0 both at the end and on an error; only ferror tells them apart, and it must be
    // asked before fclose.
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// Built byte by byte, so the result is the same on any host and p may lie at any alignment. The
// caller must have checked that the bytes are there.
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

// Images larger than this many pixels are refused rather than allocated.
constexpr uint64_t MAX_PIXELS = uint64_t(1) << 28;

// The one place where an image gets its size. Both sides are held to 2^31 - 1 first, so w * h
// cannot overflow 64 bits and the sides fit int32_t. The pixels start black, three bytes each,
// rows without padding, the top row first; the readers rely on this layout when they write into
// rgb.
bool sized(rkit::Image* im, uint64_t w, uint64_t h)
{
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF || w * h > MAX_PIXELS)
        return false;
    im->width = int32_t(w);
    im->height = int32_t(h);
    im->rgb.assign(size_t(w * h * 3), 0);
    return true;
}

// TGA: types 2 (uncompressed) and 10 (run-length) of 24 or 32 bits, without colour map, either
// origin. Every byte the header promises must be there.
bool read_tga(const Bytes& b, rkit::Image* im)
{
    if (b.size() < 18)
        return false;
    const uint8_t idlen = b[0], cmap = b[1], type = b[2], bpp = b[16], desc = b[17];
    if (cmap != 0 || (type != 2 && type != 10) || (bpp != 24 && bpp != 32) || (desc & 0xC0))
        return false;
    const uint32_t w = le16(&b[12]), h = le16(&b[14]);
    if (!sized(im, w, h))
        return false;
    const size_t px = bpp / 8, n = size_t(w) * h;
    // The pixels follow the 18 header bytes and an identification field of idlen bytes, which is
    // skipped.
    size_t at = 18 + idlen;
    const bool top = desc & 0x20, right = desc & 0x10;
    // Places the i-th pixel of the file where it belongs in rgb, turning BGR into RGB. In an image
    // 4 wide and 3 high with a bottom-left origin, i = 1 gives x = 1 and y = 0, flipped to 2, so
    // it is written at (2 * 4 + 1) * 3 = 27.
    auto put = [&](size_t i, const uint8_t* s) {
        size_t x = i % w, y = i / w;
        if (!top)
            y = h - 1 - y;
        if (right)
            x = w - 1 - x;
        uint8_t* d = &im->rgb[(y * w + x) * 3];
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
    };
    if (type == 2) {
        if (b.size() < at + n * px)
            return false;
        for (size_t i = 0; i < n; i++)
            put(i, &b[at + i * px]);
        return true;
    }
    for (size_t i = 0; i < n;) {
        if (at >= b.size())
            return false;
        const uint8_t c = b[at++];
        // The low seven bits hold the length less one: 0x83 is one pixel repeated 4 times, 0x03 is
        // 4 pixels in full. A packet may run over the end of a row, since put works from the
        // running index alone.
        const size_t run = (c & 0x7F) + 1u;
        // Checked before anything is written, as put does not check its index.
        if (i + run > n)
            return false;
        if (c & 0x80) {
            if (at + px > b.size())
                return false;
            for (size_t k = 0; k < run; k++)
                put(i++, &b[at]);
            at += px;
        } else {
            if (at + run * px > b.size())
                return false;
            for (size_t k = 0; k < run; k++, at += px)
                put(i++, &b[at]);
        }
    }
    return true;
}

// BMP: an information header of 40 bytes or more, 24 or 32 bits uncompressed (or 32 bits with
// bit fields of the usual order), or 8 bits with a colour table; rows bottom first unless the
// height is negative.
bool read_bmp(const Bytes& b, rkit::Image* im)
{
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return false;
    const uint32_t offset = le32(&b[10]), header = le32(&b[14]);
    const int32_t w = int32_t(le32(&b[18])), hs = int32_t(le32(&b[22]));
    const uint32_t bpp = le16(&b[28]), comp = le32(&b[30]);
    // INT32_MIN has no positive counterpart in 32 bits, so it is refused before the height is
    // negated.
    if (header < 40 || w <= 0 || hs == 0 || hs == INT32_MIN)
        return false;
    if (!((bpp == 24 && comp == 0) || (bpp == 32 && (comp == 0 || comp == 3)) || (bpp == 8 && comp == 0)))
        return false;
    const uint32_t h = uint32_t(hs < 0 ? -hs : hs);
    if (!sized(im, uint32_t(w), h))
        return false;
    // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
    const size_t row = (size_t(w) * bpp / 8 + 3) & ~size_t(3);
    // The offset is compared first so that the subtraction cannot wrap. All rows must be present,
    // the padding of the last one included.
    if (offset > b.size() || b.size() - offset < row * h)
        return false;
    const uint8_t* table = nullptr;
    if (bpp == 8) {
        uint32_t colours = le32(&b[46]);
        if (colours == 0 || colours > 256)
            colours = 256;
        // The table has to end before the pixels begin; as offset is already known to lie within
        // the file, so does the whole table.
        if (14 + size_t(header) + 4 * size_t(colours) > offset)
            return false;
        table = &b[14 + header];
        // Every index is checked here once, so the copying loop can look colours up without a test
        // per pixel.
        for (size_t y = 0; y < h; y++)
            for (size_t x = 0; x < size_t(w); x++)
                if (b[offset + row * y + x] >= colours)
                    return false;
    }
    for (size_t y = 0; y < h; y++) {
        const uint8_t* s = &b[offset + row * (hs < 0 ? y : h - 1 - y)];
        uint8_t* d = &im->rgb[y * size_t(w) * 3];
        for (int32_t x = 0; x < w; x++, d += 3) {
            const uint8_t* p = table ? table + 4 * size_t(s[x]) : s + size_t(x) * (bpp / 8);
            d[0] = p[2];
            d[1] = p[1];
            d[2] = p[0];
        }
    }
    return true;
}

// libtiff over the bytes in memory.
struct Memory {
    // Borrowed: the bytes must outlive the TIFF handle that reads through this struct.
    const Bytes* b;
    toff_t at = 0;
};
tmsize_t mem_read(thandle_t h, void* buf, tmsize_t n)
{
    Memory* m = static_cast<Memory*>(h);
    if (m->at >= m->b->size())
        return 0;
    const size_t k = std::min(size_t(n), size_t(m->b->size() - m->at));
    memcpy(buf, m->b->data() + m->at, k);
    m->at += k;
    return tmsize_t(k);
}
tmsize_t mem_write(thandle_t, void*, tmsize_t) { return 0; }
// The position may be set past the end; mem_read then gives 0 bytes instead of reading outside the
// vector.
toff_t mem_seek(thandle_t h, toff_t off, int whence)
{
    Memory* m = static_cast<Memory*>(h);
    const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : m->b->size();
    m->at = base + off;
    return m->at;
}
int mem_close(thandle_t) { return 0; }
toff_t mem_size(thandle_t h) { return static_cast<Memory*>(h)->b->size(); }
// Answering 0 says that there is no mapping, so libtiff takes its data through mem_read.
int mem_map(thandle_t, void**, toff_t*) { return 0; }
void mem_unmap(thandle_t, void*, toff_t) {}
void tiff_silent(const char*, const char*, va_list) {}

bool read_tif(const Bytes& b, rkit::Image* im)
{
    // These handlers are global to libtiff, so they stay silent for the whole process after the
    // first TIFF is read.
    TIFFSetErrorHandler(tiff_silent);
    TIFFSetWarningHandler(tiff_silent);
    Memory m{&b};
    TIFF* t = TIFFClientOpen("image", "rm", &m, mem_read, mem_write, mem_seek, mem_close, mem_size, mem_map,
                             mem_unmap);
    if (!t)
        return false;
    uint32_t w = 0, h = 0;
    bool ok = TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h) && sized(im, w, h);
    if (ok) {
        std::vector<uint32_t> raster(size_t(w) * h);
        // libtiff does the decoding and colour conversion into one packed 32-bit value a pixel,
        // top row first as rgb wants it. The last argument makes it stop at the first error, so a
        // damaged file is refused and not returned in part.
        ok = TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 1) == 1;
        for (size_t i = 0; ok && i < raster.size(); i++) {
            im->rgb[3 * i] = uint8_t(TIFFGetR(raster[i]));
            im->rgb[3 * i + 1] = uint8_t(TIFFGetG(raster[i]));
            im->rgb[3 * i + 2] = uint8_t(TIFFGetB(raster[i]));
        }
    }
    TIFFClose(t);
    return ok;
}

// PNG and LWI, as 8-bit RGB whatever the file holds (alpha composed on black).
bool read_png(const Bytes& b, rkit::Image* im)
{
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&p, b.data(), b.size()))
        return false;
    p.format = PNG_FORMAT_RGB;
    if (!sized(im, p.width, p.height)) {
        png_image_free(&p);
        return false;
    }
    // With an RGB format asked for, libpng needs a background to compose transparent pixels on.
    // The stride of 0 means rows without padding, as sized lays them out.
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&p, &black, im->rgb.data(), 0, nullptr)) {
        png_image_free(&p);
        return false;
    }
    return true;
}

// libjpeg: an error or a warning (a truncated file is only warned of) ends the read.
struct JpegError {
    // Has to stay the first member: libjpeg hands back a pointer to mgr, which the handlers cast
    // to the whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf back;
};
void jpeg_failed(j_common_ptr c) { longjmp(reinterpret_cast<JpegError*>(c->err)->back, 1); }
void jpeg_message(j_common_ptr c, int level)
{
    // Negative levels are warnings about damaged data; the others are trace messages and are
    // dropped.
    if (level < 0)
        longjmp(reinterpret_cast<JpegError*>(c->err)->back, 1);
}

bool read_jpeg(const Bytes& b, rkit::Image* im)
{
    jpeg_decompress_struct c{};
    JpegError e{};
    c.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = jpeg_failed;
    e.mgr.emit_message = jpeg_message;
    // Any error from here on lands in this branch. Since c was zeroed, destroying it is also valid
    // when the error came from jpeg_create_decompress itself.
    if (setjmp(e.back)) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, b.data(), static_cast<unsigned long>(b.size()));
    if (jpeg_read_header(&c, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    if (c.output_components != 3 || !sized(im, c.output_width, c.output_height)) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    while (c.output_scanline < c.output_height) {
        // One row at a time, straight into rgb; output_scanline is moved on by
        // jpeg_read_scanlines, which ends the loop.
        JSAMPROW row = &im->rgb[size_t(c.output_scanline) * c.output_width * 3];
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return true;
}

// TGA has no signature at its start, so it comes last and takes whatever no other test claimed;
// the header checks in read_tga then do the refusing.
bool read_any(const Bytes& b, rkit::Image* im)
{
    static const uint8_t png_sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && memcmp(b.data(), png_sig, 8) == 0)
        return read_png(b, im);
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return read_jpeg(b, im);
    if (b.size() >= 4 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                          (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42)))
        return read_tif(b, im);
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        return read_bmp(b, im);
    return read_tga(b, im);
}

} // namespace

LiImage LiImageCreate(int32_t width, int32_t height, const uint8_t* rgb)
{
    if (!rkit::ready("LiImageCreate"))
        return 0;
    rkit::Image im;
    if (width < 1 || height < 1 || uint64_t(width) * uint64_t(height) > MAX_PIXELS) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // The result can be ignored because the test above applies the same limits. Without rgb the
    // image stays black.
    sized(&im, uint32_t(width), uint32_t(height));
    if (rgb)
        memcpy(im.rgb.data(), rgb, im.rgb.size());
    return state().images.add(std::move(im));
}

LiImage LiImageRead(const char* file)
{
    if (!rkit::ready("LiImageRead"))
        return 0;
    Bytes b;
    rkit::Image im;
    // The steps run in order and stop at the first failure. Only a fully read image reaches add,
    // so a half-filled one is never given a handle.
    if (!file || !read_file(file, &b) || !read_any(b, &im)) {
        status(LI_STATUS_NO_MEMORY);
        return 0;
    }
    return state().images.add(std::move(im));
}

LiStatus LiImageDestroy(LiImage image)
{
    if (!rkit::ready("LiImageDestroy"))
        return state().last;
    return state().images.remove(image) ? LI_STATUS_OK : status(LI_STATUS_BAD_HANDLE);
}

LiStatus LiImageEnquire(LiImage image, int32_t* width, int32_t* height)
{
    if (!rkit::ready("LiImageEnquire"))
        return state().last;
    const rkit::Image* im = state().images.find(image);
    if (!im)
        return status(LI_STATUS_BAD_HANDLE);
    // Either pointer may be null when the caller wants just the other side.
    if (width)
        *width = im->width;
    if (height)
        *height = im->height;
    return LI_STATUS_OK;
}

LiStatus LiImageGetPixels(LiImage image, uint8_t* rgb, int64_t room)
{
    if (!rkit::ready("LiImageGetPixels"))
        return state().last;
    const rkit::Image* im = state().images.find(image);
    if (!im)
        return status(LI_STATUS_BAD_HANDLE);
    if (!rgb || room < 0)
        return status(LI_STATUS_BAD_ARGUMENT);
    // A room smaller than the image gets the first bytes and still succeeds: a 2 by 2 image has 12
    // bytes, and a room of 7 receives 7 of them.
    memcpy(rgb, im->rgb.data(), std::min(size_t(room), im->rgb.size()));
    return LI_STATUS_OK;
}
