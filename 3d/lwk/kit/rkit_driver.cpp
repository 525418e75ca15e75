// Drivers, which receive what the kit renders: their parts and controls, the protocol by which
// an image reaches them and the enabled file drivers, the image utilities of palette screens.
#include "internal/rkit_state.h"

#include <cmath>
#include <cstring>
#include <functional>

using rkit::state;
using rkit::status;

// Builds a driver from one entry function. The entry is questioned once here and its answers are
// stored, so rkit_driver_answer can later reply without calling it again. Only a non-empty name is
// required; description, control functions and callbacks are taken when the answer has the
// expected type. A failure returns 0 before anything is added to the driver table.
LiDriver LiDriverCreate(LiDriverEntry entry)
{
    if (!rkit::ready("LiDriverCreate"))
        return 0;
    if (!entry) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    rkit::Driver d;
    // Each answer starts zeroed, so a function number the entry doesn't know is stored as an empty
    // value rather than leftovers of the previous one.
    for (int32_t f = 1; f <= 15; f++) {
        _data answer{};
        entry(f, &answer);
        d.answers[f].set(answer);
    }
    // Read back from the stored answers, not from the loop's temporary, which is gone by now.
    const _data name = d.answers[6].get(), description = d.answers[11].get();
    if (name.type != LI_DATA_STRING || !*name.value.s) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    d.name = name.value.s;
    if (description.type == LI_DATA_STRING)
        d.description = description.value.s;
    const _data set = d.answers[1].get(), get = d.answers[2].get(), parts = d.answers[12].get();
    if (set.type == LI_DATA_FUNCTION)
        d.control_set = reinterpret_cast<LiDriverControl>(set.value.f);
    if (get.type == LI_DATA_FUNCTION)
        d.control_get = reinterpret_cast<LiDriverControl>(get.value.f);
    if (parts.type == LI_DATA_FUNCTION && parts.value.f) {
        const auto give = reinterpret_cast<LiDriverCallBacks>(parts.value.f);
        // The give function is asked for each part by number. A part is stored only if the call
        // succeeds and yields a non-null pointer, so part() can treat a missing map entry as "not
        // offered" and the senders just skip that step.
        for (int32_t n : {LI_CALLBACK_DISPLAY_BEGIN, LI_CALLBACK_DISPLAY_END, LI_CALLBACK_IMAGE_BEGIN,
                          LI_CALLBACK_IMAGE_END, LI_CALLBACK_CLEAR, LI_CALLBACK_SCAN_INDEX, LI_CALLBACK_SCAN_RGB,
                          LI_CALLBACK_CHECK_INTERRUPT, LI_CALLBACK_LINE4, LI_CALLBACK_IMAGE_TYPE,
                          LI_CALLBACK_IMAGE_PRIMITIVE, LI_CALLBACK_PRIM_GEOMETRY}) {
            LiFunction f = nullptr;
            if (give(0, n, &f) == LI_STATUS_OK && f)
                d.callbacks[n] = f;
        }
    }
    return state().drivers.add(std::move(d));
}

// Makes a driver current and clears the enabled flag of all drivers, the chosen one included. File
// drivers that should receive the image therefore have to be enabled after this call, not before
// it.
LiStatus LiDriverSet(LiDriver driver)
{
    if (!rkit::ready("LiDriverSet"))
        return state().last;
    if (!state().drivers.find(driver))
        return status(LI_STATUS_BAD_HANDLE);
    state().current_driver = driver;
    state().drivers.each([](LiHandle, rkit::Driver& d) { d.enabled = false; });
    return LI_STATUS_OK;
}

namespace {

// A call on one live driver: the journal and the kit's state checked, then f on the driver.
template <class F> LiStatus on_driver(const char* name, LiDriver driver, F f)
{
    if (!rkit::ready(name))
        return state().last;
    rkit::Driver* d = state().drivers.find(driver);
    if (!d)
        return status(LI_STATUS_BAD_HANDLE);
    // f runs on a pointer into the driver table, so it must not add or remove drivers.
    f(*d);
    return LI_STATUS_OK;
}

} // namespace

