// Images: output into a window and its off-screen copy, scaling, read-back at depths 24 and 8;
// scan conversion of triangles and polylines against direct computations.
#include "x11_test.h"

#include <cmath>
#include <random>

namespace {

using x11test::Layer;

const int W = 120, H = 90;

// Coordinates are narrowed to 16 bits; the values used here, negative ones included, fit easily.
GRX_POINT_POLY pt(int x, int y) { return GRX_POINT_POLY{int16_t(x), int16_t(y)}; }

// Signed distance of (px, py) to the inside of triangle abc: positive inside.
double marge(double px, double py, GRX_POINT_POLY a, GRX_POINT_POLY b, GRX_POINT_POLY c)
{
    GRX_POINT_POLY v[3] = {a, b, c};
    // Twice the signed area. Its sign tells which way round the corners go, and s uses it to make
    // the inside positive for either order.
    double aire = (b.x - a.x) * double(c.y - a.y) - (b.y - a.y) * double(c.x - a.x);
    double s = aire > 0 ? 1 : -1;
    double m = 1e9;
    for (int i = 0; i < 3; ++i) {
        GRX_POINT_POLY p = v[i], q = v[(i + 1) % 3];
        double ex = q.x - p.x, ey = q.y - p.y, n = std::hypot(ex, ey);
        if (n == 0) continue;
        // The smallest of the distances to the three edge lines. For (2,2), (8,2), (5,6) and the
        // point (5,3) they are 1, 1.8 and 1.8, so the result is 1. Outside, it measures how far
        // the point lies beyond an edge line, which near a corner can be less than the distance to
        // the triangle.
        m = std::min(m, s * (ex * (py - p.y) - ey * (px - p.x)) / n);
    }
    return m;
}

TEST(ScanConversion, TriangleIntoABufferFillsItsRowsButNeverColumnZero)
{
    std::vector<unsigned char> b(100, 0);
    // The last two arguments are the number of rows and then the row width, an order that a square
    // buffer does not reveal.
    remplit_tableau_triangles_reel(b.data(), pt(2, 2), pt(8, 2), pt(5, 6), 7, 10, 10);
    for (int y = 0; y < 10; ++y) {
        int n = 0;
        for (int x = 0; x < 10; ++x) n += b[size_t(y * 10 + x)] == 7;
        EXPECT_EQ(n > 0, y >= 2 && y <= 6) << y;
        EXPECT_EQ(b[size_t(y * 10)], 0) << y;
    }
    // Row 2 is the base from 2 to 8; row 6 the apex.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b[size_t(20 + x)] == 7, x >= 2 && x <= 8) << x;
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b[size_t(60 + x)] == 7, x == 5) << x;

    // This triangle touches row 0 at one corner and otherwise lies above the buffer, so nothing
    // may be written.
    std::vector<unsigned char> rien(100, 0);
    remplit_tableau_triangles_reel(rien.data(), pt(1, 0), pt(8, -3), pt(4, -9), 7, 10, 10);
    EXPECT_EQ(rien, std::vector<unsigned char>(100, 0));

    // Two corners lie far to the left. On row 5, which starts at byte 50, the span is cut to begin
    // at column 1 and not at 0.
    std::vector<unsigned char> gauche(100, 0);
    remplit_tableau_triangles_reel(gauche.data(), pt(-20, 1), pt(6, 5), pt(-20, 9), 3, 10, 10);
    EXPECT_EQ(gauche[size_t(50 + 0)], 0);
    EXPECT_EQ(gauche[size_t(50 + 1)], 3);
}

