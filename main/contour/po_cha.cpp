// Work chains in the work table, the contour table, loading contours of the sequence into
// chains, position tests on chains and the classification of outer contours and islands.
#include "po_in.h"

#include "bd_max.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

// Keeps contours as closed chains of elements in t_trav and lists them in t_poche, where an entry
// holds the index of a chain's last element, positive for an outer contour and negative for an
// island. Loading copies contours from the sequence into slots of the free list headed by libre_p
// and enters them in the table. The classification functions then reorder or drop entries
// according to position_contour_p, which rests on the angle each element subtends at a point.
// Entries run from 1 to p_poche - 1, and the last element's link is the negated index of the
// first, so a negative link ends a walk.
int idebut_p = 0;
// Entry number in t_poche, or 0 for none; ins_poche_p and sup_poche_p shift it so that it stays on
// the same contour.
int m_ilot = 0;

namespace {

constexpr double pi = 3.141592653589793;
constexpr double deux_pi = 6.283185307179586;

int dernier(int pos) { return std::abs(t_poche[pos][0]); }
int premier(int pos) { return std::abs(t_trav[dernier(pos)].lien); }

// The outer entry holding chain f, or 0.
int contour_porteur_p(int f)
{
    // Anything but -1 counts, so a chain lying exactly on an outer contour is held by it too.
    for (int k = 1; k < p_poche; k++)
        if (t_poche[k][0] > 0 && position_contour_p(f, premier(k)) != -1)
            return k;
    return 0;
}

// An entry other than i whose contour holds entry i's strictly inside.
bool contenu_ailleurs_p(int i)
{
    for (int k = 1; k < p_poche; k++)
        if (k != i && position_contour_p(premier(i), premier(k)) == 1)
            return true;
    return false;
}

}  // namespace

// --- chains ---------------------------------------------------------------------------------

void ajout_trav_p(int* prev, elt_trav e, int* err)
{
    *err = 0;
    e.lien = -1;
    if (libre_p == -1) {
        *err = 1;
        return;
    }
    // The slot's link is the next free slot, so it has to be read before the record is
    // overwritten. A full table returns earlier with nothing changed.
    const int n = libre_p;
    const int suivant = t_trav[n].lien;
    if (*prev > 0)
        t_trav[*prev].lien = n;
    else
        idebut_p = n;
    t_trav[n] = e;
    *prev = n;
    libre_p = suivant;
}

// Takes e out of its sibling ring. The ring's closing link is negative, and an element alone
// points to itself, negated; e's own field is left as it was.
int sup_elt_frere(int e)
{
    int p = e;
    // Walks over the work table are bounded by its size: a broken link cannot hold them.
    for (int pas = 0; pas <= MAXPOC; pas++) {
        const int suivant = std::abs(t_trav[p].frere);
        if (suivant == e || suivant == 0)
            break;
        p = suivant;
    }
    if (p == e || std::abs(t_trav[p].frere) != e)
        return 0;
    // The two signs combine so that one closing mark remains. With 5 -> 6 and 6 -> -5, removing 6
    // gives 5 -> -5, and removing 5 gives 6 -> -6.
    t_trav[p].frere = t_trav[p].frere < 0 ? -t_trav[e].frere : t_trav[e].frere;
    return 0;
}

void libere_chaine_p(int first, int last)
{
    int i = first;
    for (int pas = 0; pas <= MAXPOC; pas++) {
        // Siblings may sit in other chains, so each element leaves its ring before its slot can be
        // reused.
        sup_elt_frere(i);
        if (i == last || t_trav[i].lien < 1)
            break;
        i = t_trav[i].lien;
    }
    // The links inside the chain already join its slots, so the whole run goes to the head of the
    // free list by setting two values.
    t_trav[last].lien = libre_p;
    libre_p = first;
}

namespace {

// Cuts both elements at pt: x keeps the part ending there and a new element right after it takes
// the part starting there.
void coupe_elts_regle(int a, int b, double* pt, int* err, void (*coupe)(int*, double*, double*, int))
{
    *err = 0;
    for (int x : {a, b}) {
        elt_trav suite = t_trav[x];
        const int lien = t_trav[x].lien;
        coupe(&t_trav[x].type, t_trav[x].g, pt, 1);
        coupe(&suite.type, suite.g, pt, 2);
        int prev = x;
        const int ancien_frere = t_trav[x].frere;
        // ajout_trav_p takes the head of the free list, so this is the index the second part will
        // get.
        const int nouveau = libre_p;
        ajout_trav_p(&prev, suite, err);
        if (*err != 0)
            return;
        // ajout_trav_p left -1 here. Restoring the raw link keeps the chain closed, its negative
        // sign included when x was the last element.
        t_trav[nouveau].lien = lien;
        // The new element enters the sibling ring right after x and inherits x's former link,
        // closing sign included.
        t_trav[nouveau].frere = ancien_frere;
        t_trav[x].frere = nouveau;
    }
}

}  // namespace

