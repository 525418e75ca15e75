// Colour patterns, texture spaces, the "modez" bump, backgrounds and foregrounds, the images
// they read, and the contents of primitives.
#include "internal/rkit_texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

using rkit::state;
using rkit::status;

namespace {

const double two_pi = 2 * std::acos(-1.0);

// ---- Arguments of a shader.

const rkit::Argument* argument(const rkit::Shader& s, const char* name)
{
    for (const rkit::Argument& a : s.arguments)
        if (a.name == name)
            return &a;
    return nullptr;
}

// Accepts an int as well as a double; an absent argument or one of another type gives the
// fallback. No range is checked here.
double number(const rkit::Shader& s, const char* name, double fallback)
{
    const rkit::Argument* a = argument(s, name);
    if (!a)
        return fallback;
    if (a->value.data.type == LI_DATA_DOUBLE)
        return a->value.data.value.d;
    if (a->value.data.type == LI_DATA_INT || a->value.data.type == LI_DATA_INT2)
        return a->value.data.value.i;
    return fallback;
}

// Writes v just when the argument is a colour, vector or point. Otherwise v keeps what it held,
// which is how callers supply defaults: they fill v before the call.
void triple(const rkit::Shader& s, const char* name, double* v)
{
    if (const rkit::Argument* a = argument(s, name))
        if (a->value.data.type == LI_DATA_COLOUR || a->value.data.type == LI_DATA_VECTOR ||
            a->value.data.type == LI_DATA_POINT)
            for (int i = 0; i < 3; i++)
                v[i] = a->value.data.value.v[i];
}

std::string text(const rkit::Shader& s, const char* name)
{
    const rkit::Argument* a = argument(s, name);
    return a && a->value.data.type == LI_DATA_STRING ? a->value.text() : std::string();
}

// ---- Images, read once.

// Never destroyed: the kit may be ended from another static's destructor at exit.
std::map<std::string, std::shared_ptr<const rkit::Image>>& images()
{
    static auto* m = new std::map<std::string, std::shared_ptr<const rkit::Image>>;
    return *m;
}

// The image of a file, read by LiImageRead the first time; null when it cannot be read.
std::shared_ptr<const rkit::Image> image_of(const std::string& file)
{
    if (file.empty())
        return nullptr;
    // The file name alone is the key, so a file that changes on disk keeps its first image until
    // forget_images.
    auto& m = images();
    if (const auto i = m.find(file); i != m.end())
        return i->second;
    std::shared_ptr<const rkit::Image> out;
    // The last status is saved here and put back below, so that whatever reading the file does to
    // it does not reach the kit's caller.
    const LiStatus before = state().last;
    if (const LiImage h = LiImageRead(file.c_str())) {
        if (const rkit::Image* im = state().images.find(h))
            out = std::make_shared<const rkit::Image>(*im);
        LiImageDestroy(h);
    }
    status(before);
    // Failures are stored too, as null, so an unreadable file is not tried again for the next
    // primitive that names it.
    m[file] = out;
    return out;
}

// Bilinear between pixel centres, repeated beyond the edges; x, y in pixels from the top left
// corner of the image.
void sample_repeat(const rkit::Image& im, double x, double y, double* rgb)
{
    // Whole values of x and y fall on pixel centres, so callers take 0.5 off a position measured
    // from the edge.
    const double fx = std::floor(x), fy = std::floor(y);
    const double ax = x - fx, ay = y - fy;
    // The % of C++ keeps the sign of v, so n is added before the second one: with n = 4, v = -1
    // gives -1, then 3, the last column.
    auto wrap = [](int64_t v, int64_t n) { return size_t(((v % n) + n) % n); };
    const int64_t x0 = int64_t(fx), y0 = int64_t(fy);
    const size_t c0 = wrap(x0, im.width), c1 = wrap(x0 + 1, im.width);
    const size_t r0 = wrap(y0, im.height), r1 = wrap(y0 + 1, im.height);
    const size_t w = size_t(im.width);
    for (int c = 0; c < 3; c++) {
        const double p00 = im.rgb[3 * (r0 * w + c0) + size_t(c)], p01 = im.rgb[3 * (r0 * w + c1) + size_t(c)];
        const double p10 = im.rgb[3 * (r1 * w + c0) + size_t(c)], p11 = im.rgb[3 * (r1 * w + c1) + size_t(c)];
        rgb[c] = ((1 - ay) * ((1 - ax) * p00 + ax * p01) + ay * ((1 - ax) * p10 + ax * p11)) / 255.0;
    }
}

// Bilinear between pixel centres, the edge pixels held beyond the edges.
void sample_clamp(const rkit::Image& im, double x, double y, double* rgb)
{
    // Clamping first makes x and y non-negative, so the casts to size_t below act as floor.
    x = std::clamp(x, 0.0, im.width - 1.0), y = std::clamp(y, 0.0, im.height - 1.0);
    const size_t x0 = size_t(x), y0 = size_t(y);
    // At the last column x1 falls back to x0 and ax is 0, so no pixel beyond the row is read.
    const size_t x1 = std::min(x0 + 1, size_t(im.width - 1)), y1 = std::min(y0 + 1, size_t(im.height - 1));
    const double ax = x - double(x0), ay = y - double(y0);
    const size_t w = size_t(im.width);
    for (int c = 0; c < 3; c++) {
        const double p00 = im.rgb[3 * (y0 * w + x0) + size_t(c)], p01 = im.rgb[3 * (y0 * w + x1) + size_t(c)];
        const double p10 = im.rgb[3 * (y1 * w + x0) + size_t(c)], p11 = im.rgb[3 * (y1 * w + x1) + size_t(c)];
        rgb[c] = ((1 - ay) * ((1 - ax) * p00 + ax * p01) + ay * ((1 - ax) * p10 + ax * p11)) / 255.0;
    }
}

// ---- Noise: gradient noise on the integer lattice, hashed through one fixed permutation.

const uint8_t* permutation()
{
    // The 256 entries are stored twice, so that noise can add a coordinate of up to 255, and 1
    // more, to an entry of up to 255 without wrapping: 255 + 255 + 1 = 511.
    static uint8_t p[512];
    static const bool made = [] {
        uint8_t q[256];
        for (int i = 0; i < 256; i++)
            q[i] = uint8_t(i);
        uint32_t seed = 0x2545F491u;
        // A Fisher-Yates shuffle from a fixed seed, so the table is the same on each run. Other
        // constants here would change the look of wood, marble, clouds and bumps.
        for (int i = 255; i > 0; i--) {
            seed = seed * 1664525u + 1013904223u;
            // The lowest bits of such a generator repeat after a few steps, so the index is drawn
            // from bit 8 upwards.
            std::swap(q[i], q[(seed >> 8) % uint32_t(i + 1)]);
        }
        for (int i = 0; i < 512; i++)
            p[i] = q[i & 255];
        return true;
    }();
    (void)made;
    return p;
}

// Runs from 0 to 1 with first and second derivatives 0 at both ends, so the noise and its slope
// join smoothly across cell borders.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product of the offset from a lattice corner with the direction that the low four bits of h
// pick. At the corner the offset is zero, and so is the result.
double gradient(int h, double x, double y, double z)
{
    // Twelve edge directions of the cube, four of them twice.
    switch (h & 15) {
    case 0: case 12: return x + y;
    case 1: case 14: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: case 13: return -y + z;
    case 10: return y - z;
    default: return -y - z;
    }
}

// Noise in about [-1, 1], 0 on the lattice points.
double noise(double x, double y, double z)
{
    const uint8_t* p = permutation();
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    // The mask repeats the lattice after 256 cells and works for negative cells too: -1 becomes
    // 255.
    const int X = int(int64_t(fx) & 255), Y = int(int64_t(fy) & 255), Z = int(int64_t(fz) & 255);
    x -= fx, y -= fy, z -= fz;
    const double u = fade(x), v = fade(y), w = fade(z);
    // Chains the table through X, Y and Z to get a hash for each of the cell's eight corners. A
    // leads to the corners at X and B to those at X + 1; the + 1 inside an index steps to the next
    // y or z.
    const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z, B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    auto lerp = [](double t, double a, double b) { return a + t * (b - a); };
    return lerp(w,
                lerp(v, lerp(u, gradient(p[AA], x, y, z), gradient(p[BA], x - 1, y, z)),
                     lerp(u, gradient(p[AB], x, y - 1, z), gradient(p[BB], x - 1, y - 1, z))),
                lerp(v, lerp(u, gradient(p[AA + 1], x, y, z - 1), gradient(p[BA + 1], x - 1, y, z - 1)),
                     lerp(u, gradient(p[AB + 1], x, y - 1, z - 1), gradient(p[BB + 1], x - 1, y - 1, z - 1))));
}

// Adds octaves of absolute noise, each with twice the frequency and half the weight of the one
// before. Five octaves have weights 1 + 0.5 + 0.25 + 0.125 + 0.0625 = 1.9375, which bounds the sum
// at about 2.
double turbulence(double x, double y, double z, int octaves)
{
    double t = 0, f = 1, a = 1;
    for (int o = 0; o < octaves; o++, f *= 2, a /= 2)
        t += a * std::fabs(noise(x * f, y * f, z * f));
    return t;
}

// ---- Vectors.

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool normalise(double* v)
{
    const double l = std::sqrt(dot(v, v));
    // Negated so that a NaN length fails as well; v is then left as it was.
    if (!(l > 1e-300))
        return false;
    for (int i = 0; i < 3; i++)
        v[i] /= l;
    return true;
}

void mix(const double* a, const double* b, double f, double* out)
{
    for (int i = 0; i < 3; i++)
        out[i] = a[i] + (b[i] - a[i]) * f;
}

// The frame of a spherical or cylindrical space: the pole axis (z when zero) and the
// direction of phi 0 from the reference, made square to the axis (x, else y, when it lies along
// the axis).
void frame(rkit::Texture& t, const double* axis, const double* reference)
{
    double k[3] = {axis[0], axis[1], axis[2]};
    if (!normalise(k))
        k[0] = 0, k[1] = 0, k[2] = 1;
    // x and y cannot both lie along k, so between them they cover a reference that is zero or
    // parallel to the axis.
    const double fallbacks[3][3] = {{reference[0], reference[1], reference[2]}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& r : fallbacks) {
        double e[3] = {r[0], r[1], r[2]};
        // Takes away the part of e along k. With k = (0, 0, 1), the reference (3, 0, 4) becomes
        // (3, 0, 0) and e1 is (1, 0, 0).
        const double d = dot(e, k);
        for (int i = 0; i < 3; i++)
            e[i] -= d * k[i];
        if (std::sqrt(dot(e, e)) > 1e-9 && normalise(e)) {
            std::memcpy(t.e1, e, sizeof e);
            break;
        }
    }
    std::memcpy(t.k, k, sizeof k);
    // e1, e2 and k are right-handed, so phi grows from e1 towards e2.
    cross(t.k, t.e1, t.e2);
}

// With no texture space shader, with "auto axis" or with a name not matched below, t keeps the
// space it came with.
void take_space(rkit::Texture& t, const rkit::Shader* s)
{
    if (!s || s->shader_class != LI_SHADER_TEXTURE_SPACE || s->name == "auto axis")
        return;
    if (s->name == "auto axis xy") {
        t.space = rkit::SPACE_AUTO_XY;
        t.scale_s = number(*s, "scale s", 1);
        t.scale_t = number(*s, "scale t", 1);
        t.angle = number(*s, "angle", 0);
    } else if (s->name == "spherical") {
        t.space = rkit::SPACE_SPHERICAL;
        double axis[3] = {0, 0, 0}, origin[3] = {1, 0, 0};
        triple(*s, "centre", t.centre);
        triple(*s, "axis direction", axis);
        // The argument is a point, so it is turned into a direction from the centre, which must be
        // read before this. The default (1, 0, 0) is a direction already. With centre (1, 1, 0)
        // and origin (1, 3, 0) the reference is (0, 2, 0), along y.
        if (argument(*s, "origin")) {
            triple(*s, "origin", origin);
            for (int i = 0; i < 3; i++)
                origin[i] -= t.centre[i];
        }
        frame(t, axis, origin);
        t.scale_s = number(*s, "longitude scale", 1);
        t.scale_t = number(*s, "latitude scale", 1);
    } else if (s->name == "cylindrical") {
        t.space = rkit::SPACE_CYLINDRICAL;
        double axis[3] = {0, 0, 0};
        const double x[3] = {1, 0, 0};
        // Here "origin" is the point on the axis where tc is 0, not the direction of phi 0 as in
        // the spherical space.
        triple(*s, "origin", t.centre);
        triple(*s, "axis direction", axis);
        frame(t, axis, x);
        t.scale_s = number(*s, "scale around axis", 1);
        t.scale_t = number(*s, "scale along axis", 1);
    }
}

void take_pattern(rkit::Texture& t, const rkit::Shader* s)
{
    if (!s || s->shader_class != LI_SHADER_COLOUR)
        return;
    if (s->name == "wrapped image") {
        // An unreadable image leaves the surface as without a pattern.
        t.image = image_of(text(*s, "file name"));
        if (t.image && t.image->width > 0 && t.image->height > 0)
            t.pattern = rkit::PATTERN_IMAGE;
        // Skips the size test at the end: an image covers one unit of s and tc and takes no size.
        return;
    }
    if (s->name == "wrapped checker") {
        t.pattern = rkit::PATTERN_CHECKER;
        t.size = number(*s, "size", 1);
        t.colour[0] = t.colour[1] = t.colour[2] = 1;
        t.other[0] = t.other[1] = t.other[2] = 0;
        triple(*s, "colour", t.colour);
        triple(*s, "alternate colour", t.other);
    } else if (s->name == "wrapped grid") {
        // For a grid, t.colour is the lines and t.other the ground between them. t.width is a
        // fraction of a cell, not a length.
        t.pattern = rkit::PATTERN_GRID;
        t.size = number(*s, "scale", 1);
        t.width = number(*s, "line width", 0.1);
        t.colour[0] = t.colour[1] = t.colour[2] = 0;
        t.other[0] = t.other[1] = t.other[2] = 1;
        triple(*s, "colour", t.colour);
        triple(*s, "background colour", t.other);
    } else if (s->name == "simple wood") {
        t.pattern = rkit::PATTERN_WOOD;
        t.size = number(*s, "scale", 1);
        const double light[3] = {0.85, 0.62, 0.36}, dark[3] = {0.48, 0.28, 0.12};
        std::memcpy(t.colour, light, sizeof light);
        std::memcpy(t.other, dark, sizeof dark);
        triple(*s, "light colour", t.colour);
        triple(*s, "dark colour", t.other);
    } else if (s->name == "noise marble") {
        t.pattern = rkit::PATTERN_MARBLE;
        t.size = number(*s, "scale", 1);
        t.turbulence = number(*s, "turbulence", 1);
        const double base[3] = {0.92, 0.91, 0.88}, vein[3] = {0.32, 0.3, 0.36};
        std::memcpy(t.colour, base, sizeof base);
        std::memcpy(t.other, vein, sizeof vein);
        triple(*s, "colour", t.colour);
        triple(*s, "vein colour", t.other);
    }
    // pattern_colour divides by t.size, so a zero, negative, NaN or infinite one becomes 1.
    if (!(t.size > 0) || !std::isfinite(t.size))
        t.size = 1;
}

// The colour of a pattern at a point and its texture coordinates.
void pattern_colour(const rkit::Texture& t, const double* p, double s, double tc, double* rgb)
{
    switch (t.pattern) {
    case rkit::PATTERN_IMAGE: {
        // Image rows run down from the top while tc runs up, hence 1 - v. With 4 columns, s = 1.25
        // gives u = 0.25 and x = 0.5, halfway between the first two columns; u = 0 gives x = -0.5,
        // which blends the last column with the first, so copies join.
        const double u = s - std::floor(s), v = tc - std::floor(tc);
        sample_repeat(*t.image, u * t.image->width - 0.5, (1 - v) * t.image->height - 0.5, rgb);
        return;
    }
    case rkit::PATTERN_CHECKER: {
        const double a = std::floor(s / t.size) + std::floor(tc / t.size);
        // fmod keeps the sign of its operand, hence the absolute value. With size 1, s = -0.5 and
        // tc = 0.5 the floors add up to -1, which counts as odd and takes t.other.
        const bool even = std::fmod(std::fabs(a), 2.0) < 0.5;
        std::memcpy(rgb, even ? t.colour : t.other, 3 * sizeof(double));
        return;
    }
    case rkit::PATTERN_GRID: {
        auto near_line = [&](double x) {
            const double f = x / t.size - std::floor(x / t.size);
            // A line lies half on each side of a multiple of t.size. With size 2 and width 0.1, x
            // = 3.95 gives f = 0.975, above 0.95, so it belongs to the line at 4.
            return f < t.width / 2 || f > 1 - t.width / 2;
        };
        std::memcpy(rgb, near_line(s) || near_line(tc) ? t.colour : t.other, 3 * sizeof(double));
        return;
    }
    case rkit::PATTERN_WOOD: {
        const double x = p[0] / t.size, y = p[1] / t.size, z = p[2] / t.size;
        // Rings around the z axis, one per t.size of radius, made uneven by noise. The small
        // factor on z draws the noise out along the axis.
        const double r = std::sqrt(x * x + y * y) + 0.35 * noise(x * 0.7, y * 0.7, z * 0.15);
        const double f = r - std::floor(r);
        // The cube narrows the bands of t.other: f = 0 gives 1, all t.other, f = 0.25 gives 0.125,
        // and f = 0.5 gives 0, all t.colour.
        mix(t.colour, t.other, std::pow(0.5 + 0.5 * std::cos(two_pi * f), 3), rgb);
        return;
    }
    case rkit::PATTERN_MARBLE: {
        const double x = p[0] / t.size, y = p[1] / t.size, z = p[2] / t.size;
        // Bands across x, one per t.size, bent by the turbulence; a turbulence of 0 leaves them
        // straight.
        const double v = 0.5 + 0.5 * std::sin(two_pi * (x + t.turbulence * turbulence(x, y, z, 5)));
        // The square root favours t.colour and keeps the veins thin: v = 0.25 is already halfway
        // to it.
        mix(t.other, t.colour, std::sqrt(v), rgb);
        return;
    }
    case rkit::PATTERN_NONE: return;
    }
}

} // namespace

