// The Boolean operation on two groups of contours of the work area: every contour of the second
// walked along the result so far, cut at each crossing, the pieces relinked into loops, the
// loops of the result kept and ordered, each counter-clockwise contour before its holes.
#include "po_in.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// The area ran out: the operation stops and gives no result.
struct Plein {};

// Step limit for the walks over links, so that a chain whose end mark is missing cannot loop for
// ever.
int borne_b() { return p_max_b() + 1; }

// A header's lien names the last element of its contour, not the first; it is -1 for an empty
// contour.
int dernier_b(int h) { return mem_bool[h].lien; }

// The last element closes the ring with the negated index of the first. If header 3 has lien 7 and
// record 7 has lien -5, the first element is 5. An empty contour gives -1.
int premier_b(int h)
{
    const int l = mem_bool[h].lien;
    return l < 0 ? -1 : std::abs(mem_bool[l].lien);
}

void bouts_b(int i, double* d, double* f)
{
    elt_trav t{};
    t.type = mem_bool[i].type;
    for (int k = 0; k < 5; k++)
        t.g[k] = mem_bool[i].g[k];
    extremites_p(t, d, f);
}

// Takes a free record for a header. When none is left, the throw unwinds to operation_bool, which
// returns 6. The record keeps its old contents, so the caller must overwrite it.
int prend_entete_b()
{
    const int n = p_libre;
    if (n < 0)
        throw Plein{};
    p_libre = mem_bool[n].lien;
    return n;
}

// Gives back this one record only. The elements of a header must by then belong to another header
// or have been freed themselves.
void rend_b(int n)
{
    mem_bool[n].lien = p_libre;
    p_libre = n;
}

// A list of headers built at its end.
struct Liste {
    int tete = -1, queue = -1;
    void ajoute(int n)
    {
        // A copied header still carries the suite of the list it came from; it is cut here.
        mem_bool[n].suite = -1;
        if (queue < 0)
            tete = n;
        else
            mem_bool[queue].suite = n;
        queue = n;
    }
};

// Copies the contours of group a through ecriture_bool_elt, so that the operation can cut and
// relink them while the group stays intact for the later position tests.
void copie_groupe_b(int a, int* list)
{
    *list = -1;
    if (a < 0)
        return;
    // With no current group, the temporary header is not linked behind an existing one.
    groupe_cour_b = contour_cour_b = elt_cour_b = -1;
    // ecriture_bool_elt takes the head of the free list, so the index of the new group header is
    // known before the call.
    const int g = p_libre;
    ELT_BOOL h{};
    h.type = 13;
    if (ecriture_bool_elt(h) != 0)
        throw Plein{};
    for (int c = mem_bool[a].lien, n = 0; c >= 0 && n <= borne_b(); n++, c = mem_bool[c].suite) {
        // The contour header must hang from the copy g, whereas the elements are written with a as
        // current group: their suite then tells selection_res_b which operand they came from.
        groupe_cour_b = g;
        if (ecriture_bool_elt(mem_bool[c]) != 0)
            throw Plein{};
        for (int e = premier_b(c), k = 0; e >= 0 && k <= borne_b(); k++) {
            groupe_cour_b = a;
            if (ecriture_bool_elt(mem_bool[e]) != 0)
                throw Plein{};
            if (mem_bool[e].lien < 0)
                break;
            e = mem_bool[e].lien;
        }
    }
    // The group header only held the copy together; an empty group gives an empty list.
    *list = mem_bool[g].lien;
    rend_b(g);
}

// Moves the origin of contour x to the first element whose start lies on no contour of R, since
// trait_cont compares positions with that of the start point. Only links change: with 5, 6, 7 and
// 6 chosen, 7 links to 5, 5 closes with -6 and the header names 5 as last.
void origine_cont_b(int x, int R)
{
    const int last = dernier_b(x);
    if (last < 0)
        return;
    int prev = last, choisi = -1;
    for (int f = premier_b(x), k = 0; f >= 0 && k <= borne_b(); k++) {
        double s[2], e[2];
        bouts_b(f, s, e);
        bool libre = true;
        for (int c = R, n = 0; c >= 0 && n <= borne_b() && libre; n++, c = mem_bool[c].suite)
            libre = position_point_b(premier_b(c), s) != 0;
        if (libre) {
            choisi = f;
            break;
        }
        prev = f;
        if (mem_bool[f].lien < 0)
            break;
        f = mem_bool[f].lien;
    }
    // With every start on a contour, the old origin is kept and the walk goes on from it.
    if (choisi < 0) {
        std::fputs("erreur origine tjrs sur contour \n", stdout);
        return;
    }
    if (choisi == premier_b(x))
        return;
    mem_bool[last].lien = std::abs(mem_bool[last].lien);
    mem_bool[x].lien = prev;
    mem_bool[prev].lien = -choisi;
}

