// Weiler clipping core: rings of edges for closed polygons, every contact between edges of two
// polygons split and relinked by the case functions of the decision table, and the faces of the
// arrangement walked back into polygons with their region numbers.
#include "po_wcor.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "tk_lis.h"
#include "tk_pg2.h"
#include "tk_ptr.h"

#include <vector>

namespace {

constexpr int TK_MEMOIRE_ = -12350;

// The first edge of every ring built since the last release, in building order: the input
// records may be freed as duplicates by the face walks, the rings are released from these.
std::vector<Edge*>& anneaux()
{
    // The list is shared by all polygons, so rings belonging to different input lists are released
    // together.
    static std::vector<Edge*> v;
    return v;
}

// Weiler_delie clears all links of an edge merged into another. Such an edge stays in its suiv
// ring, so that it is still freed, and is skipped by the contact search.
bool fusionne(const Edge* e) { return e->lien[0][0] == nullptr; }

// A new edge from the tracked allocator, its lists empty and its links null; null when memory
// runs out.
Edge* nouvelle_arete()
{
    Edge* e = static_cast<Edge*>(mallocC(sizeof(Edge)));
    if (!e)
        return nullptr;
    *e = Edge{};
    e->reg[0] = e->reg[1] = Tli0;
    return e;
}

void libere_arete(Edge* e)
{
    Tlifree(&e->reg[0]);
    Tlifree(&e->reg[1]);
    freeC(e, sizeof(Edge));
}

void libere_contour(Contour* c)
{
    Tlifree(&c->reg);
    freeC(c, sizeof(Contour));
}

// A record for side s of edge e with region list reg (taken over); 0 or -12350 (reg freed).
int cree_contour(LI reg, Edge* e, int s, Contour** res)
{
    Contour* c = static_cast<Contour*>(mallocC(sizeof(Contour)));
    if (!c) {
        Tlifree(&reg);
        return TK_MEMOIRE_;
    }
    c->reg = reg;
    c->prem = e;
    c->cote = s;
    *res = c;
    return 0;
}

// Frees the ring of edges starting at e (through suiv).
void libere_anneau(Edge* e)
{
    if (!e)
        return;
    Edge* p = e;
    do {
        // The next pointer is read before the edge that holds it is freed.
        Edge* n = p->suiv;
        libere_arete(p);
        p = n;
    } while (p && p != e);
}

}  // namespace

// Builds the ring of one polygon, with region on side cote of each edge and 0 on the other side.
// The last point must repeat the first: a square has 5 points and gives 4 edges. Fewer than 2
// points return 0 with a null *res.
int PG2_weiler(PG2* pg, Contour** res, int region, int cote)
{
    *res = nullptr;
    for (int i = 0; i < pg->n; i++) {
        P2& p = pg->p[i];
        // Coordinates close to the border of the unit square are set onto it, in the caller's
        // polygon itself: 0.00005 becomes 0 and 0.99995 becomes 1. Polygons that touch the border
        // then share exactly the same line there.
        p.x = p.x < 0.0001 ? 0 : p.x > 0.9999 ? 1 : p.x;
        p.y = p.y < 0.0001 ? 0 : p.y > 0.9999 ? 1 : p.y;
    }
    const int n = pg->n - 1;
    if (n < 1)
        return 0;
    Edge* premier = nullptr;
    Edge* prec = nullptr;
    for (int k = 0; k < n; k++) {
        Edge* e = nouvelle_arete();
        int r = e ? 0 : TK_MEMOIRE_;
        if (!r)
            r = Tliappend(region, &e->reg[cote]);
        if (!r)
            r = Tliappend(0, &e->reg[1 - cote]);
        if (r) {
            if (e)
                libere_arete(e);
            // The partial ring is closed first, so that libere_anneau can walk it and stop.
            if (prec)
                prec->suiv = premier, libere_anneau(premier);
            return r;
        }
        e->deb = pg->p[k];
        e->fin = pg->p[k + 1];
        if (prec) {
            prec->suiv = e;
            // In lien the first index is the end of the edge, 0 for deb and 1 for fin, and the
            // second is the side. Equal links for both sides of an end mean a plain vertex where
            // only two edges meet.
            prec->lien[1][0] = prec->lien[1][1] = e;
            e->lien[0][0] = e->lien[0][1] = prec;
        } else
            premier = e;
        prec = e;
    }
    prec->suiv = premier;
    prec->lien[1][0] = prec->lien[1][1] = premier;
    premier->lien[0][0] = premier->lien[0][1] = prec;
    LI reg = Tli0;
    Contour* c = nullptr;
    int r = Tliappend(premier->reg[0].l[0], &reg);
    if (r)
        Tlifree(&reg);
    else
        r = cree_contour(reg, premier, 0, &c);
    if (r) {
        libere_anneau(premier);
        return r;
    }
    premier->cont[0] = c;
    // The ring is registered only when complete; until then a failure frees it here, afterwards
    // Weiler_lib_mem does.
    anneaux().push_back(premier);
    *res = c;
    return 0;
}

