// Overall-size dimensioning: the extreme points of the selected elements in x and in y, written
// as point elements where they are no extremity, and the horizontal and vertical dimensions
// between them.
#include "ge_cotenc.h"

#include <cstring>

#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_dmo.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "zvco.h"
#include "ge_cmd.h"
#include "ge_cot11.h"
#include "zvacis.h"
#include "ge_tgt.h"
#include "zvsu.h"
#include "zvogl.h"
#include "ge_man.h"
#include "ge_poi.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fmn.h"
#include "tk_lis.h"
#include "ge_err.h"

namespace {

// Places two overall dimensions around the selected elements, one between the extremes in x and
// one between those in y. cote_lin_encombre first runs the question loop, which stores both
// dimension line positions in Extremes::att. It then scans the selected elements, and
// recherche_extremas keeps the winning point of each direction in the same att entries. Ends
// marked as created become point elements before the dimensions are written, because the
// dimensions refer to them by number. The number of the first element written, prem, is passed
// along so that one undo is prepared and a failure can delete what was made.
enum { SELECTION = 500 };
constexpr int MSG_POSITION = 202;
constexpr int MIRE_HORIZONTALE = 204, MIRE_VERTICALE = 205;
constexpr int POINT_COORDONNEES = 1000;
constexpr int CREES = 150;

// The two running extremes of each direction, and the attachments they fill.
struct Extremes {
    // The bounds start reversed, so the first point offered sets all four: a first point (3, 5)
    // gives xmin = xmax = 3 and ymin = ymax = 5. att[0] belongs to the x extremes and att[1] to
    // the y extremes.
    double xmin = infiniC, xmax = -infiniC, ymin = infiniC, ymax = -infiniC;
    ATT_COT att[2];
    void offre(int typel, int ind, int iext, double* p, int creat)
    {
        recherche_extremas(typel, ind, iext, p, creat, &xmin, &xmax, &ymin, &ymax, att);
    }
};

// The -1 in p0 marks an end that no point has filled, which cote_lin_encombre tests before it
// writes dimensions. The zeroed fcreat flags keep ecrit_point away from such an end.
void init_att(ATT_COT* a)
{
    std::memset(a, 0, sizeof *a);
    for (TRIPLET* t : {&a->pd, &a->pf}) t->p0 = t->m0 = t->p1 = t->m1 = -1;
}

void prend(TRIPLET* t, int ind, int iext, const double* p)
{
    t->p0 = ind;
    t->m0 = iext;
    t->pt[0] = p[0];
    t->pt[1] = p[1];
}

// The question state of the command: the positions of the two dimension lines.
struct Questions {
    // numques is 1 for the horizontal dimension's position, 2 for the vertical one's and 99 once
    // both are known. tq stacks the answered questions with iq as its depth, and a non-zero inter
    // leaves the loop.
    int iq = 0, numques = 1, inter = 0, fin = 0;
    int tq[10] = {};
    int f1 = -1, nplan_e = -1;
    PARAM_MIRE mire;
};

void pose_question(Questions& q, Extremes& x)
{
    const int horizontale = q.numques == 1;
    q.mire.t = horizontale ? MIRE_HORIZONTALE : MIRE_VERTICALE;
    q.mire.fen = -1;
    double xu = 0, yu = 0;
    int fen = q.f1;
    const int r = entreed(MSG_POSITION, 0, &q.mire, &fen, &xu, &yu);
    // Going back from the vertical position pops the horizontal question. At the first question
    // there is nothing to pop, so it is asked again.
    if (r == RETOUR) {
        q.inter = 0;
        if (!horizontale && q.iq > 0) q.numques = q.tq[--q.iq];
        return;
    }
    if (r != 0) {
        q.inter = r;
        return;
    }
    // An answer outside a window changes nothing, and the loop puts the same question again.
    if (fen <= 0) return;
    q.f1 = fen;
    if (horizontale) trouve_plan_fenetre(&fen, &q.nplan_e);
    ATT_COT& a = x.att[horizontale ? 0 : 1];
    a.ppos[0] = xu;
    a.ppos[1] = yu;
    if (q.iq < 10) q.tq[q.iq++] = q.numques;
    q.numques = horizontale ? 2 : 99;
}

// The extremities, quadrant points or curve extremes of element n; 0 or the error that ends the
// scan.
int scanne(int n, int plan, Extremes& x)
{
    // The type decides which modifiers are tried: both ends for 2, 3 and 100 to 103, a single one
    // for 1, and eight combinations for 200 and 201. The other types get their candidates only
    // from the branches further down.
    const int type = l_type(n);
    int mods[8];
    int nb = 0;
    if (int_in(type, "2..3,100..103")) {
        mods[nb++] = 1;
        mods[nb++] = 2;
    } else if (type == 1) {
        mods[nb++] = 1;
    } else if (type == 200 || type == 201) {
        for (int i = 0; i < 2; i++)
            for (int j = 0; j < 4; j++) mods[nb++] = encode_modificateur_bloc(i, 0, j);
    }
    int m = 0;
    for (int k = 0; k < nb; k++) {
        m = mods[k];
        double p[3] = {0, 0, 0};
        if (int r = point_extrem1elt(0, plan, n, &m, p)) return r;
        x.offre(type, n, m, p, 0);
    }
    if (type == 3 || type == 6) {
        double f[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        lit_elt(n);
        l_fca(f);
        // The centre is at f[6], f[7] and the radius is its distance to the first point. With
        // centre (10, 5) and first point (13, 9) the radius is 5, and the candidates are (15, 5),
        // (5, 5), (10, 10) and (10, 0).
        const double r = dist_2pts_2d(f, f + 6);
        const double q[4][2] = {{f[6] + r, f[7]}, {f[6] - r, f[7]}, {f[6], f[7] + r}, {f[6], f[7] - r}};
        for (const auto& c : q) {
            double p[3] = {c[0], c[1], 0};
            // Type 6 offers all four points, type 3 just those that pappac accepts for this
            // element.
            if (type == 3 && !pappac(p, f, 1)) continue;
            // The point is offered as type 1 with the creation flag, since no modifier of the
            // element designates it. A point element is written there later if it is still an
            // extreme when the scan ends.
            x.offre(1, n, 0, p, 1);
        }
    }
    if (type_courbe(type)) {
        COURBE c;
        init_courbe(&c);
        // A curve whose structure cannot be read is passed over, and the scan goes on with the
        // next element.
        if (!l_struct_courbe(&c, n)) return 0;
        LD ld[3] = {{0, nullptr}, {0, nullptr}, {0, nullptr}};
        double pmin[9], pmax[9], tmin[3], tmax[3];
        const int r = extrima_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, type - 99, ld, pmin, pmax, tmin, tmax);
        // The lists are released before the result is tested, so the error return does not leak
        // them.
        for (LD& l : ld) Tldfree(&l);
        if (r) return r;
        // The extremes are kept as curve parameters, and pt_courbe turns them back into points.
        // The third entry of tmin and tmax is not used, as the dimensions lie in x and y.
        const double t[4] = {tmin[0], tmin[1], tmax[0], tmax[1]};
        int err = 0;
        for (double v : t) {
            double p[3] = {0, 0, 0};
            err = pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, type - 99, v, p);
            if (err == 0) x.offre(1, n, m, p, 1);
        }
        return err;
    }
    return 0;
}

