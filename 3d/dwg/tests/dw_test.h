// Shared fixture of the exchange's tests: a fresh piece and state in a private work directory,
// which is also the current directory of the transfers (their log and info files land there).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_gen.h"
#include "bd_loc.h"
#include "dw_tolerance.h"
#include "zvtables.h"

namespace dwtest {

// The scripted break key (brkkbd wrapped): the answer of the n-th test (from 0), and the
// messages shown (change_message wrapped).
struct Arret {
    int appel = -1;  // the call that answers 1; -1 never
    int appels = 0;
    std::vector<std::string> messages;
};
Arret& arret();

namespace fs = std::filesystem;

inline std::string lit(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class Piece : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        unsetenv("DWGKIT_FAIL");
        desalloue_init();
        ouvre_piece();
        ici_ = std::make_unique<Repertoire>(dir_);
        tolerance() = ReponseTolerance{};
    }
    // The piece and the state opened in the work directory (by its limits file, when there is one).
    // The base library's tables held in the former allocator went with it.
    void ouvre_piece()
    {
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        zvtest::oublie_tables_allocateur();
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        affecte_tolc(0.0001, 1e-8, 4 * atan(1.0), 999999999.9);
    }
    void TearDown() override
    {
        unsetenv("DWGKIT_FAIL");
        ici_.reset();
        desalloue_init();
        ferme_desalloue_bdd();
        zvtest::oublie_tables_allocateur();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    std::unique_ptr<Repertoire> ici_;
};

}  // namespace dwtest
