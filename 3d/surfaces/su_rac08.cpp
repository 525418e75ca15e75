// Pieces of multi-surface results and their chaining: pieces whose ends meet are joined into one
// chain per result; the box test that skips pairs of surfaces that cannot meet.
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "su_rac_f.h"

namespace {

// Joins pieces of curves end to end into chains, working on records that hold point lists, a box
// and the tangents at both ends. Each piece not yet used seeds a chain as a copy; the remaining
// pieces are then tested against both ends of the chain and merged in until none fits. The test
// returns a mode from 1 to 4 that tells the merge which ends meet, so both must keep the same
// numbering. Every list takes 24 bytes a point and is released by size, so a record's nbp must
// match its allocation. The box test at the end stands apart from the chaining.
double* liste(int n) { return static_cast<double*>(mallocC((unsigned)(n * 24))); }
void rend(double* p, int n)
{
    if (p) freeC(p, (unsigned)(n * 24));
}

// The lists of a record: tabptc, and with full the three others.
std::vector<double**> listes(int full, type_resultat* r)
{
    if (!full) return {&r->tabptc};
    // The order matters: index 1 is the tangent list, which the continuity test skips and the
    // merge negates on reversal. Addresses of the fields are returned so that callers can replace
    // the lists.
    return {&r->tabptc, &r->tgttot, &r->tabpt1, &r->tabpt2};
}

const double* premier(const double* p) { return p; }
const double* dernier(const double* p, int n) { return p + 3 * (n - 1); }
double scal(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

int ajoute_une_struct_res(int full, int nbp, int* nb, type_resultat*** tab)
{
    type_resultat* r = static_cast<type_resultat*>(mallocC(sizeof(type_resultat)));
    if (!r) return -1;
    // Zeroed lists let abandonne run after a partial allocation, since rend skips null pointers.
    std::memset(r, 0, sizeof *r);
    r->nbp = nbp;
    // An inverted box, so that the first fmin and fmax against it take the other operand.
    for (int k = 0; k < 3; k++) r->min[k] = infiniC, r->max[k] = -infiniC;
    bool ok = true;
    for (double** l : listes(full, r)) ok = ok && (*l = liste(nbp)) != nullptr;
    auto abandonne = [&] {
        for (double** l : listes(full, r)) rend(*l, nbp);
        freeC(r, sizeof(type_resultat));
        return -1;
    };
    if (!ok) return abandonne();
    // The array grows by one pointer per call. *tab and *nb change only once this has succeeded,
    // so after a failure the caller still holds a matching pair.
    type_resultat** t = *nb == 0 ? static_cast<type_resultat**>(mallocC(sizeof(void*)))
                                 : static_cast<type_resultat**>(reallocC(*tab, (unsigned)(*nb * sizeof(void*)),
                                                                         (unsigned)((*nb + 1) * sizeof(void*))));
    if (!t) return abandonne();
    t[*nb] = r;
    *tab = t;
    (*nb)++;
    return 0;
}

int desalloue_struct_res(int full, int nb, type_resultat** tab)
{
    // The value of full must be the one used at allocation: with 0, only tabptc is released.
    if (nb <= 0 || !tab) return 0;
    for (int i = 0; i < nb; i++) {
        for (double** l : listes(full, tab[i])) rend(*l, tab[i]->nbp);
        freeC(tab[i], sizeof(type_resultat));
    }
    freeC(tab, (unsigned)(nb * sizeof(void*)));
    return 0;
}

int recopie_structure_res(int full, type_resultat* s, type_resultat* c)
{
    // The lists of c must already be allocated for exactly s->nbp points, because this count is
    // later used to release them.
    c->nbp = s->nbp;
    std::memcpy(c->min, s->min, sizeof c->min), std::memcpy(c->max, s->max, sizeof c->max);
    std::memcpy(c->tgtdeb, s->tgtdeb, sizeof c->tgtdeb), std::memcpy(c->tgtfin, s->tgtfin, sizeof c->tgtfin);
    const std::vector<double**> a = listes(full, s), b = listes(full, c);
    for (size_t k = 0; k < a.size(); k++) std::memcpy(*b[k], *a[k], (size_t)s->nbp * 24);
    return 0;
}

int test_continuite_struct_res(int full, type_resultat* p, type_resultat* c, int* mode, double tol)
{
    *mode = 0;
    const int na = p->nbp, nb = c->nbp;
    // The end points of piece and chain in the four configurations, in their order.
    auto bout = [&](const double* l, int n, bool fin) { return fin ? dernier(l, n) : premier(l); };
    // Piece end first, chain end second, false being the start. The index plus one is the mode:
    // {true, false}, index 2, gives mode 3, where the end of the piece meets the start of the
    // chain.
    const bool fins[4][2] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (int m = 0; m < 4; m++) {
        const bool fp = fins[m][0], fc = fins[m][1];
        bool touche = true;
        const std::vector<double**> lp = listes(full, p), lc = listes(full, c);
        // With full, all three point lists must meet at the same pair of ends. A gap equal to tol
        // does not count as meeting.
        for (size_t k = 0; k < lp.size() && touche; k++) {
            if (full && k == 1) continue;  // the tangents are not points
            touche = dist_2pts_3d(bout(*lp[k], na, fp), bout(*lc[k], nb, fc)) < tol;
        }
        if (!touche) continue;
        if (full) {
            *mode = m + 1;
            return 1;
        }
        // Start tangents (1,0,0) and (-1,0,0) give s = -1: once reversed, the piece runs smoothly
        // into the chain. A right angle, s = 0, passes in every configuration.
        const double s = scal(fp ? p->tgtfin : p->tgtdeb, fc ? c->tgtfin : c->tgtdeb);
        // Start to start and end to end need opposite tangents, the others the same way.
        const bool suit = fp == fc ? s <= tolmC : s >= -tolmC;
        // The first pair of ends that touches decides: if its tangents disagree, the later
        // configurations are not tried.
        if (!suit) return 0;
        *mode = m + 1;
        return 1;
    }
    return 0;
}

int traite_struct_resultat(int full, int mode, type_resultat* p, type_resultat* c)
{
    // The shared point is kept once, and it is the chain's: 4 and 6 points give 9. In mode 1 the
    // piece's points 3, 2, 1 fill places 0 to 2 and the chain follows from place 3.
    const int na = p->nbp, nb = c->nbp, n = na + nb - 1;
    const std::vector<double**> lp = listes(full, p), lc = listes(full, c);
    // All new lists are obtained before the chain is touched, so a lack of memory leaves it as it
    // was.
    std::vector<double*> nouvelles;
    for (size_t k = 0; k < lc.size(); k++) {
        double* q = liste(n);
        if (!q) {
            for (double* x : nouvelles) rend(x, n);
            return -1;
        }
        nouvelles.push_back(q);
    }
    for (size_t k = 0; k < lc.size(); k++) {
        const double *a = *lp[k], *b = *lc[k];
        double* q = nouvelles[k];
        const double signe = full && k == 1 ? -1.0 : 1.0;  // reversed tangents are negated
        auto pose = [&](int dst, const double* src, double s) {
            for (int j = 0; j < 3; j++) q[3 * dst + j] = s * src[j];
        };
        switch (mode) {
        case 1:  // the piece reversed in front
            for (int i = 0; i < na - 1; i++) pose(i, a + 3 * (na - 1 - i), signe);
            for (int i = 0; i < nb; i++) pose(na - 1 + i, b + 3 * i, 1);
            break;
        case 2:  // the piece behind
            for (int i = 0; i < nb; i++) pose(i, b + 3 * i, 1);
            for (int i = 1; i < na; i++) pose(nb - 1 + i, a + 3 * i, 1);
            break;
        case 3:  // the piece in front
            for (int i = 0; i < na - 1; i++) pose(i, a + 3 * i, 1);
            for (int i = 0; i < nb; i++) pose(na - 1 + i, b + 3 * i, 1);
            break;
        default:  // the piece reversed behind
            for (int i = 0; i < nb; i++) pose(i, b + 3 * i, 1);
            for (int i = 1; i < na; i++) pose(nb - 1 + i, a + 3 * (na - 1 - i), signe);
            break;
        }
        // The old list is released with its old count, so c->nbp may change only after this loop.
        rend(*lc[k], nb);
        *lc[k] = q;
    }
    c->nbp = n;
    // The box becomes the union of both. Only the tangent at the end that grew is replaced, with
    // its sign changed when the piece was reversed.
    for (int j = 0; j < 3; j++) {
        c->min[j] = std::fmin(c->min[j], p->min[j]), c->max[j] = std::fmax(c->max[j], p->max[j]);
        switch (mode) {
        case 1: c->tgtdeb[j] = -p->tgtfin[j]; break;
        case 2: c->tgtfin[j] = p->tgtfin[j]; break;
        case 3: c->tgtdeb[j] = p->tgtdeb[j]; break;
        default: c->tgtfin[j] = -p->tgtdeb[j]; break;
        }
    }
    return 0;
}

int suit_une_branche_simple(int full, int nb, type_resultat** tab, int* pris, type_resultat* c, double tol)
{
    // Each merge moves an end of the chain, so pieces passed over earlier may fit now and the scan
    // restarts from the first. Every new round has used up one more piece, which bounds the loop.
    for (bool encore = true; encore;) {
        encore = false;
        for (int i = 0; i < nb; i++) {
            int mode = 0;
            if (pris[i] || !test_continuite_struct_res(full, tab[i], c, &mode, tol)) continue;
            if (traite_struct_resultat(full, mode, tab[i], c) != 0) return -1;
            pris[i] = 1;
            encore = true;
            break;
        }
    }
    return 0;
}

// Returns 1 on success, when the pieces are released and replaced by the chains, and -1 when
// memory runs out, with *nb and *tab unchanged and still the caller's.
int traite_tableau_resultat(int full, int* nb, type_resultat*** tab, double tol)
{
    std::vector<int> pris(*nb, 0);
    int n = 0;
    type_resultat** chaines = nullptr;
    for (int i = 0; i < *nb; i++) {
        if (pris[i]) continue;
        if (ajoute_une_struct_res(full, (*tab)[i]->nbp, &n, &chaines) != 0) {
            desalloue_struct_res(full, n, chaines);
            return -1;
        }
        // Merging works on a copy, so the source pieces stay whole if a later step fails.
        recopie_structure_res(full, (*tab)[i], chaines[n - 1]);
        pris[i] = 1;
        if (suit_une_branche_simple(full, *nb, *tab, pris.data(), chaines[n - 1], tol) != 0) {
            desalloue_struct_res(full, n, chaines);
            return -1;
        }
    }
    // Needs the old count, so it comes before *nb is overwritten.
    desalloue_struct_res(full, *nb, *tab);
    *nb = n;
    *tab = chaines;
    return 1;
}

int surf_int_surf_boite(const double* a, const double* b, double tol)
{
    // A box is three minima followed by three maxima. With a ending at 1 and b starting at 1.05 on
    // one axis, the gap 0.05 passes for tol = 0.1 and separates them for tol = 0.01. The negated
    // comparisons also make a NaN bound return 0.
    for (int k = 0; k < 3; k++)
        if (!(a[k] - b[3 + k] < tol) || !(b[k] - a[3 + k] < tol)) return 0;
    // Boxes that are close on all three axes only mean that the surfaces may meet.
    return 1;
}
