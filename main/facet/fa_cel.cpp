// Faces of cut cells: each walk turns left at every crossing of iso pieces and follows the
// zone's boundary between line ends.
#include "fa_cel.h"

#include "ba_cal.h"
#include "tk.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Builds the faces of a cell graph as loops of signed, one-based edge numbers and collects them in
// groups. Walks start from iso-v segments, then from iso-u segments still free, and last from free
// boundary edges, an order that matters because the passes share the libres marks. A walk
// alternates between iso pieces and stretches of boundary until it returns to its starting point.
// Walks that cannot close end with an empty loop, which the collecting step discards.
constexpr int GROUPE = 100;

// Compares x and y only; z plays no part in closing a face.
bool proche(P3 a, P3 b) { return std::fabs(a.x - b.x) < tolmC && std::fabs(a.y - b.y) < tolmC; }

int place(const LI& piece, int p)
{
    for (int k = 0; k < piece.n; k++)
        if (piece.l[k] == p)
            return k;
    return -1;
}

// Must list the arguments in the order of the FA_GRAPHE parameters.
#define FA_ARGS isov, isou, seq, marques, labels, libres, aretes, pts, prem_v, prem_u, prem_b

// Drops loops of two edges or fewer, which enclose nothing. A group is handed over once it exceeds
// GROUPE, so at 101 loops, and a fresh one is started. The caller still frees its own boucle.
int garde(LI* boucle, LLI* groupe, LLLI* groupes)
{
    if (boucle->n <= 2)
        return 0;
    if (int r = TlliappendC(boucle, groupe))
        return r;
    if (groupe->n > GROUPE) {
        const int r = TllliappendC(groupe, groupes);
        TllifreeC(groupe);
        *groupe = Tlli0;
        return r;
    }
    return 0;
}

}  // namespace

int suiv_cl(LLI seq, LLI marques, LLI labels, LI libres, LI prem_b, PG3 pts, int, int courant, int ra, int rb,
            int* poly, int* place_, int* final, int* suivant, P3* pt, LI* boucle)
{
    // Boundary labels are one-based and may be negative: -3 stands for polygon 2. A label that
    // leads to no valid edge is reported as an open graph.
    const int b = std::abs(labels.l[ra].l[courant]) - 1;
    int k = std::abs(labels.l[rb].l[courant]) - 1;
    *poly = b;
    *place_ = k;
    if (b < 0 || b >= seq.n || k < 0 || k >= seq.l[b].n - 1)
        return FA_GRAPHE_OUVERT;
    const LI& s = seq.l[b];
    P3 dernier = *pt;
    // Limiting the walk to s.n steps ends it even when the polygon carries no mark.
    for (int pas = 0; pas < s.n; pas++) {
        const int suiv = s.l[k + 1];
        const int E = prem_b.l[b] + k;
        libres.l[E - 1] = 0;
        // An edge ending within tolmC of the last kept point is left out of the loop, yet it is
        // still walked and marked used. dernier moves only when an edge is kept, so a run of tiny
        // steps is eventually recorded.
        if (!proche(pts.p[suiv], dernier)) {
            if (int r = Tliappend(E, boucle))
                return r;
            dernier = pts.p[suiv];
        }
        *suivant = suiv;
        *pt = pts.p[suiv];
        k++;
        // The last entry of s starts no edge, so the place wraps before reaching it: with s.n = 5,
        // k runs 0, 1, 2, 3, then 0.
        if (k + 1 == s.n)
            k = 0;
        if (marques.l[b].l[k] == 1)
            break;
    }
    *final = k;
    return 0;
}

