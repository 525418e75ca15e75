// Old texts of version 4.1 converted on a real database: attachment point and settings from the
// old frame, derived texts climbing to their source, failures deleting the text; and the
// fictitious history of a text that has none, rebuilt to the same display points.
#include "ba_txt.h"

#include "ba_asc.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_texte_test.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_olg.h"
#include "bdd.h"
#include "gr_fon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class OldTexts : public batest::TextePiece {
protected:
    // An old text: origin (x, y), height h, width ratio r, base line along angle a of length L,
    // the signed mode, frame kind and slant in reals 9 and 10; its old history when code > 0.
    static int ancien(int type, double x, double y, double h, double r, double a, double L, double mode,
                      double cadre, double pente, const char* s, int code = 0, TRIPLET t = {})
    {
        const int n = element(type, {x, y, h, 0, 0, h * r, x + L * std::cos(a), y + L * std::sin(a), mode,
                                     cadre * 100000, pente});
        e_snom(s, n);
        e_font("AUCUNE", n);
        e_color(4, n);
        e_couche(2, n);
        e_compt(2, n);
        if (code > 0) {
            EXPECT_TRUE(cre_his(n) && all_ent_his(3, n) && all_tri_his(1, n));
            e_ent_his(0, code, n);
            e_ent_his(1, 492, n);
            e_ent_his(2, 1, n);
            e_tri_his(0, t, n);
        }
        return n;
    }
    struct Lu {
        TXT t{};
        ELT_TEXTE e;
    };
    static Lu lu(int n)
    {
        Lu l;
        EXPECT_EQ(lit_histo_texte(n, &l.t, &l.e), 0) << n;
        if (l.t.len_texte) freeC(l.t.texte, unsigned(l.t.len_texte));
        l.t.texte = nullptr;
        return l;
    }
};

// A fixed-length text of mode 5 (fca[8] = -5), a measured one of mode 1, an old block: each is a
// simple text with a free-point history at the attachment point computed from the old frame,
// z 0, its frame kind from real 9, its slant from real 10, and rebuilt.
TEST_F(OldTexts, ConvertedFromTheirOldFrame)
{
    struct Cas {
        const char* quoi;
        int type;
        double mode, L;
        double attendu_L;  // the length that places the attachment point
    } cas[] = {
        {"fixed length, mode 5", TXT_SIMPLE, -5, 37, 37},
        {"measured, mode 1", TXT_SIMPLE, 1, 99, 4 * 3 * 0.5},
        {"old block", TXT_BLOC, -5, 20, 20},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const double x = 10, y = 20, h = 3, r = 0.5, a = 0.4;
        const int n = ancien(c.type, x, y, h, r, a, c.L, c.mode, 3, 0.1, "ABCD");
        EXPECT_EQ(traite_texte_v41_v42(n, c.type), 0);
        ASSERT_TRUE(valid_elt(n));
        EXPECT_EQ(l_type(n), TXT_SIMPLE);
        EXPECT_NE(l_exis(n), 0);
        const Lu l = lu(n);
        EXPECT_EQ(l.t.typdef, 8000);
        EXPECT_EQ(l.t.nofo_exec, 492);
        const int mode = int(std::fabs(c.mode));
        EXPECT_EQ(l.t.mod_attache, mode);
        EXPECT_EQ(l.t.typ_cadre, 3);
        EXPECT_NEAR(l.t.inclint, 0.1, 1e-12);
        EXPECT_NEAR(l.t.hautc, h, 1e-12);
        EXPECT_NEAR(l.t.ratiot, r, 1e-12);
        EXPECT_NEAR(l.t.anglet, a, 1e-12);
        EXPECT_EQ(l.t.long_cadre, 0);
        EXPECT_EQ(l_color(n), 4);
        EXPECT_EQ(l_couche(n), 2);
        // The anchor from the origin: half the length along per column, half the height up per row.
        const int col = (mode - 1) % 3, row = (mode - 1) / 3;
        const double ax = x + col * c.attendu_L / 2 * std::cos(a) - row * h / 2 * std::sin(a);
        const double ay = y + col * c.attendu_L / 2 * std::sin(a) + row * h / 2 * std::cos(a);
        EXPECT_NEAR(l.t.t0.pt[0], ax, 1e-9);
        EXPECT_NEAR(l.t.t0.pt[1], ay, 1e-9);
        EXPECT_EQ(l.t.t0.pt[2], 0);
        EXPECT_EQ(l.t.t0.p0, MAXELT_gen);
        EXPECT_NEAR(l.e.ptproj[0], ax, 1e-9);
        EXPECT_NEAR(l.e.ptproj[1], ay, 1e-9);
        char s[256] = "";
        l_snom(s, n);
        EXPECT_STREQ(s, "ABCD");
    }
}

