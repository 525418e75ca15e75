// Analysis and repair of contour elements: the tasks of three methods are recorded on the
// elements of the table (trimming at a crossing, joining a free end, extending a free end to the
// border of the parameter square), then run by priority.
#include "su_pla.h"

#include <algorithm>
#include <cmath>

#include "agc_dia.h"
#include "ba_cal.h"

namespace sulim {

double tole = 0.0001;
int methodes = 14;
int prioMethode[4] = {1, 2, 0, 3};
double alpha1 = 0, alpha2 = 0, alpha3 = 0;
int positionInitiale[MAX_POLYLINES];
int nb_polyline = 0;
int intersectionNonValide = 0;

namespace {

constexpr int ERREUR_CROISEMENT = 348, GROUPE = 4;
// Repair refused: the new polyline would take a number beyond positionInitiale.
constexpr int TROP_DE_POLYLIGNES = -2;

double* bout(ELEMENT& e, int p) { return p == 1 ? e.elt : e.elt + 3; }
const double* bout(const ELEMENT& e, int p) { return p == 1 ? e.elt : e.elt + 3; }
bool libre(const ELEMENT& e, int p) { return !(e.attache & p); }
bool courbe(const ELEMENT& e) { return e.itype == 2 || e.itype == 3; }

double distance(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

void pose_bout(ELEMENT& e, int p, const double* x)
{
    double* b = bout(e, p);
    b[0] = x[0], b[1] = x[1], b[2] = 0;
}

// Bit 1: a's start nearer to b than *dS (which takes it); bit 2: the same for a's end.
int proche(const ELEMENT& a, const ELEMENT& b, double* dS, double* dE)
{
    if (!courbe(a) || !courbe(b)) return 0;
    auto d = [&](const double* p) { return b.itype == 2 ? pdistd(p, b.elt, 1) : pdistc(p, b.elt, 1); };
    int r = 0;
    const double s = d(bout(a, 1)), e = d(bout(a, 2));
    if (s < *dS) *dS = s, r |= 1;
    if (e < *dE) *dE = e, r |= 2;
    return r;
}

// 0 when end p of a lies strictly between tole and tole alpha2 from an end of b, else -1.
int completeTest(const ELEMENT& a, const ELEMENT& b, int p)
{
    const double lim = tole * alpha2;
    for (int q = 1; q <= 2; q++) {
        const double d = distance(bout(a, p), bout(b, q));
        if (d > tole && d < lim) return 0;
    }
    return -1;
}

// Lengths along the polyline of element a (index ia) from its start to x and from x to its end;
// false when its start is unknown or an element on the way cannot be read.
bool longueurs(int ia, const ELEMENT& a, const double* x, double* avant, double* apres)
{
    if (a.no_polyline < 0 || a.no_polyline >= MAX_POLYLINES) return false;
    int k = positionInitiale[a.no_polyline];
    if (k < 0) return false;
    double s = 0;
    for (int pas = 0; k != ia; pas++) {
        ELEMENT e;
        if (k < 0 || pas > nbElementTable() || ElementTable(k, &e) != 0) return false;
        s += distance(e.elt, e.elt + 3);
        k = e.position;
    }
    *avant = s + distance(a.elt, x);
    s = distance(x, a.elt + 3);
    k = a.position;
    for (int pas = 0; k != -1; pas++) {
        ELEMENT e;
        if (pas > nbElementTable() || ElementTable(k, &e) != 0) return false;
        s += distance(e.elt, e.elt + 3);
        k = e.position;
    }
    *apres = s;
    return true;
}

// Non-zero when the crossing X of a and b lies within lim of an end of each polyline and beyond
// tole from at least one of those ends, or within tole of an end of each.
int intersectionTest(int ia, const ELEMENT& a, int ib, const ELEMENT& b, const double* x)
{
    const double lim = tole * alpha1;
    double dA1, dA2, dB1, dB2;
    if (!longueurs(ia, a, x, &dA1, &dA2) || !longueurs(ib, b, x, &dB1, &dB2)) return 0;
    const bool pres_b = dB1 < lim || dB2 < lim, pres_a = dA1 < lim || dA2 < lim;
    auto entre = [&](double d) { return tole < d && d < lim; };
    // Two pieces that end on each other (within tole) meet rather than cross: accepted, so that
    // the trim only puts both ends on the common point and the pieces are joined afterwards.
    const bool jonction = (dA1 <= tole || dA2 <= tole) && (dB1 <= tole || dB2 <= tole);
    return jonction || (entre(dA1) && pres_b) || (entre(dA2) && pres_b) || (entre(dB1) && pres_a) ||
           (entre(dB2) && pres_a);
}

bool lit(int i, ELEMENT* e) { return i >= 0 && i < nbElementTable() && ElementTable(i, e) == 0; }

void recherche_jonctions()
{
    for (int i = 0; i < nbElementTable(); i++) {
        ELEMENT a;
        if (!lit(i, &a) || a.attache == 3) continue;
        double dS = infiniC, dE = infiniC;
        int bS = i, bE = i;
        for (int j = 0; j < nbElementTable(); j++) {
            ELEMENT b;
            if (j == i || !lit(j, &b) || b.attache == 3) continue;
            const int r = proche(a, b, &dS, &dE);
            if (r & 1) bS = j;
            if (r & 2) bE = j;
        }
        ELEMENT b;
        if (bS == bE && a.attache == 0) {
            dS = dE = infiniC;
            if (lit(bS, &b)) {
                proche(a, b, &dS, &dE);
                if (dS < dE && completeTest(a, b, 1) == 0) AjouteListe(&a.liste, bS, 1, 2);
                if (!(dS < dE) && completeTest(a, b, 2) == 0) AjouteListe(&a.liste, bS, 2, 2);
            }
        } else {
            if (libre(a, 1) && lit(bS, &b) && completeTest(a, b, 1) == 0) AjouteListe(&a.liste, bS, 1, 2);
            if (libre(a, 2) && lit(bE, &b) && completeTest(a, b, 2) == 0) AjouteListe(&a.liste, bE, 2, 2);
        }
        ModifierTable(i, a);
    }
}

void recherche_bords()
{
    const double lim = alpha3 * tole;
    for (int i = 0; i < nbElementTable(); i++) {
        ELEMENT a;
        if (!lit(i, &a) || a.attache == 3) continue;
        for (int p = 1; p <= 2; p++) {
            if (!libre(a, p)) continue;
            const double* q = bout(a, p);
            const double d[4] = {q[0], 1 - q[0], q[1], 1 - q[1]};
            if (std::any_of(d, d + 4, [&](double x) { return x > tole && x < lim; })) AjouteListe(&a.liste, 0, p, 3);
        }
        ModifierTable(i, a);
    }
}

// A segment from a to b added as a polyline of its own; false when no number is left for it.
bool ajoute_polyligne(const double* a, const double* b, int attache)
{
    if (nb_polyline >= MAX_POLYLINES) return false;
    ELEMENT s{};
    s.itype = 2;
    pose_bout(s, 1, a);
    pose_bout(s, 2, b);
    s.attache = attache;
    s.no_polyline = nb_polyline;
    s.position = -1;
    s.liste = nullptr;
    const int indice = nbElementTable();
    if (AjouterTable(s) != 0) return false;
    positionInitiale[nb_polyline++] = indice;
    return true;
}

// Method 1: both polylines lose their overshoot beyond the crossing x.
void intersection(int ie, ELEMENT& e, int io, ELEMENT& o, const double* x)
{
    const double lim = tole * alpha1;
    double dA1, dA2, dB1, dB2;
    if (!longueurs(ie, e, x, &dA1, &dA2) || !longueurs(io, o, x, &dB1, &dB2)) return;
    auto coupe = [&](int i, ELEMENT& a, double d1, double d2, bool autre) {
        if (d1 < d2 && d1 < lim && autre) {
            pose_bout(a, 1, x);
            a.attache |= 1;
            EffacerElementsConsecutif(positionInitiale[a.no_polyline], i);
            positionInitiale[a.no_polyline] = i;
        } else if (d2 < d1 && d2 < lim && autre) {
            pose_bout(a, 2, x);
            a.attache |= 2;
            EffacerElementsConsecutif(a.position, -1);
            a.position = -1;
        } else {
            return;
        }
        ModifierTable(i, a);
    };
    coupe(ie, e, dA1, dA2, dB1 < lim || dB2 < lim);
    coupe(io, o, dB1, dB2, dA1 < lim || dA2 < lim);
}

int trim(int j, ELEMENT& e, int io, ELEMENT& o)
{
    double x[2], x2[2];
    int n = 0;
    if (intersec(e.itype, o.itype, e.elt, o.elt, x, x2, &n) == 0 && n == 1) intersection(j, e, io, o, x);
    return 0;
}

// A joining segment between end p of e and end q of o when their gap is real and small: 1
// made, 0 not, TROP_DE_POLYLIGNES refused.
int attacheSegment(ELEMENT& e, int p, ELEMENT& o, int q)
{
    const double g = distance(bout(e, p), bout(o, q));
    if (!(tole < g && g < tole * alpha2)) return 0;
    if (!ajoute_polyligne(bout(e, p), bout(o, q), 3)) return TROP_DE_POLYLIGNES;
    e.attache |= p;
    o.attache |= q;
    return 1;
}

// Method 2: end p of e joined to the nearer free end of o.
int joint(int j, ELEMENT& e, int p, int io, ELEMENT& o)
{
    if (!libre(e, p) || o.attache == 3 || !courbe(o)) return 0;
    const double* P = bout(e, p);
    const double dS = libre(o, 1) ? distance(P, bout(o, 1)) : infiniC;
    const double dE = libre(o, 2) ? distance(P, bout(o, 2)) : infiniC;
    const int cible = dS < dE ? 1 : 2;
    const double d = dS < dE ? dS : dE;
    double x[2] = {0, 0}, x2[2];
    int n = 0;
    const double ecart = intersec(e.itype, o.itype, e.elt, o.elt, x, x2, &n) == 0 ? distance(P, x) : infiniC;
    if (ecart < 2 * d) {
        pose_bout(e, p, x);
        pose_bout(o, cible, x);
        e.attache |= p;
        o.attache |= cible;
    } else if (const int r = attacheSegment(e, p, o, cible); r != 1) {
        return r;
    }
    ModifierTable(j, e);
    ModifierTable(io, o);
    return 0;
}

// Method 3: end p of e carried onto the one nearest side of the square.
int bord(int j, ELEMENT& e, int p)
{
    if (!libre(e, p)) return 0;
    const double P[2] = {bout(e, p)[0], bout(e, p)[1]};
    const double lim = alpha3 * tole, d[4] = {P[0], 1 - P[0], P[1], 1 - P[1]};
    int c = -1;
    for (int k = 0; k < 4 && c < 0; k++) {
        bool plus_petit = true;
        for (int l = 0; l < 4; l++) plus_petit = plus_petit && (l == k || d[k] < d[l]);
        if (plus_petit) c = k;
    }
    if (c < 0 || !(tole < d[c] && d[c] < lim)) return 0;
    static const double cotes[4][6] = {
        {0, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 1, 0}, {0, 0, 0, 1, 0, 0}, {0, 1, 0, 1, 1, 0}};
    double x[2] = {0, 0}, x2[2];
    int n = 0;
    const double ecart = intersec(2, 5, cotes[c], e.elt, x, x2, &n) == 0 ? distance(x, P) : infiniC;
    if (ecart < 2 * d[c]) {
        pose_bout(e, p, x);
    } else {
        const double pied[2] = {c == 0 ? 0 : c == 1 ? 1 : P[0], c == 2 ? 0 : c == 3 ? 1 : P[1]};
        if (!ajoute_polyligne(bout(e, p), pied, 1)) return TROP_DE_POLYLIGNES;
    }
    e.attache |= p;
    ModifierTable(j, e);
    return 0;
}

// Runs e's tasks of method m; e is the working copy of entry j that the handlers store.
int traiter(int j, ELEMENT& e, int m)
{
    int r = 0;
    for (NOEUD* n = e.liste; n; n = n->suivant) {
        if (n->methode != m) continue;
        ELEMENT o{};
        if (m != 3 && !lit(n->reference, &o)) break;
        int k = 0;
        if (m == 1) k = trim(j, e, n->reference, o);
        if (m == 2) k = joint(j, e, n->point, n->reference, o);
        if (m == 3) k = bord(j, e, n->point);
        if (k) r = k;
        n->methode = -1;
    }
    return r;
}

}  // namespace

int Analyse()
{
    if (nbElementTable() == 0) return 0;
    if (methodes & 4) recherche_jonctions();
    if (methodes & 2) intersectionOptim();
    if (methodes & 8) recherche_bords();
    return 0;
}

int intersectionOptim(std::vector<std::pair<int, int>>* paires)
{
    const int n = nbElementTable();
    std::vector<REF_ELEM> boites(size_t(std::max(n, 0)));
    for (int i = 0; i < n; i++) {
        ELEMENT e;
        if (!lit(i, &e)) {
            boites[i] = {-1, infiniC, infiniC, infiniC, infiniC};
            continue;
        }
        boites[i] = {i, std::min(e.elt[0], e.elt[3]), std::min(e.elt[1], e.elt[4]), std::max(e.elt[0], e.elt[3]),
                     std::max(e.elt[1], e.elt[4])};
    }
    std::stable_sort(boites.begin(), boites.end(), [](const REF_ELEM& a, const REF_ELEM& b) { return a.x1 < b.x1; });
    for (int i = 0; i < n; i++) {
        const REF_ELEM& bi = boites[i];
        ELEMENT a;
        if (bi.no < 0 || !lit(bi.no, &a)) continue;
        for (int j = i + 1; j < n && !(bi.x2 < boites[j].x1); j++) {
            const REF_ELEM& bj = boites[j];
            ELEMENT b;
            if (bj.no < 0 || !lit(bj.no, &b)) continue;
            if (a.position == bj.no || b.position == bi.no || bi.y2 < bj.y1) continue;
            if (a.no_polyline == b.no_polyline && a.no_polyline >= 0 && a.no_polyline < MAX_POLYLINES) {
                const int debut = positionInitiale[a.no_polyline];
                if ((a.position == -1 && debut == bj.no) || (b.position == -1 && debut == bi.no)) continue;
            }
            double x[2], x2[2];
            int np = 0;
            if (intersec(a.itype, b.itype, a.elt, b.elt, x, x2, &np) != 0 || np != 1) continue;
            if (paires) {
                paires->push_back({bi.no, bj.no});
            } else if (intersectionTest(bi.no, a, bj.no, b, x)) {
                AjouteListe(&a.liste, bj.no, 0, 1);
            } else {
                bufi[1] = GROUPE;
                agt_erreur(ERREUR_CROISEMENT);
                intersectionNonValide = 1;
                return -1;
            }
        }
        if (!paires) ModifierTable(bi.no, a);
    }
    return 0;
}

int Traitement()
{
    int r = 0;
    for (int k = 0; k < 4; k++) {
        const int m = prioMethode[k];
        if (m < 0 || m > 30 || !(methodes & (1 << m))) continue;
        for (int j = 0; j < nbElementTable(); j++) {
            ELEMENT e;
            if (!lit(j, &e)) continue;
            if (const int t = traiter(j, e, m)) r = t;
        }
    }
    return r;
}

}  // namespace sulim
