// Search boxes of the elements, their pixel rectangles per window and the pick pre-selection.
#include "ba_dra.h"
#include "ba_drai.h"

#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_fil.h"
#include "ba_sta.h"
#include "bdd.h"
#include "zvgfx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int NB_FEN = 18;

int nbdou_alt(int alt) { return alt == 0 ? 24 : alt == 1 ? 9 : alt == 2 ? 8 : 10; }
int alt_nbdou(int nbdou) { return nbdou == 24 ? 0 : nbdou == 9 ? 1 : nbdou == 8 ? 2 : 3; }

unsigned taille_doubles(int nb, int alt) { return unsigned(nb) * unsigned(nbdou_alt(alt)) * 8u; }
unsigned taille_bloc(int nb, int alt)
{
    return taille_doubles(nb, alt) + unsigned(sizeof(enr_fic_rec)) + 8u * unsigned(nb) + NB_FEN;
}

int fait_boite_element(int ind, enr_fic_dra* s);

// The boxes a refresh left due are made here, as the refresh would have made them.
enr_fic_rec* rec_de(int ind)
{
    enr_fic_dra* s = slot_dra(ind);
    if (s && s->boite)
        fait_boite_element(ind, s);
    return s ? s->rec : nullptr;
}

// The rectangle that contains no pixel of window fen.
void rectangle_vide(int fen, uint16_t* r)
{
    r[0] = uint16_t(get_xfen_d(fen));
    r[1] = uint16_t(get_yfen_h(fen));
    r[2] = uint16_t(get_xfen_g(fen));
    r[3] = uint16_t(get_yfen_b(fen));
}

// Every box's pixel array taken to n windows; false with nothing changed when memory is short.
bool agrandit_pixels(enr_fic_rec* r, int n)
{
    uint16_t* nouveaux[512];
    if (r->nb > 512)
        return false;
    const unsigned ancien = 8u * unsigned(r->nbfen), neuf = 8u * unsigned(n);
    for (int k = 0; k < r->nb; k++) {
        nouveaux[k] = static_cast<uint16_t*>(mallocC(neuf));
        if (!nouveaux[k]) {
            while (k-- > 0)
                freeC(nouveaux[k], neuf);
            return false;
        }
    }
    for (int k = 0; k < r->nb; k++) {
        if (r->cad[k])
            memcpy(nouveaux[k], r->cad[k], ancien);
        for (int w = r->nbfen; w < n; w++)
            rectangle_vide(w, nouveaux[k] + 4 * w);
        freeC(r->cad[k], ancien);
        r->cad[k] = nouveaux[k];
    }
    r->nbfen = int16_t(n);
    return true;
}

void plan_dir(const double* a, const double* b, double* u)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double l = std::hypot(dx, dy);
    if (std::fabs(dx) <= tolmC && std::fabs(dy) <= tolmC) {
        u[0] = u[1] = 0;
        return;
    }
    u[0] = dx / l;
    u[1] = dy / l;
}

// Point of the line through p with direction (c, s) at the given x (ou y when par_x is false).
void sur_ligne(double* p, double c, double s, double v, bool par_x)
{
    if (par_x) {
        const double t = (v - p[0]) / c;
        p[0] = v;
        p[1] += t * s;
    } else {
        const double t = (v - p[1]) / s;
        p[1] = v;
        p[0] += t * c;
    }
}

// Pixel of a user coordinate, kept inside [lo, hi] before it is narrowed.
uint16_t borne(double v, int lo, int hi)
{
    if (!(v >= lo))
        return uint16_t(lo);
    if (v > hi)
        return uint16_t(hi);
    return uint16_t(int(v));
}

}  // namespace

