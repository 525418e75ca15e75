// The plane commands by one axis, by three angles and by view, the one- and four-window layouts,
// the panel handler of the plane items and the editing hooks of a plane by axes.
#include "ge_pla.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_fen.h"
#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_cmd.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Item kinds for change_activite_un_item_panels. The kind matters as much as the number: item 298
// exists under both and is switched on opposite grounds.
constexpr int ITEM_E = 3, ITEM_R = 4;

// What the steps of a plane command gather for the writer.
struct SAISIE_PLAN {
    // Sized for moni_nom_plan, which writes up to LONG_SSTATE characters with the terminator.
    char nom[LONG_SSTATE] = "";
    double ori[3] = {0, 0, 0}, ang[3] = {0, 0, 0};
    int p0 = -1, p1 = -1, pplan = 0, modf0 = 0, modf1 = 0, f1 = 0, typlan = PLA_ORIGINE_TAPEE, nplan = 0;
    // Type code of the plane to write. It stays 0 while steps remain, and a nonzero value ends the
    // command's loop.
    int sortie = 0;
    PARAM_MIRE mire{};
};

// The steps a command went through, for going back with 35.
struct PILE {
    std::vector<int> etapes;
    void pousse(int e)
    {
        // At five entries the new step is dropped and the older ones stay, so going back then
        // skips the latest steps.
        if (etapes.size() < 5)
            etapes.push_back(e);
    }
    // The step to go back to, or `reste` when there is none.
    int recule(int reste)
    {
        // On an empty stack the caller's step comes back, so going back from the first step simply
        // asks it again.
        if (etapes.empty())
            return reste;
        const int e = etapes.back();
        etapes.pop_back();
        return e;
    }
    // After a step that answered r: back (35, r becomes 0) or on to `suite`, stacking the step
    // left when `empile` says so. The next step.
    int suivante(int& r, int etape, int suite, bool empile)
    {
        // r must return to 0 here, since the command loops run only while it is 0.
        if (r == RETOUR) {
            r = 0;
            return recule(etape);
        }
        // Another nonzero r stacks nothing; the step returned no longer matters, as the caller's
        // loop stops on r.
        if (r == 0 && empile)
            pousse(etape);
        return suite;
    }
};

// Called before a command does anything else. Passing it means lit_max_pla() + 1, the next number,
// is still below MAXPLA_gen.
bool trop_de_plans()
{
    if (lit_max_pla() < MAXPLA_gen - 1)
        return false;
    dispe(240, 0, 1);
    return true;
}

// Both signs are accepted up to a full turn, bounds included: -360 and 360 pass, 361 does not.
bool angle_admis(double a) { return std::fabs(a) - tolmC <= 360.0; }

// Writes and computes the plane the steps gave; on a failure everything it added goes and the
// error is shown. The command's own code in both cases.
int ecrit_plan_commande(int nofo, int fen, const SAISIE_PLAN& s, int tpl)
{
    static const double ZERO[3] = {0, 0, 0};
    // elt starts at MAXELT_gen, meaning no element, so the cleanup below has nothing to remove
    // unless ecrit_plan has set it.
    int iplan = lit_max_pla(), elt = MAXELT_gen;
    int r = ecrit_plan(s.sortie, &iplan, 0, istate[IS_COUCHE], s.p0, s.p1, -1, -1, -1, -1, -1, -1, s.pplan, s.modf0,
                       s.modf1, 0, 0, 0, 0, 0, 0, 0, s.ang, s.ori, ZERO, ZERO, ZERO, s.nom, &elt);
    if (r == 0)
        r = exec_plan(nofo, elt);
    // The window of the origin pick comes first, then the one the command was given, then the
    // active one.
    const int f = s.f1 > 0 ? s.f1 : fen > 0 ? fen : istate[IS_FENETRE_ACTIVE];
    if (r == 0) {
        if (bstate[BS_TRACE_PLAN])
            istate[IS_PLAN_ACTIF] = iplan;
        maj_tab_pla();
        prep_dmoins(nofo, 150, f, elt);
        trace_plan(bstate[BS_TRACE_PLAN], f, iplan, tpl, 1.0, 1.0);
        return nofo;
    }
    if (elt > 0 && elt < MAXELT_gen)
        supprime_crees_geo(elt);
    affiche_erreur_geo(r);
    return nofo;
}

