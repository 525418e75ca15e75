// The curve through points command: its dialogue over picked or filed points and end tangents,
// the element and history it writes, its re-execution, the continuation point of continued
// digitising, and the re-execution of 3D circles held as curves.
#include "zvco.h"
#include "zvmi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_att.h"
#include "ba_dra.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ge_pfi.h"
#include "ge_vec.h"
#include "ge_tra.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "ba_cnv.h"
#include "gr_uti.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "co_int.h"
#include "ge_pts.h"
#include "ge_int.h"
#include "gr_ent.h"
#include "io_pan.h"

namespace {

// The history record holds 500 points.
constexpr int POINTS_HISTOIRE = 500;
// The first point from the last end, and with continuation switched off (group 0).
constexpr int MESS_COURBE_SUITE = 1401, MESS_COURBE_SANS_SUITE = 1403;
// Initial value of the tangent components; variants that ask for no tangent write it to the
// history unchanged.
constexpr double VECTEUR_LIBRE = 1e15;

// What a function code asks for: the construction (1 Bezier of the points, 2 B-spline of the
// points, 3 and 4 splines through them, 5 smoothed Bezier), the picker, end tangents, the point
// bound and the element type written.
struct Variante {
    int v, mire;
    bool tangentes;
    int borne, type;
};

// Codes 20003 to 20007 give constructions 1 to 5 directly. Codes 20023 and 20037 take the panel's
// choice instead: items 1, 2, 3, 4 become 1, 2, 5, 3 and any other value becomes 4.
Variante variante(int code)
{
    int v = code - 20002;
    int mire = v == 1 ? 193 : v == 2 ? 195 : 194;
    if (code == 20023 || code == 20037) {
        static const int par_item[] = {0, 1, 2, 5, 3, 4};
        v = istate[IS_VARIANTE_COURBE] >= 1 && istate[IS_VARIANTE_COURBE] <= 4 ? par_item[istate[IS_VARIANTE_COURBE]] : 4;
        mire = 218;
    }
    static const int types[] = {0, 100, 102, 102, 103, 100};
    const int borne = std::min(v == 1 ? 21 : int(MAXELT_gen), POINTS_HISTOIRE);
    return {v, mire, v == 3 || v == 4, borne, types[v]};
}

// The degree of the history: istate[IS_DEGRE_LISSAGE], below the point count, at least 2.
int degre_histoire(int n)
{
    // With a state of 5 and 4 points the degree is 3, the highest that 4 poles allow.
    int d = istate[IS_DEGRE_LISSAGE];
    if (d >= n) d = n - 1;
    if (istate[IS_DEGRE_LISSAGE] < 2) d = 2;
    return d;
}

// A point and what it hangs on: with e1 and e2 it is the intersection of two elements, with e1
// alone a point of one element, with neither a fixed position. m1 and m2 are the modifiers that go
// with them.
struct Point {
    double pt[3];
    int e1, e2, m1, m2;
};

// The point buffer is shared: the dialogue fills it, ecrit_courbe reads it, and exec_courbe
// overwrites it with the points of the history.
Point lit_point(int i)
{
    Point p{};
    ba_lit_tampon_triplet_bdd(i, p.pt, &p.e1, &p.e2, &p.m1, &p.m2);
    return p;
}

void ecrit_point(int i, const Point& p) { ba_ecrit_tampon_triplet_bdd(i, p.pt, p.e1, p.e2, p.m1, p.m2); }

// The dialogue marks a missing element by -1, the history by MAXELT_gen.
int reference(int e) { return e < 0 ? MAXELT_gen : e; }

// State of one run of the command. courbemoni calls the function of etape until it is 0 or an
// answer is nonzero; the pile holds the steps to go back to.
struct Dialogue {
    Dialogue(int c, int e) : code(c), element(e), var(variante(c)) {}
    int code, element;
    Variante var;
    int n = 0;
    std::vector<int> pile;
    int etape = 1;
    int fen = 0;
    // Plane the points were taken in, -1 until a point settles it; points from a file leave it so.
    int plan = -1;
    // 1 when point 0 was taken from the previous element and not clicked.
    int suite = 0;
    int e_deb = -1, m_deb = 0, e_fin = -1, m_fin = 0;
    double v_deb[3] = {VECTEUR_LIBRE, VECTEUR_LIBRE, VECTEUR_LIBRE};
    double v_fin[3] = {VECTEUR_LIBRE, VECTEUR_LIBRE, VECTEUR_LIBRE};
    int plan_travail = 0;

