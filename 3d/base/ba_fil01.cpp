// Window filters of the element display and search, the altitude filter and the pick masks.
#include "ba_fil.h"

#include "agc.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bdd.h"

#include <cstdint>

namespace {

// The first test of the window filters here: the range check must precede any indexing by fen, and
// a window attached to another base than the current one shows nothing.
bool base_fenetre(int fen)
{
    return fen >= 0 && fen < NB_FENETRES_STATE && bd && indice_passerelle_bdd() == bd[fen];
}

// A character of a window's filter string; an index with no row reads as shown.
bool visible(const char* ligne, int i, int longueur)
{
    return i < 0 || i >= longueur || ligne[i] != '0';
}

int couche_valid(int fen, int couche, char (*masque)[LONG_MASQUE_STATE])
{
    if (!base_fenetre(fen))
        return 0;
    // The layer equal to nc[fen] passes before bc and the mask are looked at, so neither can hide
    // it. For the others a non-zero bc[fen] refuses them all, whatever their mask character.
    if (couche == nc[fen])
        return 1;
    return bc[fen] == 0 && visible(masque[fen], couche, LONG_MASQUE_STATE) ? 1 : 0;
}

int niveau_valid(int fen, int niveau, char (*masque)[LONG_MASQUE_STATE])
{
    if (!base_fenetre(fen))
        return 0;
    if (niveau == nn[fen] || niveau <= 0)
        return 1;
    // One mask character covers 32 levels: 1 to 32 read character 0, 33 to 64 character 1. Levels
    // beyond the row pass, as do those at or below 0, even when bn[fen] is non-zero.
    const int groupe = (niveau - 1) / 32;
    if (groupe >= LONG_MASQUE_STATE)
        return 1;
    return bn[fen] == 0 && masque[fen][groupe] != '0' ? 1 : 0;
}

// Planes outside 0..127 have no character: they pass.
int plan_valid(int fen, int nplan, char (*masque)[LONG_MASQUE_PLAN_STATE])
{
    if (!base_fenetre(fen))
        return 0;
    // Unlike layers and levels, no plane is exempt: bp[fen] non-zero refuses even the window's own
    // plane.
    return bp[fen] == 0 && visible(masque[fen], nplan, LONG_MASQUE_PLAN_STATE) ? 1 : 0;
}

int trajet_valid(int fen, int filtre, char (*masque)[LONG_MASQUE_STATE])
{
    if (!base_fenetre(fen))
        return 0;
    // Same rule as for layers: the value equal to nt[fen] passes whatever the mask holds.
    if (filtre == nt[fen])
        return 1;
    return bt[fen] == 0 && visible(masque[fen], filtre, LONG_MASQUE_STATE) ? 1 : 0;
}

int proj_valid(int ref, int fen, int nplan, int* proj, bool developpe)
{
    if (!base_fenetre(fen))
        return 0;
    // ref 0 means no reference window; any other must be in range and attached to the same base as
    // fen. Up to here *proj has not been written, so the caller must not read it after these
    // refusals.
    if (ref != 0 && (ref < 0 || ref >= NB_FENETRES_STATE || bd[ref] != bd[fen]))
        return 0;
    int refus = 0;
    *proj = validite_projection_fen_forcee(ma[fen], np[fen], nplan, &refus);
    // With developpe, projection 20 is accepted before the refusal code and the single-window rule
    // are considered.
    if (developpe && *proj == 20)
        return 1;
    // In single-window mode only elements of the window's own plane np[fen] are kept.
    return refus == 0 && (istate[IS_MODE_FENETRE_UNIQUE] != 1 || nplan == np[fen]) ? 1 : 0;
}

}  // namespace