// The shared last step of the three plane commands. Passing cas 0 limits the current plane to
// types 10, 11 and 13, or none; ori 1 also asks for an origin.
int origine_reference(int ori, SAISIE_PLAN& s)
{
    return moni_ref_plan(ori, 0, &s.mire, s.ori, &s.p0, &s.p1, &s.pplan, &s.modf0, &s.modf1, &s.f1, &s.typlan,
                         &s.nplan);
}

// View of an orthogonal plane: 0 when the answer gives none.
int vue_choisie(int nofo, int* r)
{
    int f = 0, rep = 0;
    *r = nofo == 307 ? question(257, 0, &f, &rep) : question(379, 0, &f, &rep);
    if (*r != 0)
        return 0;
    // The two questions share one numbering of views: an answer of 1 is view 1 for command 307 and
    // view 5 for the other.
    return nofo == 307 ? rep : rep + 4;
}

// The layouts of one or four windows.
int une_quatre_vues(int nofo, int cas)
{
    if (bstate[BS_MODE_FEUILLE] == 1)
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    // ordfen is used from index 1. The old windows are closed while it still lists them, because
    // it is refilled below.
    for (int k = 1; k <= istate[IS_NB_FENETRES] && k < NB_FENETRES_STATE; ++k) {
        select_fenetre(ordfen[k]);
        sysclearall();
        close_fenetre_graphique(ordfen[k]);
    }
    int nombre = cas == 0 ? 1 : 4;
    int numeros[NB_FENETRES_STATE + 1] = {};
    cree_desfenetres_pleines(&nombre, numeros);
    // The count is passed by address and may come back changed; a negative one is taken as no
    // window.
    if (nombre < 0)
        nombre = 0;
    istate[IS_NB_FENETRES] = nombre;
    // numeros counts from 0 and ordfen from 1, hence the shift.
    for (int k = 0; k < nombre; ++k)
        ordfen[k + 1] = numeros[k];
    cree_plan_fen();
    // Going backwards leaves ordfen[1] selected last, in step with the active window set after the
    // loop.
    for (int k = nombre; k >= 1; --k) {
        select_fenetre(ordfen[k]);
        setscale(rstate[RS_ZONE_XMIN], rstate[RS_ZONE_XMAX], rstate[RS_ZONE_YMIN], rstate[RS_ZONE_YMAX]);
        memozoom(ordfen[k]);
        redessine_c(ordfen[k], 0);
    }
    istate[IS_FENETRE_ACTIVE] = ordfen[1];
    reaffiche_panels_complets_occupations();
    allumefctm(nofo, 15);
    return 0;
}

}  // namespace

