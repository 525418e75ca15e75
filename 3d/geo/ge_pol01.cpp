// Polygon constructions: the break of a polygon into two pieces, the polygon along a profile and
// the polygon between two elements; their records, writers and recomputations.
#include "bd_geo.h"
#include "ge_pol.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "agc.h"
#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_his.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_cpy.h"
#include "bd_eta.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_pro.h"
#include "ge_pts.h"
#include "gr_ent.h"

namespace {

// Breaks a polygon at an inner vertex into two new elements, and builds polygons from a profile or
// from two elements. Each result is described by its history (source references, side, ratio or
// deviation); the exec functions read that history back and derive the vertices from the sources
// again. The index or slot under which a value is written must therefore match the one read in the
// exec function. A recomputation that fails clears the element's existence flag and returns an
// error code; one that succeeds sets the flag and passes the element to traitebdddra.
constexpr int KIND_CASSE = 3383, NOFO_CASSE = 296;
constexpr int KIND_PROFIL = 30530, KIND_2ELTS = 30531;

// Makes the source's vertices 0 to k or k to the last elt's vertex list (a segment for two).
int pose_piece(int elt, const double* v, int count)
{
    // With two points the table takes the end points themselves and the list is emptied; with more
    // points the same table takes the bounding box of the list. The type, 2 or 4, tells the two
    // readings apart, so type and table must change together.
    if (count == 2) {
        e_adrelt(3, 0, nullptr, elt);
        e_type(2, elt);
        e_tabfca(3, 2, v, elt);
        return 0;
    }
    // A vertex takes three doubles, 24 bytes, so four vertices need 96. The block is handed to the
    // element and not freed here; libere_sommets later recomputes the size from the stored count.
    double* liste = static_cast<double*>(mallocC((unsigned)(24 * count)));
    if (!liste) return 8;
    std::memcpy(liste, v, 24 * (size_t)count);
    e_adrelt(3, count, liste, elt);
    e_type(4, elt);
    double boite[6];
    agm_min_max_liste_pts(3, count, liste, boite, boite + 3);
    e_tabfca(3, 2, boite, elt);
    return 0;
}

// Frees elt's vertex list and forgets it.
void libere_sommets(int elt)
{
    int32_t m = 0;
    double* v = nullptr;
    if (l_adrelt(3, &m, &v, elt) && v && m > 0) {
        // The element drops its pointer before the block is freed, so it does not refer to
        // released memory at any moment.
        e_adrelt(3, 0, nullptr, elt);
        freeC(v, (unsigned)(24 * m));
    }
}

// The writers' common steps: element, head, one deviation and one reference; 0 or 6.
int ecrit_polygone(int is_new, int kind, int trait, int couche, int colour, int plan, double deviation,
                   TRIPLET ref, int* elt)
{
    // A new element gets its number here; an existing one loses its old history first, because the
    // calls below create and size the history afresh.
    if (is_new) {
        const int n = aj_bdd_elt();
        if (n <= 0) {
            *elt = MAXELT_gen;
            return 6;
        }
        *elt = n;
    } else {
        sup_his(*elt);
    }
    const int n = *elt;
    // Three integers, one double and one triplet are reserved: the indices written below have to
    // stay within these sizes. Entry 0 of the integers is the one exec_polygone reads to choose
    // its calculation.
    if (!cre_his(n) || !all_ent_his(3, n) || !all_dou_his(1, n) || !all_tri_his(1, n)) return 6;
    e_ent_his(0, kind, n);
    e_ent_his(1, kind, n);
    e_ent_his(2, 1, n);
    e_dou_his(0, deviation, n);
    e_tri_his(0, ref, n);
    e_type(4, n);
    e_color(colour, n);
    e_trait(trait, n);
    e_plan(plan, n);
    e_couche(couche, n);
    return 0;
}

// One side of the polygon between two elements: its decomposition when it is an arc or a curve,
// its two ends (in the order of travel) otherwise. The element's profile links and reversal flag
// are put back as they were. false on failure.
bool cote(int elt, int plan, double deviation, bool reverse, const double* s, const double* e,
          std::vector<double>& out)
{
    const int type = l_type(elt);
    if (type != 3 && !type_courbe(type)) {
        const double* a = reverse ? e : s;
        const double* b = reverse ? s : e;
        out.insert(out.end(), a, a + 3);
        out.insert(out.end(), b, b + 3);
        return true;
    }
    // The decomposition works on a chain, so the element is turned for a moment into a profile of
    // its own, with MAXELT_gen as both neighbours. Its links and flag are read beforehand because
    // a_prof and e_prof replace them.
    const bool chaine = l_prof(elt) != 0;
    const int prec = l_propr(elt), suiv = l_prosu(elt), sinv = l_sinv(elt);
    a_prof(elt);
    e_prof(elt, MAXELT_gen, MAXELT_gen);
    if (reverse) e_sinv(elt);
    int n = 0;
    double* pts = nullptr;
    const int ok = decompositionprofil(1, elt, plan, deviation, &n, &pts);
    // The links are put back before the result is tested, so a failed decomposition leaves the
    // element in its former chain too.
    a_prof(elt);
    if (chaine) e_prof(elt, prec, suiv);
    if (sinv) e_sinv(elt);
    if (!ok || !pts) return false;
    out.insert(out.end(), pts, pts + 3 * n);
    freeC(pts, (unsigned)(24 * n));
    return true;
}

}  // namespace

