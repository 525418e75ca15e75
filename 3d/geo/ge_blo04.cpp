// Blocks along profiles: one block of the dialogue's settings on each segment of the picked
// profiles, each referring to its segment and to the block before it (closed profiles close on
// their first block), or plain blocks on the profile's points without references.
#include "ge_blo.h"
#include "ge_blo_mat.h"

#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "ge_pro.h"
#include "ge_tgt.h"
#include "ge_tra.h"
#include "gr_ent.h"

#include <cstring>

namespace {

constexpr int SANS_PROFIL = 120, MSG_PROFIL = 322, REFUSE = 100;
constexpr int SEGMENT_SUR_SEGMENT = 66, SEGMENT_APRES_BLOC = 76;

bool valide(int e) { return e >= 0 && e < MAXELT_gen; }

// The corner k of the axis's end (3, 8, k) and start (2, 9, k) by justification.
int k_fin(int just) { return just == 1 ? 0 : just == 2 ? 4 : 1; }
int k_debut(int just) { return just == 1 ? 1 : just == 2 ? 4 : 0; }

// Every element after d erased and deleted.
void efface_apres(int d)
{
    for (int e = d + 1; !fin_elt(e); e++) {
        if (!valid_elt(e)) continue;
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(0, e, 0, 0);
        istate[IS_MODE_TRACE] = 0;
        sup_bdd_elt(e);
    }
}

int entree(int nofo, bool historique)
{
    agt_allumefctm(nofo, 2);
    AGC_SAISIE_PROFIL saisie;
    std::memset(&saisie, 0, sizeof saisie);
    agc_init_cree_profil(&saisie);
    saisie.masq = 2;
    saisie.nomess = MSG_PROFIL;
    int r = agc_alloue_saisie_profil(&saisie);
    if (!r) {
        const int premier = dernier_elt() + 1;
        if (saisie.nbprof <= 0 || !saisie.lprof) {
            agt_erreur(SANS_PROFIL);
            r = 0;
        } else {
            for (int i = 0; i < saisie.nbprof && !r; i++) {
                const AGC_REF_PROFIL& p = saisie.lprof[i];
                r = historique ? calcule_bloc_profil(nofo, p.debut, p.invdeb, p.fin, p.invfin)
                               : calcule_bloc_profil_sshisto(nofo, p.debut, p.invdeb, p.fin, p.invfin);
            }
            if (!r) prep_dmoins(nofo, 150, 0, premier);
            else if (r < 0) agt_error(r);
            else agt_erreur(r);
            if (bstate[BS_SUPPRO]) a_profil();
            r = historique || !r ? nofo : 0;
        }
    }
    if (r == ANNULE) r = 0;
    agc_desalloue_saisie_profil(&saisie);
    agt_allumefctm(nofo, 15);
    return r;
}

}  // namespace

int profilbloc(int nofo, int) { return entree(nofo, true); }

int profilbloc_sshisto(int nofo, int) { return entree(nofo, false); }

int calcule_bloc_profil(int nofo, int debut, int invdeb, int fin, int invfin)
{
    const int libre = MAXELT_gen;
    const int D = dernier_elt();
    int F = libre, S = libre, J = 0;
    const int continu = bstate[BS_SUITE];
    bstate[BS_SUITE] = 0;
    double a[9] = {0}, b[9] = {0};
    bool ferme = false;
    if (valide(debut) && valide(fin) && !lit_extrema_eltgeo(a, debut) && !lit_extrema_eltgeo(b, fin))
        ferme = dist_2pts_3d(a + 3 * (invdeb ? 1 : 0), b + 3 * (invfin ? 0 : 1)) < tolC;
    int r = 0;
    double zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A chain of links that turns back on itself ends after as many steps as the piece has
    // elements.
    int pas = 0;
    for (int s = debut; valide(s) && !fin_elt(s) && !r && pas <= D; s = l_prosu(s), pas++) {
        if (l_type(s) != 2) continue;
        int p0 = s, m0 = 1 + l_sinv(s), p2 = s, m2 = 2 - l_sinv(s), genre = SEGMENT_SUR_SEGMENT;
        if (l_propr(s) == S && valide(S) && valide(istate[IS_ELEMENT_SUITE])) {
            p0 = istate[IS_ELEMENT_SUITE];
            m0 = encode_modificateur_bloc(3, 8, k_fin(istate[IS_CHOIX_224_226]));
            genre = SEGMENT_APRES_BLOC;
        }
        if (ferme && !valide(l_prosu(s)) && valide(F)) {
            p2 = F;
            m2 = encode_modificateur_bloc(2, 9, k_debut(J));
        }
        double e0[3] = {0, 0, 0}, e1[3] = {0, 0, 0};
        int no = libre;
        // Each block is made here, whatever the dialogue's single-block switch holds.
        r = creation_bloc_unitaire(libre, nofo, 0, genre, 0, zero, p0, libre, p2, libre, m0, 0, m2, 0, e0, e1, zero,
                                   zero, 0.0, 0.0, &no);
        if (!r && !valide(no)) r = REFUSE;
        S = s;
        if (!r && ferme && !valide(F) && valide(istate[IS_ELEMENT_SUITE]) && !valide(l_propr(s))) {
            F = istate[IS_ELEMENT_SUITE];
            const int suivant = l_prosu(s);
            if (valide(suivant) && l_type(suivant) == 2 && bstate[BS_JOINT_AUTO_BLOC]) F += 2;
            J = istate[IS_CHOIX_224_226];
        }
    }
    if (r) efface_apres(D);
    bstate[BS_SUITE] = continu;
    istate[IS_ELEMENT_SUITE] = libre;
    return r;
}

int calcule_bloc_profil_sshisto(int nofo, int debut, int, int, int)
{
    int n = 0;
    double* pts = nullptr;
    if (!decompositionprofil(1, debut, istate[IS_PLAN_ACTIF], rstate[RS_FLECHE_LISSAGE], &n, &pts) || !pts) return REFUSE;
    const int D = dernier_elt();
    const int r = creation_bloc_chaine(nofo, n, pts);
    freeC(pts, unsigned(24 * n));
    // A chain that fails leaves none of its blocks.
    if (r) efface_apres(D);
    return r;
}
