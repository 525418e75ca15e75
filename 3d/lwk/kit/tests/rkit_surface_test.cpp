// Exact surfaces of the kit: the sphere's image against its closed form, quadrics and their
// sections against their implicit equations, random B-spline patches against a de Boor
// evaluator written here, trimmed holes against the loops' own areas and edges, the hidden
// lines of a trimmed patch, the scene's tolerance, and refused arguments leaving all as it was.
#include <gtest/gtest.h>

#include "rkit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const double pi = std::acos(-1.0);
using V3 = std::array<double, 3>;

double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const V3& a) { return std::sqrt(dot(a, a)); }

// A driver that keeps the raster rows, or the vector lines, it is sent.
struct Sent {
    // Rows are joined end to end with no padding, three bytes to a pixel, so a pixel is found from
    // the width alone.
    std::vector<uint8_t> rgb;
    std::vector<std::array<double, 4>> lines; // x, y of both ends, normalised image
    int32_t width = 0;
};
// The driver callbacks carry no user pointer, so they reach the running fixture's buffer through
// this global. SetUp points it at sent_ before the driver is created, and TearDown clears it once
// the kit is shut down.
Sent* sent = nullptr;

// Both column bounds are inclusive, hence the + 1: columns 0 to 299 make a width of 300. on_scan
// relies on this width, so it has to arrive before the first row.
LiStatus on_begin(int32_t x0, int32_t x1, int32_t, int32_t)
{
    sent->width = x1 - x0 + 1;
    return LI_STATUS_OK;
}
// The row number is ignored and rows are appended as they come, so red() finds the right pixel as
// long as they arrive in order from the top. The pointer's bytes are copied here, not kept.
LiStatus on_scan(int32_t, const uint8_t* p)
{
    sent->rgb.insert(sent->rgb.end(), p, p + 3 * sent->width);
    return LI_STATUS_OK;
}
// The ends arrive as homogeneous points; dividing by the fourth coordinate gives positions in the
// normalised image, which is what the hidden line checks measure.
LiStatus on_line(const double a[4], const double b[4])
{
    sent->lines.push_back({a[0] / a[3], a[1] / a[3], b[0] / b[3], b[1] / b[3]});
    return LI_STATUS_OK;
}
// The lookup through which the kit finds the callbacks. A request to replace one is refused, and a
// callback this driver lacks is answered with a null pointer and an OK status, not an error.
LiStatus parts(int32_t set, int32_t n, LiFunction* out)
{
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    *out = n == LI_CALLBACK_SCAN_RGB      ? reinterpret_cast<LiFunction>(on_scan)
           : n == LI_CALLBACK_IMAGE_BEGIN ? reinterpret_cast<LiFunction>(on_begin)
           : n == LI_CALLBACK_LINE4       ? reinterpret_cast<LiFunction>(on_line)
                                          : nullptr;
    return LI_STATUS_OK;
}
// The result is cleared first, so a function code not handled here comes back as empty data. Code
// 6 yields a name and code 12 the callback lookup above.
int entry(int32_t function, _data* d)
{
    *d = _data{};
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "surfaces";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(parts);
    return 0;
}

class Surfaces : public ::testing::Test {
protected:
    // Tests that need a fresh kit for each case also call this directly, after LiTerminate. An
    // ASSERT that fails in here then returns from SetUp alone, and the calling test runs on.
    void SetUp() override
    {
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        _data two{};
        two.type = LI_DATA_INT, two.value.i = 2;
        ASSERT_EQ(LiControlSet(LI_CONTROL_THREADS, &two), LI_STATUS_OK);
        ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
        // Set before the driver exists, since its callbacks write through this pointer without
        // checking it.
        sent = &sent_;
        ASSERT_EQ(LiDriverSet(LiDriverCreate(entry)), LI_STATUS_OK);
        ASSERT_EQ(LiViewSet(LiViewCreate()), LI_STATUS_OK);
    }
    void TearDown() override
    {
        // The kit stops first and the pointer is cleared after, so a callback made during shutdown
        // would still find a buffer.
        LiTerminate();
        sent = nullptr;
    }
    // Sets the whole list anew, so a later call in the same test replaces the earlier scene
    // instead of adding to it.
    void scene(const std::vector<LiPrimitive>& p)
    {
        ASSERT_EQ(LiPrimitiveListSet(LiPrimitiveListCreate(int32_t(p.size()), p.data())), LI_STATUS_OK);
    }
    // A parallel view down -z onto centre, width units across n x n pixels.
    void look_down(V3 centre, double width, int32_t n)
    {
        // With the eye straight above and +y up, world x grows to the right of the image and world
        // y towards its top. Pixel rows count downwards, which is why the tests negate y when they
        // turn a row into a position.
        const V3 eye = {centre[0], centre[1], centre[2] + 50}, up = {0, 1, 0};
        ASSERT_EQ(LiViewSetPinhole(0, eye.data(), centre.data(), up.data(), LI_VIEW_PARALLEL, width), LI_STATUS_OK);
        ASSERT_EQ(LiViewSetResolution(0, n, n, 1.0), LI_STATUS_OK);
        // red() uses this as its row length, so look_down has to run before any pixel is read.
        n_ = n;
    }
    LiStatus render(int32_t code)
    {
        // Emptied before every run because on_scan and on_line append; without this a second
        // render would leave the first one's pixels at the front, where red() reads.
        sent_ = Sent{};
        return LiExecute(code);
    }
    // The first byte of the pixel, with row 0 at the top. There is no bounds check, so it is meant
    // for after a raster render that has delivered all n_ rows.
    int red(int x, int y) const { return sent_.rgb[3 * (size_t(y) * size_t(n_) + size_t(x))]; }
    // Gives the primitive a material of its own with one plain colour, so the tests can tell
    // surfaces apart by which channel is bright. The statuses are not checked here; a failure
    // would show up as a wrong pixel.
    void paint(LiPrimitive p, double r, double g, double b)
    {
        const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, "plain");
        _data c{};
        c.type = LI_DATA_COLOUR, c.value.v[0] = r, c.value.v[1] = g, c.value.v[2] = b;
        LiShaderSetArg(s, "colour", &c);
        const LiMaterial m = LiMaterialCreate();
        LiMaterialSetShader(m, s);
        LiPrimitiveSetMaterial(p, m);
    }
    Sent sent_;
    int32_t n_ = 0;
};

// v, n and uv run in parallel, one entry per vertex; t holds three vertex indices per triangle, so
// its length is a multiple of three and loops step through it by 3.
struct Mesh {
    std::vector<V3> v, n;
    std::vector<std::array<double, 2>> uv;
    std::vector<uint32_t> t;
};

Mesh mesh_of(LiPrimitive p)
{
    Mesh m;
    // Asking with a null buffer and a capacity of 0 returns the count, which sizes the arrays for
    // the second call. The triangles are fetched in the same two steps.
    const int32_t nv = rkit_primitive_vertices(p, nullptr, 0);
    std::vector<double> x(3 * size_t(nv)), nn(3 * size_t(nv)), uv(2 * size_t(nv));
    rkit_primitive_vertices(p, x.data(), nv);
    // Normals and (u, v) must exist for all vertices, since the code below indexes the three
    // arrays together.
    EXPECT_EQ(rkit_primitive_normals(p, nn.data(), nv), nv);
    EXPECT_EQ(rkit_primitive_uv(p, uv.data(), nv), nv);
    for (int32_t i = 0; i < nv; i++) {
        m.v.push_back({x[3 * i], x[3 * i + 1], x[3 * i + 2]});
        m.n.push_back({nn[3 * i], nn[3 * i + 1], nn[3 * i + 2]});
        m.uv.push_back({uv[2 * i], uv[2 * i + 1]});
    }
    const int32_t nt = rkit_primitive_triangles(p, nullptr, 0);
    m.t.resize(3 * size_t(nt));
    rkit_primitive_triangles(p, m.t.data(), nt);
    return m;
}

