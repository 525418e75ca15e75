// Tabulated cylinders, surfaces of revolution and translated pipes: a profile's poles carried
// along a direction, about an axis or along a path, written into patches without interpolation.
#include "zvsu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_eta.h"
#include "ba_mon.h"
#include "ba_pro.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_pro.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "ge_vec.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "su_cmd.h"
#include "su_cmd_int.h"

namespace {

// Returned in place of a patch: the first when a direction is too short to be normalised, the
// second when two offsets are not parallel. Zero means success, so callers pass a nonzero result
// straight on.
constexpr int NON_SEGMENT = 205, NON_PARALLELES = 306;


double norme(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
void vectoriel(const double* a, const double* b, double* c)
{
    c[0] = a[1] * b[2] - a[2] * b[1], c[1] = a[2] * b[0] - a[0] * b[2], c[2] = a[0] * b[1] - a[1] * b[0];
}
double scalaire(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The k arcs of one profile piece of np poles (4 doubles each) turned about the axis.
int cree_revolution_unitaire(int k, const double* angles, const double* direction, const double* origine,
                             const double* poles, int np, double** arcs)
{
    const double l = norme(direction);
    if (l < tolC) return NON_SEGMENT;
    const double z[3] = {direction[0] / l, direction[1] / l, direction[2] / l};
    // Half the angle of one arc. A full turn with k = 4 gives h = 45 degrees, so the middle row
    // sits at r / cos(h) = 1.414 r with weight 0.707 w.
    const double h = angles[1] / (2.0 * k);
    for (int j = 0; j < np; j++) {
        const double* q = poles + 4 * j;
        const double w = q[3];
        double p[3];
        // The geometry needs the real point, so the weight is divided out first; a weight within
        // tolmC of zero leaves the coordinates as they are.
        for (int c = 0; c < 3; c++) p[c] = std::fabs(w) > tolmC ? q[c] / w : q[c];
        const double d[3] = {p[0] - origine[0], p[1] - origine[1], p[2] - origine[2]};
        double r = 0, hauteur = 0, x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
        const double ld = norme(d);
        if (ld > 0) {
            const double u[3] = {d[0] / ld, d[1] / ld, d[2] / ld};
            vectoriel(z, u, x);
            const double lx = norme(x);
            // u is a unit vector, so lx is the sine of the angle between the pole and the axis.
            // Below the tolerance there is no radial direction to normalise, and r stays 0.
            if (lx >= tolC) {
                for (double& c : x) c /= lx;
                // x is tangent to the circle and y = x cross z points from the axis to the pole,
                // so angle 0 gives back the profile itself and positive angles turn
                // counterclockwise about z.
                vectoriel(x, z, y);
                const double a = scalaire(d, y), b = scalaire(d, x);
                hauteur = scalaire(d, z);
                r = std::sqrt(a * a + b * b);
            }
        }
        const double poids[3] = {w, w * std::cos(h), w};
        for (int m = 0; m < k; m++)
            for (int ligne = 0; ligne < 3; ligne++) {
                double* s = arcs[m] + 4 * (size_t(ligne) * np + j);
                double pt[3];
                // A pole on the axis does not move: its rows all get the same point, still with
                // the three arc weights, and the patch closes to a point there.
                if (r < tolC) {
                    std::memcpy(pt, p, sizeof pt);
                } else {
                    // n counts half arcs from the start. The last row of arc m and the first row
                    // of arc m + 1 have the same n, hence the same angle and radius, so
                    // neighbouring patches meet exactly.
                    const int n = 2 * m + ligne;
                    const double t = angles[0] + n * h;
                    // Odd n is the middle row, where the end tangents cross; even n lies on the
                    // circle.
                    const double rr = n % 2 ? r / std::cos(h) : r;
                    for (int c = 0; c < 3; c++)
                        pt[c] = origine[c] + rr * std::cos(t) * y[c] + rr * std::sin(t) * x[c] + hauteur * z[c];
                }
                for (int c = 0; c < 3; c++) s[c] = pt[c] * poids[ligne];
                s[3] = poids[ligne];
            }
    }
    return 0;
}

// Gives the real point of a pole. Without weights, or with one within tolmC of zero, the divisor
// is 1; q[3] is not read when rat is 0.
void dehomogene(int rat, const double* q, double* p)
{
    const double w = rat && std::fabs(q[3]) > tolmC ? q[3] : 1;
    for (int c = 0; c < 3; c++) p[c] = q[c] / w;
}

// The profile piece moved so that the reference point follows each path pole.
int cree_translation_unitaire(int rat, int reutilise, double* travail, const double* reference, const double* profil,
                              int npr, const double* chemin, int nch, double* sortie)
{
    const int w = rat + 3;
    for (int i = 0; i < npr; i++) {
        const double* q = profil + size_t(i) * w;
        // travail holds the offset of each profile pole from the reference point. It depends on
        // the profile piece alone, so a call with reutilise set must follow one for the same
        // piece, with room for 3 * npr doubles.
        if (!reutilise) {
            double p[3];
            dehomogene(rat, q, p);
            for (int c = 0; c < 3; c++) travail[3 * i + c] = p[c] - reference[c];
        }
        for (int k = 0; k < nch; k++) {
            const double* g = chemin + size_t(k) * w;
            double* s = sortie + size_t(w) * (i + size_t(npr) * k);
            double p[3];
            dehomogene(rat, g, p);
            for (int c = 0; c < 3; c++) s[c] = p[c] + travail[3 * i + c];
            if (rat) {
                // The product of the two weights makes the rational surface the exact sum of path
                // and profile: weights 0.5 and 0.8 give 0.4. The coordinates are then multiplied
                // by it, as the poles are stored weighted.
                s[3] = g[3] * q[3];
                for (int c = 0; c < 3; c++) s[c] *= s[3];
            }
        }
    }
    return 0;
}

}  // namespace

// The profile is shifted by pta for one edge and by ptb for the other, and the patches are linear
// between the two. Either vector may be null, in which case that edge is the profile itself, but
// not both.
int exec_surf_tabcy(int rat, int cercles, double tol_cercle, long plan, int* elements, int p0a, int m0a, int p1a,
                    int m1a, double* pta, int p0b, int m0b, int p1b, int m1b, double* ptb, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type)
{
    double axe[3];
    // A p0 of MAXELT_gen or more means that no element defines the vector, and the one passed in
    // is used as it stands.
    if (p0a < MAXELT_gen)
        if (const int r = calcul_direction(int(plan), p0a, m0a, p1a, m1a, pta, axe)) return r;
    if (p0b < MAXELT_gen)
        if (const int r = calcul_direction(int(plan), p0b, m0b, p1b, m1b, ptb, axe)) return r;
    const double la = norme(pta), lb = norme(ptb);
    if (la > tolC && lb > tolC) {
        const double ua[3] = {pta[0] / la, pta[1] / la, pta[2] / la}, ub[3] = {ptb[0] / lb, ptb[1] / lb, ptb[2] / lb};
        double c[3];
        vectoriel(ua, ub, c);
        // The cross product of unit vectors is the sine of their angle, so the test does not
        // depend on the lengths. Opposite vectors pass, which allows a surface on both sides of
        // the profile.
        if (norme(c) > tolmC) return NON_PARALLELES;
    } else if (la < tolC && lb < tolC) {
        return NON_SEGMENT;
    }
    SuEntrees l(rat);
    int r = l.lit_profil(elements[0], -1, cercles, tol_cercle, plan);
    if (r) return r;
    const int u = l.nbe[0][0];
    SuTravail t(rat, u, 1);
    if ((r = t.alloue())) return r;
    // The counts go in between alloue and tableaux, and the poles in t.sor are written after
    // tableaux; keep this order.
    for (int i = 0; i < u; i++) t.nbcu[i] = l.nbc[0][0][i], t.nbpu[i] = l.nbp[0][0][i];
    t.nbcv[0] = 1, t.nbpv[0] = 2;
    if (!t.tableaux()) return SU_FIT_MEMOIRE;
    const int w = rat + 3;
    for (int i = 0; i < u; i++)
        for (int a = 0; a < t.nbcu[i]; a++) {
            const double* q = l.ent[0][0][i][a];
            double* s = t.sor[i][a][0][0];
            const int np = t.nbpu[i];
            for (int k = 0; k < np; k++) {
                const double* p = q + size_t(k) * w;
                const double poids = rat ? p[3] : 1;
                for (int ligne = 0; ligne < 2; ligne++) {
                    double* o = s + size_t(w) * (k + size_t(np) * ligne);
                    const double* v = ligne ? ptb : pta;
                    // The stored coordinates are already multiplied by the weight, so the offset
                    // must be too. With weight 0.5 a stored 2 is the point 4; moved by 10 it
                    // becomes 2 + 5 = 7, which is 14 once divided.
                    for (int c = 0; c < 3; c++) o[c] = p[c] + poids * v[c];
                    if (rat) o[3] = p[3];
                }
            }
            t.boite(i, a, 0, 0);
        }
    return t.ecrit(plan, 1, nu, nv, patches, mini, maxi, type);
}

// pt is the axis direction, of any length above tolC, and angles holds start and sweep in radians.
// Each profile piece gives k patches side by side in the second parameter.
int exec_surf_revol(int rat, int cercles, double tol_cercle, long plan, int* elements, int p0, int m0, int p1, int m1,
                    double* pt, double* angles, int* nu, int* nv, CARREAU*** patches, double* mini, double* maxi,
                    int* type)
{
    (void)p1, (void)m1;
    double origine[3] = {0, 0, 0};
    // With m0 at zero the axis passes through the origin of the coordinates; otherwise
    // calcul_vecteur is given the origin to fill.
    if (m0 != 0)
        if (const int r = calcul_vecteur(p0, m0, int(plan), pt, origine)) return r;
    if (scalaire(pt, pt) < tolC * tolC) return NON_SEGMENT;
    // The arcs are rational whatever the profile.
    rat = 1;
    // rat has to be 1 before the profile is read: cree_revolution_unitaire steps through its poles
    // four doubles at a time.
    SuEntrees l(rat);
    int r = l.lit_profil(elements[0], -1, cercles, tol_cercle, plan);
    if (r) return r;
    const double a = angles[1], q = std::acos(-1.0) / 2;
    // One arc per started quarter turn, which keeps h at about 45 degrees or less. A sweep of 100
    // degrees takes 2 arcs and 270 takes 3; tolmC stops rounding from adding an arc at an exact
    // multiple.
    const int k = a < q + tolmC ? 1 : a < 2 * q + tolmC ? 2 : a < 3 * q + tolmC ? 3 : 4;
    const int u = l.nbe[0][0];
    SuTravail t(rat, u, 1);
    if ((r = t.alloue())) return r;
    for (int i = 0; i < u; i++) t.nbcu[i] = l.nbc[0][0][i], t.nbpu[i] = l.nbp[0][0][i];
    t.nbcv[0] = k, t.nbpv[0] = 3;
    if (!t.tableaux()) return SU_FIT_MEMOIRE;
    for (int i = 0; i < u && !r; i++)
        for (int b = 0; b < t.nbcu[i] && !r; b++) {
            double* arcs[4];
            for (int m = 0; m < k; m++) arcs[m] = t.sor[i][b][0][m];
            r = cree_revolution_unitaire(k, angles, pt, origine, l.ent[0][0][i][b], t.nbpu[i], arcs);
            for (int m = 0; m < k && !r; m++) t.boite(i, b, 0, m);
        }
    if (r) return r;
    return t.ecrit(plan, 1, nu, nv, patches, mini, maxi, type);
}

// elements[0] is the profile and elements[1] the path. The path's pieces supply the second
// parameter of the patches, so there is one patch for each pair of profile arc and path arc.
int exec_surf_tuytr(int rat, int cercles, double tol_cercle, long plan, int* elements, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type)
{
    SuEntrees l(rat);
    int r = l.lit_profil(elements[0], elements[1], cercles, tol_cercle, plan);
    if (r) return r;
    const int w = rat + 3;
    double ref[3];
    // The reference is the first pole of the path, so the first row of the surface is the profile
    // where it was drawn. If the path goes from (10,0,0) to (10,0,5), the profile pole (12,1,0)
    // moves to (12,1,5).
    dehomogene(rat, l.ent[1][0][0][0], ref);
    const int u = l.nbe[0][0], v = l.nbe[1][0];
    SuTravail t(rat, u, v);
    if ((r = t.alloue())) return r;
    int maxp = 0;
    for (int i = 0; i < u; i++) t.nbcu[i] = l.nbc[0][0][i], t.nbpu[i] = l.nbp[0][0][i], maxp = std::max(maxp, t.nbpu[i]);
    for (int j = 0; j < v; j++) t.nbcv[j] = l.nbc[1][0][j], t.nbpv[j] = l.nbp[1][0][j];
    if (!t.tableaux()) return SU_FIT_MEMOIRE;
    // Sized for the largest piece, because the same buffer serves them all in turn.
    std::vector<double> travail(3 * size_t(maxp));
    (void)w;
    for (int i = 0; i < u; i++)
        for (int a = 0; a < t.nbcu[i]; a++) {
            // The offsets are worked out on the first path arc and reused on the others; the flag
            // must start again for each profile arc.
            bool premier = true;
            for (int j = 0; j < v; j++)
                for (int b = 0; b < t.nbcv[j]; b++) {
                    cree_translation_unitaire(rat, premier ? 0 : 1, travail.data(), ref, l.ent[0][0][i][a], t.nbpu[i],
                                              l.ent[1][0][j][b], t.nbpv[j], t.sor[i][a][j][b]);
                    premier = false;
                    t.boite(i, a, j, b);
                }
        }
    return t.ecrit(plan, 1, nu, nv, patches, mini, maxi, type);
}

// ---- The standard-surface command: profiles, vectors, axis and angles; record and executor.

namespace {

// Once the list holds this many profiles the question about another one is skipped and the vector
// is asked at once.
constexpr int MAX_LISTE = 42;
constexpr int HISTOIRE_STANDARD = 20200;

// One input: first element and mode, last element and mode. A negative element means none and is
// turned into MAXELT_gen when it is written to the history.
struct Ref {
    int e0 = -1, m0 = 0, e1 = -1, m1 = 0;
    int neuf = 0;  // the chain was made by this command's pick
};

// State of one run of the command. The steps are 1 and 2 for profiles, 11 for the question, 12 and
// 13 for the offsets, 22 for the axis, 23 and 24 for the angles, 99 for the plane and 0 for done.
// Code 20220 collects its profiles in liste; the others use a, and b from 20222 on. For 20221, v1
// is the axis and v2 holds start and sweep in degrees.
struct Standard {
    Standard(int c, int e) : code(c), element(e) {}
    int code, element;
    int etape = 1;
    std::vector<int> pile;
    Ref a, b, c;
    std::vector<Ref> liste;
    double v1[3] = {0, 0, 0}, v2[3] = {0, 0, 0};
    int fen = 0, plan = -1;
    PARAM_MIRE mire{};
    void suivante(int prochaine)
    {
        pile.push_back(etape);
        etape = prochaine;
    }
    int precedente()
    {
        // Going back from the very first step stays on it.
        if (pile.empty()) return etape;
        const int p = pile.back();
        pile.pop_back();
        return p;
    }
};

// The last profile of the list given up: its chain dissolved, its elements redrawn.
void retire_profil(Standard& s)
{
    if (s.liste.empty()) return;
    annule_efface_profil(1, s.fen, s.liste.back().e0);
    s.liste.pop_back();
}

// Returning 0 lets the command loop go on with whatever s.etape now says; another value ends it. A
// refused profile leaves s.etape alone, so the same question comes again.
int etape_profil_std(Standard& s, bool second)
{
    int deb = -1, invdeb = 0, fin = -1, invfin = 0, f = 0, neuf = 0;
    const int message = second ? 47 : s.code == 20222 ? 45 : 30;
    const int r = su_lit_profil(s.code, message, &deb, &invdeb, &fin, &invfin, &f, &neuf);
    if (r == RETOUR) {
        s.etape = s.precedente();
        // Back to the first profile: the one it had taken is given up.
        if (second && s.etape == 1) {
            su_libere_profils(s.fen, &s.a.e0, &s.a.neuf, 1);
            s.a = Ref{};
        }
        return 0;
    }
    if (r == 0) return ANNULE;
    if (r != s.code) return r;
    // The window of the first pick is kept; later picks elsewhere do not change it.
    if (f > 0 && s.fen == 0) s.fen = f;
    if (!teste_tgce_profil(deb)) {
        // The chain has not been stored in s yet, so it must be released here or nothing else
        // would do it.
        su_libere_profils(s.fen, &deb, &neuf, 1);
        dispe(SU_MSG_NON_TANGENT, 4, 1);
        return 0;
    }
    const Ref p{deb, invdeb, fin, invfin, neuf};
    if (second) {
        s.b = p;
        s.suivante(99);
    } else if (s.code == 20220) {
        s.liste.push_back(p);
        s.suivante(int(s.liste.size()) < MAX_LISTE ? 11 : 12);
    } else {
        s.a = p;
        s.suivante(s.code == 20221 ? 22 : 2);
    }
    return 0;
}

// Back to the step before: leaving the vector or the question for a profile step gives up
// the profile that step took.
void recule_std(Standard& s)
{
    s.etape = s.precedente();
    // Code 20220 gives up the last profile of its list and keeps the earlier ones; the question
    // step reached from step 12 gives up none.
    if (s.etape == 1 && s.code == 20220) retire_profil(s);
    if (s.etape == 1 && s.code != 20220) {
        su_libere_profils(s.fen, &s.a.e0, &s.a.neuf, 1);
        s.a = Ref{};
    }
}

int etape_question_std(Standard& s)
{
    int fen = 0, reponse = 0;
    const int r = question(44, 4, &fen, &reponse);
    if (r == RETOUR) {
        recule_std(s);
        return 0;
    }
    if (r != 0) return r;
    // Answer 2 ends the list and goes on to the offsets; another answer asks for one more profile.
    s.suivante(reponse == 2 ? 12 : 1);
    return 0;
}

// A vector step into ref and v: kinds 2 and 5 taken; for the second offset another kind gives
// the zero vector.
int etape_vecteur_std(Standard& s, int message, int groupe, int valeur, Ref& ref, double* v, bool zero_sinon,
                      int prochaine)
{
    int genre = 0, e = -1, mode = 0;
    double c[3] = {0, 0, 0};
    const int r = moniteur_vecteur(message, groupe, 66, valeur, s.element, s.plan, &genre, &e, &mode, c);
    if (r == RETOUR) {
        recule_std(s);
        return 0;
    }
    if (r != 0) return r;
    const bool pris = (genre == 2 || genre == 5) && std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]);
    // For a required vector an unusable answer leaves the step unchanged, so it is asked again.
    if (!pris && !zero_sinon) return 0;
    ref = Ref{};
    if (pris) {
        ref.e0 = e, ref.m0 = mode;
        std::memcpy(v, c, sizeof c);
    } else {
        v[0] = v[1] = v[2] = 0;
    }
    s.suivante(prochaine);
    return 0;
}

// Picker of the angle inputs: the frame about the axis and the guide points of the profile.
int calcul_mire_surf_revo(int plan, int premier, int dernier, int axe, const double* vaxe, PARAM_MIRE* m)
{
    std::memset(m->e1, 0, sizeof m->e1);
    std::memset(m->e2, 0, sizeof m->e2);
    std::memset(m->e3, 0, sizeof m->e3);
    // Each element gives up to three points.
    double p[3] = {0, 0, 0}, q[9] = {}, a[9] = {};
    carac_1elt(0, plan, premier, 0, q);
    std::memcpy(p, q, sizeof p);
    if (axe >= 0 && axe < MAXELT_gen) {
        carac_1elt(0, plan, axe, 0, a);
        const int t = test_axe_plan(axe, l_plan(axe));
        if (t >= 3 && t <= 5)
            for (int k = 3; k < 6; k++) a[k] *= 100;
    } else {
        for (int k = 0; k < 3; k++) a[3 + k] = vaxe[k];
    }
    const double* o = a;
    auto sur_axe = [&](const double* x) { return pdistd_3d(x, a, 0) < tolC; };
    // The x axis is drawn from the axis towards p, so p must lie off it. The first element's start
    // is tried, then its middle, then its second point, which covers a profile that begins on the
    // axis.
    if (sur_axe(p)) {
        milieu_1elt(0, plan, premier, 0, p);
        if (sur_axe(p)) {
            std::memcpy(p, q + 3, sizeof p);
            if (sur_axe(p)) return 1;
        }
    }
    double z[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]};
    if (axe < 0 || axe >= MAXELT_gen) std::memcpy(z, vaxe, sizeof z);
    const double lz = norme(z);
    if (lz < tolC) return 1;
    for (double& c : z) c /= lz;
    const double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double h = scalaire(d, z);
    // The part of d along the axis is removed, leaving the radial direction; angles are thus
    // measured from the half plane through p.
    double x[3] = {d[0] - h * z[0], d[1] - h * z[1], d[2] - h * z[2]};
    const double lx = norme(x);
    if (lx > tolmC)
        for (double& c : x) c /= lx;
    else
        x[0] = 1, x[1] = x[2] = 0;
    double y[3];
    vectoriel(z, x, y);
    std::memcpy(m->e2, x, sizeof x);
    std::memcpy(m->e2 + 3, y, sizeof y);
    std::memcpy(m->e2 + 6, z, sizeof z);
    std::memcpy(m->e3, o, 3 * sizeof(double));
    auto guide = [&](const double* pt, double* sortie) {
        const double e[3] = {pt[0] - o[0], pt[1] - o[1], pt[2] - o[2]};
        const double dx = scalaire(e, x), dy = scalaire(e, y), dz = scalaire(e, z);
        const double r = std::hypot(dx, dy);
        sortie[0] = angle(dx, dy), sortie[1] = r, sortie[2] = dz;
        return std::make_pair(r, std::max(std::fabs(dx), std::fabs(dy)));
    };
    double polaire[3];
    if (guide(p, polaire).first > tolC) {
        std::memcpy(m->e1, polaire, sizeof polaire);
        m->e3[5] = 1;
    }
    double fin[9] = {};
    carac_1elt(0, plan, dernier, 0, fin);
    double g[3];
    const auto rq = guide(fin + 3, g);
    if (rq.first > tolC && rq.second > tolC) {
        std::memcpy(m->e1 + 3, g, sizeof g);
        m->e3[5] = 2;
    }
    return 0;
}

