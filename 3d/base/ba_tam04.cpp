// A profile chain of the element database loaded into the buffer table: each element cut into
// segments and arcs on one plane, run in the profile's direction, with its draft orders; and the
// mirror parity of a chain.
#include "ba_tam.h"

#include "ba_cal.h"
#include "ba_tami.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_pla.h"
#include "bd_tam.h"
#include "fi_abs.h"
#include "ge_tgt.h"
#include "zvco.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One piece of an element: a segment (2) or an arc (3) with its reversed flag.
struct Morceau {
    int type = 2;
    bool inv = false;
    double v[9] = {};
};

bool element_valide(int e) { return e >= 0 && e < MAXELT_gen && e <= pos_fin_elt_gen; }

// The pieces of an element of type t with its nine coordinates f; false for a kind that
// cannot be loaded. Curves are cut apart (charge_courbe).
bool coupe_element(int t, bool inv, const double* f, std::vector<Morceau>* m)
{
    m->clear();
    auto seg = [&](const double* a, const double* b) {
        Morceau p;
        std::copy(a, a + 3, p.v);
        std::copy(b, b + 3, p.v + 3);
        m->push_back(p);
    };
    auto arc = [&](const double* s, const double* e, const double* c) {
        Morceau p;
        p.type = 3;
        std::copy(s, s + 3, p.v);
        std::copy(e, e + 3, p.v + 3);
        std::copy(c, c + 3, p.v + 6);
        m->push_back(p);
    };
    if (t == 6) {
        const double *P = f, *C = f + 6;
        const double Q[3] = {2 * C[0] - P[0], 2 * C[1] - P[1], P[2]};
        arc(P, Q, C);
        arc(Q, P, C);
    } else if (t == 9 || t == 19) {
        // Three corners P, Q, R, R next to both; all at one height.
        const double *P = f, *Q = f + 3, *R = f + 6;
        const double D[3] = {P[0] + Q[0] - R[0], P[1] + Q[1] - R[1], P[2]};
        if (t == 9) {
            seg(P, R), seg(R, Q), seg(Q, D), seg(D, P);
        } else {
            const double m1[3] = {(R[0] + Q[0]) / 2, (R[1] + Q[1]) / 2, P[2]};
            const double m2[3] = {(D[0] + P[0]) / 2, (D[1] + P[1]) / 2, P[2]};
            seg(P, R), arc(R, Q, m1), seg(Q, D), arc(D, P, m2);
        }
    } else if (t == 2 || t == 1011 || t == 1012) {
        seg(f, f + 3);
        m->back().inv = inv;
    } else if (t == 3 || t == 1013) {
        arc(f, f + 3, f + 6);
        m->back().inv = inv;
    } else {
        return false;
    }
    return true;
}

// An arc projected onto another plane stays an arc where its plane is parallel to the work
// plane: within tolC at its radius when the planes are not quite parallel. Seen from the other
// side it runs the other way round, so its ends change places and its direction flag turns.
// false, the piece left as it was, when the projection is an arc of an ellipse.
bool projette_arc(Morceau* p)
{
    double n[3] = {0, 0, 1};
    rotproj_3d(1, n);
    const double l = std::hypot(n[0], n[1], n[2]);
    const double r = std::hypot(p->v[0] - p->v[6], p->v[1] - p->v[7], p->v[2] - p->v[8]);
    if (l < tolmC || r * (1 - std::fabs(n[2]) / l) > tolC)
        return false;
    proj_3d(3, p->v);
    if (n[2] < 0) {
        std::swap_ranges(p->v, p->v + 3, p->v + 3);
        p->inv = !p->inv;
    }
    return true;
}

