// The superposed-element command on the shared X server: the confirmation question answered by
// the user's key, the piece before and after.
#include "../../geo/tests/ge_repm.h"

#include "ba_boi.h"

#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

class SuperposedCommand : public getest::CommandScreen {
protected:
    // Answers the question with the first letter of an answer once it is shown.
    void repond(const char* lettre)
    {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        vers(500, 300), tape(lettre);
        std::this_thread::sleep_for(150ms);
    }
};

// Yes: the later copies go, the earliest and the other elements stay, the piece is compacted.
TEST_F(SuperposedCommand, YesRemovesTheLaterCopies)
{
    const int a = segment(100, 100, 0, 300, 200, 0);
    segment(300, 200, 0, 100, 100, 0);
    segment(100, 100, 0, 300, 200, 0);
    const int p = point(50, 60, 0);
    const std::string sa = empreinte(a), sp = empreinte(p);
    const int r = joue([] { return sup_eltssuperposes(539, 0); }, [&] { repond("y"); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(empreintes(dernier_elt()), (std::vector<std::string>{sa, sp}));
}

// No: the piece stays exactly as it was and the command ends with 0.
TEST_F(SuperposedCommand, NoLeavesThePieceAsItWas)
{
    segment(100, 100, 0, 300, 200, 0);
    segment(300, 200, 0, 100, 100, 0);
    const std::string avant = state();
    const int r = joue([] { return sup_eltssuperposes(539, 0); }, [&] { repond("n"); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(state(), avant);
}

}  // namespace
