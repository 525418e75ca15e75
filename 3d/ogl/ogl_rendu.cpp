// The shaded rendering window in slot 17: engine state, light, the search of the shown elements,
// the texture and composition passes, panel changes and the hand-over to the renderer.
#include "ogl_rendu.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_rch.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fic.h"
#include "ogl_aux.h"
#include "ogl_compose.h"
#include "ogl_fen.h"
#include "ogl_int.h"
#include "ogl_materiel.h"
#include "ogl_matrice.h"
#include "ogl_textures.h"
#include "ogl_vue.h"
#include "x11_evt.h"
#include "x11_fen.h"
#include "x11_ini.h"
#include "zvlwk.h"

#include <array>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int F = TK_FEN_OGL;
constexpr int GROUPE_OGL = 13, PREMIER_ELT = 5;

GLint liste_objets = 0, max_elt_bdd = 0, liste_lumiere = 0;

// An element shown in the window: it passes the current window's filter, is valid and exists.
bool montre(int n) { return elt_filtre(istate[IS_FENETRE_ACTIVE], n, 0) && valid_elt(n) && l_exis(n); }

// The kinds that are composed (a frame only while frames are shown).
bool compose(int t)
{
    return type_solide(t) || type_carreau(t) || t == 200 || t == 202 || (t == 201 && bstate[BS_TRIHUI]);
}

void affecte_eclairage(int init)
{
    const GLfloat lmodel_ambiant[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, lmodel_ambiant);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    if (init)
        liste_lumiere = static_cast<GLint>(glGenLists(1));
    if (liste_lumiere == 0)
        return;
    glNewList(static_cast<GLuint>(liste_lumiere), GL_COMPILE);
    ogl_lumiere_oeil();
    glEndList();
    glEnable(GL_LIGHT0);
}

