// Block and symbol dialog state on a real element database: history records loaded into the
// panel items by kind and written back unchanged, the pilot flags and their cycling, symbol
// names with their index, and refused names.
#include "ge_test.h"

#include "bd_gen.h"
#include "bd_max.h"
#include "../../obstacles/tests/ob_fichier.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_blo.h"
#include "zvob.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Histoire {
    std::vector<int> ent, mod;
    std::vector<double> dou;
    std::vector<double> tri;  // points of the triplets
    bool operator==(const Histoire&) const = default;
};

Histoire histoire(int n)
{
    Histoire h;
    for (int i = 0; i < 2; i++) {
        int v = 0;
        l_ent_his(i, &v, n);
        h.ent.push_back(v);
    }
    for (int i = 0; i < 3; i++) {
        int v = 0;
        l_mod_his(i, &v, n);
        h.mod.push_back(v);
    }
    for (int i = 0; i < 11; i++) {
        double v = 0;
        l_dou_his(i, &v, n);
        h.dou.push_back(v);
    }
    for (int i = 0; i < 2; i++) {
        TRIPLET t;
        l_tri_his(i, &t, n);
        h.tri.insert(h.tri.end(), t.pt, t.pt + 3);
    }
    return h;
}

class DialogState : public getest::Base {
protected:
    void SetUp() override
    {
        getest::Base::SetUp();
        if (HasFatalFailure())
            return;
        // A database opened as the program opens it, so that the obstacle database can open.
        desalloue_glo_elt();
        const std::string dir(travail_.path());
        { std::ofstream(dir + "/INI_MBDD.MAX") << "MAXELT 400\n"; }
        ASSERT_EQ(initialise_globales_bdd(dir.c_str()), 0);
        ASSERT_EQ(ouvre_bdd(), 0);
        ouverte_ = true;
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        repertoire_ = dir + "/obstacles";
        std::filesystem::create_directories(repertoire_);
        snprintf(sstate[61], LONG_SSTATE, "%s", repertoire_.c_str());
        snprintf(sstate[62], LONG_SSTATE, "%s", repertoire_.c_str());
    }
    void TearDown() override
    {
        passerelle_bdd(0);
        if (ouverte_) {
            ferme_bdd();
            alloue_glo_elt();
        }
        getest::Base::TearDown();
    }
    // The frame or symbol file nom there or not, a real file of the obstacle database; a name
    // that leaves the directory makes its plain name's file.
    void existe(const char* nom, bool oui)
    {
        const char* barre = std::strrchr(nom, '/');
        if (barre)
            nom = barre + 1;
        if (!nom[0] || std::strcmp(nom, "..") == 0)
            return;
        std::filesystem::remove(repertoire_ + "/" + nom);
        if (oui) {
            ASSERT_TRUE(obtest::ecrit_fichier_obstacle(repertoire_.c_str(), nom, 1, 1, 1)) << nom;
        }
    }
    bool ouverte_ = false;
    std::string repertoire_;
    // An element of that type whose history holds typdef, mod 0 and mod 2, doubles 1.5, 2.5, ...
    // and triplet points (11, 12) and (13, 14).
    static int element_historique(int type, int typdef, int mod0, int mod2)
    {
        const int n = element(type, {0, 0, 0, 1000, 0, 0});
        EXPECT_TRUE(cre_his(n));
        all_ent_his(2, n);
        e_ent_his(0, typdef, n);
        e_ent_his(1, 702, n);
        all_mod_his(3, n);
        e_mod_his(0, mod0, n);
        e_mod_his(2, mod2, n);
        all_dou_his(11, n);
        for (int i = 0; i < 11; i++)
            e_dou_his(i, 1.5 + i, n);
        all_tri_his(2, n);
        for (int i = 0; i < 2; i++) {
            TRIPLET t;
            init_triplet(&t);
            t.pt[0] = 11 + 2 * i, t.pt[1] = 12 + 2 * i;
            e_tri_his(i, t, n);
        }
        return n;
    }
    static void sentinelles()
    {
        for (int k : {45, 46, 47, 48, 49, 50, 51, 52, 53, 60, 68, 101, 102, 104, 105, 139, 154, 155, 201, 202, 203})
            rstate[k] = -77;
    }
};

}  // namespace