int cassepolygone(int code, int)
{
    agt_allumefctm(code, 2);
    int res = 0;
    for (;;) {
        AGT_ENTREE entree{};
        std::memset(&entree, 0, sizeof entree);
        bufi[0] = 893;
        const int r = agt_entree(2, &entree);
        // RETOUR asks for the entry again, ANNULE ends the function with 0, and other non-zero
        // codes go back to the caller. The exits by break all reach the closing agt_allumefctm
        // call.
        if (r == RETOUR) continue;
        if (r) {
            res = r == ANNULE ? 0 : r;
            break;
        }
        AGT_RECHERCHE rch;
        std::memset(&rch, 0, sizeof rch);
        bufi[9] = code;
        bufi[2] = 4;
        if (!agt_recherche(entree.fen, entree.xut, entree.yut, &rch)) continue;
        const int src = rch.pos1;
        AGC_ELT source;
        agc_init_elt(&source);
        agc_lit_elt(src, &source);
        // The break must fall on an inner vertex: with 5 vertices, 1 to 3 are accepted, while 0
        // and 4 give error 309 and a new selection.
        if (!(rch.ext1 > 0 && rch.ext1 < source.nbextrems - 1)) {
            agt_erreur(309);
            continue;
        }
        // The position is kept as a fraction of the vertex count, not as an index: vertex 2 of 5
        // gives 0.4, which exec_cassepolygone would turn into vertex 4 on a source of 10 vertices.
        const double ratio = (double)rch.ext1 / (double)source.nbextrems;
        const int premier = dernier_elt() + 1;
        int err = 0, first = MAXELT_gen;
        for (int piece = 0; piece < 2 && !err; piece++) {
            AGC_ELT p;
            agc_init_elt(&p);
            AGC_HISTOGEO h;
            agc_alloue_init_histo_geo(0, &h);
            p.type = source.type;
            p.trait = source.trait;
            p.couche = source.couche;
            p.groupe = source.groupe;
            p.couleur = source.couleur;
            p.plan = source.plan;
            p.tpog = 1;
            // The pieces are created without vertices. Their geometry follows from the history set
            // below: the source, the side (0 or 1) and the ratio, which are the three values
            // exec_cassepolygone reads.
            p.nbextrems = 0;
            h.typdef = KIND_CASSE;
            h.nofo = NOFO_CASSE;
            h.poi0 = src;
            h.mod0 = piece;
            h.vec[6] = ratio;
            p.histo = &h;
            err = agc_cree_element(&p);
            if (piece == 0 && p.pos_bdd < MAXELT_gen) first = p.pos_bdd;
        }
        // The source is deleted only once both pieces exist. The drawing loop relies on the second
        // piece having the number just after the first.
        if (!err) {
            agc_prep_dmoins(code, 158, entree.fen, first);
            bufi[0] = entree.fen;
            bufi[1] = -4;
            agt_trace_elt(src);
            agc_supprime_elt(src);
            for (int n = first; n <= first + 1; n++) {
                bufi[0] = entree.fen;
                agt_trace_elt(n);
            }
            res = code;
        } else {
            // On failure the elements from the first new number to the end of the database are
            // removed, so a first piece does not remain without its second. premier stands in when
            // no number was returned.
            for (int n = first < MAXELT_gen ? first : premier; !agc_fin_bdd_elt(n); n++) agc_supprime_elt(n);
            if (err > 0)
                agt_erreur(err);
            else
                agt_error(err);
            res = 0;
        }
        break;
    }
    agt_allumefctm(code, 15);
    return res;
}

