// The segment command: entries, its monitor over two inputs or a point file, the creation that
// writes, recomputes and draws, the state functions and the canonical-form panel.
#include "ge_ecr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_fca.h"
#include "ba_boi.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_mem.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bdd.h"
#include "fi_abs.h"
#include "ge_cmd.h"
#include "zvco.h"
#include "ge_pfi.h"
#include "ge_pts.h"
#include "ge_sgg.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

constexpr int FIN = 99;
// The prompts of the two points: a free point, an end typed from the start, and the first
// answer while continuation takes the last end as the start.
constexpr int MESS_POINT = 229, MESS_RELATIF = 1345;
// The first input when continuation applies, and when it is switched off: each names the
// middle button that switches it.
constexpr int MESS_SUITE = 1401, MESS_POINT_SANS_SUITE = 1402;

bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }
bool obstacle_code(int nofo) { return nofo == 229 || nofo == 239; }
bool sur_element(int k) { return k == 2 || k == 5 || k == 6; }

// One input of the dialogue.
struct SAISIE_SEG {
    int cas = 0, p0 = -1, m0 = 0, p1 = -1, m1 = 0, plan = -1, fen = 0, nbval = 0;
    double pt[9] = {0}, trnum[9] = {0}, x = 0, y = 0, alt = 0;
};

// The working state of one run.
struct MONIT {
    int nofo = 0, indelt = 0, bloc = 0;
    int numques = 1, tq[10] = {0}, iq = 0, inter = 0, sortie = 0;
    SAISIE_SEG e[2];
    int nplan_c = -1, nplan_c0 = -1, balt = 0, cas = 0, nbpts = 0;
    PARAM_MIRE mire;
};

void empile(MONIT& m, int etape, int suivante)
{
    if (m.iq < 10) m.tq[m.iq++] = etape;
    m.numques = suivante;
}

void nouvelle_entree(MONIT& m, SAISIE_SEG& e, int fen, double x, double y, const double* val, int nb)
{
    e.nbval = nb;
    e.x = x, e.y = y;
    e.alt = infiniC;
    e.plan = -1;
    e.p0 = e.p1 = -1;
    e.m0 = e.m1 = 0;
    e.fen = fen;
    std::memcpy(e.trnum, val, sizeof e.trnum);
    (void)m;
}

// A free point that was picked references its plane's stored position plus 1.
void reference_plan(SAISIE_SEG& e)
{
    if (e.nbval != 0) return;
    const int pos = lire_pos_pla(e.plan);
    e.p0 = pos ? pos + 1 : 0;
    e.m0 = 0;
}

// The second input after commun_point and the plane filter; false to ask again (err shown).
bool seconde(MONIT& m, int fen, int nplan_fen)
{
    SAISIE_SEG& a = m.e[0];
    SAISIE_SEG& b = m.e[1];
    int kind = 0;
    if (!commun_point(bstate[BS_ATTACHE], fen, m.indelt, b.x, b.y, b.nbval, b.trnum, b.pt, &b.plan, &b.p0,
                      &b.m0, &b.p1, &b.m1, &b.cas, &kind))
        return false;
    m.nplan_c0 = m.nplan_c;
    if (!filtre_plan(b.cas, &b.plan, nplan_fen, &m.nplan_c)) return false;
    int err = 0;
    switch (b.cas) {
    case 0:
    case 1:
        reference_plan(b);
        encode_modalt(1, 1, &m.balt);
        b.alt = b.pt[2];
        break;
    case 2:
    case 5:
    case 6:
        encode_modalt(1, bstate[BS_ALTITUDE], &m.balt);
        b.alt = rstate[RS_ALTITUDE];
        break;
    case 3:
    case 4:
        if (a.p0 == b.p0 && (a.m0 == b.m0 || bstate[BS_ATTACHE] == 0)) {
            err = 49;
        } else if (b.cas == 3 && a.cas == 3) {
            double d1[9] = {0}, d2[9] = {0}, perp[9] = {0}, p2[9] = {0}, p3[9] = {0};
            int nb = 0;
            carac_1elt(0, istate[IS_PLAN_ACTIF], a.p0, a.m0, d1);
            carac_1elt(0, istate[IS_PLAN_ACTIF], b.p0, b.m0, d2);
            err = dro_pt_dr(b.pt, d1, 1, perp);
            if (!err) {
                perp[2] = perp[5] = 0;
                err = intersec(5, 5, d2, perp, p2, p3, &nb);
                if (!err && nb < 1) err = 100;
            }
            if (!err) {
                b.pt[0] = p2[0], b.pt[1] = p2[1];
                b.cas = 0;
            }
        } else if (b.cas == 3 && a.cas != 4) {
            double d2[9] = {0}, perp[9] = {0};
            carac_1elt(0, istate[IS_PLAN_ACTIF], b.p0, b.m0, d2);
            if (dro_pt_dr(a.pt, d2, 1, perp)) b.cas = 0;
        }
        if (!err) {
            encode_modalt(1, bstate[BS_ALTITUDE], &m.balt);
            b.alt = rstate[RS_ALTITUDE];
        }
        break;
    default:
        // An element of a family the dialogue has no construction for.
        return false;
    }
    if (err) {
        dispe(err, 0, 1);
        m.nplan_c = m.nplan_c0;
        return false;
    }
    return true;
}

