// Images put into windows and buttons (with their off-screen copies), scaled, read back into
// palette indices; polylines and triangles rasterised into a drawable or a pixel buffer.
#include "x11_xt.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The target of the next output, set together by choisit_cible and read by cible_complete and
// pose. pix_back points at the pixmap field inside the window or button structure, so the copy is
// looked up at the moment of drawing.
Drawable win_reel = 0;
unsigned long* pix_back = nullptr;

// Row capacity of a Table. Rows from 1500 on are neither recorded nor filled, whatever the height
// of the surface.
const int LIGNES_TABLE = 1500;

// Chooses the target of an image output; false when the window or button has no widget.
bool choisit_cible(int type, int numero)
{
    // Type 1 is a window, any other value a button. Both branches return before assigning anything
    // when there is no widget, so the previous target then stays in place and a caller that draws
    // has to stop on false.
    if (type == 1) {
        Widget w = grx_recup_objet_fen(numero);
        if (!w) return false;
        STRUCTURE_FENETRE* s = nullptr;
        grx_recup_structure_fenetre(numero, &s);
        win_reel = XtWindow(w);
        pix_back = s ? s->image : nullptr;
    } else {
        Widget w = grx_recup_objet_bout(numero);
        if (!w) return false;
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(numero, &s);
        win_reel = XtWindow(w);
        pix_back = s ? &s->image : nullptr;
    }
    return true;
}

// The tests run from left to right because the pointer must be known before it is followed.
// XmUNSPECIFIED_PIXMAP is not zero, so it needs its own comparison.
bool cible_complete() { return win_reel && pix_back && *pix_back && *pix_back != XmUNSPECIFIED_PIXMAP; }

// Deep-screen pixel value of a blue, green, red triplet.
uint32_t valeur_pixel(const unsigned char* bvr)
{
    // With shifts of 16, 8 and 0 for red, green and blue, the bytes 0x10, 0x20, 0x30 give
    // 0x302010.
    return (uint32_t(bvr[2]) << dec_red) | (uint32_t(bvr[1]) << dec_green) | (uint32_t(bvr[0]) << dec_blue);
}

// Four bytes of a pixel in the given image byte order.
void range_pixel(unsigned char* p, uint32_t v, int ordre)
{
    // The value 0x00302010 is stored as 00 30 20 10 for MSBFirst and as 10 20 30 00 otherwise.
    // Writing byte by byte keeps the result independent of the processor's own order.
    if (ordre == MSBFirst) {
        p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
    } else {
        p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
    }
}

// Reverse of range_pixel, also for pixels of three bytes. The most significant byte is taken
// first, so the least-significant-first order is read from the last byte back: 10 20 30 gives
// 0x302010.
uint32_t lit_pixel(const unsigned char* p, int octets, int ordre)
{
    uint32_t v = 0;
    if (ordre == MSBFirst)
        for (int k = 0; k < octets; ++k) v = (v << 8) | p[k];
    else
        for (int k = octets - 1; k >= 0; --k) v = (v << 8) | p[k];
    return v;
}

// Puts the image into the window and its off-screen copy, flushes, and frees the structure
// (not the pixels).
void pose(XImage* im, int x, int y, unsigned l, unsigned h)
{
    // Needs a target that passed cible_complete, since *pix_back is followed without a test here.
    XPutImage(x11_disp, win_reel, g_c, im, 0, 0, x, y, l, h);
    XPutImage(x11_disp, *pix_back, g_c, im, 0, 0, x, y, l, h);
    XFlush(x11_disp);
    // XDestroyImage also frees the data it finds in the structure. The pixels belong to the
    // caller, so they are detached first; the caller must not use its XImage pointer afterwards.
    im->data = nullptr;
    XDestroyImage(im);
}

// Decision table: P0 gets the largest y, P2 the smallest.
void ordonne(GRX_POINT_POLY& a, GRX_POINT_POLY& b, GRX_POINT_POLY& c)
{
    // Copies come first because the references are overwritten below. With y values 5, 9, 7 the
    // second branch gives 9, 7, 5.
    GRX_POINT_POLY A = a, B = b, C = c;
    if (B.y <= A.y) {
        if (A.y < C.y) { a = C; b = A; c = B; }
        else if (B.y < C.y) { a = A; b = C; c = B; }
        else { a = A; b = B; c = C; }
    } else {
        if (B.y < C.y) { a = C; b = B; c = A; }
        else if (A.y < C.y) { a = B; b = C; c = A; }
        else { a = B; b = A; c = C; }
    }
}