    void empile(int e) { pile.push_back(e); }
    // An empty pile leaves the step as it is, so stepping back at the very start asks the same
    // question again.
    void depile()
    {
        if (!pile.empty()) etape = pile.back(), pile.pop_back();
    }
    int apres_points() const { return var.tangentes ? 20 : 99; }
};

// Picker record of the points so far and the cursor, with the standard knots of n + 1 poles.
struct MirePoints {
    // r points into the two vectors and m.ptr points to r, so the object must stay in place,
    // uncopied, until the entry call returns.
    std::vector<double> poles, noeuds;
    MIRE_POINTS_COURBE r{};
    PARAM_MIRE m{};
    MirePoints(const Dialogue& d)
    {
        init_param_mire(&m);
        m.t = d.n == 0 ? 130 : d.var.mire;
        m.fen = d.plan;
        if (d.n == 0) return;
        // One slot more than the points held: the last pole is left at zero for the cursor, and r
        // carries the count d.n without it.
        poles.assign(size_t(d.n + 1) * 3, 0);
        for (int i = 0; i < d.n; i++) std::memcpy(&poles[3 * size_t(i)], lit_point(i).pt, 3 * sizeof(double));
        // With n + 1 poles the degree is at most n.
        const int deg = std::min(std::max(istate[IS_DEGRE_LISSAGE], 2), d.n);
        noeuds.assign(size_t(determine_nombre_noeuds(d.n + 1, deg)), 0);
        determine_vecteur_nodal(d.n + 1, deg, noeuds.data());
        r = {poles.data(), noeuds.data(), d.n, int(noeuds.size()), deg};
        m.ptr = reinterpret_cast<char*>(&r);
    }
};

// Step 1: one point, the end of the points, or a step back.
int etape_point(Dialogue& d)
{
    MirePoints mp(d);
    int fen = 0, nv = 0;
    double x = 0, y = 0, vals[NB_VAL_ENTREE] = {};
    init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
    // The first point names the continuation and the middle button that switches it.
    int message = 6, groupe = 4;
    if (d.n == 0 && bstate[BS_SUITE] && istate[IS_ELEMENT_SUITE] != MAXELT_gen) {
        int e = 0, m = 0;
        double pt[3] = {0, 0, 0};
        if (suite_digit(0, &e, &m, pt)) message = MESS_COURBE_SUITE, groupe = 0;
    } else if (d.n == 0 && suite_coupee(0)) {
        message = MESS_COURBE_SANS_SUITE, groupe = 0;
    }
    const int r = entreedvnm(message, groupe, &mp.m, &fen, &x, &y, vals, &nv);
    annule_mask_flying_enculator();
    if (r == RETOUR) {
        if (d.n > 0) {
            Point p = lit_point(--d.n);
            istate[IS_ATTR_COULEUR] = 0;
            init_attribut_tracer();
            char texte[80] = "";
            plelement(1, fen > 0 ? fen : d.fen, d.plan, p.pt, texte);
            // A continued curve stored two points on its first click, the end of the previous
            // element and the clicked one. Stepping back to the first of them therefore drops it
            // too: n goes 2, 1, 0.
            if (d.n == 1 && d.suite) d.n = 0;
        }
        d.depile();
        return 0;
    }
    if (r != 0) return r;
    int modf = 0;
    if (d.n == 0 && traitement_infos_clic(0, &modf, fen)) return 0;
    if (traitement_infos_clic(7, &modf, fen)) {
        istate[IS_VARIANTE_COURBE] = istate[IS_VARIANTE_COURBE] >= 5 || istate[IS_VARIANTE_COURBE] < 1 ? 1 : istate[IS_VARIANTE_COURBE] + 1;
        reaffiche_un_item_panels(3, 82);
        return 0;
    }
    // A single typed value below the tolerance ends the points just as the click does. Fewer than
    // three points are refused and the step is asked again.
    if (traitement_infos_clic(5, &modf, fen) || (nv == 1 && vals[0] < tolmC)) {
        if (d.n < 3) {
            dispe(148, 0, 1);
            return 0;
        }
        // Stepping back from the tangents must return to the points, so step 1 is pushed before
        // leaving it.
        d.empile(1);
        d.etape = d.apres_points();
        return 0;
    }
    // The first point settles the plane for those that follow; the reference view serves when the
    // window gives none.
    if (d.plan == -1) trouve_plan_fenetre(&fen, &d.plan);
    if (d.plan == -1) reference_vue(bstate[BS_OUI_3D], np[fen > 0 ? fen : 0], &d.plan);
    // A typed point refers to nothing: both elements none, modifiers 0.
    Point p{{0, 0, 0}, -1, -1, 0, 0};
    int ref = 0, typdef = 0, nbelt = 0;
    if (!point_commun(bstate[BS_ATTACHE], fen, d.element, x, y, nv, vals, p.pt, &ref, &d.plan, &p.e1, &p.m1, &p.e2, &p.m2,
                      &typdef, &nbelt))
        return 0;
    if (ref != 1) p.e1 = p.e2 = -1, p.m1 = p.m2 = 0;
    if (d.fen == 0 && fen != 0) d.fen = fen;
    // The continuation point goes in once a first point is accepted, so a failed click leaves the
    // buffer empty. The call returns the number of points stored, 0 or 1, and the new point
    // follows it.
    if (d.n == 0) d.n = stocke_pole_suite(d.plan, &d.suite);
    ecrit_point(d.n++, p);
    d.empile(1);
    if (d.n >= d.var.borne + (d.var.v == 1 ? 1 : 0)) d.etape = d.apres_points();
    return 0;
}

// Step 10: the points of the file named by sstate item 36.
int etape_fichier(Dialogue& d)
{
    int n = 0;
    const int r = traite_fic_points(sstate[36], istate[IS_ENTREE_SPLINE] - 1, &n);
    // Negative codes are errors and positive ones are messages; both are shown here, and ANNULE
    // then ends the command without a second report.
    if (r < 0) return xerreur(r), ANNULE;
    if (r > 0) return dispe(r, 0, 0), ANNULE;
    if (n < 3) return dispe(148, 0, 1), ANNULE;
    if (n >= d.var.borne) {
        dispe(149, 0, 1);
        // The count is cut to what the history can hold: 700 points become 500.
        n = std::min(n, POINTS_HISTOIRE);
    }
    d.n = n;
    // Stepping back from the tangents reads the file again.
    d.empile(10);
    d.etape = d.apres_points();
    return 0;
}

// The start tangent is step 20 and leads to 30, the end tangent, which leads to 99. Step 99 asks
// nothing, so the end tangent pushes no step to return to.
int etape_tangente(Dialogue& d, bool debut)
{
    int typdef = 1;
    const int r = debut ? moniteur_vecteur(13, 4, 66, 1, d.element, d.plan, &typdef, &d.e_deb, &d.m_deb, d.v_deb)
                        : moniteur_vecteur(14, 4, 66, 1, d.element, d.plan, &typdef, &d.e_fin, &d.m_fin, d.v_fin);
    if (r == RETOUR) {
        d.depile();
        return 0;
    }
    if (r != 0) return r;
    if (debut) d.empile(20);
    d.etape = debut ? 30 : 99;
    return 0;
}

// Step 99: the work plane; the points are carried into it from the plane they were taken in.
void etape_plan(Dialogue& d)
{
    caracteristiques_plan_fenetre(&d.fen, &d.plan_travail);
    // calcule_repere_3d must come first: it sets up the change of frame that proj_3d applies to
    // the points.
    if (d.plan >= 0 && d.plan != d.plan_travail && calcule_repere_3d(d.plan_travail, d.plan) == 0) {
        for (int i = 0; i < d.n; i++) {
            Point p = lit_point(i);
            proj_3d(1, p.pt);
            ecrit_point(i, p);
        }
    }
    if (d.plan < 0) d.plan = d.plan_travail;
    d.etape = 0;
}

}  // namespace