int Weiler_nouveau_cont(LCONT* l, Edge* e, int s)
{
    // A side that already has a record is left alone, so the case functions can ask for one
    // without checking.
    if (e->cont[s])
        return 0;
    LI reg = Tli0;
    int r = Tliduplic(e->reg[s], &reg);
    if (r) {
        Tlifree(&reg);
        return r;
    }
    Contour* c = nullptr;
    if ((r = cree_contour(reg, e, s, &c)))
        return r;
    if ((r = LCONTappend(c, l))) {
        libere_contour(c);
        return r;
    }
    // The edge is given the record only once the list has accepted it, so it does not keep a
    // pointer to a record freed on failure.
    e->cont[s] = c;
    return 0;
}

// Cuts e at p: e keeps the first part and a new edge q takes the second, with copies of both
// region lists. The end of e must be linked, as its neighbours there are updated.
int Weiler_casse_seg(Edge* e, P2 p)
{
    Edge* q = nouvelle_arete();
    if (!q)
        return TK_MEMOIRE_;
    int r = Tliduplic(e->reg[0], &q->reg[0]);
    if (!r)
        r = Tliduplic(e->reg[1], &q->reg[1]);
    if (r) {
        libere_arete(q);
        return r;
    }
    q->deb = p;
    q->fin = e->fin;
    e->fin = p;
    Edge* N = e->lien[1][0];
    Edge* M = e->lien[1][1];
    q->lien[1][0] = N;
    q->lien[1][1] = M;
    q->suiv = e->suiv;
    // Placing q right after e in the ring lets the contact search reach the second part in its
    // turn.
    e->suiv = q;
    e->lien[1][0] = e->lien[1][1] = q;
    q->lien[0][0] = q->lien[0][1] = e;
    // A neighbour running the same way names e at its start on the same side; one running the
    // opposite way names it at its end on the other side. Whichever link is found now names q.
    if (N->lien[0][0] == e)
        N->lien[0][0] = q;
    else if (N->lien[1][1] == e)
        N->lien[1][1] = q;
    if (M->lien[0][1] == e)
        M->lien[0][1] = q;
    else if (M->lien[1][0] == e)
        M->lien[1][0] = q;
    return 0;
}

// Links four edges around a crossing in the order a, b, c, d. Edges a and d must end at the point,
// b and c must start there.
int Weiler_croix(LCONT* l, Edge* a, Edge* b, Edge* c, Edge* d)
{
    a->lien[1][0] = b, a->lien[1][1] = d;
    b->lien[0][0] = a, b->lien[0][1] = c;
    c->lien[0][0] = b, c->lien[0][1] = d;
    d->lien[1][0] = a, d->lien[1][1] = c;
    // These four sides lie one in each of the four faces that meet at the crossing, so each face
    // has a record from which it can be walked. Extra records for one face are removed in
    // Weiler_pg2.
    int r = Weiler_nouveau_cont(l, b, 0);
    if (!r)
        r = Weiler_nouveau_cont(l, c, 0);
    if (!r)
        r = Weiler_nouveau_cont(l, c, 1);
    if (!r)
        r = Weiler_nouveau_cont(l, d, 0);
    return r;
}

