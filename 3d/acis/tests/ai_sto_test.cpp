// The solid file beside the piece, compaction, the upgrade of previous-version solids, the
// import of foreign solid files and the reading of a solid's body, on a real element database
// and real files read back.
#include "ai_test.h"
#include "ba_pce.h"
#include "bd_cpy.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Plane.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using aitest::boite;
using aitest::cylindre;
using aitest::numeros;
using aitest::volume;

class Stockage : public aitest::Base {
  protected:
    // The fillers get type 1, outside the 150 to 169 range that solides_depuis collects, so they
    // shift element numbers without counting as solids. A count of zero or less adds nothing.
    static void ajoute(int nombre)
    {
        for (int i = 0; i < nombre; ++i) e_type(1, aj_bdd_elt());
    }
    // Walks from premier up to the end of the table and skips numbers that are not valid. The
    // result is in ascending element order, which lets a test match s[0], s[1] and so on with the
    // order in which it made its solids.
    std::vector<int> solides_depuis(int premier)
    {
        std::vector<int> s;
        for (int n = premier; !fin_elt(n); ++n)
            if (valid_elt(n) && l_type(n) >= 150 && l_type(n) <= 169) s.push_back(n);
        return s;
    }
};

// Solids at elements 15 and 40 with a solid without a body between them, written and read after
// 100 elements: each solid gets its own body back, with its volume and numbers.
TEST_F(Stockage, EachSolidGetsItsOwnBodyBack)
{
    while (dernier_elt() < 14) e_type(1, aj_bdd_elt());
    // The table ends at 14 here, so the next element made is 15. The number is asserted because
    // the rest of the layout is counted from it.
    BODY* b1 = boite(1, 2, 3);
    cree_attrib_body(b1);
    ASSERT_EQ(solide(153, b1), 15);
    ajoute(10);
    const int vide = solide(160, nullptr);
    // Ten fillers take 16 to 25 and the solid without a body takes 26, so 40 - 26 - 1 = 13 more
    // fill 27 to 39 and the next solid lands on 40.
    ajoute(40 - dernier_elt() - 1);
    BODY* b2 = cylindre(2, 5);
    // A second attribute that is not the save's tag. It must outlive both the removal of the tags
    // after the save and the trip through the file.
    new ATTRIB_OST(b2, 1, 2, 3, 4, 5);
    cree_attrib_body(b2);
    ASSERT_EQ(solide(161, b2), 40);
    ASSERT_LT(vide, 40);
    // Numbers and volumes are taken before the save, as the reference for the bodies read back
    // below.
    const std::vector<int> n1 = numeros(b1), n2 = numeros(b2);
    const double v1 = volume(b1), v2 = volume(b2);
    ASSERT_EQ(ecrit_bdd_objets_acis(dir_.c_str(), "P.SAT"), 0);
    // The tags are off again after the save.
    EXPECT_EQ(attrib_ptr_de(b1), nullptr);
    EXPECT_EQ(attrib_ptr_de(b2), nullptr);
    EXPECT_TRUE(find_attrib(b2, ATTRIB_VEK_TYPE, ATTRIB_OST_TYPE));
    // The same elements again after 100 others, as the piece reader leaves them.
    std::vector<int> types;
    // The copy starts at element 12, so the fillers before the first solid are reproduced too and
    // the spacing between the solids stays the same.
    for (int n = 12; !fin_elt(n); ++n) types.push_back(l_type(n));
    while (dernier_elt() < 100) e_type(1, aj_bdd_elt());
    // With the table filled to 100 this is 101: old element 12 becomes 101, 15 becomes 104, 26
    // becomes 115 and 40 becomes 129.
    const int premier = dernier_elt() + 1;
    for (int t : types) {
        const int n = aj_bdd_elt();
        e_type(t, n);
        e_exis(n);
        if (t >= 150) {
            // A pointer from the run that wrote the piece.
            cre_aci_elt(n);
            // The address is never followed. It only has to be non-null, so that the test can tell
            // whether the reader replaced it, even on the solid that has no body to receive.
            ACISBODY a{reinterpret_cast<void*>(0x1234)};
            e_struct_aci_elt(&a, n);
        }
    }
    const kit_counts avant = kit_live_counts();
    lire_bdd_objets_acis(dir_.c_str(), "P.SAT", premier);
    // Two bodies for three solids: the solid without a body must not cause one to be made.
    EXPECT_EQ(kit_live_counts().bodies, avant.bodies + 2);
    // s[0], s[1] and s[2] stand for the old elements 15, 26 and 40. Handing bodies out by order
    // alone would put the second one on s[1], so the null expected there shows that the tags
    // decide.
    const std::vector<int> s = solides_depuis(premier);
    ASSERT_EQ(s.size(), 3u);
    BODY* c1 = corps(s[0]);
    BODY* c2 = corps(s[2]);
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(corps(s[1]), nullptr);
    EXPECT_NEAR(volume(c1), v1, 1e-9);
    EXPECT_NEAR(volume(c2), v2, 1e-9);
    EXPECT_EQ(numeros(c1), n1);
    EXPECT_EQ(numeros(c2), n2);
    EXPECT_EQ(attrib_ptr_de(c1), nullptr);
    EXPECT_EQ(attrib_ptr_de(c2), nullptr);
    EXPECT_TRUE(find_attrib(c2, ATTRIB_VEK_TYPE, ATTRIB_OST_TYPE));
}

