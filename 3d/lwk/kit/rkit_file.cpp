// The file drivers' writers: TGA and BMP written here, TIFF through libtiff, LWI (a PNG with its
// version key) through libpng, PostScript level 2 as an RGB image of hex data.
#include "internal/rkit_state.h"

#include <png.h>
#include <tiffio.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Low byte first, whatever the machine's own order: 0x1234 is stored as 34 12. Bits above the
// lowest 16 are dropped, so callers check the range beforehand.
void put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Low half first, so 0x12345678 becomes 78 56 34 12.
void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, v & 0xFFFFu);
    put16(b, v >> 16);
}

// Zero bytes count as written without calling fwrite, so data may be null then. A short write is a
// failure.
bool write_all(FILE* f, const void* data, size_t n) { return n == 0 || fwrite(data, 1, n, f) == n; }

// Uncompressed 24-bit TGA, origin at the top left (descriptor bit 5).
LiStatus write_tga(FILE* f, const rkit::Image& im)
{
    // The header has only 16 bits each for width and height; a larger size would be cut off
    // silently by put16.
    if (im.width > 0xFFFF || im.height > 0xFFFF)
        return LI_STATUS_BAD_ARGUMENT;
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, uint32_t(im.width));
    put16(b, uint32_t(im.height));
    b.push_back(24);
    b.push_back(0x20);
    const size_t n = size_t(im.width) * size_t(im.height);
    // The header is 12 + 2 + 2 + 1 + 1 = 18 bytes, and the pixels follow directly. Any field added
    // above moves this offset and the one on the next line.
    b.resize(18 + 3 * n);
    uint8_t* p = b.data() + 18;
    const uint8_t* s = im.rgb.data();
    // The kit stores red first and TGA blue first, so the outer two bytes are swapped.
    for (size_t i = 0; i < n; i++, p += 3, s += 3) {
        p[0] = s[2];
        p[1] = s[1];
        p[2] = s[0];
    }
    return write_all(f, b.data(), b.size()) ? LI_STATUS_OK : LI_STATUS_NO_MEMORY;
}

// 24-bit BMP: rows bottom first, each padded to 4 bytes.
LiStatus write_bmp(FILE* f, const rkit::Image& im)
{
    // Rounds the row up to a multiple of 4: 5 pixels are 15 bytes and take 16, while 4 pixels are
    // 12 and stay 12.
    const size_t row = (size_t(im.width) * 3 + 3) & ~size_t(3);
    const size_t data = row * size_t(im.height);
    // The file size is stored in 32 bits and includes the 54 header bytes, 14 for the file header
    // and 40 for the info header.
    if (data + 54 > 0xFFFFFFFFu)
        return LI_STATUS_BAD_ARGUMENT;
    std::vector<uint8_t> b = {'B', 'M'};
    put32(b, uint32_t(54 + data));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, uint32_t(im.width));
    // A positive height tells readers that the bottom row comes first, which must agree with the
    // row order in the loop below.
    put32(b, uint32_t(im.height));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, uint32_t(data));
    put32(b, 2835); // 72 dots per inch
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    // The zero fill also supplies the padding bytes at the row ends, which the loop doesn't write.
    b.resize(54 + data, 0);
    for (int32_t y = 0; y < im.height; y++) {
        // Row 0 lands last: with height 3 it starts 2 rows after the header.
        uint8_t* p = b.data() + 54 + row * size_t(im.height - 1 - y);
        const uint8_t* s = im.rgb.data() + size_t(y) * size_t(im.width) * 3;
        for (int32_t x = 0; x < im.width; x++, p += 3, s += 3) {
            p[0] = s[2];
            p[1] = s[1];
            p[2] = s[0];
        }
    }
    return write_all(f, b.data(), b.size()) ? LI_STATUS_OK : LI_STATUS_NO_MEMORY;
}

// libtiff on the caller's FILE, which stays open.
tmsize_t tiff_read(thandle_t h, void* buf, tmsize_t n) { return tmsize_t(fread(buf, 1, size_t(n), static_cast<FILE*>(h))); }
// Passes on the count actually written; libtiff takes a short count as an error.
tmsize_t tiff_write(thandle_t h, void* buf, tmsize_t n)
{
    return tmsize_t(fwrite(buf, 1, size_t(n), static_cast<FILE*>(h)));
}
// fseeko returns only success or failure, while libtiff expects the new position, hence the
// ftello.
toff_t tiff_seek(thandle_t h, toff_t off, int whence)
{
    FILE* f = static_cast<FILE*>(h);
    if (fseeko(f, off_t(off), whence) != 0)
        return toff_t(-1);
    return toff_t(ftello(f));
}
// Does nothing on purpose: TIFFClose calls it, but the FILE belongs to the caller.
int tiff_close(thandle_t) { return 0; }
// Measures by seeking to the end, then goes back, so libtiff's position in the file isn't
// disturbed.
toff_t tiff_size(thandle_t h)
{
    FILE* f = static_cast<FILE*>(h);
    const off_t here = ftello(f);
    fseeko(f, 0, SEEK_END);
    const off_t end = ftello(f);
    fseeko(f, here, SEEK_SET);
    return toff_t(end);
}
// Returning 0 says the file can't be memory-mapped, and libtiff falls back on the read function.
int tiff_map(thandle_t, void**, toff_t*) { return 0; }
void tiff_unmap(thandle_t, void*, toff_t) {}
void tiff_silent(const char*, const char*, va_list) {}