// Steps 1 and 2.
void etape_entree(MONIT& m)
{
    SAISIE_SEG& a = m.e[0];
    int t = 0;
    const int suite = trouve_typemire_seg(m.bloc, m.nofo, m.numques, a.cas, &a.p0, &a.m0, a.pt,
                                          &t, m.mire.e1);
    m.mire.t = t;
    bool origine = false;
    const double gx = rstate[RS_ORIGINE_GRILLE_X], gy = rstate[RS_ORIGINE_GRILLE_Y];
    int fen = 0, nplan = istate[IS_PLAN_ACTIF];
    if (m.numques == 1) {
        trouve_plan_fenetre(&fen, &nplan);
        m.mire.fen = nplan;
        if (suite) {
            origine = true;
            rstate[RS_ORIGINE_GRILLE_X] = m.mire.e1[0];
            rstate[RS_ORIGINE_GRILLE_Y] = m.mire.e1[1];
        }
    } else {
        if (decode_modalt(0, m.balt)) {
            m.mire.e1[2] = a.alt;
            m.mire.e3[7] = a.alt;
        } else {
            m.mire.e3[7] = infiniC;
        }
        if (m.nplan_c >= 0) {
            m.mire.fen = m.nplan_c;
            int err = 0;
            if (validite_projection(m.nplan_c, a.plan, &err)) proj_3d(3, m.mire.e1);
        } else {
            m.mire.fen = a.plan;
        }
        if (a.cas != 3 && a.cas != 4) {
            origine = true;
            rstate[RS_ORIGINE_GRILLE_X] = m.mire.e1[0];
            rstate[RS_ORIGINE_GRILLE_Y] = m.mire.e1[1];
        }
    }
    init_mask_flying_enculator(m.nofo, 1, 0, -1, 0, 1);
    double x = 0, y = 0, val[9] = {0};
    int nb = 0;
    const int message = origine ? (m.numques == 1 ? MESS_SUITE : MESS_RELATIF)
                        : m.numques == 1 && suite_coupee(m.bloc) ? MESS_POINT_SANS_SUITE
                                                                 : MESS_POINT;
    const int r = entreedvnm(message, 0, &m.mire, &fen, &x, &y, val, &nb);
    annule_mask_flying_enculator();
    if (origine) rstate[RS_ORIGINE_GRILLE_X] = gx, rstate[RS_ORIGINE_GRILLE_Y] = gy;
    if (r == RETOUR) {
        m.e[0].cas = m.e[1].cas = 0;
        m.nplan_c = m.nplan_c0;
        m.iq = 0;
        m.numques = 1;
        return;
    }
    if (r) {
        m.inter = r;
        return;
    }
    if (fen <= 0 && nb == 0) return;
    int nplan_fen = istate[IS_PLAN_ACTIF];
    trouve_plan_fenetre(&fen, &nplan_fen);
    int valeur = 0;
    if (m.bloc && traitement_infos_clic(8, &valeur, fen)) return;
    SAISIE_SEG& b = m.e[1];
    int etape = m.numques;
    if (m.numques == 1) {
        if (traitement_infos_clic(0, &valeur, fen)) return;
        nouvelle_entree(m, a, fen, x, y, val, nb);
        if (suite_digit(m.bloc, &a.p0, &a.m0, a.pt)) {
            trouve_plan_elt(a.p0, &a.plan);
            encode_modalt(0, 0, &m.balt);
            a.alt = a.pt[2];
            a.cas = 7;
        } else {
            int kind = 0;
            if (!commun_point(bstate[BS_ATTACHE], fen, m.indelt, x, y, nb, a.trnum, a.pt, &a.plan, &a.p0,
                              &a.m0, &a.p1, &a.m1, &a.cas, &kind))
                return;
            m.nplan_c0 = m.nplan_c;
            if (!filtre_plan(a.cas, &a.plan, nplan_fen, &m.nplan_c)) return;
            if (a.cas > 6) return;
            if (a.cas == 0 || a.cas == 1) {
                reference_plan(a);
                encode_modalt(0, 1, &m.balt);
                a.alt = a.pt[2];
            } else {
                encode_modalt(0, bstate[BS_ALTITUDE], &m.balt);
                a.alt = rstate[RS_ALTITUDE];
            }
            empile(m, 1, 2);
            return;
        }
    }
    // The second input (also the same answer after continuation took the first).
    nouvelle_entree(m, b, fen, x, y, val, nb);
    if (!seconde(m, fen, nplan_fen)) {
        if (etape == 1) {
            // Continuation took the first input; this answer is asked again as the first.
            m.e[0].cas = 0;
            m.numques = 1;
        }
        return;
    }
    empile(m, etape, FIN);
    m.cas = 10 * a.cas + b.cas;
}