namespace rkit {

// Empties just the cache. A Texture or Background that holds an image shares its ownership and can
// go on using it.
void forget_images() { images().clear(); }

bool textures_act(int32_t code)
{
    return code == LI_EXECUTE_TEXTURES || code == LI_EXECUTE_SHADOWS || code == LI_EXECUTE_TRACED ||
           code == LI_EXECUTE_SUPERSAMPLED;
}

// out.active holds the textures in use, and out.of gives for a primitive's index its place there
// plus one, 0 meaning none. With three primitives of which the third alone is textured, out.of is
// {0, 0, 1}. It stays empty when nothing is textured, so that has to be tested before indexing it.
Textures textures_of(const std::vector<LiPrimitive>& primitives, int32_t code)
{
    Textures out;
    if (!textures_act(code))
        return out;
    State& k = state();
    for (size_t i = 0; i < primitives.size(); i++) {
        const Primitive* p = k.primitives.find(primitives[i]);
        if (!p)
            continue;
        Texture t;
        if (const Material* m = k.materials.find(p->material)) {
            // A material's shader slots count from LI_SHADER_COLOUR, so the colour shader is in
            // slot 0.
            take_pattern(t, k.shaders.find(m->shader(LI_SHADER_COLOUR - LI_SHADER_COLOUR)));
            const Shader* b = k.shaders.find(m->shader(LI_SHADER_DISPLACEMENT - LI_SHADER_COLOUR));
            if (b && b->name == "modez") {
                t.bump = true;
                t.amplitude = number(*b, "amplitude", 0.3);
                t.bump_scale = number(*b, "scale", 1);
                if (!(t.bump_scale > 0) || !std::isfinite(t.bump_scale))
                    t.bump_scale = 1;
            }
        }
        take_space(t, k.shaders.find(p->rare->space));
        if (p->transformed) {
            t.transformed = true;
            // Takes the 3 by 3 part of the matrix with the index order swapped and leaves out the
            // fourth row and column, as texture_hit puts just a direction through it.
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++)
                    t.to_object[3 * r + c] = p->matrix()[4 * c + r];
        }
        if (!t.active())
            continue;
        if (out.of.empty())
            out.of.assign(primitives.size(), 0);
        out.active.push_back(std::move(t));
        out.of[i] = uint32_t(out.active.size());
    }
    return out;
}