// Follows one face from courant until it returns to start. Modes 1 and 2 mean arriving forward or
// backward along an iso-v piece, 3 and 4 the same along an iso-u piece, and 5 arriving from the
// boundary. Left turns give the cycle 1, 3, 2, 4. The caller must already have put the first edge
// or boundary stretch into boucle.
int creer_carreau_lim(FA_GRAPHE, int mode, int start, P3 ps, int courant, P3, P3 pc, LI* boucle)
{
    (void)aretes;
    const LI &r0 = labels.l[0], &r1 = labels.l[1], &r2 = labels.l[2], &r3 = labels.l[3];
    for (;;) {
        // A loop with more edges than there are points is going round without closing, so it is
        // abandoned as an empty loop, not as an error.
        if (boucle->n > pts.n) {
            Tlifree(boucle);
            *boucle = Tli0;
            return 0;
        }
        if (courant == start || proche(pc, ps))
            return 0;
        const int C = courant;
        int arete = 0, suivant = -1, nmode = 0;
        auto le_long = [&](const LI& piece, int first, int sens, int m) {
            const int k = place(piece, C);
            if (k < 0 || k + sens < 0 || k + sens >= piece.n)
                return false;
            suivant = piece.l[k + sens];
            // Edges are numbered by their lower end. With first = 10 and k = 2, going forward uses
            // edge 12 and going back gives -11.
            arete = sens > 0 ? first + k : -(first + k - 1);
            nmode = m;
            return true;
        };
        bool ok = false, bord = false;
        int ra = 0, rb = 1;
        switch (mode) {
        case 1:
        case 2:
            // Rows 2 and 3 give the iso-u line and piece at this point. A negative line means none
            // crosses here, and the same two rows then locate the point on the boundary.
            if (r2.l[C] >= 0)
                ok = le_long(isou.l[r2.l[C]].l[r3.l[C]], prem_u.l[r2.l[C]].l[r3.l[C]], mode == 1 ? 1 : -1,
                             mode == 1 ? 3 : 4);
            else
                bord = true, ra = 2, rb = 3;
            break;
        case 3:
        case 4:
            if (r0.l[C] >= 0)
                ok = le_long(isov.l[r0.l[C]].l[r1.l[C]], prem_v.l[r0.l[C]].l[r1.l[C]], mode == 3 ? -1 : 1,
                             mode == 3 ? 2 : 1);
            else
                bord = true, ra = 0, rb = 1;
            break;
        default: {
            const bool v = r0.l[C] >= 0;
            const bool u = !v && r2.l[C] >= 0;
            if (!v && !u)
                break;
            const LI& piece = v ? isov.l[r0.l[C]].l[r1.l[C]] : isou.l[r2.l[C]].l[r3.l[C]];
            const int first = v ? prem_v.l[r0.l[C]].l[r1.l[C]] : prem_u.l[r2.l[C]].l[r3.l[C]];
            const int k = place(piece, C);
            // After a boundary stretch the walk enters an iso piece from its end: at place 0 it
            // can only go forward, otherwise it goes back.
            if (k == 0)
                ok = le_long(piece, first, 1, v ? 1 : 3);
            else
                ok = le_long(piece, first, -1, v ? 2 : 4);
        }
        }
        if (bord) {
            int poly, pl, fin;
            P3 p = pc;
            if (int r = suiv_cl(seq, marques, labels, libres, prem_b, pts, start, C, ra, rb, &poly, &pl, &fin,
                                &suivant, &p, boucle))
                return r;
            courant = suivant;
            pc = p;
            // The boundary walk gives no iso direction, so the next step must find a line at the
            // point reached.
            mode = 5;
            continue;
        }
        if (!ok) {
            // A graph that does not close here: the face is dropped.
            Tlifree(boucle);
            *boucle = Tli0;
            return 0;
        }
        // Used in either direction, the segment is no longer free to start a face in the later
        // passes.
        libres.l[std::abs(arete) - 1] = 0;
        if (int r = Tliappend(arete, boucle))
            return r;
        courant = suivant;
        pc = pts.p[suivant];
        mode = nmode;
    }
}

