// The text pickers on the screen, fed with the work record of the text dialogue: the text is
// drawn at the cursor and erased by the second call, the record ends at the last place, and
// the place written back never goes through a projection frame left by someone else.
#include "mi_travail.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ap_app.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_txt.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_txt.h"

namespace {

constexpr double H = 12;  // text height

class Textes : public mitest::Travail {
protected:
    void SetUp() override
    {
        Travail::SetUp();
        if (HasFatalFailure()) return;
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.path().c_str());
        snprintf(sstate[48], LONG_SSTATE, "%s", dir_.path().c_str());
        sstate[85][0] = '\0';
        rstate[RS_HAUTEUR_CAR_TEXTE] = H;
        rstate[RS_RAPPORT_CAR_TEXTE] = 1;
        rstate[RS_TEXTE_REEL_194] = rstate[RS_INCLINAISON_TEXTE] = 0;
        istate[IS_ATTACHE_TEXTE_LIGNE] = 1;
        istate[IS_CADRE_TEXTE] = 1;
        bstate[BS_ROTATION_INSTANTANEE] = bstate[BS_TEXTE_VOCAB] = bstate[BS_DECOMPOSE_BLOC_TEXTE] = 0;
        bstate[BS_OUI_3D] = 0;
        std::memset(&txt_, 0, sizeof txt_);
    }
    void TearDown() override
    {
        libere();
        Travail::TearDown();
    }
    void libere()
    {
        if (txt_.stxt.len_texte > 0 && txt_.stxt.texte) freeC(txt_.stxt.texte, unsigned(txt_.stxt.len_texte));
        txt_.stxt.texte = nullptr;
        txt_.stxt.len_texte = 0;
    }
    // The simple text dialogue on text s, as it stands when it asks for the position.
    PARAM_MIRE simple(const char* s)
    {
        libere();
        std::memset(&txt_, 0, sizeof txt_);
        snprintf(sstate[23], LONG_SSTATE, "%s", s);
        initialise_texte_simple(TXT_NOFO_SIMPLE, MAXELT_gen, &txt_);
        txt_.entree.mire.t = 144;
        txt_.entree.mire.fen = -1;
        txt_.entree.mire.e2[0] = 0;
        txt_.entree.mire.ptr = reinterpret_cast<char*>(&txt_);
        return txt_.entree.mire;
    }
    TEXTE txt_;
};

// Each kind of text is drawn at the cursor, on the cursor's side of its attachment; moving the
// cursor moves the text by the same offset, and the record holds the last place with the
// history values of its kind.
TEST_F(Textes, TheTextFollowsTheCursor)
{
    const struct {
        const char* nom;
        int type;
        int typdef;
    } cas[] = {{"simple", TXT_SIMPLE, TXT_TYPDEF_LIGNE + 2}, {"vocabulary", TXT_VOCAB, TXT_TYPDEF_LIGNE + 2},
               {"block", TXT_BLOC, TXT_TYPDEF_BLOC + 2}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        // The vocabulary text belongs to the drawing sheet windows: texts are kept to one.
        bstate[BS_TEXTE_VOCAB] = k.type == TXT_VOCAB, istate[IS_FENETRE_FEUILLE] = fen_;
        const PARAM_MIRE m = simple("HELLO");
        EXPECT_EQ(txt_.stxt.type_texte, k.type == TXT_BLOC ? TXT_SIMPLE : k.type);
        // A block keeps the text it was given; the state is not read again.
        txt_.stxt.type_texte = k.type;
        bstate[BS_TEXTE_23_CHANGE] = 0;
        attend(m);
        const auto avant = grab(fen_);
        const auto a = changes(avant, dessin(150, 150));
        const auto b = changes(avant, dessin(320, 260));
        EXPECT_TRUE(grab(fen_) == avant);
        ASSERT_FALSE(a.vide());
        ASSERT_FALSE(b.vide());
        // The text lies right of and above its attachment point (attachment 1).
        const auto c = attendue(150, 150, 150, 150);
        EXPECT_GE(a.x0, c.x0 - 3);
        EXPECT_GE(a.y0, c.y0 - 3);
        EXPECT_LE(a.y1, c.y0 + int(H) + 3);
        EXPECT_GE(a.x1 - a.x0, int(3 * H));
        EXPECT_EQ(b.x0 - a.x0, 170);
        EXPECT_EQ(b.y0 - a.y0, 110);
        EXPECT_EQ(b.x1 - b.x0, a.x1 - a.x0);
        // The record holds the last place as its reference, its history value the same point.
        EXPECT_EQ(txt_.elt.typdef, 2);
        EXPECT_EQ(txt_.elt.nplan, 0);
        EXPECT_DOUBLE_EQ(txt_.elt.trip.pt[0], 320);
        EXPECT_DOUBLE_EQ(txt_.elt.trip.pt[1], 260);
        EXPECT_DOUBLE_EQ(txt_.stxt.t0.pt[0], 320);
        EXPECT_DOUBLE_EQ(txt_.stxt.t0.pt[1], 260);
        EXPECT_EQ(txt_.stxt.typdef, k.typdef);
        attend(m);
        joue(320, 260);
    }
    bstate[BS_TEXTE_VOCAB] = 0;
}