// An angle typed in degrees, or none in a window; false when it is asked again.
bool angle_admis(int r, int fen, int nv, double v, double sans_valeur, double* sortie)
{
    if (r != 0) return false;
    if (nv == 0) {
        if (fen <= 0) return false;
        *sortie = sans_valeur;
        return true;
    }
    if (!std::isfinite(v) || v < -tolC || v - 360 > tolmC) return false;
    *sortie = v;
    return true;
}

int etape_angle(Standard& s, bool balayage)
{
    s.mire = PARAM_MIRE{};
    init_param_mire(&s.mire);
    s.mire.t = 196;
    s.mire.fen = s.plan;
    calcul_mire_surf_revo(s.plan, s.a.e0, s.a.e1, s.b.e0, s.v1, &s.mire);
    if (balayage) {
        // The guides are turned by the start angle, in radians, so that the sweep is shown from
        // where the surface begins: a start of 90 adds 1.5708.
        const double d = s.v2[0] * std::acos(-1.0) / 180;
        s.mire.e1[0] += d;
        s.mire.e1[3] += d;
    }
    int fen = 0, nv = 0;
    double x = 0, y = 0, vals[NB_VAL_ENTREE] = {};
    const int r = entreedvn(balayage ? 390 : 494, 0, &s.mire, &fen, &x, &y, vals, &nv);
    const double v = vals[0];
    if (r == RETOUR) {
        s.etape = s.precedente();
        return 0;
    }
    if (r != 0) return r;
    double a = 0;
    if (!angle_admis(r, fen, nv, v, balayage ? 360 : 0, &a)) return 0;
    if (balayage) {
        // A sweep of zero would give no surface, so it is taken as a full turn.
        s.v2[1] = a < tolC ? 360 : a;
        s.etape = 0;
    } else {
        s.v2[0] = a;
        s.suivante(24);
    }
    return 0;
}

