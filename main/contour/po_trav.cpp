// The stores of the contour geometry: the sequence store of one operation, the work table of
// the offset core with its free list, the pocket table; writing contours into the sequence
// store, closing and orienting them.
#include "po_con.h"

#include "bd_loc.h"
#include "bd_max.h"

#include <cstdlib>
#include <cstring>

// Keeps contours as linked records in two stores: a sequence store of individually allocated
// records, filled from index 1, and a fixed work table whose records can be chained into a free
// list. A caller starts with init_poche, then writes a header followed by its elements; the next
// header, or a closing call with kind 0, turns the elements before it into a ring. Closing also
// fixes the orientation: the outer contour sets the reference and an inner one of type 12 is
// reversed if it turns the same way. Write failures collect in one shared error code, which
// drivers test after a series of writes.
elt_trav** tab_seque = nullptr;
int max_seque = 1;
// Index of the next free record in the sequence store.
int ifentp = 1;
elt_trav* t_trav = nullptr;
int libre_p = -1;
int t_poche[51][2];
// One past the last used entry of the pocket table. Entry 0 is not used, because lect_poche
// returns 0 as its end mark.
int p_poche = 1;
double toler_po = 0.0;
// Header index of the contour being written, or 0 before the first one.
int ider_cont = 0;
int isens_p = 0;
int iprov_p = 0;
int erreur_seque = 0;

namespace {

// Entries of the stores, fixed when they were taken from the database's allocator.
int taille_seque = 0;
// The sizes are kept because freeC must be given the size that was allocated.
int taille_trav = 0;

// One entry more than n, since indices run up to and including n.
unsigned taille_table(int n) { return unsigned(n + 1) * unsigned(sizeof(elt_trav*)); }
unsigned taille_table_trav(int n) { return unsigned(n + 1) * unsigned(sizeof(elt_trav)); }

}  // namespace

// --- sequence store -------------------------------------------------------------------------

int alloue_cree_poc_(void)
{
    if (tab_seque != nullptr)
        desalloue_cree_poc_();
    const int n = MAXTRA_gen;
    // The pointers must start null: the read and write functions take a null entry as a record not
    // yet written.
    tab_seque = n >= 0 ? static_cast<elt_trav**>(mallocC_vierge(taille_table(n))) : nullptr;
    if (tab_seque == nullptr)
        return -41;
    taille_seque = n;
    max_seque = 1;
    return 0;
}

void supp_poc_(void)
{
    if (tab_seque == nullptr)
        return;
    // Frees the records but keeps the pointer table, so the store can be filled again without a
    // new allocation.
    for (int i = max_seque; i >= 1; i--) {
        freeC(tab_seque[i], sizeof(elt_trav));
        tab_seque[i] = nullptr;
    }
    max_seque = 1;
}

int desalloue_cree_poc_(void)
{
    supp_poc_();
    if (tab_seque != nullptr)
        freeC(tab_seque, taille_table(taille_seque));
    tab_seque = nullptr;
    taille_seque = 0;
    return 0;
}

int ecrit_poc_(int i, elt_trav* e)
{
    if (tab_seque == nullptr || i < 0 || i > taille_seque)
        return -1;
    if (tab_seque[i] == nullptr) {
        tab_seque[i] = static_cast<elt_trav*>(mallocC(sizeof(elt_trav)));
        if (tab_seque[i] == nullptr)
            return -2;
    }
    // supp_poc_ frees only up to max_seque, so each higher index written has to raise it.
    if (i > max_seque)
        max_seque = i;
    *tab_seque[i] = *e;
    return 0;
}

int lit_poc_(int i, elt_trav* e)
{
    if (tab_seque == nullptr || i < 0 || i > taille_seque)
        return -1;
    if (tab_seque[i] == nullptr)
        return -2;
    *e = *tab_seque[i];
    return 0;
}

int lect_seque(int i, elt_trav* e) { return lit_poc_(i, e); }

// A refused write is remembered for the whole operation, so that its driver stops with an
// error instead of reporting a truncated contour as done.
int modif_seque(int i, elt_trav e)
{
    const int r = ecrit_poc_(i, &e);
    // A later successful write does not clear the code; init_poche does.
    if (r != 0)
        erreur_seque = r;
    return r;
}

