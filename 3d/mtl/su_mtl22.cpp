// The marching context: its settings, the current and start points, the points added to the
// current branch and the ends of the branches found; the radius laws of blends; loading two
// patches with the branch length estimate; the marching step, branch following and start search.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "gr_uti.h"
#include "su_mtl_f.h"
#include "su_mtl_i.h"

namespace {

const char* const MODULE = "su_mtl22";
// Tag that sui_create stores in is_a and that sui_detruit clears. The entry points which call
// requis_contexte compare against it before they read anything else in the context.
const i32 SUI_IS_A = 1256;

// A null context also fails here, because sui_is_a tests the pointer before it reads the tag.
void requis_contexte(t_contexte_isu* self) { MTL_REQUIS(sui_is_a(self), "sui_is_a( self)", MODULE); }

// Sides are numbered 1 and 2 at the interface and 0 and 1 in the arrays, so the accessors index
// with n_su - 1 after this check.
void requis_cote(int n_su) { MTL_REQUIS(n_su == 1 || n_su == 2, "( side ==1 ) || (side == 2)", MODULE); }

void libere_point(t_point_isu** p)
{
    // Accepts an empty slot. After the call the slot is null, since sui_point_detruit resets the
    // pointer it is given.
    if (*p) sui_point_detruit(p);
}

}  // namespace

// ---- Marching points ------------------------------------------------------------------------

t_point_isu* sui_point_cree(void)
{
    t_point_isu* p = static_cast<t_point_isu*>(ads_alloc(sizeof(t_point_isu)));
    // The point starts with a zero step and no cycle on either side. When the allocation fails the
    // null is passed on, and the callers have to test it.
    if (p) *p = t_point_isu{qzero, qzero, vzero, vzero, 0, 0, {nullptr, nullptr}};
    return p;
}

t_point_isu* sui_point_copie(t_point_isu* pt)
{
    MTL_REQUIS(pt != nullptr, "!((pt)==0)", MODULE);
    t_point_isu* p = static_cast<t_point_isu*>(ads_alloc(sizeof(t_point_isu)));
    // A plain member copy: the two cycle pointers are shared with the source point, not
    // duplicated.
    if (p) *p = *pt;
    return p;
}

void sui_point_detruit(t_point_isu** self)
{
    // The check is on the address of the pointer, not on the point it holds; callers here test the
    // point itself first.
    MTL_REQUIS(self != nullptr, "!((self)==0)", MODULE);
    ads_dispose(reinterpret_cast<char*>(*self), sizeof(t_point_isu));
    *self = nullptr;
}

double sui_point_abscisse(t_point_isu* self) { return self->abscisse; }
void sui_point_dump(t_point_isu*) {}

// ---- Creation and settings ------------------------------------------------------------------

t_contexte_isu* sui_create(char transpo, char marquage, short dg_max, double precis_out,
                           double precis_newt, double pas_max, double fl_max, double seuil_sing,
                           double seuil_frein, double marg, double eps_sing)
{
    t_contexte_isu* c = static_cast<t_contexte_isu*>(ads_alloc(sizeof(t_contexte_isu)));
    if (!c) return nullptr;
    *c = t_contexte_isu{};
    // The context needs its current point from the start, because the loading and marching
    // functions write through courant without testing it. If this second allocation fails the
    // context block is given back and the caller sees only null.
    c->courant = sui_point_cree();
    if (!c->courant) {
        ads_dispose(reinterpret_cast<char*>(c), sizeof(t_contexte_isu));
        return nullptr;
    }
    c->is_a = SUI_IS_A;
    c->avec_marquage = marquage ? 1 : 0;
    c->avec_transpo = transpo ? 1 : 0;
    c->deg_max = dg_max;
    // Widens the step when testing whether a known place has been reached: ferme_boucle, approche
    // and extremites_connues accept a distance under 1.1 times the planned step, so a step of 2
    // reaches places closer than 2.2.
    c->coef_recon = 1.1;
    // Three margins around the interval 0 to 1: one for the predicted parameters, one while
    // iterating, and a negative one for the final test. The negative sign makes a parameter lying
    // on a border, within eps, count as being on it and not inside.
    c->marge_progres = eps / 2;
    c->marge_itere = eps;
    c->marge_confirme = -eps;
    c->err_out = precis_out;
    c->err_newt = precis_newt;
    c->pas_max_gen_ref = pas_max;
    c->pas_max_gen = pas_max;
    c->inter_fleche_max = fl_max;
    c->marge = marg;
    c->seuil_singularite = seuil_sing;
    c->eps_singulier = eps_sing;
    // The argument is a percentage: 5 is stored as 0.05 and compared directly with mes_singularite
    // in borne_pas.
    c->seuil_ralentit = seuil_frein / 100;
    c->pas_max[0] = c->pas_max[1] = pas_max;
    // pose_offsets divides by this length, so it must not be zero before a first branch has been
    // measured. suit_une_branche replaces it with the length of each branch it accepts.
    c->long_branche_connue = 1.0;
    c->pourlgtotale = 0;
    c->statistiques = inter_stat_cree();
    return c;
}

boolean_mtl sui_is_a(t_contexte_isu* self) { return self && self->is_a == SUI_IS_A; }

// Releases what the context owns: its two points, its working copies of the patches and the
// statistics. The grids go only on request, since they may have been supplied by the caller, and
// neither the point table nor the surfaces in pt_su are touched.
void sui_detruit(t_contexte_isu** self, char faces_aussi)
{
    MTL_REQUIS(sui_is_a(*self), "sui_is_a( *self)", MODULE);
    t_contexte_isu* c = *self;
    libere_point(&c->courant);
    libere_point(&c->amorce);
    for (int i = 0; i < 2; i++) {
        if (faces_aussi && c->faces[i]) {
            ads_dispose(reinterpret_cast<char*>(c->faces[i]), sizeof(t_faces));
            c->faces[i] = nullptr;
        }
        if (c->s.s[i]) su_dispose(&c->s.s[i]);
    }
    inter_stat_detruit(&c->statistiques);
    c->is_a = 0;
    ads_dispose(reinterpret_cast<char*>(c), sizeof(t_contexte_isu));
    *self = nullptr;
}

// Stores one row of radii per side, r1 to r2 for side 1 and r3 to r4 for side 2, each from start
// to end. Setting r_conge here is what makes loi_du_run choose a radius law other than rayon_nul.
void sui_set_rayon(t_contexte_isu* self, double r1, double r2, double r3, double r4,
                   double longu_connue, char evolutif, char elliptique)
{
    requis_contexte(self);
    self->r_conge = 1;
    self->r_evolutif = evolutif ? 1 : 0;
    self->r_ellipt = elliptique ? 1 : 0;
    self->long_branche_connue = longu_connue;
    self->rayon[0][0] = r1;
    self->rayon[0][1] = r2;
    self->rayon[1][0] = r3;
    self->rayon[1][1] = r4;
}

// Attaches a table owned by the caller. It must be empty and must already be in the mode matching
// avec_transpo, because the marching code picks the kind of point it adds from avec_transpo alone.
void sui_set_branche(t_contexte_isu* self, t_liss_table* les_points)
{
    MTL_REQUIS(liss_is_a(les_points), "liss_is_a( les_points )", MODULE);
    MTL_REQUIS(liss_table_nb_pts(les_points) == 0, "liss_table_nb_pts( les_points ) == 0", MODULE);
    requis_contexte(self);
    MTL_REQUIS((self->avec_transpo && liss_giv_mod_tps(les_points)) ||
                   (!self->avec_transpo && !liss_giv_mod_tps(les_points)),
               "self->avec_transpo && liss_giv_mod_tps( les_points) || ( ! self->avec_transpo && ! "
               "liss_giv_mod_tps( les_points))",
               MODULE);
    self->branche = les_points;
    liss_set_degre(les_points, 2, self->deg_max);
    liss_set_err(les_points, self->err_out, self->err_out);
    liss_set_mod_liss(les_points, lis_g);
    liss_set_mod_param(les_points, lis_pa_calc);
    liss_set_mod_tps(les_points, (char)self->avec_transpo);
    // The table receives the caller's surfaces and not the working copies, whose offsets change at
    // each step. pt_su is filled by sui_charge_surfaces, so in this mode the patches are loaded
    // before the table is attached.
    if (self->avec_transpo) {
        liss_set_surf(les_points, 1, self->pt_su[0]);
        liss_set_surf(les_points, 2, self->pt_su[1]);
    }
}

// Prepares the context for one branch in a chain of blends: the branch starts at the share
// pour_deb of the chain and covers the share pour_tot. Known ends and singular points of the
// preceding branch are forgotten.
int sui_set_branche_evo(t_contexte_isu* self, type_branche* bran)
{
    self->pourlgtotale = bran->pour_tot;
    self->pouroriginal = bran->pour_deb;
    self->long_branche_connue = bran->long_unit;
    self->courant->pas = 0;
    self->courant->abscisse = 0;
    self->niv_singulier = 0;
    self->n_extremite = 0;
    self->bord = 0;
    self->fin_branche = 0;
    self->mes_singularite = 0;
    self->courbure = 0;
    // Zero holds the radius at its value for the branch's start during the first pass;
    // suit_une_branche sets 1.0 before the pass that lets the radius vary.
    self->abscisse_debut = 0;
    return 0;
}

// ---- Points of the current branch -----------------------------------------------------------

void sui_amorce(t_contexte_isu* self, long i, long j, long k, long l, t_v p, t_q ulocal)
{
    // Both facets must already have been through face_evl_pl, since the plane data in p.l is read
    // below. suit_trouve_branche prepares the second facet and its callers the first.
    requis_contexte(self);
    MTL_REQUIS(self != nullptr, "!((self)==0)", MODULE);
    MTL_REQUIS(self->faces[0] && self->faces[1], "!((self->faces[ 0])==0) && !((self->faces[ 1])==0)", MODULE);
    t_point_isu* c = self->courant;
    // With a zero step the first call of su_inter_step predicts no displacement: it only corrects
    // this approximate facet point onto the two patches.
    c->pas = 0;
    c->pos = p;
    const t_faces* f1 = self->faces[0];
    const t_faces* f2 = self->faces[1];
    const t_su_face& a = f1->t[i][j];
    const t_su_face& b = f2->t[k][l];
    t_v q = p;
    // The starting direction is that of the line common to the two facet planes. The point siplpl
    // works on is the local copy q, so pos keeps the point found by the facet test.
    siplpl(a.p.l[3], a.p.l[2], b.p.l[3], b.p.l[2], &q, &c->direct);
    // Facet index plus local position, divided by the facet count, gives the patch parameter:
    // facet 3 of 8 at local position 0.5 becomes 3.5 / 8 = 0.4375.
    const real ui[4] = {(i + ulocal.q.q[0]) / f1->nx, (j + ulocal.q.q[1]) / f1->ny, (k + ulocal.q.q[2]) / f2->nx,
                        (l + ulocal.q.q[3]) / f2->ny};
    for (int n = 0; n < 4; n++) {
        real x = ui[n];
        if (!zero_un(x, 0)) borne_zero_un(&x, 0);
        c->ui.q.q[n] = x;
    }
}

// The point goes in unless its parameter is within eps of the last point's, so that no two
// points of a branch share a parameter. A full table refuses it and raises the abort flag.
void sui_ajout_point(t_contexte_isu* self, t_v p, t_q u, t_v v_tgt, double l)
{
    requis_contexte(self);
    t_liss_table* t = self->branche;
    MTL_REQUIS(liss_table_nb_pts(t) <= LISS_CAPACITE, "liss_table_nb_pts( self->branche) <= 5000", MODULE);
    const int n = liss_table_nb_pts(t);
    if (n > 0) {
        t_q dernier;
        liss_table_giv_pt_3d(t, n, &dernier);
        // The point is dropped silently and its tangent with it. Callers that need the real number
        // of points must ask the table rather than count their calls.
        if (petit(l - dernier.pt.a)) return;
    }
    t_q point;
    point.pt.a = l;
    point.pt.v = p;
    // The parameters u are stored only in this mode; otherwise callers may pass anything for them,
    // and reprend_point passes zero.
    if (self->avec_transpo)
        liss_table_add_tps(t, point, u);
    else
        liss_table_add_3d(t, point);
    const int n2 = liss_table_nb_pts(t);
    // The count is read again because the table may have refused the point, and the tangent would
    // then overwrite that of an older one. Positions are counted from 0 here but from 1 in
    // liss_table_giv_pt_3d: a fifth point has its tangent set at 4.
    if (n2 > n) liss_table_set_tgt(t, n2 - 1, v_tgt);
}