// Sets the flag that enabled_files reads. The current driver stays as it is.
LiStatus LiDriverEnable(LiDriver driver)
{
    return on_driver("LiDriverEnable", driver, [](rkit::Driver& d) { d.enabled = true; });
}

// Clears the enabled flag and the palette utilities. Callbacks, stored answers and controls are
// kept, so the driver can be used again without being created anew.
LiStatus LiDriverReset(LiDriver driver)
{
    return on_driver("LiDriverReset", driver, [](rkit::Driver& d) {
        d.enabled = false;
        d.utils = rkit::ImageUtils{};
    });
}

// If several drivers share a name, the first in the table's handle order is returned. A null name
// and a name without a match both give 0 with LI_STATUS_NOT_FOUND.
LiDriver LiDriverFindFromName(const char* name)
{
    if (!rkit::ready("LiDriverFindFromName"))
        return 0;
    rkit::State& k = state();
    if (name)
        for (LiHandle h : k.drivers.handles())
            if (k.drivers.find(h)->name == name)
                return h;
    status(LI_STATUS_NOT_FOUND);
    return 0;
}

// Returns its code directly and doesn't record it through status(). The valid function numbers are
// the 1 to 15 that LiDriverCreate asked for; *value is written only on success.
LiStatus rkit_driver_answer(LiDriver driver, int32_t function, _data* value)
{
    rkit::Driver* d = state().drivers.find(driver);
    if (!d)
        return LI_STATUS_BAD_HANDLE;
    if (function < 1 || function > 15 || !value)
        return LI_STATUS_BAD_ARGUMENT;
    *value = d->answers[function].get();
    return LI_STATUS_OK;
}

LiDriver rkit_current_driver(void)
{
    // The stored handle may outlive its driver, so it is looked up again on each call and a stale
    // one is reported as 0.
    return state().drivers.find(state().current_driver) ? state().current_driver : 0;
}


namespace {

// Both integer types count, and callers then read value.i. A null value is simply not an integer.
bool int_value(const _data* v) { return v && (v->type == LI_DATA_INT || v->type == LI_DATA_INT2); }

// The kinds of value a file driver keeps by control.
bool file_control(int32_t control, const _data* v)
{
    // Width and height must be positive integers. For the file only the type is tested, so a null
    // FILE pointer is accepted here and fails later, in write_image_file. Any other control is
    // refused.
    switch (control) {
    case LI_CONTROL_WIDTH:
    case LI_CONTROL_HEIGHT: return int_value(v) && v->value.i > 0;
    case LI_CONTROL_FILE: return v && v->type == LI_DATA_POINTER;
    default: return false;
    }
}

// Null when the driver doesn't offer part n. The cast is unchecked: F must be the function type
// that belongs to that callback number.
template <class F> F part(const rkit::Driver& d, int32_t n)
{
    const auto c = d.callbacks.find(n);
    return c == d.callbacks.end() ? nullptr : reinterpret_cast<F>(c->second);
}

// An ordered 4 x 4 dither threshold, 0 to 15/16.
double threshold(int32_t x, int32_t y)
{
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The masks repeat the table every 4 pixels both ways. For x = 5, y = 2 the entry is m[2][1] =
    // 11, so the threshold is 0.6875.
    return m[y & 3][x & 3] / 16.0;
}

// Rounds down and clamps to 0..top. The comparison is made on the double, before the conversion,
// so a value too large for int32_t can't overflow. With top = 4, 5.7 gives 4 and -0.3 gives 0.
int32_t level(double v, int32_t top)
{
    const double q = std::floor(v);
    return q < 0 ? 0 : q > top ? top : int32_t(q);
}

// The value is zeroed before the driver sees it, so a driver that reports success without writing
// leaves an empty value. Without a control_get function, *v is not touched.
LiStatus read_control(const rkit::Driver& d, int32_t control, _data* v)
{
    if (!d.control_get)
        return LI_STATUS_UNKNOWN_CONTROL;
    *v = _data{};
    return d.control_get(control, v);
}

} // namespace

