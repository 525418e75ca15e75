// The marching context: its settings, the current and start points, the points added to the
// current branch and the ends of the branches found; and the radius laws of blends.
#include <cmath>

#include "ba_cal.h"
#include "su_mtl_f.h"
#include "su_mtl_i.h"

namespace {

const char* const MODULE = "su_mtl22";
const i32 SUI_IS_A = 1256;

void requis_contexte(t_contexte_isu* self) { MTL_REQUIS(sui_is_a(self), "sui_is_a( self)", MODULE); }

void requis_cote(int n_su) { MTL_REQUIS(n_su == 1 || n_su == 2, "( side ==1 ) || (side == 2)", MODULE); }

void libere_point(t_point_isu** p)
{
    if (*p) sui_point_detruit(p);
}

}  // namespace

// ---- Marching points ------------------------------------------------------------------------

t_point_isu* sui_point_cree(void)
{
    t_point_isu* p = static_cast<t_point_isu*>(ads_alloc(sizeof(t_point_isu)));
    if (p) *p = t_point_isu{qzero, qzero, vzero, vzero, 0, 0, {nullptr, nullptr}};
    return p;
}

t_point_isu* sui_point_copie(t_point_isu* pt)
{
    MTL_REQUIS(pt != nullptr, "!((pt)==0)", MODULE);
    t_point_isu* p = static_cast<t_point_isu*>(ads_alloc(sizeof(t_point_isu)));
    if (p) *p = *pt;
    return p;
}

void sui_point_detruit(t_point_isu** self)
{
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
    c->courant = sui_point_cree();
    if (!c->courant) {
        ads_dispose(reinterpret_cast<char*>(c), sizeof(t_contexte_isu));
        return nullptr;
    }
    c->is_a = SUI_IS_A;
    c->avec_marquage = marquage ? 1 : 0;
    c->avec_transpo = transpo ? 1 : 0;
    c->deg_max = dg_max;
    c->coef_recon = 1.1;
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
    c->seuil_ralentit = seuil_frein / 100;
    c->pas_max[0] = c->pas_max[1] = pas_max;
    c->long_branche_connue = 1.0;
    c->pourlgtotale = 0;
    c->statistiques = inter_stat_cree();
    return c;
}

boolean_mtl sui_is_a(t_contexte_isu* self) { return self && self->is_a == SUI_IS_A; }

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
    if (self->avec_transpo) {
        liss_set_surf(les_points, 1, self->pt_su[0]);
        liss_set_surf(les_points, 2, self->pt_su[1]);
    }
}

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
    self->abscisse_debut = 0;
    return 0;
}

// ---- Points of the current branch -----------------------------------------------------------

void sui_amorce(t_contexte_isu* self, long i, long j, long k, long l, t_v p, t_q ulocal)
{
    requis_contexte(self);
    MTL_REQUIS(self != nullptr, "!((self)==0)", MODULE);
    MTL_REQUIS(self->faces[0] && self->faces[1], "!((self->faces[ 0])==0) && !((self->faces[ 1])==0)", MODULE);
    t_point_isu* c = self->courant;
    c->pas = 0;
    c->pos = p;
    const t_faces* f1 = self->faces[0];
    const t_faces* f2 = self->faces[1];
    const t_su_face& a = f1->t[i][j];
    const t_su_face& b = f2->t[k][l];
    t_v q = p;
    siplpl(a.p.l[3], a.p.l[2], b.p.l[3], b.p.l[2], &q, &c->direct);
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
        if (petit(l - dernier.pt.a)) return;
    }
    t_q point;
    point.pt.a = l;
    point.pt.v = p;
    if (self->avec_transpo)
        liss_table_add_tps(t, point, u);
    else
        liss_table_add_3d(t, point);
    const int n2 = liss_table_nb_pts(t);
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
    if (self->n_extremite >= SUI_MAX_EXTREMITES) return;
    const int m = self->n_extremite;
    t_q premier, dernier, u;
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
    liss_annule_pts(self->branche, 0);
}

int sui_annule_point_isu(t_contexte_isu** self)
{
    t_contexte_isu* c = *self;
    t_point_isu* courant = sui_point_cree();
    t_point_isu* amorce = sui_point_cree();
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
    if (!self->faces[0] || !self->faces[1]) return 1;
    return i_cubes(self->faces[0]->grand_cube, self->faces[1]->grand_cube);
}

// ---- Radius laws ----------------------------------------------------------------------------

namespace {

// The position along the chain of blend branches: the branch's start on the first pass of an
// evolving blend, then its share of the chain at x.
real position_chaine(t_contexte_isu* c, double x)
{
    borne_zero_un(&x, 0);
    if (c->abscisse_debut < 0.5) return c->pouroriginal;
    return c->pouroriginal + c->pourlgtotale * x;
}

}  // namespace

double rayon_nul(t_contexte_isu*, long, double) { return 0; }
double rayon_constant(t_contexte_isu* c, long i, double) { return c->rayon[i][0]; }
double rayon_moyen(t_contexte_isu* c, long i, double) { return (c->rayon[i][0] + c->rayon[i][1]) / r_deux; }

double rayon_lineaire(t_contexte_isu* c, long i, double x)
{
    const real s = position_chaine(c, x);
    return c->rayon[i][0] + (c->rayon[i][1] - c->rayon[i][0]) * s;
}

double rayon_sinus(t_contexte_isu* c, long i, double x)
{
    const real s = position_chaine(c, x);
    return c->rayon[i][0] + (c->rayon[i][1] - c->rayon[i][0]) * (std::sin(2 * piC * s - piC / 2) + 1) / 2;
}

double rayon_tangeant(t_contexte_isu* c, long i, double x)
{
    const real s = position_chaine(c, x);
    return c->rayon[i][0] + (c->rayon[i][1] - c->rayon[i][0]) * (std::sin(piC * s - piC / 2) + 1) / 2;
}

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
    default: *fonc_rayon = rayon_lineaire; break;
    }
    return 0;
}

// ---- Checks ---------------------------------------------------------------------------------

boolean_mtl faces_verifie(t_surface* s, t_faces* faces)
{
    if (faces->nx < 1 || faces->ny < 1) return 0;
    const int nx = faces->nx - 1, ny = faces->ny - 1;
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
        if (!c.f.plan_connu)
            grille = c.f.p.l[c.coin];
        else if (c.coin == 0)
            grille = c.f.p.l[3];
        else if (c.coin < 3)
            vadd(c.f.p.l[3], c.f.p.l[c.coin - 1], &grille);
        else {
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
        if (self->cyc_cur[i] != self->courant->cycle[i]) return 0;
        if (self->faces[i] && !faces_verifie(self->s.s[i], self->faces[i])) return 0;
    }
    if (self->branche && liss_table_nb_pts(self->branche) >= 2 &&
        !(self->param_total > eps && self->courant->abscisse > eps))
        return 0;
    return 1;
}
