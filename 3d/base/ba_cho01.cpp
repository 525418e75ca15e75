// Value and element choices: the active layer, material, colour, group and work plane, the layer
// or plane of the windows, the altitudes, the label size, the obstacle offsets, the grid angle and
// three numeric options, each set from one typed number or one picked element inside the
// interruption guard; and the initialisers of their keys.
#include "ba_opt.h"
#include "ba_opti.h"

#include "ba_cal.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_trc.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ba_msg.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "fi_abs.h"
#include "ge_rbc.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"

#include <cmath>
#include <cstring>

namespace {

using baopt::ETEINT;
using baopt::garde;
using baopt::montre_valeur;
using baopt::nombre_borne;
using baopt::SANS_CLE;
using baopt::CLE;
using baopt::CLE_ET_INTERROMPUE;
const int MASQUE_TOUT = 69;    // every element type but raw stock
const int MASQUE_GRILLE = 153;  // points, segments, lines and blocks

// One answer to a question: its code, window, picked point and typed value.
struct Reponse {
    // Stays 0 when the question itself was answered. RETOUR or another function code lands here
    // instead, and the callers test it before they look at the window or the value.
    int code = 0;
    int fenetre = 0;
    double x = 0.0, y = 0.0;
    double valeur = 0.0;
    int tapes = 0;  // values typed; 0 for a pick
    bool tape() const { return tapes > 0; }
};

// A number or a pick, with the cursor feedback armed for the question.
Reponse nombre_ou_pique(int code, int message, int mode, int masque, int a, int b, int c)
{
    Reponse r;
    PARAM_MIRE_REDUIT mire{0, 0, 0.0, 0.0};
    // The feedback is armed just before the question and cancelled right after it, before the code
    // is looked at. No exit, RETOUR or another function included, can therefore leave the mask
    // armed for the next command.
    init_mask_flying_enculator(code, mode, masque, a, b, c);
    r.code = entidvn(message, 0, &mire, &r.fenetre, &r.x, &r.y, &r.valeur, &r.tapes);
    annule_mask_flying_enculator();
    return r;
}

Reponse nombre_ou_element(int code, int message) { return nombre_ou_pique(code, message, 0, MASQUE_TOUT, 0, 0, 0); }

// The window question of the layer and plane choices: no feedback.
Reponse question_fenetre(void)
{
    // Callers read this answer in three ways: a typed value, whatever the number, stands for all
    // windows, a pick names one window, and RETOUR goes back to the previous question.
    Reponse r;
    PARAM_MIRE_REDUIT mire{0, 0, 0.0, 0.0};
    r.code = entidvn(223, 0, &mire, &r.fenetre, &r.x, &r.y, &r.valeur, &r.tapes);
    return r;
}

// Must hold before w indexes a window table such as np or nc. Index 0 is refused as well, which
// leaves 0 free to mean "all windows" or "no window" in this code.
bool fenetre_graphique(int w) { return w > 0 && w < NB_FENETRES_STATE; }

// The element under a pick, 0 when none.
int element_pique(const Reponse& r, int masque, int debut)
{
    int type = 0, element = 0, detail = 0;
    // The type and the detail found are dropped here; a caller that needs the detail, such as
    // origine_grille_reticulaire, calls search_3d_c itself.
    if (!search_3d_c(0, r.x, r.y, masque, debut, r.fenetre, &type, &element, &detail))
        return 0;
    return element;
}

// Cuts toward zero: 12.9 gives 12 and -0.5 gives 0. Callers that want a value just under an
// integer to count as that integer add 0.1 first, so 2.95 becomes 3.05 and then 3.
int tronque(double v) { return static_cast<int>(std::trunc(v)); }

// Window fen moved to position 1 of the order; a window that is not open stays where it is.
void au_premier_plan(int fen)
{
    // Positions in ordfen run from 1 to IS_NB_FENETRES, so the search starts at 1 and a result
    // past the count means the window was not found.
    int p = 1;
    while (p <= istate[IS_NB_FENETRES] && ordfen[p] != fen)
        p++;
    if (p > istate[IS_NB_FENETRES])
        return;
    // Works from the end down, so that each entry is copied before it is overwritten. With the
    // order 4 2 7 and fen 7, p is 3: position 3 takes 2, position 2 takes 4, then 7 goes first,
    // giving 7 4 2.
    for (int k = p - 1; k >= 1; k--)
        ordfen[k + 1] = ordfen[k];
    ordfen[1] = fen;
}

// ---- The layer and plane of the windows.

struct PlanChoisi {
    // Read once by lit_plan and then copied by donne_plan into as many windows as needed, so that
    // all of them get the same type and coefficients.
    int plan, type;
    double c0, c1;
};

PlanChoisi lit_plan(int p)
{
    // Plane 0 is accepted: it keeps type 10, since l_type is asked for a non-zero plane number
    // alone. The coefficients start at 1.0 and are read for every p.
    PlanChoisi c{p, 10, 1.0, 1.0};
    if (p != 0)
        c.type = l_type(lire_pos_pla(p));
    lire_coe_pla(p, &c.c0, &c.c1);
    return c;
}

void donne_plan(int w, const PlanChoisi& c)
{
    // These four tables describe one window's plane and have to change together. Every caller
    // follows with maj_matrice_fen for the same window, before any redraw.
    np[w] = c.plan;
    tp[w] = c.type;
    cf0[w] = c.c0;
    cf1[w] = c.c1;
}

// The plane's reference view becomes the active work plane.
void plan_de_travail(int p)
{
    int ref = 0;
    reference_vue(bstate[BS_OUI_3D], p, &ref);
    // A plane for which reference_vue leaves ref at 0 falls back to work plane 1, so IS_PLAN_ACTIF
    // is never set to 0 here.
    istate[IS_PLAN_ACTIF] = ref != 0 ? ref : 1;
    // Shows the new number on the key. It has to come after the assignment, because the
    // initialiser reads IS_PLAN_ACTIF itself.
    in_choix_no_travail(38, 0);
}

}  // namespace