int creer_carreaux_lim(FA_GRAPHE, LLLI* groupes)
{
    *groupes = Tllli0;
    LLI groupe = Tlli0;
    // The extra slot in deja allows direct indexing by one-based edge numbers. Only positive
    // entries are marked, so a segment run backward can still start the face on its other side.
    int r = 0;
    // Faces above the iso-v segments, then beside the iso-u segments still free. A segment a
    // face has already run along its own way (a face that meets the same iso line twice, as about
    // a hole's bump) starts no face again: that one would come twice.
    std::vector<char> deja(libres.n + 1, 0);
    auto suivi = [&](const LI& b) {
        for (int i = 0; i < b.n; i++)
            if (b.l[i] > 0 && b.l[i] <= libres.n)
                deja[b.l[i]] = 1;
    };
    for (int fam = 0; fam < 2 && !r; fam++) {
        const LLLI& lignes = fam == 0 ? isov : isou;
        const LLI& prem = fam == 0 ? prem_v : prem_u;
        for (int l = 0; l < lignes.n && !r; l++)
            for (int p = 0; p < lignes.l[l].n && !r; p++) {
                const LI& piece = lignes.l[l].l[p];
                for (int k = 0; k + 1 < piece.n && !r; k++) {
                    const int E = prem.l[l].l[p] + k;
                    // Iso-v segments ignore libres here, since a neighbouring face may have used
                    // them backward; iso-u segments must still be free.
                    if ((fam == 1 && !libres.l[E - 1]) || deja[E])
                        continue;
                    libres.l[E - 1] = 0;
                    LI boucle = Tli0;
                    r = Tliappend(E, &boucle);
                    if (!r)
                        r = creer_carreau_lim(FA_ARGS, fam == 0 ? 1 : 3, piece.l[k], pts.p[piece.l[k]],
                                              piece.l[k + 1], P3{}, pts.p[piece.l[k + 1]], &boucle);
                    if (!r)
                        suivi(boucle);
                    if (!r)
                        r = garde(&boucle, &groupe, groupes);
                    Tlifree(&boucle);
                }
            }
    }
    // Faces along the boundary, entered from a line end.
    auto place_bord = [&](int a, int* ra, int* rb) {
        // Picks the label rows that hold the boundary position: those not taken by the iso line
        // ending at a. A point on no line cannot start a face.
        if (labels.l[0].l[a] < 0 && labels.l[2].l[a] >= 0)
            *ra = 0, *rb = 1;
        else if (labels.l[0].l[a] >= 0)
            *ra = 2, *rb = 3;
        else
            return false;
        return true;
    };
    for (int b = 0; b < seq.n && !r; b++)
        for (int k = 0; k + 1 < seq.l[b].n && !r; k++) {
            const int E = prem_b.l[b] + k;
            if (!libres.l[E - 1])
                continue;
            libres.l[E - 1] = 0;
            const int a = aretes.e[E - 1].iv1, bb = aretes.e[E - 1].iv2;
            int ra, rb;
            if (!place_bord(a, &ra, &rb))
                continue;
            bool long_ = std::fabs(pts.p[bb].x - pts.p[a].x) > tolmC || std::fabs(pts.p[bb].y - pts.p[a].y) > tolmC;
            // When the first edge is shorter than tolmC, the next boundary point on an iso line
            // decides: if that one also coincides with a, there is no face to build. The modulo
            // s.n - 1 skips the closing entry.
            if (!long_) {
                const LI& s = seq.l[b];
                for (int pas = 1, q = k; pas <= s.n; pas++) {
                    q = (q + 1) % (s.n - 1);
                    const int p = s.l[q];
                    if (labels.l[0].l[p] >= 0 || labels.l[2].l[p] >= 0) {
                        long_ = std::fabs(pts.p[p].x - pts.p[a].x) > tolmC || std::fabs(pts.p[p].y - pts.p[a].y) > tolmC;
                        break;
                    }
                }
            }
            if (!long_)
                continue;
            LI boucle = Tli0;
            int poly, pl, fin, suivant = a;
            P3 p = pts.p[a];
            // The boundary stretch comes first, and the walk then continues in mode 5 from the
            // point it reached.
            r = suiv_cl(seq, marques, labels, libres, prem_b, pts, a, a, ra, rb, &poly, &pl, &fin, &suivant, &p,
                        &boucle);
            if (!r)
                r = creer_carreau_lim(FA_ARGS, 5, a, pts.p[a], suivant, P3{}, p, &boucle);
            if (!r)
                r = garde(&boucle, &groupe, groupes);
            Tlifree(&boucle);
        }
    // The last group is usually only partly filled, so it has to be handed over here.
    if (!r && groupe.n)
        r = TllliappendC(&groupe, groupes);
    TllifreeC(&groupe);
    return r;
}