TEST(ScanConversion, RandomTrianglesCoverWhatIsInsideAndNothingFarOutside)
{
    // A fixed seed, so that a failing trial number can be run again.
    std::mt19937 g(7);
    // The range goes beyond the 64 by 60 buffer on all sides, so clipping is exercised as well as
    // filling.
    std::uniform_int_distribution<int> c(-10, 70);
    const int L = 64, R = 60;
    for (int t = 0; t < 400; ++t) {
        GRX_POINT_POLY a = pt(c(g), c(g)), b = pt(c(g), c(g)), d = pt(c(g), c(g));
        std::vector<unsigned char> buf(size_t(L * R), 0);
        remplit_tableau_triangles_reel(buf.data(), a, b, d, 1, R, L);
        int manque = 0, trop = 0;
        // Column 0 is left out because the fill does not write there.
        for (int y = 0; y < R; ++y)
            for (int x = 1; x < L; ++x) {
                double m = marge(x, y, a, b, d);
                bool plein = buf[size_t(y * L + x)] == 1;
                // The rows of the apexes are drawn even when the triangle is thinner than a pixel.
                if (m > 1.0 && y >= 1 && !plein) ++manque;
                if (m < -1.5 && plein) ++trop;
            }
        EXPECT_EQ(manque, 0) << t << ": " << a.x << "," << a.y << " " << b.x << "," << b.y << " " << d.x << "," << d.y;
        EXPECT_EQ(trop, 0) << t << ": " << a.x << "," << a.y << " " << b.x << "," << b.y << " " << d.x << "," << d.y;
    }
}

TEST(ScanConversion, PolylineIntoABufferLeavesOutItsLastPoint)
{
    std::vector<unsigned char> b(100, 0);
    GRX_POINT_POLY p[2] = {pt(1, 1), pt(4, 1)};
    remplit_tableau_polygone_reel(b.data(), p, 2, 5, 10, 10);
    // The segment goes from column 1 to column 4, and columns 1, 2 and 3 are filled.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b[size_t(10 + x)] == 5, x >= 1 && x <= 3) << x;
    // Random segments: max(dx, dy) pixels, each within half a pixel of the segment, none on row
    // or column 0.
    std::mt19937 g(3);
    // The ends stay off the border of the 40 by 40 buffer, so clipping cannot change the pixel
    // count.
    std::uniform_int_distribution<int> c(1, 38);
    for (int t = 0; t < 200; ++t) {
        std::vector<unsigned char> v(1600, 0);
        GRX_POINT_POLY s[2] = {pt(c(g), c(g)), pt(c(g), c(g))};
        remplit_tableau_polygone_reel(v.data(), s, 2, 1, 40, 40);
        int n = 0;
        double ex = s[1].x - s[0].x, ey = s[1].y - s[0].y, lg = std::hypot(ex, ey);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (v[size_t(y * 40 + x)]) {
                    ++n;
                    // The distance is taken to the line through both points. Two equal points give
                    // a length of 0, and the test on lg avoids the division.
                    double dist = lg ? std::fabs(ex * (y - s[0].y) - ey * (x - s[0].x)) / lg : 0;
                    EXPECT_LE(dist, 0.75) << t;
                }
        // From (5,5) to (12,8) this means 7 pixels. Two equal points must leave the buffer empty.
        EXPECT_EQ(n, std::max(std::abs(int(ex)), std::abs(int(ey)))) << t;
        // The end pixel must be empty. The second condition lets the case of two equal points
        // through, already covered by the count.
        EXPECT_EQ(v[size_t(s[1].y * 40 + s[1].x)] == 0 || (ex == 0 && ey == 0), true) << t;
    }
}

class Images : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be
        // tested here before the window is made.
        if (HasFatalFailure()) return;
        n_ = window(2, 0x10, 100, 300, W, H);
        // grx_recup_image takes no window argument; it reads from the active window.
        grx_affecte_nofen_active(n_);
        STRUCTURE_FENETRE* s = nullptr;
        grx_recup_structure_fenetre(n_, &s);
        ASSERT_TRUE(s && s->image && *s->image);
        // The id is fetched once. A test that made the layer replace the off-screen copy would
        // have to fetch it again.
        copie_ = *s->image;
    }
    std::vector<unsigned long> lit(Drawable d, int x, int y, int l, int h)
    {
        // Drawing requests are queued, so the server must have handled them before the pixels are
        // read. Reading through Xlib directly keeps the check independent of the layer's own
        // read-back.
        XSync(x11_disp, False);
        // The region must lie inside the drawable, and a window must be viewable, or the server
        // answers with an error instead of an image.
        XImage* im = XGetImage(x11_disp, d, x, y, unsigned(l), unsigned(h), AllPlanes, ZPixmap);
        std::vector<unsigned long> v;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < l; ++i) v.push_back(XGetPixel(im, i, j));
        // Frees the pixel data along with the structure.
        XDestroyImage(im);
        return v;
    }
    // Blue, green, red of the trace colours at those indices.
    static std::vector<unsigned char> bvr(const std::vector<unsigned char>& indices)
    {
        std::vector<unsigned char> v;
        for (unsigned char i : indices) {
            int rgb[3];
            grx_recup_rgb(i, rgb);
            // grx_recup_rgb gives red first and the image buffers want blue first, hence the
            // reversed order. Rows follow each other without padding: 17 pixels take 51 bytes.
            v.push_back(uint8_t(rgb[2]));
            v.push_back(uint8_t(rgb[1]));
            v.push_back(uint8_t(rgb[0]));
        }
        return v;
    }
    // Used for indices that were read back. Several indices may share a colour, so those tests
    // compare colours and not the indices themselves.
    static std::vector<unsigned long> couleurs(const std::vector<unsigned char>& indices) { return pixels(indices); }
    static std::vector<unsigned long> pixels(const std::vector<unsigned char>& indices)
    {
        std::vector<unsigned long> v;
        for (unsigned char i : indices) v.push_back(static_cast<unsigned long>(grx_recup_couleur(i)));
        return v;
    }
    int n_ = 0;
    Pixmap copie_ = 0;
};

