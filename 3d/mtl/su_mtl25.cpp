// Newton solvers of the marching step: the 4 x 4 step system by Cramer's rule, the 3 x 3 border
// system by Gauss-Jordan elimination, their Jacobians, and the second fundamental form.
#include <cmath>
#include <utility>

#include "su_mtl_f.h"

// Expands along the a entries, taken as a first row above the v rows, so each cofactor is a triple
// product and the cyclic orders fix its sign. With q[0].pt.a = 1 and the other three v the unit
// axes, the result is 1.
real det4(t_mq* j4)
{
    const t_q* q = j4->q;
    return q[0].pt.a * vmixte(q[1].pt.v, q[2].pt.v, q[3].pt.v) - q[1].pt.a * vmixte(q[2].pt.v, q[3].pt.v, q[0].pt.v) +
           q[2].pt.a * vmixte(q[3].pt.v, q[0].pt.v, q[1].pt.v) - q[3].pt.a * vmixte(q[0].pt.v, q[1].pt.v, q[2].pt.v);
}

// Equation i, variable j: a.l[j].x[i]; right-hand side a.l[3].x[i]. sol = -A^-1 r, written
// in the natural order of the variables even when the elimination stopped.
boolean_mtl lpivot(t_l a, t_v* sol)
{
    int n[4] = {0, 1, 2, 3};
    boolean_mtl soluble = 1;
    for (int col = 0; col < 3 && soluble; col++) {
        real piv = 0;
        // n maps pivot positions to variables: coefficients 1, -4, 2 in equation 0 turn n into 1,
        // 0, 2, so equation 0 yields variable 1. Starting at r = 0 cannot pick a used column
        // again, since it holds an exact zero here and the comparison is strict.
        for (int r = 0; r < 3; r++)
            if (std::fabs(piv) < std::fabs(a.l[n[r]].x[col])) {
                piv = a.l[n[r]].x[col];
                std::swap(n[r], n[col]);
            }
        if (std::fabs(piv) < eps) {
            soluble = 0;
            break;
        }
        for (int k = 0; k < 4; k++) a.l[n[k]].x[col] /= piv;
        a.l[n[col]].x[col] = 1;
        for (int i = 0; i < 3; i++) {
            if (i == col) continue;
            // Copied first, because the loop below overwrites this entry when k reaches col.
            const real coef = a.l[n[col]].x[i];
            for (int k = 0; k < 4; k++) a.l[n[k]].x[i] -= coef * a.l[n[k]].x[col];
            a.l[n[col]].x[i] = 0;
        }
    }
    // Equation k was solved for variable n[k]. After an early stop these values are no solution,
    // and only the returned 0 tells the caller.
    for (int k = 0; k < 3; k++) sol->x[n[k]] = -a.l[3].x[k];
    return soluble;
}

namespace {

// Divergence test of one call: the first residual may not exceed aleph, a later one may not
// exceed the one before.
boolean_mtl diverge(long cpt, real erreur, double s_erreur) { return cpt < 2 ? erreur > aleph : erreur > s_erreur; }

// True means stop, not success: converged, above aleph, 30th call or diverged. As the negation of
// the condition to go on, it also stops on a NaN error.
boolean_mtl fini(long cpt, real erreur, double epsilon, char divergence)
{
    return !(erreur > epsilon && erreur <= aleph && cpt < 30 && !divergence);
}

}  // namespace

boolean_mtl newton3(t_v* ui, t_l jx, long* cpt, double* s_erreur, double epsilon, char* divergence)
{
    *cpt += 1;
    // This is the error of the ui received, before the step below, so jx must be rebuilt at the
    // new ui for the next call. cpt starts at 0, which keeps the first call from reading s_erreur.
    const real erreur = v_norme(jx.l[3]);
    *divergence = (char)diverge(*cpt, erreur, *s_erreur);
    *s_erreur = erreur;
    if (erreur > epsilon && !*divergence) {
        t_v sol;
        if (lpivot(jx, &sol))
            vadd(*ui, sol, ui);
        else
            *divergence = 1;
    }
    return fini(*cpt, erreur, epsilon, *divergence);
}

