// A chain of profile buffer entries reversed in place: order and direction of every entry, each
// entry keeping its whole record.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bd_gen.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "ba_cnv.h"
#include "bd_tam.h"
#include "../../geo/tests/ge_test.h"
#include "zvco.h"

namespace {

class ProfileReversal : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ancien_ = MAXTAM;
        MAXTAM = 50;
        ASSERT_EQ(allocation_tampon(nullptr), 0);
        raz_tam();
    }
    void TearDown() override
    {
        desallocation_tampon(nullptr);
        MAXTAM = ancien_;
        Base::TearDown();
    }
    // Entry i: points (i, 0, 0) -> (i + 1, 0, 0), and 100 + i in a real field past them.
    void remplit(int n)
    {
        for (int i = 0; i < n; i++) {
            const int e = ajoute_tam();
            ASSERT_EQ(e, i);
            lit_tam(e);
            const double v[9] = {(double)i, 0, 0, i + 1.0, 0, 0, 0, 0, 0};
            e_fcatam(v);
            int err = 0;
            e_rtam(15, 100.0 + i, &err);
            ASSERT_EQ(ecrit_tam(e), 1);
        }
    }
    struct Lu {
        double v[9];
        int marque;
    };
    static Lu lu(int i)
    {
        Lu l{};
        lit_tam(i);
        l_fcatam(l.v);
        double m = 0;
        int err = 0;
        l_rtam(15, &m, &err);
        l.marque = (int)m;
        return l;
    }
    int32_t ancien_ = 0;
};

TEST_F(ProfileReversal, OddAndEvenChains)
{
    for (int n : {1, 4, 5}) {
        TearDown();
        SetUp();
        remplit(n);
        EXPECT_EQ(inverse_courbe(0, n - 1), 0);
        for (int i = 0; i < n; i++) {
            const Lu l = lu(i);
            const int from = n - 1 - i;
            EXPECT_EQ(l.marque, 100 + from) << n << " " << i;
            EXPECT_EQ(l.v[0], from + 1.0);
            EXPECT_EQ(l.v[3], (double)from);
        }
    }
    // last before first: nothing moves.
    TearDown();
    SetUp();
    remplit(3);
    inverse_courbe(2, 1);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(lu(i).marque, 100 + i);
        EXPECT_EQ(lu(i).v[0], (double)i);
    }
}

}  // namespace