void sui_met_abscisse(t_contexte_isu* self, double a)
{
    requis_contexte(self);
    self->courant->abscisse = a;
}

void sui_extremites(t_contexte_isu* self)
{
    requis_contexte(self);
    const int n = liss_table_nb_pts(self->branche);
    MTL_REQUIS(n > 0, "liss_table_nb_pts( self->branche) > 0", MODULE);
    // Once the lists are full, further ends are not recorded, so later marches cannot recognise
    // them. No error is raised.
    if (self->n_extremite >= SUI_MAX_EXTREMITES) return;
    const int m = self->n_extremite;
    t_q premier, dernier, u;
    // The parameters of an end are filled in only in this mode, which is why extremites_connues
    // calls finit_au_joint only when avec_transpo is set.
    if (self->avec_transpo) {
        liss_table_giv_pt_tps(self->branche, 1, &premier, &u);
        self->departs[m].u = u;
        liss_table_giv_pt_tps(self->branche, n, &dernier, &u);
        self->arrivees[m].u = u;
    } else {
        liss_table_giv_pt_3d(self->branche, 1, &premier);
        liss_table_giv_pt_3d(self->branche, n, &dernier);
    }
    self->departs[m].pt = premier.pt.v;
    self->arrivees[m].pt = dernier.pt.v;
    self->n_extremite++;
}

void sui_reset_branche(t_contexte_isu* self)
{
    requis_contexte(self);
    // The second argument is the number of points to keep, as in retour, which cuts a branch back
    // to a recorded count; zero empties the table.
    liss_annule_pts(self->branche, 0);
}

int sui_annule_point_isu(t_contexte_isu** self)
{
    t_contexte_isu* c = *self;
    t_point_isu* courant = sui_point_cree();
    t_point_isu* amorce = sui_point_cree();
    // Both new points are obtained before either old one is released, so a failed allocation
    // returns -1 with the context unchanged.
    if (!courant || !amorce) {
        libere_point(&courant);
        libere_point(&amorce);
        return -1;
    }
    libere_point(&c->courant);
    libere_point(&c->amorce);
    c->courant = courant;
    c->amorce = amorce;
    return 0;
}

// ---- Accessors ------------------------------------------------------------------------------

t_surface* sui_giv_cycle(t_contexte_isu* self, short n_su)
{
    requis_contexte(self);
    requis_cote(n_su);
    return self->cyc_cur[n_su - 1];
}

t_faces* sui_giv_faces(t_contexte_isu* self, short n_su)
{
    requis_contexte(self);
    requis_cote(n_su);
    return self->faces[n_su - 1];
}

t_surface* sui_giv_surface(t_contexte_isu* self, short n_su)
{
    requis_contexte(self);
    requis_cote(n_su);
    return self->s.s[n_su - 1];
}

t_cube sui_giv_face_cube(t_contexte_isu* self, int side)
{
    requis_contexte(self);
    requis_cote(side);
    MTL_REQUIS(self->faces[side - 1] != nullptr, "!((self->faces[ side - 1])==0)", MODULE);
    return self->faces[side - 1]->grand_cube;
}

void* sui_giv_stat(t_contexte_isu* self)
{
    requis_contexte(self);
    void* result = self->statistiques;
    MTL_REQUIS(inter_stat_is_a(result), "inter_stat_is_a( result)", MODULE);
    return result;
}

double sui_giv_fleche_max(t_contexte_isu* self)
{
    requis_contexte(self);
    return self->inter_fleche_max;
}

double sui_giv_longueur_branche(t_contexte_isu* self)
{
    requis_contexte(self);
    return self->long_branche_connue;
}

boolean_mtl sui_cubes(t_contexte_isu* self)
{
    requis_contexte(self);
    // Without both grids there are no boxes to compare, so the patches are assumed to meet and
    // nothing is rejected.
    if (!self->faces[0] || !self->faces[1]) return 1;
    return i_cubes(self->faces[0]->grand_cube, self->faces[1]->grand_cube);
}

// ---- Radius laws ----------------------------------------------------------------------------

namespace {

// The position along the chain of blend branches: the branch's start on the first pass of an
// evolving blend, then its share of the chain at x.
real position_chaine(t_contexte_isu* c, double x)
{
    // The ratio can exceed 1 when the branch turns out longer than long_branche_connue; it is then
    // held at the end of the law.
    borne_zero_un(&x, 0);
    // abscisse_debut acts as a switch, being either 0 or 1.0. Once it is on, a branch starting at
    // 0.25 and covering 0.5 of the chain gives 0.25 + 0.5 * 0.5 = 0.5 at its middle.
    if (c->abscisse_debut < 0.5) return c->pouroriginal;
    return c->pouroriginal + c->pourlgtotale * x;
}

}  // namespace

// The laws share one signature: the context, the side as 0 or 1, and the fraction of the branch
// length covered. pose_offsets adds the result to the patch's base offset.
double rayon_nul(t_contexte_isu*, long, double) { return 0; }
double rayon_constant(t_contexte_isu* c, long i, double) { return c->rayon[i][0]; }
// Used for blends that do not evolve: with equal radii at both ends it returns that radius,
// otherwise their mean whatever the position.
double rayon_moyen(t_contexte_isu* c, long i, double) { return (c->rayon[i][0] + c->rayon[i][1]) / r_deux; }

double rayon_lineaire(t_contexte_isu* c, long i, double x)
{
    const real s = position_chaine(c, x);
    return c->rayon[i][0] + (c->rayon[i][1] - c->rayon[i][0]) * s;
}

// One full period: the radius leaves the start value, reaches the end value halfway along the
// chain and comes back. From 2 to 6 it gives 2 at s = 0, 6 at s = 0.5 and 2 again at s = 1.
double rayon_sinus(t_contexte_isu* c, long i, double x)
{
    const real s = position_chaine(c, x);
    return c->rayon[i][0] + (c->rayon[i][1] - c->rayon[i][0]) * (std::sin(2 * piC * s - piC / 2) + 1) / 2;
}

// Half a period: a single passage from start to end radius with zero slope at both ends. From 2 to
// 6 it gives 2, then 4 at the middle, then 6.
double rayon_tangeant(t_contexte_isu* c, long i, double x)
{
    const real s = position_chaine(c, x);
    return c->rayon[i][0] + (c->rayon[i][1] - c->rayon[i][0]) * (std::sin(piC * s - piC / 2) + 1) / 2;
}

// A parabola that equals the start radius at both ends of the chain and the end radius at its
// middle. From 2 to 6 it gives 5 at s = 0.25 and 6 at s = 0.5.
double rayon_formule(t_contexte_isu* c, long i, double x)
{
    const real s = position_chaine(c, x);
    const real d = c->rayon[i][1] - c->rayon[i][0];
    return -4 * d * s * s + 4 * d * s + c->rayon[i][0];
}

int defini_fonction_rayon(int typ_ray, t_fonction_rayon* fonc_rayon)
{
    switch (typ_ray) {
    case 2: *fonc_rayon = rayon_sinus; break;
    case 3: *fonc_rayon = rayon_tangeant; break;
    case 4: *fonc_rayon = rayon_formule; break;
    // An unknown code falls back on the linear law and still returns 0, so the caller gets no sign
    // that the code was not recognised.
    default: *fonc_rayon = rayon_lineaire; break;
    }
    return 0;
}

// ---- Checks ---------------------------------------------------------------------------------

boolean_mtl faces_verifie(t_surface* s, t_faces* faces)
{
    // An empty grid has no corner facets to compare, and the indices below would be negative.
    if (faces->nx < 1 || faces->ny < 1) return 0;
    const int nx = faces->nx - 1, ny = faces->ny - 1;
    // Each corner of the patch is paired with the corner facet of the grid and with the number of
    // that corner in the facet: 0 at low u and v, 1 at high u, 2 at high v, 3 at both.
    const struct {
        real u, v;
        const t_su_face& f;
        int coin;
    } coins[4] = {{0, 0, faces->t[0][0], 0}, {1, 0, faces->t[nx][0], 1}, {0, 1, faces->t[0][ny], 2},
                  {1, 1, faces->t[nx][ny], 3}};
    for (const auto& c : coins) {
        t_v patch;
        if (su_evl(s, c.u, c.v, &patch) != 0) return 0;
        t_v grille;
        // A facet has two layouts. Before its plane is known p.l holds the four corners
        // themselves; afterwards p.l[3] is corner 0 and p.l[0] and p.l[1] are the edges leading
        // from it to corners 1 and 2.
        if (!c.f.plan_connu)
            grille = c.f.p.l[c.coin];
        else if (c.coin == 0)
            grille = c.f.p.l[3];
        else if (c.coin < 3)
            vadd(c.f.p.l[3], c.f.p.l[c.coin - 1], &grille);
        else {
            // The fourth corner is no longer stored once the plane is known, so it is rebuilt from
            // corner 0 and the two edges with the coefficients in c4.
            vcomblin(c.f.p.l[0], c.f.p.l[1], c.f.c4.x[0], c.f.c4.x[1], &grille);
            vadd(c.f.p.l[3], grille, &grille);
        }
        if (!vegal(patch, grille)) return 0;
    }
    return 1;
}

boolean_mtl sui_invariant(t_contexte_isu* self)
{
    if (self->branche && liss_giv_mod_tps(self->branche) != self->avec_transpo) return 0;
    for (int i = 0; i < 2; i++) {
        // The current point carries its own pair of cycles, which has to agree with the loaded
        // one. The loading functions therefore copy cyc_cur into courant whenever they change a
        // side.
        if (self->cyc_cur[i] != self->courant->cycle[i]) return 0;
        if (self->faces[i] && !faces_verifie(self->s.s[i], self->faces[i])) return 0;
    }
    // From the second point on, both the running parameter and the running length must have left
    // zero; with fewer points they may legitimately still be zero.
    if (self->branche && liss_table_nb_pts(self->branche) >= 2 &&
        !(self->param_total > eps && self->courant->abscisse > eps))
        return 0;
    return 1;
}

// ---- Index boxes and the branch length estimate ---------------------------------------------

// The box is i32[4][2] but read as eight values: h[0..3] the lows, h[4..7] the highs.
namespace {
i32& bas(i32 (*h)[2], int k) { return (&h[0][0])[k]; }
i32& haut(i32 (*h)[2], int k) { return (&h[0][0])[4 + k]; }
}  // namespace

// The lows start above and the highs below every usable index, so the first quadruple added sets
// all eight bounds. Until then low exceeds high, which is how sui_facetise_optim recognises an
// empty box.
void hycube_ini(t_hycube* hycube)
{
    for (int k = 0; k < 4; k++) {
        bas(*hycube, k) = 2147483646;
        haut(*hycube, k) = -2147483646;
    }
}

void hycube_contient(t_4i x, t_hycube* hycube)
{
    for (int k = 0; k < 4; k++) {
        if (x.t[k] < bas(*hycube, k)) bas(*hycube, k) = x.t[k];
        if (x.t[k] > haut(*hycube, k)) haut(*hycube, k) = x.t[k];
    }
}

boolean_mtl a_p_hycube(t_4i x, t_hycube hycube)
{
    for (int k = 0; k < 4; k++)
        if (x.t[k] < bas(hycube, k) || x.t[k] > haut(hycube, k)) return 0;
    return 1;
}

namespace {

// Chords of facet pairs: ends a[k], b[k], half length h[k]. The table doubles when full.
struct Cordes {
    t_v* a = nullptr;
    t_v* b = nullptr;
    real* h = nullptr;
    int n = 0;
    int cap = 0;