int stocke_pole_suite(int plan, int* suite)
{
    (void)plan;
    int e = 0, m = 0;
    double pt[9] = {};
    if (!bstate[BS_SUITE] || istate[IS_ELEMENT_SUITE] == MAXELT_gen || suite_digit(0, &e, &m, pt) == 0) {
        *suite = 0;
        return 0;
    }
    // Stored with a reference to the previous element, so a later re-execution can recompute the
    // point from that element.
    ba_ecrit_tampon_triplet_bdd(0, pt, e, -1, m, 0);
    *suite = 1;
    return 1;
}

// Writes the element and its history, not its geometry, which exec_courbe computes from that
// history. The points come from the shared buffer and must already be in the frame of plan.
int ecrit_courbe(int nouveau, int variante_, int type, int trait, int couche, int couleur, int segments, int plan, int n,
                 int degre, int e_deb, int m_deb, int e_fin, int m_fin, double* v_deb, double* v_fin, int* element)
{
    int supprime = 0, err = 0;
    ouvre_ecriture_co(nouveau, *element, &supprime);
    e_pathys(reference(e_deb));
    e_mathys(m_deb);
    e_vathys(v_deb);
    e_psohys(reference(e_fin));
    e_msohys(m_fin);
    e_vsohys(v_fin);
    for (int i = 0; i < n; i++) {
        const Point p = lit_point(i);
        if (!e_touthys(i, p.pt, reference(p.e1), reference(p.e2), p.m1, p.m2)) return -1640;
    }
    // exec_courbe reads these back by position: kind at 0, point count at 2, degree at 3.
    // Construction 2 is stored as kind 20002.
    const int32_t ent[4] = {20000 + variante_, 20002, n, degre};
    for (int i = 0; i < 4; i++) {
        e_lhys(i, ent[i], &err);
        if (err) return -1610;
    }
    e_long(1, plan, &err);
    const int r = ferme_ecriture_co(nouveau, supprime, type, trait, couche, couleur, segments, element);
    // The plane is set last because a new element has no number before it is written.
    if (r == 0) e_plan(plan, *element);
    return r;
}