// A file written before the tags gives its bodies by order.
TEST_F(Stockage, AnOldFileIsReadByOrder)
{
    ENTITY_LIST l;
    BODY* a = garde(boite(1, 1, 1));
    BODY* b = garde(boite(2, 2, 2));
    l.add(a);
    l.add(b);
    // The list is saved directly, without cree_attrib_body on either body, so the reader finds no
    // tag to go by.
    FILE* f = fopen((dir_ / "OLD.SAT").c_str(), "w");
    ASSERT_TRUE(api_save_entity_list(f, 1, l).ok());
    fclose(f);
    const int premier = dernier_elt() + 1;
    const int e1 = solide(150, nullptr);
    // Two elements that are not solids separate the targets: the order that counts is that of the
    // solids, not of the elements. Volumes 1 and 8 tell which body went where.
    ajoute(2);
    const int e2 = solide(162, nullptr);
    lire_bdd_objets_acis(dir_.c_str(), "OLD.SAT", premier);
    ASSERT_TRUE(corps(e1) && corps(e2));
    EXPECT_NEAR(volume(corps(e1)), 1, 1e-9);
    EXPECT_NEAR(volume(corps(e2)), 8, 1e-9);
}

TEST_F(Stockage, AMissingOrForeignFileClearsThePointers)
{
    // The null case runs first, while X.SAT does not exist yet; the second pass creates it with
    // text. The cast gives both list items the type const char*, without which the list's type
    // could not be deduced.
    for (const char* contenu : {static_cast<const char*>(nullptr), "not a solid file\n"}) {
        if (contenu) std::ofstream(dir_ / "X.SAT") << contenu;
        // Taken anew on each pass, so the read starts at this pass's solid and leaves the earlier
        // one out.
        const int premier = dernier_elt() + 1;
        const int e = solide(150, nullptr);
        ACISBODY a{reinterpret_cast<void*>(0x1234)};
        e_struct_aci_elt(&a, e);
        lire_bdd_objets_acis(dir_.c_str(), "X.SAT", premier);
        EXPECT_EQ(corps(e), nullptr);
    }
}

// Zero solids still produce a file, and reading it succeeds in giving nothing: the solid waiting
// for a body ends with none and the kit's live counts do not move.
TEST_F(Stockage, APieceWithoutSolidsWritesAnEmptyList)
{
    ajoute(3);
    ASSERT_EQ(ecrit_bdd_objets_acis(dir_.c_str(), "E.SAT"), 0);
    ASSERT_TRUE(fs::exists(dir_ / "E.SAT"));
    const int premier = dernier_elt() + 1;
    const int e = solide(150, nullptr);
    const kit_counts avant = kit_live_counts();
    lire_bdd_objets_acis(dir_.c_str(), "E.SAT", premier);
    EXPECT_EQ(corps(e), nullptr);
    EXPECT_TRUE(kit_live_counts() == avant);
}