    bool prend(int capacite)
    {
        a = static_cast<t_v*>(mallocC((unsigned)capacite * sizeof(t_v)));
        b = static_cast<t_v*>(mallocC((unsigned)capacite * sizeof(t_v)));
        h = static_cast<real*>(mallocC((unsigned)capacite * sizeof(real)));
        // Stored even if an allocation failed, because the destructor needs it to release
        // whichever arrays were obtained.
        cap = capacite;
        return a && b && h;
    }
    // Each pointer is replaced as soon as its own reallocation succeeds, since the old block must
    // not be used after that. cap changes only when all three arrays have the new size.
    bool grandit()
    {
        const unsigned v = (unsigned)cap, w = 2 * v;
        t_v* na = static_cast<t_v*>(reallocC(a, v * sizeof(t_v), w * sizeof(t_v)));
        if (!na) return false;
        a = na;
        t_v* nb = static_cast<t_v*>(reallocC(b, v * sizeof(t_v), w * sizeof(t_v)));
        if (!nb) return false;
        b = nb;
        real* nh = static_cast<real*>(reallocC(h, v * sizeof(real), w * sizeof(real)));
        if (!nh) return false;
        h = nh;
        cap = (int)w;
        return true;
    }
    ~Cordes()
    {
        if (a) freeC(a, (unsigned)cap * sizeof(t_v));
        if (b) freeC(b, (unsigned)cap * sizeof(t_v));
        if (h) freeC(h, (unsigned)cap * sizeof(real));
    }
    // A chord is a duplicate when both its ends lie near those of a kept chord, in the same or the
    // reverse order. The tolerance is the smaller half length: for half lengths 1.0 and 0.4 the
    // ends must be within 0.4.
    bool nouvelle(t_v p, t_v q, real hp) const
    {
        for (int k = 0; k < n; k++) {
            const real t = minimum(hp, h[k]);
            if ((vdistance(p, a[k]) < t && vdistance(q, b[k]) < t) || (vdistance(p, b[k]) < t && vdistance(q, a[k]) < t))
                return false;
        }
        return true;
    }
};

// Kept segments with their links: la[k], lb[k] the segment at end A, B; -1 free, -2 gone.
struct Chaines {
    std::vector<t_v> a, b;
    std::vector<int> la, lb;
    int n() const { return (int)a.size(); }
    real longueur(int k) const { return vdistance(a[k], b[k]); }
    bool extremite_libre(int k) const { return la[k] == -1 || lb[k] == -1; }
};

void collecte_cordes(t_contexte_isu* self, Cordes& c, real& somme)
{
    t_faces* g1 = self->faces[0];
    t_faces* g2 = self->faces[1];
    for (int i1 = 0; i1 < g1->nx; i1++)
        for (int j1 = 0; j1 < g1->ny; j1++) {
            t_su_face* f1 = &g1->t[i1][j1];
            // Testing the facet against the box of the whole second grid first spares the inner
            // loops for facets that cannot meet anything. Facets already marked by a branch are
            // skipped, so the estimate concerns what is still to be found.
            if (abort_consulte() || f1->vu > 0 || !i_cubes(f1->cube, g2->grand_cube)) continue;
            face_evl_pl(f1);
            for (int i2 = 0; i2 < g2->nx; i2++)
                for (int j2 = 0; j2 < g2->ny; j2++) {
                    t_su_face* f2 = &g2->t[i2][j2];
                    if (abort_consulte() || f2->vu > 0 || !i_cubes(f1->cube, f2->cube)) continue;
                    face_evl_pl(f2);
                    t_v p, q;
                    t_q uv;
                    // Only a result of 1 yields a usable chord. Other positive results are merely
                    // drawn as a point and add nothing to the estimate.
                    const int r = i_faces_donne_2_pts(*f1, *f2, self->marge, &p, &q, &uv);
                    if (r == 1) {
                        const real h = vdistance(p, q) / 2;
                        // Chords no longer than 0.02 are ignored. The test on h comes first, so
                        // the search through all kept chords runs only for those long enough.
                        if (h > 0.01 && c.nouvelle(p, q, h)) {
                            // When the table cannot grow, the abort flag is raised and the
                            // collection stops; the chords gathered so far stay valid, with n and
                            // somme consistent.
                            if (c.n == c.cap && !c.grandit()) {
                                abort_declenche();
                                return;
                            }
                            c.a[c.n] = p, c.b[c.n] = q, c.h[c.n] = h;
                            c.n++;
                            somme += h;
                        }
                    } else if (r > 0) {
                        plot_point(p, 5);
                        if (mtl_traces) gfx_buffer_flush();
                    }
                }
        }
}

// The flags choose the end used on each segment, true for A and false for B. The link is written
// on both sides and replaces any link already there.
void relie(int k, bool ka, int j, bool ja, Chaines& s)
{
    (ka ? s.la : s.lb)[k] = j;
    (ja ? s.la : s.lb)[j] = k;
}

// For each end the first segment with an end within tol wins, in index order and with A tried
// before B, not the nearest one. As later links may overwrite earlier ones, a neighbour does not
// necessarily point back; verifie_bouts runs afterwards for that reason.
void joint_extremites(Chaines& s, real tol)
{
    for (int k = 0; k < s.n(); k++) {
        for (int j = 0; j < s.n(); j++) {
            if (j == k) continue;
            if (vdistance(s.a[k], s.a[j]) < tol) { relie(k, true, j, true, s); break; }
            if (vdistance(s.a[k], s.b[j]) < tol) { relie(k, true, j, false, s); break; }
        }
        for (int j = 0; j < s.n(); j++) {
            if (j == k) continue;
            if (vdistance(s.b[k], s.a[j]) < tol) { relie(k, false, j, true, s); break; }
            if (vdistance(s.b[k], s.b[j]) < tol) { relie(k, false, j, false, s); break; }
        }
    }
}

// A free end of k met by a free end of another segment within gap: both move to their middle.
void comble_une(Chaines& s, int k, bool ka, real gap)
{
    t_v& p = ka ? s.a[k] : s.b[k];
    for (int j = 0; j < s.n(); j++) {
        if (j == k) continue;
        for (bool ja : {true, false}) {
            if ((ja ? s.la : s.lb)[j] != -1) continue;
            t_v& q = ja ? s.a[j] : s.b[j];
            if (vdistance(p, q) < gap) {
                // p and q refer to the stored ends, so p has to be moved before q copies it.
                // Moving both ends to the middle also puts the width of the gap into the segment
                // lengths that mesure_chaines adds up.
                vmilieu(p, q, &p);
                q = p;
                relie(k, ka, j, ja, s);
                return;
            }
        }
    }
}

// Runs after joint_extremites and only on ends still free, with a larger distance than the first
// joining, to bridge places where a short chord was dropped or no facet pair gave one.
void comble_trous(Chaines& s, real gap)
{
    for (int k = 0; k < s.n(); k++) {
        if (!s.extremite_libre(k)) continue;
        if (s.la[k] == -1) comble_une(s, k, true, gap);
        if (s.lb[k] == -1) comble_une(s, k, false, gap);
    }
}

void verifie_bouts(Chaines& s)
{
    for (int k = 0; k < s.n(); k++) {
        const bool a_libre = s.la[k] == -1, b_libre = s.lb[k] == -1;
        // Only segments with exactly one free end are examined, since these are the ones from
        // which a chain is measured. Setting both links to -2 withdraws a segment from the starts
        // and from the walks.
        if (a_libre == b_libre) continue;
        if (a_libre && s.lb[k] >= 0 && s.la[s.lb[k]] != k) s.la[k] = s.lb[k] = -2;
        else if (b_libre && s.la[k] >= 0 && s.lb[s.la[k]] != k) s.la[k] = s.lb[k] = -2;
    }
}

// mesure_chaines starts from free ends and would find none in a closed loop. If no segment at all
// has one, the link between segment 0 and its neighbour at end A is cut on both sides, which opens
// the loop there.
void ouvre_boucle(Chaines& s)
{
    for (int k = 0; k < s.n(); k++)
        if (s.extremite_libre(k)) return;
    // Index 0 exists: the longest chord is at least twice the mean half length and therefore
    // passes the filter in evalue_longueur_branche_possible.
    const int j = s.la[0];
    if (j < 0) return;
    if (s.la[j] == 0)
        s.la[j] = -1;
    else
        s.lb[j] = -1;
    s.la[0] = -1;
}

// Walks each chain from a free end, adds its segment lengths and returns the shortest total:
// chains of 12 and 5 give 5. With no free end anywhere the result stays infiniC.
real mesure_chaines(Chaines& s)
{
    real r = infiniC;
    // Leaves a segment by the link that does not lead back to where the walk came from, whichever
    // end that is, because neighbouring segments need not run the same way.
    auto suivant = [&](int k, int prev) {
        if (s.la[k] >= 0 && s.la[k] != prev) return s.la[k];
        if (s.lb[k] >= 0 && s.lb[k] != prev) return s.lb[k];
        return -1;
    };
    for (int k = 0; k < s.n(); k++) {
        if (!s.extremite_libre(k)) continue;
        real len = s.longueur(k);
        // The first neighbour is read before the links are overwritten just below; a segment with
        // both ends free has none and counts for its own length.
        int next = s.la[k] >= 0 ? s.la[k] : (s.lb[k] >= 0 ? s.lb[k] : -1);
        // Marking the start matters as well: a chain reached later from its other end would
        // otherwise be measured a second time.
        s.la[k] = s.lb[k] = -2;
        int prev = k;
        // Each walked segment is marked at once, so a walk ends within the segment count.
        while (next >= 0 && s.la[next] != -2) {
            len += s.longueur(next);
            const int onward = suivant(next, prev);
            s.la[next] = s.lb[next] = -2;
            prev = next;
            next = onward;
        }
        r = minimum(len, r);
    }
    return r;
}

}  // namespace

int evalue_longueur_branche_possible(t_contexte_isu* self, double* longueur_evaluee)
{
    requis_contexte(self);
    MTL_REQUIS(self->faces[0] && self->faces[1], "!((self->faces[ 0])==0) && !((self->faces[ 1])==0)", MODULE);
    Cordes c;
    // Only a first guess at the number of chords, the sum of both facet counts; collecte_cordes
    // doubles the table when more are found.
    const int cap = self->faces[0]->nx * self->faces[0]->ny + self->faces[1]->nx * self->faces[1]->ny;
    // On this exit, and when no chord is found, 0 is returned and the output is left unwritten, so
    // the caller may use it only after a return of 1.
    if (!c.prend(cap < 1 ? 1 : cap)) return 0;
    real somme = 0;
    collecte_cordes(self, c, somme);
    if (c.n == 0) return 0;
    const real m = somme / c.n;
    real var = 0;
    for (int k = 0; k < c.n; k++) var += (c.h[k] - m) * (c.h[k] - m);
    const real sigma = std::sqrt(var / c.n);
    Chaines s;
    real plus_court = infiniC;
    for (int k = 0; k < c.n; k++) {
        const real l = vdistance(c.a[k], c.b[k]);
        // Full lengths are compared with statistics taken on half lengths, so only chords much
        // shorter than the rest fail. Ten chords of half length 1 and one of 0.1 give a mean of
        // 0.918, a deviation of 0.259 and a threshold near 0.53: the last, of length 0.2, is
        // dropped.
        if (l > m - 1.5 * sigma) {
            s.a.push_back(c.a[k]), s.b.push_back(c.b[k]);
            s.la.push_back(-1), s.lb.push_back(-1);
            plus_court = minimum(plus_court, l);
        }
    }
    // The order of these four calls matters: close joints first, then wider gaps between ends left
    // free, then removal of inconsistent ends, and only then the opening of a loop, which relies
    // on the final links.
    joint_extremites(s, 0.9 * plus_court);
    comble_trous(s, m + 1.5 * sigma);
    verifie_bouts(s);
    ouvre_boucle(s);
    *longueur_evaluee = mesure_chaines(s);
    if (self->amorce) sui_point_detruit(&self->amorce);
    return 1;
}

