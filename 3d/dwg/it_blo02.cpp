// The planar faceter: the block's front face cut around its openings into pieces, each cut
// point given a front and a back point, and the faces emitted: the block's sides and the
// openings' reveals along the unshared piece edges, then the pieces on the front and the back.
#include "it_blo.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "fa_ecl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

struct DPoint2d { double x, y; };
struct DVecteur2d { double vx, vy; };
struct DFace2d { DPoint2d pf[4]; };
struct DBiPoint3d { DPoint3d p1, p2; };  // front, back
struct DPointVar2d {
    DPoint2d p;
    DVecteur2d v;
    int ip3d, next, nextpf, type, mark;
};

// Marks of the piece vertices.
enum { MARQUE_PIECE = 16, MARQUE_PREMIER = 32, MARQUE_DERNIER = 64 };

// Work record of the faceter. The local frame: x along the front face, y into the block
// (the front at y = z pent1, the back at y = epai + z pent2), z up.
struct PBFacetise2d {
    DFace2d fref;
    DBloc3d blref;
    double pent1, pent2, epai, py_h, py_b, ox_b, ox_h, r1, r3, r5;
    double origine[3], matpro[9], matdepro[9];
    int cvert, ier, nb_rect, nb_pts;
    int *nb_verts, *tab_ind, *tab_typ;
    double* pts_split;  // x, z of each cut point
    int ind_coin[4];
    int nbbp3, npv;
    DBiPoint3d* tab3;
    DPointVar2d* pva2;
};

// Corner k of a block: 0 to 3 the lower face, 4 to 7 the upper.
DPoint3d& coin(DBloc3d& b, int k) { return k < 4 ? b.inf.pf[k] : b.sup.pf[k - 4]; }
const DPoint3d& coin(const DBloc3d& b, int k) { return k < 4 ? b.inf.pf[k] : b.sup.pf[k - 4]; }