// A failed write is a failure, and the bodies keep no tag.
TEST_F(Stockage, AFailedWriteIsReported)
{
    BODY* b = boite(1, 1, 1);
    solide(150, b);
    // Makes the kit's save call fail, so the error path runs although the directory and the body
    // are good.
    kit_test_fail_call("api_save_entity_list", 1);
    testing::internal::CaptureStdout();
    EXPECT_NE(ecrit_bdd_objets_acis(dir_.c_str(), "F.SAT"), 0);
    // The text is compared whole, including the space before the line end.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Erreur d'ecriture fichier acis \n");
    kit_test_fail_call("", 0);
    // No attribute type is given, so the body must carry no attribute at all, not merely no tag.
    EXPECT_EQ(find_attrib(b), nullptr);
    // Here the failure comes from a directory that does not exist rather than from the kit call.
    EXPECT_NE(ecrit_bdd_objets_acis((dir_ / "no" / "dir").c_str(), "F.SAT"), 0);
}

// A body the solid file cannot hold (an edge known by its curve on a plane alone) is refused
// before the file is opened: the file written before stays byte for byte and the bodies keep no
// tag; the same piece with the edge's curve in space is written and read back.
TEST_F(Stockage, ABodyTheFileCannotHoldLeavesTheFileAsItWas)
{
    BODY* b = boite(1, 2, 3);
    solide(150, b);
    ASSERT_EQ(ecrit_bdd_objets_acis(dir_.c_str(), "R.SAT"), 0);
    // Read in binary, so that a change in line ends would also show as a difference.
    const auto octets = [&] {
        std::ifstream in(dir_ / "R.SAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string avant = octets();
    ASSERT_FALSE(avant.empty());
    // The refused edge must come first: its comparison with avant holds only until a successful
    // save replaces R.SAT, which the second pass does.
    for (bool courbe : {false, true}) {
        Handle(Geom_Surface) plan = new Geom_Plane(gp::XOY());
        // Built from a 2D line and a surface, the edge carries only its curve on the plane, over
        // parameters 0 to 3. BuildCurve3d adds the curve in space on the second pass.
        TopoDS_Edge e = BRepBuilderAPI_MakeEdge(new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 1)), plan, 0, 3).Edge();
        if (courbe) BRepLib::BuildCurve3d(e);
        BODY* arete = kit::make_registered_body(e);
        const int n = solide(150, arete);
        testing::internal::CaptureStdout();
        const int r = ecrit_bdd_objets_acis(dir_.c_str(), "R.SAT");
        const std::string dit = testing::internal::GetCapturedStdout();
        EXPECT_EQ(find_attrib(b), nullptr);
        EXPECT_EQ(find_attrib(arete), nullptr);
        // The refusal text must name the kit call exactly when the save was refused, and no longer
        // name it after the save that succeeds.
        EXPECT_EQ(std::string(refus_objets_acis()).find("api_save_entity_list") != std::string::npos, !courbe)
            << refus_objets_acis();
        if (!courbe) {
            EXPECT_NE(r, 0);
            EXPECT_EQ(dit, "Erreur d'ecriture fichier acis \n");
            EXPECT_EQ(octets(), avant) << "the file written before is kept";
            EXPECT_FALSE(fs::exists(dir_ / "R.SAT.tmp"));
            // The solid keeps no body: the next save writes it without one.
            ACISBODY a;
            // The structure is read, changed in its pointer alone and written back, so whatever
            // else the element stores is kept.
            init_acisbody(&a);
            l_struct_aci_elt(&a, n);
            a.pnt = nullptr;
            e_struct_aci_elt(&a, n);
            // Deleted only once the element no longer points to it; the other way round, the next
            // save would meet a pointer to a freed body.
            api_delent(arete);
            continue;
        }
        EXPECT_EQ(r, 0);
        ENTITY_LIST l;
        FILE* f = std::fopen((dir_ / "R.SAT").c_str(), "r");
        ASSERT_TRUE(f);
        EXPECT_TRUE(api_restore_entity_list(f, 1, l).ok());
        std::fclose(f);
        // The box and the second edge. The first edge's element is still in the piece but has no
        // body, so it adds nothing to the file.
        EXPECT_EQ(l.count(), 2);
        for (int i = 0; i < l.count(); ++i) api_delent(l[i]);
    }
    std::error_code ec;
    std::vector<std::string> restes;
    for (const auto& x : fs::directory_iterator(dir_, ec)) restes.push_back(x.path().filename().string());
    EXPECT_EQ(std::count(restes.begin(), restes.end(), std::string("R.SAT")), 1);
}

