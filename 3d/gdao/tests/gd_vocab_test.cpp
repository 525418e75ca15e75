// The vocabulary of the sheets: the store against a plain map on random operations and a table
// of its rules, the bases and their lookups, the vocabulary files read from real files, switch
// texts and response formatting, the attribute records of vocabulary fields stored on real
// elements, the fields' texts and the system vocabulary from real (and stub) host commands.
#include "gd_voc_test.h"
#include "gd_feuille_test.h"

#include "gd_att_voc.h"
#include "gd_bases.h"
#include "gd_format.h"
#include "gd_voc_fichiers.h"
#include "gd_voc_struct.h"
#include "zvgda.h"

#include "ba_clc.h"
#include "ba_cot.h"
#include "ba_dra.h"
#include "ba_trc.h"
#include "ba_txt.h"
#include "bd_elr.h"
#include "ge_ecr.h"
#include "tk_lis.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Adds an empty response store to the headless sheet. The store is set up after the base fixture,
// which provides the allocator and the state blocks, and released before the base fixture takes
// them down.
class Vocabulary : public gdtest::Feuille {
protected:
    void SetUp() override
    {
        Feuille::SetUp();
        gd_init_liste_voc();
    }
    void TearDown() override
    {
        gd_libere_voc();
        gd_desalloue_vocab();
        // The clock is a global function pointer that some tests replace; without this reset the
        // replacement would carry over into the next test.
        gd_horloge_vocab = recup_temps_format;
        Feuille::TearDown();
    }
};

// Keeps the low eight bits and reads them as signed, so 255 becomes -1 and 11 stays 11. The model
// needs it because the store treats kinds 255 and -1 as the same.
int8_t s8(int n) { return static_cast<int8_t>(static_cast<uint8_t>(n)); }

// ---- The store.

// Random declarations, stores and removals against a map keyed as the store's rules say.
TEST_F(Vocabulary, StoreAgreesWithAPlainMapOnRandomOperations)
{
    struct Valeur {
        int type, format;
        std::string msg;
        double val;
    };
    // (kind, version, key number, page, zone) -> response; keys are declared with field 3, flag 0.
    std::map<std::tuple<int, int, int, int, int>, Valeur> attendu;
    // The constant flag decides under which page the model files a response, so it is kept with
    // each declared key.
    std::map<std::tuple<int, int, int>, bool> declaree;  // -> constant
    // The fixed seed repeats the same operations on each run. The standard fixes the output of
    // std::mt19937, and the plain % in tire keeps it so, whereas the results of the standard
    // distributions may differ between libraries.
    std::mt19937 alea(20261230);
    auto tire = [&](int n) { return static_cast<int>(alea() % static_cast<unsigned>(n)); };
    const int kinds[] = {1, 2, 255, 11};
    for (int op = 0; op < 3000; op++) {
        const int k = kinds[tire(4)], v = tire(3), c = 201 + tire(4), p = 1 + tire(3), z = tire(5);
        const auto cle = std::make_tuple(int(s8(k)), v, c);
        // One operation in ten declares a key (q = 0), six store a response (1 to 6) and three
        // remove one (7 to 9).
        const int q = tire(10);
        if (q == 0) {
            const bool cst = tire(4) == 0;
            EXPECT_EQ(gd_nouvelle_clef(k, v, 3, 0, cst, 0, 1, c), 1);
            // emplace leaves an existing entry alone, so the model says that declaring a key again
            // returns 1 but keeps the constant flag of the first declaration.
            declaree.emplace(cle, cst);
        } else if (q < 7) {
            const std::string msg = "m" + std::to_string(op);
            const int r = gd_nouvelle_reponse(k, v, 3, 0, c, p, z, 1 + tire(4), tire(3), msg.c_str(), op * 0.5);
            auto d = declaree.find(cle);
            // A store on an undeclared key must return 0 and create nothing, so the model is left
            // as it was.
            EXPECT_EQ(r, d != declaree.end() ? 1 : 0);
            if (d == declaree.end())
                continue;
            // A constant key has one set of responses, filed under page 1 whatever page was given.
            const auto ou = std::make_tuple(int(s8(k)), v, c, d->second ? 1 : p, z);
            auto a = attendu.find(ou);
            // Type and format are left at 0 because the comparison at the end doesn't look at
            // them; StoreRulesTable checks what a replacement does to them.
            if (a == attendu.end())
                attendu[ou] = {0, 0, msg, op * 0.5};
            else
                a->second.msg = msg, a->second.val = op * 0.5;
        } else {
            // Half of the removals pass version -1, which must remove the response from each
            // version that declares the key. The model repeats that over its three versions.
            const int version = tire(2) ? v : -1;
            gd_annule_reponse(k, version, 3, 0, c, p, z);
            for (int vv = 0; vv < 3; vv++)
                if (version == -1 || vv == v) {
                    auto d = declaree.find(std::make_tuple(int(s8(k)), vv, c));
                    if (d != declaree.end())
                        attendu.erase(std::make_tuple(int(s8(k)), vv, c, d->second ? 1 : p, z));
                }
        }
    }
    // Reads each of the 720 possible places (4 kinds, 3 versions, 4 keys, 3 pages, 5 zones), so a
    // response that should not be there is found as well as a missing one.
    int trouvees = 0;
    for (int k : kinds)
        for (int v = 0; v < 3; v++)
            for (int c = 201; c <= 204; c++)
                for (int p = 1; p <= 3; p++)
                    for (int z = 0; z < 5; z++) {
                        // -7 is never stored as a value, so finding it afterwards proves that the
                        // call left its outputs alone.
                        int type = -7, format = -7;
                        double val = -7;
                        char msg[256];
                        const int r = gd_retourne_reponse(k, v, 3, 0, c, p, z, &type, &format, msg, &val);
                        auto d = declaree.find(std::make_tuple(int(s8(k)), v, c));
                        // The key has to be looked up first, since its constant flag tells which
                        // page to search. A constant response is thus expected on each of the
                        // three pages.
                        auto a = d == declaree.end()
                                     ? attendu.end()
                                     : attendu.find(std::make_tuple(int(s8(k)), v, c, d->second ? 1 : p, z));
                        ASSERT_EQ(r, a != attendu.end() ? 1 : 0) << k << " " << v << " " << c << " " << p << " " << z;
                        if (r) {
                            trouvees++;
                            EXPECT_EQ(msg, a->second.msg);
                            EXPECT_EQ(val, a->second.val);
                        } else {
                            // When nothing is found the message is emptied, while the type and the
                            // value keep what the caller had in them.
                            EXPECT_EQ(std::string(msg), "");
                            EXPECT_EQ(type, -7);
                            EXPECT_EQ(val, -7);
                        }
                    }
    // Guards against a run in which both sides agree only because almost nothing was stored.
    EXPECT_GT(trouvees, 50);
    gd_free_liste_voc();
    EXPECT_EQ(gd_nb_liste_voc_type(), 0);
    // Freeing the store drops the declarations too, so a store on key 201 is refused again.
    EXPECT_EQ(gd_nouvelle_reponse(1, 0, 3, 0, 201, 1, 0, 1, 0, "x", 0), 0);
}