// Inserts e2, which touches the end of e1 by its end i, among the edges already meeting there. The
// place is found by angle, measured from the direction of e1 seen from the vertex. Returns -1 when
// the links around the vertex do not agree.
int Weiler_etoile(LCONT* l, Edge* e1, Edge* e2, int i)
{
    const P2 V = e1->fin;
    const P2 R{e1->deb.x - V.x, e1->deb.y - V.y};
    const P2 autre2 = i == 0 ? e2->fin : e2->deb;
    double a = G2ang2vc360(R, P2{autre2.x - V.x, autre2.y - V.y});
    // A direction equal to that of e1 counts as a full turn, so the walk goes round the whole star
    // and then finds e2 lying along e1.
    if (a == 0)
        a = 2 * piC;
    Edge* e = e1;
    int s = 1;
    Edge* pe = e1;
    int ps = 1;
    double c = 0;
    // Goes round the vertex from edge to edge, with s as the end by which the current edge touches
    // it. With star edges at 1.5 and 3.5 and e2 at 2.6, the walk stops at 3.5 and e2 goes between
    // the two.
    while (c < a - tolmC) {
        pe = e, ps = s;
        e = pe->lien[ps][1 - ps];
        if (!e)
            return -1;
        if (e->lien[1 - ps][1 - ps] == pe)
            s = 1 - ps;
        else if (e->lien[ps][ps] == pe)
            s = ps;
        else
            return -1;
        if (e == e1)
            c = 2 * piC;
        else {
            const P2 o = s == 0 ? e->fin : e->deb;
            c = G2ang2vc360(R, P2{o.x - V.x, o.y - V.y});
        }
    }
    // Within the tolerance e2 has the direction of an existing edge and is not inserted; the
    // overlap is left to the cases that cut or merge edges.
    if (c > a + tolmC) {
        pe->lien[ps][1 - ps] = e2;
        e2->lien[i][i] = pe;
        e2->lien[i][1 - i] = e;
        e->lien[s][s] = e2;
        int r = Weiler_nouveau_cont(l, e2, 0);
        if (!r)
            r = Weiler_nouveau_cont(l, e2, 1);
        return r;
    }
    return 0;
}

int Weiler_remplace(Edge* e, Edge* r, int fin, int cote)
{
    // The neighbour may run the same way as e or the opposite way, so its link back to e is looked
    // for in both possible places.
    Edge* N = e->lien[fin][cote];
    if (N) {
        if (N->lien[1 - fin][cote] == e)
            N->lien[1 - fin][cote] = r;
        else if (N->lien[fin][1 - cote] == e)
            N->lien[fin][1 - cote] = r;
    }
    e->lien[fin][cote] = nullptr;
    return 0;
}

// Merges r into k: neighbours that still name r now name k, and all links of r become null, which
// is how fusionne recognises it.
int Weiler_delie(LCONT*, Edge* k, Edge* r, int o)
{
    for (int fin = 0; fin < 2; fin++)
        for (int cote = 0; cote < 2; cote++)
            Weiler_remplace(r, k, fin, cote);
    // The first region of each side of r is added to k, with the sides exchanged when o is 1
    // because r runs the other way. If r has 0 on side 0 and 4 on side 1, then k gets 4 on side 0
    // and 0 on side 1.
    int c = r->reg[0].n ? Tliappend(r->reg[0].l[0], &k->reg[o]) : 0;
    if (!c && r->reg[1].n)
        c = Tliappend(r->reg[1].l[0], &k->reg[1 - o]);
    return c;
}