// Writes the extreme point t as a point element with the attributes of its element; its number
// becomes the reference. The first element the command writes records the undo.
void ecrit_point(int nofo, int f1, int plan, TRIPLET* t, int* prem)
{
    // p0 still names the element that gave the extreme, and its attributes are read through it. It
    // is replaced only after a successful write, so an early return leaves the reference on the
    // source element.
    const int e = t->p0;
    if (!lit_elt(e)) return;
    const int trait = l_trait(e), couche = l_couche(e), niveau = l_niveltgdao(), groupe = l_groupe(e),
              couleur = l_color(e);
    double p[3] = {t->pt[0], t->pt[1], 0};
    int noelt = MAXELT_gen;
    if (ecrit_pointgeom(1, POINT_COORDONNEES, trait, couche, niveau, groupe, couleur, plan, 0, -1, -1, -1, -1, p, p,
                        &noelt) != 0)
        return;
    exec_pointgeom(nofo, noelt);
    pleltgeo_c(f1, noelt, 0, 0);
    if (*prem == 0) {
        *prem = noelt;
        prep_dmoins(nofo, CREES, f1, noelt);
    }
    t->p0 = noelt;
}

void reference(ELT_COTATION* e, int typdef, int plan, const TRIPLET& t)
{
    e->typdef = typdef;
    e->nplan = plan;
    e->trip.p0 = t.p0;
    e->trip.m0 = t.m0;
    e->trip.pt[0] = t.pt[0];
    e->trip.pt[1] = t.pt[1];
}