namespace {

// The kind's curve of the n points into c (its arrays from the tracked allocator); an error.
int calcule(int genre, int n, int degre, double* pts, double* v_deb, int deb_libre, double* v_fin, int fin_libre,
            COURBE* c)
{
    if (genre == 20001 || genre == 20002) {
        c->cas = genre == 20001 ? 1 : 3;
        c->rat = 0;
        c->nbp = n;
        // A Bezier curve has one pole more than its degree: 5 points give degree 4.
        c->deg = genre == 20001 ? n - 1 : degre;
        if (!alloue_adpts_cou(n, 0, &c->adrpts)) return -12010;
        // The poles are read from the history, so exec_courbe has to write the recomputed points
        // there before calling.
        for (int i = 0; i < n; i++)
            if (!l_pointhys(i, c->adrpts + 3 * i)) return -1641;
        if (genre == 20002) {
            c->nbn = determine_nombre_noeuds(n, degre);
            if (!alloue_adnod_cou(c->nbn, &c->adrnod)) return -12011;
            determine_vecteur_nodal(n, degre, c->adrnod);
        }
        return 0;
    }
    if (genre == 20003 || genre == 20004)
        return interpol_spl(n, pts, v_deb, deb_libre, v_fin, fin_libre, c, genre == 20003 ? 1 + tolC : tolC);
    if (genre == 20005) {
        c->cas = 1;
        c->rat = 0;
        const int r = lissage(n, pts, degre, &c->adrpts, &c->nbp);
        // The smoothing chooses its own pole count, and the degree follows from that count, not
        // from n.
        c->deg = c->nbp - 1;
        return r;
    }
    return 71;
}

// The extents of the poles into reals 0 to 5 of the element buffer.
void ecrit_extremes(const COURBE& c)
{
    double mn[3] = {infiniC, infiniC, infiniC}, mx[3] = {-infiniC, -infiniC, -infiniC};
    const int dim = c.rat ? 4 : 3;
    for (int i = 0; i < c.nbp; i++) {
        const double* q = c.adrpts + dim * i;
        // Rational poles are divided by their weight first, as the box is that of the real points.
        const double w = c.rat && std::fabs(q[3]) > tolmC ? q[3] : 1;
        for (int k = 0; k < 3; k++) mn[k] = std::min(mn[k], q[k] / w), mx[k] = std::max(mx[k], q[k] / w);
    }
    int err = 0;
    for (int k = 0; k < 3; k++) e_reel(k, mn[k], &err), e_reel(3 + k, mx[k], &err);
}

}  // namespace