// Steps are name, axis, angle, then origin with reference. Command 320 enters at the last one with
// axis 2 and zero angles, so its stack is empty and going back asks for the origin again.
int plan1axe(int nofo, int fen)
{
    if (trop_de_plans())
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    SAISIE_PLAN s;
    int axe = 0, etape = 1, r = 0;
    if (nofo == 320) {
        char num[32];
        str_ftoa(num, lit_max_pla(), 3, 0);
        snprintf(s.nom, sizeof s.nom, "Origin #%s", num);
        axe = 2;
        etape = 4;
    }
    PILE pile;
    while (r == 0 && s.sortie == 0) {
        int suite = etape;
        switch (etape) {
        case 1:
            // This step asks nothing: coming back to it rebuilds the name and leads straight on to
            // the axis question.
            moni_nom_plan(0, s.nom);
            suite = 2;
            break;
        case 2: {
            int f = 0, rep = 0;
            r = question_mess(242, 0, &f, &rep);
            // Any other reply leaves suite equal to etape, so the question is repeated and nothing
            // is stacked.
            if (r == 0 && rep >= 2 && rep <= 4) {
                axe = rep;
                suite = 3;
            }
            break;
        }
        case 3: {
            // Cleared each time, because the user may have gone back and chosen an axis that fills
            // another slot.
            s.ang[0] = s.ang[1] = s.ang[2] = 0.0;
            int f = 0;
            double v = 0.0;
            r = entreevn(49, 0, &s.mire, &f, &v);
            if (r == 0 && angle_admis(v)) {
                // Axis 4 fills ang[0]; axes 2 and 3 both fill ang[1] and differ only in the type
                // code.
                s.ang[axe == 4 ? 0 : 1] = v;
                suite = 4;
            }
            break;
        }
        default:
            r = origine_reference(1, s);
            // Axis 2 adds 100 * 2 - 90 = 110, axis 3 adds 210 and axis 4 adds 310: the hundreds
            // digit is the axis less one, and the 10 is the plane type.
            if (r == 0)
                s.sortie = s.typlan + 100 * axe - 90;
            break;
        }
        etape = pile.suivante(r, etape, suite, suite != etape);
    }
    if (r == 0)
        r = ecrit_plan_commande(nofo, fen, s, 10);
    return fin_commande(nofo, r);
}

int plan3axes(int nofo, int fen)
{
    if (trop_de_plans())
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    // Hundreds digit of the type code, which affecte_state_plan_naxes later reads back as the
    // convention.
    const int digit = nofo == 304 ? 2 : nofo == 312 ? 4 : 1;
    SAISIE_PLAN s;
    int etape = 1, r = 0;
    PILE pile;
    while (r == 0 && s.sortie == 0) {
        int suite = etape;
        if (etape == 1) {
            moni_nom_plan(0, s.nom);
            suite = 2;
        } else if (etape == 2) {
            int f = 0, clavier = 0;
            double x = 0, y = 0, v[NB_VAL_ENTREE] = {0};
            r = entreedvnm(245, 0, &s.mire, &f, &x, &y, v, &clavier);
            if (r == 0 && clavier == 3) {
                // One angle out of range rejects all three, and the question is asked again
                // without a message.
                if (angle_admis(v[0]) && angle_admis(v[1]) && angle_admis(v[2])) {
                    memcpy(s.ang, v, sizeof s.ang);
                    suite = 3;
                }
            } else if (r == 0) {
                dispe(99, 0, 1);
            }
        } else {
            r = origine_reference(1, s);
            if (r == 0)
                s.sortie = s.typlan + digit * 100 + 10;
        }
        etape = pile.suivante(r, etape, suite, suite != etape);
    }
    if (r == 0)
        r = ecrit_plan_commande(nofo, fen, s, 10);
    return fin_commande(nofo, r);
}