// Tests x against C, the part of the current element not yet ruled out. Each accepted crossing
// shortens C to end there, so a later hit can only lie nearer the start, and the last one stored
// in e, hc and P is the first met along the element.
void teste_b(int x, int h, ELT_BOOL& C, double* dernier, int* e, int* hc, double* P, int* found)
{
    if (mem_bool[x].type != 2 && mem_bool[x].type != 3)
        return;
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    int n = 0;
    intersecp99(mem_bool[x].type, mem_bool[x].g, C.type, C.g, p1, p2, &n);
    // The crossing just handled is found again at the start of the remaining piece. It is skipped
    // in favour of the second point, if there is one and it differs too.
    if (n > 0 && !diff_point_b(p1, dernier)) {
        if (n == 1)
            return;
        p1[0] = p2[0], p1[1] = p2[1], p1[2] = p2[2];
        if (!diff_point_b(p1, dernier))
            return;
    }
    if (n == 0)
        return;
    limelt_p(&C.type, C.g, p1, 1);
    P[0] = p1[0], P[1] = p1[1], P[2] = p1[2];
    *e = x;
    *hc = h;
    *found = 1;
}

// Looks for the first crossing of cur with the result contours, then with the chain built so far.
// On return h is the header of the contour crossed, or -1 when the chain crosses itself.
void cherche_inter_b(int R, int cur, double* dernier, int* e, int* h, double* P, int* found)
{
    *found = 0;
    // A copy, because teste_b shortens it; the real element is cut later by coupe_elts_b.
    ELT_BOOL C = mem_bool[cur];
    for (int c = R, n = 0; c >= 0 && n <= borne_b(); n++, c = mem_bool[c].suite)
        for (int x = premier_b(c), k = 0; x >= 0 && k <= borne_b(); k++) {
            teste_b(x, c, C, dernier, e, h, P, found);
            if (mem_bool[x].lien < 0)
                break;
            x = mem_bool[x].lien;
        }
    for (int x = debut_chaine_b, k = 0; x >= 0 && x != cur && k <= borne_b(); k++) {
        teste_b(x, -1, C, dernier, e, h, P, found);
        if (mem_bool[x].lien < 0)
            break;
        x = mem_bool[x].lien;
    }
    if (*found) {
        dernier[0] = P[0], dernier[1] = P[1];
    } else {
        // Without a crossing, the end of cur becomes the point to ignore, or the joint with the
        // next element would count as one.
        double d[2];
        bouts_b(cur, d, dernier);
    }
}

// Splits both elements at P. The record keeps the part before P and a new one, linked behind it,
// takes the part after P with the old link: 5 linked to 6 becomes 5, 20, 6. A closing link such as
// -3 moves to 20 in the same way.
void coupe_elts_b(int a, int b, double* P)
{
    for (int x : {a, b}) {
        const int nxt = mem_bool[x].lien;
        ELT_BOOL suite = mem_bool[x];
        limelt_p(&mem_bool[x].type, mem_bool[x].g, P, 1);
        limelt_p(&suite.type, suite.g, P, 2);
        int last = x, plein = 0;
        ajout_elt_b(&last, suite, &plein);
        if (plein)
            throw Plein{};
        mem_bool[last].lien = nxt;
    }
}