int ecr_seque(elt_trav e)
{
    // The direction of a line is worked out again from its end points, whatever the caller put in
    // g[2].
    if (e.type == 2)
        e.g[2] = angle_p(e.g[3] - e.g[0], e.g[4] - e.g[1]);
    const int r = modif_seque(ifentp, e);
    // The position moves on even after a refused write, so links already set to the following slot
    // still fit; the failure stays in erreur_seque.
    ifentp++;
    return r;
}

void lien_seque(int i, int l)
{
    elt_trav e;
    if (lect_seque(i, &e) != 0) {
        erreur_seque = -2;
        return;
    }
    e.lien = l;
    modif_seque(i, e);
}

// --- work table -----------------------------------------------------------------------------

int alloue_trav_poc(void)
{
    desalloue_trav_poc();
    taille_trav = MAXPOC;
    t_trav = MAXPOC >= 1 ? static_cast<elt_trav*>(mallocC_vierge(taille_table_trav(MAXPOC))) : nullptr;
    // No free list exists yet after allocation; erase_trav builds it.
    libre_p = -1;
    return t_trav == nullptr ? 1 : 0;
}

int desalloue_trav_poc(void)
{
    if (t_trav != nullptr)
        freeC(t_trav, taille_table_trav(taille_trav));
    t_trav = nullptr;
    libre_p = -1;
    return 0;
}

void erase_trav(void)
{
    p_poche = 1;
    if (t_trav == nullptr) {
        libre_p = -1;
        return;
    }
    libre_p = 1;
    // Chains all records into the free list, 1 to 2 to 3 and so on, with -1 after the last. Only
    // the links are rewritten, so old types and coordinates remain in the records.
    for (int i = 1; i < MAXPOC; i++)
        t_trav[i].lien = i + 1;
    t_trav[MAXPOC].lien = -1;
}

void alloue_trav(int* err)
{
    *err = 0;
    // Nothing is allocated here: the table is only reset, and *err is 0 even when there is no
    // table.
    erase_trav();
}

void desalloue_trav(void) {}

// Moves *i forward to the first line or arc and copies it with a link to the next line or arc,
// leaving the table unchanged. If 4 is a line, 7 another kind and 9 an arc, chained in that order,
// the copy of 4 links to 9.
void lect_elt(int* i, elt_trav* e)
{
    auto ligne_ou_arc = [](int k) { return t_trav[k].type == 2 || t_trav[k].type == 3; };
    // The walk is bounded by the table's size: a ring of other kinds cannot hold it.
    for (int pas = 0; !ligne_ou_arc(*i) && t_trav[*i].lien >= 1 && pas <= MAXPOC; pas++)
        *i = t_trav[*i].lien;
    *e = t_trav[*i];
    int l = t_trav[*i].lien;
    for (int pas = 0; l >= 1 && !ligne_ou_arc(l) && pas <= MAXPOC; pas++)
        l = t_trav[l].lien;
    e->lien = l;
}

// --- pocket table ---------------------------------------------------------------------------

void lect_poche(int* i, int* kind, int* first)
{
    (*i)++;
    // Start with *i at 0 and call until it comes back as 0.
    if (*i >= p_poche) {
        *i = 0;
        return;
    }
    // The sign of an entry gives the kind, and the link of the record it names leads to the first
    // element. Entry -12 with a link of -8 in record 12 gives kind 2 and first element 8.
    const int entree = t_poche[*i][0];
    *kind = entree < 0 ? 2 : 1;
    *first = std::abs(t_trav[std::abs(entree)].lien);
}

// --- writing contours -----------------------------------------------------------------------

void init_poche(double tol, int* err)
{
    *err = 0;
    ifentp = 1;
    toler_po = tol;
    ider_cont = 0;
    isens_p = 0;
    erreur_seque = 0;
}

void ferme_poche(void) { supp_poc_(); }