void texture_coordinates(const Texture& t, const double* p, const double* n, double* s, double* tc)
{
    switch (t.space) {
    case SPACE_AUTO:
    case SPACE_AUTO_XY: {
        // Projects along the axis nearest the normal, where the pattern is stretched least. Ties
        // go to z, then x: the normal (0, 0, 1) gives x and y, (0, 1, 0) gives x and z. The
        // components are just compared, so n need not have unit length.
        const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
        double a, b;
        if (az >= ax && az >= ay)
            a = p[0], b = p[1];
        else if (ax >= ay)
            a = p[1], b = p[2];
        else
            a = p[0], b = p[2];
        if (t.space == SPACE_AUTO) {
            *s = a, *tc = b;
            return;
        }
        // Turns by t.angle, in radians, then divides, so a larger scale enlarges the pattern: at
        // angle 0 and scale_s 2, a = 3 gives s = 1.5.
        const double c = std::cos(t.angle), q = std::sin(t.angle);
        *s = (a * c + b * q) / t.scale_s;
        *tc = (-a * q + b * c) / t.scale_t;
        return;
    }
    case SPACE_SPHERICAL: {
        const double d[3] = {p[0] - t.centre[0], p[1] - t.centre[1], p[2] - t.centre[2]};
        // The angles are multiplied by rho to give lengths along the sphere, so a pattern does not
        // grow with the radius. At rho = 2 and scale 1, a quarter turn is 2 * 1.5708 = 3.1416 in
        // s.
        const double rho = std::sqrt(dot(d, d));
        double phi = std::atan2(dot(d, t.e2), dot(d, t.e1));
        // atan2 jumps opposite e1; adding a turn to the negative half moves the jump to phi 0,
        // where the reference points.
        if (phi < 0)
            phi += two_pi;
        // Latitude from the equator. Rounding can push the quotient just past 1, where asin gives
        // NaN, hence the clamp; at the centre rho is 0 and nothing is divided.
        const double theta = rho > 0 ? std::asin(std::clamp(dot(d, t.k) / rho, -1.0, 1.0)) : 0;
        *s = t.scale_s * rho * phi;
        *tc = t.scale_t * rho * theta;
        return;
    }
    case SPACE_CYLINDRICAL: {
        const double d[3] = {p[0] - t.centre[0], p[1] - t.centre[1], p[2] - t.centre[2]};
        // h is the height along the axis, x and y the offsets across it. As on the sphere, s is an
        // arc length, taken at the point's own distance from the axis.
        const double h = dot(d, t.k), x = dot(d, t.e1), y = dot(d, t.e2);
        double phi = std::atan2(y, x);
        if (phi < 0)
            phi += two_pi;
        *s = t.scale_s * std::sqrt(x * x + y * y) * phi;
        *tc = t.scale_t * h;
        return;
    }
    }
}

