// Placing texts: the creation and modification commands, their step machine, the position in
// the record, writing, the frame and display data of a text, and the text panel's services.
#include "ge_txt.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "ap_cmd.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_sys.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "bd_unx.h"
#include "ge_cmd.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_fon.h"
#include "gr_uti.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_edi.h"
#include "x11_sys.h"

namespace {

enum { MIRE_TEXTE = 144 };

bool creation_de(const TEXTE* t) { return t->indelt == MAXELT_gen; }

bool bloc_de(int nofo) { return nofo == TXT_NOFO_BLOC || nofo == TXT_NOFO_MODIF_BLOC; }

// The buffer is handed back with len_texte as its size, so the length must not change while the
// buffer lives. Clearing both fields makes a second call do nothing.
void libere_texte(TXT* t)
{
    if (t->len_texte > 0 && t->texte) freeC(t->texte, static_cast<unsigned int>(t->len_texte));
    t->texte = nullptr;
    t->len_texte = 0;
}

// The block file emptied: a new block starts from nothing.
void vide_fichier_bloc()
{
    char adrs[LONG_SSTATE], nom[LONG_SSTATE], chemin[TAILLE_ADRESSE_FIC];
    recup_fichier_tmp(adrs, nom);
    if (compose_adresse_fichier(adrs, nom, chemin) == 0) suppfic(chemin);
    if (text_open(adrs, nom, 1) == 0) text_close();
}

void mire_texte(TEXTE* t)
{
    t->entree.mire.t = MIRE_TEXTE;
    t->entree.mire.fen = -1;
    t->entree.mire.e2[0] = 0;
    t->entree.mire.ptr = reinterpret_cast<char*>(t);
}

// Position kind from the point kind: a line without a point, and every kind above 6, are free
// points. A typed polar point is stored as the Cartesian point the reading gave, so that the
// re-execution gives that point back.
int genre_position(int kind)
{
    if (kind == 3 || kind > 6 || kind == 1) return 0;
    return kind;
}

// File nom of rep copied onto the block file of the work directory by file calls, never through
// a shell: 0, or 1.
int copie_fichier_bloc_texte(const char* rep, const char* nom)
{
    char adrs[LONG_SSTATE], tmp[LONG_SSTATE];
    recup_fichier_tmp(adrs, tmp);
    char a[TAILLE_ADRESSE_FIC], b[TAILLE_ADRESSE_FIC];
    if (compose_adresse_fichier(rep, nom, a) != 0 || compose_adresse_fichier(adrs, tmp, b) != 0) return 1;
    // The block file itself needs no copy: copied onto itself it would be emptied.
    std::error_code ec;
    // The string test settles identical paths; equivalent also finds one file under two spellings,
    // and with ec a missing file gives false rather than an exception.
    if (std::strcmp(a, b) == 0 || std::filesystem::equivalent(a, b, ec)) return 0;
    return fct_system(2, rep, nom, adrs, tmp) == 0 ? 0 : 1;
}

}  // namespace

// Reads the answer of a position request into txt: 1 when the position was accepted (the error
// of the record then in txt->ier is 0), 0 to ask again.
GE_INTERNE int lit_position_texte(TEXTE* txt)
{
    AGT_ENTREE& e = txt->entree;
    if (e.fen <= 0 && e.iclav == 0) return 0;
    ELT_TEXTE p;
    initialise_elt_texte(&p);
    int kind = 0, nb = 0;
    if (!commun_point(bstate[BS_ATTACHE], e.fen, txt->indelt, e.xut, e.yut, e.iclav, e.tabvn, p.trip.pt, &p.nplan,
                      &p.trip.p0, &p.trip.m0, &p.trip.p1, &p.trip.m1, &kind, &nb))
        return 0;
    p.typdef = genre_position(kind);
    if (!filtre_plan(p.typdef, &p.nplan, txt->nplan_f, &txt->nplan_e)) return 0;
    if (!traite_typdef_texte(&p)) return 0;
    ELT_TEXTE& d = txt->elt;
    initialise_elt_texte(&d);
    d.typdef = p.typdef;
    d.nplan = p.nplan;
    if (p.trip.p0 >= 0 && p.trip.p0 < MAXELT_gen) {
        d.trip.p0 = p.trip.p0;
        d.trip.m0 = p.trip.m0;
    }
    if (p.trip.p1 >= 0 && p.trip.p1 < MAXELT_gen) {
        d.trip.p1 = p.trip.p1;
        d.trip.m1 = p.trip.m1;
    }
    std::memcpy(d.trip.pt, p.trip.pt, sizeof d.trip.pt);
    txt->f1 = e.fen;
    txt->ier = cree_historique_texte(txt, txt->nplan_e);
    if (txt->ier == 0) return 1;
    affiche_erreur_geo(txt->ier);
    return 0;
}

