// Kept contours written back into the sequence, with the pieces of one source element merged,
// and the offset entry of the element-buffer contours.
#include "po_con.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double deux_pi = 6.283185307179586;

}  // namespace

int fusion_elt_p(elt_trav* p, elt_trav e, int* merged)
{
    *merged = 0;
    // Only pieces that carry the same source index and the same type can merge. Contact between
    // the end of p and the start of e is not tested, so the caller must pass neighbours in travel
    // order.
    if (e.src != p->src || e.type != p->type)
        return 0;
    if (p->type == 2) {
        // A direction just at a full turn counts as 0, otherwise 0 and 6.283185 would look like
        // different directions.
        auto ramene = [](double a) { return std::fabs(a - deux_pi) < 1e-10 ? 0.0 : a; };
        if (std::fabs(ramene(p->g[2]) - ramene(e.g[2])) < 1e-10) {
            // p keeps its own start and its height g[5]; only the end point and the end height
            // come from e.
            p->g[3] = e.g[3];
            p->g[4] = e.g[4];
            p->g[6] = e.g[6];
            *merged = 1;
        }
    } else if (p->type == 3) {
        // Radii are compared by absolute value, so a difference of sign alone does not keep two
        // arcs of one circle apart.
        const bool meme = std::fabs(p->g[0] - e.g[0]) < toler_po && std::fabs(p->g[1] - e.g[1]) < toler_po &&
                          std::fabs(std::fabs(p->g[2]) - std::fabs(e.g[2])) < toler_po;
        const double sp = p->g[4] - p->g[3], se = e.g[4] - e.g[3];
        // Both sweeps must turn the same way; a zero sweep gives a product of 0 and is not merged.
        if (meme && sp * se > 0) {
            const double debut = p->g[3];
            double fin = e.g[4];
            if (sp > 0) {
                // The end angle is moved by whole turns until the merged sweep has the sign of the
                // first one. With p from 3 to 5 and e from -1.283 to 0.5, the end 0.5 becomes
                // 6.783, a sweep of 3.783.
                if (!(fin > debut))
                    while (fin <= debut)
                        fin += deux_pi;
            } else if (!(fin < debut)) {
                while (fin >= debut)
                    fin -= deux_pi;
            }
            p->g[4] = fin;
            p->g[6] = e.g[6];
            *merged = 1;
        }
    }
    return *merged;
}

// Walks each pocket-table entry and copies its kept lines and arcs to the end of the sequence
// store as a ring behind a header. Headers are chained through lien, with *first and *last as the
// ends of that chain; *first must come in as 0 to receive the first header.
void stock(int side, int level, int extra, int merge, int* first, int* last)
{
    int pos = 0, kind = 0, f = 0;
    for (;;) {
        lect_poche(&pos, &kind, &f);
        if (pos == 0)
            break;
        int s = 0, header = 0;
        elt_trav prec{};
        int i = f;
        for (int pas = 0; i >= 1 && pas <= 100000; pas++) {
            elt_trav e;
            lect_elt(&i, &e);
            const int suivant = e.lien;
            if (e.niveau == -2) {
                // A record at level -2 is not copied. It makes s negative, so that the next
                // element stored becomes the one the closing link returns to.
                s = -s;
            } else if ((e.type == 2 || e.type == 3) && e.niveau >= 0) {
                // The header is written only when a first element is kept, so an entry without any
                // leaves no empty contour in the store.
                if (s == 0 || header == 0) {
                    if (header == 0) {
                        elt_trav h{};
                        h.g[6] = side;
                        h.lien = -1;
                        h.type = kind == 1 ? 11 : 12;
                        h.niveau = level;
                        h.marque = extra;
                        header = ifentp;
                        ecr_seque(h);
                        if (*first == 0)
                            *first = header;
                        else
                            lien_seque(*last, header);
                        *last = header;
                    }
                }
                if (kind == 1 && e.marque != 0)
                    e.marque = std::abs(e.marque) + 1;
                e.niveau = level;
                int fondu = 0;
                if (merge == 1 && s != 0)
                    fusion_elt_p(&prec, e, &fondu);
                if (fondu) {
                    // The merged piece replaces the record written last. Its link already names
                    // the next free slot, so the chain stays whole.
                    modif_seque(ifentp - 1, prec);
                } else {
                    // The link names the slot that the next element will take; the last one is
                    // corrected when the ring is closed.
                    e.lien = ifentp + 1;
                    e.frere = 0;
                    ecr_seque(e);
                    prec = e;
                }
                if (s < 1)
                    s = ifentp - 1;
            }
            if (suivant < 1)
                break;
            i = suivant;
        }
        s = std::abs(s);
        if (s > 0) {
            int k = ifentp - 1;
            elt_trav premier, dernier;
            // The start of a contour may fall inside a source element, so its last and first
            // pieces are tried for a merge too. With the first at 5 and the last at 9, record 5
            // takes the merged piece, slot 9 becomes free again and 8 is the last element.
            if (k != s && merge == 1 && lect_seque(k, &dernier) == 0 && lect_seque(s, &premier) == 0) {
                int fondu = 0;
                fusion_elt_p(&dernier, premier, &fondu);
                if (fondu) {
                    // The last piece continues the first: one record from the last's start to the
                    // first's end, at the first's place.
                    dernier.lien = premier.lien;
                    modif_seque(s, dernier);
                    ifentp = k;
                    k--;
                }
            }
            // A negative link marks the end of the ring while still naming its first element. The
            // header's src keeps the last element, from which the first is found through that
            // link.
            lien_seque(k, -s);
            elt_trav h;
            if (lect_seque(header, &h) == 0) {
                h.src = k;
                modif_seque(header, h);
            }
        }
    }
}