LiStatus write_tif(FILE* f, const rkit::Image& im)
{
    // These handlers apply to the whole process, not just this file, and remain set after the
    // call. Failures show up only in the return values.
    TIFFSetErrorHandler(tiff_silent);
    TIFFSetWarningHandler(tiff_silent);
    TIFF* t = TIFFClientOpen("image", "w", f, tiff_read, tiff_write, tiff_seek, tiff_close, tiff_size, tiff_map,
                             tiff_unmap);
    if (!t)
        return LI_STATUS_NO_MEMORY;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(im.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(im.height));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // Comes after the size, sample and layout tags because libtiff works out the default strip
    // from the length of a row.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, uint32_t(-1)));
    bool ok = true;
    for (int32_t y = 0; y < im.height && ok; y++)
        ok = TIFFWriteScanline(t, const_cast<uint8_t*>(im.rgb.data() + size_t(y) * size_t(im.width) * 3),
                               uint32_t(y), 0) == 1;
    // The directory call stands first in the expression so that it runs even if a row failed; ok
    // then still carries the earlier failure.
    ok = TIFFWriteDirectory(t) == 1 && ok;
    TIFFClose(t);
    return ok && fflush(f) == 0 ? LI_STATUS_OK : LI_STATUS_NO_MEMORY;
}

// libpng doesn't allow its error function to return. The jump lands at the setjmp in write_lwi,
// which cleans up and reports the failure.
void png_failed(png_structp p, png_const_charp) { png_longjmp(p, 1); }
void png_quiet(png_structp, png_const_charp) {}

LiStatus write_lwi(FILE* f, const rkit::Image& im)
{
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_quiet);
    if (!p)
        return LI_STATUS_NO_MEMORY;
    png_infop info = png_create_info_struct(p);
    // Errors in any later png call come back here. The jump skips destructors, so no local that
    // owns memory, such as a vector or string, should be created between this line and the end of
    // the writing. p and info aren't changed after it, so their values still hold.
    if (!info || setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, info ? &info : nullptr);
        return LI_STATUS_NO_MEMORY;
    }
    png_init_io(p, f);
    png_set_IHDR(p, info, png_uint_32(im.width), png_uint_32(im.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text key{};
    key.compression = PNG_TEXT_COMPRESSION_NONE;
    key.key = const_cast<char*>("LWI");
    key.text = const_cast<char*>("1");
    // Set before png_write_info so that the key goes into the file ahead of the pixels.
    png_set_text(p, info, &key, 1);
    png_write_info(p, info);
    for (int32_t y = 0; y < im.height; y++)
        png_write_row(p, im.rgb.data() + size_t(y) * size_t(im.width) * 3);
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return fflush(f) == 0 && !ferror(f) ? LI_STATUS_OK : LI_STATUS_NO_MEMORY;
}

// One point of the page per pixel; the image matrix puts the first row at the top.
LiStatus write_ps(FILE* f, const rkit::Image& im)
{
    const std::string w = std::to_string(im.width), h = std::to_string(im.height);
    // The page measures one point per pixel, so 640 x 480 gives the bounding box 0 0 640 480. The
    // unit square is scaled to that size, and the matrix [w 0 0 -h 0 h] sends its top edge, y = 1,
    // to row 0 and its bottom edge to row h.
    std::string s = "%!PS-Adobe-3.0\n%%Creator: zvrkit\n%%BoundingBox: 0 0 " + w + " " + h +
                    "\n%%LanguageLevel: 2\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\ngsave\n" + w + " " + h +
                    " scale\n/DeviceRGB setcolorspace\n<< /ImageType 1 /Width " + w + " /Height " + h +
                    " /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [" + w + " 0 0 -" + h + " 0 " + h +
                    "]\n   /Interpolate false /DataSource currentfile /ASCIIHexDecode filter >>\nimage\n";
    if (!write_all(f, s.data(), s.size()))
        return LI_STATUS_NO_MEMORY;
    static const char hex[] = "0123456789abcdef";
    const size_t n = im.rgb.size();
    std::string line;
    line.reserve(1 << 16);
    for (size_t i = 0; i < n; i++) {
        line += hex[im.rgb[i] >> 4];
        line += hex[im.rgb[i] & 15];
        // 39 bytes make 78 hex digits, which is 13 whole pixels per line.
        if (i % 39 == 38)
            line += '\n';
        // Written out in pieces so that a large image isn't held a second time as text. A round
        // adds at most 3 characters, so the buffer stays within the 65536 reserved.
        if (line.size() > 60000) {
            if (!write_all(f, line.data(), line.size()))
                return LI_STATUS_NO_MEMORY;
            line.clear();
        }
    }
    // The > ends the hex data; without it the decoder would go on reading into grestore.
    line += ">\ngrestore\nshowpage\n%%EOF\n";
    return write_all(f, line.data(), line.size()) && fflush(f) == 0 ? LI_STATUS_OK : LI_STATUS_NO_MEMORY;
}

} // namespace

namespace rkit {

// Chooses the format by the driver's exact name; an unknown name writes nothing. The FILE is
// flushed but not closed, as it remains the caller's.
LiStatus write_image_file(const std::string& driver, FILE* file, const Image& image)
{
    if (!file)
        return LI_STATUS_NO_MEMORY;
    LiStatus s;
    if (driver == "lidrvtga")
        s = write_tga(file, image);
    else if (driver == "lidrvbmp")
        s = write_bmp(file, image);
    else if (driver == "lidrvtif")
        s = write_tif(file, image);
    else if (driver == "lidrvlwi")
        s = write_lwi(file, image);
    else if (driver == "lidrvps")
        s = write_ps(file, image);
    else
        return LI_STATUS_NOT_FOUND;
    // The TGA and BMP writers don't flush, so an error such as a full disk may only come to light
    // here.
    if (s == LI_STATUS_OK && (fflush(file) != 0 || ferror(file)))
        s = LI_STATUS_NO_MEMORY;
    return s;
}

} // namespace rkit