void coupe_elts_p(int a, int b, double* pt, int* err) { coupe_elts_regle(a, b, pt, err, limelt_p); }

void coupe_elts99_p(int a, int b, double* pt, int* err) { coupe_elts_regle(a, b, pt, err, limelt99_p); }

// Swapping the links joins two rings into one, or splits one ring in two when a and b share it.
// With 1 -> 2 -> 1 and 3 -> 4 -> 3, swapping 1 and 3 gives 1 -> 4 -> 3 -> 2 -> 1. Closing signs
// travel with the links.
void inverse_liens(int a, int b)
{
    const int l = t_trav[a].lien;
    t_trav[a].lien = t_trav[b].lien;
    t_trav[b].lien = l;
}

// --- contour table --------------------------------------------------------------------------

void ins_poche_p(int pos, int last, int* err)
{
    if (p_poche > 50) {
        *err = 1;
        return;
    }
    if (m_ilot != 0 && pos < m_ilot)
        m_ilot++;
    *err = 0;
    // Runs downwards so that no entry is overwritten before it has moved. With p_poche = 4 and pos
    // = 1, entries 3 and 2 go to 4 and 3, and the new one becomes 2.
    for (int k = p_poche - 1; k > pos; k--) {
        t_poche[k + 1][0] = t_poche[k][0];
        t_poche[k + 1][1] = t_poche[k][1];
    }
    t_poche[pos + 1][0] = last;
    t_poche[pos + 1][1] = 0;
    p_poche++;
}

// Drops the entry only; the chain's elements stay allocated. sup_co frees them as well.
void sup_poche_p(int pos)
{
    if (m_ilot != 0) {
        if (pos == m_ilot)
            m_ilot = 0;
        else if (pos < m_ilot)
            m_ilot--;
    }
    for (int k = pos; k < p_poche - 1; k++) {
        t_poche[k][0] = t_poche[k + 1][0];
        t_poche[k][1] = t_poche[k + 1][1];
    }
    p_poche--;
}

int sup_co(int pos)
{
    // Both ends are read first, because sup_poche_p moves another entry into pos.
    const int l = dernier(pos), f = std::abs(t_trav[l].lien);
    sup_poche_p(pos);
    libere_chaine_p(f, l);
    return 0;
}

// Makes e the last element of the chain, so the chain now starts at the element after e, and keeps
// the entry's outer or island sign.
void memo_inter(int pos, int e, int v)
{
    const int l = dernier(pos);
    // The old closing sign is cleared before the new one is set, which also works when e is
    // already the last element.
    t_trav[l].lien = std::abs(t_trav[l].lien);
    t_trav[e].lien = -std::abs(t_trav[e].lien);
    t_poche[pos][0] = t_poche[pos][0] < 0 ? -e : e;
    t_poche[pos][1] = v;
}

// Clears the second field of entries that refer to an element between first and last.
void maj_int_so(int first, int last)
{
    int i = first;
    for (int pas = 0; pas <= MAXPOC; pas++) {
        for (int k = 1; k < p_poche; k++)
            if (t_poche[k][1] == i)
                t_poche[k][1] = 0;
        if (i == last || t_trav[i].lien < 1)
            break;
        i = t_trav[i].lien;
    }
}

// --- positions ------------------------------------------------------------------------------

double angle_vu_p(const elt_trav& e, double* pt, bool* sur)
{
    *sur = app_elt_p(e.type, const_cast<double*>(e.g), pt) != 0;
    if (*sur)
        return 0.0;
    double a[2], b[2];
    extremites_p(e, a, b);
    // Signed angle from the start to the end of the element as seen from pt, brought back to the
    // range -pi to pi below.
    double d = angle_p(b[0] - pt[0], b[1] - pt[1]) - angle_p(a[0] - pt[0], a[1] - pt[1]);
    if (d > pi)
        d -= deux_pi;
    else if (d < -pi)
        d += deux_pi;
    if (e.type == 3) {
        if (std::fabs(std::fabs(d) - pi) < toler_po) {
            // On the chord the two ends lie in opposite directions and the sign of d is
            // unreliable, so the arc's own signed sweep is used.
            d = e.g[4] - e.g[3];
        } else {
            // Between the chord and the arc the arc's sweep beyond the chord counts.
            const double s = e.g[3] < e.g[4] ? 1.0 : -1.0;
            const double dx = pt[0] - e.g[0], dy = pt[1] - e.g[1];
            const bool dedans = dx * dx + dy * dy < e.g[2] * e.g[2];
            // Positive when pt is to the right of the chord, the side on which a counterclockwise
            // arc bulges. For the unit arc from (1, 0) to (0, 1) seen from (0.7, 0.7), d is about
            // -136 degrees, and the added turn makes it about 224.
            const double cote = (b[1] - a[1]) * (pt[0] - a[0]) - (b[0] - a[0]) * (pt[1] - a[1]);
            if (dedans && cote * s > 0)
                d += 2 * s * pi;
        }
    }
    return d;
}