// ---- Active layer, material, colour, group and work plane.

namespace {

// Asks a number or an element until one is given: tape(value) or pique(window, element, 0 when
// none there or not a graphic window) takes the answer, false asks again. The function code
// chosen instead, else 0.
template <class Tape, class Pique>
int nombre_ou_element_pris(int code, int message, Tape tape, Pique pique)
{
    for (;;) {
        const Reponse r = nombre_ou_element(code, message);
        // This is the first question of its commands, so there is no earlier step for RETOUR to go
        // back to and the question is put again.
        if (r.code == RETOUR)
            continue;
        if (r.code != 0)
            return r.code;
        // A typed number is truncated before the callback sees it, so a range test on integers
        // also lets through 255.7 as 255. A pick with no window (0 or less) never reaches pique; a
        // window beyond the graphic table does, with element 0.
        if (r.tape() ? tape(tronque(r.valeur))
                     : r.fenetre > 0 &&
                           pique(r.fenetre, fenetre_graphique(r.fenetre) ? element_pique(r, MASQUE_TOUT, 0) : 0))
            return 0;
    }
}

// The value chosen from `valeur`: a typed one when it lies in [bas, haut], the picked element's
// own, or `valeur` as it was. The function code chosen instead, else 0.
int valeur_ou_attribut(int code, int message, int bas, int haut, int (*attribut)(int), int* valeur)
{
    // Both callbacks return true, so one answer ends the question whatever it was. With bounds 0
    // and 255, typing 300 keeps the value received, without a message. The bounds apply to typed
    // numbers; the attribute of a picked element is taken as it is.
    return nombre_ou_element_pris(
        code, message,
        [&](int v) {
            if (v >= bas && v <= haut)
                *valeur = v;
            return true;
        },
        [&](int, int e) {
            if (e)
                *valeur = attribut(e);
            return true;
        });
}

}  // namespace

int choix_no_couche(int code, int)
{
    return garde(code, CLE_ET_INTERROMPUE, [&] {
        int candidat = istate[IS_COUCHE];
        // A non-zero code means the user went to another function: it is handed back before the
        // update, so the active layer is untouched.
        if (const int r = valeur_ou_attribut(code, 937, 0, 255, l_couche, &candidat))
            return r;
        maj_nom_couche_active(candidat);
        return 0;
    });
}

