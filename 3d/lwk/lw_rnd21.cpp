// Sections of the scene: the section command in its outline, rendered and facade modes, the
// rendering of a section in a front slab and a main pass, the elements of a window handed to
// the cutter of their kind, and the plane elements of the section's band copied into it.
#include "lw_cam.h"
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_rnd.h"
#include "zvlwk.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_dra.h"
#include "ba_fic.h"
#include "ba_ini.h"
#include "ba_fil.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "fi_pce.h"
#include "ge_rch.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "x11_des.h"
#include "x11_sys.h"

#include <cstring>

namespace {

// The camera of a window's section stands this far along its viewing axis.
constexpr double DISTANCE_CAMERA = 250000.0;

// The element types that recup_element_2d may copy into the section.
bool type_plan(int t)
{
    return t == 1 || t == 2 || t == 3 || t == 6 || t == 9 || t == 19 || (t >= 20 && t <= 26) || t == 28 ||
           t == 40 || t == 41 || type_courbe(t);
}

// The section plane of window fen in world coordinates: its origin and unit normal.
void plan_coupe(int fen, double* origine, double* normale)
{
    // In the window's own frame the plane is horizontal at the section altitude. If the projection
    // is not valid, these values are returned unchanged.
    origine[0] = origine[1] = 0, origine[2] = rstate[RS_COUPE_ALTITUDE];
    normale[0] = normale[1] = 0, normale[2] = 1;
    int err = 0;
    if (validite_projection_fen_forcee(ma[fen], np[fen], 1, &err)) {
        // The normal is a direction and the origin a point, hence two different inverse calls.
        invrotproj_3d(1, normale);
        invproj_3d(1, origine);
    }
}

// Puts back the control values that lwk_rendu_coupe changes, so each of its exits must come
// through here. Value 5 is included because the second of two passes sets it to 0.
void reglages_fin()
{
    lwk_set_control_values(14, 1);
    lwk_set_control_values(5, 1);
    lwk_set_control_values(15, 0);
}

void execute()
{
    LiExecute(LI_EXECUTE_HIDDEN_LINES);
    lwk_libere_image();
    grx_flush_server();
}

} // namespace

// Walks database 0 and hands each element that the section altitude reaches to the cutter for its
// type. With coupe set the tracing goes to fen_visu; without it ftracer is 0 and obstacles are
// left out.
int lwk_coupe_entites(int fen, int nplan, double* origine, double* normale, int ep, int coupe)
{
    const double garde_al = al[fen];
    const int32_t garde_ba = ba[fen];
    epaisseur = ep;
    if (coupe) {
        ftracer = static_cast<unsigned char>(fen_visu);
        ptracer = static_cast<unsigned char>(fen);
        select_fenetre(ftracer);
    } else {
        ftracer = 0;
    }
    passerelle_bdd(0);
    int resultat = 0;
    for (int n = 4; !fin_elt(n); n++) {
        if (!valid_elt(n) || !elt_filtre(fen, n, 0))
            continue;
        // The window's altitude is replaced only for the length of the test and restored before
        // any cutter runs, so an element that is skipped leaves no trace in al or ba.
        al[fen] = rstate[RS_COUPE_ALTITUDE];
        ba[fen] = 1;
        const int atteint = tri_altitudefen(0, fen, n);
        al[fen] = garde_al;
        ba[fen] = garde_ba;
        if (!atteint)
            continue;
        const int type = l_type(n);
        if (type == 200) {
            lwk_coupe_bloc(n, -1, fen, origine, normale, nplan);
        } else if (type == 50) {
            // Only the blocks inside a group are cut, each named by its rank i; for an element
            // standing alone the rank is -1.
            for (int i = 0; i < tes_grp(n); i++)
                if (l_type_grp(i, n) == 200)
                    lwk_coupe_bloc(n, i, fen, origine, normale, nplan);
        } else if (type_solide(type)) {
            resultat = lwk_coupe_objet_acis(n, fen, origine, normale, nplan);
        } else if ((type == 201 || type == 202) && bstate[BS_TRIHUI] && coupe) {
            resultat = lwk_trace_obstacle(n, -1, fen, nplan);
        }
        // The loop reads its elements from the current database, so database 0 is selected again
        // after each cutter.
        passerelle_bdd(0);
    }
    return resultat;
}

