// Section of blocks: a block and its openings cut by the section plane, the visible pieces of the
// cut lines drawn, every piece handed to the hatching of the cut faces.
#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_mem.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"
#include "ge_rch.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Box edges by their corners and the two block faces along each; the four edges of each face
// (faces 0 and 1, 2 and 3, 4 and 5 are opposite).
unsigned char saret[12][2];
unsigned char faret[12][2];
unsigned char aface[6][4];
// Opening box edges (0-3 its front rectangle, 4-7 its back one, 8-11 joining them) and the
// lateral faces along each (one for 0-7, two for 8-11).
unsigned char souv[12][2];
unsigned char fouv[12][2];

// Runs at the start of each block cut; repeating it is harmless, as it copies the same constants.
void init_indice()
{
    static const unsigned char S[12][2] = {{3, 2}, {2, 6}, {7, 6}, {3, 7}, {0, 1}, {0, 4},
                                           {4, 5}, {1, 5}, {2, 1}, {3, 0}, {7, 4}, {6, 5}};
    // F and A describe one relation from both sides and must change together: edge 0 names faces 0
    // and 4, and rows 0 and 4 of A both contain edge 0.
    static const unsigned char F[12][2] = {{0, 4}, {0, 3}, {0, 5}, {0, 2}, {1, 4}, {1, 2},
                                           {1, 5}, {1, 3}, {3, 4}, {2, 4}, {2, 5}, {3, 5}};
    static const unsigned char A[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {9, 3, 10, 5},
                                          {8, 7, 11, 1}, {0, 9, 4, 8}, {2, 11, 6, 10}};
    static const unsigned char SO[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 4}, {4, 7},
                                            {7, 6}, {6, 5}, {1, 5}, {0, 4}, {3, 7}, {2, 6}};
    // For edges 0 to 7 the second column is filler that coupe_ouverture does not read.
    static const unsigned char FO[12][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 0}, {3, 0},
                                            {2, 0}, {1, 0}, {0, 1}, {0, 3}, {2, 3}, {1, 2}};
    std::memcpy(saret, S, sizeof saret);
    std::memcpy(faret, F, sizeof faret);
    std::memcpy(aface, A, sizeof aface);
    std::memcpy(souv, SO, sizeof souv);
    std::memcpy(fouv, FO, sizeof fouv);
}

void aff_pt(double* p1, const double* p2) { std::memcpy(p1, p2, 3 * sizeof(double)); }

// A crossing and the two faces that meet along the cut edge. Two crossings with a common face are
// the ends of a cut line on it. Faces 0 to 5 belong to the block; from 6 on, each opening has four
// lateral faces.
struct PointInters {
    double coords[3];
    short fac1, fac2;
};

