// The piece of a rendering benchmark: a work directory of its own named by prefix and this
// process, its database limits, the allocator, the state blocks, the solid and rendering kits
// started and the piece's tolerances; false when any of them fails.
#pragma once

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_loc.h"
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

}  // namespace lwbench