void libere_rec_dra_groupe(enr_fic_rec* r, RENDU_GROUPE* g)
{
    if (!r)
        return;
    for (int k = 0; k < r->nb; k++)
        rend_groupe_allocC(g, r->cad[k], 8u * unsigned(r->nbfen));
    char* bloc = reinterpret_cast<char*>(r) - taille_doubles(r->nb, r->alt);
    rend_groupe_allocC(g, bloc, taille_bloc(r->nb, r->alt));
}

void libere_rec_dra(enr_fic_rec* r)
{
    RENDU_GROUPE g;
    libere_rec_dra_groupe(r, &g);
    fin_groupe_allocC(&g);
}

namespace {

void vide_rec(enr_fic_dra* s)
{
    s->boite = 0;
    if (s->rec) {
        libere_rec_dra(s->rec);
        s->rec = nullptr;
    }
}

}  // namespace

void vide_rec_dra(enr_fic_dra* s) { vide_rec(s); }

int supprime_rec(int ind)
{
    change_dessin_elt(ind);
    if (enr_fic_dra* s = slot_dra(ind))
        vide_rec(s);
    return 0;
}

void boite_due_dra(enr_fic_dra* s)
{
    vide_rec(s);
    s->boite = 1;
}

int affecte_aretes(const double* pdeb, double h, double l, double z, double ang, double* pts)
{
    const double c = std::cos(ang), s = std::sin(ang);
    double* p0 = pts;
    double* p1 = pts + 3;
    double* p2 = pts + 6;
    double* p3 = pts + 9;
    p0[0] = pdeb[0];
    p0[1] = pdeb[1];
    p1[0] = p0[0] + h * c;
    p1[1] = p0[1] + h * s;
    p3[0] = p0[0] - l * s;
    p3[1] = p0[1] + l * c;
    p2[0] = p3[0] + h * c;
    p2[1] = p3[1] + h * s;
    for (int k = 0; k < 4; k++) {
        pts[3 * k + 2] = pdeb[2];
        pts[12 + 3 * k] = pts[3 * k];
        pts[12 + 3 * k + 1] = pts[3 * k + 1];
        pts[12 + 3 * k + 2] = pdeb[2] + z;
    }
    return 0;
}

int ecrit_rec_elt(int ind, int nbdou, int noc, const double* boi)
{
    enr_fic_rec* r = rec_de(ind);
    if (!r || noc < 0 || noc >= r->nb)
        return 0;
    double* d = r->elt + noc * nbdou;
    if (nbdou == 24) {
        memcpy(d, boi, 24 * sizeof(double));
        return 1;
    }
    for (int k = 0; k < 4; k++) {
        d[2 * k] = boi[3 * k];
        d[2 * k + 1] = boi[3 * k + 1];
    }
    if (nbdou == 9)
        d[8] = boi[2];
    else if (nbdou == 10) {
        d[8] = boi[2];
        d[9] = boi[14];
    }
    return 1;
}

int lit_rec_elt(int ind, int nbdou, int noc, double* boi)
{
    enr_fic_rec* r = rec_de(ind);
    if (!r || noc < 0 || noc >= r->nb)
        return 0;
    const double* d = r->elt + noc * nbdou;
    if (nbdou == 24) {
        memcpy(boi, d, 24 * sizeof(double));
        return 1;
    }
    const double zb = nbdou == 8 ? 0 : d[8], zh = nbdou == 10 ? d[9] : zb;
    for (int k = 0; k < 4; k++) {
        boi[3 * k] = boi[12 + 3 * k] = d[2 * k];
        boi[3 * k + 1] = boi[12 + 3 * k + 1] = d[2 * k + 1];
        boi[3 * k + 2] = zb;
        boi[12 + 3 * k + 2] = zh;
    }
    return 1;
}

