// The question asked before the piece in memory is left, played on the shared X server: the
// piece's path is shown with one '/' between its directory and its name, whole while the
// question holds it and else with its start given up for "...", never its name; No leaves the
// files as they were.
#include "../../geo/tests/ge_dialogue.h"
#include "../../geo/tests/ge_repm.h"

#include "ba_pce.h"
#include "ba_sta.h"

#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class SaveQuestion : public getest::CommandScreen {};

TEST_F(SaveQuestion, ThePathIsShownWithItsNameWhole)
{
    segment(0, 0, 0, 10, 0, 0);
    const std::string court = (dir_.path() / "w-x").string() + "/";
    std::string long_ = dir_.path().string() + "/";
    while (long_.size() < 66) long_ += "profond-";
    long_ += "/";
    struct Cas {
        std::string dossier, nom, attendu;
    } cas[] = {
        {court, "p.PCE", "Save changes to < " + court + "p.PCE >"},
        {court + "//", "p.PCE", "Save changes to < " + court + "p.PCE >"},
        {long_, "piece-1.PCE", ""},
    };
    {
        // The long one (a directory as long as the state holds): the question and its answers
        // hold 80 characters, the last of the path among them.
        const std::string chemin = long_ + "piece-1.PCE";
        const size_t place = 80 - (strlen("Save changes to") + 5 + strlen("-Yes-No-Cancel"));
        cas[2].attendu = "Save changes to < ..." + chemin.substr(chemin.size() - (place - 3)) + " >";
        ASSERT_EQ(cas[2].attendu.size(), 66u);
    }
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.dossier);
        fs::create_directories(c.dossier);
        snprintf(sstate[2], sizeof sstate[2], "%s", c.dossier.c_str());
        snprintf(sstate[10], sizeof sstate[10], "%s", c.nom.c_str());
        bstate[BS_PIECE_MODIFIEE] = 1;
        bstate[BS_SAUVE_FIN_TRAVAIL] = 0;
        int largeur = 0;
        const int r = joue([] { return monit_fin_fichier_en_cours(); }, [&] {
            const Window q = attend_fenetre("Question");
            std::this_thread::sleep_for(300ms);
            XWindowAttributes a;
            if (q && XGetWindowAttributes(peer_, q, &a)) largeur = a.width;
            vers(300, 200), tape("n");
        });
        EXPECT_EQ(r, 0) << "No leaves without saving";
        const int cw = grx_recup_lar_carac_alpha(), sw = grx_recup_lar_sup_alpha();
        EXPECT_EQ(largeur, 4 * cw + 20 + int(c.attendu.size()) * cw + sw) << c.attendu;
        EXPECT_FALSE(fs::exists(fs::path(c.dossier) / c.nom)) << "nothing saved";
        EXPECT_EQ(std::string(sstate[2]), c.dossier) << "the piece's directory is left as it was";
    }
}

}  // namespace
