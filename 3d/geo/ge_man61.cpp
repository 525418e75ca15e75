// Stretching: the ends of the elements caught by a box follow a vector, or the cursor.
#include "ge_man11.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_cmd.h"
#include "ge_ecr.h"
#include "ge_blo.h"
#include "ge_pts.h"
#include "ge_tgt.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

constexpr int NOFO_VECTEUR = 274, NOFO_DYNAMIQUE_UNDO = 272;
constexpr int UNDO_RECHARGE = 198, KIND_MIRE_STRETCH = 233;

// Corners of a block's material that belong to its first and to its second end.
constexpr int COINS_DEBUT[4] = {3, 7, 4, 0};
constexpr int COINS_FIN[4] = {2, 5, 6, 1};

// The elements of the dynamic stretch, valid while it runs.
int* tab_stretch = nullptr;
int* mod_stretch = nullptr;
int nbt_stretch = 0;
// Set once a displacement was applied; the save for undo was written.
bool deplace_stretch = false;
bool sauve_stretch = false;

bool bloc_stretch(int type) { return type == 200 || type == 201; }
bool etirable(int type) { return type == 1 || type == 2 || type == 3 || bloc_stretch(type); }

// The drawn box of one run.
struct BOITE_STRETCH {
    double pmi[3], pma[3], cadre[4];
    int npl = -1, balt = 0;
};

BOITE_STRETCH boite_stretch(const CREATION_BOITE& b)
{
    BOITE_STRETCH s;
    // The corners ordered, whichever way the box was drawn.
    for (int i = 0; i < 3; i++) {
        s.pmi[i] = minimum(b.box.pmi.pt[i], b.box.pma.pt[i]);
        s.pma[i] = maximum(b.box.pmi.pt[i], b.box.pma.pt[i]);
    }
    s.cadre[0] = minimum(s.pmi[0], s.pma[0]);
    s.cadre[1] = minimum(s.pmi[1], s.pma[1]);
    s.cadre[2] = maximum(s.pmi[0], s.pma[0]);
    s.cadre[3] = maximum(s.pmi[1], s.pma[1]);
    s.npl = b.npl;
    s.balt = bstate[BS_ALTITUDE];
    return s;
}