// colour and n are changed in place: colour is replaced when there is a pattern, n tilted when
// there is a bump, and otherwise they keep the caller's values.
void texture_hit(const Texture& t, const float* object_point, const double* face_normal, double* colour, double* n)
{
    const double p[3] = {object_point[0], object_point[1], object_point[2]};
    if (t.pattern != PATTERN_NONE) {
        double on[3] = {face_normal[0], face_normal[1], face_normal[2]};
        // The projection is chosen from the normal in the same space as the point, so a
        // transformed primitive's normal is converted first.
        if (t.transformed)
            for (int r = 0; r < 3; r++)
                on[r] = t.to_object[3 * r] * face_normal[0] + t.to_object[3 * r + 1] * face_normal[1] +
                        t.to_object[3 * r + 2] * face_normal[2];
        double s = 0, tc = 0;
        // Wood and marble are solid patterns, worked out from the point itself without s and tc.
        if (t.pattern != PATTERN_WOOD && t.pattern != PATTERN_MARBLE)
            texture_coordinates(t, p, on, &s, &tc);
        pattern_colour(t, p, s, tc, colour);
    }
    if (t.bump) {
        // The gradient of the height noise(p / scale), by central differences.
        const double e = 1e-3, x = p[0] / t.bump_scale, y = p[1] / t.bump_scale, z = p[2] / t.bump_scale;
        // The slope is taken in scaled units, so bump_scale sets the spacing of the bumps but not
        // how far they tilt n.
        double g[3] = {(noise(x + e, y, z) - noise(x - e, y, z)) / (2 * e),
                       (noise(x, y + e, z) - noise(x, y - e, z)) / (2 * e),
                       (noise(x, y, z + e) - noise(x, y, z - e)) / (2 * e)};
        // Just the slope across n may tilt it, so the part along n is taken out, which relies on n
        // having unit length. With n = (0, 0, 1), g = (1, 0, 5) and amplitude 0.3, b is (-0.3, 0,
        // 1) before it is normalised.
        const double gn = dot(g, n);
        double b[3];
        for (int i = 0; i < 3; i++)
            b[i] = n[i] - t.amplitude * (g[i] - gn * n[i]);
        if (normalise(b))
            std::memcpy(n, b, sizeof b);
    }
}

