// Display states: the table of distinct ETAT records of each database, shared by index.
#include <cstddef>
#include <cstring>

#include "bd_eta.h"
#include "bd_his.h"
#include "bd_loc.h"

// Keeps, for the database selected by indpiece_bdd, an array of blocks holding encoded display
// states, so that an element only needs the index of its state. alloue_glo_eta comes first: it
// puts the default state at index 0, the value e_struct_eta also returns when it cannot store a
// state. e_struct_eta scans the array for an equal state and appends a block only when it finds
// none. e_tout_eta and l_tout_eta convert between an ETAT and its block, and the _elt functions
// add the link from an element number to the index.
GLOBALE* tab_glo_eta_gen[NB_BDD];
// Index of the last record, not a count: -1 goes with a null table. The array holds exactly this
// value + 1 blocks, and that product is the size given to reallocC and freeC.
int32_t pos_glo_eta_gen[NB_BDD];

// Stored form of a state (5 fields). The flag bytes of field 0 follow this order; the 16-bit
// values of field 1 are couleur, couche + 1, niveau + 1, profil; field 3 holds the seven flag
// arrays in 256-byte slots (pv and fp use the first 128 bytes of theirs).
#define ETA_NB_FLAGS 24
#define ETA_NB_COURTS 4
#define ETA_NB_SLOTS 7

static int* flag_eta(ETAT* e, int k)
{
    // Entry k is byte k of stored field 0, for instance trialt is byte 13. Moving an entry would
    // make blocks already written to a piece file read back into the wrong flags.
    static const size_t decalages[ETA_NB_FLAGS] = {
        offsetof(ETAT, trihui), offsetof(ETAT, oui_3d), offsetof(ETAT, tripts), offsetof(ETAT, tridro),
        offsetof(ETAT, tricer), offsetof(ETAT, tribez), offsetof(ETAT, trisur), offsetof(ETAT, trisym),
        offsetof(ETAT, tripol), offsetof(ETAT, trigil), offsetof(ETAT, trigli), offsetof(ETAT, tritex),
        offsetof(ETAT, tricyc), offsetof(ETAT, trialt), offsetof(ETAT, trivol), offsetof(ETAT, triblo),
        offsetof(ETAT, trihac), offsetof(ETAT, triouv), offsetof(ETAT, tritxt), offsetof(ETAT, tricot),
        offsetof(ETAT, triseg), offsetof(ETAT, triarc), offsetof(ETAT, colill), offsetof(ETAT, triplg)};
    return reinterpret_cast<int*>(reinterpret_cast<char*>(e) + decalages[k]);
}

struct SLOT_ETA {
    size_t decalage;
    size_t taille;
};

// Entry k starts at byte k * 256 of field 3, so fn, entry 5, starts at byte 1280. The order is
// part of the stored form.
static const SLOT_ETA slots_eta[ETA_NB_SLOTS] = {
    {offsetof(ETAT, cv), 256}, {offsetof(ETAT, pv), 128}, {offsetof(ETAT, qk), 256},
    {offsetof(ETAT, fc), 256}, {offsetof(ETAT, fp), 128}, {offsetof(ETAT, fn), 256},
    {offsetof(ETAT, cl), 256}};

int init_trietat(ETAT* e)
{
    e->couche = -1;
    e->plan = -1;
    e->niveau = -1;
    e->couleur = 10;
    e->profil = 1;
    for (int k = 0; k < ETA_NB_FLAGS; k++)
        *flag_eta(e, k) = 1;
    // Must follow the loop, which has just set this flag to 1 with the others.
    e->trialt = 0;
    e->alt = 0.0;
    // The arrays hold the character '1', not the number 1.
    memset(e->cv, '1', sizeof e->cv);
    memset(e->qk, '1', sizeof e->qk);
    memset(e->pv, '1', sizeof e->pv);
    memset(e->fc, '1', sizeof e->fc);
    memset(e->fn, '1', sizeof e->fn);
    memset(e->fp, '1', sizeof e->fp);
    memset(e->cl, '1', sizeof e->cl);
    return 0;
}

// Returns 1 for equal states, the reverse of memcmp. Members are compared one by one, so padding
// bytes cannot make two equal states differ.
int comp_trietat(ETAT* a, ETAT* b)
{
    for (int k = 0; k < ETA_NB_FLAGS; k++)
        if (*flag_eta(a, k) != *flag_eta(b, k))
            return 0;
    if (a->couleur != b->couleur || a->couche != b->couche || a->plan != b->plan ||
        a->niveau != b->niveau || a->profil != b->profil)
        return 0;
    if (memcmp(a->cv, b->cv, sizeof a->cv) || memcmp(a->fc, b->fc, sizeof a->fc) ||
        memcmp(a->cl, b->cl, sizeof a->cl) || memcmp(a->qk, b->qk, sizeof a->qk) ||
        memcmp(a->fn, b->fn, sizeof a->fn) || memcmp(a->pv, b->pv, sizeof a->pv) ||
        memcmp(a->fp, b->fp, sizeof a->fp))
        return 0;
    return a->alt == b->alt;
}