// Blocks by kind: the items each loads, then the write-back leaves the record as it was.
TEST_F(DialogState, BlockLoadedAndWrittenBack)
{
    const struct {
        int typdef, mod0;
        int rendu;
        std::vector<std::pair<int, double>> reels;  // items loaded (-77: left as it was)
        int mode, pourcent, au_point;
    } table[] = {
        {1471, 1102, 71, {{101, 11}, {102, 12}, {104, -77}, {45, 1.5}, {46, 2.5}, {68, 3.5}, {47, -77}, {60, -77}}, 2, 1, 1},
        {1425, 3, 25, {{101, 11}, {102, 12}, {104, 13}, {105, 14}, {47, 3.5}, {60, 4.5}, {68, -77}}, 3, 0, 0},
        {1400, 1003, 0, {{101, -77}, {104, -77}, {68, 3.5}, {60, -77}, {45, 1.5}}, 3, 1, 0},
        {1462, 101, 62, {{101, 11}, {104, 13}, {47, 3.5}, {60, 4.5}}, 1, 0, 1},
        {1234, 2, 34, {{155, 1.5}, {154, 0}, {45, -77}, {101, -77}, {104, -77}}, 2, 0, 0},
        {1212, 1, 12, {{154, 1.5}, {155, 0}, {46, -77}}, 1, 0, 0},
    };
    for (const auto& t : table) {
        const int n = element_historique(200, t.typdef, t.mod0, 1);
        const Histoire avant = histoire(n);
        sentinelles();
        EXPECT_EQ(affecte_state_bloc(n), t.rendu) << t.typdef;
        for (const auto& [k, v] : t.reels)
            EXPECT_EQ(rstate[k], v) << t.typdef << " rstate " << k;
        EXPECT_EQ(istate[IS_CHOIX_224_226], t.mode) << t.typdef;
        EXPECT_EQ(bstate[BS_LARGEUR_BLOC_UNIQUE], t.pourcent) << t.typdef;
        EXPECT_EQ(bstate[BS_BLOC_AU_POINT], t.au_point) << t.typdef;
        EXPECT_EQ(std::vector<int>({bstate[BS_RADIO_80_1], bstate[BS_RADIO_80_2], bstate[BS_RADIO_80_3]}),
                  std::vector<int>({t.mode == 1, t.mode == 2, t.mode != 1 && t.mode != 2}))
            << t.typdef;
        EXPECT_EQ(bstate[BS_RHUIS_BLOC], 1);
        EXPECT_EQ(std::vector<double>({rstate[RS_HAUTEUR_BLOC_DEPART], rstate[RS_HAUTEUR_BLOC_ARRIVEE], rstate[RS_LONGUEUR_BLOC], rstate[RS_ANGLE_BLOC_1], rstate[RS_ANGLE_BLOC_2], rstate[RS_ANGLE_BLOC_3], rstate[RS_ANGLE_BLOC_4]}),
                  std::vector<double>({5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5}));
        const int trait = l_trait(n), couleur = l_color(n), plan = l_plan(n);
        EXPECT_EQ(reinjecte_state_bloc(n), t.typdef);
        EXPECT_EQ(histoire(n), avant) << t.typdef;
        EXPECT_EQ(std::vector<int>({l_trait(n), l_color(n), l_plan(n)}), std::vector<int>({trait, couleur, plan}));
    }
    // Edited items go into the record: width in percent off, start at the point on, mode 3.
    const int n = element_historique(200, 1471, 1102, 0);
    affecte_state_bloc(n);
    bstate[BS_LARGEUR_BLOC_UNIQUE] = 0, bstate[BS_BLOC_AU_POINT] = 1, istate[IS_CHOIX_224_226] = 3, rstate[RS_LARGEUR_BLOC_DEPART] = 250, rstate[RS_LARGEUR_BLOC_ARRIVEE] = 300, rstate[RS_ANGLE_BLOC_1] = 4;
    EXPECT_EQ(reinjecte_state_bloc(n), 1471);
    const Histoire h = histoire(n);
    EXPECT_EQ(h.mod[0], 103);
    EXPECT_EQ(h.dou[2], 250);
    EXPECT_EQ(h.dou[3], 300);
    EXPECT_EQ(h.dou[7], 4);
}

