// The small measurements: path moves against hand lengths, the ISO fit text and the date on
// the shared X server, the typed answers played by XTest.
#include "ge_dialogue.h"

#include "ba_clc.h"
#include "ge_mes_pro.h"

#include <ctime>

namespace {

using namespace getest;

// Each row checks three results of one move: its length, the position it leaves in p, and the
// element left as it was. A move with no length still has to carry the position on, as the type 4
// row does from (0,0,0) to (7,0,0), while an unknown kind leaves it in place.
TEST(MesureTrajet, MoveLengths)
{
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    struct Cas {
        const char* quoi;
        int type, sens;
        std::vector<double> elt;
        int type_prec;
        std::vector<double> depuis;
        double longueur;
        std::vector<double> arrivee;
    };
    // Unrolled, half a turn of radius 10 is 10π long; with the rise of 5 as the other side of the
    // right triangle, the length is about 31.81.
    const double helice = std::sqrt(std::pow(10 * M_PI, 2) + 25);
    // elt holds start, end and centre, three coordinates each; sens 0 runs from end to start.
    // After a positioning (type_prec 1) the gap to the entry point counts too: from (0,0,5) to
    // (0,0,0) is 5, plus 5 for the straight, gives 10.
    const std::vector<Cas> cas = {
        {"straight", 2, 1, {0, 0, 0, 3, 4, 12, 0, 0, 0}, 2, {0, 0, 0}, 13, {3, 4, 12}},
        {"straight run backwards", 2, 0, {0, 0, 0, 3, 4, 0, 0, 0, 0}, 2, {3, 4, 0}, 5, {0, 0, 0}},
        {"straight after a positioning, from elsewhere", 2, 1, {0, 0, 0, 3, 4, 0, 0, 0, 0}, 1, {0, 0, 5}, 10,
         {3, 4, 0}},
        {"straight backwards after a positioning", 2, 0, {0, 0, 0, 3, 4, 0, 0, 0, 0}, 1, {3, 4, 5}, 10, {0, 0, 0}},
        {"straight after a straight: no connection", 2, 1, {0, 0, 0, 3, 4, 0, 0, 0, 0}, 2, {50, 50, 50}, 5, {3, 4, 0}},
        {"positioning after a straight: to its single point", 1, 1, {6, 8, 0, 99, 99, 99, 0, 0, 0}, 2, {0, 0, 0}, 10,
         {6, 8, 0}},
        {"positioning read backwards is the same", 1, 0, {6, 8, 0, 99, 99, 99, 0, 0, 0}, 2, {0, 0, 0}, 10, {6, 8, 0}},
        {"half-turn helix rising 5", 3, 1, {10, 0, 0, -10, 0, 5, 0, 0, 0}, 3, {10, 0, 0}, helice, {-10, 0, 5}},
        {"arc whose ends meet: a full turn", 3, 1, {2, 0, 0, 2, 0, 0, 0, 0, 0}, 3, {2, 0, 0}, 4 * M_PI, {2, 0, 0}},
        {"arc of no radius", 3, 1, {0, 0, 0, 0, 0, 3, 0, 0, 0}, 3, {0, 0, 0}, 0, {0, 0, 3}},
        {"a move without length", 4, 1, {0, 0, 0, 7, 0, 0, 0, 0, 0}, 4, {0, 0, 0}, 0, {7, 0, 0}},
        {"an unknown kind", 5, 1, {0, 0, 0, 7, 0, 0, 0, 0, 0}, 2, {1, 1, 1}, 0, {1, 1, 1}},
    };
    for (const Cas& c : cas) {
        std::vector<double> e = c.elt, p = c.depuis;
        // No row expects -1, so the rows of length 0 also prove that d was written.
        double d = -1;
        EXPECT_EQ(calc_long_elt(c.type, c.sens, e.data(), c.type_prec, 0, p.data(), &d), 0) << c.quoi;
        EXPECT_NEAR(d, c.longueur, 1e-12) << c.quoi;
        // Compared without tolerance: the arrival must be exactly the coordinates listed in the
        // row.
        EXPECT_EQ(p, c.arrivee) << c.quoi;
        EXPECT_EQ(e, c.elt) << c.quoi;
    }
    double l = 7;
    EXPECT_EQ(longueur_trajet(3, 4, &l), 0);
    EXPECT_EQ(l, 0);
}

class MesureDialogue : public Dialogue {
protected:
    std::vector<const char*> messages() const override { return {"|0|320|E320 unknown fit|"}; }
    // The last default answer offered.
    static std::string propose()
    {
        // Entry 1 is the newest; with an empty list the result is an empty string.
        char t[256] = "";
        if (recup_nombre_elements_liste() > 0)
            recup_chaine_liste(1, t);
        return t;
    }
};

TEST_F(MesureDialogue, IsoFitTexts)
{
    // The leading value is the nominal size plus the mean of the two deviations: 14f7 gives 14 +
    // (-0.016 - 0.034) / 2 = 13.975.
    const std::vector<std::pair<const char*, const char*>> cas = {
        {"25H7", "25.0105 (25, +0.021, 0)"},
        {"14f7", "13.975 (14, -0.016, -0.034)"},
        {"2A11", "2.3 (2, +0.33, +0.27)"},
        {"25h6", "24.9935 (25, 0, -0.013)"},
    };
    for (const auto& [d, t] : cas) {
        EXPECT_EQ(dialogue([] { return mesure_tol_iso(401, 0); }, {frappe(d), clic_()}), 0) << d;
        EXPECT_EQ(propose(), t) << d;
    }
    // An empty answer asks again.
    EXPECT_EQ(dialogue([] { return mesure_tol_iso(401, 0); }, {frappe(""), frappe("25H7"), clic_()}), 0);
    EXPECT_EQ(propose(), "25.0105 (25, +0.021, 0)");
}

TEST_F(MesureDialogue, IsoFitUnknownAndCancel)
{
    // Only the typed text is recalled: nothing is offered after it.
    EXPECT_EQ(dialogue([] { return mesure_tol_iso(401, 0); }, {frappe("25Q7"), erreur()}), 0);
    // The message is recognised by its width, and the one-element vector also requires that it
    // appeared exactly once.
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E320 unknown fit")}));
    EXPECT_EQ(propose(), "25Q7");
    const std::string avant = propose();
    EXPECT_EQ(dialogue([] { return mesure_tol_iso(401, 0); }, {echap()}), 0);
    EXPECT_EQ(propose(), avant);
}

TEST_F(MesureDialogue, DateAndTimeOffered)
{
    // The clock may tick while the dialogue runs, so the offered text may match the reading taken
    // before or the one after.
    char avant[128] = "", apres[128] = "";
    recup_temps_format(avant, 0);
    EXPECT_EQ(dialogue([] { return mesure_date_heure(411, 0); }, {clic_()}), 17);
    recup_temps_format(apres, 0);
    const std::string p = propose();
    EXPECT_TRUE(p == avant || p == apres) << p;
}

TEST_F(MesureDialogue, PathLengthIsZeroHereAndCancels)
{
    // The path search of this system answers for any click; the length shown is 0.
    istate[IS_DECIMALES_NOMBRES] = 2;
    // The expected text is built from the current unit and decimal settings, so it must come after
    // the decimals are set.
    char zero[64] = "";
    clc_convert_to_string(0, zero, 1, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
    // A completed measurement returns its own command number, 406; Escape returns 0 and offers
    // nothing new.
    EXPECT_EQ(dialogue([] { return mesure_longueur_trajet(406, 0); }, {clic_(), clic_()}), 406);
    EXPECT_EQ(propose(), zero);
    const std::string avant = propose();
    EXPECT_EQ(dialogue([] { return mesure_longueur_trajet(406, 0); }, {echap()}), 0);
    EXPECT_EQ(propose(), avant);
}

}  // namespace