int exec_cassepolygone(int, int elt)
{
    if (!tes_his(elt)) return 119;
    int o = MAXELT_gen, part = 0;
    l_pnt_his(0, &o, elt);
    o = std::abs(o);
    l_mod_his(0, &part, elt);
    if (o >= MAXELT_gen || !l_exis(o)) {
        a_exis(elt);
        return 158;
    }
    double ratio = 0;
    l_dou_his(6, &ratio, elt);
    int32_t m = 0;
    double* v = nullptr;
    l_adrelt(3, &m, &v, o);
    // A source that has no inner vertex any more cannot be broken.
    if (!v || m < 3) {
        a_exis(elt);
        return 158;
    }
    // The cast truncates, so tolmC is added to keep a product just under a whole number from
    // losing one vertex. The clamping then leaves at least two vertices on each side, even if the
    // source's count has changed.
    int k = (int)(ratio * m + tolmC);
    if (k < 1) k = 1;
    if (k > m - 2) k = m - 2;
    // Vertex k belongs to both pieces. With m = 5 and k = 2, piece 0 takes vertices 0 to 2 and
    // piece 1 vertices 2 to 4, three each; with k = 1, piece 0 is a plain segment.
    const int count = part == 0 ? k + 1 : m - k;
    std::vector<double> piece(v + 3 * (part == 0 ? 0 : k), v + 3 * (part == 0 ? k + 1 : m));
    // The element's previous list is released while its pointer is still known, before the copy of
    // the source is laid over the element.
    libere_sommets(elt);
    copie_bdd_elt(o, elt);
    // The copy's vertex list is the source's whole list: the piece replaces it.
    libere_sommets(elt);
    const int r = pose_piece(elt, piece.data(), count);
    if (r) {
        a_exis(elt);
        return r;
    }
    e_exis(elt);
    traitebdddra(elt);
    return 0;
}

int ecrit_polygone_profil(int is_new, int trait, int couche, int colour, int plan, double deviation,
                          ETAT eta, TRIPLET ref, int* elt)
{
    if (int r = ecrit_polygone(is_new, KIND_PROFIL, trait, couche, colour, plan, deviation, ref, elt)) return r;
    // The state is added after the common part, since for a new element the number in *elt is
    // known only then.
    if (!cre_eta_elt(*elt)) return 6;
    e_struct_eta_elt(&eta, *elt);
    return 0;
}

int ecrit_polygone_2elements(int is_new, int trait, int couche, int colour, int plan,
                             double deviation, TRIPLET refs, int* elt)
{
    return ecrit_polygone(is_new, KIND_2ELTS, trait, couche, colour, plan, deviation, refs, elt);
}