// Removes the stored geometry and returns its segment count, read beforehand, so that the
// recomputed curve can keep it; 0 when there was no readable record.
int vide_courbe_co(int element)
{
    COURBE ancienne;
    init_courbe(&ancienne);
    const int nb = l_struct_courbe(&ancienne, element) ? ancienne.nb : 0;
    sup_cou(element);
    return nb;
}

// Recomputes a curve from the history currently loaded: reads points and tangents, refreshes those
// that hang on elements, then replaces the geometry. The first error is kept and skips the later
// computations, but the element is still written.
int exec_courbe(int, int element)
{
    int err = 0;
    if (!test_hys()) return 119;
    int32_t plan = 0, genre = 0, n = 0, degre = 0;
    l_long(1, &plan, &err);
    l_lhys(0, &genre, &err);
    l_lhys(2, &n, &err);
    l_lhys(3, &degre, &err);
    int erreur = 0;
    for (int i = 0; i < n && !erreur; i++) {
        Point p{};
        if (!l_touthys(i, p.pt, &p.e1, &p.e2, &p.m1, &p.m2)) {
            erreur = -1641;
            break;
        }
        p.e1 = std::abs(p.e1), p.e2 = std::abs(p.e2);
        // A second reference without a first is inconsistent: an intersection needs both elements.
        if (p.e2 < MAXELT_gen && p.e1 >= MAXELT_gen) erreur = -1651;
        ecrit_point(i, p);
    }
    double v_deb[3] = {}, v_fin[3] = {};
    int deb_libre = 0, fin_libre = 0;
    if (!erreur && (genre == 20003 || genre == 20004)) {
        l_vathys(v_deb);
        l_vsohys(v_fin);
        const int ed = std::abs(l_pathys()), md = l_mathys(), ef = std::abs(l_psohys()), mf = l_msohys();
        // A tangent is free when it names no element and its modifier is 1; without an element and
        // with another modifier, the stored vector is used as it stands.
        deb_libre = ed >= MAXELT_gen && md == 1;
        fin_libre = ef >= MAXELT_gen && mf == 1;
        double pt[3];
        Point dernier = lit_point(n - 1);
        std::memcpy(pt, dernier.pt, sizeof pt);
        if (!deb_libre && ed < MAXELT_gen) erreur = calcul_vecteur(ed, md, plan, v_deb, pt);
        if (!erreur && !fin_libre && ef < MAXELT_gen) erreur = calcul_vecteur(ef, mf, plan, v_fin, pt);
    }
    for (int i = 0; i < n && !erreur; i++) {
        Point p = lit_point(i);
        // The modifiers are passed as copies, so whatever the calls do to them, the buffer keeps
        // the stored values.
        int m1 = p.m1, m2 = p.m2;
        if (p.e2 < MAXELT_gen)
            erreur = point_inter2elts(1, plan, p.e1, &m1, p.e2, &m2, p.pt);
        else if (p.e1 < MAXELT_gen)
            erreur = point_extrem1elt(1, plan, p.e1, &m1, p.pt);
        ecrit_point(i, p);
    }
    const int supprime = litact_elt(element, &err) == 1;
    // Leaves before the old geometry is removed, so an element that cannot be read keeps its
    // curve.
    if (err && !erreur) return err;
    const int nb = vide_courbe_co(element);
    COURBE c;
    init_courbe(&c);
    if (!erreur) {
        double* pts = alloue_reels_co(size_t(n) * 3);
        if (!pts) erreur = 83;
        for (int i = 0; i < n && !erreur; i++) {
            const Point p = lit_point(i);
            // Written back to the history before calcule, which reads the poles of kinds 20001 and
            // 20002 from there.
            if (!e_pointhys(i, p.pt)) erreur = -1640;
            std::memcpy(pts + 3 * i, p.pt, sizeof p.pt);
        }
        if (!erreur) erreur = calcule(genre, n, degre, pts, v_deb, deb_libre, v_fin, fin_libre, &c);
        if (pts) libere_reels_co(pts, size_t(n) * 3);
    }
    if (!erreur) {
        cre_cou(element);
        c.nb = nb;
        if (!e_struct_courbe(&c, element)) erreur = 324;
        // The splines take their type from the computed curve.
        if (!erreur && (genre == 20003 || genre == 20004)) e_type(99 + c.cas, element);
    }
    if (erreur) {
        // A failure can leave either array allocated, so each is tested and released. After a
        // success they are left to the stored record.
        if (c.adrpts) desalloue_adpts_cou(c.nbp, c.rat, c.adrpts);
        if (c.adrnod) desalloue_adnod_cou(c.nbn, c.adrnod);
        a_bite();
    } else {
        // The extents go into the element buffer, so they must precede ecrit_elt.
        ecrit_extremes(c);
        e_bite();
    }
    if (ecrit_elt(element) != 1 && !erreur) erreur = -9997;
    if (supprime) supprime_elt(element);
    return erreur;
}