// The triangles of a mesh by buckets of their (u, v) boxes.
struct Locator {
    // The box starts inside out, so that the first vertex sets both ends.
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    // Cells along each side, so 16384 in all over the mesh's (u, v) box.
    int n = 128;
    std::vector<std::vector<uint32_t>> cells;
    explicit Locator(const Mesh& m)
    {
        for (const auto& p : m.uv)
            for (int k = 0; k < 2; k++)
                lo[k] = std::min(lo[k], p[size_t(k)]), hi[k] = std::max(hi[k], p[size_t(k)]);
        cells.resize(size_t(n * n));
        // A triangle is listed in each cell its (u, v) box touches, even where the triangle itself
        // misses the cell. That costs a few extra tests but means the single cell holding a point
        // lists all triangles that could contain it.
        for (size_t q = 0; q < m.t.size(); q += 3) {
            double a[2] = {1e300, 1e300}, b[2] = {-1e300, -1e300};
            for (int c = 0; c < 3; c++)
                for (int k = 0; k < 2; k++)
                    a[k] = std::min(a[k], m.uv[m.t[q + size_t(c)]][size_t(k)]),
                    b[k] = std::max(b[k], m.uv[m.t[q + size_t(c)]][size_t(k)]);
            for (int j = cell(a[1], 1); j <= cell(b[1], 1); j++)
                for (int i = cell(a[0], 0); i <= cell(b[0], 0); i++)
                    cells[size_t(j * n + i)].push_back(uint32_t(q));
        }
    }
    // The clamp matters at the upper end: x equal to hi gives 1 * 128 = 128, one past the last
    // cell, and is brought back to 127. The mesh must have some extent in both u and v, or this
    // divides by zero.
    int cell(double x, int k) const { return std::clamp(int((x - lo[k]) / (hi[k] - lo[k]) * n), 0, n - 1); }
};

