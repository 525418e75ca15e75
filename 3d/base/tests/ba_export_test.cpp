// What libzvba.so exports: the operations, not the helpers its files share. The library's
// dynamic symbol table is read with nm, as the dynamic linker would see it (loading the library
// beside the test's own copy of its objects would define every name twice).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

std::set<std::string> exportes(const std::string& bibliotheque)
{
    std::set<std::string> noms;
    const std::string commande = "nm -D --defined-only '" + bibliotheque + "'";
    FILE* f = popen(commande.c_str(), "r");
    if (!f)
        return noms;
    char ligne[4096];
    while (fgets(ligne, sizeof ligne, f)) {
        char type[8], nom[4000];
        unsigned long long adresse;
        if (sscanf(ligne, "%llx %7s %3999s", &adresse, type, nom) == 3)
            noms.insert(nom);
    }
    pclose(f);
    return noms;
}

// Mangled names.
TEST(Exports, HelpersStayInsideTheLibrary)
{
    const std::set<std::string> noms = exportes(ZVBA_FILE);
    ASSERT_FALSE(noms.empty()) << "nm gave nothing for " << ZVBA_FILE;
    const struct {
        const char* nom;
        bool exporte;
    } cases[] = {
        {"_Z5dintdPKdS0_Pd", true},                       // dintd
        {"_Z10cintcadrevPKdiS0_PA9_d", true},             // cintcadrev
        {"_Z18decomp_nomi_denomidPmS_", true},            // decomp_nomi_denomi
        {"_Z11code_point2PKddd", false},                  // code_point2
        {"_Z8test_segidPKdPd", false},                    // test_seg
        {"_Z5testxiiddPKdPdPi", false},                   // testx
        {"_Z5testyiiddPKdPdPi", false},                   // testy
        {"_Z12const_cadranidPKdPd", false},               // const_cadran
        {"_Z13psiteta_eulerdddddi", false},               // psiteta_euler
        {"_Z10dist_dt_ptPKdS0_", false},                  // dist_dt_pt
        {"_Z11rec_int_recPKdS0_", false},                 // rec_int_rec
        {"_Z12dist_ext_segPKdS0_", false},                // dist_ext_seg
        {"_Z29calcul_altitude_point_segmentPKdPd", false},
        {"_Z28calcul_altitude_point_cercleiPKdPd", false},
        {"_Z4posePddd", false},                           // pose
        {"_Z5rayonPKd", false},                           // rayon
    };
    for (const auto& c : cases)
        EXPECT_EQ(noms.count(c.nom) == 1, c.exporte) << c.nom;
}

}  // namespace
