// Section of surfaces: the selected surfaces faceted and cut by a series of parallel planes, each
// crossed triangle giving one segment that is drawn and, on request, added to the piece.
#include "gr_ent.h"
#include "lw_cmd.h"
#include "lw_rnd.h"

#include "ba_att.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "fa_pol.h"
#include "ge_int.h"
#include "ge_man.h"
#include "ge_pts.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "tk_out.h"
#include "x11_evt.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Returned when the surface or its patch cannot be read; a failure of the faceting comes back
// under its own code instead.
constexpr int ILLISIBLE = 155;

// The planes of the command: each its inverse frame matrix and its point in that frame.
struct Plans {
    std::vector<double> po;   // 3 a plane
    std::vector<double> mati; // 9 a plane
    int nombre() const { return int(po.size() / 3); }
};

// A step within tolC of zero would pile the planes on one another, so a single one is kept. A step
// of -5 with a count of 3 gives 3 planes; a step of 0 with a count of 8 gives 1.
int nombre_plans(double pas, int nb_dec) { return std::fabs(pas) < tolC || nb_dec == 0 ? 1 : nb_dec; }

// Returns 1 as soon as one plane meets the element's box. The corners go through each plane's
// inverse frame, where their side shows as the sign of a height. This is a filter ahead of the
// costly faceting: a box can be met while the surface inside it is not.
int lwk_test_boite_carreau(int ind, int nb_dec, double (*po)[3], double (*mati)[9])
{
    double b[6] = {};
    int32_t nb = 2;
    if (!l_tabfca(3, &nb, b, ind) || nb < 2)
        return 0;
    int err = 0;
    if (validite_projection(1, l_plan(ind), &err)) {
        proj_3d(1, b);
        proj_3d(1, b + 3);
    }
    for (int k = 0; k < nb_dec; k++) {
        double z[8];
        for (int c = 0; c < 8; c++) {
            // The three bits of c choose x, y and z from the two stored corners: c = 5 takes b[3],
            // b[1], b[5]. The corners therefore need not be sorted into minimum and maximum.
            const double p[3] = {b[c & 1 ? 3 : 0], b[c & 2 ? 4 : 1], b[c & 4 ? 5 : 2]};
            double q[3];
            mat_coo(mati[k], p, q);
            z[c] = q[2] - po[k][2];
        }
        // The reference is a corner clearly off the plane, since a height within tolC has no
        // dependable sign.
        int premier = -1;
        for (int c = 0; c < 8 && premier < 0; c++)
            if (std::fabs(z[c]) > tolC)
                premier = c;
        // All eight heights are within tolC: the box lies flat in the plane, which counts as met.
        if (premier < 0)
            return 1;
        // Heights 3 and -2 give -6, so the plane passes between them. Heights 0 and 4 give 0: a
        // box resting on the plane from one side is not kept for that plane.
        for (int c = 0; c < 8; c++)
            if (z[premier] * z[c] < -tolC)
                return 1;
    }
    return 0;
}

int traite_segment(int nplan, double* seg, int ind_bdd)
{
    const int trait = l_trait(ind_bdd), couleur = l_color(ind_bdd), couche = l_couche(ind_bdd);
    istate[IS_ATTR_COULEUR] = couleur;
    istate[IS_ATTR_TYPE_TRAIT] = 0;
    // The hundreds of trait are the thickness: 305 gives 3. The drawing uses line type 0, while
    // the recorded element below keeps the whole value.
    istate[IS_ATTR_EPAISSEUR] = trait / 100;
    istate[IS_ATTR_INTENSITE] = 0;
    init_attribut_tracer();
    char vide[1] = "";
    plelement(2, ordfen[1], nplan, seg, vide);
    if (!bstate[BS_COUPE_VERS_DESSIN])
        return 0;
    const int n = aj_bdd_elt();
    if (n <= 0)
        return 0;
    e_tabfca(3, 2, seg, n);
    e_plan(1, n);
    e_type(2, n);
    e_couche(couche, n);
    e_color(couleur, n);
    e_trait(trait, n);
    e_exis(n);
    traitebdddra(n);
    return 0;
}

} // namespace

