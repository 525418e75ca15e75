// Dynamic manipulation: the placement monitor of an outline and the command that moves or copies
// the selection by the placement given.
#include "ge_man.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_pie.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "zvob.h"

namespace {

// Lets the user place the outline of the selected elements by a base point, a destination, turns
// and scales, then moves or copies the selection by the matrix and translation obtained.
// moni_obstacle runs the two prompts on a Placement and hands the result back in an MTXCONV, which
// placement passes to the manipulation engine. The outline, the last placement and two reference
// points are kept between calls, so a call with NOFO_SUITE goes on without asking for a new base
// point. When the monitor ends with a nonzero answer the outline is released, and the next call
// restarts from a base point.
constexpr int NOFO_DEBUT = 516, NOFO_SUITE = 524;
constexpr int PANEL_COPIES = 191, PANEL_SUR_PLACE = 192;
constexpr int TOUCHE_ECHAP = 1, TOUCHE_RETOUR = 2, TOUCHE_ESPACE = 3;

// The chain of placements: Point_ref1 the next base point, Point_ref2 the last destination; obs
// the outline (its arrays owned while obs_calcule), mtx the last placement.
int Nofo = 0;
double Point_ref1[3] = {0, 0, 0};
double Point_ref2[3] = {0, 0, 0};
OBSTACLE obs;
bool obs_calcule = false;
MTXCONV mtx;

void affiche_erreur(int err)
{
    if (err > 0)
        dispe(err, 0, 0);
    else if (err < 0)
        xerreur(err);
}

bool selectionne(int e) { return valid_elt(e) && l_manip(e); }

bool validation_panel()
{
    const int p = recup_panel_validation();
    return p == PANEL_COPIES || p == PANEL_SUR_PLACE;
}

// The working placement of one call of the monitor.
struct Placement {
    // B is the base point; D, the destination, has a meaning once fixe is set.
    double B[3] = {0, 0, 0}, D[3] = {0, 0, 0};
    // The angles are in radians. coef is the product of the scale divisors applied so far, kept so
    // that the matrix can be rebuilt from the angles.
    double phi = 0, teta = 0, psi = 0, coef = 1.0;
    double pa = 2.0, pr = 90.0, ph = 0.01, pan = 1.0;
    int mode = 0, action = 0;
    bool fixe = false;
    MTXCONV m;

