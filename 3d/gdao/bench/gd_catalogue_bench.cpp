// A catalogue of 50 piece files filled page after page through its command (the window picked by
// a click, the files answered to the chooser), against reading the same files with the piece
// reader; and a record card of 10 annex databases stored and read back, against writing and
// reading those databases directly. Each compares the databases it ends with.
#include "gd_banc.h"

#include "gd_charge.h"
#include "gd_int.h"
#include "gd_fiche.h"
#include "gd_remplir.h"

#include "ba_fic.h"
#include "ba_pce.h"
#include "fi_sel.h"
#include "ge_ecr.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "gd_choix_test.h"

namespace {

namespace fs = std::filesystem;

constexpr int NB_FICHIERS = 50, NB_ZONES = 4, NB_BASES = 10;

std::string nom_piece(int k) { return "C" + std::to_string(k) + ".PCE"; }

// The piece files, written into the fixture's directory: file k holds 10 + k segments.
bool pieces(gdbench::Banc& b)
{
    const fs::path d = b.dir_.path() / "catalogue";
    repertoire_choix = d.string() + "/";
    if (fs::exists(d / nom_piece(NB_FICHIERS)))
        return true;
    fs::create_directories(d);
    passerelle_bdd(0);
    for (int k = 1; k <= NB_FICHIERS; k++) {
        const int premier = dernier_elt() + 1;
        for (int i = 0; i < 10 + k; i++) {
            double a[3] = {double(i), double(k), 0}, c[3] = {double(i) + 0.5, double(k) + 10, 0};
            int seg = -1;
            if (ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 1, 1, 0, MAXELT_gen, MAXELT_gen, 0, 0, a, c, &seg) != 0)
                return false;
        }
        const std::string nom = nom_piece(k), acis = "C" + std::to_string(k) + ".SAT";
        const int r = ecrit_bdd_elt_general(0, repertoire_choix.c_str(), nom.c_str(), acis.c_str(), "");
        // Everything the segments made goes before the next piece.
        for (int e = premier; !fin_elt(e); e++)
            if (valid_elt(e))
                sup_bdd_elt(e);
        if (r != 1)
            return false;
    }
    passerelle_bdd(GD_BDD_FEUILLE);
    return true;
}

// What a database holds: each valid element's type and coordinates, in order.
std::vector<std::string> contenu_slot(int slot)
{
    std::vector<std::string> v;
    if (slot < 0 || !test_passerelle_bdd(slot))
        return v;
    const int avant = indice_passerelle_bdd();
    passerelle_bdd(slot);
    for (int e = 0; !fin_elt(e); e++) {
        if (!valid_elt(e))
            continue;
        std::string s = std::to_string(l_type(e));
        double* t = nullptr;
        int32_t nb = 0;
        if (l_adrfca(3, &nb, &t, e) && t)
            for (int i = 0; i < 3 * nb; i++)
                s += " " + std::to_string(t[i]);
        v.push_back(s);
    }
    passerelle_bdd(avant);
    return v;
}

std::vector<std::string> contenu_membre(int ind)
{
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    if (ind < 0 || ind == gd_ind_bdd_vierge())
        return {};
    return contenu_slot(gd_trouve_membre_liste_bdd(ind, &m));
}

// A sheet of zones 0 to NB_ZONES - 1 of type 7 in a row, nothing loaded; false when it cannot be laid.
bool feuille_catalogue(gdbench::Banc& b, int* vue0)
{
    b.vide();
    if (b.base() <= 0 || !pieces(b))
        return false;
    std::vector<int> e;
    for (int z = 0; z < NB_ZONES; z++)
        e.push_back(b.fenetre(7, -100 + 50.0 * z + 2, -40, -100 + 50.0 * (z + 1) - 2, 40, z));
    gd_set_controle_unicite_bdd();
    gd_init_remplissage();
    *vue0 = b.vue(e[0]);
    b.settle();
    return gd_ind_bdd_vierge() >= 0 && *vue0 > 0;
}

// A click in the middle of a view window.
void clique_vue(gdbench::Banc& b, int w)
{
    XWindowAttributes a;
    XGetWindowAttributes(b.peer_, b.xwindow(w), &a);
    b.clique_dans(w, a.width / 2, a.height / 2);
}

// The files the catalogue shows, zone after zone and page after page: each file's database.
std::vector<std::vector<std::string>> catalogue_montre(int* charges)
{
    std::vector<std::vector<std::string>> v;
    *charges = 0;
    for (int k = 0; k < NB_FICHIERS; k++) {
        int ind = -1;
        gd_trouve_bdd2(7, 1 + k / NB_ZONES, k % NB_ZONES, 0, 0, &ind);
        v.push_back(contenu_membre(ind));
        *charges += v.back().empty() ? 0 : 1;
    }
    return v;
}