void sui_facetise_optim(t_contexte_isu* self)
{
    requis_contexte(self);
    MTL_REQUIS(self->faces[0] != nullptr, "!((self->faces[ 0])==0)", MODULE);
    MTL_REQUIS(self->faces[1] != nullptr, "!((self->faces[ 1])==0)", MODULE);
    // Disjoint boxes mean there is nothing to intersect. The abort flag stops the loops that
    // consult it, and neither the patches nor the grids are changed.
    if (!sui_cubes(self)) {
        abort_declenche();
        return;
    }
    t_faces* g1 = self->faces[0];
    t_faces* g2 = self->faces[1];
    t_hycube domaine;
    hycube_ini(&domaine);
    for (i32 j2 = 0; j2 < g2->ny; j2++)
        for (i32 i2 = 0; i2 < g2->nx; i2++)
            for (i32 j1 = 0; j1 < g1->ny; j1++)
                for (i32 i1 = 0; i1 < g1->nx; i1++) {
                    const t_4i x{{i1, j1, i2, j2}};
                    // The index test comes first because it is cheap: a quadruple already inside
                    // the box cannot enlarge it, so its facet boxes need no comparison.
                    if (!a_p_hycube(x, domaine) && i_cubes(g1->t[i1][j1].cube, g2->t[i2][j2].cube))
                        hycube_contient(x, &domaine);
                }
    // No facet pair meets: the window is the whole patch.
    if (bas(domaine, 0) > haut(domaine, 0)) {
        const t_4i tout_bas{{0, 0, 0, 0}}, tout_haut{{g1->nx - 1, g1->ny - 1, g2->nx - 1, g2->ny - 1}};
        hycube_contient(tout_bas, &domaine);
        hycube_contient(tout_haut, &domaine);
    }
    for (int k = 0; k < 2; k++) {
        t_faces* g = self->faces[k];
        i32 lo_i = bas(domaine, 2 * k), hi_i = haut(domaine, 2 * k);
        i32 lo_j = bas(domaine, 2 * k + 1), hi_j = haut(domaine, 2 * k + 1);
        // One facet is added on each side where the patch allows it, so a curve running close to
        // the edge of the last meeting facet is not cut off.
        if (lo_i > 0) lo_i--;
        if (hi_i < g->nx - 1) hi_i++;
        if (lo_j > 0) lo_j--;
        if (hi_j < g->ny - 1) hi_j++;
        t_surface* sous = nullptr;
        // Facet indices become parameters, with hi + 1 since the last facet is included whole. On
        // 8 facets, meeting facets 3 to 4 widen to 2 to 5 and give the window 0.25 to 0.75.
        su_sous(self->s.s[k], (real)lo_i / g->nx, (real)(hi_i + 1) / g->nx, (real)lo_j / g->ny,
                (real)(hi_j + 1) / g->ny, &sous);
        // su_sous may hand back the surface it was given; disposing of it then would leave the
        // context with a released patch.
        if (sous != self->s.s[k]) {
            su_dispose(&self->s.s[k]);
            self->s.s[k] = sous;
        }
        // The grid must be rebuilt on the reduced patch, because sui_amorce turns facet indices
        // into parameters of the surface held in s.
        su_facet(self->s.s[k], 24, 24, g);
    }
}

// ---- Loading the patches --------------------------------------------------------------------

double cube_taille(t_cube cube) { return vdistance(cube.v[0], cube.v[1]); }

// The facet count derived from the degree, raised to min_seg when smaller, so a flat or low-degree
// patch still gets a minimum subdivision.
long bz_nfacet1(long deg, long min_seg)
{
    const long n = bz_rapport(deg, 2);
    return n < min_seg ? min_seg : n;
}

namespace {

// Largest step for one side: the diagonal of the surface's box divided by the larger facet count,
// and never more than pas_max_gen. A diagonal of 20 with counts 4 and 5 gives 4. The pole counts
// come from the working copy, which must exist by now.
real pas_de_cote(t_contexte_isu* self, int i)
{
    t_cube cube;
    cube_surface(self->pt_su[i], &cube);
    const long nu = bz_nfacet1(su_nb_poles(self->s.s[i], 1), 4);
    const long nv = bz_nfacet1(su_nb_poles(self->s.s[i], 2), 4);
    return rmin(self->pas_max_gen, cube_taille(cube) / rmax((real)nu, (real)nv));
}

// The grid of side i built on the patch offset by its start radius; the view keeps its offset.
void facette_cote(t_contexte_isu* self, int i, short min_seg, short max_seg)
{
    self->offset[i] += self->rayon[i][0];
    su_set_offset(self->s.s[i], self->offset[i]);
    su_facet(self->s.s[i], min_seg, max_seg, self->faces[i]);
    // The base offset is taken from old_rp, so callers must save offset into old_rp before they
    // call this function.
    self->offset[i] = self->old_rp[i];
    su_set_offset(self->s.s[i], self->offset[i]);
}

}  // namespace

void sui_charge_surfaces(t_contexte_isu* self, t_surface* cy1, t_surface* cy2, t_surface* pt_su1,
                         t_surface* pt_su2, char calc_faces, t_faces* f1, t_faces* f2)
{
    requis_contexte(self);
    // Loading is for a context without patches; replacing a patch afterwards is the work of
    // sui_recharge, which releases the old copy first.
    MTL_REQUIS(self->s.s[0] == nullptr, "((self->s.s[0])==0)", MODULE);
    MTL_REQUIS(self->s.s[1] == nullptr, "((self->s.s[1])==0)", MODULE);
    t_surface* cyc[2] = {cy1, cy2};
    self->pt_su[0] = pt_su1, self->pt_su[1] = pt_su2;
    self->faces[0] = f1, self->faces[1] = f2;
    for (int i = 0; i < 2; i++) {
        self->cyc_cur[i] = cyc[i];
        // The context marches on its own copy because pose_offsets changes the offset of the
        // surface at each step; the caller's surface stays as it was.
        self->s.s[i] = su_copie(self->pt_su[i]);
        MTL_REQUIS(self->s.s[i] != nullptr, "!((self->s.s[i])==0)", MODULE);
        // Becomes the base to which the radius laws are added and to which su_inter_step returns
        // the copy after each step.
        self->old_rp[i] = self->offset[i];
        self->pas_max[i] = pas_de_cote(self, i);
        // A grid passed in by the caller is used as it is. One is built only if requested and
        // absent, and the checks after the loop then require both sides to have one.
        if (calc_faces && !self->faces[i]) {
            self->faces[i] = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
            if (self->faces[i]) facette_cote(self, i, 6, 48);
        }
        self->courant->cycle[i] = self->cyc_cur[i];
    }
    MTL_REQUIS(self->faces[0] != nullptr, "!((self->faces[ 0])==0)", MODULE);
    MTL_REQUIS(self->faces[1] != nullptr, "!((self->faces[ 1])==0)", MODULE);
    const real l1 = faces_l_min(self->faces[0]), l2 = faces_l_min(self->faces[1]);
    real h = rmin(l1, l2);
    // A general step is derived from the smaller facet measure. A measure of 4 becomes 2 by the
    // square root; one of 0.5 on a grid of 6 by 8 facets becomes 0.5 / 10 * 6 = 0.3.
    if (h > 1.0) {
        h = std::sqrt(h);
    } else {
        const t_faces* g = l1 < l2 ? self->faces[0] : self->faces[1];
        h = h / 10 * (g->nx < g->ny ? g->nx : g->ny);
    }
    double longueur = 0;
    // When a length could be estimated, the step is limited to a fifteenth of it: an estimate of
    // 30 allows at most 2. The estimate needs both grids, so it comes after the loop that builds
    // them.
    if (evalue_longueur_branche_possible(self, &longueur)) h = rmin(h, longueur / 15);
    self->pas_max_gen = rmin(self->pas_max_gen_ref, h);
    self->pas_max[0] = self->pas_max[1] = self->pas_max_gen;
}

// Replaces the patch of one side and keeps the other. Everything tied to the old curve is reset
// with it: current and start points, known ends, singular points, branch number, length and
// statistics.
void sui_recharge(t_contexte_isu* self, short n_su, t_surface* cy, t_surface* pc_su, char faces_detruit,
                  char calc_faces, t_faces* f)
{
    requis_contexte(self);
    requis_cote(n_su);
    MTL_REQUIS(pc_su != nullptr, "! ((pc_su)==0)", MODULE);
    const int k = n_su - 1;
    libere_point(&self->courant);
    libere_point(&self->amorce);
    if (faces_detruit && self->faces[k]) {
        ads_dispose(reinterpret_cast<char*>(self->faces[k]), sizeof(t_faces));
        self->faces[k] = nullptr;
    }
    if (self->s.s[k]) su_dispose(&self->s.s[k]);
    self->n_extremite = self->niv_singulier = self->sui_num_branche = 0;
    self->param_total = 0;
    self->long_branche_connue = 1.0;
    self->bord = self->fin_branche = 0;
    // A fresh point, not the old one cleared by hand, guarantees that no step, direction or
    // parameter of the previous patch survives.
    self->courant = sui_point_cree();
    MTL_REQUIS(self->courant != nullptr, "!((self->courant)==0)", MODULE);
    self->mes_singularite = self->courbure = 0;
    inter_stat_re_init(self->statistiques);
    self->cyc_cur[k] = cy;
    self->pt_su[k] = pc_su;
    self->faces[k] = f;
    self->s.s[k] = su_copie(pc_su);
    MTL_REQUIS(self->s.s[k] != nullptr, "!((self->s.s[k])==0)", MODULE);
    self->old_rp[k] = self->offset[k];
    self->pas_max[k] = pas_de_cote(self, k);
    // When a grid is requested, the newly built one takes the place of the pointer f stored above.
    if (calc_faces) {
        self->faces[k] = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
        MTL_REQUIS(self->faces[k] != nullptr, "!((self->faces[ nn_su])==0)", MODULE);
        facette_cote(self, k, 24, 24);
        if (self->faces[0] && self->faces[1]) {
            // The step is halved here instead of using the branch length estimate made by
            // sui_charge_surfaces, and it is updated only once both grids exist.
            const real h = rmin(faces_l_min(self->faces[0]), faces_l_min(self->faces[1])) / r_deux;
            self->pas_max_gen = rmin(self->pas_max_gen_ref, h);
            self->pas_max[0] = self->pas_max[1] = self->pas_max_gen;
        }
    }
    self->courant->cycle[k] = self->cyc_cur[k];
}

// ---- Marching step --------------------------------------------------------------------------