// Nothing is drawn for an empty text, over another window than the one texts are restricted to,
// or with fen below 1; the empty text still shows and snaps the cursor.
TEST_F(Textes, WhereNothingIsDrawn)
{
    attend(simple(""));
    curseur_saisi();
    bstate[BS_GRILLE] = 0;
    attend(simple("HELLO"));
    bstate[BS_TEXTE_VOCAB] = 1, istate[IS_FENETRE_FEUILLE] = fen_ + 1;
    rien_du_tout(144);
    istate[IS_FENETRE_FEUILLE] = fen_;
    EXPECT_FALSE(joue(203.4, 177.2).vide()) << "in the window of the restriction";
    bstate[BS_TEXTE_VOCAB] = 0;
    const auto avant = grab(fen_);
    double x = 0, y = 0;
    appel_mires(144, &x, &y, 0);
    EXPECT_TRUE(grab(fen_) == avant);
}

// In projection mode there is no reference plane: the place written back is the snapped cursor
// of the window itself, never carried through the projection frame that the placing of the
// text left current (an oblique view's frame would move it).
TEST_F(Textes, TheWriteBackNeverGoesThroughAStaleFrame)
{
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
    const double c = std::sqrt(0.5);
    const double oblique[12] = {1, 0, 0, 0, c, c, 0, -c, c, 0, 0, 0};
    for (const char* t : {"HELLO", ""}) {
        SCOPED_TRACE(t);
        std::memcpy(ma[fen_], oblique, sizeof oblique);
        attend(simple(t));
        const auto [X, Y] = user(appel(203.4, 177.2));
        EXPECT_NEAR(X, 200, 1e-6);
        EXPECT_NEAR(Y, 180, 1e-6);
        appel(203.4, 177.2);
    }
    const double dessus[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(ma[fen_], dessus, sizeof dessus);
}

// A block text longer than fifty characters is drawn in the simplified display; the option is
// given back as it was.
TEST_F(Textes, LongBlockTextsKeepTheSimplifiedOption)
{
    for (int avant : {0, 1}) {
        SCOPED_TRACE(avant);
        PARAM_MIRE m = simple(std::string(60, 'A').c_str());
        txt_.stxt.type_texte = TXT_BLOC;
        bstate[BS_TEXTE_23_CHANGE] = 0;
        bstate[BS_ROTATION_INSTANTANEE] = avant;
        attend(m);
        EXPECT_FALSE(joue(100, 100).vide());
        EXPECT_EQ(bstate[BS_ROTATION_INSTANTANEE], avant);
    }
}

// The other numbers of the family draw nothing; with the grid they write the snapped cursor back.
TEST_F(Textes, NumbersWithoutAFigure)
{
    for (int t : {154, 155, 156}) {
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = t;
        sans_figure(m);
    }
}

// The old text entry, still reached by 54 to 56, prints its line once per call and draws nothing.
TEST_F(Textes, TheOldEntryOnlyPrints)
{
    const auto avant = grab(fen_);
    for (int t : {54, 55, 56}) {
        double x = 100, y = 100;
        testing::internal::CaptureStdout();
        EXPECT_EQ(appel_mires(t, &x, &y, fen_), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ancienne fonction 'miretex' appelee !! \n");
        EXPECT_EQ(x, 100);
    }
    testing::internal::CaptureStdout();
    double x = 1, y = 1;
    appel_mire_tex(&x, &y, fen_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ancienne fonction 'miretex' appelee !! \n");
    EXPECT_TRUE(grab(fen_) == avant);
}

}  // namespace