    // Translation putting p where the base point goes.
    void translation_vers(const double* p)
    {
        // The translation is p minus the turned and scaled base point, so that B lands on p. With
        // an identity matrix, B = (10, 0, 0) and p = (15, 0, 0) give (5, 0, 0).
        double mb[3] = {-B[0], -B[1], -B[2]};
        mat_coo(m.mat, mb, mb);
        for (int k = 0; k < 3; ++k)
            m.ori.pt[k] = mb[k] + p[k];
    }
    // All nine values: scaling only the diagonal would shear a turned matrix.
    void divise(double c)
    {
        for (double& v : m.mat)
            v /= c;
    }
    void reconstruit()
    {
        // The matrix is made afresh from the angles, so the scale has to be divided in again; the
        // translation comes last because it depends on the finished matrix.
        mat_dir2(psi, teta, phi, m.mat);
        divise(coef);
        translation_vers(fixe ? D : B);
    }
    void applique_action()
    {
        const double rad = piC / 180;
        const int a = action;
        // Actions 1 to 6 turn by pa, 51 to 56 by pr, both in degrees; the odd ones turn the
        // negative way. Action 53 gives b = 3, so with pr = 90 teta loses a quarter turn.
        if ((a >= 1 && a <= 6) || (a >= 51 && a <= 56)) {
            const int b = a > 50 ? a - 50 : a;
            const double pas = (a > 50 ? pr : pa) * rad * (b % 2 == 1 ? -1 : 1);
            (b <= 2 ? phi : b <= 4 ? teta : psi) += pas;
            reconstruit();
        } else if (a == 7 || a == 8) {
            // With ph = 0.01 action 7 divides the matrix by 1.01 and action 8 by 0.99. coef must
            // follow, or the next turn would drop the scale.
            const double c = a == 7 ? 1 + ph : 1 - ph;
            coef *= c;
            divise(c);
            translation_vers(fixe ? D : B);
        } else if (a == 99) {
            // Clears the turns but not coef, so the scale survives.
            phi = teta = psi = 0;
            reconstruit();
        }
    }
};

// The centre of the box of the selected valid elements from 12 on.
void centre_selection(double* c)
{
    // The box starts inverted so that the first element sets it. With nothing selected it stays
    // inverted, and the test below gives 0 for each coordinate.
    double b[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    for (int e = 12; !fin_elt(e); ++e)
        if (selectionne(e))
            calcul_boite_elt(e, b);
    for (int k = 0; k < 3; ++k)
        c[k] = b[k] <= b[k + 3] ? (b[k] + b[k + 3]) / 2 : 0;
}

struct Point {
    double pt[3] = {0, 0, 0};
    // The -1 of p0 and p1 fails reference(), so a reference left unset is not stored in the
    // placement.
    int plan = 0, p0 = -1, m0 = 0, p1 = -1, m1 = 0, typdef = 0, nbelt = 0, trouve = 0;
};

bool lit_point(int mask, int fen, double x, double y, int nb, double* val, Point& p)
{
    p.plan = istate[IS_PLAN_ACTIF];
    return commun_point_mask(1, mask, fen, MAXELT_gen, x, y, nb, val, p.pt, &p.trouve, &p.plan, &p.p0, &p.m0,
                             &p.p1, &p.m1, &p.typdef, &p.nbelt) != 0;
}

bool sur_element(const Point& p) { return p.nbelt > 0 && p.typdef != 0 && p.typdef != 1; }

bool reference(int e) { return e > 0 && e < MAXELT_gen; }

// Step 1: the base point. 0 with B set, -1 to ask again, else the answer ending the monitor.
int etape_base(Placement& w, int flag_obs, int* fen, int* flag_ret)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    double x = 0, y = 0, val[NB_VAL_ENTREE] = {};
    int nb = 0, modf = 0;
    init_mask_flying_enculator(0, 1, 10, 1, 0, 1);
    int r = entreedvnm(246, 0, &mire, fen, &x, &y, val, &nb);
    annule_mask_flying_enculator();
    if (r == 0 && traitement_infos_clic(5, &modf, *fen) != 0)
        r = 500;
    if (r == RETOUR)
        return -1;
    if (r != 0)
        return r;
    // Accepting by the panel ends the monitor with the placement as it stands; flag_ret tells the
    // caller that no point was given.
    if (flag_obs < 1 && validation_panel()) {
        *flag_ret = 1;
        return 1000;
    }
    Point p;
    if (!lit_point(10, *fen, x, y, nb, val, p))
        return -1;
    // A free point takes the current altitude, while a point on an element keeps its own height.
    if (!sur_element(p) && p.trouve != 2 && bstate[BS_ALTITUDE])
        p.pt[2] = rstate[RS_ALTITUDE];
    memcpy(w.B, p.pt, sizeof w.B);
    w.pa = 2.0, w.ph = 0.01, w.pr = 90.0;
    w.action = 0;
    // Maps B onto itself, also when the matrix still holds turns made before the user came back to
    // this step.
    w.translation_vers(w.B);
    return 0;
}

// Step 2: the destination, turns and scales. 0 to read again, 35 to go back, else the end
// (1000 for a placement, any other value the answer).
int etape_destination(Placement& w, OBSTACLE& o, int flag_obs, int* fen, int* flag_ret)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 190;
    mire.fen = istate[IS_PLAN_ACTIF];
    memcpy(mire.e1, w.B, sizeof w.B);
    mire.e2[0] = flag_obs == 0 ? 1.0 : 0.0;
    if (w.fixe)
        memcpy(mire.e1 + 3, w.D, sizeof w.D);
    mire.e2[2] = w.fixe ? 1.0 : 0.0;
    // The cursor gets the outline by pointer and, through o.mtx, the working placement itself, so
    // turns and scales made here reach the next prompt without a copy.
    o.mtx = &w.m;
    mire.ptr = (char*)&o;
    double x = 0, y = 0, inutile = 0;
    int touche = 0, panel = 0, modf = 0;
    init_mask_flying_enculator(0, 1, 13, 1, 0, 1);
    int r = entrot(263, 0, &mire, fen, &x, &y, &touche, &inutile, &panel);
    annule_mask_flying_enculator();
    if (r == 0 && touche == 0 && panel == 0 && traitement_infos_clic(5, &modf, *fen) != 0)
        r = 500;
    if (r == 0 && flag_obs < 1 && panel != 0 && validation_panel()) {
        *flag_ret = 1;
        return 1000;
    }
    if (r != 0)
        return r;
    bool point = panel != 0 || touche == 0;
    if (panel == 0 && touche != 0) {
        if (touche == TOUCHE_ECHAP)
            return ANNULE;
        int sortie = 0;
        traite_touche_manipulation(touche, &w.mode, 2, &w.action, &sortie, &w.pa, &w.ph, &w.pan, &w.pr);
        if (touche == TOUCHE_RETOUR) {
            // Enter before any destination accepts the placement about the base point, except with
            // flag_obs 0, where it applies the action and asks again.
            if (!w.fixe && flag_obs != 0) {
                *flag_ret = 1;
                return 1000;
            }
            w.applique_action();
            return w.fixe ? 1000 : 0;
        }
        if (touche == TOUCHE_ESPACE) {
            double val[NB_VAL_ENTREE] = {};
            int nb = 0;
            init_mask_flying_enculator(0, 1, 13, 1, 0, 1);
            r = entreedvnm(246, 0, &mire, fen, &x, &y, val, &nb);
            annule_mask_flying_enculator();
            if (r != 0)
                return r;
            point = true;
        } else {
            w.applique_action();
            return 0;
        }
    }
    // Once the destination is fixed further points are ignored; keys can still change the
    // placement.
    if (!point || w.fixe)
        return 0;
    Point p;
    double val[NB_VAL_ENTREE] = {};
    if (!lit_point(13, *fen, x, y, 0, val, p))
        return 0;
    w.fixe = true;
    memcpy(w.D, p.pt, sizeof w.D);
    // With flag_obs 0 the point just fixes the destination, and turns may follow until Enter. With
    // other values the first point ends the monitor.
    if (flag_obs == 0)
        return 0;
    if (reference(p.p0))
        w.m.ori.p0 = p.p0, w.m.ori.m0 = p.m0;
    if (reference(p.p1))
        w.m.ori.p1 = p.p1, w.m.ori.m1 = p.m1;
    // Without altitude a free destination flattens both points to height 0, so the move stays in
    // the plane. With altitude the current one applies, even on an element. Both must precede
    // translation_vers, which reads B and D.
    if (!bstate[BS_ALTITUDE] && !sur_element(p))
        w.D[2] = w.B[2] = 0;
    else if (bstate[BS_ALTITUDE])
        w.D[2] = rstate[RS_ALTITUDE];
    w.translation_vers(w.D);
    // The first placement of a chain records its base point; later ones start from the recorded
    // point.
    if (Nofo == NOFO_DEBUT)
        memcpy(Point_ref1, w.B, sizeof w.B);
    memcpy(Point_ref2, w.D, sizeof w.D);
    return 1000;
}

}  // namespace