void etape_plan_std(Standard& s)
{
    caracteristiques_plan_fenetre(&s.fen, &s.plan);
    // The angle steps pass s.plan to their picker, so a revolution finds its plane first and asks
    // the angles afterwards.
    if (s.code == 20221)
        s.suivante(23);
    else
        s.etape = 0;
}

// The inputs go into the element's history and the execution reads them back from there. A failed
// write skips the execution, but su_acheve receives the result either way.
int ecrit_et_execute(Standard& s, bool nouveau, bool undo, int* e)
{
    ETAT etat{};
    initialise_etats_a_t(s.fen, 0, &etat);
    int r = ecrit_surf_standards(nouveau, s.code, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_COULEUR], istate[IS_NB_COURBES], istate[IS_NBV_SURFACES],
                                 istate[IS_NBU_SURFACES], s.plan, etat, s.a.e0, s.a.m0, s.a.e1, s.a.m1, s.b.e0, s.b.m0, s.b.e1,
                                 s.b.m1, s.c.e0, s.c.m0, s.c.e1, s.c.m1, rstate[RS_COEFF_CONICITE], bstate[BS_NURBSBSPLINE], rstate[RS_TOLERANCE_COURBE],
                                 istate[IS_TANGENTE_FORCEE] - 1, s.v1, s.v2, e);
    if (r == 0) r = exec_surf_standards(s.code, *e);
    return su_acheve(s.code, nouveau, undo, false, s.fen, *e, r);
}