// Edge walk of a triangle side; `debut` sees the walk's position at the start of each step.
struct Table {
    // One x per row. Rows are not cleared between triangles, so a fill may read only rows that its
    // own walks have recorded; a later note on the same row replaces the earlier one.
    int32_t x[LIGNES_TABLE];
    int limite;
    void note(int ligne, int val)
    {
        if (ligne >= 0 && ligne < limite && ligne < LIGNES_TABLE) x[ligne] = val;
    }
};

template <class F>
void parcourt(Table& t, int xa, int ya, int xb, int yb, F debut)
{
    // Integer line walk in which the sign of d decides when the minor coordinate moves. `limite`
    // must be set before the call.
    int dx = std::abs(xb - xa), sx = xb < xa ? -1 : 1;
    int dy = std::abs(yb - ya), sy = yb < ya ? -1 : 1;
    int x = xa, y = ya;
    // On a shallow side a row is recorded only when it is entered, so it keeps its first x in
    // walking order. From (0,0) to (4,2), rows 0, 1 and 2 receive 0, 1 and 3.
    if (dx > dy) {
        int d = 2 * dy - dx;
        t.note(y, x);
        // The bound includes the end point, and that last step can still enter one more row: with
        // dx 4 and dy 3 it records row 4. The triangle fills tolerate this because they stay
        // between p2.y and p0.y and walk the second short side after the first.
        for (int k = 0; k <= dx; ++k) {
            debut(x, y);
            if (d > 0) {
                y += sy;
                t.note(y, x);
                d += 2 * (dy - dx);
            } else {
                d += 2 * dy;
            }
            x += sx;
        }
    } else {
        // On a steep or diagonal side y moves at each step, so each row is recorded once, end
        // point included. A side reduced to a point records its single row.
        int d = 2 * dx - dy;
        for (int k = 0; k <= dy; ++k) {
            debut(x, y);
            t.note(y, x);
            if (d > 0) {
                x += sx;
                d += 2 * (dx - dy);
            } else {
                d += 2 * dx;
            }
            y += sy;
        }
    }
}

void parcourt(Table& t, int xa, int ya, int xb, int yb)
{
    parcourt(t, xa, ya, xb, yb, [](int, int) {});
}

GRX_ATTRIBUTS_TRACER attributs_trace(int couleur)
{
    return GRX_ATTRIBUTS_TRACER{grx_recup_couleur_fond(), couleur, 0, 0, 0, 0};
}

}  // namespace

int grx_alloue_image_reel(int type, int numero)
{
    // Only selects the target and resets the graphics context; no memory is taken here, and 0 is
    // returned even when no widget was found.
    choisit_cible(type, numero);
    grx_reinit_gc();
    return 0;
}

int grx_desalloue_image_reel(int, int) { return 0; }

void grx_trace_image_dans_widget(int type, int numero, unsigned char* pixels, int largeur, int hauteur, int x,
                                 int y)
{
    // The target is chosen last, so rejected arguments leave the shared target unchanged.
    if (!x11_disp || !g_c || !pixels || largeur <= 0 || hauteur <= 0 || !choisit_cible(type, numero)) return;
    if (!cible_complete()) return;
    unsigned l = unsigned(largeur), h = unsigned(hauteur);
    if (grx_recup_profondeur_ecran() == 8) {
        // The image is built directly over the caller's array, which is why the conversion is run
        // on that array first.
        grx_image_zor_to_system(largeur, hauteur, pixels);
        XImage* im = XCreateImage(x11_disp, x11_vis, 8, ZPixmap, 0, reinterpret_cast<char*>(pixels), l, h, 8, largeur);
        if (im) pose(im, x, y, l, h);
        return;
    }
    // Four bytes for each pixel, matching the line length given to XCreateImage, while the source
    // is packed at three.
    unsigned taille = l * h * 4u;
    char* buf = grx_malloc(taille);
    if (!buf) return;
    XImage* im = XCreateImage(x11_disp, x11_vis, unsigned(DefaultDepth(x11_disp, DefaultScreen(x11_disp))), ZPixmap,
                              0, buf, l, h, 8, 4 * largeur);
    if (im && im->bits_per_pixel == 32) {
        auto* dst = reinterpret_cast<unsigned char*>(buf);
        for (unsigned i = 0; i < l * h; ++i) range_pixel(dst + 4 * i, valeur_pixel(pixels + 3 * i), im->byte_order);
        pose(im, x, y, l, h);
    } else if (im) {
        // Other pixel sizes draw nothing. The buffer is detached so that grx_free below releases
        // it, with its size, on each path.
        im->data = nullptr;
        XDestroyImage(im);
    }
    grx_free(buf, taille);
}

