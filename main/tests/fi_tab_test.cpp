// The catalogue file table: records and icons, restriction to a pattern, the nine sorts against
// the exchange sort done independently, and the selection criteria.
#include "tk_test.h"

#include "fi_tab.h"

#include <fnmatch.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The order of the fields matters, since the tests fill them by position: name, date, time, size,
// flags. A name alone is enough for a record, as the rest have default values.
struct Rec {
    std::string nom;
    uint32_t date = 0;
    uint16_t heure = 0;
    uint32_t taille = 0;
    uint16_t flags = 0;
    bool choisi = false;
    uint16_t ordre = 0;
};

class Table : public PolyBase {
protected:
    void SetUp() override
    {
        PolyBase::SetUp();
        init_tab_fic();
    }
    void TearDown() override
    {
        // The table is released while the allocator of the base class still exists, hence before
        // its TearDown.
        desalloue_tab_fic();
        PolyBase::TearDown();
    }
    // Appends the records; norec numbers them from 0.
    void remplit(const std::vector<Rec>& recs)
    {
        for (const Rec& r : recs) {
            const int i = alloue_tab_fic();
            ASSERT_GE(i, 0);
            string_realloc(&tab[i].nom_fic, r.nom.c_str(), -1);
            // The number is the position at which the record was added. It travels with the
            // record, so after a sort or a restriction it tells which record went where, even
            // among equal names.
            tab[i].norec = uint16_t(i);
            tab[i].date = r.date;
            tab[i].heure = r.heure;
            tab[i].taille = r.taille;
            tab[i].flags = r.flags;
            // Bit 2 of etat marks a selected record; get_flag_g turns it into 0 or 1.
            tab[i].etat = r.choisi ? 2 : 0;
            tab[i].ordre = r.ordre;
        }
    }
    // Without an argument only the shown records, up to index_tab, are listed. A count given by
    // the caller also reaches the records hidden behind them.
    std::vector<std::string> noms(int n = -1) const
    {
        std::vector<std::string> v;
        for (int i = 0; i < (n < 0 ? index_tab : n); ++i) v.push_back(tab[i].nom_fic.str);
        return v;
    }
    std::vector<int> ordre_norec(int n) const
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(tab[i].norec);
        return v;
    }
};

// The exchange sort as described, on copies: for i up, j down, adjacent records exchanged when
// out of order for the key.
bool hors_ordre(int cle, const Rec& a, const Rec& b)
{
    // The extension starts at the first dot, not the last: A.B.C gives B.C. Spaces around it are
    // dropped, so "X. DXF " gives DXF, and both Z. and a name without a dot give an empty text,
    // which sorts first.
    auto ext = [](const std::string& n) {
        size_t p = n.find('.');
        if (p == std::string::npos || p + 1 == n.size()) return std::string();
        std::string e = n.substr(p + 1);
        while (!e.empty() && e.front() == ' ') e.erase(0, 1);
        while (!e.empty() && e.back() == ' ') e.pop_back();
        return e;
    };
    switch (cle) {
    case 1: return a.nom > b.nom;
    case 2: return a.nom < b.nom;
    case 3: return a.date > b.date || (a.date == b.date && a.heure > b.heure);
    case 4: return a.date < b.date || (a.date == b.date && a.heure < b.heure);
    case 5: return a.taille > b.taille;
    case 6: return a.taille < b.taille;
    case 7: return ext(a.nom) > ext(b.nom) || (ext(a.nom) == ext(b.nom) && a.nom > b.nom);
    // Selected records come before the others and follow their ordre among themselves. Two
    // unselected records are never out of order, so they stay as they were.
    case 8: return (!a.choisi && b.choisi) || (a.choisi && b.choisi && a.ordre > b.ordre);
    case 9: return a.flags > b.flags;
    default: return false;
    }
}

std::vector<int> tri_echange(int cle, std::vector<Rec> r)
{
    std::vector<int> id(r.size());
    for (size_t i = 0; i < id.size(); ++i) id[i] = int(i);
    const int n = int(r.size());
    // Each pass carries the record that belongs at i down from the tail by exchanges of
    // neighbours. n is signed on purpose of the bound: with one record n - 2 is -1 and the loop
    // does not run, where an unsigned value would wrap round.
    for (int i = 0; i <= n - 2; ++i)
        for (int j = n - 1; j >= i + 1; --j)
            if (hors_ordre(cle, r[size_t(j - 1)], r[size_t(j)])) {
                std::swap(r[size_t(j - 1)], r[size_t(j)]);
                std::swap(id[size_t(j - 1)], id[size_t(j)]);
            }
    return id;
}