namespace {

// Number of corrections tried for one step. The counter in su_inter_step starts at 1 and is
// increased before it is compared, so the loop stops after the third failure.
const int MAX_ESSAI = 3;
// The next step is the chord allowed by the sag divided by this factor, which leaves room for a
// curvature that rises along the way.
const real COEF_SECU = 1.2;

// A parameter outside by no more than marge is left alone, one further out is brought back to the
// border; with a margin of zero all four end up between 0 and 1.
void borne_si_dehors(t_q* ui, real marge)
{
    for (real& x : ui->q.q)
        if (!zero_un(x, marge)) borne_zero_un(&x, 0);
}

// Sets both patches to the radius that applies at this length along the branch: at 5 on a known
// length of 20 the law is evaluated at 0.25. The result is added to the base offset, so repeated
// calls do not accumulate.
void pose_offsets(t_contexte_isu* self, t_fonction_rayon rayon_longu, real abscisse)
{
    for (int i = 0; i < 2; i++) {
        self->offset[i] = rayon_longu(self, i, abscisse / self->long_branche_connue) + self->old_rp[i];
        su_set_offset(self->s.s[i], self->offset[i]);
    }
}

// Normal curvature of a patch along the rates (du, dv), against its fundamental form.
real courbure_normale(t_carre d, real du, real dv)
{
    return d.v[0].x[0] * du * du + 2 * d.v[0].x[1] * du * dv + d.v[1].x[1] * dv * dv;
}

// Moving a surface along its normal changes its radius of curvature by the offset: k = 0.1 with an
// offset of 2 gives 0.1 / 0.8 = 0.125. At offset * k = 1 or beyond the formula has no meaning, so
// a message is issued and k is kept.
real courbure_offset(real k, real offset, long cote)
{
    if (offset * k < 1) return k / (1 - offset * k);
    gen_message(1256, cote, 1235);
    return k;
}

// The chord of one step for the curvature: aleph for a straight curve.
real longueur_fleche(real courbure, real f)
{
    if (petit(courbure)) return aleph;
    const real R = 1 / courbure;
    // The chord whose sag on a circle of radius R is f: R = 10 and f = 0.1 give 2 * sqrt(0.1 *
    // 19.9), about 2.82. When the permitted sag exceeds the radius, 2 * f is used, since the
    // square root would shrink again and then fail.
    return R < f ? 2 * f : 2 * std::sqrt(f * (2 * R - f));
}

// Outcome of one attempt. An attempt may measure a curvature without converging; mesure tells the
// caller whether l comes from this attempt or is still the default.
struct Essai {
    boolean_mtl converge = 0;
    real l = aleph;
    boolean_mtl mesure = 0;  // l measured on this attempt's curvature
    long cpt = 0;
};

// One correction from the predicted parameters, then the tangent, rates and curvature there.
Essai essaie(t_contexte_isu* self, const t_point_isu& ancien, real h, int* choix_point, t_q* maxui, t_q* minui)
{
    Essai e;
    t_point_isu* c = self->courant;
    t_q fx;
    t_mq jx;
    double erreur = 0;
    char divergence = 0;
    do {
        // The parameters are limited before the patches are evaluated and again afterwards, before
        // newton4 updates them. Its update can leave the square once more, hence the last call
        // after the loop.
        borne_si_dehors(&c->ui, self->marge_itere);
        su_su_jacobien(self->s.s[0], self->s.s[1], *choix_point, ancien.pos, ancien.direct, h, c->ui, &c->pos, &fx,
                       &jx);
        borne_si_dehors(&c->ui, 0);
    } while (!newton4(&c->ui, fx, jx, &e.cpt, &erreur, self->err_newt, &divergence, choix_point, maxui, minui));
    borne_si_dehors(&c->ui, 0);
    t_v n1, n2;
    vectoriel(jx.q[0].pt.v, jx.q[1].pt.v, &n1);
    vectoriel(jx.q[2].pt.v, jx.q[3].pt.v, &n2);
    gere_vect_normal(self->s.s[0], &n1);
    gere_vect_normal(self->s.s[1], &n2);
    const real surf1 = v_norme(n1), surf2 = v_norme(n2);
    // The determinant divided by the lengths of the two normals no longer depends on how fast the
    // patches are parametrised. It falls towards zero as the patches become tangent, and is set to
    // zero when a normal itself vanishes.
    self->mes_singularite = petit(surf1 * surf2) ? 0 : std::fabs(det4(&jx)) / (surf1 * surf2);
    if (!petit(surf1)) vscalaire(1 / surf1, n1, &n1);
    if (!petit(surf2)) vscalaire(1 / surf2, n2, &n2);
    t_v vd;
    vectoriel(n1, n2, &vd);
    const real nvd = v_norme(vd);
    if (petit(nvd)) return e;  // tangent patches: not converged
    vscalaire(1 / nvd, vd, &c->direct);
    t_v du1, dv1, du2, dv2;
    t_carre d1, d2;
    su_local_precis(self->s.s[0], c->ui.q.q[0], c->ui.q.q[1], n1, &du1, &dv1, &d1);
    su_local_precis(self->s.s[1], c->ui.q.q[2], c->ui.q.q[3], n2, &du2, &dv2, &d2);
    t_v progres;
    vsub(c->pos, ancien.pos, &progres);
    // The cross product gives the tangent only up to sign. It is made to follow the movement just
    // made, or the previous direction when the step was zero. After a negative first step the
    // tangent therefore points the new way, and later steps can be positive.
    const real sens = petit(h) ? vps(ancien.direct, c->direct) : vps(progres, c->direct);
    if (sens < 0) vopp(&c->direct);
    // The tangent is expressed in the derivatives of each patch, which gives the rate of the four
    // parameters per unit of length; su_inter_step multiplies these by the step to predict the
    // next point.
    bv_decompose(c->direct, du1, dv1, &c->dlie.q.q[0], &c->dlie.q.q[1]);
    bv_decompose(c->direct, du2, dv2, &c->dlie.q.q[2], &c->dlie.q.q[3]);
    real k1 = courbure_normale(d1, c->dlie.q.q[0], c->dlie.q.q[1]);
    real k2 = courbure_normale(d2, c->dlie.q.q[2], c->dlie.q.q[3]);
    k1 = courbure_offset(k1, self->offset[0], 1);
    k2 = courbure_offset(k2, self->offset[1], 2);
    t_v kv;
    // The curvature of the intersection curve follows from the normal curvatures on both patches
    // and the angle between the normals. With perpendicular normals and curvatures 0.3 and 0.4 the
    // result is 0.5; the division by nvd makes it grow as the patches near tangency.
    vcomblin(n1, n2, k1, -k2, &kv);
    self->courbure = v_norme(kv) / nvd;
    e.l = longueur_fleche(self->courbure, self->inter_fleche_max);
    e.mesure = 1;
    e.converge = erreur < self->err_newt;
    return e;
}

// The retreat after a failed correction; returns the new signed step.
real recule(t_contexte_isu* self, const t_point_isu& ancien, real h, int choix_point, t_q* maxui, t_q* minui)
{
    t_point_isu* c = self->courant;
    // In these two cases only one patch is predicted again, with half the step: patch 2 for a
    // choice of 1 and patch 1 for a choice of 2. The parameters of the other patch stay where the
    // correction left them.
    if (choix_point == 1 || choix_point == 2) {
        h /= 2;
        const int premier = choix_point == 1 ? 2 : 0;
        for (int k = premier; k < premier + 2; k++) c->ui.q.q[k] = ancien.ui.q.q[k] + ancien.dlie.q.q[k] * h;
        return h;
    }
    const real rval = h;
    for (int i = 0; i < 2; i++) {
        // For u and then for v, the patch whose parameter moves faster along the curve decides, as
        // its rate is the better divisor when a step is deduced from a parameter.
        const int k = std::fabs(ancien.dlie.q.q[i + 2]) < std::fabs(ancien.dlie.q.q[i]) ? i + 2 : i;
        const real dk = ancien.dlie.q.q[k];
        if (!(std::fabs(dk) > tolmC)) continue;
        h = rval / 1.333;
        const real steptmp = dk * h, a = ancien.ui.q.q[k];
        // If the shortened step still passes the bound, the parameter goes halfway to it and the
        // step is recomputed: from 0.9 with bound 1 and rate 0.5 the parameter becomes 0.95 and
        // the step 0.1. The returned step is that of the last direction treated.
        if (steptmp > 0 && a + steptmp > maxui->q.q[k]) {
            c->ui.q.q[k] = (a + maxui->q.q[k]) / 2;
            h = (c->ui.q.q[k] - a) / dk;
        } else if (steptmp < 0 && a + steptmp < minui->q.q[k]) {
            c->ui.q.q[k] = (a + minui->q.q[k]) / 2;
            h = (c->ui.q.q[k] - a) / dk;
        } else {
            c->ui.q.q[k] = a + steptmp;
        }
    }
    return h;
}

// The step's system solved without holding the parameters in the unit square, to a residual far
// below the correction's tolerance; false when it does not converge.
bool corrige_libre(t_contexte_isu* self, const t_point_isu& ancien, real h, t_q* ui)
{
    const real tolerance = self->err_newt * 1e-4;
    for (int n = 0; n < 20; n++) {
        t_v p;
        t_q fx;
        t_mq jx;
        su_su_jacobien(self->s.s[0], self->s.s[1], 0, ancien.pos, ancien.direct, h, *ui, &p, &fx, &jx);
        real erreur = 0;
        for (real f : fx.q.q) erreur += f * f;
        if (std::sqrt(erreur) < tolerance) return true;
        const real d = det4(&jx);
        if (std::fabs(d) < eps) return false;
        t_q pas;
        // Cramer's rule: each vector of the system is replaced in turn by the residual, the
        // determinant is taken, and the vector is put back before the next one. The caller's guard
        // on d makes the division possible.
        for (int i = 0; i < 4; i++) {
            const t_q colonne = jx.q[i];
            jx.q[i] = fx;
            pas.q.q[i] = det4(&jx) / d;
            jx.q[i] = colonne;
        }
        for (int i = 0; i < 4; i++) {
            ui->q.q[i] -= pas.q.q[i];
            // Leaving the square is allowed here, but a parameter that strays more than 0.5 beyond
            // it is no longer a curve grazing the border, and the attempt is given up.
            if (!zero_un(ui->q.q[i], 0.5)) return false;
        }
    }
    return false;
}

// A point put on a border by the prediction while the curve only grazes that border: within the
// correction's tolerance of the border, the curve turning back inside. Such a point is moved to
// the curve inside the square, at the whole step planned when the curve is inside there (it has
// passed the border it touched), else at the step cut at the border; true when it was.
bool quitte_le_bord_effleure(t_contexte_isu* self, t_fonction_rayon rayon_longu, const t_point_isu& ancien, real* h,
                             int* choix_point, t_q* maxui, t_q* minui, Essai* e)
{
    t_point_isu* c = self->courant;
    // Each trial overwrites the current point and the parameter bounds, so both are saved and
    // restored between trials.
    const t_point_isu garde = *c;
    const t_q garde_max = *maxui, garde_min = *minui;
    for (const real pas : {ancien.pas, *h}) {
        t_q libre = garde.ui;
        // The current parameters were predicted with the cut step; for the full planned step they
        // are predicted again from the previous point.
        if (pas != *h)
            for (int k = 0; k < 4; k++) libre.q.q[k] = ancien.ui.q.q[k] + ancien.dlie.q.q[k] * pas;
        c->abscisse = std::fabs(pas) + ancien.abscisse;
        pose_offsets(self, rayon_longu, c->abscisse);
        bool dedans = corrige_libre(self, ancien, pas, &libre);
        for (real x : libre.q.q) dedans = dedans && zero_un(x, self->marge_confirme);
        if (!dedans) continue;
        c->ui = libre;
        *choix_point = 0;
        // The free solution gives only parameters. Running the normal attempt from them also fills
        // in position, tangent, rates and curvature, and confirms that the point holds with the
        // usual limits in place.
        const Essai f = essaie(self, ancien, pas, choix_point, maxui, minui);
        dedans = f.converge;
        for (real x : c->ui.q.q) dedans = dedans && zero_un(x, self->marge_confirme);
        if (dedans) {
            *h = pas, *e = f;
            return true;
        }
        *c = garde, *maxui = garde_max, *minui = garde_min;
    }
    *c = garde;
    // Neither trial was accepted: the restored length brings back the offsets that belong to the
    // restored point.
    pose_offsets(self, rayon_longu, c->abscisse);
    return false;
}

}  // namespace

boolean_mtl su_inter_step(t_contexte_isu* self, t_fonction_rayon rayon_longu, double* pas_reel, t_q* maxui,
                          t_q* minui)
{
    requis_contexte(self);
    t_point_isu* c = self->courant;
    // Without a tangent there is nothing to follow. The offsets have not been touched yet, so
    // nothing needs restoring on this exit.
    if (vnul(c->direct)) return 0;
    t_point_isu ancien = *c;
    real h = ancien.pas;
    for (int p = 0; p < 2; p++) {
        real* d = &ancien.dlie.q.q[2 * p];
        const real r = std::sqrt(d[0] * d[0] + d[1] * d[1]);
        // Limits how far a prediction can jump on a patch with fast parameters: a pair of rates
        // longer than 0.3 is scaled to length 1/3, so (0.6, 0.8) becomes (0.2, 0.267). Only the
        // saved copy is changed, and the predictions use that copy.
        if (r > 0.3) d[0] /= 3 * r, d[1] /= 3 * r;
    }
    auto predit = [&] {
        for (int k = 0; k < 4; k++) c->ui.q.q[k] = ancien.ui.q.q[k] + ancien.dlie.q.q[k] * h;
    };
    predit();
    boolean_mtl bord_progres = 0;
    real lambda_min = 1;
    for (int k = 0; k < 4; k++) {
        const real inc = ancien.dlie.q.q[k] * h;
        if (zero_un(c->ui.q.q[k], self->marge_progres) || petit(inc)) continue;
        bord_progres = 1;
        const real b = c->ui.q.q[k] > 1 ? 1 : 0;
        // Fraction of the step at which this parameter meets its border: from 0.9 with an
        // increment of 0.4 it is 0.1 / 0.4 = 0.25. The smallest fraction wins, so the shortened
        // step stops at the first border reached.
        lambda_min = rmin(lambda_min, (b - ancien.ui.q.q[k]) / inc);
    }
    if (bord_progres) {
        h *= lambda_min;
        predit();
    }
    int n_essai = 1, choix_point = 0;
    Essai e;
    // The sag length of the last attempt that measured one.
    real l = aleph;
    for (;;) {
        // The radius depends on the length reached, so the offsets are set again for each attempt,
        // before the patches are evaluated. The absolute value keeps the length growing on a pass
        // marched with a negative step.
        c->abscisse = std::fabs(h) + ancien.abscisse;
        pose_offsets(self, rayon_longu, c->abscisse);
        e = essaie(self, ancien, h, &choix_point, maxui, minui);
        if (e.mesure) l = e.l;
        n_essai++;
        if (e.converge) break;
        h = recule(self, ancien, h, choix_point, maxui, minui);
        if (petit(h) || n_essai > MAX_ESSAI) break;
    }
    // Checked while the views still carry the offsets of the step.
    bool sur_bord = false;
    for (real x : c->ui.q.q) sur_bord = sur_bord || !zero_un(x, self->marge_confirme);
    if (bord_progres && sur_bord && e.converge && quitte_le_bord_effleure(self, rayon_longu, ancien, &h, &choix_point, maxui, minui, &e))
        sur_bord = false;
    *pas_reel = h;
    // The patches leave this function with their base offsets, whatever the outcome; code that
    // evaluates them between steps counts on this.
    for (int i = 0; i < 2; i++) {
        self->offset[i] = self->old_rp[i];
        su_set_offset(self->s.s[i], self->offset[i]);
    }
    self->bord = 0;
    if (bord_progres) {
        // A border is reported only if the step was cut there and the corrected point is still on
        // it; the correction may have drawn the point back inside.
        self->bord = sur_bord;
    } else if (e.cpt < 3 && std::fabs(*pas_reel) < eps) {
        // A zero step settled in a few iterations is reported as a border too. That is the normal
        // case for the first step of a pass from a start point, and fin_iteration then clears the
        // flag so that the march goes on.
        self->bord = 1;
    }
    // A failed step suggests the next one from its sag length as a converged one does.
    c->pas = (e.mesure ? e.l : l) / COEF_SECU;
    return e.converge;
}