void grx_trace_image_reel_xy(int type, int numero, unsigned char* pixels24, unsigned char* pixels8, int largeur,
                             int hauteur, int x, int y)
{
    grx_trace_image_dans_widget(type, numero, grx_recup_profondeur_ecran() == 8 ? pixels8 : pixels24, largeur,
                                hauteur, x, y);
}

void grx_stretch_image(int type, int numero, unsigned char* pixels24, unsigned char* pixels8, int largeur,
                       int hauteur, int x, int y, int largeur_cible, int hauteur_cible)
{
    if (largeur_cible == largeur && hauteur_cible == hauteur) {
        grx_trace_image_reel_xy(type, numero, pixels24, pixels8, largeur, hauteur, x, y);
        return;
    }
    if (!x11_disp || !g_c || largeur <= 0 || hauteur <= 0 || largeur_cible <= 0 || hauteur_cible <= 0 ||
        !choisit_cible(type, numero) || !cible_complete())
        return;
    unsigned lc = unsigned(largeur_cible), hc = unsigned(hauteur_cible);
    // Nearest source line by truncation: 4 lines stretched to 6 use 0, 0, 1, 2, 2, 3. The index
    // stays below hauteur because j stays below hauteur_cible; the product is computed in int and
    // must fit it.
    auto source_ligne = [&](int j) { return int32_t(hauteur * j) / hauteur_cible; };
    auto source_colonne = [&](int i) { return int32_t(largeur * i) / largeur_cible; };
    if (grx_recup_profondeur_ecran() == 8) {
        if (!pixels8) return;
        grx_image_zor_to_system(largeur, hauteur, pixels8);
        unsigned taille = lc * hc;
        char* cible = grx_malloc(taille);
        if (!cible) return;
        XImage* im = XCreateImage(x11_disp, x11_vis, 8, ZPixmap, 0, cible, lc, hc, 8, largeur_cible);
        if (im) {
            for (int j = 0; j < hauteur_cible; ++j) {
                const unsigned char* src = pixels8 + source_ligne(j) * largeur;
                for (int i = 0; i < largeur_cible; ++i) cible[j * largeur_cible + i] = char(src[source_colonne(i)]);
            }
            pose(im, x, y, lc, hc);
        }
        grx_free(cible, taille);
        return;
    }
    if (!pixels24) return;
    // The whole source is converted once into `conv`, then pixels are copied from it, so enlarging
    // does not convert a repeated pixel again.
    unsigned taille_cible = lc * 4u * hc, taille_conv = unsigned(largeur) * unsigned(hauteur) * 4u;
    char* cible = grx_malloc(taille_cible);
    // Each step depends on the one before, so a failure leaves the later pointers null and falls
    // through to the releases at the end.
    char* conv = cible ? grx_malloc(taille_conv) : nullptr;
    XImage* im = conv ? XCreateImage(x11_disp, x11_vis, unsigned(DefaultDepth(x11_disp, DefaultScreen(x11_disp))),
                                     ZPixmap, 0, cible, lc, hc, 8, 4 * largeur_cible)
                      : nullptr;
    if (im && im->bits_per_pixel == 32) {
        auto* c = reinterpret_cast<unsigned char*>(conv);
        for (int k = 0; k < largeur * hauteur; ++k) range_pixel(c + 4 * k, valeur_pixel(pixels24 + 3 * k), im->byte_order);
        for (int j = 0; j < hauteur_cible; ++j) {
            int sj = source_ligne(j);
            for (int i = 0; i < largeur_cible; ++i)
                memcpy(cible + 4 * (j * largeur_cible + i), c + 4 * (sj * largeur + source_colonne(i)), 4);
        }
        pose(im, x, y, lc, hc);
    } else if (im) {
        im->data = nullptr;
        XDestroyImage(im);
    }
    if (conv) grx_free(conv, taille_conv);
    if (cible) grx_free(cible, taille_cible);
}

