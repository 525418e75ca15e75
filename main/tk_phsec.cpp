// Plane sections and Boolean intersection of triangulated polyhedra, chaining of polylines.
#include <cmath>
#include <utility>

#include "ba_cal.h"
#include "tk_blk.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg3.h"
#include "tk_ph.h"

using namespace tk;

namespace {

// Codes of a segment against a plane, and of a triangle against a plane.
enum { SEG_AUCUN = 0, SEG_TRAVERSE = 1, SEG_DEBUT_DEDANS = 2, SEG_FIN_DEDANS = 3, SEG_DEDANS = 4 };
enum { TRI_AUCUN = 0, TRI_POINT = 1, TRI_SEGMENT = 2 };

P3 moins(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 oppose(P3 a) { return {-a.x, -a.y, -a.z}; }
P3 fois(P3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double scal(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Some coordinate differs by more than tolmC.
bool distincts(P3 a, P3 b)
{
    return std::fabs(a.x - b.x) > tolmC || std::fabs(a.y - b.y) > tolmC || std::fabs(a.z - b.z) > tolmC;
}

// Every coordinate differs by less than tol.
bool egaux(P3 a, P3 b, double tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// --- segments and triangles against a plane ---

// A segment from debut to fin (unit direction dir) against a plane, from the signed distances of
// its ends and the rate at which the distance grows along dir.
void classe_segment(P3 debut, P3 fin, P3 dir, double dist_debut, double dist_fin, double pente,
                    P3* point, int* code)
{
    *code = SEG_AUCUN;
    const bool debut_dedans = std::fabs(dist_debut) < tolmC, fin_dedans = std::fabs(dist_fin) < tolmC;
    if (dist_debut * dist_fin >= 0 && !debut_dedans && !fin_dedans)
        return;  // both ends strictly on one side
    if (debut_dedans) {
        *code = fin_dedans ? SEG_DEDANS : SEG_DEBUT_DEDANS;
        if (!fin_dedans)
            *point = debut;
        return;
    }
    if (fin_dedans) {
        *code = SEG_FIN_DEDANS;
        *point = fin;
        return;
    }
    // Ends on opposite sides; a direction along the plane (inconsistent input) gives nothing.
    if (std::fabs(pente) > tolmC) {
        *code = SEG_TRAVERSE;
        *point = moins(debut, fois(dir, dist_debut / pente));
    }
}

// A triangle's corners and the unit vectors of its sides sommet[k] -> sommet[k + 1].
struct Triangle {
    P3 sommet[3];
    P3 cote[3];
};

// A triangle against a plane, its sides classified in order by classe_cote. A plane that meets
// neither of the first two sides is taken as missing the triangle.
template <class ClasseCote>
void classe_triangle(const Triangle& t, ClasseCote classe_cote, P3* p1, P3* p2, int* code)
{
    *code = TRI_AUCUN;
    P3 point;
    int c;
    classe_cote(t.sommet[0], t.sommet[1], t.cote[0], &point, &c);
    if (c == SEG_DEDANS) {
        *p1 = t.sommet[0];
        *p2 = t.sommet[1];
        *code = TRI_SEGMENT;
        return;
    }
    if (c != SEG_AUCUN) {
        *p1 = point;
        *code = TRI_POINT;
    }
    classe_cote(t.sommet[1], t.sommet[2], t.cote[1], &point, &c);
    if (c == SEG_DEDANS) {
        *p1 = t.sommet[1];
        *p2 = t.sommet[2];
        *code = TRI_SEGMENT;
        return;
    }
    if (c != SEG_AUCUN) {
        if (*code == TRI_POINT && distincts(point, *p1)) {
            *p2 = point;
            *code = TRI_SEGMENT;
            return;
        }
        if (*code == TRI_AUCUN) {
            *p1 = point;
            *code = TRI_POINT;
        }
    }
    if (*code == TRI_AUCUN)
        return;
    classe_cote(t.sommet[2], t.sommet[0], t.cote[2], &point, &c);
    if (c == SEG_DEDANS) {
        *p1 = t.sommet[0];
        *p2 = t.sommet[2];
        *code = TRI_SEGMENT;
        return;
    }
    if (c != SEG_AUCUN && distincts(point, *p1)) {
        *p2 = point;
        *code = TRI_SEGMENT;
    }
}

// --- faces of a polyhedron ---

// The triangle of face f from the first three references of its first loop (signed edge numbers
// from 1): the first edge gives the first two corners in its direction of travel, the second
// edge the third corner. The third side must run from the third corner back to the first.
Triangle triangle_de_face(const PH& ph, const PH_MORE& m, int f)
{
    const LI& boucle = ph.face[f].l[0];
    const int ref0 = boucle.l[0], ref1 = boucle.l[1];
    const int e0 = std::abs(ref0) - 1, e1 = std::abs(ref1) - 1, e2 = std::abs(boucle.l[2]) - 1;
    const PH_EDGE* aretes = ph.ledge.e;
    const P3* directions = m.edtv.p;
    Triangle t;
    int v0, v1, v2;
    if (ref0 > 0) {
        v0 = aretes[e0].iv1;
        v1 = aretes[e0].iv2;
        t.cote[0] = directions[e0];
    } else {
        v0 = aretes[e0].iv2;
        v1 = aretes[e0].iv1;
        t.cote[0] = oppose(directions[e0]);
    }
    if (ref1 > 0) {
        v2 = aretes[e1].iv2;
        t.cote[1] = directions[e1];
    } else {
        v2 = aretes[e1].iv1;
        t.cote[1] = oppose(directions[e1]);
    }
    t.cote[2] = aretes[e2].iv2 == v2 ? oppose(directions[e2]) : directions[e2];
    t.sommet[0] = ph.lvert.p[v0];
    t.sommet[1] = ph.lvert.p[v1];
    t.sommet[2] = ph.lvert.p[v2];
    return t;
}

// Two boxes apart on some axis (strict comparisons: touching boxes are not apart).
bool boites_separees(P3 min_a, P3 max_a, P3 min_b, P3 max_b)
{
    return max_a.x < min_b.x || max_b.x < min_a.x || max_a.y < min_b.y || max_b.y < min_a.y ||
           max_a.z < min_b.z || max_b.z < min_a.z;
}

// No component of the normal above tolmC: a degenerate face.
bool normale_nulle(P3 n)
{
    return !(std::fabs(n.x) > tolmC || std::fabs(n.y) > tolmC || std::fabs(n.z) > tolmC);
}

// --- the result list ---

// The new segment joins the first polyline one of whose ends it meets, else starts its own (a
// copy of the two-point scratch polygon paire).
int attache_segment(P3 debut, P3 fin, PG3* paire, LPG3* res)
{
    for (int i = 0; i < res->n; i++) {
        PG3* ligne = &res->l[i];
        if (ligne->n == 0)
            continue;
        const P3 premier = ligne->p[0], dernier = ligne->p[ligne->n - 1];
        if (egaux(premier, debut, tolmC))
            return PG3pginsert(0, fin, ligne);
        if (egaux(dernier, debut, tolmC))
            return PG3pgappend(fin, ligne);
        if (egaux(dernier, fin, tolmC))
            return PG3pgappend(debut, ligne);
        if (egaux(premier, fin, tolmC))
            return PG3pginsert(0, debut, ligne);
    }
    paire->p[0] = debut;
    paire->p[1] = fin;
    return PG3lpgappend(paire, res);
}

// The pieces found are chained into the result, which takes over the chained list; the scratch
// polygon goes back.
int enchaine_resultat(LPG3* res, PG3* paire)
{
    LPG3 chaine = PG3lpg0;
    const int r = enchaine_pgs_carreaux(*res, tolmC, &chaine);
    PG3lpgfree(res);
    *res = chaine;
    PG3pgfree(paire);
    return r;
}

// --- Boolean intersection ---

// The common part of the two crossing segments s1 (triangle i in the plane of j) and s2
// (triangle j in the plane of i), which lie on one line; false when they do not overlap.
bool partie_commune(P3 s1a, P3 s1b, P3 s2a, P3 s2b, P3* debut, P3* fin)
{
    // Positions along the line, in units of |s1b - s1a|^2 from its origin.
    const P3 d = moins(s1b, s1a);
    const double t1a = scal(d, s1a), t1b = scal(d, s1b);
    double t2a = scal(d, s2a), t2b = scal(d, s2b);
    if (t2b < t2a) {
        std::swap(t2a, t2b);
        std::swap(s2a, s2b);
    }
    if (t2b <= t1a || t1b <= t2a)
        return false;  // apart, or touching at one point
    if (t2a <= t1a && t2b <= t1b) {
        *debut = s1a;
        *fin = s2b;
    } else if (t1a <= t2a && t2b <= t1b) {
        *debut = s2a;
        *fin = s2b;
    } else if (t1a <= t2a && t1b <= t2b) {
        *debut = s2a;
        *fin = s1b;
    } else {
        *debut = s1a;
        *fin = s1b;
    }
    return true;
}

// The segment along which face i of a crosses face j of b, false when they do not cross: the
// box and normal tests come first, so that most pairs cost a few comparisons.
bool croisement_faces(const PH& b, const PH_MORE& mb, const PH_MORE& ma, int i, const Triangle& ti,
                      int j, double cos_limite, P3* debut, P3* fin)
{
    if (boites_separees(ma.fcbxmn.p[i], ma.fcbxmx.p[i], mb.fcbxmn.p[j], mb.fcbxmx.p[j]))
        return false;
    const P3 ni = ma.fcnv.p[i], nj = mb.fcnv.p[j];
    if (normale_nulle(nj))
        return false;
    if (!(std::fabs(scal(ni, nj)) < cos_limite))
        return false;  // nearly parallel faces are not intersected
    const Triangle tj = triangle_de_face(b, mb, j);
    P3 s1a, s1b, s2a, s2b;
    int code;
    plan_triang(ti.sommet[0], ti.sommet[1], ti.sommet[2], ti.cote[0], ti.cote[1], ti.cote[2], tj.sommet[0],
                nj, &s1a, &s1b, &code);
    if (code != TRI_SEGMENT)
        return false;
    plan_triang(tj.sommet[0], tj.sommet[1], tj.sommet[2], tj.cote[0], tj.cote[1], tj.cote[2], ti.sommet[0],
                ni, &s2a, &s2b, &code);
    if (code != TRI_SEGMENT)
        return false;
    return partie_commune(s1a, s1b, s2a, s2b, debut, fin) && distincts(*debut, *fin);
}

// --- chaining ---

// How a free polyline j meets the current chain C: its first or last point on C's first point
// (joining before it) or on C's last point (joining after it).
enum Jonction {
    AUCUNE = 0,
    PREMIER_PREMIER = 1,
    PREMIER_DERNIER = 2,
    DERNIER_PREMIER = 3,
    DERNIER_DERNIER = 4,
};

// Appends the points of j from its second to its last, or from its next-to-last down to its
// first when a rebours: the point shared with the chain is left out.
int ajoute_points(const PG3& j, bool a_rebours, PG3* chaine)
{
    if (!a_rebours) {
        for (int k = 1; k < j.n; k++)
            if (int r = PG3pgappend(j.p[k], chaine))
                return r;
    } else {
        for (int k = j.n - 2; k >= 0; k--)
            if (int r = PG3pgappend(j.p[k], chaine))
                return r;
    }
    return 0;
}

// Joins j to the chain. Before the first point: the chain is reversed, extended and reversed
// back, which puts j (reversed when its first point is shared) in front.
int joint(Jonction jonction, const PG3& j, PG3* chaine)
{
    if (jonction == PREMIER_PREMIER || jonction == PREMIER_DERNIER) {
        PG3pginvert(chaine);
        const int r = ajoute_points(j, jonction == PREMIER_DERNIER, chaine);
        PG3pginvert(chaine);
        return r;
    }
    return ajoute_points(j, jonction == DERNIER_DERNIER, chaine);
}

// The first free polyline after i that meets an end of the chain within tol, -1 when none; the
// four cases are tried in their order.
int premier_voisin(const LPG3& lignes, const LI& pris, int i, const PG3& chaine, double tol,
                   Jonction* jonction)
{
    const P3 premier = chaine.p[0], dernier = chaine.p[chaine.n - 1];
    for (int j = i + 1; j < lignes.n; j++) {
        if (pris.l[j])
            continue;
        const PG3& g = lignes.l[j];
        const P3 g_premier = g.p[0], g_dernier = g.p[g.n - 1];
        if (egaux(premier, g_premier, tol))
            *jonction = PREMIER_PREMIER;
        else if (egaux(premier, g_dernier, tol))
            *jonction = PREMIER_DERNIER;
        else if (egaux(dernier, g_premier, tol))
            *jonction = DERNIER_PREMIER;
        else if (egaux(dernier, g_dernier, tol))
            *jonction = DERNIER_DERNIER;
        else
            continue;
        return j;
    }
    return -1;
}

// The free polyline after i whose end is nearest an end of the chain, -1 when none lies within
// the threshold (compared with the squared distance). On equal distances the earlier polyline
// and the earlier case win.
int plus_proche_voisin(const LPG3& lignes, const LI& pris, int i, const PG3& chaine, double seuil,
                       Jonction* jonction)
{
    const P3 premier = chaine.p[0], dernier = chaine.p[chaine.n - 1];
    double meilleure = infiniC;
    int trouve = -1;
    for (int j = i + 1; j < lignes.n; j++) {
        if (pris.l[j])
            continue;
        const PG3& g = lignes.l[j];
        const P3 bouts[4][2] = {{premier, g.p[0]}, {premier, g.p[g.n - 1]}, {dernier, g.p[0]},
                                 {dernier, g.p[g.n - 1]}};
        for (int k = 0; k < 4; k++) {
            const P3 d = moins(bouts[k][0], bouts[k][1]);
            const double d2 = scal(d, d);
            if (d2 < meilleure) {
                meilleure = d2;
                trouve = j;
                *jonction = static_cast<Jonction>(k + 1);
            }
        }
    }
    return trouve >= 0 && meilleure <= seuil ? trouve : -1;
}

// Closing pass: a chain that comes back to its first point within tol ends on an exact copy of
// it (in place of the near point, so that no side of zero length is left).
void ferme_chaines(LPG3* out, double tol)
{
    for (int i = 0; i < out->n; i++) {
        PG3* chaine = &out->l[i];
        if (chaine->n >= 2 && egaux(chaine->p[chaine->n - 1], chaine->p[0], tol))
            chaine->p[chaine->n - 1] = chaine->p[0];
    }
}

// Each free polyline in turn starts a chain (a deep copy), which then takes the neighbours that
// cherche_voisin finds until none is left. Polylines without points are never copied.
template <class ChercheVoisin>
int enchaine(const LPG3& in, LPG3* out, ChercheVoisin cherche_voisin)
{
    *out = PG3lpg0;
    if (in.n == 0)
        return 0;
    LI pris = Tli0;  // one flag per input polyline: 1 once it belongs to a chain
    if (TliallocC(in.n, &pris))
        return TK_MEMOIRE;
    for (int i = 0; i < in.n; i++)
        pris.l[i] = in.l[i].n == 0;
    int r = 0;
    for (int i = 0; i < in.n && r == 0; i++) {
        if (pris.l[i])
            continue;
        pris.l[i] = 1;
        if ((r = PG3lpgappend(&in.l[i], out)) != 0)
            break;
        PG3* chaine = &out->l[out->n - 1];
        Jonction jonction = AUCUNE;
        for (int j; r == 0 && (j = cherche_voisin(in, pris, i, *chaine, &jonction)) >= 0;) {
            r = joint(jonction, in.l[j], chaine);
            pris.l[j] = 1;
        }
    }
    TlifreeC(&pris);
    return r;
}

}  // namespace

int segplan3d(P3 debut, P3 fin, P3 dir, P3 point_plan, P3 normale, P3* point, int* code)
{
    const double constante = -scal(point_plan, normale);
    classe_segment(debut, fin, dir, scal(debut, normale) + constante, scal(fin, normale) + constante,
                   scal(dir, normale), point, code);
    return 0;
}

int segplanh(P3 debut, P3 fin, P3 dir, double h, P3* point, int* code)
{
    classe_segment(debut, fin, dir, debut.z - h, fin.z - h, dir.z, point, code);
    return 0;
}

int plan_triang(P3 a0, P3 a1, P3 a2, P3 d0, P3 d1, P3 d2, P3 point_plan, P3 normale, P3* p1, P3* p2,
                int* code)
{
    const Triangle t{{a0, a1, a2}, {d0, d1, d2}};
    auto cote = [&](P3 debut, P3 fin, P3 dir, P3* point, int* c) {
        segplan3d(debut, fin, dir, point_plan, normale, point, c);
    };
    classe_triangle(t, cote, p1, p2, code);
    return 0;
}

int planh_triang(P3 a0, P3 a1, P3 a2, P3 d0, P3 d1, P3 d2, double h, P3* p1, P3* p2, int* code)
{
    const Triangle t{{a0, a1, a2}, {d0, d1, d2}};
    auto cote = [&](P3 debut, P3 fin, P3 dir, P3* point, int* c) { segplanh(debut, fin, dir, h, point, c); };
    classe_triangle(t, cote, p1, p2, code);
    return 0;
}

int PHboolintph(PH a, PH_MORE ma, PH b, PH_MORE mb, double cos_limite, double, LPG3* res)
{
    *res = PG3lpg0;
    if (a.nface == 0 || b.nface == 0)
        return 0;
    PG3 paire = PG3pg0;
    if (PG3pgalloc(2, &paire))
        return TK_MEMOIRE;
    for (int i = 0; i < a.nface; i++) {
        if (boites_separees(ma.fcbxmn.p[i], ma.fcbxmx.p[i], mb.phbxmn, mb.phbxmx))
            continue;
        if (normale_nulle(ma.fcnv.p[i]))
            continue;
        const Triangle ti = triangle_de_face(a, ma, i);
        for (int j = 0; j < b.nface; j++) {
            P3 debut, fin;
            if (!croisement_faces(b, mb, ma, i, ti, j, cos_limite, &debut, &fin))
                continue;
            // A failure leaves the pieces found so far, not chained.
            if (int r = attache_segment(debut, fin, &paire, res)) {
                PG3pgfree(&paire);
                return r;
            }
        }
    }
    return enchaine_resultat(res, &paire);
}

int PHboolintphpl(PH ph, PH_MORE m, double h, double cos_limite, double, LPG3* res)
{
    *res = PG3lpg0;
    if (ph.nface == 0)
        return 0;
    PG3 paire = PG3pg0;
    if (PG3pgalloc(2, &paire))
        return TK_MEMOIRE;
    for (int f = 0; f < ph.nface; f++) {
        // Only faces that straddle the plane, and not nearly horizontal ones.
        if (!(m.fcbxmn.p[f].z < h && h < m.fcbxmx.p[f].z))
            continue;
        if (!(std::fabs(m.fcnv.p[f].z) < cos_limite))
            continue;
        const Triangle t = triangle_de_face(ph, m, f);
        P3 p1, p2;
        int code;
        planh_triang(t.sommet[0], t.sommet[1], t.sommet[2], t.cote[0], t.cote[1], t.cote[2], h, &p1, &p2,
                     &code);
        if (code != TRI_SEGMENT || !distincts(p1, p2))
            continue;
        if (int r = attache_segment(p1, p2, &paire, res)) {
            PG3pgfree(&paire);
            return r;
        }
    }
    return enchaine_resultat(res, &paire);
}

int enchaine_pgs_carreaux(LPG3 in, double tol, LPG3* out)
{
    const int r = enchaine(in, out, [tol](const LPG3& l, const LI& pris, int i, const PG3& c, Jonction* j) {
        return premier_voisin(l, pris, i, c, tol, j);
    });
    if (r == 0)
        ferme_chaines(out, tol);
    return r;
}

int enchaine_pgs_carreaux_proche(LPG3 in, double seuil, LPG3* out)
{
    return enchaine(in, out, [seuil](const LPG3& l, const LI& pris, int i, const PG3& c, Jonction* j) {
        return plus_proche_voisin(l, pris, i, c, seuil, j);
    });
}