// The stretch mode of element e in the box: 0 nothing, 1 first end, 2 second end, 3 both.
int mode_stretch(const BOITE_STRETCH& b, int e)
{
    if (!l_manip(e) || !valid_elt(e))
        return 0;
    const int type = l_type(e);
    if (!etirable(type))
        return 0;
    double p[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t nb = 3;
    l_tabfca(3, &nb, p, e);
    if (nb < (type == 1 ? 1 : 2))
        return 0;
    int err = 0;
    const int autre = validite_projection(b.npl, l_plan(e), &err);
    if (err)
        return 0;
    if (autre)
        proj_3d(2, p);
    double coins[24];
    if (bloc_stretch(type)) {
        int n = 0;
        double* c = nullptr;
        if (!lit_adr_liste_points_matiere_bloc(&n, &c, e) || n < 8 || !c)
            return 0;
        std::memcpy(coins, c, sizeof coins);
        // The corners are tested in the box's plane, as the ends are.
        if (autre)
            proj_3d(8, coins);
    }
    const bool boite3d = autre || (bstate[BS_OUI_3D] && b.balt);
    BOITE_STRETCH bb = b;
    auto dedans = [&](double* q) {
        return boite3d ? elt_int_boite(bb.pmi, bb.pma, bb.balt, 1, q) != 0
                       : elt_int_cadre(bb.cadre, 1, q) != 0;
    };
    if (bloc_stretch(type)) {
        bool debut = false, fin = false;
        for (int k : COINS_DEBUT)
            debut = debut || dedans(coins + 3 * k);
        for (int k : COINS_FIN)
            fin = fin || dedans(coins + 3 * k);
        return (debut ? 1 : 0) + (fin ? 2 : 0);
    }
    if (type == 1)
        return dedans(p) ? 1 : 0;
    const int m = (dedans(p) ? 1 : 0) + (dedans(p + 3) ? 2 : 0);
    return type == 3 && m != 3 ? 0 : m;
}

// Moves the ends of element ind that mode m0 names by d (in the element's plane). 0.
int etire_elt(int ind, int m0, const double* d)
{
    const int type = l_type(ind);
    if (!valid_elt(ind) || !etirable(type))
        return 0;
    double pts[9];
    if (lit_extrema_eltgeo(pts, ind) != 0)
        return 0;
    auto ajoute = [d](double* q) {
        for (int i = 0; i < 3; i++)
            q[i] += d[i];
    };
    int n = 2;
    if (type == 1 || type == 3) {
        n = type == 1 ? 1 : 3;
        for (int k = 0; k < n; k++)
            ajoute(pts + 3 * k);
    } else if (bloc_stretch(type)) {
        int nb = 0;
        double* c = nullptr;
        if (!lit_adr_liste_points_matiere_bloc(&nb, &c, ind) || nb < 8 || !c)
            return 0;
        if (m0 & 1)
            for (int k : COINS_DEBUT)
                ajoute(c + 3 * k);
        if (m0 & 2)
            for (int k : COINS_FIN)
                ajoute(c + 3 * k);
        determine_extrema_boite8points(c, pts);
    } else {
        if (m0 & 1)
            ajoute(pts);
        if (m0 & 2)
            ajoute(pts + 3);
    }
    sup_his(ind);
    e_tabfca(3, n, pts, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// Stretches ind with mode m0 by the vector of segment p1.
int calcul_stretchinggeom(int ind, int m0, int p1)
{
    double v[9];
    if (carac_1elt(0, l_plan(ind), p1, 0, v) == 0)
        return 0;
    const double d[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
    return etire_elt(ind, m0, d);
}

// Stretches ind with mode m0 by the displacement vec of plane npref.
int calcul_stretchinggeom_dynamique(int npref, double* vec, int ind, int m0)
{
    double d[3] = {vec[0], vec[1], vec[2]};
    int err = 0;
    const int autre = validite_projection(l_plan(ind), npref, &err);
    if (err)
        return 0;
    // A displacement turns with the frame; the origins' offset does not apply to it.
    if (autre)
        rotproj_3d(1, d);
    return etire_elt(ind, m0, d);
}

void trace(int fen, int e, bool efface)
{
    const int mode = istate[IS_MODE_TRACE];
    if (efface)
        istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, e, 0, 0);
    istate[IS_MODE_TRACE] = mode;
}

void affiche_err_stretch(int err)
{
    if (err < 0)
        xerreur(err);
    else if (err > 0)
        dispe(err, 0, 0);
}

// The box step: true with the box accepted; false with *fin set when an answer ends the command.
bool etape_boite(CREATION_BOITE& box, BOITE_STRETCH* b, bool* fin, int* reponse)
{
    *fin = false;
    const int r = moni_manip(&box);
    if (r == RETOUR)
        return false;
    if (r) {
        *fin = true;
        *reponse = r;
        return false;
    }
    const bool boite = box.sortie == 3 && box.icas == 0;
    box.sortie = 0;
    if (!boite) {
        dispe(262, 0, 1);
        return false;
    }
    *b = boite_stretch(box);
    return true;
}

}  // namespace

int stretchinggeom(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE box;
    init_moni_manip(&box);
    sup_elts_manipes(box.f1, 0);
    BOITE_STRETCH b;
    int r = 0, vecteur = -1;
    bool sauve = false;
    for (;;) {
        const int a = moni_manip(&box);
        if (a == RETOUR)
            continue;
        if (a) {
            r = a;
            break;
        }
        const bool boite = box.sortie == 3 && box.icas == 0;
        box.sortie = 0;
        // Saved before the marks so that the undo brings back the piece as it was.
        sauve = sauv_bdd_dmoins(0, 0) == 1;
        if (!boite) {
            dispe(262, 0, 1);
            continue;
        }
        b = boite_stretch(box);
        ecr_eff_bit_mani(1, &box);
        const int premier = dernier_elt() + 1;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        int s = segmentmoni(NOFO_VECTEUR, MAXELT_gen, 0);
        // Only a segment the dialogue has just added is the vector.
        if (s == NOFO_VECTEUR && dernier_elt() >= premier && l_type(dernier_elt()) == 2) {
            vecteur = dernier_elt();
            break;
        }
        if (s == 0 || s == NOFO_VECTEUR)
            s = ANNULE;
        sup_elts_manipes(box.f1, 0);
        r = s;
        break;
    }
    if (vecteur >= 0) {
        trace(box.f1, vecteur, true);
        int err = 0;
        validite_projection(b.npl, l_plan(vecteur), &err);
        int debut = MAXELT_gen;
        if (!err) {
            for (int e = 4; e < vecteur; e++) {
                const int m = mode_stretch(b, e);
                if (!m)
                    continue;
                const int cible = bstate[BS_MODHIS] ? trouve_trisaieul_elt_stretching(e) : e;
                if (cible != e)
                    debut = std::min(debut, cible);
                trace(box.f1, cible, true);
                calcul_stretchinggeom(cible, m, vecteur);
                trace(box.f1, cible, false);
            }
        }
        sup_bdd_elt(vecteur);
        sup_elts_manipes(box.f1, 0);
        if (err)
            affiche_err_stretch(err);
        else if (debut < MAXELT_gen && bstate[BS_REEXEC_APRES_EDITION])
            reexec_simplifiee(nofo, debut);
        else if (sauve)
            prep_dmoins(nofo, UNDO_RECHARGE, 0, 0);
        r = nofo;
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int stretchinggeom_dynamique(int nofo, int)
{
    const double r30 = rstate[RS_ORIGINE_GRILLE_X], r31 = rstate[RS_ORIGINE_GRILLE_Y];
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE box;
    init_moni_manip(&box);
    sup_elts_manipes(box.f1, 0);
    const unsigned int taille = static_cast<unsigned int>(std::max(MAXELT_gen, 1)) * sizeof(int);
    tab_stretch = static_cast<int*>(mallocC(taille));
    mod_stretch = static_cast<int*>(mallocC(taille));
    nbt_stretch = 0;
    deplace_stretch = sauve_stretch = false;
    int r = 0;
    if (tab_stretch && mod_stretch) {
        for (;;) {
            BOITE_STRETCH b;
            bool fin = false;
            if (!etape_boite(box, &b, &fin, &r)) {
                if (fin)
                    break;
                continue;
            }
            ecr_eff_bit_mani(1, &box);
            nbt_stretch = 0;
            for (int e = 12; !fin_elt(e) && nbt_stretch < MAXELT_gen; e++) {
                const int m = mode_stretch(b, e);
                if (m) {
                    tab_stretch[nbt_stretch] = e;
                    mod_stretch[nbt_stretch++] = m;
                }
            }
            sup_elts_manipes(box.f1, 0);
            if (nbt_stretch == 0)
                continue;
            sauve_stretch = sauv_bdd_dmoins(0, 0) == 1;
            PARAM_MIRE mire;
            init_param_mire(&mire);
            mire.t = KIND_MIRE_STRETCH;
            mire.fen = b.npl;
            for (int i = 0; i < 3; i++)
                mire.e1[i] = mire.e1[3 + i] = (b.pmi[i] + b.pma[i]) / 2;
            rstate[RS_ORIGINE_GRILLE_X] = mire.e1[0];
            rstate[RS_ORIGINE_GRILLE_Y] = mire.e1[1];
            int fen = 0;
            double x = 0, y = 0;
            const int s = entreed(452, 0, &mire, &fen, &x, &y);
            rstate[RS_ORIGINE_GRILLE_X] = r30;
            rstate[RS_ORIGINE_GRILLE_Y] = r31;
            if (s == 0) {
                r = nofo;
            } else {
                if (deplace_stretch && sauve_stretch)
                    traite_dmoins(0, 0);
                r = s == RETOUR ? nofo : s;
            }
            break;
        }
    }
    if (tab_stretch)
        freeC(tab_stretch, taille);
    if (mod_stretch)
        freeC(mod_stretch, taille);
    tab_stretch = mod_stretch = nullptr;
    nbt_stretch = 0;
    deplace_stretch = sauve_stretch = false;
    rstate[RS_ORIGINE_GRILLE_X] = r30;
    rstate[RS_ORIGINE_GRILLE_Y] = r31;
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int effectue_stretchinggeom(int npref, double* vt)
{
    // Only while the dynamic stretch holds its list.
    if (!tab_stretch || !mod_stretch || !vt)
        return 0;
    istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    int debut = MAXELT_gen;
    for (int i = 0; i < nbt_stretch; i++) {
        int cible = tab_stretch[i];
        if (bstate[BS_MODHIS]) {
            cible = trouve_trisaieul_elt_stretching(cible);
            debut = std::min(debut, cible);
        }
        if (mod_stretch[i])
            calcul_stretchinggeom_dynamique(npref, vt, cible, mod_stretch[i]);
    }
    if (debut < MAXELT_gen) {
        reexec_simplifiee(NOFO_DYNAMIQUE_UNDO, debut);
    } else {
        if (sauve_stretch)
            prep_dmoins(NOFO_DYNAMIQUE_UNDO, UNDO_RECHARGE, 0, 0);
        redessine_toutes_fenetres();
    }
    deplace_stretch = true;
    return 0;
}
