// The solid function codes through the program's dispatcher, the element editor's hooks on solid
// elements and the reactions of the solid panels, on a real piece database. The entries not
// written yet note their name in the journal, which tells which one was reached.
#include "ai_script.h"
#include "ai_test.h"

#include "ai_cmd.h"
#include "ba_cal.h"
#include "ba_etf.h"
#include "ba_mem.h"
#include "ba_par.h"
#include "ba_svc.h"
#include "bd_his.h"
#include "gr_ent.h"

#include <dlfcn.h>

#include <fstream>
#include <map>
#include "ai_bln_script.h"
#include "ba_dem.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

// Every change of an item's activity is noted here, then passed to the panels' own routine.
namespace {
std::vector<std::tuple<int, int, int>> activites;
}

std::vector<std::tuple<int, int, int>>& aitest::activites_items() { return activites; }

int change_activite_un_item_panels(int genre, int item, int actif)
{
    activites.emplace_back(genre, item, actif);
    using F = int (*)(int, int, int);
    // The library's own definition, by its C++ name.
    static F suivante = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z30change_activite_un_item_panelsiii"));
    EXPECT_NE(suivante, nullptr);
    return suivante ? suivante(genre, item, actif) : 0;
}

namespace {

class Solides : public aitest::Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        tolerances_.emplace();
        journal_ = (dir_ / "journal.txt").string();
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
        activites.clear();
    }
    void TearDown() override
    {
        unsetenv("ZV_JOURNAL");
        journal_relu();
        tolerances_.reset();
        Base::TearDown();
    }
    std::vector<std::string> lu()
    {
        std::vector<std::string> l;
        std::ifstream in(journal_);
        for (std::string s; std::getline(in, s);) l.push_back(s);
        unlink(journal_.c_str());
        return l;
    }
    // A solid element with a history record of the command number and the re-execution code.
    static int avec_histoire(int type, int commande, int code)
    {
        const int n = solide(type, nullptr);
        cre_his(n);
        all_ent_his(2, n);
        e_ent_his(0, commande, n);
        e_ent_his(1, code, n);
        return n;
    }
    std::string journal_;
    std::optional<aitest::Tolerances> tolerances_;
};

// History integer 0, as the editor reads it.
int commande_de(int n)
{
    int t = 0;
    if (tes_his(n)) l_ent_his(0, &t, n);
    return t;
}

// The entries of the two modules, item by item, as the tables give them.
std::map<int, std::string> entrees()
{
    std::map<int, std::string> m;
    auto plage = [&](int a, int b, const char* nom) {
        for (int i = a; i <= b; ++i) m[i] = nom;
    };
    plage(30100, 30100, "acis_objet_elevation");
    plage(30101, 30101, "acis_objet_revolution");
    plage(30102, 30103, "acis_objet_tuyau1");
    plage(30104, 30104, "acis_objet_slice");
    plage(30106, 30106, "acis_objet_extrusion");
    plage(30107, 30107, "acis_objet_propriete");
    plage(30137, 30138, "acis_objet_propriete");
    plage(30108, 30108, "acis_objet_elevation_filaire");
    plage(30109, 30109, "acis_objet_couvre_face");
    plage(30110, 30115, "acis_objet_boolean");
    plage(30118, 30119, "acis_objet_limitation");
    plage(30120, 30123, "acis_objet_blend");
    plage(30124, 30124, "acis_objet_blend_ext");
    plage(30126, 30126, "acis_objet_blend_ext");
    plage(30127, 30129, "acis_operation_locale");
    plage(30134, 30134, "acis_operation_locale");
    plage(30130, 30133, "acis_objet_base");
    plage(30135, 30135, "acis_objet_sweep");
    plage(30140, 30142, "acis_objet_blend_av");
    plage(30143, 30143, "acis_instr_blend");
    plage(30144, 30144, "acis_objet_blend_avseq");
    plage(30150, 30150, "acis_objet_elevation_modif");
    plage(30151, 30151, "acis_objet_revolution_modif");
    plage(30152, 30153, "acis_objet_tuyau_modif");
    plage(30154, 30154, "acis_objet_slice_modif");
    plage(30156, 30156, "acis_objet_extrusion_modif");
    plage(30158, 30158, "acis_objet_elevation_filaire_modif");
    plage(30159, 30159, "acis_objet_couvre_face_modif");
    plage(30170, 30170, "acis_objet_blend_modif");
    plage(30177, 30179, "acis_operation_locale_modif");
    plage(30184, 30184, "acis_operation_locale_modif");
    plage(30180, 30183, "acis_objet_base_modif");
    plage(30190, 30192, "acis_objet_blend_av_modif");
    plage(30194, 30194, "acis_objet_blend_avseq_modif");
    const std::pair<int, const char*> exec[] = {
        {0, "elevation"}, {1, "revolution"}, {2, "tuyau1"}, {3, "tuyau2"}, {4, "slice"},
        {6, "extrusion"}, {8, "elevation_filaire"}, {9, "couvre_face"}, {10, "boolean"},
        {18, "limitation"}, {20, "blend"}, {21, "blend_ext"}, {27, "operation_locale"},
        {30, "base"}, {35, "sweep"}, {40, "blend_av"}, {43, "instr_blend"}, {44, "blend_avseq"}};
    for (const auto& [item, nom] : exec) {
        const std::string n = nom;
        m[30200 + item] = n == "operation_locale" || n == "instr_blend" ? "exec_acis_" + n : "exec_acis_objet_" + n;
    }
    return m;
}