void ecriture_poche_elt(int kind, double g0, double g1, double g2, double g3, double g4, double g5, double g6)
{
    elt_trav e{};
    const double g[7] = {g0, g1, g2, g3, g4, g5, g6};
    std::memcpy(e.g, g, sizeof g);
    e.type = kind;
    if (kind == 2 || kind == 3) {
        e.lien = ifentp + 1;
        e.marque = iprov_p;
    } else if (kind == 11 || kind == 12 || kind == 13) {
        // The previous contour is closed before this header is written, while ifentp - 1 is still
        // its last element. The call also sets iprov_p for the new contour, so marque must be
        // filled after it.
        traitement_cont_precedent(kind, ifentp - 1);
        e.lien = -1;
        e.marque = iprov_p;
    } else {
        return;
    }
    ecr_seque(e);
}

void traitement_cont_precedent(int kind, int last)
{
    iprov_p = kind == 12 ? 1 : 0;
    if (ider_cont <= 0) {
        // The first header takes index 1, and there is no earlier contour to close.
        ider_cont = 1 - ider_cont;
        return;
    }
    elt_trav e;
    // Only an element still linked to the following slot needs closing; a header without elements
    // has -1 and a ring already closed has a negative link. With header 1 and elements 2 to 5,
    // record 5 gets the link -2 and the header gets src 5.
    if (lect_seque(last, &e) == 0 && e.lien == last + 1) {
        e.lien = -(ider_cont + 1);
        modif_seque(last, e);
        elt_trav h;
        if (lect_seque(ider_cont, &h) == 0) {
            h.src = last;
            modif_seque(ider_cont, h);
            if (h.type == 12)
                inverse_ilot(ider_cont);
            else if (h.type == 11 || h.type == 13)
                isens_p = sens_cont_seque(ider_cont);
        }
    }
    // The header is read again because a reversal has changed its src and g[5]; writing back the
    // older copy would undo that.
    elt_trav h;
    if (lect_seque(ider_cont, &h) == 0) {
        h.g[6] = isens_p;
        if (kind != 0)
            h.lien = last + 1;
        modif_seque(ider_cont, h);
    } else {
        erreur_seque = -2;
    }
    if (kind != 0)
        ider_cont = last + 1;
}

// --- orientation ----------------------------------------------------------------------------

namespace {

// The first element of the contour whose header is h, or 0 when it has none.
int premier_elt(const elt_trav& h)
{
    elt_trav d;
    if (h.src < 1 || lect_seque(h.src, &d) != 0)
        return 0;
    return std::abs(d.lien);
}

}  // namespace

int sens_cont_seque(int h)
{
    elt_trav t;
    if (lect_seque(h, &t) != 0)
        return 1;
    int i = premier_elt(t);
    double somme = 0.0, longueur = 0.0;
    // Bounded by the store's size, so that a broken ring cannot hold the walk.
    for (int pas = 0; i > 0 && pas <= taille_seque; pas++) {
        elt_trav e;
        if (lect_seque(i, &e) != 0)
            break;
        somme += surf_elt_p(e, &longueur);
        i = e.lien;
    }
    // Only the sign of the summed element areas counts; a sum of exactly 0 gives 1.
    return somme > 0 ? -1 : 1;
}

void inverse_cont(int h)
{
    elt_trav t;
    if (lect_seque(h, &t) != 0)
        return;
    t.g[5] = 1.0;
    const int f = premier_elt(t);
    if (f == 0) {
        modif_seque(h, t);
        return;
    }
    elt_trav e;
    if (lect_seque(f, &e) != 0)
        return;
    // A ring 2, 3, 4 becomes 4, 3, 2: record 3 links to 2, 4 to 3, and 2 gets -4 as the new end.
    // The old link is read before it is overwritten, and each element's own geometry is turned by
    // reorg_p.
    int avant = f, i = e.lien;
    for (int pas = 0; i > 0 && pas <= taille_seque; pas++) {
        elt_trav c;
        if (lect_seque(i, &c) != 0)
            break;
        const int suivant = c.lien;
        c.lien = avant;
        reorg_p(c.type, c.g);
        modif_seque(i, c);
        avant = i;
        i = suivant;
    }
    // The former first element is written after the loop, when avant holds the former last one,
    // which now starts the ring.
    e.lien = -avant;
    reorg_p(e.type, e.g);
    modif_seque(f, e);
    t.src = f;
    modif_seque(h, t);
}

int inverse_ilot(int h)
{
    const int sens = sens_cont_seque(h);
    if (sens == isens_p)
        inverse_cont(h);
    // This is the orientation found before any reversal, not the one the ring has now.
    return sens;
}