// A whole piece through its writer and reader.
TEST_F(Stockage, ThePieceFileAndItsSolids)
{
    BODY* b = boite(3, 4, 5);
    cree_attrib_body(b);
    solide(150, b);
    const std::vector<int> n = numeros(b);
    // The piece writer and reader return 1 on success and 0 on refusal, the reverse of
    // ecrit_bdd_objets_acis, where 0 is success.
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "P.ZOR", "P.SAT", ""), 1);
    // A new piece leaves the bodies to the modeller.
    suppression_bdd();
    garde(b);
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "P.ZOR", "P.SAT", lu), 1);
    // The search can start at 0 because the piece was emptied before the read, so the only solid
    // expected is the one read back.
    std::vector<int> s = solides_depuis(0);
    ASSERT_EQ(s.size(), 1u);
    ASSERT_TRUE(corps(s[0]));
    EXPECT_NEAR(volume(corps(s[0])), 60, 1e-9);
    EXPECT_EQ(numeros(corps(s[0])), n);
}

// A piece one of whose bodies the solid file cannot hold is not saved: the piece and solid
// files written before stay byte for byte, and the user is told which body stopped it and why.
TEST_F(Stockage, APieceWithABodyTheFileCannotHoldIsNotSaved)
{
    solide(150, boite(3, 4, 5));
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "P.ZOR", "P.SAT", ""), 1);
    // Every file of the directory with its bytes.
    const auto fichiers = [&] {
        // Names are keys and contents are values, so comparing two maps also catches a file added
        // or removed, such as a leftover temporary one.
        std::map<std::string, std::string> m;
        for (const auto& x : fs::directory_iterator(dir_)) {
            std::ifstream in(x.path(), std::ios::binary);
            m[x.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return m;
    };
    const std::map<std::string, std::string> avant = fichiers();
    // Both files must hold something first, or "unchanged" would prove little. A missing name
    // makes at() throw, which fails the test as well.
    ASSERT_FALSE(avant.at("P.ZOR").empty() || avant.at("P.SAT").empty());
    Handle(Geom_Surface) plan = new Geom_Plane(gp::XOY());
    // The same kind of edge as in the R.SAT test, with a curve on the plane and none in space, and
    // this time it is left so.
    solide(150, kit::make_registered_body(
                    BRepBuilderAPI_MakeEdge(new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 1)), plan, 0, 3).Edge()));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(ecrit_bdd_elt(dir_.c_str(), "P.ZOR", "P.SAT", ""), 0);
    testing::internal::GetCapturedStdout();
    const std::string dit = testing::internal::GetCapturedStderr();
    EXPECT_NE(dit.find("P.SAT not written (a solid's body cannot be saved: "), std::string::npos) << dit;
    EXPECT_NE(dit.find("the files saved before are kept"), std::string::npos) << dit;
    EXPECT_TRUE(fichiers() == avant) << "every file as it was, and no other";
}

TEST_F(Stockage, CompactionDeletesTheBodiesOfDeletedSolidsOnly)
{
    ajoute(2);
    const int garde_ = solide(150, boite(1, 1, 1));
    const int part = solide(153, boite(2, 2, 2));
    // A deleted element that is not a solid and has no body: compaction must pass over it without
    // freeing anything.
    const int autre = solide(1, nullptr);
    sup_bdd_elt(part);
    sup_bdd_elt(autre);
    // Counted after the two deletions and before compaction, so the drop of one shows that it is
    // compact_acis, not sup_bdd_elt, that frees the body of part.
    const long avant = kit_live_counts().bodies;
    EXPECT_EQ(compact_acis(), 0);
    EXPECT_EQ(kit_live_counts().bodies, avant - 1);
    EXPECT_TRUE(corps(garde_));
    EXPECT_EQ(corps(part), nullptr);
}