DVecteur3d moins(const DPoint3d& a, const DPoint3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
DVecteur3d vect(const DVecteur3d& u, const DVecteur3d& v)
{
    return {u.vy * v.vz - u.vz * v.vy, u.vz * v.vx - u.vx * v.vz, u.vx * v.vy - u.vy * v.vx};
}
double scal(const DVecteur3d& u, const DVecteur3d& v) { return u.vx * v.vx + u.vy * v.vy + u.vz * v.vz; }
double scal(const DVecteur3d& u, const DPoint3d& a, const DPoint3d& b) { return scal(u, moins(a, b)); }
double norme(const DVecteur3d& u) { return std::sqrt(scal(u, u)); }

// Corner k of the reorganised block is corner P[case][k] of the block read.
constexpr int P_REORG[9][8] = {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {2, 3, 0, 1, 6, 7, 4, 5},
                               {1, 2, 3, 0, 5, 6, 7, 4}, {3, 0, 1, 2, 7, 4, 5, 6}, {4, 5, 1, 0, 7, 6, 2, 3},
                               {5, 6, 2, 1, 4, 7, 3, 0}, {1, 0, 4, 5, 2, 3, 7, 6}, {2, 1, 5, 6, 3, 0, 4, 7}};

// After it the openings lie in the front face L3, L2, U2, U3 and go through to the back face.
void reorganise_points_bloc(DBloc3d* blr, const DBloc3d& bli, int cas)
{
    for (int k = 0; k < 8; k++)
        coin(*blr, k) = coin(bli, P_REORG[cas][k]);
    blr->indBDD = bli.indBDD;
}

// The lower face made perpendicular to the reference opening's bottom when it is not.
void valide_face_reference_bloc(DPoint3d F[4], const DOuv3d& o)
{
    const DVecteur3d nf = vect(moins(F[1], F[0]), moins(F[3], F[0]));
    DVecteur3d no = vect(moins(o.ar.pf[0], o.av.pf[0]), moins(o.av.pf[1], o.av.pf[0]));
    const double l = norme(no);
    if (paralleles(no, nf) || l < tolmC)
        return;
    no = {no.vx / l, no.vy / l, no.vz / l};
    for (int k = 3; k >= 1; k--) {
        const DVecteur3d d = moins(F[k], F[0]);
        // The part of d across no: d less its component along no.
        const DVecteur3d b = vect(no, vect(d, no));
        F[k] = DPoint3d{F[0].x + b.vx, F[0].y + b.vy, F[0].z + b.vz};
    }
}

void local(const PBFacetise2d& w, const DPoint3d& p, double q[3])
{
    const double d[3] = {p.x - w.origine[0], p.y - w.origine[1], p.z - w.origine[2]};
    mat_coo(w.matpro, d, q);
}

DPoint3d monde(const PBFacetise2d& w, double x, double y, double z)
{
    const double q[3] = {x, y, z};
    double r[3];
    mat_coo(w.matdepro, q, r);
    return DPoint3d{r[0] + w.origine[0], r[1] + w.origine[1], r[2] + w.origine[2]};
}

// Origin F3, x towards F2, z across F3, F0, F2; false when the frame cannot be made.
bool para_proj(PBFacetise2d* w, const DPoint3d F[4])
{
    const double o[3] = {F[3].x, F[3].y, F[3].z}, f0[3] = {F[0].x, F[0].y, F[0].z}, f2[3] = {F[2].x, F[2].y, F[2].z};
    std::memcpy(w->origine, o, sizeof o);
    if (!matrice_plan_3pts_3d(o, f0, f2, w->matdepro))
        return false;
    int ierr = 0;
    mat_moins1(w->matdepro, w->matpro, &ierr);
    return ierr == 0;
}

double pente(double dy, double dz) { return dz > tolC ? dy / dz : 0.0; }
double pente_arete(double dz, double dx) { return std::fabs(dx) > tolC ? dz / dx : 0.0; }

// The local block and the front face as its bounding rectangle; false when the thickness at
// the two ends differs.
bool ini_bfacetise2D(PBFacetise2d* w, const DBloc3d& blr)
{
    double c[8][3];
    for (int k = 0; k < 8; k++)
        local(*w, coin(blr, k), c[k]);
    const double *L0 = c[0], *L1 = c[1], *L2 = c[2], *L3 = c[3], *U0 = c[4], *U2 = c[6], *U3 = c[7];
    if (std::fabs(std::fabs(L0[1] - L3[1]) - std::fabs(L1[1] - L2[1])) > tolC)
        return false;
    w->blref = blr;
    w->pent1 = pente(U3[1] - L3[1], U3[2] - L3[2]);
    w->pent2 = pente(U0[1] - L0[1], U0[2] - L0[2]);
    w->py_h = pente_arete(U3[2] - U2[2], U3[0] - U2[0]);
    w->py_b = pente_arete(L3[2] - L2[2], L3[0] - L2[0]);
    const double gauche = std::min(L3[0], U3[0]), droite = std::max(L2[0], U2[0]);
    const double bas = std::min(L3[2], L2[2]), haut = std::max(U2[2], U3[2]);
    w->ox_b = L3[2] < L2[2] ? L3[0] : L2[0];
    w->ox_h = U2[2] < U3[2] ? U3[0] : U2[0];
    w->epai = L0[1] - L3[1];
    w->r1 = w->r3 = bas;
    w->r5 = haut;
    w->fref = DFace2d{{{gauche, bas}, {droite, bas}, {droite, haut}, {gauche, haut}}};
    w->cvert = w->ier = w->nb_rect = w->nb_pts = w->nbbp3 = w->npv = 0;
    w->nb_verts = w->tab_ind = w->tab_typ = nullptr;
    w->pts_split = nullptr;
    w->tab3 = nullptr;
    w->pva2 = nullptr;
    std::fill(w->ind_coin, w->ind_coin + 4, -1);
    return true;
}

// The front rectangles of the kept openings in the local (x, z) plane, 8 doubles each.
std::vector<double> trous(const PBFacetise2d& w, const TabDyn* te, int proj)
{
    std::vector<double> t;
    const auto* it = static_cast<const DArchi3d*>(te->mem);
    for (int k = 1; k < te->nbok; k++) {
        if (it[k].ouverture.indBDD <= 0)
            continue;
        DFace3d av = it[k].ouverture.av;
        if (proj)
            proj_3d(4, &av.pf[0].x);
        for (const DPoint3d& p : av.pf) {
            double q[3];
            local(w, p, q);
            t.insert(t.end(), {q[0], q[2]});
        }
    }
    return t;
}

void del_bfacetise2D(PBFacetise2d* w)
{
    freeC(w->nb_verts, unsigned(w->nb_rect) * sizeof(int));
    freeC(w->tab_ind, unsigned(w->cvert) * sizeof(int));
    freeC(w->tab_typ, unsigned(w->cvert) * sizeof(int));
    freeC(w->pts_split, unsigned(w->nb_pts) * 2 * sizeof(double));
    w->nb_verts = w->tab_ind = w->tab_typ = nullptr;
    w->pts_split = nullptr;
    std::fill(w->ind_coin, w->ind_coin + 4, -2);
}

void del_bfacetise3D(PBFacetise2d* w)
{
    freeC(w->pva2, unsigned(w->npv) * sizeof(DPointVar2d));
    w->pva2 = nullptr;
    freeC(w->tab3, unsigned(w->nbbp3) * sizeof(DBiPoint3d));
    w->tab3 = nullptr;
}

// Front and back points of every cut point; the piece vertices with a closing copy each.
void p3d_bfacetise2D(PBFacetise2d* w)
{
    static const int corners[4][2] = {{3, 0}, {2, 1}, {6, 5}, {7, 4}};  // front, back
    for (int k = 0; k < w->nb_pts; k++) {
        int c = 0;
        while (c < 4 && w->ind_coin[c] != k)
            c++;
        if (c < 4) {
            w->tab3[k] = DBiPoint3d{coin(w->blref, corners[c][0]), coin(w->blref, corners[c][1])};
            continue;
        }
        const double x = w->pts_split[2 * k], z = w->pts_split[2 * k + 1];
        double zp = z;
        if (std::fabs(z - w->r5) < tolC)
            zp = w->r5 + (x - w->ox_h) * w->py_h;
        else if (std::fabs(z - w->r1) < tolC)
            zp = w->r3 + (x - w->ox_b) * w->py_b;
        w->tab3[k] = DBiPoint3d{monde(*w, x, zp * w->pent1, zp), monde(*w, x, w->epai + zp * w->pent2, zp)};
    }
    int e = 0, s = 0;
    for (int r = 0; r < w->nb_rect; r++) {
        const int n = w->nb_verts[r];
        if (n <= 0) {
            e++;
            continue;
        }
        for (int q = 0; q <= n; q++, e++) {
            const int v = s + (q % n);
            const int ip = w->tab_ind[v], suiv = w->tab_ind[s + (q + 1) % n];
            DPointVar2d& d = w->pva2[e];
            d.p = DPoint2d{w->pts_split[2 * ip], w->pts_split[2 * ip + 1]};
            d.v = DVecteur2d{w->pts_split[2 * suiv] - d.p.x, w->pts_split[2 * suiv + 1] - d.p.y};
            d.ip3d = ip;
            d.next = d.nextpf = q < n ? q + 1 : 0;
            d.type = w->tab_typ[v];
            d.mark = 0;
        }
        s += n;
    }
}

int get_sens(const DVecteur2d& u, const DVecteur2d& v)
{
    const double c = u.vx * v.vy - u.vy * v.vx;
    if (std::fabs(c) < tolC)
        return 0;
    return c > 0 ? 1 : 2;
}

DVecteur2d arete(const PBFacetise2d& w, int a, int b)
{
    return {w.pts_split[2 * b] - w.pts_split[2 * a], w.pts_split[2 * b + 1] - w.pts_split[2 * a + 1]};
}

// A corner of a contour or piece: its cut point and the edge flag to the next corner.
struct Coin { int ip, drapeau; };

// The corners of a closed chain left after dropping those between two edges in line.
std::vector<Coin> fusionne_colineaires(const PBFacetise2d& w, std::vector<Coin> c)
{
    bool encore = c.size() > 3;
    while (encore) {
        encore = false;
        const size_t n = c.size();
        for (size_t q = 0; q < n && n > 3; q++) {
            const Coin& a = c[(q + n - 1) % n];
            const Coin& b = c[q];
            const Coin& d = c[(q + 1) % n];
            const DVecteur2d u = arete(w, a.ip, b.ip), v = arete(w, b.ip, d.ip);
            if (get_sens(u, v) == 0 && u.vx * v.vx + u.vy * v.vy > 0) {
                c.erase(c.begin() + long(q));
                encore = c.size() > 3;
                break;
            }
        }
    }
    return c;
}

// The common turn of a closed chain's consecutive edges (1 or 2), 0 when they disagree or it
// has fewer than three corners.
int test_contour(const PBFacetise2d& w, const std::vector<Coin>& c)
{
    const size_t n = c.size();
    if (n < 3)
        return 0;
    int s = 0;
    for (size_t q = 0; q < n; q++) {
        const int t = get_sens(arete(w, c[q].ip, c[(q + 1) % n].ip), arete(w, c[(q + 1) % n].ip, c[(q + 2) % n].ip));
        if (t == 0)
            continue;
        if (s != 0 && t != s)
            return 0;
        s = t;
    }
    return s;
}

// The pieces as chains of corners (the closing copies dropped), marked, merged when asked.
std::vector<std::vector<Coin>> pieces(PBFacetise2d* w, int optflg)
{
    std::vector<std::vector<Coin>> p;
    for (int e = 0, r = 0; r < w->nb_rect; r++) {
        const int n = w->nb_verts[r];
        std::vector<Coin> c;
        for (int q = 0; q < n; q++) {
            DPointVar2d& d = w->pva2[e + q];
            d.mark = MARQUE_PIECE | (q == 0 ? MARQUE_PREMIER : 0) | (q == n - 1 ? MARQUE_DERNIER : 0);
            if (c.empty() || c.back().ip != d.ip3d)
                c.push_back(Coin{d.ip3d, d.type != FA_ARETE_BORD ? 1 : 0});
        }
        while (c.size() > 1 && c.front().ip == c.back().ip)
            c.pop_back();
        e += n + 1;
        p.push_back((optflg & 1) ? fusionne_colineaires(*w, c) : c);
    }
    return p;
}

// The piece edges used by one piece only, chained into closed contours (the block's outline
// and the openings' reveals), each merged along its straight runs.
std::vector<std::vector<Coin>> recherche_contours_2d(const PBFacetise2d& w)
{
    std::map<std::pair<int, int>, int> uses;
    auto cle = [](int a, int b) { return std::make_pair(std::min(a, b), std::max(a, b)); };
    for (int base = 0, r = 0; r < w.nb_rect; base += w.nb_verts[r], r++)
        for (int q = 0; q < w.nb_verts[r]; q++) {
            const int a = w.tab_ind[base + q], b = w.tab_ind[base + (q + 1) % w.nb_verts[r]];
            if (a != b)
                uses[cle(a, b)]++;
        }
    std::multimap<int, int> depuis;  // start point -> end point of each unshared edge
    for (int base = 0, r = 0; r < w.nb_rect; base += w.nb_verts[r], r++)
        for (int q = 0; q < w.nb_verts[r]; q++) {
            const int a = w.tab_ind[base + q], b = w.tab_ind[base + (q + 1) % w.nb_verts[r]];
            if (a != b && uses[cle(a, b)] == 1)
                depuis.emplace(a, b);
        }
    std::vector<std::vector<Coin>> contours;
    while (!depuis.empty()) {
        std::vector<Coin> c;
        const int debut = depuis.begin()->first;
        int a = debut;
        for (auto it = depuis.find(a); it != depuis.end(); it = depuis.find(a)) {
            c.push_back(Coin{a, 0});
            a = it->second;
            depuis.erase(it);
            if (a == debut)
                break;
        }
        contours.push_back(fusionne_colineaires(w, c));
    }
    return contours;
}

bool ecrit(TabDyn* tf, std::initializer_list<int32_t> v)
{
    if (reserve_tab_dyn(tf, int(v.size())) < 0)
        return false;
    std::copy(v.begin(), v.end(), static_cast<int32_t*>(tf->mem) + tf->nbok);
    tf->nbok += int32_t(v.size());
    return true;
}

bool ecrit_face(TabDyn* tf, const std::vector<Coin>& c, int decalage)
{
    const int n = int(c.size());
    if (reserve_tab_dyn(tf, 2 + 2 * n) < 0)
        return false;
    int32_t* r = static_cast<int32_t*>(tf->mem) + tf->nbok;
    r[0] = 2;
    r[1] = n;
    for (int q = 0; q < n; q++)
        r[2 + 2 * q] = 2 * c[size_t(q)].ip + decalage, r[3 + 2 * q] = c[size_t(q)].drapeau;
    tf->nbok += 2 + 2 * n;
    return true;
}

// Point index 2k is the front point of cut point k, 2k + 1 its back point. The faces written;
// -1 when the table cannot grow.
int bfacetise3D(const PBFacetise2d& w, TabDyn* tf, const std::vector<std::vector<Coin>>& contours,
                const std::vector<std::vector<Coin>>& ps)
{
    int sp = 0;
    for (const auto& p : ps)
        if ((sp = test_contour(w, p)) != 0)
            break;
    int nbf = 0;
    for (const auto& c : contours) {
        const size_t n = c.size();
        for (size_t q = 0; q < n; q++) {
            const int a = c[q].ip, m = c[(q + 1) % n].ip;
            const bool ok = sp != 2 ? ecrit(tf, {2, 4, 2 * m, 0, 2 * a, 0, 2 * a + 1, 0, 2 * m + 1, 1})
                                    : ecrit(tf, {2, 4, 2 * a + 1, 0, 2 * m + 1, 0, 2 * m, 0, 2 * a, 1});
            if (!ok)
                return -1;
            nbf++;
        }
    }
    // The pieces on the front, then the same on the back, reversed.
    std::vector<std::pair<const std::vector<Coin>*, int>> faces;
    int coins = 0;
    for (const auto& p : ps)
        if (const int s = test_contour(w, p)) {
            faces.emplace_back(&p, s);
            coins += int(p.size());
        }
    if (faces.empty())
        return nbf;
    for (int groupe = 0; groupe < 2; groupe++) {
        if (!ecrit(tf, {1, int32_t(faces.size()), coins}))
            return -1;
        for (const auto& [p, s] : faces) {
            std::vector<Coin> c = *p;
            int cote = s != 1 ? 1 : 0;
            if (groupe == 1) {
                const size_t n = c.size();
                std::vector<Coin> r(n);
                for (size_t j = 0; j < n; j++)
                    r[j] = Coin{c[n - 1 - j].ip, c[(2 * n - 2 - j) % n].drapeau};
                c = r;
                cote = 1 - cote;
            }
            if (!ecrit_face(tf, c, cote))
                return -1;
            nbf++;
        }
    }
    return nbf;
}

// The cut around the holes, the points and faces; 0 or the status.
int bfacetise2D(PBFacetise2d* w, std::vector<double>& h, TabDyn* tf, int optflg, int* nbf)
{
    double outer[8];
    for (int k = 0; k < 4; k++)
        outer[2 * k] = w->fref.pf[k].x, outer[2 * k + 1] = w->fref.pf[k].y;
    if (eclater_rectangle(outer, int(h.size() / 2), h.data(), &w->nb_rect, &w->nb_pts, &w->nb_verts, &w->tab_ind,
                          &w->tab_typ, &w->pts_split, w->ind_coin) != 0) {
        w->nb_rect = w->nb_pts = 0;
        return 3;
    }
    for (int r = 0; r < w->nb_rect; r++)
        w->cvert += w->nb_verts[r];
    w->nbbp3 = w->nb_pts;
    w->npv = w->cvert + w->nb_rect;
    w->tab3 = static_cast<DBiPoint3d*>(mallocC(unsigned(w->nbbp3) * sizeof(DBiPoint3d)));
    w->pva2 = static_cast<DPointVar2d*>(mallocC(unsigned(w->npv) * sizeof(DPointVar2d)));
    int r = 0;
    if (w->nb_rect > 0 && (!w->tab3 || !w->pva2)) {
        r = -1;
    } else if (w->nb_rect > 0) {
        p3d_bfacetise2D(w);
        const auto ps = pieces(w, optflg);
        const int n = bfacetise3D(*w, tf, recherche_contours_2d(*w), ps);
        if (n < 0)
            r = -1;
        else
            *nbf = n;
    }
    del_bfacetise2D(w);
    return r;
}

}  // namespace

