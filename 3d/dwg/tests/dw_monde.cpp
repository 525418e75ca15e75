// The piece's elements as world geometry, and their comparison with ezdxf's world view.
#include "dw_monde.h"

#include "ba_txt.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_pla.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace dwtest {

namespace {

using V = std::array<double, 3>;

V sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// The factor f scales only b, so add(c, ma, x) is the point reached from c by going x times along
// ma.
V add(const V& a, const V& b, double f = 1) { return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]}; }
double dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double len(const V& a) { return std::sqrt(dot(a, a)); }
// The vector must not be null, as its length is the divisor.
V unit(const V& a) { const double l = len(a); return {a[0] / l, a[1] / l, a[2] / l}; }
// The index counts numbers, not points: point k of a list starts at 3 * k.
V at(const std::vector<double>& v, size_t i) { return {v[i], v[i + 1], v[i + 2]}; }

// Points of element plane `plan` into the world.
struct Monde {
    int plan;
    explicit Monde(int p) : plan(p)
    {
        // Plane 1 is the world here, so its points pass through unchanged and need no projection.
        int err = 0;
        if (plan != 1)
            validite_projection(plan, 1, &err);
    }
    V operator()(const double* p) const
    {
        // invproj_3d is given the target plane only and works in place, hence the copy. The source
        // plane comes from the constructor's validite_projection call, so finish with one Monde
        // before building another for a different plane.
        double q[3] = {p[0], p[1], p[2]};
        if (plan != 1)
            invproj_3d(1, q);
        return {q[0], q[1], q[2]};
    }
    V normale() const
    {
        // Taking the difference of two converted points cancels the plane's origin and leaves only
        // its direction.
        const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
        return unit(sub((*this)(z), (*this)(o)));
    }
};

void pousse(std::vector<double>& v, const V& p) { v.insert(v.end(), p.begin(), p.end()); }

// A rational curve of homogeneous poles at u in [0, 1].
V evalue(const COURBE& c, double u)
{
    // A curve without knots is taken as a single quadratic arc, whose six knots fit exactly three
    // poles. The degree is fixed at 2, so n poles need n + 3 knots.
    std::vector<double> k;
    if (c.nbn > 0 && c.adrnod)
        k.assign(c.adrnod, c.adrnod + c.nbn);
    else
        k = {0, 0, 0, 1, 1, 1};
    const int p = 2, n = c.nbp;
    std::vector<double> N(size_t(n) + p + 1, 0.0);
    // Spans are closed on the left only, so u at the last knot would fall in none and the weights
    // would sum to zero. The second test gives it the last span that is not empty: with knots 0 0
    // 0 1 1 1 and u = 1, N[2] is 1.
    for (int i = 0; i < n + p; i++)
        N[i] = (u >= k[i] && u < k[i + 1]) || (u == k.back() && k[i] < k[i + 1] && k[i + 1] == k.back()) ? 1 : 0;
    // Each pass raises the degree by one in place; going up in i is required, since N[i + 1] must
    // still hold the lower degree. Repeated knots contribute zero instead of dividing by zero.
    // With knots 0 0 0 1 1 1 and u = 0.5, the first pass gives 0, 0.5, 0.5 and the second 0.25,
    // 0.5, 0.25.
    for (int d = 1; d <= p; d++)
        for (int i = 0; i + d < n + p; i++) {
            double a = 0, b = 0;
            if (k[i + d] > k[i]) a = (u - k[i]) / (k[i + d] - k[i]) * N[i];
            if (k[i + d + 1] > k[i + 1]) b = (k[i + d + 1] - u) / (k[i + d + 1] - k[i + 1]) * N[i + 1];
            N[i] = a + b;
        }
    double s[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 4; j++)
            s[j] += N[i] * c.adrpts[4 * i + j];
    // The poles hold their coordinates already multiplied by the weight, so one division by the
    // summed weight gives the point.
    return {s[0] / s[3], s[1] / s[3], s[2] / s[3]};
}

// Turns the %% codes into the single-byte characters the element's text is compared with: "45%%d"
// ends in character 176. The codes u and o vanish, any other character stands for itself, so "%%%"
// gives "%", and a "%%" that ends the text is copied as it is.
std::string traduit(const std::string& t)
{
    std::string r;
    for (size_t i = 0; i < t.size(); i++) {
        if (t.compare(i, 2, "%%") == 0 && i + 2 < t.size()) {
            const char c = t[i + 2];
            i += 2;
            if (c == 'd') r += char(176);
            else if (c == 'p') r += char(177);
            else if (c == 'c') r += char(216);
            else if (c != 'u' && c != 'o') r += c;
            continue;
        }
        r += t[i];
    }
    return r;
}

