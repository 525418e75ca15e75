// The OpenGL module's commands and its panel state items.
#include "ogl_test.h"

#include "ba_sta.h"
#include "zvogl.h"

#include <vector>

using namespace ogltest;

namespace {

class Entry : public Ogl {};

// Copies of the three state tables; the defaulted equality compares them entry by entry, so one
// changed item anywhere makes two snapshots differ.
struct Etat {
    std::vector<int32_t> b, i;
    std::vector<double> r;
    bool operator==(const Etat&) const = default;
};

Etat etat()
{
    return Etat{std::vector<int32_t>(bstate, bstate + nbt_bstate), std::vector<int32_t>(istate, istate + nbt_istate),
                std::vector<double>(rstate, rstate + nbt_rstate)};
}

TEST_F(Entry, IntegerItemsAreLimitedAndStored)
{
    struct Cas { int ind, val, stocke, lect; };
    // Limits differ by item: 287 takes 150 down to 100, 324 raises -5 to 0 yet keeps 480, and 323
    // keeps -5. The rows with lect 1 are stored too, unlike flags and reals.
    const Cas cas[] = {
        {287, 150, 100, 0}, {294, -5, 0, 0}, {324, -5, 0, 0}, {323, -5, -5, 0}, {286, 42, 42, 1},
        {288, 101, 100, 1}, {289, 0, 0, 0},  {290, 7, 7, 0},  {291, 3, 3, 0},   {343, 9, 9, 0},
        {324, 480, 480, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ind);
        Etat avant = etat();
        EXPECT_EQ(ogl_maj_state(2, c.ind, c.val, 0.0, nullptr, c.lect), 1);
        EXPECT_EQ(istate[c.ind], c.stocke);
        // Patching the one expected entry makes the comparison below fail if the call wrote any
        // other item.
        avant.i[c.ind] = c.stocke;
        EXPECT_TRUE(etat() == avant);
    }
}

TEST_F(Entry, ItemsOfOtherModulesAreNotTaken)
{
    struct Cas { int type, ind; };
    // The index counts only together with its type: 292 is refused here as an integer (type 2) but
    // accepted as a real (type 3).
    for (Cas c : {Cas{2, 292}, Cas{3, 286}, Cas{1, 496}, Cas{2, 285}, Cas{3, 293}, Cas{0, 287}, Cas{4, 290}}) {
        SCOPED_TRACE(c.ind);
        Etat avant = etat();
        EXPECT_EQ(ogl_maj_state(c.type, c.ind, 77, 7.5, nullptr, 0), 0);
        EXPECT_TRUE(etat() == avant);
    }
}

TEST_F(Entry, FlagsAndRealsOnlyStoreWhenNotReading)
{
    // Cleared first, so the 1 found after the storing call comes from flag 525, which sets this
    // integer as well.
    istate[IS_RENDU_OMBRE_OGL] = 0;
    Etat avant = etat();
    EXPECT_EQ(ogl_maj_state(1, 525, 1, 0.0, nullptr, 1), 1);
    EXPECT_EQ(ogl_maj_state(3, 291, 0, 2.5, nullptr, 1), 1);
    EXPECT_TRUE(etat() == avant);

    EXPECT_EQ(ogl_maj_state(1, 525, 1, 0.0, nullptr, 0), 1);
    EXPECT_EQ(bstate[BS_TEXTURES_OGL], 1);
    EXPECT_EQ(istate[IS_RENDU_OMBRE_OGL], 1);
    EXPECT_EQ(ogl_maj_state(1, 495, 1, 0.0, nullptr, 0), 1);
    EXPECT_EQ(bstate[BS_VUE_MARCHE], 1);
    EXPECT_EQ(ogl_maj_state(1, 494, 0, 0.0, nullptr, 0), 1);
    EXPECT_EQ(bstate[BS_DECOUPE_VUE_OGL], 0);
    // Quarters are exact in binary, so 290.25 can be compared for equality.
    for (int r : {290, 291, 292}) {
        EXPECT_EQ(ogl_maj_state(3, r, 0, r + 0.25, nullptr, 0), 1);
        EXPECT_EQ(rstate[r], r + 0.25);
    }
}

TEST_F(Entry, CommandCodes)
{
    // Codes just outside 30600 to 30606 also return 0, so the result does not tell whether a
    // command was recognised.
    for (int code : {30599, 30607, 0, -1})
        EXPECT_EQ(appel_opengl(code, 0), 0) << code;
    for (int code = 30600; code <= 30606; code++)
        EXPECT_EQ(appel_opengl(code, 3), 0) << code;
}

}  // namespace