namespace rkit {

// Calls the driver's parts in a fixed order: display begin, image type, image begin, then an
// interrupt check and a scan line per row, then image end and display end. The first failure stops
// the rows, but both end calls are still made so that the driver can release what it opened. That
// first failure is what the caller gets.
LiStatus send_rows(LiDriver h, const Driver& d, int32_t width, int32_t height,
                   const std::function<const uint8_t*(int32_t)>& row)
{
    LiStatus s = LI_STATUS_OK;
    // Only the first failure is kept; a later success or a second error from the end calls can't
    // replace it.
    auto keep = [&](LiStatus r) {
        if (s == LI_STATUS_OK)
            s = r;
    };
    if (auto f = part<LiDisplayBegin>(d, LI_CALLBACK_DISPLAY_BEGIN))
        keep(f(h));
    if (auto f = part<LiImageType>(d, LI_CALLBACK_IMAGE_TYPE); f && s == LI_STATUS_OK)
        keep(f(LI_IMAGE_RASTER));
    // The extents are inclusive: a 640 x 480 image is announced as 0..639 and 0..479.
    if (auto f = part<LiImageBegin>(d, LI_CALLBACK_IMAGE_BEGIN); f && s == LI_STATUS_OK)
        keep(f(0, width - 1, 0, height - 1));
    // The utilities are asked again after display_begin, which may have set them up.
    const Driver* now = state().drivers.find(h);
    // d may be a copy taken before display_begin, so the live driver is looked up. u is a copy in
    // its turn: utilities changed by a callback during the rows count only from the next image on.
    const ImageUtils u = now ? now->utils : ImageUtils{};
    const auto interrupt = part<LiCheckInterrupt>(d, LI_CALLBACK_CHECK_INTERRUPT);
    const auto rgb = part<LiScanRgb>(d, LI_CALLBACK_SCAN_RGB);
    const auto index = part<LiScanIndex>(d, LI_CALLBACK_SCAN_INDEX);
    // One row of indices, reused for each line, and left empty when no palette is in use.
    std::vector<int32_t> indices(u.mode ? size_t(width) : 0);
    for (int32_t y = 0; y < height && s == LI_STATUS_OK; y++) {
        // Asked before row(y), so an interrupted image doesn't prepare another row.
        if (interrupt)
            keep(interrupt());
        if (s != LI_STATUS_OK)
            break;
        // A source that can't supply a row returns null. This ends the loop as a failure, but the
        // end callbacks below still run.
        const uint8_t* p = row(y);
        if (!p) {
            keep(LI_STATUS_NO_MEMORY);
            break;
        }
        // With palette utilities set, rows go out as indices only; the RGB callback is used only
        // without them.
        if (u.mode) {
            for (int32_t x = 0; x < width; x++)
                indices[size_t(x)] = palette_index(u, x, y, p + 3 * size_t(x));
            if (index)
                keep(index(y, indices.data()));
        } else if (rgb) {
            keep(rgb(y, p));
        }
    }
    // Not guarded by s, unlike the begin calls: the closing parts run after an error or an
    // interrupt too.
    if (auto f = part<LiImageEnd>(d, LI_CALLBACK_IMAGE_END))
        keep(f());
    if (auto f = part<LiDisplayEnd>(d, LI_CALLBACK_DISPLAY_END))
        keep(f(h));
    return s;
}

// The vector counterpart of send_rows, with the same begin and end order and the same rule that
// the first failure wins. Lines are sent as they come, so those of one primitive should be
// adjacent: each change of primitive costs one interrupt check and one geometry call. Primitives
// 7, 7, 9, 7 give three geometry calls, not two.
LiStatus send_vector(LiDriver h, const Driver& d, int32_t width, int32_t height, const std::vector<VectorLine>& lines)
{
    LiStatus s = LI_STATUS_OK;
    if (auto f = part<LiDisplayBegin>(d, LI_CALLBACK_DISPLAY_BEGIN))
        s = f(h);
    if (auto f = part<LiImageType>(d, LI_CALLBACK_IMAGE_TYPE); f && s == LI_STATUS_OK)
        s = f(LI_IMAGE_VECTOR);
    if (auto f = part<LiImageBegin>(d, LI_CALLBACK_IMAGE_BEGIN); f && s == LI_STATUS_OK)
        s = f(0, width - 1, 0, height - 1);
    const auto geometry = part<LiPrimGeometry>(d, LI_CALLBACK_PRIM_GEOMETRY);
    const auto line = part<LiLine4>(d, LI_CALLBACK_LINE4);
    const auto interrupt = part<LiCheckInterrupt>(d, LI_CALLBACK_CHECK_INTERRUPT);
    LiPrimitive current = 0;
    for (size_t i = 0; i < lines.size() && s == LI_STATUS_OK; i++) {
        // The i == 0 test makes sure the first line is announced even if its primitive is 0, the
        // starting value of current.
        if (i == 0 || lines[i].primitive != current) {
            current = lines[i].primitive;
            if (interrupt)
                s = interrupt();
            if (geometry && s == LI_STATUS_OK)
                s = geometry(current);
        }
        if (line && s == LI_STATUS_OK)
            s = line(lines[i].a, lines[i].b);
    }
    // Image end and display end are called whatever s is; their results count only if nothing
    // failed earlier.
    if (auto f = part<LiImageEnd>(d, LI_CALLBACK_IMAGE_END)) {
        const LiStatus r = f();
        s = s == LI_STATUS_OK ? r : s;
    }
    if (auto f = part<LiDisplayEnd>(d, LI_CALLBACK_DISPLAY_END)) {
        const LiStatus r = f(h);
        s = s == LI_STATUS_OK ? r : s;
    }
    return s;
}

std::vector<std::pair<std::string, FILE*>> enabled_files()
{
    std::vector<std::pair<std::string, FILE*>> files;
    state().drivers.each([&](LiHandle, Driver& f) {
        if (f.file_driver && f.enabled) {
            // An enabled file driver whose file was never set is still listed, with a null FILE.
            // Writing to it then fails, so the caller hears of it instead of the driver being
            // passed over.
            const auto c = f.controls.find(LI_CONTROL_FILE);
            files.emplace_back(f.name, c == f.controls.end() ? nullptr : static_cast<FILE*>(c->second.data.value.p));
        }
    });
    return files;
}

// Maps a colour to a palette entry. Mode 4 uses one grey ramp with levels 0..size; mode 3 uses a
// colour cube with levels 0..size - 1 per channel, each with its own multiplier. The callers must
// have utilities with a mode set.
int32_t palette_index(const ImageUtils& u, int32_t x, int32_t y, const uint8_t* rgb)
{
    // The threshold is centred, so t runs from -0.5 to 0.4375 times the dither strength and the
    // average brightness is nearly kept. A strength of 0 turns dithering off.
    const double t = u.dither * (threshold(x, y) - 0.5);
    if (u.mode == 4) {
        // The weights add up to 1000, so grey stays within 0..255. With size 15, base 16, b_mult 1
        // and no dither, a grey of 200 gives 200 * 16 / 256 = 12.5, level 12, index 28.
        const double grey = (299.0 * rgb[0] + 587.0 * rgb[1] + 114.0 * rgb[2]) / 1000.0;
        return u.base + level(grey * (u.size + 1) / 256.0 + t, u.size) * u.b_mult;
    }
    // Adding 0.5 before the floor rounds to the nearest level. With size 6, base 16, multipliers
    // 36, 6, 1 and no dither, the colour (255, 128, 0) gives levels 5, 3, 0 and index 16 + 180 +
    // 18 = 214.
    const double k = (u.size - 1) / 255.0;
    return u.base + level(rgb[0] * k + 0.5 + t, u.size - 1) * u.r_mult +
           level(rgb[1] * k + 0.5 + t, u.size - 1) * u.g_mult + level(rgb[2] * k + 0.5 + t, u.size - 1) * u.b_mult;
}

} // namespace rkit

