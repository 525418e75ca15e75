// The plotter catalogue "DEFAULT.PLT" (plotters, languages, paper formats), the default plotter
// copied into the plotting driver's device record, the plot panel's plotter and port choices,
// and the screen-to-plotter equivalence files.
#pragma once

#define TRC_LONG_NOM 40
#define TRC_LONG_CHAINE 256
// Fields of a catalogue or equivalence line: at most 10, each at most 39 characters.
#define TRC_MAX_CHAMPS 10

typedef struct {
    const char* language;  // one of chnLang
    const char* langrast;  // one of chnLangRast, or null
    int nbformat;
    char (*nformat)[TRC_LONG_NOM];
    int (*dformat)[4];
    char* chndeb;
    char* chnfin;
    int pas;
    int rastres;
    int nbpen;
    int typ;
} TRACEUR_CONFIG;

typedef struct {
    int modified;
    int nbplotter;
    char (*nplotter)[TRC_LONG_NOM];
    char* hpglXonXoffChn;
    char* hpglDtrChn;
    char* hpgl2XonXoffChn;
    char* hpgl2DtrChn;
    TRACEUR_CONFIG* plt;
} LTRACEUR_CONFIG;

extern LTRACEUR_CONFIG traceur;

// 0 loaded (or already), -1 no file, -2 format error, -3 memory exhausted.
int LoadPlotterConfiguration(void);
// Writes the catalogue back when it was changed, then frees it; a catalogue that could not be
// written stays loaded and changed. 0, or -1 when it could not be written.
int UnloadPlotterConfiguration(void);
// 1 when the catalogue is empty, 0 written, -1 not written (reported; the former file stays).
int SavePlotterConfiguration(void);
int LoadDefaultPlotter(void);
int AffecteDefaultPlotter(TRACEUR_CONFIG* plotter, int format, int orientation, int port);
int plotter_maj_lst(void);
int plotter_maj_format(void);
int initialise_list_port(void);
int initialise_para_port(int port);
// Splits the line in place at any of the separators; empty fields vanish. At most TRC_MAX_CHAMPS
// fields are stored, each cut to 39 characters; the count of fields found.
int analyse_chn(char* ligne, char (*champs)[TRC_LONG_NOM], const char* separateurs);
int gen_nom_equivalence(const char* piece, char* resultat);
// 0 written, -1 not written (reported; the former file stays).
int ecrit_equivalences_plotter(const char* repertoire, const char* nom);
int lit_equivalences_plotter(const char* repertoire, const char* nom);
int alloue_equivalences(void);
int ecrit_equivalences(void);

// Shared by the catalogue and its definition dialogue: a plotter's record freed and emptied; an
// entry added at the end of one of the catalogue's arrays (cleared), false when memory is short
// and the array is then as it was; the entry removed from the end.
__attribute__((visibility("hidden"))) void libere_traceur(TRACEUR_CONFIG* p);
__attribute__((visibility("hidden"))) bool agrandit_tableau(void** tableau, int n, unsigned taille);
__attribute__((visibility("hidden"))) void retrecit_tableau(void** tableau, int n, unsigned taille);

// The plotter definition dialogue (panel 199) and the plot panels' settings.
int maj_state_modif_plot(int genre, int item, int valeur, double reel, char* texte, int silencieux, int* resultat);
int new_plot(void);
int modif_plotter(void);
int del_plotter(void);
int valid_new_plot(void);
int annule_new_plot(void);
int ajoute_new_plot(void);
int inc_struct_plot(void);
int ajoute_format_plot(void);
int verifie_nom_plotter(void);
int verifie_nom_format(void);
int ajoute_lst_format(int k);
int lect_point_format(void);
int ajoute_point_format(int item, int valeur);
int init_nb_point(void);
int reinit_format(int f);
int init_pan_new_plot(int ouvert);
int maj_pan_new_plot(void);
extern int gModifPlot;

// Screen-to-plotter equivalences. A screen combination of the drawing: thickness code, colour,
// line type; kept only while a list or the table is rebuilt.
typedef struct {
    int epaisseur, couleur, trait;
} TEXTURE_ECRAN;
extern TEXTURE_ECRAN* tab_textures_ecran;
extern int nb_textures_ecran;
// The distinct screen colours and thickness codes of the records, rows of lists 12 and 13.
extern int* tab_couleurs_ecran;
extern int nb_couleurs_ecran;
extern int* tab_epais_ecran;
extern int nb_epais_ecran;
// Line-width capability of the current output device (0: one width only).
extern int gWidthPeri;

// 0, or 1 when the width table cannot be allocated.
int init_var_equi_peri(void);
// 0, 1 memory exhausted (the table as it was), 2 no combination (the table as it was).
int l_textures_ecran(int* nb);
int l_textures_ecran_bdd(int* nb);
int traite_equivalence_element(int* nb, int type, int couleur, int trait);
int traite_equivalence_groupe(int* nb, int groupe);
int traite_equivalence_obstacle(int* nb, const char* nom);
int ajoute_nouvelle_equiv(int* nb, int couleur, int trait, int epaisseur);
int trouv_textures_ecran(int nb, int couleur, int trait, int epaisseur);
int ajoute_texture_ecran(int* nb, int couleur, int trait, int epaisseur);
void libere_textures_ecran(void);
int l_equi_ecran_traceur(int nb);
int init_textures_traceur(int nb);
int maj_textures_traceur(int nb);
int init_equi_coul(int couleur);
int maj_equi_coul(int plume);
// Rows of 80 characters, one per record, colour or thickness code.
int l_str_textures(char* lignes);
int l_couleurs_ecran(void);
int trouv_couleur_ecran(int couleur);
int l_str_couleurs(char* lignes);
int l_epais_ecran(void);
int trouv_epais_ecran(int epaisseur);
int l_str_epaisseur(char* lignes);
int equiplotter_maj_lst(void);
int equicoul_maj_lst(void);
int equiepais_maj_lst(void);
int equiplotter_maj_lst_selection(void);
int equicoul_maj_lst_selection(void);
int equiepais_maj_lst_selection(void);
int equiplotter_maj_selection(void);
// An edit of item 213/214 (list 5), 219/220 (list 12) or 221/222 (list 13); 1 when a record changed.
int maj_equi_ecran_traceur(int item);
int maj_equi_select_ecran_traceur(int item);
int maj_equi_couleurs_ecran_traceur(int item);
int maj_equi_epaisseurs_ecran_traceur(int item);
int maj_equi_epais_ecran_periph(void);
int init_plume_traceur(void);
int init_trait_traceur(void);
int init_epais_traceur(void);
// The sample of list 5 (0), 12 (1) or 13 (2) in the panel's graphic zone; cleared when montre is 0.
int retrace_equi_zone_graph(int montre, int liste);
int maj_nb_plumes(int item);
int desalloue_equivalences_plotter(void);
int maj_state_equi_plot(int genre, int item, int valeur, double reel, char* texte, int silencieux, int* resultat);

// The plot command (codes 78 placement and plotter choice, 81 preview, 82 plot, 83 close) and
// the copy of a window to the output device (88); also declared with the other commands.
int moniteurtraceur(int nofo, int elt);
int copy2plotter(int nofo, int elt);
// The plot window (-1 or 0: none) and the frame's x min, y min, x max, y max in it.
__attribute__((visibility("hidden"))) int recup_cadre_traceur(double* rectangle);
// Puts the frame on a window as a placement would, for the tests that start from one.
__attribute__((visibility("hidden"))) void affecte_cadre_traceur(int fenetre, const double* rectangle);