// Without a history nothing is loaded and nothing written.
TEST_F(DialogState, NoHistory)
{
    for (int type : {200, 202}) {
        const int n = element(type, {0, 0, 0, 1000, 0, 0});
        sentinelles();
        istate[IS_CHOIX_224_226] = istate[IS_JUSTIFICATION_SYMBOLE] = 7;
        EXPECT_EQ(type == 200 ? affecte_state_bloc(n) : affecte_state_symbole(n), 0);
        EXPECT_EQ(rstate[RS_DECALAGE_BLOC_DEPART], -77);
        EXPECT_EQ(rstate[RS_BLOC_LARGEUR], -77);
        EXPECT_EQ(istate[IS_CHOIX_224_226], 7);
        EXPECT_EQ(istate[IS_JUSTIFICATION_SYMBOLE], 7);
        EXPECT_EQ(type == 200 ? reinjecte_state_bloc(n) : reinjecte_state_symbole(n), 0);
        EXPECT_FALSE(tes_his(n));
    }
}

// The pilot flags follow the mode; cycling gives 1 after 3 and after 0.
TEST_F(DialogState, PilotCycling)
{
    const struct {
        int avant, apres;
    } table[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {5, 6}};
    for (const auto& t : table) {
        istate[IS_CHOIX_224_226] = istate[IS_JUSTIFICATION_SYMBOLE] = t.avant;
        EXPECT_EQ(incremente_cote_bloc_pilote(), 0);
        EXPECT_EQ(incremente_cote_symbole_pilote(), 0);
        EXPECT_EQ(istate[IS_CHOIX_224_226], t.apres);
        EXPECT_EQ(istate[IS_JUSTIFICATION_SYMBOLE], t.apres);
        const std::vector<int> attendu = {t.apres == 1, t.apres == 2, t.apres != 1 && t.apres != 2};
        EXPECT_EQ(std::vector<int>({bstate[BS_RADIO_80_1], bstate[BS_RADIO_80_2], bstate[BS_RADIO_80_3]}), attendu) << t.avant;
        EXPECT_EQ(std::vector<int>({bstate[BS_JUSTIF_SYMBOLE_1], bstate[BS_JUSTIF_SYMBOLE_2], bstate[BS_JUSTIF_SYMBOLE_AUTRE]}), attendu) << t.avant;
    }
}

// A symbol named with its index loads its plain name and its items; written back the record is
// as it was and the name is that of an existing symbol file with index 0.
TEST_F(DialogState, SymbolNamesAndItems)
{
    const int n = element_historique(202, 1200, 105, 2);
    e_dou_his(3, 3.5, n);  // width written to both slots
    e_dou_his(5, 5.5, n);  // height likewise
    e_snom("DOOR|3|", n);
    sentinelles();
    EXPECT_EQ(affecte_state_symbole(n), 1200);
    EXPECT_STREQ(sstate[64], "DOOR");
    EXPECT_EQ(istate[IS_INDICE_SYMBOLE], 3);
    EXPECT_EQ(rstate[RS_BLOC_LARGEUR], 3.5);
    EXPECT_EQ(rstate[RS_BLOC_HAUTEUR], 5.5);
    EXPECT_EQ(rstate[RS_BLOC_LONGUEUR], 7.5);
    EXPECT_EQ(bstate[BS_SYMBOLE_AU_POINT], 1);
    EXPECT_EQ(istate[IS_JUSTIFICATION_SYMBOLE], 5);
    EXPECT_EQ(bstate[BS_JUSTIF_SYMBOLE_AUTRE], 1);
    const Histoire avant = histoire(n);
    existe("DOOR", true);
    EXPECT_EQ(reinjecte_state_symbole(n), 1200);
    EXPECT_EQ(histoire(n), avant);
    char nom[LONG_NOM_MAX + 1];
    l_snom(nom, n);
    EXPECT_STREQ(nom, "DOOR|0|");

    // A name without an index loads as no name.
    e_snom("PLAIN", n);
    affecte_state_symbole(n);
    EXPECT_STREQ(sstate[64], "");

    const struct {
        const char* saisi;
        bool existe;
        const char* nom;
    } noms[] = {
        {"WINDOW", true, "WINDOW|0|"}, {"NOPE", false, "OLD|1|"}, {"", true, ""},
        {"../WINDOW", true, "OLD|1|"}, {"sub/WINDOW", true, "OLD|1|"}, {"..", true, "OLD|1|"},
    };
    for (const auto& k : noms) {
        e_snom("OLD|1|", n);
        snprintf(sstate[64], LONG_SSTATE, "%s", k.saisi);
        existe(k.saisi, k.existe);
        reinjecte_state_symbole(n);
        l_snom(nom, n);
        EXPECT_STREQ(nom, k.nom) << k.saisi;
    }
}

