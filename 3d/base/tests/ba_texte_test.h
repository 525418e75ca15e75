// Shared fixture of the text tests on a real database: a fresh piece with the fonts loaded,
// plain elements, placing references and the display points of a text.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "ba_txt.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bdd.h"
#include "gr_fon.h"

namespace batest {

class TextePiece : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        if (HasFatalFailure())
            return;
        if (!limites().empty())
            std::ofstream(dir_ / "INI_MBDD.MAX") << limites();
        piece_neuve();
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.c_str());
        init_tab_font();
    }
    void TearDown() override
    {
        desalloue_tab_font();
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    // The database limits file; none with an empty text.
    virtual std::string limites() const { return "MAXELT 1000\n"; }

    // A visible element of that type in plane 0 with those reals.
    static int element(int type, std::vector<double> fca)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(0, n);
        e_tabfca(1, int32_t(fca.size()), fca.data(), n);
        e_exis(n);
        e_visu(n);
        return n;
    }
    static TRIPLET reference(int p0, int m0, int p1, int m1, double x, double y, double z = 0)
    {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = p0, t.m0 = m0, t.p1 = p1, t.m1 = m1;
        t.pt[0] = x, t.pt[1] = y, t.pt[2] = z;
        return t;
    }
    // The display points of text n, three reals each.
    static std::vector<double> points(int n)
    {
        double fca[9];
        int nb = 0, nr = 0, np = 0;
        unsigned char* b = nullptr;
        double *r = nullptr, *p = nullptr;
        lit_fca_texte(n, fca, &nb, &b, &nr, &r, &np, &p);
        return p ? std::vector<double>(p, p + 3 * np) : std::vector<double>{};
    }
};

}  // namespace batest