// A region that the window's edges leave empty, or a window that is not viewable, leaves the
// buffer as it was.
void grx_recup_image(int x, int y, int largeur, int hauteur, unsigned char* buffer)
{
    Widget w = grx_recup_objet_fen(grx_recup_nofen_active());
    if (!w || !XtWindow(w) || !buffer || !g_c) return;
    XWindowAttributes at;
    // XGetImage on a window that is not viewable is an X protocol error, as is a rectangle that
    // leaves the window; hence this test and the clipping below.
    if (!XGetWindowAttributes(x11_disp, XtWindow(w), &at) || at.map_state != IsViewable) return;
    int lf = at.width, hf = at.height;
    // y counts from the bottom of the window: with a height of 600, y = 500 starts at X row 100
    // and reads downwards.
    int haut = hf - y;
    // A region that crosses the right edge also loses the last column: width 800, x 700 and
    // largeur 200 leave 99.
    if (lf < x + largeur) largeur = std::abs(x - lf) - 1;
    if (hf < haut + hauteur) hauteur = std::abs(haut - hf) - 1;
    if (x < 0) x = 1;
    if (haut < 0) haut = 1;
    // Applied after x and haut were moved inside, since moving them shortens the room left.
    largeur = std::min(largeur, lf - x);
    hauteur = std::min(hauteur, hf - haut);
    if (largeur <= 0 || hauteur <= 0) return;
    XSetFunction(x11_disp, g_c, GXcopy);
    bool huit = grx_recup_profondeur_ecran() == 8;
    XImage* im = XGetImage(x11_disp, XtWindow(w), x, haut, unsigned(largeur), unsigned(hauteur),
                           huit ? 0xffffUL : 0xffffffUL, ZPixmap);
    if (!im) return;
    if (huit) {
        // Rows are packed at the clipped width, not the requested one. They are copied singly
        // because bytes_per_line may include padding.
        for (int j = 0; j < hauteur; ++j)
            memcpy(buffer + j * largeur, im->data + j * im->bytes_per_line, size_t(largeur));
    } else {
        int octets = im->bits_per_pixel == 32 ? 4 : 3;
        for (int j = 0; j < hauteur; ++j) {
            const auto* ligne = reinterpret_cast<const unsigned char*>(im->data + j * im->bytes_per_line);
            for (int i = 0; i < largeur; ++i) {
                uint32_t v = lit_pixel(ligne + octets * i, octets, im->byte_order);
                int rvb[3] = {int((v >> dec_red) & 255), int((v >> dec_green) & 255), int((v >> dec_blue) & 255)};
                int index = 0;
                grx_recup_index_image(rvb, &index);
                buffer[j * largeur + i] = static_cast<unsigned char>(index & 255);
            }
        }
    }
    XDestroyImage(im);
}

int remplit_tableau_polygone(GRX_POINT_POLY* points, int nb, unsigned char couleur)
{
    if (!x11_disp || !g_c) return 0;
    grx_affecte_gc(attributs_trace(couleur));
    Drawable d = grx_recup_win_bidon();
    if (!d) return 0;
    // Draws nb - 1 segments, and the last point is not joined to the first: a closed outline needs
    // its first point repeated. Odd segments are drawn from their end back to their start.
    for (int i = 0; i + 1 < nb; ++i) {
        const GRX_POINT_POLY& a = points[i % 2 ? i + 1 : i];
        const GRX_POINT_POLY& b = points[i % 2 ? i : i + 1];
        XDrawLine(x11_disp, d, g_c, a.x, a.y, b.x, b.y);
    }
    return 0;
}