// One position request of the text picker; the answer in txt->inter.
GE_INTERNE void demande_position_texte(TEXTE* txt)
{
    init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
    // A line of text is typed into the panel (string state 23) before it is placed.
    const bool sans_texte = txt->stxt.type_texte != TXT_BLOC && sstate[23][0] == 0;
    bufi[0] = sans_texte ? TXT_MSG_TEXTE_D_ABORD : TXT_MSG_POSITION;
    bufi[2] = 1;
    txt->inter = agt_entree(4, &txt->entree);
    annule_mask_flying_enculator();
}

int texte_com(int nofo, int) { return texte_com_moni(nofo, MAXELT_gen); }
int texte_com_bloc(int nofo, int) { return texte_com_moni(nofo, MAXELT_gen); }
int texte_modif(int nofo, int ind) { return texte_com_moni(nofo, ind); }
int texte_bloc_modif(int nofo, int ind) { return texte_com_moni(nofo, ind); }

// Step 101 resets the cursor and step 1 asks for a position until one is accepted or another
// answer ends the loop. RETOUR only goes back to 101. The result is nofo after an accepted
// position, even if the write then failed, 0 for ANNULE, and otherwise the answer itself.
int texte_com_moni(int nofo, int indelt)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    TEXTE txt;
    std::memset(&txt, 0, sizeof txt);
    const bool bloc = bloc_de(nofo);
    if (bloc) {
        if (nofo == TXT_NOFO_BLOC) vide_fichier_bloc();
        initialise_texte_bloc(nofo, indelt, &txt);
        affiche_panel_nofo(nofo);
    } else {
        initialise_texte_simple(nofo, indelt, &txt);
    }
    if (!creation_de(&txt)) {
        affecte_state_texte(indelt);
        reaffiche_panels_complets();
    }
    while (txt.inter == 0 && txt.sortie == 0) {
        if (txt.numques == 101) {
            mire_texte(&txt);
            txt.numques = 1;
            continue;
        }
        demande_position_texte(&txt);
        // Refreshed after the request and before lit_position_texte, because the stored position
        // depends on the record's text kind and altitude.
        maj_state_texte(&txt);
        int fen = txt.entree.fen;
        trouve_plan_fenetre(&fen, &txt.nplan_f);
        if (txt.inter == RETOUR) {
            txt.inter = 0;
            txt.numques = 101;
            continue;
        }
        if (txt.inter != 0) break;
        if (lit_position_texte(&txt)) txt.sortie = 1;
    }
    int r = txt.inter;
    if (r == 0 && txt.ier == 0) {
        maj_state_texte(&txt);
        r = nofo;
        // An accepted position with no text writes nothing; for a line the panel is shown so that
        // the text can be typed.
        if (txt.stxt.len_texte != 0) {
            creation_texte(&txt);
            // Splitting comes last because it needs the written block as its source and deletes it
            // when every line has been written.
            if (txt.ier == 0 && bloc && bstate[BS_DECOMPOSE_BLOC_TEXTE]) decompose_bloc_en_texte_simple(txt.noelt);
        } else if (!bloc) {
            affiche_panel_nofo(nofo);
        }
    }
    libere_texte(&txt.stxt);
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int initialise_texte_simple(int nofo, int indelt, TEXTE* txt)
{
    initialise_texte(nofo, indelt, txt);
    txt->stxt.type_texte = bstate[BS_TEXTE_VOCAB] ? TXT_VOCAB : TXT_SIMPLE;
    txt->stxt.typdef = TXT_TYPDEF_LIGNE;
    txt->stxt.nofo_exec = TXT_NOFO_EXEC;
    txt->numques = 101;
    txt->entree.mire.fen = -1;
    // Raised before maj_state_texte so that the text itself is taken from the state along with the
    // other parameters.
    bstate[BS_TEXTE_23_CHANGE] = 1;
    // A modification skips the refresh: texte_com_moni loads the element into the state only after
    // this function returns.
    if (indelt == MAXELT_gen) maj_state_texte(txt);
    return 0;
}