void init_etat_moteur()
{
    ogl_etat_ombre();
    affecte_eclairage(1);
    for (GLenum h : {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT,
                     GL_POLYGON_SMOOTH_HINT, GL_FOG_HINT})
        glHint(h, GL_FASTEST);
    if (!bstate[BS_TEXTURES_OGL])
        return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    for (GLenum c : {GL_S, GL_T, GL_R})
        glTexGeni(c, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
}

// The elements to show counted and their box grown; the first number past the last element.
int cherche_elt_rendu(int* nb_elem_max, double boite_max[6])
{
    for (int k = 0; k < 3; k++) {
        boite_max[k] = infiniC;
        boite_max[k + 3] = -infiniC;
    }
    *nb_elem_max = 0;
    int n = PREMIER_ELT;
    for (; !fin_elt(n); n++) {
        if (!montre(n))
            continue;
        const int t = l_type(n);
        if (compose(t)) {
            ++*nb_elem_max;
            ogl_affecte_boite(n, -1, boite_max);
        } else if (t == 50) {
            ++*nb_elem_max;
            for (int i = 0; i < tes_grp(n); i++)
                if (l_type_grp(i, n) == 200)
                    ogl_affecte_boite(n, i, boite_max);
        }
    }
    return n;
}

void progression(int groupe, int numero, const char* suite)
{
    char texte[256] = "";
    int lg = 0;
    f_me_lire(groupe, numero, texte, &lg);
    char ligne[320];
    std::snprintf(ligne, sizeof ligne, "%s%s", texte, suite);
    outmsg(0, 0, ligne, 0);
    grx_flush_tous_evenements();
}

// The texture of each shown material loaded once; 6 when none could be.
int passe_textures(bool& echap)
{
    progression(GROUPE_OGL, 4, "");
    bool ajoute = false;
    for (int n = PREMIER_ELT; !fin_elt(n) && !echap; n++) {
        echap = brkkbd() == 1;
        if (!montre(n) || !compose(l_type(n)))
            continue;
        const int m = l_ngda(n);
        if (ogl_cherche_bdd_texture(m) > 0 || ogl_ajoute_bdd_texture(m) > 0)
            ajoute = true;
    }
    return ajoute ? 0 : 6;
}

// Untextured elements whose composition sets no material of its own and that follow each other
// in one colour share the list of the first of them: the redraw sets that material once and the
// engine draws the run at once. The other names of the run stay empty lists. A list and a
// material for each element would double the redraw of a model of many small elements: the
// engine's cost of a list call and of a material change is then that of their triangles.
bool partage_liste(int t) { return !bstate[BS_TEXTURES_OGL] && t != 201 && t != 202; }

void passe_composition(bool& echap, int nb_elem_max)
{
    int nb_elem = 0, dl_text = -1;
    char texte[256] = "";
    int lg = 0;
    f_me_lire(GROUPE_OGL, 1, texte, &lg);
    bool ouverte = false;
    int couleur = 0;
    auto ferme = [&] {
        if (ouverte)
            glEndList();
        ouverte = false;
    };
    for (int n = PREMIER_ELT; !echap && !fin_elt(n); n++) {
        echap = brkkbd() == 1;
        if (!montre(n))
            continue;
        char ligne[320];
        std::snprintf(ligne, sizeof ligne, "%s %i%%", texte, nb_elem * 100 / nb_elem_max);
        outmsg(0, 0, ligne, 0);
        grx_flush_tous_evenements();
        const bool partage = partage_liste(l_type(n));
        if (!ouverte || !partage || l_color(n) != couleur) {
            ferme();
            glNewList(static_cast<GLuint>(liste_objets + n), GL_COMPILE);
            ouverte = true;
            couleur = l_color(n);
            bool texture = false;
            if (bstate[BS_TEXTURES_OGL]) {
                dl_text = ogl_affecte_texture(l_ngda(n), l_color(n), dl_text);
                // A material without texture, or a mapping of no extent, leaves the element in
                // its colour: texturing is off in its list, not left from the element before.
                texture = dl_text > 0 && ogl_affecte_uv_mapping(l_ngda(n), -1, -1, 0, 0, 0, -1) == 0;
                if (texture)
                    glEnable(GL_TEXTURE_2D);
                else
                    glDisable(GL_TEXTURE_2D);
            }
            if (!texture)
                ogl_affecte_materiel(couleur);
        }
        if (ogl_compose_objet_ogl(n) == 0)
            nb_elem++;
        if (!partage)
            ferme();
    }
    ferme();
}

void montre_erreur(int r)
{
    bufi[1] = GROUPE_OGL;
    if (r > 0)
        agt_erreur(r);
    else
        agt_error(r);
}

// The eye and target of the orbit view in model space: T(centre) R(-angleZ, z) R(-angleP, x).
void camera_orbite(double oeil[4], double cible[4])
{
    const OglEtatVue& v = ogl_vue;
    const double r = v.sphere_espace[3];
    double t[16], rz[16], rx[16], a[16], m[16];
    ogl_matrice_ident(m);
    ogl_matrice_translation(v.sphere_espace[0], v.sphere_espace[1], v.sphere_espace[2], t);
    ogl_matrice_rotation(-v.angleZ, 0, 0, 1, rz);
    ogl_matrice_rotation(-v.angleP, 1, 0, 0, rx);
    ogl_mult_matrice4_4(t, rz, a);
    ogl_mult_matrice4_4(a, rx, m);
    const double e[4] = {0, 0, r, 1}, c[4] = {0, 0, r - 1, 1};
    ogl_mult_vect_matrice4_4(m, e, oeil);
    ogl_mult_vect_matrice4_4(m, c, cible);
}

// A new camera: the eye then the target, linked into one chain; -2 when it cannot be written,
// and then no half camera is left in the database.
int cree_camera()
{
    int oeil = MAXELT_gen, cible = MAXELT_gen;
    auto echec = [&] {
        for (int n : {cible, oeil})
            if (n != MAXELT_gen && valid_elt(n) && l_exis(n))
                sup_bdd_elt(n);
        return -2;
    };
    if (ecrit_lwk_camera_oeil(1, 0, istate[IS_PLAN_ACTIF], istate[IS_TRAIT], istate[IS_COULEUR], istate[IS_GROUPE], istate[IS_COUCHE], istate[IS_MATERIAU], 206, &oeil) ||
        oeil == MAXELT_gen || exec_lwk_camera_oeil(30315, oeil) != 0)
        return echec();
    if (ecrit_lwk_camera_cible(1, 0, istate[IS_PLAN_ACTIF], istate[IS_TRAIT], istate[IS_COULEUR], istate[IS_GROUPE], istate[IS_COUCHE], istate[IS_MATERIAU], 207,
                               &cible) ||
        cible == MAXELT_gen || exec_lwk_camera_cible(30315, cible) != 0)
        return echec();
    if (!e_lien(oeil, 0, cible) || !e_lien(cible, oeil, 0))
        return echec();
    return 0;
}

}  // namespace

