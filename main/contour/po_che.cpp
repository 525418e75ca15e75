// Tool paths from the passes of one pocket group: each path starts on the innermost pass,
// travels every contour it reaches once, moves outwards pass by pass and ends on the finishing
// pass; branches and islands are visited by excursions that come back where they left.
#include "po_in.h"

#include "bd_max.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

struct Liens {
    int n = 0;  // first header of pass 1
    int d = 1;
    double R = 0.0;
    double step = 0.0;
    int chemin = 0;             // first element of the path being built
    std::map<int, int> entete;  // element or piece -> header of its contour
};

elt_trav lit(int i)
{
    elt_trav e{};
    if (i < 1 || lect_seque(i, &e) != 0)
        erreur_seque = -2;
    return e;
}

void ecrit(int i, const elt_trav& e) { modif_seque(i, e); }

void lie(int i, int l) { lien_seque(i, l); }

int niveau(int i) { return std::abs(lit(i).niveau); }

bool trace(const elt_trav& e) { return e.type == 2 || e.type == 3; }

void debut(const elt_trav& e, double* p)
{
    double f[2];
    extremites_p(e, p, f);
}

void fin(const elt_trav& e, double* p)
{
    double d[2];
    extremites_p(e, d, p);
}

int borne() { return MAXTRA_gen + 1; }

// Appends a record at the store's write index and gives its index.
int ajoute(const elt_trav& e)
{
    const int i = ifentp;
    ecr_seque(e);
    return i;
}

std::vector<int> entetes(int h)
{
    std::vector<int> v;
    for (int pas = 0; h >= 1 && pas <= borne(); pas++) {
        v.push_back(h);
        h = lit(h).lien;
    }
    return v;
}

// The elements of a contour in travel order, from its first (the last element's link).
std::vector<int> elements(const elt_trav& h)
{
    std::vector<int> v;
    if (h.src < 1)
        return v;
    int i = std::abs(lit(h.src).lien);
    for (int pas = 0; i >= 1 && pas <= borne(); pas++) {
        v.push_back(i);
        const int l = lit(i).lien;
        if (l < 1)
            break;
        i = l;
    }
    return v;
}

// Records of the path from its first element along |lien| up to the link 0.
std::vector<int> parcours(int first)
{
    std::vector<int> v;
    std::set<int> vus;
    for (int i = first, pas = 0; i >= 1 && pas <= borne() && vus.insert(i).second; pas++) {
        v.push_back(i);
        i = std::abs(lit(i).lien);
    }
    return v;
}

// Negates the levels of the header and of every record of its contour.
void marque_cont_p(Liens& L, int h)
{
    if (h < 1)
        return;
    elt_trav t = lit(h);
    t.niveau = -std::abs(t.niveau);
    ecrit(h, t);
    for (const auto& [i, proprio] : L.entete)
        if (proprio == h) {
            elt_trav e = lit(i);
            if (e.niveau > 0) {
                e.niveau = -e.niveau;
                ecrit(i, e);
            }
        }
}

int entete_de(const Liens& L, int i)
{
    const auto it = L.entete.find(i);
    return it == L.entete.end() ? 0 : it->second;
}

// The element of the previous pass that record e derives from.
int ancetre_p(int e)
{
    int r = e;
    for (int pas = 0; pas <= borne(); pas++) {
        const int s = lit(r).src;
        if (s < 1)
            return 0;
        if (niveau(s) != niveau(r))
            return s;
        r = s;
    }
    return 0;
}

void consomme_cont_p(Liens& L, int x)
{
    marque_cont_p(L, entete_de(L, x));
    if (grand_pas_p && niveau(x) % 2 == 1) {
        const int a = ancetre_p(x);
        if (a >= 1)
            marque_cont_p(L, entete_de(L, a));
    }
}

// The record whose link leads to x: on x's own ring, else on the path being built.
int precedent(const Liens& L, int x)
{
    int i = x;
    for (int pas = 0; pas <= borne(); pas++) {
        const int l = lit(i).lien;
        if (std::abs(l) == x)
            return i;
        if (l == 0)
            break;
        i = std::abs(l);
    }
    for (int j : parcours(L.chemin))
        if (std::abs(lit(j).lien) == x)
            return j;
    return 0;
}

int segment_liaison_p(const double* p, const double* q, int src)
{
    elt_trav l{};
    l.type = 2;
    l.g[0] = p[0], l.g[1] = p[1], l.g[3] = q[0], l.g[4] = q[1];
    l.src = src;
    return ajoute(l);
}

