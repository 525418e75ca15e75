// Hatch composites: the table edited from the dialog, its list, the sample and the mosaic of
// eight samples a page, and the hatching of a block's cut faces with the composite of its
// material.
#include "lw_cmd.h"
#include "lw_hac.h"
#include "lw_rnd.h"
#include "lw_tab.h"
#include "lw_txt.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_maj_svc.h"
#include "ba_mat.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "ge_hac.h"
#include "gr_ent.h"
#include "gr_gfx.h"
#include "io_pan.h"
#include "x11_evt.h"
#include "x11_des.h"
#include "x11_ini.h"
#include "x11_lst.h"

#include <cstdio>

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The composite named nom (the first equal entry), or null.
const lw_composite* composite_nomme(const char* nom)
{
    // The comparison stops at the width of the field, so a stored name that fills it without a
    // final zero is not read past its end.
    for (int i = 0; i < nb_comp; i++)
        if (std::strncmp(tab_comp[i].nom, nom, sizeof tab_comp[i].nom) == 0)
            return &tab_comp[i];
    return nullptr;
}

bool confondus(const double* a, const double* b)
{
    // Each axis is compared by itself, and a difference equal to tolC already separates the
    // points.
    return std::fabs(a[0] - b[0]) < tolC && std::fabs(a[1] - b[1]) < tolC && std::fabs(a[2] - b[2]) < tolC;
}

// One closed outline through the hatching writer with the composite's pattern.
int hachure_chaine(int nplan, int ind, const lw_composite& c, std::vector<double>& chaine)
{
    // The table's lengths are multiplied by the coefficient of the current piece, while the angle
    // passes unchanged: with coefficient 10, a step of 2.5 becomes 25.
    const double coef = coef_bdd_uni_gen[indpiece_bdd];
    double pt0[3] = {c.pt_off[0] * coef, c.pt_off[1] * coef, c.pt_off[2] * coef};
    char fon[sizeof c.fon];
    std::memcpy(fon, c.fon, sizeof fon);
    // Ends the copied font name even when the field of the table is full.
    fon[sizeof fon - 1] = 0;
    return traite_hachure_bloc(nplan, c.col, c.tra, l_couche(ind), c.typ, pt0, c.pas * coef, c.ang, c.tai * coef,
                               char(c.car & 0xff), fon, int(chaine.size() / 3), chaine.data());
}

constexpr int PANEL_COMPOSITES = 113;
constexpr int PANEL_MOSAIQUE = 116;
constexpr int LISTE = 18;

double coef_piece() { return coef_bdd_uni_gen[indpiece_bdd]; }

// Grows or shrinks the table from n to m records, the common part kept; false when memory is
// short (the table is then unchanged).
bool retaille(size_t n, size_t m)
{
    // Zero records need no memory and leave a null table; a null pointer is a failure only when m
    // is not zero.
    auto* q = m ? static_cast<lw_composite*>(mallocC_vierge(unsigned(m * sizeof(lw_composite)))) : nullptr;
    if (m && !q)
        return false;
    // When shrinking, only the first m records are copied; the old block is then freed with its
    // old size n.
    if (tab_comp && q)
        std::memcpy(q, tab_comp, std::min(n, m) * sizeof(lw_composite));
    if (tab_comp)
        freeC(tab_comp, unsigned(n * sizeof(lw_composite)));
    // nb_comp is not changed here: the callers adjust it once this has succeeded.
    tab_comp = q;
    note_table_composites();
    return true;
}

void rafraichit_liste()
{
    maj_liste_state(LISTE);
    grx_modif_items_liste(LISTE);
}

// The pattern of composite kind typ drawn inside the frame x0, y0 to x1, y1 of the current
// zone: a frame in the neutral colour, then the pattern in its colour and line.
void dessine_echantillon(int x0, int y0, int x1, int y1, int couleur, int trait, int typ, double* origine,
                         double pas, double angle_h, double taille, int car, char* font)
{
    sysattribut_tracer(0, recup_couleur_neutre(), 0, 0, 0);
    sysline_bouton(x0, y0, x1, y0);
    sysline_bouton(x1, y0, x1, y1);
    sysline_bouton(x1, y1, x0, y1);
    sysline_bouton(x0, y1, x0, y0);
    // The first corner is repeated to close the outline, which makes five points of three
    // coordinates.
    double cadre[15] = {double(x0), double(y0), 0, double(x1), double(y0), 0, double(x1), double(y1), 0,
                        double(x0), double(y1), 0, double(x0), double(y0), 0};
    // trait packs the line type and thickness as line4 writes them: 203 is type 3 with thickness
    // 2.
    sysattribut_tracer(0, couleur, trait % 100, trait / 100, 0);
    dessin_hachure_direct(-1, typ, nullptr, origine, pas, angle_h, taille, char(car & 0xff), font, 1, 5, cadre);
}

} // namespace

