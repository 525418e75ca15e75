// A 100-page sheet of 17 view windows: each page's zones applied to the open graphic windows and
// read back through the sheet model, against the same records copied into the same window state
// and back directly from an array. Both check the attributes read back against those applied.
#include "gd_banc.h"

#include "gd_listes.h"
#include "gd_structure.h"

#include "ba_zom.h"
#include "gr_fen.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int NB_PAGES = 100, NB_VUES = 17, NB_FENETRES = 15;

struct Feuille {
    bool ok = false;
    int fen[NB_FENETRES] = {};
    // The records of every page, page after page in view order, as the zones hold them.
    std::vector<GD_ATT_FEN_GDAO> pages;
    Feuille()
    {
        gdbench::Banc* banc = gdbench::banc();
        if (!banc)
            return;
        banc->vide();
        fen[0] = open_fenetre(10, 410, 10, 310);
        if (fen[0] < 1)
            return;
        select_fenetre(fen[0]);
        setscale(0, 1000, 0, 1000);
        istate[IS_FENETRE_FEUILLE] = fen[0];
        rstate[RS_HAUTEUR_PAPIER] = 297, rstate[RS_LARGEUR_PAPIER] = 420, rstate[RS_COEF_UNITE] = 1;
        for (int i = 1; i < NB_FENETRES; i++) {
            fen[i] = open_fenetre(20 + 60 * i, 300 + 60 * i, 20 + 40 * i, 220 + 40 * i);
            if (fen[i] < 1)
                return;
        }
        gd_init_liste_bdd();
        gd_init_liste_fen();
        gd_init_tab_ind_fen();
        GD_SBDDGDAO m;
        gd_init_membre_liste_bdd(&m);
        gd_append_membre_liste_bdd(&m);
        for (int j = 0; j < NB_VUES; j++) {
            int slot = -1;
            gd_trouve_indfen_libre(fen[j % NB_FENETRES], &slot);
            gd_cree_sfen_default(5, j + 1, 0, 0, slot, 0);
        }
        for (int p = 2; p <= NB_PAGES; p++)
            gd_cree_page_supp(0);
        GD_FEN_TYP* t = gd_entree_liste_fen(0);
        pages.resize(NB_PAGES * NB_VUES);
        for (int p = 0; p < NB_PAGES; p++)
            for (int j = 0; j < NB_VUES; j++) {
                // Views sharing a window share its attributes, so that what is read back is theirs.
                const int v = j % NB_FENETRES;
                GD_ATT_FEN_GDAO& a = pages[p * NB_VUES + j];
                gd_init_att_fen(&a);
                a.nc = (p + v) % 255, a.bc = uint8_t(p % 2), a.np = 1;
                a.cv[v % 8] = 0x5555u * uint32_t(p + 1);
                a.xmin = 1 + p, a.xmax = 101 + p + v, a.ymin = 1 + v, a.ymax = 81 + p;
                GD_SZAB z;
                gd_init_membre_liste_zab(&z);
                z.ind_bdd = 0;
                z.att_fen = a;
                gd_put_membre_liste_zab(&t->fen_zab, p * NB_VUES + j, &z);
            }
        ok = true;
    }
};

Feuille& feuille()
{
    static Feuille f;
    return f;
}

// The fields that go to a window and come back, extent and scale left out (setscale widens one).
bool memes(const GD_ATT_FEN_GDAO& a, const GD_ATT_FEN_GDAO& b)
{
    return a.nc == b.nc && a.bc == b.bc && a.np == b.np && a.gl == b.gl && memcmp(a.cv, b.cv, sizeof a.cv) == 0 &&
           memcmp(a.pv, b.pv, sizeof a.pv) == 0 && memcmp(a.ma, b.ma, sizeof a.ma) == 0;
}

// Through the sheet model: each page pushed into the windows and pulled back into its zones.
bool par_le_modele()
{
    for (int p = 1; p <= NB_PAGES; p++)
        if (gd_put_attrib_fenetre(p) != 0 || gd_get_attrib_fenetre(p) != 0)
            return false;
    GD_FEN_TYP* t = gd_entree_liste_fen(0);
    int k = 0;
    for (const GD_SZAB* z = t->fen_zab.zab; z; z = z->suiv, k++)
        if (!memes(z->att_fen, feuille().pages[k]))
            return false;
    return k == NB_PAGES * NB_VUES;
}

// The plain way: the same records from an array into the same windows and back.
bool par_copie(std::vector<GD_ATT_FEN_GDAO>& lus)
{
    lus = feuille().pages;
    for (int p = 0; p < NB_PAGES; p++) {
        for (int j = 0; j < NB_VUES; j++)
            gd_att_fgx_copie_fen(feuille().fen[j % NB_FENETRES], &lus[p * NB_VUES + j]);
        for (int j = 0; j < NB_VUES; j++)
            gd_fen_copie_att_fgx(feuille().fen[j % NB_FENETRES], &lus[p * NB_VUES + j]);
    }
    for (size_t k = 0; k < lus.size(); k++)
        if (!memes(lus[k], feuille().pages[k]))
            return false;
    return true;
}

void BM_ApplyPageZones(benchmark::State& state)
{
    if (!feuille().ok) {
        state.SkipWithError("no sheet");
        return;
    }
    bool bon = true;
    for (auto _ : state)
        bon = bon && par_le_modele();
    if (!bon)
        state.SkipWithError("the zones read back differ from those applied");
    state.counters["zones"] = NB_PAGES * NB_VUES;
}
BENCHMARK(BM_ApplyPageZones)->Unit(benchmark::kMillisecond);

void BM_CopyPageRecords(benchmark::State& state)
{
    if (!feuille().ok) {
        state.SkipWithError("no sheet");
        return;
    }
    std::vector<GD_ATT_FEN_GDAO> lus;
    bool bon = true;
    for (auto _ : state)
        bon = bon && par_copie(lus);
    if (!bon)
        state.SkipWithError("the records read back differ from those applied");
    // The sheet's path on the same sheet, timed once here: the ratio of the two.
    const auto t0 = std::chrono::steady_clock::now();
    const bool modele = par_le_modele();
    const auto t1 = std::chrono::steady_clock::now();
    par_copie(lus);
    const auto t2 = std::chrono::steady_clock::now();
    if (!modele)
        state.SkipWithError("the sheet's path reads back other zones");
    state.counters["sheet_over_copy"] = std::chrono::duration<double>(t1 - t0).count() /
                                        std::chrono::duration<double>(t2 - t1).count();
}
BENCHMARK(BM_CopyPageRecords)->Unit(benchmark::kMillisecond);

}  // namespace
