// What libzvba.so exports: the operations, not the helpers its files share.
#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// Mangled names, as the dynamic linker sees them.
TEST(Exports, HelpersStayInsideTheLibrary)
{
    void* lib = dlopen(ZVBA_FILE, RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    const struct {
        const char* nom;
        bool exporte;
    } cases[] = {
        {"_Z5dintdPKdS0_Pd", true},                       // dintd
        {"_Z10cintcadrevPKdiS0_PA9_d", true},             // cintcadrev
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
        EXPECT_EQ(dlsym(lib, c.nom) != nullptr, c.exporte) << c.nom;
    dlclose(lib);
}

}  // namespace
