// The rendering interface's view settings: kept as set, refused values leave every setting as it
// was, and a call in a frame poisoned by an earlier error changes nothing.
#include "kit_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Render = Kit;

// Fields are compared with exact ==, with no tolerance, so even a rounding change in a stored
// setting counts as a difference. A NaN that got stored would also show up, because NaN never
// equals itself.
bool same(const kit_rh_settings& a, const kit_rh_settings& b) {
    auto eq = [](const position& p, const position& q) { return p.x() == q.x() && p.y() == q.y() && p.z() == q.z(); };
    return eq(a.eye, b.eye) && eq(a.target, b.target) && a.up.x() == b.up.x() && a.up.y() == b.up.y() &&
           a.up.z() == b.up.z() && a.projection == b.projection && a.view_size == b.view_size &&
           a.width == b.width && a.height == b.height && a.aspect == b.aspect && a.scale == b.scale &&
           a.near_depth == b.near_depth && a.far_depth == b.far_depth;
}

TEST_F(Render, SettingsAreKeptAsSet) {
    ASSERT_TRUE(done(api_rh_set_view(position(10, 20, 30), position(1, 2, 3), vector(0, 0, 1), 1, 35.5)));
    ASSERT_TRUE(done(api_rh_set_resolution(800, 600, 1.0, 1.0)));
    // A far depth of 0 is accepted here although it is less than the near depth of 2.5, while the
    // pair (10, 5) is refused in the next test. Zero is therefore exempt from the rule that far
    // may not come before near.
    ASSERT_TRUE(done(api_rh_set_clipping(2.5, 0.0)));
    kit_rh_settings s = kit_rh_get();
    EXPECT_EQ(s.eye.x(), 10);
    EXPECT_EQ(s.target.z(), 3);
    EXPECT_EQ(s.up.z(), 1);
    EXPECT_EQ(s.projection, 1);
    EXPECT_EQ(s.view_size, 35.5);
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.near_depth, 2.5);
    EXPECT_EQ(s.far_depth, 0.0);
    ASSERT_TRUE(done(api_rh_set_clipping(1.0, 500.0)));
    EXPECT_EQ(kit_rh_get().far_depth, 500.0);
}

TEST_F(Render, RefusedValuesLeaveEverySettingAsItWas) {
    ASSERT_TRUE(done(api_rh_set_view(position(0, -100, 0), position(0, 0, 0), vector(0, 0, 1), 0, 50)));
    ASSERT_TRUE(done(api_rh_set_resolution(320, 200, 1, 1)));
    ASSERT_TRUE(done(api_rh_set_clipping(1, 1000)));
    // This copy is taken after all three setters have succeeded, so every field holds a known
    // value, and it is never refreshed: a setting that leaked through in one case would fail that
    // case's comparison.
    const kit_rh_settings before = kit_rh_get();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<outcome()> call;
    };
    // Each row breaks one rule and keeps its other arguments acceptable, so a refusal can be
    // traced to that rule. In "up along sight", for example, the sight line runs along z and so
    // does the up vector (0, 0, 2), which leaves no sideways direction.
    const Case cases[] = {
        {"eye on target", [] { return api_rh_set_view(position(1, 1, 1), position(1, 1, 1), vector(0, 0, 1), 0, 1); }},
        {"up along sight", [] { return api_rh_set_view(position(0, 0, 5), position(0, 0, 0), vector(0, 0, 2), 0, 1); }},
        {"zero up", [] { return api_rh_set_view(position(0, 0, 5), position(0, 0, 0), vector(0, 0, 0), 0, 1); }},
        {"projection 2", [] { return api_rh_set_view(position(0, 0, 5), position(0, 0, 0), vector(0, 1, 0), 2, 1); }},
        {"view size 0", [] { return api_rh_set_view(position(0, 0, 5), position(0, 0, 0), vector(0, 1, 0), 0, 0); }},
        {"view size NaN", [=] { return api_rh_set_view(position(0, 0, 5), position(0, 0, 0), vector(0, 1, 0), 1, nan); }},
        {"eye infinite", [=] { return api_rh_set_view(position(inf, 0, 5), position(0, 0, 0), vector(0, 1, 0), 0, 1); }},
        {"width 0", [] { return api_rh_set_resolution(0, 10, 1, 1); }},
        {"height negative", [] { return api_rh_set_resolution(10, -1, 1, 1); }},
        {"aspect 0", [] { return api_rh_set_resolution(10, 10, 0, 1); }},
        {"scale NaN", [=] { return api_rh_set_resolution(10, 10, 1, nan); }},
        {"near negative", [] { return api_rh_set_clipping(-1, 10); }},
        {"far before near", [] { return api_rh_set_clipping(10, 5); }},
        {"far infinite", [=] { return api_rh_set_clipping(1, inf); }},
    };
    for (const Case& c : cases) {
        const outcome o = c.call();
        // Checking the exact error number keeps a failure for some other reason from passing as a
        // refusal.
        EXPECT_EQ(o.error_number(), KIT_BAD_ARGUMENT) << c.what;
        EXPECT_TRUE(same(kit_rh_get(), before)) << c.what;
    }
    // In a frame that an earlier error poisoned, nothing is set.
    api_bb_begin(1);
    kit_test_fail_call("api_rh_set_view", 1);
    EXPECT_FALSE(api_rh_set_view(position(5, 5, 5), position(0, 0, 0), vector(0, 0, 1), 1, 20).ok());
    // The injected failure names only the view call, so this call, with ordinary values, fails
    // because of the error already in the frame.
    EXPECT_FALSE(api_rh_set_resolution(64, 64, 1, 1).ok());
    EXPECT_FALSE(api_rh_set_clipping(0, 0).ok());
    // The frame ends in failure even though it is handed a successful outcome(0).
    EXPECT_FALSE(api_bb_end(outcome(0), 1).ok());
    EXPECT_TRUE(same(kit_rh_get(), before));
}

}  // namespace