// The store's rules, one operation after the other, each with its result and the store after it.
TEST_F(Vocabulary, StoreRulesTable)
{
    using Op = std::function<int()>;
    // Gives a response as "type/format/message/value", for instance "1/2/first/1", with the value
    // cut to an integer, or "none" when the store has nothing there.
    auto lit = [](int type, int version, int no_ch, int qr, int clef, int page, int zone) {
        int t = 0, f = 0;
        double v = 0;
        char m[256];
        if (!gd_retourne_reponse(type, version, no_ch, qr, clef, page, zone, &t, &f, m, &v))
            return std::string("none");
        return std::to_string(t) + "/" + std::to_string(f) + "/" + m + "/" + std::to_string(int(v));
    };
    std::string lu;
    // The steps share one store and each builds on those before it, so their order matters. A step
    // whose operation just returns 1 exists for its read; one without a read checks only the
    // result.
    const struct {
        const char* quoi;
        Op op;
        int resultat;
        std::string apres;  // a read made after it, "" none
        std::function<std::string()> lecture;
    } pas[] = {
        {"undeclared key", [] { return gd_nouvelle_reponse(1, 0, 3, 0, 201, 1, 0, 1, 0, "a", 1); }, 0, "", nullptr},
        {"nothing created by it", [] { return gd_nb_liste_voc_type(); }, 0, "", nullptr},
        {"declare", [] { return gd_nouvelle_clef(1, 0, 3, 0, 0, 0, 5, 201); }, 1, "", nullptr},
        {"constant key", [] { return gd_nouvelle_clef(2, 0, 4, 0, 1, 0, 5, 202); }, 1, "", nullptr},
        {"store on page 2", [] { return gd_nouvelle_reponse(1, 0, 3, 0, 201, 2, 0, 1, 2, "first", 1); }, 1,
         "1/2/first/1", [=] { return lit(1, 0, 3, 0, 201, 2, 0); }},
        {"not on page 1", [] { return 1; }, 1, "none", [=] { return lit(1, 0, 3, 0, 201, 1, 0); }},
        {"replace keeps type and format", [] { return gd_nouvelle_reponse(1, 0, 3, 0, 201, 2, 0, 4, 9, "second", 2); },
         1, "1/2/second/2", [=] { return lit(1, 0, 3, 0, 201, 2, 0); }},
        {"field 0 finds any field", [] { return 1; }, 1, "1/2/second/2", [=] { return lit(1, 0, 0, 0, 201, 2, 0); }},
        {"another flag does not", [] { return 1; }, 1, "none", [=] { return lit(1, 0, 0, 1, 201, 2, 0); }},
        {"constant on page 7 goes to page 1", [] { return gd_nouvelle_reponse(2, 0, 4, 0, 202, 7, 3, 1, 0, "c", 0); },
         1, "1/0/c/0", [=] { return lit(2, 0, 4, 0, 202, 1, 3); }},
        {"and reads from any page", [] { return 1; }, 1, "1/0/c/0", [=] { return lit(2, 0, 4, 0, 202, 9, 3); }},
        {"kind 255 is kind -1", [] { return gd_nouvelle_clef(255, 255, 3, 0, 0, 0, 1, 9); }, 1, "", nullptr},
        {"stored as -1", [] { return gd_nouvelle_reponse(-1, -1, 3, 0, 9, 1, -1, 1, 0, "neg", 0); }, 1, "1/0/neg/0",
         [=] { return lit(255, 255, 3, 0, 9, 1, 255); }},
        {"zones 1 2 3", [] {
             // The sum is 3 only if all three stores are accepted.
             return gd_nouvelle_reponse(1, 0, 3, 0, 201, 5, 1, 1, 0, "z1", 0) +
                    gd_nouvelle_reponse(1, 0, 3, 0, 201, 5, 2, 1, 0, "z2", 0) +
                    gd_nouvelle_reponse(1, 0, 3, 0, 201, 5, 3, 1, 0, "z3", 0);
         },
         3, "", nullptr},
        {"remove the middle", [] { return gd_annule_reponse(1, 0, 3, 0, 201, 5, 2); }, 1, "", nullptr},
        {"the last moved in its place", [] { return 1; }, 1, "z1 z3", [] {
             // Goes down to the responses of page 5 by index, not by number. Page 5 has index 1
             // because page 2 received its first response earlier.
             GD_LISTE_VERSION t;
             GD_LISTE_CLEF v;
             GD_CLEF c;
             GD_LISTE_PAGE p;
             GD_REPONSE r;
             std::string s;
             gd_get_membre_liste_voc_type(0, &t);
             gd_get_membre_liste_voc_version(&t, 0, &v);
             gd_get_membre_liste_voc_clef(&v, 0, &c);
             gd_get_membre_liste_voc_page(&c, 1, &p);
             for (int i = 0; gd_get_membre_liste_voc_reponse(&p, i, &r) == 0; i++)
                 s += std::string(s.empty() ? "" : " ") + r.msg.str;
             return s;
         }},
        {"removing an absent zone of a present page", [] { return gd_annule_reponse(1, 0, 3, 0, 201, 5, 4); }, 1, "",
         nullptr},
        {"removing on an absent page", [] { return gd_annule_reponse(1, 0, 3, 0, 201, 6, 1); }, 0, "", nullptr},
        {"a second version", [] {
             // The same field and key are declared again under version 1, with a response in the
             // same zone as version 0, so that the next step can remove both at once.
             return gd_nouvelle_clef(1, 1, 3, 0, 0, 0, 5, 201) + gd_nouvelle_reponse(1, 1, 3, 0, 201, 5, 1, 1, 0, "v1", 0);
         },
         2, "", nullptr},
        {"version -1 removes in each", [] { return gd_annule_reponse(1, -1, 3, 0, 201, 5, 1); }, 1,
         "none none", [=] { return lit(1, 0, 3, 0, 201, 5, 1) + " " + lit(1, 1, 3, 0, 201, 5, 1); }},
        {"z3 stays", [] { return 1; }, 1, "1/0/z3/0", [=] { return lit(1, 0, 3, 0, 201, 5, 3); }},
        {"member past the count", [] { return gd_get_membre_liste_voc_type(gd_nb_liste_voc_type(), nullptr); }, 1, "",
         nullptr},
    };
    for (const auto& p : pas) {
        // The operation runs before the read, because the read describes the store as the
        // operation leaves it.
        EXPECT_EQ(p.op(), p.resultat) << p.quoi;
        if (p.lecture) {
            EXPECT_EQ(p.lecture(), p.apres) << p.quoi;
        }
    }
    testing::internal::CaptureStdout();
    gd_affiche_reponse();
    const std::string dump = testing::internal::GetCapturedStdout();
    // The dump shows 0 for the first page although its responses were stored on page 2, so that
    // figure is not the page number.
    const std::string debut = "Type : 1\n\tVersion : 0\n\t\tType : 5\n\t\tClef : 201\n\t\t\tPage : 0\n\t\t\t\t Zone=0 \n";
    EXPECT_EQ(dump.substr(0, debut.size()), debut);
    // The type is printed as a raw character, hence \x01. Type 1 and format 2 are those of the
    // first store; the replacement passed 4 and 9, and only its message and value were taken.
    EXPECT_NE(dump.find("\t\t\t\t type=\x01 \n\t\t\t\t format=2 \n\t\t\t\t val =2.000000 \n\t\t\t\t msg =[second]\n"),
              std::string::npos)
        << dump;
    // The five lists start zeroed and are filled side by side, the last one with the key numbers.
    // A kind that isn't in the store gives 1. They are freed once, after both calls.
    LI a{}, b{}, c{}, d{}, e{};
    EXPECT_EQ(gd_copie_liste_clef(1, 0, &a, &b, &c, &d, &e), 0);
    EXPECT_EQ(std::vector<int>(e.l, e.l + e.n), std::vector<int>{201});
    EXPECT_EQ(gd_copie_liste_clef(7, 0, &a, &b, &c, &d, &e), 1);
    for (LI* l : {&a, &b, &c, &d, &e})
        Tlifree(l);
}