// Compares the end of element i with the start of the one its link leads to, whatever the sign of
// that link. An unreadable record leaves *open at 0.
void contour_ouvert_p(int i, int* open)
{
    *open = 0;
    elt_trav a, b;
    if (lect_seque(i, &a) != 0 || lect_seque(std::abs(a.lien), &b) != 0)
        return;
    double a1[2], a2[2], b1[2], b2[2];
    extremites_p(a, a1, a2);
    extremites_p(b, b1, b2);
    *open = std::fabs(a2[0] - b1[0]) > toler_po || std::fabs(a2[1] - b1[1]) > toler_po ? 1 : 0;
}

namespace {

using Course = void (*)(int, int, int, int, double, int*);

// On entry *contour is the index of a header; on return it is the index of the first element of
// the result, or 0.
void execcont_p(Course run, double d1, double d2, int side1, int side2, int corner1, int corner2, int open_path,
                int* contour)
{
    icnt_eb = 1;
    // The fill position is put back at the end, so result records lie beyond ifentp and must be
    // read before anything else is written to the store.
    const int libre = ifentp;
    int err = 0;
    alloue_trav(&err);
    const int side = side1 != 0 ? side1 : side2;
    // Kind 0 closes the last input contour without announcing another.
    traitement_cont_precedent(0, ifentp - 1);
    if (side1 == 0 && side2 == 0) {
        *contour = 1;
    } else {
        int h = *contour, last = 0;
        *contour = 0;
        elt_trav t;
        if (lect_seque(h, &t) == 0) {
            const int level = t.niveau;
            // The orientation in g[6] must be read before the side overwrites it. With g[6] = 1,
            // side 1 gives type 11 and side -1 gives type 12.
            if (t.type == 13)
                t.type = int(t.g[6] * side) == 1 ? 11 : 12;
            t.g[6] = side;
            modif_seque(h, t);
            err = 0;
            // An index of 1 empties the pocket table, so stock sees only what this run adds.
            p_poche = 1;
            run(h, 0, corner1, open_path, d1 + d2, &err);
            if (err == 0 && erreur_seque == 0)
                stock(side1 != 0 ? side : -side, level + 1, 0, 1, contour, &last);
            erase_trav();
        }
        // With side1 at 0 the first result is offset again with its type switched. For d1 = 5 and
        // d2 = 1, the first run uses 6 and the second 5.
        if (side1 == 0 && *contour != 0) {
            h = *contour;
            *contour = 0;
            if (lect_seque(h, &t) == 0) {
                t.type = t.type == 12 ? 11 : 12;
                modif_seque(h, t);
                err = 0;
                p_poche = 1;
                run(h, 0, corner2, open_path, d1, &err);
                if (err == 0 && erreur_seque == 0)
                    stock(0, t.niveau, 0, 1, contour, &last);
                erase_trav();
            }
        }
    }
    if (*contour != 0) {
        elt_trav t, d;
        if (lect_seque(*contour, &t) == 0 && lect_seque(t.src, &d) == 0)
            *contour = std::abs(d.lien);
        else
            *contour = 0;
    }
    // A write the store refused makes the result unusable.
    if (erreur_seque != 0)
        *contour = 0;
    ifentp = libre;
    icnt_eb = 0;
}

}  // namespace

void execcont(double d1, double d2, int side1, int side2, int corner1, int corner2, int open_path, int* contour)
{
    execcont_p(exec_co, d1, d2, side1, side2, corner1, corner2, open_path, contour);
}

void execcont99(double d1, double d2, int side1, int side2, int corner1, int corner2, int open_path, int* contour)
{
    execcont_p(exec_co99, d1, d2, side1, side2, corner1, corner2, open_path, contour);
}