// The point of the tessellation at (u, v): on the triangle whose (u, v) holds it.
bool mesh_at(const Mesh& m, const Locator& loc, double u, double v, V3& out)
{
    for (uint32_t q : loc.cells[size_t(loc.cell(v, 1) * loc.n + loc.cell(u, 0))]) {
        const auto &a = m.uv[m.t[q]], &b = m.uv[m.t[q + 1]], &c = m.uv[m.t[q + 2]];
        // Twice the signed area of the triangle in (u, v). Triangles flattened to a line there
        // have no weights to solve for and are passed over.
        const double d = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        if (d == 0)
            continue;
        // l1 and l2 are the weights of corners b and c, and 1 - l1 - l2 that of a. For a (0,0), b
        // (1,0), c (0,1) and the point (0.25, 0.5) they are 0.25 and 0.5, leaving 0.25 for a.
        const double l1 = ((u - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (v - a[1])) / d;
        const double l2 = ((b[0] - a[0]) * (v - a[1]) - (u - a[0]) * (b[1] - a[1])) / d;
        // The small slack keeps a point on a shared edge from being refused by both neighbours
        // through rounding. Such a point takes the first triangle listed, which on a crack-free
        // mesh gives the same position either way.
        if (l1 < -1e-12 || l2 < -1e-12 || l1 + l2 > 1 + 1e-12)
            continue;
        // The (u, v) weights are applied to the corner positions, which gives the point of the
        // flat triangle, not of the true surface. Its distance to the exact point at the same (u,
        // v) is what the tolerance tests measure.
        for (int k = 0; k < 3; k++)
            out[size_t(k)] = m.v[m.t[q]][size_t(k)] * (1 - l1 - l2) + m.v[m.t[q + 1]][size_t(k)] * l1 +
                             m.v[m.t[q + 2]][size_t(k)] * l2;
        return true;
    }
    return false;
}

// An exact sphere under the eye light is the closed form 255 sqrt(1 - r^2); every pixel more
// than a pixel inside its circle is lit and every pixel more than a pixel outside is not.
TEST_F(Surfaces, SphereMatchesTheClosedFormToItsSilhouette)
{
    // Off the origin on all three axes, so that a centre dropped somewhere in the kit would shift
    // the image and fail the comparison.
    const V3 c = {0.31, -0.17, 0.4};
    const double R = 1.0;
    const LiPrimitive s = LiPrimitiveCreateSphere(c.data(), R);
    ASSERT_NE(s, 0u);
    LiPrimitiveSetSidedness(s, 1);
    scene({s});
    const int32_t n = 300;
    // The view is 2.5 radii wide over 300 pixels, so the sphere's circle has a radius of 120
    // pixels and leaves a margin of background round it.
    const double width = 2.5 * R, px = width / n;
    look_down(c, width, n);
    ASSERT_EQ(render(LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    ASSERT_EQ(sent_.rgb.size(), size_t(3 * n * n));
    double se = 0;
    int outside_lit = 0, inside_dark = 0;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            // The distance is taken from the pixel's centre, hence the 0.5, with y turned over
            // because rows count downwards. For x 150 the offset is half a pixel to the right of
            // the middle.
            const double r = std::hypot((x + 0.5 - n / 2.0) * px, (n / 2.0 - y - 0.5) * px) / R;
            // Facing the viewer the normal's z part at radius r is sqrt(1 - r^2): at r 0.6 that is
            // 0.8, a grey level of 204.
            const double ref = r < 1 ? 255 * std::sqrt(1 - r * r) : 0;
            se += (red(x, y) - ref) * (red(x, y) - ref);
            // Pixels within one pixel of the circle are left out of both counts, as they may fall
            // either way; they still count in the squared error.
            const double off = (r - 1) * R / px; // pixels outside the circle
            outside_lit += off > 1 && red(x, y) > 0;
            inside_dark += off < -1 && red(x, y) == 0;

        }
    // 40 dB means a mean squared error of at most 255^2 / 10^4, about 6.5, or some 2.5 grey levels
    // root mean square over the whole image, background included.
    const double psnr = 10 * std::log10(255.0 * 255.0 / (se / (n * n)));
    EXPECT_GE(psnr, 40.0);
    EXPECT_EQ(outside_lit, 0);
    EXPECT_EQ(inside_dark, 0);
    RecordProperty("psnr", std::to_string(psnr));
}

// The implicit distance of a point to each quadric, its outward gradient, and the angle of a
// point about the axis from the start meridian.
struct Quadric {
    const char* what;
    // Picks the constructor, the section call and the implicit equation in the test below, so a
    // new kind needs a branch in each of those switches.
    int kind; // 0 sphere, 1 cylinder, 2 cone, 3 torus, 4 disk
    // For a cone a is the radius at the base, b the radius at the top and h the height between;
    // for a torus a is the tube's radius and b the ring's.
    double a, b, h;
    // In degrees about the axis. Zero also means that no section call is made at all, so 360 is a
    // different case: a section that goes the whole way round.
    double sweep; // 0: whole
    double low, high; // sphere heights, torus tube angles; unused when equal
};

TEST_F(Surfaces, QuadricsAndTheirSectionsLieOnTheirEquations)
{
    // The tube ranges that run past 360 start at the top or the inner side of the tube and cover
    // nearly a full turn, so v is tested where it does not begin at 0.
    const Quadric cases[] = {{"sphere", 0, 2, 0, 0, 0, 0, 0},
                             {"sphere section", 0, 2, 0, 0, 135, -1, 1.5},
                             {"cylinder", 1, 1.5, 1.5, 4, 0, 0, 0},
                             {"cylinder section", 1, 1.5, 1.5, 4, 90, 0, 0},
                             {"cone", 2, 2, 0, 3, 0, 0, 0},
                             {"cut cone section", 2, 2, 0.5, 3, 250, 0, 0},
                             {"torus", 3, 0.5, 2, 0, 0, 0, 0},
                             {"torus tube from the top", 3, 0.5, 2, 0, 360, 90, 449.999},
                             {"torus quarter", 3, 0.5, 2, 0, 90, 180, 539.999},
                             {"disk", 4, 1.2, 0, 0, 0, 0, 0}};
    // A tilted frame: origin o, axis z_, start meridian towards x_.
    const V3 o = {1, -2, 0.5};
    // Tilted against all three world axes, so that code which mistakes a world axis for the
    // primitive's own would put vertices off the equations.
    V3 z_ = {0.3, -0.4, 0.866};
    for (double& q : z_)
        q /= std::sqrt(0.09 + 0.16 + 0.866 * 0.866);
    V3 x_ = cross(z_, {0, 0, 1});
    // The length is worked out afresh from z_, not from x_, because x_ is being changed as the
    // loop goes; using its own norm would divide each component by a different number.
    for (double& q : x_)
        q /= norm(cross(z_, {0, 0, 1}));
    // x_, y_ and z_ form a right-handed frame, so angles from atan2(y, x) grow anticlockwise seen
    // from the tip of the axis, the sense in which sections are expected to sweep.
    const V3 y_ = cross(z_, x_);
    for (const Quadric& c : cases) {
        SCOPED_TRACE(c.what);
        const V3 top = {o[0] + c.h * z_[0], o[1] + c.h * z_[1], o[2] + c.h * z_[2]};
        LiPrimitive p = 0;
        switch (c.kind) {
        case 0: p = LiPrimitiveCreateSphere(o.data(), c.a); break;
        case 1: p = LiPrimitiveCreateCylinder(o.data(), top.data(), c.a); break;
        case 2: p = LiPrimitiveCreateCone(o.data(), top.data(), c.a, c.b); break;
        case 3: p = LiPrimitiveCreateTorus(o.data(), z_.data(), c.a, c.b); break;
        default: p = LiPrimitiveCreateDisk(o.data(), z_.data(), c.a);
        }
        ASSERT_NE(p, 0u);
        // Three units out along x_ and a little up the axis: sections must take the start meridian
        // from its direction about the axis alone, whatever its distance or height.
        const V3 ref = {o[0] + 3 * x_[0] + 0.2 * z_[0], o[1] + 3 * x_[1] + 0.2 * z_[1], o[2] + 3 * x_[2] + 0.2 * z_[2]};
        if (c.sweep > 0) {
            // The last branch is the torus. A disk would land there too, but its row has a sweep
            // of 0 and does not get this far.
            const LiStatus s = c.kind == 0   ? LiPrimitiveSectionSphere(p, z_.data(), c.low, c.high, ref.data(), c.sweep)
                               : c.kind == 1 ? LiPrimitiveSectionCylinder(p, ref.data(), c.sweep)
                               : c.kind == 2 ? LiPrimitiveSectionCone(p, ref.data(), c.sweep)
                                             : LiPrimitiveSectionTorus(p, ref.data(), c.sweep, c.low, c.high);
            ASSERT_EQ(s, LI_STATUS_OK);
        }
        // Read after the section call, so it belongs to the mesh fetched next.
        const double tol = rkit_primitive_tolerance(p);
        EXPECT_GT(tol, 0);
        const Mesh m = mesh_of(p);
        ASSERT_GT(m.t.size(), 0u);
        double lo_angle = 1e9, hi_angle = -1e9, lo_v = 1e9, hi_v = -1e9, worst = 0, worst_normal = 0;
        for (size_t i = 0; i < m.v.size(); i++) {
            const V3 d = sub(m.v[i], o);
            // The vertex is brought into the tilted frame, where the axis is z and rho is the
            // distance from it; the equations below can then be written as for an upright
            // primitive at the origin.
            const double x = dot(d, x_), y = dot(d, y_), z = dot(d, z_), rho = std::hypot(x, y);
            double dist = 0;
            V3 grad{};
            switch (c.kind) {
            case 0: dist = norm(d) - c.a, grad = {x, y, z}; break;
            case 1: dist = rho - c.a, grad = {x, y, 0}; break;
            case 2: {
                const double slope = (c.b - c.a) / c.h; // radius gained per unit of height
                // The radial gap is measured sideways, so it is divided by the length of the
                // gradient to get the perpendicular distance. The cut cone has slope (0.5 - 2) / 3
                // = -0.5, and at height 1.5 its radius is 1.25.
                dist = (rho - (c.a + slope * z)) / std::sqrt(1 + slope * slope);
                // At a cone's apex rho is 0 and this division has no meaning; the check on rho
                // further down keeps such a vertex out of the normal comparison.
                grad = {x / rho, y / rho, -slope};
                break;
            }
            // The tube is the set of points at distance a from the ring circle, and the gradient
            // points from the nearest point of that circle to the vertex. So on the inner side,
            // where rho is below b, it points towards the axis.
            case 3: dist = std::hypot(rho - c.b, z) - c.a, grad = {(rho - c.b) * x / rho, (rho - c.b) * y / rho, z}; break;
            default: dist = z, grad = {0, 0, 1};
            }
            worst = std::max(worst, std::fabs(dist));
            // The plane equation says nothing about extent, so the rim is checked separately.
            if (c.kind == 4) {
                EXPECT_LE(rho, c.a + 1e-9);
            }
            if ((c.kind == 1 || c.kind == 2) && (z < -1e-9 || z > c.h + 1e-9))
                ADD_FAILURE() << "height " << z;
            // The normal, in the tilted frame, along the implicit gradient.
            const V3 n = {dot(m.n[i], x_), dot(m.n[i], y_), dot(m.n[i], z_)};
            // One minus the cosine of the angle between them: 0 when they agree and 2 when the
            // normal points inwards, so a flipped normal fails as well as a tilted one. Points on
            // the axis are left out, the gradient being ill-defined at an apex.
            if (norm(grad) > 1e-9 && rho > 1e-6)
                worst_normal = std::max(worst_normal, 1 - dot(n, grad) / norm(grad));
            if (rho > 1e-6) {
                double a = std::atan2(y, x) * 180 / pi;
                // Angles are brought to 0 to 360, so -45 reads 315. The margin leaves a
                // start-meridian vertex at -1e-9 as it is; turning it into nearly 360 would spoil
                // the highest angle.
                if (a < -1e-6)
                    a += 360;
                if (c.sweep > 0) {
                    lo_angle = std::min(lo_angle, a), hi_angle = std::max(hi_angle, a);
                }
            }
            lo_v = std::min(lo_v, m.uv[i][1]), hi_v = std::max(hi_v, m.uv[i][1]);
        }
        EXPECT_LE(worst, 1e-9 * 10) << "vertices off the surface";
        EXPECT_LE(worst_normal, 1e-9);
        if (c.sweep > 0) {
            EXPECT_NEAR(lo_angle, 0, 1e-6);
            // A sweep of 360 ends on its start meridian, where the angle reads 0 again, so its
            // highest angle is not the sweep.
            if (c.sweep < 360) {
                EXPECT_NEAR(hi_angle, c.sweep, 1e-6);
            }
        }
        // The bounds of property 280 and the v the vertices span.
        _data d{};
        ASSERT_EQ(LiPrimitiveGetProperty(p, LI_PROPERTY_BOUNDS, &d), LI_STATUS_OK);
        ASSERT_EQ(d.type, LI_DATA_POINTER);
        const double* b = static_cast<const double*>(d.value.p);
        // Four numbers come back, in the order u low, u high, v low, v high. u runs from 0 to 1
        // whatever the sweep, so a section of 90 degrees still spans the whole of u.
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(b[1], 1);
        // On a sphere v is a latitude in degrees: the section of radius 2 between heights -1 and
        // 1.5 runs from asin(-0.5) = -30 to asin(0.75), about 48.59. On a torus it is the tube
        // angle, and on the others it goes from 0 to 1.
        const double v0 = c.kind == 0 ? (c.sweep > 0 ? std::asin(c.low / c.a) * 180 / pi : -90)
                          : c.kind == 3 ? (c.sweep > 0 ? c.low : 0)
                                        : 0;
        const double v1 = c.kind == 0 ? (c.sweep > 0 ? std::asin(c.high / c.a) * 180 / pi : 90)
                          : c.kind == 3 ? (c.sweep > 0 ? c.high : 360)
                                        : 1;
        EXPECT_NEAR(b[2], v0, 1e-9);
        EXPECT_NEAR(b[3], v1, 1e-9);
        // The vertices must reach both ends of the bounds, not just stay within them; otherwise
        // the random points below could fall where there is no triangle.
        EXPECT_NEAR(lo_v, v0, 1e-9);
        EXPECT_NEAR(hi_v, v1, 1e-9);
        // Random points of the surface: the tessellation within its tolerance of them, and the
        // triangles facing the way of the normals.
        std::mt19937 g(11);
        std::uniform_real_distribution<double> uu(0, 1), vv(v0, v1);
        const Locator loc(m);
        for (int k = 0; k < 200; k++) {
            const double u = uu(g), v = vv(g);
            V3 exact, normal, mp;
            ASSERT_EQ(rkit_surface_point(p, u, v, exact.data(), normal.data()), LI_STATUS_OK);
            ASSERT_TRUE(mesh_at(m, loc, u, v, mp)) << u << " " << v;
            // Both points are taken at the same (u, v), which is stricter than the distance to the
            // surface: a mesh lying on the surface but sliding along it in u or v would fail too.
            EXPECT_LE(norm(sub(mp, exact)), tol) << u << " " << v;
        }
        for (size_t q = 0; q < m.t.size(); q += 3) {
            // The direction comes from the order of the corners, so this ties winding to normals.
            // Triangles with no area, as can arise where a row of vertices shrinks to a pole or
            // apex, have no direction and are skipped.
            const V3 f = cross(sub(m.v[m.t[q + 1]], m.v[m.t[q]]), sub(m.v[m.t[q + 2]], m.v[m.t[q]]));
            if (norm(f) > 1e-12) {
                EXPECT_GT(dot(f, m.n[m.t[q]]) + dot(f, m.n[m.t[q + 1]]) + dot(f, m.n[m.t[q + 2]]), 0);
            }
        }
    }
}

// The test's own B-spline: de Boor's triangle on homogeneous poles.
struct Patch {
    // nu and nv count the poles each way, ou and ov are the orders, that is the degree plus one.
    // Each knot vector holds count + order values.
    int rational, nu, ou, nv, ov;
    // u runs fastest, with three numbers to a pole, or four when rational; rational poles are
    // stored already multiplied by their weight, as random_patch writes them.
    std::vector<double> ku, kv, poles; // poles as given to the kit
    // The (u, v) rectangle the patch is to answer to, as u low, u high, v low, v high. It is
    // independent of the knot values and evaluate() maps one to the other.
    double range[4];
};

std::array<double, 4> de_boor(const std::vector<double>& k, int order, const std::vector<std::array<double, 4>>& c,
                              double t)
{
    // s becomes the last knot span starting at or before t. For order 3, four poles and knots 0 0
    // 0 1 2 2 2, t 1.5 gives s 3; the limit at n keeps t 2, the very end, in that span too, not in
    // the empty one after it.
    const int p = order - 1, n = int(c.size());
    int s = p;
    while (s + 1 < n && t >= k[size_t(s + 1)])
        s++;
    // Only the order's worth of poles that bear on this span are copied, so d[j] stands for pole s
    // - p + j.
    std::vector<std::array<double, 4>> d(c.begin() + (s - p), c.begin() + s + 1);
    // j runs downwards because each step needs d[j - 1] from the round before; going upwards would
    // overwrite it first.
    for (int r = 1; r <= p; r++)
        for (int j = p; j >= r; j--) {
            const int i = s - p + j;
            const double den = k[size_t(i + p - r + 1)] - k[size_t(i)];
            // In the example above the first step has i 3, knots 1 and 2, and so a 0.5. Repeated
            // knots can make the interval empty, and the check on den avoids dividing by zero.
            const double a = den > 0 ? (t - k[size_t(i)]) / den : 0;
            for (int q = 0; q < 4; q++)
                d[size_t(j)][size_t(q)] = (1 - a) * d[size_t(j - 1)][size_t(q)] + a * d[size_t(j)][size_t(q)];
        }
    return d[size_t(p)];
}

V3 evaluate(const Patch& pt, double u, double v)
{
    // Maps u from the patch's own range to the part of the knot vector where the curve is defined,
    // from knot ou - 1 to knot nu. With a range of 1 to 2 and knots from 0 to 3, u 1.5 becomes 1.5
    // and u 2 becomes 3.
    const double tu = pt.ku[size_t(pt.ou - 1)] + (u - pt.range[0]) / (pt.range[1] - pt.range[0]) *
                                                     (pt.ku[size_t(pt.nu)] - pt.ku[size_t(pt.ou - 1)]);
    const double tv = pt.kv[size_t(pt.ov - 1)] + (v - pt.range[2]) / (pt.range[3] - pt.range[2]) *
                                                     (pt.kv[size_t(pt.nv)] - pt.kv[size_t(pt.ov - 1)]);
    const size_t w = pt.rational ? 4 : 3;
    std::vector<std::array<double, 4>> column;
    // Each row of poles is reduced at u to one homogeneous point, and the points of all rows then
    // serve as the poles of a single curve in v.
    for (int j = 0; j < pt.nv; j++) {
        std::vector<std::array<double, 4>> row;
        for (int i = 0; i < pt.nu; i++) {
            const double* q = &pt.poles[w * (size_t(j) * size_t(pt.nu) + size_t(i))];
            row.push_back({q[0], q[1], q[2], pt.rational ? q[3] : 1.0});
        }
        column.push_back(de_boor(pt.ku, pt.ou, row, tu));
    }
    const std::array<double, 4> h = de_boor(pt.kv, pt.ov, column, tv);
    // The division comes last, since blending must be done on the weighted coordinates. For a
    // plain patch all weights are 1 and blends of them stay 1, up to rounding.
    return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

// Whether (u, v) lies on a line of an interior knot, where the patch may have a crease.
bool on_knot(const Patch& pt, double u, double v)
{
    auto on = [](const std::vector<double>& k, int n, int o, double lo, double hi, double s) {
        // Indices from the order to the count minus one are the interior knots; each is carried
        // over to the patch's range by the inverse of the mapping in evaluate().
        for (int i = o; i < n; i++) {
            const double at = lo + (k[size_t(i)] - k[size_t(o - 1)]) / (k[size_t(n)] - k[size_t(o - 1)]) * (hi - lo);
            if (std::fabs(at - s) < 1e-9 * (1 + std::fabs(s)))
                return true;
        }
        return false;
    };
    return on(pt.ku, pt.nu, pt.ou, pt.range[0], pt.range[1], u) || on(pt.kv, pt.nv, pt.ov, pt.range[2], pt.range[3], v);
}

Patch random_patch(std::mt19937& g, int rational)
{
    std::uniform_int_distribution<int> order(2, 5), extra(0, 4);
    std::uniform_real_distribution<double> x(-3, 3), w(0.4, 2.5), gap(0.2, 1.0);
    Patch p{};
    p.rational = rational;
    p.ou = order(g), p.ov = order(g);
    // At least as many poles as the order, the least a patch can have; with extra 0 there is no
    // interior knot and the patch is a single piece.
    p.nu = p.ou + extra(g), p.nv = p.ov + extra(g);
    auto knots = [&](int n, int o) {
        // The ends are repeated order times, so the patch reaches its border poles. With the n - o
        // interior knots the vector has n + o entries.
        std::vector<double> k(size_t(o), 0.0);
        double at = 0;
        bool repeated = false;
        for (int i = 0; i < n - o; i++) {
            // Now and then a repeated interior knot, twice at most and never for order 2, so
            // that the patch stays continuous.
            const bool repeat = i > 0 && o > 2 && !repeated && gap(g) < 0.35;
            if (!repeat)
                at += gap(g);
            repeated = repeat;
            k.push_back(at);
        }
        // One more step before the closing knots, so the last span has a length of at least 0.2
        // even after a repeated knot.
        at += gap(g);
        k.insert(k.end(), size_t(o), at);
        return k;
    };
    p.ku = knots(p.nu, p.ou), p.kv = knots(p.nv, p.ov);
    for (int j = 0; j < p.nv; j++)
        for (int i = 0; i < p.nu; i++) {
            const double wt = rational ? w(g) : 1.0;
            // The poles sit near a regular grid and are shifted by at most 0.45 each way, so
            // neighbours along a row stay in order and the patch does not run back on itself.
            const double q[3] = {i + 0.15 * x(g), j + 0.15 * x(g), x(g) * 0.3};
            // Stored as coordinate times weight, the homogeneous form evaluate() divides out
            // again. A pole at x 2 with weight 0.5 is stored as 1 and 0.5.
            for (double c : q)
                p.poles.push_back(c * wt);
            if (rational)
                p.poles.push_back(wt);
        }
    // The range is drawn apart from the knots and starts anywhere from -3 to 3, so a kit that took
    // u for a knot value would give wrong points.
    p.range[0] = x(g), p.range[1] = p.range[0] + 0.5 + gap(g);
    p.range[2] = x(g), p.range[3] = p.range[2] + 0.5 + gap(g);
    return p;
}

// Random patches, rational or not, of random orders and knots (repeated ones among them), at
// random (u, v): the tessellation within its tolerance of de Boor's point, and every vertex on
// it with the normal of its two tangents, taken here by differences.
TEST_F(Surfaces, RandomBSplinePatchesAgreeWithDeBoor)
{
    std::mt19937 g(2024);
    for (int trial = 0; trial < 16; trial++) {
        // Odd trials are rational and even ones plain.
        const Patch pt = random_patch(g, trial % 2);
        SCOPED_TRACE("patch " + std::to_string(trial));
        const LiPrimitive p = LiPrimitiveCreateBSplinePatch(pt.rational, pt.nu, pt.ou, pt.ku.data(), pt.range[0],
                                                            pt.range[1], pt.nv, pt.ov, pt.kv.data(), pt.range[2],
                                                            pt.range[3], pt.poles.data());
        ASSERT_NE(p, 0u);
        const double tol = rkit_primitive_tolerance(p);
        const Mesh m = mesh_of(p);
        // A sample of every seventh vertex, since each one calls the slow evaluator, up to five
        // times with the tangents.
        for (size_t i = 0; i < m.v.size(); i += 7) {
            const V3 e = evaluate(pt, m.uv[i][0], m.uv[i][1]);
            EXPECT_LE(norm(sub(e, m.v[i])), 1e-9 * (1 + norm(e)));
            const double h = 1e-5;
            const double u = std::clamp(m.uv[i][0], pt.range[0] + h, pt.range[1] - h);
            const double v = std::clamp(m.uv[i][1], pt.range[2] + h, pt.range[3] - h);
            // A vertex on the border was moved by the clamp, so the differences would belong to
            // another point. One on an interior knot line may have two different tangents, one
            // from each side. Both are checked for position but not for normal.
            if (u != m.uv[i][0] || v != m.uv[i][1] || on_knot(pt, u, v))
                continue;
            const V3 tu = sub(evaluate(pt, u + h, v), evaluate(pt, u - h, v));
            const V3 tv = sub(evaluate(pt, u, v + h), evaluate(pt, u, v - h));
            V3 n = cross(tu, tv);
            if (norm(n) < 1e-8)
                continue;
            const double l = norm(n);
            for (double& q : n)
                q /= l;
            EXPECT_GT(dot(n, m.n[i]), 1 - 1e-4) << i;
        }
        std::uniform_real_distribution<double> uu(pt.range[0], pt.range[1]), vv(pt.range[2], pt.range[3]);
        double worst = 0;
        const Locator loc(m);
        for (int k = 0; k < 300; k++) {
            const double u = uu(g), v = vv(g);
            V3 mp;
            ASSERT_TRUE(mesh_at(m, loc, u, v, mp));
            worst = std::max(worst, norm(sub(mp, evaluate(pt, u, v))));
        }
        EXPECT_LE(worst, tol);
        // Released at the end of each trial so that the primitives do not pile up through the
        // loop.
        LiPrimitiveDestroy(p);
    }
}

// A flat bilinear patch 4 x 4 at z 0, its (u, v) the unit square.
LiPrimitive flat_patch()
{
    const double k[4] = {0, 0, 1, 1};
    // u runs fastest, so the third pole is the corner at u 0, v 1, not the next one round the
    // outline. World x is 4u - 2 and y is 4v - 2, which the tests below invert.
    const double poles[12] = {-2, -2, 0, 2, -2, 0, -2, 2, 0, 2, 2, 0};
    const LiPrimitive p = LiPrimitiveCreateBSplinePatch(0, 2, 2, k, 0, 1, 2, 2, k, 0, 1, poles);
    LiPrimitiveSetSidedness(p, 1);
    return p;
}

// The loop is left open: the last point is not the first one again, and in_loop, area and to_edges
// close it themselves by taking indices round.
std::vector<double> circle(double cx, double cy, double r, int n)
{
    std::vector<double> c;
    for (int i = 0; i < n; i++)
        c.insert(c.end(), {cx + r * std::cos(2 * pi * i / n), cy + r * std::sin(2 * pi * i / n)});
    return c;
}

bool in_loop(const std::vector<double>& l, double x, double y)
{
    bool in = false;
    const size_t n = l.size() / 2;
    // Counts the edges crossed by a ray towards +x; an odd number means inside. An end exactly at
    // height y counts as not above it, so a corner is not counted twice, and a level edge fails
    // the first test before its division by zero is reached.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        if ((l[2 * i + 1] > y) != (l[2 * j + 1] > y) &&
            x < (l[2 * j] - l[2 * i]) * (y - l[2 * i + 1]) / (l[2 * j + 1] - l[2 * i + 1]) + l[2 * i])
            in = !in;
    return in;
}

double area(const std::vector<double>& l)
{
    // The shoelace sum, with the sign dropped so that the loop may run either way. The unit square
    // gives terms 0, 1, 1, 0 and so an area of 1.
    double a = 0;
    const size_t n = l.size() / 2;
    for (size_t i = 0; i < n; i++)
        a += l[2 * i] * l[2 * ((i + 1) % n) + 1] - l[2 * ((i + 1) % n)] * l[2 * i + 1];
    return std::fabs(a) / 2;
}

// The distance from (x, y) to the nearest edge of the loops.
double to_edges(const std::vector<std::vector<double>>& loops, double x, double y)
{
    double best = 1e9;
    for (const auto& l : loops) {
        const size_t n = l.size() / 2;
        for (size_t i = 0; i < n; i++) {
            const double ax = l[2 * i], ay = l[2 * i + 1], bx = l[2 * ((i + 1) % n)], by = l[2 * ((i + 1) % n) + 1];
            // The point is projected on the edge's line and the foot clamped to the edge's ends,
            // so that beyond an end the distance is to the corner. Consecutive points must differ,
            // or the edge length divides by zero.
            const double t = std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) /
                                            ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                                        0.0, 1.0);
            best = std::min(best, std::hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)));
        }
    }
    return best;
}