int moni_obstacle(OBSTACLE o, int flag_obs, int* fen, int* flag_ret, MTXCONV* mtxconv)
{
    Placement w;
    init_mtxconv(&w.m);
    *flag_ret = 0;
    std::vector<int32_t> couleurs;
    // o is a copy, but cou[0] still points at the caller's colours, so they are saved here and put
    // back at the end.
    if (o.nbc[0] > 0 && o.cou[0])
        couleurs.assign(o.cou[0], o.cou[0] + o.nbc[0]);
    // flag_obs chooses the start: below 1 the base point is asked, 1 takes it from Point_ref1, and
    // a higher value uses the centre of the selection.
    int etape = 2;
    std::vector<int> pile;
    if (flag_obs < 1)
        etape = 1;
    else if (flag_obs == 1)
        memcpy(w.B, Point_ref1, sizeof w.B);
    else
        centre_selection(w.B);
    w.translation_vers(w.B);
    int r = 0;
    for (;;) {
        if (etape == 1) {
            r = etape_base(w, flag_obs, fen, flag_ret);
            if (r == -1)
                continue;
            if (r != 0)
                break;
            pile.push_back(1);
            etape = 2;
            continue;
        }
        r = etape_destination(w, o, flag_obs, fen, flag_ret);
        if (r == RETOUR) {
            // Entered at the destination, there is no earlier step: ask the destination again.
            if (!pile.empty()) {
                etape = pile.back();
                pile.pop_back();
            }
            continue;
        }
        if (r != 0)
            break;
    }
    if (r == 1000)
        r = 0;
    // Filled in after a cancel too, so the caller has to test the return value before using the
    // placement.
    memcpy(mtxconv->mat, w.m.mat, sizeof w.m.mat);
    mtxconv->ori = w.m.ori;
    if (!couleurs.empty())
        memcpy(o.cou[0], couleurs.data(), couleurs.size() * sizeof(int32_t));
    o.mtx = nullptr;
    return r;
}