int choix_no_force(int code, int)
{
    return garde(code, CLE, [&] {
        int candidat = istate[IS_MATERIAU];
        if (const int r = valeur_ou_attribut(code, 1027, 1, 8159, l_ngda, &candidat))
            return r;
        // A picked element whose l_ngda is 0 does not clear the active material: the update is
        // skipped. Typing cannot give 0, as the lower bound is 1.
        if (candidat != 0)
            maj_nom_materiau_actif(candidat);
        return 0;
    });
}

int choix_couleur_trait(int code, int)
{
    return garde(code, SANS_CLE, [&] {
        // Both start from the current state because a typed number replaces the colour alone,
        // while a pick takes colour and line style together from the element. Nothing is written
        // back until the answer is complete.
        int couleur = istate[IS_COULEUR], style = istate[IS_TRAIT];
        const int r = nombre_ou_element_pris(
            code, 1067,
            [&](int v) {
                if (v >= 0 && v <= 31)
                    couleur = v;
                return true;
            },
            [&](int, int e) {
                if (e) {
                    couleur = l_color(e);
                    style = l_trait(e);
                }
                return true;
            });
        if (r != 0)
            return r;
        istate[IS_TRAIT] = style;
        istate[IS_COULEUR] = couleur;
        // Called once both state entries are written, so the display does not mix a new style with
        // an old colour.
        reaffiche_couleur_trait();
        return 0;
    });
}

int choix_no_groupe(int code, int)
{
    return garde(code, SANS_CLE, [&] {
        int groupe = istate[IS_GROUPE];
        const int r = nombre_ou_element_pris(
            code, 938,
            [&](int v) {
                // Unlike the layer and the colour, an out-of-range group is refused with a message
                // and asked again. 32766 is accepted and 32767 is not.
                if (v < 0 || v > 32766) {
                    dispe(326, 0, 1);
                    return false;
                }
                groupe = v;
                return true;
            },
            [&](int, int e) {
                if (e)
                    groupe = l_groupe(e);
                return true;
            });
        if (r != 0)
            return r;
        istate[IS_GROUPE] = groupe;
        return 0;
    });
}

int choix_no_travail(int code, int)
{
    return garde(code, CLE_ET_INTERROMPUE, [&] {
        int candidat = istate[IS_PLAN_ACTIF];
        const int r = nombre_ou_element_pris(
            code, 228,
            [&](int v) {
                if (v >= 1 && v <= lit_max_pla())
                    candidat = v;
                return true;
            },
            [&](int w, int e) {
                // The window number indexes np just below, so a pick outside the graphic windows
                // asks again. Inside one, a pick on empty space still answers: it gives the plane
                // of that window.
                if (!fenetre_graphique(w))
                    return false;
                candidat = e ? l_plan(e) : np[w];
                return true;
            });
        if (r != 0)
            return r;
        // Also runs when the candidate is still the current plane, for instance after a typed
        // number outside 1 to lit_max_pla().
        maj_nom_plan_actif(candidat);
        return 0;
    });
}

// ---- Layer and plane of one window or of all windows.

