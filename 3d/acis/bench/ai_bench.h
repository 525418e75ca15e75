// The database of a bridge benchmark: a private directory whose limits allow `maxelt` elements,
// the allocator, the modeller and a fresh database opened there, the piece tolerances set.
#pragma once

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_loc.h"
#include "zvacis.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// true when everything opened.
inline bool ouvre_base_bench(const std::filesystem::path& dir, int maxelt)
{
    std::filesystem::create_directories(dir);
    if (FILE* m = std::fopen((dir / "INI_MBDD.MAX").c_str(), "w")) {
        std::fprintf(m, "MAXLOC 64000000\nMAXBOC 100\nMAXELT %d\n", maxelt);
        std::fclose(m);
    }
    setenv("ZZCUR", dir.c_str(), 1);
    if (alloue_allocC(64000000, 100) != 0 || ouvre_acis() != 0) return false;
    if (ouvre_alloue_bdd(dir.c_str()) != 0 || alloue_init(nullptr) != 0) return false;
    affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
    return true;
}

// The private directory of a benchmark, named after it and the process.
inline std::filesystem::path repertoire_bench(const char* nom)
{
    return std::filesystem::temp_directory_path() / (std::string(nom) + "_" + std::to_string(::getpid()));
}