// The numbers put in fore, 1 for fog, 2 for depth cue and 3 for snow, are the cases that
// foreground switches on, so the two have to change together.
Grounds grounds_of()
{
    Grounds g;
    const Shader* s = state().shaders.find(state().foreground);
    if (!s || s->shader_class != LI_SHADER_FOREGROUND)
        return g;
    if (s->name == "fog") {
        g.fore = 1;
        g.distance = number(*s, "distance", 1);
        triple(*s, "fog colour", g.colour);
        // foreground divides by the distance, so fog without a positive one is turned off.
        if (!(g.distance > 0))
            g.fore = 0;
    } else if (s->name == "depth cue") {
        g.fore = 2;
        g.near_depth = number(*s, "near", 0);
        g.far_depth = number(*s, "far", 1);
        g.colour[0] = g.colour[1] = g.colour[2] = 0;
        triple(*s, "background colour", g.colour);
    } else if (s->name == "snow") {
        g.fore = 3;
        g.density = number(*s, "density", 0.02);
        triple(*s, "colour", g.colour);
    }
    return g;
}

void foreground(const Grounds& g, int32_t x, int32_t y, double depth, double* rgb)
{
    switch (g.fore) {
    case 1:
        // A negative depth leaves the pixel as it is, here and in the depth cue.
        if (depth >= 0) {
            // k is the share of the pixel's own colour that remains: at a depth of one distance it
            // is exp(-1) = 0.368, and the fog colour makes up the other 0.632.
            const double k = std::exp(-depth / g.distance);
            for (int i = 0; i < 3; i++)
                rgb[i] = k * rgb[i] + (1 - k) * g.colour[i];
        }
        return;
    case 2:
        if (depth >= 0) {
            // With near 2 and far 6, depth 3 gives f = 0.25. When far is not beyond near, the ramp
            // becomes a step at near and nothing is divided by 0.
            double f = g.far_depth > g.near_depth ? (depth - g.near_depth) / (g.far_depth - g.near_depth)
                                                  : (depth < g.near_depth ? 0 : 1);
            f = std::clamp(f, 0.0, 1.0);
            for (int i = 0; i < 3; i++)
                rgb[i] = (1 - f) * rgb[i] + f * g.colour[i];
        }
        return;
    case 3: {
        // Hashes the pixel's position alone, so the same pixels are covered on each run, whatever
        // their depth or the order they are handled in.
        uint32_t h = uint32_t(x) * 0x9E3779B1u ^ (uint32_t(y) + 0x7F4A7C15u) * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        // The low 24 bits make a fraction from 0 to just below 1, so density is roughly the share
        // of pixels covered: 0.02 is about one in fifty.
        if ((h & 0xFFFFFF) / double(0x1000000) < g.density)
            std::memcpy(rgb, g.colour, 3 * sizeof(double));
        return;
    }
    default: return;
    }
}