bool proche(const V& a, const V& b, double tol) { return len(sub(a, b)) <= tol; }

std::string ecrit(const V& a)
{
    char b[128];
    snprintf(b, sizeof b, "(%.12g %.12g %.12g)", a[0], a[1], a[2]);
    return b;
}

}  // namespace

std::vector<Ligne> lignes_ezdxf(const std::string& sortie)
{
    std::vector<Ligne> r;
    std::istringstream in(sortie);
    for (std::string l; std::getline(in, l);) {
        std::istringstream s(l);
        Ligne x;
        s >> x.sorte;
        if (x.sorte.empty())
            continue;
        // A text may itself begin with digits, so a TEXT line stops after its six numbers, the
        // point and the direction. The other kinds read numbers until none is left.
        const int n = x.sorte == "TEXT" ? 6 : -1;
        double d;
        for (int i = 0; (n < 0 || i < n) && s >> d; i++)
            x.v.push_back(d);
        if (x.sorte == "TEXT") {
            std::getline(s, x.texte);
            // Only the one separating space goes; further leading spaces belong to the text and
            // are compared.
            if (!x.texte.empty() && x.texte[0] == ' ')
                x.texte.erase(0, 1);
            x.texte = traduit(x.texte);
        }
        r.push_back(x);
    }
    return r;
}

// Lists the elements numbered from premier on, in number order, which is the order compare pairs
// them in; numbers that hold no valid element are skipped.
std::vector<Ligne> lignes_piece(int premier)
{
    std::vector<Ligne> r;
    for (int n = premier; n <= dernier_elt(); n++) {
        if (!valid_elt(n))
            continue;
        // The elements of work planes (their point and axes) are the planes', not the drawing's.
        bool de_plan = false;
        for (int p = 1; p <= lit_max_pla() && !de_plan; p++)
            de_plan = test_axe_plan(n, p) >= 0;
        if (de_plan)
            continue;
        const int type = l_type(n);
        const Monde m(l_plan(n));
        Ligne x;
        x.element = n;
        // Room for four points of three coordinates, matching the count passed in nb; arcs and
        // circles read as far as the third, at f + 6.
        double f[12] = {};
        int32_t nb = 4;
        l_tabfca(3, &nb, f, n);
        switch (type) {
        case 1:
            x.sorte = "PT";
            pousse(x.v, m(f));
            break;
        case 2:
            x.sorte = "SEG";
            pousse(x.v, m(f));
            pousse(x.v, m(f + 3));
            break;
        case 3:
            // The order is two ends, centre, normal; une reads them at 0, 3, 6 and 9.
            x.sorte = "ARC";
            pousse(x.v, m(f));
            pousse(x.v, m(f + 3));
            pousse(x.v, m(f + 6));
            pousse(x.v, m.normale());
            break;
        case 5:
            x.sorte = "XLINE";
            pousse(x.v, m(f));
            // Both points are converted before subtracting, so the direction is the world's, and
            // it is made unit because the distance between the two points has no meaning for an
            // endless line.
            pousse(x.v, unit(sub(m(f + 3), m(f))));
            break;
        case 6: {
            x.sorte = "CIRCLE";
            pousse(x.v, m(f + 6));
            pousse(x.v, m.normale());
            // The radius is measured in the plane's own coordinates, from the point at f to the
            // centre at f + 6.
            x.v.push_back(len(sub(at(std::vector<double>(f, f + 9), 0), at(std::vector<double>(f, f + 9), 6))));
            break;
        }
        case 4: {
            x.sorte = "PLINE";
            int32_t np = 0;
            double* p = nullptr;
            l_adrelt(3, &np, &p, n);
            // The count goes first so that une can report a different number of points before it
            // looks at coordinates.
            x.v.push_back(np);
            for (int i = 0; i < np; i++)
                pousse(x.v, m(p + 3 * i));
            break;
        }
        case 80: {
            x.sorte = "POLY";
            int np = 0, na = 0, nf = 0;
            void *p = nullptr, *a = nullptr, *t = nullptr;
            l_adrpol(0, &np, &p, n);
            l_adrpol(1, &na, &a, n);
            l_adrpol(2, &nf, &t, n);
            // Corners are found in two steps: a face's three entries index the second table, whose
            // values are offsets in doubles into the points, not point numbers. A value of 6 is
            // thus the third point.
            const double* pts = static_cast<double*>(p);
            const int32_t* are = static_cast<int32_t*>(a);
            const int32_t* fac = static_cast<int32_t*>(t);
            x.v.push_back(nf);
            for (int i = 0; i < nf; i++)
                for (int k = 0; k < 3; k++)
                    pousse(x.v, m(pts + are[fac[3 * i + k]]));
            break;
        }
        case 101:
        case 103: {
            x.sorte = "CURVE";
            COURBE c;
            init_courbe(&c);
            // A curve that cannot be read, or has too few poles for degree 2, keeps its line
            // without numbers, so the count of elements still holds and une says "curve unread".
            if (l_struct_courbe(&c, n) != 1 || c.nbp < 3)
                break;
            // Nine samples, both ends included, make the 27 numbers une expects; eighths are exact
            // in binary, so the last u is exactly 1.
            for (int i = 0; i <= 8; i++) {
                const V p = evalue(c, i / 8.0);
                const double q[3] = {p[0], p[1], p[2]};
                pousse(x.v, m(q));
            }
            break;
        }
        case 110: {
            x.sorte = "FACE";
            CARREAU c;
            init_carreau(&c);
            l_carreau_surface(&c, 0, 0, n);
            for (int i = 0; i < 4 && c.adrpts; i++)
                pousse(x.v, m(c.adrpts + 3 * i));
            break;
        }
        case 26: {
            x.sorte = "TEXT";
            TXT t{};
            // A text whose parameters cannot be read still gives a line, without numbers, which
            // then fails the comparison.
            if (recup_param_texte(n, &t) != 0)
                break;
            pousse(x.v, m(t.t0.pt));
            // The angle is turned into a second point one unit away in the plane, so that the
            // converted direction takes the plane's orientation into account.
            const double d[3] = {t.t0.pt[0] + std::cos(t.anglet), t.t0.pt[1] + std::sin(t.anglet), t.t0.pt[2]};
            pousse(x.v, unit(sub(m(d), m(t.t0.pt))));
            x.texte = t.texte ? t.texte : "";
            // The text's memory is released here, with its length, once it has been copied into
            // the line.
            if (t.texte)
                freeC(t.texte, unsigned(t.len_texte));
            break;
        }
        default:
            // Other types give no line at all and do not count in the comparison.
            continue;
        }
        r.push_back(x);
    }
    return r;
}