// ---- Bases.

TEST_F(Vocabulary, BasesAndTheirLookups)
{
    GD_LISTE_BASE l;
    gd_init_liste_base(&l);
    gd_ajoute_base(&l, GD_BASE_STDBDD, "Projet");
    gd_ajoute_base(&l, GD_BASE_TECHNIC, "Projet");
    gd_ajoute_base(&l, GD_BASE_STDBDD, "Atelier");
    // A base is found by type and name together: "Projet" exists under two types, and the TECHNIC
    // one is at index 1. The comparison of names is case-sensitive, as the lookup of "projet"
    // shows.
    EXPECT_EQ(gd_recherche_base(&l, GD_BASE_TECHNIC, "Projet"), 1);
    EXPECT_EQ(gd_recherche_base(&l, GD_BASE_CSVBDD, "Projet"), -1);
    EXPECT_EQ(gd_recherche_base(&l, GD_BASE_STDBDD, "projet"), -1);
    GD_LISTE_VOCAB& champs = l.liste_base[0].contenu_base;
    char m[64] = "untouched", dom[64] = "u", def[64] = "u", u = 'u', t = 'u';
    // Unlike a response lookup, a failed field lookup leaves the caller's label as it was.
    EXPECT_EQ(gd_get_param_clef_champ(&champs, 201, m, dom, def, &u, &t), 1);
    EXPECT_STREQ(m, "untouched");
    gd_ajoute_champ(&champs, "Zeta", "", "", "0", "S", 201);
    gd_ajoute_champ(&champs, "Alpha", "a-b-", "a", "1tail", "Btail", 105);
    // Adding a field doesn't check for duplicates: the same label and key go in twice and the base
    // ends with three fields.
    gd_ajoute_champ(&champs, "Alpha", "", "", "0", "S", 105);
    gd_tri_base(&l);
    EXPECT_STREQ(l.liste_base[0].nom_base.str, "Atelier");
    // Sorting by name moves "Atelier" to index 0 and the base with the fields to index 1. A new
    // reference is needed, because champs was bound to the first slot and not to the base that was
    // in it.
    GD_LISTE_VOCAB& tries = l.liste_base[1].contenu_base;
    ASSERT_EQ(tries.nb_champ, 3);
    EXPECT_STREQ(tries.liste_champ[0].msg.str, "Alpha");
    EXPECT_STREQ(tries.liste_champ[1].msg.str, "Alpha");
    EXPECT_STREQ(tries.liste_champ[2].msg.str, "Zeta");
    // The index returned is the one after sorting: the two "Alpha" fields come first, so key 201
    // is at 2.
    EXPECT_EQ(gd_trouve_clef_champ(&tries, 201), 2);
    EXPECT_EQ(gd_get_param_clef_champ(&tries, 201, m, dom, def, &u, &t), 0);
    EXPECT_STREQ(m, "Zeta");
    gd_desalloue_liste_base(&l);
    EXPECT_EQ(l.nb_base, 0);
    // Releasing an already emptied list is accepted and also returns 0.
    EXPECT_EQ(gd_desalloue_liste_base(&l), 0);

    // By kind, in the store read from a file.
    dir_.write("RES_VOCA.DAT", "STDBDD|Projet|S|Client|||0|1|\nTECHNIC|Projet|S|Tech|||0|1|\n");
    // Key 1 of the STDBDD line, a field of type S, is renumbered 201 on reading. That is why kind
    // 1 finds "Client" under 201 and nothing under 1.
    gd_alloue_vocab();
    // Kinds 2 and 3 are looked up in the built-in bases, which don't depend on the file. Kinds 10
    // and 12 give 1 even for a base name that the file contains.
    const struct {
        int kind;
        const char* base;
        int clef;
        int resultat;
        const char* label;
    } cas[] = {{1, "Projet", 201, 0, "Client"}, {1, "Projet", 1, 1, ""},    {1, "Absent", 201, 1, ""},
               {2, "Fiche", 202, 0, "Record-card file"}, {3, "System", 205, 0, "Groups"}, {3, "Fiche", 201, 1, ""},
               {10, "Projet", 1, 1, ""},     {12, "Projet", 201, 1, ""}};
    for (const auto& c : cas) {
        char lab[256] = "";
        EXPECT_EQ(gd_param_clef_champ(c.kind, 0, c.base, c.clef, lab, dom, def, &u, &t), c.resultat) << c.kind << c.base;
        if (c.resultat == 0) {
            EXPECT_STREQ(lab, c.label);
        }
    }
    // Each of the six codes must survive the conversion to a kind and back.
    for (int n : {25101, 25102, 25103, 25104, 25105, 25106})
        EXPECT_EQ(gd_convert_type_vocab_nofo(gd_convert_nofo_type_vocab(n)), n);
    // Values outside the table fall back to the first entry: an unknown code gives kind 1, and an
    // unknown kind gives 25101.
    EXPECT_EQ(gd_convert_nofo_type_vocab(1), 1);
    EXPECT_EQ(gd_convert_type_vocab_nofo(7), 25101);
}