// kind_ is set after the values its drawing needs, so a shader without its colours or with an
// unreadable image does not select a kind that rows could not draw.
Background::Background(int32_t width, int32_t height) : width_(width), height_(height)
{
    const Shader* s = state().shaders.find(state().background);
    if (!s || s->shader_class != LI_SHADER_BACKGROUND)
        return;
    auto has_colour = [&](const char* name) {
        const Argument* a = argument(*s, name);
        return a && a->value.data.type == LI_DATA_COLOUR;
    };
    if (s->name == "plain") {
        if (!has_colour("colour"))
            return;
        triple(*s, "colour", top_);
        std::memcpy(bottom_, top_, sizeof top_);
        kind_ = RAMP;
    } else if (s->name == "graduated") {
        if (!has_colour("top colour") || !has_colour("bottom colour"))
            return;
        triple(*s, "top colour", top_);
        triple(*s, "bottom colour", bottom_);
        kind_ = RAMP;
    } else if (s->name == "clouds") {
        octaves_ = std::clamp(int(number(*s, "detail", 4)), 1, 12);
        scale_ = number(*s, "scale", 1);
        if (!(scale_ > 0) || !std::isfinite(scale_))
            scale_ = 1;
        // For clouds, top_ holds the sky colour and bottom_ the cloud colour; they are not places
        // in the picture.
        const double sky[3] = {0.25, 0.45, 0.85}, cloud[3] = {1, 1, 1};
        std::memcpy(top_, sky, sizeof sky);
        std::memcpy(bottom_, cloud, sizeof cloud);
        triple(*s, "sky colour", top_);
        triple(*s, "cloud colour", bottom_);
        kind_ = CLOUDS;
    } else if (s->name == "image") {
        image_ = image_of(text(*s, "file name"));
        if (image_ && image_->width >= 1 && image_->height >= 1)
            kind_ = PICTURE;
    }
}

