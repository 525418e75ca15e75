// Blocks nested one inside the other far deeper than any drawing needs: the import stops at its
// bound with a message, the process lives on, and the elements of the piece before it are kept.
#include "dw_test.h"

#include "dw_aca.h"
#include "dw_inp.h"
#include "dw_monde.h"
#include "zvdwg.h"

#include "bd_geo.h"

#include <chrono>
#include <string>

namespace {

namespace fs = std::filesystem;

// A release 12 DXF: block Bk holds a line at height k and an INSERT of Bk+1; the last block
// holds its line only; the entities insert B0.
std::string imbriques(int niveaux)
{
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
    s.reserve((size_t)niveaux * 160);
    for (int k = 0; k < niveaux; k++) {
        const std::string h = std::to_string(k);
        s += "0\nBLOCK\n8\n0\n2\nB" + h + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
        s += "0\nLINE\n8\n0\n10\n0\n20\n" + h + "\n30\n0\n11\n1\n21\n" + h + "\n31\n0\n";
        if (k + 1 < niveaux)
            s += "0\nINSERT\n8\n0\n2\nB" + std::to_string(k + 1) + "\n10\n0\n20\n0\n30\n0\n";
        s += "0\nENDBLK\n8\n0\n";
    }
    s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n";
    return s;
}

class Imbriques : public dwtest::Piece {
protected:
    // The piece reopened with room for the block tables of the deepest drawing.
    void SetUp() override
    {
        Piece::SetUp();
        std::ofstream(dir_ / "INI_MBDD.MAX") << "MAXLOC 120000000\nMAXELT 50000\n";
        desalloue_init();
        ferme_desalloue_bdd();
        ouvre_piece();
    }
    int importe(const char* nom)
    {
        char adr[256], n[128];
        snprintf(adr, sizeof adr, "%s", dir_.c_str());
        snprintf(n, sizeof n, "%s", nom);
        const int o = ouvre_fic_dxf(adr, n);
        if (o != 0)
            return 100 + o;
        double x[4] = {0, 0, 0, 0};
        const int r = trait_dxf(x);
        ferme_fic_dxf();
        return r;
    }
};

TEST_F(Imbriques, DeepNestingStopsTheImportWithAMessageAndKeepsThePiece)
{
    // The piece before: a line and a circle of its own.
    std::ofstream(dir_ / "AVANT.DXF") << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n5\n20\n5\n30\n0\n11\n9\n21\n7\n31\n0\n"
                                         "0\nCIRCLE\n8\n0\n10\n2\n20\n3\n30\n0\n40\n1.5\n0\nENDSEC\n0\nEOF\n";
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(importe("AVANT.DXF"), 0);
    const std::vector<dwtest::Ligne> avant = dwtest::lignes_piece(premier);
    ASSERT_EQ(avant.size(), 2u);
    const int dernier_avant = dernier_elt();
    std::vector<int> valides;
    for (int e = 1; e <= dernier_avant; e++)
        valides.push_back(valid_elt(e));

    const struct {
        int niveaux, resultat;
    } cases[] = {{50, 0}, {10000, DW_FICHIER}, {100000, DW_FICHIER}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.niveaux);
        // The kit's reader looks block names up one by one: 100,000 blocks take minutes there, so
        // that drawing is read only when asked for.
        if (c.niveaux > 10000 && !getenv("ZV_DXF_PROFOND"))
            continue;
        const std::string nom = "N" + std::to_string(c.niveaux) + ".DXF";
        std::ofstream(dir_ / nom) << imbriques(c.niveaux);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(importe(nom.c_str()), c.resultat);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(60));
        EXPECT_EQ(numinserts, 0);
        EXPECT_EQ(dwinsert, nullptr);
        const std::string info = dwtest::lit(dir_ / "info.imp");
        if (c.resultat != 0) {
            EXPECT_NE(info.find("Blocks nested deeper than 1000 levels: import stopped"), std::string::npos)
                << info.substr(info.size() > 400 ? info.size() - 400 : 0);
        }
        // The elements of the piece before stay as they were, whole.
        std::vector<dwtest::Ligne> lus = dwtest::lignes_piece(premier);
        ASSERT_GE(lus.size(), avant.size());
        lus.resize(avant.size());
        EXPECT_EQ(dwtest::compare(avant, lus, 0.0), "");
        for (int e = 1; e <= dernier_avant; e++)
            EXPECT_EQ(valid_elt(e), valides[e - 1]) << e;
        if (c.resultat == 0) {
            EXPECT_EQ(int(dwtest::lignes_piece(dernier_avant + 1).size()), c.niveaux);
        }
    }
}

}  // namespace
