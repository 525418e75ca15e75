// Materials tables: files written by an independent generator read and written back byte for
// byte, malformed files against the clean file they reduce to (whole tables compared), the order
// of composites, occupation against a walk of the test's own, and the panel operations.
#include "ba_alloc_test.h"
#include "ba_cou.h"
#include "ba_memi.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_ini.h"
#include "ba_mat.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "zvtest.h"

namespace {

using Allocator = batest::EtatAllocateur;

// First line of a materials file, trailing space included. The round-trip tests compare bytes, so
// it has to match the writer exactly, and EdgeCasesOfTheFile shows that a file opening with a
// different type line leaves the tables empty.
const char* const HEADER = "#  Fichier de type materiau      : Ne pas modifier cette Ligne ";

// Every field of the tables, the per-window family rows and the occupation memory.
std::string tables()
{
    // The result is one string, so a test can compare two whole states of the tables with a single
    // EXPECT_EQ. Names stand in brackets to make an empty name or a stray blank visible in a
    // failure message.
    std::ostringstream o;
    // 17 significant digits tell any two different doubles apart, so equal text here means equal
    // values and not merely values that round alike.
    o.precision(17);
    o << "nbf " << nbf_materiau << " nbc " << nbc_materiau << " tri " << bstate[BS_TRI_ALPHA_MATERIAUX] << "\n";
    for (int f = 0; f < nbf_materiau; ++f) {
        const FAMILLE_MATERIAU& F = tab_fameriau[f];
        o << "F " << F.aff << F.vis << F.rec << F.occ << " " << F.nbm << " [" << F.nom << "]\n";
        for (int m = 0; m < F.nbm; ++m) {
            const CARACS_MATERIAU& M = F.tab[m];
            o << " M " << M.index << " " << M.aff << M.occ << " " << M.couleur << " " << M.trait << " [" << M.nom << "] "
              << M.hauteur << " " << M.longueur << " " << M.epaisseur << " " << M.altmini << " " << M.altmaxi << " ["
              << M.hachure << "] [" << M.texture << "]\n";
        }
    }
    for (int c = 0; c < nbc_materiau; ++c) {
        const COMPOSI_MATERIAU& C = tab_compsiau[c];
        o << "C " << C.index << " " << C.nbm << " " << C.occ << " [" << C.nom << "] " << C.largeur << "\n";
        for (int k = 0; k < C.nbm; ++k)
            o << " U [" << C.nma[k] << "] " << C.ima[k] << " " << C.lma[k] << " " << C.cma[k] << " " << C.tma[k] << "\n";
    }
    // The rows are taken with an explicit length of 255, one character per possible family, so
    // they need no terminator and the characters beyond nbf_materiau are compared as well.
    for (int w = 0; w < NB_FENETRES_STATE; ++w) o << std::string(qk[w], 255) << std::string(fn[w], 255) << "\n";
    // One character per possible material number, 255 families of 32. The pointer is tested first
    // because a std::string must not be built from null; "none" also keeps an absent block
    // distinct from a block of zeros.
    o << (tab_matemem ? std::string(tab_matemem, 255 * 32) : std::string("none")) << "\n";
    return o.str();
}

// Binary mode keeps the line ends as they are on disk, which the byte comparisons need. A file
// that cannot be opened gives an empty string, so callers that require content must test for it.
std::string contenu(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The number rule of the file, written here apart from the writer: 8 decimals, then no trailing
// zero and no point left last.
std::string nombre(double v)
{
    // Worked values: 200 prints as "200.00000000", loses its zeros down to "200." and then the
    // point, giving "200"; 1/64 prints as "0.01562500" and ends as "0.015625". The point stops the
    // stripping, so the zeros of the integer part stay.
    char t[64];
    std::snprintf(t, sizeof t, "%.8f", v);
    std::string s = t;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Right-aligns v in w columns: cadre(33, 6) gives four blanks and "33". A number wider than w is
// written whole; the max with 0 keeps a negative difference from turning into a huge size_t.
std::string cadre(int v, int w)
{
    std::string s = std::to_string(v);
    return std::string(size_t(std::max(0, w - int(s.size()))), ' ') + s;
}

// A model of a materials file and its text.
struct Mat {
    // The three strings come first so that a test can build a material by aggregate initialisation
    // with name, texture, hatching, listed flag and number, and leave the rest at the defaults.
    std::string nom, texture, hachure;
    // aff is the listed flag, 0 for a record kept in the table but not shown. index is a number
    // across the whole file: family f owns f * 32 + 1 to f * 32 + 32, so family 1 begins at 33.
    int aff = 1, index = 1, couleur = 18, trait = 0;
    double ep = 200, ha = 2500, lo = 10000, amin = -999999999, amax = 999999999;
};
struct Fam {
    std::string nom;
    int aff = 1, vis = 1, rec = 1;
    std::vector<Mat> mats;
};
// Composite numbers start at 20000, which separates them from material numbers in the same
// integer. Members are held by name, as in the file; the reader turns the names into numbers.
struct Cps {
    std::string nom;
    int index = 20000;
    std::vector<std::string> membres;
};
struct Modele {
    std::vector<Fam> fams;
    std::vector<Cps> cps;
    int tri = 0;
    // Gives the exact layout the writer must produce. Every count is derived from the size of its
    // vector, so a test that shortens a vector gets a matching count in the text without further
    // work.
    std::string texte() const
    {
        // This spacing is the writer's. The hand-written files further down use a plain " | ",
        // which the reader accepts too, but those would not come back byte for byte.
        const std::string S = "   |  ";
        std::string t = std::string(HEADER) + "\n# nbf =  " + std::to_string(fams.size()) + "\n";
        for (const Fam& f : fams) {
            t += f.nom + S + std::to_string(f.aff) + S + std::to_string(f.vis) + S + std::to_string(f.rec) + S +
                 cadre(int(f.mats.size()), 6) + "\n";
            for (const Mat& m : f.mats)
                t += m.nom + S + std::to_string(m.aff) + S + cadre(m.index, 6) + S + m.texture + S + cadre(m.couleur, 3) + S +
                     cadre(m.trait, 3) + S + nombre(m.ep) + S + nombre(m.ha) + S + nombre(m.lo) + S + m.hachure + S +
                     nombre(m.amin) + S + nombre(m.amax) + "\n";
        }
        t += "# nbc =  " + std::to_string(cps.size()) + "\n";
        // The sort line belongs to the file only when there is at least one composite. With none,
        // the text ends at the "# nbc" line.
        if (!cps.empty()) {
            t += "# tri =  " + std::to_string(tri) + "\n";
            for (const Cps& c : cps) {
                // A separator follows each member, the last one included, so a composite line ends
                // with one even when it has no members at all.
                t += c.nom + S + cadre(c.index, 6) + S + cadre(int(c.membres.size()), 6) + S;
                for (const std::string& m : c.membres) t += m + S;
                t += "\n";
            }
        }
        return t;
    }
};

// Builds a random model that survives a round trip unchanged. aff therefore stays 1 throughout,
// because the writer leaves out unlisted materials at the end of a family and the text would come
// back shorter.
Modele modele_aleatoire(std::mt19937& g)
{
    auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    // Multiples of 1/64 between -62500 and 62500. They need at most six decimals and are exact in
    // binary, so the eight decimals of the file lose nothing and the tests may compare doubles
    // with EXPECT_EQ.
    auto reel = [&] { return double(u(-4000000, 4000000)) / 64.0; };
    Modele md;
    const int nf = u(1, 9);
    std::vector<std::string> noms;
    for (int f = 0; f < nf; ++f) {
        Fam F;
        F.nom = "Family " + std::to_string(f) + (u(0, 1) ? " x" : "");
        F.vis = u(0, 1), F.rec = u(0, 1);
        const int nm = u(0, 6);
        std::set<int> pris;
        for (int m = 0; m < nm; ++m) {
            Mat M;
            M.nom = "Mat " + std::to_string(f) + "." + std::to_string(m);
            noms.push_back(M.nom);
            // Draws again until the number is new in this family. At most 6 of the 32 numbers are
            // taken, so the loop ends quickly. The numbers are not sorted, which checks that the
            // tables keep the order of the file.
            do M.index = f * 32 + u(1, 32);
            while (!pris.insert(M.index).second);
            M.couleur = u(0, 255), M.trait = u(0, 99);
            M.ep = reel(), M.ha = reel(), M.lo = reel(), M.amin = reel(), M.amax = reel();
            M.texture = u(0, 1) ? "tex" + std::to_string(u(0, 99)) : "";
            M.hachure = u(0, 1) ? "H" + std::to_string(u(0, 99)) : "";
            F.mats.push_back(M);
        }
        md.fams.push_back(F);
    }
    const int nc = u(0, 4);
    for (int c = 0; c < nc; ++c) {
        Cps C;
        // Two composites may draw the same name; only their numbers identify them.
        C.nom = "Comp " + std::to_string(u(0, 99));
        // The step of 3 with an offset of 0 to 2 gives distinct, rising numbers: c = 0 falls in
        // 20000 to 20002, c = 1 in 20003 to 20005.
        C.index = 20000 + c * 3 + u(0, 2);
        const int n = u(0, 3);
        // About one member in five is "Nothing", a name no material bears, to exercise unresolved
        // members. The test for an empty list comes first, so the size minus one is not used when
        // no material was drawn.
        for (int k = 0; k < n; ++k) C.membres.push_back(noms.empty() || u(0, 4) == 0 ? "Nothing" : noms[size_t(u(0, int(noms.size()) - 1))]);
        md.cps.push_back(C);
    }
    // Without composites the text has no sort line to carry the value, so the model must hold 0,
    // the value the calling test sets before it reads.
    md.tri = md.cps.empty() ? 0 : u(0, 1);
    return md;
}

// A database with the state blocks, the tables empty.
class Materials : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        indpiece_bdd = 0;
        // A coefficient of 1 makes the values shown in the panel equal to those stored in the
        // tables, until a test changes it.
        coef_bdd_uni_gen[0] = 1.0;
        // One memset starting at row 0 fills the rows of all windows, which relies on them lying
        // one after another in memory.
        std::memset(qk[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        std::memset(fn[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        bstate[BS_TRI_ALPHA_MATERIAUX] = 0;
        // Taken last, with the database and the state blocks already allocated, so that a later
        // difference can only come from what the test itself allocates. Tests that grow the
        // database take this snapshot again.
        vide_ = batest::etat_allocateur();
    }
    void TearDown() override
    {
        // The order matters: the tables are freed first, then the allocator is compared, and only
        // then do the state blocks go, since the snapshot was taken while they existed.
        desalloue_materiau();
        // Every block of the tables came back.
        EXPECT_TRUE(batest::etat_allocateur() == vide_);
        desalloue_init();
        ferme_desalloue_bdd();
        // The allocator and the state blocks are set up again after the database is closed, so
        // whatever runs next finds them allocated.
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    void ecrit(const std::string& nom, const std::string& texte)
    {
        // The stream is a temporary and closes at the end of the statement, so the whole text is
        // on disk before a reader opens the file.
        std::ofstream(dir_ / nom, std::ios::binary) << texte;
    }
    // The tables read from text (the old ones freed first).
    std::string lit(const std::string& texte)
    {
        // Freeing first lets a test call lit several times in a row without leaking the tables of
        // the previous call, which the allocator comparison would report.
        desalloue_materiau();
        ecrit("IN.MAT", texte);
        // The answer is 0 for a missing file as well, so it says little by itself; the returned
        // text of the tables is what callers compare.
        EXPECT_EQ(alloue_materiau_nom(dir_.c_str(), "IN.MAT"), 0);
        return tables();
    }
    std::string reecrit()
    {
        // The writer answers 0 both when it succeeds and when the file cannot be created. The
        // content read back is the real check.
        EXPECT_EQ(ecrit_materiau_nom(dir_.c_str(), "OUT.MAT"), 0);
        return contenu(dir_ / "OUT.MAT");
    }
    Allocator vide_;
};

TEST_F(Materials, ShippedFileRoundTripsByteForByte)
{
    const std::string original = contenu(zvtest::data_file("DEFAULT.MAT"));
    ASSERT_FALSE(original.empty());
    // alloue_materiau and ecrit_materiau take no path: they work on DEFAULT.MAT in the directory
    // held by sstate[1], so this must be set before either call. The text ends with a slash.
    snprintf(sstate[1], LONG_SSTATE, "%s/", dir_.c_str());
    ecrit("DEFAULT.MAT", original);
    ASSERT_EQ(alloue_materiau(), 0);
    ASSERT_GE(nbf_materiau, 1);
    ASSERT_GE(tab_fameriau[0].nbm, 1);
    char nom[NB_CAR_NOM_MATERIAU];
    EXPECT_EQ(indique_nom_materiau(1, nom), 1);
    // With the input removed, the bytes compared below can only have been produced by the writer.
    std::filesystem::remove(dir_ / "DEFAULT.MAT");
    ASSERT_EQ(ecrit_materiau(), 0);
    EXPECT_EQ(contenu(dir_ / "DEFAULT.MAT"), original);
}

// Files from the test's own generator: the tables hold what the model says, and writing them
// gives the generator's bytes again.
TEST_F(Materials, GeneratedFilesRoundTripWithTheirValues)
{
    // A fixed seed makes the same 40 models on each run, so the round number printed on failure is
    // enough to find the file again.
    std::mt19937 g(7);
    for (int tour = 0; tour < 40; ++tour) {
        const Modele md = modele_aleatoire(g);
        const std::string texte = md.texte();
        // A file without composites has no sort line, and the flag is then expected to be 0.
        // Resetting it keeps the value of the previous round from deciding the result.
        bstate[BS_TRI_ALPHA_MATERIAUX] = 0;
        lit(texte);
        // The counts are asserted and not merely expected, because the loops below index the
        // tables by the sizes of the model.
        ASSERT_EQ(nbf_materiau, int(md.fams.size())) << tour;
        ASSERT_EQ(nbc_materiau, int(md.cps.size())) << tour;
        EXPECT_EQ(bstate[BS_TRI_ALPHA_MATERIAUX], md.tri);
        for (size_t f = 0; f < md.fams.size(); ++f) {
            const FAMILLE_MATERIAU& F = tab_fameriau[f];
            EXPECT_EQ(F.nom, md.fams[f].nom);
            // The model holds the flags as integers and the file writes them as digits, but the
            // tables and the window rows store the characters '0' and '1'.
            EXPECT_EQ(F.vis, md.fams[f].vis ? '1' : '0');
            // Windows 5 and 17 are arbitrary ones: reading a file copies the visible flag into the
            // qk row, and the search flag into the fn row, of windows other than the active one
            // too.
            EXPECT_EQ(qk[5][f], F.vis);
            EXPECT_EQ(fn[17][f], F.rec);
            ASSERT_EQ(F.nbm, int(md.fams[f].mats.size()));
            for (size_t m = 0; m < md.fams[f].mats.size(); ++m) {
                const Mat& M = md.fams[f].mats[m];
                int coul = -1, trait = -1;
                char tex[NB_CAR_NOM_MATERIAU], hac[NB_CAR_NOM_MATERIAU];
                ASSERT_EQ(indique_couleur_materiau(M.index, &coul), 1);
                ASSERT_EQ(indique_trait_materiau(M.index, &trait), 1);
                ASSERT_EQ(indique_texture_materiau(M.index, tex), 1);
                ASSERT_EQ(indique_hachure_materiau(M.index, hac), 1);
                EXPECT_EQ(coul, M.couleur);
                EXPECT_EQ(trait, M.trait);
                EXPECT_EQ(tex, M.texture);
                EXPECT_EQ(hac, M.hachure);
                const CARACS_MATERIAU& R = F.tab[m];
                EXPECT_EQ(R.epaisseur, M.ep);
                EXPECT_EQ(R.hauteur, M.ha);
                EXPECT_EQ(R.longueur, M.lo);
                double a = 0, b = 0;
                EXPECT_EQ(lit_altitude_materiau(&a, &b, M.index), 1);
                EXPECT_EQ(a, M.amin);
                EXPECT_EQ(b, M.amax);
            }
        }
        // Members resolved by the first material of their name, the width their sum.
        for (size_t c = 0; c < md.cps.size(); ++c) {
            int no_c = -1, nbm = -1;
            double larg = -1;
            ASSERT_EQ(indique_caracs_composite(md.cps[c].index, &no_c, &nbm, &larg), 1);
            EXPECT_EQ(no_c, int(c));
            ASSERT_EQ(nbm, int(md.cps[c].membres.size()));
            double somme = 0;
            for (int k = 0; k < nbm; ++k) {
                // Looks the name up in the model in file order, apart from the reader's own
                // search. It stays null for "Nothing", and the member is then expected with
                // number, colour and width 0, adding nothing to the sum.
                const Mat* premier = nullptr;
                for (const Fam& f : md.fams)
                    for (const Mat& m : f.mats)
                        if (!premier && m.nom == md.cps[c].membres[size_t(k)]) premier = &m;
                int force = -1, coul = -1, trait = -1;
                double l = -1;
                ASSERT_EQ(indique_caracs_composite_unitaire(no_c, k, &force, &coul, &trait, &l), 1);
                EXPECT_EQ(force, premier ? premier->index : 0);
                EXPECT_EQ(l, premier ? premier->ep : 0.0);
                EXPECT_EQ(coul, premier ? premier->couleur : 0);
                somme += premier ? premier->ep : 0.0;
            }
            // The sum may be formed in another order than here, so a tolerance of a few units in
            // the last place is allowed instead of strict equality.
            EXPECT_DOUBLE_EQ(larg, somme);
        }
        EXPECT_EQ(reecrit(), texte) << tour;
    }
}

TEST_F(Materials, EdgeCasesOfTheFile)
{
    // Header and two zero counts: empty tables.
    lit(std::string(HEADER) + "\n# nbf =  0\n# nbc =  0\n");
    EXPECT_EQ(nbf_materiau, 0);
    EXPECT_EQ(nbc_materiau, 0);
    EXPECT_EQ(reecrit(), std::string(HEADER) + "\n# nbf =  0\n# nbc =  0\n");
    // Three fields: number 1 and fresh values.
    lit(std::string(HEADER) + "\n# nbf =  1\nF | 1 | 1 | 1 | 1\nOnly | 1 | 0\n# nbc =  0\n");
    ASSERT_EQ(tab_fameriau[0].nbm, 1);
    // The expected values come from init_materiau itself, so this test follows the defaults if
    // they change.
    CARACS_MATERIAU frais;
    init_materiau(&frais);
    const CARACS_MATERIAU& m = tab_fameriau[0].tab[0];
    // The file gives number 0 here, and the table holds 1. Such a line is not dropped, unlike a
    // number of another family in MalformedFilesSkipTheirBadRecords.
    EXPECT_EQ(m.index, 1);
    EXPECT_STREQ(m.nom, "Only");
    EXPECT_EQ(m.couleur, frais.couleur);
    EXPECT_EQ(m.hauteur, frais.hauteur);
    EXPECT_EQ(m.altmaxi, frais.altmaxi);
    // The last two unlisted materials are not written; one between listed ones is.
    Modele md;
    md.fams.push_back(Fam{"A", 1, 1, 1, {}});
    // Materials 2, 4 and 5 are unlisted. 4 and 5 close the family and are left out of the file; 2
    // has the listed material 3 after it, so it is written with its flag at 0.
    for (int k = 1; k <= 5; ++k) md.fams[0].mats.push_back(Mat{"m" + std::to_string(k), "", "", k == 2 || k >= 4 ? 0 : 1, k});
    lit(md.texte());
    Modele attendu = md;
    // Shrinking the vector also brings the count on the family line down from 5 to 3, which the
    // writer has to do as well.
    attendu.fams[0].mats.resize(3);
    EXPECT_EQ(reecrit(), attendu.texte());
    // A "#" line with "= 3" ends the family section: three composites follow.
    lit(std::string(HEADER) + "\n# nbf =  1\nF | 1 | 1 | 1 | 0\n#x = 3\n# tri =  0\nc1 | 20005 | 0\nc2 | 20001 | 0\nc3 | 20003 | 0\n");
    ASSERT_EQ(nbc_materiau, 3);
    // Reading keeps the file order 20005, 20001, 20003. Sorting is a separate call,
    // tri_alpha_index_composite, even though the file states a sort mode.
    EXPECT_EQ(tab_compsiau[2].index, 20003);
    int c = -1, n = -1;
    double l = -1;
    // Below 20000 is no composite.
    EXPECT_EQ(indique_caracs_composite(19999, &c, &n, &l), 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(l, 0.0);
    // A bad header or a missing file reads nothing.
    EXPECT_EQ(lit("# Fichier de type couche\n# nbf =  1\nF | 1 | 1 | 1 | 0\n").substr(0, 16), "nbf 0 nbc 0 tri ");
    desalloue_materiau();
    EXPECT_EQ(alloue_materiau_nom(dir_.c_str(), "MISSING.MAT"), 0);
    EXPECT_EQ(nbf_materiau, 0);
    // A file that cannot be created writes nothing and answers 0.
    EXPECT_EQ(ecrit_materiau_nom((dir_ / "no/such").c_str(), "X.MAT"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no/such/X.MAT"));
}

// Each malformed file gives exactly the tables of the clean file that leaves the bad records
// out, and every block comes back when they are freed.
TEST_F(Materials, MalformedFilesSkipTheirBadRecords)
{
    // The building blocks of the cases: family A with numbers 1 and 2, family B with 33, and two
    // composites naming a1, b1 and a2. a2 and b1 have short lines, so their remaining fields take
    // the fresh values.
    const std::string H = std::string(HEADER) + "\n";
    const std::string A = "A | 1 | 1 | 0 | 2\na1 | 1 | 1 | t | 5 | 1 | 10 | 20 | 30 | h | -5 | 5\na2 | 1 | 2\n";
    const std::string B = "B | 1 | 0 | 1 | 1\nb1 | 1 | 33 | | 7\n";
    const std::string CP = "# nbc =  2\n# tri =  0\nk1 | 20000 | 2 | a1 | b1\nk2 | 20002 | 1 | a2\n";
    std::string trop;  // 300 family lines
    // Gets the first 255 of the 300 families, the most the tables hold. Family f has one material
    // numbered f * 32 + 1, so the last family kept, f = 254, holds 8129.
    std::string clean255;
    for (int f = 0; f < 300; ++f) {
        const std::string l = "F" + std::to_string(f) + " | 1 | 1 | 1 | 1\nm | 1 | " + std::to_string(f * 32 + 1) + "\n";
        trop += l;
        if (f < 255) clean255 += l;
    }
    // The limits act differently by level. A family count above 255 works as 255 and a negative
    // one as 0. A material count above 32 or below 0 is not clipped: the family stays, with no
    // materials, and its material lines are passed over. A composite with a number below 20000 or
    // an unusable member count disappears whole.
    const struct {
        const char* quoi;
        // In the clean text a line holding only a name, such as "X", stands for a family without
        // materials. Where bad records vanish, the clean text carries the reduced count: 4
        // materials with one foreign number become 3.
        std::string mauvais, propre;
    } cas[] = {
        {"family lines beyond the count", H + "# nbf =  2\n" + A + B + "C | 1 | 1 | 1 | 1\nc1 | 1 | 65\n" + CP,
         H + "# nbf =  2\n" + A + B + CP},
        {"negative family count", H + "# nbf =  -3\n" + A + B + CP, H + "# nbf =  0\n" + A + B + CP},
        {"huge family count", H + "# nbf =  99999999999\n" + A + B + CP, H + "# nbf =  255\n" + A + B + CP},
        {"more than 255 families", H + "# nbf =  300\n" + trop + CP, H + "# nbf =  255\n" + clean255 + CP},
        {"negative material count", H + "# nbf =  3\n" + A + "X | 1 | 1 | 1 | -2\nx1 | 1 | 33\nx2 | 1 | 34\n" + B + CP,
         H + "# nbf =  3\n" + A + "X\n" + B + CP},
        {"huge material count", H + "# nbf =  3\n" + A + "X | 1 | 1 | 1 | 4000000000\nx1 | 1 | 33\n" + B + CP,
         H + "# nbf =  3\n" + A + "X\n" + B + CP},
        {"material count above 32", H + "# nbf =  2\n" + A + "X | 1 | 1 | 1 | 33\nx1 | 1 | 33\n" + CP,
         H + "# nbf =  2\n" + A + "X\n" + CP},
        {"numbers outside the family",
         H + "# nbf =  2\n" + "A | 1 | 1 | 0 | 4\na1 | 1 | 1 | t | 5 | 1 | 10 | 20 | 30 | h | -5 | 5\nz | 1 | 33\na2 | 1 | 2\nlast | 1 | 32\n" +
             "B | 1 | 0 | 1 | 3\nb0 | 1 | 32\nb1 | 1 | 33 | | 7\nb9 | 1 | 65\n" + CP,
         H + "# nbf =  2\n" + "A | 1 | 1 | 0 | 3\na1 | 1 | 1 | t | 5 | 1 | 10 | 20 | 30 | h | -5 | 5\na2 | 1 | 2\nlast | 1 | 32\n" + B + CP},
        {"negative composite count", H + "# nbf =  2\n" + A + B + "# nbc =  -4\n# tri =  0\nk1 | 20000 | 0\n",
         H + "# nbf =  2\n" + A + B + "# nbc =  0\n"},
        {"huge composite count", H + "# nbf =  2\n" + A + B + "# nbc =  2147483647\n# tri =  0\nk1 | 20000 | 2 | a1 | b1\nk2 | 20002 | 1 | a2\n",
         H + "# nbf =  2\n" + A + B + CP},
        {"composite numbered below 20000",
         H + "# nbf =  2\n" + A + B + "# nbc =  3\n# tri =  0\nk1 | 20000 | 2 | a1 | b1\nbad | 19999 | 1 | a1\nk2 | 20002 | 1 | a2\n",
         H + "# nbf =  2\n" + A + B + CP},
        {"negative member count",
         H + "# nbf =  2\n" + A + B + "# nbc =  3\n# tri =  0\nk1 | 20000 | 2 | a1 | b1\nbad | 20001 | -1 | a1\nk2 | 20002 | 1 | a2\n",
         H + "# nbf =  2\n" + A + B + CP},
        {"huge member count",
         H + "# nbf =  2\n" + A + B + "# nbc =  3\n# tri =  0\nk1 | 20000 | 2 | a1 | b1\nbad | 20001 | 99999999 | a1\nk2 | 20002 | 1 | a2\n",
         H + "# nbf =  2\n" + A + B + CP},
    };
    for (const auto& c : cas) {
        desalloue_materiau();
        EXPECT_TRUE(batest::etat_allocateur() == vide_) << c.quoi;
        // lit returns the tables as text before the next call frees them, so both states can be
        // compared although only one exists at a time.
        const std::string mauvais = lit(c.mauvais);
        const std::string propre = lit(c.propre);
        EXPECT_EQ(mauvais, propre) << c.quoi;
        // A family without materials holds no array.
        for (int f = 0; f < nbf_materiau; ++f)
            if (tab_fameriau[f].nbm == 0) {
                // Code that walks a family must therefore rely on nbm and not on the array being
                // there.
                EXPECT_EQ(tab_fameriau[f].tab, nullptr) << c.quoi;
            }
        desalloue_materiau();
        EXPECT_TRUE(batest::etat_allocateur() == vide_) << c.quoi;
    }
    // The clean file of the first case, for the record.
    lit(H + "# nbf =  2\n" + A + B + CP);
    EXPECT_EQ(nbf_materiau, 2);
    EXPECT_EQ(tab_fameriau[1].tab[0].index, 33);
    // a1 brings the thickness 10 from its line. The line of b1 stops after the colour, so b1 has
    // the fresh thickness 200.
    EXPECT_EQ(tab_compsiau[0].largeur, 10.0 + 200.0);
}

TEST_F(Materials, CompositesSortAlphabeticallyOrByNumber)
{
    // The answer is 1 only when the first name has to come after the second. Equal names give 0,
    // so a sort that swaps on 1 leaves them in their order; a shorter name precedes its own
    // extension.
    EXPECT_EQ(compare_alpha("b", "a"), 1);
    EXPECT_EQ(compare_alpha("a", "b"), 0);
    EXPECT_EQ(compare_alpha("ab", "a"), 1);
    EXPECT_EQ(compare_alpha("a", "a"), 0);
    EXPECT_EQ(compare_alpha("\xe9", "z"), 0);  // above 127 sorts first
    const std::string H = std::string(HEADER) + "\n# nbf =  0\n";
    // The same four composites are read in both modes. By name, the two "B" keep their file order,
    // 20001 before 20000; by number they change places. Upper case precedes lower case.
    for (int tri : {1, 0}) {
        lit(H + "# nbc =  4\n# tri =  " + std::to_string(tri) + "\nb | 20003 | 0\nB | 20001 | 0\na | 20002 | 0\nB | 20000 | 0\n");
        tri_alpha_index_composite();
        std::vector<std::pair<std::string, int>> ordre;
        for (int c = 0; c < nbc_materiau; ++c) ordre.emplace_back(tab_compsiau[c].nom, tab_compsiau[c].index);
        if (tri) EXPECT_EQ(ordre, (std::vector<std::pair<std::string, int>>{{"B", 20001}, {"B", 20000}, {"a", 20002}, {"b", 20003}}));
        else EXPECT_EQ(ordre, (std::vector<std::pair<std::string, int>>{{"B", 20000}, {"B", 20001}, {"a", 20002}, {"b", 20003}}));
    }
    // The last one moves to its place.
    bstate[BS_TRI_ALPHA_MATERIAUX] = 1;
    // The table is now in number order B, B, a, b. Renaming the last to "A" and moving it must
    // shift the other three down by one, which gives A, B, B, a.
    std::snprintf(tab_compsiau[3].nom, NB_CAR_NOM_MATERIAU, "A");
    tri_dernier_elt_composite();
    EXPECT_STREQ(tab_compsiau[0].nom, "A");
    EXPECT_STREQ(tab_compsiau[1].nom, "B");
    EXPECT_STREQ(tab_compsiau[3].nom, "a");
    // Independent check on random names: the sort is stable and ordered.
    std::mt19937 g(3);
    for (int tour = 0; tour < 20; ++tour) {
        std::string t = H + "# nbc =  12\n# tri =  1\n";
        std::vector<std::pair<std::string, int>> noms;
        for (int k = 0; k < 12; ++k) {
            // Only six different names are possible for twelve composites, so duplicates are
            // certain and an unstable sort could not hide.
            std::string n(1, char('A' + g() % 3));
            n += char('a' + g() % 2);
            noms.emplace_back(n, 20000 + k);
            t += n + " | " + std::to_string(20000 + k) + " | 0\n";
        }
        lit(t);
        tri_alpha_index_composite();
        // The standard stable sort is the reference. The numbers 20000 + k record the starting
        // positions, so comparing numbers also checks the order among equal names.
        std::stable_sort(noms.begin(), noms.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (int k = 0; k < 12; ++k) EXPECT_EQ(tab_compsiau[k].index, noms[size_t(k)].second);
    }
}

// Adds one element of type 2 carrying the material or composite number ngda and returns its
// number. Occupation counts visible elements only, so a hidden one carries a number that must not
// be marked by it.
int element(int ngda, bool visible = true)
{
    const int n = aj_bdd_elt();
    e_type(2, n);
    e_exis(n);
    if (visible) e_visu(n);
    else a_visu(n);
    e_ngda(ngda, n);
    return n;
}

// Occupation against the test's own walk over random elements.
TEST_F(Materials, OccupationFollowsTheElements)
{
    std::mt19937 g(11);
    // Mixes numbers found in DEFAULT.MAT with ones that are not: 0, 4 and 99, the composite 20002,
    // and 8200, which lies past the 255 * 32 = 8160 places of the occupation memory. The draw
    // below uses 14, the length of this list.
    const int numeros[] = {0, 1, 2, 3, 4, 33, 34, 65, 66, 99, 20000, 20001, 20002, 8200};
    std::map<int, int> compte;
    for (int k = 0; k < 60; ++k) {
        const int no = numeros[g() % 14];
        const bool vis = g() % 4 != 0;
        element(no, vis);
        if (vis) ++compte[no];
    }
    // The elements stay; the tables are what must come back.
    vide_ = batest::etat_allocateur();
    lit(contenu(zvtest::data_file("DEFAULT.MAT")));
    EXPECT_EQ(determine_occupation_materiaux(), 1);
    std::set<int> utilises;
    std::set<int> composites;
    for (auto [no, n] : compte) {
        if (no < 20000) utilises.insert(no);
        else {
            int c = 0;
            // An element may carry a composite number that is not in the table; it marks nothing.
            if (!determine_indice_composite(no, &c)) continue;
            composites.insert(no);
            // Using a composite uses each of its materials. One visible element with 20001 marks
            // materials 65 and 2 as well as the composite.
            for (int k = 0; k < tab_compsiau[c].nbm; ++k) utilises.insert(tab_compsiau[c].ima[k]);
        }
    }
    for (int f = 0; f < nbf_materiau; ++f) {
        bool famille = false;
        for (int m = 0; m < tab_fameriau[f].nbm; ++m) {
            const CARACS_MATERIAU& M = tab_fameriau[f].tab[m];
            const bool u = utilises.count(M.index) > 0;
            famille |= u;
            EXPECT_EQ(M.occ, u ? '1' : '0') << M.index;
            // Material numbers start at 1 and the memory at 0, hence the shift: material 3 is
            // remembered at place 2.
            EXPECT_EQ(tab_matemem[M.index - 1], M.occ);
        }
        EXPECT_EQ(tab_fameriau[f].occ, famille ? '1' : '0');
    }
    for (int c = 0; c < nbc_materiau; ++c) EXPECT_EQ(tab_compsiau[c].occ, composites.count(tab_compsiau[c].index) ? '1' : '0');
    // The same marks through the usage that a run of updates takes once.
    auto marques = [] {
        std::string m;
        for (int f = 0; f < nbf_materiau; ++f) {
            m += tab_fameriau[f].occ;
            for (int k = 0; k < tab_fameriau[f].nbm; ++k) m += tab_fameriau[f].tab[k].occ;
        }
        for (int c = 0; c < nbc_materiau; ++c) m += tab_compsiau[c].occ;
        return m;
    };
    const std::string seules = marques();
    {
        // The shared usage lasts as long as this object, so the inner block limits it to the
        // single call. The marks must be the same as without it.
        UsageCommune usage;
        EXPECT_EQ(determine_occupation_materiaux(), 1);
    }
    EXPECT_EQ(marques(), seules);
    // A new user of material 3 is found as a difference and stored; the active text follows.
    for (int n = 12; !fin_elt(n); ++n)
        if (valid_elt(n) && l_ngda(n) == 3) a_visu(n);
    EXPECT_EQ(traite_difference_occupation_materiaux(), 1);
    // With its visible users hidden by the loop above, material 3 is no longer in use, and the
    // call has stored that in the memory. The next call needs this '0' to see the new element as a
    // difference.
    EXPECT_EQ(tab_matemem[2], '0');
    const int nouveau = element(3);
    istate[IS_MATERIAU] = 3;
    EXPECT_EQ(traite_difference_occupation_materiaux(), 1);
    EXPECT_EQ(tab_matemem[2], '1');
    EXPECT_STREQ(sstate[31], "<3> Stone");
    // The single-element form answers 0 for a number that is no element, below the first one
    // walked above or far beyond the last, and 1 for the new element.
    EXPECT_EQ(determine_occupation_materiaux_unitaire(11), 0);
    EXPECT_EQ(determine_occupation_materiaux_unitaire(nouveau), 1);
    EXPECT_EQ(determine_occupation_materiaux_unitaire(nouveau + 1000000), 0);
    // The new element took database memory: the tables alone are checked from here.
    desalloue_materiau();
    // Taken after the tables are freed, because TearDown frees them too before it compares.
    vide_ = batest::etat_allocateur();
}

// The panel's operations on the tables and the lists.
class MaterialsPanel : public Materials {
protected:
    void SetUp() override
    {
        Materials::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this test the
        // set-up would go on with tables that may not exist.
        if (HasFatalFailure()) return;
        lit(contenu(zvtest::data_file("DEFAULT.MAT")));
        // Window 1 is active in all panel tests, which is why they look at the rows qk[1] and
        // fn[1].
        istate[IS_FENETRE_ACTIVE] = 1;
        istate[IS_MATERIAU_CHOISI] = 1;
        istate[IS_MATERIAU_PANEL] = 0;
        istate[IS_MATERIAU] = 0;
    }
    void TearDown() override
    {
        // The lists come from the same allocator as the tables, so they must be gone before the
        // base class compares its state.
        vide_listes();
        Materials::TearDown();
    }
    static void vide_listes()
    {
        // The four lists of the panel: 3 shows the families, 4 the materials of the chosen family,
        // 22 the composites, 23 the members of the chosen composite.
        for (int l : {3, 4, 22, 23}) {
            // freeC is given the size of the block, computed from the current counts. The counts
            // may therefore be reset only after both calls, and they must match what was
            // allocated.
            freeC(lsstate[l], unsigned(lnstate[l]) * LONG_SSTATE);
            freeC(lcstate[l], unsigned(listate[l]) * 4u);
            lsstate[l] = nullptr, lcstate[l] = nullptr, lnstate[l] = listate[l] = 0;
        }
    }
    std::vector<std::string> lignes(int l)
    {
        std::vector<std::string> v;
        // The lines lie at a fixed distance of LONG_SSTATE in one block; each is read up to its
        // terminator.
        for (int k = 0; k < lnstate[l]; ++k) v.push_back(lsstate[l] + k * LONG_SSTATE);
        return v;
    }
    std::vector<int> choix(int l) { return std::vector<int>(lcstate[l], lcstate[l] + listate[l]); }
    // Plays the user's part: replaces the selection of list l by a single line, counted from 0. A
    // test then calls materiau_fct_maj_liste_state, or an operation that reads the selection.
    void choisit(int l, int ligne)
    {
        freeC(lcstate[l], unsigned(listate[l]) * 4u);
        // 4 bytes hold one int32_t, and listate is set to 1 to match, since the block is later
        // freed by that count.
        lcstate[l] = static_cast<int32_t*>(mallocC(4));
        lcstate[l][0] = ligne;
        listate[l] = 1;
    }
    // Tables and every state block.
    std::string tout()
    {
        // The state blocks are appended as raw bytes, so a change to any item shows, including
        // items the panel has no reason to touch.
        std::string s = tables();
        s.append(reinterpret_cast<char*>(bstate), sizeof(int32_t) * size_t(nbt_bstate));
        s.append(reinterpret_cast<char*>(istate), sizeof(int32_t) * size_t(nbt_istate));
        s.append(reinterpret_cast<char*>(rstate), sizeof(double) * size_t(nbt_rstate));
        s.append(sstate[0], size_t(LONG_SSTATE) * size_t(nbt_sstate));
        return s;
    }
};

TEST_F(MaterialsPanel, ListsShowTheTables)
{
    tab_fameriau[1].occ = '1';
    tab_fameriau[0].tab[1].occ = '1';
    fn[1][2] = '0';
    qk[1][0] = '0';
    for (int l : {3, 4, 22, 23}) materiau_maj_lst(l);
    // In a family line "o" means visible in the active window, "+" open to search and "*"
    // occupied. Masonry was made invisible and Finishes closed to search above, and only
    // Insulation was marked occupied.
    EXPECT_EQ(lignes(3), (std::vector<std::string>{"    +     Masonry", " o  +  *  Insulation", " o        Finishes"}));
    EXPECT_EQ(choix(3), std::vector<int>{0});
    // The two switches show the flags of the chosen family, here Masonry with visible 0 and search
    // 1.
    EXPECT_EQ(bstate[BS_MATERIAUX_FAMILLE_VISIBLES], 0);
    EXPECT_EQ(bstate[BS_MATERIAUX_FAMILLE_RECHERCHE], 1);
    EXPECT_STREQ(sstate[56], "Masonry");
    EXPECT_EQ(lignes(4), (std::vector<std::string>{"    <1> Solid brick", " *  <2> Hollow block", "    <3> Stone"}));
    EXPECT_EQ(choix(4), std::vector<int>{0});
    EXPECT_EQ(istate[IS_COULEUR_MATERIAU], 20);
    EXPECT_EQ(rstate[RS_EPAISSEUR_MATERIAU], 220.0);
    EXPECT_STREQ(sstate[39], "brick_red");
    EXPECT_STREQ(sstate[58], "BRICK");
    EXPECT_EQ(lignes(22), (std::vector<std::string>{"    <20000> Cavity wall", "    <20001> Partition"}));
    EXPECT_TRUE(lignes(23).empty());
    istate[IS_MATERIAU_PANEL] = 20001;
    materiau_maj_lst(23);
    EXPECT_EQ(lignes(23), (std::vector<std::string>{"<65> Plaster", "<2> Hollow block", "<65> Plaster"}));
    // The unit coefficient scales what the panel shows and what it stores.
    coef_bdd_uni_gen[0] = 0.001;
    // Material 33 is 100 thick in the tables: 100 * 0.001 gives 0.1 in the panel. The way back
    // divides, so 0.25 is stored as 250. valide_materiau writes into the material shown last, so
    // this call has to come first.
    EXPECT_EQ(affiche_caracs_base_materiau(33), 1);
    EXPECT_DOUBLE_EQ(rstate[RS_EPAISSEUR_MATERIAU], 0.1);
    rstate[RS_EPAISSEUR_MATERIAU] = 0.25;
    EXPECT_EQ(valide_materiau(), 0);
    EXPECT_DOUBLE_EQ(tab_fameriau[1].tab[0].epaisseur, 250.0);
}

TEST_F(MaterialsPanel, ChosenLinesSelectAndActivate)
{
    for (int l : {3, 4, 22}) materiau_maj_lst(l);
    choisit(3, 2);
    materiau_fct_maj_liste_state(3);
    EXPECT_EQ(istate[IS_MATERIAU_CHOISI], 65);
    EXPECT_STREQ(sstate[56], "Finishes");
    EXPECT_EQ(lignes(4), (std::vector<std::string>{"    <65> Plaster", "    <66> Timber cladding"}));
    // Without the activating click only the characteristics are shown.
    choisit(4, 1);
    // Marker values: they show below that a plain selection leaves the drawing colour alone, and
    // that activation replaces both.
    istate[IS_COULEUR] = 7, istate[IS_TRAIT] = 8;
    materiau_fct_maj_liste_state(4);
    EXPECT_EQ(istate[IS_MATERIAU_CHOISI], 66);
    EXPECT_EQ(istate[IS_MATERIAU], 0);
    EXPECT_EQ(istate[IS_COULEUR], 7);
    EXPECT_STREQ(sstate[57], "Timber cladding");
    // With it (a double click), the drawing colour and line type become the material's.
    caracs_entree.etat = 1;
    caracs_entree.etatbouton = 1;
    materiau_fct_maj_liste_state(4);
    EXPECT_EQ(istate[IS_MATERIAU], 66);
    EXPECT_EQ(istate[IS_COULEUR], 41);
    EXPECT_EQ(istate[IS_TRAIT], 3);
    // Activation also hands the dimensions to the block settings: length and height directly, and
    // the thickness, 22 here, as the arrival width.
    EXPECT_EQ(rstate[RS_LONGUEUR_BLOC], 4000.0);
    EXPECT_EQ(rstate[RS_HAUTEUR_BLOC_DEPART], 2400.0);
    EXPECT_EQ(rstate[RS_LARGEUR_BLOC_ARRIVEE], 22.0);
    EXPECT_STREQ(sstate[31], "<66> Timber cladding");
    choisit(22, 0);
    // The click state is set before each activating call, so the test does not depend on what the
    // previous one left there.
    caracs_entree.etat = caracs_entree.etatbouton = 1;
    materiau_fct_maj_liste_state(22);
    EXPECT_EQ(istate[IS_MATERIAU], 20000);
    // A composite gives the block its total width, the sum of its four members.
    EXPECT_DOUBLE_EQ(rstate[RS_LARGEUR_BLOC_DEPART], 220 + 100 + 200 + 15);
    EXPECT_STREQ(sstate[31], "<20000> Cavity wall");
    EXPECT_EQ(lignes(23).size(), 4u);
    // A family without materials selects the number its first one would take.
    desalloue_materiau();
    lit(std::string(HEADER) + "\n# nbf =  2\nA | 1 | 1 | 1 | 1\na | 1 | 1\nEmpty | 1 | 1 | 1 | 0\n# nbc =  0\n");
    materiau_maj_lst(3);
    choisit(3, 1);
    caracs_entree.etat = caracs_entree.etatbouton = 1;
    materiau_fct_maj_liste_state(3);
    // 1 * 32 + 1 = 33 although no such material exists yet. The add that follows uses this number
    // to find the family and creates the material under it.
    EXPECT_EQ(istate[IS_MATERIAU_CHOISI], 33);
    EXPECT_TRUE(lignes(4).empty());
    EXPECT_EQ(ajoute_supprime_materiau(4, 0), 1);
    ASSERT_EQ(tab_fameriau[1].nbm, 1);
    EXPECT_EQ(tab_fameriau[1].tab[0].index, 33);
    EXPECT_EQ(lignes(4), std::vector<std::string>{"    <33> ****"});
}

// Each refusal leaves the tables and every state block as they were.
TEST_F(MaterialsPanel, RefusalsChangeNothing)
{
    const struct {
        const char* quoi;
        // avant brings the tables to the state in which the operation must be refused; what it
        // changes is not part of the comparison.
        std::function<void()> avant;
        // Must answer 0. In these operations the first argument is the list concerned, and the
        // second 0 to add or 1 to delete.
        std::function<int()> operation;
    } cas[] = {
        {"switch without selection", [] { istate[IS_MATERIAU_CHOISI] = 0; }, [] { return inverse_vis_rec_materiau(0); }},
        {"add material without selection", [] { istate[IS_MATERIAU_CHOISI] = 0; }, [] { return ajoute_supprime_materiau(4, 0); }},
        {"delete material without selection", [] { istate[IS_MATERIAU_CHOISI] = 0; }, [] { return ajoute_supprime_materiau(4, 1); }},
        {"rename without selection", [] { istate[IS_MATERIAU_CHOISI] = 0; }, [] { static char n[] = "X"; return change_nom_materiau(4, n); }},
        {"empty name", [] {}, [] { static char n[] = "   "; return change_nom_materiau(3, n); }},
        {"selected family past the table", [] { istate[IS_MATERIAU_CHOISI] = 200; }, [] { return inverse_vis_rec_materiau(1); }},
        {"full family", [] {
             istate[IS_MATERIAU_CHOISI] = 1;
             // Family 0 has three materials in DEFAULT.MAT; 29 more fill its 32 numbers.
             for (int k = 0; k < 29; ++k) ajoute_supprime_materiau(4, 0);
         }, [] { return ajoute_supprime_materiau(4, 0); }},
        {"only the first material left", [] {
             // Family 2 holds 65 and 66. The first deletion takes 66 although 65 is selected,
             // since materials go from the end; the second would have to take 65 and is refused.
             istate[IS_MATERIAU_CHOISI] = 65;
             ajoute_supprime_materiau(4, 1);
         }, [] { return ajoute_supprime_materiau(4, 1); }},
        {"only family 0 left", [] {
             ajoute_supprime_materiau(3, 1);
             ajoute_supprime_materiau(3, 1);
         }, [] { return ajoute_supprime_materiau(3, 1); }},
        {"no composite selected", [] { istate[IS_MATERIAU_PANEL] = 20099; }, [] { return ajoute_supprime_materiau(22, 1); }},
        {"member without material chosen", [] { istate[IS_MATERIAU_PANEL] = 20000; }, [] { return ajoute_supprime_materiau(23, 0); }},
        {"member delete past the end", [this] {
             istate[IS_MATERIAU_PANEL] = 20001;
             choisit(23, 3);
         }, [] { return ajoute_supprime_materiau(23, 1); }},
        {"255 families", [] {
             while (nbf_materiau < 255) ajoute_supprime_materiau(3, 0);
         }, [] { return ajoute_supprime_materiau(3, 0); }},
    };
    for (const auto& c : cas) {
        vide_listes();
        // Each case starts from freshly read tables and empty lists, so one preparation cannot
        // influence the next.
        desalloue_materiau();
        lit(contenu(zvtest::data_file("DEFAULT.MAT")));
        istate[IS_MATERIAU_CHOISI] = 1;
        istate[IS_MATERIAU_PANEL] = 0;
        materiau_maj_lst(3);
        c.avant();
        // Taken after the preparation and right before the operation, so the operation alone
        // answers for any difference.
        const std::string avant = tout();
        const std::vector<std::string> l3 = lignes(3);
        EXPECT_EQ(c.operation(), 0) << c.quoi;
        EXPECT_EQ(tout(), avant) << c.quoi;
        EXPECT_EQ(lignes(3), l3) << c.quoi;
    }
    // 255 families took a new increment of the allocator, which is never given back.
    vide_listes();
    desalloue_materiau();
    vide_ = batest::etat_allocateur();
}

TEST_F(MaterialsPanel, AddDeleteAndRename)
{
    // Family 1 unlisted: adding reuses it and selects its first material.
    tab_fameriau[1].aff = '0';
    EXPECT_EQ(ajoute_supprime_materiau(3, 0), 1);
    // The unlisted record is put back in use with its numbers, and the table keeps its three
    // families.
    EXPECT_EQ(tab_fameriau[1].aff, '1');
    EXPECT_EQ(istate[IS_MATERIAU_CHOISI], 33);
    EXPECT_EQ(nbf_materiau, 3);
    // A new family holds one fresh material numbered f * 32 + 1.
    EXPECT_EQ(ajoute_supprime_materiau(3, 0), 1);
    ASSERT_EQ(nbf_materiau, 4);
    EXPECT_EQ(tab_fameriau[3].nbm, 1);
    EXPECT_EQ(tab_fameriau[3].tab[0].index, 97);
    EXPECT_EQ(istate[IS_MATERIAU_CHOISI], 97);
    // Renaming the fresh family names its first material too.
    char nom[] = "  Metals  ";
    EXPECT_EQ(change_nom_materiau(3, nom), 1);
    // Blanks around the name are removed before it is stored.
    EXPECT_STREQ(tab_fameriau[3].nom, "Metals");
    EXPECT_STREQ(tab_fameriau[3].tab[0].nom, "Metals");
    EXPECT_EQ(lignes(3).back(), " o  +     Metals");
    char nom2[] = "Other";
    EXPECT_EQ(change_nom_materiau(3, nom2), 1);
    // Only a material still bearing its initial name follows the family; once named, it keeps its
    // name through later renames.
    EXPECT_STREQ(tab_fameriau[3].tab[0].nom, "Metals");
    // Deleting the selected family's first material selects the family before.
    EXPECT_EQ(ajoute_supprime_materiau(3, 1), 1);
    // Deleting only clears the listed flag. The record stays in the table, so material numbers
    // carried by elements keep their place.
    EXPECT_EQ(tab_fameriau[3].aff, '0');
    EXPECT_EQ(istate[IS_MATERIAU_CHOISI], 65);
    // Materials: deleted from the end until the first, which stays.
    istate[IS_MATERIAU_CHOISI] = 3;
    EXPECT_EQ(ajoute_supprime_materiau(4, 1), 1);
    EXPECT_EQ(istate[IS_MATERIAU_CHOISI], 2);
    EXPECT_EQ(ajoute_supprime_materiau(4, 1), 1);
    EXPECT_EQ(ajoute_supprime_materiau(4, 1), 0);
    EXPECT_EQ(lignes(4), std::vector<std::string>{"    <1> Solid brick"});
    // The add takes back number 2, still in the table but unlisted, instead of creating number 4.
    EXPECT_EQ(ajoute_supprime_materiau(4, 0), 1);
    EXPECT_EQ(istate[IS_MATERIAU_CHOISI], 2);
    EXPECT_EQ(tab_fameriau[0].tab[1].aff, '1');
    // Renaming a material stores the panel values into it.
    rstate[RS_EPAISSEUR_MATERIAU] = 333, istate[IS_COULEUR] = 9;
    char nom3[] = "Block B";
    EXPECT_EQ(change_nom_materiau(4, nom3), 1);
    EXPECT_STREQ(tab_fameriau[0].tab[1].nom, "Block B");
    EXPECT_EQ(tab_fameriau[0].tab[1].epaisseur, 333.0);
    // The colour comes from IS_COULEUR, the drawing colour, and the thickness from the panel value
    // set above.
    EXPECT_EQ(tab_fameriau[0].tab[1].couleur, 9);
    EXPECT_EQ(lignes(4)[1], "    <2> Block B");
    // Composites: the smallest free number from 20000.
    desalloue_materiau();
    lit(std::string(HEADER) + "\n# nbf =  1\nA | 1 | 1 | 1 | 2\na | 1 | 1 | | 3 | 4 | 50\nb | 1 | 2 | | 5 | 6 | 70\n# nbc =  3\n# tri =  0\nx | 20000 | 0\ny | 20003 | 0\nz | 20001 | 0\n");
    istate[IS_MATERIAU_CHOISI] = 1;
    EXPECT_EQ(ajoute_supprime_materiau(22, 0), 1);
    // 20000, 20001 and 20003 are taken, so the first gap is 20002; the next add finds 20000 to
    // 20003 full and takes 20004.
    EXPECT_EQ(istate[IS_MATERIAU_PANEL], 20002);
    EXPECT_EQ(ajoute_supprime_materiau(22, 0), 1);
    EXPECT_EQ(istate[IS_MATERIAU_PANEL], 20004);
    EXPECT_EQ(lignes(22).back(), "    <20004> ****");
    istate[IS_MATERIAU_PANEL] = 20003;
    EXPECT_EQ(ajoute_supprime_materiau(22, 1), 1);
    std::vector<int> numeros;
    for (int c = 0; c < nbc_materiau; ++c) numeros.push_back(tab_compsiau[c].index);
    EXPECT_EQ(numeros, (std::vector<int>{20000, 20001, 20002, 20004}));
    EXPECT_EQ(ajoute_supprime_materiau(22, 0), 1);
    // A deleted composite really leaves the table, unlike a family or a material, so its number is
    // free again.
    EXPECT_EQ(istate[IS_MATERIAU_PANEL], 20003);
    // Members: with nothing chosen, after inserts at 1 (0 when empty), before inserts at 0.
    istate[IS_MATERIAU_PANEL] = 20000;
    materiau_maj_lst(4);
    choisit(4, 0);
    EXPECT_EQ(ajoute_supprime_materiau(23, 0), 1);
    choisit(4, 1);
    EXPECT_EQ(ajoute_supprime_materiau(23, 0), 1);
    EXPECT_EQ(ajoute_supprime_materiau(23, 2), 1);
    // Traced: a goes into the empty composite, b after it at place 1, then b again before place 0.
    // The width is 70 + 50 + 70 = 190, and deleting the first line leaves 50 + 70 = 120.
    EXPECT_EQ(lignes(23), (std::vector<std::string>{"<2> b", "<1> a", "<2> b"}));
    EXPECT_EQ(tab_compsiau[0].largeur, 190.0);
    EXPECT_EQ(rstate[RS_LARGEUR_COMPOSITE], 190.0);
    EXPECT_EQ(tab_compsiau[0].cma[1], 3);
    choisit(23, 0);
    EXPECT_EQ(ajoute_supprime_materiau(23, 1), 1);
    EXPECT_EQ(lignes(23), (std::vector<std::string>{"<1> a", "<2> b"}));
    EXPECT_EQ(tab_compsiau[0].largeur, 120.0);
    // Renaming a composite puts it back in order.
    bstate[BS_TRI_ALPHA_MATERIAUX] = 1;
    tri_alpha_index_composite();
    istate[IS_MATERIAU_PANEL] = 20000;
    char nom4[] = "zz";
    EXPECT_EQ(change_nom_materiau(22, nom4), 1);
    EXPECT_EQ(tab_compsiau[nbc_materiau - 1].index, 20000);
    // The file written now reads back into the same tables.
    const std::string avant = tables();
    ecrit_materiau_nom(dir_.c_str(), "BACK.MAT");
    desalloue_materiau();
    alloue_materiau_nom(dir_.c_str(), "BACK.MAT");
    EXPECT_EQ(tables(), avant);
}

TEST_F(MaterialsPanel, FamilySwitches)
{
    materiau_maj_lst(3);
    // Any number of the family will do: (34 - 1) / 32 = 1 designates Insulation.
    istate[IS_MATERIAU_CHOISI] = 34;
    // 0 inverts the visible flag and 1 the search flag of the chosen family, in the table and in
    // the row of the active window; window 2 keeps its '1' below.
    EXPECT_EQ(inverse_vis_rec_materiau(0), 1);
    EXPECT_EQ(tab_fameriau[1].vis, '0');
    EXPECT_EQ(qk[1][1], '0');
    EXPECT_EQ(lignes(3)[1], "    +     Insulation");
    EXPECT_EQ(inverse_vis_rec_materiau(1), 1);
    EXPECT_EQ(fn[1][1], '0');
    EXPECT_EQ(qk[2][1], '1');
    // Every family alike from items 243 and 244.
    bstate[BS_MATERIAUX_FAMILLE_VISIBLES] = 0, bstate[BS_MATERIAUX_FAMILLE_RECHERCHE] = 1;
    // 2 gives all families the two states set just before, and 3 then turns the visible state back
    // to 1 for all of them.
    EXPECT_EQ(inverse_vis_rec_materiau(2), 1);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(std::string() + qk[1][f] + fn[1][f], "01");
    EXPECT_EQ(inverse_vis_rec_materiau(3), 1);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(qk[1][f], '1');
    EXPECT_EQ(bstate[BS_MATERIAUX_FAMILLE_VISIBLES], 1);
    // A written file stores the window's flags, read back into every window.
    fn[1][2] = '0';
    materiau_maj_lst(3);
    ecrit_materiau_nom(dir_.c_str(), "W.MAT");
    desalloue_materiau();
    alloue_materiau_nom(dir_.c_str(), "W.MAT");
    // Window 9 was not touched by the test, so its '0' can only have come through the file.
    EXPECT_EQ(fn[9][2], '0');
    EXPECT_EQ(fn[9][1], '1');
    init_visrec_tousmateriaux();
    EXPECT_EQ(tab_fameriau[2].rec, '1');
}

TEST_F(MaterialsPanel, ActiveMaterialText)
{
    // The answer is 0 even though the text is found and set, so it must not be read as a failure.
    EXPECT_EQ(maj_nom_materiau_actif(34), 0);
    EXPECT_EQ(istate[IS_MATERIAU], 34);
    EXPECT_STREQ(sstate[31], "<34> Polystyrene");
    maj_nom_materiau_actif(20001);
    EXPECT_STREQ(sstate[31], "<20001> Partition");
    maj_nom_materiau_actif(35);
    // Family 1 has no material 35; the text is emptied so that the previous name does not stay on
    // display.
    EXPECT_STREQ(sstate[31], "");
    EXPECT_EQ(affecte_caracs_materiau(35), 0);
    EXPECT_EQ(affecte_caracs_composite(20009), 0);
    char t[] = "brick";
    EXPECT_EQ(affiche_texture_materiau(t), 1);
    EXPECT_STREQ(sstate[39], "brick");
    EXPECT_EQ(affiche_hachure_materiau(t), 1);
    EXPECT_STREQ(sstate[58], "brick");
}

}  // namespace