// A free annex slot opened for a piece file, sized from the file's header; false when it cannot be.
bool ouvre_pour(int slot, const char* adrs, const char* fic)
{
    char lu[TAILLE_NOM_FIC];
    int version = 0;
    int16_t geo = 0, pro = 0, tra = 0;
    if (slot < 0 || caracs_bdd_elt(adrs, fic, lu, &version, &geo, &pro, &tra) != 0)
        return false;
    affecte_maxi_bdd_annexes(slot, geo + 100, pro + 1, 101, tra + 1);
    ouvre_multi_bdd_annexe(slot);
    passerelle_bdd(slot);
    return true;
}

// The plain way: each file read with the piece reader into one free annex slot, noted, and closed.
std::vector<std::vector<std::string>> lit_pieces()
{
    std::vector<std::vector<std::string>> v;
    const int slot = gd_recup_bdd_libre();
    for (int k = 1; k <= NB_FICHIERS; k++) {
        char lu[TAILLE_NOM_FIC];
        const std::string nom = nom_piece(k), acis = "C" + std::to_string(k) + ".SAT";
        if (!ouvre_pour(slot, repertoire_choix.c_str(), nom.c_str())) {
            v.emplace_back();
            continue;
        }
        const int r = lire_bdd_elt_general(7, repertoire_choix.c_str(), nom.c_str(), acis.c_str(), lu);
        v.push_back(r == 1 ? contenu_slot(slot) : std::vector<std::string>{});
        ferme_multi_bdd_annexe(slot);
    }
    passerelle_bdd(GD_BDD_FEUILLE);
    return v;
}