// Copies into annex 2 the plane elements of database 0 lying between ab and ah whose plane is
// parallel to the section. Returns 6 at the first failed copy, leaving those already copied in
// place.
int recup_element_2d(int fen, double* normale, double ah, double ab)
{
    passerelle_bdd(0);
    for (int n = 12; !fin_elt(n); n++) {
        if (!valid_elt(n) || !elt_filtre(fen, n, 0) || test_axe_plan(n, l_plan(n)) >= 0 || !type_plan(l_type(n)) ||
            !tri_2altitudesfen(0, fen, n, 1, ab, ah))
            continue;
        int position = 0, genre = 0;
        double mat[9], ori[3], c0 = 0, c1 = 0;
        caracs_plan_ref(-1, l_plan(n), &position, &genre, mat, ori, &c0, &c1);
        double x[3];
        const double z[3] = {mat[6], mat[7], mat[8]};
        // A null cross product means parallel planes, whichever way the normals point: (0,0,1)
        // against (0,0,-1) gives zero and the element is kept.
        x[0] = z[1] * normale[2] - z[2] * normale[1];
        x[1] = z[2] * normale[0] - z[0] * normale[2];
        x[2] = z[0] * normale[1] - z[1] * normale[0];
        if (norme_3d(x) > tolC)
            continue;
        const int copie = aj_cpy_bdd_elt_2bdd(0, 0, 2, n);
        if (copie <= 0) {
            passerelle_bdd(0);
            return 6;
        }
        // The copy's number belongs to database 2, so that one is current while it is processed;
        // the walk then needs database 0 again.
        passerelle_bdd(2);
        traitebdddra(copie);
        passerelle_bdd(0);
    }
    return 0;
}

// Only kind 2 runs the hidden-line passes; the cut through the elements follows for the other
// kinds too. The camera must have been built at DISTANCE_CAMERA, as the clipping depths are
// counted from there. The distance parameter is not used.
int lwk_rendu_coupe(int fen, int lar, int hau, double x_ut_max, double y_ut_max, double x_ut_min, double y_ut_min,
                    double* oeil, double* cible, double* up, double fov, double, double* origine, double* normale)
{
    lwk_set_control_values(11, 0);
    lwk_set_control_values(5, 1);
    lwk_set_control_values(14, 0);
    lwk_set_control_values(15, 1);
    if (istate[IS_GENRE_COUPE] == 2) {
        // The window borrows the extent passed in while the view is built and gets its own back
        // straight after.
        const double ut[4] = {get_xut_min(fen), get_xut_max(fen), get_yut_min(fen), get_yut_max(fen)};
        put_xut_min(fen, x_ut_min), put_xut_max(fen, x_ut_max), put_yut_min(fen, y_ut_min), put_yut_max(fen, y_ut_max);
        lwk_set_control_values(1, fen);
        init_vue_render_lwk(unsigned(lar), unsigned(hau), oeil, cible, up, fov);
        put_xut_min(fen, ut[0]), put_xut_max(fen, ut[1]), put_yut_min(fen, ut[2]), put_yut_max(fen, ut[3]);
        lwk_vue_dependante(fen);
        def_mode_primitive(bstate[BS_COUPE_DEUX_PASSES] ? 2 : 1);
        passerelle_bdd(0);
        creation_primitives_lwk(1);
        // Depth of the section plane from the camera: an altitude of 300 gives 249700. With 120 in
        // front and 500 behind, the front slab covers 249580 to 249700 and the main pass 249700 to
        // 250200, meeting exactly at the plane.
        const double plan = DISTANCE_CAMERA - rstate[RS_COUPE_ALTITUDE];
        if (bstate[BS_COUPE_DEUX_PASSES]) {
            if (def_primitives(2) == 0) {
                reglages_fin();
                return 0;
            }
            istate[IS_ATTR_TYPE_TRAIT] = 2;
            init_attribut_tracer();
            lwk_set_control_values(3, 2);
            lwk_set_clipping(plan - rstate[RS_COUPE_PRES], plan);
            lwk_set_control_values(5, 1);
            execute();
        }
        if (def_primitives(1) != 0) {
            istate[IS_ATTR_TYPE_TRAIT] = 0;
            init_attribut_tracer();
            lwk_set_control_values(3, 0);
            lwk_set_clipping(plan, plan + rstate[RS_COUPE_LOIN]);
            if (bstate[BS_COUPE_DEUX_PASSES])
                lwk_set_control_values(5, 0);
            execute();
        } else {
            reglages_fin();
        }
    }
    passerelle_bdd(2);
    // Taken after the hidden-line passes and before the cut adds its elements, so the removal of
    // coincident elements receives the limit between the two.
    const int dernier = dernier_elt();
    lwk_coupe_entites(fen, 1, origine, normale, bstate[BS_COUPE_EPAISSEUR], 1);
    int resultat = 0;
    if (bstate[BS_COUPE_VERS_DESSIN]) {
        lwk_suppress_confondus(tolC, dernier);
        // The band is given relative to the section plane: RS_COUPE_PRES on one side,
        // RS_COUPE_LOIN, negated, on the other.
        if (bstate[BS_COUPE_COPIE_PLAN])
            resultat = recup_element_2d(fen, normale, rstate[RS_COUPE_PRES], -rstate[RS_COUPE_LOIN]);
    }
    reglages_fin();
    return resultat;
}