// Trimmed holes show the background: the pixels of the holes within 1% of their area, and every
// pixel more than a pixel from a loop shown as the even-odd rule says; the tessellation is the
// untrimmed one.
TEST_F(Surfaces, TrimmedHolesShowTheBackgroundByTheEvenOddRule)
{
    const std::vector<double> square = {0, 0, 1, 0, 1, 1, 0, 1};
    struct Case {
        const char* what;
        std::vector<std::vector<double>> loops;
        double hole; // the area of (u, v) left out
    };
    // Polygons, not true circles, and area() is taken of the same points the kit is given, so the
    // expected figures carry no error from the rounding of the curve. The hole and its island
    // share a centre; the two others do not overlap.
    const std::vector<double> big = circle(0.5, 0.5, 0.3, 80), island = circle(0.5, 0.5, 0.12, 40),
                              a = circle(0.27, 0.3, 0.15, 48), b = circle(0.7, 0.68, 0.2, 56);
    const Case cases[] = {{"one hole", {square, big}, area(big)},
                          {"an island in the hole", {square, big, island}, area(big) - area(island)},
                          {"two holes", {square, a, b}, area(a) + area(b)},
                          {"an outline only", {big}, 1 - area(big)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a newly started kit, so no primitive or scene carries over. The
        // fixture's own SetUp has already run once, hence the LiTerminate first; TearDown ends the
        // last one.
        LiTerminate();
        SetUp();
        const LiPrimitive p = flat_patch();
        const int32_t before = rkit_primitive_triangles(p, nullptr, 0);
        std::vector<int32_t> counts;
        std::vector<double> pts;
        for (const auto& l : c.loops) {
            counts.push_back(int32_t(l.size() / 2));
            pts.insert(pts.end(), l.begin(), l.end());
        }
        // The loops go in as one run of points, with counts saying how many belong to each.
        ASSERT_EQ(LiPrimitiveLinearTrimming(p, int32_t(counts.size()), counts.data(), pts.data()), LI_STATUS_OK);
        EXPECT_EQ(rkit_primitive_triangles(p, nullptr, 0), before);
        scene({p});
        const int32_t n = 400;
        look_down({0, 0, 0}, 5, n);
        ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
        const double px = 5.0 / n;
        int dark = 0, wrong = 0;
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) {
                const double wx = (x + 0.5 - n / 2.0) * px, wy = (n / 2.0 - y - 0.5) * px;
                const double u = (wx + 2) / 4, v = (wy + 2) / 4;
                // Outside the patch there is background whatever the loops say, so those pixels
                // must not be counted as hole.
                if (u < 0 || u > 1 || v < 0 || v > 1)
                    continue;
                int inside = 0;
                // How many loops contain the point. Shown means odd: 1 for the patch, 2 for the
                // hole, 3 for the island inside the hole.
                for (const auto& l : c.loops)
                    inside += in_loop(l, u, v);
                const bool shown = red(x, y) > 0;
                dark += !shown;
                // The distance is in (u, v), and the patch is 4 units wide for one unit of u, so
                // times 4 makes it comparable with the pixel size.
                if (to_edges(c.loops, u, v) * 4 > px && shown != (inside % 2 == 1))
                    wrong++;
            }
        EXPECT_EQ(wrong, 0);
        // From (u, v) area to world area is 4 x 4 = 16, then divided by a pixel's area. The single
        // hole, about 0.2824, comes to some 28900 pixels of 0.0125 squared, with 289 allowed
        // either way.
        const double expected = c.hole * 16 / (px * px);
        EXPECT_NEAR(dark, expected, 0.01 * expected);
    }
}