int lwk_hac_maj_lst(void)
{
    if (nb_comp <= 0 || !lsstate || !lnstate)
        return 0;
    const size_t n = size_t(lnstate[LISTE]);
    char* lignes = lsstate[LISTE];
    // The lines present are kept and the new ones follow: with 2 lines and 3 composites the buffer
    // holds 5, and the first new one starts at 2 * LONG_SSTATE.
    const size_t avant = n * LONG_SSTATE, apres = (n + size_t(nb_comp)) * LONG_SSTATE;
    auto* q = static_cast<char*>(mallocC_vierge(unsigned(apres)));
    // Nothing has been changed yet, so without memory the former list and its count stay in place.
    if (!q)
        return 0;
    if (lignes) {
        std::memcpy(q, lignes, avant);
        freeC(lignes, unsigned(avant));
    }
    for (int i = 0; i < nb_comp; i++)
        std::snprintf(q + avant + size_t(i) * LONG_SSTATE, LONG_SSTATE, "%.*s", int(sizeof tab_comp[i].nom),
                      tab_comp[i].nom);
    // Pointer and count change together, after all the lines are written.
    lsstate[LISTE] = q;
    lnstate[LISTE] = int32_t(n) + nb_comp;
    return 0;
}

int lwk_hac_maj_sst(int ind)
{
    if (ind < 0 || ind >= nb_comp)
        return 0;
    const lw_composite& c = tab_comp[ind];
    const double coef = coef_piece();
    std::snprintf(sstate[71], LONG_SSTATE, "%.*s", int(sizeof c.nom), c.nom);
    istate[IS_COULEUR] = c.col;
    istate[IS_TRAIT] = c.tra;
    // The dialog numbers the kinds from 1 and the table from 0; lwk_aj_composite takes the 1 off
    // again.
    istate[IS_TYPE_HACHURE] = c.typ + 1;
    // Relies on the three origin states following one another in rstate.
    for (int k = 0; k < 3; k++)
        rstate[RS_ORIGINE_HACHURE_X + k] = c.pt_off[k] * coef;
    rstate[RS_PAS_HACHURE] = c.pas * coef;
    rstate[RS_ANGLE_HACHURE] = c.ang;
    rstate[RS_TAILLE_HACHURE] = c.tai * coef;
    istate[IS_CARACTERE_HACHURE] = c.car;
    std::snprintf(sstate[40], LONG_SSTATE, "%.*s", int(sizeof c.fon), c.fon);
    reaffiche_couleur_trait();
    const int genre = c.typ + 1;
    // Kind 1 opens real fields 131 and 132; kind 3 opens real fields 132 and 133 and integer field
    // 131; another kind closes all four.
    change_activite_un_item_panels(FAM_RSTATE, 131, genre == 1);
    change_activite_un_item_panels(FAM_RSTATE, 132, genre == 1 || genre == 3);
    change_activite_un_item_panels(FAM_RSTATE, 133, genre == 3);
    change_activite_un_item_panels(FAM_ISTATE, 131, genre == 3);
    reaffiche_un_item_panels(FAM_SSTATE, 71);
    reaffiche_un_item_panels(FAM_SSTATE, 14);
    for (int k = 128; k <= 133; k++)
        reaffiche_un_item_panels(FAM_RSTATE, k);
    reaffiche_un_item_panels(FAM_ISTATE, 130);
    reaffiche_un_item_panels(FAM_ISTATE, 131);
    // Comes last because the sample is drawn from the dialog state filled above, not from the
    // table.
    lwk_trace_composite(3);
    return 0;
}

