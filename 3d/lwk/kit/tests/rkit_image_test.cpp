// The kit's images and drivers: the protocol an image follows through a program driver, its
// controls, the palette utilities, the file drivers' files read back by ImageMagick and
// Ghostscript, and images read from files that others wrote, truncated or of another kind.
#include <gtest/gtest.h>

#include "rkit.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A program driver that notes what reaches it.
struct Seen {
    // Callbacks in the order they came, with their arguments. Rows and interrupt checks are not
    // noted here, so a whole image leaves the same short list whatever its height.
    std::vector<std::string> calls;
    std::vector<uint8_t> rgb;
    std::vector<int32_t> index;
    // One entry per scan line: y for a colour row, -1 - y for an index row, so one list shows both
    // the order and the kind.
    std::vector<int32_t> rows;
    std::map<int32_t, _data> controls;
    // interrupt_at is the zero-based number of the check that answers with an interrupt. The
    // default -1 never matches, since checks counts up from 0. A utils_mode of 0 leaves the
    // palette utilities alone.
    int32_t interrupt_at = -1, checks = 0, utils_mode = 0;
    // Set by image_begin and read by the scan callbacks, which get a bare pointer and no length. A
    // row that came before image_begin would be copied with width 0 and so add nothing.
    int32_t width = 0;
    LiStatus begin_status = LI_STATUS_OK;
};
// The callbacks are plain functions with no argument for user data, so they reach the running
// test's record through this pointer. It must be set before the kit can call any of them.
Seen* seen = nullptr;

LiStatus display_begin(LiDriver d)
{
    seen->calls.push_back("display_begin");
    // Runs the utilities' start inside the display's own begin, and passes its status on, so a
    // failure there becomes the failure of display_begin.
    return seen->utils_mode ? LiDriverInitialiseImageUtils(seen->utils_mode, d) : LI_STATUS_OK;
}
LiStatus display_end(LiDriver d)
{
    seen->calls.push_back("display_end");
    return seen->utils_mode ? LiDriverTerminateImageUtils(d) : LI_STATUS_OK;
}
LiStatus image_type(int32_t t)
{
    seen->calls.push_back("image_type " + std::to_string(t));
    return LI_STATUS_OK;
}
LiStatus image_begin(int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    seen->calls.push_back("image_begin " + std::to_string(x0) + " " + std::to_string(x1) + " " + std::to_string(y0) +
                          " " + std::to_string(y1));
    // Both corners are inclusive: x from 0 to 4 is 5 pixels.
    seen->width = x1 - x0 + 1;
    LiDriverSetImageSize(x1 - x0 + 1, y1 - y0 + 1);
    // The call is noted and the size set before the chosen status goes back, so a test can make
    // the start fail and still see that it was reached.
    return seen->begin_status;
}
LiStatus image_end(void)
{
    seen->calls.push_back("image_end");
    return LI_STATUS_OK;
}
LiStatus scan_rgb(int32_t y, const uint8_t* p)
{
    seen->rows.push_back(y);
    // Rows are joined without gaps, so for an image sent whole and top first rgb equals the source
    // pixels byte for byte.
    seen->rgb.insert(seen->rgb.end(), p, p + 3 * seen->width);
    return LI_STATUS_OK;
}
LiStatus scan_index(int32_t y, const int32_t* p)
{
    // Row 0 becomes -1 and row 1 becomes -2. A plain minus would make row 0 of either kind look
    // the same.
    seen->rows.push_back(-1 - y);
    seen->index.insert(seen->index.end(), p, p + seen->width);
    return LI_STATUS_OK;
}
LiStatus check_interrupt(void)
{
    // The count goes up on every call, the interrupting one too. With interrupt_at 2, checks 0 and
    // 1 pass and the third call interrupts.
    return seen->checks++ == seen->interrupt_at ? LI_STATUS_INTERRUPTED : LI_STATUS_OK;
}
LiStatus control_set(int32_t c, _data* v)
{
    // Takes the controls numbered from gamma to dither, ends included, and refuses the rest, which
    // lets a test see a refusal travel back through the kit.
    if (c < LI_CONTROL_GAMMA || c > LI_CONTROL_DITHER)
        return LI_STATUS_UNKNOWN_CONTROL;
    seen->controls[c] = *v;
    return LI_STATUS_OK;
}
LiStatus control_get(int32_t c, _data* v)
{
    // A control that was never set is unknown, not zero. Clearing the map therefore turns this
    // into a driver that lacks its controls.
    const auto f = seen->controls.find(c);
    if (f == seen->controls.end())
        return LI_STATUS_UNKNOWN_CONTROL;
    *v = f->second;
    return LI_STATUS_OK;
}
LiStatus call_backs(int32_t set, int32_t n, LiFunction* out)
{
    // The table can be read but not replaced.
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    // The callbacks have different signatures and are stored under one generic function type.
    // Whoever calls one must first cast it back to its own signature, as a call through the wrong
    // type is undefined.
    const std::map<int32_t, LiFunction> m = {
        {LI_CALLBACK_DISPLAY_BEGIN, reinterpret_cast<LiFunction>(display_begin)},
        {LI_CALLBACK_DISPLAY_END, reinterpret_cast<LiFunction>(display_end)},
        {LI_CALLBACK_IMAGE_TYPE, reinterpret_cast<LiFunction>(image_type)},
        {LI_CALLBACK_IMAGE_BEGIN, reinterpret_cast<LiFunction>(image_begin)},
        {LI_CALLBACK_IMAGE_END, reinterpret_cast<LiFunction>(image_end)},
        {LI_CALLBACK_SCAN_RGB, reinterpret_cast<LiFunction>(scan_rgb)},
        {LI_CALLBACK_SCAN_INDEX, reinterpret_cast<LiFunction>(scan_index)},
        {LI_CALLBACK_CHECK_INTERRUPT, reinterpret_cast<LiFunction>(check_interrupt)}};
    // A callback this driver does not have is answered with a null pointer and an OK status, so
    // absence is not an error.
    const auto f = m.find(n);
    *out = f == m.end() ? nullptr : f->second;
    return LI_STATUS_OK;
}
int entry(int32_t function, _data* d)
{
    *d = _data{};
    // The number asked for picks what is handed out: the two control functions, the driver's name
    // or the callback table. Any other number leaves the zeroed record, and the return is 0 all
    // the same.
    switch (function) {
    case 1: d->type = LI_DATA_FUNCTION; d->value.f = reinterpret_cast<LiFunction>(control_set); break;
    case 2: d->type = LI_DATA_FUNCTION; d->value.f = reinterpret_cast<LiFunction>(control_get); break;
    case 6: d->type = LI_DATA_STRING; d->value.s = "testdrv"; break;
    case 12: d->type = LI_DATA_FUNCTION; d->value.f = reinterpret_cast<LiFunction>(call_backs); break;
    default: break;
    }
    return 0;
}

