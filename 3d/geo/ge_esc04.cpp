// Helical staircase layout: the helix prepared from the record (outer diameter, heights, turns),
// the outline run around the centre and offset inside its stringer, and the treads, riser
// boards and stringer pieces laid out a third of a step at a time.
#include "ge_err.h"
#include "ge_esc.h"

#include "ba_cal.h"
#include "ba_sta.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using PT3 = std::array<double, 3>;

double unite() { return rstate[RS_COEF_UNITE] > 0 ? rstate[RS_COEF_UNITE] : 1.0; }

// An angle brought into (-pi, pi].
double normalise(double a)
{
    a = std::fmod(a, 2 * M_PI);
    if (a > M_PI) a -= 2 * M_PI;
    if (a <= -M_PI) a += 2 * M_PI;
    return a;
}

double dist2d(const PT3& a, const PT3& b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// Segments ab and cd crossing within both (ends included, within tolC): the crossing and its
// parameter u along cd.
bool coupe(const PT3& a, const PT3& b, const PT3& c, const PT3& d, PT3* x, double* u)
{
    const double rx = b[0] - a[0], ry = b[1] - a[1], sx = d[0] - c[0], sy = d[1] - c[1];
    const double lr = std::hypot(rx, ry), ls = std::hypot(sx, sy);
    const double den = rx * sy - ry * sx;
    if (lr <= 0 || ls <= 0 || std::fabs(den) <= 1e-12 * lr * ls) return false;
    const double qx = c[0] - a[0], qy = c[1] - a[1];
    const double t = (qx * sy - qy * sx) / den, v = (qx * ry - qy * rx) / den;
    const double ea = tolC / lr, ec = tolC / ls;
    if (t < -ea || t > 1 + ea || v < -ec || v > 1 + ec) return false;
    *x = {a[0] + t * rx, a[1] + t * ry, 0};
    *u = v;
    return true;
}

// The helix: centre, direction of stepping, radii (inner circle, far end of the radial lines),
// stringer thicknesses inside (L) and outside (I), the outline and its offset when given.
struct Helice {
    PT3 c{};
    int sens = 1;
    double ri = 0, ro = 0, L = 0, I = 0;
    bool contour = false;
    ESC_COTE ct, off;
};

PT3 rayon(const Helice& h, double a, double r) { return {h.c[0] + r * std::cos(a), h.c[1] + r * std::sin(a), 0}; }

// The segment of polyline P that the radial line at angle a crosses, searched from the last
// segment back; -1 when none. A crossing at a segment's end (fin false) or start (fin true) is
// taken only when no other is found, so that a third starting on a corner takes the segment
// after it and one ending on it the segment before.
int cherche(const Helice& h, const ESC_COTE& P, double a, bool fin, PT3* x)
{
    const PT3 A = rayon(h, a, h.ri), B = rayon(h, a, h.ro);
    int repli = -1;
    PT3 xr{};
    for (int s = int(P.size()) - 2; s >= 0; s--) {
        PT3 q{};
        double u = 0;
        if (!coupe(A, B, P[size_t(s)], P[size_t(s + 1)], &q, &u)) continue;
        const double e = tolC / std::max(dist2d(P[size_t(s)], P[size_t(s + 1)]), tolC);
        const bool au_bout = fin ? u < e : u > 1 - e;
        if (!au_bout) {
            *x = q;
            return s;
        }
        if (repli < 0) repli = s, xr = q;
    }
    if (repli >= 0) *x = xr;
    return repli;
}

// The outline turned in the stepping direction, its last segment cut at the start ray, and its
// offset inward by I. 0 or 405.
int prepare_contour(Helice& h, ESC_COTE ct)
{
    ESC_COTE net;
    for (const PT3& p : ct)
        if (net.empty() || dist2d(net.back(), p) > tolC) net.push_back(p);
    if (net.size() < 2) return ERR_CONTOUR;
    auto angle = [&](const PT3& p) { return std::atan2(p[1] - h.c[1], p[0] - h.c[0]); };
    const bool direct = normalise(angle(net[1]) - angle(net[0])) > 0;
    if (direct != (h.sens < 0)) std::reverse(net.begin(), net.end());
    const size_t n = net.size();
    const PT3 bout = {h.c[0] + 3 * (net[0][0] - h.c[0]), h.c[1] + 3 * (net[0][1] - h.c[1]), 0};
    PT3 x{};
    double u = 0;
    if (coupe(h.c, bout, net[n - 2], net[n - 1], &x, &u) && u > tolC / dist2d(net[n - 2], net[n - 1])) {
        x[2] = net[n - 1][2];
        net[n - 1] = x;
    }
    double loin = 0;
    for (const PT3& p : net) loin = std::max(loin, dist2d(h.c, p));
    h.ro = 1.5 * loin;
    // Unit directions and left normals of the segments.
    std::vector<PT3> dir(n - 1), nor(n - 1);
    for (size_t s = 0; s + 1 < n; s++) {
        const double l = dist2d(net[s], net[s + 1]);
        dir[s] = {(net[s + 1][0] - net[s][0]) / l, (net[s + 1][1] - net[s][1]) / l, 0};
        nor[s] = {-dir[s][1], dir[s][0], 0};
    }
    const PT3 essai = {net[0][0] + h.I * nor[0][0], net[0][1] + h.I * nor[0][1], 0};
    const double cote = dist2d(h.c, essai) <= dist2d(h.c, net[0]) ? 1 : -1;
    h.off.assign(n, PT3{});
    for (size_t k = 0; k < n; k++) {
        PT3 v;
        double l = h.I;
        if (k == 0) v = nor[0];
        else if (k == n - 1) v = nor[n - 2];
        else {
            const double cs = dir[k - 1][0] * dir[k][0] + dir[k - 1][1] * dir[k][1];
            if (cs <= tolC - 1) return ERR_CONTOUR;
            v = {nor[k - 1][0] + nor[k][0], nor[k - 1][1] + nor[k][1], 0};
            const double nv = std::hypot(v[0], v[1]);
            v = {v[0] / nv, v[1] / nv, 0};
            l = h.I / std::sqrt((1 + cs) / 2);
        }
        h.off[k] = {net[k][0] + cote * l * v[0], net[k][1] + cote * l * v[1], net[k][2]};
    }
    h.ct = net;
    h.contour = true;
    return 0;
}

ESC_QUAD quad(const PT3& a, const PT3& b, const PT3& c, const PT3& d)
{
    ESC_QUAD q{};
    const PT3* p[4] = {&a, &b, &c, &d};
    for (int k = 0; k < 4; k++) std::memcpy(q.p[k], p[k]->data(), sizeof q.p[k]);
    return q;
}
PT3 coin(const ESC_QUAD& q, int k) { return {q.p[k][0], q.p[k][1], q.p[k][2]}; }

// The crossing of the line from the centre through o with the line ab (both unbounded).
PT3 sur_ligne(const PT3& c, const PT3& o, const PT3& a, const PT3& b)
{
    const double rx = o[0] - c[0], ry = o[1] - c[1], sx = b[0] - a[0], sy = b[1] - a[1];
    const double den = rx * sy - ry * sx;
    if (den == 0) return a;
    const double t = ((a[0] - c[0]) * sy - (a[1] - c[1]) * sx) / den;
    return {c[0] + t * rx, c[1] + t * ry, 0};
}

}  // namespace