// Writes 3 * width_ bytes for each row. y0 counts from the top of the whole picture and a row
// depends on its own y alone, so bands made by separate calls join without a seam.
void Background::rows(int32_t y0, int32_t rows, uint8_t* out) const
{
    const size_t w = size_t(width_), h = size_t(height_);
    if (kind_ == NONE) {
        std::memset(out, 0, 3 * w * size_t(rows));
        return;
    }
    auto byte = [](double v) {
        const double q = std::round(v * 255);
        return uint8_t(q < 0 ? 0 : q > 255 ? 255 : q);
    };
    for (size_t y = size_t(y0); y < size_t(y0) + size_t(rows); y++, out += 3 * w) {
        auto put = [&](size_t x, const double* c) {
            for (int i = 0; i < 3; i++)
                out[3 * x + size_t(i)] = byte(c[i]);
        };
        switch (kind_) {
        case RAMP: {
            double c[3];
            // Row 0 is top_ and the last row bottom_: of 5 rows, row 1 is a quarter of the way. A
            // picture of one row takes top_, which avoids dividing by 0.
            mix(top_, bottom_, h > 1 ? double(y) / double(h - 1) : 0, c);
            for (size_t x = 0; x < w; x++)
                put(x, c);
            break;
        }
        case CLOUDS: {
            // Both directions are divided by the longer side, so the clouds are not stretched in
            // an oblong picture. That side spans 4 noise cells at scale 1.
            const double side = double(std::max(width_, height_));
            for (size_t x = 0; x < w; x++) {
                const double u = 4 * double(x) / side / scale_, v = 4 * double(y) / side / scale_;
                double f = 0, a = 0.5, q = 1;
                // z stays at 0.5, between two lattice planes, so no sample falls on a lattice
                // point, where noise is 0.
                for (int o = 0; o < octaves_; o++, a /= 2, q *= 2)
                    f += a * noise(u * q, v * q, 0.5);
                double c[3];
                // f = 0 gives 0.35, about a third cloud. Clear sky begins at f = -0.21875 and full
                // cloud at f = 0.40625.
                mix(top_, bottom_, std::clamp(1.6 * f + 0.35, 0.0, 1.0), c);
                put(x, c);
            }
            break;
        }
        case PICTURE: {
            const Image& im = *image_;
            for (size_t x = 0; x < w; x++) {
                // Stretched over the image, its edges held.
                double c[3];
                // Maps the middle of an output pixel to the image: from 4 image columns to 2
                // output columns, x = 0 gives 0.5, halfway between the first two. Both count rows
                // from the top, so nothing is flipped as for a wrapped image.
                sample_clamp(im, (x + 0.5) * im.width / double(w) - 0.5, (y + 0.5) * im.height / double(h) - 0.5, c);
                put(x, c);
            }
            break;
        }
        case NONE: break;
        }
    }
}

} // namespace rkit

