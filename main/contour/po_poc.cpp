// The pocketing driver: the contour-parallel passes of each pocket group, offset after offset
// from the walls and islands inwards, chained per group and linked into tool paths.
#include "po_in.h"

#include "bd_max.h"

#include <vector>

int grand_pas_p = 0;

namespace {

// Colours of the offset core's trace: the first offsets, the later ones.
constexpr int trace_premier = 7;
constexpr int trace_suite = 6;

struct Pocket {
    double R = 0.0;
    double step = 0.0;
    double allowance = 0.0;
    int err = 0;  // a full table or a refused write: the group gets no paths
};

elt_trav lit(int i)
{
    elt_trav e{};
    if (i < 1 || lect_seque(i, &e) != 0)
        erreur_seque = -2;
    return e;
}

int direction(const elt_trav& h) { return int(h.g[6]); }

// One offset run of the contour of header h; false on an error of the core or the store.
bool decale(Pocket& p, int h, int remove_outer, double dist, int colour)
{
    int err = colour;
    exec_co(h, remove_outer, 0, 0, dist, &err);
    if (err != 0 || erreur_seque != 0)
        p.err = 1;
    return p.err == 0;
}

// The headers of a pass chain from h, in chain order; the walk is bounded by the store.
std::vector<int> entetes(int h)
{
    std::vector<int> v;
    for (int pas = 0; h >= 1 && pas <= MAXTRA_gen; pas++) {
        v.push_back(h);
        h = lit(h).lien;
    }
    return v;
}

// Links the headers first..last after the header `apres` of the chain; the next pass or -1.
int enchaine(int apres, int first)
{
    if (first == 0)
        return -1;
    lien_seque(apres, first);
    return first;
}

// Pass 1: the group of header h offset by R + allowance; *suivant the next group or -1.
bool premiere_passe_p(Pocket& p, int h, int* suivant, int* first, int* last)
{
    erase_trav();
    int d = 0, niveau = 0;
    int k = h;
    for (int pas = 0; k >= 1 && pas <= MAXTRA_gen; pas++) {
        const elt_trav t = lit(k);
        if (k != h && t.type == 11)
            break;
        if (!decale(p, k, 1, p.R + p.allowance, trace_premier))
            return false;
        d = direction(t);
        niveau = t.niveau;
        k = t.lien;
    }
    *suivant = k >= 1 ? k : -1;
    *first = *last = 0;
    stock(d, niveau + 1, 0, 0, first, last);
    erase_trav();
    return erreur_seque == 0;
}

// Pass 2: every contour of pass 1 offset by dist, each group of it stored on its own.
int deuxieme_passe_p(Pocket& p, int first1, int last1, double dist)
{
    erase_trav();
    int f = 0, l = 0;
    const std::vector<int> hs = entetes(first1);
    for (std::size_t i = 0; i < hs.size(); i++) {
        const elt_trav t = lit(hs[i]);
        if (!decale(p, hs[i], 1, dist, trace_suite))
            return -1;
        if (i + 1 == hs.size() || lit(hs[i + 1]).type == 11) {
            stock(direction(t), t.niveau + 1, 0, 0, &f, &l);
            erase_trav();
        }
    }
    return enchaine(last1, f);
}

// Contour k offset by dist within the islands from header j on (up to the next outer contour)
// and stored after *f ... *l.
bool decale_entre_ilots(Pocket& p, int k, int j, double dist, int* f, int* l)
{
    erase_trav();
    int err = 0;
    if (j >= 1)
        charge_cont(&j, &err, -1);
    if (err != 0) {
        p.err = 1;
        return false;
    }
    const elt_trav t = lit(k);
    if (!decale(p, k, 1, dist, trace_suite))
        return false;
    stock(direction(t), t.niveau + 1, 0, 0, f, l);
    erase_trav();
    return true;
}

// A later pass of a step <= R + 2 toler_po: each outer contour offset by step within its
// islands, which are carried to the next pass as they are.
int passe_suivante_p(Pocket& p, int pass)
{
    int f = 0, l = 0;
    const std::vector<int> hs = entetes(pass);
    for (int k : hs) {
        const elt_trav t = lit(k);
        if (t.type != 11)
            continue;
        if (!decale_entre_ilots(p, k, t.lien, p.step, &f, &l))
            return -1;
    }
    return hs.empty() ? -1 : enchaine(hs.back(), f);
}

// A later pass of a large step: the outer contours offset by step - R (the next tool-centre
// pass, its header remembering the header that followed its source), then by R within the
// islands (the boundary of the material that pass leaves).
int passe_grand_pas_p(Pocket& p, int pass)
{
    int f1 = 0, l1 = 0, dernier = pass;
    for (int k : entetes(pass)) {
        dernier = k;
        const elt_trav t = lit(k);
        if (t.type != 11)
            continue;
        erase_trav();
        if (!decale(p, k, 0, p.step - p.R, trace_premier))
            return -1;
        stock(direction(t), t.niveau + 1, t.lien, 0, &f1, &l1);
        erase_trav();
    }
    if (enchaine(dernier, f1) == -1)
        return -1;
    int f2 = 0, l2 = 0;
    for (int k2 : entetes(f1)) {
        if (!decale_entre_ilots(p, k2, lit(k2).marque, p.R, &f2, &l2))
            return -1;
    }
    return enchaine(l1, f2);
}

// One pocket group from header *groupe; *groupe becomes the next group, or -1.
void etape_poche_p(Pocket& p, int* groupe, int* out, int* last_path)
{
    const int h = *groupe;
    const int d = direction(lit(h));
    int first = 0, last = 0;
    if (!premiere_passe_p(p, h, groupe, &first, &last)) {
        p.err = 1;
        return;
    }
    if (first == 0)
        return;
    int passe = deuxieme_passe_p(p, first, last, grand_pas_p ? p.R : p.step);
    // Every pass shrinks the region by at least toler_po: the store's size bounds the passes.
    for (int pas = 0; passe != -1 && p.err == 0 && pas <= MAXTRA_gen; pas++)
        passe = grand_pas_p ? passe_grand_pas_p(p, passe) : passe_suivante_p(p, passe);
    if (p.err != 0 || erreur_seque != 0) {
        p.err = 1;
        return;
    }
    const int debut = *last_path;
    if (chemins_poche_p(first, d, p.R, p.step, out, last_path) != 0) {
        p.err = 1;
        return;
    }
    if (grand_pas_p) {
        int premier = debut == 0 ? *out : lit(debut).lien;
        if (premier >= 1)
            coins_grand_pas_p(premier, d, 0.95 * p.R);
    }
}

}  // namespace