int esc_helice(const double* centre, const double* accesbas, int sens, double diamint, double diamext,
               double nbtours, double hautm, int nbmarches, double epaisseurcm, double epaisseurm, double nezm,
               double epaislg, double epaisld, const ESC_COTE& ct, ESC_DECOMPO* d)
{
    *d = ESC_DECOMPO{};
    if (nbmarches <= 0) return ERR_COMPTE;
    const double u = unite();
    Helice h;
    h.c = {centre[0], centre[1], 0};
    h.sens = sens >= 0 ? 1 : -1;
    h.ri = diamint / 2;
    // The side the stair turns toward is inner: the right one when sens is +1.
    h.L = h.sens > 0 ? epaisld : epaislg;
    h.I = h.sens > 0 ? epaislg : epaisld;
    if (ct.size() >= 2) {
        if (const int r = prepare_contour(h, ct)) return r;
    } else {
        h.ro = diamext / 2;
    }
    const double rg = std::min((2 * h.ro + diamint) / 4 + h.sens * (epaisld - epaislg) / 2, h.ri + h.L + 500 * u);
    double g = std::atan2(accesbas[1] - centre[1], accesbas[0] - centre[0]);
    const double M = accesbas[2];
    const double angm = -h.sens * nbtours * 2 * M_PI / nbmarches / 3;
    std::vector<ESC_QUAD>& ext = h.sens > 0 ? d->limong : d->limond;
    std::vector<ESC_QUAD>& inn = h.sens > 0 ? d->limond : d->limong;
    const double rint = h.ri + h.L, rext = h.ro - h.I;
    for (int s = 0; s < nbmarches; s++) {
        const double zt = M + (s + 1) * hautm;
        for (int i = 0; i < 3; i++) {
            const double ga = g, gb = g + angm;
            const double z0 = M + (s + i / 3.0) * hautm, z3 = M + (s + (i + 1) / 3.0) * hautm;
            ESC_QUAD in = quad(rayon(h, ga, h.ri), rayon(h, ga, rint), rayon(h, gb, rint), rayon(h, gb, h.ri));
            in.p[0][2] = in.p[1][2] = z0, in.p[2][2] = in.p[3][2] = z3;
            // The outer side's pieces: points on the outer edge and on the stringer's inner face.
            std::vector<PT3> bord, face;
            if (!h.contour) {
                bord = {rayon(h, ga, h.ro), rayon(h, gb, h.ro)};
                face = {rayon(h, ga, rext), rayon(h, gb, rext)};
            } else {
                PT3 oa{}, ob{}, xa{}, xb{};
                const int so_a = cherche(h, h.off, ga, false, &oa), so_b = cherche(h, h.off, gb, true, &ob);
                const int s_a = cherche(h, h.ct, ga, false, &xa), s_b = cherche(h, h.ct, gb, true, &xb);
                if (so_a < 0 || so_b < 0 || s_a < 0 || s_b < 0 || s_b < s_a) return ERR_CONTOUR;
                bord.push_back(xa), face.push_back(oa);
                for (int j = s_a + 1; j <= s_b; j++) bord.push_back(h.ct[size_t(j)]), face.push_back(h.off[size_t(j)]);
                bord.push_back(xb), face.push_back(ob);
            }
            // Heights along the third by angle.
            auto hauteur = [&](const PT3& p) {
                const double a = normalise(std::atan2(p[1] - h.c[1], p[0] - h.c[0]) - ga);
                return M + (s + (i + std::clamp(a / angm, 0.0, 1.0)) / 3) * hautm;
            };
            const size_t np = bord.size() - 1;
            std::vector<ESC_QUAD> pieces;
            for (size_t k = 0; k < np; k++) {
                ESC_QUAD q = quad(bord[k], face[k], face[k + 1], bord[k + 1]);
                q.p[0][2] = q.p[1][2] = k == 0 ? z0 : hauteur(bord[k]);
                q.p[2][2] = q.p[3][2] = k + 1 == np ? z3 : hauteur(bord[k + 1]);
                pieces.push_back(q);
            }
            ext.insert(ext.end(), pieces.begin(), pieces.end());
            inn.push_back(in);
            // The inner side keeps as many records: the extra ones are empty.
            for (size_t k = 1; k < np; k++) {
                ESC_QUAD vide{};
                vide.vide = 1;
                inn.push_back(vide);
            }
            if (i == 0 && nezm != 0) {
                const double gn = ga + h.sens * nezm / rg;
                ESC_QUAD t = quad(rayon(h, gn, rint), rayon(h, gn, rext), coin(pieces[0], 1), coin(in, 1));
                altitude_marche(&t, zt);
                d->marche.push_back(t);
            }
            // Treads between the stringers' inner faces, cut where the outer side turns.
            std::vector<PT3> coupes = {coin(in, 1)};
            for (size_t k = 1; k < np; k++) coupes.push_back(sur_ligne(h.c, face[k], coin(in, 1), coin(in, 2)));
            coupes.push_back(coin(in, 2));
            const size_t premier = d->marche.size();
            for (size_t k = 0; k < np; k++) {
                ESC_QUAD t = quad(coupes[k], face[k], face[k + 1], coupes[k + 1]);
                altitude_marche(&t, zt);
                d->marche.push_back(t);
            }
            if (i == 0 && epaisseurcm != 0) {
                const double gr = ga - h.sens * epaisseurcm / rg;
                const ESC_QUAD& t = d->marche[premier];
                ESC_QUAD c = quad(coin(t, 0), coin(t, 1), rayon(h, gr, rext), rayon(h, gr, rint));
                altitude_marche(&c, zt - epaisseurm);
                d->cm.push_back(c);
                if (s > 0) {
                    ESC_QUAD e = c;
                    altitude_marche(&e, M + s * hautm);
                    d->marche.push_back(e);
                }
            }
            g = normalise(gb);
        }
    }
    if (h.contour) {
        auto* ligne = reinterpret_cast<double(*)[3]>(h.off.data());
        clip_marches(1, d->marche.data(), d->cm.data(), ligne, ligne, int(d->marche.size()), int(d->cm.size()),
                     int(h.off.size()));
    }
    return 0;
}