// Step 3: the point file.
void etape_fichier(MONIT& m)
{
    char nom[LONG_SSTATE];
    std::strncpy(nom, sstate[36], sizeof nom);
    nom[sizeof nom - 1] = 0;
    const int r = traite_fic_points(nom, istate[IS_ENTREE_SPLINE] - 1, &m.nbpts);
    if (r) {
        affiche_erreur_geo(r);
        m.inter = ANNULE;
        return;
    }
    encode_modalt(0, 1, &m.balt);
    encode_modalt(1, 1, &m.balt);
    m.e[0].alt = m.e[1].alt = rstate[RS_ALTITUDE];
    empile(m, 3, FIN);
}

// Step 99: the inputs as a whole; false when back to the last step.
void etape_fin(MONIT& m, double* dr)
{
    int fen = m.e[1].fen, plan = istate[IS_PLAN_ACTIF];
    caracteristiques_plan_fenetre(&fen, &plan);
    const int nplan_c = plan;
    SAISIE_SEG& a = m.e[0];
    SAISIE_SEG& b = m.e[1];
    if (istate[IS_ENTREE_SPLINE] == 1 || est_elt(m.indelt)) {
        if (a.plan == -1) a.plan = nplan_c;
        if (b.plan == -1) b.plan = nplan_c;
        for (int c = 0; c < 3; c++) dr[c] = a.pt[c], dr[3 + c] = b.pt[c];
        if (decode_modalt(0, m.balt)) dr[2] = a.alt;
        if (decode_modalt(1, m.balt)) dr[5] = b.alt;
        int32_t n = 3;
        if (a.cas == 3 || a.cas == 4) l_tabfca(3, &n, a.pt, a.p0);
        n = 3;
        if (b.cas == 3 || b.cas == 4) l_tabfca(3, &n, b.pt, b.p0);
        int err = 0;
        if (validite_projection(nplan_c, a.plan, &err)) {
            proj_3d(3, a.pt);
            proj_3d(1, dr);
        }
        if (validite_projection(nplan_c, b.plan, &err)) {
            proj_3d(3, b.pt);
            proj_3d(1, dr + 3);
        }
        if (a.cas != 3 && a.cas != 4 && m.cas != 3 && m.cas != 4 && bstate[BS_DECALAGE_ORIGINE_GRILLE] == 0) {
            const double d = std::sqrt((dr[3] - dr[0]) * (dr[3] - dr[0]) +
                                       (dr[4] - dr[1]) * (dr[4] - dr[1]) +
                                       (dr[5] - dr[2]) * (dr[5] - dr[2]));
            if (d < tolC) {
                dispe(66, 0, 0);
                m.nplan_c = m.nplan_c0;
                if (m.iq > 0) m.numques = m.tq[--m.iq];
                return;
            }
        } else {
            a.alt = b.alt = rstate[RS_ALTITUDE];
        }
        if (a.cas == 0 || a.cas == 1 || a.cas == 7) a.alt = a.pt[2];
        const int kb = m.cas % 10;
        if (kb == 0 || kb == 1) {
            b.alt = b.pt[2];
            if (bstate[BS_DECALAGE_ORIGINE_GRILLE] && b.nbval > 0 && a.cas != 3 && a.cas != 4) {
                m.cas += kb == 0 ? 7 : 8;
                b.cas = kb == 0 ? 7 : 9;
                encode_modalt(1, 1, &m.balt);
            }
        }
    }
    m.nplan_c = nplan_c;
    m.sortie = 1;
}

}  // namespace

