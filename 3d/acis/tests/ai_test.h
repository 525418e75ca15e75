// Shared fixture of the bridge's tests: the modeller started, a fresh element database in a
// private work directory, bodies made by the kernel directly, and the kit's live counts checked
// at the end.
#pragma once

#include "ai_att.h"
#include "ba_cal.h"
#include "ba_cou.h"
#include "ba_dem.h"
#include "ba_dra.h"
#include "ba_ini.h"
#include "ba_mat.h"
#include "ba_mem.h"
#include "ba_plt.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "ba_vue.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "internal/kit_occt.h"
#include "zvacis.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace aitest {

inline BODY* boite(double dx, double dy, double dz) { return kit::make_registered_body(BRepPrimAPI_MakeBox(dx, dy, dz).Shape()); }
inline BODY* cylindre(double r, double h) { return kit::make_registered_body(BRepPrimAPI_MakeCylinder(r, h).Shape()); }

// The volume of a body measured by the kernel.
inline double volume(BODY* b)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(kit::shape_of(b), p);
    return p.Mass();
}

// The box of a body measured by the kernel on its exact surfaces: xmin, ymin, zmin, xmax, ymax, zmax.
inline std::array<double, 6> bornes(BODY* b)
{
    Bnd_Box x;
    BRepBndLib::AddOptimal(kit::shape_of(b), x, false, false);
    std::array<double, 6> a{};
    x.Get(a[0], a[1], a[2], a[3], a[4], a[5]);
    return a;
}

// The numbers on the edges, then the faces, of a body: one entry per ATTRIB_PTR.
inline std::vector<int> numeros(BODY* b)
{
    std::vector<int> out;
    ENTITY_LIST e, f;
    api_get_edges(b, e);
    api_get_faces(b, f);
    for (ENTITY_LIST* l : {&e, &f})
        for (int i = 0; i < l->count(); ++i)
            for (ATTRIB* a = find_attrib((*l)[i], ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE); a;
                 a = find_next_attrib(a, ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE))
                out.push_back(static_cast<ATTRIB_PTR*>(a)->ref_value);
    return out;
}

// The tolerances of a piece as the start-up sets them, put back as they were at the end.
class Tolerances {
  public:
    Tolerances() { affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9); }
    ~Tolerances() { affecte_tolc(tol_, tolm_, pi_, infini_); }

  private:
    double tol_ = tolC, tolm_ = tolmC, pi_ = piC, infini_ = infiniC;
};

class Base : public batest::WorkDir {
  protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        unsetenv("ZV_ECHEC");
        kit_test_fail_call("", 0);
        ASSERT_EQ(ouvre_acis(), 0);
        desalloue_init();
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        istate[IS_NB_FENETRES] = 0;
        istate[IS_DISPOSITION_VUES] = 0;
        avant_ = kit_live_counts();
    }
    void TearDown() override
    {
        kit_test_fail_at(0);
        // The bodies still held by the piece go with it.
        for (int n = 0; !fin_elt(n); ++n) {
            ACISBODY a;
            if (tes_aci_elt(n) && l_struct_aci_elt(&a, n) && a.pnt) {
                api_delent(static_cast<BODY*>(a.pnt));
                init_acisbody(&a);
                e_struct_aci_elt(&a, n);
            }
        }
        for (BODY* b : propres_) api_delent(b);
        const kit_counts apres = kit_live_counts();
        EXPECT_TRUE(apres == avant_) << "bodies " << apres.bodies << " attribs " << apres.attribs;
        desalloue_init();
        desalloue_equivalences_plotter();
        desalloue_couches();
        desalloue_materiau();
        desalloue_ouvertures();
        desalloue_bdd_dra();
        desalloue_typevue();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    // A body the test owns, deleted at the end.
    BODY* garde(BODY* b)
    {
        propres_.push_back(b);
        return b;
    }
    // A new element of the type, holding the body when one is given.
    static int solide(int type, BODY* b)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_exis(n);
        if (b || type >= 150) {
            cre_aci_elt(n);
            ACISBODY a;
            init_acisbody(&a);
            a.pnt = b;
            e_struct_aci_elt(&a, n);
        }
        return n;
    }
    static BODY* corps(int n)
    {
        ACISBODY a;
        init_acisbody(&a);
        l_struct_aci_elt(&a, n);
        return static_cast<BODY*>(a.pnt);
    }
    kit_counts avant_{};
    std::vector<BODY*> propres_;
};

}  // namespace aitest