TEST_F(Vocabulary, SimplifiedEntryListsKeepOnlyKeys)
{
    GD_LISPEC_VERSION s;
    gd_init_lispec_version(&s);
    // Pairs of type and key. Entries with key 0 are to be dropped, so of the first version only
    // (5, 7) is left; the empty second version must still be there in the result.
    const std::vector<std::vector<std::pair<int, int>>> versions = {{{-1, 0}, {5, 7}, {3, 0}}, {}, {{2, 9}}};
    for (size_t i = 0; i < versions.size(); i++) {
        gd_ajoute_lispec_version(&s);
        ASSERT_EQ(gd_alloue_liste_spec(&s.liste_version[i], int(versions[i].size())), 0);
        for (size_t k = 0; k < versions[i].size(); k++)
            s.liste_version[i].liste_spec[k] = {versions[i][k].first, "label", versions[i][k].second};
    }
    GD_LISPEC_VERSION d;
    // The result is 1 when at least one entry is kept. Types and keys are copied and the labels
    // come back empty.
    EXPECT_EQ(gd_simplifie_lispec_version(&s, &d), 1);
    ASSERT_EQ(d.nb_version, 3);
    EXPECT_EQ(d.liste_version[0].nb_spec, 1);
    EXPECT_EQ(d.liste_version[0].liste_spec[0].type, 5);
    EXPECT_EQ(d.liste_version[0].liste_spec[0].clef, 7);
    EXPECT_STREQ(d.liste_version[0].liste_spec[0].msg, "");
    EXPECT_EQ(d.liste_version[1].nb_spec, 0);
    EXPECT_EQ(d.liste_version[2].liste_spec[0].clef, 9);
    // d is filled afresh by the next call, so its lists are released first.
    gd_desalloue_lispec_version(&d);
    // Only zero keys: no entry, as many versions.
    s.liste_version[0].liste_spec[1].clef = 0;
    s.liste_version[2].liste_spec[0].clef = 0;
    // A result of 0 means that no entry was kept, not that nothing was built: d still has three
    // versions and has to be released like the first one.
    EXPECT_EQ(gd_simplifie_lispec_version(&s, &d), 0);
    EXPECT_EQ(d.nb_version, 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(d.liste_version[i].nb_spec, 0);
    gd_desalloue_lispec_version(&d);
    gd_desalloue_lispec_version(&s);
}

// ---- Files.

// The user bases as text: base (type, name) then each field.
// Bases of the same name come in any order: they are listed by type then.
std::string bases_utilisateur()
{
    // Before a load, or after the vocabulary has been released, there is no version to read, so
    // this case must come before the access to liste_version[0].
    if (butil.nb_version < 1)
        return "no version";
    const GD_LISTE_BASE& l = butil.liste_version[0];
    std::vector<std::string> blocs;
    for (int b = 0; b < l.nb_base; b++) {
        const GD_BASE& base = l.liste_base[b];
        if (b > 0) {
            // The order of names is checked here on the list itself, because the sort below would
            // hide a wrong order from the comparison of texts.
            EXPECT_LE(strcmp(l.liste_base[b - 1].nom_base.str, base.nom_base.str), 0);
        }
        std::string s = std::to_string(base.type_base) + ":" + base.nom_base.str + "\n";
        for (int c = 0; c < base.contenu_base.nb_champ; c++) {
            const GD_VOCAB& f = base.contenu_base.liste_champ[c];
            s += " " + std::string(f.msg.str) + "|" + f.domaine.str + "|" + f.val_def.str + "|" + f.unite + "|" + f.type +
                 "|" + std::to_string(f.clef) + "\n";
        }
        blocs.push_back(s);
    }
    // Takes the part from the colon to the end of the first line, so "2:P" gives ":P". The colon
    // is in both operands and doesn't affect the comparison.
    auto nom = [](const std::string& b) { return b.substr(b.find(':'), b.find('\n') - b.find(':')); };
    // Bases of one name are ordered by their whole text, which begins with the type, so "0:T"
    // comes before "1:T" whatever order the sort of the bases left them in.
    std::stable_sort(blocs.begin(), blocs.end(), [&](const std::string& a, const std::string& b) {
        return nom(a) < nom(b) || (nom(a) == nom(b) && a < b);
    });
    std::string s;
    for (const std::string& b : blocs)
        s += b;
    return s;
}

TEST_F(Vocabulary, FilesReadIntoTheBases)
{
    const zvtest::TempDir travail;
    // The first line is longer than 255 characters, so its key is cut off and it gives no field.
    // The second line must still be read as a line of its own.
    const std::string longue = "STDBDD|L|S|" + std::string(300, 'x') + "|||0|1|\nSTDBDD|L|S|court|||0|2|\n";
    const fs::path ici = fs::current_path();
    // The CSV files are looked up in the working directory, not in the sheet's directory, so the
    // test moves to a directory of its own and returns at the end.
    fs::current_path(travail.path());
    // The header ends with a semicolon, which makes a third column with an empty name: the fields
    // are Name 0, Date 1 and an empty one 2. The header of sansfin.csv has no line end, and its
    // base is expected without any field.
    travail.write("col.csv", "Name;Date;\n1;2;\n");
    travail.write("sansfin.csv", "Name;Date");
    const struct {
        const char* quoi;
        const char* usr;   // RES_VUSR.DAT, null when absent
        const char* voca;  // RES_VOCA.DAT, null when absent
        std::string bases;
        std::string sortie;
    } cas[] = {
        {"neither file", nullptr, nullptr, "", ""},
        {"only the shipped name", nullptr, "STDBDD|P|S|A|||0|1|\n", "2:P\n A|||0|S|201\n", ""},
        {"the user's file first", "STDBDD|U|S|B|||0|1|\n", "STDBDD|P|S|A|||0|1|\n", "2:U\n B|||0|S|201\n", ""},
        {"comments after trimming, short lines, last line without its end",
         "   # STDBDD|X|S|A|||0|1|\n\n\t\r\nSTDBDD|P|S|A|||0|\n  STDBDD | P | S | Lab | d | v | 0x | 5 | tail\n"
         "STDBDD|P|S|Z|||0|6|",
         nullptr, "2:P\n Lab|d|v|0|S|205\n", ""},
        {"STDBDD renumbering and a duplicate",
         "STDBDD|P|R|r|||0|7|\nSTDBDD|P|S|s|||0|7|\nSTDBDD|P|S|dup|||0|307|\nSTDBDD|P|I|i|||0|-7|\n"
         "STDBDD|P|B|b|Oui-Non-|Oui|1|12|\nSTDBDD|P|X|x|||0|12|\n",
         nullptr, "2:P\n b|Oui-Non-|Oui|1|B|112\n i|||0|I|93\n r|||0|R|7\n s|||0|S|207\n x|||0|X|12\n",
         "Clef deja existante [STDBDD:P:dup:207]\n"},
        {"TECHNIC keeps its keys, other words are code 0",
         "TECHNIC|T|S|a|||0|7|\nTECHNIC|T|R|b|||0|307|\nOTHER|T|S|c|||0|x|\n", nullptr,
         "0:T\n c|||0|S|0\n1:T\n a|||0|S|7\n b|||0|R|307\n", ""},
        {"CSVBDD from the working directory",
         "CSVBDD|C|S|col.csv|||0|0|\nCSVBDD|C|S|col.csv|||0|0|\nCSVBDD|D|S|absent.csv|||0|0|\n"
         "CSVBDD|E|S|sansfin.csv|||0|0|\n",
         nullptr, "3:C\n |||0|S|2\n |||0|S|2\n Date|||0|S|1\n Date|||0|S|1\n Name|||0|S|0\n Name|||0|S|0\n3:D\n3:E\n",
         ""},
        {"a line over 255 characters is cut", nullptr,
         longue.c_str(), "2:L\n court|||0|S|202\n",
         ""},
    };
    for (const auto& c : cas) {
        // Both files are removed before each case; otherwise a file written for the previous case
        // would be read when this one expects it to be absent.
        fs::remove(dir_.file("RES_VUSR.DAT"));
        fs::remove(dir_.file("RES_VOCA.DAT"));
        if (c.usr)
            dir_.write("RES_VUSR.DAT", c.usr);
        if (c.voca)
            dir_.write("RES_VOCA.DAT", c.voca);
        // The message about a duplicate key goes to standard output, so the output is captured
        // around the load and compared too.
        testing::internal::CaptureStdout();
        EXPECT_EQ(gd_alloue_vocab(), 0) << c.quoi;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.sortie) << c.quoi;
        EXPECT_EQ(bases_utilisateur(), c.bases) << c.quoi;
        // The built-in bases whatever the file.
        ASSERT_EQ(bgdao.nb_version, 1);
        ASSERT_EQ(bsyst.nb_version, 1);
        EXPECT_EQ(bsyst.liste_version[0].liste_base[0].contenu_base.nb_champ, 8);
        EXPECT_EQ(gd_desalloue_vocab(), 0);
        // All four lists must be back at zero versions, so that the next case fills empty ones.
        EXPECT_EQ(butil.nb_version + bgdao.nb_version + bsyst.nb_version + lspec.nb_version, 0);
    }
    fs::current_path(ici);
}