int choix_couche_general(int code, int fen, int* fenetre, int* couche)
{
    (void)fen;
    *fenetre = istate[IS_NB_FENETRES];
    *couche = 0;
    // Two questions in one loop: 1 asks for the layer, 2 for the window, and RETOUR at 2 leads
    // back to 1. The output arguments are written just before the normal end, so leaving for
    // another function keeps the defaults set above, the number of windows and 0.
    return garde(code, CLE, [&] {
        int question = 1, choisie = 0;
        for (;;) {
            if (question == 1) {
                const Reponse r = nombre_ou_element(code, 130);
                if (r.code == RETOUR)
                    continue;
                if (r.code != 0)
                    return r.code;
                if (r.tape()) {
                    if (r.valeur - tolC > 255) {
                        dispe(97, 0, 1);
                        continue;
                    }
                    // Rounds up a value just below an integer: 11.95 gives layer 12, while 11.5
                    // gives 11.
                    choisie = tronque(r.valeur + 0.1);
                } else {
                    if (r.fenetre <= 0)
                        continue;
                    const int e = element_pique(r, MASQUE_TOUT, 4);
                    if (!e)
                        continue;
                    choisie = l_couche(e);
                }
                question = 2;
                continue;
            }
            int cible = 0;
            // With a single open window there is nothing to choose, so the window question is
            // skipped and that window is the target.
            if (istate[IS_NB_FENETRES] == 1) {
                cible = ordfen[1];
                // In single-window mode (value 1) no window table is changed and nothing is
                // redrawn by this function; the choice reaches the caller through fenetre and
                // couche.
                if (istate[IS_MODE_FENETRE_UNIQUE] != 1)
                    nc[cible] = choisie;
            } else {
                const Reponse r = question_fenetre();
                if (r.code == RETOUR) {
                    question = 1;
                    continue;
                }
                if (r.code != 0)
                    return r.code;
                // The typed value is not read: typing anything means every open window. The target
                // 0 reports that to the caller and is also passed to the redraw.
                if (r.tape()) {
                    cible = 0;
                    if (istate[IS_MODE_FENETRE_UNIQUE] != 1)
                        for (int p = istate[IS_NB_FENETRES]; p >= 1; p--)
                            nc[ordfen[p]] = choisie;
                } else {
                    if (!fenetre_graphique(r.fenetre))
                        continue;
                    cible = r.fenetre;
                    if (istate[IS_MODE_FENETRE_UNIQUE] != 1) {
                        nc[cible] = choisie;
                        // The window just picked becomes the first in the order; the windows that
                        // were before it move back by one.
                        au_premier_plan(cible);
                    }
                }
            }
            *fenetre = cible;
            *couche = choisie;
            // Comes after the layer tables and the window order are updated and before the redraw,
            // so both calls work on the new state.
            dependance_fenetre();
            if (istate[IS_MODE_FENETRE_UNIQUE] != 1)
                trace_fenetre_commune(0, 0, 1, cible);
            return 0;
        }
    });
}

int choix_couche(int code, int fen)
{
    // In this case choix_couche_general would leave the window as it is and return its choice in
    // arguments that are dropped here, so the question is not asked at all.
    if (istate[IS_MODE_FENETRE_UNIQUE] == 1 && istate[IS_NB_FENETRES] == 1)
        return 0;
    int fenetre = 0, couche = 0;
    return choix_couche_general(code, fen, &fenetre, &couche);
}

namespace {

// The planes of the list mode: entry i holds a chosen plane, or -1.
struct ListePlans {
    // Owned by this object: alloue takes it and the destructor gives it back. The size in bytes is
    // kept beside it because freeC needs it.
    int* liste = nullptr;
    unsigned taille = 0;
    int nombre = 0;
    bool alloue(int n)
    {
        nombre = n;
        taille = static_cast<unsigned>(n) * sizeof(int);
        liste = static_cast<int*>(mallocC(taille));
        // On false the pointer is null and the list must not be filled; choix_plan_general then
        // ends the command at once.
        return liste != nullptr;
    }
    ~ListePlans()
    {
        if (liste)
            freeC(liste, taille);
    }
    void remplit()
    {
        // Every entry is emptied before tableau_plans receives the array, so an entry it does not
        // write is skipped by suivant, and a second filling does not keep planes from the first.
        for (int i = 0; i < nombre; i++)
            liste[i] = -1;
        tableau_plans(nombre, liste);
    }
    // The next chosen plane, taken out of the list; -1 when none is left.
    int suivant()
    {
        // Restarts from entry 0 at each call and empties what it returns, so no position needs to
        // be kept: a list of -1, 4, 9 gives 4, then 9, then -1.
        for (int i = 0; i < nombre; i++)
            if (liste[i] != -1) {
                const int p = liste[i];
                liste[i] = -1;
                return p;
            }
        return -1;
    }
};

// The plane of a typed text: its name, else its number; -1 for an empty text.
int plan_du_texte(char* texte)
{
    // The caller accepts planes from 1 up, so this -1, like an unknown number, opens the list
    // mode.
    if (!texte[0])
        return -1;
    trim_upc(texte);
    // The name is tried before the number, so a plane named "12" wins over plane number 12.
    const int p = nom_plan(texte, 0);
    if (p >= 0)
        return p;
    double d = 0.0;
    str_atof(texte, &d);
    return tronque(d + 0.1);
}

}  // namespace

