// The opening command: a door or window picked on the edge of a wall block, placed by the
// cursor, a typed percentage or distance, the full face or a second point, written with its
// history and replayed; and its re-edit entry.
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_max.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_uti.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_pan.h"
#include "zvob.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct MONI_OUV {
    int nofo = 0, indelt = 0;
    PARAM_MIRE mire{};
    int numques = 1, inter = 0, code = 0;
    std::vector<int> pile;
    int bloc = -1, modf = 0;
    double pt[3] = {0, 0, 0};  // the point on the base edge
    TRIPLET t1{};
    double pour = 0;
    int just = 0;
};

bool valide(int e) { return e >= 0 && e < MAXELT_gen; }

// Whether the point under the cursor on the base edge is the picked corner, within three pick
// apertures of window fen: the search of a block always names its nearest corner.
bool au_coin(int fen, const double* coin, const double* sur_arete)
{
    const double d = std::hypot(coin[0] - sur_arete[0], coin[1] - sur_arete[1], coin[2] - sur_arete[2]);
    return d <= 3 * get_rap_search() / get_xutsys(fen);
}

// Step 1: the block, its edge and the point on the base edge.
void etape_bloc(MONI_OUV& m)
{
    if (indice_passerelle_bdd()) {
        dispe(385, 0, 0);
        m.inter = ANNULE;
        return;
    }
    m.mire.t = 211;
    init_mask_flying_enculator(m.nofo, 1, 11, 0, 0, 1);
    int fen = 0;
    double x = 0, y = 0;
    const int r = entreed(1035, 0, &m.mire, &fen, &x, &y);
    annule_mask_flying_enculator();
    if (r == RETOUR) return;
    if (r) {
        m.inter = r;
        return;
    }
    int modf = 0;
    if (traitement_infos_clic(10, &modf, fen)) return;
    double pt[3] = {x, y, rstate[RS_ALTITUDE]};
    int plan = -1, p0 = -1, m0 = 0, p1 = -1, m1 = 0, type = 0, nb = 0;
    point_digit(11, 0, fen, MAXELT_gen, x, y, pt, &plan, &p0, &m0, &p1, &m1, &type, &nb);
    if (!valide(p0) || fin_elt(p0) || l_type(p0) != 200) return;
    const int kind = istate[IS_GENRE_OUVERTURE];
    m.bloc = p0, m.modf = m0;
    m.pour = rstate[RS_POURCENT_OUVERTURE];
    m.just = kind * 100;
    init_triplet(&m.t1);
    m.t1.p0 = m.t1.p1 = MAXELT_gen;
    double base[9] = {x, y, rstate[RS_ALTITUDE], 0, 0, 0, 0, 0, 0};
    if (determine_pt_sur_arete(fen, p0, m0, istate[IS_MODF_OUVERTURE] - 1, base)) std::memcpy(m.pt, base, sizeof m.pt);
    else std::memcpy(m.pt, pt, sizeof m.pt);
    if (kind >= 6) {
        m.pile.push_back(1);
        m.numques = 2;
        return;
    }
    int face = 0, arete = 0, coin = 0;
    decode_modificateur_bloc(m0, &face, &arete, &coin);
    double A[3] = {0, 0, 0}, B[3] = {0, 0, 0};
    lit_points_arete(p0, arete, A, B);
    const double fraction = 100 * calcule_pourcentage_3d(A, B, m.pt);
    switch (kind) {
    case 5:
        std::memcpy(m.t1.pt, m.pt, sizeof m.pt);
        if (coin < 8 && au_coin(fen, pt, m.pt)) m.t1.p0 = p0, m.t1.m0 = m0;
        m.code = 701;
        break;
    case 1: {
        int are = 0, arp = 0, fac = 0;
        decode_modf_ouverture(istate[IS_MODF_OUVERTURE] - 1, p0, m0, &are, &arp, &fac);
        m.pour = inverse_distance_fct_face(fac, are) ? 100 - fraction : fraction;
        m.code = 706;
        break;
    }
    case 3:
        m.pour = fraction;
        m.code = 706;
        break;
    default:
        m.code = 706;
        break;
    }
}