namespace {

void libere_contour()
{
    // The flag keeps arrays from being freed twice, since this runs both before a new outline and
    // at the end of a chain.
    if (obs_calcule)
        desalloue_obstacle(&obs);
    init_obstacle(&obs);
    obs_calcule = false;
}

void calcule_contour()
{
    libere_contour();
    init_mtxconv(&mtx);
    calcul_obstacle(1, istate[IS_PLAN_ACTIF], 0, 1000 * tolC, &obs);
    obs_calcule = true;
}

void efface(int fen, int e)
{
    // The drawing mode is global, so it is put back right after the one element is drawn.
    const int c = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, e, 0, 0);
    istate[IS_MODE_TRACE] = c;
}

// Moves or copies the selection by the placement mtx; the code of the engine, or 6.
int applique_placement(int fen, int ifin, bool copie, bool* ouvertures)
{
    dispm(452, 0);
    MANIPULATION m;
    init_structure_manip(&m);
    m.bmat = 1;
    // The engine takes twelve values in a row: the nine of the matrix, then the three of the
    // translation.
    memcpy(m.mat, mtx.mat, sizeof mtx.mat);
    memcpy(m.mat + 9, mtx.ori.pt, sizeof mtx.ori.pt);
    m.blien = 0;
    m.typdef = copie ? 4020 : 4520;
    int* tab = nullptr;
    int nb = 0, r = 0;
    for (int e = 12; e <= ifin && r == 0; ++e) {
        if (!selectionne(e) || !type_manip(l_type(e)))
            continue;
        // On failure tab keeps the old block and nb its old count, so the release at the end still
        // passes the right size.
        int* t = (int*)reallocC(tab, (unsigned)(nb * sizeof(int)), (unsigned)((nb + 1) * sizeof(int)));
        if (!t) {
            r = 6;
            break;
        }
        tab = t;
        tab[nb++] = e;
        if (l_type(e) == 201)
            *ouvertures = true;
        // Erased here, before the engine runs, while the element is still at its old position.
        if (!copie)
            efface(fen, e);
    }
    if (r == 0) {
        m.tab_mar = tab;
        m.nb_mar = nb;
        r = trouve_chronologie_manipulation(&m);
        if (r == 0)
            r = traite_manipulation(&m);
        if (r == 0)
            r = libere_manipulation(&m);
    }
    // Marks the moved elements as selected again, because the new outline and the next move of the
    // chain look for that mark.
    if (r == 0 && !copie)
        for (int k = 0; k < nb; ++k)
            if (valid_elt(tab[k]))
                e_manip(tab[k]);
    if (tab)
        freeC(tab, (unsigned)(nb * sizeof(int)));
    return r;
}