// Gives an empty block the 5 fields with their values; on shortage the block is left empty.
static int cree_champs_eta(GLOBALE* glo)
{
    static const int types[NB_CHAMPS_ETA] = {GLO_OCTET, GLO_INT2, GLO_REEL8, GLO_BLOC256, GLO_NOPLAN};
    static const int32_t nombres[NB_CHAMPS_ETA] = {ETA_NB_FLAGS, ETA_NB_COURTS, 1, ETA_NB_SLOTS, 1};
    if (!alloue_stucture_globale(NB_CHAMPS_ETA, glo))
        return 0;
    for (int k = 0; k < NB_CHAMPS_ETA; k++) {
        glo->nbe[k] = nombres[k];
        glo->typ[k] = (int16_t)types[k];
        if (!alloue_champs_globale(nombres[k], types[k], &glo->chp[k])) {
            // The count goes back to 0 before the release, since this field has no array to match
            // it.
            glo->nbe[k] = 0;
            desalloue_stucture_globale(glo);
            return 0;
        }
    }
    // pv and fp fill only half of their slots; the other 128 bytes keep these zeros.
    memset(glo->chp[3], 0, (size_t)ETA_NB_SLOTS * 256);
    return 1;
}

// The block holds the 5-field layout with enough values to read or write a whole state.
static int forme_eta(const GLOBALE* glo)
{
    // Extra fields or values are accepted and ignored; a missing or shorter one makes the block
    // unusable.
    static const int types[NB_CHAMPS_ETA] = {GLO_OCTET, GLO_INT2, GLO_REEL8, GLO_BLOC256, GLO_NOPLAN};
    static const int32_t nombres[NB_CHAMPS_ETA] = {ETA_NB_FLAGS, ETA_NB_COURTS, 1, ETA_NB_SLOTS, 1};
    if (glo->nbt < NB_CHAMPS_ETA)
        return 0;
    for (int k = 0; k < NB_CHAMPS_ETA; k++)
        if (glo->typ[k] != types[k] || glo->nbe[k] < nombres[k] || !glo->chp[k])
            return 0;
    return 1;
}

int e_tout_eta(GLOBALE* glo, ETAT* e)
{
    if (!glo || !e)
        return 0;
    // Only an empty block is given the layout. A filled one is overwritten in place, or refused
    // unchanged if its form does not fit.
    if (glo->nbt == 0 && !cree_champs_eta(glo))
        return 0;
    if (!forme_eta(glo))
        return 0;
    unsigned char* octets = (unsigned char*)glo->chp[0];
    for (int k = 0; k < ETA_NB_FLAGS; k++)
        octets[k] = *flag_eta(e, k) != 0;
    // The shift by one stores the unset value -1 as 0: couche -1 gives 0 and couche 4 gives 5.
    // l_tout_eta subtracts it again, and plan is treated the same way.
    int16_t courts[ETA_NB_COURTS] = {(int16_t)e->couleur, (int16_t)(e->couche + 1),
                                     (int16_t)(e->niveau + 1), (int16_t)e->profil};
    memcpy(glo->chp[1], courts, sizeof courts);
    memcpy(glo->chp[2], &e->alt, sizeof e->alt);
    for (int k = 0; k < ETA_NB_SLOTS; k++)
        memcpy(glo->chp[3] + (size_t)k * 256, (const char*)e + slots_eta[k].decalage, slots_eta[k].taille);
    NOPLAN plan = (NOPLAN)(e->plan + 1);
    memcpy(glo->chp[4], &plan, sizeof plan);
    return 1;
}

int l_tout_eta(GLOBALE* glo, ETAT* e)
{
    if (!glo || !e || glo->nbt == 0 || !forme_eta(glo))
        return 0;
    const unsigned char* octets = (const unsigned char*)glo->chp[0];
    for (int k = 0; k < ETA_NB_FLAGS; k++)
        *flag_eta(e, k) = octets[k] != 0;
    int16_t courts[ETA_NB_COURTS];
    memcpy(courts, glo->chp[1], sizeof courts);
    e->couleur = courts[0];
    e->couche = courts[1] - 1;
    e->niveau = courts[2] - 1;
    e->profil = courts[3];
    memcpy(&e->alt, glo->chp[2], sizeof e->alt);
    for (int k = 0; k < ETA_NB_SLOTS; k++)
        memcpy((char*)e + slots_eta[k].decalage, glo->chp[3] + (size_t)k * 256, slots_eta[k].taille);
    NOPLAN plan;
    memcpy(&plan, glo->chp[4], sizeof plan);
    e->plan = plan - 1;
    return 1;
}

