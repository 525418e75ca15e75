// Lamp elements: the lamp command and its monitor, the writer, the re-execution from the
// history, and the exchange between a lamp's records and the lamp dialog.
#include "lw_cmd.h"
#include "lw_lmp.h"
#include "zvlwk.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_att.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fmn.h"
#include "io_ini.h"
#include "io_pan.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int REEXEC_LAMPE = 30412;
constexpr int GROUPE = 8;
constexpr int MIRE_SEGMENT = 192;
constexpr int PAS_HISTOIRE = 119, SECOND_SANS_PREMIER = -1651;
constexpr int TYPE_POINT = 203, TYPE_DISTANTE = 205;
// The lamp dialog: the colour button (a boolean item) and the kind (an integer item).
constexpr int FAM_BOOLEEN = 2, FAM_ENTIER = 3;
constexpr int ITEM_COULEUR = 366, ITEM_GENRE = 96;
// Attribute record: 1 byte of flags, 7 shorts, 4 doubles.
constexpr int NB_SHORTS = 7, NB_DOUBLES = 4;

bool reel(int n) { return n >= 0 && n < MAXELT_gen; }

TRIPLET triplet_vide()
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = t.p1 = MAXELT_gen;
    t.m0 = t.m1 = 0;
    return t;
}

// One point of the monitor from the answer of entreedvnm: typed coordinates without
// references, or a pick through the common point reader, the point then taken from the
// picked elements. False to ask again.
bool point_lu(int fen, double x, double y, int nb, double* val, TRIPLET& t)
{
    t = triplet_vide();
    if (nb == 3) {
        std::memcpy(t.pt, val, 3 * sizeof(double));
        return true;
    }
    double pt[3] = {0, 0, 0};
    int plan = 0, e1 = -1, m1 = 0, e2 = -1, m2 = 0, typdef = 0, nbelt = 0;
    if (!commun_point(bstate[BS_ATTACHE], fen, MAXELT_gen, x, y, nb, val, pt, &plan, &e1, &m1, &e2, &m2, &typdef, &nbelt))
        return false;
    if (typdef == 3 || typdef == 4)
        return false;
    if (e1 == -1)
        e1 = MAXELT_gen;
    if (e2 == -1)
        e2 = MAXELT_gen;
    if (reel(e2)) {
        if (point_inter2elts(0, 1, e1, &m1, e2, &m2, pt) != 0)
            return false;
    } else if (reel(e1)) {
        if (point_extrem1elt(0, 1, e1, &m1, pt) != 0)
            return false;
    }
    t.p0 = e1, t.m0 = m1, t.p1 = e2, t.m1 = m2;
    std::memcpy(t.pt, pt, sizeof pt);
    return true;
}

// The point of a recorded TRIPLET in plane 1: the crossing of its two elements, the chosen
// point of its one element, or its stored point. 0 or the point service's error.
int point_triplet_lampe(const TRIPLET& t, double* pt)
{
    const int p0 = std::abs(t.p0), p1 = std::abs(t.p1);
    int m0 = t.m0, m1 = t.m1;
    if (p1 < MAXELT_gen && p0 >= MAXELT_gen)
        return SECOND_SANS_PREMIER;
    if (p1 < MAXELT_gen)
        return point_inter2elts(1, 1, p0, &m0, p1, &m1, pt);
    if (p0 < MAXELT_gen)
        return point_extrem1elt(1, 1, p0, &m0, pt);
    std::memcpy(pt, t.pt, 3 * sizeof(double));
    return 0;
}

void couleur_palette(int* col) { get_RGB_palette(premier_indice_palette(), col); }

void efface_lampe(int n)
{
    istate[IS_MODE_TRACE] = -4;
    init_attribut_tracer();
    pleltgeo_c(0, n, 0, 0);
    istate[IS_MODE_TRACE] = 0;
}