// A trimmed patch in front of a red square shows the square through its hole, lit or unlit,
// and its hidden lines are its loops, with the square's edges seen only through the hole.
TEST_F(Surfaces, AHoleShowsWhatLiesBehindAndOutlinesThePatch)
{
    const LiPrimitive p = flat_patch();
    paint(p, 1, 1, 1);
    const std::vector<double> square = {0, 0, 1, 0, 1, 1, 0, 1}, hole = circle(0.5, 0.5, 0.25, 64);
    const int32_t counts[2] = {4, 64};
    std::vector<double> pts(square);
    pts.insert(pts.end(), hole.begin(), hole.end());
    ASSERT_EQ(LiPrimitiveLinearTrimming(p, 2, counts, pts.data()), LI_STATUS_OK);
    // The square behind: from -0.6 to 0.6 at z -1, its edges inside the hole's circle (radius 1).
    const double q[12] = {-0.6, -0.6, -1, 0.6, -0.6, -1, 0.6, 0.6, -1, -0.6, 0.6, -1};
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES, r.value.p = const_cast<double*>(q);
    const LiPrimitive behind = LiPrimitiveCreatePolygon(4, 1, &token, &r);
    paint(behind, 1, 0, 0);
    scene({p, behind});
    const int32_t n = 200;
    look_down({0, 0, 0}, 5, n);
    for (int32_t code : {LI_EXECUTE_UNLIT, LI_EXECUTE_SMOOTH}) {
        ASSERT_EQ(render(code), LI_STATUS_OK);
        const uint8_t* centre = &sent_.rgb[3 * (size_t(n / 2) * n + n / 2)];
        EXPECT_GT(centre[0], 200) << code;
        // The patch is white and the square pure red, so any green at the centre means that the
        // patch still covers its hole.
        EXPECT_EQ(centre[1], 0) << code;
        // Seventy pixels right of the centre is 1.75 units, past the hole's radius of 1 and short
        // of the patch's edge at 2, so this must be solid patch.
        const uint8_t* solid = &sent_.rgb[3 * (size_t(n / 2) * n + n / 2 + 70)];
        EXPECT_GT(solid[1], 200) << code;
    }
    ASSERT_EQ(render(LI_EXECUTE_HIDDEN_LINES), LI_STATUS_OK);
    // Lines in the normalised image: the patch spans 0.1 to 0.9, the hole's circle a radius of
    // 0.2 about the centre, the square 0.38 to 0.62.
    double outline = 0, circle_length = 0, square_length = 0;
    int other = 0;
    for (const auto& l : sent_.lines) {
        // Lines are sorted by where their midpoint lies and their lengths summed, so it does not
        // matter into how many pieces the kit cuts an outline.
        const double len = std::hypot(l[2] - l[0], l[3] - l[1]);
        const double mx = (l[0] + l[2]) / 2 - 0.5, my = (l[1] + l[3]) / 2 - 0.5;
        if (std::fabs(std::max(std::fabs(mx), std::fabs(my)) - 0.4) < 1e-6)
            outline += len;
        else if (std::fabs(std::hypot(mx, my) - 0.2) < 1e-3)
            circle_length += len;
        else if (std::fabs(std::max(std::fabs(mx), std::fabs(my)) - 0.12) < 1e-6)
            square_length += len;
        else
            other++;
    }
    // Nothing else may be drawn; an edge of the tessellation across the patch, for one, would land
    // here.
    EXPECT_EQ(other, 0);
    // Four sides of 0.8. A side drawn twice would double its share, so the lengths also guard
    // against repeats.
    EXPECT_NEAR(outline, 3.2, 1e-6);
    EXPECT_NEAR(circle_length, 2 * pi * 0.2, 0.01);
    EXPECT_NEAR(square_length, 4 * 0.24, 0.01);
}