// The type is the caller's choice because several integer types share the field value.i.
_data int_data(int32_t type, int32_t v)
{
    _data d{};
    d.type = type;
    d.value.i = v;
    return d;
}

// Pixels of every kind: random, with the extremes.
std::vector<uint8_t> pattern(int32_t w, int32_t h, unsigned seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. Different
    // seeds keep the images of different tests apart.
    std::mt19937 g(seed);
    // The sides are widened before they are multiplied, so the product is not formed in 32 bits.
    std::vector<uint8_t> p(size_t(w) * size_t(h) * 3);
    for (auto& b : p)
        b = uint8_t(g());
    // An image with any pixel has at least 3 bytes, so this one check covers indices 0 and 1 as
    // well as the last.
    if (!p.empty()) {
        p[0] = 0, p[1] = 255, p[p.size() - 1] = 255;
    }
    return p;
}

// The whole file as bytes. A file that cannot be opened gives an empty vector, the same as an
// empty file.
std::vector<uint8_t> slurp(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test starts with the kit initialised, the program driver current, an empty record and a
// directory of its own, and TearDown undoes all of it. Tests reset the record by assigning to
// seen_, which keeps its address, so the global pointer stays good.
class Images : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        seen = &seen_;
        driver_ = LiDriverCreate(entry);
        ASSERT_NE(driver_, 0u);
        ASSERT_EQ(LiDriverSet(driver_), LI_STATUS_OK);
        // The process id keeps test processes that run side by side out of each other's files.
        dir_ = fs::temp_directory_path() / ("zvrkit" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // The kit is ended while seen still points at the record, so a callback made during the
        // shutdown would have somewhere to write.
        LiTerminate();
        rkit_fail_call(nullptr);
        seen = nullptr;
        fs::remove_all(dir_);
    }
    // The image through the current driver with the file driver of that name enabled, into
    // file; the status.
    LiStatus save(const char* driver, const fs::path& file, LiImage im)
    {
        // The checks in here are EXPECT because an ASSERT returns without a value and cannot stand
        // in a function that returns a status.
        const LiDriver f = LiDriverFindFromName(driver);
        EXPECT_NE(f, 0u) << driver;
        FILE* out = fopen(file.c_str(), "wb");
        EXPECT_NE(out, nullptr);
        EXPECT_EQ(LiDriverEnable(f), LI_STATUS_OK);
        _data p{};
        // The file driver is given the open FILE itself. It stays owned here, and is closed here
        // once the image has been sent.
        p.type = LI_DATA_POINTER;
        p.value.p = out;
        EXPECT_EQ(LiDriverSetControl(f, LI_CONTROL_FILE, &p), LI_STATUS_OK);
        // The image goes to the program driver, not to f: the enabled file driver gets it
        // alongside, and the one status speaks for both.
        const LiStatus s = LiDriverCopyImage(driver_, im);
        // Closing flushes the stream, so the file is complete before a caller reads it back. The
        // driver still holds the closed pointer as its control, which is why the display driver is
        // set again before returning.
        fclose(out);
        LiDriverSet(driver_);
        return s;
    }
    // What ImageMagick reads of a file, as 8-bit RGB, with its size.
    std::vector<uint8_t> magick(const std::string& source, int32_t* w, int32_t* h)
    {
        const fs::path out = dir_ / "magick.rgb", size = dir_ / "magick.txt";
        // The source may carry a format prefix such as tga: before the path, which makes
        // ImageMagick use that reader instead of guessing. The size is asked for only if the
        // conversion worked.
        const std::string c = "convert '" + source + "' -depth 8 rgb:'" + out.string() + "' && identify -format '%w %h' '" +
                              source + "' > '" + size.string() + "'";
        // On failure the result is empty and the size is left as the caller had it. Callers start
        // from 0, so their comparisons fail instead of passing by accident.
        if (std::system(c.c_str()) != 0)
            return {};
        std::ifstream in(size);
        in >> *w >> *h;
        return slurp(out);
    }
    // Ghostscript's raster of a PostScript page, one pixel a point.
    std::vector<uint8_t> ghostscript(const fs::path& ps, int32_t w, int32_t h)
    {
        const fs::path out = dir_ / "gs.ppm";
        // A point is 1/72 inch, so 72 dots an inch gives one pixel a point. The fixed media size
        // makes the raster w by h whatever page the file asks for.
        const std::string c = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -dFIXEDMEDIA -dDEVICEWIDTHPOINTS=" +
                              std::to_string(w) + " -dDEVICEHEIGHTPOINTS=" + std::to_string(h) + " -sOutputFile='" +
                              out.string() + "' '" + ps.string() + "'";
        if (std::system(c.c_str()) != 0)
            return {};
        std::vector<uint8_t> b = slurp(out);
        // P6, width, height, 255 (with comments between), one blank, then the pixels.
        size_t at = 0;
        // Each turn skips blanks and comments, then one word. For a header of P6, 7 5 and 255 the
        // four turns pass P6, 7, 5 and 255 and stop on the blank after 255.
        for (int fields = 0; fields < 4 && at < b.size(); fields++) {
            while (at < b.size() && (std::isspace(b[at]) || b[at] == '#')) {
                if (b[at] == '#') {
                    while (at < b.size() && b[at] != '\n')
                        at++;
                } else {
                    at++;
                }
            }
            while (at < b.size() && !std::isspace(b[at]))
                at++;
        }
        // Exactly one blank is skipped. Skipping every blank would also eat leading pixel bytes
        // that happen to have the value of a space or newline.
        at++;
        // If the data ran out inside the header, at is now one past the size, and the range below
        // would be invalid.
        if (at > b.size())
            return {};
        return std::vector<uint8_t>(b.begin() + long(at), b.end());
    }
    // Reads an image back through the public calls, three bytes a pixel with no padding between
    // rows, the same layout that pattern makes.
    std::vector<uint8_t> pixels(LiImage im)
    {
        int32_t w = 0, h = 0;
        LiImageEnquire(im, &w, &h);
        std::vector<uint8_t> p(size_t(w) * size_t(h) * 3);
        LiImageGetPixels(im, p.data(), int64_t(p.size()));
        return p;
    }
    Seen seen_;
    LiDriver driver_ = 0;
    fs::path dir_;
};

