// The sheet module's entry: function codes 25049 to 25299 to the interactive commands, 25300 to
// 25599 to the replay commands, and the sheet picker.
#pragma once

int appel_gdao_monit(int no_f, int numero);
int appel_gdao_exec(int no_f, int numero);

// The picker of the sheet commands (numbers 225 to 230): the cursor in pixels of window numfen.
int miregdao(double* xpel, double* ypel, int numfen);

// Sheet commands: (function code, element) -> next function code.
int gd_cree_fenetre_base_gdao(int nofo, int numero);
int gd_detruit_fenetre_base_gdao(int nofo, int numero);
int gd_monit_fichier_gdao(int nofo, int numero);
int gd_vocab(int nofo, int numero);
int gd_vocab_creation(int nofo, int numero);
int gd_vocab_modif(int nofo, int numero);
int gd_raz_fiche_gdao(int nofo, int numero);
int gd_remplir_fenetre(int nofo, int numero);
int gd_remplir_document(int nofo, int numero);
int gd_gestion_page_gdao(int nofo, int numero);
int gd_compacte_nb_page(int nofo, int numero);
int gd_raz_fenetre(int nofo, int numero);
int gd_raz_vocab(int nofo, int numero);
int gd_remplir_catalogue(int nofo, int numero);
int gd_maj_fiche_gdao(int nofo, int numero);
int gd_remplir_vocab(int nofo, int numero);
int gd_remplir_vocab_page(int nofo, int numero);
int gd_repet_zone(int nofo, int numero);
int gd_montre_petite_fenetre(int nofo, int numero);
int gd_cache_petite_fenetre(int nofo, int numero);
int gd_echelle_gdao(int nofo, int numero);
int gd_centre_ou_cadre_fen(int nofo, int numero);
int gd_set_glgi(int nofo, int numero);
int gd_aligne_gdao(int nofo, int numero);
int gd_aligne_fenetre(int nofo, int numero);
int gd_modif_fen_gdao(int nofo, int numero);
int gd_fen_gdao(int nofo, int numero);
int gd_fen_gdao_modif(int nofo, int numero);
int gd_conf_document(int nofo, int numero);
int gd_conf_remplissage(int nofo, int numero);
int gd_remplir(int nofo, int numero);
int gd_raz(int nofo, int numero);
int gd_page(int nofo, int numero);
int gd_modif_fen_gdao_moni(int nofo, int indelt);
// Frame of window element ind in sheet units and in base-window pixels; 0, 1 when it is none.
int gd_lit_cadre_fenetre_gdao(int ind, double* elt_mm, double* elt_pix, int* attach);
