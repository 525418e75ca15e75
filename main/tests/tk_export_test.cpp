// What zvcam exports of the toolkit: its operations, not the helpers its files share. The test
// program is linked like zvcam (-rdynamic, the same objects).
#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// Mangled names, as the dynamic linker sees them.
TEST(ToolkitExports, HelpersStayInside)
{
    const struct {
        const char* nom;
        bool exporte;
    } cases[] = {
        {"_Z10calculer_zddPdP14DATA_PROJ_3AXE", true},
        {"_Z10TldappendCdP2LD", true},
        {"_Z26intersec_vertical_ray_edgeddPdP14DATA_PROJ_3AXEP14EDGE_PROJ_3AXE", false},
        {"_Z16PG2isptsinpg_tam3PG2S_Pi", false},
        {"_ZN2tk8nid_freeI3LLD2LDEEiPT_PFiPT0_Eb", false},   // tk::nid_free<LLD, LD>
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlsym(RTLD_DEFAULT, c.nom) != nullptr, c.exporte) << c.nom;
}

}  // namespace