// The monitor: the position, then for a spot or a distant lamp its target; the lamp written,
// rebuilt and drawn. indelt is MAXELT_gen for a new lamp.
int lwk_lampes_moni(int nofo, int indelt)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const bool nouvelle = !reel(indelt);
    if (nouvelle) {
        int blanc[3] = {255, 255, 255};
        put_RGB_palette(premier_indice_palette(), blanc);
        change_couleur_un_item_panels(FAM_BOOLEEN, ITEM_COULEUR, premier_indice_palette());
        change_activite_un_item_panels(FAM_ENTIER, ITEM_GENRE, 1);
    }
    char vide[1] = "";
    lwk_maj_state(2, 96, istate[IS_GENRE_LAMPE], 0, vide, 0);
    lwk_maj_state(1, 83, bstate[BS_LAMPE_BIT0], 0, vide, 0);
    // A new lamp's kind is the dialog's as it stands at each step (its item is enabled while
    // the points are asked); an existing lamp keeps its own whatever the dialog says.
    // A kind outside 1 to 3 would write another element type: it is taken as a point lamp.
    auto type = [&] {
        if (!nouvelle)
            return l_type(indelt);
        return istate[IS_GENRE_LAMPE] >= 1 && istate[IS_GENRE_LAMPE] <= 3 ? istate[IS_GENRE_LAMPE] + 202 : TYPE_POINT;
    };
    TRIPLET position = triplet_vide(), cible = triplet_vide();
    int etape = 1, resultat = 0;
    bool complet = false;
    while (true) {
        PARAM_MIRE m;
        init_param_mire(&m);
        if (etape == 1) {
            m.t = 0;
        } else {
            m.t = MIRE_SEGMENT;
            m.fen = istate[IS_PLAN_ACTIF];
            for (int k = 0; k < 3; k++)
                m.e1[k] = position.pt[k];
        }
        int fen = 0, nb = 0;
        double x = 0, y = 0, val[NB_VAL_ENTREE] = {};
        const int r = entreedvnm(etape == 1 ? 8 : 9, GROUPE, &m, &fen, &x, &y, val, &nb);
        if (r == RETOUR) {
            etape = 1;
            continue;
        }
        if (r) {
            resultat = r;
            break;
        }
        if (!point_lu(fen, x, y, nb, val, etape == 1 ? position : cible))
            continue;
        if (etape == 1 && type() != TYPE_POINT) {
            etape = 2;
            continue;
        }
        complet = true;
        break;
    }
    if (complet) {
        const int genre = type();
        // A point lamp's target is never used: its position, without references.
        if (genre == TYPE_POINT)
            std::memcpy(cible.pt, position.pt, sizeof cible.pt);
        if (!nouvelle)
            efface_lampe(indelt);
        int col[3] = {255, 255, 255};
        couleur_palette(col);
        int e = indelt;
        if (ecrit_lwk_lampe(nouvelle, nofo, position, cible, istate[IS_LAMPE_ADRSHO_0], bstate[BS_LAMPE_BIT0], rstate[RS_LAMPE_ADRDOU_0], rstate[RS_LAMPE_ADRDOU_1],
                            rstate[RS_LAMPE_ADRDOU_2], istate[IS_LAMPE_ADRSHO_1], istate[IS_LAMPE_ADRSHO_2], istate[IS_LAMPE_ADRSHO_3], rstate[RS_LAMPE_ADRDOU_3], col, istate[IS_PLAN_ACTIF], istate[IS_TRAIT],
                            istate[IS_COULEUR], istate[IS_GROUPE], istate[IS_COUCHE], istate[IS_MATERIAU], genre, &e) == 0) {
            exec_lwk_lampe(nofo, e);
            init_attribut_tracer();
            pleltgeo_c(0, e, 0, 0);
            prep_dmoins(nofo, 150, 0, e);
            resultat = nofo;
        } else {
            // A lamp that cannot be written is said so, and the command ends.
            bufi[1] = 0;
            agt_erreur(6);
            resultat = 0;
        }
    }
    allumefctm(nofo, 15);
    return resultat == ANNULE ? 0 : resultat;
}

} // namespace

int lwk_lampes(int nofo, int)
{
    affiche_panel_nofo(nofo);
    return lwk_lampes_moni(nofo, MAXELT_gen);
}

int lwk_lampe_edit(int nofo, int ind)
{
    if (!reel(ind) || !valid_elt(ind) || l_type(ind) < TYPE_POINT || l_type(ind) > TYPE_DISTANTE)
        return 0;
    affecte_state_lampe(ind);
    reaffiche_panels_complets();
    return lwk_lampes_moni(nofo, ind);
}

int ecrit_lwk_lampe(int ajoutbdd, int typdef, TRIPLET tr1, TRIPLET tr2, int intensite, int ombre, double cone,
                    double dcone, double beam, int fall_off, int resol, int quality, double softness, int* col,
                    int plan, int trait, int couleur, int groupe, int couche, int niveau, int type, int* noelt)
{
    if (ajoutbdd) {
        const int n = aj_bdd_elt();
        if (n <= 0) {
            *noelt = MAXELT_gen;
            return 6;
        }
        *noelt = n;
    } else {
        sup_his(*noelt);
    }
    const int n = *noelt;
    if (!cre_his(n)) {
        // No memory for the history: a new lamp goes again.
        if (ajoutbdd) {
            sup_bdd_elt(n);
            *noelt = MAXELT_gen;
        }
        return 6;
    }
    all_ent_his(8, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, REEXEC_LAMPE, n);
    e_ent_his(2, 2, n);
    all_tri_his(2, n);
    e_tri_his(0, tr1, n);
    e_tri_his(1, tr2, n);
    // The record takes over the three arrays.
    ATT a;
    init_triatt(&a);
    a.adrbit = static_cast<unsigned char*>(mallocC(1));
    a.adrsho = static_cast<int16_t*>(mallocC(NB_SHORTS * sizeof(int16_t)));
    a.adrdou = static_cast<double*>(mallocC(NB_DOUBLES * sizeof(double)));
    if (a.adrbit && a.adrsho && a.adrdou) {
        a.nbb = 1, a.nbe = NB_SHORTS, a.nbd = NB_DOUBLES;
        a.adrbit[0] = ombre ? 1 : 0;
        const int s[NB_SHORTS] = {intensite, fall_off, resol, quality, col[0], col[1], col[2]};
        for (int k = 0; k < NB_SHORTS; k++)
            a.adrsho[k] = int16_t(s[k]);
        const double d[NB_DOUBLES] = {cone, dcone, beam, softness};
        std::memcpy(a.adrdou, d, sizeof d);
        e_struct_att_elt(&a, n);
    } else {
        if (a.adrbit)
            freeC(a.adrbit, 1);
        if (a.adrsho)
            freeC(a.adrsho, NB_SHORTS * sizeof(int16_t));
        if (a.adrdou)
            freeC(a.adrdou, NB_DOUBLES * sizeof(double));
    }
    e_plan(plan, n);
    e_type(type, n);
    e_trait(trait, n);
    e_color(couleur, n);
    e_groupe(groupe, n);
    e_couche(couche, n);
    e_ngda(niveau, n);
    return 0;
}

