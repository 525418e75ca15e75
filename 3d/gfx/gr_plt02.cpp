// Raster images on the plot: HP RTL rows of 24-bit colour, or PCL one-bit planes made by
// ordered dithering, written into the plot session as a block between HP-GL/2 commands.
#include "gr_plt.h"
#include "gx_int.h"

#include "bd_loc.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Sends a bitmap to the plotter as one raster block inside the HP-GL/2 stream. plt_stretch_image
// picks the encoder from the raster language; the encoder moves the pen to the anchor corner while
// still in HP-GL/2, then opens the block, describes the picture, sends its rows and returns to
// HP-GL/2. The RTL path sends corrected 24-bit pixels and leaves the scaling to the device. The
// PCL path clips and scales here, passing each dot through dithergb and each row through
// writeplans. Refusals are decided before the raster escapes start, so an opened block always gets
// its closing sequence.
const char ENTERRASTER[] = "\033%1A";
const char ENTERHPGL2[] = "\033%0B";
const char PUSHPALETTE[] = "\033*p0P";
const char POPPALETTE[] = "\033*p1P";
const char TRANSPARENCYOFF[] = "\033*v1N";
const char NEGATIVEMOTIONON[] = "\033&a0N";
const char SETRASTERRESOLUTION[] = "\033*t%dR";
// Holds a zero byte, so it has to be sent with its explicit size; ecrit would stop at that zero.
const unsigned char SETPICTUREDEF[] = {27, '*', 'v', '6', 'W', 0, 3, 3, 8, 8, 8};
const char INITRANGE[] = "\033*v0a0b0c0i255a255b255c1I";
const char SETRASTERCAPRTL[] = "\033*r3A";
const char SETRASTERCAPPCL[] = "\033*r1A";
const char PICTURESRC[] = "\033*r%ds%dT";
const char PICTUREDEST[] = "\033*t%dh%dV";
const char PICTUREWIDTH[] = "\033*r%dS";
const char SETNBPLANE[] = "\033*r3U";
const char COMPRESSIONMODE[] = "\033*b%dM";
const char DRAWROW[] = "\033*b%dW";
const char DRAWPLANE[] = "\033*b%dV";
const char ENDRTL[] = "\033*rC";
const char ENDPCL[] = "\033*rB";

// Each rank from 0 to 15 occurs once, so a growing tone switches on one more dot of the cell at a
// time.
const int gDither[4][4] = {{0, 14, 3, 13}, {11, 5, 8, 6}, {12, 2, 15, 1}, {7, 9, 4, 10}};

// Sends the text as it stands, which matters for ENTERRASTER and ENTERHPGL2: their percent sign
// would be taken as a conversion by the formatting overloads.
void ecrit(const char* texte) { plt_write_bin(reinterpret_cast<const unsigned char*>(texte), int(std::strlen(texte))); }

void ecrit(const char* format, int a)
{
    char t[64];
    std::snprintf(t, sizeof t, format, a);
    ecrit(t);
}

void ecrit(const char* format, int a, int b)
{
    char t[64];
    std::snprintf(t, sizeof t, format, a, b);
    ecrit(t);
}

// Power curve with 0 and 255 as fixed points. An exponent below 1 lightens the tones between: with
// 1/3, 32 becomes 128.
unsigned char corrige(unsigned char v, double exposant)
{
    return static_cast<unsigned char>(int(255.0 * std::pow(v / 255.0, exposant) + 0.5));
}

// Sheet size in plotter units; landscape when it is at least as wide as high.
void feuille(int* largeur, int* hauteur, bool* paysage)
{
    *largeur = std::abs(plot.dim[2] - plot.dim[0]);
    *hauteur = std::abs(plot.dim[3] - plot.dim[1]);
    *paysage = *largeur >= *hauteur;
}

// Pixel (r, c) of a w-wide image: blue, green, red.
const unsigned char* pixel(const unsigned char* image, int w, int r, int c)
{
    return image + 3 * (int64_t(r) * w + c);
}

}  // namespace

// Splits each value into a whole level and a remainder in steps of N, and builds the 16 by 16
// thresholds that decide whether the remainder earns one more level.
int init_dither(double N, int* quotient, int* reste, int (*matrice)[16])
{
    for (int v = 0; v < 256; ++v) {
        quotient[v] = int(v / N);
        reste[v] = v - int(N * quotient[v]);
    }
    // Full intensity must stay at its own level; a remainder left by rounding could lift it one
    // too high.
    reste[255] = 0;
    const double f = (N - 1) / 16;
    // The place inside a 4 by 4 cell sets the coarse threshold, and the cell's place in the matrix
    // adds less than one coarse step. With N = 255, entry [0][1] is 222 and entry [0][5] is 236.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l)
                    matrice[4 * k + i][4 * l + j] = int(0.5 + gDither[i][j] * f + (gDither[k][l] / 16.0) * f);
    return 0;
}