namespace {

// The driver a control call names, or null with the call's status in *refus: the kit not
// started, an unknown handle, no value.
rkit::Driver* driver_called(const char* call, LiDriver driver, const void* value, LiStatus* refus)
{
    if (!rkit::ready(call)) {
        *refus = state().last;
        return nullptr;
    }
    rkit::Driver* d = state().drivers.find(driver);
    // If the handle is unknown and the value is null as well, the handle is what gets reported.
    if (!d || !value) {
        *refus = status(d ? LI_STATUS_BAD_ARGUMENT : LI_STATUS_BAD_HANDLE);
        return nullptr;
    }
    return d;
}

} // namespace

// File drivers keep their controls in the kit, where enabled_files finds them; for other drivers
// the call is passed on to their own control_set function.
LiStatus LiDriverSetControl(LiDriver driver, int32_t control, const _data* value)
{
    LiStatus refus = LI_STATUS_OK;
    rkit::Driver* d = driver_called("LiDriverSetControl", driver, value, &refus);
    if (!d)
        return refus;
    if (d->file_driver) {
        // A known control with an unsuitable value is refused in the same way as an unknown one: a
        // width of 0 gives LI_STATUS_UNKNOWN_CONTROL.
        if (!file_control(control, value))
            return status(LI_STATUS_UNKNOWN_CONTROL);
        d->controls[control].set(*value);
        return LI_STATUS_OK;
    }
    if (!d->control_set)
        return status(LI_STATUS_UNKNOWN_CONTROL);
    // control_set takes a non-const pointer, so it gets a copy and the caller's value isn't
    // written to.
    _data v = *value;
    return status(d->control_set(control, &v));
}

