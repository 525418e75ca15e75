// Text pickers: the text of the command's work record built and drawn at the cursor.
#include "zvmi.h"
#include "mi_int.h"

#include <cstdio>
#include <cstring>

#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_txt.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_uti.h"
#include "ge_prj.h"
#include "ge_tex.h"
#include "ge_txt.h"

namespace {

// Texts longer than this are drawn in the simplified display.
constexpr int LONG_TEXTE_SIMPLIFIE = 50;

// The text of the record built at its reference element and drawn; its arrays live only for
// this call.
void trace_texte_mire(int fen, TEXTE* r)
{
    TXT& s = r->stxt;
    if (s.len_texte <= 0 || cree_historique_texte(r, istate[IS_PLAN_ACTIF]) != 0) return;
    if (alloc_fca_texte(&s) == 0 && construit_texte(&s, r->elt) == 0) {
        if (s.type_texte == TXT_SIMPLE || s.type_texte == TXT_VOCAB) {
            const int cadre = s.type_texte == TXT_SIMPLE ? 0 : bstate[BS_MARQUE_TEXTES_VOCAB];
            pltext(fen, s.nplan, cadre, s.fca, s.nom_font, s.texte, s.nb_bit, s.tab_bit, s.nb_reel, s.tab_reel,
                   s.nb_pnt, s.tab_pnt);
        } else {
            const int garde = bstate[BS_ROTATION_INSTANTANEE];
            if (s.texte && int(std::strlen(s.texte)) > LONG_TEXTE_SIMPLIFIE) bstate[BS_ROTATION_INSTANTANEE] = 1;
            pltext_bloc(fen, s.nplan, s.fca, s.nom_font, s.texte, s.nb_bit, s.tab_bit, s.nb_reel, s.tab_reel, s.nb_pnt,
                        s.tab_pnt, bstate[BS_DECOMPOSE_BLOC_TEXTE]);
            bstate[BS_ROTATION_INSTANTANEE] = garde;
        }
    }
    desalloc_fca_texte(&s);
}

// 144: the text at the cursor, the record's reference element given the cursor.
void texte_curseur(MireCtx& c, double* x, double* y)
{
    if (bstate[BS_TEXTE_VOCAB] && get_fenetre() != istate[IS_FENETRE_FEUILLE]) return;
    c.courante = get_fenetre();
    select_fenetre(c.fen);
    systouser(*x, *y, &c.X, &c.Y);
    double P[3] = {c.X, c.Y, rstate[RS_ALTITUDE]};
    double Pp[3] = {P[0], P[1], P[2]};
    int refplane = -1;
    bool place = false;
    if (mactuel.e2[1] == 0) {
        place = point_projete_fen_forcee(c.fen, c.w, P, Pp) != 0;
    } else {
        double Q[3] = {P[0], P[1], P[2]};
        place = point_planref(bstate[BS_OUI_3D], np[c.fen], Q, Pp, &refplane) != 0 &&
                validite_point(c.w, refplane, 1, Pp, Pp) != 0;
    }
    if (!place) {
        fin_mire(c);
        return;
    }
    if (auto* r = reinterpret_cast<TEXTE*>(mactuel.ptr)) {
        ELT_TEXTE e;
        initialise_elt_texte(&e);
        e.typdef = 2;
        e.nplan = c.w;
        std::memcpy(e.trip.pt, Pp, sizeof Pp);
        std::memcpy(e.ptproj, Pp, sizeof Pp);
        r->elt = e;
        maj_state_texte(r);
        trace_texte_mire(c.fen, r);
    }
    affiche_mire(c.k, 2, &P[0], &P[1]);
    if (bstate[BS_GRILLE]) {
        // Without a reference plane (projection mode) the cursor is in the window's own frame.
        if (refplane < 0)
            usertosys(P[0], P[1], x, y);
        else
            retour_pixel(np[c.fen], refplane, P, x, y);
    }
    fin_mire(c);
}

}  // namespace

int miret3d(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    if (mactuel.t == 144) {
        texte_curseur(c, x, y);
        return 0;
    }
    if (!bstate[BS_AFFICHAGE_COORDONNEES] && !bstate[BS_GRILLE]) return 0;
    c.courante = get_fenetre();
    select_fenetre(fen);
    systouser(*x, *y, &c.X, &c.Y);
    affiche_mire(c.k, 1, &c.X, &c.Y);
    if (bstate[BS_GRILLE]) usertosys(c.X, c.Y, x, y);
    fin_mire(c);
    return 0;
}

int miretex(double*, double*, int)
{
    printf("Ancienne fonction 'miretex' appelee !! \n");
    return 0;
}