// Steps are name, view, then reference, with an origin asked only for command 307. A view that
// already exists on the same reference is refused before anything is written.
int planort(int nofo, int fen)
{
    if (trop_de_plans())
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int ori = nofo == 307 ? 1 : 0;
    SAISIE_PLAN s;
    int etape = 1, r = 0, vue = 0;
    PILE pile;
    while (r == 0 && s.sortie == 0) {
        int suite = etape;
        if (etape == 1) {
            moni_nom_plan(0, s.nom);
            suite = 2;
        } else if (etape == 2) {
            vue = vue_choisie(nofo, &r);
            if (r == 0)
                suite = 3;
        } else {
            s.ori[0] = s.ori[1] = s.ori[2] = 0.0;
            r = origine_reference(ori, s);
            // The stored reference of a plane is its reference plane's element: that is what
            // tells an existing view of the same plane.
            if (r == 0 && teste_plan(s.pplan, 13, vue) == 0) {
                // With an origin to ask, suite stays at 3, so a refusal leads to a new origin
                // question.
                dispe(102, 0, 1);
                // Without an origin to ask, the view is asked again rather than refused forever.
                if (!ori)
                    suite = pile.recule(2);
            } else if (r == 0) {
                // View 5 adds 513; teste_plan gets the view back from the hundreds of this code.
                s.sortie = s.typlan + 100 * vue + 13;
            }
        }
        // Only a move forward is stacked. After a refusal suite can be 2 while etape is 3, and
        // stacking 3 would make a later step back go forward.
        etape = pile.suivante(r, etape, suite, suite > etape);
    }
    if (r == 0)
        r = ecrit_plan_commande(nofo, fen, s, 13);
    return fin_commande(nofo, r);
}

int une_vue(int nofo, int) { return une_quatre_vues(nofo, 0); }
int quatre_vues(int nofo, int) { return une_quatre_vues(nofo, 1); }
int plan_naxes_modif(int, int) { return 0; }

// Answers 0 for an item that is not one of the plane items and 1 for one that is, even when its
// value is rejected and nothing changes.
int maj_state_plan(int genre, int item, int valeur, double reel, char*, int lect, int*)
{
    const bool plan = (genre == 1 && (item == 492 || item == 493 || item == 523)) ||
                      (genre == 2 && (item == 27 || (item >= 295 && item <= 304))) ||
                      (genre == 3 && ((item >= 286 && item <= 289) || (item >= 295 && item <= 309))) ||
                      (genre == 6 && (reference_panel(item) == 25 || reference_panel(item) == 29 ||
                                      reference_panel(item) == 30 || reference_panel(item) == 255));
    if (!plan)
        return 0;
    // With lect set the caller only learns that the item belongs here; no state is touched.
    if (lect)
        return 1;
    if (genre == 1 && item == 523) {
        bstate[BS_SENS_DEVELOPPEMENT] = bstate[BS_SENS_DEVELOPPEMENT] ? 0 : 1;
    } else if (genre == 2 && item == 295) {
        istate[IS_CONVENTION_PLAN] = valeur;
    } else if (genre == 2 && item == 296) {
        const int c = istate[IS_CHOIX_CONSTRUCTION_PLAN];
        // The choice moves only inside the pairs 2 and 3 or 4 and 5; going from 2 to 4 is ignored.
        if ((c == 2 && valeur == 3) || (c == 3 && valeur == 2) || (c == 4 && valeur == 5) ||
            (c == 5 && valeur == 4))
            istate[IS_CHOIX_CONSTRUCTION_PLAN] = valeur;
    } else if (genre == 1 && (item == 492 || item == 493)) {
        // The two solution flags stay exclusive, and move only when both solutions are available.
        if (typang_planusinage == 3) {
            // Both flags are inverted together, so if exactly one was set, exactly one still is.
            bstate[BS_PLAN_USINAGE_BIT1] = bstate[BS_PLAN_USINAGE_BIT1] ? 0 : 1;
            bstate[BS_PLAN_USINAGE_BIT2] = bstate[BS_PLAN_USINAGE_BIT2] ? 0 : 1;
            reaffiche_un_item_panels(2, 492);
            reaffiche_un_item_panels(2, 493);
            // Items 286 and 287 follow the first flag, 288 and 289 the second.
            for (int i = 286; i <= 289; ++i)
                change_activite_un_item_panels(ITEM_R, i, i < 288 ? bstate[BS_PLAN_USINAGE_BIT1] : bstate[BS_PLAN_USINAGE_BIT2]);
        }
    } else if (genre == 3 && item >= 295 && item <= 297) {
        if (reel > -(360.0 + tolC) && reel < 360.0 + tolC)
            rstate[item] = reel;
    } else if (genre == 3 && item >= 298) {
        // The item number is itself the index in rstate, so items 298 to 309 need the matching
        // slots there.
        rstate[item] = reel;
    } else if (genre == 6) {
        char titre[256] = "", brut[256] = "", num[32];
        recup_titre_panel(item, brut);
        str_trim(titre, brut);
        // The title is read afresh and the reference plane's number is added to it, within the
        // size of brut.
        str_ftoa(num, istate[IS_PLAN_REFERENCE], 3, 0);
        const std::string nouveau = std::string(titre) + num;
        const size_t n = std::min(nouveau.size(), sizeof brut - 1);
        memcpy(brut, nouveau.data(), n);
        brut[n] = 0;
        change_titre_panel(item, brut);
    }
    return 1;
}