int Weiler_cas0(LCONT*, Edge*, Edge*, P2, int* reprise)
{
    *reprise = 0;
    return 0;
}

int Weiler_cas12(LCONT*, Edge* e1, Edge* e2, P2, int* reprise)
{
    *reprise = 1;
    // A reprise of 1 makes Weiler_inter_cont examine the same pair again, now with the shortened
    // edge; without it, further contacts of that pair would be missed.
    return Weiler_casse_seg(e1, e2->deb);
}

int Weiler_cas13(LCONT*, Edge* e1, Edge* e2, P2, int* reprise)
{
    *reprise = 1;
    return Weiler_casse_seg(e1, e2->fin);
}

int Weiler_cas21(LCONT*, Edge* e1, Edge* e2, P2, int* reprise)
{
    *reprise = 1;
    return Weiler_casse_seg(e2, e1->deb);
}

int Weiler_cas31(LCONT*, Edge* e1, Edge* e2, P2, int* reprise)
{
    *reprise = 1;
    return Weiler_casse_seg(e2, e1->fin);
}

int Weiler_cas11(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise)
{
    *reprise = 1;
    // The end of e1 is saved first, because the cut moves it to x.
    const P2 fin1 = e1->fin;
    int r = Weiler_casse_seg(e1, x);
    if (!r)
        r = Weiler_casse_seg(e2, x);
    if (r)
        return r;
    Edge* P = e1->suiv;
    Edge* Q = e2->suiv;
    const P2 D{fin1.x - e1->deb.x, fin1.y - e1->deb.y};
    const P2 G{x.x - e2->deb.x, x.y - e2->deb.y};
    // The sign of the cross product tells from which side e2 arrives, and so the order of the four
    // parts around x. For e1 from (0, 0.5) to (1, 0.5) and e2 from (0.5, 1) to (0.5, 0), D is (1,
    // 0), G is (0, -0.5), the product is -0.5 and the first call is used.
    if (D.x * G.y - D.y * G.x < 0)
        return Weiler_croix(l, e1, Q, P, e2);
    return Weiler_croix(l, e2, P, Q, e1);
}

namespace {

// Edge e2 joins the star at the end of e1 by its end i; so does the edge of its ring that
// meets it there, which may not be found in contact with e1 itself (the lines of two nearly
// parallel short edges cross far from a vertex that lies within the tolerance): left out, its
// link would still name e2 while e2 links into the star.
int etoile_sommet(LCONT* l, Edge* e1, Edge* e2, int i)
{
    // The ring neighbour is noted before the insertion, which overwrites the links of e2 at this
    // end.
    Edge* voisin = e2->lien[i][0];
    if (int r = Weiler_etoile(l, e1, e2, i))
        return r;
    if (e2->lien[i][0] == voisin && e2->lien[i][1] == voisin)
        return 0;  // e2 lies along a star edge: not inserted
    const int j = 1 - i;
    // The neighbour joins the star only while both its links still name e2, that is, while it has
    // not been linked elsewhere at this vertex.
    if (voisin && voisin != e1 && voisin->lien[j][0] == e2 && voisin->lien[j][1] == e2)
        return Weiler_etoile(l, e1, voisin, j);
    return 0;
}

}  // namespace

int Weiler_cas32(LCONT* l, Edge* e1, Edge* e2, P2, int*)
{
    // Equal links on both sides mean that e2 still has a plain vertex at its start. Once it has
    // joined a star the links normally differ, and a second insertion is avoided. *reprise stays
    // at 0, as no edge was shortened.
    if (e2->lien[0][0] == e2->lien[0][1] && e2->lien[0][0])
        return etoile_sommet(l, e1, e2, 0);
    return 0;
}

int Weiler_cas33(LCONT* l, Edge* e1, Edge* e2, P2, int*)
{
    if (e2->lien[1][1] == e2->lien[1][0] && e2->lien[1][0])
        return etoile_sommet(l, e1, e2, 1);
    return 0;
}