int ogl_rendu(void)
{
    const int largeur = istate[IS_LARGEUR_SIMU], hauteur = istate[IS_HAUTEUR_SIMU];
    const int x = grx_get_pos_appli_x() + (grx_get_nbr_xpel_crt() - largeur) / 2;
    const int y = grx_get_pos_appli_y() + (grx_get_nbr_ypel_crt() - hauteur) / 2;
    if (tkContexteExiste(F)) {
        auxReafficheFenetre(F);
        return 0;
    }
    auxIdleFunc(F, nullptr);
    auxReshapeFunc(F, nullptr);
    auxDisplayFunc(F, nullptr);
    int r = ogl_init_opengl(F, 1, 1, 1, 0, x, y, largeur, hauteur) ? 0 : 5;
    const int curseur = grx_recup_curseur_graphique();
    change_curseur_graphique(2);
    grx_flush_tous_evenements();
    liste_objets = max_elt_bdd = liste_lumiere = 0;
    if (r == 0) {
        init_etat_moteur();
        int nb_elem_max = 0;
        double boite[6];
        max_elt_bdd = cherche_elt_rendu(&nb_elem_max, boite);
        if (nb_elem_max == 0)
            for (int k = 0; k < 6; k++)
                boite[k] = 0;
        ogl_fixe_espace(boite);
        ogl_init_variables_rendu();
        bool echap = false;
        if (nb_elem_max > 0 && bstate[BS_TEXTURES_OGL])
            r = passe_textures(echap);
        if (r == 0) {
            liste_objets = static_cast<GLint>(glGenLists(max_elt_bdd));
            if (liste_objets == 0)
                r = -5;
        }
        if (r == 0 && nb_elem_max > 0)
            passe_composition(echap, nb_elem_max);
    }
    change_curseur_graphique(curseur);
    grx_flush_tous_evenements();
    if (r != 0) {
        if (tkContexteExiste(F)) {
            if (liste_lumiere > 0)
                glDeleteLists(static_cast<GLuint>(liste_lumiere), 1);
            if (liste_objets > 0)
                glDeleteLists(static_cast<GLuint>(liste_objets), max_elt_bdd);
            ogl_detruit_textures();
            auxCloseFunc(F, nullptr);
            auxCloseWindow(F);
        }
        liste_objets = max_elt_bdd = liste_lumiere = 0;
        montre_erreur(r);
        return 0;
    }
    ogl_erreur("GL_RND01");
    ogl_genere_rendu(liste_objets, max_elt_bdd, liste_lumiere);
    return 0;
}

int ogl_valide_params(int redessine)
{
    if (!tkContexteExiste(F))
        return -1;
    auxSetContexteCourant(F);
    affecte_eclairage(0);
    ogl_valide_params_dyn();
    if (redessine)
        auxAffiche(F);
    return 0;
}

int ogl_passe_vers_lwk(int)
{
    // Without the rendering window there is no view to hand over: nothing is done or shown.
    if (!tkContexteExiste(F))
        return 0;
    double oeil[3], cible[3];
    int filtre = 0;
    const int existe = recup_position_camera(oeil, cible, &filtre);
    int r = existe && !filtre ? 4 : 0;
    if (r == 0) {
        if (!existe)
            r = cree_camera();
        if (r == 0) {
            const OglEtatVue& v = ogl_vue;
            if (bstate[BS_VUE_MARCHE] == 1) {
                bstate[BS_CAMERA_FOCALE] = 1;
                rstate[RS_FOCALE] = istate[IS_ANGLE_VUE_OGL] * 1.8;
                const double e[3] = {v.eyex, v.eyey, v.eyez}, d[3] = {v.directx, v.directy, v.directz};
                for (int k = 0; k < 3; k++) {
                    rstate[RS_CAMERA_CIBLE_X + k] = e[k];
                    rstate[RS_CAMERA_OEIL_X + k] = e[k] + d[k];
                }
            } else {
                double e[4], c[4];
                camera_orbite(e, c);
                bstate[BS_CAMERA_FOCALE] = 0;
                rstate[RS_TAILLE_CAMERA] = (2 / v.scale) * v.sphere_espace[3];
                for (int k = 0; k < 3; k++) {
                    rstate[RS_CAMERA_CIBLE_X + k] = e[k];
                    rstate[RS_CAMERA_OEIL_X + k] = c[k];
                }
            }
            lwk_maj_state(3, 79, 0, rstate[RS_CAMERA_OEIL_Z], nullptr, 0);
            lwk_rendu(30300, 0);
        }
    }
    if (r != 0)
        montre_erreur(r);
    return 0;
}
