// A block element of the tests: 10 x 5 x 3 on work plane 1, its edges' visibility given.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "bd_geo.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"

namespace lwtest {

// Corners 0-3 the bottom, 4-7 the top; edges 4 and 6 run along the front (y = 0). Only the
// edges listed are visible; with a flag at or above 0 a thirteenth edge (corners 0 and 1) is
// added with that flag. The element's number, its drawing mode set.
inline int bloc_10_5_3(int mode, const std::vector<int>& visibles, int drapeau_extra = -1)
{
    const int n = aj_bdd_elt();
    e_type(200, n);
    e_exis(n);
    e_plan(1, n);
    auto* c = static_cast<double*>(mallocC(24 * sizeof(double)));
    const double coins[24] = {0, 0, 0, 10, 0, 0, 10, 5, 0, 0, 5, 0, 0, 0, 3, 10, 0, 3, 10, 5, 3, 0, 5, 3};
    std::copy(coins, coins + 24, c);
    EXPECT_EQ(ecrit_specifiques_aretes_faces(c, n), 0);
    int nbp = 0, nba = 0, nbf = 0;
    double* pts = nullptr;
    int16_t* extra = nullptr;
    unsigned char *bits = nullptr, *faces = nullptr;
    lit_adr_liste_points_matiere_bloc(&nbp, &pts, n);
    lit_adrs_aretes_bits_matiere_bloc(&nba, &extra, &bits, n);
    lit_adr_bits_faces_matiere_bloc(&nbf, &faces, n);
    EXPECT_EQ(nba, 12);
    freeC(bits, unsigned(nba));
    const bool avec_extra = drapeau_extra >= 0;
    const int nb = avec_extra ? 13 : 12;
    auto* b = static_cast<unsigned char*>(mallocC(unsigned(nb)));
    std::fill(b, b + nb, 0);
    for (int k : visibles)
        b[k] = 1;
    int16_t* x = nullptr;
    if (avec_extra) {
        b[12] = static_cast<unsigned char>(drapeau_extra);
        x = static_cast<int16_t*>(mallocC(2 * sizeof(int16_t)));
        x[0] = 0, x[1] = 1;
    }
    remplace_caracs_matiere_bloc(nbp, pts, nb, b, avec_extra ? 1 : 0, x, nbf, faces, n);
    e_blov(mode, n);
    return n;
}

}  // namespace lwtest