int lwk_aj_composite(void)
{
    const char* nom = sstate[71];
    // The six stars are what lwk_supp_composite leaves after a removal, so they count as no name.
    if (!nom[0] || !std::strcmp(nom, "******")) {
        bufi[1] = 8;
        agt_erreur(15);
        return 0;
    }
    int k = -1;
    for (int i = 0; i < nb_comp; i++)
        if (std::strncmp(tab_comp[i].nom, nom, sizeof tab_comp[i].nom) == 0)
            k = i;
    if (k >= 0) {
        int fenetre = 0, reponse = 0;
        // Only answer 2 replaces the entry; another answer or a failed question leaves the table
        // as it was.
        if (question_mess(11, 8, &fenetre, &reponse) != 0 || reponse != 2)
            return 0;
    } else {
        if (!retaille(size_t(nb_comp), size_t(nb_comp) + 1))
            return 0;
        // The new record takes the old count as its index: with 4 entries, k is 4 and nb_comp
        // becomes 5.
        k = nb_comp++;
    }
    // Taken after retaille, which moves the table; a reference from before would point into freed
    // memory.
    lw_composite& c = tab_comp[k];
    const double coef = coef_piece();
    std::memset(&c, 0, sizeof c);
    std::snprintf(c.nom, sizeof c.nom, "%s", nom);
    c.col = istate[IS_COULEUR];
    c.tra = istate[IS_TRAIT];
    c.typ = istate[IS_TYPE_HACHURE] - 1;
    // Lengths are divided by the coefficient, the reverse of lwk_hac_maj_sst: with coefficient 10,
    // an offset of 25 in the dialog is stored as 2.5.
    for (int q = 0; q < 3; q++)
        c.pt_off[q] = rstate[RS_ORIGINE_HACHURE_X + q] / coef;
    c.pas = rstate[RS_PAS_HACHURE] / coef;
    c.ang = rstate[RS_ANGLE_HACHURE];
    c.tai = rstate[RS_TAILLE_HACHURE] / coef;
    c.car = istate[IS_CARACTERE_HACHURE];
    std::snprintf(c.fon, sizeof c.fon, "%s", sstate[40]);
    rafraichit_liste();
    return 0;
}

int lwk_supp_composite(void)
{
    if (!listate || !lcstate || listate[LISTE] < 1 || !lcstate[LISTE])
        return 0;
    // The line number serves directly as the table index, so the list has to follow the table's
    // order. Only the first selected line is used.
    const int c = lcstate[LISTE][0];
    if (c < 0 || c >= nb_comp)
        return 0;
    const size_t n = size_t(nb_comp);
    // The two ranges overlap, hence memmove. Removing entry 1 of 4 moves 4 - 1 - 1 = 2 records
    // down by one place.
    std::memmove(tab_comp + c, tab_comp + c + 1, (n - size_t(c) - 1) * sizeof(lw_composite));
    if (!retaille(n, n - 1))
        return 0;
    nb_comp--;
    std::strcpy(sstate[71], "******");
    reaffiche_un_item_panels(FAM_SSTATE, 71);
    rafraichit_liste();
    return 0;
}

int lwk_trace_composite(int zone)
{
    int nb = 2, fenetre[5] = {}, largeur[5] = {}, hauteur[5] = {};
    recupere_info_zone_graph(&nb, 10, zone, fenetre, largeur, hauteur);
    if (nb < 1 || nb > 2)
        return 0;
    const int W = largeur[0], H = hauteur[0];
    // The dialog state is already in the piece's units, so no coefficient is applied here, unlike
    // in the mosaic.
    double origine[3] = {rstate[RS_ORIGINE_HACHURE_X], rstate[RS_ORIGINE_HACHURE_Y], rstate[RS_ORIGINE_HACHURE_Z]};
    for (int z = 0; z < nb; z++) {
        select_bouton(fenetre[z]);
        // Each window's image is allocated, drawn, shown and released before the next window is
        // selected.
        grx_alloue_image_bouton(fenetre[z], 0);
        sysclearall_bouton();
        dessine_echantillon(10, 10, W - 10, H - 10, istate[IS_COULEUR], istate[IS_TRAIT], istate[IS_TYPE_HACHURE] - 1, origine, rstate[RS_PAS_HACHURE],
                            rstate[RS_ANGLE_HACHURE], rstate[RS_TAILLE_HACHURE], istate[IS_CARACTERE_HACHURE], sstate[40]);
        grx_trace_image_bouton(1);
        grx_desalloue_image_bouton();
    }
    return 0;
}