// Splits record i at q: i becomes a point at its start linked to the part ending at q, whose
// src is the part starting at q. The two parts in *a (from q) and *b (to q).
void coupe_elt_p(Liens& L, int i, double* q, int* a, int* b)
{
    const elt_trav r = lit(i);
    double pq[3] = {q[0], q[1], 0.0};
    elt_trav apres = r;
    limelt_p(&apres.type, apres.g, pq, 2);
    *a = ajoute(apres);
    elt_trav avant = r;
    limelt_p(&avant.type, avant.g, pq, 1);
    avant.src = *a;
    *b = ajoute(avant);
    elt_trav point = r;
    double s[2];
    debut(r, s);
    point.type = 1;
    point.g[0] = s[0], point.g[1] = s[1], point.g[2] = point.g[3] = point.g[4] = 0.0;
    point.lien = *b;
    point.src = *b;
    ecrit(i, point);
    const int h = entete_de(L, i);
    if (h != 0)
        L.entete[*a] = L.entete[*b] = h;
}

// The piece holding q along the src walk from record s, or 0. Bounded by the store.
int morceau_point_p(int s, double* q)
{
    for (int pas = 0; s >= 1 && pas <= borne(); pas++) {
        elt_trav e = lit(s);
        if (trace(e) && app_elt_p(e.type, e.g, q))
            return s;
        s = e.src;
    }
    return 0;
}

// The start p of the element at x (past the points of a split), the point q of the previous
// pass dist away on the other side, and the piece of that pass holding q; false when none does.
bool point_liaison_p(const Liens& L, int x, double dist, double* p, double* q, int* piece)
{
    int e = x;
    for (int pas = 0; pas <= borne() && !trace(lit(e)); pas++)
        e = std::abs(lit(e).lien);
    const elt_trav E = lit(e);
    if (!trace(E))
        return false;
    debut(E, p);
    int k = E.type;
    double g[5];
    decale_p(E.type, const_cast<double*>(E.g), -L.d, dist, &k, g);
    elt_trav o = E;
    o.type = k;
    for (int i = 0; i < 5; i++)
        o.g[i] = g[i];
    debut(o, q);
    *piece = morceau_point_p(E.src, q);
    return *piece != 0;
}

// Leaves the contour at x for the previous pass, dist away: mode 1 moves the path on there
// (x the part starting at the point reached, *end the part ending at it); mode 2 inserts the
// contour of x as an excursion into the path that holds that point. false when no piece of the
// previous pass holds the point.
bool liaison_niveau_p(Liens& L, int mode, double dist, int* x, int* end)
{
    double p[2], q[3] = {0, 0, 0};
    int piece = 0;
    if (!point_liaison_p(L, *x, dist, p, q, &piece))
        return false;
    projection_p(lit(piece), q);
    if (mode == 1)
        consomme_cont_p(L, piece);
    const int avant = mode == 2 ? precedent(L, *x) : *end;
    if (avant == 0)
        return false;
    const int ligne = segment_liaison_p(p, q, *x);
    lie(avant, ligne);
    int a = 0, b = 0;
    coupe_elt_p(L, piece, q, &a, &b);
    lie(ligne, a);
    if (mode == 1) {
        *end = b;
        *x = a;
        return true;
    }
    const int retour = segment_liaison_p(q, p, *x);
    lie(b, retour);
    lie(retour, *x);
    return true;
}

double distance_passe(const Liens& L, int lvl) { return grand_pas_p && lvl % 2 == 0 ? L.R : L.step; }

// The first element to start a path from: on the innermost unconsumed outer pass, off islands.
int depart_chemin_p(const Liens& L)
{
    int choix = 0, repli = 0;
    for (int h : entetes(L.n)) {
        const elt_trav t = lit(h);
        if (t.type != 11 || t.niveau <= 0)
            continue;
        const std::vector<int> es = elements(t);
        if (es.empty())
            continue;
        repli = es.front();
        int c = 0;
        for (int i : es)
            if (lit(i).marque == 0) {
                c = i;
                break;
            }
        if (c != 0)
            choix = c;
    }
    return choix != 0 ? choix : repli;
}

void cree_chemin_p(int x, int* out, int* last)
{
    elt_trav r{};
    r.type = x;
    r.lien = -1;
    const int i = ajoute(r);
    if (*out == 0)
        *out = i;
    else
        lie(*last, i);
    *last = i;
}