boolean_mtl su_inter_step_bord(t_contexte_isu* self, t_v direct, double* erreur, t_mq* jx_out)
{
    requis_contexte(self);
    t_point_isu* c = self->courant;
    short codes[4];
    int n = 0;
    // One code for each parameter found at 0 and at 1. As read below, codes under 4 concern the
    // first patch and the others the second; an even code leaves u free on the border and an odd
    // one leaves v free.
    static const short pres0[4] = {1, 0, 5, 4}, pres1[4] = {3, 2, 7, 6};
    for (int k = 0; k < 4; k++) {
        const real x = c->ui.q.q[k];
        if (petit(x))
            codes[n++] = pres0[k];
        else if (petit(1 - x))
            codes[n++] = pres1[k];
    }
    *erreur = aleph;
    char divergence = 1;
    // At a corner several parameters sit on a border. They are tried one after another until the
    // iteration no longer diverges, which is also why divergence starts at 1.
    for (int m = 0; m < n && divergence; m++) {
        const short code = codes[m];
        const bool libre_u = code % 2 == 0;
        t_v ui_loc;
        // The three unknowns are the two parameters of the other patch followed by the one still
        // free on this patch; the parameter lying on the border is held.
        if (code < 4)
            ui_loc = t_v{{c->ui.q.q[2], c->ui.q.q[3], libre_u ? c->ui.q.q[0] : c->ui.q.q[1]}};
        else
            ui_loc = t_v{{c->ui.q.q[0], c->ui.q.q[1], libre_u ? c->ui.q.q[2] : c->ui.q.q[3]}};
        long cpt = 0;
        *erreur = aleph;
        divergence = 0;
        t_l jx;
        do {
            for (real& x : ui_loc.x)
                if (!zero_un(x, self->marge_itere)) borne_zero_un(&x, 0);
            su_su_jacobien_bord(self->s.s[0], self->s.s[1], code, ui_loc, &jx);
        } while (!newton3(&ui_loc, jx, &cpt, erreur, self->err_newt, &divergence));
        // The current point changes only on success, so a failed border leaves it intact for the
        // next try.
        if (!divergence && std::fabs(*erreur) < self->err_newt) {
            const int autre = code < 4 ? 2 : 0, propre = code < 4 ? 0 : 2;
            c->ui.q.q[autre] = ui_loc.x[0];
            c->ui.q.q[autre + 1] = ui_loc.x[1];
            c->ui.q.q[propre + (libre_u ? 0 : 1)] = ui_loc.x[2];
        }
    }
    if (n == 0 || !(*erreur < self->err_newt) || divergence) return 0;
    t_v p1, p2, nn;
    su_derivee(self->s.s[0], c->ui.q.q[0], c->ui.q.q[1], &p1, &jx_out->q[0].pt.v, &jx_out->q[1].pt.v, &nn);
    su_derivee(self->s.s[1], c->ui.q.q[2], c->ui.q.q[3], &p2, &jx_out->q[2].pt.v, &jx_out->q[3].pt.v, &nn);
    vmilieu(p1, p2, &c->pos);
    // The fourth component is the rate of the midpoint of the two patches along direct, hence the
    // division by 2 with equal signs for both. The derivatives of patch 2 are negated only
    // afterwards, because the vector part describes the difference between the patches.
    for (int k = 0; k < 4; k++) jx_out->q[k].pt.a = vps(jx_out->q[k].pt.v, direct) / 2;
    vopp(&jx_out->q[2].pt.v);
    vopp(&jx_out->q[3].pt.v);
    return 1;
}

// ---- Branch following -----------------------------------------------------------------------