// Every code of both modules reaches its entry, and only it; the others reach nothing.
TEST_F(Solides, EveryFunctionCodeReachesItsEntry)
{
    std::map<int, std::string> attendu = entrees();
    // The written elevation asks for its profiles (the script cancels at once); its
    // re-execution finds no history record on element 0.
    attendu[30100] = attendu[30150] = "agc_alloue_saisie_profil";
    attendu.erase(30200);
    // So does the covered face; the slice and the base solids ask through inputs that note
    // nothing; their re-executions find no record either.
    attendu[30109] = attendu[30159] = "agc_alloue_saisie_profil";
    // The extrusion too, and its re-execution finds no record.
    attendu[30106] = attendu[30156] = "agc_alloue_saisie_profil";
    // So do the revolution, the pipe and the wire elevation; their re-executions find no record,
    // and the second pipe re-execution does nothing.
    EXPECT_EQ(attendu.at(30203), "exec_acis_objet_tuyau2");
    for (int code : {30101, 30151, 30102, 30103, 30152, 30153, 30108, 30158}) attendu[code] = "agc_alloue_saisie_profil";
    for (int code : {30201, 30202, 30203, 30208}) attendu.erase(code);
    // The Booleans, limitations and the sweep pick through an input that notes nothing.
    for (int code : {30135, 30235, 30104, 30154, 30130, 30131, 30132, 30133, 30180, 30181, 30182, 30183, 30204, 30206, 30209, 30230,
                     30110, 30111, 30112, 30113, 30114, 30115, 30118, 30119, 30210, 30218})
        attendu.erase(code);
    // The edge blend and the local face operations pick through it too; the blend's re-edit does
    // nothing.
    for (int code : {30120, 30121, 30122, 30123, 30170, 30127, 30128, 30129, 30134, 30177, 30178, 30179, 30184,
                     30220, 30227})
        attendu.erase(code);
    // So do the vertex, entity-pair and sequence blends and the blend instruction; their re-edits
    // do nothing and their re-executions find no record.
    for (int code : {30124, 30126, 30140, 30141, 30142, 30143, 30144, 30190, 30191, 30192, 30194, 30221, 30240,
                     30243, 30244})
        attendu.erase(code);
    // The properties command picks through it too, and its clean-up finds no solid.
    for (int code : {30107, 30137, 30138}) attendu.erase(code);
    const std::set<int> sans_histoire = {30200, 30201, 30202, 30204, 30206, 30208, 30209, 30230, 30235, 30210,
                                         30218, 30220, 30227, 30221, 30240, 30243, 30244};
    aitest::script() = {};
    aitest::script().actif = true;
    for (int code = 30100; code <= 30299; ++code) {
        EXPECT_EQ(exec_fonction(code, 0), sans_histoire.count(code) ? 119 : 0) << code;
        const std::vector<std::string> l = lu();
        const auto it = attendu.find(code);
        if (it == attendu.end()) {
            EXPECT_TRUE(l.empty()) << code << " reached " << l[0];
        } else {
            ASSERT_EQ(l.size(), 1u) << code;
            EXPECT_EQ(l[0], it->second) << code;
        }
        EXPECT_EQ(test_affichage_noplan(), 0) << code;
    }
    // 30105 and 30205 have no entry.
    EXPECT_EQ(attendu.count(30105) + attendu.count(30205), 0u);
    aitest::script().actif = false;
    // Other modules, and each half given the other's codes, reach nothing.
    for (int code : {30000, 30099, 30300, 30399, 29999}) EXPECT_EQ(appel_aci_geo(code, 0), 0) << code;
    EXPECT_EQ(appel_aci_geo_monit(30200, 0), 0);
    EXPECT_EQ(appel_aci_geo_exec(30100, 0), 0);
    EXPECT_TRUE(lu().empty());
}