namespace {

int nombre_boites(int t, double sweep)
{
    if (t == 6 || t == 8 || t == 18 || t == 66 || t == 9)
        return 4;
    if (t == 3 || t == 63 || t == 1013)
        return int(sweep * 2 / piC) + 1;
    if (t == 1 || t == 2 || t == 4 || t == 5 || t == 19 || (t >= 20 && t <= 28) || t == 30 || t == 31 ||
        t == 40 || t == 41 || t == 50 || t == 80 || type_courbe(t) || type_carreau(t) || type_solide(t) ||
        (t >= 200 && t <= 207) || (t >= 600 && t <= 999) || t == 1012 || t == 3001)
        return 1;
    return 0;
}

bool est_point(int t) { return t == 1 || t == 30 || t == 31 || (t >= 203 && t <= 207); }
bool est_cercle(int t) { return t == 6 || t == 8 || t == 18 || t == 66; }
bool est_arc(int t) { return t == 3 || t == 63 || t == 1013; }

}  // namespace

int det_boite_element(int ind)
{
    change_dessin_elt(ind);
    enr_fic_dra* s = slot_dra(ind);
    return s ? fait_boite_element(ind, s) : 0;
}

namespace {

// The boxes of element ind into its slot s; the elements are not changed by them.
int fait_boite_element(int ind, enr_fic_dra* s)
{
    vide_rec(s);
    const int t = l_type(ind);
    double p[9] = {};
    int32_t n = 3;
    if (!l_tabfca(3, &n, p, ind))
        n = 0;
    for (int k = 3 * n; k < 9; k++)
        p[k] = 0;
    const bool espace = t == 63 || t == 66;
    int nbdou;
    if (espace)
        nbdou = 24;
    else if (est_point(t) || std::fabs(p[2] - p[5]) < tolC)
        nbdou = std::fabs(p[2]) < tolC ? 8 : 9;
    else
        nbdou = 10;
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (espace) {
        double inv[9];
        int err = 0;
        if (!affecte_centre_cercle_3d(p, m))
            return 0;
        mat_moins1(m, inv, &err);
        if (err)
            return 0;
        for (int k = 0; k < 3; k++)
            mat_coo(inv, p + 3 * k, p + 3 * k);
    }
    const double* A = p;
    const double* B = p + 3;
    const double* C = p + 6;
    // The radius serves the arcs and circles only.
    double r = 0, a0 = 0, sweep = 2 * piC;
    if (est_arc(t)) {
        double a1;
        rayon_angles_cercle(p, &r, &a0, &a1, &sweep);
    } else if (est_cercle(t)) {
        r = std::hypot(A[0] - C[0], A[1] - C[1]);
        if (r > tolmC) a0 = angle(A[0] - C[0], A[1] - C[1]);
    }
    const int nb = nombre_boites(t, std::fabs(sweep));
    if (nb <= 0)
        return 0;
    const int alt = alt_nbdou(nbdou);
    char* bloc = static_cast<char*>(mallocC(taille_bloc(nb, alt)));
    if (!bloc)
        return 0;
    enr_fic_rec* rec = reinterpret_cast<enr_fic_rec*>(bloc + taille_doubles(nb, alt));
    memset(rec, 0, sizeof *rec);
    rec->elt = reinterpret_cast<double*>(bloc);
    rec->cad = reinterpret_cast<uint16_t**>(reinterpret_cast<char*>(rec) + sizeof *rec);
    rec->vis = reinterpret_cast<uint8_t*>(rec->cad + nb);
    memset(rec->cad, 0, 8u * unsigned(nb));
    memset(rec->vis, 0, NB_FEN);
    rec->np = int16_t(l_plan(ind));
    rec->nb = int16_t(nb);
    rec->ty = t == 5 ? 1 : 0;
    rec->alt = uint8_t(alt);
    s->rec = rec;
    double boite[24];
    auto range = [&](int noc) {
        if (espace)
            for (int k = 0; k < 8; k++)
                mat_coo(m, boite + 3 * k, boite + 3 * k);
        ecrit_rec_elt(ind, nbdou, noc, boite);
    };
    if (est_point(t)) {
        affecte_aretes(A, tolC, tolC, 0, 0, boite);
        range(0);
    } else if (t == 2 || t == 5 || t == 1012) {
        const double dx = B[0] - A[0], dy = B[1] - A[1];
        const double ang = std::fabs(dx) <= tolmC && std::fabs(dy) <= tolmC ? 0 : angle(dx, dy) - piC / 2;
        affecte_aretes(A, tolC, std::hypot(dx, dy), B[2] - A[2], ang, boite);
        range(0);
    } else if (est_cercle(t) || est_arc(t)) {
        const double part = sweep / nb, dz = (B[2] - A[2]) / nb;
        double P[3] = {A[0], A[1], A[2]}, a = a0;
        for (int j = 0; j < nb; j++) {
            affecte_aretes(P, r * (1 - std::cos(part / 2)), 2 * r * std::sin(part / 2), dz, a + part / 2, boite);
            range(j);
            a += part;
            P[0] = C[0] + r * std::cos(a);
            P[1] = C[1] + r * std::sin(a);
            P[2] += dz;
        }
    } else if (t == 9) {
        const double a = std::hypot(A[0] - C[0], A[1] - C[1]), b = std::hypot(B[0] - C[0], B[1] - C[1]);
        const double phi = a <= tolmC ? 0 : angle(A[0] - C[0], A[1] - C[1]) + piC / 2;
        affecte_aretes(A, tolC, a, 0, phi, boite);
        range(0);
        affecte_aretes(A, tolC, b, 0, phi + piC / 2, boite);
        range(1);
        affecte_aretes(C, tolC, b, 0, phi + piC / 2, boite);
        range(2);
        affecte_aretes(B, tolC, a, 0, phi + piC, boite);
        range(3);
    } else if (t >= 26 && t <= 28) {
        affecte_aretes(A, B[0] - A[0] + tolC, B[1] - A[1] + tolC, B[2] - A[2], 0, boite);
        range(0);
    } else {
        affecte_aretes(A, std::fabs(B[0] - A[0]) + tolC, std::fabs(B[1] - A[1]) + tolC, std::fabs(B[2] - A[2]), 0,
                       boite);
        range(0);
    }
    return 1;
}

// What the rectangles of a one-box element seen from above are made from.
struct Plat {
    bool pris = false;
    uint64_t version = 0;  // version_elt of the element when taken
    const enr_fic_rec* r = nullptr;
    const double* elt = nullptr;
    double coin[8] = {};   // the lower corners, x and y
    double u1[2] = {}, u2[2] = {};
    // The extremes of the corners moved out by margin d, when they were finite.
    bool etendu = false;
    double d = 0;
    double ext[4] = {};  // x low, x high, y low, y high
};

std::vector<Plat> plats;

// The extremes of the four corners c (x, y, z each) in x and y; false when one is not finite.
bool extremes(const double* c, double* ext)
{
    double xlo = c[0], xhi = c[0], ylo = c[1], yhi = c[1];
    for (int i = 0; i < 4; i++) {
        if (!std::isfinite(c[3 * i]) || !std::isfinite(c[3 * i + 1]))
            return false;
        xlo = std::min(xlo, c[3 * i]);
        xhi = std::max(xhi, c[3 * i]);
        ylo = std::min(ylo, c[3 * i + 1]);
        yhi = std::max(yhi, c[3 * i + 1]);
    }
    ext[0] = xlo, ext[1] = xhi, ext[2] = ylo, ext[3] = yhi;
    return true;
}

// The rectangle of a box seen from above, from the extremes of its corners: its upper corners
// lie over the lower ones and the pixel of a coordinate grows or falls with it, so the extreme
// corners give the rectangle. The pixels are those usertosys gives in window v. False, nothing
// written, for a pixel that is not finite.
bool rectangle_plat(const double* ext, uint16_t* rect, const VUE_FENETRE& v)
{
    const double ax = v.xfen_g + (ext[0] - v.xut_min) * v.xutsys, ay = v.yfen_b + (ext[2] - v.yut_min) * v.yutsys;
    const double bx = v.xfen_g + (ext[1] - v.xut_min) * v.xutsys, by = v.yfen_b + (ext[3] - v.yut_min) * v.yutsys;
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    const int g = v.xfen_g, dr = v.xfen_d, b = v.yfen_b, h = v.yfen_h;
    const int x0 = borne(ax, g, dr), x1 = borne(bx, g, dr), y0 = borne(ay, b, h), y1 = borne(by, b, h);
    rect[0] = uint16_t(std::min(x0, x1));
    rect[1] = uint16_t(std::min(y0, y1));
    rect[2] = uint16_t(std::max(x0, x1));
    rect[3] = uint16_t(std::max(y0, y1));
    return true;
}

bool plat(const double* c, uint16_t* rect, const VUE_FENETRE& v)
{
    double ext[4];
    return extremes(c, ext) && rectangle_plat(ext, rect, v);
}

}  // namespace