// Record names: encoded with their index and decoded back; texts without the second bar.
TEST(RecordNames, EncodedAndDecoded)
{
    char nom[LONG_NOM_MAX + 1], texte[] = "FRAME 3";
    EXPECT_EQ(encode_indice_huisserie_symbole(texte, 12, nom), 1);
    EXPECT_STREQ(nom, "FRAME 3|12|");
    const struct {
        const char* texte;
        int rendu, indice;
        const char* nom;
    } table[] = {{"FRAME 3|12|", 1, 12, "FRAME 3"}, {"A|2.6|", 1, 3, "A"}, {"A|7", 0, 0, "A"}, {"PLAIN", 0, 0, "PLAIN"},
                 {"|4|", 1, 4, ""}};
    for (const auto& t : table) {
        int i = -1;
        char n[LONG_NOM_MAX + 1] = "x";
        EXPECT_EQ(decode_indice_huisserie_symbole(t.texte, &i, n), t.rendu) << t.texte;
        EXPECT_EQ(i, t.indice) << t.texte;
        EXPECT_STREQ(n, t.nom) << t.texte;
    }
}

// An opening's history into the dialog and back: unchanged when nothing was edited; the kind and
// reference side of an existing opening stay, the pilot dimension and values follow the dialog.
TEST_F(DialogState, OpeningLoadedAndWrittenBack)
{
    const int n = element_historique(201, 706, 522, 1);
    e_snom("DOOR|0|", n);
    sentinelles();
    EXPECT_EQ(affecte_state_ouverture(n), 706);
    EXPECT_STREQ(sstate[63], "DOOR");
    EXPECT_EQ(std::vector<int>({istate[IS_GENRE_OUVERTURE], istate[IS_MODF_OUVERTURE], istate[IS_JUSTIFICATION_OUVERTURE], istate[IS_CADRE_OUVERTURE]}), std::vector<int>({5, 2, 2, 2}));
    EXPECT_EQ(std::vector<int>({bstate[BS_MODF_OUVERTURE_1], bstate[BS_MODF_OUVERTURE_2], bstate[BS_MODF_OUVERTURE_3], bstate[BS_JUSTIF_OUVERTURE_1], bstate[BS_JUSTIF_OUVERTURE_2], bstate[BS_JUSTIF_OUVERTURE_3]}),
              std::vector<int>({0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(std::vector<double>({rstate[RS_HAUTEUR_DESSUS_OUVERTURE], rstate[RS_HAUTEUR_SOUS_OUVERTURE], rstate[RS_POURCENT_OUVERTURE], rstate[RS_DISTANCE_OUVERTURE], rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_BLOC_CADRE_LONGUEUR]}),
              std::vector<double>({1.5, 2.5, 3.5, 4.5, 5.5, 7.5}));
    const Histoire avant = histoire(n);
    existe("DOOR", true);
    EXPECT_EQ(reinjecte_state_ouverture(n), 706);
    EXPECT_EQ(histoire(n), avant);
    char nom[LONG_NOM_MAX + 1];
    l_snom(nom, n);
    EXPECT_STREQ(nom, "DOOR|0|");

    istate[IS_GENRE_OUVERTURE] = 2, istate[IS_MODF_OUVERTURE] = 3, istate[IS_JUSTIFICATION_OUVERTURE] = 3, rstate[RS_BLOC_CADRE_LONGUEUR] = 900, istate[IS_CADRE_OUVERTURE] = 1;
    snprintf(sstate[63], LONG_SSTATE, "%s", "../DOOR");
    EXPECT_EQ(reinjecte_state_ouverture(n), 706);
    const Histoire h = histoire(n);
    EXPECT_EQ(h.mod[0], 523);
    EXPECT_EQ(h.mod[2], 0);
    EXPECT_EQ(h.dou[6], 900);
    EXPECT_EQ(h.dou[5], avant.dou[5]);
    EXPECT_EQ(std::vector<int>({istate[IS_GENRE_OUVERTURE], istate[IS_MODF_OUVERTURE]}), std::vector<int>({5, 2}));
    l_snom(nom, n);
    EXPECT_STREQ(nom, "DOOR|0|") << "a name out of the frame directory is refused";
}

// Panel items of the openings dialog: heights kept consistent, refused values not stored,
// radio groups, unit multipliers, and items read from a file taken without effect.
TEST_F(DialogState, OpeningItemsValidated)
{
    struct Etat {
        double r61, r62, r63, r64, r66;
    };
    const struct {
        int type, item, ival;
        double rval;
        int lect;
        int rendu;
        Etat apres;
    } table[] = {
        {3, 63, 0, 250, 0, 1, {250, 0, 250, 150, 33}},    // opening above the head: head raised, sill 0
        {3, 63, 0, 50, 0, 1, {200, 150, 50, 150, 33}},    // below: sill follows
        {3, 62, 0, 200, 0, 1, {200, 100, 100, 150, 33}},  // sill not below the head: refused
        {3, 62, 0, 50, 0, 1, {200, 50, 150, 150, 33}},
        {3, 61, 0, 50, 0, 1, {50, 0, 50, 150, 33}},       // head below the opening: opening follows
        {3, 61, 0, 300, 0, 1, {300, 200, 100, 150, 33}},
        {3, 61, 0, -1, 0, 1, {200, 100, 100, 150, 33}},   // refused
        {3, 64, 0, 0, 0, 1, {200, 100, 100, 150, 33}},    // refused
        {3, 66, 0, -1, 0, 1, {200, 100, 100, 150, 33}},   // refused
        {3, 66, 0, 0, 0, 1, {200, 100, 100, 150, 0}},
        {3, 65, 0, 7, 0, 0, {200, 100, 100, 150, 33}},    // not an item of the dialog
        {2, 326, 1, 0, 0, 1, {1000, 0, 1000, 1500, 33}},  // sizes times 10
        {2, 326, 9, 0, 0, 1, {200, 190, 10, 15, 33}},     // times 0.1
        {2, 326, 1, 0, 1, 1, {200, 100, 100, 150, 33}},   // read from a file: no effect
    };
    for (const auto& t : table) {
        rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = 200, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = 100, rstate[RS_BLOC_CADRE_HAUTEUR] = 100, rstate[RS_BLOC_CADRE_LONGUEUR] = 150, rstate[RS_POURCENT_OUVERTURE] = 33;
        istate[IS_MULTIPLICATEUR_UNITE_OUVERTURE] = 5;
        int inter = -5;
        char vide[] = "";
        EXPECT_EQ(maj_state_ouv_hui_sym(t.type, t.item, t.ival, t.rval, vide, t.lect, &inter), t.rendu) << t.item;
        const Etat e = {rstate[RS_HAUTEUR_DESSUS_OUVERTURE], rstate[RS_HAUTEUR_SOUS_OUVERTURE], rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_BLOC_CADRE_LONGUEUR], rstate[RS_POURCENT_OUVERTURE]};
        EXPECT_EQ(std::vector<double>({e.r61, e.r62, e.r63, e.r64, e.r66}),
                  std::vector<double>({t.apres.r61, t.apres.r62, t.apres.r63, t.apres.r64, t.apres.r66}))
            << t.type << " " << t.item << " " << t.ival << " " << t.rval;
        EXPECT_EQ(istate[IS_MULTIPLICATEUR_UNITE_OUVERTURE], 5);
        EXPECT_EQ(inter, -5);
    }
    // Names typed into the name fields are not stored; boolean 479 empties the frame name.
    snprintf(sstate[63], LONG_SSTATE, "%s", "FRAME");
    char texte[] = "OTHER";
    int inter = 0;
    EXPECT_EQ(maj_state_ouv_hui_sym(0, 63, 0, 0, texte, 0, &inter), 1);
    EXPECT_STREQ(sstate[63], "FRAME");
    EXPECT_EQ(maj_state_ouv_hui_sym(1, 479, 0, 0, texte, 1, &inter), 1);
    EXPECT_STREQ(sstate[63], "FRAME");
    EXPECT_EQ(maj_state_ouv_hui_sym(1, 479, 0, 0, texte, 0, &inter), 1);
    EXPECT_STREQ(sstate[63], "");
    // Radio groups and the start-at-the-point flag.
    const struct {
        int item, entier, valeur, premier;
    } radios[] = {{228, 149, 2, 227}, {232, 97, 3, 230}, {334, 13, 1, 334}, {229, 149, 3, 227}};
    for (const auto& r : radios) {
        bstate[r.premier] = bstate[r.premier + 1] = bstate[r.premier + 2] = 0;
        bstate[r.premier] = 1;
        bstate[r.item] = 0;
        EXPECT_EQ(maj_state_ouv_hui_sym(1, r.item, 0, 0, texte, 0, &inter), 1);
        EXPECT_EQ(istate[r.entier], r.valeur);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(bstate[r.premier + k], r.premier + k == r.item) << r.item << " " << k;
    }
    bstate[BS_SYMBOLE_AU_POINT] = 0;
    maj_state_ouv_hui_sym(1, 31, 0, 0, texte, 0, &inter);
    EXPECT_EQ(bstate[BS_SYMBOLE_AU_POINT], 1);
    EXPECT_EQ(maj_state_ouv_hui_sym(2, 81, 7, 0, texte, 0, &inter), 1);
    EXPECT_EQ(istate[IS_GENRE_OUVERTURE], 7);
    EXPECT_EQ(maj_state_ouv_hui_sym(2, 277, 1, 0, texte, 1, &inter), 1);
    EXPECT_NE(istate[IS_CADRE_OUVERTURE], 1) << "read from a file";
    EXPECT_EQ(maj_state_ouv_hui_sym(2, 277, 1, 0, texte, 0, &inter), 1);
    EXPECT_EQ(istate[IS_CADRE_OUVERTURE], 1);
    // The pilot dimension cycles 1, 2, 3, 1 with its radio flags.
    istate[IS_JUSTIFICATION_OUVERTURE] = 2;
    for (int attendu : {3, 1, 2}) {
        incremente_cote_ouverture_pilote();
        EXPECT_EQ(istate[IS_JUSTIFICATION_OUVERTURE], attendu);
        EXPECT_EQ(std::vector<int>({bstate[BS_JUSTIF_OUVERTURE_1], bstate[BS_JUSTIF_OUVERTURE_2], bstate[BS_JUSTIF_OUVERTURE_3]}),
                  std::vector<int>({attendu == 1, attendu == 2, attendu == 3}));
    }
}

// A symbol name longer than the name item holds loads as no name rather than a cut one.
TEST_F(DialogState, LongNamesAreNotCut)
{
    const int n = element_historique(202, 1200, 2, 0);
    const std::string long_nom(120, 'S');
    e_snom((long_nom + "|0|").c_str(), n);
    snprintf(sstate[64], LONG_SSTATE, "%s", "OLD");
    affecte_state_symbole(n);
    EXPECT_STREQ(sstate[64], "");
    const std::string juste(LONG_SSTATE - 1, 'T');
    e_snom((juste + "|2|").c_str(), n);
    affecte_state_symbole(n);
    EXPECT_EQ(std::string(sstate[64]), juste);
}
