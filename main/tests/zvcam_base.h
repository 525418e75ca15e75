// The database of a program test opened without windows in the test's work directory, as the
// start-up leaves it, for the tests that write a piece for the program or read back what it saved.
#pragma once

#include <gtest/gtest.h>

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "zvacis.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The modeller started and a database without windows in the directory rep, as start-up
// leaves them.
inline void ouvre_base_sans_fenetre(const std::string& rep)
{
    ASSERT_EQ(ouvre_acis(), 0);
    ASSERT_EQ(ouvre_alloue_bdd(rep.c_str()), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    testing::internal::CaptureStdout();
    int genre = 0;
    initialise_etats(&genre, rep.c_str());
    testing::internal::GetCapturedStdout();
    std::snprintf(sstate[1], LONG_SSTATE, "%s", rep.c_str());
    istate[IS_NB_FENETRES] = 0;
    istate[IS_DISPOSITION_VUES] = 0;
    affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
}

}  // namespace
