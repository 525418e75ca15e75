// Sheet window elements: history record (typdef, 25301, 2; two points; width and height),
// attribute record (five bytes, one short), re-execution into the frame, rewrite after a
// modification, and the accessors of the attribute slots.
#include "gd_fen29.h"

#include "gd_cadre.h"

#include "ba_dra.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// Positions of the values in the element's byte array. They are the stored layout, so changing
// their order would make records already written read back with their values swapped. NB_OCTETS is
// the length gd_ecrit_fen_gdao allocates.
enum { B_TYPE = 0, B_ATTACH = 1, B_ZONE = 2, B_REF = 3, B_CRE = 4, NB_OCTETS = 5 };

// The element's own attribute arrays, written through in place; false when it has none of the
// sheet's shape.
bool attributs(int n, ATT* a)
{
    // Lengths and pointers are both tested, so after a true result a caller may index the five
    // bytes and adrsho[0] without a check of its own.
    l_struct_att_elt(a, n);
    return a->nbb >= NB_OCTETS && a->adrbit && a->nbe >= 1 && a->adrsho;
}

// An element without the record reads as 0, which a caller cannot tell from a stored 0.
int octet(int n, int slot)
{
    ATT a;
    return attributs(n, &a) ? a.adrbit[slot] : 0;
}

bool tient_octet(int v) { return v >= 0 && v <= 255; }

}  // namespace