// Draft orders of a piece loaded whole, and what the next piece carries.
struct Depouilles {
    double fin_prec = 0;
    int tydep_prec = 0;
    EDM pour(const EDM& e, bool inv, int parite)
    {
        EDM d = e;
        if (inv) {
            std::swap(d.depdeb, d.depfin);
            std::swap(d.rac1, d.rac2);
        }
        if (int(inv) != parite) {
            d.sgn1 = -e.sgn2;
            d.sgn2 = -e.sgn1;
        }
        int suivant = e.tydep;
        if (e.tydep == 2) {
            if (std::fabs(fin_prec - e.depfin) > tolmC) {
                d.tydep = 2;
                suivant = 0;
            } else {
                d.tydep = 1;
            }
        } else if (tydep_prec == 2) {
            d.tydep = 2;
        } else {
            d.tydep = std::fabs(e.depdeb - e.depfin) > tolmC ? 3 : 1;
        }
        tydep_prec = suivant;
        fin_prec = inv ? e.depdeb : e.depfin;
        return d;
    }
};

struct Ecriture {
    int typreel, noplan, co, cl;
    int* postam;
};

// The entry buffer written at *postam, or appended when that entry does not exist yet; then
// its kind, layer, colour and draft orders.
int ecrit_morceau(const Ecriture& w, const Morceau& p, const EDM* edm)
{
    raz_tam();
    e_fcatam(p.v);
    if (p.type == 3 && p.inv)
        e_senshtam();
    else
        e_sensttam();
    int err = 0;
    e_ltam(1, w.noplan, &err);
    e_typtamreel(w.typreel + p.type);
    int n = *w.postam;
    if (!valid_tam(n) || !ecrittam(n)) {
        if (valid_tam(n))
            return TAM_PLEIN;
        n = ajoute_tam();
        if (n < 0)
            return n;
        if (n >= MAXTAM)
            return TAM_PLEIN;
    }
    if (!e_typetam(p.type, n))
        return TAM_E_TYPE;
    if (!e_couchetam(w.co, n))
        return TAM_E_COUCHE;
    if (!e_colortam(w.cl, n))
        return TAM_E_COULEUR;
    if (edm != nullptr) {
        EDM d = *edm;
        if (!e_struct_edm_tam(&d, n))
            return TAM_PLEIN;
    } else if (tes_edm_tam(n)) {
        sup_edm_tam(n);
    }
    *w.postam = n + 1;
    return 0;
}

// A curve element cut into segments (or into arcs with mode 2) within tol, on the work plane
// and in the running direction; the stored record is left as it is. Each piece's draft angles
// run along the curve by chord length from the element's start angle to its end angle.
struct Courbe {
    int cas = 0, deg = 0;
    std::vector<double> poles, noeuds;
    int nbp() const { return int(poles.size()) / (cas == 2 || cas == 4 ? 4 : 3); }
};

bool lit_courbe(int e, bool projette, Courbe* c)
{
    COURBE r;
    init_courbe(&r);
    if (!l_struct_courbe(&r, e) || r.adrpts == nullptr || r.nbp < 2 || r.cas < 1 || r.cas > 4)
        return false;
    const bool rat = r.cas == 2 || r.cas == 4;
    const int dim = rat ? 4 : 3;
    c->cas = r.cas;
    c->deg = r.deg;
    c->poles.assign(r.adrpts, r.adrpts + size_t(r.nbp) * dim);
    if (r.cas >= 3) {
        if (r.adrnod == nullptr || r.nbn != r.nbp + r.deg + 1)
            return false;
        c->noeuds.assign(r.adrnod, r.adrnod + r.nbn);
    }
    if (projette)
        for (int i = 0; i < r.nbp; i++) {
            double* q = &c->poles[size_t(i) * dim];
            const double w = rat ? q[3] : 1.0;
            if (std::fabs(w) < tolmC)
                return false;
            double x[3] = {q[0] / w, q[1] / w, q[2] / w};
            proj_3d(1, x);
            for (int k = 0; k < 3; k++)
                q[k] = x[k] * w;
        }
    return true;
}