int execpocket(double diam, double step, double allowance, int* out)
{
    *out = 0;
    // A step within the tolerance would never empty the pocket.
    if (!(diam > 0.0) || !(step > toler_po))
        return 44;
    const int sauve = ifentp;
    int err = 0;
    alloue_trav(&err);
    traitement_cont_precedent(0, ifentp - 1);
    Pocket p;
    p.R = diam / 2;
    p.step = step;
    p.allowance = allowance;
    grand_pas_p = step > p.R + 2 * toler_po ? 1 : 0;
    int groupe = 1, last_path = 0;
    while (groupe != -1 && p.err == 0 && erreur_seque == 0)
        etape_poche_p(p, &groupe, out, &last_path);
    desalloue_trav();
    ifentp = sauve;
    grand_pas_p = 0;
    return p.err != 0 || erreur_seque != 0 ? 6 : 0;
}

int execpocket_rw(double diam1, double diam2, double step, double allowance, int* out)
{
    *out = 0;
    if (!(diam1 > 0.0) || !(diam2 > 0.0) || !(step > toler_po))
        return 0;
    const double R1 = diam1 / 2;
    int err = 0;
    alloue_trav(&err);
    traitement_cont_precedent(0, ifentp - 1);
    Pocket p;
    int d = 0, first = 0, last = 0;
    for (int k : entetes(1)) {
        d = direction(lit(k));
        if (!decale(p, k, 1, R1, trace_premier)) {
            erase_trav();
            return 0;
        }
    }
    stock(d, 0, 0, 0, &first, &last);
    erase_trav();
    // What the first tool reached: the pocket shrunk by R1, grown back by R1 - diam2 + 4 tol.
    int first2 = 0, last2 = 0;
    for (int k : entetes(first)) {
        elt_trav t = lit(k);
        t.type = t.type == 12 ? 11 : 12;
        modif_seque(k, t);
        inverse_cont(k);
        if (!decale(p, k, 0, R1 - diam2 + 4 * toler_po, trace_suite)) {
            erase_trav();
            return 0;
        }
        stock(d, 0, 0, 0, &first2, &last2);
        erase_trav();
    }
    if (first2 == 0 || erreur_seque != 0)
        return 0;
    charge_contour_poche(1, &err);
    if (err == 0)
        charge_contour_poche(first2, &err);
    if (err != 0) {
        erase_trav();
        return 0;
    }
    classement_p();
    ifentp = 1;
    int f = 0, l = 0;
    stock(d, 0, 0, 0, &f, &l);
    erase_trav();
    ider_cont = -1;
    execpocket(diam2, step, allowance, out);
    return 0;
}
