// The program's attributes, the numbering of bodies, the frame and the modeller's start, on
// bodies made by the kernel and files written and read back.
#include "ai_test.h"

#include <cstdio>
#include <string>

namespace {

using aitest::boite;
using aitest::numeros;

class Attributs : public aitest::Base {};

TEST_F(Attributs, LevelsAndTypeTests)
{
    BODY* b = garde(boite(1, 1, 1));
    ATTRIB_VEK* v = new ATTRIB_VEK(b);
    ATTRIB_PTR* p = new ATTRIB_PTR(b, 4);
    ATTRIB_OST* o = new ATTRIB_OST(b, 1, 2, 3, 4, 5);
    // The flags follow the class tree: ATTRIB_PTR and ATTRIB_OST also pass the ATTRIB_VEK test but
    // never each other's. The body, an entity that is no attribute, and a null pointer fail all
    // three.
    const struct {
        const ENTITY* e;
        bool vek, ptr, ost;
    } cas[] = {{nullptr, false, false, false}, {v, true, false, false}, {p, true, true, false}, {o, true, false, true}, {b, false, false, false}};
    for (const auto& c : cas) {
        EXPECT_EQ(!!is_ATTRIB_VEK(c.e), c.vek);
        EXPECT_EQ(!!is_ATTRIB_PTR(c.e), c.ptr);
        EXPECT_EQ(!!is_ATTRIB_OST(c.e), c.ost);
    }
    // Positive levels count from the base: 1 is ATTRIB, 2 is ATTRIB_VEK. Level 0 names the
    // object's own class and -1 its parent. One level deeper than the object goes, 4 for p and 3
    // for v, gives -1.
    EXPECT_EQ(p->identity(4), -1);
    EXPECT_EQ(v->identity(3), -1);
    EXPECT_EQ(p->identity(0), ATTRIB_PTR_TYPE);
    EXPECT_EQ(p->identity(2), ATTRIB_VEK_TYPE);
    EXPECT_EQ(p->identity(-1), ATTRIB_VEK_TYPE);
    EXPECT_EQ(p->identity(1), ATTRIB_TYPE);
    EXPECT_NE(ATTRIB_PTR_TYPE, ATTRIB_OST_TYPE);
    EXPECT_STREQ(p->type_name(), "Pointer_reference");
    EXPECT_STREQ(o->type_name(), "Offset_natur");
    EXPECT_STREQ(v->type_name(), "VEK");
    // Both marks sit on the same body, so the second type argument has to pick the right one; the
    // two -1 leave the deeper levels open.
    EXPECT_EQ(find_attrib(b, ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1), p);
    EXPECT_EQ(find_attrib(b, ATTRIB_VEK_TYPE, ATTRIB_OST_TYPE, -1, -1), o);
    // Each class lives on its own free list.
    EXPECT_EQ(kit_free_list::find("Pointer_reference")->live(), 1);
    EXPECT_EQ(kit_free_list::find("Offset_natur")->live(), 1);
    EXPECT_EQ(kit_free_list::find("VEK")->live(), 1);
}

TEST_F(Attributs, DebugOfTheFiveIntegersPrintsTheFirstThree)
{
    BODY* b = garde(boite(1, 1, 1));
    ATTRIB_OST* o = new ATTRIB_OST(b, 11, 22, 33, 44, 55);
    ATTRIB_PTR* p = new ATTRIB_PTR(b, 7);
    char texte[4096] = "";
    // One byte less than the zeroed array is offered to the stream, so the text read back below
    // stays terminated even if the output fills it.
    FILE* f = fmemopen(texte, sizeof texte - 1, "w");
    o->debug_ent(f);
    p->debug_ent(f);
    // Closing flushes the stream; texte is complete only after this.
    fclose(f);
    const std::string s = texte;
    EXPECT_NE(s.find("\tReference is a 11  22  33\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("44"), std::string::npos) << s;
    EXPECT_NE(s.find("\tReference is a 7\n"), std::string::npos) << s;
}

TEST_F(Attributs, SavedAndRestoredWithTheirBody)
{
    BODY* b = garde(boite(2, 3, 4));
    ENTITY_LIST aretes;
    api_get_edges(b, aretes);
    new ATTRIB_PTR(aretes[0], 5);
    // Negative values and the largest 32-bit int, to show that signs and full width survive the
    // text file.
    new ATTRIB_OST(aretes[0], -1, 2, -3, 4, 2147483647);
    new ATTRIB_VEK(aretes[1]);
    new ATTRIB_PTR(aretes[2], -9);
    const std::string nom = (dir_ / "a.sat").string();
    FILE* f = fopen(nom.c_str(), "w");
    ENTITY_LIST l;
    l.add(b);
    ASSERT_TRUE(api_save_entity_list(f, 1, l).ok());
    // Closed before the same name is opened for reading, so that the buffered text has reached the
    // file.
    fclose(f);
    f = fopen(nom.c_str(), "r");
    ENTITY_LIST lu;
    ASSERT_TRUE(api_restore_entity_list(f, 1, lu).ok());
    fclose(f);
    ASSERT_EQ(lu.count(), 1);
    BODY* c = garde(static_cast<BODY*>(lu[0]));
    ENTITY_LIST ca;
    api_get_edges(c, ca);
    // Writes an entity's marks as one string in list order, e.g. "P5;" for a reference of 5. The
    // derived classes are tested first because the loop walks everything of the ATTRIB_VEK family;
    // "V;" is left for the plain mark. Comparing two strings therefore checks kinds, values and
    // order together.
    auto marques = [](ENTITY* e) {
        std::string s;
        for (ATTRIB* a = find_attrib(e, ATTRIB_VEK_TYPE); a; a = find_next_attrib(a, ATTRIB_VEK_TYPE)) {
            if (is_ATTRIB_PTR(a)) s += "P" + std::to_string(static_cast<ATTRIB_PTR*>(a)->ref_value) + ";";
            else if (is_ATTRIB_OST(a)) {
                auto* o = static_cast<ATTRIB_OST*>(a);
                s += "O" + std::to_string(o->att0) + "," + std::to_string(o->att1) + "," + std::to_string(o->att2) + "," +
                     std::to_string(o->att3) + "," + std::to_string(o->att4) + ";";
            } else s += "V;";
        }
        return s;
    };
    // Relies on the restored body listing its edges in the same order as the saved one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(marques(ca[i]), marques(aretes[i])) << i;
    // The comparison above would also pass if both sides were empty; this literal pins the real
    // content.
    EXPECT_EQ(marques(ca[0]), "P5;O-1,2,-3,4,2147483647;");
}

TEST_F(Attributs, CopiesKeepTheMarks)
{
    BODY* b = garde(boite(1, 1, 1));
    ENTITY_LIST f;
    api_get_faces(b, f);
    new ATTRIB_PTR(f[2], 42);
    new ATTRIB_OST(f[2], 1, 2, 3, 4, 5);
    BODY* c = nullptr;
    ASSERT_TRUE(api_copy_body(b, c).ok());
    garde(c);
    ENTITY_LIST g;
    api_get_faces(c, g);
    // Face 2 of the copy is taken as the counterpart of face 2 of the original, so the copy has to
    // keep the face order.
    ASSERT_TRUE(attrib_ptr_de(g[2]));
    EXPECT_EQ(attrib_ptr_de(g[2])->ref_value, 42);
    auto* o = static_cast<ATTRIB_OST*>(find_attrib(g[2], ATTRIB_VEK_TYPE, ATTRIB_OST_TYPE));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->att4, 5);
}

TEST_F(Attributs, TheHelpersReportTheFrame)
{
    BODY* b = garde(boite(1, 1, 1));
    ENTITY_LIST e;
    api_get_edges(b, e);
    EXPECT_EQ(ajoute_attribut(e[0], 3), 0);
    ATTRIB_PTR* a = attrib_ptr_de(e[0]);
    ASSERT_TRUE(a);
    // The mark is moved, not duplicated: the same pointer is then found on e[1] and nothing on
    // e[0].
    EXPECT_EQ(affecte_attribut(nullptr, e[1], a), 0);
    EXPECT_EQ(attrib_ptr_de(e[1]), a);
    EXPECT_EQ(attrib_ptr_de(e[0]), nullptr);
    EXPECT_NE(ajoute_attribut(nullptr, 3), 0);
    EXPECT_NE(affecte_attribut(nullptr, nullptr, a), 0);
}

class Numerotation : public aitest::Base {};

TEST_F(Numerotation, EdgesThenFacesFromOne)
{
    BODY* b = garde(boite(1, 2, 3));
    ENTITY_LIST e;
    api_get_edges(b, e);
    // Earlier numbers, out of order, that have to give way: the 12 edges and 6 faces of the box
    // must end up with exactly 1 to 18.
    new ATTRIB_PTR(e[0], 7);
    new ATTRIB_PTR(e[1], 3);
    new ATTRIB_PTR(e[2], 9);
    new ATTRIB_OST(e[0], 1, 1, 1, 1, 1);
    EXPECT_EQ(cree_attrib_body(b), 0);
    std::vector<int> attendu;
    for (int i = 1; i <= 18; ++i) attendu.push_back(i);
    EXPECT_EQ(numeros(b), attendu);
    // Other marks stay.
    EXPECT_TRUE(find_attrib(e[0], ATTRIB_VEK_TYPE, ATTRIB_OST_TYPE));
}

TEST_F(Numerotation, AWireBodyNumbersItsEdgesOnly)
{
    EDGE* aretes[2] = {nullptr, nullptr};
    // Two segments meeting at (1, 0, 0) make a body without faces, so the numbering stops at 2.
    ASSERT_TRUE(api_curve_line(position(0, 0, 0), position(1, 0, 0), aretes[0]).ok());
    ASSERT_TRUE(api_curve_line(position(1, 0, 0), position(1, 1, 0), aretes[1]).ok());
    BODY* b = nullptr;
    ASSERT_TRUE(api_make_ewire(2, aretes, b).ok());
    garde(b);
    EXPECT_EQ(cree_attrib_body(b), 0);
    EXPECT_EQ(numeros(b), (std::vector<int>{1, 2}));
}

TEST_F(Numerotation, CleaningAnElementStripsAndNumbersAgain)
{
    BODY* b = boite(1, 1, 1);
    const int n = solide(150, b);
    ENTITY_LIST e, f;
    api_get_edges(b, e);
    api_get_faces(b, f);
    new ATTRIB_OST(b, 1, 2, 3, 4, 5);
    new ATTRIB_PTR(b, 5);
    new ATTRIB_OST(e[3], 1, 2, 3, 4, 5);
    new ATTRIB_OST(f[1], 1, 2, 3, 4, 5);
    new ATTRIB_PTR(e[3], 99);
    a6_nettoie_volume(n);
    EXPECT_EQ(find_attrib(b), nullptr);
    // The lists were gathered before the cleaning, so the edges and faces must still be the same
    // objects. Each one keeps a single mark, its number; the body itself keeps none.
    for (ENTITY_LIST* l : {&e, &f})
        for (int i = 0; i < l->count(); ++i) {
            ATTRIB* a = find_attrib((*l)[i]);
            ASSERT_TRUE(is_ATTRIB_PTR(a));
            EXPECT_EQ(find_next_attrib(a), nullptr);
        }
    EXPECT_EQ(numeros(b).size(), 18u);
    EXPECT_EQ(numeros(b)[12], 13);
    // An element without a body is left as it was.
    const int vide = solide(151, nullptr);
    a6_nettoie_volume(vide);
    EXPECT_EQ(corps(vide), nullptr);
}

// Each step of the numbering failed in turn: no crash, the kit's counts back, and the result
// counts exactly the entities left without their number.
TEST_F(Numerotation, EveryFailureIsReported)
{
    bool fin = false;
    // Pass k makes the k-th kit step fail on a new box. The sweep ends with the first pass in
    // which no fault fired, meaning that k has gone past the last step; the bound of 400 only
    // stops a sweep that never gets there, which the final check reports.
    for (long k = 1; k < 400 && !fin; ++k) {
        BODY* b = boite(1, 1, 1);
        // Armed after the box is made, so that only the steps of the numbering are counted.
        kit_test_fail_at(k);
        const int r = cree_attrib_body(b);
        fin = !kit_test_fault_fired();
        // Disarmed before the lists are gathered: in the last pass the fault is still pending and
        // could otherwise strike the test's own calls.
        kit_test_fail_at(0);
        ENTITY_LIST e, f;
        api_get_edges(b, e);
        api_get_faces(b, f);
        int sans = 0;
        for (ENTITY_LIST* l : {&e, &f})
            for (int i = 0; i < l->count(); ++i) sans += attrib_ptr_de((*l)[i]) ? 0 : 1;
        if (fin) {
            EXPECT_EQ(sans, 0);
        }
        // A failed gathering numbers nothing and leaves nothing to report.
        if (r != 0) {
            EXPECT_EQ(r, sans) << k;
        }
        // Covers the result 0 as well: after a failed gathering r is 0 while sans can be as high
        // as 18.
        EXPECT_LE(r, sans) << k;
        api_delent(b);
    }
    EXPECT_TRUE(fin);
}

class Cadre : public aitest::Base {};

TEST_F(Cadre, AFailureEndsInTheOutcome)
{
    // The frame is opened before the failing call and picks up its error without being handed the
    // outcome. Ending it twice gives the same code, and a frame opened afterwards starts from 0.
    cadre_api c;
    EXPECT_EQ(c.erreur(), 0);
    BODY* b = nullptr;
    EXPECT_FALSE(api_copy_body(nullptr, b).ok());
    const int e = c.erreur();
    EXPECT_NE(e, 0);
    EXPECT_EQ(c.fin(), e);
    EXPECT_EQ(c.fin(), e);
    cadre_api d;
    EXPECT_EQ(d.fin(), 0);
}

TEST_F(Cadre, StartAndStop)
{
    EXPECT_EQ(init_tol_acis(1e-3), 0);
    EXPECT_STREQ(kit_str_option("trim_faces"), "off");
    EXPECT_STREQ(kit_str_option("tight_sphere_box"), "on");
    EXPECT_STREQ(kit_str_option("tight_torus_box"), "on");
    // A very different tolerance is accepted too and leaves the option as it was.
    EXPECT_EQ(init_tol_acis(123.0), 0);
    EXPECT_STREQ(kit_str_option("trim_faces"), "off");
    testing::internal::CaptureStdout();
    EXPECT_EQ(windows_putchar('x'), 0);
    EXPECT_EQ(windows_putc('y', stdout), 0);
    // Like printf, the answer is the number of characters written: "12" gives 2.
    EXPECT_EQ(windows_printf("%d", 12), 2);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "xy12");
    EXPECT_EQ(ferme_acis(), 0);
}

TEST_F(Cadre, AFailingStepOfTheStart)
{
    // A failing step either stops the start with 1 and prints nothing, or is reported as "erreur"
    // while the start still answers 0. The last row is neither: its failure goes unnoticed.
    const struct {
        const char* appel;
        int resultat;
        const char* sortie;
    } cas[] = {
        {"api_start_modeller", 1, ""},
        {"api_body", 0, "erreur\n"},
        {"api_note_state", 0, "erreur\n"},
        {"api_logging", 1, ""},
        {"api_set_str_option", 0, ""},  // the first options are not looked at
    };
    for (const auto& c : cas) {
        setenv("ZV_KIT_ECHEC", c.appel, 1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(ouvre_acis(), c.resultat) << c.appel;
        fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.sortie) << c.appel;
        // Both the variable and the armed fault are cleared, so that the next case fails only at
        // its own call.
        unsetenv("ZV_KIT_ECHEC");
        kit_test_fail_call("", 0);
    }
    // The same call as in the last row, but failing at its third use, now makes the start answer
    // 1.
    kit_test_fail_call("api_set_str_option", 3);
    EXPECT_EQ(ouvre_acis(), 1);
    kit_test_fail_call("", 0);
}

}  // namespace