int surf_standards_moni(int code, int elt)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Standard s(code, elt);
    int statut = 0;
    while (statut == 0 && s.etape != 0) {
        switch (s.etape) {
        case 1: statut = etape_profil_std(s, false); break;
        case 2: statut = etape_profil_std(s, true); break;
        case 11: statut = etape_question_std(s); break;
        case 12: statut = etape_vecteur_std(s, 18, 4, 3, s.b, s.v1, false, 13); break;
        case 13: statut = etape_vecteur_std(s, 89, 4, 3, s.c, s.v2, true, 99); break;
        case 22: statut = etape_vecteur_std(s, 572, 0, 0, s.b, s.v1, false, 99); break;
        case 23: statut = etape_angle(s, false); break;
        case 24: statut = etape_angle(s, true); break;
        default: etape_plan_std(s); break;
        }
    }
    // Left without a surface: the profiles taken are released.
    const auto libere = [&s] {
        for (const Ref& p : s.liste) su_libere_profils(s.fen, &p.e0, &p.neuf, 1);
        if (s.code != 20220) su_libere_profils(s.fen, &s.a.e0, &s.a.neuf, 1);
        if (s.code >= 20222) su_libere_profils(s.fen, &s.b.e0, &s.b.neuf, 1);
    };
    if (statut != 0) libere();
    if (statut == 0) {
        const bool nouveau = elt == MAXELT_gen;
        if (s.fen < 0) s.fen = 0;
        if (!nouveau) {
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(s.fen, elt, 0, 0);
            istate[IS_MODE_TRACE] = 0;
        }
        if (code == 20220) {
            bool premier = true;
            // One surface per profile, all with the same two offsets. The first failure stops the
            // loop and leaves the surfaces already made; undo is passed as true for the first one
            // alone.
            for (const Ref& p : s.liste) {
                s.a = p;
                // Taken afresh each time, because the write may put the new element's number in e.
                int e = elt;
                if (ecrit_et_execute(s, nouveau, premier, &e) != 0) {
                    statut = 0;
                    break;
                }
                premier = false;
                statut = code;
            }
            if (bstate[BS_SUPPRO]) a_profil();
        } else {
            int e = elt;
            if (ecrit_et_execute(s, nouveau, true, &e) == 0) {
                if (bstate[BS_SUPPRO]) a_profil();
                statut = code;
            } else {
                libere();
            }
        }
    }
    allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}

