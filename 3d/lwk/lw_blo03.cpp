// Blocks and their openings as rendering primitives: a plain block as one polygon per face, a
// pierced block as its two pierced faces (meshes with holes) and one quadrilateral across the
// thickness for every straight edge of their outlines (ends, top, bottom and reveals).
#include "lw_blo.h"
#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "fa_ecl.h"
#include "ge_blo_mat.h"
#include "ge_rch.h"

#include "ba_fil.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int PAS_OUVERTURES = 100;
constexpr int PAS_ARETES = 50;
constexpr int MEMOIRE = -73;

// A tracked array that grows by a fixed step whenever its count reaches a multiple of it.
template <class T> struct Tableau {
    T* v = nullptr;
    int n = 0, place = 0;
    bool ajoute(const T& x, int pas)
    {
        if (n == place) {
            auto* plus = static_cast<T*>(v ? reallocC(v, unsigned(place) * sizeof(T), unsigned(place + pas) * sizeof(T))
                                           : mallocC(unsigned(pas) * sizeof(T)));
            if (!plus)
                return false;
            v = plus;
            place += pas;
        }
        v[n++] = x;
        return true;
    }
    void vide() { n = 0; }
    ~Tableau()
    {
        if (v)
            freeC(v, unsigned(place) * sizeof(T));
    }
};

// A tracked array of a fixed count.
template <class T> struct Bloc {
    T* v = nullptr;
    unsigned n = 0;
    explicit Bloc(unsigned count) : v(count ? static_cast<T*>(mallocC(count * unsigned(sizeof(T)))) : nullptr), n(count) {}
    ~Bloc()
    {
        if (v)
            freeC(v, n * unsigned(sizeof(T)));
    }
    bool ok() const { return v || n == 0; }
};

struct P3 {
    double x, y, z;
};

