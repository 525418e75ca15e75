// Interface planes: reading a plane by element, by number or from axes, its rotary angles, the
// projections of the current frame and the altitude of a plane.
#include <cmath>
#include <cstring>

#include "agc_bdd.h"
#include "agc_pla.h"
#include "agc_svc.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "bd_pla.h"

namespace {

// Fills AGC_PLAN records from the plane table and the element base, and changes one coordinate of
// a plane's stored point. Reads by element, by number and from given axes all pass through
// agc_lit_plan, which uses no_plan when it is not negative and ind_bdd otherwise. The l_ calls
// read the element last loaded by lit_elt, and the projections use the frame last set by
// validite_projection, so the order of these calls matters. Angles are kept in radians as two
// halves of three, one for each machining solution.
const double PI = 3.14159265358979323846;
const double IDENTITE[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Pairs the definition code found in a plane's history with the axes kind kept in type_axes.
struct TypeAxes {
    int typdef;
    int type_axes;
};

// Several codes can share a kind: 11110 and 12110 both give 1. Each code appears once, so the
// order of the rows does not matter.
const TypeAxes TABLE_AXES[] = {
    {11010, 19}, {11110, 1}, {12110, 1}, {11210, 2}, {12210, 2}, {11310, 3}, {12310, 3},
    {11410, 4}, {12410, 4}, {13010, 5}, {14010, 5}, {13510, 6}, {14510, 6}, {13110, 7},
    {14110, 7}, {13610, 8}, {14610, 8}, {11113, 9}, {12113, 9}, {11213, 12}, {12213, 12},
    {11313, 10}, {12313, 10}, {11413, 11}, {12413, 11}, {12513, 13}, {12613, 14},
    {12713, 15}, {12813, 16}, {12913, 17}, {12013, 18}, {323, 20},
};

double radians(double degres) { return degres / 180.0 * PI; }

// These values remain wherever agc_lit_plan finds nothing better, notably for a plane without an
// element: identity frame, zero origins and zero angles.
void defauts_plan(AGC_PLAN* p)
{
    p->no_plan_ref = 0;
    std::memset(p->nom, 0, sizeof p->nom);
    std::strcpy(p->nom, "ORIGINAL");
    p->type = 10;
    p->type_axes = 0;
    p->coef0 = p->coef1 = 1.0;
    std::memcpy(p->mat, IDENTITE, sizeof p->mat);
    std::memcpy(p->mati, IDENTITE, sizeof p->mati);
    for (int i = 0; i < 3; i++) p->ori[i] = p->ori_ref[i] = 0.0;
    for (double& a : p->angles) a = 0.0;
}

// Turn about the tool axis: the plane's X axis seen in the machining frame m.
double rotation_outil(const double* axes, const double* m)
{
    double x[3] = {1.0, 0.0, 0.0};
    double mi[9];
    std::memcpy(mi, IDENTITE, sizeof mi);
    int err = 0;
    mat_moins1(m, mi, &err);
    // The X axis goes through the plane's axes first, then through the inverse of m; the angle is
    // taken from the first two coordinates of the result.
    mat_coo(axes, x, x);
    mat_coo(mi, x, x);
    return angle(x[0], x[1]);
}

// Rotary angles from a machining-plane solution: a single solution fills both halves.
void angles_solutions(int mode, double a1, double a2, double b1, double b2, const double* m,
                      AGC_PLAN* p)
{
    double r = rotation_outil(p->mat, m);
    // With mode 1, a1 = 90 and a2 = 0, both halves become {PI / 2, 0, r}. Mode 3 puts a in the
    // first half and b in the second; a mode outside 1 to 3 changes nothing. r is stored as angle
    // gives it, without conversion from degrees.
    if (mode == 1 || mode == 3) {
        const double s[3] = {radians(a1), radians(a2), r};
        std::memcpy(p->angles, s, sizeof s);
        if (mode == 1) std::memcpy(p->angles + 3, s, sizeof s);
    }
    if (mode == 2 || mode == 3) {
        const double s[3] = {radians(b1), radians(b2), r};
        std::memcpy(p->angles + 3, s, sizeof s);
        if (mode == 2) std::memcpy(p->angles, s, sizeof s);
    }
}

// For axes kinds 9 to 12, agc_lit_plan skips the calculation and the angles stay at 0.
bool sans_angles_calcules(int type_axes) { return type_axes >= 9 && type_axes <= 12; }

// True when the plane table holds plane q with an element.
bool plan_tenu(int position, int q)
{
    // The range is tested before lire_pos_pla, so the table is not asked about a number outside
    // it. Plane 0 never counts as held.
    return position != 0 && q >= 1 && q < MAXPLA_gen && lire_pos_pla(q) > 0;
}

int agc_lit_plan(AGC_PLAN* p)
{
    defauts_plan(p);
    int position = 0, genre = 0;
    if (caracs_plan_ref(p->ind_bdd, p->no_plan, &position, &genre, p->mat, p->ori, &p->coef0,
                        &p->coef1) != 0)
        return AGC_ERR_PLAN;
    // The number wins over the element; with neither, q is -1 and plan_tenu refuses it.
    int q = p->no_plan >= 0 ? p->no_plan : (p->ind_bdd >= 0 ? l_plan(p->ind_bdd) : -1);
    // This is a success: the record keeps its defaults, with the frame, origin and coefficients
    // that caracs_plan_ref gave.
    if (!plan_tenu(position, q)) return 0;
    if (p->no_plan >= 0) p->ind_bdd = lire_pos_pla(p->no_plan);

    if (lit_elt(p->ind_bdd) != 1) return AGC_ERR_PLAN;
    int err = 0;
    p->type = l_type(p->ind_bdd);
    int32_t v = 0;
    l_long(1, &v, &err);
    // The stored number replaces the one asked for, so a read by element also ends with its plane
    // number.
    p->no_plan = v;
    char nom[256] = {0};
    l_str(0, nom, &err);
    // The name is cut to the size of the field before the copy, so a longer one is shortened
    // instead of overrunning it.
    nom[sizeof p->nom - 1] = '\0';
    std::strcpy(p->nom, nom);
    int32_t typdef = 0;
    l_lhys(0, &typdef, &err);
    agc_typdef2typeaxes(typdef, &p->type_axes);
    mat_moins1(p->mat, p->mati, &err);
    double vec[6];
    // The six history reals must be read now, because loading the reference element below replaces
    // the current one.
    for (int i = 0; i < 6; i++) l_vhys(i, &vec[i], &err);

    int ref = l_phys(0);
    if (lit_elt(ref) != 1) return AGC_ERR_PLAN;
    l_long(1, &v, &err);
    p->no_plan_ref = v;
    // The frame maps the reference plane's coordinates into this plane's.
    validite_projection(p->no_plan, p->no_plan_ref, &err);
    double o[3] = {0.0, 0.0, 0.0};
    // Projecting (0, 0, 0) gives the origin of the reference plane in this plane's coordinates.
    proj_3d(1, o);
    std::memcpy(p->ori_ref, o, sizeof o);

    // The angles come from the history, in degrees, for one axes kind, and from the calculation
    // for types 10 and 13. Otherwise, or when the calculation fails, they stay at 0 and the read
    // still succeeds.
    if (p->type_axes == AGC_AXES_ANGLES_HISTO) {
        for (int i = 0; i < 6; i++) p->angles[i] = radians(vec[i]);
    } else if ((p->type == 10 || p->type == 13) && !sans_angles_calcules(p->type_axes)) {
        int mode = 0;
        double a1 = 0, a2 = 0, b1 = 0, b2 = 0, m[9], trav[9];
        std::memcpy(m, IDENTITE, sizeof m);
        if (calcul_planusinage(p->ind_bdd, 0, &mode, &a1, &a2, m, &b1, &b2, trav) == 0)
            angles_solutions(mode, a1, a2, b1, b2, m, p);
    }
    return 0;
}

}  // namespace

int agc_lit_plan_ind(int elt, AGC_PLAN* p)
{
    p->ind_bdd = elt;
    p->no_plan = -1;
    return agc_lit_plan(p);
}

int agc_lit_plan_no(int no, AGC_PLAN* p)
{
    p->no_plan = no;
    p->ind_bdd = -1;
    return agc_lit_plan(p);
}

// On a failing calculation the angles stay those of the reference plane.
int agc_lit_plan_fictif(int no_ref, double* mat, double* ori, AGC_PLAN* p)
{
    // The reference plane supplies all the fields; those that differ are then replaced, and number
    // and element go to -1 because no stored plane matches the record.
    int res = agc_lit_plan_no(no_ref, p);
    if (res != 0) return res;
    p->no_plan = -1;
    p->ind_bdd = -1;
    p->no_plan_ref = no_ref;
    // The reference origin must be saved before ori is overwritten two lines below.
    std::memcpy(p->ori_ref, p->ori, sizeof p->ori_ref);
    std::memcpy(p->mat, mat, sizeof p->mat);
    std::memcpy(p->ori, ori, sizeof p->ori);
    std::memcpy(p->mati, IDENTITE, sizeof p->mati);
    int err = 0;
    mat_moins1(p->mat, p->mati, &err);
    int mode = 0;
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0, m[9], trav[9];
    std::memcpy(m, IDENTITE, sizeof m);
    res = calcul_planusinage_matrice(p->mat, 0, &mode, &a1, &a2, m, &b1, &b2, trav);
    if (res != 0) return res;
    // The angles are cleared only once the calculation has succeeded, and before angles_solutions,
    // which leaves them alone for an unexpected mode.
    for (double& a : p->angles) a = 0.0;
    angles_solutions(mode, a1, a2, b1, b2, m, p);
    return 0;
}

// An unknown code leaves *type_axes unchanged and the result is still 0, so the caller must set a
// default first, as defauts_plan does.
int agc_typdef2typeaxes(int typdef, int* type_axes)
{
    for (const TypeAxes& t : TABLE_AXES)
        if (t.typdef == typdef) {
            *type_axes = t.type_axes;
            break;
        }
    return 0;
}

// The three reals come back as stored, without the conversion to radians that agc_lit_plan makes.
int agc_lit_rotation_histo(int elt, double* a, double* b, double* c)
{
    if (lit_elt(elt) != 1) return AGC_ERR_CHARGE_ELT;
    int err = 0;
    l_vhys(0, a, &err);
    l_vhys(1, b, &err);
    l_vhys(2, c, &err);
    return err;
}

int agc_validite_projection(int plan_a, int plan_b, int* valide)
{
    // The call also sets the frame that later projections use, so it is more than a test.
    int err = 0;
    *valide = validite_projection(plan_a, plan_b, &err);
    return err;
}

int agc_projection_3d(int n, double* pts)
{
    // bufi[0] selects the projection; a value outside 0 to 3 leaves the points unchanged, and the
    // result is 0 all the same.
    switch (bufi[0]) {
    case 0: proj_3d(n, pts); break;
    case 1: invproj_3d(n, pts); break;
    case 2: rotproj_3d(n, pts); break;
    case 3: traproj_3d(n, pts); break;
    default: break;
    }
    agc_raz_buf();
    return 0;
}

// An axis outside 0 to 2 is refused before anything is read or written. A history without
// triplets has no point 0: writing one would not be stored, so it cannot be read either.
int agc_modif_alti_plan(int no, int axe, double valeur, int* elt)
{
    *elt = MAXELT_gen;
    if (axe < 0 || axe > 2) return AGC_ERR_ECRIT_POINT_HISTO;
    AGC_PLAN p;
    if (agc_lit_plan_no(no, &p) != 0) return AGC_ERR_PLAN;
    // agc_lit_plan_no ends with the reference plane's element loaded, so the plane's own element
    // must be loaded again before its history is touched.
    if (lit_elt(p.ind_bdd) != 1) return AGC_ERR_PLAN;
    double pt[3];
    int p0 = 0, p1 = 0, m0 = 0, m1 = 0, err = 0;
    int32_t nbtri = 0;
    l_lhys(2, &nbtri, &err);
    if (nbtri < 1 || !l_touthys(0, pt, &p0, &p1, &m0, &m1)) return AGC_ERR_POINT_HISTO;
    // Only one coordinate changes: axis 2 with 50 turns (10, 20, 0) into (10, 20, 50). The
    // references and modifiers read with the point are written back as they were.
    pt[axe] = valeur;
    a_touthys(0);
    if (!e_touthys(0, pt, p0, p1, m0, m1)) return AGC_ERR_ECRIT_POINT_HISTO;
    // The edits above concern the loaded element; this call writes it to the base.
    if (ecrit_elt(p.ind_bdd) != 1) return AGC_ERR_ECRIT_ELT;
    *elt = p.ind_bdd;
    // Success is 1 here, unlike the plane reads, which return 0.
    return 1;
}