// Writes the whole element: history, then attributes, then the general properties. With ajoutbdd
// set, a new element is made and its number returned in noelt; otherwise noelt must already hold
// the element to rewrite. The range checks come before any change, so a value refused with
// GD_ERR_OCTET_FEN leaves the element and its old history as they were.
int gd_ecrit_fen_gdao(int ajoutbdd, int typdef, int nofo, double*, int no_zone, int trait, int couche, int couleur,
                      int niveau, int groupe, int nplan, int type_fen, int ind_ref, int ind_cre, double* pt1,
                      double* pt2, int attach, double haut, double larg, int ind_fen, const char* nom_fen, int* noelt)
{
    // A value that does not fit its slot would come back as another window.
    for (int v : {type_fen, attach, no_zone, ind_ref, ind_cre})
        if (!tient_octet(v))
            return GD_ERR_OCTET_FEN;
    // The slot number is signed because -1 is a legal value: gd_maj_fen_graphique stores it for a
    // frame that has no open window.
    if (ind_fen < INT16_MIN || ind_fen > INT16_MAX)
        return GD_ERR_OCTET_FEN;
    if (ajoutbdd)
        *noelt = aj_bdd_elt();
    else
        sup_his(*noelt);
    const int n = *noelt;
    if (n <= 0)
        return 6;
    cre_his(n);
    // The history layout is shared with gd_exec_fen_gdao, which reads integer 0 and the two points
    // back by the same indexes.
    all_ent_his(3, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, nofo, n);
    e_ent_his(2, 2, n);
    all_tri_his(2, n);
    for (int i = 0; i < 2; i++) {
        TRIPLET t;
        init_triplet(&t);
        memcpy(t.pt, i == 0 ? pt1 : pt2, sizeof t.pt);
        e_tri_his(i, t, n);
    }
    all_dou_his(2, n);
    // Width goes in first and height second, the reverse of the parameter order (haut, larg);
    // gd_exec_fen_gdao relies on this order.
    e_dou_his(0, larg, n);
    e_dou_his(1, haut, n);
    e_snom(nom_fen ? nom_fen : "", n);
    ATT a;
    init_triatt(&a);
    a.nbb = NB_OCTETS;
    a.adrbit = static_cast<unsigned char*>(mallocC(NB_OCTETS));
    a.nbe = 1;
    a.adrsho = static_cast<int16_t*>(mallocC(sizeof(int16_t)));
    // The record is attached when both arrays exist. Otherwise the one that was obtained is given
    // back with the size it was asked for.
    if (a.adrbit && a.adrsho) {
        const int v[NB_OCTETS] = {type_fen, attach, no_zone, ind_ref, ind_cre};
        for (int i = 0; i < NB_OCTETS; i++)
            a.adrbit[i] = static_cast<unsigned char>(v[i]);
        a.adrsho[0] = static_cast<int16_t>(ind_fen);
        e_struct_att_elt(&a, n);
    } else {
        if (a.adrbit)
            freeC(a.adrbit, NB_OCTETS);
        if (a.adrsho)
            freeC(a.adrsho, sizeof(int16_t));
    }
    e_plan(nplan, n);
    e_ngda(niveau, n);
    e_type(GD_TYPE_FEN_GDAO, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    return 0;
}

// Rebuilds the frame from the history and the attach byte, so a changed point or attach mode shows
// in the frame after this runs. An element without history is refused with 119.
int gd_exec_fen_gdao(int, int ind)
{
    if (!tes_his(ind))
        return 119;
    int typdef = 0;
    TRIPLET t1, t2;
    double larg = 0, haut = 0;
    l_ent_his(0, &typdef, ind);
    l_tri_his(0, &t1, ind);
    l_tri_his(1, &t2, ind);
    l_dou_his(0, &larg, ind);
    l_dou_his(1, &haut, ind);
    const int attach = octet(ind, B_ATTACH);
    double cadre[9];
    // The definition type becomes a small mode number: 3600, the value gd_ecrit_modif_fen_gdao
    // writes, gives 1.
    gd_calcul_cadre_fen_gdao(typdef - 3599, t1.pt, t2.pt, attach, larg, haut, cadre);
    a_exis(ind);
    e_tabfca(3, 3, cadre, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// Moves the window to two new points. An element with a history is updated in place; one without
// gets a complete record built from its present attributes and properties. Both ways leave
// definition type 3600.
int gd_ecrit_modif_fen_gdao(int ind, double* pt1, double* pt2)
{
    int attach = octet(ind, B_ATTACH);
    // The present attach mode is kept when gd_det_point_fenetre accepts it for the points; a
    // return of 0 has a default mode worked out from them.
    if (!gd_det_point_fenetre(attach, pt1, pt2))
        gd_det_mode_attache_defaut(pt1, pt2, &attach);
    if (tes_his(ind)) {
        e_ent_his(0, 3600, ind);
        for (int i = 0; i < 2; i++) {
            TRIPLET t;
            // The triplet is read before it is written so that its fields other than pt keep their
            // values.
            l_tri_his(i, &t, ind);
            memcpy(t.pt, i == 0 ? pt1 : pt2, sizeof t.pt);
            e_tri_his(i, t, ind);
        }
        ATT a;
        if (attributs(ind, &a))
            a.adrbit[B_ATTACH] = static_cast<unsigned char>(attach);
        return 0;
    }
    int zone = 0, type = 0, ref = 0, cre = 0, indfen = -1;
    gd_recup_histo_fenetre_gdao(ind, &zone, &type, &ref, &cre, &indfen);
    char nom[256] = "";
    l_snom(nom, ind);
    int n = ind;
    // The properties are all read as arguments before the call deletes and rewrites anything. The
    // size comes from the points: (10, 20) and (110, 70) give a height of 50 and a width of 100.
    return gd_ecrit_fen_gdao(0, 3600, GD_NOFO_FEN_GDAO, nullptr, zone, l_trait(ind), l_couche(ind), l_color(ind),
                             l_ngda(ind), l_groupe(ind), l_plan(ind), type, ref, cre, pt1, pt2, attach,
                             std::fabs(pt2[1] - pt1[1]), std::fabs(pt2[0] - pt1[0]), indfen, nom, &n);
}

int gd_recup_cadre_fenetre(int indelt, int* attach, double* cadre)
{
    *attach = octet(indelt, B_ATTACH);
    // cadre must have room for nine doubles, the 3 by 3 table that gd_exec_fen_gdao stores.
    int32_t n = 3;
    l_tabfca(3, &n, cadre, indelt);
    return 1;
}

int gd_recup_histo_fenetre_gdao(int indelt, int* no_zone, int* typ_fen, int* ind_ref, int* ind_cre, int* ind_fen)
{
    *no_zone = *typ_fen = *ind_ref = *ind_cre = 0;
    *ind_fen = -1;
    ATT a;
    // The defaults are already in place, and the return is 1 here too, so the result does not tell
    // whether the element had a record.
    if (!attributs(indelt, &a))
        return 1;
    *typ_fen = a.adrbit[B_TYPE];
    *no_zone = a.adrbit[B_ZONE];
    *ind_ref = a.adrbit[B_REF];
    *ind_cre = a.adrbit[B_CRE];
    *ind_fen = a.adrsho[0];
    return 1;
}

// Writes straight into the element's own array. The value must fit 16 bits, since it is narrowed
// without a test.
int gd_ecrit_indfen_fgx_gdao(int indelt, int ind_fen)
{
    ATT a;
    if (attributs(indelt, &a))
        a.adrsho[0] = static_cast<int16_t>(ind_fen);
    return 1;
}

// An element without the record gives 0 here, while gd_recup_histo_fenetre_gdao gives -1 for the
// same slot.
int gd_lit_indfen_fgx_gdao(int indelt, int* ind_fen)
{
    *ind_fen = 0;
    ATT a;
    if (attributs(indelt, &a))
        *ind_fen = a.adrsho[0];
    return 1;
}

int gd_lit_typ_fen_gdao(int indelt, int* typ_fen)
{
    *typ_fen = octet(indelt, B_TYPE);
    return 1;
}

// Vocabulary fields (type 27) keep their zone in the same byte; their record may carry no short.
int gd_ecrit_no_zone_gdao(int indelt, int no_zone)
{
    if (!tient_octet(no_zone))
        return 0;
    ATT a;
    l_struct_att_elt(&a, indelt);
    // The test asks just for enough bytes to reach the zone, three or more, since attributs would
    // refuse a record that has no short.
    if (a.nbb > B_ZONE && a.adrbit)
        a.adrbit[B_ZONE] = static_cast<unsigned char>(no_zone);
    return 1;
}

int gd_lit_no_zone_gdao(int indelt, int* no_zone)
{
    *no_zone = 0;
    ATT a;
    l_struct_att_elt(&a, indelt);
    if (a.nbb > B_ZONE && a.adrbit)
        *no_zone = a.adrbit[B_ZONE];
    return 1;
}

int gd_ecrit_att_fen_gdao(int indelt, int type_fen, int attach, int ind_ref)
{
    ATT a;
    // Everything is checked before the first write, so the three bytes change together or not at
    // all. The zone and B_CRE bytes are left alone.
    if (!attributs(indelt, &a) || !tient_octet(type_fen) || !tient_octet(attach) || !tient_octet(ind_ref))
        return 0;
    a.adrbit[B_TYPE] = static_cast<unsigned char>(type_fen);
    a.adrbit[B_ATTACH] = static_cast<unsigned char>(attach);
    a.adrbit[B_REF] = static_cast<unsigned char>(ind_ref);
    return 1;
}

// Returns 0 for an element that has no history.
int gd_lit_typdef_fen_gdao(int indelt)
{
    int typdef = 0;
    if (tes_his(indelt))
        l_ent_his(0, &typdef, indelt);
    return typdef;
}