TEST_F(Stockage, UpgradeOfPreviousVersionSolids)
{
    // Integer 1 of the record holds the code and integer 0 the command. Most codes settle the type
    // alone; for 30230 the command decides, so 31000 gives 160 and 34000 gives 163, while 30999
    // and 35000 leave the type at 150.
    const struct {
        int code, commande, type;
    } cas[] = {
        {30200, 0, 153}, {30201, 0, 154}, {30202, 0, 155}, {30204, 0, 156}, {30206, 0, 157},
        {30208, 0, 158}, {30209, 0, 159}, {30230, 31000, 160}, {30230, 32999, 161}, {30230, 33500, 162},
        {30230, 34000, 163}, {30230, 35000, 150}, {30230, 30999, 150}, {30220, 0, 150}, {30203, 0, 150},
    };
    for (const auto& c : cas) {
        const int n = solide(150, nullptr);
        cre_his(n);
        // Room for four integers, 0 to 3, has to exist before the writes that follow, and the
        // record itself before that.
        all_ent_his(4, n);
        e_ent_his(0, c.commande, n);
        e_ent_his(1, c.code, n);
        a6_histo_v41_v42(n);
        EXPECT_EQ(l_type(n), c.type) << c.code << " " << c.commande;
    }
    // No record is created for this solid, and the upgrade must then leave its type alone.
    const int sans = solide(157, nullptr);
    a6_histo_v41_v42(sans);
    EXPECT_EQ(l_type(sans), 157);
    // 30220: the first double goes to the second while integer 3 is below 2.
    for (int i3 : {1, 2}) {
        const int n = solide(150, nullptr);
        cre_his(n);
        all_ent_his(4, n);
        e_ent_his(1, 30220, n);
        e_ent_his(3, i3, n);
        all_dou_his(2, n);
        e_dou_his(0, 4.5, n);
        e_dou_his(1, 1.0, n);
        a6_histo_v41_v42(n);
        double d1 = 0;
        l_dou_his(1, &d1, n);
        // With integer 3 at 1, the 4.5 of double 0 replaces the 1.0 of double 1; with 2, the 1.0
        // stays.
        EXPECT_EQ(d1, i3 < 2 ? 4.5 : 1.0);
    }
}

class Import : public Stockage {
  protected:
    // Binary mode keeps byte positions exact, which the search for the word depends on. The
    // temporary stream closes at the end of its statement, so the file is complete on return.
    std::string fichier(const std::string& nom, const std::string& texte)
    {
        std::ofstream(dir_ / nom, std::ios::binary) << texte;
        return nom;
    }
    // The name is taken by value and the directory copied to a local because ouvre_fic_sat is
    // given writable character buffers.
    int ouvre(std::string nom)
    {
        std::string d = dir_.string();
        return ouvre_fic_sat(d.data(), nom.data());
    }
};

TEST_F(Import, TheWordIsLookedForInTheFirstBytes)
{
    const struct {
        size_t avant;
        int resultat;
    } cas[] = {{0, 0}, {251, 0}, {252, 1}, {400, 1}};
    // After 251 bytes the four letters end at byte 255 and are found; after 252 they end at byte
    // 256 and are not. The word must therefore lie whole within the first 255 bytes.
    for (const auto& c : cas) {
        const std::string nom = fichier("W.SAT", std::string(c.avant, 'x') + "body" + std::string(10, 'y'));
        EXPECT_EQ(ouvre(nom), c.resultat) << c.avant;
    }
    EXPECT_EQ(ouvre("NONE.SAT"), 1);
}