// Facets the surface to toldecoupe, then crosses every facet with every plane. vt must be a unit
// vector, because pas is measured along it and the intersection compares distances with tolC.
int lwk_coupe_carreau(int ind_bdd, int, double* pt, double* vt, double toldecoupe, double pas, int nb_dec, int nplan)
{
    SURF s;
    init_surface(&s);
    CARREAU car;
    init_carreau(&car);
    if (l_struct_surface(&s, ind_bdd) != 1 || l_carreau_surface(&car, 0, 0, ind_bdd) != 1)
        return ILLISIBLE;
    int nbp = 0, nba = 0, nbf = 0;
    double* pts = nullptr;
    int *are = nullptr, *fac = nullptr;
    if (const int r = polyedrisation_limitee_geo(car, toldecoupe, nplan, l_plan(ind_bdd), &nbp, &pts, &nba, &are,
                                                 &nbf, &fac);
        r != 0) {
        libere_polyedrisation(nbp, pts, nba, are, nbf, fac);
        return r;
    }
    const int n = nombre_plans(pas, nb_dec);
    // Counting starts at 1, so the first plane stands one step away from pt: a step of 10 and 3
    // planes give 10, 20 and 30. lwk_coupe_surfaces places its box-test planes with the same
    // offset, and the two must stay in agreement.
    for (int k = 1; k <= n; k++) {
        double origine[3];
        for (int i = 0; i < 3; i++)
            origine[i] = pt[i] + k * pas * vt[i];
        for (int f = 0; f < nbf; f++) {
            int c[3];
            double q[3][3], bout[3][6];
            for (int e = 0; e < 3; e++) {
                // fac holds three edge positions per facet, each used directly as an index into
                // are; the two values found there are offsets in doubles into pts, not point
                // numbers.
                const int a = fac[3 * f + e];
                double* p1 = pts + are[a];
                double* p2 = pts + are[a + 1];
                std::memcpy(bout[e], p1, 3 * sizeof(double));
                std::memcpy(bout[e] + 3, p2, 3 * sizeof(double));
                // Codes: 0 cut inside the edge, 1 or 2 at its first or second end, 5 edge lying in
                // the plane, 10 no contact. q[e] is filled for 0, 1 and 2.
                c[e] = lwk_inters_plan_segment(origine, vt, p1, p2, q[e]);
            }
            // Two edges without contact already make 20, and one remaining edge cannot supply both
            // ends of a segment.
            if (c[0] + c[1] + c[2] >= 20)
                continue;
            double seg[6];
            bool trace = true;
            auto paire = [&](const double* a, const double* b) {
                std::memcpy(seg, a, 3 * sizeof(double));
                std::memcpy(seg + 3, b, 3 * sizeof(double));
            };
            // An edge in the plane is itself the segment. If a second edge is in the plane too,
            // the whole facet is, and it draws nothing. The later branches test fewer edges
            // because the earlier ones have ruled out code 5.
            if (c[0] == 5) {
                trace = c[1] != 5 && c[2] != 5;
                std::memcpy(seg, bout[0], sizeof seg);
            } else if (c[1] == 5) {
                trace = c[2] != 5;
                std::memcpy(seg, bout[1], sizeof seg);
            } else if (c[2] == 5) {
                std::memcpy(seg, bout[2], sizeof seg);
            } else if (c[0] == 0) {
                // Codes 0, 10, 0 join q[0] to q[2]; codes 0, 1, 2 join q[0] to the opposite
                // corner, which q[1] already holds.
                paire(q[0], c[1] < 5 ? q[1] : q[2]);
            } else if (c[0] == 1 || c[0] == 2) {
                // The plane goes through a corner of edge 0, and a neighbouring edge reports that
                // same corner. A distinct second point needs a code 0: 1, 0, 2 gives a segment, 1,
                // 10, 2 is a mere touch.
                if (c[1] == 0)
                    paire(q[0], q[1]);
                else if (c[2] == 0)
                    paire(q[0], q[2]);
                else
                    trace = false;
            } else {
                // Edge 0 has no contact, so both ends must come from edges 1 and 2.
                trace = c[1] < 5 && c[2] < 5;
                if (trace)
                    paire(q[1], q[2]);
            }
            if (trace)
                traite_segment(nplan, seg, ind_bdd);
        }
    }
    libere_polyedrisation(nbp, pts, nba, are, nbf, fac);
    return 0;
}