std::vector<Rec> aleatoires(std::mt19937& g, int n)
{
    // The values are few, three dates, three times and four sizes, so ties are frequent. Only ties
    // show whether the sort under test keeps equal records in the same order as the exchange sort.
    // The names include a missing, an empty, a spaced and a double extension.
    const char* noms[] = {"A", "B", "AB", "A.PCE", "B.PCE", "C.DXF", "C.PCE", "X. DXF ", "Z.", "A.B.C", "CD.AB", "ab"};
    std::vector<Rec> v;
    for (int i = 0; i < n; ++i) {
        Rec r;
        r.nom = noms[g() % std::size(noms)];
        r.date = 1000000 + g() % 3;
        r.heure = uint16_t(g() % 3);
        r.taille = g() % 4;
        r.flags = uint16_t(g() % 4);
        r.choisi = g() % 2;
        r.ordre = uint16_t(g() % 3);
        v.push_back(r);
    }
    return v;
}

TEST_F(Table, RecordsStartBlankAndAreAllGivenBack)
{
    EXPECT_EQ(get_max_index_g(), 0);
    EXPECT_EQ(alloue_tab_fic(), 0);
    EXPECT_EQ(alloue_tab_fic(), 1);
    // index_tab counts the shown records and index_tab_loc all those in the table. They are equal
    // until a restriction hides some.
    EXPECT_EQ(index_tab, 2);
    EXPECT_EQ(index_tab_loc, 2);
    const STRUCT_TAB_FIC& r = tab[1];
    EXPECT_STREQ(r.nom_fic.str, "");
    EXPECT_EQ(r.nom_fic.len, 0);
    EXPECT_EQ(r.libelle.len, 0);
    EXPECT_EQ(r.texte1.len, 0);
    EXPECT_EQ(r.texte2.len, 0);
    EXPECT_EQ(r.nb_icones, 0);
    EXPECT_EQ(r.noms_icones, nullptr);
    // The fields are joined with |, so a single bit left in one of them makes the result differ
    // from 0.
    EXPECT_EQ(r.date | r.heure | r.taille | r.etat | r.ordre | r.vues | r.flags, 0u);
    for (int k = 0; k < 4; ++k) {
        char n[24];
        snprintf(n, sizeof n, "I%d.BMP", k);
        ASSERT_EQ(alloue_tab_fic_icone(1, n, const_cast<char*>("F.BMP")), 0);
    }
    ASSERT_EQ(tab[1].nb_icones, 4);
    EXPECT_STREQ(tab[1].noms_icones[3].str, "I3.BMP");
    EXPECT_STREQ(tab[1].fics_icones[3].str, "F.BMP");
    string_realloc(&tab[1].nom_fic, "PUMP.ZOR", -1);
    tab[1].norec = 7;
    tab[1].type = 3;
    tab[1].etat = 2;
    char nom[80];
    EXPECT_EQ(get_nom_fic_g(1, nom), 0);
    EXPECT_STREQ(nom, "PUMP.ZOR");
    EXPECT_EQ(get_norec_g(1), 7);
    EXPECT_EQ(get_type_g(1), 3);
    EXPECT_EQ(get_flag_g(1), 1);
    EXPECT_EQ(get_flag_g(0), 0);
    // Blanking takes the icons and texts away.
    EXPECT_EQ(raz_tab(1), 0);
    EXPECT_EQ(tab[1].nb_icones, 0);
    EXPECT_STREQ(tab[1].nom_fic.str, "");
    EXPECT_EQ(get_flag_g(1), 0);
    // Blanking frees what the record holds but keeps its place in the table, so memory is still in
    // use until desalloue_tab_fic.
    EXPECT_GT(usage(), 0);
    EXPECT_EQ(desalloue_tab_fic(), 0);
    EXPECT_EQ(tab, nullptr);
    EXPECT_EQ(index_tab_loc, 0);
    EXPECT_EQ(usage(), 0);
}