int exec_lwk_lampe(int, int ind)
{
    if (!tes_his(ind))
        return PAS_HISTOIRE;
    TRIPLET t[2];
    l_tri_his(0, &t[0], ind);
    l_tri_his(1, &t[1], ind);
    double p[6];
    int err = point_triplet_lampe(t[0], p);
    if (err == 0) {
        if (l_type(ind) != TYPE_POINT)
            err = point_triplet_lampe(t[1], p + 3);
        else
            std::memcpy(p + 3, t[1].pt, 3 * sizeof(double));
    }
    if (err != 0) {
        a_exis(ind);
        return err;
    }
    e_tabfca(3, 2, p, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

int affecte_state_lampe(int ind)
{
    const int r = affecte_state_generales(ind);
    ATT a;
    l_struct_att_elt(&a, ind);
    if (a.nbb >= 1 && a.adrbit)
        bstate[BS_LAMPE_BIT0] = a.adrbit[0] & 1;
    int col[3] = {255, 255, 255};
    if (a.nbe >= NB_SHORTS && a.adrsho) {
        istate[IS_LAMPE_ADRSHO_0] = a.adrsho[0];
        istate[IS_LAMPE_ADRSHO_1] = a.adrsho[1];
        istate[IS_LAMPE_ADRSHO_2] = a.adrsho[2];
        istate[IS_LAMPE_ADRSHO_3] = a.adrsho[3];
        for (int k = 0; k < 3; k++)
            col[k] = a.adrsho[4 + k];
    }
    if (a.nbd >= NB_DOUBLES && a.adrdou) {
        rstate[RS_LAMPE_ADRDOU_0] = a.adrdou[0];
        rstate[RS_LAMPE_ADRDOU_1] = a.adrdou[1];
        rstate[RS_LAMPE_ADRDOU_2] = a.adrdou[2];
        rstate[RS_LAMPE_ADRDOU_3] = a.adrdou[3];
    }
    istate[IS_GENRE_LAMPE] = l_type(ind) - 202;
    put_RGB_palette(premier_indice_palette(), col);
    change_couleur_un_item_panels(FAM_BOOLEEN, ITEM_COULEUR, premier_indice_palette());
    change_activite_un_item_panels(FAM_ENTIER, ITEM_GENRE, 0);
    return r;
}

int reinjecte_state_lampe(int ind)
{
    reinjecte_state_generales_elt(ind);
    ATT a;
    l_struct_att_elt(&a, ind);
    // The dialog's values go into the record's own arrays, changed in place.
    if (a.nbb >= 1 && a.adrbit)
        a.adrbit[0] = bstate[BS_LAMPE_BIT0] ? 1 : 0;
    if (a.nbe >= NB_SHORTS && a.adrsho) {
        int col[3] = {255, 255, 255};
        couleur_palette(col);
        const int s[NB_SHORTS] = {istate[IS_LAMPE_ADRSHO_0], istate[IS_LAMPE_ADRSHO_1], istate[IS_LAMPE_ADRSHO_2], istate[IS_LAMPE_ADRSHO_3], col[0], col[1], col[2]};
        for (int k = 0; k < NB_SHORTS; k++)
            a.adrsho[k] = int16_t(s[k]);
    }
    if (a.nbd >= NB_DOUBLES && a.adrdou) {
        a.adrdou[0] = rstate[RS_LAMPE_ADRDOU_0];
        a.adrdou[1] = rstate[RS_LAMPE_ADRDOU_1];
        a.adrdou[2] = rstate[RS_LAMPE_ADRDOU_2];
        a.adrdou[3] = rstate[RS_LAMPE_ADRDOU_3];
    }
    change_activite_un_item_panels(FAM_ENTIER, ITEM_GENRE, 1);
    return 0;
}
