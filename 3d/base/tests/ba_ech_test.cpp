// The forced-failure switch: ZV_ECHEC names whole services, separated by commas.
#include "ba_ech.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ForcedFailure, OnlyTheServicesNamedInTheVariableFail)
{
    const struct {
        const char* variable;  // nullptr: not set
        const char* service;
        int echec;
    } cas[] = {
        {nullptr, "ouvre_bdd_dra", 0},
        {"", "ouvre_bdd_dra", 0},
        {"ouvre_bdd_dra", "ouvre_bdd_dra", 1},
        {"agp_debut_applic,ouvre_bdd_dra", "ouvre_bdd_dra", 1},
        {"ouvre_bdd_dra,agp_debut_applic", "agp_debut_applic", 1},
        {"a,pr_allocation_general_usinage,b", "pr_allocation_general_usinage", 1},
        // A name is matched whole, never a part of one.
        {"ouvre_bdd_dra_annexe", "ouvre_bdd_dra", 0},
        {"ouvre_bdd_dra", "ouvre_bdd", 0},
        {"xouvre_bdd_dra", "ouvre_bdd_dra", 0},
        {"ouvre_bdd_dra ", "ouvre_bdd_dra", 0},
        {"OUVRE_BDD_DRA", "ouvre_bdd_dra", 0},
    };
    for (const auto& c : cas) {
        if (c.variable)
            setenv("ZV_ECHEC", c.variable, 1);
        else
            unsetenv("ZV_ECHEC");
        EXPECT_EQ(echec_force(c.service), c.echec) << (c.variable ? c.variable : "(unset)") << " " << c.service;
    }
    unsetenv("ZV_ECHEC");
}

}  // namespace