namespace {

// A step that fails before the branch has this many points abandons the pass; after that it simply
// ends the branch there.
const int MIN_BOUCLE = 5;
const int MAX_BOUCLE = 5000;
const int MIN_LIBRE = 3;

// Parameter increment for a new point: the square root of the planned step, scaled by the step
// really made against the mean one. A planned step of 4 of which 1 was made, with a mean of 2,
// gives 2 * 0.5 = 1.
double delta_param(double pas_moyen, double pas_reel, double pas)
{
    MTL_REQUIS(pas >= 0, "pas >= 0", MODULE);
    if (petit(pas_moyen)) return std::sqrt(std::fabs(pas));
    return std::sqrt(std::fabs(pas)) * std::fabs(pas_reel / pas_moyen);
}

double vangle_direct(t_v p1, t_v p2)
{
    t_v c;
    vectoriel(p1, p2, &c);
    const real d = vps(p1, p2);
    // For parallel vectors the sine is zero and the sign of the scalar product alone decides
    // between 0 and pi.
    if (vnul(c)) return d >= 0 ? 0 : piC;
    return angle_mtel(d, v_norme(c));
}

void reprend_point(t_contexte_isu* self, t_point_isu* pt, double l)
{
    sui_ajout_point(self, pt->pos, self->avec_transpo ? pt->ui : qzero, pt->direct, l);
}

int nb_points(t_contexte_isu* self) { return liss_table_nb_pts(self->branche); }

void retient_sing(t_contexte_isu* self, long num_sing)
{
    // Besides the point itself, the record keeps the number of points and the length at this
    // moment; retour needs both to bring the branch back here. num_sing counts from 1.
    const t_point_isu* c = self->courant;
    self->singuliers[num_sing - 1] = t_singularite{c->pos, c->ui, self->mes_singularite, c->abscisse,
                                                   (i16)nb_points(self), (i16)self->sui_num_branche};
}

// Cuts the branch back to the recorded singular point and ends the pass there. The running
// parameter is read from the last point kept, so that it agrees with the shortened table.
void retour(t_contexte_isu* self, long num_sing, long* singulier, long* en_approche)
{
    const t_singularite& s = self->singuliers[num_sing - 1];
    liss_annule_pts(self->branche, s.niv);
    t_q dernier;
    if (s.niv > 0) {
        liss_table_giv_pt_3d(self->branche, s.niv, &dernier);
        self->param_total = dernier.pt.a;
    } else {
        self->param_total = 0;
    }
    self->courant->abscisse = s.longu;
    *singulier = 0;
    *en_approche = 0;
    self->bord = 1;
}

// Working values of one pass.
struct Passe {
    t_q maxui, minui;
    // singulier and en_approche are numbers counted from 1 in the list of singular points: the one
    // being crossed and the one being approached. Zero means none.
    long cpt_boucle = 0, singulier = 0, en_approche = 0;
    real longu_limite = 0, pas_estime = 0, pas_precedent = 0, pas_reel = 0, pas_moyen = 0, old_sing = 0;
    boolean_mtl abandon = 0, vrai_bord = 0;
    t_q dernier_marque{};
    boolean_mtl marque_connu = 0;
    boolean_mtl depart_singulier = 0;  // the pass is still leaving a singular start
};

void pas_moyen(t_contexte_isu* self, Passe& p)
{
    // Averages the steps that are known: the next one, the one just planned and the one before. At
    // the start of a pass fewer exist and the mean is taken over those only.
    const real a = std::fabs(self->courant->pas);
    if (petit(self->courant->pas))
        p.pas_moyen = 0;
    else if (!petit(p.pas_precedent))
        p.pas_moyen = (a + p.pas_estime + p.pas_precedent) / 3;
    else if (!petit(p.pas_estime))
        p.pas_moyen = (a + p.pas_estime) / 2;
    else
        p.pas_moyen = a;
}

void borne_pas(t_contexte_isu* self, Passe& p)
{
    // Near a singular point the cap shrinks in proportion to the measure: a cap of 2 with a
    // threshold of 0.1 and a measure of 0.025 leaves 0.5. When a recorded singular point is being
    // approached, the distance to it takes that role.
    real m = rmin(self->pas_max[0], self->pas_max[1]);
    if (self->mes_singularite < self->seuil_ralentit)
        m *= self->mes_singularite / self->seuil_ralentit;
    else if (p.en_approche > 0)
        m = vdistance(self->courant->pos, self->singuliers[p.en_approche - 1].pt) * m / self->eps_singulier;
    if (m < self->courant->pas) self->courant->pas = m;
}

boolean_mtl marque_en(t_contexte_isu* self, t_q u)
{
    // A point on the border is moved just inside, so that it belongs to the outermost facet and
    // not to one beyond the grid.
    for (real& x : u.q.q) x = rmin(rmax(x, 1e-5), 1 - 1e-5);
    const short num = (short)self->sui_num_branche;
    boolean_mtl libre = faces_marque(self->faces[0], num, u.q.q[0], u.q.q[1], self->marge);
    // The second grid is marked only if the first accepted the point.
    if (libre) libre = faces_marque(self->faces[1], num, u.q.q[2], u.q.q[3], self->marge);
    return libre;
}

// False when the point falls on facets of another branch before the branch has MIN_LIBRE points.
// A step may cross several facets: the facets between the last point marked and this one are
// marked too, so that no facet the branch crossed is left as a start of the same curve.
bool marque(t_contexte_isu* self, Passe& p)
{
    if (!self->avec_marquage) return true;
    const t_q u = self->courant->ui;
    int m = 1;
    if (p.marque_connu) {
        const t_faces* g[2] = {self->faces[0], self->faces[1]};
        for (int k = 0; k < 4; k++) {
            const real d = std::fabs(u.q.q[k] - p.dernier_marque.q.q[k]);
            // A jump across the patch (a closing point, a seam) is no step: nothing between.
            if (d > 0.25) {
                m = 1;
                p.marque_connu = 0;
                break;
            }
            const int n = k % 2 ? g[k / 2]->ny : g[k / 2]->nx;
            // Two samples per facet crossed, for the parameter that crosses most of them: a move
            // of 0.1 on 24 facets gives 4.8, so 5 samples.
            m = std::max(m, (int)std::ceil(d * n * 2));
        }
    }
    boolean_mtl libre = 1;
    for (int s = 1; s <= m && libre; s++) {
        t_q v = u;
        if (p.marque_connu)
            for (int k = 0; k < 4; k++) v.q.q[k] = p.dernier_marque.q.q[k] + (u.q.q[k] - p.dernier_marque.q.q[k]) * s / m;
        libre = marque_en(self, v);
    }
    p.dernier_marque = u;
    p.marque_connu = 1;
    // A refusal counts only while the branch is very short. A longer branch may cross facets
    // already marked by another without being stopped.
    return libre || nb_points(self) >= MIN_LIBRE;
}

void ferme_boucle(t_contexte_isu* self, Passe& p)
{
    t_point_isu* c = self->courant;
    // Below 7 points the march is still close to its own start and would be taken for a closed
    // loop.
    if (nb_points(self) < 7 || !self->amorce) return;
    t_v vsaut;
    vsub(self->amorce->pos, c->pos, &vsaut);
    const real d = v_norme(vsaut);
    // The start must lie ahead, within about 45 degrees of the tangent, and within 1.1 planned
    // steps. The direction test keeps the march from closing on a start it has just left behind.
    if (vangle_direct(vsaut, c->direct) < 0.785 && d < c->pas * self->coef_recon) {
        inter_stat_boucle(self->statistiques, 0);
        c->abscisse += d;
        self->param_total += delta_param(p.pas_moyen, p.pas_reel, d);
        // The start is stored again as the last point, so a loop ends exactly where it began.
        // Setting fin_branche and not bord tells suit_une_branche that no return pass is needed.
        reprend_point(self, self->amorce, self->param_total);
        self->fin_branche = 1;
    }
}

void approche(t_contexte_isu* self, Passe& p)
{
    if (self->bord || self->fin_branche || p.singulier > 0 || p.en_approche != 0) return;
    const t_point_isu* c = self->courant;
    for (int n = 1; n <= self->niv_singulier; n++) {
        const t_singularite& s = self->singuliers[n - 1];
        // Only singular points of this branch count, and only those recorded more than 5 points
        // ago; otherwise the march would turn back to the one it is just leaving.
        if (s.bra != self->sui_num_branche || !(s.niv + 5 < nb_points(self))) continue;
        const real d = vdistance(s.pt, c->pos);
        if (d < c->pas * self->coef_recon) {
            p.en_approche = n;
            // Length at which the singular point should be reached in a straight line; once the
            // march exceeds it, singularite puts the end of the branch on that point.
            p.longu_limite = c->abscisse + d;
            return;
        }
    }
}

void singularite(t_contexte_isu* self, Passe& p)
{
    t_point_isu* c = self->courant;
    const real seuil = self->seuil_singularite;
    // The measure is masked on the first step and, while it keeps rising, on the steps that leave
    // a singular start; a pass that enters a singular zone later is not masked, so that it records
    // the singular point and ends there.
    if (self->mes_singularite < seuil) {
        if (p.cpt_boucle == 1) {
            p.old_sing = self->mes_singularite;
            self->mes_singularite = seuil + eps;
            p.depart_singulier = 1;
        } else if (p.depart_singulier && p.old_sing < self->mes_singularite) {
            p.old_sing = self->mes_singularite;
            self->mes_singularite = seuil + eps;
            p.singulier -= 1;
        } else {
            p.depart_singulier = 0;
        }
    } else {
        p.depart_singulier = 0;
    }
    if (self->mes_singularite < seuil && !self->bord && !self->fin_branche) {
        if (p.singulier > 0) {
            const real mes = self->singuliers[p.singulier - 1].mes;
            // Inside a singular zone the record follows the smallest measure. When the measure
            // exceeds twice that minimum the zone is being left and the branch goes back to it:
            // after a minimum of 0.008, a value of 0.017 triggers the return.
            if (self->mes_singularite < mes)
                retient_sing(self, p.singulier);
            else if (2 * mes < self->mes_singularite)
                retour(self, p.singulier, &p.singulier, &p.en_approche);
        } else {
            if (p.singulier == 0) {
                // A singular point already known within eps_singulier is used again, so that a
                // second pass through the same place does not add another entry. If the list is
                // full none is recorded.
                for (int n = 1; n <= self->niv_singulier && p.singulier == 0; n++)
                    if (vdistance(self->singuliers[n - 1].pt, c->pos) < self->eps_singulier) p.singulier = n;
                if (p.singulier == 0 && self->niv_singulier < SUI_MAX_SINGULIERS)
                    p.singulier = ++self->niv_singulier;
            }
            if (p.singulier > 0) retient_sing(self, p.singulier);
        }
        // An exact singular point: back to its record, or a border where none is kept.
        if (self->mes_singularite < eps && !self->bord) {
            if (p.singulier > 0)
                retour(self, p.singulier, &p.singulier, &p.en_approche);
            else
                self->bord = 1;
        }
        return;
    }
    if (p.singulier > 0) {
        // The zone was left, or a border or closed loop was reached in it, while a singular point
        // was on record: the branch ends at the recorded minimum.
        retour(self, p.singulier, &p.singulier, &p.en_approche);
    } else if (!self->bord && !self->fin_branche && p.en_approche > 0 && p.longu_limite < c->abscisse) {
        const t_singularite& s = self->singuliers[p.en_approche - 1];
        c->abscisse = p.longu_limite;
        const int n = nb_points(self);
        // The last point has gone past the singular point, so it is removed and replaced by that
        // point. Its parameter is counted from the point before, and its tangent is zero because
        // none is defined there.
        if (n > 0) liss_annule_pts(self->branche, n - 1);
        real base = 0, d = 0;
        if (n > 1) {
            t_q le_point;
            liss_table_giv_pt_3d(self->branche, n - 1, &le_point);
            base = le_point.pt.a;
            d = vdistance(le_point.pt.v, s.pt);
        }
        self->param_total = base + delta_param(p.pas_moyen, p.pas_reel, d);
        sui_ajout_point(self, s.pt, s.u, vzero, self->param_total);
        p.en_approche = 0;
        self->bord = 1;
    }
}

// Whether the next step, predicted along the rates, leaves the unit square of either patch.
bool bord_au_prochain_pas(const t_point_isu* c)
{
    for (int k = 0; k < 4; k++)
        if (!zero_un(c->ui.q.q[k] + c->dlie.q.q[k] * c->pas, 0)) return true;
    return false;
}

// A known end met across the seam of a patch: the pass ends at that end, on the border of its
// own side of the seam, rather than short of it.
void finit_au_joint(t_contexte_isu* self, Passe& p, const t_extremite& x)
{
    t_point_isu* c = self->courant;
    t_q u = x.u;
    bool joint = false;
    for (int k = 0; k < 4; k++) {
        // A difference of more than half the patch between two points that are close in space
        // means they lie on opposite sides of a seam. The parameter is then set to the border on
        // the march's own side: 0.98 against a known end at 0 gives 1.
        if (!(std::fabs(u.q.q[k] - c->ui.q.q[k]) > 0.5)) continue;
        if (c->ui.q.q[k] > 0.95)
            u.q.q[k] = 1;
        else if (c->ui.q.q[k] < 0.05)
            u.q.q[k] = 0;
        else
            return;
        joint = true;
    }
    if (!joint) return;
    // The distance is measured before the current position is replaced by the end, and it is
    // counted in both the length and the parameter.
    const real d = vdistance(c->pos, x.pt);
    c->abscisse += d;
    self->param_total += delta_param(p.pas_moyen, p.pas_reel, d);
    c->pos = x.pt, c->ui = u;
    sui_ajout_point(self, x.pt, u, c->direct, self->param_total);
}

void extremites_connues(t_contexte_isu* self, Passe& p, int typbra)
{
    if (self->bord || self->fin_branche || p.singulier > 0 || p.en_approche > 0) return;
    t_point_isu* c = self->courant;
    // A known end met across a border (the same curve on the other side of a seam): the border
    // ends the pass at the next step, on the patch.
    if (typbra == 1 && bord_au_prochain_pas(c)) return;
    for (int k = 0; k < self->n_extremite && k < SUI_MAX_EXTREMITES; k++) {
        if (nb_points(self) < 7) return;
        // Computed for each known end, since the step may have been halved for the previous one.
        const real r = c->pas * self->coef_recon;
        const bool depart = vdistance(c->pos, self->departs[k].pt) < r;
        if (!depart && !(vdistance(c->pos, self->arrivees[k].pt) < r)) continue;
        // With typbra equal to 1 a known end stops the march, as the curve beyond it has already
        // been found. For other values the march continues with a smaller step.
        if (typbra == 1) {
            inter_stat_boucle(self->statistiques, 1);
            p.vrai_bord = 1;
            self->bord = 1;
            if (self->avec_transpo) finit_au_joint(self, p, depart ? self->departs[k] : self->arrivees[k]);
        } else {
            c->pas /= 2;
        }
    }
}

void fin_iteration(t_contexte_isu* self, Passe& p, int aller_retour)
{
    // sui_nouv_branche has dropped the old start, so the first turn stores the corrected point as
    // the new one. It serves to close loops and to begin the return pass.
    if (!self->amorce) self->amorce = sui_point_copie(self->courant);
    // A pass begun with a zero step reports a border on its first turn. The flag is cleared only
    // if it came from the step itself, which vrai_bord tells.
    if (p.cpt_boucle == 1 && (aller_retour == 0 || aller_retour == 2) && p.vrai_bord) self->bord = 0;
    if (p.cpt_boucle > MAX_BOUCLE) gen_abort(1256, 11);
    if (nb_points(self) >= MAX_BOUCLE) gen_erreur(1256, 4, 210);
}

// Copies the start point into the current one, keeping the current one's block.
void reprend_amorce(t_contexte_isu* self)
{
    *self->courant = *self->amorce;
}

// The current point turned round with a zero step becomes the start of a new pass.
void repart_a_l_envers(t_contexte_isu* self)
{
    self->courant->pas = 0;
    vopp(&self->courant->direct);
    if (self->amorce) sui_point_detruit(&self->amorce);
    self->amorce = sui_point_copie(self->courant);
    liss_table_retourne(self->branche);
}

}  // namespace

void sui_nouv_branche(t_contexte_isu* self)
{
    requis_contexte(self);
    // The number written into the facets when they are marked; it is one more than the count held
    // by the statistics.
    self->sui_num_branche = inter_stat_nb_branche(self->statistiques) + 1;
    liss_annule_pts(self->branche, 0);
    self->param_total = 0;
    if (self->amorce) sui_point_detruit(&self->amorce);
}

boolean_mtl suit_jusquau_bord(t_contexte_isu* self, t_fonction_rayon rayon_longu, int aller_retour, int typbra)
{
    requis_contexte(self);
    MTL_REQUIS(self->faces[0] != nullptr, "!((self->faces[ 0])==0)", MODULE);
    MTL_REQUIS(self->faces[1] != nullptr, "!((self->faces[ 1])==0)", MODULE);
    Passe p;
    // The limits for the four parameters start again as the whole square for each pass, since the
    // corrections receive them by address and may narrow them.
    p.minui = qzero;
    p.maxui.q = t_q_q{{1, 1, 1, 1}};
    self->bord = self->fin_branche = 0;
    t_point_isu* c = self->courant;
    do {
        p.cpt_boucle++;
        p.pas_precedent = p.pas_estime;
        p.pas_estime = std::fabs(c->pas);
        if (!su_inter_step(self, rayon_longu, &p.pas_reel, &p.maxui, &p.minui)) {
            if (nb_points(self) < MIN_BOUCLE) {
                p.abandon = 1;
                self->fin_branche = 1;
                inter_stat_point_part(self->statistiques, 0, 1, 1);
            } else {
                inter_stat_point_part(self->statistiques, 0, 1, 0);
                self->bord = 1;
            }
            fin_iteration(self, p, aller_retour);
            // In this loop continue leads to the final condition, which reads the flags just set,
            // so the pass stops here unless fin_iteration cleared them.
            continue;
        }
        // Read before the other tests can set bord, so that it reflects only what the step found.
        p.vrai_bord = self->bord;
        inter_stat_point(self->statistiques, self->courbure);
        // The mean is of steps as planned, after the cap: an uncapped suggestion (aleph / 1.2 on a
        // straight curve) would make the parameter increments vanish and the table refuse points.
        borne_pas(self, p);
        pas_moyen(self, p);
        if (!marque(self, p)) {
            self->bord = 1;
            fin_iteration(self, p, aller_retour);
            continue;
        }
        self->param_total += delta_param(p.pas_moyen, p.pas_reel, p.pas_estime);
        sui_ajout_point(self, c->pos, c->ui, c->direct, self->param_total);
        // The order matters: closing the loop comes first because the following tests give way
        // once fin_branche is set, and a singular point takes precedence over a known end.
        ferme_boucle(self, p);
        approche(self, p);
        singularite(self, p);
        extremites_connues(self, p, typbra);
        fin_iteration(self, p, aller_retour);
    } while (!self->bord && !self->fin_branche && !abort_consulte());
    // Only a march that failed in its first few points returns 0. A pass stopped by a border, a
    // loop or the abort flag counts as done.
    return !p.abandon;
}