// Run after each cut, since headers may name a or b. A last element that was cut ends in its
// second half, and so does an element noted in g[0], because the noted crossing lies at its end.
void maj_coupe_b(int R, int a, int b)
{
    for (int h = R, n = 0; h >= 0 && n <= borne_b(); n++, h = mem_bool[h].suite) {
        if (mem_bool[h].lien == a)
            mem_bool[h].lien = std::abs(mem_bool[a].lien);
        else if (mem_bool[h].lien == b)
            mem_bool[h].lien = std::abs(mem_bool[b].lien);
        const int m = int(mem_bool[h].g[0]);
        if (m != 0 && m == a)
            mem_bool[h].g[0] = std::abs(mem_bool[a].lien);
        else if (m != 0 && m == b)
            mem_bool[h].g[0] = std::abs(mem_bool[b].lien);
    }
}

// Turns the ring of h so that it ends at e, hence starts just after the crossing, and notes in
// g[0] the chain element m that ends at the same point. A g[0] of 0 means that no crossing is
// waiting.
void memo_inter_b(int h, int e, int m)
{
    // The old closing link is made positive before the new one is made negative; the order matters
    // when e already is the last element.
    const int last = mem_bool[h].lien;
    mem_bool[last].lien = std::abs(mem_bool[last].lien);
    mem_bool[e].lien = -std::abs(mem_bool[e].lien);
    mem_bool[h].lien = e;
    mem_bool[h].g[0] = m;
}

// Copies contour x element by element into a chain and settles each crossing as it is met. Loops
// that close are split off the chain into the result list, and contours of the result are opened
// and rejoined where the chain passes through them.
void trait_cont(int x, int* list)
{
    int R = *list;
    origine_cont_b(x, R);
    int nxt = premier_b(x), found = 0, cur = -1;
    if (nxt < 0)
        return;
    // A point far away, so that the first crossing is not mistaken for one already handled.
    double dernier[3] = {100000, 100000, 0};
    debut_chaine_b = -1;
    for (int tour = 0; tour <= 4 * borne_b(); tour++) {
        // After a crossing cur is the remainder of the cut element, which may cross again, so no
        // new element is taken.
        if (!found) {
            const int src = nxt;
            int plein = 0;
            ajout_elt_b(&cur, mem_bool[src], &plein);
            if (plein)
                throw Plein{};
            nxt = mem_bool[src].lien;
        }
        int e = -1, h = -1;
        double P[3] = {0, 0, 0};
        cherche_inter_b(R, cur, dernier, &e, &h, P, &found);
        double S[2], f[2];
        bouts_b(debut_chaine_b, S, f);
        if (found) {
            coupe_elts_b(e, cur, P);
            maj_coupe_b(R, e, cur);
            int ferme = 0, last = 0, retour = 0;
            // The chain crosses itself. After the cut e leads to e' and cur to cur'; swapping the
            // links gives e to cur', which goes on as the chain, and cur to e', which closes the
            // loop from e' to cur.
            if (h == -1) {
                inverse_liens_b(e, cur);
                ferme = mem_bool[cur].lien;
                last = cur;
                mem_bool[cur].lien = -mem_bool[cur].lien;
                maj_int_so(R, ferme, cur);
                retour = e;
                // First crossing with this contour: it is only noted, as the links can be changed
                // only once the chain meets the contour again.
                cur = std::abs(mem_bool[e].lien);
            } else if (int(mem_bool[h].g[0]) == 0) {
                memo_inter_b(h, e, cur);
                cur = mem_bool[cur].lien;
            } else {
                // Second crossing with h: the chain piece from after m to cur is compared with the
                // start S. The link of cur is made negative for the time of the test, so that the
                // walk in position_contour_b stops there.
                const int m = int(mem_bool[h].g[0]);
                const int sauve = mem_bool[cur].lien;
                mem_bool[cur].lien = -std::abs(sauve);
                const int r1 = position_contour_b(mem_bool[m].lien, premier_b(h));
                mem_bool[cur].lien = sauve;
                const int r2 = position_point_b(premier_b(h), S);
                // Piece and start on the same side of h: no loop is made, and the new crossing
                // replaces the noted one.
                if (r2 != 0 && r1 * r2 > 0) {
                    memo_inter_b(h, e, cur);
                    cur = mem_bool[cur].lien;
                } else {
                    // Otherwise two swaps exchange the paths. The chain runs from m along h to e
                    // and then to cur'; the rest of h, from e' to L, joins the piece from after m
                    // to cur in a closed loop.
                    maj_int_so(R, mem_bool[m].lien, cur);
                    // L must be read before sup_entete_b, which reuses the header's lien for the
                    // free list.
                    const int L = std::abs(mem_bool[h].lien);
                    sup_entete_b(&R, h);
                    mem_bool[L].lien = -mem_bool[L].lien;
                    inverse_liens_b(m, L);
                    inverse_liens_b(e, cur);
                    ferme = mem_bool[cur].lien;
                    last = cur;
                    mem_bool[cur].lien = -mem_bool[cur].lien;
                    retour = e;
                    cur = std::abs(mem_bool[e].lien);
                }
            }
            if (ferme != 0) {
                // The orientation of the loop decides between contour and hole; a loop without
                // measurable area gets no header.
                const int s = sens_boucle_b(ferme);
                if (s != 0) {
                    if (cree_entete_b(s, &R, last) != 0)
                        throw Plein{};
                    // The new loop still touches the chain at this crossing, so it is noted as
                    // waiting at once.
                    memo_inter_b(R, last, retour);
                }
            }
        }
        // Ends once x has no element left and the remainder meets nothing more or is of type 1.
        if (nxt < 0 && (!found || mem_bool[cur].type == 1))
            break;
    }
    // The later steps use g[0] as a mark of their own, so it must start at 0.
    for (int c = R, n = 0; c >= 0 && n <= borne_b(); n++, c = mem_bool[c].suite)
        mem_bool[c].g[0] = 0;
    *list = R;
}