int initialise_texte_bloc(int nofo, int indelt, TEXTE* txt)
{
    initialise_texte(nofo, indelt, txt);
    txt->stxt.type_texte = TXT_BLOC;
    txt->stxt.typdef = TXT_TYPDEF_BLOC;
    txt->stxt.nofo_exec = TXT_NOFO_EXEC;
    txt->numques = 101;
    txt->entree.mire.fen = -1;
    bstate[BS_TEXTE_23_CHANGE] = 1;
    if (indelt == MAXELT_gen) maj_state_texte(txt);
    return 0;
}

// Turns the position in txt->elt into the stored one in txt->stxt and returns 0 or
// TXT_ERR_PROJECTION. The caller has to store the result, since txt->ier is only cleared here.
int cree_historique_texte(TEXTE* txt, int plan)
{
    ELT_TEXTE& e = txt->elt;
    TXT& s = txt->stxt;
    txt->ier = 0;
    std::memcpy(e.ptproj, e.trip.pt, 3 * sizeof(double));
    s.nb_triplet = 1;
    s.t0 = e.trip;
    int err = 0;
    if (validite_projection(plan, e.nplan, &err) && err == 0) proj_3d(1, e.ptproj);
    if (err != 0) return TXT_ERR_PROJECTION;
    if (e.typdef == 0 || e.typdef == 1) {
        encode_modalt(0, 1, &s.balt);
    } else {
        encode_modalt(0, s.alt_forcee ? 1 : 0, &s.balt);
        // For the other kinds the third coordinate of the stored point carries the text's
        // altitude, not the z of the point picked.
        s.t0.pt[2] = s.altitude;
    }
    // The kind is added to a base that tells blocks from lines. texte_reference gets it back with
    // typdef % 10, so the bases must be multiples of 10 and the kind below 10.
    s.typdef = e.typdef + (s.type_texte == TXT_BLOC ? TXT_TYPDEF_BLOC : TXT_TYPDEF_LIGNE);
    return 0;
}

// A failure is reported in txt->ier; the return value is only the next function code, 0 for a
// block and nofo otherwise.
int creation_texte(TEXTE* txt)
{
    const bool creation = creation_de(txt);
    if (creation) {
        txt->noelt = MAXELT_gen;
    } else {
        // The old drawing is taken off while the record still describes it, and the mode goes back
        // to 0 so that the final pleltgeo_c draws.
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(txt->f1, txt->indelt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
        txt->noelt = txt->indelt;
    }
    int ier = ecrit_texte(creation ? 1 : 0, &txt->stxt, &txt->noelt);
    if (ier == 0) ier = exec_texte(txt->nofo, txt->noelt);
    if (ier == 0 && creation) prep_dmoins(txt->nofo, 150, txt->f1, txt->noelt);
    if (ier != 0 && creation) {
        if (txt->noelt > 0 && txt->noelt < MAXELT_gen && valid_elt(txt->noelt)) supprime_elt(txt->noelt);
        txt->noelt = -1;
    }
    if (ier == 0) pleltgeo_c(txt->f1, txt->noelt, 0, 0);
    affiche_erreur_geo(ier);
    txt->ier = ier;
    return txt->stxt.type_texte == TXT_BLOC ? 0 : txt->nofo;
}

int traite_typdef_texte(ELT_TEXTE* elt)
{
    switch (elt->typdef) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        return 1;
    case 4: {
        double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        if (!lit_elt(elt->trip.p0)) return 0;
        l_fca(v);
        // The point of kind 4 is the third one returned by l_fca, doubles 6 to 8, for the element
        // that lit_elt has just made current.
        std::memcpy(elt->trip.pt, v + 6, 3 * sizeof(double));
        return 1;
    }
    default:
        return 0;
    }
}

