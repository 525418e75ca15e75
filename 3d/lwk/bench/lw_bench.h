// The piece of a rendering benchmark: a work directory of its own named by prefix and this
// process, its database limits, the allocator, the state blocks, the solid and rendering kits
// started and the piece's tolerances; false when any of them fails.
#pragma once

#include "lw_mur.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "zvacis.h"
#include "zvlwk.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace lwbench {

inline bool ouvre_piece(const char* prefixe, const char* limites)
{
    const auto dir = std::filesystem::temp_directory_path() / (prefixe + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("ZZCUR", dir.c_str(), 1);
    if (FILE* f = fopen((dir / "INI_MBDD.MAX").c_str(), "w")) {
        fputs(limites, f);
        fclose(f);
    }
    if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0 ||
        ouvre_alloue_bdd(dir.c_str()) != 0 || alloue_init(nullptr) != 0 || ouvre_acis() != 0 ||
        ouvre_lightworks(nullptr) != 0)
        return false;
    affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
    tolc_bdd_uni_gen[0] = tolC;
    return true;
}

// An opening of block bloc with corners t and the history that places it: the side and
// modifier of the block face it pierces.
inline void ouverture(int bloc, const lwtest::geo::Coins& t)
{
    const int o = lwtest::geo::element(201, t);
    cre_his(o);
    all_tri_his(1, o);
    all_mod_his(1, o);
    int cote = 1, m0 = 0;
    for (int s = 1; s <= 3; s++)
        for (int k = 0; k < 15; k++) {
            int a = 0, p = 0, f = -1;
            if (decode_modf_ouverture(s - 1, bloc, k, &a, &p, &f) && f == 0) {
                cote = s, m0 = k;
                s = 4;
                break;
            }
        }
    e_mod_his(0, 10 * cote, o);
    TRIPLET tr;
    init_triplet(&tr);
    tr.p0 = bloc, tr.m0 = m0;
    e_tri_his(0, tr, o);
}

}  // namespace lwbench