double secondes(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The annex slots 6 to 49 hold 43 files beside the blank database: the 7 last files find no slot
// and their zones show none (counter "loaded"); the anchor reads all 50.
void BM_FillCatalogue50(benchmark::State& state)
{
    gdbench::Banc* b = gdbench::banc();
    int w = 0;
    if (!b || !feuille_catalogue(*b, &w)) {
        state.SkipWithError("no sheet");
        return;
    }
    std::vector<std::string> fics;
    for (int k = 1; k <= NB_FICHIERS; k++)
        fics.push_back(nom_piece(k));
    double sujet = 0, ancre = 0;
    int charges = 0, n = 0;
    for (auto _ : state) {
        reponse_choix = &fics;
        double t = 0;
        b->joue(
            [&] {
                const auto t0 = std::chrono::steady_clock::now();
                const int r = appel_gdao(25140, 0);
                t = secondes(t0);
                return r;
            },
            [&] { clique_vue(*b, w); });
        reponse_choix = nullptr;
        state.SetIterationTime(t);
        sujet += t;
        const auto vu = catalogue_montre(&charges);
        const int pages = gd_cherche_derniere_page();
        // The anchor needs a slot: the catalogue's databases go with the sheet.
        feuille_catalogue(*b, &w);
        const auto t0 = std::chrono::steady_clock::now();
        const auto lu = lit_pieces();
        ancre += secondes(t0);
        n++;
        bool pareil = pages == (NB_FICHIERS + NB_ZONES - 1) / NB_ZONES && charges > 0;
        for (size_t k = 0; k < vu.size() && pareil; k++)
            pareil = !lu[k].empty() && (vu[k].empty() || vu[k] == lu[k]);
        if (!pareil) {
            state.SkipWithError("the catalogue's databases differ from the files read directly");
            break;
        }
    }
    if (n > 0) {
        state.counters["loaded"] = charges;
        state.counters["anchor_ms"] = 1e3 * ancre / n;
        state.counters["ratio"] = sujet / ancre;
    }
}
BENCHMARK(BM_FillCatalogue50)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ReadPieces50(benchmark::State& state)
{
    gdbench::Banc* b = gdbench::banc();
    int w = 0;
    if (!b || !feuille_catalogue(*b, &w)) {
        state.SkipWithError("no sheet");
        return;
    }
    for (auto _ : state) {
        const auto lu = lit_pieces();
        if (lu.size() != NB_FICHIERS || std::any_of(lu.begin(), lu.end(), [](const auto& c) { return c.empty(); })) {
            state.SkipWithError("a file was not read");
            break;
        }
    }
}
BENCHMARK(BM_ReadPieces50)->Unit(benchmark::kMillisecond)->Iterations(5);

// A filled sheet of NB_BASES windows, each showing one of the catalogue's pieces in a slot of its
// own; false when it cannot be laid.
bool feuille_fiche(gdbench::Banc& b, const fs::path& cartes)
{
    b.vide();
    if (b.base() <= 0 || !pieces(b))
        return false;
    fs::remove_all(cartes);
    fs::create_directories(cartes);
    snprintf(sstate[12], LONG_SSTATE, "%s/", cartes.c_str());
    snprintf(sstate[2], LONG_SSTATE, "%s", repertoire_choix.c_str());
    snprintf(sstate[10], LONG_SSTATE, "MOTOR.PCE");
    istate[IS_MODE_ICONE] = 4;
    istate[IS_FENETRE_ACTIVE] = istate[IS_FENETRE_FEUILLE];
    bstate[BS_LIEN_BASES_ANNEXES] = 0;
    for (int k = 0; k < NB_BASES; k++)
        b.fenetre(5, -100 + 40.0 * (k % 5) + 2, -100 + 100.0 * (k / 5) + 2, -100 + 40.0 * (k % 5 + 1) - 2,
                  -100 + 100.0 * (k / 5 + 1) - 2, k + 1);
    gd_set_controle_unicite_bdd();
    gd_init_remplissage();
    if (gd_ind_bdd_vierge() < 0)
        return false;
    for (int k = 0; k < NB_BASES; k++) {
        int ind = -1, nb = 0;
        gd_charge_bdd(1, 7, 0, sstate[2], nom_piece(k + 1).c_str(), 1, &ind);
        if (ind < 0 || ind == gd_ind_bdd_vierge())
            return false;
        gd_remp_fen(0, 0, 0, 1, 5, k + 1, 0, 0, ind, &nb);
    }
    b.settle();
    return true;
}

// The databases the windows show, zone after zone, and their slots.
std::vector<std::vector<std::string>> bases_fiche(std::vector<int>* slots)
{
    std::vector<std::vector<std::string>> v;
    slots->clear();
    for (int k = 1; k <= NB_BASES; k++) {
        int ind = -1;
        gd_trouve_bdd2(5, 1, k, 0, 0, &ind);
        GD_SBDDGDAO m;
        gd_init_membre_liste_bdd(&m);
        const int s = ind >= 0 ? gd_trouve_membre_liste_bdd(ind, &m) : -1;
        slots->push_back(s);
        v.push_back(contenu_slot(s));
    }
    return v;
}

// The card stored, the sheet and its databases freed, and the card read back; 0 when both went.
int stocke_relit()
{
    snprintf(sstate[87], LONG_SSTATE, "CARD.FIC");
    char ext[] = "FIC";
    int err = -1, inter = -1;
    if (gd_gere_fiche(2, sstate[12], ext, sstate[87], &err, &inter) != 1 || err != 0)
        return err ? err : -1;
    gd_undef_fenetre_base_gdao(0);
    char nom[LONG_SSTATE] = "CARD.FIC";
    err = -1;
    gd_lire_fiche(sstate[12], nom, &err);
    return err;
}

// The plain way: each database written to a piece file of its own and read back into a fresh slot.
std::vector<std::vector<std::string>> ecrit_relit(const std::vector<int>& slots, const fs::path& d)
{
    std::vector<std::vector<std::string>> v;
    std::vector<int> lus;
    for (size_t k = 0; k < slots.size(); k++) {
        const std::string nom = "D" + std::to_string(k) + ".PCE", acis = "D" + std::to_string(k) + ".SAT";
        passerelle_bdd(slots[k]);
        if (ecrit_bdd_elt_general(2, d.c_str(), nom.c_str(), acis.c_str(), "") != 1)
            break;
        const int s = gd_recup_bdd_libre();
        if (!ouvre_pour(s, d.c_str(), nom.c_str()))
            break;
        lus.push_back(s);
        char lu[TAILLE_NOM_FIC];
        if (lire_bdd_elt_general(7, d.c_str(), nom.c_str(), acis.c_str(), lu) != 1)
            break;
        v.push_back(contenu_slot(s));
    }
    for (int s : lus)
        ferme_multi_bdd_annexe(s);
    passerelle_bdd(GD_BDD_FEUILLE);
    return v;
}

// Elements without their histories are the same records: the contents compare as they are.
void BM_StoreReadCard10(benchmark::State& state)
{
    gdbench::Banc* b = gdbench::banc();
    const fs::path cartes = b ? b->dir_.path() / "cartes" : fs::path();
    if (!b || !feuille_fiche(*b, cartes)) {
        state.SkipWithError("no sheet");
        return;
    }
    const fs::path directs = b->dir_.path() / "directs";
    fs::create_directories(directs);
    std::vector<int> slots;
    const auto avant = bases_fiche(&slots);
    gxbench::Alternance a(state);
    for (auto _ : state) {
        const int r = a.sujet([&] { return stocke_relit(); });
        const auto relu = a.hors_mesure([&] { return bases_fiche(&slots); });
        const auto direct = a.ancre([&] { return ecrit_relit(slots, directs); });
        if (r != 0 || relu != avant || direct != avant) {
            state.SkipWithError("the card's databases read back differ from those stored");
            break;
        }
    }
    state.counters["databases"] = NB_BASES;
}
BENCHMARK(BM_StoreReadCard10)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteRead10Databases(benchmark::State& state)
{
    gdbench::Banc* b = gdbench::banc();
    const fs::path cartes = b ? b->dir_.path() / "cartes" : fs::path();
    if (!b || !feuille_fiche(*b, cartes)) {
        state.SkipWithError("no sheet");
        return;
    }
    const fs::path directs = b->dir_.path() / "directs";
    fs::create_directories(directs);
    std::vector<int> slots;
    const auto avant = bases_fiche(&slots);
    for (auto _ : state)
        if (ecrit_relit(slots, directs) != avant) {
            state.SkipWithError("the databases read back differ from those written");
            break;
        }
}
BENCHMARK(BM_WriteRead10Databases)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