int decompo_escalier_helic_spir(ESC_PARAMS* p, int code, const ESC_COTE& ctg, ESC_DECOMPO* d)
{
    *d = ESC_DECOMPO{};
    const double u = unite();
    const double altitude = p->type_altitude ? p->altitude_base_forcee : p->p1[2];
    if (code == 15) {
        if (!p->diamext) p->diametreext = 2 * std::hypot(p->p1[0] - p->p0[0], p->p1[1] - p->p0[1]);
        const int k = ((p->limon & 2) != 0) + ((p->limon & 1) != 0);
        if (p->diametreext <= p->diametreint + 2 * k * p->epaisseurlimon) return ERR_COMPTE;
    }
    if (!p->hauteursol && p->nbm_hel + p->hauteurm < 2) {
        p->hautsolsol = p->p2[2] - p->p1[2];
        if (p->hauteurm && !p->nbm_hel) {
            p->nbmarches_hel = p->hautm != 0 ? int(p->hautsolsol / p->hautm) : 0;
            if (p->nbmarches_hel != 0) p->hautm = p->hautsolsol / p->nbmarches_hel;
        } else if (p->nbm_hel && !p->hauteurm && p->nbmarches_hel > 0) {
            p->hautm = p->hautsolsol / p->nbmarches_hel;
        }
    }
    if (p->nbmarches_hel <= 0) return ERR_COMPTE;
    // The going is measured on the circle of radius diametreint / 2 + 500 mm.
    if (!p->nbtour && p->largeur)
        p->nbtours = p->largm * p->nbmarches_hel / M_PI / (1000 * u + p->diametreint);
    const double el = p->epaisseurlimon;
    const int r = esc_helice(p->p0, p->p1, p->sens ? 1 : -1, p->diametreint, p->diametreext, p->nbtours, p->hautm,
                             p->nbmarches_hel, p->epaisseurcm, p->epaisseurm, p->nezm, (p->limon & 2) ? el : 0.1,
                             (p->limon & 1) ? el : 0.1, code == 31 ? ctg : ESC_COTE{}, d);
    d->altitude = altitude;
    return r;
}