int prepa_cree_histo_texte(ELT_TEXTE* e1)
{
    std::memcpy(e1->trip.pt, e1->ptproj, 3 * sizeof(double));
    return 0;
}

// The caller must have allocated the three tables, with four bytes and four points for a block
// against three for a line, or 1 is returned with nothing written.
int construit_texte(TXT* t, ELT_TEXTE elt)
{
    const bool bloc = t->type_texte == TXT_BLOC;
    if (!t->tab_bit || !t->tab_reel || !t->tab_pnt || t->nb_bit < (bloc ? 4 : 3) || t->nb_reel < 2 ||
        t->nb_pnt < (bloc ? 4 : 3))
        return 1;
    const double x = elt.ptproj[0], y = elt.ptproj[1], z = elt.ptproj[2];
    const double cs = std::cos(t->anglet), ss = std::sin(t->anglet);
    t->tab_bit[0] = static_cast<unsigned char>(t->mod_attache);
    t->tab_bit[1] = static_cast<unsigned char>(t->typ_cadre);
    t->tab_bit[2] = static_cast<unsigned char>(t->text_rempli);
    t->tab_reel[0] = t->inclint;
    t->tab_reel[1] = t->long_cadre;
    // A stored anchor outside 1 to 9 would leave the frame unset: it is framed as anchor 1.
    const int mode = t->mod_attache >= 1 && t->mod_attache <= 9 ? t->mod_attache : 1;
    char vide[1] = "";
    char* texte = t->len_texte > 0 && t->texte ? t->texte : vide;
    const double h = t->hautc;
    double L = 0, H = h;
    if (bloc) {
        t->tab_bit[3] = static_cast<unsigned char>(t->justif);
        calc_long_text_bloc(texte, h, t->ratiot, t->nom_font, t->interligne, &L, &H);
    } else {
        L = calc_long_text(texte, h, t->ratiot, t->nom_font, 0);
    }
    // A text longer than its frame is compressed into it.
    double lu = L, ru = t->ratiot;
    // A long_cadre of 0 sets no limit. With L 200, long_cadre 100 and ratiot 1, lu becomes 100 and
    // ru 2.
    if (t->long_cadre != 0 && t->long_cadre < L) {
        lu = t->long_cadre;
        ru = t->ratiot * L / t->long_cadre;
    }
    double cadre[9];
    calcul_cadre(x, y, H, ru, t->anglet, lu, mode, cadre);
    const double x0 = cadre[0], y0 = cadre[1];
    double* P = t->tab_pnt;
    // Origin, end of the base line, and a point giving height and ratio. With angle 0, origin
    // (0,0), h 10, ru 1 and lu 50 they are (0,0), (50,0) and (10,10).
    const double pts[3][2] = {{x0, y0},
                              {x0 + lu * cs, y0 + lu * ss},
                              {x0 - h * ss + h * ru * cs, y0 + h * cs + h * ru * ss}};
    for (int i = 0; i < 3; ++i) P[3 * i] = pts[i][0], P[3 * i + 1] = pts[i][1], P[3 * i + 2] = z;
    if (bloc) {
        double dx, dy;
        // The fourth point is where the second line starts. At angle 0 with h 10, interligne 5
        // gives dy -15, downwards, and -5 gives dy 15, upwards.
        if (t->interligne >= 0)
            dx = (h + t->interligne) * ss, dy = -(h + t->interligne) * cs;
        else
            dx = -(h - t->interligne) * ss, dy = (h - t->interligne) * cs;
        P[9] = x0 + dx, P[10] = y0 + dy, P[11] = z;
    }
    // A frame longer than its text is computed again for fca only: the display points are already
    // set from the text's own length.
    if (t->long_cadre != 0 && t->long_cadre > L) calcul_cadre(x, y, H, t->ratiot, t->anglet, t->long_cadre, mode, cadre);
    int expo = 0, indice = 0;
    test_caracteres_speciaux(texte, &expo, &indice);
    prepa_cadre_texte(cadre, h, t->anglet, t->inclint, expo, indice, t->fca);
    t->fca[2] = t->fca[5] = t->fca[8] = z;
    return 0;
}

