// The attribute record of a vocabulary field and the panel state it carries.
#include "gd_att_voc.h"

#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"

#include <cstdio>
#include <cstring>

namespace {

// Packs the panel state of a vocabulary field, with its versions of type and key pairs, into an
// attribute record, and restores both from it. gd_cree_structure_attribut writes the bytes and
// gd_cree_structure_lispec reads them in the same order, so the two must change together. Fixed
// bytes come first, then one entry count per version, while the pairs follow each other in the
// array of shorts. The length, angle and tolerance states are each folded into one code by the
// gd_state_to functions and unfolded by their counterparts.
unsigned char octet(int v) { return static_cast<unsigned char>(v & 0xff); }

}  // namespace

// Style 2 gives the unit itself, 1 to 9, with 4 for a unit out of range. Styles 3 and 4 give 10
// and 16, and any other style gives 0.
int gd_state_to_normel(void)
{
    switch (istate[IS_STYLE_UNITE_LONGUEUR_VOCAB]) {
    case 2: {
        const int c = istate[IS_UNITE_LONGUEUR_VOCAB];
        return (c >= 1 && c <= 9 && c != 4) ? c : 4;
    }
    case 3: return 10;
    case 4: return 16;
    default: return 0;
    }
}

// Gives 11 to 15: state 3 becomes 13, and a state outside 2 to 5 becomes 11.
int gd_state_to_normea(void) { return istate[IS_NORMEA_VOCAB] >= 2 && istate[IS_NORMEA_VOCAB] <= 5 ? 10 + istate[IS_NORMEA_VOCAB] : 11; }
// Same scheme six higher, 17 to 21: state 3 becomes 19, and a state outside 2 to 5 becomes 17.
int gd_state_to_normet(void) { return istate[IS_NORMET_VOCAB] >= 2 && istate[IS_NORMET_VOCAB] <= 5 ? 16 + istate[IS_NORMET_VOCAB] : 17; }

// Sets style and unit together. Codes 0, 10 and 16 put the unit at 1, so a unit chosen under those
// styles does not survive a round trip. An unknown code, such as 12, changes neither state.
int gd_normel_to_state(int norme)
{
    if (norme == 0)
        istate[IS_STYLE_UNITE_LONGUEUR_VOCAB] = 1, istate[IS_UNITE_LONGUEUR_VOCAB] = 1;
    else if (norme >= 1 && norme <= 9)
        istate[IS_STYLE_UNITE_LONGUEUR_VOCAB] = 2, istate[IS_UNITE_LONGUEUR_VOCAB] = norme;
    else if (norme == 10)
        istate[IS_STYLE_UNITE_LONGUEUR_VOCAB] = 3, istate[IS_UNITE_LONGUEUR_VOCAB] = 1;
    else if (norme == 16)
        istate[IS_STYLE_UNITE_LONGUEUR_VOCAB] = 4, istate[IS_UNITE_LONGUEUR_VOCAB] = 1;
    return 0;
}

// Code 13 gives back state 3. A code outside 11 to 15 leaves the state alone, unlike
// gd_normet_to_state, which falls back to 1.
int gd_normea_to_state(int norme)
{
    if (norme == 11)
        istate[IS_NORMEA_VOCAB] = 1;
    else if (norme >= 12 && norme <= 15)
        istate[IS_NORMEA_VOCAB] = norme - 10;
    return 0;
}

int gd_normet_to_state(int norme)
{
    istate[IS_NORMET_VOCAB] = norme >= 18 && norme <= 21 ? norme - 16 : 1;
    return 0;
}

// Edition type 3 is constant for any key, type 2 only for the four keys listed, and types 10 to 12
// for none. The other types follow the panel's own flag.
int gd_verifie_cst_fct_voc(int clef)
{
    switch (istate[IS_TYPE_EDITION_VOCAB]) {
    case 3: return 1;
    case 2: return clef == 201 || clef == 202 || clef == 102 || clef == 103 ? 1 : 0;
    case 10:
    case 11:
    case 12: return 0;
    default: return bstate[BS_VOCAB_CONSTANT];
    }
}