// A derived text (8012) of a source placed on the crossing of two segments (8005): it takes the
// source's code, function and placing reference; it and its source each lose one reference. A
// derived chain that comes back on itself ends, and the text is deleted.
TEST_F(OldTexts, DerivedTextsClimbToTheirSource)
{
    const int s1 = element(2, {0, 0, 0, 100, 100, 0});
    const int s2 = element(2, {0, 100, 0, 100, 0, 0});
    const int src = ancien(TXT_SIMPLE, 50, 50, 3, 1, 0, 10, 1, 0, 0, "S", 8005, reference(s1, 0, s2, 0, 50, 50));
    const int d = ancien(TXT_SIMPLE, 0, 0, 3, 1, 0, 10, 1, 0, 0, "D", 8012, reference(-src, 0, MAXELT_gen, 0, 7, 8));
    EXPECT_EQ(traite_anciens_textes(d), 0);
    const Lu l = lu(d);
    EXPECT_EQ(l.t.typdef, 8005);
    EXPECT_EQ(l.t.nofo_exec, 492);
    EXPECT_EQ(l.t.t0.p0, s1);
    EXPECT_EQ(l.t.t0.p1, s2);
    EXPECT_NEAR(l.e.ptproj[0], 50, 1e-9);
    EXPECT_NEAR(l.e.ptproj[1], 50, 1e-9);
    EXPECT_EQ(l_compt(d), 1);
    EXPECT_EQ(l_compt(src), 1);
    const std::vector<double> p = points(d);
    ASSERT_GE(p.size(), 3u);
    EXPECT_NEAR(p[0], 50, 1e-9);

    const int a = ancien(TXT_SIMPLE, 0, 0, 3, 1, 0, 10, 1, 0, 0, "A", 8011, reference(0, 0, MAXELT_gen, 0, 0, 0));
    const int b = ancien(TXT_SIMPLE, 0, 0, 3, 1, 0, 10, 1, 0, 0, "B", 8013, reference(a, 0, MAXELT_gen, 0, 0, 0));
    e_tri_his(0, reference(b, 0, MAXELT_gen, 0, 0, 0), a);
    EXPECT_EQ(traite_texte_v41_v42(a, TXT_SIMPLE), 0);
    EXPECT_FALSE(valid_elt(a)) << "a chain without a source is deleted";
    EXPECT_TRUE(valid_elt(b));
}

// An element that cannot be read, or a text whose rebuilding fails, is deleted; the other
// elements stay.
TEST_F(OldTexts, FailedConversionsDeleteTheText)
{
    const int s1 = element(2, {0, 0, 0, 100, 100, 0});
    const int bad = ancien(TXT_SIMPLE, 0, 0, 3, 1, 0, 10, 1, 0, 0, "X", 8006, reference(s1, 9, MAXELT_gen, 0, 0, 0));
    EXPECT_EQ(traite_anciens_textes(bad), 1);
    EXPECT_FALSE(valid_elt(bad));
    EXPECT_TRUE(valid_elt(s1));
    // A text of no height is refused, never given a ratio that is not a number.
    const int plat = ancien(TXT_SIMPLE, 0, 0, 0, 1, 0, 10, 1, 0, 0, "Z");
    {
        int np = 0, ni = 0, ma = 0, fl = 0, tc = 0;
        char t[255], f[80];
        double x = 0, y = 0, h = -1, r = -1, a, lf, inc, e[9];
        EXPECT_EQ(recup_param_texte_41(0, plat, &np, &ni, &ma, &fl, t, &x, &y, &h, &r, &a, &lf, f, &inc, &tc, e), 0);
        EXPECT_EQ(r, -1) << "no ratio written";
    }
    EXPECT_EQ(traite_texte_v41_v42(plat, TXT_SIMPLE), 0);
    EXPECT_FALSE(valid_elt(plat));
    const int gone = ancien(TXT_SIMPLE, 0, 0, 3, 1, 0, 10, 1, 0, 0, "Y");
    sup_bdd_elt(gone);
    EXPECT_EQ(traite_texte_v41_v42(gone, TXT_SIMPLE), 0);
    EXPECT_FALSE(valid_elt(gone));
    int np = 0, ni = 0, ma = 0, fl = 0, tc = 0;
    char t[255], f[80];
    double x, y, h, r, a, lf, inc, e[9];
    EXPECT_EQ(recup_param_texte_41(0, gone, &np, &ni, &ma, &fl, t, &x, &y, &h, &r, &a, &lf, f, &inc, &tc, e), 158);
}