int lwk_affiche_composites(int dec)
{
    if (!panel_ouvert_ref(PANEL_MOSAIQUE))
        affiche_panel_ref(PANEL_MOSAIQUE);
    grx_flush_tous_evenements();
    int nb = 1, fenetre[5] = {}, largeur[5] = {}, hauteur[5] = {};
    recupere_info_zone_graph(&nb, 10, 10, fenetre, largeur, hauteur);
    if (nb < 1)
        return 0;
    select_bouton(fenetre[0]);
    grx_alloue_image_bouton(fenetre[0], 0);
    sysclearall_bouton();
    const double marge = 5.0;
    // Each cell is an eighth of the width with a margin on both sides. With 800 pixels, l is 90
    // and cell 2 starts at 5 + 2 * 100 = 205.
    const int l = int(largeur[0] / 8 - 2 * marge), h = int(hauteur[0] - 2 * marge);
    const double coef = coef_piece();
    for (int i = 0; i < 8; i++) {
        // Page 2 shows composites 16 to 23. The loop stops at the end of the table, so the cells
        // left over stay empty, as does the whole page for a negative dec.
        const int k = 8 * dec + i;
        if (k < 0 || k >= nb_comp)
            break;
        lw_composite& c = tab_comp[k];
        const int x0 = int(marge + i * (l + 2 * marge)), y0 = int(marge);
        double origine[3] = {c.pt_off[0] * coef, c.pt_off[1] * coef, c.pt_off[2] * coef};
        char fon[sizeof c.fon];
        std::memcpy(fon, c.fon, sizeof fon);
        fon[sizeof fon - 1] = 0;
        dessine_echantillon(x0, y0, x0 + l, y0 + h, c.col, c.tra, c.typ, origine, c.pas * coef, c.ang, c.tai * coef,
                            c.car, fon);
    }
    grx_trace_image_bouton(1);
    grx_desalloue_image_bouton();
    return 0;
}

int lwk_edit_composites(int, int)
{
    if (!panel_ouvert_ref(PANEL_COMPOSITES))
        affiche_panel_ref(PANEL_COMPOSITES);
    grx_flush_tous_evenements();
    lwk_trace_composite(3);
    return 0;
}

int lwk_lib_hachures(int, int)
{
    lwk_set_decalage(1, 0);
    lwk_affiche_composites(0);
    return 0;
}

int lwk_cree_hachure_bloc(int nplan, int ind, int, int nb_seg, double* seg)
{
    if (nb_seg <= 0 || !seg)
        return 0;
    char nom[256] = {};
    // The material of element ind gives the composite's name. No hatching for the material, an
    // empty name or a name not in the table all return 0: the face simply stays without hatching.
    if (!indique_hachure_materiau(l_ngda(ind), nom) || !nom[0])
        return 0;
    const lw_composite* c = composite_nomme(nom);
    if (!c)
        return 0;
    try {
        // One mark for each segment, so that none enters two outlines. Marks are kept even when
        // the chain they served stays open.
        std::vector<char> examine(size_t(nb_seg), 0);
        std::vector<double> chaine;
        for (int d = 0; d < nb_seg; d++) {
            if (examine[size_t(d)])
                continue;
            examine[size_t(d)] = 1;
            // A segment is six doubles, two points of three coordinates, and both ends of segment
            // d begin the chain.
            chaine.assign(seg + 6 * d, seg + 6 * d + 6);
            bool ferme = false;
            // i advances only when a segment does not fit. After a join the search starts again at
            // 0, since a segment passed over earlier may touch the new end; each join uses up a
            // segment, so the loop ends.
            for (int i = 0; i < nb_seg && !ferme;) {
                const double* s = seg + 6 * i;
                // Read again on each turn, because the insertion below may move the vector's
                // storage.
                const double* dernier = &chaine[chaine.size() - 3];
                const double* ajout = nullptr;
                // Segments may lie in either direction, and the end that does not touch is the one
                // added. A chain ending at (10, 0, 0) that meets (10, 10, 0) to (10, 0, 0) grows
                // by (10, 10, 0).
                if (!examine[size_t(i)] && confondus(s, dernier))
                    ajout = s + 3;
                else if (!examine[size_t(i)] && confondus(s + 3, dernier))
                    ajout = s;
                if (!ajout) {
                    i++;
                    continue;
                }
                examine[size_t(i)] = 1;
                chaine.insert(chaine.end(), ajout, ajout + 3);
                // The outline is closed when the added point falls back on the first. That point
                // stays in the chain, so a square of four segments gives five points.
                ferme = confondus(ajout, chaine.data());
                i = 0;
            }
            // An open chain is dropped without an error and the search goes on with the remaining
            // segments.
            if (!ferme)
                continue;
            const int r = hachure_chaine(nplan, ind, *c, chaine);
            // The first failure ends the work: later outlines are not hatched, and the writer's
            // code goes back to the caller.
            if (r)
                return r;
        }
    } catch (const std::bad_alloc&) {
        // The vectors release themselves; outlines already passed to the writer are not undone.
        return -73;
    }
    return 0;
}