// One dimension between the extremes of a; 0 or the error. A dimension whose rebuild failed is
// deleted.
int ecrit_dimension(int nofo, int f1, int plan, int vertical, const ATT_COT& a, int* prem)
{
    COTATION_LIN c;
    initialise_cote_lin(420, MAXELT_gen, &c);
    maj_state_cote_lin(&c);
    // Set after the current settings are loaded, so the direction asked for holds whatever they
    // contain. A justif of 0 is replaced by 4 in the same way.
    c.scot.type_cote_specif = vertical ? 2 : 1;
    if (c.scot.justif == 0) c.scot.justif = 4;
    reference(&c.elt[0], a.typdef1, plan, a.pd);
    reference(&c.elt[1], a.typdef2, plan, a.pf);
    // elt[3] is the position of the dimension line, given by bare coordinates, while elt[0] and
    // elt[1] are the two measured ends.
    c.elt[3].typdef = 2;
    c.elt[3].nplan = plan;
    c.elt[3].trip.pt[0] = a.ppos[0];
    c.elt[3].trip.pt[1] = a.ppos[1];
    int ier = cree_historique_cote_lin(&c, f1, plan);
    if (ier == 0) ier = ecrit_cote(1, &c.scot, &c.noelt);
    if (ier != 0) return ier;
    // The number is recorded before the rebuild is tried. If exec_cote fails, the caller therefore
    // finds prem set, deletes what was created and cancels the undo.
    if (*prem == 0) {
        *prem = c.noelt;
        prep_dmoins(nofo, CREES, f1, c.noelt);
    }
    ier = exec_cote(nofo, c.noelt);
    if (ier != 0) {
        supprime_elt(c.noelt);
        return ier;
    }
    istate[IS_ELEMENT_SUITE] = c.noelt;
    istate[IS_MODIF_SUITE] = 2;
    pleltgeo_c(f1, c.noelt, 0, 0);
    return 0;
}

}  // namespace

int entite_ok(int ind)
{
    const int t = l_type(ind);
    return t == 1 || t == 2 || t == 3 || t == 6 || t == 8 || type_courbe(t) || t == 200 || t == 201;
}

