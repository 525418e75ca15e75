// The first steps every plane command shares: the default name, the origin and the reference
// plane, and the test that refuses a plane already made.
#include "ge_pla.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_pan.h"

namespace {

// Number of the message put before "No n" in a default name. Zero, as for cas 0, 3 or 5, means no
// prefix, and moni_nom_plan then reads no message.
int message_prefixe(int cas)
{
    switch (cas) {
    case 1: return 799;
    case 2: return 800;
    case 4: return 1301;
    case 6: return 1302;
    case 7: return 1311;
    default: return 0;
    }
}

// The reference plane step: the current plane when its kind suits cas. False when refused.
bool reference_admise(int cas, int* pplan)
{
    int npl = istate[IS_PLAN_ACTIF];
    *pplan = lire_pos_pla(npl);
    // A negative cas takes whatever the current plane gives, position 0 included.
    if (cas < 0)
        return true;
    const int type = *pplan > 0 ? l_type(*pplan) : 0;
    // cas 1 wants type 11 and cas 3 type 13; a missing plane is refused here.
    if (cas > 0)
        return *pplan > 0 && type == cas + 10;
    // With cas 0 a missing plane passes, since the code below still settles on a plane number of
    // at least 1.
    if (*pplan != 0 && type != 10 && type != 11 && type != 13)
        return false;
    int kind = 0;
    plan_specifique(npl, &npl, &kind);
    if (npl < 1)
        npl = 1;
    *pplan = lire_pos_pla(npl);
    return true;
}

}  // namespace

int moni_nom_plan(int cas, char* nom)
{
    std::string nouveau;
    if (const int m = message_prefixe(cas)) {
        char brut[256], texte[256];
        litmess(m, 0, brut);
        str_trim(texte, brut);
        if (texte[0])
            nouveau = std::string(texte) + " ";
    }
    char num[32];
    str_ftoa(num, lit_max_pla() + 1, 3, 0);
    nouveau += std::string("No ") + num;
    // The item holds LONG_SSTATE - 1 characters.
    const size_t n = std::min(nouveau.size(), size_t(LONG_SSTATE - 1));
    memcpy(sstate[16], nouveau.data(), n);
    sstate[16][n] = 0;
    reaffiche_un_item_panels(1, 16);
    // The caller's buffer gets the cut text and its terminator, so nom needs room for LONG_SSTATE
    // characters.
    memcpy(nom, sstate[16], n + 1);
    return 0;
}

int moni_ref_plan(int ori, int cas, PARAM_MIRE* mire, double* pori, int* p0, int* p1, int* pplan, int* modf0,
                  int* modf1, int* f1, int* typlan, int* nplan)
{
    pori[0] = pori[1] = pori[2] = 0.0;
    *typlan = PLA_ORIGINE_TAPEE;
    *p0 = *p1 = -1;
    *modf0 = *modf1 = 0;
    // Step 1 asks for the origin, step 2 settles the reference. Unless ori is 1 the origin stays
    // at zero and nothing is asked.
    int etape = ori == 1 ? 1 : 2;
    for (;;) {
        if (etape == 1) {
            double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
            int clavier = 0;
            init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
            const int r = entreedvnm(243, 0, mire, f1, &x, &y, val, &clavier);
            // Removed before r is tested, so that the early return does not leave the mask in
            // place.
            annule_mask_flying_enculator();
            if (r != 0)
                return r;
            if (clavier == 0) {
                int type = 0, nb = 0;
                // A pick counts only with a window and nb above zero; otherwise etape stays 1 and
                // the same question comes back.
                if (*f1 > 0 && point_digit(bstate[BS_ATTACHE], 0, *f1, MAXELT_gen, x, y, pori, nplan, p0, modf0, p1,
                                           modf1, &type, &nb) &&
                    nb > 0) {
                    *typlan = PLA_ORIGINE_ELT;
                    etape = 2;
                }
            } else if (clavier == 3) {
                *p1 = -1;
                *f1 = istate[IS_FENETRE_ACTIVE];
                memcpy(pori, val, 3 * sizeof(double));
                etape = 2;
            } else {
                dispe(99, 0, 1);
            }
            continue;
        }
        if (reference_admise(cas, pplan))
            return 0;
        dispe(102, 0, 1);
        // With no origin to ask, nothing could change the outcome and the loop would repeat the
        // refusal endlessly.
        if (ori != 1)
            return ANNULE;
        // A new origin is asked before the reference is tried again.
        pori[0] = pori[1] = pori[2] = 0.0;
        *typlan = PLA_ORIGINE_TAPEE;
        *p0 = *p1 = -1;
        *modf0 = *modf1 = 0;
        etape = 1;
    }
}

// Answers 1 when no valid plane of this type refers to poi, 0 when an existing one rules the new
// plane out, and 2 when typaxe is 0 and only a view 9 stood out.
int teste_plan(int poi, int typeplan, int typaxe)
{
    int resultat = 1;
    for (int e = 4; !fin_elt(e); ++e) {
        if (l_type(e) != typeplan || !valid_elt(e) || !tes_his(e))
            continue;
        int ref = MAXELT_gen;
        l_pnt_his(0, &ref, e);
        if (ref != poi)
            continue;
        // Outside type 13 the view plays no part, which is why planrev can pass -1 as typaxe.
        if (typeplan != 13)
            return 0;
        int typdef = 0;
        l_ent_his(0, &typdef, e);
        // A stored 12513 gives (12513 - 12013) / 100 = 5.
        const int vue = (typdef - 12013) / 100;
        if (vue == typaxe)
            return 0;
        if (typaxe == 0) {
            // The scan goes on after a view 9, because a later element can still turn the answer
            // into 0.
            if (vue == 9)
                resultat = 2;
            else if (vue == 5 || vue == 7)
                return 0;
        }
    }
    return resultat;
}