// MAXELT_gen is the mark that the execution tests for an input without element.
int borne_std(int e) { return e < 0 ? MAXELT_gen : e; }

}  // namespace

// MAXELT_gen as the element is what tells the command to make a new surface and not change one.
int cree_surf_standards(int code, int) { return surf_standards_moni(code, MAXELT_gen); }

int surf_standards_modif(int code, int elt) { return surf_standards_moni(code, elt); }

int ecrit_surf_standards(int nouveau, int code, int trait, int couche, int niveau, int couleur, int nb, int nbu,
                         int nbv, int plan, ETAT etat, int a0, int am0, int a1, int am1, int b0, int bm0, int b1,
                         int bm1, int c0, int cm0, int c1, int cm1, double coef, int cercles, double tol_cercle,
                         int option50, const double* v1, const double* v2, int* elt)
{
    // Cylinders and revolutions store a profile and two vectors; the other two codes store two
    // profiles and have no third triplet.
    const int n = code == 20220 || code == 20221 ? 3 : 2;
    if (const int r = su_historique(nouveau, elt, code, HISTOIRE_STANDARD, 3, n, 10)) return r;
    const int e = *elt;
    const double zero[3] = {0, 0, 0};
    auto reference = [&](int i, int p0, int m0, int p1, int m1, const double* pt) {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = borne_std(p0), t.m0 = m0, t.p1 = borne_std(p1), t.m1 = m1;
        std::memcpy(t.pt, pt, sizeof t.pt);
        e_tri_his(i, t, e);
    };
    reference(0, a0, am0, a1, am1, zero);
    reference(1, b0, bm0, b1, bm1, n == 3 ? v1 : zero);
    if (n == 3) reference(2, c0, cm0, c1, cm1, v2);
    // exec_surf_standards reads these four doubles at the same indices, so both sides must change
    // together.
    e_dou_his(6, coef, e);
    e_dou_his(7, double(cercles), e);
    e_dou_his(8, tol_cercle, e);
    e_dou_his(9, double(option50), e);
    cre_eta_elt(e);
    e_struct_eta_elt(&etat, e);
    su_attributs(e, 110, trait, couche, niveau, couleur, nb, nbu, nbv, plan);
    return 0;
}