namespace {

// The rectangles of element ind in window fen, from the window's bounds, extent and search
// margin; pret, when given, holds them for window fen selected. du: rectangles a pass left due
// with pret, made now as it would have made them: the element was found valid then, and the
// window, which may show another extent now, is neither read nor selected.
int calcule_boite(int fen, int ind, int proj, const VUE_BOITE_DRA* pret, bool du = false)
{
    if (ind < 0 || ind > dernier_elt() || fen < 0 || fen >= NB_FEN)
        return 0;
    enr_fic_rec* r = rec_de(ind);
    // A box seen from above is kept once the element was found valid, while it stays the same.
    const bool dessus = r && !proj && r->ty != 1 && r->nb == 1;
    Plat* p = nullptr;
    if (dessus) {
        if (size_t(ind) >= plats.size())
            plats.resize(std::max(size_t(ind) + 1, plats.size() + plats.size() / 2 + 64));
        p = &plats[size_t(ind)];
    }
    const uint64_t v = dessus ? version_elt(ind) : 0;
    const bool tenu = p && p->pris && p->version == v && p->r == r && p->elt == r->elt;
    if (!du && !tenu && (!valid_elt(ind) || !l_exis(ind))) {
        if (r)
            r->vis[fen] = 0;
        return 0;
    }
    if (!r)
        return 0;
    VUE_FENETRE vf;
    double rap = 0;
    if (pret) {
        vf = pret->vue;
        rap = pret->rap;
    } else {
        select_fenetre(fen);
        if (!lit_vue_fenetre(fen, &vf))
            return 0;
        rap = get_rap_search();
    }
    const double d = rap / vf.xutsys;
    if (fen >= r->nbfen && !agrandit_pixels(r, fen + 1))
        return 0;
    r->vis[fen] = 1;
    const int nbdou = nbdou_alt(r->alt);
    const int g = vf.xfen_g, dr = vf.xfen_d, b = vf.yfen_b, h = vf.yfen_h;
    if (dessus) {
        // One box seen from above: its corners and edge directions, kept while the element
        // stays the same, moved out by the search margin of this extent; the extremes they
        // give are kept for the last margin.
        if (!tenu) {
            double c[24];
            lit_rec_elt(ind, nbdou, 0, c);
            for (int i = 0; i < 4; i++) {
                p->coin[2 * i] = c[3 * i];
                p->coin[2 * i + 1] = c[3 * i + 1];
            }
            plan_dir(c, c + 3, p->u1);
            plan_dir(c, c + 9, p->u2);
            p->pris = true;
            p->version = v;
            p->r = r;
            p->elt = r->elt;
            p->etendu = false;
        }
        if (!p->etendu || !(p->d == d)) {
            const double* u1 = p->u1;
            const double* u2 = p->u2;
            const double sx[4] = {-u1[0] - u2[0], u1[0] - u2[0], u1[0] + u2[0], u2[0] - u1[0]};
            const double sy[4] = {-u1[1] - u2[1], u1[1] - u2[1], u1[1] + u2[1], u2[1] - u1[1]};
            double c[12];
            for (int i = 0; i < 4; i++) {
                c[3 * i] = p->coin[2 * i];
                c[3 * i + 1] = p->coin[2 * i + 1];
                c[3 * i] += d * sx[i];
                c[3 * i + 1] += d * sy[i];
            }
            p->etendu = extremes(c, p->ext);
            p->d = d;
        }
        if (p->etendu && rectangle_plat(p->ext, r->cad[0] + 4 * fen, vf))
            return 1;
    }
    for (int k = 0; k < r->nb; k++) {
        double c[24];
        lit_rec_elt(ind, nbdou, k, c);
        for (int i = 0; i < 4; i++) {
            c[3 * i + 2] -= d;
            c[12 + 3 * i + 2] += d;
        }
        double u1[2], u2[2];
        plan_dir(c, c + 3, u1);
        plan_dir(c, c + 9, u2);
        const double sx[4] = {-u1[0] - u2[0], u1[0] - u2[0], u1[0] + u2[0], u2[0] - u1[0]};
        const double sy[4] = {-u1[1] - u2[1], u1[1] - u2[1], u1[1] + u2[1], u2[1] - u1[1]};
        for (int i = 0; i < 4; i++) {
            c[3 * i] += d * sx[i];
            c[3 * i + 1] += d * sy[i];
            c[12 + 3 * i] = c[3 * i];
            c[12 + 3 * i + 1] = c[3 * i + 1];
        }
        uint16_t* rect = r->cad[k] + 4 * fen;
        if (!proj && r->ty != 1 && plat(c, rect, vf))
            continue;
        if (proj)
            proj_3d(8, c);
        if (r->ty == 1) {
            const double psi = angle(c[9] - c[0], c[10] - c[1]);
            const double cs = std::cos(psi), sn = std::sin(psi);
            const bool par_x = std::fabs(cs) > tolmC;
            if (par_x || std::fabs(sn) > tolmC) {
                const double lo = par_x ? get_xut_min(fen) : get_yut_min(fen);
                const double hi = par_x ? get_xut_max(fen) : get_yut_max(fen);
                for (int f = 0; f < 2; f++) {
                    double* q = c + 12 * f;
                    sur_ligne(q + 3, cs, sn, lo, par_x);
                    sur_ligne(q + 6, cs, sn, hi, par_x);
                    sur_ligne(q + 0, cs, sn, lo, par_x);
                    sur_ligne(q + 9, cs, sn, hi, par_x);
                }
            }
        }
        int x0 = dr, y0 = h, x1 = g, y1 = b;
        for (int i = 0; i < 8; i++) {
            double px = 0, py = 0;
            if (pret) {
                px = vf.xfen_g + (c[3 * i] - vf.xut_min) * vf.xutsys;
                py = vf.yfen_b + (c[3 * i + 1] - vf.yut_min) * vf.yutsys;
            } else {
                usertosys(c[3 * i], c[3 * i + 1], &px, &py);
            }
            const int ix = borne(px, g, dr), iy = borne(py, b, h);
            x0 = std::min(x0, ix);
            y0 = std::min(y0, iy);
            x1 = std::max(x1, ix);
            y1 = std::max(y1, iy);
        }
        rect[0] = uint16_t(x0);
        rect[1] = uint16_t(y0);
        rect[2] = uint16_t(x1);
        rect[3] = uint16_t(y1);
    }
    if (!du)
        select_fenetre(fen);
    return 1;
}

// Rectangles left due by a pass: vis[fen] of a record is 2 + k, k the table entry of window fen
// holding the view they are to be made in. A new view takes the entries in turn; one is taken
// again only once the rectangles still due in it are made.
constexpr int NB_DUES = 32;

struct Dues {
    VUE_BOITE_DRA vue[NB_DUES];
    uint32_t tour[NB_DUES] = {};  // 0: never used
    int courant = -1;
    uint32_t compteur = 0;
};

std::unique_ptr<Dues> dues[50][NB_FEN];

Dues* dues_de(int fen, bool cree)
{
    if (indpiece_bdd < 0 || indpiece_bdd >= 50 || fen < 0 || fen >= NB_FEN)
        return nullptr;
    std::unique_ptr<Dues>& d = dues[indpiece_bdd][fen];
    if (!d && cree)
        d = std::make_unique<Dues>();
    return d.get();
}

bool meme_vue(const VUE_BOITE_DRA& a, const VUE_BOITE_DRA& b)
{
    return a.fen == b.fen && a.rap == b.rap && a.vue.xfen_g == b.vue.xfen_g && a.vue.xfen_d == b.vue.xfen_d &&
           a.vue.yfen_b == b.vue.yfen_b && a.vue.yfen_h == b.vue.yfen_h && a.vue.xut_min == b.vue.xut_min &&
           a.vue.yut_min == b.vue.yut_min && a.vue.xutsys == b.vue.xutsys && a.vue.yutsys == b.vue.yutsys;
}

// The rectangles of record r (element ind) due in window fen, made.
void fait_dues(int fen, int ind, enr_fic_rec* r)
{
    const int k = r->vis[fen] - 2;
    const Dues* d = dues_de(fen, false);
    if (!d || d->tour[k] == 0 || calcule_boite(fen, ind, 0, &d->vue[k], true) != 1) {
        // As the pass does when they cannot be made: emptied.
        r->vis[fen] = 1;
        if (fen < r->nbfen)
            for (int b = 0; b < r->nb; b++)
                rectangle_vide(fen, r->cad[b] + 4 * fen);
    }
}

// Every rectangle of window fen due in entry k (every entry when k is negative), made.
void fait_toutes_dues(int fen, int k)
{
    const enr_fic_dra* t = addra_gen[indpiece_bdd];
    if (!t || fen < 0 || fen >= NB_FEN)
        return;
    const int fin = dernier_elt();
    for (int i = 0; i <= fin; i++) {
        enr_fic_rec* r = t[i].boite ? nullptr : t[i].rec;
        if (r && r->vis[fen] >= 2 && (k < 0 || r->vis[fen] == 2 + k))
            fait_dues(fen, i, r);
    }
}

// The rectangles of window fen of record r, up to date.
inline void a_jour(int fen, int ind, enr_fic_rec* r)
{
    if (r->vis[fen] >= 2)
        fait_dues(fen, ind, r);
}

}  // namespace

