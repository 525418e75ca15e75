// Interim bodies of the stored dimension text and of the point interpreter that the dimension
// record and storage call; listed in doc/interim.md.
#include "ba_interim_42b.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ba_dem.h"

namespace {

std::string trim(std::string_view s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return {};
    const size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

}  // namespace

int compose_text_cote(char* prefix, char* name, char* suffix, char* out)
{
    std::string p = trim(prefix).substr(0, 20), n = trim(name).substr(0, 13), s = trim(suffix).substr(0, 20);
    if (!s.empty() && (!n.empty() || !p.empty()))
        s = " " + s;
    if (!p.empty() && !n.empty())
        p += " ";
    strcpy(prefix, p.c_str());
    strcpy(name, n.c_str());
    strcpy(suffix, s.c_str());
    snprintf(out, 80, "%s!%s!%s", p.c_str(), n.c_str(), s.c_str());
    return 0;
}

int decompose_text_cote(char* stored, char* prefix, char* name, char* suffix)
{
    const std::string_view t(stored);
    const size_t a = t.find('!');
    const size_t b = a == std::string_view::npos ? a : t.find('!', a + 1);
    strcpy(prefix, trim(t.substr(0, a)).c_str());
    strcpy(name, a == std::string_view::npos ? "" : trim(t.substr(a + 1, b == t.npos ? t.npos : b - a - 1)).c_str());
    strcpy(suffix, b == std::string_view::npos ? "" : trim(t.substr(b + 1)).c_str());
    return 0;
}

// A typed point only: the typed values, point kind 0 in the plane fixed so far; a pick gives
// nothing.
int commun_point_mask(int, int mask, int f1, int, double, double, int iclavier, double* trnum, double* pt,
                      int* trouve, int*, int* itab1, int* m0, int* itab2, int* m1, int* typdef, int* nbelt)
{
    char l[96];
    snprintf(l, sizeof l, "commun_point_mask %d %d %d", mask, f1, iclavier);
    journal_demarrage(l);
    *trouve = 0;
    *nbelt = 0;
    if (iclavier <= 0)
        return 0;
    for (int i = 0; i < 3; i++)
        pt[i] = iclavier > i ? trnum[i] : 0;
    *itab1 = *itab2 = -1;
    *m0 = *m1 = 0;
    *typdef = 0;
    return 1;
}