int exec_polygone(int, int elt)
{
    if (!tes_his(elt)) return 119;
    int kind = 0;
    double deviation = 0;
    TRIPLET t;
    l_ent_his(0, &kind, elt);
    l_dou_his(0, &deviation, elt);
    l_tri_his(0, &t, elt);
    // A missing or tiny deviation is replaced by 100 times tolC, so that the decomposition does
    // not work with a zero step.
    if (deviation < tolC) deviation = 100 * tolC;
    const int p0 = std::abs(t.p0), p1 = std::abs(t.p1);
    const int plan = l_plan(elt);
    int n = 0, r = 0;
    double* pts = nullptr;
    if (kind == KIND_2ELTS)
        r = calcule_polygone_2elements(1, plan, p0, t.m0, p1, t.m1, deviation, &n, &pts);
    else if (kind == KIND_PROFIL)
        r = decompositionprofil(1, p0, plan, deviation, &n, &pts) && pts ? 0 : 518;
    else
        r = -30003;
    if (r) {
        a_exis(elt);
        return r;
    }
    // The old vertices are freed only after the new ones have been computed. The block pts then
    // belongs to the element, which is why it is not freed here.
    libere_sommets(elt);
    e_adrelt(3, n, pts, elt);
    // The box starts inverted, with infinite minima and negative infinite maxima, so the first
    // point sets all six values.
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++) {
            boite[c] = minimum(boite[c], pts[3 * i + c]);
            boite[3 + c] = maximum(boite[3 + c], pts[3 * i + c]);
        }
    e_tabfca(3, 2, boite, elt);
    e_exis(elt);
    traitebdddra(elt);
    return 0;
}

int calcule_polygone_2elements(int mode, int plan, int e1, int m1, int e2, int m2, double deviation,
                               int* n, double** pts)
{
    double c1[10] = {0}, c2[10] = {0};
    if (carac_1elt(mode, plan, e1, m1, c1) <= 0 || carac_1elt(mode, plan, e2, m2, c2) <= 0) return 518;
    double q[12];
    std::memcpy(q, c1, 6 * sizeof(double));
    std::memcpy(q + 6, c2, 6 * sizeof(double));
    // The first element keeps its direction; the second is travelled backwards when that avoids a
    // crossed outline.
    const bool reverse = inversion_sens_elt_polygone(q) != 0;
    std::vector<double> a, b;
    if (!cote(e1, plan, deviation, false, c1, c1 + 3, a)) return 518;
    if (!cote(e2, plan, deviation, reverse, c2, c2 + 3, b)) return 518;
    // One extra place closes the outline by repeating the first point: two segments give 2 + 2 + 1
    // = 5 points. The caller owns the list, and *n and *pts are set only on success.
    const int total = (int)(a.size() + b.size()) / 3 + 1;
    double* liste = static_cast<double*>(mallocC((unsigned)(24 * total)));
    if (!liste) return 518;
    std::memcpy(liste, a.data(), a.size() * sizeof(double));
    std::memcpy(liste + a.size(), b.data(), b.size() * sizeof(double));
    std::memcpy(liste + a.size() + b.size(), a.data(), 3 * sizeof(double));
    *n = total;
    *pts = liste;
    return 0;
}

int inversion_sens_elt_polygone(double pts[12])
{
    const double *P0 = pts, *P1 = pts + 3, *Q0 = pts + 6, *Q1 = pts + 9;
    auto aire = [](const double* a, const double* b, const double* c, const double* d) {
        const double* s[5] = {a, b, c, d, a};
        double total = 0;
        for (int i = 0; i < 4; i++) {
            double seg[6], v = 0;
            std::memcpy(seg, s[i], 3 * sizeof(double));
            std::memcpy(seg + 3, s[i + 1], 3 * sizeof(double));
            surf_seg(seg, 1, &v);
            total += v;
        }
        return total;
    };
    // In a crossed outline the partial areas cancel, so the order with the larger absolute area is
    // the right one. For P (0,0)-(1,0) and Q (0,1)-(1,1) the given order yields 0 and the swapped
    // one 1, hence 1 is returned. Equal areas keep the given direction.
    return std::fabs(aire(P0, P1, Q0, Q1)) < std::fabs(aire(P0, P1, Q1, Q0)) ? 1 : 0;
}