int calc_boite_bdd_dra(int fen, int ind, int proj) { return calcule_boite(fen, ind, proj, nullptr); }

int prepare_boite_dra(int fen, VUE_BOITE_DRA* v)
{
    if (!v || fen < 0 || fen >= NB_FEN)
        return 0;
    select_fenetre(fen);
    v->fen = fen;
    v->rap = get_rap_search();
    v->due = -1;
    v->tour = 0;
    if (!lit_vue_fenetre(fen, &v->vue))
        return 0;
    // The entry of the rectangles this view leaves due.
    if (Dues* d = dues_de(fen, true)) {
        // A view seen lately keeps its entry.
        for (int k = 0; k < NB_DUES && (d->courant < 0 || !meme_vue(d->vue[d->courant], *v)); k++)
            if (d->tour[k] != 0 && meme_vue(d->vue[k], *v))
                d->courant = k;
        if (d->courant < 0 || !meme_vue(d->vue[d->courant], *v)) {
            const int k = (d->courant + 1) % NB_DUES;
            if (d->tour[k] != 0)
                fait_toutes_dues(fen, k);
            d->vue[k] = *v;
            if (++d->compteur == 0)
                d->compteur = 1;
            d->tour[k] = d->compteur;
            d->courant = k;
        }
        v->due = d->courant;
        v->tour = d->tour[d->courant];
    }
    return 1;
}

