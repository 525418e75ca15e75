// A 2000 x 2000 image through a driver into TIFF and TGA files, against libtiff's own scanline
// writer and a plain fwrite of the same pixels; each run's file is compared with the baseline's.
#include <benchmark/benchmark.h>

#include "rkit.h"

#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Each benchmark writes one shared random picture to a file of its own under /tmp and checks the
// outcome once the timed loop has ended. The driver runs send the image from a do-nothing display
// driver to a file driver, then compare the last pass's file byte for byte with one the baseline
// wrote beforehand. The baseline runs time the writer alone, then have the kit read the file back
// and compare its pixels.
constexpr int W = 2000, H = 2000;

// Filled on the first call and kept for the process. The fixed seed gives the same bytes in every
// run, so files written at different times can be compared.
const std::vector<uint8_t>& pixels()
{
    static const std::vector<uint8_t> p = [] {
        std::mt19937 g(1);
        std::vector<uint8_t> v(size_t(W) * H * 3);
        for (auto& b : v)
            b = uint8_t(g());
        return v;
    }();
    return p;
}

// The process id keeps benchmark processes running side by side off each other's files.
std::string path(const char* name) { return "/tmp/zvrkit_bench_" + std::to_string(getpid()) + name; }

std::vector<uint8_t> slurp(const std::string& f)
{
    std::ifstream in(f, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A display driver that takes the rows and does nothing with them.
LiStatus no_row(int32_t, const uint8_t*) { return LI_STATUS_OK; }
// Offers one callback, the RGB row; any other number gets null with an OK status, and a request to
// set callbacks is refused.
LiStatus parts(int32_t set, int32_t n, LiFunction* out)
{
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    *out = n == LI_CALLBACK_SCAN_RGB ? reinterpret_cast<LiFunction>(no_row) : nullptr;
    return LI_STATUS_OK;
}
// Clears the answer first, so a query other than the two handled here returns zeroed data rather
// than what the caller left in it.
int entry(int32_t f, _data* d)
{
    *d = _data{};
    if (f == 6)
        d->type = LI_DATA_STRING, d->value.s = "benchdrv";
    if (f == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(parts);
    return 0;
}

// The baselines.
void tiff_baseline(const std::string& file)
{
    TIFF* t = TIFFOpen(file.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(W));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(H));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // Asked for after the size, sample and planar tags because libtiff works out its default strip
    // from the bytes in a scanline.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, uint32_t(-1)));
    for (int y = 0; y < H; y++)
        TIFFWriteScanline(t, const_cast<uint8_t*>(pixels().data() + size_t(y) * W * 3), uint32_t(y), 0);
    TIFFClose(t);
}

void tga_baseline(const std::string& file)
{
    FILE* f = fopen(file.c_str(), "wb");
    // Sizes go low byte first: 2000 is 7 * 256 + 208, stored as 208, 7. The last byte marks the
    // top row as first, matching the order of the pixels.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, W & 255, W >> 8, H & 255, H >> 8, 24, 0x20};
    fwrite(header, 1, 18, f);
    std::vector<uint8_t> bgr(pixels().size());
    const uint8_t* s = pixels().data();
    // TGA stores blue first, so 10, 20, 30 becomes 30, 20, 10. This copy is part of the time
    // measured for the plain writer.
    for (size_t i = 0; i < bgr.size(); i += 3)
        bgr[i] = s[i + 2], bgr[i + 1] = s[i + 1], bgr[i + 2] = s[i];
    fwrite(bgr.data(), 1, bgr.size(), f);
    fclose(f);
}

void through_driver(benchmark::State& s, const char* driver, const char* suffix, void (*baseline)(const std::string&))
{
    LiInitialise();
    const LiDriver d = LiDriverCreate(entry);
    LiDriverSet(d);
    const LiImage im = LiImageCreate(W, H, pixels().data());
    const std::string file = path(suffix), reference = path((std::string("ref") + suffix).c_str());
    baseline(reference);
    for (auto _ : s) {
        // Opening with "wb" empties the previous pass's file, so passes don't accumulate.
        FILE* f = fopen(file.c_str(), "wb");
        const LiDriver out = LiDriverFindFromName(driver);
        LiDriverEnable(out);
        _data p{};
        p.type = LI_DATA_POINTER;
        p.value.p = f;
        LiDriverSetControl(out, LI_CONTROL_FILE, &p);
        const LiStatus r = LiDriverCopyImage(d, im);
        // The benchmark owns the stream and closes it inside the timing, so flushing is counted
        // and the file is complete before it is compared.
        fclose(f);
        // Makes the display driver current again, so each pass starts from the same state.
        LiDriverSet(d);
        if (r != LI_STATUS_OK)
            s.SkipWithError("the image did not go through");
    }
    if (slurp(file) != slurp(reference))
        s.SkipWithError("the file differs from the baseline's");
    LiTerminate();
    remove(file.c_str());
    remove(reference.c_str());
    // Widening first matters: at 12,000,000 bytes an image, an int would overflow after 178
    // iterations.
    s.SetBytesProcessed(int64_t(s.iterations()) * W * H * 3);
}

void plain(benchmark::State& s, const char* suffix, void (*baseline)(const std::string&))
{
    const std::string file = path(suffix);
    for (auto _ : s)
        baseline(file);
    // The baseline's file read back by the kit holds the pixels.
    LiInitialise();
    const LiImage back = LiImageRead(file.c_str());
    std::vector<uint8_t> p(pixels().size());
    // The null test comes first, so the pixels are asked for only when the file was read.
    if (!back || LiImageGetPixels(back, p.data(), int64_t(p.size())) != LI_STATUS_OK || p != pixels())
        s.SkipWithError("the baseline's file does not hold the image");
    LiTerminate();
    remove(file.c_str());
    s.SetBytesProcessed(int64_t(s.iterations()) * W * H * 3);
}

// Each driver run shares its suffix and baseline writer with the plain run it is measured against.
void DriverTiff(benchmark::State& s) { through_driver(s, "lidrvtif", ".tif", tiff_baseline); }
void LibtiffScanlines(benchmark::State& s) { plain(s, ".tif", tiff_baseline); }
void DriverTga(benchmark::State& s) { through_driver(s, "lidrvtga", ".tga", tga_baseline); }
void PlainFwrite(benchmark::State& s) { plain(s, ".tga", tga_baseline); }

} // namespace

BENCHMARK(DriverTiff)->Name("kit/image_2000/tiff/driver")->Unit(benchmark::kMillisecond);
BENCHMARK(LibtiffScanlines)->Name("kit/image_2000/tiff/libtiff_scanlines")->Unit(benchmark::kMillisecond);
BENCHMARK(DriverTga)->Name("kit/image_2000/tga/driver")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainFwrite)->Name("kit/image_2000/tga/plain_fwrite")->Unit(benchmark::kMillisecond);