std::vector<unsigned char> indices(int l, int h, unsigned graine)
{
    std::mt19937 g(graine);
    std::vector<unsigned char> v(size_t(l * h));
    // Values from 8 to 31. The generator's raw output is used, so a given seed yields the same
    // picture with any standard library.
    for (auto& c : v) c = uint8_t(8 + g() % 24);
    return v;
}

TEST_F(Images, PutInTheWindowAndItsCopyAndReadBackAsIndices)
{
    auto idx = indices(17, 9, 1);
    auto c = bvr(idx);
    grx_alloue_image_reel(1, n_);
    // At this depth the blue-green-red buffer is passed and the index buffer is null; the depth 8
    // tests do the reverse.
    grx_trace_image_reel_xy(1, n_, c.data(), nullptr, 17, 9, 30, 20);
    grx_desalloue_image_reel(1, n_);
    // Red and blue in place whatever the server's byte order.
    EXPECT_EQ(lit(xwindow(n_), 30, 20, 17, 9), pixels(idx));
    EXPECT_EQ(lit(copie_, 30, 20, 17, 9), pixels(idx));
    std::vector<unsigned char> lu(idx.size(), 0xEE);
    // The read-back counts y from the bottom of the window while drawing counts it from the top:
    // row 20 is asked for as 90 - 20 = 70.
    grx_recup_image(30, H - 20, 17, 9, lu.data());
    EXPECT_EQ(couleurs(lu), pixels(idx));
    // Of the indices sharing a colour, the first.
    for (size_t i = 0; i < idx.size(); ++i)
        for (int k = 0; k < lu[i]; ++k) EXPECT_NE(grx_recup_couleur(k), grx_recup_couleur(idx[i])) << i;
}

TEST_F(Images, StretchRepeatsOrSkipsSourcePixels)
{
    std::vector<unsigned char> src = {8, 9, 10, 11, 12, 13, 14, 15};
    auto c = bvr(src);
    grx_alloue_image_reel(1, n_);
    // Source size first, then the position, then the target size: 4 by 2 becomes 8 by 4, so each
    // source pixel fills a 2 by 2 block.
    grx_stretch_image(1, n_, c.data(), nullptr, 4, 2, 5, 5, 8, 4);
    std::vector<unsigned char> grand;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 8; ++i) grand.push_back(src[size_t((j / 2) * 4 + i / 2)]);
    EXPECT_EQ(lit(xwindow(n_), 5, 5, 8, 4), pixels(grand));
    EXPECT_EQ(lit(copie_, 5, 5, 8, 4), pixels(grand));

    auto big = indices(8, 4, 2);
    auto cb = bvr(big);
    grx_stretch_image(1, n_, cb.data(), nullptr, 8, 4, 40, 40, 4, 2);
    std::vector<unsigned char> petit;
    // Halving keeps the even rows and columns of the source and averages nothing.
    for (int j : {0, 2})
        for (int i : {0, 2, 4, 6}) petit.push_back(big[size_t(j * 8 + i)]);
    EXPECT_EQ(lit(xwindow(n_), 40, 40, 4, 2), pixels(petit));
}