// Returns 0 in both outcomes, so a caller must look at the record to know whether it was built.
// Two versions of 3 and 1 entries give s = 4, two count bytes and 8 shorts, the first 6 for
// version 0.
int gd_cree_structure_attribut(GD_LISPEC_VERSION* l, ATT* a)
{
    const int v = l->nb_version;
    int s = 0;
    for (int i = 0; i < v; i++)
        s += l->liste_version[i].nb_spec;
    init_triatt(a);
    unsigned char* bits = static_cast<unsigned char*>(mallocC(static_cast<unsigned>(GD_NB_OCTETS_VOC + v)));
    // With no entries the null pointer is intended, which is why the failure test looks at shorts
    // only when s > 0.
    int16_t* shorts = s > 0 ? static_cast<int16_t*>(mallocC(static_cast<unsigned>(2 * s) * sizeof(int16_t))) : nullptr;
    auto* chaines = static_cast<char(*)[256]>(mallocC(256));
    // A record that cannot be built whole is given empty.
    if (!bits || (s > 0 && !shorts) || !chaines) {
        freeC(bits, static_cast<unsigned>(GD_NB_OCTETS_VOC + v));
        freeC(shorts, static_cast<unsigned>(2 * s) * sizeof(int16_t));
        freeC(chaines, 256);
        return 0;
    }
    // The counts must match the allocated sizes, because gd_desalloue_structure_vocab computes
    // from them what it gives to freeC.
    a->nbb = GD_NB_OCTETS_VOC + v, a->nbe = 2 * s, a->nbd = 0, a->nbs = 1;
    a->adrbit = bits, a->adrsho = shorts, a->adrstr = chaines;
    bits[0] = octet(istate[IS_TYPE_EDITION_VOCAB]);
    bits[1] = octet(bstate[BS_CHAMP_REPONSE]);
    bits[2] = octet(istate[IS_ZONE_VOCAB]);
    bits[3] = octet(istate[IS_CHAMP_VOCAB]);
    bits[4] = octet(istate[IS_ATTACHE_VOCAB]);
    bits[5] = octet(istate[IS_DECIMALES_VOCAB]);
    bits[6] = octet(gd_state_to_normel());
    bits[7] = octet(gd_state_to_normea());
    bits[8] = octet(gd_state_to_normet());
    bits[9] = octet(istate[IS_PRECISION_VOCAB]);
    bits[10] = octet(bstate[BS_VOCAB_CONSTANT]);
    // The first entry of the first version decides the constant flag and replaces the panel's
    // value.
    if (v >= 1 && l->liste_version[0].nb_spec >= 1)
        bits[10] = octet(gd_verifie_cst_fct_voc(l->liste_version[0].liste_spec[0].clef));
    // Versions, and the entries of each version, are counted in one byte, so a count must not
    // exceed 255 to be read back unchanged.
    bits[11] = octet(v);
    int k = 0;
    for (int i = 0; i < v; i++) {
        const GD_LISTE_SPEC& ls = l->liste_version[i];
        bits[GD_NB_OCTETS_VOC + i] = octet(ls.nb_spec);
        for (int j = 0; j < ls.nb_spec; j++) {
            shorts[k++] = static_cast<int16_t>(ls.liste_spec[j].type);
            shorts[k++] = static_cast<int16_t>(ls.liste_spec[j].clef);
        }
    }
    snprintf(chaines[0], 256, "%s", sstate[108]);
    return 0;
}

// The list is reset without being freed, so l must not own anything on entry. A record without the
// fixed bytes leaves the list empty and the panel state untouched.
int gd_cree_structure_lispec(ATT* a, GD_LISPEC_VERSION* l)
{
    gd_init_lispec_version(l);
    if (a->nbb < GD_NB_OCTETS_VOC || !a->adrbit)
        return 0;
    const unsigned char* b = a->adrbit;
    istate[IS_TYPE_EDITION_VOCAB] = b[0], bstate[BS_CHAMP_REPONSE] = b[1], istate[IS_ZONE_VOCAB] = b[2], istate[IS_CHAMP_VOCAB] = b[3], istate[IS_ATTACHE_VOCAB] = b[4];
    istate[IS_DECIMALES_VOCAB] = b[5];
    gd_normel_to_state(b[6]);
    gd_normea_to_state(b[7]);
    gd_normet_to_state(b[8]);
    istate[IS_PRECISION_VOCAB] = b[9];
    bstate[BS_VOCAB_CONSTANT] = b[10];
    int k = 0;
    for (int i = 0; i < b[11] && GD_NB_OCTETS_VOC + i < a->nbb; i++) {
        gd_ajoute_lispec_version(l);
        // A failed growth empties the list and sets its count to 0, so entry i would not exist.
        if (l->nb_version != i + 1)
            break;
        // n pairs take 2 * n shorts: with k = 6 and nbe = 8 one pair fits and two do not. A
        // version that does not fit stays in the list, empty, and k does not move.
        const int n = b[GD_NB_OCTETS_VOC + i];
        // Only the pairs the record holds.
        if (k + 2 * n > a->nbe || gd_alloue_liste_spec(&l->liste_version[i], n) != 0)
            continue;
        for (int j = 0; j < n; j++) {
            GD_SPECIF& s = l->liste_version[i].liste_spec[j];
            s.type = a->adrsho[k++];
            s.clef = a->adrsho[k++];
            s.msg[0] = 0;
        }
    }
    if (a->nbs >= 1 && a->adrstr)
        snprintf(sstate[108], LONG_SSTATE, "%.*s", LONG_SSTATE - 1, a->adrstr[0]);
    return 0;
}

// Byte 0 is the edition type: 1 to 3 give 25111 to 25113, and 10 to 12 give 25114 to 25116. Any
// other type or an empty record gives 0.
int gd_get_nofo_edit_vocab(int ind)
{
    ATT a;
    l_struct_att_elt(&a, ind);
    if (a.nbb < 1 || !a.adrbit)
        return 0;
    const int kind = a.adrbit[0];
    switch (kind) {
    case 1:
    case 2:
    case 3: return 25110 + kind;
    case 10:
    case 11:
    case 12: return 25104 + kind;
    default: return 0;
    }
}

// Finds the highest byte 3, the field number, among valid vocabulary elements from index 4 on, or
// 0 if there are none. Database 3 stays selected afterwards.
int gd_get_dernier_ch_vocab(void)
{
    passerelle_bdd(3);
    int max = 0;
    for (int e = 4; !fin_elt(e); e++) {
        if (l_type(e) != GD_TYPE_VOCAB || !valid_elt(e))
            continue;
        ATT a;
        l_struct_att_elt(&a, e);
        if (a.nbb > 3 && a.adrbit && a.adrbit[3] > max)
            max = a.adrbit[3];
    }
    return max;
}

// Neither pointers nor counts are reset, so the record must be initialised again before it is
// reused or freed again.
int gd_desalloue_structure_vocab(ATT* a)
{
    if (a->nbb > 0)
        freeC(a->adrbit, static_cast<unsigned>(a->nbb));
    if (a->nbe > 0)
        freeC(a->adrsho, static_cast<unsigned>(a->nbe) * sizeof(int16_t));
    if (a->nbd > 0)
        freeC(a->adrdou, static_cast<unsigned>(a->nbd) * sizeof(double));
    if (a->nbs > 0)
        freeC(a->adrstr, static_cast<unsigned>(a->nbs) * 256);
    return 0;
}