// Runs the dialogue, then writes the history and computes the geometry from it. An element equal
// to MAXELT_gen means a new curve.
int courbemoni(int code, int element)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    ba_alloc_tampon_bdd();
    Dialogue d(code, element);
    d.etape = istate[IS_ENTREE_SPLINE] >= 2 ? 10 : 1;
    int reponse = 0;
    while (d.etape != 0 && reponse == 0) {
        switch (d.etape) {
        case 1: reponse = etape_point(d); break;
        case 10: reponse = etape_fichier(d); break;
        case 20: reponse = etape_tangente(d, true); break;
        case 30: reponse = etape_tangente(d, false); break;
        default: etape_plan(d); break;
        }
    }
    int r = reponse;
    if (reponse == 0) {
        const bool nouveau = element == MAXELT_gen;
        // Saved before anything is written, so conclut_commande_co can restore the old element if
        // a later step fails.
        const bool sauve = prepare_modification_co(nouveau, d.fen, element);
        int e = element;
        r = ecrit_courbe(nouveau, d.var.v, d.var.type, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_NB_COURBES], d.plan_travail, d.n,
                         degre_histoire(d.n), d.e_deb, d.m_deb, d.e_fin, d.m_fin, d.v_deb, d.v_fin, &e);
        if (r == 0) r = exec_courbe(code, e);
        if (r == 0 && nouveau && code == 20037) e_blov(1, e);
        conclut_commande_co(code, r, nouveau, sauve, d.fen, element, e);
        if (r == 0) {
            pleltgeo_c(d.fen, e, 0, 0);
            // The new curve becomes the element that the next curve may continue from.
            istate[IS_ELEMENT_SUITE] = e;
            istate[IS_MODIF_SUITE] = 2;
        }
        // The error has already been shown, so it is not returned; returning the code itself, in
        // point entry mode, asks for the command again.
        r = istate[IS_ENTREE_SPLINE] == 1 ? code : 0;
    }
    ba_desalloc_tampon_bdd();
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}

int cree_courbe(int code, int) { return courbemoni(code, MAXELT_gen); }

int courbemodif(int code, int element)
{
    // The element's own parameters must reach the state first, as the dialogue reads its variant
    // from there when it is built.
    affecte_state_courbe(element);
    reaffiche_panels_complets();
    return courbemoni(code, element);
}