// The comparisons are strict, so on a tie the first element scanned keeps the extreme: after (0,
// 0) and (10, 0), a point (10, 5) changes ymax but not the xmax attachment. One point may fill
// several ends. Replacing an end also replaces its creation flag, so points are written for the
// final extremes alone.
int recherche_extremas(int typel, int ind, int iext, double* fca, int flag_creat, double* xmin, double* xmax,
                       double* ymin, double* ymax, ATT_COT* pcot)
{
    const int code = typel == 1 ? 2 : typel == 6 ? 4 : 6;
    const double x = fca[0], y = fca[1];
    if (x < *xmin) {
        *xmin = x;
        prend(&pcot[0].pd, ind, iext, fca);
        pcot[0].typdef1 = code;
        pcot[0].fcreat1 = flag_creat;
    }
    if (x > *xmax) {
        *xmax = x;
        prend(&pcot[0].pf, ind, iext, fca);
        pcot[0].typdef2 = code;
        pcot[0].fcreat2 = flag_creat;
    }
    if (y < *ymin) {
        *ymin = y;
        prend(&pcot[1].pd, ind, iext, fca);
        pcot[1].typdef1 = code;
        pcot[1].fcreat1 = flag_creat;
    }
    if (y > *ymax) {
        *ymax = y;
        prend(&pcot[1].pf, ind, iext, fca);
        pcot[1].typdef2 = code;
        pcot[1].fcreat2 = flag_creat;
    }
    return 0;
}

// Without a valid selection, nofo_select is set to this command and SELECTION is returned before
// any question is asked. ANNULE is returned as 0.
int cote_lin_encombre(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    Questions q;
    init_param_mire(&q.mire);
    Extremes x;
    init_att(&x.att[0]);
    init_att(&x.att[1]);
    CREATION_BOITE box;
    init_moni_manip(&box);
    int last = 0;
    if (test_manip_valid(&box.f1, &last, &q.nplan_e) == 0) {
        if (recup_fenetre_ref() == 0) affecte_fenetre_ref(box.f1);
    } else {
        nofo_select = nofo;
        q.inter = SELECTION;
    }
    char exemple[] = "!100.0!";
    q.mire.e3[0] = calc_long_cote(exemple, 0, 0, rstate[RS_HAUTEUR_TEXTE_COTE], rstate[RS_RAPPORT_TEXTE_COTE], istate[IS_DECIMALES_COTE], 0, bstate[BS_COTE_TEXTE_BIT4], 0, sstate[14]);
    while (q.inter == 0 && q.fin == 0) {
        if (q.numques == 99) {
            caracteristiques_plan_fenetre(&q.f1, &q.nplan_e);
            q.fin = 1;
        } else {
            pose_question(q, x);
        }
    }
    if (q.inter != 0) {
        // Leaving at a position drops the selection: no later command takes it over.
        if (q.inter != SELECTION) {
            sup_elts_manipes(box.f1, 1);
            nofo_select = 0;
        }
        allumefctm(nofo, 15);
        return q.inter == ANNULE ? 0 : q.inter;
    }

    int ier = 0;
    for (int n = 4; !fin_elt(n) && ier == 0; n++)
        if (entite_ok(n) && l_manip(n) && valid_elt(n)) ier = scanne(n, q.nplan_e, x);

    int prem = 0;
    for (ATT_COT& a : x.att) {
        // Both directions are treated before any dimension, since ecrit_point changes the p0 that
        // the dimension will reference. A created point that is extreme in x and in y is written
        // once per end.
        if (a.fcreat1 == 1) ecrit_point(nofo, q.f1, q.nplan_e, &a.pd, &prem);
        if (a.fcreat2 == 1) ecrit_point(nofo, q.f1, q.nplan_e, &a.pf, &prem);
    }
    ier = 0;
    // One unfilled end in either direction is enough to give up both dimensions.
    for (const ATT_COT& a : x.att)
        if (a.pd.p0 == -1 || a.pf.p0 == -1) ier = ERR_LIGNE_COTE;
    if (ier == 0)
        for (int i = 0; i < 2; i++) ier = ecrit_dimension(nofo, q.f1, q.nplan_e, i, x.att[i], &prem);
    if (prem != 0 && ier != 0) {
        // Nothing of the command stays, and no undo is left for it.
        supprime_crees_geo(prem);
        annule_dmoins();
    }
    affiche_erreur_geo(ier);
    sup_elts_manipes(box.f1, 0);
    allumefctm(nofo, 15);
    return q.inter;
}
