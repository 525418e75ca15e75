// Text elements on a real database: their history as written, read back, rebuilt on every kind
// of placing reference, saved and read back into a fresh database, and the failures that leave
// the piece as it was.
#include "ba_txt.h"

#include "ba_alloc_test.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_texte_test.h"
#include "ba_travail_test.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_pts.h"
#include "gr_fon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace batest {
// The n-th allocation from now of the library's objects fails (tests/ba_cot_test.cpp).
extern int echec_malloc_bibliotheque;
}  // namespace batest

namespace {

class TexteHistorique : public batest::TextePiece {
protected:
    // The whole database as the bytes of its piece file.
    std::string etat(const char* nom = "etat.bin")
    {
        GLOBALE h{};
        entete(h);
        EXPECT_EQ(ecrit_bdd_bin(dir_.c_str(), nom, &h), 0);
        desalloue_stucture_globale(&h);
        std::ifstream f(dir_ / nom, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        EXPECT_FALSE(s.str().empty());
        return s.str();
    }
    void relit(const char* nom)
    {
        ferme_bdd();
        ASSERT_EQ(ouvre_bdd(), 0);
        GLOBALE h{};
        int version = 0;
        ASSERT_EQ(lire_bdd_bin(0, dir_.c_str(), nom, 0, &version, &h), 0);
        desalloue_stucture_globale(&h);
    }
    static void entete(GLOBALE& h)
    {
        alloue_stucture_globale(1, &h);
        h.typ[0] = GLO_GLOBALE;
        alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
        h.nbe[0] = 1;
        GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
        alloue_stucture_globale(3, v);
        v->typ[0] = GLO_INT2;
        alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
        v->nbe[0] = 1;
        *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
    }

    // A text record of that kind and placing reference, with its own copy of the text.
    static TXT texte(int type, int genre, const char* s, TRIPLET t0, int mode = 1)
    {
        TXT t{};
        t.type_texte = type;
        t.typdef = (type == TXT_BLOC ? TXT_TYPDEF_BLOC : TXT_TYPDEF_LIGNE) + genre;
        t.nofo_exec = TXT_NOFO_EXEC;
        t.trait = 2, t.couleur = 5, t.groupe = 0, t.couche = 3, t.niveau = 1, t.nplan = 0;
        snprintf(t.nom_font, sizeof t.nom_font, "ROMAN");
        t.nb_triplet = 1;
        t.t0 = t0;
        t.hautc = 2, t.ratiot = 0.75, t.anglet = 0.3, t.inclint = 0.1;
        t.mod_attache = mode, t.typ_cadre = 1, t.text_rempli = 0;
        if (type == TXT_BLOC)
            t.interligne = 0.5, t.justif = 2;
        t.len_texte = int(strlen(s)) + 1;
        t.texte = static_cast<char*>(mallocC(unsigned(t.len_texte)));
        memcpy(t.texte, s, size_t(t.len_texte));
        return t;
    }
    static void libere(TXT& t)
    {
        if (t.len_texte)
            freeC(t.texte, unsigned(t.len_texte));
        t.texte = nullptr;
        t.len_texte = 0;
    }
    static TRIPLET libre(double x, double y, double z) { return reference(MAXELT_gen, 0, MAXELT_gen, 0, x, y, z); }

    // Writes and rebuilds a text; its number.
    static int place(TXT t)
    {
        int n = -1;
        EXPECT_EQ(ecrit_texte(1, &t, &n), 0);
        libere(t);
        EXPECT_EQ(exec_texte(492, n), 0);
        return n;
    }
    // The attachment point of text n as its arrays give it back.
    static std::vector<double> attache(int n)
    {
        TXT t{};
        EXPECT_EQ(recup_param_texte(n, &t), 0);
        libere(t);
        return {t.t0.pt[0], t.t0.pt[1], t.t0.pt[2]};
    }
};

void proche(const std::vector<double>& a, const std::vector<double>& b, const char* quoi)
{
    ASSERT_EQ(a.size(), b.size()) << quoi;
    for (size_t i = 0; i < a.size(); i++)
        EXPECT_NEAR(a[i], b[i], 1e-9) << quoi << " " << i;
}

TEST_F(TexteHistorique, HistoryHoldsWhatTheKindNeeds)
{
    struct Cas {
        int type;
        double long_cadre;
        int doubles, octets;
    } cas[] = {{26, 0, 4, 3}, {26, 2.5, 5, 3}, {27, 0, 4, 3}, {28, 0, 5, 4}, {28, 1.5, 6, 4}};
    for (const Cas& c : cas) {
        TXT t = texte(c.type, 0, "AB", libre(1, 2, 3), 4);
        t.long_cadre = c.long_cadre;
        encode_modalt(0, 1, &t.balt);
        int n = -1;
        ASSERT_EQ(ecrit_texte(1, &t, &n), 0);
        EXPECT_GE(n, 4);
        EXPECT_EQ(tes_ent_his(n), 3);
        int v[3];
        for (int i = 0; i < 3; i++)
            l_ent_his(i, &v[i], n);
        EXPECT_EQ(v[0], t.typdef);
        EXPECT_EQ(v[1], 492);
        EXPECT_EQ(v[2], 1);
        EXPECT_EQ(tes_tri_his(n), 1);
        EXPECT_EQ(tes_mod_his(n), 2);
        int balt = 0;
        l_mod_his(1, &balt, n);
        EXPECT_EQ(balt, 1);
        ASSERT_EQ(tes_dou_his(n), c.doubles) << c.type << " " << c.long_cadre;
        std::vector<double> d(size_t(c.doubles));
        for (int i = 0; i < c.doubles; i++)
            l_dou_his(i, &d[size_t(i)], n);
        EXPECT_EQ(d[0], 2);
        EXPECT_EQ(d[1], 0.75);
        EXPECT_EQ(d[2], 0.3);
        EXPECT_EQ(d[3], 0.1);
        if (c.type == 28) {
            EXPECT_EQ(d[4], 0.5);
        }
        if (c.long_cadre != 0) {
            EXPECT_EQ(d.back(), c.long_cadre);
        }
        ASSERT_EQ(tes_bit_his(n), c.octets);
        unsigned char b[4] = {};
        for (int i = 0; i < c.octets; i++)
            l_bit_his(i, &b[i], n);
        EXPECT_EQ(b[0], 4);
        EXPECT_EQ(b[1], 1);
        EXPECT_EQ(b[2], 0);
        if (c.type == 28) {
            EXPECT_EQ(b[3], 2);
        }
        char nom[LONG_NOM_MAX + 1], font[LONG_NOM_MAX + 1];
        l_snom(nom, n);
        l_font(font, n);
        EXPECT_STREQ(nom, "AB");
        EXPECT_STREQ(font, "ROMAN");
        EXPECT_EQ(l_type(n), c.type);
        EXPECT_EQ(l_couche(n), 3);
        EXPECT_EQ(l_color(n), 5);
        EXPECT_EQ(l_trait(n), 2);
        EXPECT_EQ(l_ngda(n), 1);
        EXPECT_TRUE(points(n).empty()) << "the geometry is built by the re-execution";

        // Read back: the same record, the text in a new block.
        TXT lu{};
        ELT_TEXTE e;
        ASSERT_EQ(lit_histo_texte(n, &lu, &e), 0);
        EXPECT_EQ(lu.typdef, t.typdef);
        EXPECT_EQ(lu.hautc, 2);
        EXPECT_EQ(lu.ratiot, 0.75);
        EXPECT_EQ(lu.anglet, 0.3);
        EXPECT_EQ(lu.inclint, 0.1);
        EXPECT_EQ(lu.interligne, c.type == 28 ? 0.5 : 0);
        EXPECT_EQ(lu.long_cadre, c.long_cadre);
        EXPECT_EQ(lu.justif, c.type == 28 ? 2 : 0);
        EXPECT_EQ(lu.mod_attache, 4);
        EXPECT_EQ(lu.typ_cadre, 1);
        EXPECT_EQ(lu.balt, 1);
        EXPECT_STREQ(lu.texte, "AB");
        EXPECT_NE(lu.texte, t.texte);
        EXPECT_EQ(lu.len_texte, 3);
        EXPECT_STREQ(lu.nom_font, "ROMAN");
        EXPECT_EQ(e.typdef, 0);
        EXPECT_EQ(e.nplan, 0);
        proche({e.ptproj[0], e.ptproj[1], e.ptproj[2]}, {1, 2, 3}, "cartesian");
        libere(lu);
        libere(t);
    }
}

// The attachment point of each position kind, against the point the reference gives by itself,
// after the rebuild (recovered from the arrays) and again after the piece was saved and read
// back into a fresh database and every text rebuilt in place.
TEST_F(TexteHistorique, EveryKindIsPlacedSavedReadBackAndRebuiltUnchanged)
{
    const int pt = element(1, {4, -3, 1.5});
    const int s1 = element(2, {-10, 0, 0, 10, 0, 0});
    const int s2 = element(2, {2, -10, 0, 2, 10, 0});
    const int c = element(3, {7, 5, 0, 7, 5, 0, 4, 5, 0});
    const double r = 6, a = 30;
    struct Cas {
        const char* nom;
        int type, genre;
        TRIPLET t0;
        std::vector<double> attendu;
    } cas[] = {
        {"cartesian", 26, 0, libre(3, 4, 5), {3, 4, 5}},
        {"polar", 27, 1, libre(r, a, 2), {r * std::cos(a * piC / 180), r * std::sin(a * piC / 180), 2}},
        {"first point", 26, 2, reference(s1, 0, MAXELT_gen, 0, 0, 0, 0), {-10, 0, 0}},
        {"third point", 26, 4, reference(c, 0, MAXELT_gen, 0, 0, 0, 0), {4, 5, 0}},
        {"intersection", 28, 5, reference(s1, 0, s2, 0, 0, 0, 0), {2, 0, 0}},
        {"extremity", 26, 6, reference(s1, 2, MAXELT_gen, 0, 0, 0, 0), {10, 0, 0}},
        {"point element", 28, 6, reference(pt, 1, MAXELT_gen, 0, 0, 0, 0), {4, -3, 1.5}},
    };
    std::vector<int> faits;
    for (const Cas& k : cas) {
        const int n = place(texte(k.type, k.genre, k.type == 28 ? "L1\003LINE 2" : "TEXT", k.t0, 1 + k.genre));
        faits.push_back(n);
        EXPECT_EQ(l_exis(n), 1) << k.nom;
        proche(attache(n), k.attendu, k.nom);
    }
    // Kind 7: the attachment point of the cartesian text plus the offset.
    const int rel = place(texte(26, 7, "REL", reference(faits[0], 0, MAXELT_gen, 0, 1, -2, 0.5)));
    proche(attache(rel), {4, 2, 0.5}, "relative");

    const std::string avant = etat("piece.bin");
    relit("piece.bin");
    for (int n : faits)
        ASSERT_EQ(exec_texte(492, n), 0) << n;
    ASSERT_EQ(exec_texte(492, rel), 0);
    EXPECT_TRUE(avant == etat()) << "saved, read back and rebuilt: the same piece";
    proche(attache(rel), {4, 2, 0.5}, "relative after reading");
}

TEST_F(TexteHistorique, RelativeTextFollowsItsText)
{
    TXT t = texte(26, 0, "BASE", libre(0, 0, 0));
    int base = -1;
    ASSERT_EQ(ecrit_texte(1, &t, &base), 0);
    ASSERT_EQ(exec_texte(492, base), 0);
    const int rel = place(texte(26, 7, "REL", reference(base, 0, MAXELT_gen, 0, 2, 3, 0)));
    const int rel2 = place(texte(26, 7, "REL2", reference(-rel, 0, MAXELT_gen, 0, 1, 1, 0)));
    proche(attache(rel2), {3, 4, 0}, "chain of two");

    // The base text moves: its history is rewritten in place, and the chain follows when rebuilt.
    t.t0.pt[0] = 10, t.t0.pt[1] = -5;
    ASSERT_EQ(ecrit_texte(0, &t, &base), 0);
    libere(t);
    for (int n : {base, rel, rel2})
        ASSERT_EQ(exec_texte(492, n), 0);
    proche(attache(rel), {12, -2, 0}, "follows");
    proche(attache(rel2), {13, -1, 0}, "follows through the chain");
    int npl = -1;
    double x = 0, y = 0;
    EXPECT_EQ(recup_pos_text(1, rel, &npl, &x, &y), 1);
    EXPECT_NEAR(x, 12, 1e-9);
    EXPECT_NEAR(y, -2, 1e-9);
    EXPECT_EQ(npl, 0);
}

TEST_F(TexteHistorique, ForcedAltitudeKeepsTheStoredHeight)
{
    const int p = element(1, {5, 6, 40});
    TXT t = texte(26, 2, "Z", reference(p, 0, MAXELT_gen, 0, 0, 0, -7));
    encode_modalt(0, 1, &t.balt);
    const int n = place(t);
    proche(attache(n), {5, 6, -7}, "forced");
    for (size_t i = 2; i < 9; i += 3)
        EXPECT_EQ(points(n)[i], -7);
    const int libre_z = place(texte(26, 2, "Z", reference(p, 0, MAXELT_gen, 0, 0, 0, -7)));
    proche(attache(libre_z), {5, 6, 40}, "not forced");
}

TEST_F(TexteHistorique, NegativeReferencesAreReadAsTheirElement)
{
    const int s = element(2, {1, 1, 0, 9, 1, 0});
    int n = -1;
    TXT t = texte(26, 6, "N", reference(-s, 1, MAXELT_gen, 0, 0, 0, 0));
    ASSERT_EQ(ecrit_texte(1, &t, &n), 0);
    libere(t);
    TXT lu{};
    ELT_TEXTE e;
    ASSERT_EQ(lit_histo_texte(n, &lu, &e), 0);
    libere(lu);
    EXPECT_EQ(lu.t0.p0, s);
    EXPECT_EQ(lu.t0.p1, MAXELT_gen);
    proche({e.ptproj[0], e.ptproj[1], e.ptproj[2]}, {1, 1, 0}, "start");
}

// Failures of the reading and of the rebuilding: the element and the whole piece stay as they
// were, or, when the rebuilding itself fails, the text loses only its existence flag.
TEST_F(TexteHistorique, FailuresLeaveThePieceAsItWas)
{
    const int ok = place(texte(26, 0, "OK", libre(1, 1, 0)));
    const int sans = element(1, {0, 0, 0});
    int a = -1, b = -1, boucle = -1, k3 = -1, k8003 = -1;
    // Two texts placed relative to each other, and one relative to itself.
    TXT t = texte(26, 7, "A", libre(0, 0, 0));
    ASSERT_EQ(ecrit_texte(1, &t, &a), 0);
    ASSERT_EQ(ecrit_texte(1, &t, &b), 0);
    t.t0.p0 = b;
    ASSERT_EQ(ecrit_texte(0, &t, &a), 0);
    t.t0.p0 = a;
    ASSERT_EQ(ecrit_texte(0, &t, &b), 0);
    ASSERT_EQ(ecrit_texte(1, &t, &boucle), 0);
    t.t0.p0 = boucle;
    ASSERT_EQ(ecrit_texte(0, &t, &boucle), 0);
    libere(t);
    TXT blocs = texte(28, 3, "B", libre(0, 0, 0));
    ASSERT_EQ(ecrit_texte(1, &blocs, &k3), 0);
    libere(blocs);
    TXT simple = texte(26, 3, "S", libre(0, 0, 0));
    ASSERT_EQ(ecrit_texte(1, &simple, &k8003), 0);
    libere(simple);
    // A rebuilt text whose two segments no longer cross.
    const int s1 = element(2, {0, 0, 0, 5, 5, 0}), s2 = element(2, {5, 0, 0, 0, 5, 0});
    const int perdu = place(texte(26, 5, "P", reference(s1, 0, s2, 0, 0, 0, 0)));
    const double parallele[6] = {0, 1, 0, 5, 6, 0};
    e_tabfca(1, 6, parallele, s2);

    struct Cas {
        const char* quoi;
        int elt, attendu;
    } cas[] = {{"loop of two", a, -30003}, {"loop of two, other end", b, -30003}, {"self loop", boucle, -30003},
               {"kind 3 of a block", k3, -30003}, {"kind 3 of a simple text", k8003, -30003},
               {"no history", sans, 119}, {"parallel segments", perdu, 66}};
    for (const Cas& c : cas) {
        const std::string avant = etat();
        const batest::EtatAllocateur memoire = batest::etat_allocateur();
        EXPECT_EQ(exec_texte(492, c.elt), c.attendu) << c.quoi;
        EXPECT_TRUE(avant == etat()) << c.quoi;
        EXPECT_TRUE(memoire == batest::etat_allocateur()) << c.quoi;
    }
    EXPECT_EQ(l_exis(ok), 1);

    // Rewriting an element that is not there changes nothing.
    TXT r = texte(26, 0, "R", libre(0, 0, 0));
    const std::string avant = etat();
    int absent = MAXELT_gen;
    EXPECT_EQ(ecrit_texte(0, &r, &absent), 6);
    int zero = 0;
    EXPECT_EQ(ecrit_texte(0, &r, &zero), 6);
    EXPECT_TRUE(avant == etat());

    // A text whose display arrays cannot be allocated keeps its history and former geometry,
    // and nothing is left allocated: the failure of each allocation of the rebuilding in turn.
    const std::vector<double> forme = points(ok);
    int cible = ok;
    ASSERT_EQ(ecrit_texte(0, &r, &cible), 0);
    libere(r);
    for (int k = 1; k <= 4; k++) {
        const batest::EtatAllocateur memoire = batest::etat_allocateur();
        batest::echec_malloc_bibliotheque = k;
        EXPECT_EQ(exec_texte(492, ok), 6) << k;
        batest::echec_malloc_bibliotheque = 0;
        EXPECT_TRUE(memoire == batest::etat_allocateur()) << k;
        EXPECT_EQ(tes_his(ok), 1) << k;
        EXPECT_EQ(points(ok), forme) << k;
    }
}

class TexteHistoriquePlein : public TexteHistorique {
protected:
    std::string limites() const override { return "MAXELT 20\n"; }
};

TEST_F(TexteHistoriquePlein, NoElementLeftGivesSix)
{
    while (aj_bdd_elt() > 0) {
    }
    TXT t = texte(26, 0, "X", libre(0, 0, 0));
    const std::string avant = etat();
    int n = 77;
    EXPECT_EQ(ecrit_texte(1, &t, &n), 6);
    EXPECT_TRUE(avant == etat());
    libere(t);
}

}  // namespace