int remplit_tableau_triangles(GRX_POINT_POLY p0, GRX_POINT_POLY p1, GRX_POINT_POLY p2, unsigned char couleur)
{
    if (!x11_disp || !g_c) return 0;
    grx_affecte_gc(attributs_trace(couleur));
    Widget w = grx_recup_objet_fen(grx_recup_nofen_active());
    Drawable d = grx_recup_win_bidon();
    if (!w || !d) return 0;
    Dimension dh = 0;
    XtVaGetValues(w, XtNheight, &dh, nullptr);
    int hf = dh;
    ordonne(p0, p1, p2);
    // Static, so the tables stay off the stack, but two calls must not overlap.
    static Table court, longue;
    court.limite = longue.limite = hf;
    // The two short sides share one table and the long side has the other, so both cover the rows
    // from p2.y to p0.y. For (0,4), (4,2), (0,0) the first side leaves 3 in row 2, the second
    // replaces it with 4, and `longue` holds 0.
    parcourt(court, p0.x, p0.y, p1.x, p1.y);
    parcourt(court, p1.x, p1.y, p2.x, p2.y);
    parcourt(longue, p0.x, p0.y, p2.x, p2.y);
    if (p2.y >= hf || p0.y < 1) return 0;
    int fin = std::min({int(p0.y), hf - 1, LIGNES_TABLE - 1});
    // XDrawLine accepts its ends in either order, so the sides need not be sorted from left to
    // right.
    for (int y = std::max(int(p2.y), 0); y <= fin; ++y) XDrawLine(x11_disp, d, g_c, court.x[y], y, longue.x[y], y);
    return 0;
}

int remplit_tableau_triangles_reel(unsigned char* buffer, GRX_POINT_POLY p0, GRX_POINT_POLY p1, GRX_POINT_POLY p2,
                                   unsigned char couleur, int lignes, int longueur_ligne)
{
    if (!buffer) return 0;
    ordonne(p0, p1, p2);
    static Table court, longue;
    court.limite = longue.limite = lignes;
    parcourt(court, p0.x, p0.y, p1.x, p1.y);
    parcourt(court, p1.x, p1.y, p2.x, p2.y);
    bool court_a_gauche = false;
    // The loop below only runs rightwards, so it must know which table is on the left. The long
    // side is compared with p1 on p1's row; if that row is visited several times, the last x
    // decides.
    parcourt(longue, p0.x, p0.y, p2.x, p2.y, [&](int x, int y) {
        if (y == p1.y) court_a_gauche = p1.x < x;
    });
    if (p2.y >= lignes || p0.y < 1) return 0;
    int fin = std::min({int(p0.y), lignes - 1, LIGNES_TABLE - 1});
    for (int y = std::max(int(p2.y), 0); y <= fin; ++y) {
        int debut = court_a_gauche ? court.x[y] : longue.x[y];
        int bout = court_a_gauche ? longue.x[y] : court.x[y];
        unsigned char* ligne = buffer + ptrdiff_t(y) * longueur_ligne;
        // Column 0 is never written, and the right end is cut at the line length.
        for (int x = std::max(debut, 1); x <= bout && x < longueur_ligne; ++x) ligne[x] = couleur;
    }
    return 0;
}

int remplit_tableau_polygone_reel(unsigned char* buffer, GRX_POINT_POLY* points, int nb, unsigned char couleur,
                                  int lignes, int longueur_ligne)
{
    if (!buffer || !points) return 0;
    auto plot = [&](int x, int y) {
        // Row 0 and column 0 are left out, as is whatever falls outside the buffer.
        if (x > 0 && x < longueur_ligne && y > 0 && y < lignes) buffer[ptrdiff_t(y) * longueur_ligne + x] = couleur;
    };
    for (int i = 0; i + 1 < nb; ++i) {
        int px = points[i].x, py = points[i].y, qx = points[i + 1].x, qy = points[i + 1].y;
        int dx = std::abs(qx - px), sx = qx < px ? -1 : 1;
        int dy = std::abs(qy - py), sy = qy < py ? -1 : 1;
        int x = px, y = py;
        if (dy < dx) {
            int d = 2 * dy - dx;
            // The end point is left to the next segment, so the last point of the polyline is not
            // plotted. From (1,1) to (4,2) this writes (1,1), (2,1) and (3,2); two equal points
            // write nothing.
            for (int k = 0; k < dx; ++k) {
                plot(x, y);
                if (d > 0) { y += sy; d += 2 * (dy - dx); }
                else d += 2 * dy;
                x += sx;
            }
        } else {
            int d = 2 * dx - dy;
            for (int k = 0; k < dy; ++k) {
                plot(x, y);
                if (d > 0) { x += sx; d += 2 * (dx - dy); }
                else d += 2 * dx;
                y += sy;
            }
        }
    }
    return 0;
}