// Each pair of functions applies one rule to two mask tables, one for the window and one for the
// search, so the two can be set differently. A change in a shared rule affects both.
int couchefen_valid(int fen, int couche) { return couche_valid(fen, couche, cv); }
int couchesearch_valid(int fen, int couche) { return couche_valid(fen, couche, fc); }
int niveaufen_valid(int fen, int niveau) { return niveau_valid(fen, niveau, qk); }
int niveausearch_valid(int fen, int niveau) { return niveau_valid(fen, niveau, fn); }
int projecfen_valid(int fen, int nplan) { return plan_valid(fen, nplan, pv); }
int projecsearch_valid(int fen, int nplan) { return plan_valid(fen, nplan, fp); }
int trajetfen_valid(int fen, int filtre) { return trajet_valid(fen, filtre, tv); }
int trajetsearch_valid(int fen, int filtre) { return trajet_valid(fen, filtre, ft); }

// Keeps an element whose height range meets the limits, within tolC. Case 1 tests both limits, 2
// only the upper, 3 only the lower; other cases keep any element that has a box. With heights 5 to
// 12 and limits 0 and 10, case 1 keeps it: an overlap is enough. An upper limit of 4 refuses it.
int tri_2altitudesfen(int plan_reel, int fen, int itab, int cas, double alb, double alh)
{
    if (!base_fenetre(fen))
        return 0;
    double* fca = nullptr;
    int32_t nb = 0;
    if (!l_adrfca(3, &nb, &fca, itab) || !fca || nb < 1)
        return 0;
    if (cas < 1 || cas > 3)
        return 1;
    const int plan = l_plan(itab);
    // A local copy of the two box corners, which the projection overwrites, so the element's
    // stored box is not changed. A single point fills both corners and the tests below need no
    // special case.
    double p[6];
    for (int k = 0; k < 3; k++) {
        p[k] = fca[k];
        p[3 + k] = nb > 1 ? fca[3 + k] : fca[k];
    }
    bool projette;
    if (plan_reel) {
        int ref = 0;
        reference_vue(bstate[BS_OUI_3D], istate[IS_PLAN_ACTIF], &ref);
        // In the reference plane itself, or when the change of frame cannot be computed, the
        // stored coordinates are compared as they are.
        projette = plan != ref && calcule_repere_3d(ref, plan) == 0;
    } else {
        calcule_repere_fen_forcee_3d(ma[fen], np[fen], plan);
        projette = true;
    }
    if (projette) {
        if (nb == 1) {
            proj_3d(2, p);
        } else {
            // Once turned, the two stored corners no longer bound the box, so all eight corners
            // (24 coordinates) are projected and the extremes taken again.
            double coins[24], ext[6];
            determine_boite_8points_englobante(p, coins);
            proj_3d(8, coins);
            determine_extrema_boite8points(coins, ext);
            for (int k = 0; k < 6; k++)
                p[k] = ext[k];
        }
    }
    // p[2] is the lowest height and p[5] the highest: an element is refused only when it lies
    // wholly above alh or wholly below alb.
    if ((cas == 1 || cas == 2) && p[2] > alh + tolC)
        return 0;
    if ((cas == 1 || cas == 3) && p[5] < alb - tolC)
        return 0;
    return 1;
}

int tri_altitudefen(int plan_reel, int fen, int itab)
{
    // Checked here as well because ba[fen] and al[fen] are read before the called function can
    // test fen.
    if (fen < 0 || fen >= NB_FENETRES_STATE)
        return 0;
    // One altitude serves as both limits: case 1 keeps what crosses it, case 2 what reaches it or
    // goes below, case 3 what reaches it or goes above.
    return tri_2altitudesfen(plan_reel, fen, itab, ba[fen], al[fen], al[fen]);
}

int affecte_proj_valid(int ref, int fen, int nplan, int* proj) { return proj_valid(ref, fen, nplan, proj, false); }
int affecte_proj_plus_dev_valid(int ref, int fen, int nplan, int* proj)
{
    return proj_valid(ref, fen, nplan, proj, true);
}