// Memory runs out: the record or icon is refused and the whole table stays as it was.
TEST_F(Table, ExhaustedMemoryLeavesTheTableAsItWas)
{
    remplit({{"A.PCE"}, {"B.PCE"}});
    ASSERT_EQ(alloue_tab_fic_icone(0, const_cast<char*>("A.BMP"), const_cast<char*>("A.BMP")), 0);
    // The picture of the table runs to index_tab_loc and includes both counts, names and icon
    // names, so a half-made record or icon is seen as well as a changed count.
    auto photo = [] {
        std::vector<std::string> v{std::to_string(index_tab) + "/" + std::to_string(index_tab_loc)};
        for (int i = 0; i < index_tab_loc; ++i) {
            std::string l = std::string(tab[i].nom_fic.str) + " " + std::to_string(tab[i].nb_icones);
            for (int k = 0; k < tab[i].nb_icones; ++k) l += std::string(" ") + tab[i].noms_icones[k].str;
            v.push_back(l);
        }
        return v;
    };
    const auto avant = photo();
    // A refused growth must leave the array itself in place. Its address is compared besides its
    // contents.
    const STRUCT_TAB_FIC* adresse = tab;
    testing::internal::CaptureStdout();
    std::vector<std::pair<void*, unsigned>> pris;
    // Blocks from 1 MiB down to 8 bytes are taken until each size is refused, so that not even a
    // short icon name finds room.
    for (unsigned t = 1u << 20; t >= 8; t /= 2)
        while (void* p = mallocC(t)) pris.push_back({p, t});
    EXPECT_EQ(alloue_tab_fic(), -1);
    EXPECT_EQ(alloue_tab_fic_icone(0, const_cast<char*>("B.BMP"), const_cast<char*>("B.BMP")), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(photo(), avant);
    EXPECT_EQ(tab, adresse);
    for (auto& [p, t] : pris) freeC(p, t);
}

TEST_F(Table, EverySortIsTheExchangeSort)
{
    std::mt19937 g(31);
    for (int essai = 0; essai < 60; ++essai) {
        const auto recs = aleatoires(g, 1 + int(g() % 25));
        for (int cle = 0; cle <= 10; ++cle) {
            // Sorting works in place, so the table is rebuilt for each key; otherwise ties would
            // depend on the sort before.
            desalloue_tab_fic();
            remplit(recs);
            ASSERT_EQ(tri_tableau(cle), 0);
            // Keys 0 and 10 lie outside the nine sorts and must leave the order alone; key 0 in
            // tri_echange gives that unchanged order.
            const std::vector<int> attendu =
                cle >= 1 && cle <= 9 ? tri_echange(cle, recs) : tri_echange(0, recs);
            EXPECT_EQ(ordre_norec(int(recs.size())), attendu) << "key " << cle << " try " << essai;
        }
    }
}

TEST_F(Table, SortExamples)
{
    remplit({{"B.TXT"}, {"A"}, {"C.PCE"}, {"A.PCE"}});
    // A has no extension and comes first, the two PCE files follow by name, and TXT is last.
    tri_tableau(7);
    EXPECT_EQ(noms(), (std::vector<std::string>{"A", "A.PCE", "C.PCE", "B.TXT"}));
    desalloue_tab_fic();
    // Selected C then A; the others keep their order.
    Rec a{"A"}, b{"B"}, c{"C"}, d{"D"};
    a.choisi = c.choisi = true;
    a.ordre = 1;
    c.ordre = 0;
    // The records go in as D, A, B, C. C has ordre 0 and A has 1, so they lead in that order, and
    // D and B follow as they were added.
    remplit({d, a, b, c});
    tri_tableau(8);
    EXPECT_EQ(noms(), (std::vector<std::string>{"C", "A", "D", "B"}));
    // Only the shown records are sorted.
    desalloue_tab_fic();
    remplit({{"D"}, {"C"}, {"B"}, {"A"}});
    // Lowering index_tab by hand hides B and A. Only D and C are exchanged, although A would come
    // first in a sort of the whole table.
    index_tab = 2;
    tri_tableau(1);
    EXPECT_EQ(noms(4), (std::vector<std::string>{"C", "D", "B", "A"}));
}

// The partition done independently: cursor from the head, limit from the tail.
std::vector<int> partition(const std::vector<Rec>& r, const char* motif, int* gardes)
{
    std::vector<int> id(r.size());
    for (size_t i = 0; i < id.size(); ++i) id[i] = int(i);
    int i = 0, limite = int(r.size()) - 1;
    while (i <= limite) {
        const Rec& x = r[size_t(id[size_t(i)])];
        // After an exchange the cursor stays put, because the record brought from the tail has not
        // been tested yet. The price is that the hidden records change order: with *.PCE, the list
        // A.PCE, C.DXF, D.DXF, E.PCE becomes A.PCE, E.PCE, D.DXF, C.DXF.
        if (x.choisi || fnmatch(motif, x.nom.c_str(), 0) == 0) ++i;
        else std::swap(id[size_t(i)], id[size_t(limite--)]);
    }
    *gardes = i;
    return id;
}

TEST_F(Table, RestrictionKeepsMatchingAndSelectedRecordsAtTheHead)
{
    std::mt19937 g(7);
    const char* motifs[] = {"A*", "*.PCE", "?", "*B*", "C.???", "NONE"};
    for (int essai = 0; essai < 40; ++essai) {
        const auto recs = aleatoires(g, 1 + int(g() % 20));
        for (const char* m : motifs) {
            desalloue_tab_fic();
            remplit(recs);
            int gardes = 0;
            const auto attendu = partition(recs, m, &gardes);
            ASSERT_EQ(limite_tableau(const_cast<char*>(m)), 0);
            // Restricting removes nothing: index_tab drops to the kept records, while
            // index_tab_loc still counts them all.
            EXPECT_EQ(index_tab, gardes) << m;
            EXPECT_EQ(index_tab_loc, int(recs.size()));
            EXPECT_EQ(ordre_norec(int(recs.size())), attendu) << m;
        }
    }
    // "*" and the empty pattern show everything again, in the present order.
    desalloue_tab_fic();
    Rec b{"B.DXF"};
    b.choisi = true;
    remplit({{"A.PCE"}, b, {"C.DXF"}, {"D.PCE"}});
    limite_tableau(const_cast<char*>("*.PCE"));
    EXPECT_EQ(index_tab, 3);
    // B.DXF does not match but is selected, so it stays shown. C.DXF changes places with D.PCE,
    // and the return to "*" below does not undo that exchange.
    EXPECT_EQ(noms(4), (std::vector<std::string>{"A.PCE", "B.DXF", "D.PCE", "C.DXF"}));
    limite_tableau(const_cast<char*>("*"));
    EXPECT_EQ(index_tab, 4);
    EXPECT_EQ(noms(), (std::vector<std::string>{"A.PCE", "B.DXF", "D.PCE", "C.DXF"}));
    limite_tableau(const_cast<char*>("*.DXF"));
    limite_tableau(const_cast<char*>(""));
    EXPECT_EQ(index_tab, 4);
}

TEST_F(Table, SelectionByCriteria)
{
    // Dates as day + 100 month + 10000 (year - 1900); times as minutes + 100 hours.
    Rec r1{"AB.PCE", 1010507, 1030, 1500, 1}, r2{"ABCD.PCE", 1010507, 1200, 2500000, 3},
        r3{"CD.DXF", 980507, 900, 10, 4}, r4{"XY.PCE", 1010508, 800, 0, 0};
    // The expected lists show that the limits are excluded. Between 980507 and 1010508, records 2
    // and 3 lie on the limits and are left out. Once times count, from 1010507 at 1100 to 1010508
    // at 900, record 1 at 1200 and record 3 at 800 are inside, but record 0 at 1030 is too early.
    struct Cas {
        const char* nom;
        int critere;
        const char* texte;
        // With 1 the text is split at the spaces and each word must occur in the name: AB CD finds
        // ABCD.PCE only. With 0 it is searched as one text, space included. A trailing space in
        // the split form makes the whole search find nothing.
        int mots;
        double d1;
        // The time counts only when its flag is 1; otherwise whole days are compared and the time
        // given is ignored.
        int h1f, h1;
        double d2;
        int h2f, h2;
        // The limit loses its decimals before the comparison: 1500.9 acts as 1500, so the record
        // of exactly 1500 is not smaller. Both ends of a range are excluded, which leaves out the
        // size 2500000.
        double t1, t2;
        // With un_bit 1 one common bit is enough: mask 5 takes the flags 1, 3 and 4. With 0 a
        // partial match fails: mask 3 takes the flags 3 but not 1.
        int masque, un_bit;
        std::vector<int> choisis;
    } cas[] = {
        {"same day", 1, "", 0, 1010507, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 1}},
        {"same minute", 1, "", 0, 1010507, 1, 1200, 0, 0, 0, 0, 0, 0, 0, {1}},
        {"before", 2, "", 0, 1010507, 0, 0, 0, 0, 0, 0, 0, 0, 0, {2}},
        {"before with time", 2, "", 0, 1010507, 1, 1100, 0, 0, 0, 0, 0, 0, 0, {0, 2}},
        {"after", 3, "", 0, 1010507, 0, 0, 0, 0, 0, 0, 0, 0, 0, {3}},
        {"after with time", 3, "", 0, 1010507, 1, 1100, 0, 0, 0, 0, 0, 0, 0, {1, 3}},
        {"between", 4, "", 0, 980507, 0, 0, 1010508, 0, 0, 0, 0, 0, 0, {0, 1}},
        {"between with times", 4, "", 0, 1010507, 1, 1100, 1010508, 1, 900, 0, 0, 0, 0, {1, 3}},
        {"one word", 5, "CD", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {1, 2}},
        {"two words", 5, "AB CD", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {1}},
        {"two words as one", 5, "AB CD", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
        {"trailing space", 5, "AB ", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
        {"smaller", 6, "", 0, 0, 0, 0, 0, 0, 0, 1500.9, 0, 0, 0, {2, 3}},
        {"greater", 7, "", 0, 0, 0, 0, 0, 0, 0, 1500, 0, 0, 0, {1}},
        {"between sizes", 8, "", 0, 0, 0, 0, 0, 0, 0, 5, 2500000, 0, 0, {0, 2}},
        {"any bit", 9, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 1, {0, 1, 2}},
        {"exact bits", 9, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, {1}},
        {"pattern", 10, "*.PCE", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 1, 3}},
        {"unknown", 11, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
    };
    for (const Cas& c : cas) {
        desalloue_tab_fic();
        remplit({r1, r2, r3, r4});
        char t[64];
        snprintf(t, sizeof t, "%s", c.texte);
        EXPECT_EQ(select_tableau(c.critere, t, c.mots, c.d1, c.h1f, c.h1, c.d2, c.h2f, c.h2, c.t1, c.t2, c.masque,
                                 c.un_bit, 1),
                  int(c.choisis.size()))
            << c.nom;
        std::vector<int> v;
        for (int i = 0; i < 4; ++i) {
            if (get_flag_g(i)) v.push_back(i);
            // The bits 4 and 8 of etat serve only during a selection and must be clear afterwards,
            // whether the record was chosen or not.
            EXPECT_EQ(tab[i].etat & 12, 0) << c.nom << ": working marks left";
        }
        EXPECT_EQ(v, c.choisis) << c.nom;
        // Deselecting with the same criterion gives them back.
        select_tableau(c.critere, t, c.mots, c.d1, c.h1f, c.h1, c.d2, c.h2f, c.h2, c.t1, c.t2, c.masque, c.un_bit, 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(get_flag_g(i), 0) << c.nom;
    }
    // Already selected records that meet the text criterion stay selected; others are untouched.
    desalloue_tab_fic();
    Rec s = r4;
    s.choisi = true;
    remplit({r1, r2, r3, s});
    char t[] = "AB CD";
    // Two records are selected afterwards, yet the result is 1: record 3 was selected before and
    // does not meet the text, so it is not counted.
    EXPECT_EQ(select_tableau(5, t, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), 1);
    EXPECT_EQ(get_flag_g(3), 1);
    EXPECT_EQ(get_flag_g(0), 0);
}

TEST_F(Table, AnEmptyTableIsLeftEmpty)
{
    // tab is null while the table is empty, so each function must check the count before it reads
    // a first record.
    for (int cle = 0; cle <= 9; ++cle) EXPECT_EQ(tri_tableau(cle), 0);
    EXPECT_EQ(limite_tableau(const_cast<char*>("A*")), 0);
    char t[] = "A";
    EXPECT_EQ(select_tableau(5, t, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(select_tableau(10, t, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(met_selection_debut(-1), 0);
    EXPECT_EQ(get_max_index_g(), 0);
    EXPECT_EQ(tab, nullptr);
    EXPECT_EQ(index_tab_loc, 0);
}

TEST_F(Table, TheChosenRecordGoesFirst)
{
    remplit({{"A"}, {"B"}, {"C"}});
    // The chosen record changes places with the first one, and the others do not move up: A goes
    // to the end, giving C, B, A and not C, A, B. An index of -1, for no choice, changes nothing.
    met_selection_debut(2);
    EXPECT_EQ(noms(), (std::vector<std::string>{"C", "B", "A"}));
    met_selection_debut(-1);
    EXPECT_EQ(noms(), (std::vector<std::string>{"C", "B", "A"}));
}

}  // namespace
