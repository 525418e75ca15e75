// The sheet model stored in the fourth field of a piece file's header: its field blocks, their
// writers and readers, and the name of the responses file of a record card.
#pragma once

#include "bd_glo.h"
#include "gd_listes.h"
#include "gd_voc_store.h"

// Error of the sheet group (9) shown when a piece holds a damaged sheet: the piece is read without it.
#define GD_ERR_GLOBALE 40

// The whole sheet: writing gives 0 when a block cannot be allocated (glo is then empty); reading
// gives 0 and changes nothing when the block is damaged.
int gd_cree_globale_gdao(GLOBALE* glo);
int gd_lit_globale_gdao(GLOBALE* glo);
// 1 when the block has the layout of a sheet (0 fields included), everything it reads present.
int gd_verifie_globale_gdao(const GLOBALE* glo);
// nom_rep = nom_fic up to the last '.' of its file name, then ".REP"; nom_rep holds 256 characters.
int gd_gen_nom_rep(const char* nom_fic, char* nom_rep);

// Records into blocks and back; lists as field `no` of a block (code 1, one block per member).
// The writers give 1 done, 0 no memory.
int gd_branche_globale_etat(int no, GLOBALE* glo);
int gd_affecte_globale_etat(GLOBALE* glo);
int gd_branche_etat_globale(int no, GLOBALE* glo);
int gd_branche_globale_bdd(int no, GLOBALE* glo);
int gd_affecte_globale_bdd(GD_SBDDGDAO* membre, GLOBALE* glo);
int gd_branche_bdd_globale(int no, GLOBALE* glo);
int gd_affecte_bdd_globale(GLOBALE* glo, GD_SBDDGDAO* membre);
int gd_branche_globale_fen(int no, GLOBALE* glo);
int gd_affecte_globale_fen(GD_FEN_TYP* membre, GLOBALE* glo);
int gd_branche_fen_globale(int no, GLOBALE* glo);
int gd_affecte_fen_globale(GLOBALE* glo, GD_FEN_TYP* membre);
int gd_branche_globale_zab(int no, GD_FEN_ZAB* liste, GLOBALE* glo);
int gd_affecte_globale_zab(GD_SZAB* membre, GLOBALE* glo);
int gd_branche_zab_globale(int no, GD_FEN_ZAB* liste, GLOBALE* glo);
int gd_affecte_zab_globale(GLOBALE* glo, GD_SZAB* membre);
int gd_branche_globale_fgx(int no, GD_FEN_FGX* liste, GLOBALE* glo);
int gd_affecte_globale_fgx(GD_SFGX* membre, GLOBALE* glo);
int gd_branche_fgx_globale(int no, GD_FEN_FGX* liste, GLOBALE* glo);
int gd_affecte_fgx_globale(GLOBALE* glo, GD_SFGX* membre);
int gd_branche_globale_voc(int no, GLOBALE* glo);
int gd_branche_globale_voc_type(GD_LISTE_VERSION* ltype, GLOBALE* glo);
int gd_branche_globale_voc_version(GD_LISTE_CLEF* lversion, GLOBALE* glo);
int gd_branche_globale_voc_clef(GD_CLEF* clef, GLOBALE* glo);
int gd_branche_globale_voc_page(GD_LISTE_PAGE* page, GLOBALE* glo);
int gd_affecte_globale_voc_reponse(GD_REPONSE* reponse, GLOBALE* glo);
int gd_branche_voc_globale(int no, GLOBALE* glo);
int gd_branche_voc_type_globale(GLOBALE* glo);
int gd_branche_voc_version_globale(int no_type, GLOBALE* glo);
int gd_branche_voc_clef_globale(int no_type, int no_ver, GLOBALE* glo);
int gd_branche_voc_page_globale(int no_type, int no_ver, GD_CLEF* clef, GLOBALE* glo);
int gd_affecte_voc_reponse_globale(int no_type, int no_ver, GD_CLEF* clef, int no_page, GLOBALE* glo);