int Weiler_cas_del0(LCONT* l, Edge* e1, Edge* e2, P2, int* reprise)
{
    *reprise = 1;
    return Weiler_delie(l, e1, e2, 0);
}

int Weiler_cas_del1(LCONT* l, Edge* e1, Edge* e2, P2, int* reprise)
{
    *reprise = 1;
    return Weiler_delie(l, e1, e2, 1);
}

int Weiler_init_decision(WeilerCas table[8][4][4])
{
    // Every combination starts as a case that does nothing, so the table can be called for any
    // type and codes without a null entry.
    for (int t = 0; t < 8; t++)
        for (int a = 0; a < 4; a++)
            for (int b = 0; b < 4; b++)
                table[t][a][b] = Weiler_cas0;
    // For type 1 the functions chosen show the codes: 1 cuts the edge, 2 stands for its start and
    // 3 for its end. Contacts at the start of e1 with an end of e2 stay without effect, since that
    // vertex is also the end of the edge before e1 in its ring.
    table[1][1][1] = Weiler_cas11;
    table[1][1][2] = Weiler_cas12;
    table[1][1][3] = Weiler_cas13;
    table[1][2][1] = Weiler_cas21;
    table[1][3][1] = Weiler_cas31;
    table[1][3][2] = Weiler_cas32;
    table[1][3][3] = Weiler_cas33;
    for (int b = 1; b <= 3; b++)
        table[2][1][b] = Weiler_cas21;
    table[2][2][1] = Weiler_cas31;
    // The two merging entries differ in direction: with (2, 3) the regions of e2 go to the same
    // sides of e1, with (3, 2) to the opposite ones.
    table[2][2][3] = Weiler_cas_del0;
    table[2][3][1] = Weiler_cas31;
    table[2][3][2] = Weiler_cas_del1;
    table[3][1][1] = Weiler_cas21;
    table[3][2][2] = Weiler_cas13;
    table[3][3][1] = Weiler_cas12;
    table[4][1][1] = Weiler_cas21;
    table[5][1][1] = Weiler_cas12;
    table[5][2][3] = Weiler_cas13;
    table[5][3][1] = Weiler_cas12;
    table[6][1][1] = Weiler_cas13;
    table[7][1][1] = Weiler_cas12;
    return 0;
}

// Fills *sortie with the input records, one more record for side 1 of each first edge, and those
// the case functions add while splitting. The edges are changed in place.
int Weiler_inter_cont(LCONT entree, LCONT* sortie)
{
    WeilerCas table[8][4][4];
    Weiler_init_decision(table);
    *sortie = LCONT0;
    for (int i = 0; i < entree.n; i++)
        if (int r = LCONTappend(entree.l[i], sortie))
            return r;
    for (int i = 0; i < entree.n; i++) {
        Contour* c = entree.l[i];
        Edge* e = c->prem;
        LI reg = Tli0;
        int r = e->reg[1].n ? Tliappend(e->reg[1].l[0], &reg) : 0;
        Contour* d = nullptr;
        if (r)
            Tlifree(&reg);
        else
            r = cree_contour(reg, e, 1, &d);
        if (!r && (r = LCONTappend(d, sortie)))
            libere_contour(d);
        if (r)
            return r;
        // The walk in Weiler_pg2 ends when it finds its starting record on an edge, so the record
        // must be attached here.
        e->cont[1] = d;
    }
    for (int i = 0; i < entree.n; i++)
        for (int j = i + 1; j < entree.n; j++) {
            Edge* premier1 = entree.l[i]->prem;
            Edge* premier2 = entree.l[j]->prem;
            Edge* e1 = premier1;
            Edge* e2 = premier2;
            for (;;) {
                int reprise = 0;
                if (!fusionne(e1)) {
                    for (;;) {
                        if (!fusionne(e2)) {
                            P2 x{0, 0};
                            int p1 = 0, p2 = 0, type = 0;
                            G2Weiler_pntint2seg(e1, e2, &x, &p1, &p2, &type);
                            if (type > 0) {
                                if (int r = table[type][p1][p2](sortie, e1, e2, x, &reprise))
                                    return r;
                            }
                            // Leaves the inner loop with e1 and e2 unchanged, so the pair is
                            // tested again; an e2 that has just been merged is then passed over.
                            if (reprise)
                                break;
                        }
                        e2 = e2->suiv;
                        if (e2 == premier2)
                            break;
                    }
                }
                // A shortened e1 is examined again; the ring ends when e1 comes back round.
                if (!reprise) {
                    e1 = e1->suiv;
                    if (e1 == premier1)
                        break;
                }
            }
        }
    return 0;
}