LiStatus LiDriverGetControl(LiDriver driver, int32_t control, _data* value)
{
    LiStatus refus = LI_STATUS_OK;
    rkit::Driver* d = driver_called("LiDriverGetControl", driver, value, &refus);
    if (!d)
        return refus;
    if (d->file_driver) {
        // A file driver has no fallback here: a control absent from its map is reported as unknown
        // and *value stays as it was.
        const auto c = d->controls.find(control);
        if (c == d->controls.end())
            return status(LI_STATUS_UNKNOWN_CONTROL);
        *value = c->second.get();
        return LI_STATUS_OK;
    }
    return status(read_control(*d, control, value));
}

LiStatus LiDriverSetImageSize(int32_t width, int32_t height)
{
    if (!rkit::ready("LiDriverSetImageSize"))
        return state().last;
    // Both sizes are checked before either is stored, so a refused call leaves the earlier size
    // whole.
    if (width < 1 || height < 1)
        return status(LI_STATUS_BAD_ARGUMENT);
    state().image_width = width;
    state().image_height = height;
    return LI_STATUS_OK;
}

// Either pointer may be null when the caller wants only the other size.
void rkit_image_size(int32_t* width, int32_t* height)
{
    if (width)
        *width = state().image_width;
    if (height)
        *height = state().image_height;
}