// The arc of v (start, end, centre on its own plane) made the curve library's NURBS, its poles
// projected onto the work plane of the current frame: an exact arc of an ellipse there.
bool arc_en_courbe(const double* v, Courbe* c)
{
    double e[9];
    std::copy(v, v + 9, e);
    double *poles = nullptr, *noeuds = nullptr;
    int sens = 1, nbp = 0, deg = 0, nbn = 0, genre = 0;
    if (courbe_cercle_3d(3, 1, 1, e, &sens, &poles, &nbp, &deg, &noeuds, &nbn, &genre) != 1 || poles == nullptr ||
        nbp < 3) {
        if (poles != nullptr && nbp > 0)
            freeC(poles, unsigned(size_t(nbp) * 4 * sizeof(double)));
        if (noeuds != nullptr && nbn > 0)
            freeC(noeuds, unsigned(size_t(nbn) * sizeof(double)));
        return false;
    }
    c->poles.assign(poles, poles + size_t(nbp) * 4);
    freeC(poles, unsigned(size_t(nbp) * 4 * sizeof(double)));
    // A single span comes as a rational Bezier: its knots are written out.
    if (noeuds != nullptr && nbn > 0) {
        c->noeuds.assign(noeuds, noeuds + nbn);
        freeC(noeuds, unsigned(size_t(nbn) * sizeof(double)));
    } else {
        c->noeuds = {0, 0, 0, 1, 1, 1};
        deg = 2;
    }
    c->cas = 4;
    c->deg = deg;
    return nbp % 2 == 1 && int(c->noeuds.size()) == nbp + deg + 1;
}

struct EtatCourbe {
    double depart[3] = {0, 0, 0};
    bool premier = true;
    Morceau dernier;
};

