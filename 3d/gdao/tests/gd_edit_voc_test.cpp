// The editing state of vocabulary fields, driven through the panel handler as the panels drive
// it: bases and fields of a real user vocabulary file, the sheet and system kinds, versioned
// technical bases, the keyed entry list of the technical specific kind with the empty
// technical module, and the panel activity.
#include "gd_voc_test.h"

#include "gd_bases.h"
#include "gd_edit_voc.h"
#include "gd_int.h"
#include "gd_voc_fichiers.h"
#include "zvgda.h"

#include <string>
#include <tuple>
#include <vector>

// The activity changes handed to the panel layer, noted before they reach it.
namespace {
std::vector<std::tuple<int, int, int>> activites;
}  // namespace
extern "C" int __real__Z30change_activite_un_item_panelsiii(int famille, int indice, int actif);
extern "C" int __wrap__Z30change_activite_un_item_panelsiii(int famille, int indice, int actif)
{
    activites.emplace_back(famille, indice, actif);
    return __real__Z30change_activite_un_item_panelsiii(famille, indice, actif);
}

namespace {

using gdtest::choix_vus;

// Bases sorted by name, fields by label: Atelier {Chief 201}, Client {City 202, Mass 3, Name 201},
// Vide (its file is missing: no field).
const char* const vocabulaire = "STDBDD|Client|S|Name|||0|1|\n"
                                "STDBDD|Client|S|City|||0|2|\n"
                                "STDBDD|Client|R|Mass|||0|3|\n"
                                "STDBDD|Atelier|S|Chief|||0|1|\n"
                                "CSVBDD|Vide|S|absent.csv|||0|0|\n";

class EditingState : public gdtest::Feuille {
protected:
    void SetUp() override
    {
        Feuille::SetUp();
        dir_.write("RES_VUSR.DAT", vocabulaire);
        ASSERT_EQ(gd_alloue_vocab(), 0);
        choix_vus.clear();
        activites.clear();
        gd_combo_deja_init = gd_liste_deja_init = 0;
        lcc = nullptr;
        istate[IS_TYPE_EDITION_VOCAB] = 0, istate[IS_VERSION_EDITION_VOCAB] = 1, istate[IS_CHAMP_VOCAB] = 7, bstate[BS_CHAMP_REPONSE] = 1;
    }
    void TearDown() override
    {
        gd_desalloue_vocab();
        lcc = nullptr;
        Feuille::TearDown();
    }
    // The panel changes an item: what the handler answers.
    static int change(int genre, int item, int valeur, int lect = 0, const char* texte = nullptr)
    {
        char t[LONG_SSTATE] = "";
        snprintf(t, sizeof t, "%s", texte ? texte : "");
        int inter = 0;
        return gd_maj_state_vocab(genre, item, valeur, 0.0, t, lect, &inter);
    }
    // The last choices given to an integer item, joined by ','; "-" when none was given.
    static std::string choix(int item)
    {
        for (auto it = choix_vus.rbegin(); it != choix_vus.rend(); ++it)
            if (it->famille == 3 && it->item == item) {
                std::string s;
                for (const std::string& t : it->textes)
                    s += (s.empty() ? "" : ",") + t;
                return s;
            }
        return "-";
    }
    // lspec as "v1: type/key ... | v2: ...".
    static std::string specs()
    {
        std::string s;
        for (int v = 0; v < lspec.nb_version; v++) {
            s += v ? " | " : "";
            for (int i = 0; i < lspec.liste_version[v].nb_spec; i++) {
                const GD_SPECIF& p = lspec.liste_version[v].liste_spec[i];
                s += (i ? " " : "") + std::to_string(p.type) + "/" + std::to_string(p.clef) + "/" + p.msg;
            }
        }
        return s;
    }
    // Two versions of technical bases: T1 (fields a 11, b 12) and T2 (c 13) in version 1; T1 (d 21)
    // and the attachment base in version 2.
    static void bases_techniques()
    {
        gd_ajoute_libase_version(&btech);
        gd_ajoute_libase_version(&btech);
        GD_LISTE_BASE& v1 = btech.liste_version[0];
        GD_LISTE_BASE& v2 = btech.liste_version[1];
        gd_ajoute_base(&v1, GD_BASE_TECHNIC, "T1");
        gd_ajoute_champ(&v1.liste_base[0].contenu_base, "a", "", "", "0", "S", 11);
        gd_ajoute_champ(&v1.liste_base[0].contenu_base, "b", "", "", "0", "S", 12);
        gd_ajoute_base(&v1, GD_BASE_TECHNIC, "T2");
        gd_ajoute_champ(&v1.liste_base[1].contenu_base, "c", "", "", "0", "S", 13);
        gd_ajoute_base(&v2, GD_BASE_TECHNIC, "T1");
        gd_ajoute_champ(&v2.liste_base[0].contenu_base, "d", "", "", "0", "S", 21);
        gd_ajoute_base(&v2, GD_BASE_TECHNIC, "Attachment");
        gd_ajoute_champ(&v2.liste_base[1].contenu_base, "e", "", "", "0", "S", 22);
    }
};

struct Pas {
    const char* quoi;
    int genre, item, valeur, lect;
    int reponse;
    // After the change.
    int i317, i318;
    const char* base;  // sstate 108
    const char* mire;  // sstate 23
    int b522, b542;
    const char* lspec;
    const char* choix318;  // "-": none given since the previous step
};

void joue(const char* cas, const std::vector<Pas>& pas, int (*change)(int, int, int, int, const char*),
          std::string (*choix)(int), std::string (*specs)())
{
    for (const Pas& p : pas) {
        choix_vus.clear();
        EXPECT_EQ(change(p.genre, p.item, p.valeur, p.lect, nullptr), p.reponse) << cas << ": " << p.quoi;
        EXPECT_EQ(istate[IS_BASE_EDITION_VOCAB], p.i317) << cas << ": " << p.quoi;
        EXPECT_EQ(istate[IS_CHAMP_VOCABULAIRE], p.i318) << cas << ": " << p.quoi;
        EXPECT_STREQ(sstate[108], p.base) << cas << ": " << p.quoi;
        EXPECT_STREQ(sstate[23], p.mire) << cas << ": " << p.quoi;
        EXPECT_EQ(bstate[BS_CHAMP_REPONSE], p.b522) << cas << ": " << p.quoi;
        EXPECT_EQ(bstate[BS_TEXTE_VOCAB], p.b542) << cas << ": " << p.quoi;
        EXPECT_EQ(specs(), p.lspec) << cas << ": " << p.quoi;
        EXPECT_EQ(choix(318), p.choix318) << cas << ": " << p.quoi;
    }
}

TEST_F(EditingState, UserKindThroughTheHandler)
{
    gd_prepare_panel_vocab(1);
    EXPECT_EQ(istate[IS_TYPE_EDITION_VOCAB], 1);
    EXPECT_EQ(choix(317), "Atelier,Client,Vide");
    EXPECT_EQ(choix(318), "Chief");
    EXPECT_STREQ(sstate[108], "Atelier");
    EXPECT_STREQ(sstate[23], "Chief");
    EXPECT_EQ(specs(), "-1/201/");
    EXPECT_EQ(gd_combo_deja_init, 1);
    const std::vector<Pas> pas = {
        {"choosing a base takes its first field", 2, 317, 2, 0, 1, 2, 1, "Client", "City", 1, 1, "-1/202/",
         "City,Mass,Name"},
        {"choosing a field keys the entry list", 2, 318, 3, 0, 1, 2, 3, "Client", "Name", 1, 1, "-1/201/Name",
         "-"},
        {"the placeholder instead of the label", 1, 522, 0, 0, 1, 2, 3, "Client", "Field:7", 0, 2, "-1/201/Name",
         "-"},
        {"another field sets the question flag", 2, 318, 2, 0, 1, 2, 2, "Client", "Mass", 1, 1, "-1/3/Mass", "-"},
        {"a field beyond the list takes the first", 2, 318, 9, 0, 1, 2, 1, "Client", "City", 1, 1, "-1/202/City",
         "-"},
        {"a base without fields: no field, key 0, empty text", 2, 317, 3, 0, 1, 3, 1, "Vide", "", 1, 1, "-1/0/",
         "None"},
        {"its placeholder", 1, 522, 0, 0, 1, 3, 1, "Vide", "Field:7", 0, 2, "-1/0/", "-"},
        {"no field to choose: the flag is set all the same", 2, 318, 1, 0, 1, 3, 1, "Vide", "", 1, 1, "-1/0/",
         "-"},
        {"read with the states: stored, nothing else", 2, 317, 1, 1, 1, 1, 1, "Vide", "", 1, 1, "-1/0/", "-"},
        {"the base name comes as text", 0, 108, 0, 0, 1, 1, 1, "", "", 1, 1, "-1/0/", "-"},
        {"a text item not its own", 0, 109, 0, 0, 0, 1, 1, "", "", 1, 1, "-1/0/", "-"},
        {"an integer item not its own", 2, 330, 4, 0, 0, 1, 1, "", "", 1, 1, "-1/0/", "-"},
        {"a real item is never its own", 3, 317, 4, 0, 0, 1, 1, "", "", 1, 1, "-1/0/", "-"},
        {"back to Client", 2, 317, 2, 0, 1, 2, 1, "Client", "City", 1, 1, "-1/202/", "City,Mass,Name"},
        {"the clearing button clears the keys and the list", 1, 540, 1, 0, 1, 2, 1, "Client", "City", 1, 1,
         "-1/0/", "None"},
    };
    joue("user", pas, change, choix, specs);
    EXPECT_EQ(bstate[BS_BOUTON_RAZ_CLES], 0);
    // Stored items, and the zone number only when it is not read with the states.
    const struct {
        int genre, item, valeur, lect, attendu;
    } stockes[] = {{1, 528, 1, 0, 1}, {1, 543, 1, 1, 1}, {2, 321, 3, 0, 3}, {2, 335, 2, 0, 2}, {2, 336, 5, 0, 5},
                   {2, 337, 9, 1, 9}, {2, 342, 4, 0, 4}, {2, 325, 2, 0, 2}, {2, 344, 5, 1, 0}, {2, 344, 6, 0, 6}};
    istate[IS_ZONE_VOCAB] = 0;
    for (const auto& s : stockes) {
        EXPECT_EQ(change(s.genre, s.item, s.valeur, s.lect), 1) << s.item;
        EXPECT_EQ(s.genre == 1 ? bstate[s.item] : istate[s.item], s.attendu) << s.item;
    }
    // Preparing the same kind again keeps the user's choice; another kind starts afresh.
    change(2, 317, 2);
    change(2, 318, 3);
    gd_prepare_panel_vocab(1);
    EXPECT_EQ(istate[IS_BASE_EDITION_VOCAB], 2);
    EXPECT_EQ(istate[IS_CHAMP_VOCABULAIRE], 3);
    EXPECT_EQ(specs(), "-1/201/Name");
    gd_prepare_panel_vocab(2);
    EXPECT_EQ(istate[IS_TYPE_EDITION_VOCAB], 2);
    EXPECT_EQ(istate[IS_BASE_EDITION_VOCAB], 1);
    EXPECT_EQ(choix(317), "Fiche");
    EXPECT_EQ(choix(318), "Record-card directory,Record-card file");
    EXPECT_EQ(specs(), "-1/201/");
}

TEST_F(EditingState, KindChoiceSheetAndSystem)
{
    // The kind choice prepares the kind of its code; a base choice keeps the question flag
    // outside the user kind.
    bstate[BS_CHAMP_REPONSE] = 0;
    EXPECT_EQ(change(2, 332, 3), 1);
    EXPECT_EQ(istate[IS_TYPE_EDITION_VOCAB], 3);
    EXPECT_EQ(bstate[BS_CHAMP_REPONSE], 1);
    EXPECT_EQ(choix(317), "System");
    EXPECT_EQ(choix(318), "Date,Date and time,Domain name,Groups,Host name,Login,Node name,Time");
    EXPECT_STREQ(sstate[23], "Date");
    EXPECT_EQ(specs(), "-1/201/");
    change(2, 318, 6);
    EXPECT_EQ(specs(), "-1/204/Login");
    change(1, 522, 0);
    EXPECT_STREQ(sstate[23], "Field:7");
    change(2, 317, 1);
    EXPECT_EQ(bstate[BS_CHAMP_REPONSE], 0);
    EXPECT_EQ(specs(), "-1/201/");
    change(2, 332, 2);
    EXPECT_EQ(istate[IS_TYPE_EDITION_VOCAB], 2);
    EXPECT_STREQ(sstate[108], "Fiche");
    EXPECT_STREQ(sstate[23], "Record-card directory");
    // A kind choice outside the six codes is the user kind.
    change(2, 332, 9);
    EXPECT_EQ(istate[IS_TYPE_EDITION_VOCAB], 1);
    EXPECT_STREQ(sstate[108], "Atelier");
}

TEST_F(EditingState, VersionedTechnicalBases)
{
    bases_techniques();
    gd_prepare_panel_vocab(11);
    EXPECT_EQ(istate[IS_VERSION_EDITION_VOCAB], 1);
    EXPECT_EQ(choix(317), "T1,T2");
    EXPECT_STREQ(sstate[108], "T1");
    EXPECT_EQ(choix(318), "a,b");
    // One version of the keyed entry list per technical version, each keyed by its first field.
    EXPECT_EQ(specs(), "-1/11/ | -1/21/");
    change(2, 318, 2);
    EXPECT_EQ(specs(), "-1/12/b | -1/21/");
    EXPECT_STREQ(sstate[23], "b");
    change(2, 320, 2);
    EXPECT_EQ(choix(318), "d");
    EXPECT_STREQ(sstate[23], "d");
    change(2, 318, 1);
    EXPECT_EQ(specs(), "-1/12/b | -1/21/d");
    // Back to version 1: its own key chosen again.
    change(2, 320, 1);
    EXPECT_EQ(istate[IS_CHAMP_VOCABULAIRE], 2);
    // The second base exists only in version 1: version 2 has no such base and no field.
    change(2, 317, 2);
    EXPECT_EQ(specs(), "-1/13/ | -1/22/");
    activites.clear();
    change(2, 320, 2);
    EXPECT_STREQ(sstate[108], "Attachment");
    EXPECT_EQ(choix(318), "e");
    // The attachment option is active only on the attachment base of the chosen version.
    change(2, 317, 2);
    ASSERT_FALSE(activites.empty());
    EXPECT_EQ(activites.back(), std::make_tuple(3, 342, 1));
    change(2, 317, 1);
    EXPECT_EQ(activites.back(), std::make_tuple(3, 342, 0));
}

TEST_F(EditingState, KeyedEntryListWithTheEmptyTechnicalModule)
{
    // The technical module builds nothing (580): a selected keyed entry list gives no base, and
    // the field state is cleared, never a field of a base that is not there.
    gd_prepare_panel_vocab(12);
    EXPECT_EQ(istate[IS_TYPE_EDITION_VOCAB], 12);
    EXPECT_EQ(gd_liste_deja_init, 1);
    EXPECT_EQ(choix(317), "None");
    EXPECT_EQ(lcc, nullptr);
    static int32_t ligne[1] = {0};
    lcstate[LVOCAB] = ligne;
    listate[LVOCAB] = 1;
    snprintf(sstate[108], LONG_SSTATE, "stale");
    choix_vus.clear();
    EXPECT_EQ(gd_maj_vocab(), 0);
    EXPECT_EQ(lcc, nullptr);
    EXPECT_STREQ(sstate[108], "");
    EXPECT_STREQ(sstate[23], "");
    EXPECT_EQ(choix(318), "None");
    EXPECT_EQ(istate[IS_CHAMP_VOCABULAIRE], 1);
    // Nothing selected: the same.
    listate[LVOCAB] = 0;
    snprintf(sstate[108], LONG_SSTATE, "stale");
    EXPECT_EQ(change(1, 538, 1), 1);
    EXPECT_STREQ(sstate[108], "");
    lcstate[LVOCAB] = nullptr;
    // The list rebuilt while it was never built: its lines freed, the field choice cleared.
    gd_liste_deja_init = 0;
    choix_vus.clear();
    EXPECT_EQ(gd_maj_liste_vocab(), 0);
    EXPECT_EQ(choix(318), "None");
}

TEST_F(EditingState, PanelActivityInItsOrder)
{
    // The sheet's state chain reaches the vocabulary handler.
    int inter = 0;
    char t[LONG_SSTATE] = "";
    EXPECT_EQ(maj_state_gdao(2, 321, 4, 0.0, t, 0, &inter), 1);
    EXPECT_EQ(istate[IS_DECIMALES_VOCAB], 4);
    activites.clear();
    change_activite_panel_vocab(0);
    const std::vector<std::tuple<int, int, int>> attendu = {{3, 332, 0}, {3, 317, 0}, {3, 318, 0}, {2, 522, 0},
                                                            {2, 528, 0}, {2, 16, 0},  {3, 320, 0}, {3, 325, 0},
                                                            {2, 538, 0}, {7, 20, 0}};
    EXPECT_EQ(activites, attendu);
}

}  // namespace