// Sends a stored image to a driver and, if that driver is the current one, also writes it to the
// enabled file drivers. A file driver can't be the target itself; it is refused like a bad handle.
LiStatus LiDriverCopyImage(LiDriver driver, LiImage image)
{
    if (!rkit::ready("LiDriverCopyImage"))
        return state().last;
    rkit::State& k = state();
    const rkit::Driver* d = k.drivers.find(driver);
    const rkit::Image* found = k.images.find(image);
    if (!d || !found || d->file_driver)
        return status(LI_STATUS_BAD_HANDLE);
    // Callbacks may make and destroy kit objects: work on copies.
    const rkit::Image im = *found;
    const rkit::Driver copy = *d;
    std::vector<std::pair<std::string, FILE*>> files;
    // The list is drawn up before the callbacks run, so a file driver they enable or disable
    // doesn't change what is written for this image.
    if (driver == k.current_driver)
        files = rkit::enabled_files();
    // Rows are packed, 3 bytes per pixel without padding. The pointers lead into im, the local
    // copy, which outlives the call.
    LiStatus s = rkit::send_rows(driver, copy, im.width, im.height, [&im](int32_t y) {
        return im.rgb.data() + size_t(y) * size_t(im.width) * 3;
    });
    // An error or interrupt in the driver means that no file is written, and a failed file stops
    // those after it.
    for (const auto& [name, file] : files)
        if (s == LI_STATUS_OK)
            s = rkit::write_image_file(name, file, im);
    return status(s);
}

// Reads the palette layout from the driver's own controls. It is collected in u and stored only at
// the end, so a refusal at any point leaves the driver's previous utilities in force.
LiStatus LiDriverInitialiseImageUtils(int32_t mode, LiDriver driver)
{
    if (!rkit::ready("LiDriverInitialiseImageUtils"))
        return state().last;
    rkit::Driver* d = state().drivers.find(driver);
    if (!d)
        return status(LI_STATUS_BAD_HANDLE);
    if (mode != 3 && mode != 4)
        return status(LI_STATUS_BAD_ARGUMENT);
    rkit::ImageUtils u;
    u.mode = mode;
    // All five controls must be readable as integers in both modes, although grey mode uses only
    // base, size and b_mult when it computes an index.
    const std::pair<int32_t, int32_t*> ints[] = {{LI_CONTROL_BASE, &u.base},     {LI_CONTROL_SIZE, &u.size},
                                                 {LI_CONTROL_R_MULT, &u.r_mult}, {LI_CONTROL_G_MULT, &u.g_mult},
                                                 {LI_CONTROL_B_MULT, &u.b_mult}};
    for (const auto& [control, field] : ints) {
        _data v;
        if (read_control(*d, control, &v) != LI_STATUS_OK || !int_value(&v))
            return status(LI_STATUS_UNKNOWN_CONTROL);
        *field = v.value.i;
    }
    _data v;
    // Dither is optional: if the driver doesn't answer, or answers with something other than a
    // double, the default strength stays.
    if (read_control(*d, LI_CONTROL_DITHER, &v) == LI_STATUS_OK && v.type == LI_DATA_DOUBLE)
        u.dither = v.value.d;
    // A colour cube needs at least 2 levels per channel, since with 1 each colour would fall on
    // level 0. The grey ramp can do with size 1, which already gives levels 0 and 1.
    if (u.size < (mode == 3 ? 2 : 1) || u.base < 0)
        return status(LI_STATUS_BAD_ARGUMENT);
    // The driver may be gone or moved by the control calls.
    d = state().drivers.find(driver);
    if (!d)
        return status(LI_STATUS_BAD_HANDLE);
    d->utils = u;
    return LI_STATUS_OK;
}

// Puts back the default utilities as LiDriverReset does, but leaves the enabled flag alone.
LiStatus LiDriverTerminateImageUtils(LiDriver driver)
{
    return on_driver("LiDriverTerminateImageUtils", driver, [](rkit::Driver& d) { d.utils = rkit::ImageUtils{}; });
}

// Uses the same function as send_rows, so for the same utilities, position and colour it gives the
// index a scan line would carry. It fails until LiDriverInitialiseImageUtils has succeeded for the
// driver.
LiStatus rkit_palette_index(LiDriver driver, int32_t x, int32_t y, const uint8_t rgb[3], int32_t* index)
{
    const rkit::Driver* d = state().drivers.find(driver);
    if (!d)
        return LI_STATUS_BAD_HANDLE;
    if (!d->utils.mode || !rgb || !index)
        return LI_STATUS_BAD_ARGUMENT;
    *index = rkit::palette_index(d->utils, x, y, rgb);
    return LI_STATUS_OK;
}