// In colour the three levels are packed as digits in base niveaux: with 2, full red and blue
// without green give 1 + 0 + 4 = 5. With niveaux 0 the result is inverted, 1 meaning a dark dot,
// since it then stands for ink and not light.
int dithergb(int x, int y, int r, int g, int b, int niveaux, int* quotient, int* reste, int (*matrice)[16])
{
    const int t = matrice[x & 15][y & 15];
    auto niveau = [&](int v) { return quotient[v] + (reste[v] > t ? 1 : 0); };
    if (niveaux)
        return niveau(r) + niveau(g) * niveaux + niveau(b) * niveaux * niveaux;
    const int l = (30 * r + 59 * g + 11 * b) / 100;
    return niveau(l) == 0 ? 1 : 0;
}

// Sends one raster row of dot codes. The first two planes use the plane command and the last one
// the row command, which also advances to the next row, so the order cannot change.
int writeplans(int niveaux, unsigned char* pixels, int nombre, int noctets)
{
    unsigned char plan[1024];
    auto ecrit_plan = [&](int bit) {
        // The byte count already announced covers the whole row; longer rows go out in pieces of
        // the fixed buffer.
        for (int debut = 0; debut < noctets; debut += int(sizeof plan)) {
            const int n = std::min(noctets - debut, int(sizeof plan));
            std::memset(plan, 0, size_t(n));
            // Bits past the last dot stay zero: 10 dots take 2 bytes, with 6 padding bits.
            for (int k = debut * 8; k < nombre && k < (debut + n) * 8; ++k)
                if (pixels[k] & bit)
                    plan[k / 8 - debut] |= static_cast<unsigned char>(0x80 >> (k % 8));
            plt_write_bin(plan, n);
        }
    };
    if (niveaux) {
        ecrit(DRAWPLANE, noctets);
        ecrit_plan(1);
        ecrit(DRAWPLANE, noctets);
        ecrit_plan(2);
        ecrit(DRAWROW, noctets);
        ecrit_plan(4);
    } else {
        ecrit(DRAWROW, noctets);
        ecrit_plan(1);
    }
    return 0;
}

// Needs a palette, otherwise nothing is drawn. Without rotation a raster row is an image column
// read from the last row up, so source and destination sizes are sent swapped.
int rtl_stretch_image(unsigned char* image, unsigned char*, int w, int h, int x, int y, int dw, int dh)
{
    if (!getplotpalette() || !image || w <= 0 || h <= 0)
        return 0;
    int W, H;
    bool paysage;
    feuille(&W, &H, &paysage);
    const bool tourne = plt_rotation != 0;
    tourne ? plt_move(W - y - dh, H - x - dw) : plt_move(x, H - dh - y);
    ecrit(ENTERRASTER);
    ecrit(PUSHPALETTE);
    ecrit(TRANSPARENCYOFF);
    ecrit(NEGATIVEMOTIONON);
    tourne ? ecrit(PICTURESRC, w, h) : ecrit(PICTURESRC, h, w);
    // From plotter units, 1016 to the inch, to decipoints, 720 to the inch.
    const double k = 720.0 / 1016.0;
    const int kdw = int(dw * k + 0.5), kdh = int(dh * k + 0.5);
    tourne ? ecrit(PICTUREDEST, kdw, kdh) : ecrit(PICTUREDEST, kdh, kdw);
    ecrit(SETRASTERRESOLUTION, getplotrastresolution());
    plt_write_bin(SETPICTUREDEF, int(sizeof SETPICTUREDEF));
    ecrit(INITRANGE);
    ecrit(SETRASTERCAPRTL);
    ecrit(COMPRESSIONMODE, 0);
    // Swaps blue, green, red into red, green, blue; three bytes per call must add up to the count
    // given in DRAWROW.
    auto point = [&](int r, int c) {
        const unsigned char* p = pixel(image, w, r, c);
        const unsigned char rvb[3] = {corrige(p[2], 1 / 3.0), corrige(p[1], 1 / 3.0), corrige(p[0], 1 / 3.0)};
        plt_write_bin(rvb, 3);
    };
    if (!tourne) {
        for (int c = 0; c < w; ++c) {
            ecrit(DRAWROW, 3 * h);
            for (int r = h - 1; r >= 0; --r)
                point(r, c);
        }
    } else {
        for (int r = h - 1; r >= 0; --r) {
            ecrit(DRAWROW, 3 * w);
            for (int c = w - 1; c >= 0; --c)
                point(r, c);
        }
    }
    ecrit(ENDRTL);
    ecrit(POPPALETTE);
    ecrit(ENTERHPGL2);
    return 0;
}