void normales_bloc(const DBloc3d& b, DVecteur3d nb[6])
{
    const DPoint3d *L = b.inf.pf, *U = b.sup.pf;
    nb[0] = vect(moins(U[2], L[2]), moins(L[3], L[2]));
    nb[1] = vect(moins(U[0], L[0]), moins(L[1], L[0]));
    nb[2] = vect(moins(L[3], L[0]), moins(U[0], L[0]));
    nb[3] = vect(moins(U[1], L[1]), moins(L[2], L[1]));
    nb[4] = vect(moins(L[1], L[0]), moins(L[3], L[0]));
    nb[5] = vect(moins(U[2], U[3]), moins(U[0], U[3]));
}

void normale_ouverture(const DOuv3d& o, DVecteur3d* n)
{
    *n = vect(moins(o.av.pf[1], o.av.pf[0]), moins(o.av.pf[3], o.av.pf[0]));
}

bool paralleles(const DVecteur3d& u, const DVecteur3d& v)
{
    const double lu = norme(u), lv = norme(v);
    if (lu < tolmC || lv < tolmC)
        return false;
    return norme(vect(u, v)) / (lu * lv) < tolC;
}

int positionnement_ouverture(const DBloc3d& b, DVecteur3d nb[6], const DOuv3d& o, DVecteur3d* n)
{
    normales_bloc(b, nb);
    normale_ouverture(o, n);
    int cas = 0;
    for (int p = 0; p < 3 && cas == 0; p++)
        if (paralleles(nb[2 * p], *n) && paralleles(nb[2 * p + 1], *n))
            cas = 2 * p + 1;
    const DPoint3d *L = b.inf.pf, *U = b.sup.pf;
    if (cas == 1 && scal(nb[0], *n) <= 0)
        cas = 2;
    else if (cas == 3 && scal(nb[2], *n) <= 0)
        cas = 4;
    else if (cas == 5) {
        const DVecteur3d d = moins(o.av.pf[1], o.av.pf[0]);
        if (scal(nb[4], *n) > 0)
            cas = std::fabs(scal(d, L[1], L[0])) <= std::fabs(scal(d, L[2], L[1])) ? 6 : 5;
        else
            cas = std::fabs(scal(d, U[2], U[1])) < std::fabs(scal(d, U[1], U[0])) ? 7 : 8;
    }
    return cas;
}