int alloue_glo_eta(void)
{
    if (tab_glo_eta_gen[indpiece_bdd])
        desalloue_glo_eta();
    tab_glo_eta_gen[indpiece_bdd] = nullptr;
    pos_glo_eta_gen[indpiece_bdd] = -1;
    ETAT defaut;
    init_trietat(&defaut);
    // A failure leaves no table behind.
    if (aj_bdd_eta() != 0)
        return 0;
    if (!e_tout_eta(&tab_glo_eta_gen[indpiece_bdd][0], &defaut)) {
        desalloue_glo_eta();
        return 0;
    }
    return 1;
}

int desalloue_glo_eta(void)
{
    GLOBALE* tab = tab_glo_eta_gen[indpiece_bdd];
    int32_t dernier = pos_glo_eta_gen[indpiece_bdd];
    if (tab) {
        // The fields of each block go first, as they can only be reached through the array freed
        // next.
        for (int32_t i = dernier; i >= 0; i--)
            desalloue_stucture_globale(&tab[i]);
        freeC(tab, (unsigned int)(dernier + 1) * sizeof(GLOBALE));
    }
    tab_glo_eta_gen[indpiece_bdd] = nullptr;
    pos_glo_eta_gen[indpiece_bdd] = -1;
    return 0;
}

// Returns the index of a new empty block, or -1. The array may move, so pointers into it taken
// before the call must be fetched again.
int aj_bdd_eta(void)
{
    GLOBALE* tab = tab_glo_eta_gen[indpiece_bdd];
    int32_t nb = tab ? pos_glo_eta_gen[indpiece_bdd] + 1 : 0;
    GLOBALE* nouv = (GLOBALE*)reallocC(tab, (unsigned int)nb * sizeof(GLOBALE),
                                       (unsigned int)(nb + 1) * sizeof(GLOBALE));
    if (!nouv)
        return -1;
    nouv[nb] = GLOBALE{0, nullptr, nullptr, nullptr};
    tab_glo_eta_gen[indpiece_bdd] = nouv;
    pos_glo_eta_gen[indpiece_bdd] = nb;
    return nb;
}

int e_struct_eta(ETAT* e)
{
    if (!e)
        return 0;
    ETAT lu;
    // lu needs no initial values: it is compared only after l_tout_eta has succeeded and set every
    // member that comp_trietat looks at.
    for (int32_t i = 0; i <= pos_glo_eta_gen[indpiece_bdd] && tab_glo_eta_gen[indpiece_bdd]; i++)
        if (l_tout_eta(&tab_glo_eta_gen[indpiece_bdd][i], &lu) && comp_trietat(&lu, e))
            return i;
    int i = aj_bdd_eta();
    // 0 is the index of the default state, so a shortage leaves the caller with the default
    // display.
    if (i < 0)
        return 0;
    if (!e_tout_eta(&tab_glo_eta_gen[indpiece_bdd][i], e)) {
        // The record appended is given back: the array loses its last block.
        freeC(&tab_glo_eta_gen[indpiece_bdd][i], sizeof(GLOBALE));
        pos_glo_eta_gen[indpiece_bdd] = i - 1;
        if (i == 0)
            tab_glo_eta_gen[indpiece_bdd] = nullptr;
        return 0;
    }
    return i;
}

int l_struct_eta(ETAT* e, int indice)
{
    // Done before the index is checked, so that e holds the default state even when 0 is returned.
    init_trietat(e);
    if (indice < 0 || indice > pos_glo_eta_gen[indpiece_bdd] || !tab_glo_eta_gen[indpiece_bdd])
        return 0;
    // Read in place: the fields the record lacks keep their initial values, and no byte of the
    // buffer (its padding included) comes from an uninitialised copy.
    return l_tout_eta(&tab_glo_eta_gen[indpiece_bdd][indice], e);
}

int e_struct_eta_elt(ETAT* e, int n)
{
    // The index is stored only once tes_eta_elt or cre_eta_elt has succeeded for element n.
    if (!tes_eta_elt(n) && !cre_eta_elt(n))
        return 0;
    return e_eta_elt(e_struct_eta(e), n);
}

int l_struct_eta_elt(ETAT* e, int n)
{
    init_trietat(e);
    if (!tes_eta_elt(n))
        return 0;
    return l_struct_eta(e, l_eta_elt(n));
}
