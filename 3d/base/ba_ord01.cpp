// Element buffer over the temporary geometry-process records, and the element order tables.
#include "ba_ord.h"

#include <algorithm>
#include <cstring>

#include "bd_loc.h"
#include "bd_max.h"
#include "bd_tmp.h"

namespace {

// One more than the highest record index written since the last clearing.
int nb_tampon = 0;

// Fills a record of kind 1, type 0 with at most 9 reals.
void prepare_reels(TMPGEOMPROCESS* t, int n, const double* reels)
{
    init_tmpgeomprocess(t);
    n = std::clamp(n, 0, TMP_NB_REELS);
    t->cas = TMP_REELS;
    t->type = 0;
    t->nbd = n;
    for (int i = 0; i < n; ++i) t->fca[i] = reels[i];
}

// Record `indice` when it is a buffer record (kind 1, type 0) below the count.
bool lit_reels(int indice, TMPGEOMPROCESS* t)
{
    init_tmpgeomprocess(t);
    return indice >= 0 && indice < nb_tampon && l_struct_tmpgeomprocess(t, indice) &&
           t->cas == TMP_REELS && t->type == 0;
}

}  // namespace

int ba_alloc_tampon_bdd(void)
{
    nb_tampon = 0;
    return 0;
}

int ba_desalloc_tampon_bdd(void)
{
    for (int i = 0; i < nb_tampon; ++i) sup_tmpgeomprocess(i);
    nb_tampon = 0;
    return 0;
}

int ba_ajout_tampon_bdd(int n, const double* reels)
{
    TMPGEOMPROCESS t;
    prepare_reels(&t, n, reels);
    const int indice = nb_tampon++;
    return e_struct_tmpgeomprocess(&t, indice) ? 0 : 1;
}

int ba_ecrit_tampon_bdd(int indice, int n, const double* reels)
{
    TMPGEOMPROCESS t;
    prepare_reels(&t, n, reels);
    if (indice < 0 || !e_struct_tmpgeomprocess(&t, indice)) return 1;
    if (indice >= nb_tampon) nb_tampon = indice + 1;
    return 0;
}

int ba_lit_tampon_bdd(int indice, int n, double* reels)
{
    TMPGEOMPROCESS t;
    const bool lu = lit_reels(indice, &t);
    const int copies = lu ? std::min({n, t.nbd, TMP_NB_REELS}) : 0;
    for (int i = 0; i < n; ++i) reels[i] = i < copies ? t.fca[i] : 0.0;
    return lu ? 0 : 1;
}

int ba_ecrit_tampon_triplet_bdd(int indice, const double* point, int elt1, int elt2, int mode1, int mode2)
{
    const double r[7] = {point[0], point[1], point[2], double(elt1), double(elt2), double(mode1), double(mode2)};
    return ba_ecrit_tampon_bdd(indice, 7, r);
}

int ba_lit_tampon_triplet_bdd(int indice, double* point, int* elt1, int* elt2, int* mode1, int* mode2)
{
    *elt1 = *elt2 = MAXELT_gen;
    *mode1 = *mode2 = 0;
    TMPGEOMPROCESS t;
    if (!lit_reels(indice, &t)) {
        point[0] = point[1] = point[2] = 0.0;
        return 1;
    }
    for (int i = 0; i < 3; ++i) point[i] = i < t.nbd ? t.fca[i] : 0.0;
    if (t.nbd == 7) {
        // Truncated towards zero, as stored.
        *elt1 = int(t.fca[3]);
        *elt2 = int(t.fca[4]);
        *mode1 = int(t.fca[5]);
        *mode2 = int(t.fca[6]);
    }
    return 0;
}

