// Interim curve tangent, segment-dialogue block creation and point file reader.
#include "ge_interim_39a.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ba_ord.h"
#include "bdd.h"

int courbe_tgt(int, int, double*, const double*, int) { return 71; }

int creation_bloc(int, int, int, int, int, int, const double*, int, int, int, int, int, int, int,
                  int, double*, double*, double*, double*, double, double, int* noelt)
{
    *noelt = MAXELT_gen;
    return 265;
}

int traite_fic_points(const char* nom, int mode, int* nb)
{
    *nb = 0;
    FILE* f = std::fopen(nom, "r");
    if (!f) return 13;
    std::vector<std::array<double, 3>> pts;
    char ligne[1024];
    while (std::fgets(ligne, sizeof ligne, f)) {
        if (char* d = std::strchr(ligne, '#')) *d = 0;
        double v[4] = {0, 0, 0, 0};
        int n = 0;
        char* p = ligne;
        while (n < 4) {
            while (*p == ' ' || *p == '\t' || *p == ',' || *p == ';') p++;
            char* fin = nullptr;
            const double x = std::strtod(p, &fin);
            if (fin == p) break;
            v[n++] = x;
            p = fin;
        }
        if (n >= 2) pts.push_back({v[0], v[1], v[2]});
    }
    std::fclose(f);
    if (pts.empty()) return 148;
    if (mode != 1) std::sort(pts.begin(), pts.end());
    for (const auto& q : pts) ba_ajout_tampon_bdd(3, q.data());
    *nb = (int)pts.size();
    return 0;
}