int calc_boite_vue_dra(const VUE_BOITE_DRA* v, int ind, int proj)
{
    return v && v->fen >= 0 ? calcule_boite(v->fen, ind, proj, v) : 0;
}

int due_boite_vue_dra(const VUE_BOITE_DRA* v, int ind, int proj)
{
    if (!v || v->fen < 0)
        return 0;
    const Dues* d = proj == 0 && v->due >= 0 ? dues_de(v->fen, false) : nullptr;
    if (d && d->tour[v->due] == v->tour && ind >= 0 && ind <= dernier_elt()) {
        enr_fic_rec* r = rec_de(ind);
        // What the rectangles are made of stays with the record; a line stretched across the
        // window reads the window itself.
        if (r && r->ty != 1) {
            r->vis[v->fen] = uint8_t(2 + v->due);
            return 1;
        }
    }
    return calcule_boite(v->fen, ind, proj, v);
}

int boites_a_jour_dra(int fen)
{
    fait_toutes_dues(fen, -1);
    return 0;
}

int supp_boite_bdd_dra(int fen, int ind)
{
    // Boxes still to be made hold no window's rectangle when they are.
    const enr_fic_dra* s = slot_dra(ind);
    if (!s || s->boite)
        return 0;
    enr_fic_rec* r = s->rec;
    if (fen < 0 || fen >= NB_FEN || !r)
        return 0;
    // Due rectangles emptied as they would be once made.
    if (r->vis[fen] >= 2) {
        r->vis[fen] = 1;
        if (fen >= r->nbfen)
            agrandit_pixels(r, fen + 1);
    }
    if (fen >= r->nbfen)
        return 0;
    for (int k = 0; k < r->nb; k++)
        rectangle_vide(fen, r->cad[k] + 4 * fen);
    return 0;
}