double scal(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The edge of face parallel to vec: 1 with its number in ar_c, inverse 1 when it runs against
// vec; 0 when none is.
int test_traite_arete(const double* vec, const double* pts, int face, short* ar_c, int* inverse)
{
    for (int k = 0; k < 4; k++) {
        const int e = aface[face][k];
        const double* a = pts + 3 * saret[e][0];
        const double* b = pts + 3 * saret[e][1];
        const double w[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double c[3];
        // The first parallel edge in aface order wins, although the opposite edge of the face may
        // be parallel as well.
        if (vect_3d(w, vec, c) < tolC) {
            *ar_c = static_cast<short>(e);
            *inverse = scal(w, vec) < tolC ? 1 : 0;
            return 1;
        }
    }
    return 0;
}

// Visible pieces of the block's box edges, freed with the call.
struct Visibles {
    // A 1 marks an edge visible from end to end. That is the default, so a block whose bits cannot
    // be read has its cut lines treated as visible.
    unsigned char tbit[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    short nb_ps[12] = {};
    short** ps = nullptr;
    double** scal_ps = nullptr;
    int nbp = 0;
    // Frees the lists with their allocated sizes: index lists grow by 50, so 0 or 50 entries give
    // 50 and 51 give 100. Pass the structure by reference, since a copy would free the same lists
    // twice.
    ~Visibles()
    {
        for (int e = 0; e < 12; e++) {
            if (ps && ps[e])
                freeC(ps[e], unsigned(50 * std::max(1, (nb_ps[e] + 49) / 50)) * sizeof(short));
            if (scal_ps && scal_ps[e])
                freeC(scal_ps[e], unsigned(nbp) * sizeof(double));
        }
        if (ps)
            freeC(ps, 12 * sizeof(short*));
        if (scal_ps)
            freeC(scal_ps, 12 * sizeof(double*));
    }
    bool liste(int e) const { return ps && scal_ps && ps[e] && scal_ps[e]; }
};

// One cut of a block: its crossing points and the pieces it makes (6 doubles each). The
// crossings are kept in growable arrays: a plane through corners gives one point per edge
// through each, more than a fixed store would hold.
struct Coupe {
    int nplan, ind_bdd;
    std::vector<PointInters> bloc, ouv;
    std::vector<double> pieces;

    // Each piece is kept for the hatching, even when it is hidden and therefore not drawn: the
    // hatched outline needs it too.
    void piece(const double* a, const double* b, bool dessine)
    {
        double s[6];
        aff_pt(s, a);
        aff_pt(s + 3, b);
        pieces.insert(pieces.end(), s, s + 6);
        if (dessine)
            traite_segment_coupe(nplan, s, ind_bdd);
    }
};

// The openings of block ind_bdd shown in window fen, in table order.
std::vector<int> ouvertures_bloc(int ind_bdd, int fen)
{
    std::vector<int> r;
    // Ancestor numbers are compared without their sign, here and in the loop below.
    const int aieul = std::abs(trouve_trisaieul_bloc(ind_bdd));
    if (ind_bdd < aieul)
        return r;
    for (int i = 0; i < nbt_ouvertures; i++) {
        const int o = tab_ouvertures[i].ind;
        if (elt_filtre(fen, o, 0) && std::abs(tab_ouvertures[i].aieul) == aieul)
            r.push_back(o);
    }
    return r;
}

// The crossings of opening o (rank j) with the plane, with their faces.
void coupe_ouverture(Coupe& c, int o, int j, double* origine, double* normale)
{
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, o) || !p || nb < 8)
        return;
    // The projection works in place, so it is given a copy and the points read from the database
    // stay unchanged.
    double q[24];
    std::copy(p, p + 24, q);
    int err = 0;
    if (validite_projection(1, l_plan(o), &err))
        proj_3d(8, q);
    int modif = 0;
    l_mod_his(0, &modif, o);
    // The side is the tens digit: 273 gives 7.
    const int cote = (modif / 10) % 10;
    TRIPLET t;
    l_tri_his(0, &t, o);
    int are = 0, arp = 0, nfa_dev = 0;
    decode_modf_ouverture(cote - 1, std::abs(int(t.p0)), t.m0, &are, &arp, &nfa_dev);
    // Opposite block faces are numbered in pairs, an even number and the next one: 4 gives 5 and 5
    // gives 4.
    const int nfa_der = nfa_dev % 2 ? nfa_dev - 1 : nfa_dev + 1;
    // Opening 0 gets lateral faces 6 to 9, opening 1 gets 10 to 13, so a shared number above 5
    // means the same opening.
    const int base = 6 + 4 * j;
    for (int k = 0; k < 12; k++) {
        PointInters pi{};
        const int r = lwk_inters_plan_segment(origine, normale, q + 3 * souv[k][0], q + 3 * souv[k][1], pi.coords);
        // An edge lying in the plane (5) gives no point of its own; its corners come from the
        // edges that meet it there.
        if (r != 0 && r != 1 && r != 2)
            continue;
        // The block face must go into fac1, the one field pieces_segment compares with its face.
        // Edges joining front to back touch no block face and carry two lateral ones.
        if (k < 4)
            pi.fac1 = short(nfa_dev), pi.fac2 = short(base + fouv[k][0]);
        else if (k < 8)
            pi.fac1 = short(nfa_der), pi.fac2 = short(base + fouv[k][0]);
        else
            pi.fac1 = short(base + fouv[k][0]), pi.fac2 = short(base + fouv[k][1]);
        c.ouv.push_back(pi);
    }
}

// The point Q of listed point k of edge e carried onto the cut line A-B.
void point_proportion(const Visibles& v, int e, int k, int inverse, const double* A, const double* B,
                      const double* V, double* Q)
{
    const short* l = v.ps[e];
    // The last listed point gives the full extent: position 2 out of 8 is a fraction of 0.25. The
    // caller must have checked that the lists exist and are not empty.
    const double ref = v.scal_ps[e][l[v.nb_ps[e] - 1]];
    double f = ref != 0 ? v.scal_ps[e][l[k]] / ref : 0;
    const double* C = A;
    // The edge runs against A-B, so the fraction is counted back from B: 0.25 gives B - 0.25 V.
    if (inverse)
        f = -f, C = B;
    for (int q = 0; q < 3; q++)
        Q[q] = C[q] + V[q] * f;
}

// s is a dot product with the cut line's vector, not a length: it goes from 0 at A to the squared
// length at B. ajoute marks a visibility limit, as opposed to a crossing with an opening.
struct Note {
    double s;
    double p[3];
    bool ajoute;
};

// The pieces of the cut line A-B lying on block face `face`.
void pieces_segment(Coupe& c, const Visibles& v, const double* pts, int face, const double* A, const double* B)
{
    // Openings on the face split the line first. Without one, the visibility of the parallel block
    // edge decides: a visible edge draws the line whole, a listed one piece by piece, and a hidden
    // one without a list stores it undrawn.
    const double V[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double L = scal(V, V);
    short e = 0;
    int inverse = 0;
    const bool parallele = test_traite_arete(V, pts, face, &e, &inverse) != 0;

    std::vector<Note> notes;
    bool ouverture = false;
    for (const PointInters& P : c.ouv) {
        if (P.fac1 != face)
            continue;
        const double d[3] = {P.coords[0] - A[0], P.coords[1] - A[1], P.coords[2] - A[2]};
        // A crossing before A is brought back to 0.
        Note n{std::max(0.0, scal(V, d)), {P.coords[0], P.coords[1], P.coords[2]}, false};
        // One crossing strictly between A and B is enough to split the line; crossings at its ends
        // or beyond leave it whole.
        ouverture = ouverture || (n.s > tolC && n.s < L - tolC);
        notes.push_back(n);
    }
    if (ouverture) {
        // The limits of a partly hidden edge join the crossings. The first and last are left out,
        // being the ends of the edge: a list of 4 adds numbers 1 and 2.
        if (parallele && !v.tbit[e] && v.nb_ps[e] >= 3 && v.liste(e))
            for (int k = 1; k <= v.nb_ps[e] - 2; k++) {
                Note n{0, {}, true};
                point_proportion(v, e, k, inverse, A, B, V, n.p);
                const double d[3] = {n.p[0] - A[0], n.p[1] - A[1], n.p[2] - A[2]};
                n.s = scal(V, d);
                notes.push_back(n);
            }
        // The pairing below relies on the notes being in order from A to B.
        for (size_t i = 0; i < notes.size(); i++)
            for (size_t j = i + 1; j < notes.size(); j++)
                if (notes[j].s < notes[i].s)
                    std::swap(notes[i], notes[j]);
        const size_t n = notes.size();
        if (notes[0].s > tolC && notes[0].s < L + tolC)
            c.piece(A, notes[0].p, true);
        // Notes pair up as entry and exit of a void. For a line of squared length 16 with
        // crossings at 4 and 8, A to 4 is drawn, 4 to 8 is left open and 8 to B is drawn. An odd
        // interval ending at a visibility limit is stored without being drawn.
        for (size_t k = 1; k < n; k++) {
            const Note &a = notes[k - 1], &b = notes[k];
            if (k % 2) {
                if (b.ajoute)
                    c.piece(a.p, b.p, false);
            } else if (a.s < L + tolC && b.s < L + tolC && (a.s > tolC || b.s > tolC)) {
                c.piece(a.p, b.p, true);
            }
        }
        if (notes[n - 1].s > tolC && notes[n - 1].s < L - tolC)
            c.piece(notes[n - 1].p, B, true);
        return;
    }
    // With no parallel edge there is no visibility to follow, so the line is drawn whole.
    if (!parallele || v.tbit[e]) {
        c.piece(A, B, true);
        return;
    }
    if (v.nb_ps[e] > 0 && v.liste(e)) {
        // Listed points alternate visible and hidden stretches, starting visible: positions 0, 3,
        // 5, 8 draw 0-3 and 5-8 and store 3-5 for the hatching.
        for (int k = 0; k + 1 < v.nb_ps[e]; k++) {
            double q0[3], q1[3];
            point_proportion(v, e, k, inverse, A, B, V, q0);
            point_proportion(v, e, k + 1, inverse, A, B, V, q1);
            c.piece(q0, q1, k % 2 == 0);
        }
        return;
    }
    c.piece(A, B, false);
}

int coupe_bloc(int ind_bdd, int nch, int fen, double* origine, double* normale, int nplan);

} // namespace

// Storage running out gives 0, the same result as a plane that misses the block. Pieces already
// drawn by then stay on the screen.
int lwk_coupe_bloc(int ind_bdd, int nch, int fen, double* origine, double* normale, int nplan)
{
    // Without working storage the block is left uncut.
    try {
        return coupe_bloc(ind_bdd, nch, fen, origine, normale, nplan);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

namespace {

// Crosses the block edges, then those of its openings, joins crossings that share a face into
// pieces, and hatches them together. nch = -1 reads the block itself, another value reads it
// through that group. Returns 1 when its points cannot be read.
int coupe_bloc(int ind_bdd, int nch, int fen, double* origine, double* normale, int nplan)
{
    int err = 0;
    const int plan = nch == -1 ? l_plan(ind_bdd) : l_plan_grp(nch, ind_bdd);
    const bool proj = validite_projection(nplan, plan, &err) != 0;
    init_indice();
    const std::vector<int> ouvertures = ouvertures_bloc(ind_bdd, fen);

    Coupe c{nplan, ind_bdd, {}, {}, {}};
    int nbp = 0;
    double* lus = nullptr;
    const int lu = nch == -1 ? lit_adr_liste_points_matiere_bloc(&nbp, &lus, ind_bdd)
                             : lit_adr_liste_points_matiere_bloc_grp(&nbp, &lus, nch, ind_bdd);
    if (!lu || !lus || nbp < 8)
        return 1;
    // The projection changes this copy; both the crossings and the visibility table are computed
    // from it.
    std::vector<double> pts(lus, lus + 3 * nbp);
    if (proj)
        proj_3d(nbp, pts.data());

    for (int e = 0; e < 12; e++) {
        PointInters pi{};
        const int r = lwk_inters_plan_segment(origine, normale, &pts[size_t(3 * saret[e][0])],
                                              &pts[size_t(3 * saret[e][1])], pi.coords);
        if (r != 0 && r != 1 && r != 2)
            continue;
        pi.fac1 = faret[e][0], pi.fac2 = faret[e][1];
        c.bloc.push_back(pi);
    }
    if (c.bloc.empty())
        return 0;
    for (size_t j = 0; j < ouvertures.size(); j++)
        coupe_ouverture(c, ouvertures[j], int(j), origine, normale);

    Visibles v;
    // Must be set before the tables are built, since the destructor takes the size of the position
    // lists from it.
    v.nbp = nbp;
    int nba = 0;
    int16_t* extra = nullptr;
    unsigned char* bits = nullptr;
    const int la = nch == -1 ? lit_adrs_aretes_bits_matiere_bloc(&nba, &extra, &bits, ind_bdd)
                             : lit_adrs_aretes_bits_matiere_bloc_grp(&nba, &extra, &bits, nch, ind_bdd);
    if (la && bits && nba >= 12) {
        std::memcpy(v.tbit, bits, 12);
        dresse_table_aretes_visible(pts.data(), nba, nbp, extra, bits, v.nb_ps, &v.ps, &v.scal_ps);
    }

    // A plane across four parallel edges gives four crossings and six pairs: four share a face and
    // become cut lines, the two diagonals share none and are skipped.
    for (size_t i = 0; i < c.bloc.size(); i++)
        for (size_t j = i + 1; j < c.bloc.size(); j++) {
            const PointInters &a = c.bloc[i], &b = c.bloc[j];
            const bool f1 = a.fac1 == b.fac1 || a.fac1 == b.fac2;
            if (!f1 && a.fac2 != b.fac1 && a.fac2 != b.fac2)
                continue;
            pieces_segment(c, v, pts.data(), f1 ? a.fac1 : a.fac2, a.coords, b.coords);
        }
    for (size_t i = 0; i < c.ouv.size(); i++)
        for (size_t j = i + 1; j < c.ouv.size(); j++) {
            const PointInters &a = c.ouv[i], &b = c.ouv[j];
            // The common face must be a lateral one. Two crossings sharing just a block face span
            // the mouth of the opening, where there is no material to outline.
            const bool commun = (a.fac1 > 5 && (a.fac1 == b.fac1 || a.fac1 == b.fac2)) ||
                                (a.fac2 > 5 && (a.fac2 == b.fac1 || a.fac2 == b.fac2));
            if (commun)
                c.piece(a.coords, b.coords, true);
        }
    if (!c.pieces.empty())
        lwk_cree_hachure_bloc(nplan, ind_bdd, nch, int(c.pieces.size() / 6), c.pieces.data());
    return 0;
}

} // namespace