// The modification code of a solid element, by history or by type, through the editor's call.
TEST_F(Solides, ModificationCodeByHistoryAndType)
{
    struct Cas {
        int type, commande, code;  // code 0: no history record
        int nofo;
    };
    const Cas cas[] = {
        {153, 30100, 30200, 30150}, {154, 30105, 30201, 30151}, {155, 30102, 30202, 30152},
        {155, 30103, 30203, 30153}, {156, 30104, 30204, 30154}, {157, 30106, 30206, 30156},
        {158, 30108, 30208, 30158}, {159, 30109, 30209, 30159}, {150, 30120, 30220, 30170},
        {150, 30144, 30244, 30194}, {150, 30141, 30240, 30191}, {150, 30140, 30240, 30190},
        {150, 30127, 30227, 30177}, {150, 30134, 30227, 30184}, {161, 32040, 30230, 30181},
        {160, 31000, 30230, 30180}, {162, 33010, 30230, 30182}, {163, 34060, 30230, 30183},
        {160, 35000, 30230, 0},     {160, 30999, 30230, 0},     {150, 30110, 30210, 0},
        {150, 30118, 30218, 0},     {150, 30124, 30221, 0},     {150, 30135, 30235, 0},
        {150, 30143, 30243, 0},     {150, 212, 212, 0},         {150, 30100, 0, 0},
        {160, 0, 0, 30180},         {161, 0, 0, 30181},         {162, 0, 0, 30182},
        {163, 0, 0, 30183},         {150, 0, 0, 0},             {151, 0, 0, 0},
        {169, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        const int n = c.code || c.commande ? avec_histoire(c.type, c.commande, c.code) : solide(c.type, nullptr);
        EXPECT_EQ(determine_nofo_acis(n), c.nofo) << c.type << " " << c.commande << " " << c.code;
        EXPECT_EQ(nofo_edit(0, l_type(n), n, commande_de(n)), c.nofo) << c.commande;
    }
}

// Before and after a modification, the general state goes in and out, then the command's own
// loader or writer by the command number.
TEST_F(Solides, StateLoadersAndWritersByCommandNumber)
{
    struct Cas {
        int commande;
        const char* nom;  // null: none
    };
    const Cas cas[] = {
        {30100, "elevation"}, {30101, "elevation"}, {30102, "tuyau"}, {30103, "tuyau"},
        {30104, "slice"}, {30105, "revolution"}, {30106, "extrusion"}, {30107, nullptr},
        {30108, "elevation_filaire"}, {30109, "couvre_face"}, {30110, nullptr}, {30119, nullptr},
        {30120, "blend"}, {30126, "blend"}, {30127, "operation_locale"}, {30129, "operation_locale"},
        {30130, nullptr}, {30133, nullptr}, {30134, "operation_locale"}, {30135, nullptr},
        {30139, nullptr}, {30140, "blend_av"}, {30142, "blend_av"}, {30143, nullptr},
        {30144, "blend_avseq"}, {30145, nullptr}, {30999, nullptr}, {31000, "objet_base"},
        {32040, "objet_base"}, {34060, "objet_base"}, {34061, nullptr}, {0, nullptr},
    };
    for (const Cas& c : cas) {
        const int n = c.commande ? avec_histoire(150, c.commande, 30210) : solide(150, nullptr);
        if (c.commande) {
            all_dou_his(4, n);
            e_dou_his(0, 2.5, n);
        }
        e_color(7, n);
        istate[IS_COULEUR] = 0;
        EXPECT_EQ(affecte_state_edit(150, 0, n, commande_de(n)), 150);
        EXPECT_EQ(istate[IS_COULEUR], 7) << "the general state is loaded first";
        std::vector<std::string> l = lu();
        const bool elevation = c.nom && std::string(c.nom) == "elevation";
        // The loaders and writers already written note nothing.
        const bool ecrits = elevation || (c.nom && (std::string(c.nom) == "slice" || std::string(c.nom) == "couvre_face" ||
                                                    std::string(c.nom) == "objet_base" ||
                                                    std::string(c.nom) == "extrusion" || std::string(c.nom) == "tuyau" ||
                                                    std::string(c.nom) == "revolution" ||
                                                    std::string(c.nom) == "elevation_filaire" ||
                                                    std::string(c.nom) == "blend" ||
                                                    std::string(c.nom) == "blend_av" ||
                                                    std::string(c.nom) == "blend_avseq" ||
                                                    std::string(c.nom) == "operation_locale"));
        if (ecrits) {
            // The elevation's own loader is written: it loads the thickness.
            EXPECT_TRUE(l.empty());
        } else if (c.nom) {
            ASSERT_EQ(l.size(), 1u) << c.commande;
            EXPECT_EQ(l[0], std::string("affecte_state_acis_") + c.nom);
        } else {
            EXPECT_TRUE(l.empty()) << c.commande << " " << l[0];
        }
        if (c.nom && std::string(c.nom) == "elevation") {
            EXPECT_EQ(rstate[RS_EPAISSEUR_OBJET], 2.5);
        }
        rstate[RS_EPAISSEUR_OBJET] = 6.5;
        istate[IS_COULEUR] = 4;
        EXPECT_EQ(reinjecte_state_edit(150, 0, n, commande_de(n)), 150);
        EXPECT_EQ(l_color(n), 4) << "the general state is written back";
        l = lu();
        if (elevation) {
            EXPECT_TRUE(l.empty());
            double d = 0;
            l_dou_his(0, &d, n);
            EXPECT_EQ(d, rstate[RS_EPAISSEUR_OBJET]) << "the thickness written back";
        } else if (ecrits) {
            EXPECT_TRUE(l.empty()) << c.commande;
        } else if (c.nom) {
            ASSERT_EQ(l.size(), 1u) << c.commande;
            EXPECT_EQ(l[0], std::string("reinjecte_state_acis_") + c.nom);
        } else {
            EXPECT_TRUE(l.empty()) << c.commande;
        }
    }
}

// The state blocks as a whole, to see that a reaction changes only what it should.
struct Blocs {
    std::vector<int32_t> b, i;
    std::vector<double> r;
    static Blocs lus() { return {{bstate, bstate + nbt_bstate}, {istate, istate + nbt_istate}, {rstate, rstate + nbt_rstate}}; }
    bool operator==(const Blocs&) const = default;
};

using Activite = std::tuple<int, int, int>;

// Each item and value: the result, what is stored and the items enabled or disabled, in order.
TEST_F(Solides, PanelItemsReactAsTheirTable)
{
    constexpr int F = 2, E = 3, R = 4;  // the panels' kinds of item
    struct Cas {
        int genre, item, valeur;
        double reel;
        std::vector<Activite> actives;
    };
    const std::vector<Cas> cas = {
        {1, 102, 1, 0, {{E, 138, 0}, {R, 122, 0}}},
        {1, 102, 0, 0, {{E, 138, 1}, {R, 122, 1}}},
        {1, 103, 1, 0, {{F, 314, 0}}},
        {1, 103, 0, 0, {{F, 314, 1}}},
        {1, 105, 1, 0, {{R, 250, 1}}},
        {1, 105, 0, 0, {{R, 250, 0}}},
        {1, 129, 1, 0, {}},
        {1, 143, 1, 0, {}},
        {1, 188, 1, 0, {}},
        {1, 314, 1, 0, {}},
        {1, 130, 1, 0, {{R, 168, 1}, {R, 169, 1}, {R, 170, 1}}},
        {1, 134, 0, 0, {{R, 168, 0}, {R, 169, 0}, {R, 170, 0}}},
        {1, 131, 1, 0, {{R, 120, 1}, {R, 157, 1}}},
        {1, 131, 0, 0, {{R, 120, 0}, {R, 157, 0}}},
        {1, 132, 1, 0, {{R, 121, 1}, {R, 122, 1}}},
        {1, 133, 0, 0, {{R, 251, 0}}},
        {1, 391, 0, 0, {{R, 157, 0}, {R, 168, 1}, {R, 169, 1}, {R, 170, 1}}},
        {1, 391, 1, 0, {{R, 157, 1}, {R, 168, 0}, {R, 169, 0}, {R, 170, 0}}},
        {2, 87, 5, 0, {}},
        {2, 138, 6, 0, {}},
        {2, 139, 7, 0, {}},
        {2, 271, 8, 0, {}},
        {2, 312, 1, 0, {{R, 145, 0}, {R, 314, 0}, {R, 315, 0}, {R, 316, 0}, {R, 317, 0}}},
        {2, 312, 3, 0, {{R, 145, 0}, {R, 314, 0}, {R, 315, 0}, {R, 316, 0}, {R, 317, 0}}},
        {2, 312, 4, 0, {{R, 145, 1}, {R, 314, 1}, {R, 315, 1}, {R, 316, 1}, {R, 317, 1}}},
        {2, 312, 5, 0, {{R, 145, 1}, {R, 314, 1}, {R, 315, 1}, {R, 316, 0}, {R, 317, 0}}},
        {2, 312, 0, 0, {}},
        {2, 312, 6, 0, {}},
        {3, 121, 0, 2.5, {}},
        {3, 122, 0, -1, {}},
        {3, 146, 0, 3, {}},
        {3, 168, 0, -4, {}},
        {3, 169, 0, 5, {}},
        {3, 170, 0, 6, {}},
        {3, 250, 0, 7, {}},
        {3, 251, 0, 8, {}},
        {3, 145, 0, 0, {}},
    };
    for (const Cas& c : cas) {
        Blocs attendu = Blocs::lus();
        if (c.genre == 1) attendu.b[c.item] = c.valeur;
        if (c.genre == 2) attendu.i[c.item] = c.valeur;
        if (c.genre == 3) attendu.r[c.item] = c.reel;
        if (c.genre == 1 && c.item == 103 && c.valeur) attendu.b[314] = 0;
        activites.clear();
        EXPECT_EQ(acis_maj_state(c.genre, c.item, c.valeur, c.reel, nullptr, 0), 1) << c.item;
        EXPECT_TRUE(Blocs::lus() == attendu) << c.genre << " " << c.item;
        EXPECT_EQ(activites, c.actives) << c.genre << " " << c.item << " " << c.valeur;
    }
    // A chamfer clears the variable radius.
    bstate[BS_RAYON_VARIABLE_RACCORD] = 1;
    acis_maj_state(1, 103, 1, 0, nullptr, 0);
    EXPECT_EQ(bstate[BS_RAYON_VARIABLE_RACCORD], 0);
    // Other items, text items and kinds: not the solids', nothing changed.
    const Blocs avant = Blocs::lus();
    activites.clear();
    char texte[] = "x";
    for (auto [g, i] : {std::pair{1, 101}, {1, 392}, {2, 88}, {2, 313}, {3, 123}, {3, 147}, {0, 120}, {0, 102},
                        {4, 120}, {-1, 102}})
        EXPECT_EQ(acis_maj_state(g, i, 1, 1.0, texte, 0), 0) << g << " " << i;
    EXPECT_TRUE(Blocs::lus() == avant);
    EXPECT_TRUE(activites.empty());
}

// The refusals at the edge of tolC: the old value stays, the answer is 1 all the same.
TEST_F(Solides, RealItemsRefusedAtTheTolerance)
{
    struct Cas {
        int item, drapeau391;
        double r157, valeur;
        bool pris;
    };
    const double t = tolC;
    const Cas cas[] = {
        {120, 0, 10, 2 * t, true},      {120, 0, 10, t, false},        {120, 0, 10, 0, false},
        {120, 0, 10, -5, false},        {157, 0, 10, 0, false},        {157, 0, 10, 1.5 * t, true},
        {145, 0, 10, 0, true},          {145, 0, 10, -0.5 * t, true},  {145, 0, 10, -t, false},
        {145, 0, 10, -3, false},        {158, 0, 10, 10, true},        {158, 1, 10, 10, false},
        {158, 1, 10, 10 - t, false},    {158, 1, 10, 10 - 2 * t, true}, {158, 0, 10, -t, false},
        {158, 1, 10, -0.5 * t, true},   {158, 0, 10, 50, true},        {158, 1, 10, 50, false},
    };
    for (const Cas& c : cas) {
        bstate[BS_OBJET_PAR_RAYON] = c.drapeau391;
        rstate[RS_RAYON_OBJET] = c.r157;
        rstate[c.item] = c.item == 157 ? c.r157 : 1.25;
        Blocs attendu = Blocs::lus();
        if (c.pris) attendu.r[c.item] = c.valeur;
        EXPECT_EQ(acis_maj_state(3, c.item, 0, c.valeur, nullptr, 0), 1);
        EXPECT_TRUE(Blocs::lus() == attendu) << c.item << " " << c.valeur << " flag " << c.drapeau391;
    }
    // The second radius follows the first, whether or not the first was taken.
    rstate[RS_RAYON_CONGE_SOLIDE] = 2, rstate[RS_RAYON_CONGE_SOLIDE_2] = 9;
    acis_maj_state(3, 144, 0, -1, nullptr, 0);
    EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE], 2);
    EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE_2], 2);
    acis_maj_state(3, 144, 0, 3, nullptr, 0);
    EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE], 3);
    EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE_2], 3);
    acis_maj_state(3, 144, 0, -0.5 * t, nullptr, 0);
    EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE_2], -0.5 * t);
}

// Through the general handler, as a panel change comes: the solids' item is taken there.
TEST_F(Solides, TheGeneralHandlerReachesTheSolids)
{
    bstate[BS_OBJET_PAR_RAYON] = 1;
    rstate[RS_RAYON_OBJET] = 10;
    rstate[RS_EPAISSEUR_OBJET] = 1;
    maj_state_general(3, 158, 0, 0, 12.0, nullptr, 1);
    EXPECT_EQ(rstate[RS_EPAISSEUR_OBJET], 1);
    maj_state_general(3, 158, 0, 0, 4.0, nullptr, 1);
    EXPECT_EQ(rstate[RS_EPAISSEUR_OBJET], 4);
    activites.clear();
    bstate[BS_RAYON_OBJET_PANEL] = 0;
    maj_state_general(1, 131, 0, 1, 0, nullptr, 1);
    EXPECT_EQ(bstate[BS_RAYON_OBJET_PANEL], 1);
    EXPECT_EQ(activites, (std::vector<Activite>{{4, 120, 1}, {4, 157, 1}}));
}

}  // namespace