boolean_mtl suit_une_branche(t_contexte_isu* self, t_fonction_rayon rayon_longu, int typbra)
{
    requis_contexte(self);
    sui_nouv_branche(self);
    boolean_mtl result = suit_jusquau_bord(self, rayon_longu, 0, typbra);
    // The pass stopped at a border without closing, so the curve also has to be followed from the
    // start point in the other direction.
    if (result && !self->fin_branche && self->amorce) {
        if (!self->r_evolutif) {
            const int l = nb_points(self);
            const real a = self->courant->abscisse;
            reprend_amorce(self);
            self->courant->pas = -self->courant->pas;
            // The length of the first pass is put back after the start point is restored, so the
            // return pass adds to it and ends with the length of the whole branch.
            self->courant->abscisse = a;
            // The table is reversed so that the start point comes last and the return pass extends
            // the branch from there.
            liss_table_retourne(self->branche);
            result = suit_jusquau_bord(self, rayon_longu, 1, typbra);
            const int n = nb_points(self);
            // The first pass gave nothing but the start point while the return pass advanced: the
            // march had begun near a border or a singular point. It is repeated from the far end
            // with a threshold a hundred times lower.
            if (l == 1 && n >= 3) {
                self->seuil_singularite /= 100;
                repart_a_l_envers(self);
                result = suit_jusquau_bord(self, rayon_longu, 0, typbra);
            } else if (l == 2 && n == 3) {
                repart_a_l_envers(self);
                result = suit_jusquau_bord(self, rayon_longu, 2, typbra);
                if (result && nb_points(self) == 4) reclasse_point_branche(self->branche);
            } else if (n == l + 1 && ote_dernier_point_branche(self->branche)) {
                liss_annule_pts(self->branche, l);
            }
        } else {
            if (self->avec_marquage) {
                // The first pass of an evolving blend served only to find the border, with the
                // radius held. Its marks are removed, as they would stop the real pass over the
                // same facets.
                faces_demarque(self->faces[0], 0);
                faces_demarque(self->faces[1], 0);
            }
            self->courant->pas = 0;
            vopp(&self->courant->direct);
            self->courant->abscisse = 0;
            // From here on the radius follows its law. The length restarts at 0 from the border,
            // the direction is turned round, and the points of the first pass are thrown away.
            self->abscisse_debut = 1.0;
            sui_nouv_branche(self);
            result = suit_jusquau_bord(self, rayon_longu, 2, typbra);
        }
    }
    // A branch no longer than the correction's tolerance at each end is a point where the
    // patches touch (two borders crossing the curve at one place), not a curve.
    if (!result || nb_points(self) <= 3 || petit(self->courant->abscisse) || petit(self->param_total) ||
        self->courant->abscisse < 2 * self->err_newt)
        return 0;
    if (!gere_point_inversion_branche(self->branche)) return 0;
    debug_branche(self->branche, -1);
    liss_table_unif_param(self->branche);
    // Kept only for an accepted branch, and used afterwards by pose_offsets to turn a length into
    // a fraction.
    self->long_branche_connue = self->courant->abscisse;
    return 1;
}

// ---- Start search and facet refinement ------------------------------------------------------

namespace {

t_fonction_rayon loi_du_run(t_contexte_isu* self, int typ_ray)
{
    // Plain intersections use no radius and blends that do not evolve use the mean law; typ_ray
    // matters only for evolving blends.
    if (!self->r_conge) return rayon_nul;
    if (!self->r_evolutif) return rayon_moyen;
    t_fonction_rayon f = rayon_lineaire;
    defini_fonction_rayon(typ_ray, &f);
    return f;
}

// The parameter box of facet (i, j) of a grid: two corners.
void boite_face(const t_faces* g, long i, long j, t_c uv[2])
{
    // The facet width is counted in 48ths of the patch: with a width of 8, facet 2 runs from 16/48
    // to 24/48, that is from 0.333 to 0.5.
    uv[0] = t_c{{(real)(i * g->pasx) / 48, (real)(j * g->pasy) / 48}};
    uv[1] = t_c{{(real)((i + 1) * g->pasx) / 48, (real)((j + 1) * g->pasy) / 48}};
}

}  // namespace

// Cuts the parameter box of a facet into four quarters and builds a facet on each from the patch
// itself, not from the coarse facet, so the quarters follow the surface more closely.
void refacettise_boite(t_contexte_isu* self, long no_srf, long v, long w, t_c* uv_ori, t_c uv[4][2],
                       t_su_face facet[4])
{
    const real u0 = uv_ori[0].x[0], v0 = uv_ori[0].x[1], u1 = uv_ori[1].x[0], v1 = uv_ori[1].x[1];
    const real um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
    const real b[4][4] = {{u0, um, v0, vm}, {um, u1, v0, vm}, {u0, um, vm, v1}, {um, u1, vm, v1}};
    for (int n = 0; n < 4; n++) {
        uv[n][0] = t_c{{b[n][0], b[n][2]}};
        uv[n][1] = t_c{{b[n][1], b[n][3]}};
        t_su_face& f = facet[n];
        f = self->faces[no_srf]->t[v][w];
        // Each quarter begins as hidden; estimation_nouveau_pas reveals those whose box meets one
        // on the other patch, and the search passes over the rest.
        f.vu = 1;
        const real cu[4] = {b[n][0], b[n][1], b[n][0], b[n][1]}, cv[4] = {b[n][2], b[n][2], b[n][3], b[n][3]};
        cube_ini(&f.cube);
        for (int k = 0; k < 4; k++) {
            su_evl(self->s.s[no_srf], cu[k], cv[k], &f.p.l[k]);
            cube_contient(f.p.l[k], &f.cube);
        }
        // The parent's flag came along with the copy, but p.l now holds four new corners, so the
        // plane has to be computed again.
        f.plan_connu = 0;
        face_evl_pl(&f);
    }
}

void estimation_nouveau_pas(t_su_face facet1[4], t_su_face facet2[4], t_contexte_isu* self)
{
    t_cube boite;
    cube_ini(&boite);
    for (int a = 0; a < 4; a++)
        for (int b = 0; b < 4; b++) {
            if (!i_cubes(facet1[a].cube, facet2[b].cube)) continue;
            facet1[a].vu = facet2[b].vu = 0;
            t_v p, q;
            t_q uq;
            if (i_faces_donne_2_pts(facet1[a], facet2[b], self->marge, &p, &q, &uq) > 0) {
                cube_contient(p, &boite);
                cube_contient(q, &boite);
            }
        }
    // The new step is a tenth of the region where the quarters meet, but not below 0.04: a region
    // of 2 gives 0.2 and one of 0.3 gives 0.04. It can only lower the current step.
    const real dist = maximum(cube_taille(boite) / 10, 0.04);
    self->pas_max_gen = minimum(dist, self->pas_max_gen);
    self->pas_max[0] = self->pas_max[1] = self->pas_max_gen;
}

// Tries one pair of facets. cas_amo reports how far it got: 0 when marks or boxes ruled the pair
// out, 1 when the facets were compared without success, 2 when a start was found but no branch
// came of it.
boolean_mtl suit_trouve_branche(t_contexte_isu* self, long prem, long second, long i, long j, long k, long l,
                                int typbra, int typ_ray, long* cas_amo)
{
    *cas_amo = 0;
    t_su_face* f1 = &self->faces[prem]->t[i][j];
    t_su_face* f2 = &self->faces[second]->t[k][l];
    if (abort_consulte() || f2->vu > 0 || !i_cubes(f1->cube, f2->cube)) return 0;
    *cas_amo = 1;
    // Only the second facet is prepared here; the caller has prepared the first, which serves for
    // many pairs.
    face_evl_pl(f2);
    t_v point;
    t_q uq;
    if (i_faces(*f1, *f2, self->marge, &point, &uq) <= 0) return 0;
    sui_amorce(self, i, j, k, l, point, uq);
    if (suit_une_branche(self, loi_du_run(self, typ_ray), typbra)) {
        // The ends are recorded only for accepted branches, so later marches recognise where known
        // curves begin and end.
        sui_extremites(self);
        return 1;
    }
    *cas_amo = 2;
    return 0;
}

boolean_mtl affine_recherche_branche(t_contexte_isu* self, long prem, long second, long i, long j, long k,
                                     long l, int typbra, int typ_ray, t_c* uv_ori1, t_c* uv_ori2, long* niveau)
{
    // The depth starts at 0, which allows three successive subdivisions.
    if (*niveau >= 3) return 0;
    t_su_face facet1[4], facet2[4];
    t_c uv1[4][2], uv2[4][2];
    refacettise_boite(self, prem, i, j, uv_ori1, uv1, facet1);
    refacettise_boite(self, second, k, l, uv_ori2, uv2, facet2);
    // The estimate lowers the step for this level and those below; it is put back at the end,
    // whether or not a branch was found.
    const real memo_pas = self->pas_max_gen;
    estimation_nouveau_pas(facet1, facet2, self);
    boolean_mtl result = 0;
    for (int ii = 0; ii < 4 && !result; ii++) {
        if (facet1[ii].vu > 0) continue;
        for (int jj = 0; jj < 4 && !result; jj++) {
            if (facet2[jj].vu > 0) continue;
            // The marching code reads its facets from the grid, so each quarter is placed in the
            // slot of the original facet. The overwritten facets are restored by
            // sui_trouve_une_branche.
            self->faces[prem]->t[i][j] = facet1[ii];
            self->faces[second]->t[k][l] = facet2[jj];
            long cas = 0;
            result = suit_trouve_branche(self, prem, second, i, j, k, l, typbra, typ_ray, &cas);
            // A pair whose boxes do not meet is not divided further. The quarters' own boxes are
            // passed down, so each level works on a region half as wide in each direction.
            if (!result && cas != 0) {
                (*niveau)++;
                result = affine_recherche_branche(self, prem, second, i, j, k, l, typbra, typ_ray, uv1[ii], uv2[jj],
                                                  niveau);
                (*niveau)--;
            }
        }
    }
    self->pas_max_gen = self->pas_max[1] = self->pas_max[0] = memo_pas;
    return result;
}

// Goes through the facet pairs until one of them gives a branch, and stops there. Facets marked by
// earlier branches are skipped, so successive calls find further curves; the table has to be
// emptied between calls.
boolean_mtl sui_trouve_une_branche(t_contexte_isu* self, char, int typbra, int typ_ray, char flag_affine)
{
    requis_contexte(self);
    MTL_REQUIS(liss_table_nb_pts(self->branche) == 0, "liss_table_nb_pts( self->branche) == 0", MODULE);
    t_faces* g1 = self->faces[0];
    t_faces* g2 = self->faces[1];
    boolean_mtl result = 0;
    for (int i = 0; i < g1->nx && !result; i++)
        for (int j = 0; j < g1->ny && !result; j++) {
            t_su_face* f1 = &g1->t[i][j];
            if (abort_consulte() || f1->vu > 0 || !i_cubes(f1->cube, g2->grand_cube)) continue;
            face_evl_pl(f1);
            for (int k = 0; k < g2->nx && !result; k++)
                for (int l = 0; l < g2->ny && !result; l++) {
                    long cas_amo = 0;
                    result = suit_trouve_branche(self, 0, 1, i, j, k, l, typbra, typ_ray, &cas_amo);
                    // Refinement is kept for pairs where a start existed but the march failed;
                    // pairs that simply do not meet cost no more than the box test.
                    if (result || cas_amo != 2) continue;
                    if (flag_affine) {
                        const t_su_face s1 = g1->t[i][j], s2 = g2->t[k][l];
                        t_c uv1[2], uv2[2];
                        boite_face(g1, i, j, uv1);
                        boite_face(g2, k, l, uv2);
                        long niveau = 0;
                        result = affine_recherche_branche(self, 0, 1, i, j, k, l, typbra, typ_ray, uv1, uv2, &niveau);
                        // The saved facets are put back with the marks as they are now, because a
                        // successful refined march has just marked them and they must stay hidden
                        // from the next search.
                        const i16 vu1 = g1->t[i][j].vu, vu2 = g2->t[k][l].vu;
                        g1->t[i][j] = s1, g1->t[i][j].vu = vu1;
                        g2->t[k][l] = s2, g2->t[k][l].vu = vu2;
                    }
                    // The marks of a failed march do not hide the pair it started from.
                    if (!result) g1->t[i][j].vu = g2->t[k][l].vu = 0;
                }
        }
    return result;
}