int placement(int nofo, int fen, int ifin)
{
    if (recup_fenetre_ref() == 0)
        affecte_fenetre_ref(fen);
    Nofo = nofo;
    int fen_in = 0, flag_ret = 0, r = 0;
    if (nofo == NOFO_SUITE && obs_calcule) {
        r = moni_obstacle(obs, 1, &fen_in, &flag_ret, &mtx);
    } else {
        // Without a kept outline the chain starts again from a base point.
        Nofo = NOFO_DEBUT;
        calcule_contour();
        r = moni_obstacle(obs, -1, &fen_in, &flag_ret, &mtx);
    }
    if (r != 0) {
        // Dropping the outline makes a later NOFO_SUITE call start again from a base point.
        libere_contour();
        if (r == 500)
            nofo_select = nofo;
        return r;
    }
    int modf = 0;
    const bool copie = traitement_infos_clic(7, &modf, fen_in) == 1;
    bool sauve = false;
    if (!copie) {
        sauve = sauv_bdd_dmoins(0, 0) == 1;
        istate[IS_ELEMENT_SUITE] = dernier_elt() + 1;
        // The next move starts where this one ended: after a move from (0, 0) to (10, 0) the base
        // is (10, 0). A copy leaves the base at (0, 0), as the originals have not moved.
        memcpy(Point_ref1, Point_ref2, sizeof Point_ref1);
    }
    // Elements from this index on are those the engine adds, which lets a failure delete them and
    // a copy draw them.
    const int premier = dernier_elt() + 1;
    bool ouvertures = false;
    const int w = recup_fenetre_ref();
    r = applique_placement(w, ifin, copie, &ouvertures);
    if (r != 0) {
        for (int e = premier; !fin_elt(e); ++e)
            if (valid_elt(e))
                supprime_elt(e);
        if (!copie && sauve)
            relit_bdd_dmoins(0, 0);  // the elements moved so far come back
        for (int k = istate[IS_NB_FENETRES]; k >= 1; --k)
            redessine_c(ordfen[k], 1);
        affiche_erreur(r);
    } else {
        if (ouvertures)
            creation_liste_ouvertures();
        if (copie) {
            for (int e = premier; !fin_elt(e); ++e)
                if (valid_elt(e))
                    pleltgeo_c(w, e, 0, 0);
            prep_dmoins(NOFO_DEBUT, 150, w, premier);
        } else {
            for (int e = 12; e <= ifin; ++e)
                if (selectionne(e))
                    pleltgeo_c(w, e, 0, 0);
            if (sauve)
                prep_dmoins(NOFO_DEBUT, 198, w, premier);
            // The kept outline still shows the old position after a move, so it is computed again.
            // After a copy it remains valid.
            calcule_contour();
        }
    }
    nofo_select = 0;
    return NOFO_SUITE;
}

}  // namespace

int libere_contour_dynamique(void)
{
    libere_contour();
    return 0;
}

int manipulation_dynamique(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    int fen = 0, ifin = 0, plan = 0, r = 0;
    if (test_manip_valid(&fen, &ifin, &plan) != 0) {
        nofo_select = nofo;
        r = 500;
    } else {
        r = placement(nofo, fen, ifin);
    }
    allumefctm(nofo, 15);
    // A cancel also clears the selection and is reported as a normal end.
    if (r == ANNULE) {
        sup_elts_manipes(recup_fenetre_ref(), 1);
        r = 0;
    }
    return r;
}