// Returns 1 inside, -1 outside and 0 on the contour. The angles add up to a full turn either way
// around an inner point and to 0 around an outer one, hence the threshold of pi.
int position_point_p(int first, double* pt)
{
    double total = 0.0;
    int i = first;
    for (int pas = 0; i >= 1 && pas <= MAXPOC; pas++) {
        elt_trav e;
        lect_elt(&i, &e);
        if (e.type != 2 && e.type != 3)
            break;
        bool sur = false;
        total += angle_vu_p(e, pt, &sur);
        if (sur)
            return 0;
        i = e.lien;
    }
    return std::fabs(total) < pi ? -1 : 1;
}

// Places chain a relative to chain b by the first element midpoint of a that is not on b, so it
// presumes that the two do not cross. 0 means that every midpoint tested lies on b.
int position_contour_p(int a, int b)
{
    int i = a;
    for (int pas = 0; i >= 0 && pas <= MAXPOC; pas++) {
        elt_trav e;
        lect_elt(&i, &e);
        double m[2];
        milieu_elt(e.type, e.g, m);
        const int r = position_point_p(b, m);
        if (r != 0)
            return r;
        if (e.lien < 1)
            break;
        i = e.lien;
    }
    return 0;
}

namespace {

int signe_boucle(double s, double l, int side)
{
    // Area over length makes the flatness test a mean width; a loop with almost no length counts
    // as flat instead of dividing by zero.
    const double q = l < toler_po ? 0.0 : s / l;
    if (std::fabs(q) < toler_po)
        return 0;
    return (q > 0 ? -1 : 1) * side;
}

// The area term and length of the straight segment a -> b.
double corde(const double* a, const double* b, double* l)
{
    *l += std::hypot(b[0] - a[0], b[1] - a[1]);
    // Area between the segment and the x axis, negative around a counterclockwise loop: the unit
    // square gives -1 over length 4, so signe_boucle returns side.
    return (b[0] - a[0]) * (a[1] + b[1]) / 2;
}

}  // namespace

int sens_boucle_p(int first, int side)
{
    double s = 0.0, l = 0.0;
    int i = first;
    for (int pas = 0; i >= 1 && pas <= MAXPOC; pas++) {
        elt_trav e;
        lect_elt(&i, &e);
        s += surf_elt_p(e, &l);
        i = e.lien;
    }
    return signe_boucle(s, l, side);
}

// Record by record along the raw links, points passed over; a gap between two elements and
// the way back from the last end to the first start count as straight segments.
int sens_boucle99_p(int first, int side)
{
    double s = 0.0, l = 0.0, debut[2] = {0, 0}, prec[2] = {0, 0};
    bool un = false;
    int i = first;
    for (int pas = 0; i >= 1 && pas <= MAXPOC; pas++) {
        const elt_trav& e = t_trav[i];
        if (e.type == 2 || e.type == 3) {
            double a[2], b[2];
            extremites_p(e, a, b);
            if (un)
                s += corde(prec, a, &l);
            else
                debut[0] = a[0], debut[1] = a[1], un = true;
            s += surf_elt_p(e, &l);
            prec[0] = b[0], prec[1] = b[1];
        }
        if (e.lien < 0)
            break;
        i = e.lien;
    }
    // Without any element both sums stay 0 and the result is 0; a loop that already closes adds a
    // chord of length 0.
    if (un)
        s += corde(prec, debut, &l);
    return signe_boucle(s, l, side);
}

// --- loading from the sequence --------------------------------------------------------------

namespace {

// Loads one contour of the sequence into a closed chain; its last element, or 0 after an error.
int charge_un_contour(const elt_trav& h, int* err)
{
    elt_trav d;
    if (h.src < 1 || lect_seque(h.src, &d) != 0) {
        *err = 1;
        return 0;
    }
    // h.src names the contour's last element, whose link leads to the first.
    int i = std::abs(d.lien), prev = -1, anneau = 0;
    for (int pas = 0; pas <= MAXPOC; pas++) {
        elt_trav e;
        if (lect_seque(i, &e) != 0) {
            *err = 1;
            return 0;
        }
        const int lien = e.lien;
        e.niveau = 2;
        if (e.frere > 0) {
            if (anneau == 0)
                anneau = libre_p;
            // Presumes that the next free slot is the following index. Three siblings loaded into
            // slots 5, 6 and 7 get 6, 7 and -5; an element without siblings in slot 5 gets -5.
            e.frere = libre_p + 1;
        } else if (anneau != 0) {
            e.frere = -anneau;
            anneau = 0;
        } else {
            e.frere = -libre_p;
        }
        e.src2 = 0;
        ajout_trav_p(&prev, e, err);
        if (*err != 0)
            return 0;
        if (lien < 0)
            break;
        i = lien;
    }
    // idebut_p was set by the first ajout_trav_p call, made with prev at -1, so this closes the
    // ring on its first element.
    t_trav[prev].lien = -idebut_p;
    return prev;
}

}  // namespace