TEST_F(Images, ReadBackClipsAtTheEdgesAndLeavesTheBufferWhenNothingIsThere)
{
    std::vector<unsigned char> fond(size_t(W * H), 20);
    // Neighbouring columns differ in the top row, so a read that is off by one column shows up.
    // The other rows are a uniform 20.
    for (int x = 0; x < W; ++x) fond[size_t(x)] = uint8_t(8 + x % 20);  // top row
    auto c = bvr(fond);
    grx_alloue_image_reel(1, n_);
    grx_trace_image_reel_xy(1, n_, c.data(), nullptr, W, H, 0, 0);
    // x negative reads from column 1.
    std::vector<unsigned char> lu(5, 0);
    // y equal to H names the top row. Five columns are still delivered, 1 to 5, although three of
    // those asked for lie left of the window.
    grx_recup_image(-3, H, 5, 1, lu.data());
    EXPECT_EQ(couleurs(lu), couleurs(std::vector<unsigned char>(fond.begin() + 1, fond.begin() + 6)));
    // Past the right edge: |x - width| - 1 columns, rows packed at that width.
    std::vector<unsigned char> bord(20, 0xEE);
    // x is 115, so |115 - 120| - 1 = 4 columns come back, 115 to 118. Two rows take 8 bytes, and
    // byte 8 must keep its filler.
    grx_recup_image(W - 5, H, 10, 2, bord.data());
    EXPECT_EQ(couleurs(std::vector<unsigned char>(bord.begin(), bord.begin() + 4)),
              couleurs(std::vector<unsigned char>(fond.begin() + W - 5, fond.begin() + W - 1)));
    EXPECT_EQ(grx_recup_couleur(bord[4]), grx_recup_couleur(20));  // second row starts after 4 bytes
    EXPECT_EQ(bord[8], 0xEE);
    // Empty regions and a hidden window leave the buffer as it was.
    struct Cas { int x, y, l, h; };
    // At x = W the width formula gives -1 and at W + 1 it gives 0. Then come a zero width, a zero
    // height, and a y that lies below the window.
    for (Cas k : {Cas{W, H, 5, 5}, Cas{W + 1, H, 5, 5}, Cas{0, H, 0, 3}, Cas{0, H, 4, 0}, Cas{0, -H, 4, 4}}) {
        std::vector<unsigned char> v(64, 0xEE);
        grx_recup_image(k.x, k.y, k.l, k.h, v.data());
        EXPECT_EQ(v, std::vector<unsigned char>(64, 0xEE)) << k.x << " " << k.y << " " << k.l << " " << k.h;
    }
    grx_cache_fenetre(n_);
    // The window must really be unmapped on the server before the read is tried.
    XSync(x11_disp, False);
    std::vector<unsigned char> v(64, 0xEE);
    grx_recup_image(0, H, 8, 8, v.data());
    EXPECT_EQ(v, std::vector<unsigned char>(64, 0xEE));
    grx_affecte_nofen_active(77);
    grx_recup_image(0, H, 8, 8, v.data());
    EXPECT_EQ(v, std::vector<unsigned char>(64, 0xEE));
}