// The shipped file: one STDBDD base, its fields sorted by label; the sheet and system bases.
TEST_F(Vocabulary, ShippedVocabularyFile)
{
    fs::copy_file(zvtest::data_file("RES_VOCA.DAT"), dir_.file("RES_VOCA.DAT"));
    // Any output would be the report of a duplicate key, so the shipped file must load in silence.
    testing::internal::CaptureStdout();
    gd_alloue_vocab();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(butil.liste_version[0].nb_base, 1);
    const GD_BASE& b = butil.liste_version[0].liste_base[0];
    EXPECT_EQ(b.type_base, GD_BASE_STDBDD);
    EXPECT_GE(b.contenu_base.nb_champ, 5);
    for (int k = 1; k < b.contenu_base.nb_champ; k++)
        EXPECT_LE(strcmp(b.contenu_base.liste_champ[k - 1].msg.str, b.contenu_base.liste_champ[k].msg.str), 0);
    const GD_BASE& s = bsyst.liste_version[0].liste_base[0];
    EXPECT_EQ(std::string(s.nom_base.str), "System");
    EXPECT_EQ(s.type_base, GD_BASE_SYSTEM);
    std::vector<int> clefs;
    for (int k = 0; k < s.contenu_base.nb_champ; k++) {
        clefs.push_back(s.contenu_base.liste_champ[k].clef);
        EXPECT_EQ(s.contenu_base.liste_champ[k].type, 'S');
        EXPECT_EQ(s.contenu_base.liste_champ[k].unite, '0');
    }
    // The fields are sorted by label and their keys come in no particular order, so the keys are
    // sorted before they are compared.
    std::sort(clefs.begin(), clefs.end());
    EXPECT_EQ(clefs, (std::vector<int>{201, 202, 203, 204, 205, 206, 207, 208}));
    EXPECT_EQ(bgdao.liste_version[0].liste_base[0].contenu_base.nb_champ, 2);
}

// ---- Switch texts and formatting.