int choix_plan_general(int code, int fen, int* fenetre, int* plan)
{
    (void)fen;
    *fenetre = istate[IS_NB_FENETRES];
    *plan = 0;
    // The list is taken once the guard would let the command run.
    ListePlans liste;
    // A failed allocation ends the command with 0 and the default outputs. The list belongs to
    // this function and not to the lambda, which borrows it, so it is released on every way out,
    // after the guard has returned.
    if (nombinter < 10 && noetat_com != code && !liste.alloue(lit_max_pla() + 1))
        return 0;
    // mode_liste says that the planes come from the list, and plan_pris that the current one is
    // still waiting for its window. Together they let question 2 be repeated without using up
    // another plane.
    return garde(code, CLE, [&] {
        int question = 1, p = 0;
        bool mode_liste = false, plan_pris = false;
        for (;;) {
            if (question == 1) {
                Reponse r;
                PARAM_MIRE_REDUIT mire{0, 0, 0.0, 0.0};
                char texte[LONG_CHAINE_ENTREE] = "";
                init_mask_flying_enculator(code, 0, MASQUE_TOUT, 0, 0, 0);
                // Reads text instead of a number, so that a plane can be given by name; r.valeur
                // is not filled here, and r.tapes still tells typing from a pick.
                r.code = entidc(793, 0, &mire, &r.fenetre, &r.x, &r.y, texte, &r.tapes);
                annule_mask_flying_enculator();
                if (r.code == RETOUR)
                    continue;
                if (r.code != 0)
                    return r.code;
                mode_liste = false;
                if (r.tape()) {
                    p = plan_du_texte(texte);
                    // An empty text, 0 or a number above the last plane is not an error: it
                    // switches to the list, filled afresh each time.
                    if (p < 1 || p > lit_max_pla()) {
                        mode_liste = true;
                        liste.remplit();
                    }
                } else {
                    if (!fenetre_graphique(r.fenetre))
                        continue;
                    const int e = element_pique(r, MASQUE_TOUT, 0);
                    // Empty space in a window stands for the plane that window already shows,
                    // which allows copying it to another window.
                    p = e ? l_plan(e) : np[r.fenetre];
                }
                question = 2;
                plan_pris = false;
                continue;
            }
            // Taken when a plane is due. After a window pick that was refused, plan_pris is still
            // true and the same plane is offered again. An exhausted list, or one with nothing
            // chosen, ends the command normally.
            if (mode_liste && !plan_pris) {
                p = liste.suivant();
                if (p < 0)
                    return 0;
            }
            plan_pris = true;
            const PlanChoisi c = lit_plan(p);
            if (istate[IS_NB_FENETRES] == 1) {
                const int w1 = ordfen[1];
                // When the only open window is the sheet window, it receives no plane and the
                // outputs keep their defaults.
                if (w1 == istate[IS_FENETRE_FEUILLE])
                    return 0;
                // The plane goes in first, then the matrix, then the dependent state, then the
                // redraw, each step coming after the data it may rely on. The command ends here,
                // so with one window the list mode uses its first plane alone.
                donne_plan(w1, c);
                maj_matrice_fen(w1);
                dependance_fenetre();
                trace_fenetre_commune(0, 0, 1, w1);
                plan_de_travail(p);
                *fenetre = w1;
                *plan = p;
                return 0;
            }
            const Reponse r = question_fenetre();
            if (r.code == RETOUR) {
                // Back to the plane question; answering it clears plan_pris, and a new list answer
                // refills the list, so planes already used can be chosen again.
                question = 1;
                continue;
            }
            if (r.code != 0)
                return r.code;
            if (r.tape()) {
                *fenetre = 0;
                *plan = p;
                if (istate[IS_MODE_FENETRE_UNIQUE] != 1) {
                    // Every open window gets the same plane, and its matrix is updated straight
                    // after its own tables change. The work plane is set once, after the loop.
                    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) {
                        donne_plan(ordfen[k], c);
                        maj_matrice_fen(ordfen[k]);
                    }
                    plan_de_travail(p);
                }
                return 0;
            }
            if (!fenetre_graphique(r.fenetre))
                continue;
            *fenetre = r.fenetre;
            *plan = p;
            // In single-window mode the pair goes back to the caller and neither the window tables
            // nor the work plane change.
            if (istate[IS_MODE_FENETRE_UNIQUE] == 1)
                return 0;
            donne_plan(r.fenetre, c);
            au_premier_plan(r.fenetre);
            maj_matrice_fen(r.fenetre);
            dependance_fenetre();
            trace_fenetre_commune(0, 0, 1, r.fenetre);
            plan_de_travail(p);
            // A typed or picked plane serves one window and ends the command. In list mode the
            // loop goes on with the next plane and asks for its window, so fenetre and plan
            // finally hold the last pair placed.
            if (!mode_liste)
                return 0;
            plan_pris = false;
        }
    });
}