boolean_mtl newton4(t_q* ui, t_q fx, t_mq jx, long* cpt, double* s_erreur, double epsilon,
                    char* divergence, int* choix_point, t_q* maxui, t_q* minui)
{
    *cpt += 1;
    real erreur = 0;
    for (real f : fx.q.q) erreur += f * f;
    erreur = std::sqrt(erreur);
    *divergence = (char)diverge(*cpt, erreur, *s_erreur);
    *s_erreur = erreur;
    if (erreur > epsilon && !*divergence) {
        const real detjx = det4(&jx);
        if (std::fabs(detjx) < eps) {
            *divergence = 1;
        } else {
            // Cramer's rule: fx replaces column i. The column is put back both for the next
            // unknown and for the border block, which reads jx again.
            for (int i = 0; i < 4; i++) {
                const t_q colonne = jx.q[i];
                jx.q[i] = fx;
                const real tp = det4(&jx) / detjx;
                jx.q[i] = colonne;
                const real y = ui->q.q[i] - tp;
                // A step that leaves the patch ends on its border: 1.2 becomes 1, -0.1 becomes 0.
                // If several parameters leave, the last one sets choix_point.
                if (y < 0 || y > 1) {
                    ui->q.q[i] = y > 0.5 ? 1.0 : 0.0;
                    *choix_point = i / 2 + 1;
                } else {
                    ui->q.q[i] = y;
                }
            }
        }
    }
    const boolean_mtl result = fini(*cpt, erreur, epsilon, *divergence);
    if (result) {
        *choix_point = 0;
        for (int i = 0; i < 4; i++) {
            const real x = ui->q.q[i];
            if (!(std::fabs(x) < eps || std::fabs(x - 1) < eps)) continue;
            // On a border of one patch: the other patch's parameters may not run past their
            // present values in the direction of the march.
            *choix_point = i < 2 ? 1 : 2;
            const int premier = i < 2 ? 2 : 0;
            for (int k = premier; k < premier + 2; k++) {
                // With ui = (1, 0.4, 0.3, 0.6) and a entries 0.5 and -0.2 for k = 2 and 3, maxui
                // takes 0.3 at 2 and minui takes 0.6 at 3. The limits are only written here; the
                // clamping above uses 0 and 1.
                if (jx.q[k].pt.a > 0)
                    maxui->q.q[k] = ui->q.q[k];
                else
                    minui->q.q[k] = ui->q.q[k];
            }
            break;
        }
    }
    return result;
}

int su_su_jacobien(t_surface* s1, t_surface* s2, int choix_point, t_v p0, t_v direct, double pas_reel, t_q ui,
                   t_v* p, t_q* fx, t_mq* jx)
{
    t_v p1, p2, n;
    const int c1 = su_derivee(s1, ui.q.q[0], ui.q.q[1], &p1, &jx->q[0].pt.v, &jx->q[1].pt.v, &n);
    const int c2 = su_derivee(s2, ui.q.q[2], ui.q.q[3], &p2, &jx->q[2].pt.v, &jx->q[3].pt.v, &n);
    vsub(p1, p2, &fx->pt.v);
    if (choix_point == 0)
        vmilieu(p1, p2, p);
    else
        *p = choix_point == 1 ? p1 : p2;
    t_v w;
    vsub(*p, p0, &w);
    // Fourth equation: the advance from p0 along direct must equal pas_reel. The first three ask
    // that both patch points coincide.
    fx->pt.a = vps(w, direct) - pas_reel;
    // The half comes from differentiating the midpoint of p1 and p2. This must precede the sign
    // changes below, because the midpoint adds the second patch's derivatives while p1 - p2
    // subtracts them.
    for (int k = 0; k < 4; k++) jx->q[k].pt.a = vps(jx->q[k].pt.v, direct) / 2;
    vopp(&jx->q[2].pt.v);
    vopp(&jx->q[3].pt.v);
    return c1 ? c1 : c2;
}

int su_su_jacobien_bord(t_surface* s1, t_surface* s2, short num_bord, t_v ui, t_l* j)
{
    // Refused before j is written.
    if (num_bord < 0 || num_bord > 7) return -1;
    t_surface* bord = num_bord < 4 ? s1 : s2;
    t_surface* autre = num_bord < 4 ? s2 : s1;
    t_v pa, na, pb, du, dv, nb;
    const int c1 = su_derivee(autre, ui.x[0], ui.x[1], &pa, &j->l[0], &j->l[1], &na);
    // Codes mod 4: 0 v = 0, 1 u = 0, 2 v = 1, 3 u = 1; the free parameter is ui.x[2].
    const int m = num_bord % 4;
    const real fixe = m < 2 ? 0.0 : 1.0;
    const bool libre_u = m == 0 || m == 2;
    const int c2 = libre_u ? su_derivee(bord, ui.x[2], fixe, &pb, &du, &dv, &nb)
                           : su_derivee(bord, fixe, ui.x[2], &pb, &du, &dv, &nb);
    // Columns follow ui: two parameters of autre, then the one along the border, negated because
    // the residual is pa - pb. Code 6 is v = 1 on s2, so du is kept. This is the layout lpivot
    // expects.
    j->l[2] = libre_u ? du : dv;
    vopp(&j->l[2]);
    vsub(pa, pb, &j->l[3]);
    return c1 ? c1 : c2;
}

int su_local_precis(t_surface* s, double u, double v, t_v vn, t_v* du, t_v* dv, t_carre* deuz_form)
{
    t_v x, n, suu, suv, svv;
    const int code = su_derivee_2(s, u, v, &x, du, dv, &n, &suu, &suv, &svv);
    // The form is measured on the caller's vn, not on the computed n, so reversing vn changes the
    // sign of all its entries.
    deuz_form->v[0] = t_c{{vps(vn, suu), vps(vn, suv)}};
    deuz_form->v[1] = t_c{{vps(vn, suv), vps(vn, svv)}};
    return code;
}