// Outer passes of level 2 or more (odd ones in mode 0) one or two levels inside a consumed
// contour are visited from it.
void excursions_p(Liens& L, int mode)
{
    for (int tour = 0; tour <= borne(); tour++) {
        bool attache = false;
        for (int h : entetes(L.n)) {
            const elt_trav t = lit(h);
            if (t.type != 11 || t.niveau < 2 || (mode == 0 && t.niveau % 2 == 0))
                continue;
            for (int e : elements(t)) {
                int a = ancetre_p(e);
                if (mode == 0 && a >= 1)
                    a = ancetre_p(a);
                if (a < 1 || lit(a).niveau >= 0)
                    continue;
                // A contour is consumed only when the way to it is there.
                double p[2], q[3];
                int piece = 0;
                const double dist = distance_passe(L, t.niveau);
                if (!point_liaison_p(L, e, dist, p, q, &piece) || precedent(L, e) == 0)
                    continue;
                consomme_cont_p(L, e);
                int x = e, fin_ = 0;
                liaison_niveau_p(L, 2, dist, &x, &fin_);
                attache = true;
                break;
            }
            if (attache)
                break;
        }
        if (!attache)
            return;
    }
}

// Islands merged into a pass are visited from the elements of the path that come from them.
void excursions_marques_p(Liens& L, int x)
{
    const std::vector<int> chemin = parcours(x);
    for (int i : chemin) {
        const elt_trav e = lit(i);
        const int m = std::abs(e.marque);
        if (!trace(e) || !(m == 2 || (grand_pas_p && m == 3)))
            continue;
        int a = ancetre_p(i);
        if (m == 3 && a >= 1)
            a = lit(a).src;
        const int h = entete_de(L, a);
        // The caller's own contours are no passes: the tool never runs on a wall.
        if (h == 0 || lit(h).niveau <= 0)
            continue;
        const double dist = m == 2 && grand_pas_p ? L.R : L.step;
        double p[2], q[3];
        int piece = 0;
        if (!point_liaison_p(L, i, dist, p, q, &piece) || entete_de(L, piece) != h || precedent(L, i) == 0)
            continue;
        marque_cont_p(L, h);
        int y = i, fin_ = 0;
        liaison_niveau_p(L, 2, dist, &y, &fin_);
    }
}

// Finishing passes around islands that end within one diameter of the path: a trip there and
// back from the nearest point of the path.
void ilots_proches_p(Liens& L, int x)
{
    for (int h : entetes(L.n)) {
        const elt_trav t = lit(h);
        if (t.type != 12 || t.niveau != 1 || t.src < 1)
            continue;
        const std::vector<int> es = elements(t);
        if (es.empty())
            continue;
        double E[3] = {0, 0, 0};
        fin(lit(t.src), E);
        double best = 999999999.0;
        int bi = 0;
        for (int i : parcours(x)) {
            const elt_trav e = lit(i);
            if (!trace(e))
                continue;
            const double dd = pdiste_p(E, e);
            if (dd < best)
                best = dd, bi = i;
        }
        if (bi == 0 || !(best < 2 * L.R))
            continue;
        marque_cont_p(L, h);
        const elt_trav e = lit(bi);
        double c[3][2];
        debut(e, c[0]);
        fin(e, c[1]);
        c[2][0] = E[0], c[2][1] = E[1];
        projection_p(e, c[2]);
        const int n = app_elt_p(e.type, const_cast<double*>(e.g), c[2]) ? 3 : 2;
        int k = 0;
        for (int j = 1; j < n; j++)
            if (std::hypot(c[j][0] - E[0], c[j][1] - E[1]) < std::hypot(c[k][0] - E[0], c[k][1] - E[1]))
                k = j;
        double q[3] = {c[k][0], c[k][1], 0.0};
        int a = 0, b = 0;
        coupe_elt_p(L, bi, q, &a, &b);
        const int aller = segment_liaison_p(q, E, bi);
        const int retour = segment_liaison_p(E, q, bi);
        lie(b, aller);
        lie(aller, es.front());
        lie(es.back(), retour);
        lie(retour, a);
    }
}

}  // namespace

int chemins_poche_p(int n, int d, double R, double step, int* out, int* last)
{
    Liens L;
    L.n = n;
    L.d = d;
    L.R = R;
    L.step = step;
    for (int h : entetes(n))
        for (int i : elements(lit(h)))
            L.entete[i] = h;
    for (int pas = 0; pas <= borne() && erreur_seque == 0; pas++) {
        int x = depart_chemin_p(L);
        if (x == 0)
            break;
        cree_chemin_p(x, out, last);
        L.chemin = x;
        consomme_cont_p(L, x);
        int end = precedent(L, x);
        if (end == 0)
            break;
        lie(end, 0);
        for (int k = 0; niveau(x) != 1 && k <= borne(); k++) {
            if (!liaison_niveau_p(L, 1, distance_passe(L, niveau(x)), &x, &end))
                break;
            lie(end, 0);
        }
        if (grand_pas_p)
            excursions_p(L, 0);
        excursions_p(L, 1);
        excursions_marques_p(L, L.chemin);
        ilots_proches_p(L, L.chemin);
        if (grand_pas_p)
            excursions_p(L, 0);
        excursions_p(L, 1);
    }
    return erreur_seque != 0 ? 1 : 0;
}