TEST_F(Images, AnImageFollowsTheProtocolRowByRowTopFirst)
{
    // The sides differ, so a mix-up of width and height shows in the corners, the row count and
    // the bytes.
    const auto p = pattern(5, 3, 1);
    const LiImage im = LiImageCreate(5, 3, p.data());
    ASSERT_NE(im, 0u);
    ASSERT_EQ(LiDriverCopyImage(driver_, im), LI_STATUS_OK);
    EXPECT_EQ(seen_.calls, (std::vector<std::string>{"display_begin", "image_type 2", "image_begin 0 4 0 2",
                                                     "image_end", "display_end"}));
    EXPECT_EQ(seen_.rows, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(seen_.rgb, p);
    // One interrupt check for each of the three rows.
    EXPECT_EQ(seen_.checks, 3);
    int32_t w = 0, h = 0;
    // The size comes from image_begin, which passes it on with LiDriverSetImageSize.
    rkit_image_size(&w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
}

TEST_F(Images, AnInterruptOrAFailedStartEndsTheImageButItsEndsRun)
{
    const auto p = pattern(4, 6, 2);
    const LiImage im = LiImageCreate(4, 6, p.data());
    // The check comes before its row: checks 0 and 1 let rows 0 and 1 through, and the third stops
    // the image before row 2.
    seen_.interrupt_at = 2;
    EXPECT_EQ(LiDriverCopyImage(driver_, im), LI_STATUS_INTERRUPTED);
    EXPECT_EQ(seen_.rows, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(seen_.calls.back(), "display_end");
    EXPECT_EQ(seen_.calls[seen_.calls.size() - 2], "image_end");

    // Resets the count of checks and interrupt_at along with the notes, so the next image is not
    // interrupted too.
    seen_ = Seen{};
    seen_.begin_status = LI_STATUS_NO_MEMORY;
    EXPECT_EQ(LiDriverCopyImage(driver_, im), LI_STATUS_NO_MEMORY);
    EXPECT_TRUE(seen_.rows.empty());
    EXPECT_EQ(seen_.calls.back(), "display_end");
    // A file driver enabled gets nothing of a failed image.
    const fs::path f = dir_ / "x.tga";
    seen_ = Seen{};
    // Interrupted at the very first check, before any row. The file exists, since save opened it,
    // but must hold no header either.
    seen_.interrupt_at = 0;
    EXPECT_EQ(save("lidrvtga", f, im), LI_STATUS_INTERRUPTED);
    EXPECT_EQ(fs::file_size(f), 0u);
}

TEST_F(Images, HandlesGoneOrOfAnotherKindAreRefused)
{
    const LiImage im = LiImageCreate(2, 2, nullptr);
    ASSERT_EQ(LiImageDestroy(im), LI_STATUS_OK);
    EXPECT_EQ(LiImageDestroy(im), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiDriverCopyImage(driver_, im), LI_STATUS_BAD_HANDLE);
    // A live handle of the wrong kind: a driver where an image is wanted. The next refusal is a
    // file driver used as the one to copy through.
    EXPECT_EQ(LiImageEnquire(driver_, nullptr, nullptr), LI_STATUS_BAD_HANDLE);
    const LiImage other = LiImageCreate(2, 2, nullptr);
    EXPECT_EQ(LiDriverCopyImage(LiDriverFindFromName("lidrvtga"), other), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiImageCreate(0, 3, nullptr), 0u);
    EXPECT_EQ(rkit_last_status(), LI_STATUS_BAD_ARGUMENT);
    // Only the second image counts: the first was destroyed and the refused one never came to be.
    EXPECT_EQ(rkit_live(LI_KIND_IMAGE), 1);
    EXPECT_TRUE(seen_.calls.empty());
}

TEST_F(Images, ControlsGoToTheProgramDriverOrStayWithAFileDriver)
{
    const _data v = int_data(LI_DATA_INT, 77);
    EXPECT_EQ(LiDriverSetControl(driver_, LI_CONTROL_SIZE, &v), LI_STATUS_OK);
    _data r{};
    ASSERT_EQ(LiDriverGetControl(driver_, LI_CONTROL_SIZE, &r), LI_STATUS_OK);
    EXPECT_EQ(r.value.i, 77);
    // The refusal comes from control_set in this test, whose range the number lies outside.
    EXPECT_EQ(LiDriverSetControl(driver_, 0x1A0030, &v), LI_STATUS_UNKNOWN_CONTROL);
    const LiDriver tga = LiDriverFindFromName("lidrvtga");
    const _data w = int_data(LI_DATA_INT2, 640);
    EXPECT_EQ(LiDriverSetControl(tga, LI_CONTROL_WIDTH, &w), LI_STATUS_OK);
    // r still holds 77 from the program driver, so 640 can only come from this call.
    ASSERT_EQ(LiDriverGetControl(tga, LI_CONTROL_WIDTH, &r), LI_STATUS_OK);
    EXPECT_EQ(r.value.i, 640);
    // The height has not been set, and the file driver reports it as unknown instead of giving a
    // default.
    EXPECT_EQ(LiDriverGetControl(tga, LI_CONTROL_HEIGHT, &r), LI_STATUS_UNKNOWN_CONTROL);
    EXPECT_EQ(LiDriverSetControl(tga, LI_CONTROL_SIZE, &v), LI_STATUS_UNKNOWN_CONTROL);
    const _data zero = int_data(LI_DATA_INT2, 0);
    EXPECT_EQ(LiDriverSetControl(tga, LI_CONTROL_HEIGHT, &zero), LI_STATUS_UNKNOWN_CONTROL);
}

// The palette utilities against the formulas done here.
TEST_F(Images, PaletteIndicesOfTheCubeAndTheGreyRamp)
{
    struct Case {
        int32_t mode, base, size, r, g, b;
        double dither;
    };
    // Cube cases have mode 3 and need the multipliers; the grey ramp has mode 4 and ignores them
    // here. The last case alone dithers, and its controls stay in force for the image sent after
    // the loop.
    const Case cases[] = {{3, 16, 5, 25, 5, 1, 0.0}, {3, 10, 3, 9, 3, 1, 0.0}, {4, 20, 199, 0, 0, 1, 0.0},
                          {3, 16, 6, 36, 6, 1, 0.15}};
    std::mt19937 g(3);
    for (const Case& c : cases) {
        const std::pair<int32_t, _data> set[] = {{LI_CONTROL_BASE, int_data(1, c.base)},
                                                 {LI_CONTROL_SIZE, int_data(1, c.size)},
                                                 {LI_CONTROL_R_MULT, int_data(1, c.r)},
                                                 {LI_CONTROL_G_MULT, int_data(1, c.g)},
                                                 {LI_CONTROL_B_MULT, int_data(1, c.b)}};
        // The controls must be in the driver before the utilities start, since that start fails
        // when the driver does not know them.
        for (const auto& [k, v] : set)
            LiDriverSetControl(driver_, k, &v);
        _data d{};
        d.type = LI_DATA_DOUBLE;
        d.value.d = c.dither;
        LiDriverSetControl(driver_, LI_CONTROL_DITHER, &d);
        ASSERT_EQ(LiDriverInitialiseImageUtils(c.mode, driver_), LI_STATUS_OK);
        for (int i = 0; i < 300; i++) {
            const uint8_t rgb[3] = {uint8_t(g()), uint8_t(g()), uint8_t(g())};
            // The pixel's position is varied as well as its colour, since with dither the index
            // may depend on where the pixel lies.
            const int32_t x = int32_t(g() % 64), y = int32_t(g() % 64);
            int32_t got = -1;
            ASSERT_EQ(rkit_palette_index(driver_, x, y, rgb, &got), LI_STATUS_OK);
            if (c.mode == 4) {
                const double grey = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
                // White has grey 255, and with size 199 that is 255 x 200 / 256 = 199.2, cut to
                // 199, so the index is 20 + 199 = 219. The minimum keeps the result on the ramp.
                const int32_t q = int32_t(grey * (c.size + 1) / 256.0);
                EXPECT_EQ(got, c.base + std::min(q, c.size)) << int(rgb[0]);
                continue;
            }
            // Each level within half a step plus the dither of the colour's channel.
            const int32_t q[3] = {(got - c.base) / c.r, (got - c.base) % c.r / c.g, (got - c.base) % c.g};
            // The index was taken apart into its three levels. With base 16, size 5 and
            // multipliers 25, 5, 1, the colour 255, 128, 0 has levels 4, 2, 0 and index 126; 110 /
            // 25 = 4, then 10 / 5 = 2, then 0.
            for (int k = 0; k < 3; k++) {
                const double level = rgb[k] * (c.size - 1) / 255.0;
                // With dither 0.15 a level may lie up to 0.575 from the exact one. The tiny last
                // term only absorbs rounding.
                EXPECT_LE(std::abs(q[k] - level), 0.5 + c.dither / 2 + 1e-9) << k;
                if (c.dither == 0) {
                    EXPECT_EQ(q[k], int32_t(std::lround(level + 1e-12))) << k;
                }
            }
        }
    }
    // The utilities make the kit send indices instead of colours.
    seen_.utils_mode = 3;
    const auto p = pattern(3, 2, 4);
    // display_begin starts the utilities in mode 3 and display_end ends them, both within this one
    // call.
    ASSERT_EQ(LiDriverCopyImage(driver_, LiImageCreate(3, 2, p.data())), LI_STATUS_OK);
    EXPECT_EQ(seen_.rows, (std::vector<int32_t>{-1, -2}));
    ASSERT_EQ(seen_.index.size(), 6u);
    for (int i = 0; i < 6; i++) {
        int32_t want = 0;
        // The utilities were ended with the image, so they are started again before asking for the
        // index expected.
        ASSERT_EQ(LiDriverInitialiseImageUtils(3, driver_), LI_STATUS_OK);
        // Pixel i lies at column i % 3 of row i / 3: pixel 4 is at 1, 1. The position must match
        // the one in the image, or the dither would differ.
        rkit_palette_index(driver_, i % 3, i / 3, &p[3 * size_t(i)], &want);
        EXPECT_EQ(seen_.index[size_t(i)], want) << i;
    }
    // A size the cube cannot take, and a driver whose controls are missing.
    const _data one = int_data(1, 1);
    LiDriverSetControl(driver_, LI_CONTROL_SIZE, &one);
    EXPECT_EQ(LiDriverInitialiseImageUtils(3, driver_), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(LiDriverInitialiseImageUtils(2, driver_), LI_STATUS_BAD_ARGUMENT);
    // control_get now finds nothing, and its unknown-control status must come out of the start of
    // the utilities unchanged.
    seen_.controls.clear();
    EXPECT_EQ(LiDriverInitialiseImageUtils(4, driver_), LI_STATUS_UNKNOWN_CONTROL);
}

struct Kind {
    const char* driver;
    const char* file;
    const char* magick; // ImageMagick's name of the file, "" for PostScript
};
// The TGA must stay first, because the truncation test makes its JPEG from the first file saved.
// The lwi file is read under the png: prefix, as its extension does not name its format.
const Kind kinds[] = {{"lidrvtga", "a.tga", "tga:"}, {"lidrvbmp", "a.bmp", "bmp:"}, {"lidrvtif", "a.tif", "tiff:"},
                      {"lidrvlwi", "a.lwi", "png:"}, {"lidrvps", "a.ps", ""}};
// Every width gives a row of 3-byte pixels that is not a multiple of 4 bytes, such as 21 bytes for
// 7 pixels, so formats that pad their rows have padding to get right.
const std::array<std::array<int32_t, 2>, 5> sizes = {{{1, 1}, {7, 5}, {33, 2}, {4097, 3}, {2, 9}}};

TEST_F(Images, EveryFileKindGivesTheImageSentToIndependentReaders)
{
    for (const Kind& k : kinds)
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(std::string(k.driver) + " " + std::to_string(w) + "x" + std::to_string(h));
            const auto p = pattern(w, h, unsigned(w * 31 + h));
            const LiImage im = LiImageCreate(w, h, p.data());
            const fs::path f = dir_ / k.file;
            // Without this reset the rows of the image before would stand in front of these.
            seen_ = Seen{};
            ASSERT_EQ(save(k.driver, f, im), LI_STATUS_OK);
            // The display driver had the image too.
            EXPECT_EQ(seen_.rgb, p);
            if (!*k.magick) {
                const auto g = ghostscript(f, w, h);
                // This must stop the test on a mismatch, since the loop below reads g at every
                // index of p.
                ASSERT_EQ(g.size(), p.size());
                int worst = 0;
                for (size_t i = 0; i < p.size(); i++)
                    worst = std::max(worst, std::abs(int(g[i]) - int(p[i])));
                // The PostScript page is rasterised, not decoded, so a difference of one level is
                // let pass; the other kinds must match exactly.
                EXPECT_LE(worst, 1);
                continue;
            }
            int32_t mw = 0, mh = 0;
            const auto m = magick(std::string(k.magick) + f.string(), &mw, &mh);
            EXPECT_EQ(mw, w);
            EXPECT_EQ(mh, h);
            EXPECT_TRUE(m == p);
            // And our own reader.
            const LiImage back = LiImageRead(f.c_str());
            ASSERT_NE(back, 0u);
            EXPECT_TRUE(pixels(back) == p);
            LiImageDestroy(back);
            LiImageDestroy(im);
        }
}

TEST_F(Images, TheLwiFileCarriesItsKey)
{
    const auto p = pattern(3, 3, 9);
    const fs::path f = dir_ / "k.lwi";
    ASSERT_EQ(save("lidrvlwi", f, LiImageCreate(3, 3, p.data())), LI_STATUS_OK);
    const fs::path out = dir_ / "key.txt";
    // Asks ImageMagick, reading the file as PNG, for the property named LWI. Without that property
    // key would stay empty.
    ASSERT_EQ(std::system(("identify -format '%[LWI]' 'png:" + f.string() + "' > '" + out.string() + "'").c_str()), 0);
    std::ifstream in(out);
    std::string key;
    in >> key;
    EXPECT_EQ(key, "1");
}

TEST_F(Images, FilesOthersWroteAreRead)
{
    const int32_t w = 13, h = 7;
    const auto p = pattern(w, h, 11);
    const fs::path raw = dir_ / "src.rgb";
    {
        // The inner block closes the stream, so all bytes are on disk before convert reads them.
        std::ofstream o(raw, std::ios::binary);
        o.write(reinterpret_cast<const char*>(p.data()), long(p.size()));
    }
    // Raw RGB has no header, so its size and depth have to be given on the command line.
    const std::string src = "-size " + std::to_string(w) + "x" + std::to_string(h) + " -depth 8 rgb:'" + raw.string() + "'";
    // Kinds ImageMagick writes that the kit reads exactly. ImageMagick writes a TGA's rows in
    // the order it holds them under the descriptor of its orientation: bottom-left unless told.
    struct Written {
        const char* file;
        const char* options;
        bool flipped;
    };
    const Written written[] = {{"out.png", "", false},           {"out16.png", "-depth 16", false},
                               {"out.tif", "", false},           {"out.bmp", "", false},
                               {"bmp3:out3.bmp", "", false},     {"out.tga", "", true},
                               {"rle.tga", "-compress RLE", true}, {"top.tga", "-orient TopLeft -compress RLE", false},
                               {"pal.bmp", "-colors 60 -type Palette -compress None", false}};
    for (const Written& c : written) {
        const std::string target = c.file;
        // For bmp3:out3.bmp the name is out3.bmp and the prefix bmp3:. With no colon find gives
        // npos, and npos + 1 wraps to 0, so the whole string is the name.
        const std::string file = target.substr(target.find(':') + 1);
        const std::string prefix = target.find(':') != std::string::npos ? target.substr(0, target.find(':') + 1) : "";
        const std::string cmd = "convert " + src + " " + c.options + " '" + prefix + (dir_ / file).string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const LiImage im = LiImageRead((dir_ / file).c_str());
        ASSERT_NE(im, 0u) << c.file;
        int32_t iw = 0, ih = 0;
        LiImageEnquire(im, &iw, &ih);
        EXPECT_EQ(iw, w) << c.file;
        EXPECT_EQ(ih, h) << c.file;
        // What ImageMagick itself holds of the file, rows turned to the top-left origin.
        int32_t mw = 0, mh = 0;
        auto want = magick(prefix + (dir_ / file).string(), &mw, &mh);
        // With 7 rows this swaps 0 with 6, 1 with 5 and 2 with 4, and leaves the middle row.
        if (c.flipped)
            for (int32_t y = 0; y < h / 2; y++)
                std::swap_ranges(want.begin() + long(y) * w * 3, want.begin() + long(y + 1) * w * 3,
                                 want.begin() + long(h - 1 - y) * w * 3);
        EXPECT_TRUE(pixels(im) == want) << c.file;
        // Reducing to a palette of 60 changes the colours, so that file is held only to
        // ImageMagick's reading of it, not to the source pixels.
        if (!c.flipped && std::string(c.options).find("Palette") == std::string::npos) {
            EXPECT_TRUE(want == p) << c.file;
        }
    }
    // JPEG is lossy: compared with ImageMagick's own decoding of the same file.
    const fs::path jpg = dir_ / "out.jpg";
    ASSERT_EQ(std::system(("convert " + src + " -quality 95 '" + jpg.string() + "'").c_str()), 0);
    int32_t mw = 0, mh = 0;
    const auto m = magick(jpg.string(), &mw, &mh);
    const LiImage im = LiImageRead(jpg.c_str());
    ASSERT_NE(im, 0u);
    const auto q = pixels(im);
    ASSERT_EQ(q.size(), m.size());
    int worst = 0;
    for (size_t i = 0; i < q.size(); i++)
        worst = std::max(worst, std::abs(int(q[i]) - int(m[i])));
    // JPEG decoders may round differently, so up to two levels are let pass.
    EXPECT_LE(worst, 2);
}

TEST_F(Images, TruncatedOrForeignFilesGiveNoImage)
{
    const auto p = pattern(40, 30, 5);
    const LiImage im = LiImageCreate(40, 30, p.data());
    std::vector<fs::path> files;
    for (const Kind& k : kinds) {
        // PostScript is left out here: the kit writes it but does not read it back, as the page
        // further down shows.
        if (!*k.magick)
            continue;
        const fs::path f = dir_ / k.file;
        ASSERT_EQ(save(k.driver, f, im), LI_STATUS_OK);
        files.push_back(f);
    }
    const fs::path jpg = dir_ / "t.jpg";
    ASSERT_EQ(std::system(("convert 'tga:" + files[0].string() + "' '" + jpg.string() + "'").c_str()), 0);
    files.push_back(jpg);
    for (const fs::path& f : files)
        for (double keep : {0.0, 0.01, 0.5, 0.9}) {
            auto b = slurp(f);
            // A file of 5000 bytes is cut to 0, 50, 2500 and 4500: nothing at all, hardly more
            // than a header, and pixel data that stops early.
            b.resize(size_t(double(b.size()) * keep));
            const fs::path cut = dir_ / ("cut_" + f.filename().string());
            // The temporary stream is closed at the end of the statement, so the cut file is
            // complete before it is read.
            std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
            const int32_t before = rkit_live(LI_KIND_IMAGE);
            EXPECT_EQ(LiImageRead(cut.c_str()), 0u) << f << " " << keep;
            EXPECT_EQ(rkit_last_status(), LI_STATUS_NO_MEMORY);
            // A read that fails part of the way must not leave a half-filled image alive.
            EXPECT_EQ(rkit_live(LI_KIND_IMAGE), before);
        }
    const fs::path text = dir_ / "words.txt", ps = dir_ / "page.ps";
    std::ofstream(text) << "not an image at all, though long enough to hold a header\n";
    ASSERT_EQ(save("lidrvps", ps, im), LI_STATUS_OK);
    for (const fs::path& f : {text, ps, dir_ / "absent.tga"}) {
        EXPECT_EQ(LiImageRead(f.c_str()), 0u) << f;
        EXPECT_EQ(rkit_last_status(), LI_STATUS_NO_MEMORY);
    }
    EXPECT_EQ(LiImageRead(nullptr), 0u);
    // The file read next is whole and was read from before only in cut form, so the empty result
    // comes from the failure asked for here.
    rkit_fail_call("LiImageRead");
    EXPECT_EQ(LiImageRead(files[0].c_str()), 0u);
    EXPECT_EQ(rkit_live(LI_KIND_IMAGE), 1);
}

TEST_F(Images, AFileThatCannotBeWrittenIsReported)
{
    const auto p = pattern(20, 20, 6);
    const LiImage im = LiImageCreate(20, 20, p.data());
    for (const Kind& k : kinds) {
        const LiDriver f = LiDriverFindFromName(k.driver);
        // Linux lets this device be opened for writing, but the writes fail as on a full disk.
        FILE* full = fopen("/dev/full", "wb");
        ASSERT_NE(full, nullptr);
        LiDriverEnable(f);
        _data d{};
        d.type = LI_DATA_POINTER;
        d.value.p = full;
        LiDriverSetControl(f, LI_CONTROL_FILE, &d);
        // The pixels are only 1200 bytes, which stdio may hold in its buffer, so the error may
        // show only at a flush. The status is judged before fclose, so the driver must have met
        // the error by then.
        EXPECT_EQ(LiDriverCopyImage(driver_, im), LI_STATUS_NO_MEMORY) << k.driver;
        fclose(full);
        LiDriverSet(driver_);
    }
    // Once the display driver is set again, no file driver gets the image.
    seen_ = Seen{};
    EXPECT_EQ(LiDriverCopyImage(driver_, im), LI_STATUS_OK);
    EXPECT_EQ(seen_.rgb, p);
}

} // namespace