// Follows the headers from one link to the next. As each outer contour goes in front, outer
// contours end up in reverse order while islands keep theirs.
void charge_contour_poche(int header, int* err)
{
    *err = 0;
    for (int pas = 0; header >= 1 && pas <= MAXPOC; pas++) {
        elt_trav h;
        if (lect_seque(header, &h) != 0) {
            *err = 1;
            return;
        }
        const int suivant = h.lien;
        const int last = charge_un_contour(h, err);
        // Islands at the end of the table, negative; outer contours in front.
        if (last != 0)
            ins_poche_p(h.type == 12 ? p_poche - 1 : 0, h.type == 12 ? -last : last, err);
        header = suivant;
    }
}

void charge_cont(int* header, int* err, int sign)
{
    *err = 0;
    for (int pas = 0; *header >= 1 && pas <= MAXPOC; pas++) {
        elt_trav h;
        if (lect_seque(*header, &h) != 0) {
            *err = 1;
            return;
        }
        // Stops with *header still on this record, so the caller can resume from it.
        if (h.type == 11)
            return;
        const int suivant = h.lien;
        const int last = charge_un_contour(h, err);
        if (last != 0)
            ins_poche_p(p_poche - 1, last * sign, err);
        *header = suivant;
    }
}

// --- classification -------------------------------------------------------------------------

void classement_p(void)
{
    for (int i = 1; i <= p_poche - 3; i++) {
        if (t_poche[i][0] <= 0)
            continue;
        for (int j = i + 1; j < p_poche; j++) {
            if (t_poche[j][0] >= 0 || position_contour_p(premier(j), premier(i)) == -1)
                continue;
            // ins_poche_p resets the second field, so it is saved here and put back after the
            // move.
            const int last = t_poche[j][0], pending = t_poche[j][1];
            int err = 0;
            // Removing first leaves room for the insertion. Entries between i and j shift up by
            // one, so slot j receives one already tested and the scan can go on.
            sup_poche_p(j);
            ins_poche_p(i, last, &err);
            t_poche[i + 1][1] = pending;
        }
    }
}

// classe selects outer contours (0), islands (2) or both (1). Chain c itself is spared, as the
// tests need it.
void sup_contours_dans_p(int classe, int c)
{
    for (int k = 1; k < p_poche;) {
        const int v = t_poche[k][0];
        const bool dans_classe = classe == 1 || (classe == 0 && v > 0) || (classe == 2 && v < 0);
        if (dans_classe && premier(k) != c && position_contour_p(premier(k), c) != -1) {
            sup_co(k);
            // k stays, because the next entry has moved into this place.
            continue;
        }
        k++;
    }
}

void sup_ilots_ext(void)
{
    if (p_poche < 2)
        return;
    for (int i = 1; i < p_poche;) {
        if (t_poche[i][0] < 0) {
            const int f = premier(i);
            if (contour_porteur_p(f) == 0) {
                // Only the entry goes: the elements of f are still needed to find the outer
                // contours inside it.
                sup_poche_p(i);
                sup_contours_dans_p(0, f);
                // Dropping outer contours can leave an island seen earlier without a holder, so
                // the scan starts over.
                i = 1;
                continue;
            }
        }
        i++;
    }
}

void sup_dans_ilots_p(void)
{
    for (int i = 1; i < p_poche; i++) {
        if (t_poche[i][0] >= 0)
            continue;
        const int f = premier(i);
        // Of two coinciding islands the one met first survives, since the other counts as lying in
        // it.
        sup_contours_dans_p(2, f);
        // The island may have moved down when entries before it went.
        for (int k = 1; k < p_poche; k++)
            if (t_poche[k][0] < 0 && premier(k) == f) {
                i = k;
                break;
            }
    }
}

// Reduces the table to the first contour strictly inside another one, or empties it (p_poche = 1)
// when there is none.
void poche_interieure(void)
{
    if (p_poche < 2)
        return;
    for (int i = 1; i < p_poche; i++)
        if (contenu_ailleurs_p(i)) {
            t_poche[1][0] = t_poche[i][0];
            p_poche = 2;
            return;
        }
    p_poche = 1;
}