// An unrecorded section of kind 1 is traced directly and ends early. The others render, kind 3 as
// a facade, either into a separate window or, when recording, into annex 2, which the cut window
// then displays. From the first allumefctm on, every exit calls it again with 15.
int lwk_coupe(int nofo, int)
{
    // Without a current window the first window is cut, as the render command takes it.
    const int fen = istate[IS_FENETRE_ACTIVE] > 0 ? istate[IS_FENETRE_ACTIVE] : ordfen[1];
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    // A window that already shows a recorded section has bd at 2 and is refused here.
    if (bd[fen] != 0) {
        allumefctm(nofo, 15);
        return 0;
    }
    double origine[3], normale[3];
    if (!bstate[BS_COUPE_VERS_DESSIN] && istate[IS_GENRE_COUPE] == 1) {
        dispm(134, 0);
        plan_coupe(fen, origine, normale);
        lwk_coupe_entites(fen, 1, origine, normale, 1, 0);
        allumefctm(nofo, 15);
        return 0;
    }
    str_trim(sstate[65], sstate[65]);
    // The question comes before anything is closed or resized, so a refusal leaves the previous
    // rendering in place. Only answer 2 goes on.
    if (bstate[BS_COUPE_VERS_DESSIN] && sstate[65][0] && test_fic_zor(sstate[110], sstate[65], 2) == 0) {
        int f = 0, reponse = 0;
        if (question_mess(83, 0, &f, &reponse) != 0 || reponse != 2) {
            allumefctm(nofo, 15);
            return 0;
        }
    }
    // The image size is shared state: both the failed opening and the normal end must put these
    // values back.
    const int garde_l = istate[IS_LARGEUR_IMAGE], garde_h = istate[IS_HAUTEUR_IMAGE];
    passerelle_bdd(0);
    dispm(134, 0);
    if (fenetre_speciale_existe()) {
        detruit_primitives_lwk();
        close_fenetre_speciale();
    }
    istate[IS_LARGEUR_IMAGE] = get_xfen_d(fen) - get_xfen_g(fen) + 1;
    istate[IS_HAUTEUR_IMAGE] = get_yfen_h(fen) - get_yfen_b(fen) + 1;
    // A recorded section uses the cut window itself as fen_visu and opens no rendering window, so
    // there is no opening to fail.
    if (bstate[BS_COUPE_VERS_DESSIN]) {
        fen_visu = fen;
        select_fenetre(fen);
    } else {
        lwk_ouvre_fenetre_rendu(istate[IS_GENRE_COUPE] == 3 ? 20 : 19, 1);
        if (fen_visu == -1) {
            istate[IS_LARGEUR_IMAGE] = garde_l, istate[IS_HAUTEUR_IMAGE] = garde_h;
            allumefctm(nofo, 15);
            return 1;
        }
        memo_visu();
        select_fenetre(fen_visu);
    }
    lwk_set_control_values(0, fen_visu);
    lwk_set_control_values(4, 1);
    setscale(get_xut_min(fen), get_xut_max(fen), get_yut_min(fen), get_yut_max(fen));
    if (bstate[BS_COUPE_VERS_DESSIN]) {
        ferme_multi_bdd_annexe(2);
        ouvre_multi_bdd_annexe(2);
        coef_bdd_uni_gen[2] = coef_bdd_uni_gen[0];
    }
    int erreur = 0;
    if (istate[IS_GENRE_COUPE] == 3) {
        double v[3] = {rstate[RS_FACADE_X], rstate[RS_FACADE_Y], rstate[RS_FACADE_Z]};
        erreur = lwk_rendu_facade(v, istate[IS_LARGEUR_IMAGE], istate[IS_HAUTEUR_IMAGE]);
    } else {
        plan_coupe(fen, origine, normale);
        double oeil[3], cible[3], up[3], fov = 0, distance = 0;
        // The same constant as in lwk_rendu_coupe; a different distance here would shift both
        // clipping slabs.
        lwk_cree_camera_fen(fen, 1, DISTANCE_CAMERA, 0.0, oeil, cible, up, &fov, &distance);
        grx_alloue_image(fen_visu);
        // A plane element that could not be copied is reported: the recorded section would
        // otherwise be silently incomplete.
        erreur = lwk_rendu_coupe(fen, istate[IS_LARGEUR_IMAGE], istate[IS_HAUTEUR_IMAGE], get_xut_max(fen_visu), get_yut_max(fen_visu),
                                 get_xut_min(fen_visu), get_yut_min(fen_visu), oeil, cible, up, fov, distance, origine,
                                 normale);
        grx_trace_image(1);
        grx_desalloue_image();
    }
    if (bstate[BS_COUPE_VERS_DESSIN]) {
        passerelle_bdd(2);
        bd[fen] = 2;
        istate[IS_BDD_FENETRE] = bd[fen] + 1;
        // The annex is shown through an identity matrix, its remaining terms zero, in place of the
        // projection the section was cut with. This must wait until the rendering is over, since
        // plan_coupe and the cutters work from the window's own projection.
        np[fen] = 1;
        std::memset(ma[fen], 0, sizeof ma[fen]);
        ma[fen][0] = ma[fen][4] = ma[fen][8] = 1.0;
        redessine_c(fen, 0);
        str_trim(sstate[65], sstate[65]);
        if (sstate[65][0]) {
            // The writer needs a name for the drawing's (empty) list of solids.
            char nom[LONG_SSTATE], solides[256] = {};
            std::memcpy(nom, sstate[65], LONG_SSTATE);
            gen_nom_acis(nom, solides);
            // The writer returns 1 on success. A failure to write becomes 13 only when nothing
            // failed earlier, so the first error is the one reported.
            if (ecrit_bdd_elt_general(2, sstate[110], sstate[65], solides, sstate[65]) != 1 && erreur == 0)
                erreur = 13;
        }
        reaffiche_panels_complets_occupations();
    }
    detruit_primitives_lwk();
    grx_reinit_gc();
    // The sign picks the reporting function: positive codes such as 6 or 13 go to agt_erreur,
    // negative ones to agt_error.
    if (erreur) {
        bufi[1] = 8;
        if (erreur > 0)
            agt_erreur(erreur);
        else
            agt_error(erreur);
    }
    istate[IS_LARGEUR_IMAGE] = garde_l, istate[IS_HAUTEUR_IMAGE] = garde_h;
    allumefctm(nofo, 15);
    return 0;
}