// For a contour lying on contour c: it is kept if both are of the same type and c has not been
// matched yet. The mark in g[0] makes a second one on the same c be dropped.
void test_confondu_b(int x, int c, int* keep)
{
    *keep = mem_bool[c].type == mem_bool[x].type && mem_bool[c].g[0] == 0 ? 1 : 0;
    mem_bool[c].g[0] = 1.0;
}

// Decides whether contour x, starting at f, belongs to the result, from its place in the other
// group G. It relies on each contour of G being followed by its holes. For an intersection, a
// point in a contour turns keep to 1 and a hole round it turns it back to 0. An absent group keeps
// everything in a union and nothing in an intersection.
void garde_contour_b(int G, int x, int f, int code, int* keep)
{
    const int c0 = G >= 0 ? mem_bool[G].lien : -1;
    *keep = code == 1 ? 1 : 0;
    // A group that opens with a hole has the whole plane around it, as the reversed operand of a
    // difference does.
    if (code == 2 && c0 >= 0 && mem_bool[c0].type == 12)
        *keep = 1;
    for (int c = c0, n = 0; c >= 0 && n <= borne_b(); n++, c = mem_bool[c].suite) {
        const int k = mem_bool[c].type;
        // At the next outer contour the previous one and its holes have already settled the
        // answer.
        if (k == 11 && ((code == 2 && *keep == 1) || (code == 1 && *keep == 0)))
            return;
        // Intersection keeps what lies in a contour and out of its holes, union the reverse.
        const int dans = code == 2 ? 1 : 0;
        int l = 1;
        if (k == 11 || *keep == dans) {
            l = position_contour_b(f, premier_b(c));
            if (l == 1)
                *keep = k == 11 ? dans : 1 - dans;
        }
        if (l == 0)
            test_confondu_b(x, c, keep);
    }
}

// Kept headers are copied into a new list, which takes over their elements; rejected contours are
// freed whole. The old headers still in the list go back afterwards.
void selection_res_b(int code, int a, int b, int* list)
{
    Liste N;
    for (int x = *list, n = 0; x >= 0 && n <= borne_b(); n++) {
        const int suivant = mem_bool[x].suite;
        const int f = premier_b(x);
        // Elements carry the group they came from, so a contour is tested against the other
        // operand, never its own.
        const int autre = f >= 0 && mem_bool[f].suite == a ? b : a;
        int keep = 0;
        if (f >= 0)
            garde_contour_b(autre, x, f, code, &keep);
        if (keep) {
            const int k = prend_entete_b();
            mem_bool[k] = mem_bool[x];
            N.ajoute(k);
        } else {
            sup_co(list, x);
        }
        x = suivant;
    }
    for (int x = *list, n = 0; x >= 0 && n <= borne_b(); n++) {
        const int suivant = mem_bool[x].suite;
        rend_b(x);
        x = suivant;
    }
    *list = N.tete;
}