int validite_elt_bdd_dra(int fen, int mask, int ind, int xpel, int ypel)
{
    if (fen < 1 || fen >= NB_FEN || ind < 0 || ind > dernier_elt())
        return 0;
    // The element's attributes read from its record at once.
    ENTETE_ELT h;
    l_entete_elt(ind, &h);
    const int t = h.type;
    if (bstate[BS_FILTRE_FENETRES] == 0 && !traite_etat_a_t(t, h.couleur, h.trait))
        return 0;
    if (!couchesearch_valid(fen, h.couche) || !niveausearch_valid(fen, h.ngda) ||
        !projecsearch_valid(fen, h.plan) || !traite_masque_type(mask, t))
        return 0;
    enr_fic_rec* r = rec_de(ind);
    if (!search_actif_gen[indpiece_bdd] || !r)
        return 1;
    a_jour(fen, ind, r);
    if (!r->vis[fen] || fen >= r->nbfen)
        return 0;
    for (int k = 0; k < r->nb; k++) {
        const uint16_t* q = r->cad[k] + 4 * fen;
        if (q[0] <= xpel && xpel <= q[2] && q[1] <= ypel && ypel <= q[3])
            return 1;
    }
    return 0;
}

int cree_bdd_dra(void)
{
    change_dessin_elts();
    if (!addra_gen[indpiece_bdd])
        return 0;
    const int fin = dernier_elt();
    for (int i = 0; i <= fin; i++) {
        supprime_rec(i);
        if (valid_elt(i) && l_exis(i))
            det_boite_element(i);
    }
    search_actif_gen[indpiece_bdd] = 1;
    return 0;
}

int supp_bdd_dra(void)
{
    change_dessin_elts();
    if (addra_gen[indpiece_bdd])
        for (int i = 0; i <= MAXELT_gen; i++)
            supprime_rec(i);
    search_actif_gen[indpiece_bdd] = 0;
    return 0;
}