// Walks the face of record k into polygon *res and gathers its regions in the record. *produit is
// 1 when no edge side of the face has region 0, and *meme_sens falls to 0 when the walk meets an
// edge running against the previous one.
int Weiler_pg2(LCONT* l, int k, PG2* res, int* produit, int* meme_sens)
{
    Contour* c = l->l[k];
    Edge* e = c->prem;
    int s = c->cote;
    *meme_sens = 1;
    *res = PG2pg0;
    res->close = 1;
    if (int r = PG2pgappend(s == 0 ? e->deb : e->fin, res))
        return r;
    bool zero = false;
    for (int i = 0; i < c->reg.n; i++)
        zero = zero || c->reg.l[i] == 0;
    Contour* rencontre = nullptr;
    for (int garde = 0;; garde++) {
        if (int r = PG2pgappend(s == 0 ? e->fin : e->deb, res))
            return r;
        for (int i = 0; i < e->reg[s].n; i++) {
            const int v = e->reg[s].l[i];
            zero = zero || v == 0;
            int p = 0;
            // The region list stays sorted and without duplicates: 3 added to {1, 4} goes to
            // position 1 and gives {1, 3, 4}.
            while (p < c->reg.n && c->reg.l[p] < v)
                p++;
            if (p == c->reg.n || c->reg.l[p] != v)
                if (int r = Tliinsert(p, v, &c->reg))
                    return r;
        }
        // Another record met on the way belongs to this same face, so it is freed and taken out,
        // and the face is produced once. The search starts after k, so a caller going upwards
        // through the list keeps its position.
        if (rencontre && rencontre != c) {
            for (int m = k + 1; m < l->n; m++)
                if (l->l[m] == rencontre) {
                    libere_contour(rencontre);
                    LCONTextract(m, l);
                    break;
                }
        }
        // On side 0 an edge is walked forwards and left by its end; on side 1 it is walked
        // backwards and left by its start.
        Edge* n = e->lien[1 - s][s];
        if (!n)
            return -1;
        // The link back shows how the next edge runs. If it runs against the current one, the face
        // lies on its other side and s changes.
        if (n->lien[1 - s][1 - s] == e)
            s = 1 - s, *meme_sens = 0;
        else if (n->lien[s][s] == e) {
        } else
            return -1;
        e = n;
        rencontre = e->cont[s];
        if (rencontre == c)
            break;
        // A walk longer than every edge there can be has lost its way.
        if (garde > 10000000)
            return -1;
    }
    *produit = !zero;
    return 0;
}

int Weiler_lib_mem(LCONT entree, LCONT* sortie)
{
    // All rings built since the last release go, including those of polygons that were never put
    // in entree; no edge may be used afterwards.
    for (Edge* e : anneaux())
        libere_anneau(e);
    anneaux().clear();
    // The input records are held by the output list too (or were freed as duplicates): only
    // the input list's array goes here.
    for (int i = 0; i < entree.n; i++)
        entree.l[i] = nullptr;
    LCONTfree(&entree);
    LCONTfree(sortie);
    *sortie = LCONT0;
    return 0;
}

int Waffiche_seg(Edge*, int) { return 0; }