P3 moins(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 vect(const P3& a, const P3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double scal(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norme(const P3& a) { return std::sqrt(scal(a, a)); }
P3 unitaire(const P3& a)
{
    const double l = norme(a);
    return l > 0 ? P3{a.x / l, a.y / l, a.z / l} : a;
}
P3 point(const double* p, int k) { return {p[3 * k], p[3 * k + 1], p[3 * k + 2]}; }

// The six face normals (unit) of the corners; -2 when a face has no normal (it keeps the small
// vector), 0 otherwise.
int dresse_table_normale(const double* pts, P3* normales)
{
    int r = 0;
    for (int i = 0; i < 6; i++) {
        const P3 a = point(pts, face[i][0]), b = point(pts, face[i][1]), c = point(pts, face[i][2]),
                 d = point(pts, face[i][3]);
        P3 n = vect(moins(c, b), moins(a, b));
        if (norme(n) < tolC)
            n = vect(moins(a, d), moins(c, d));
        if (norme(n) < tolC)
            r = -2;
        else
            n = unitaire(n);
        normales[i] = n;
    }
    return r;
}

// Corner k of the reordered block takes corner p(k) so that face 0 is the face the openings
// pierce on the side their normal points to.
void change_ind_pts(int cas, double* nouveaux, const double* coins, const double* derniere, const P3* normales,
                    const P3& normale0)
{
    static const int table[8][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {2, 3, 0, 1, 6, 7, 4, 5}, {1, 2, 3, 0, 5, 6, 7, 4}, {3, 0, 1, 2, 7, 4, 5, 6},
        {4, 5, 1, 0, 7, 6, 2, 3}, {5, 6, 2, 1, 4, 7, 3, 0}, {1, 0, 4, 5, 2, 3, 7, 6}, {2, 1, 5, 6, 3, 0, 4, 7},
    };
    int ligne = 0;
    if (cas == 1)
        ligne = scal(normales[0], normale0) > 0 ? 0 : 1;
    else if (cas == 2)
        ligne = scal(normales[2], normale0) > 0 ? 2 : 3;
    else {
        const P3 e = moins(point(derniere, 1), point(derniere, 0));
        const double A = std::fabs(scal(e, moins(point(coins, 2), point(coins, 1))));
        const double B = std::fabs(scal(e, moins(point(coins, 1), point(coins, 0))));
        ligne = (scal(normales[4], normale0) > 0 ? 4 : 6) + (A < B ? 0 : 1);
    }
    for (int k = 0; k < 8; k++)
        std::memcpy(nouveaux + 3 * k, coins + 3 * table[ligne][k], 3 * sizeof(double));
}

// An outline rectangle in the local (x, z) plane made axis-parallel, with the lines of its
// bottom and top edges.
struct Contour {
    double r[8];  // r0 to r3, (x, z) each
    double pente_bas, pente_haut, origine_bas, origine_haut;
    double bas() const { return r[1]; }
    double haut() const { return r[5]; }
    double hauteur_bas(double u) const { return bas() + (u - origine_bas) * pente_bas; }
    double hauteur_haut(double u) const { return haut() + (u - origine_haut) * pente_haut; }
    // The height of a split vertex (u, w): on the sloped bottom or top line when it lies on the
    // rectangle's bottom or top.
    double hauteur(double u, double w) const
    {
        if (std::fabs(w - haut()) < tolC)
            return hauteur_haut(u);
        if (std::fabs(w - bas()) < tolC)
            return hauteur_bas(u);
        return w;
    }
};

double pente(double za, double zb, double xa, double xb)
{
    const double dx = xa - xb;
    return std::fabs(dx) > tolmC ? (za - zb) / dx : 0.0;
}

// From the local corners a, b, c, d (x, y, z triples): r0 to r3 their (x, z).
void det_rect_pentes(const P3& a, const P3& b, const P3& c, const P3& d, Contour& k)
{
    const P3 q[4] = {a, b, c, d};
    double* r = k.r;
    for (int i = 0; i < 4; i++)
        r[2 * i] = q[i].x, r[2 * i + 1] = q[i].z;
    k.pente_bas = pente(r[1], r[3], r[0], r[2]);
    k.pente_haut = pente(r[7], r[5], r[6], r[4]);
    k.origine_bas = r[1] < r[3] ? q[0].x : q[1].x;
    k.origine_haut = r[5] < r[7] ? q[3].x : q[2].x;
    const double x0 = std::min(r[0], r[6]), x1 = std::max(r[2], r[4]);
    const double z0 = std::min(r[1], r[3]), z1 = std::max(r[5], r[7]);
    r[0] = r[6] = x0, r[2] = r[4] = x1;
    r[1] = r[3] = z0, r[5] = r[7] = z1;
}

// The split of an outline around the openings' rectangles, freed with it.
struct Eclatement {
    int nb_morceaux = 0, nb_sommets = 0;
    int *tailles = nullptr, *entrees = nullptr, *types = nullptr;
    double* uv = nullptr;
    int coins[4] = {0, 0, 0, 0};
    int nb_entrees() const
    {
        int t = 0;
        for (int p = 0; p < nb_morceaux; p++)
            t += tailles[p];
        return t;
    }
    ~Eclatement()
    {
        const unsigned e = unsigned(nb_morceaux > 0 ? nb_entrees() : 0);
        if (tailles)
            freeC(tailles, unsigned(nb_morceaux) * sizeof(int));
        if (entrees)
            freeC(entrees, e * sizeof(int));
        if (types)
            freeC(types, e * sizeof(int));
        if (uv)
            freeC(uv, 2 * unsigned(nb_sommets) * sizeof(double));
    }
};

// The vertex after entry e in its piece (the piece's first after its last); -1 past the end.
int suiv(int e, const int* entrees, const int* tailles, int nb_morceaux)
{
    int debut = 0;
    for (int p = 0; p < nb_morceaux; p++) {
        if (e < debut + tailles[p])
            return entrees[e + 1 < debut + tailles[p] ? e + 1 : debut];
        debut += tailles[p];
    }
    return -1;
}

// One conversion: the primitives it appends to the caller's list.
struct Sortie {
    LiReference* bl;
    int8_t vue_dependante, coupe;
    const double* dir_vue;

    void ajoute(LiPrimitive p)
    {
        LiPrimitiveSetSidedness(p, 1);
        *bl = LiPrimitiveReferenceAppend(*bl, LiPrimitiveReferenceCreate(p));
        nb_pol++;
    }
    void polygone(const double* pts, int n)
    {
        const int32_t token = LI_TOKEN_POSITION;
        _data d{};
        d.type = LI_DATA_TRIPLES;
        d.value.p = const_cast<double*>(pts);
        ajoute(LiPrimitiveCreatePolygon(n, 1, &token, &d));
    }
    void maillage(uint32_t nb_boucles, const uint32_t* tailles, const uint32_t* indices, const double* pts)
    {
        const int32_t token = LI_TOKEN_POSITION;
        _data d{};
        d.type = LI_DATA_TRIPLES;
        d.value.p = const_cast<double*>(pts);
        ajoute(LiPrimitiveCreateMesh(1, &nb_boucles, tailles, indices, 1, &token, &d));
    }
    // The quadrilateral across the thickness under a merged edge (d, f), unless culled.
    void quad(const double* av, const double* ar, int d, int f)
    {
        const P3 fd = point(av, d), ff = point(av, f), bd = point(ar, d), bf = point(ar, f);
        bool inverse = false;
        if (vue_dependante) {
            const P3 n = vect(moins(fd, ff), moins(bf, ff));
            const double s = scal(n, P3{dir_vue[0], dir_vue[1], dir_vue[2]});
            if (s > -tolC) {
                if (coupe != 1 || std::fabs(s) < tolC)
                    return;
                inverse = true;
            }
        }
        const P3 q[4] = {ff, fd, bd, bf};
        double t[12];
        for (int k = 0; k < 4; k++) {
            const P3& p = q[inverse ? 3 - k : k];
            t[3 * k] = p.x, t[3 * k + 1] = p.y, t[3 * k + 2] = p.z;
        }
        polygone(t, 4);
    }
    // Takes back everything appended: the conversion failed half way.
    void annule(int avant)
    {
        if (*bl)
            LiPrimitiveReferenceDestroy(*bl, 1);
        *bl = 0;
        nb_pol = avant;
    }
};

// A block without openings, its corners in the block's plane.
int bloc_simple(double* c, int plan, int nplan, Sortie& s)
{
    int err = 0;
    if (validite_projection(nplan, plan, &err))
        proj_3d(8, c);
    P3 n[6];
    dresse_table_normale(c, n);
    const P3 dv{s.dir_vue[0], s.dir_vue[1], s.dir_vue[2]};
    for (int i = 0; i < 6; i++) {
        int etat = norme(n[i]) < tolC ? 0 : 1;
        if (etat && s.vue_dependante) {
            const double v = scal(n[i], dv);
            if (v > -tolC)
                etat = s.coupe == 1 && std::fabs(v) > tolC ? 2 : 0;
        }
        if (!etat)
            continue;
        double t[12];
        for (int k = 0; k < 4; k++)
            std::memcpy(t + 3 * k, c + 3 * face[i][etat == 2 ? 3 - k : k], 3 * sizeof(double));
        s.polygone(t, 4);
    }
    return 0;
}

// The outline being walked: its merged edges (pairs of split vertices).
struct Marche {
    Tableau<short> aretes;
    bool verticale = false;
    const double* uv = nullptr;

    bool commence(int a, int b, bool vert)
    {
        aretes.vide();
        verticale = vert;
        return aretes.ajoute(short(a), 2 * PAS_ARETES) && aretes.ajoute(short(b), 2 * PAS_ARETES);
    }
    // A step from a to b continues the current edge or starts a new one.
    bool pas(int a, int b)
    {
        const bool suite = verticale ? std::fabs(uv[2 * b] - uv[2 * a]) < tolC
                                     : std::fabs(uv[2 * b + 1] - uv[2 * a + 1]) < tolC;
        if (suite) {
            aretes.v[aretes.n - 1] = short(b);
            return true;
        }
        verticale = !verticale;
        return aretes.ajoute(short(a), 2 * PAS_ARETES) && aretes.ajoute(short(b), 2 * PAS_ARETES);
    }
    int nb() const { return aretes.n / 2; }
    int debut(int k) const { return aretes.v[2 * k]; }
    int fin(int k) const { return aretes.v[2 * k + 1]; }
};

// The loops of the two meshes, outer loop first.
struct Boucles {
    Tableau<uint32_t> tailles, indices;
    Tableau<double> avant, arriere;
};

// The walked outline as a loop of both meshes and its quadrilaterals; false when memory fails.
bool ferme_boucle(const Marche& m, const double* av, const double* ar, Boucles& b, Sortie& s)
{
    const int n = m.nb();
    if (!b.tailles.ajoute(uint32_t(n), PAS_ARETES))
        return false;
    for (int k = 0; k < n; k++) {
        const int v = m.debut(k);
        if (!b.indices.ajoute(uint32_t(b.indices.n), 2 * PAS_ARETES))
            return false;
        for (int q = 0; q < 3; q++)
            if (!b.avant.ajoute(av[3 * v + q], 6 * PAS_ARETES) || !b.arriere.ajoute(ar[3 * v + q], 6 * PAS_ARETES))
                return false;
    }
    for (int k = 0; k < n; k++)
        s.quad(av, ar, m.debut(k), m.fin(k));
    return true;
}

struct Ouverture {
    int ind;
    double coins[24];  // as read, in the opening's own plane
};

// The kept openings of block ind: same root block, shown in window fen, cut in a section.
int ouvertures_du_bloc(int ind, int fen, int nplan, int8_t coupe, const double* dir_vue, Tableau<Ouverture>& liste)
{
    const int aieul = std::abs(trouve_trisaieul_bloc(ind));
    if (aieul > ind)
        return 0;
    for (int i = 0; i < nbt_ouvertures; i++) {
        const int o = tab_ouvertures[i].ind;
        // The ancestry first: it is the cheaper test and rules out most openings.
        if (std::abs(tab_ouvertures[i].aieul) != aieul || !elt_filtre(fen, o, 0))
            continue;
        if (coupe == 1) {
            const int ba0 = ba[fen];
            const double al0 = al[fen];
            ba[fen] = 1, al[fen] = rstate[RS_COUPE_ALTITUDE];
            const int dedans = tri_altitudefen(0, fen, o);
            ba[fen] = ba0, al[fen] = al0;
            if (!dedans && lwk_test_ouverture_vue(nplan, o, const_cast<double*>(dir_vue)) == 1)
                continue;
        }
        // An opening whose corners can't be read is left out.
        int nb = 0;
        double* p = nullptr;
        if (!lit_adr_liste_points_matiere_bloc(&nb, &p, o) || !p || nb < 8)
            continue;
        Ouverture u{o, {}};
        std::copy(p, p + 24, u.coins);
        if (!liste.ajoute(u, PAS_OUVERTURES))
            return MEMOIRE;
    }
    return 0;
}

// A pierced block: c its corners in the block's plane.
int bloc_perce(const double* c, int plan, int nplan, const Tableau<Ouverture>& ouv, Sortie& s)
{
    // The pierced face, from the normals in the block's plane.
    P3 nf[6];
    if (dresse_table_normale(c, nf))
        return -2;
    const int nb = ouv.n;
    Bloc<double> oc(unsigned(24 * nb));
    Tableau<P3> no;
    if (!oc.ok())
        return MEMOIRE;
    int err = 0;
    for (int k = 0; k < nb; k++) {
        double* q = oc.v + 24 * k;
        std::copy(ouv.v[k].coins, ouv.v[k].coins + 24, q);
        if (validite_projection(plan, l_plan(ouv.v[k].ind), &err))
            proj_3d(8, q);
        if (!no.ajoute(vect(moins(point(q, 1), point(q, 0)), moins(point(q, 3), point(q, 0))), PAS_OUVERTURES))
            return MEMOIRE;
    }
    // Compared as unit vectors: the cross product of the openings' own normals grows with the
    // square of their areas, and rounding alone would part two parallel openings of a turned wall.
    for (int k = 1; k < nb; k++)
        if (norme(vect(unitaire(no.v[0]), unitaire(no.v[k]))) > tolC)
            return -2;
    int cas = 0;
    if (norme(vect(nf[0], no.v[0])) < tolC || norme(vect(nf[1], no.v[0])) < tolC)
        cas = 1;
    else if (norme(vect(nf[2], no.v[0])) < tolC || norme(vect(nf[3], no.v[0])) < tolC)
        cas = 2;
    else if (norme(vect(nf[4], no.v[0])) < tolC || norme(vect(nf[5], no.v[0])) < tolC)
        cas = 3;
    else
        return -2;
    double b[24];
    change_ind_pts(cas, b, c, oc.v + 24 * (nb - 1), nf, no.v[0]);

    // The local frame: origin corner 3, x along its front bottom edge, y across the thickness.
    if (validite_projection(nplan, plan, &err))
        proj_3d(8, b);
    const P3 o = point(b, 3);
    const P3 X = unitaire(moins(point(b, 2), o));
    const P3 Z = unitaire(vect(X, unitaire(moins(point(b, 0), o))));
    const P3 Y = vect(Z, X);
    auto local = [&](const P3& p) {
        const P3 d = moins(p, o);
        return P3{scal(d, X), scal(d, Y), scal(d, Z)};
    };
    auto monde = [&](double u, double y, double z, double* p) {
        p[0] = o.x + u * X.x + y * Y.x + z * Z.x;
        p[1] = o.y + u * X.y + y * Y.y + z * Z.y;
        p[2] = o.z + u * X.z + y * Y.z + z * Z.z;
    };
    P3 L[8];
    for (int k = 0; k < 8; k++)
        L[k] = local(point(b, k));
    Contour av{}, ar{};
    det_rect_pentes(L[3], L[2], L[6], L[7], av);
    det_rect_pentes(L[1], L[0], L[4], L[5], ar);
    const double t0 = L[0].y;
    const double dt = (L[1].y - L[2].y) - t0;
    const double dx = L[1].x - L[0].x;
    const double pente_ep = std::fabs(dt) < tolC || std::fabs(dx) <= tolmC ? 0.0 : dt / dx;
    const double penche_av = std::fabs(L[7].z - L[3].z) > tolC ? (L[7].y - L[3].y) / (L[7].z - L[3].z) : 0.0;
    const double penche_ar = std::fabs(L[4].z - L[0].z) > tolC ? (L[4].y - L[0].y) / (L[4].z - L[0].z) : 0.0;

    // The openings' front and back rectangles in the local frame.
    Bloc<double> rav(unsigned(8 * nb)), rar(unsigned(8 * nb));
    if (!rav.ok() || !rar.ok())
        return MEMOIRE;
    for (int k = 0; k < nb; k++) {
        double q[24];
        std::copy(ouv.v[k].coins, ouv.v[k].coins + 24, q);
        if (validite_projection(nplan, l_plan(ouv.v[k].ind), &err))
            proj_3d(8, q);
        for (int j = 0; j < 4; j++) {
            const P3 f = local(point(q, j)), a = local(point(q, j + 4));
            rav.v[8 * k + 2 * j] = f.x, rav.v[8 * k + 2 * j + 1] = f.z;
            rar.v[8 * k + 2 * j] = a.x, rar.v[8 * k + 2 * j + 1] = a.z;
        }
    }

    // The splits of the two outlines around them.
    Eclatement ea, eb;
    int r = eclater_rectangle(av.r, 4 * nb, rav.v, &ea.nb_morceaux, &ea.nb_sommets, &ea.tailles, &ea.entrees, &ea.types,
                              &ea.uv, ea.coins);
    if (r)
        return r;
    if (eclater_rectangle(ar.r, 4 * nb, rar.v, &eb.nb_morceaux, &eb.nb_sommets, &eb.tailles, &eb.entrees, &eb.types,
                          &eb.uv, eb.coins))
        return MEMOIRE;
    const int ne = ea.nb_morceaux > 0 ? ea.nb_entrees() : 0;
    if (ea.nb_morceaux == 0 || ne == 0)
        return -1;
    if (eb.nb_morceaux != ea.nb_morceaux || eb.nb_entrees() != ne || eb.nb_sommets != ea.nb_sommets)
        return -2;

    // Every split vertex on the front face and on the back face.
    const int nv = ea.nb_sommets;
    Bloc<double> pav(unsigned(3 * nv)), par(unsigned(3 * nv));
    Bloc<char> marque{unsigned(ne)};
    if (!pav.ok() || !par.ok() || !marque.ok())
        return MEMOIRE;
    std::memset(marque.v, 0, size_t(ne));
    const double u0 = eb.uv[0];
    for (int j = 0; j < nv; j++) {
        const double u = ea.uv[2 * j], w = ea.uv[2 * j + 1];
        const double z = av.hauteur(u, w);
        monde(u, z * penche_av, z, pav.v + 3 * j);
        const double ub = eb.uv[2 * j], wb = eb.uv[2 * j + 1];
        const double zb = ar.hauteur(ub, wb);
        monde(ub, t0 + (ub - u0) * pente_ep + zb * penche_ar, zb, par.v + 3 * j);
    }
    static const int coins_av[4] = {3, 2, 6, 7}, coins_ar[4] = {0, 1, 5, 4};
    for (int k = 0; k < 4; k++) {
        const int j = ea.coins[k];
        if (j < 0 || j >= nv)
            continue;
        std::memcpy(pav.v + 3 * j, b + 3 * coins_av[k], 3 * sizeof(double));
        std::memcpy(par.v + 3 * j, b + 3 * coins_ar[k], 3 * sizeof(double));
    }

    // The outer outline.
    const int* ent = ea.entrees;
    const int* typ = ea.types;
    auto apres = [&](int e) { return suiv(e, ent, ea.tailles, ea.nb_morceaux); };
    Marche m;
    m.uv = ea.uv;
    Boucles boucles;
    const int depart = ent[0];
    if (!m.commence(depart, apres(0), false))
        return MEMOIRE;
    if (typ[0] == FA_ARETE_OUVERTURE)
        marque.v[0] = 1;
    int courant = apres(0);
    for (int garde = 0; courant != depart; garde++) {
        int e = 0;
        while (e < ne && !(ent[e] == courant && typ[e] != FA_ARETE_INTERNE))
            e++;
        if (e == ne || garde > ne)
            return -2;
        const int suivant = apres(e);
        if (typ[e] == FA_ARETE_OUVERTURE)
            marque.v[e] = 1;
        if (!m.pas(courant, suivant))
            return MEMOIRE;
        courant = suivant;
    }
    const int avant = nb_pol;
    if (!ferme_boucle(m, pav.v, par.v, boucles, s)) {
        s.annule(avant);
        return MEMOIRE;
    }

    // The holes.
    bool cherche = true;
    int debut_trou = -1;
    for (;;) {
        bool fait = false;
        for (int e = 0; e < ne; e++) {
            if (typ[e] != FA_ARETE_OUVERTURE || marque.v[e])
                continue;
            if (cherche) {
                // The same pass goes on walking the hole it starts.
                marque.v[e] = 1;
                debut_trou = ent[e];
                courant = apres(e);
                if (!m.commence(debut_trou, courant, true)) {
                    s.annule(avant);
                    return MEMOIRE;
                }
                cherche = false;
                fait = true;
                continue;
            }
            if (ent[e] != courant)
                continue;
            const int suivant = apres(e);
            marque.v[e] = 1;
            if (!m.pas(courant, suivant)) {
                s.annule(avant);
                return MEMOIRE;
            }
            courant = suivant;
            fait = true;
            if (courant == debut_trou) {
                if (!ferme_boucle(m, pav.v, par.v, boucles, s)) {
                    s.annule(avant);
                    return MEMOIRE;
                }
                cherche = true;
            }
            break;
        }
        if (!fait)
            break;
    }

    // The two meshes: the front loops as walked, the back ones reversed.
    Bloc<uint32_t> inverse(unsigned(boucles.indices.n));
    if (!inverse.ok()) {
        s.annule(avant);
        return MEMOIRE;
    }
    for (int l = 0, d = 0; l < boucles.tailles.n; d += int(boucles.tailles.v[l]), l++)
        for (int k = 0; k < int(boucles.tailles.v[l]); k++)
            inverse.v[d + k] = uint32_t(d + int(boucles.tailles.v[l]) - 1 - k);
    s.maillage(uint32_t(boucles.tailles.n), boucles.tailles.v, boucles.indices.v, boucles.avant.v);
    s.maillage(uint32_t(boucles.tailles.n), boucles.tailles.v, inverse.v, boucles.arriere.v);
    return 0;
}

}  // namespace

int transf_blocs_lwk(int ind, int nch, void* bl, int fen, int nplan, int8_t vue_dependante, int8_t coupe,
                     double* dir_vue)
{
    auto* liste = static_cast<LiReference*>(bl);
    *liste = 0;
    Tableau<Ouverture> ouv;
    if (nch < 0) {
        const int r = ouvertures_du_bloc(ind, fen, nplan, coupe, dir_vue, ouv);
        if (r)
            return r;
    }
    int nb = 0;
    double* pts = nullptr;
    const int lu = nch < 0 ? lit_adr_liste_points_matiere_bloc(&nb, &pts, ind)
                           : lit_adr_liste_points_matiere_bloc_grp(&nb, &pts, ind, nch);
    if (!lu || !pts || nb < 8)
        return 1;
    Bloc<double> c(24);
    if (!c.ok())
        return 1;
    std::copy(pts, pts + 24, c.v);
    const int plan = nch < 0 ? l_plan(ind) : l_plan_grp(ind, nch);
    Sortie s{liste, vue_dependante, coupe, dir_vue};
    if (ouv.n == 0)
        return bloc_simple(c.v, plan, nplan, s);
    return bloc_perce(c.v, plan, nplan, ouv, s);
}