// An old string as long as the element holds and a font name of 100 characters: the text block
// keeps the first 254 characters and its end, the font name its first 79, in the reader's
// fields as in the converted text.
TEST_F(OldTexts, LongTextAndFontNameStayWithinTheirFields)
{
    std::string texte;
    for (int i = 0; texte.size() < 300; ++i) texte += char('a' + i % 26);
    const std::string font = std::string(60, 'F') + std::string(40, 'G');
    const int n = ancien(TXT_SIMPLE, 10, 20, 3, 0.5, 0.4, 37, -5, 3, 0.1, texte.c_str());
    e_font(font.c_str(), n);
    ASSERT_TRUE(lit_elt(n));
    char lu_s[256] = "";
    int err = 0;
    l_str(0, lu_s, &err);
    const size_t garde = std::strlen(lu_s);
    ASSERT_GT(garde, 254u) << "the element keeps more than the block holds";
    struct {
        char t[255];
        char apres_t[16];
        char f[80];
        char apres_f[16];
    } z;
    std::memset(&z, '#', sizeof z);
    int np = 0, ni = 0, ma = 0, fl = 0, tc = 0;
    double x, y, h, r, a, lf, inc, e[9];
    EXPECT_EQ(recup_param_texte_41(0, n, &np, &ni, &ma, &fl, z.t, &x, &y, &h, &r, &a, &lf, z.f, &inc, &tc, e), 1);
    EXPECT_EQ(std::string(z.t), texte.substr(0, 254));
    EXPECT_EQ(std::string(z.f), font.substr(0, 79));
    EXPECT_EQ(std::string(z.apres_t, 16), std::string(16, '#'));
    EXPECT_EQ(std::string(z.apres_f, 16), std::string(16, '#'));

    EXPECT_EQ(traite_texte_v41_v42(n, TXT_SIMPLE), 0);
    ASSERT_TRUE(valid_elt(n));
    TXT t{};
    ELT_TEXTE el;
    ASSERT_EQ(lit_histo_texte(n, &t, &el), 0);
    ASSERT_NE(t.texte, nullptr);
    EXPECT_EQ(std::string(t.texte), texte.substr(0, 254));
    EXPECT_EQ(std::string(t.nom_font), font.substr(0, 79));
    if (t.len_texte) freeC(t.texte, unsigned(t.len_texte));
}

// A text without history (a simple one and a block) is given one from its arrays: a free point
// at its attachment point, altitude forced; rebuilt, it keeps its display points.
TEST_F(OldTexts, FictitiousHistoryRebuildsTheSameText)
{
    for (int type : {TXT_SIMPLE, TXT_BLOC}) {
        SCOPED_TRACE(type);
        TXT t{};
        t.type_texte = type;
        t.typdef = (type == TXT_BLOC ? TXT_TYPDEF_BLOC : TXT_TYPDEF_LIGNE);
        t.nofo_exec = TXT_NOFO_EXEC;
        t.couleur = 5;
        snprintf(t.nom_font, sizeof t.nom_font, "AUCUNE");
        t.nb_triplet = 1;
        init_triplet(&t.t0);
        t.t0.pt[0] = 30, t.t0.pt[1] = 40, t.t0.pt[2] = 2;
        t.hautc = 4, t.ratiot = 0.75, t.anglet = 0.3;
        t.mod_attache = 5, t.typ_cadre = 1;
        t.alt_forcee = 1, t.altitude = 2;
        t.balt = 1;
        if (type == TXT_BLOC) t.interligne = 1, t.justif = 2;
        const char* s = type == TXT_BLOC ? "AB\3CDE" : "ABC";
        t.len_texte = int(strlen(s)) + 1;
        t.texte = static_cast<char*>(mallocC(unsigned(t.len_texte)));
        memcpy(t.texte, s, size_t(t.len_texte));
        int n = -1;
        ASSERT_EQ(ecrit_texte(1, &t, &n), 0);
        freeC(t.texte, unsigned(t.len_texte));
        ASSERT_EQ(exec_texte(492, n), 0);
        const std::vector<double> avant = points(n);
        sup_his(n);
        ASSERT_FALSE(tes_his(n));
        EXPECT_EQ(cree_historique_fictif_texte(n), 0);
        ASSERT_TRUE(tes_his(n));
        const Lu l = lu(n);
        EXPECT_EQ(l.t.typdef, type == TXT_BLOC ? 8030 : 8000);
        EXPECT_NEAR(l.t.t0.pt[0], 30, 1e-9);
        EXPECT_NEAR(l.t.t0.pt[1], 40, 1e-9);
        EXPECT_NEAR(l.t.t0.pt[2], 2, 1e-9);
        EXPECT_EQ(l.t.alt_forcee, 1);
        const std::vector<double> apres = points(n);
        ASSERT_EQ(apres.size(), avant.size());
        for (size_t i = 0; i < avant.size(); i++) EXPECT_NEAR(apres[i], avant[i], 1e-9) << i;
    }
    // Without display arrays there is nothing to rebuild it from.
    const int nu = element(TXT_SIMPLE, {0, 0, 0});
    EXPECT_NE(cree_historique_fictif_texte(nu), 0);
    EXPECT_FALSE(tes_his(nu));
}

}  // namespace