int affecte_state_texte(int ind)
{
    const int r = affecte_state_generales(ind);
    affecte_state_generales_attributs(ind);
    TXT t{};
    if (recup_param_texte(ind, &t) == 0) transfert_state_texte(&t);
    reaffiche_panels_complets();
    libere_texte(&t);
    return r;
}

int reinjecte_state_texte(int ind)
{
    TXT t{};
    ELT_TEXTE e;
    if (tes_his(ind)) {
        if (lit_histo_texte(ind, &t, &e) == 6) return -1;
    } else if (recup_param_texte(ind, &t) != 0) {
        return -1;
    }
    init_state_texte(&t);
    t.t0.pt[2] = t.altitude;
    int n = ind;
    ecrit_texte(0, &t, &n);
    libere_texte(&t);
    return t.typdef;
}

int formes_canonique_texte(int ind)
{
    double p[3] = {0, 0, 0};
    int32_t n = 1;
    l_tabfca(3, &n, p, ind);
    int err = 0;
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(ind), &err)) proj_3d(1, p);
    for (int c = 0; c < 3; c++) {
        char texte[80] = "";
        clc_convert_to_string(p[c], texte, 0, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        change_champ_un_item_label(10 + c, texte);
    }
    return 0;
}

int edite_texte_bloc(void)
{
    if (grx_debut_editeur() != 1) return 0;
    grx_editeur();
    char adrs[LONG_SSTATE], nom[LONG_SSTATE];
    recup_fichier_tmp(adrs, nom);
    char rep[TAILLE_ADRESSE_FIC], fic[TAILLE_ADRESSE_FIC];
    // The editor gets larger copies because it may hand back another directory and name, which are
    // then copied onto the block file.
    std::snprintf(rep, sizeof rep, "%s", adrs);
    std::snprintf(fic, sizeof fic, "%s", nom);
    int statut = grx_file_editeur_bloquant(rep, fic);
    if (statut == 1 && std::string_view(fic).find_first_not_of(" \t") == std::string_view::npos) statut = 0;
    // Lowered first and raised only after a successful copy, so an abandoned edit does not replace
    // the text.
    bstate[BS_TEXTE_23_CHANGE] = 0;
    if (statut != 1) return statut;
    // A copy that fails leaves the block file as it was: nothing to take.
    if (copie_fichier_bloc_texte(rep, fic) != 0) return 0;
    bstate[BS_TEXTE_23_CHANGE] = 1;
    return statut;
}

int import_texte_bloc(void)
{
    char titre[TAILLE_ADRESSE_FIC], rep[TAILLE_ADRESSE_FIC], nom[TAILLE_ADRESSE_FIC] = "";
    char ext[8] = "TXT";
    std::snprintf(titre, sizeof titre, "%s", sstate[21]);
    std::snprintf(rep, sizeof rep, "%s", sstate[111]);
    int err = 0;
    if (!select_un_fic_general(0, 1, titre, rep, ext, nom, &err) || !nom[0]) return 0;
    if (copie_fichier_bloc_texte(rep, nom) != 0) return 0;
    bstate[BS_TEXTE_23_CHANGE] = 1;
    return 1;
}