int exec_cercle_3d(int, int element)
{
    if (!tes_his(element)) return 119;
    double pts[9];
    for (int i = 0; i < 3; i++) {
        TRIPLET t;
        if (!l_tri_his(i, &t, element)) return -1641;
        std::memcpy(pts + 3 * i, t.pt, 3 * sizeof(double));
    }
    const int closed = l_type(element) == 66;
    const int nb = vide_courbe_co(element);
    COURBE c;
    init_courbe(&c);
    int r = chge_cercle_3d_nurbs(pts, closed, &c.adrpts, &c.nbp, &c.deg, &c.adrnod, &c.nbn);
    if (r == 0) {
        c.rat = 1;
        // Case 4 corresponds to type 103 and case 2 to type 101, by the rule type = 99 + case used
        // in exec_courbe. The element itself keeps its circle type.
        c.cas = c.nbn > 0 ? 4 : 2;
        c.nb = nb;
        cre_cou(element);
        if (!e_struct_courbe(&c, element)) r = 324;
    }
    if (r != 0) {
        a_exis(element);
        return r;
    }
    e_tabfca(3, 3, pts, element);
    e_exis(element);
    traitebdddra(element);
    return 0;
}

// Follows the first reference of each history until it reaches a curve of kind 20001 to 20005, the
// one that holds the points. supprime then tells whether that curve is deleted.
int courbe_reference(int element, int* courbe, int* supprime)
{
    // A chain of derived curves cannot be longer than the element table.
    for (int e = element, pas = 0; pas < MAXELT_gen; pas++) {
        *supprime = valid_elt(e) ? 0 : 1;
        int genre = 0;
        if (!l_ent_his(0, &genre, e)) break;
        if (genre >= 20001 && genre <= 20005) {
            *courbe = e;
            return 1;
        }
        TRIPLET t;
        l_tri_his(0, &t, e);
        e = std::abs(t.p0);
        const int type = e < MAXELT_gen ? l_type(e) : 0;
        if (!type_courbe(type)) break;
    }
    dispe(224, 0, 0);
    return 0;
}

// Nonzero returns are refusals: 2 for an unreadable history, 3 when 20018 meets fewer than 4
// points, 4 when 20017 finds no room. A Bezier of 18 points leaves a place of 21 - 18 = 3.
int analyse_courbe(int* nombre, int* place, int* fenetre, int* plan, int code, int element)
{
    int genre = 0;
    if (!l_ent_his(2, nombre, element) || !l_ent_his(0, &genre, element)) return 2;
    if (code == 20018 && *nombre < 4) return 3;
    *place = (genre == 20001 ? 21 : std::min(int(MAXCOU) / 3, POINTS_HISTOIRE)) - *nombre;
    if (code == 20017 && *place <= 0) return 4;
    *plan = l_plan(element);
    *fenetre = ordfen[1];
    return 0;
}

int trace_points_courbe(int mode, int fenetre, int element, int type, int temporaire)
{
    if (mode == -1) {
        if (!temporaire) {
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(fenetre, element, 0, 0);
            istate[IS_MODE_TRACE] = 0;
        }
        return 0;
    }
    // Drawn once as its characteristic points and once as itself, in the mode of istate[IS_MODE_TRACE].
    auto deux_traces = [&](int dernier) {
        // The type is changed to 70 for the first drawing and put back for the second; the drawing
        // data are rebuilt after each change, since they depend on the type.
        e_type(70, element);
        traitebdddra(element);
        pleltgeo_c(fenetre, element, 0, 0);
        e_type(type, element);
        traitebdddra(element);
        pleltgeo_c(fenetre, element, 0, dernier);
    };
    if (mode == 0) {
        istate[IS_MODE_TRACE] = temporaire ? -4 : -16;
        deux_traces(0);
        istate[IS_MODE_TRACE] = 0;
        // A temporary element lives for the time of its display: it is removed here and recovered
        // by the other mode before it is drawn again.
        if (temporaire)
            sup_bdd_elt(element);
        else
            pleltgeo_c(fenetre, element, 0, 0);
        return 0;
    }
    if (temporaire) {
        recup_bdd_elt(element);
        istate[IS_MODE_TRACE] = 8;
    } else {
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(fenetre, element, 0, 0);
        istate[IS_MODE_TRACE] = 16;
    }
    deux_traces(1);
    istate[IS_MODE_TRACE] = 0;
    return 0;
}