int choix_plan(int code, int fen)
{
    if (istate[IS_MODE_FENETRE_UNIQUE] == 1 && istate[IS_NB_FENETRES] == 1)
        return 0;
    int fenetre = 0, plan = 0;
    return choix_plan_general(code, fen, &fenetre, &plan);
}

// ---- Altitudes.

int choix_altitude(int code, int fen)
{
    // The window being configured; an entry outside the table is taken as no window.
    const int w = fen >= 0 && fen < NB_FENETRES_STATE ? fen : 0;
    return garde(code, CLE, [&] {
        for (;;) {
            // Code 30030 works on the altitude of window w, every other code on the general one.
            // The current value is the starting point and survives when a picked element yields no
            // coordinates below.
            double altitude = code == 30030 ? al[w] : rstate[RS_ALTITUDE];
            const Reponse r = nombre_ou_pique(code, 110, 1, 0, 1, 0, 1);
            if (r.code == RETOUR)
                continue;
            if (r.code != 0)
                return r.code;
            if (r.tape()) {
                altitude = r.valeur;
            } else {
                if (r.fenetre <= 0)
                    continue;
                double point[3] = {0.0, 0.0, 0.0};
                int plan = istate[IS_PLAN_ACTIF], element = 0, element2 = 0, modif = 0, modif2 = 0, genre = 0, nombre = 0;
                if (point_digit(1, 0, r.fenetre, MAXELT_gen, r.x, r.y, point, &plan, &element, &modif, &element2,
                                &modif2, &genre, &nombre)) {
                    // Has to run before the altitude is read, since it receives the point array.
                    if (nombre == 1)
                        recode_modif_bloc_point_dessus_si_confondus(r.fenetre, plan, element, &modif, point);
                    altitude = point[2];
                } else {
                    // Nothing under the cursor: asked again.
                    if (element <= 0)
                        continue;
                    // An element lying on a plane other than the one held in plan is refused with
                    // a message and the question is put again, so its coordinates are not used as
                    // an altitude.
                    if (l_plan(element) != plan) {
                        dispe(98, 0, 0);
                        continue;
                    }
                    int32_t n = 0;
                    double* valeurs = nullptr;
                    if (l_adrfca(3, &n, &valeurs, element) && valeurs && n > 0)
                        altitude = valeurs[2];
                }
            }
            if (code == 30030) {
                al[w] = altitude;
                // The window table holds the value; this state entry is a copy, refreshed before
                // the panel item is redrawn.
                rstate[RS_AL_FENETRE] = al[w];
                reaffiche_un_item_panels(4, 123);
            } else {
                rstate[RS_ALTITUDE] = altitude;
                reaffiche_un_item_panels(4, 2);
                // The copy is made before item 58 is redrawn, so that both panel items show the
                // new altitude.
                rstate[RS_ALTITUDE_COPIE] = rstate[RS_ALTITUDE];
                reaffiche_un_item_panels(4, 58);
            }
            return 0;
        }
    });
}

// ---- Numbers.

int choix_taille_lab(int code, int)
{
    return garde(code, SANS_CLE, [&] {
        // The first function judges the value, 0 meaning accepted, and the second stores it.
        // Anything below tolC is refused, zero included, so a label height is strictly positive.
        return nombre_borne(402, [](double v) { return v < tolC ? 267 : 0; }, [](double v) { rstate[RS_HAUTEUR_ETIQUETTE] = v; });
    });
}

int choix_offset_obs(int code, int)
{
    const bool z = code == 30021;
    return garde(code, SANS_CLE, [&] {
        // Looser than the label size: zero is accepted, and so is a negative value smaller in size
        // than tolC.
        return nombre_borne(z ? 1002 : 1001, [](double v) { return v <= -tolC ? 267 : 0; },
                            [&](double v) { rstate[z ? 37 : 36] = v; });
    });
}