int trouve_typemire_seg(int bloc, int nofo, int numques, int cas0, int* p0, int* m0,
                        double* elt0, int* t, double* e1)
{
    std::memset(e1, 0, 9 * sizeof(double));
    const bool obs = obstacle_code(nofo);
    if (numques == 1) {
        *t = obs ? 160 : 130;
        double pt[3] = {0, 0, 0};
        int p = *p0, m = *m0;
        const int r = suite_digit(bloc, &p, &m, pt);
        if (r) std::memcpy(e1, pt, sizeof pt);
        return r;
    }
    switch (cas0) {
    case 3:
        *t = obs ? 157 : 122;
        carac_1elt(0, istate[IS_PLAN_ACTIF], *p0, *m0, e1);
        break;
    case 4:
        *t = obs ? 158 : 126;
        carac_1elt(0, istate[IS_PLAN_ACTIF], *p0, *m0, e1);
        e1[3] = elt0[0];
        e1[4] = elt0[1];
        break;
    default:
        *t = obs ? 159 : sur_element(cas0) ? 216 : 127;
        std::memcpy(e1, elt0, 3 * sizeof(double));
        break;
    }
    return 0;
}

int segmentmoni(int nofo, int ind, int bloc)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    MONIT m;
    m.nofo = nofo;
    m.indelt = ind;
    m.bloc = bloc;
    init_param_mire(&m.mire);
    m.numques = istate[IS_ENTREE_SPLINE] >= 2 && !est_elt(ind) ? 3 : 1;
    ba_alloc_tampon_bdd();
    double dr[6] = {0, 0, 0, 0, 0, 0};
    while (!m.inter && !m.sortie) {
        if (m.numques == 1 || m.numques == 2)
            etape_entree(m);
        else if (m.numques == 3)
            etape_fichier(m);
        else
            etape_fin(m, dr);
    }
    int reponse = m.inter;
    if (!m.inter) {
        int elt = MAXELT_gen;
        SAISIE_SEG& a = m.e[0];
        SAISIE_SEG& b = m.e[1];
        const int fen = b.fen > 0 ? b.fen : a.fen;
        const int r = (bloc ? creation_bloc : creation_segment)(
            ind, nofo, fen, m.nbpts, m.cas, m.balt, dr, a.p0, a.p1, b.p0, b.p1, a.m0, a.m1, b.m0,
            b.m1, a.pt, b.pt, a.trnum, b.trnum, a.alt, b.alt, &elt);
        affiche_erreur_geo(r);
        reponse = istate[IS_ENTREE_SPLINE] == 1 ? nofo : 0;
    }
    ba_desalloc_tampon_bdd();
    allumefctm(nofo, 15);
    return reponse == ANNULE ? 0 : reponse;
}