TEST_F(Import, BodiesBecomeSolidElements)
{
    ENTITY_LIST l;
    l.add(boite(1, 2, 3));
    BODY* b = boite(1, 1, 1);
    // The unit cube now spans 10 to 11 in x and -5 to -4 in y, clear of the first box, so each
    // body contributes to the overall extent.
    api_apply_transf(b, translate_transf(vector(10, -5, 0)));
    api_change_body_trans(b, nullptr, 0);
    l.add(b);
    FILE* f = fopen((dir_ / "I.SAT").c_str(), "w");
    ASSERT_TRUE(api_save_entity_list(f, 1, l).ok());
    fclose(f);
    // The source bodies go before the import, so that what is checked afterwards comes from the
    // file.
    api_delent(l[0]);
    api_delent(l[1]);
    ASSERT_EQ(ouvre("I.SAT"), 0);
    istate[IS_COUCHE] = 4;
    istate[IS_COULEUR] = 3;
    const int premier = dernier_elt() + 1;
    double x[4];
    EXPECT_EQ(trait_sat(x), 0);
    EXPECT_EQ(ferme_fic_sat(), 0);
    // The extent comes as x min, x max, y min, y max over both bodies: 0 and 2 come from the first
    // box, 11 and -5 from the moved cube.
    EXPECT_NEAR(x[0], 0, 1e-9);
    EXPECT_NEAR(x[1], 11, 1e-9);
    EXPECT_NEAR(x[2], -5, 1e-9);
    EXPECT_NEAR(x[3], 2, 1e-9);
    const std::vector<int> s = solides_depuis(premier);
    ASSERT_EQ(s.size(), 2u);
    for (int n : s) {
        EXPECT_EQ(l_type(n), 150);
        EXPECT_EQ(l_couche(n), 4);
        EXPECT_EQ(l_plan(n), 1);
        EXPECT_TRUE(l_exis(n));
        ASSERT_TRUE(corps(n));
    }
    double t[6];
    // Two points of three coordinates, the low corner and then the high one: t[0] is the cube's x
    // min, 10, and t[4] its y max, -4.
    int32_t np = 2;
    l_tabfca(3, &np, t, s[1]);
    EXPECT_EQ(np, 2);
    EXPECT_NEAR(t[0], 10, 1e-9);
    EXPECT_NEAR(t[4], -4, 1e-9);
}

// A table that fills after the first body: 6, the extent of the first body only, and the
// bodies that found no element freed.
TEST_F(Import, AFullTableKeepsWhatWasPlaced)
{
    ENTITY_LIST l;
    l.add(boite(1, 2, 3));
    BODY* b = boite(1, 1, 1);
    api_apply_transf(b, translate_transf(vector(50, 50, 0)));
    api_change_body_trans(b, nullptr, 0);
    l.add(b);
    FILE* f = fopen((dir_ / "T.SAT").c_str(), "w");
    ASSERT_TRUE(api_save_entity_list(f, 1, l).ok());
    fclose(f);
    api_delent(l[0]);
    api_delent(l[1]);
    std::vector<int> pris;
    // Takes elements until the table refuses one with a number below 1. Freeing the last and
    // compacting then leaves room for a single body.
    for (int n; (n = aj_bdd_elt()) >= 1;) pris.push_back(n);
    ASSERT_FALSE(pris.empty());
    sup_bdd_elt(pris.back());
    compact_elt();
    ASSERT_EQ(ouvre("T.SAT"), 0);
    const long corps_avant = kit_live_counts().bodies;
    double x[4];
    EXPECT_EQ(trait_sat(x), 6);
    // Both bodies are read from the file, but only the one that found an element may stay alive.
    EXPECT_EQ(kit_live_counts().bodies, corps_avant + 1);
    EXPECT_NEAR(x[0], 0, 1e-9);
    // Had the second cube been counted, at 50 to 51 in x and y, this would be 51 and not 1.
    EXPECT_NEAR(x[1], 1, 1e-9);
    EXPECT_NEAR(x[2], 0, 1e-9);
    EXPECT_NEAR(x[3], 2, 1e-9);
    EXPECT_EQ(solides_depuis(0).size(), 1u);
}