// Whether hole h goes under the copy n rather than the one it was placed under before.
void place_trou_b(int h, Liste& N, int n, int* place)
{
    const int m = int(mem_bool[h].g[0]);
    if (m == 0)
        return;
    // The earlier contour m lies inside n, so it is the closer one and the hole stays there.
    if (position_contour_b(premier_b(m), premier_b(n)) == 1) {
        *place = 0;
        return;
    }
    const int k = int(mem_bool[h].g[1]);
    // Otherwise n is closer: the hole's copy k is unlinked from behind m, and the caller adds a
    // new one behind n. If k was the tail, N.queue must step back to its predecessor.
    for (int p = m, i = 0; p >= 0 && i <= borne_b(); i++, p = mem_bool[p].suite)
        if (mem_bool[p].suite == k) {
            mem_bool[p].suite = mem_bool[k].suite;
            if (N.queue == k)
                N.queue = p;
            rend_b(k);
            break;
        }
}

// Rebuilds the list so that each outer contour is followed by the holes lying directly in it.
// During the work, g[0] and g[1] of an old hole header name the copies of its contour and of
// itself.
void classe_res(int* list, int keep_orphans)
{
    Liste N;
    for (int x = *list, i = 0; x >= 0 && i <= borne_b(); i++, x = mem_bool[x].suite) {
        if (mem_bool[x].type != 11)
            continue;
        const int n = prend_entete_b();
        mem_bool[n] = mem_bool[x];
        N.ajoute(n);
        mem_bool[x].g[0] = 1.0;
        for (int h = *list, j = 0; h >= 0 && j <= borne_b(); j++, h = mem_bool[h].suite) {
            if (mem_bool[h].type != 12)
                continue;
            int r = position_contour_b(premier_b(h), premier_b(x));
            if (r == 1)
                place_trou_b(h, N, n, &r);
            if (r == 1) {
                const int k = prend_entete_b();
                mem_bool[k] = mem_bool[h];
                mem_bool[k].g[0] = mem_bool[k].g[1] = 0;
                N.ajoute(k);
                mem_bool[h].g[0] = n;
                mem_bool[h].g[1] = k;
            }
        }
    }
    for (int x = *list, i = 0; x >= 0 && i <= borne_b(); i++) {
        const int suivant = mem_bool[x].suite;
        // Only holes found in no contour are still unmarked. They are freed with their elements,
        // or put at the head, where garde_contour_b looks for them.
        if (mem_bool[x].g[0] == 0) {
            if (keep_orphans == 0) {
                if (dernier_b(x) >= 0)
                    libere_chaine_b(premier_b(x), dernier_b(x));
            } else {
                const int n = prend_entete_b();
                mem_bool[n] = mem_bool[x];
                mem_bool[n].g[0] = mem_bool[n].g[1] = 0;
                mem_bool[n].suite = N.tete;
                N.tete = n;
                if (N.queue < 0)
                    N.queue = n;
            }
        }
        rend_b(x);
        x = suivant;
    }
    *list = N.tete;
}

}  // namespace

// Combines group a with the next group: code 1 is the union, 2 the intersection, 3 the difference.
// Group a is left in place and the result is a separate list of headers. Returns 6 with a result
// of -1 when the area is full.
int operation_bool(int a, int code, int* result)
{
    *result = -1;
    try {
        const int b = mem_bool[a].suite;
        int B = b >= 0 ? mem_bool[b].lien : -1;
        copie_groupe_b(a, result);
        // A less B is computed as A with the complement of B. The contours of B are reversed in
        // place, so its holes become contours and its contours holes, and the new headers must be
        // hung back on b for garde_contour_b.
        if (code == 3 && b >= 0) {
            for (int x = B, n = 0; x >= 0 && n <= borne_b(); n++, x = mem_bool[x].suite)
                inverse_cont_b(x);
            classe_res(&B, 1);
            mem_bool[b].lien = B;
        }
        for (int x = B, n = 0; x >= 0 && n <= borne_b(); n++) {
            const int suivant = mem_bool[x].suite;
            trait_cont(x, result);
            x = suivant;
        }
        selection_res_b(code == 3 ? 2 : code, a, b, result);
        classe_res(result, 0);
    } catch (Plein) {
        *result = -1;
        return 6;
    }
    return 0;
}