int charge_courbe(const Ecriture& w, int mode, double tol, Courbe& c, bool inv, const EDM* edm, int parite,
                  EtatCourbe* st)
{
    double* noeuds = c.noeuds.empty() ? nullptr : c.noeuds.data();
    const int nbn = int(c.noeuds.size());
    if (inv && inverse_courbe_mem(c.nbp(), c.deg, nbn, c.cas, c.poles.data(), noeuds) != 1)
        return 0;
    int n = 0;
    double* data = nullptr;
    int* dirs = nullptr;
    double ecart = 0;
    const bool arcs = mode == 2;
    // The arc cutter measures its arcs at stations only: a margin keeps every point within tol.
    const int r = decoupe_courbe(arcs ? 2 : 1, c.nbp(), c.deg, nbn, c.poles.data(), noeuds, c.cas,
                                 arcs ? 0.9 * tol : tol, &n, &data, &dirs, &ecart);
    const int dim = arcs ? 9 : 3;
    std::vector<double> v(data != nullptr && n > 0 ? data : nullptr,
                          data != nullptr && n > 0 ? data + size_t(n) * dim : nullptr);
    std::vector<int> sens(dirs != nullptr && n > 0 ? dirs : nullptr, dirs != nullptr && n > 0 ? dirs + n : nullptr);
    if (data != nullptr && n > 0)
        freeC(data, unsigned(size_t(n) * dim * sizeof(double)));
    if (dirs != nullptr && n > 0)
        freeC(dirs, unsigned(size_t(n) * sizeof(int)));
    if (r != 0 || v.empty() || (arcs && int(sens.size()) != n) || (!arcs && n < 2))
        return TAM_TYPE_INCONNU;
    double total = 0;
    calcul_longueur_courbe(c.poles.data(), c.nbp(), c.deg, noeuds, nbn, c.cas, 0, 1.0, &total);

    // Draft orders of the pieces: chord length run so far over the whole length.
    EDM e0;
    init_triedm(&e0);
    double a0 = 0, a1 = 0;
    if (edm != nullptr) {
        a0 = inv ? edm->depfin : edm->depdeb;
        a1 = inv ? edm->depdeb : edm->depfin;
    }
    double couru = 0, prec = a0;
    auto depouille = [&](double corde, bool dernier) {
        EDM d = e0;
        couru += corde;
        d.depdeb = prec;
        d.depfin = total > tolC ? a0 + std::min(couru / total, 1.0) * (a1 - a0) : a1;
        if (dernier)
            d.depfin = a1;
        prec = d.depfin;
        if (dernier) {
            d.mar1 = edm->mar1;
            d.mar2 = edm->mar2;
        }
        if (int(inv) != parite) {
            d.sgn1 = -edm->sgn2;
            d.sgn2 = -edm->sgn1;
        } else {
            d.sgn1 = edm->sgn1;
            d.sgn2 = edm->sgn2;
        }
        d.tydep = arcs ? edm->tydep : 3;
        return d;
    };

    std::vector<Morceau> m;
    if (arcs) {
        for (int i = 0; i < n; i++) {
            Morceau p;
            p.type = 3;
            const double* a = &v[size_t(i) * 9];
            std::copy(a, a + 9, p.v);
            // An arc run clockwise is stored counter-clockwise, its direction flag cleared.
            if (sens[size_t(i)] != 1) {
                std::swap_ranges(p.v, p.v + 3, p.v + 3);
                p.inv = true;
            }
            m.push_back(p);
        }
    } else {
        for (int i = 1; i < n; i++) {
            Morceau p;
            std::copy(&v[size_t(i - 1) * 3], &v[size_t(i - 1) * 3] + 3, p.v);
            std::copy(&v[size_t(i) * 3], &v[size_t(i) * 3] + 3, p.v + 3);
            m.push_back(p);
        }
    }
    if (st->premier) {
        const double* d = debut_courant_tam(m.front().type, !m.front().inv, m.front().v);
        std::copy(d, d + 3, st->depart);
        st->premier = false;
    }
    // Pieces not longer than tolC are dropped: a segment then runs on from the last point kept,
    // and the last one written reaches the curve's end, so the chain stays joined.
    std::vector<Morceau> ecrits;
    for (Morceau p : m) {
        if (!arcs && !ecrits.empty())
            std::copy(ecrits.back().v + 3, ecrits.back().v + 6, p.v);
        else if (!arcs && ecrits.empty())
            std::copy(m.front().v, m.front().v + 3, p.v);
        if (longueur_3d(p.type, p.v) > tolC)
            ecrits.push_back(p);
    }
    if (!arcs && !ecrits.empty())
        std::copy(m.back().v + 3, m.back().v + 6, ecrits.back().v + 3);
    for (size_t i = 0; i < ecrits.size(); i++) {
        const Morceau& p = ecrits[i];
        const double corde = std::hypot(p.v[3] - p.v[0], p.v[4] - p.v[1], p.v[5] - p.v[2]);
        const EDM d = edm != nullptr ? depouille(corde, i + 1 == ecrits.size()) : e0;
        const int err = ecrit_morceau(w, p, edm != nullptr ? &d : nullptr);
        if (err != 0)
            return err;
    }
    st->dernier = ecrits.empty() ? m.back() : ecrits.back();
    return 0;
}

}  // namespace

int manip_sym_inv(int deb)
{
    int flag = 0;
    for (int e = deb, pas = 0; element_valide(e) && pas <= pos_fin_elt_gen; pas++) {
        int code = 0;
        if (tes_his(e) && l_ent_his(0, &code, e)) {
            const int m = code % 100;
            if (code / 100 == 2 || (m / 10) % 10 == 2 || m % 10 == 2)
                flag ^= 1;
        }
        e = l_prosu(e);
        if (e == deb)
            break;
    }
    return flag;
}