int ba_lit_nb_tampon_bdd(int* nombre)
{
    *nombre = nb_tampon;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Order tables. Both arrays hold nb_ordre entries (the element maximum when they were taken);
// every position test uses that size, so that a later change of current piece never reaches
// past them.

int32_t* bordre = nullptr;
int32_t* bboite = nullptr;
int p_ordre = 0;
int nofo_select = 0;

namespace {

int nb_ordre = 0;
uint32_t generation_ordre = 0;
// Entries from haut_ordre on stand for vide_ordre (never written since the table was taken, or
// cleared), and marks from haut_boite on are all zero: the tables cost only the pages used, and
// taking them again only writes back what was used.
int haut_ordre = 0;
int32_t vide_ordre = 0;
int haut_boite = 0;

unsigned taille_ordre() { return unsigned(nb_ordre) * 4u; }

// Entries below fin hold what they stand for.
void remplit_ordre(int fin)
{
    fin = std::min(fin, nb_ordre);
    if (!bordre || fin <= haut_ordre) return;
    std::fill(bordre + haut_ordre, bordre + fin, vide_ordre);
    haut_ordre = fin;
}

// The arrays belong to the allocator that gave them; a new allocator has taken them back.
void oublie_si_perime()
{
    if ((bordre || bboite) && generation_ordre != generation_allocC()) {
        bordre = bboite = nullptr;
        nb_ordre = 0;
        p_ordre = 0;
        haut_ordre = haut_boite = 0;
    }
}

}  // namespace

int alloue_ordre(void)
{
    desalloue_ordre();
    nb_ordre = std::max(MAXELT_gen, 0);
    generation_ordre = generation_allocC();
    bordre = static_cast<int32_t*>(mallocC_vierge(taille_ordre()));
    if (!bordre) return -1;
    // The reopening after an external program takes them again without init_ordre: they start
    // with no element and no mark rather than with what the allocator left there.
    vide_ordre = int32_t(MAXELT_gen);
    haut_ordre = 0;
    bboite = static_cast<int32_t*>(mallocC_vierge(taille_ordre()));
    if (!bboite) return -1;
    haut_boite = 0;
    return 0;
}

int desalloue_ordre(void)
{
    oublie_si_perime();
    freeC(bboite, taille_ordre());
    bboite = nullptr;
    freeC(bordre, taille_ordre());
    bordre = nullptr;
    nb_ordre = 0;
    p_ordre = 0;
    haut_ordre = haut_boite = 0;
    return 0;
}

int init_ordre(void)
{
    oublie_si_perime();
    nofo_select = 0;
    p_ordre = 0;
    if (bordre) {
        const int32_t vide = int32_t(MAXELT_gen);
        std::fill(bordre, bordre + haut_ordre, vide);
        vide_ordre = vide;
        haut_ordre = 0;
    }
    return 0;
}

int lit_maxordre(void) { return p_ordre; }

int ecrit_maxordre(int n)
{
    oublie_si_perime();
    p_ordre = n;
    remplit_ordre(n);
    return 0;
}

int ecrit_ordre(int position, int element)
{
    oublie_si_perime();
    if (!bordre || position < 0 || position >= nb_ordre) return 0;
    remplit_ordre(position);
    bordre[position] = element;
    if (position >= p_ordre) p_ordre = position + 1;
    if (position >= haut_ordre) haut_ordre = position + 1;
    return 1;
}

int lit_ordre(int position)
{
    oublie_si_perime();
    if (!bordre || position < 0 || position >= nb_ordre) return MAXELT_gen;
    return position < haut_ordre ? bordre[position] : vide_ordre;
}

int test_ordre(int element)
{
    oublie_si_perime();
    const int fin = bordre ? std::min(p_ordre, nb_ordre) : 0;
    const int ecrits = std::min(fin, haut_ordre);
    for (int i = 0; i < ecrits; ++i)
        if (bordre[i] == element) return i;
    if (fin > ecrits && element == vide_ordre) return ecrits;
    return MAXELT_gen;
}

int sup_ordre(int position)
{
    oublie_si_perime();
    const int fin = bordre ? std::min(p_ordre, nb_ordre) : 0;
    if (position < 0 || position >= fin) return 0;
    remplit_ordre(fin);
    // The freed last entry keeps its old value.
    std::memmove(bordre + position, bordre + position + 1, size_t(fin - position - 1) * 4);
    p_ordre = fin - 1;
    return 1;
}

int init_eff_bit_mani(void)
{
    oublie_si_perime();
    if (bboite) std::fill(bboite, bboite + haut_boite, 0);
    haut_boite = 0;
    return 0;
}

int test_pas_deja_eff_bit_mani(int element)
{
    oublie_si_perime();
    if (!bboite || element < 0 || element >= nb_ordre || bboite[element]) return 0;
    bboite[element] = 1;
    if (element >= haut_boite) haut_boite = element + 1;
    return 1;
}