// Two trimmed patches, one above the other, over an untrimmed square, in every order of the
// scene list: each pixel shows the topmost surface that keeps its (u, v) by its own loops, so
// that no patch is cut by the other's holes wherever it stands in the list.
TEST_F(Surfaces, EachTrimmedPatchKeepsItsOwnLoopsInAnyOrder)
{
    const double k[4] = {0, 0, 1, 1};
    const std::vector<double> square = {0, 0, 1, 0, 1, 1, 0, 1};
    const std::vector<double> hole_low = circle(0.35, 0.5, 0.2, 64), hole_high = circle(0.65, 0.5, 0.2, 64);
    const int n = 200;
    const double px = 5.0 / n;
    // Sample points of (u, v), every one well away from both circles.
    std::vector<std::array<double, 2>> samples;
    for (double u = 0.05; u < 1; u += 0.05)
        for (double v = 0.05; v < 1; v += 0.05)
            if (std::fabs(std::hypot(u - 0.35, v - 0.5) - 0.2) > 0.03 && std::fabs(std::hypot(u - 0.65, v - 0.5) - 0.2) > 0.03)
                samples.push_back({u, v});
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        LiTerminate();
        SetUp();
        // Lower than both patches and as wide as the view, so where both have a hole there is
        // still something red to see.
        const double below[12] = {-2.5, -2.5, -1, 2.5, -2.5, -1, 2.5, 2.5, -1, -2.5, 2.5, -1};
        const int32_t token = LI_TOKEN_POSITION;
        _data r{};
        r.type = LI_DATA_TRIPLES, r.value.p = const_cast<double*>(below);
        const LiPrimitive ground = LiPrimitiveCreatePolygon(4, 1, &token, &r);
        paint(ground, 1, 0, 0);
        LiPrimitive patch[2];
        const std::vector<double>* holes[2] = {&hole_low, &hole_high};
        for (int i = 0; i < 2; i++) {
            const double z = i == 0 ? 0 : 0.5;
            const double poles[12] = {-2, -2, z, 2, -2, z, -2, 2, z, 2, 2, z};
            patch[i] = LiPrimitiveCreateBSplinePatch(0, 2, 2, k, 0, 1, 2, 2, k, 0, 1, poles);
            // The low patch is green and the high one blue, so the brightest channel names the
            // surface.
            paint(patch[i], 0, i == 0 ? 1 : 0, i == 0 ? 0 : 1);
            std::vector<double> pts(square);
            pts.insert(pts.end(), holes[i]->begin(), holes[i]->end());
            const int32_t counts[2] = {4, 64};
            ASSERT_EQ(LiPrimitiveLinearTrimming(patch[i], 2, counts, pts.data()), LI_STATUS_OK);
        }
        // Index 0 is the ground, 1 the low patch and 2 the high one; the rows of orders refer to
        // these.
        const LiPrimitive all[3] = {ground, patch[0], patch[1]};
        scene({all[order[0]], all[order[1]], all[order[2]]});
        look_down({0, 0, 0}, 5, n);
        ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
        int wrong = 0;
        for (const auto& [u, v] : samples) {
            const bool in_low = std::hypot(u - 0.35, v - 0.5) < 0.2, in_high = std::hypot(u - 0.65, v - 0.5) < 0.2;
            // The expected colour: blue from the high patch, else green from the low one, else red.
            const int want = !in_high ? 2 : !in_low ? 1 : 0;
            const int x = int((4 * u - 2) / px + n / 2.0), y = int(n / 2.0 - (4 * v - 2) / px);
            const uint8_t* c = &sent_.rgb[3 * (size_t(y) * n + size_t(x))];
            // A pixel with no bright channel gives -1, which matches no expected value, so
            // background showing through counts as wrong.
            const int seen = c[2] > 200 ? 2 : c[1] > 200 ? 1 : c[0] > 200 ? 0 : -1;
            wrong += seen != want;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A surface takes the tolerance of the scene it is in: a sphere alone is made to its own size;
// beside a polygon ten times larger it is made again, coarser, once.
TEST_F(Surfaces, TessellationFollowsTheScenesSize)
{
    const double c[3] = {0, 0, 0};
    const LiPrimitive s = LiPrimitiveCreateSphere(c, 1);
    // Read before any scene is set, so this is the tolerance the sphere gets from its own size.
    const double alone = rkit_primitive_tolerance(s);
    scene({s});
    int64_t triangles = 0;
    ASSERT_EQ(rkit_build_scene(&triangles), LI_STATUS_OK);
    // A scene holding just the sphere must leave its tolerance as it was.
    EXPECT_DOUBLE_EQ(rkit_primitive_tolerance(s), alone);
    EXPECT_NEAR(rkit_tessellation_tolerance() / 5, alone, 0.01 * alone);
    const double q[12] = {-20, -20, 0, 20, -20, 0, 20, 20, 0, -20, 20, 0};
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES, r.value.p = const_cast<double*>(q);
    const LiPrimitive big = LiPrimitiveCreatePolygon(4, 1, &token, &r);
    scene({s, big});
    // Taken after the new list is set and before it is built, so that the difference at the end
    // counts the builds made by the two calls below.
    const int64_t builds = rkit_scene_builds();
    int64_t coarse = 0;
    ASSERT_EQ(rkit_build_scene(&coarse), LI_STATUS_OK);
    EXPECT_GT(rkit_primitive_tolerance(s), 10 * alone);
    // Although the polygon has joined the scene there are fewer triangles in total, so the sphere
    // must really have been made again and not just given a new figure.
    EXPECT_LT(coarse, triangles);
    // Nothing changed since the last call, so this one must do no work: the counter has gone up by
    // one, not two.
    ASSERT_EQ(rkit_build_scene(&coarse), LI_STATUS_OK);
    EXPECT_EQ(rkit_scene_builds(), builds + 1);
}

// Refused arguments: nothing made, nothing changed (the vertices, bounds and trimming of the
// primitive compared whole), the status says why.
TEST_F(Surfaces, RefusedArgumentsChangeNothing)
{
    // down falls from 1 to 0.5 in the middle, while its length and its ends are right, so the
    // order of the knots is the sole thing wrong with it.
    const double k4[4] = {0, 0, 1, 1}, down[4] = {0, 1, 0.5, 1};
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    const double zero_weight[16] = {0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1};
    struct Patch {
        const char* what;
        int32_t rational, nu, ou;
        const double* ku;
        double u0, u1;
        const double* p;
    };
    // Each row spoils one argument in the u direction or the poles; the v arguments passed below
    // stay good, so a refusal can be put down to that one fault.
    const Patch patches[] = {{"order 1", 1, 2, 1, k4, 0, 1, poles},
                             {"fewer poles than the order", 1, 1, 2, k4, 0, 1, poles},
                             {"knots going down", 1, 2, 2, down, 0, 1, poles},
                             {"an empty range", 1, 2, 2, k4, 1, 1, poles},
                             {"a weight of 0", 1, 2, 2, k4, 0, 1, zero_weight},
                             {"rational 2", 2, 2, 2, k4, 0, 1, poles}};
    for (const Patch& c : patches) {
        const int32_t live = rkit_live(LI_KIND_PRIMITIVE);
        EXPECT_EQ(LiPrimitiveCreateBSplinePatch(c.rational, c.nu, c.ou, c.ku, c.u0, c.u1, 2, 2, k4, 0, 1, c.p), 0u)
            << c.what;
        // Asked straight after the refused call, before another call to the kit could replace the
        // status.
        EXPECT_EQ(rkit_last_status(), LI_STATUS_BAD_ARGUMENT) << c.what;
        // The count of live primitives must not move, which shows that nothing half made was left
        // behind.
        EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), live) << c.what;
    }
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, on_axis[3] = {0, 0, 5}, off[3] = {3, 0, 0};
    // A radius of 0, a cone with no radius at either end, an axis of no length (o passed as the
    // direction) and a negative radius: all must give the null handle.
    EXPECT_EQ(LiPrimitiveCreateSphere(o, 0), 0u);
    EXPECT_EQ(LiPrimitiveCreateCone(o, z, 0, 0), 0u);
    EXPECT_EQ(LiPrimitiveCreateTorus(o, o, 0.5, 2), 0u);
    EXPECT_EQ(LiPrimitiveCreateDisk(o, z, -1), 0u);
    const LiPrimitive cyl = LiPrimitiveCreateCylinder(o, z, 1);
    const LiPrimitive tor = LiPrimitiveCreateTorus(o, z, 0.5, 2);
    const LiPrimitive sph = LiPrimitiveCreateSphere(o, 1);
    const double ring[6] = {0, 0, 1, 0, 1, 1};
    // The sphere gets a good loop first, so that a refused trimming has something to spoil; if it
    // cleared or replaced the loop, the comparison below would show it.
    ASSERT_EQ(LiPrimitiveLinearTrimming(sph, 1, std::array<int32_t, 1>{3}.data(), ring), LI_STATUS_OK);
    const double nan_ring[6] = {0, 0, NAN, 0, 1, 1};
    const int32_t two = 2, three = 3;
    const double square[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const int32_t n_square = 4;
    const LiPrimitive polygon = [&] {
        const int32_t token = LI_TOKEN_POSITION;
        _data r{};
        const double q[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        r.type = LI_DATA_TRIPLES, r.value.p = const_cast<double*>(q);
        return LiPrimitiveCreatePolygon(3, 1, &token, &r);
    }();
    // The handle is kept after its primitive is destroyed, to see that the kit answers it with a
    // status of its own, a bad handle and not a bad argument.
    const LiPrimitive gone = LiPrimitiveCreateCone(o, z, 1, 0);
    LiPrimitiveDestroy(gone);
    struct Call {
        const char* what;
        // The primitive to compare before and after the call, or 0 where there is none left to
        // look at.
        LiPrimitive p;
        std::function<LiStatus()> call;
        LiStatus expected;
    };
    const Call calls[] = {
        {"a sweep of 0", cyl, [&] { return LiPrimitiveSectionCylinder(cyl, off, 0); }, LI_STATUS_BAD_ARGUMENT},
        {"a sweep past a turn", cyl, [&] { return LiPrimitiveSectionCylinder(cyl, off, 361); }, LI_STATUS_BAD_ARGUMENT},
        {"a reference on the axis", cyl, [&] { return LiPrimitiveSectionCylinder(cyl, on_axis, 90); },
         LI_STATUS_BAD_ARGUMENT},
        {"a sphere's section of a cylinder", cyl, [&] { return LiPrimitiveSectionSphere(cyl, z, -1, 1, off, 90); },
         LI_STATUS_BAD_ARGUMENT},
        {"heights the wrong way", sph, [&] { return LiPrimitiveSectionSphere(sph, z, 1, -1, off, 90); },
         LI_STATUS_BAD_ARGUMENT},
        {"a tube of more than a turn", tor, [&] { return LiPrimitiveSectionTorus(tor, off, 90, 0, 361); },
         LI_STATUS_BAD_ARGUMENT},
        {"a loop of two points", sph, [&] { return LiPrimitiveLinearTrimming(sph, 1, &two, square); },
         LI_STATUS_BAD_ARGUMENT},
        {"a point not a number", sph, [&] { return LiPrimitiveLinearTrimming(sph, 1, &three, nan_ring); },
         LI_STATUS_BAD_ARGUMENT},
        {"trimming a polygon", polygon, [&] { return LiPrimitiveLinearTrimming(polygon, 1, &n_square, square); },
         LI_STATUS_BAD_ARGUMENT},
        {"a destroyed primitive", 0, [&] { return LiPrimitiveSectionCone(gone, off, 90); }, LI_STATUS_BAD_HANDLE}};
    for (const Call& c : calls) {
        struct Whole {
            std::vector<double> v;
            std::vector<double> bounds;
            std::vector<int32_t> keeps;
            bool operator==(const Whole&) const = default;
        };
        auto whole = [](LiPrimitive p) {
            Whole w;
            // A negative answer is taken as no vertices, so the size cannot wrap round to a huge
            // number.
            w.v.resize(3 * size_t(std::max(0, rkit_primitive_vertices(p, nullptr, 0))));
            rkit_primitive_vertices(p, w.v.data(), int32_t(w.v.size() / 3));
            _data d{};
            // Left empty for a primitive without bounds, such as the polygon, and empty equals
            // empty in the comparison.
            if (LiPrimitiveGetProperty(p, LI_PROPERTY_BOUNDS, &d) == LI_STATUS_OK)
                w.bounds.assign(static_cast<const double*>(d.value.p), static_cast<const double*>(d.value.p) + 4);
            // A grid over the unit square of (u, v), where the sphere's loop lies. That loop is
            // the triangle on one side of the diagonal, so the grid has points both kept and cut
            // away.
            for (double u = 0.05; u < 1; u += 0.1)
                for (double v = 0.05; v < 1; v += 0.1)
                    w.keeps.push_back(rkit_surface_keeps(p, u, v));
            return w;
        };
        // Taken afresh for each call, so a change made by one refused call is reported against
        // that call and not against those after it.
        const Whole before = c.p ? whole(c.p) : Whole{};
        EXPECT_EQ(c.call(), c.expected) << c.what;
        if (c.p) {
            EXPECT_TRUE(whole(c.p) == before) << c.what;
        }
    }
    _data d{};
    EXPECT_EQ(LiPrimitiveGetProperty(polygon, LI_PROPERTY_BOUNDS, &d), LI_STATUS_NOT_FOUND);
}

} // namespace