int projete_profil_ds_tam(int type_decoupe, int typreel, double tolcurve, int imanip, int itypdec,
                          int debut, int debm, int nop, int noplan, int co, int cl, int* iouvert,
                          int* postam)
{
    (void)itypdec;
    *iouvert = 1;
    const Ecriture w{typreel, noplan, co, cl, postam};
    const int parite = element_valide(debm) ? manip_sym_inv(debm) : 0;
    Depouilles dep;
    double depart[3] = {0, 0, 0};
    bool premier = true;
    Morceau dernier;
    bool fini = false;
    std::vector<Morceau> m;
    // A curve, or an arc become one, cut into entries; the profile's start and its last piece
    // carried through.
    auto par_courbe = [&](Courbe& c, bool inv, const EDM* edm) {
        EtatCourbe st;
        st.premier = premier;
        std::copy(depart, depart + 3, st.depart);
        const int r = charge_courbe(w, type_decoupe, tolcurve, c, inv, edm, parite, &st);
        if (r == 0) {
            premier = st.premier;
            std::copy(st.depart, st.depart + 3, depart);
            dernier = st.dernier;
        }
        return r;
    };
    // A closed chain links its last element back to the first: the walk stops there.
    for (int e = debut, pas = 0; !fini; pas++) {
        // Neither a deleted element nor one that no longer exists is loaded.
        if (!element_valide(e) || !l_exis(e) || !valid_elt(e))
            return TAM_ELT_ABSENT;
        const bool inv = l_sinv(e) != 0;
        const int t = l_type(e);
        EDM edm;
        init_triedm(&edm);
        const bool a_edm = tes_edm_elt(e) && l_struct_edm_elt(&edm, e);
        const int plan = l_plan(e);
        double f[9];
        if (type_courbe(t)) {
            int err = 0;
            const bool projette = validite_projection(nop, plan, &err) == 1;
            if (err != 0)
                return err;
            Courbe c;
            if (!lit_courbe(e, projette, &c))
                return TAM_TYPE_INCONNU;
            if (const int r = par_courbe(c, inv, a_edm ? &edm : nullptr); r != 0)
                return r;
            const int suivant = l_prosu(e);
            fini = suivant == MAXELT_gen || suivant == debut || pas >= pos_fin_elt_gen;
            e = suivant;
            continue;
        }
        if (lit_extrema_eltgeo(f, e) != 0 || !coupe_element(t, inv, f, &m))
            return TAM_TYPE_INCONNU;
        int err = 0;
        const bool projette = validite_projection(nop, plan, &err) == 1;
        if (err != 0)
            return err;
        for (Morceau& p : m) {
            if (projette) {
                if (p.type == 2) {
                    proj_3d(2, p.v);
                } else if (!projette_arc(&p)) {
                    // No longer circular: the arc of an ellipse is cut as a curve is.
                    Courbe c;
                    if (!arc_en_courbe(p.v, &c))
                        return TAM_TYPE_INCONNU;
                    if (const int r = par_courbe(c, p.inv, a_edm ? &edm : nullptr); r != 0)
                        return r;
                    continue;
                }
            }
            if (imanip == 1) {
                int sinv = p.inv;
                manipule(debm, p.type, &sinv, p.v, p.v);
            }
            if (p.type == 2 && p.inv)
                inv_sens(p.v);
            if (premier) {
                const double* d = debut_courant_tam(p.type, !p.inv, p.v);
                std::copy(d, d + 3, depart);
                premier = false;
            }
            dernier = p;
            const EDM d = a_edm ? dep.pour(edm, p.inv, parite) : edm;
            if (longueur_3d(p.type, p.v) > tolC) {
                const int r = ecrit_morceau(w, p, a_edm ? &d : nullptr);
                if (r != 0)
                    return r;
            }
        }
        const int suivant = l_prosu(e);
        fini = suivant == MAXELT_gen || suivant == debut || pas >= pos_fin_elt_gen;
        e = suivant;
    }
    const double* f = fin_courante_tam(dernier.type, !dernier.inv, dernier.v);
    const double dx = f[0] - depart[0], dy = f[1] - depart[1];
    *iouvert = dx * dx + dy * dy > tolC ? 1 : 0;
    return 0;
}