TEST_F(Import, AForeignFileIsRefused)
{
    // The text has the word "body" near its start, so opening accepts it. The refusal comes later,
    // from trait_sat, and must add no element.
    fichier("F.SAT", "a body of text that no solid file starts with\n");
    ASSERT_EQ(ouvre("F.SAT"), 0);
    const int avant = dernier_elt();
    double x[4];
    EXPECT_EQ(trait_sat(x), 1);
    EXPECT_EQ(dernier_elt(), avant);
}

class Lecture : public aitest::Base {};

TEST_F(Lecture, EdgesAndFacesOfAnElement)
{
    BODY* b = boite(1, 1, 1);
    const int n = solide(150, b);
    const int autre = aj_bdd_elt();
    e_type(140, autre);
    // Marker values that are never followed. They show that a call on an element that is not a
    // solid returns 0 and leaves its outputs as they were.
    EDGE* e = reinterpret_cast<EDGE*>(1);
    FACE* f = reinterpret_cast<FACE*>(1);
    int index = 0, mode_face = 5;
    EXPECT_EQ(lecture_objet_acis(0, autre, &index, &mode_face, &e, &f), 0);
    EXPECT_EQ(e, reinterpret_cast<EDGE*>(1));
    EXPECT_EQ(mode_face, 5);
    ENTITY_LIST aretes, faces;
    api_get_edges(b, aretes);
    api_get_faces(b, faces);
    index = 3;
    // An edge index gives that edge of the body's list together with the first face around it, and
    // sets the face mode to 0 whatever it held, here 5.
    EXPECT_EQ(lecture_objet_acis(0, n, &index, &mode_face, &e, &f), 1);
    EXPECT_EQ(e, aretes[3]);
    ENTITY_LIST autour;
    EXPECT_EQ(lecture_liste_face(e, autour), 2);
    EXPECT_EQ(f, autour[0]);
    EXPECT_EQ(mode_face, 0);
    // A box has edges 0 to 11, so 12 is one past the end. With 0 as first argument the call still
    // returns 1, empties both pointers and turns face mode on; with 2, further down, the same
    // index returns 0.
    index = 12;
    EXPECT_EQ(lecture_objet_acis(0, n, &index, &mode_face, &e, &f), 1);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(mode_face, 1);
    // Face mode: the face and its own first edge.
    index = 4;
    mode_face = 1;
    EXPECT_EQ(lecture_objet_acis(2, n, &index, &mode_face, &e, &f), 1);
    EXPECT_EQ(f, faces[4]);
    ENTITY_LIST siennes;
    api_get_edges(faces[4], siennes);
    EXPECT_EQ(e, siennes[0]);
    // One past the six faces of the box, 0 to 5.
    index = 6;
    EXPECT_EQ(lecture_objet_acis(2, n, &index, &mode_face, &e, &f), 0);
    mode_face = 0;
    index = 12;
    EXPECT_EQ(lecture_objet_acis(2, n, &index, &mode_face, &e, &f), 0);
    // The last valid edge, to pin the limit from the inside.
    index = 11;
    EXPECT_EQ(lecture_objet_acis(2, n, &index, &mode_face, &e, &f), 1);
    EXPECT_EQ(e, aretes[11]);
}

TEST_F(Lecture, TheBoxOfABody)
{
    double boite_[6] = {7, 7, 7, 7, 7, 7};
    // A null body returns 1 and must leave the caller's box untouched, hence the sevens.
    EXPECT_EQ(lecture_boite_body(nullptr, boite_), 1);
    EXPECT_EQ(boite_[0], 7);
    BODY* b = garde(boite(1, 2, 3));
    EXPECT_EQ(lecture_boite_body(b, boite_), 0);
    // The low corner comes first, then the high corner.
    const double attendu[6] = {0, 0, 0, 1, 2, 3};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(boite_[i], attendu[i], 1e-9) << i;
    // A kit failure leaves the box unwritten.
    double autre[6] = {7, 7, 7, 7, 7, 7};
    kit_test_fail_call("get_body_box", 1);
    EXPECT_NE(lecture_boite_body(b, autre), 0);
    kit_test_fail_call("", 0);
    for (double v : autre) EXPECT_EQ(v, 7);
}

}  // namespace