// --- corners of the large step --------------------------------------------------------------

namespace {

bool impair3(const elt_trav& e) { return trace(e) && std::abs(e.niveau) >= 3 && std::abs(e.niveau) % 2 == 1; }

// The piece of the previous pass under p, from record e: the first or the last that holds the
// projection of p on the ancestor's line or circle.
int morceau_ancetre_p(int e, const double* p, int last)
{
    e = ancetre_p(e);
    if (e < 1)
        return 0;
    const int lvl = niveau(e);
    double q[3] = {p[0], p[1], 0.0};
    projection_p(lit(e), q);
    int trouve = 0;
    for (int s = e, pas = 0; s >= 1 && pas <= borne() && niveau(s) == lvl; pas++) {
        const elt_trav r = lit(s);
        if (trace(r) && app_elt_p(r.type, const_cast<double*>(r.g), q)) {
            trouve = s;
            if (last == 0)
                break;
        }
        s = r.src;
    }
    return trouve;
}

// Cuts a at the projection of *p (which becomes it): a keeps its start, *n the rest.
void coupe_proj_p(int a, int* n, double* p)
{
    elt_trav r = lit(a);
    projection_p(r, p);
    double q[3] = {p[0], p[1], 0.0};
    elt_trav suite = r;
    limelt_p(&suite.type, suite.g, q, 2);
    *n = ajoute(suite);
    limelt_p(&r.type, r.g, q, 1);
    r.lien = *n;
    ecrit(a, r);
}

void coin_p(int first, int p, int s, int e, int d, double* t1, double* t2, double r)
{
    if (raccordement_p(d, t1, t2) == 0)
        return;
    double C[2];
    fin(lit(p), C);
    int a = morceau_ancetre_p(p, C, 0);
    int b = morceau_ancetre_p(s, C, 1);
    if (a == 0 || b == 0)
        return;
    // The walk from a to b along the previous pass: never into a path, never past an odd pass.
    std::set<int> sur_chemin;
    for (int i : parcours(first))
        sur_chemin.insert(i);
    double M[2] = {C[0], C[1]}, m = 0.0;
    int i = a;
    for (int pas = 0;; pas++) {
        if (i < 1 || pas > borne() || sur_chemin.count(i))
            return;
        const elt_trav x = lit(i);
        if (i != a && i != b && impair3(x))
            return;
        double u[2], v[2];
        extremites_p(x, u, v);
        for (const double* w : {u, v}) {
            const double dd = std::hypot(w[0] - C[0], w[1] - C[1]);
            if (dd > m)
                m = dd, M[0] = w[0], M[1] = w[1];
        }
        if (i == b)
            break;
        i = std::abs(x.lien);
    }
    if (m < r)
        return;
    if (m < 2 * r) {
        const double k = (m - r) / m;
        const double T[2] = {C[0] + k * (M[0] - C[0]), C[1] + k * (M[1] - C[1])};
        const int aller = segment_liaison_p(C, T, 0);
        const int retour = segment_liaison_p(T, C, 0);
        lie(p, aller);
        lie(aller, retour);
        lie(retour, e);
        return;
    }
    double S[2];
    debut(lit(e), S);
    double pc[2] = {C[0], C[1]}, ps[2] = {S[0], S[1]};
    int na = 0;
    coupe_proj_p(a, &na, pc);
    if (b == a)
        b = na;
    int nb = 0;
    coupe_proj_p(b, &nb, ps);
    const int aller = segment_liaison_p(C, pc, 0);
    const int retour = segment_liaison_p(ps, S, 0);
    lie(p, aller);
    lie(aller, na);
    lie(b, retour);
    lie(retour, e);
}

}  // namespace

void coins_grand_pas_p(int first, int d, double r)
{
    for (int pr = first, pas = 0; pr >= 1 && pas <= borne(); pas++) {
        const elt_trav rec = lit(pr);
        int p = 0;
        for (int i : parcours(rec.type)) {
            const elt_trav e = lit(i);
            const bool liaison = e.type == 2 && e.niveau == 0 && e.src > 0;
            if ((liaison || impair3(e)) && p != 0) {
                int s = liaison ? e.src : i;
                for (int k = 0; k <= borne() && s >= 1 && !trace(lit(s)); k++)
                    s = std::abs(lit(s).lien);
                double t1[2] = {0, 0}, t2[2] = {0, 0};
                elt_trav ep = lit(p), es = lit(s);
                vect_tgt_p(0, ep.type, ep.g, t1);
                vect_tgt_p(1, es.type, es.g, t2);
                coin_p(rec.type, p, s, i, d, t1, t2, r);
            }
            p = impair3(e) ? i : 0;
        }
        pr = rec.lien;
    }
}