// ---- Contents of primitives. A contents handle is its primitive's handle under its own kind.

namespace {

constexpr uint64_t contents_kind = 0x40;

// The top byte of a handle is its kind. The other 56 bits are kept, so a primitive whose low bits
// are 5 has the contents 0x4000000000000005, and nothing has to be stored or freed for it.
LiContents contents_of(LiPrimitive p) { return (p & ~(uint64_t(0xFF) << 56)) | (contents_kind << 56); }

// Undoes contents_of. The kind is tested before it is replaced, since afterwards any handle would
// pass for a primitive's.
rkit::Primitive* primitive_of(LiContents c)
{
    if ((c >> 56) != contents_kind)
        return nullptr;
    return state().primitives.find((c & ~(uint64_t(0xFF) << 56)) | (uint64_t(LI_KIND_PRIMITIVE) << 56));
}

} // namespace

LiContents LiPrimitiveGetContents(LiPrimitive primitive)
{
    if (!rkit::ready("LiPrimitiveGetContents"))
        return 0;
    if (!state().primitives.find(primitive)) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    return contents_of(primitive);
}

LiStatus LiContentsUnion(LiContents contents, int32_t count, const LiProperty* properties)
{
    if (!rkit::ready("LiContentsUnion"))
        return state().last;
    rkit::Primitive* p = primitive_of(contents);
    if (!p)
        return status(LI_STATUS_BAD_HANDLE);
    if (count < 0 || (count > 0 && !properties))
        return status(LI_STATUS_BAD_ARGUMENT);
    // All the handles are checked before one is added, so a bad one leaves the contents unchanged.
    for (int32_t i = 0; i < count; i++)
        if (!state().properties.find(properties[i]))
            return status(LI_STATUS_BAD_HANDLE);
    // The list is searched again for each property, so a repeat within one call is added once too.
    // c is taken anew on each pass, so no reference is held across edit().
    for (int32_t i = 0; i < count; i++)
        if (const rkit::Sparse<LiProperty>& c = p->rare->contents; std::find(c.begin(), c.end(), properties[i]) == c.end())
            p->rare.edit().contents.push_back(properties[i]);
    return LI_STATUS_OK;
}

// Returns the full number even when room is smaller or properties is null, so a caller can ask for
// the size first and then fetch. -1 means there is no such primitive.
int32_t rkit_primitive_contents(LiPrimitive primitive, LiProperty* properties, int32_t room)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return -1;
    const rkit::Sparse<LiProperty>& c = p->rare->contents;
    for (int32_t i = 0; properties && i < room && size_t(i) < c.size(); i++)
        properties[i] = c[size_t(i)];
    return int32_t(c.size());
}

LiShader rkit_primitive_space(LiPrimitive primitive)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    return p ? p->rare->space : 0;
}