// Step 2: the second point of kinds 6 and 7.
void etape_second_point(MONI_OUV& m)
{
    m.mire.t = 212;
    m.mire.e1[0] = l_plan(m.bloc);
    init_mask_flying_enculator(m.nofo, 1, 0, -1, 0, 1);
    int fen = 0, n = 0;
    double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
    const int r = entreedvnm(2, 0, &m.mire, &fen, &x, &y, val, &n);
    annule_mask_flying_enculator();
    if (r == RETOUR) {
        m.numques = m.pile.empty() ? 1 : m.pile.back();
        if (!m.pile.empty()) m.pile.pop_back();
        return;
    }
    if (r) {
        m.inter = r;
        return;
    }
    int modf = 0;
    if (traitement_infos_clic(10, &modf, fen)) return;
    double pt[3] = {x, y, rstate[RS_ALTITUDE]};
    int plan = -1, p0 = MAXELT_gen, m0 = 0, p1 = MAXELT_gen, m1 = 0, kind = 0, nb = 0;
    if (!commun_point(bstate[BS_ATTACHE], fen, m.indelt, x, y, n, val, pt, &plan, &p0, &m0, &p1, &m1, &kind, &nb)) return;
    init_triplet(&m.t1);
    m.t1.p0 = valide(p0) ? p0 : MAXELT_gen, m.t1.m0 = m0;
    m.t1.p1 = valide(p1) ? p1 : MAXELT_gen, m.t1.m1 = m1;
    std::memcpy(m.t1.pt, pt, sizeof pt);
    m.code = 701;
}

// Writes and replays the opening; 0 or the error, the piece as before on a failed creation.
int ecrit_ouverture(MONI_OUV& m)
{
    const bool nouveau = !valide(m.indelt) || fin_elt(m.indelt);
    const int premier = dernier_elt() + 1;
    TRIPLET t0;
    init_triplet(&t0);
    if (valide(m.bloc)) t0.p0 = m.bloc, t0.m0 = m.modf;
    std::memcpy(t0.pt, m.pt, sizeof m.pt);
    const int just = m.just + istate[IS_JUSTIFICATION_OUVERTURE] + 10 * istate[IS_MODF_OUVERTURE];
    double zeros[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int elt = nouveau ? MAXELT_gen : m.indelt;
    int r = ecrit_blocgeom(nouveau, m.code, 201, istate[IS_TRAIT], istate[IS_COUCHE], 0, istate[IS_GROUPE], istate[IS_COULEUR], l_plan(m.bloc), 0,
                           istate[IS_CADRE_OUVERTURE] - 1, t0, m.t1, zeros, zeros, 0, rstate[RS_HAUTEUR_DESSUS_OUVERTURE], rstate[RS_HAUTEUR_SOUS_OUVERTURE], just, m.pour,
                           rstate[RS_DISTANCE_OUVERTURE], rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_BLOC_CADRE_LONGUEUR], zeros, &elt);
    if (!r) {
        char nom[LONG_NOM_MAX + 1] = "";
        if (nom_indice_valide(sstate[63])) encode_indice_huisserie_symbole(sstate[63], 0, nom);
        e_snom(nom, elt);
        r = exec_blocgeom(702, elt);
    }
    if (r) {
        if (nouveau) supprime_crees_geo(premier);
        if (r > 0) agt_erreur(r);
        else agt_error(r);
        return r;
    }
    creation_liste_ouvertures();
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) redessine_c(ordfen[k], 1);
    if (nouveau) prep_dmoins(m.nofo, 150, 0, elt);
    return 0;
}

}  // namespace

int ouverturegeom(int nofo, int) { return ouverturemoni(nofo, MAXELT_gen); }

int ouverturemodif(int nofo, int ind)
{
    affecte_state_ouverture(ind);
    reaffiche_panels_complets();
    return ouverturemoni(nofo, ind);
}

int ouverturemoni(int nofo, int indelt)
{
    MONI_OUV m;
    m.nofo = nofo, m.indelt = indelt;
    init_param_mire(&m.mire);
    agt_allumefctm(nofo, 2);
    while (!m.inter && !m.code) {
        if (m.numques == 1) etape_bloc(m);
        else etape_second_point(m);
    }
    int reponse = m.inter;
    if (!reponse && m.code) reponse = ecrit_ouverture(m) ? 0 : nofo;
    agt_allumefctm(nofo, 15);
    // The dialog goes with the command; it stays while the command starts again for the next
    // opening.
    if (reponse != nofo) supprime_panel_nofo(nofo);
    return reponse == ANNULE ? 0 : reponse;
}