TEST_F(Images, TrianglesAndPolylinesInTheWindowMatchTheBufferFills)
{
    std::mt19937 g(11);
    std::uniform_int_distribution<int> cx(-10, W + 10), cy(-10, H + 10);
    for (int t = 0; t < 12; ++t) {
        grx_efface_zone_graphique(n_);
        GRX_POINT_POLY a = pt(cx(g), cy(g)), b = pt(cx(g), cy(g)), d = pt(cx(g), cy(g));
        GRX_RECTANGLE r{};  // leaves win_bidon on the window
        r.nofen = n_;
        // The rectangle has no extent and the background colour, so it leaves no trace. It is
        // needed because remplit_tableau_triangles has no window argument and draws where the last
        // output went.
        r.attrib = GRX_ATTRIBUTS_TRACER{grx_recup_couleur_fond(), grx_recup_couleur_fond(), 0, 0, 0, 0};
        grx_trace_rectangle(r);
        remplit_tableau_triangles(a, b, d, 12);
        std::vector<unsigned char> buf(size_t(W * H), 0);
        // The same corners go into a buffer of the window's size, so both results can be compared
        // pixel by pixel.
        remplit_tableau_triangles_reel(buf.data(), a, b, d, 1, H, W);
        auto v = lit(xwindow(n_), 0, 0, W, H);
        unsigned long plein = static_cast<unsigned long>(grx_recup_couleur(12));
        // The same rows; where the edges cross near an apex the window draws the reversed span
        // and the buffer fills nothing.
        int diff = 0;
        for (int y = 0; y < H; ++y) {
            int ecarts = 0, dans_buffer = 0;
            for (int x = 1; x < W; ++x) {
                bool fen = v[size_t(y * W + x)] == plein, tab = buf[size_t(y * W + x)] == 1;
                dans_buffer += tab;
                ecarts += fen != tab;
                diff += tab && !fen;
            }
            // A row may differ only where the buffer holds nothing at all, so a span that is
            // merely longer or shorter by a pixel fails.
            if (ecarts) {
                EXPECT_EQ(dans_buffer, 0) << t << " row " << y;
            }
        }
        EXPECT_EQ(diff, 0) << t;
    }
    grx_efface_zone_graphique(n_);
    GRX_POINT_POLY p[3] = {pt(10, 10), pt(30, 10), pt(30, 40)};
    GRX_RECTANGLE r{};
    r.nofen = n_;
    r.attrib = GRX_ATTRIBUTS_TRACER{grx_recup_couleur_fond(), grx_recup_couleur_fond(), 0, 0, 0, 0};
    grx_trace_rectangle(r);
    EXPECT_EQ(remplit_tableau_polygone(p, 3, 9), 0);
    auto v = lit(xwindow(n_), 0, 0, W, H);
    unsigned long c9 = static_cast<unsigned long>(grx_recup_couleur(9));
    // In the window the last point, (30,40), is drawn too, unlike in the buffer version.
    for (int x = 10; x <= 30; ++x) EXPECT_EQ(v[size_t(10 * W + x)], c9) << x;
    for (int y = 10; y <= 40; ++y) EXPECT_EQ(v[size_t(y * W + 30)], c9) << y;
    // A point in the angle between the two segments stays empty: the line is traced, not filled.
    EXPECT_NE(v[size_t(20 * W + 20)], c9);
}

// The same window and copy on an 8-bit server, where a pixel value fits in one byte and images are
// passed as indices.
class Images8 : public Images {
protected:
    int depth() const override { return 8; }
};

TEST_F(Images8, IndexImagesAreConvertedInPlaceAndReadBackAsServerPixels)
{
    auto idx = indices(13, 7, 4);
    // Drawing overwrites the buffer it is given with server pixel values, so idx is kept apart as
    // the reference.
    auto buf = idx;
    grx_alloue_image_reel(1, n_);
    grx_trace_image_reel_xy(1, n_, nullptr, buf.data(), 13, 7, 3, 4);
    std::vector<unsigned char> sys;
    for (unsigned char i : idx) sys.push_back(uint8_t(grx_recup_couleur(i)));
    EXPECT_EQ(buf, sys);
    auto v = lit(xwindow(n_), 3, 4, 13, 7);
    EXPECT_EQ(v, pixels(idx));
    EXPECT_EQ(lit(copie_, 3, 4, 13, 7), pixels(idx));
    std::vector<unsigned char> lu(idx.size(), 0);
    grx_recup_image(3, H - 4, 13, 7, lu.data());
    EXPECT_EQ(lu, sys);
    // The conversion back also works in place. Getting idx again exactly requires a distinct
    // server pixel for each index used.
    grx_image_system_to_zor(13, 7, lu.data());
    EXPECT_EQ(lu, idx);
    // Scaled at depth 8: each source pixel a 2 x 2 block.
    std::vector<unsigned char> src = {8, 9, 10, 11};
    // A copy, since the call may rewrite its source and src is still needed to work out the
    // expected picture.
    std::vector<unsigned char> s = src;
    grx_stretch_image(1, n_, nullptr, s.data(), 2, 2, 50, 50, 4, 4);
    std::vector<unsigned char> grand;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) grand.push_back(src[size_t((j / 2) * 2 + i / 2)]);
    EXPECT_EQ(lit(xwindow(n_), 50, 50, 4, 4), pixels(grand));
}

}  // namespace