// Loads a stored plane into the panel state; reinjecte_state_plan_naxes does the reverse. Answers
// the type code, or 0 when the element cannot be read.
int affecte_state_plan_naxes(int ind)
{
    int typdef = 0;
    if (affecte_state_generales(ind) == 0 || !l_ent_his(0, &typdef, ind))
        return 0;
    // MAXELT_gen stands for no reference, which the panel state holds as plane 0.
    int pplan = MAXELT_gen;
    l_pnt_his(0, &pplan, ind);
    istate[IS_PLAN_REFERENCE] = pplan > 0 && pplan < MAXELT_gen ? l_plan(pplan) : 0;
    const int digit = (typdef / 100) % 10;
    // The panel numbers conventions differently from the type code: 12410 has digit 4 and shows as
    // 3, while digit 3 shows as 1.
    istate[IS_CONVENTION_PLAN] = digit == 3 ? 1 : digit == 4 ? 3 : digit;
    TRIPLET t;
    l_tri_his(0, &t, ind);
    istate[IS_ELEMENT_MEMO_1] = t.p0;
    istate[IS_ELEMENT_MEMO_2] = t.p1;
    for (int i = 0; i < 3; ++i)
        rstate[RS_POINTS_PLAN_X1 + i] = t.pt[i];
    // An origin held by an element follows that element, so its coordinates can be edited only
    // when p0 names none.
    const bool sur_elt = t.p0 < MAXELT_gen;
    change_activite_un_item_panels(ITEM_E, 298, t.p1 < MAXELT_gen ? 1 : 0);
    change_activite_un_item_panels(ITEM_E, 297, sur_elt ? 1 : 0);
    for (int i = 298; i <= 300; ++i)
        change_activite_un_item_panels(ITEM_R, i, sur_elt ? 0 : 1);
    for (int i = 0; i < 3; ++i)
        l_dou_his(i, &rstate[RS_ANGC_PLAN + i], ind);
    return typdef;
}

int reinjecte_state_plan_naxes(int ind)
{
    int typdef = 0;
    if (reinjecte_state_generales_elt(ind) == 0 || !l_ent_his(0, &typdef, ind))
        return 0;
    const int conv = istate[IS_CONVENTION_PLAN] == 3 ? 4 : istate[IS_CONVENTION_PLAN];
    // Only the hundreds digit is replaced: 12110 with conv 4 gives 12110 - 100 + 400 = 12410.
    typdef = typdef - ((typdef / 100) % 10) * 100 + conv * 100;
    e_ent_his(0, typdef, ind);
    TRIPLET t;
    // The triplet is read first so that its references survive the rewrite, and the point is
    // replaced only when no element holds the origin.
    if (l_tri_his(0, &t, ind) && t.p0 >= MAXELT_gen) {
        for (int i = 0; i < 3; ++i)
            t.pt[i] = rstate[RS_POINTS_PLAN_X1 + i];
        e_tri_his(0, t, ind);
    }
    for (int i = 0; i < 3; ++i)
        e_dou_his(i, rstate[RS_ANGC_PLAN + i], ind);
    return typdef;
}