TEST(SwitchTexts, CleaningAndItems)
{
    // Cleaning trims blanks, cuts at the first opening parenthesis, gives the first letter a
    // capital and lowers the rest. A closing parenthesis alone is kept, and a first letter outside
    // ASCII isn't changed.
    const struct {
        const char* avant;
        const char* apres;
    } nettoye[] = {{"  total (mm). ", "Total"}, {"hello WORLD", "Hello world"}, {"    ", ""},
                   {"label)", "Label)"},     {"Ab (x) c (y)", "Ab"},          {"étage", "étage"}};
    for (const auto& c : nettoye) {
        char t[256];
        strcpy(t, c.avant);
        gd_nettoye_msg(t);
        EXPECT_STREQ(t, c.apres) << c.avant;
    }
    // Items are counted from the label, which is 0, so "No" is 2. An item is recognised only if a
    // dash follows it: without the final dash the call returns 1, and n is written all the same,
    // here with 1.
    int n = 0;
    EXPECT_EQ(gd_recup_entier_bascule("Label-Yes-No-", "No", &n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(gd_recup_entier_bascule("Label-Yes-No", "No", &n), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(gd_recup_entier_bascule("Label", "Label", &n), 1);
    // Reading an item by number does accept a last item without a dash, so number 2 of "Label-a-b"
    // gives "B". A number past the end returns 1 and empties the output, and the items found are
    // cleaned as above.
    const struct {
        const char* texte;
        int numero;
        int resultat;
        const char* item;
    } items[] = {{"Label-a-b", 0, 0, "Label"}, {"Label-a-b", 2, 0, "B"}, {"Label-a-b", 3, 1, ""}, {"x - two words -", 1, 0, "Two words"}};
    for (const auto& c : items) {
        char t[256], item[256] = "junk";
        strcpy(t, c.texte);
        EXPECT_EQ(gd_recup_string_bascule(t, c.numero, item), c.resultat) << c.texte << c.numero;
        EXPECT_STREQ(item, c.item);
    }
    char t[256] = "plain text", dom[256] = "junk";
    // Without a dash the text isn't a switch: it stays as it is, not even cleaned, and the domain
    // is emptied.
    gd_get_domaine_bascule(t, dom);
    EXPECT_STREQ(t, "plain text");
    EXPECT_STREQ(dom, "");
    strcpy(t, " status (x)-Draft-Done-");
    // With a dash, the part before the first one is cleaned and stays in the text, and the rest
    // goes unchanged to the domain with its final dash.
    gd_get_domaine_bascule(t, dom);
    EXPECT_STREQ(t, "Status");
    EXPECT_STREQ(dom, "Draft-Done-");
    strcpy(t, "kind-a-b");
    gd_recup_intitule_bascule(t);
    EXPECT_STREQ(t, "Kind");
}

TEST(ResponseFormatting, ByTypeAndFormat)
{
    // Builds the expected text with the library's own composing function, so the cases check which
    // style, coefficient and value are chosen and don't depend on how a number is written out.
    auto norme = [](int style, double coef, double v) {
        char t[256];
        compose_texte_norme(style, coef, v, 1, 0, 2, 1, t);
        return std::string(t);
    };
    // For type 4, format 1 converts by the precision code: 12.5 becomes 12500 with code 1 and
    // 0.0125 with code 5, and 25.4 becomes 1.0 with code 9. Format 3 divides by 3600. A switch
    // (type 3) with format 1 shows the item of that number, and with format 0 the number itself.
    const struct {
        int type, ival;
        double rval;
        const char* sval;
        int format, precision;
        std::string attendu;
    } cas[] = {
        {1, 0, 0, "  some text  ", 0, 2, "some text"},
        {3, 2, 0, "Status-Draft-Done-", 1, 2, "Done"},
        {3, 42, 0, "", 0, 2, norme(0, 1, 42)},
        {4, 0, 12.5, "", 1, 2, norme(3, 1, 12.5)},
        {4, 0, 12.5, "", 1, 1, norme(3, 1000, 12500)},
        {4, 0, 12.5, "", 1, 5, norme(3, 0.001, 0.0125)},
        {4, 0, 25.4, "", 1, 9, norme(3, 0.03937007874015748, 1.0)},
        {4, 0, 30, "", 2, 2, norme(12, 1, 30)},
        {4, 0, 0.5, "", 3, 2, norme(18, 1, 0.5 / 3600)},
        {4, 0, 7.25, "", 0, 2, norme(0, 1, 7.25)},
        {2, 5, 5, "x", 1, 2, "untouched"},
    };
    for (const auto& c : cas) {
        // A type that isn't handled, 2 here, must leave the buffer as it was.
        char t[256] = "untouched";
        // Styles 3, 12 and 18 are the ones passed for formats 1, 2 and 3, and they differ so that
        // a mix-up shows; format 0 uses style 0.
        gd_formate_reponse(c.type, c.ival, c.rval, c.sval, 3, 12, 18, c.format, c.precision, 1, 2, t);
        EXPECT_EQ(t, c.attendu) << c.type << "/" << c.format << "/" << c.precision;
    }
}

// ---- Attribute records and vocabulary fields on real elements.

using gdtest::champ_vocab;
using gdtest::octets;

// The buffer starts empty, so an element without a text reads as "".
std::string nom(int e)
{
    char t[LONG_NOM_MAX + 1] = "";
    l_snom(t, e);
    return t;
}

TEST_F(Vocabulary, AttributeRecordsRoundTrip)
{
    // The values read back can differ from those set. A field number takes one byte, so 256
    // returns as 0. Byte 10 isn't always the constant flag that was set: the first kind 2 case
    // sets 0 and expects 1, and the second sets 1 and expects 0.
    const struct {
        int kind, zone, champ, lin335, lin336, ang, tps, cst;
        std::vector<std::vector<std::pair<int, int>>> versions;
        int octet10, champ_relu, lin_relu, tps_relu;
    } cas[] = {
        {2, 3, 12, 2, 7, 3, 4, 0, {{{-1, 201}, {4, 5}}, {}, {{-1, -1}}}, 1, 12, 7, 4},
        {2, 0, 256, 3, 9, 1, 9, 1, {{{5, 203}}}, 0, 0, 10, 1},
        {3, 1, 5, 4, 1, 5, 2, 0, {{{-1, 207}}}, 1, 5, 16, 2},
        {1, 2, 7, 2, 4, 2, 5, 1, {{{-1, 203}}}, 1, 7, 4, 5},
        {1, 2, 7, 2, 12, 2, 5, 0, {}, 0, 7, 4, 5},
        {11, 9, 1, 1, 1, 1, 1, 1, {{{-1, 1}}, {{2, 2}, {3, 3}}}, 0, 1, 0, 1},
        {12, 9, 1, 1, 1, 1, 1, 1, {}, 1, 1, 0, 1},
    };
    for (const auto& c : cas) {
        GD_LISPEC_VERSION l;
        gd_init_lispec_version(&l);
        // Counts the entries of all versions, each of which takes two shorts in the record. The
        // first case has 2 + 0 + 1 = 3 entries and three versions, hence 6 shorts and 12 + 3 = 15
        // bytes.
        int s = 0;
        for (size_t i = 0; i < c.versions.size(); i++) {
            gd_ajoute_lispec_version(&l);
            gd_alloue_liste_spec(&l.liste_version[i], int(c.versions[i].size()));
            for (size_t k = 0; k < c.versions[i].size(); k++, s++)
                l.liste_version[i].liste_spec[k] = {c.versions[i][k].first, "msg", c.versions[i][k].second};
        }
        // The record is built from these state values and from the list, so they have to be set
        // before the call.
        istate[IS_TYPE_EDITION_VOCAB] = c.kind, bstate[BS_CHAMP_REPONSE] = 0, istate[IS_ZONE_VOCAB] = c.zone, istate[IS_CHAMP_VOCAB] = c.champ, istate[IS_ATTACHE_VOCAB] = 4;
        istate[IS_DECIMALES_VOCAB] = 3, istate[IS_STYLE_UNITE_LONGUEUR_VOCAB] = c.lin335, istate[IS_UNITE_LONGUEUR_VOCAB] = c.lin336, istate[IS_NORMEA_VOCAB] = c.ang, istate[IS_NORMET_VOCAB] = c.tps;
        istate[IS_PRECISION_VOCAB] = 5, bstate[BS_VOCAB_CONSTANT] = c.cst;
        snprintf(sstate[108], LONG_SSTATE, "Base %d", c.kind);
        ATT a;
        ASSERT_EQ(gd_cree_structure_attribut(&l, &a), 0);
        EXPECT_EQ(a.nbb, 12 + int(c.versions.size()));
        EXPECT_EQ(a.nbe, 2 * s);
        EXPECT_EQ(a.adrbit[10], c.octet10) << c.kind;
        // Stored on an element and read back from it.
        const int e = champ_vocab({0}, {}, "");
        ASSERT_EQ(e_struct_att_elt(&a, e), 1);
        EXPECT_EQ(gd_get_nofo_edit_vocab(e), gd_convert_type_vocab_nofo(c.kind) + 10);
        // The state is overwritten so that the values checked below can only come from the record.
        // The constant flag gets -1 because 0 is one of its expected values.
        istate[IS_TYPE_EDITION_VOCAB] = istate[IS_ZONE_VOCAB] = istate[IS_CHAMP_VOCAB] = istate[IS_ATTACHE_VOCAB] = istate[IS_DECIMALES_VOCAB] = istate[IS_STYLE_UNITE_LONGUEUR_VOCAB] = istate[IS_UNITE_LONGUEUR_VOCAB] = 0;
        istate[IS_NORMEA_VOCAB] = istate[IS_NORMET_VOCAB] = istate[IS_PRECISION_VOCAB] = bstate[BS_VOCAB_CONSTANT] = -1;
        sstate[108][0] = 0;
        ATT b;
        ASSERT_EQ(l_struct_att_elt(&b, e), 1);
        GD_LISPEC_VERSION r;
        // Besides building the list, this puts the record's values back into the state blocks,
        // which are compared next.
        gd_cree_structure_lispec(&b, &r);
        EXPECT_EQ(istate[IS_TYPE_EDITION_VOCAB], c.kind);
        EXPECT_EQ(istate[IS_ZONE_VOCAB], c.zone);
        EXPECT_EQ(istate[IS_CHAMP_VOCAB], c.champ_relu);
        EXPECT_EQ(istate[IS_ATTACHE_VOCAB], 4);
        EXPECT_EQ(istate[IS_DECIMALES_VOCAB], 3);
        // The two length-unit states are checked together through the single code that they
        // combine into.
        EXPECT_EQ(gd_state_to_normel(), c.lin_relu == 0 ? 0 : c.lin_relu) << c.kind;
        EXPECT_EQ(istate[IS_NORMEA_VOCAB], c.ang);
        EXPECT_EQ(istate[IS_NORMET_VOCAB], c.tps_relu);
        EXPECT_EQ(istate[IS_PRECISION_VOCAB], 5);
        EXPECT_EQ(bstate[BS_VOCAB_CONSTANT], c.octet10);
        EXPECT_EQ(std::string(sstate[108]), "Base " + std::to_string(c.kind));
        ASSERT_EQ(r.nb_version, int(c.versions.size()));
        for (size_t i = 0; i < c.versions.size(); i++) {
            ASSERT_EQ(r.liste_version[i].nb_spec, int(c.versions[i].size()));
            for (size_t k = 0; k < c.versions[i].size(); k++) {
                EXPECT_EQ(r.liste_version[i].liste_spec[k].type, c.versions[i][k].first);
                EXPECT_EQ(r.liste_version[i].liste_spec[k].clef, c.versions[i][k].second);
                // Labels aren't part of the record, so the "msg" set above comes back empty.
                EXPECT_STREQ(r.liste_version[i].liste_spec[k].msg, "");
            }
        }
        gd_desalloue_lispec_version(&r);
        gd_desalloue_lispec_version(&l);
    }
}

TEST_F(Vocabulary, EditCodesAndTheLastFieldNumber)
{
    // The edit code of a field is its kind's code plus 10. Kinds outside the table, 4 and 0 here,
    // give 0.
    const struct {
        int kind, code;
    } cas[] = {{1, 25111}, {2, 25112}, {3, 25113}, {10, 25114}, {11, 25115}, {12, 25116}, {4, 0}, {0, 0}};
    for (const auto& c : cas)
        EXPECT_EQ(gd_get_nofo_edit_vocab(champ_vocab(octets(c.kind, 0, 0, 1, 0, {}), {}, "B")), c.code) << c.kind;
    // The eight fields created above all have field number 1.
    EXPECT_EQ(gd_get_dernier_ch_vocab(), 1);
    // 200 is above 127, so it would come back negative, and lose to 90, if the byte were read as
    // signed.
    const int grand = champ_vocab(octets(1, 0, 0, 200, 0, {}), {}, "B");
    champ_vocab(octets(1, 0, 0, 90, 0, {}), {}, "B");
    EXPECT_EQ(gd_get_dernier_ch_vocab(), 200);
    // The highest number is worked out from the elements still present, so deleting its field
    // brings it down to 90.
    sup_bdd_elt(grand);
    EXPECT_EQ(gd_get_dernier_ch_vocab(), 90);
    // An element without a record has no kind.
    EXPECT_EQ(gd_get_nofo_edit_vocab(champ_vocab({}, {}, "")), 0);
}

// Keys declared from the question fields, texts in the two display modes, rebuilt only when
// they change, and the question field of a response field.
TEST_F(Vocabulary, FieldsDeclareKeysAndShowTheirResponses)
{
    istate[IS_PAGE_DOCUMENT] = 2;
    // The version on view counts from 1, so 2 selects version 1 of the store.
    istate[IS_VERSION_VUE_VOCAB] = 2;
    // A plain element between the fields.
    double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
    int seg = -1;
    ASSERT_EQ(ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 1, 1, 0, MAXELT_gen, MAXELT_gen, 0, 0, a, b, &seg), 0);
    // Two keys in one version, in zone 4. The next field has the same keys but is marked as a
    // response, so it can be matched to this one; the one after it has only one key.
    const int q1 = champ_vocab(octets(1, 0, 4, 11, 0, {2}), {-1, 201, -1, 202}, "Projet");
    const int rep = champ_vocab(octets(1, 1, 4, 12, 0, {2}), {-1, 201, -1, 202}, "Projet");
    const int autre = champ_vocab(octets(1, 1, 4, 13, 0, {1}), {-1, 201}, "Projet");
    // The counts {1, 1} make two versions of one key each, so 301 belongs to version 0 and 302 to
    // version 1.
    const int q10 = champ_vocab(octets(10, 0, 1, 14, 0, {1, 1}), {-1, 301, -1, 302}, "Tech");
    const int q1b = champ_vocab(octets(1, 0, 1, 15, 0, {1, 1}), {-1, 401, -1, 402}, "Projet");
    const int tech = champ_vocab(octets(11, 1, 1, 16, 0, {1}), {-1, 501}, "T");
    ASSERT_EQ(gd_cree_struct_vocab(), 0);
    const std::string cles = gdtest::modele_vocab();
    // Only question fields declare keys: fields 12, 13 and 16, which carry the response flag,
    // don't appear.
    EXPECT_EQ(cles, "kind 1\n version 0\n  key 11 0 0 0 -1 201\n  key 11 0 0 0 -1 202\n  key 15 0 0 0 -1 401\n"
                    " version 1\n  key 15 0 0 0 -1 402\nkind 10\n version 0\n  key 14 0 0 0 -1 301\n version 1\n"
                    "  key 14 0 0 0 -1 302\n");
    // Nothing answered: blanks in preview, identifications in the other mode.
    istate[IS_MODE_AFFICHAGE_VOCAB] = 1;
    gd_affecte_tous_vocabulaires();
    EXPECT_EQ(nom(q1), " ");
    // A response field of kind 1 keeps its own text, whereas the one of kind 11 is rewritten, to a
    // blank here and to "-" in the other mode.
    EXPECT_EQ(nom(rep), "old");
    EXPECT_EQ(nom(tech), " ");
    istate[IS_MODE_AFFICHAGE_VOCAB] = 2;
    gd_affecte_tous_vocabulaires();
    EXPECT_EQ(nom(q1), "Field:11");
    EXPECT_EQ(nom(q10), "Field:14");
    EXPECT_EQ(nom(tech), "-");
    // Responses on the current page and the field's zone.
    gd_nouvelle_reponse(1, 0, 11, 0, 202, 2, 4, 1, 0, "  second key ", 0);
    gd_nouvelle_reponse(10, 0, 14, 0, 301, 2, 1, 4, 0, "", 2.5);
    // Stored for version 1 so that the check below can tell that kind 10 shows version 0.
    gd_nouvelle_reponse(10, 1, 14, 0, 302, 2, 1, 1, 0, "v1", 0);
    gd_nouvelle_reponse(1, 1, 15, 0, 402, 2, 1, 1, 0, "version 1", 0);
    gd_affecte_tous_vocabulaires();
    // The first key, 201, has no response, so the field shows the one of its second key, without
    // the blanks around it.
    EXPECT_EQ(nom(q1), "second key");
    char v[256];
    compose_texte_norme(0, 1, 2.5, 1, 0, 2, 1, v);
    EXPECT_EQ(nom(q10), v);  // kind 10 shows version 0 whatever version is chosen
    EXPECT_EQ(nom(q1b), "Field:15");  // a user field shows its first version in this mode
    istate[IS_MODE_AFFICHAGE_VOCAB] = 1;
    gd_affecte_tous_vocabulaires();
    EXPECT_EQ(nom(q1b), "version 1");
    // Unchanged responses: no field is rebuilt (its geometry, cleared here, stays cleared); a
    // changed one is.
    auto geometrie = [](int e) {
        // Returns a copy of the element's points, three doubles each, so a later change of the
        // element doesn't alter what was read.
        int32_t nb = 0;
        double* t = nullptr;
        l_adrfca(3, &nb, &t, e);
        return std::vector<double>(t, t + 3 * nb);
    };
    const std::vector<double> avant = geometrie(q1);
    // With no points the zeroed copy would be empty too, and the comparisons below would prove
    // nothing.
    ASSERT_FALSE(avant.empty());
    const std::vector<double> zero(avant.size(), 0.0);
    // Zeroed points serve as a marker: a rebuild would write real coordinates over them. They must
    // survive a pass with the same text and be gone after one with a new text.
    e_tabfca(3, int32_t(avant.size() / 3), zero.data(), q1);
    gd_affecte_tous_vocabulaires();
    EXPECT_EQ(geometrie(q1), zero);
    gd_nouvelle_reponse(1, 0, 11, 0, 202, 2, 4, 1, 0, "changed", 0);
    gd_affecte_tous_vocabulaires();
    EXPECT_EQ(nom(q1), "changed");
    EXPECT_NE(geometrie(q1), zero);

    int ind = rep, type = 0;
    // Both arguments are outputs, and the first is also the input: a response field is replaced by
    // the question field with the same keys, and a question field gives itself. Anything without a
    // match gives -1, a plain segment included.
    gd_verifie_vocab_reponse(&ind, &type);
    EXPECT_EQ(ind, q1);
    EXPECT_EQ(type, 1);
    ind = q10;
    gd_verifie_vocab_reponse(&ind, &type);
    EXPECT_EQ(ind, q10);
    EXPECT_EQ(type, 10);
    ind = autre;  // another key count
    gd_verifie_vocab_reponse(&ind, &type);
    EXPECT_EQ(ind, -1);
    ind = seg;
    gd_verifie_vocab_reponse(&ind, &type);
    EXPECT_EQ(ind, -1);
}

// On screen: a display pass draws the fields of the base window with their new texts.
class VocabularyOnScreen : public gdtest::Document {
protected:
    void SetUp() override
    {
        Document::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // tested here before the window is used.
        if (HasFatalFailure())
            return;
        gd_init_liste_voc();
        bstate[BS_COULEURS_PROPRES] = 1;  // elements in their own colours
        bstate[BS_TRACE_CONTENU] = 1;   // the elements drawn on a redraw
        base_ = ouvre_base(100, 1100, 100, 600);
        ASSERT_GT(base_, 0);
    }
    void TearDown() override
    {
        gd_libere_voc();
        Document::TearDown();
    }
    int base_ = 0;
};

TEST_F(VocabularyOnScreen, DisplayPassRedrawsTheChangedFields)
{
    // Elements are written to the current database, so the sheet's slot is selected before the
    // fields are created.
    passerelle_bdd(3);
    const int q = champ_vocab(octets(1, 0, 0, 3, 0, {1}), {-1, 201}, "Projet", "old");
    const int r = champ_vocab(octets(1, 1, 0, 4, 0, {1}), {-1, 201}, "Projet", "left");
    ouvre_bdd_dra();
    // Runs after both fields exist, so that the range up to the last element takes them in.
    traite_bdd_dra(0, dernier_elt());
    gd_cree_struct_vocab();
    istate[IS_PAGE_DOCUMENT] = 1, istate[IS_MODE_AFFICHAGE_VOCAB] = 2, istate[IS_VERSION_VUE_VOCAB] = 1;
    redessine_c(base_, 0);
    settle();
    // Taken before the response is stored, so the only change between the two pictures is the one
    // made by the display pass.
    const std::vector<unsigned long> avant = grab(base_);
    ASSERT_EQ(gd_nouvelle_reponse(1, 0, 3, 0, 201, 1, 0, 1, 0, "WWWWWWWW", 0), 1);
    gd_affiche_tous_vocabulaires();
    settle();
    EXPECT_EQ(nom(q), "WWWWWWWW");
    EXPECT_EQ(nom(r), "left");  // a response field keeps its own text
    // The pass must leave the sheet's database current for the caller.
    EXPECT_EQ(indice_passerelle_bdd(), 3);
    const std::vector<unsigned long> apres = grab(base_);
    screenshot("gd_vocab");
    ASSERT_EQ(avant.size(), apres.size());
    EXPECT_NE(avant, apres) << "the new text is not drawn";
    // The new text is drawn whole: wider than the old, it covers more pixels.
    auto encre = [](const std::vector<unsigned long>& px) {
        // The first pixel is taken as the background, and those of another colour are counted.
        size_t n = 0;
        for (unsigned long p : px)
            n += p != px[0];
        return n;
    };
    EXPECT_GT(encre(apres), encre(avant));
    // The same pass again changes nothing on the screen.
    gd_affiche_tous_vocabulaires();
    settle();
    // With no change of text the picture must stay identical, which shows that a repeated pass
    // leaves nothing behind.
    EXPECT_EQ(grab(base_), apres);
}

// ---- System vocabulary.

int horloge_avec_blanc(char* t, int) { return snprintf(t, 256, "30/12/126 18:07"), 0; }
// The comma operator drops the length from snprintf, and the function returns 0. The text has no
// blank, so there is nothing to split into a date and a time.
int horloge_sans_blanc(char* t, int) { return snprintf(t, 256, "30/12/126"), 0; }

// Puts a temporary directory at the head of PATH, so that scripts written there run in place of
// the host's commands of the same name. The test controls what they print and counts how often
// they run.
class SystemVocabulary : public Vocabulary {
protected:
    void SetUp() override
    {
        Vocabulary::SetUp();
        // PATH is saved before the change, since it belongs to the whole process and has to be put
        // back for the tests that follow.
        chemin_ = getenv("PATH");
        setenv("PATH", (bin_.path().string() + ":" + chemin_).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", chemin_.c_str(), 1);
        Vocabulary::TearDown();
    }
    // A host command that prints `sortie` (printf format) and notes its run.
    void commande(const std::string& nom, const std::string& sortie, int code = 0)
    {
        // The script adds its name to the file "runs" before it prints, so a failing command is
        // counted too. The output is a printf format inside single quotes, so it must contain no
        // quote and no stray percent sign.
        const fs::path p = bin_.write(nom, "#!/bin/sh\necho " + nom + " >> " + (bin_.path() / "runs").string() +
                                               "\nprintf '" + sortie + "'\nexit " + std::to_string(code) + "\n");
        // Without the execute permission the shell would pass over the script and could run the
        // real command further along PATH.
        fs::permissions(p, fs::perms::owner_all);
    }
    int runs() const
    {
        // One line per run, added up over the whole test and over all commands; while nothing has
        // run the file doesn't exist and the count is 0.
        std::ifstream f(bin_.path() / "runs");
        int n = 0;
        for (std::string l; std::getline(f, l);)
            n++;
        return n;
    }
    std::string reponse(int clef)
    {
        // The buffer starts with "junk", so an empty answer is seen only if the call really clears
        // it.
        char r[256] = "junk";
        EXPECT_EQ(gd_get_reponse_systeme(clef, r), 0);
        return r;
    }
    zvtest::TempDir bin_;
    std::string chemin_;
};

TEST_F(SystemVocabulary, KeysFromTheClockAndTheHost)
{
    gd_horloge_vocab = horloge_avec_blanc;
    // The clock's text is split at its blank: key 201 takes the part before it, 202 the part after
    // it and 203 the whole. Without a blank all three give the whole text.
    EXPECT_EQ(reponse(201), "30/12/126");
    EXPECT_EQ(reponse(202), "18:07");
    EXPECT_EQ(reponse(203), "30/12/126 18:07");
    gd_horloge_vocab = horloge_sans_blanc;
    for (int k : {201, 202, 203})
        EXPECT_EQ(reponse(k), "30/12/126");
    // 200 and 209 lie just outside the system keys 201 to 208 and give an empty answer with result
    // 0.
    EXPECT_EQ(reponse(200), "");
    EXPECT_EQ(reponse(209), "");
    // The clock keys must not start any command.
    EXPECT_EQ(runs(), 0);

    // Only the first line of a command's output counts, and it ends at a carriage return as well
    // as at a newline.
    commande("logname", "root\\r\\nsecond line\\n");
    commande("nodename", "node\\nmore");
    commande("domainname", "");
    commande("hostname", std::string(300, 'h'));
    EXPECT_EQ(reponse(204), "root");
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(reponse(206), "node");
    EXPECT_EQ(reponse(207), "");
    // The 300 characters printed are cut to 254.
    EXPECT_EQ(reponse(208), std::string(254, 'h'));
    // One run for each of the keys 204, 206, 207 and 208: answers aren't kept from one call to the
    // next, but no command runs twice for one key.
    EXPECT_EQ(runs(), 4);
    // The groups of root, against the group database read here.
    const std::string g = reponse(205);
    // Asking for the groups needs the login name, so logname runs a second time and brings the
    // total to 5.
    EXPECT_EQ(runs(), 5);
    EXPECT_NE(g.find("root"), std::string::npos) << g;
    // Two blanks in a row would mean an empty name or a doubled separator in the list.
    EXPECT_EQ(g.find("  "), std::string::npos);
    // A failing login name leaves the two login keys empty.
    commande("logname", "", 1);
    EXPECT_EQ(reponse(204), "");
    EXPECT_EQ(reponse(205), "");
    // Each of the two keys ran the failing command once, which takes the total from 5 to 7.
    EXPECT_EQ(runs(), 7);
    // A display pass runs nothing.
    champ_vocab(octets(3, 0, 0, 1, 1, {1}), {-1, 204}, "System");
    // The field asks for key 204, so the passes below do meet a system field and could start
    // logname.
    gd_cree_struct_vocab();
    istate[IS_MODE_AFFICHAGE_VOCAB] = 2;
    gd_affecte_tous_vocabulaires();
    gd_affecte_tous_vocabulaires();
    // The total is still 7 after two passes.
    EXPECT_EQ(runs(), 7);
}

// The real host commands, against what they print when run here.
TEST_F(SystemVocabulary, RealHostCommands)
{
    // Puts the real PATH back, without the directory for scripts, so that both sides run the
    // host's own commands.
    setenv("PATH", chemin_.c_str(), 1);
    for (const auto& [clef, cmd] : std::vector<std::pair<int, std::string>>{{204, "logname"}, {208, "hostname"}}) {
        // Errors are dropped because a command may fail here, as logname does without a login; its
        // output is then empty, and so is the expected answer.
        const zvtest::RunResult r = zvtest::run_program({"/bin/sh", "-c", cmd + " 2>/dev/null"});
        // Cut as the system keys cut it, at the first carriage return or newline; with neither,
        // the whole output is kept.
        std::string premiere = r.out.substr(0, r.out.find_first_of("\r\n"));
        EXPECT_EQ(reponse(clef), premiere) << cmd;
    }
}

}  // namespace