int creation_segment(int ind, int nofo, int fen, int nbpts, int cas, int balt, const double* dr,
                     int p0, int p1, int p2, int p3, int m0, int m1, int m2, int m3,
                     double* elt0, double* elt1, double* trnum0, double* trnum1, double alt0,
                     double alt1, int* noelt)
{
    *noelt = MAXELT_gen;
    double donnes[6] = {elt0[0], elt0[1], elt0[2], elt1[0], elt1[1], elt1[2]};
    const int premier = dernier_elt() + 1;
    const bool modif = est_elt(ind);
    const double obs[3] = {rstate[RS_SURFACAGE] / 2, 0, 0};
    int r = 0;
    if (istate[IS_ENTREE_SPLINE] == 1 || modif) {
        const int ka = cas / 10, kb = cas % 10;
        if (ka == 4 || kb == 4) calcul_mod_dr(cas, elt0, elt1, dr, dr + 3, &m0, &m2);
        elt0[2] = alt0;
        elt1[2] = alt1;
        if (sur_element(ka)) elt0[0] = rstate[RS_DECALAGE_DEPART_X], elt0[1] = rstate[RS_DECALAGE_DEPART_Y], elt0[2] += rstate[RS_DECALAGE_DEPART_Z];
        if (sur_element(kb)) elt1[0] = rstate[RS_DECALAGE_ARRIVEE_X], elt1[1] = rstate[RS_DECALAGE_ARRIVEE_Y], elt1[2] += rstate[RS_DECALAGE_ARRIVEE_Z];
        const int typdef = 1400 + cas;
        int elt = MAXELT_gen;
        if (modif) {
            elt = ind;
            *noelt = ind;
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(fen, ind, 0, 0);
            istate[IS_MODE_TRACE] = 0;
        }
        int type;
        if (obstacle_code(nofo)) {
            type = nofo == 229 ? 1012 : 1011;
            int rep = 0;
            pr_traite_obstacle_srf(2, 1, donnes, &rep);
        } else {
            type = modif ? l_type(ind) : bstate[BS_SEGMENT_BORNE] ? 2 : 5;
        }
        r = ecrit_segmentgeom(!modif, typdef, type, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE],
                              istate[IS_COULEUR], istate[IS_PLAN_ACTIF], balt, obs[0], obs[1], obs[2], 0, 0, p0, p1,
                              p2, p3, m0, m1, m2, m3, elt0, elt1, trnum0, trnum1, rstate[RS_DECALAGE_BLOC_DEPART],
                              rstate[RS_DECALAGE_BLOC_ARRIVEE], &elt);
        if (!modif && !r) *noelt = elt;
        if (!r) r = exec_segmentgeom(nofo, elt);
        if (!r && nofo == 30517 && !modif) e_blov(1, elt);
        if (!r) {
            istate[IS_ELEMENT_SUITE] = dernier_elt();
            istate[IS_MODIF_SUITE] = 2;
        }
    } else {
        const int pos = lire_pos_pla(istate[IS_PLAN_ACTIF]);
        const int ref = pos ? pos + 1 : 0;
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        ba_lit_tampon_bdd(0, 3, a);
        for (int i = 1; i < nbpts && !r; i++) {
            ba_lit_tampon_bdd(i, 3, b);
            int elt = MAXELT_gen;
            r = ecrit_segmentgeom(1, 1400, 2, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE],
                                  istate[IS_COULEUR], istate[IS_PLAN_ACTIF], balt, obs[0], obs[1], obs[2], 0, 0, ref,
                                  -1, -1, -1, 0, 0, 0, 0, a, b, trnum0, trnum1, rstate[RS_DECALAGE_BLOC_DEPART],
                                  rstate[RS_DECALAGE_BLOC_ARRIVEE], &elt);
            if (!r && *noelt == MAXELT_gen) *noelt = elt;
            if (!r) r = exec_segmentgeom(nofo, elt);
            std::memcpy(a, b, sizeof a);
        }
        if (nbpts < 2) r = 148;
        if (!r) istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    }
    if (!r && !modif) {
        prep_dmoins(nofo, 150, fen, *noelt);
        for (int e = *noelt; !fin_elt(e); e++) pleltgeo_c(fen, e, 0, 0);
    } else if (!r) {
        pleltgeo_c(fen, ind, 0, 0);
    } else if (!modif) {
        supprime_crees_geo(premier);
    }
    raz_globales_geometriques_relatives();
    return r;
}

int segmentgeom(int nofo, int)
{
    const int b96 = bstate[BS_SEGMENT_BORNE];
    if (nofo == 30502 || nofo == 30517) bstate[BS_SEGMENT_BORNE] = 1;
    if (nofo == 30505) {
        bstate[BS_SEGMENT_BORNE] = 0;
        bstate[BS_SUITE] = 0;
    }
    const int r = segmentmoni(nofo, MAXELT_gen, 0);
    bstate[BS_SEGMENT_BORNE] = b96;
    return r;
}

int segmentmodif(int nofo, int ind)
{
    affecte_state_segment(ind);
    reaffiche_panels_complets();
    return segmentmoni(nofo, ind, 0);
}

int segmentfichier(int nofo, int arg) { return segmentgeom(nofo, arg); }

int affecte_state_segment(int ind)
{
    return affecte_state_generales_geo(affecte_state_generales(ind), ind);
}

int reinjecte_state_segment(int ind)
{
    return reinjecte_state_generales_geo(reinjecte_state_generales_elt(ind), ind);
}

int formes_canonique_segment(int ind)
{
    double p[6] = {0, 0, 0, 0, 0, 0};
    double* f = nullptr;
    int32_t n = 0;
    if (l_adrfca(3, &n, &f, ind) && f)
        for (int i = 0; i < 6 && i < 3 * n; i++) p[i] = f[i];
    int err = 0;
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(ind), &err)) proj_3d(2, p);
    char texte[80];
    for (int i = 0; i < 6; i++) {
        texte[0] = 0;
        clc_convert_to_string(p[i], texte, 0, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        change_champ_un_item_label(10 + i, texte);
    }
    texte[0] = 0;
    clc_convert_to_string(angle(p[3] - p[0], p[4] - p[1]) * 180 / piC, texte, 2, istate[IS_UNITES_NOMBRES], 8,
                          istate[IS_DECIMALES_NOMBRES]);
    change_champ_un_item_label(20, texte);
    texte[0] = 0;
    clc_convert_to_string(longueur_3d(2, p), texte, 1, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
    change_champ_un_item_label(21, texte);
    return 0;
}
