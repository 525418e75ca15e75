// The tests' own clean-up of superposed segments: a plain sweep of each line (lines are y = k,
// x = k or y = x + k, exact), its segments in number order, with the drawing's rules between two
// of them. The tests and the benchmark compare the renderer's clean-up with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace lwtest {

struct Seg {
    double x0, y0, x1, y1;
    int trait;
};

inline std::set<int> sweep(const std::vector<Seg>& s, int first, int ind_ep, double tolC, int profondeur = 500)
{
    std::set<int> deleted;
    std::map<std::pair<int, double>, std::vector<int>> lines;
    for (size_t k = 0; k < s.size(); k++) {
        const Seg& g = s[k];
        const int n = first + int(k);
        if (std::hypot(g.x1 - g.x0, g.y1 - g.y0) < tolC) {
            continue;
        }
        if (g.y0 == g.y1)
            lines[{0, g.y0}].push_back(n);
        else if (g.x0 == g.x1)
            lines[{1, g.x0}].push_back(n);
        else
            lines[{2, g.y0 - g.x0}].push_back(n);
    }
    const double tolp = tolC * 1.414;
    auto extent = [&](int n, bool y) {
        const Seg& g = s[size_t(n - first)];
        const double a = y ? g.y0 : g.x0, b = y ? g.y1 : g.x1;
        return std::pair<double, double>{std::min(a, b), std::max(a, b)};
    };
    // Short segments go when they are reached; they never take part.
    for (size_t k = 0; k < s.size(); k++)
        if (std::hypot(s[k].x1 - s[k].x0, s[k].y1 - s[k].y0) < tolC)
            deleted.insert(first + int(k));
    for (auto& [key, members] : lines) {
        const bool y = key.first == 1;
        for (auto i = members.rbegin(); i != members.rend(); ++i) {
            if (deleted.count(*i))
                continue;
            const auto [mn, mx] = extent(*i, y);
            const int t1 = s[size_t(*i - first)].trait, typ1 = t1 % 100, ep1 = *i < ind_ep ? t1 / 100 : 2;
            // Elements numbered above ind_ep look back over every element, older ones over 500.
            const int fenetre = *i > ind_ep ? *i : profondeur;
            for (auto j = i + 1; j != members.rend() && *j > *i - fenetre; ++j) {
                if (deleted.count(*j))
                    continue;
                const auto [mn1, mx1] = extent(*j, y);
                if (std::fabs(mx1 - mn) < tolC || std::fabs(mn1 - mx) < tolC)
                    continue;
                if ((mn1 < mn - tolp && mx1 < mx - tolp) || (mn + tolp < mn1 && mx + tolp < mx1))
                    continue;
                const int t2 = s[size_t(*j - first)].trait, typ2 = t2 % 100, ep2 = t2 / 100;
                const bool jcov = mn1 < mn + tolp && mx1 > mx - tolp;
                bool i_goes = false;
                if (typ1 == typ2 && ep1 == ep2) {
                    if (jcov)
                        i_goes = true;
                    else
                        deleted.insert(*j);
                } else if (std::fabs(mn1 - mn) < tolp && std::fabs(mx1 - mx) < tolp) {
                    if (typ1 < typ2 || ep2 < ep1)
                        deleted.insert(*j);
                    else
                        i_goes = true;
                } else if (jcov) {
                    i_goes = ep1 < ep2 || typ2 < typ1;
                } else if (ep2 < ep1 || typ1 < typ2) {
                    deleted.insert(*j);
                }
                if (i_goes) {
                    deleted.insert(*i);
                    break;
                }
            }
        }
    }
    return deleted;
}

} // namespace lwtest