DPoint3d* facettes_planes_bloc(TabDyn* te, TabDyn* tf, int proj, int optflg, int* nbf, int* err, int* pntsize)
{
    const auto* it = static_cast<const DArchi3d*>(te->mem);
    int k = 1;
    while (k < te->nbok && it[k].ouverture.indBDD <= 0)
        k++;
    *err = 1;
    if (k >= te->nbok)
        return nullptr;
    const DOuv3d& ref = it[k].ouverture;
    DVecteur3d nb[6], n;
    const int cas = positionnement_ouverture(it[0].bloc, nb, ref, &n);
    if (cas == 0)
        return nullptr;
    DBloc3d blr;
    reorganise_points_bloc(&blr, it[0].bloc, cas);
    DPoint3d F[4];
    std::copy(blr.inf.pf, blr.inf.pf + 4, F);
    valide_face_reference_bloc(F, ref);
    if (proj) {
        proj_3d(4, &F[0].x);
        proj_3d(8, &blr.inf.pf[0].x);
    }
    PBFacetise2d w{};
    if (!para_proj(&w, F) || !ini_bfacetise2D(&w, blr))
        return nullptr;
    std::vector<double> h = trous(w, te, proj);
    const int32_t nbok0 = tf->nbok;
    int nf = 0;
    const int r = bfacetise2D(&w, h, tf, optflg, &nf);
    DPoint3d* p = nullptr;
    if (r != 0) {
        *err = r;
    } else if (nf <= 0 || w.nbbp3 <= 0) {
        *err = 4;
    } else {
        p = &w.tab3[0].p1;
        w.tab3 = nullptr;
        *pntsize = 48 * w.nbbp3;
        *nbf = nf;
        *err = 0;
    }
    if (!p)
        tf->nbok = nbok0;
    del_bfacetise3D(&w);
    return p;
}