// Rebuilds the surface from its history alone: the code comes from there too, and the first
// argument is ignored. Failures are carried in r to the end so that su_termine is reached.
int exec_surf_standards(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    int code = 0, n = 0;
    l_ent_his(0, &code, elt);
    l_ent_his(2, &n, elt);
    const int sous = code - 20220;
    double d[10] = {};
    for (int i = 6; i < 10; i++) l_dou_his(i, &d[i], elt);
    const double coef = d[6], tol_cercle = d[8];
    const int cercles = int(d[7]), option9 = int(d[9]);
    TRIPLET t[3];
    // All three are initialised because premiers reads the third even when the history holds two.
    for (int i = 0; i < 3; i++) init_triplet(&t[i]);
    for (int i = 0; i < std::min(n, 3); i++) {
        l_tri_his(i, &t[i], elt);
        t[i].p0 = std::abs(t[i].p0), t[i].p1 = std::abs(t[i].p1);
    }
    int premiers[3] = {t[0].p0, t[1].p0, t[2].p0};
    int r = 0, rat = 0;
    // Codes 20222 and 20223 have a second profile to test; for the others the second triplet is a
    // vector.
    const int testes = sous == 2 || sous == 3 ? 2 : 1;
    for (int i = 0; i < testes && !r; i++) {
        if (t[i].p1 >= MAXELT_gen) continue;
        if (!teste_tgce_profil(t[i].p0)) r = 120;
        else if (teste_rati_profil(t[i].p0)) rat = 1;
    }
    const int plan = l_plan(elt);
    // The box starts inside out, minima at plus infinity and maxima at minus infinity, so that the
    // first point replaces both.
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    int nu = 0, nv = 0, type = 0;
    CARREAU** patches = nullptr;
    if (!r) {
        switch (sous) {
        case 0:
            r = exec_surf_tabcy(rat, cercles, tol_cercle, plan, premiers, t[1].p0, t[1].m0, t[1].p1, t[1].m1, t[1].pt,
                                t[2].p0, t[2].m0, t[2].p1, t[2].m1, t[2].pt, &nu, &nv, &patches, boite, boite + 3, &type);
            break;
        case 1: {
            rat = 1;
            double angles[3];
            // The history keeps degrees and exec_surf_revol wants radians: 180 becomes 3.14159.
            for (int k = 0; k < 3; k++) angles[k] = t[2].pt[k] * std::acos(-1.0) / 180;
            r = exec_surf_revol(rat, cercles, tol_cercle, plan, premiers, t[1].p0, t[1].m0, t[1].p1, t[1].m1, t[1].pt,
                                angles, &nu, &nv, &patches, boite, boite + 3, &type);
            break;
        }
        case 2:
            r = test_validite_marqueurs_multi(2, premiers);
            if (!r) {
                double vecteurs[6] = {0, 0, 0, 0, 0, 0};
                r = exec_surf_multi(rat, 1, cercles, tol_cercle, coef, option9, vecteurs, 0, plan, 2, premiers, 0, 0,
                                    &nu, &nv, &patches, boite, boite + 3, &type);
            }
            break;
        case 3:
            r = exec_surf_tuytr(rat, cercles, tol_cercle, plan, premiers, &nu, &nv, &patches, boite, boite + 3, &type);
            break;
        default: r = 1; break;
        }
    }
    return su_termine(elt, r, patches, nu, nv, type, type == 111 || type == 113, boite);
}