namespace {

// Type sets of the pick masks: P stands for the point-like types.
enum : uint32_t {
    // One bit per family, so that a mask is an OR of families and the test a single AND. Bits 0 to
    // 27 are taken, which leaves four in the uint32_t.
    P = 1u << 0,       // 1, 8, 18, 30, 38
    T2 = 1u << 1,      // 2, 1011, 1012
    T3 = 1u << 2,      // 3, 1013
    T4 = 1u << 3,
    T5 = 1u << 4,
    T6 = 1u << 5,
    T9 = 1u << 6,
    T19 = 1u << 7,
    T32 = 1u << 8,
    BLOC = 1u << 9,    // 200-202, 210
    T63 = 1u << 10,
    T66 = 1u << 11,
    COURBE = 1u << 12, // 100-103
    SURF = 1u << 13,   // 110-115, 120-123
    SOLIDE = 1u << 14, // 150-169
    COTE = 1u << 15,   // 20-24
    T26 = 1u << 16,
    T27 = 1u << 17,
    T28 = 1u << 18,
    T29 = 1u << 19,
    T40 = 1u << 20,    // 40, 41
    T50 = 1u << 21,
    // The narrow bits from here to T201 are set in addition to the wide family. Type 200 carries
    // BLOC and T200: mask 153 takes it through BLOC, mask 150 through T200, and mask 151, which
    // asks for T201, refuses it.
    T1 = 1u << 22,     // type 1 alone (mask 1)
    T30 = 1u << 23,    // type 30 alone (mask 99)
    T200 = 1u << 24,   // 200, 202
    T201 = 1u << 25,   // 201, 210
    T206 = 1u << 26,   // 206, 207
    T3001 = 1u << 27,
};

// The set a type belongs to; 0 for types no mask but 69 takes.
uint32_t famille(int t)
{
    switch (t) {
    case 1: return P | T1;
    case 8: case 18: case 38: return P;
    case 30: return P | T30;
    case 2: case 1011: case 1012: return T2;
    case 3: case 1013: return T3;
    case 4: return T4;
    case 5: return T5;
    case 6: return T6;
    case 9: return T9;
    case 19: return T19;
    case 32: return T32;
    case 200: case 202: return BLOC | T200;
    case 201: case 210: return BLOC | T201;
    case 63: return T63;
    case 66: return T66;
    case 26: return T26;
    case 27: return T27;
    case 28: return T28;
    case 29: return T29;
    case 40: case 41: return T40;
    case 50: return T50;
    case 206: case 207: return T206;
    case 3001: return T3001;
    default: break;
    }
    // The ranges come after the switch, so the single types above keep their own family. A type
    // found nowhere gets 0 and shares no bit with any mask.
    if (t >= 20 && t <= 24) return COTE;
    if (type_courbe(t)) return COURBE;
    if ((t >= 110 && t <= 115) || (t >= 120 && t <= 123)) return SURF;
    if (type_solide(t)) return SOLIDE;
    return 0;
}

// The accepted sets of a reduced mask other than 69.
uint32_t accepte(int m)
{
    const uint32_t L2_6 = T2 | T3 | T4 | T5 | T6;
    switch (m) {
    case 0: return P | L2_6 | T9 | T19 | T32 | BLOC;
    case 1: return T1 | T32;
    case 2: return P | T2;
    case 3: return P | T3;
    case 4: return P | T4;
    case 5: return P | T5;
    case 6: case 23: return P | T6;
    // Stated explicitly because mask 8 takes nothing, not even the point-like types its neighbours
    // accept.
    case 8: return 0;
    case 9: return P | T9;
    case 19: return P | L2_6 | T9 | T19 | T32;
    case 20: case 26: case 102: return P | T2 | T5;
    case 21: case 27: return P | T3 | T6;
    case 22: case 30: case 52: return P | T2 | T3;
    case 28: return P | T2 | T3 | T5 | T6;
    case 29: return P | T2 | T3 | T32;
    case 31: return P | T2 | T3 | T5 | T6 | T32;
    case 32: case 53: return P | T2 | T3 | T6 | T9 | T19;
    case 33: return P | T19;
    case 34: return COTE;
    case 35: return T26 | T27 | T28;
    case 36: return P | T2 | T3 | T5 | T6 | T9 | T19;
    case 37: return P | T2 | T3 | T6;
    case 38: return P | T2 | T3 | T5;
    case 39: return P | T6 | T9 | T19;
    case 40: return P | T5 | T6;
    case 41: return P | T40;
    case 42: return P | T29;
    case 43: return P | T4 | T40;
    case 60: case 63: case 64: case 70: case 73: case 80: return P | T63 | COURBE;
    case 61: case 62: case 81: return P | SURF;
    case 65: case 82: return P | T63 | COURBE | SURF;
    case 66: case 71: return P | T2 | T3 | T4 | T63 | COURBE | SOLIDE | BLOC;
    case 67: return P | T2 | T3 | T4 | T6 | T9 | T19 | T63 | COURBE | BLOC;
    case 68: return P | T2 | T3 | T5 | T63 | COURBE;
    case 72: return P | T2 | T3 | T5 | T6 | T63 | COURBE;
    case 74: return P | L2_6 | T29 | T63 | T66 | COURBE | SOLIDE | BLOC;
    case 75: return P | L2_6 | T63 | T66 | COURBE | SOLIDE | BLOC;
    case 76: return P | T5 | T6 | T66;
    case 77: return P | T2 | T3 | T6 | T63 | T66 | COURBE | SURF;
    case 78: return COTE | T26 | T28;
    case 97: return SURF | SOLIDE | BLOC;
    case 98: return SOLIDE;
    case 99: return T30;
    case 100: case 101: return P | T2 | T3 | T6 | T9 | T19 | T63 | COURBE;
    case 150: return P | T200;
    case 151: return P | T201;
    case 152: return P | L2_6 | T9 | T19 | T32 | T63 | COURBE | SOLIDE | BLOC;
    case 153: return P | T2 | T5 | BLOC;
    case 154: return P | T2 | T200;
    case 155: return P | T2 | T3 | T6 | T9 | T19 | T200;
    case 156: return P | T2 | T3 | BLOC;
    case 157: return P | T2 | T3 | T63 | COURBE | BLOC;
    case 200: return P | T50;
    case 206: return T206;
    case 301: return P | T3001;
    default: break;
    }
    // Masks that take the point-like types only.
    if (m == 7 || (m >= 10 && m <= 18) || m == 24 || m == 25 || (m >= 44 && m <= 51) ||
        (m >= 54 && m <= 59) || m == 79 || (m >= 83 && m <= 96) || (m >= 103 && m <= 149) ||
        (m >= 158 && m <= 199) || (m >= 201 && m <= 205) || (m >= 207 && m <= 300) || (m >= 302 && m <= 500))
        return P;
    // From 0 to 500 only 69 gets here, and the caller deals with it first. The rest are negative
    // masks and those still above 500 after reduction, and they accept nothing.
    return 0;
}

}  // namespace

int traite_masque_type(int mask, int itype)
{
    // Masks come with optional offsets of 1000 and 500, removed in that order: 1522 becomes 522,
    // then 22, which accepts type 3. The comparisons are strict, so 500 itself stays a mask of its
    // own.
    if (mask > 1000)
        mask -= 1000;
    // Taken between the two reductions: the handler of types 600 to 999 receives the mask with its
    // 500 offset still in place, 522 in the example above.
    const int usager = mask;
    if (mask > 500)
        mask -= 500;
    if (itype >= 600 && itype <= 999)
        return mask == 69 ? 1 : agu_traite_masque_type(usager, itype);
    // Mask 69 takes everything except type 3001, which only mask 301 accepts.
    if (mask == 69)
        return itype != 3001 ? 1 : 0;
    return (accepte(mask) & famille(itype)) != 0 ? 1 : 0;
}