// Asks for the direction and origin, prepares one inverse frame per plane for the box test, then
// cuts the selected patches. Returns 500 without a selection, 0 on cancel, the dialogue's code on
// another exit, and nofo once done.
int lwk_coupe_surfaces(int nofo, int)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    int f = 0, dernier = 0, plan = 0;
    if (test_manip_valid(&f, &dernier, &plan) == MAN_PAS_DE_SELECTION) {
        nofo_select = nofo;
        return 500;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int limite = MAXELT_gen;
    double vt[3] = {0, 0, 0};
    int p0 = 0, m0 = 0, p1 = 0, m1 = 0, p2 = 0, m2 = 0, p3 = 0, m3 = 0;
    for (;;) {
        const int r = moniteur_vecteur_2points_valnum(1166, 0, limite, 1, &p0, &m0, &p1, &m1, &p2, &m2, &p3, &m3, vt);
        // An unset slot becomes limite, just outside the range accepted below, so it reads as no
        // element.
        for (int* p : {&p0, &p1, &p2, &p3})
            if (*p == -1)
                *p = limite;
        if (r == RETOUR)
            continue;
        if (r) {
            allumefctm(nofo, 15);
            return r == ANNULE ? 0 : r;
        }
        // A vector of no length cannot be a normal, so the question is asked again.
        if (norme_3d(vt) >= tolC)
            break;
    }
    const double l = norme_3d(vt);
    for (double& c : vt)
        c /= l;
    // Two elements give their intersection, one gives its end point, and with neither the origin
    // stays at 0, 0, 0.
    double pt[3] = {0, 0, 0};
    if (p1 >= 0 && p1 < limite)
        point_inter2elts(0, 1, p0, &m0, p1, &m1, pt);
    else if (p0 >= 0 && p0 < limite)
        point_extrem1elt(0, 1, p0, &m0, pt);
    passerelle_bdd(0);
    const double pas = rstate[RS_PAS_DECOUPE];
    const int n = nombre_plans(pas, istate[IS_NB_DECOUPES]);
    std::vector<double> po(3 * size_t(n)), mati(9 * size_t(n));
    for (int k = 0; k < n; k++) {
        double p[3], u[3], w[3], pu[3], pw[3], mat[9];
        for (int i = 0; i < 3; i++)
            p[i] = pt[i] + (k + 1) * pas * vt[i];
        // u and w = vt x u are both perpendicular to vt, so p, p + u and p + w span the cutting
        // plane.
        creer_vecteur_perp(vt, u);
        w[0] = vt[1] * u[2] - vt[2] * u[1];
        w[1] = vt[2] * u[0] - vt[0] * u[2];
        w[2] = vt[0] * u[1] - vt[1] * u[0];
        for (int i = 0; i < 3; i++)
            pu[i] = p[i] + u[i], pw[i] = p[i] + w[i];
        matrice_plan_3pts_3d(p, pu, pw, mat);
        int err = 0;
        mat_moins1(mat, &mati[9 * size_t(k)], &err);
        // The plane's own point, taken into its frame, is the zero level for the corner heights of
        // the box test.
        mat_coo(&mati[9 * size_t(k)], p, &po[3 * size_t(k)]);
    }
    char prefixe[256] = {};
    int lg = 0;
    f_me_lire(8, 113, prefixe, &lg);
    for (int e = 4; !fin_elt(e); e++) {
        if (!valid_elt(e) || !l_manip(e) || !type_carreau(l_type(e)) ||
            !lwk_test_boite_carreau(e, n, reinterpret_cast<double(*)[3]>(po.data()),
                                    reinterpret_cast<double(*)[9]>(mati.data())))
            continue;
        char ligne[300];
        std::snprintf(ligne, sizeof ligne, "%s%d", prefixe, e);
        change_message(ligne);
        grx_flush_tous_evenements();
        // The result is not examined: a patch that cannot be read does not stop the following
        // ones.
        lwk_coupe_carreau(e, f, pt, vt, rstate[RS_TOLERANCE_DECOUPE], pas, istate[IS_NB_DECOUPES], 1);
    }
    allumefctm(nofo, 15);
    return nofo;
}