int acvisudep(int code, int)
{
    // The check accepts every number, negative ones included.
    return garde(code, SANS_CLE,
                 [&] { return nombre_borne(580, [](double) { return 0; }, [](double v) { rstate[RS_VISUDEP] = v; }); });
}

int acsurfacage(int code, int)
{
    return garde(code, SANS_CLE, [&] {
        // Zero is allowed; a negative value passes as long as it lies within tolC of zero, and is
        // stored unchanged.
        return nombre_borne(529, [](double v) { return v + tolC < 0 ? 76 : 0; }, [](double v) { rstate[RS_SURFACAGE] = v; });
    });
}

int multitechnos(int code, int)
{
    return garde(code, SANS_CLE, [&] {
        // The test lets through a value up to tolC below 1. Adding 0.1 before truncation makes
        // such a value 1 and not 0, provided tolC is under 0.1; likewise 2.95 is stored as 3.
        return nombre_borne(624, [](double v) { return v < 1 - tolC ? 226 : 0; },
                            [](double v) { istate[IS_MULTITECHNOS] = tronque(v + 0.1); });
    });
}

// ---- Angle of the reticular grid: the direction of a picked point, segment, line or block.

int origine_grille_reticulaire(int code, int)
{
    return garde(code, SANS_CLE, [&] {
        PARAM_MIRE_REDUIT mire{0, 0, 0.0, 0.0};
        for (;;) {
            Reponse r;
            init_mask_flying_enculator(code, 0, MASQUE_GRILLE, 0, 0, 0);
            // This question takes a pick alone: no typed value is returned, so the angle always
            // comes from an element.
            r.code = entid(279, 0, &mire, &r.fenetre, &r.x, &r.y);
            annule_mask_flying_enculator();
            if (r.code == RETOUR)
                continue;
            if (r.code != 0)
                return r.code;
            if (r.fenetre <= 0)
                continue;
            int type = 0, element = 0, detail = 0;
            // Searched with the same mask as the cursor feedback, so what can be highlighted can
            // be taken. The detail is kept because carac_1elt needs it to tell which part of the
            // element was picked.
            if (!search_3d_c(0, r.x, r.y, MASQUE_GRILLE, 0, r.fenetre, &type, &element, &detail))
                continue;
            double points[30] = {};
            carac_1elt(0, istate[IS_PLAN_ACTIF], element, detail, points);
            // The direction runs from the point at indices 0 and 1 to the one at 3 and 4. From (2,
            // 1) to (5, 4) the differences are 3 and 3, the diagonal. The values at 2 and 5 play
            // no part.
            rstate[RS_ANGLE_GRILLE_RETICULAIRE] = angle(points[3] - points[0], points[4] - points[1]);
            return 0;
        }
    });
}

// ---- Key initialisers.

int in_choix_no_travail(int code, int) { return montre_valeur(code, 661, "=", istate[IS_PLAN_ACTIF], 3, 0, false); }
int in_choix_altitude(int code, int) { return montre_valeur(code, 933, "=", rstate[RS_ALTITUDE], 4, 2, true); }
int in_choix_taille_lab(int code, int) { return montre_valeur(code, 682, "=", rstate[RS_HAUTEUR_ETIQUETTE], 3, 1, false); }
int in_choix_no_couche(int code, int) { return montre_valeur(code, 939, "=", istate[IS_COUCHE], 3, 0, false); }
int in_choix_no_groupe(int code, int) { return montre_valeur(code, 940, "=", istate[IS_GROUPE], 3, 0, false); }
int in_choix_offset_obs_xy(int code, int) { return montre_valeur(code, 999, "=", rstate[RS_DECALAGE_OBSTACLE_XY], 4, 2, true); }
int in_choix_offset_obs_z(int code, int) { return montre_valeur(code, 1000, "=", rstate[RS_DECALAGE_OBSTACLE_Z], 4, 2, true); }
int in_acvisudep(int code, int) { return montre_valeur(code, 580, " =", rstate[RS_VISUDEP], 6, 2, false); }
int in_acsurfacage(int code, int) { return montre_valeur(code, 529, " =", rstate[RS_SURFACAGE], 6, 2, false); }
int in_multitechnos(int code, int) { return montre_valeur(code, 623, "", istate[IS_MULTITECHNOS], 2, 0, false); }