int pcl_stretch_image(unsigned char* image, unsigned char*, int w, int h, int x, int y, int dw, int dh)
{
    if (!image || w <= 0 || h <= 0)
        return 0;
    int W, H;
    bool paysage;
    feuille(&W, &H, &paysage);
    const bool tourne = plt_rotation != 0;
    const int resolution = getplotrastresolution();
    const double k = resolution / 1016.0;
    // Full size in dots before clipping. The ranges r0 to r1 and c0 to c1 below keep the part on
    // the sheet, and X, Y are pulled back to its edge.
    const int R = int(dh * k), C = int(dw * k);
    // An image too small to give one raster dot has nothing to write.
    if (R <= 0 || C <= 0)
        return 0;
    int r0 = 0, c0 = 0, r1 = R, c1 = C;
    int X, Y;
    if (!tourne) {
        X = x + (paysage ? dw : 0);
        Y = H - y;
        if (Y < 0) return 0;
        // At resolution 254, k is 0.25: with Y = 200 and dh = 400, only the first 50 of 100 rows
        // fit.
        if (Y - dh < 0) r1 = int(Y * k);
        if (Y > H) { r0 = int((Y - H) * k); Y = H; }
        if (!paysage) {
            if (X > W) return 0;
            if (X + dw > W) c1 = int((W - X) * k);
            if (X < 0) { c0 = int(-X * k); X = 0; }
        } else {
            if (X < 0) return 0;
            if (X - dw < 0) c0 = int((dw - X) * k);
            if (X > W) { c1 = int((dw - (X - W)) * k); X = W; }
        }
    } else {
        X = (W - y) - (paysage ? 0 : dh);
        Y = H - x;
        if (Y < 0) return 0;
        if (Y - dw < 0) c1 = int(Y * k);
        if (Y > H) { c0 = int((Y - H) * k); Y = H; }
        if (!paysage) {
            if (X > W) return 0;
            if (X + dh > W) r0 = int((X + dh - W) * k);
            if (X < 0) { r1 = int((dh + X) * k); X = 0; }
        } else {
            if (X < 0) return 0;
            if (X - dh < 0) r1 = int(X * k);
            if (X > W) { r0 = int((X - W) * k); X = W; }
        }
    }
    if (r1 <= r0 || c1 <= c0)
        return 0;
    // True when raster rows run along image rows; otherwise each raster row is an image column,
    // and n counts rows.
    const bool lignes = tourne == paysage;
    const int n = lignes ? c1 - c0 : r1 - r0;
    // Allocated before any escape is sent, so a failure leaves the plot session untouched.
    auto* tampon = static_cast<unsigned char*>(mallocC(unsigned(n)));
    if (!tampon)
        return 0;
    const int niveaux = getplotnbpen() >= 3 ? 2 : 0;
    int quotient[256], reste[256], matrice[16][16];
    // With 255 the thresholds run from 0 to 253: value 0 never passes, 254 always does, and 255 is
    // a whole level.
    init_dither(255, quotient, reste, matrice);
    plt_move(X, Y);
    ecrit(ENTERRASTER);
    ecrit(PUSHPALETTE);
    if (niveaux)
        ecrit(SETNBPLANE);
    ecrit(SETRASTERRESOLUTION, resolution);
    ecrit(PICTUREWIDTH, n);
    ecrit(SETRASTERCAPPCL);
    ecrit(COMPRESSIONMODE, 0);
    const int noctets = (n + 7) / 8;
    unsigned char gamma[256];
    for (int v = 0; v < 256; ++v)
        gamma[v] = corrige(static_cast<unsigned char>(v), 1 / 2.5);
    auto point = [&](int dx, int dy, int r, int c) {
        // Nearest source pixel, from the unclipped size so that clipping does not change the
        // scale. The product is taken in 64 bits; h = 100, R = 300, r = 299 gives row 99.
        const unsigned char* p = pixel(image, w, int(int64_t(h) * r / R), int(int64_t(w) * c / C));
        return static_cast<unsigned char>(
            dithergb(dx, dy, gamma[p[2]], gamma[p[1]], gamma[p[0]], niveaux, quotient, reste, matrice));
    };
    if (lignes) {
        for (int r = r0; r < r1; ++r) {
            for (int c = c0; c < c1; ++c)
                tampon[c - c0] = point(r, c, r, c);
            writeplans(niveaux, tampon, n, noctets);
        }
    } else if (!paysage) {
        for (int c = c0; c < c1; ++c) {
            for (int r = r1 - 1; r >= r0; --r)
                tampon[r1 - 1 - r] = point(c, r, r, c);
            writeplans(niveaux, tampon, n, noctets);
        }
    } else {
        for (int c = c1 - 1; c >= c0; --c) {
            for (int r = r0; r < r1; ++r)
                tampon[r - r0] = point(c, r, r, c);
            writeplans(niveaux, tampon, n, noctets);
        }
    }
    ecrit(ENDPCL);
    ecrit(POPPALETTE);
    ecrit(ENTERHPGL2);
    freeC(tampon, unsigned(n));
    return 0;
}

void plt_stretch_image(unsigned char* image, unsigned char* second, int w, int h, int x, int y, int dw, int dh)
{
    // Any other language value writes nothing.
    switch (getplotrastlanguage()) {
    case 1: rtl_stretch_image(image, second, w, h, x, y, dw, dh); break;
    case 2: pcl_stretch_image(image, second, w, h, x, y, dw, dh); break;
    }
}