// Curves are counted under ezdxf's name for them, so the strings of both sides can be compared
// directly. The map sorts the kinds, giving for example "ARC 2 ELL 1 SEG 4 " whatever the order of
// the elements.
std::string comptes(const std::vector<Ligne>& l)
{
    std::map<std::string, int> c;
    for (const Ligne& x : l)
        c[x.sorte == "CURVE" ? "ELL" : x.sorte]++;
    std::string r;
    for (auto& [k, n] : c)
        r += k + " " + std::to_string(n) + " ";
    return r;
}

// Diagonal of the box around the segments and points alone; the list must hold at least one of
// them for the bounds to be set.
double taille(const std::vector<Ligne>& l)
{
    V lo = {1e300, 1e300, 1e300}, hi = {-1e300, -1e300, -1e300};
    for (const Ligne& x : l)
        if (x.sorte == "SEG" || x.sorte == "PT")
            for (size_t i = 0; i + 2 < x.v.size(); i += 3)
                for (int k = 0; k < 3; k++)
                    lo[k] = std::min(lo[k], x.v[i + k]), hi[k] = std::max(hi[k], x.v[i + k]);
    return len(sub(hi, lo));
}

namespace {

// One element against one line of ezdxf; empty when they agree.
std::string une(const Ligne& a, const Ligne& b, double tol)
{
    // An ellipse of the drawing is a curve in the piece, the one pair of different kinds that is
    // accepted.
    const bool courbe = a.sorte == "ELL" && b.sorte == "CURVE";
    if (a.sorte != b.sorte && !courbe)
        return "kind " + b.sorte + " for " + a.sorte;
    if (courbe) {
        if (b.v.size() != 27)
            return "curve unread";
        // An ELL line holds the centre, the two half axes, the start and end points, then a flag
        // for a whole ellipse at 15.
        const V c = at(a.v, 0), ma = at(a.v, 3), mi = at(a.v, 6), s = at(a.v, 9), e = at(a.v, 12);
        for (int i = 0; i < 9; i++) {
            const V p = at(b.v, 3 * size_t(i)), d = sub(p, c);
            // x and y are the sample's coordinates in units of the half axes, so on the ellipse x²
            // + y² is 1; q drops what leaves the plane. With half axes (4,0,0) and (0,2,0) about
            // the origin, (0,2.1,0) gives y = 1.05, an error of 0.05 * 4 = 0.2 against tol.
            const double x = dot(d, ma) / dot(ma, ma), y = dot(d, mi) / dot(mi, mi);
            const V q = add(add(c, ma, x), mi, y);
            if (!proche(p, q, tol) || std::fabs(std::hypot(x, y) - 1) * len(ma) > tol)
                return "off the ellipse at " + ecrit(p);
        }
        const V p0 = at(b.v, 0), p1 = at(b.v, 24);
        // A whole ellipse only has to close on itself, wherever it starts. A partial one must meet
        // both ends, in either direction.
        const bool plein = a.v[15] != 0;
        if (plein ? !proche(p0, p1, tol)
                  : !((proche(p0, s, tol) && proche(p1, e, tol)) || (proche(p0, e, tol) && proche(p1, s, tol))))
            return "ends " + ecrit(p0) + ecrit(p1) + " for " + ecrit(s) + ecrit(e);
        return "";
    }
    if (a.sorte == "POLY" || a.sorte == "PLINE") {
        if (a.v.empty() || b.v.empty() || a.v[0] != b.v[0])
            return "count " + std::to_string(b.v.empty() ? -1 : int(b.v[0])) + " for " +
                   std::to_string(a.v.empty() ? -1 : int(a.v[0]));
    }
    if (a.sorte == "ARC") {
        const V n = at(a.v, 9), nb = at(b.v, 9);
        V s = at(b.v, 0), e = at(b.v, 3);
        // The same arc seen from the other side of its plane runs the other way, so opposite
        // normals exchange the ends before they are compared.
        if (dot(n, nb) < 0)
            std::swap(s, e);
        if (!proche(s, at(a.v, 0), tol) || !proche(e, at(a.v, 3), tol) || !proche(at(b.v, 6), at(a.v, 6), tol))
            return "arc " + ecrit(s) + ecrit(e) + ecrit(at(b.v, 6)) + " for " + ecrit(at(a.v, 0)) + ecrit(at(a.v, 3)) +
                   ecrit(at(a.v, 6));
        // Either sense of the normal is accepted. The limit is not tol, because this is the cosine
        // between unit vectors and not a length.
        if (std::fabs(std::fabs(dot(n, nb)) - 1) > 1e-9)
            return "arc plane";
        return "";
    }
    if (a.sorte == "CIRCLE") {
        if (!proche(at(b.v, 0), at(a.v, 0), tol) || std::fabs(a.v[6] - b.v[6]) > tol ||
            std::fabs(std::fabs(dot(at(a.v, 3), at(b.v, 3))) - 1) > 1e-9)
            return "circle " + ecrit(at(b.v, 0)) + " r " + std::to_string(b.v[6]);
        return "";
    }
    if (a.sorte == "TEXT" && a.texte != b.texte)
        return "text '" + b.texte + "' for '" + a.texte + "'";
    // Equal sizes are needed before the loop below, which reads both lists with one index.
    if (a.v.size() != b.v.size())
        return "numbers " + std::to_string(b.v.size()) + " for " + std::to_string(a.v.size());
    // Values are compared one by one in their order, so a segment with its ends exchanged counts
    // as different.
    for (size_t i = 0; i < a.v.size(); i++)
        if (std::fabs(a.v[i] - b.v[i]) > tol)
            return "value " + std::to_string(i) + ": " + std::to_string(b.v[i]) + " for " + std::to_string(a.v[i]);
    return "";
}

}  // namespace

std::string compare(const std::vector<Ligne>& attendu, const std::vector<Ligne>& lu, double tol)
{
    std::string r;
    // A different count does not stop the comparison: the common lines are still compared by
    // position, so one missing element can make every later pair differ.
    if (attendu.size() != lu.size())
        r += "elements " + std::to_string(lu.size()) + " for " + std::to_string(attendu.size()) + "\n";
    for (size_t i = 0; i < attendu.size() && i < lu.size(); i++) {
        const std::string d = une(attendu[i], lu[i], tol);
        if (!d.empty())
            r += "line " + std::to_string(i) + " (element " + std::to_string(lu[i].element) + ", " + attendu[i].sorte +
                 "): " + d + "\n";
        // Enough to see what is wrong; a shifted list would otherwise report nearly all its lines.
        if (r.size() > 4000)
            break;
    }
    return r;
}

}  // namespace dwtest
