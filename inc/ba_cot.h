// The dimension record, one reference of a dimension, and the services that fill, store and
// rebuild them.
#pragma once

#include <cstdint>

#include "bd_eta.h"
#include "bd_glo.h"

// One dimension: its kind, settings, references and built drawing.
struct COTATION {
    int32_t type_cote_general;  // 20 linear, 21 diameter or fillet, 22 angular, 23 axial, 24 profile
    int32_t type_cote_specif;
    int32_t type_cote_format;
    int32_t typdef;
    int32_t nofo_exec;
    int32_t trait, couche, niveau, groupe, couleur, nplan;
    int32_t nb_triplets;
    TRIPLET t0, t1, t2;
    int32_t nb_etats;
    ETAT etat;
    int32_t nb_modif;
    int32_t mod0, mod1;
    double altitude;
    int32_t flag_trait;
    double offset_attache, offset_ligne_cote, offset_retrait;
    int32_t nb_double;
    double dou[4];
    double tailfleche;
    int32_t typfleche1, typfleche2;
    int32_t justif;
    double dx, dy;
    int32_t norme;
    int32_t nb_car_ap;
    char prfx[80];
    char cotnom[80];
    char sufx[80];
    double tl1, tl2;
    int32_t flag_texte;
    double hautc, ratiot, anglet, inclint;
    int32_t couleurt;
    char nom_font[80];
    int32_t typcadre;
    double fca[6];
    // The built drawing; handed to the element database when the dimension is written.
    char* tab_bit;  // 7 bytes
    double* tab_seg;
    int32_t nb_seg;
    double* tab_arc;
    int32_t nb_arc;
    double* tab_pnt;
    int32_t nb_pnt;
    double* tab_reel;  // 3 values
    char* tab_ch80;    // one text of 80
    char* tab_ch20;    // two texts of 20
};

// One reference of a dimension: how it is obtained, its plane, the pick, and its canonical form
// in space and projected into the dimension's plane.
struct ELT_COTATION {
    int32_t typdef;
    int32_t nplan;
    TRIPLET trip;
    double fca[9];
    double fcaproj[9];
};

typedef char CH80[80];
typedef char CH20[20];
struct AGT_ENTREE;

// Errors of the dimension services (returned; the caller shows them): 119 no history record,
// 71 a characteristic point cannot be computed or the element is not a dimension, 6 the element,
// its display state, its built drawing or the arrays of that drawing cannot be made, -30003 a
// reference code that the kind does not allow.

// ---- record and settings ----
int initialise_cotation(COTATION* cote);
int initialise_elt_cotation(ELT_COTATION* elt);
// Panels into the record; the kind is set before the call.
int init_state_cotation(COTATION* cote);
// Record into the panels.
int transfert_state_cotation(COTATION* cote);
// Only the panel items that select the kind's variant.
int state_cote_type_specif(COTATION* cote);
// Arrow choice to arrow code, and back.
int init_state_fleche(int istate_fleche);
int transfert_state_fleche(int typ_fleche);
// The dimension settings into state file nfic of directory adr: 0, or 1 when not written.
int ecriture_state_cotation(char* adr, char* nfic);
// Code of the modification command of dimension element ind; 0 when it cannot be read.
int get_nofo_edit_cotation(int ind);
// Dimension element ind into the panels: affecte_state_generales's result, 0 when not read.
int affecte_state_cotation(int ind);
// The panels into the history of dimension element ind (not rebuilt): its typdef, 0 when not read.
int reinjecte_state_cotation(int ind);
// One reference from the answer of a pick in window fen; mask 1 a direction, 2 the position of
// the dimension line. The point interpreter's status, or 0 when the pick gives no such reference.
int commun_point_cote(int mask, int fen, int indelt, AGT_ENTREE entree, ELT_COTATION* elt);

// ---- storage and re-execution ----
// Adds an element (ajoutbdd non-zero) or rewrites the history of *noelt; 0 or 6.
int ecrit_cote(int ajoutbdd, COTATION* cot, int* noelt);
int ecrit_histo_cote(COTATION* cot, int* noelt);
// Element ind into cot, its references into e1 to e3; 0 or an error, shown by lit_param_cote only.
int lit_histo_cote(int ind, COTATION* cot, ELT_COTATION* e1, ELT_COTATION* e2, ELT_COTATION* e3);
int lit_param_cote(int indelt, COTATION* scot, ELT_COTATION* e1, ELT_COTATION* e2, ELT_COTATION* e3);
// fca and fcaproj of a reference from its code and triplet, in plane plan_cote; 0 or an error.
int lire_elt_cotation(int type_cote, ELT_COTATION* elt, int plan_cote);
// The fixed arrays of the built drawing, cleared; 1 when memory runs out (nothing then held).
int alloc_fca_cote(COTATION* cot);
// Frees every array of the built drawing that the record holds; 0.
int desalloc_fca_cote(COTATION* cot);
// Replaces the built drawing of element ind; takes over the arrays whatever the result (freed when
// they cannot be stored). 0, or 6 when the drawing cannot be stored.
int ecrit_fca_cote(int ind, double* fca, unsigned char* tab_bit, int nb_seg, double* tab_seg, int nb_arc,
                   double* tab_arc, int nb_pnt, double* tab_pnt, double* tab_reel, CH80* tab_ch80, CH20* tab_ch20);
// The extent copied into fca and the element's own arrays (not copies); 1 when ind holds no built
// drawing.
int lit_fca_cote(int ind, double* fca, unsigned char** ent, int* nb_seg, double** seg, int* nb_arc, double** arc,
                 int* nb_pnt, double** pnt, double** reel, CH80** c80, CH20** c20);
// The points of the built drawing as 3D points (the point array ends with the origin), each array
// from mallocC (3 doubles a point); ecrit_pnt_cote stores them back and frees them. 0, or 1 when
// memory runs out (ecrit_pnt_cote then frees them too and changes nothing).
int lit_pnt_cote(int ind, double** t1, int* nb1, double** t2, int* nb2, double** t3, int* nb3);
int ecrit_pnt_cote(int ind, double** t1, int* nb1, double** t2, int* nb2, double** t3, int* nb3);
// Rebuilds dimension element ind from its history; 0 or an error.
int exec_cote(int nofo, int ind);

// --- Value text and text placement of a dimension (ba_cot04, ba_cot06) ---
// Texts are zero-terminated arrays of the caller of at least 80 characters unless said.

// Codes of the stored text of a dimension (compose_text_cote, encode_texte_toler).
#define COT_NOM_COUPE 1          // stored, the name was cut to its 13 characters
#define COT_TEXTE_EXCLAMATION 2  // refused, nothing written: a part holds the separator "!"
#define COT_ERR_MEMOIRE (-50)    // calc_texte_inter_cote: no memory to grow a table

// Feet and inches of a length: whole feet, whole inches, a reduced fraction of an inch.
struct ppouce {
    char signe;  // '-' or ' '
    long pied;
    int pouce;
    int ent;
    int div;
};

// Decimal text of valeur printed in largeur characters with nb_deci decimals; its length.
int format_valeur(double valeur, int largeur, int nb_deci, int supp_zero, int virgule, char* texte);
// Text of a value in the unit style norme (the norme codes of COTATION), the dimension
// coefficient of the piece dividing lengths into millimetres.
int genere_texte_norme(int norme, double valeur, int supp_zero, int virgule, int nb_deci, char* texte);
int compose_texte_norme(int norme, double coef, double valeur, int supp_zero, int virgule, int nb_deci,
                        int exposant, char* texte);
int compose_text_inch(double mm, char* texte, int nb_deci, int norme, int blanc_pied);
int convertit_centmm_chaine(double centmm, char* texte, int fractions, int blanc_pied, int lettre_o);
int conversion_mm_en_pp(double mm, ppouce* pp, int denominateur);
int affecte_code_unite();
int larrondi(double x);
int compose_text_din(double mm, char* texte, int nb_deci, int virgule);
int ChainePourCoteLongueurDIN(char* texte, long centmm, int nb_deci);
int compose_text_archi(double mm, char* texte, int nb_deci, int virgule);
int ChainePourCoteLongueurARCHI(char* texte, long centmm);
int compose_text_radians(double degres, int nb_deci, int supp_zero, int virgule, char* texte);
int compose_text_grades(double degres, int nb_deci, int supp_zero, int virgule, char* texte);
int compose_text_geodesie(double degres, int nb_deci, int supp_zero, int virgule, char* texte);
int compose_text_hms(double valeur, int nb_deci, int supp_zero, int virgule, char* texte);
int conv_hms(double valeur, const char* unite1, const char* unite2, const char* unite3, int omet_zero,
             int remplit_zero, char* texte);
int gd_change_pv_exposant(char* texte);
int change_point_virgule(char* texte);
int ajust_long_chr(char* texte, int n);
int ajout_signe(double ecart, char* texte);
// The two signed deviation texts (at least 20 characters each) and their even column width.
int encode_toler(double tl1, double tl2, int nb_deci, int supp_zero, int virgule, char* texte1, char* texte2,
                 int* largeur);
double calc_long_cote(char* texte, double tl1, double tl2, double hautc, double ratiot, int nb_deci, int norme,
                      int supp_zero, int virgule, char* font);
// Stored text prefix!name!suffix; the three parts are trimmed, cut to 20, 13 and 20 characters
// and given their blanks in place. 0, COT_NOM_COUPE, or COT_TEXTE_EXCLAMATION (nothing changed).
int compose_text_cote(char* prfx, char* nom, char* sufx, char* texte);
int ajout_blancs(char* prfx, char* nom, char* sufx);
int decompose_text_cote(const char* texte, char* prfx, char* nom, char* sufx);
int analyse_str(const char* texte);
// One string of the whole text: prefix!name^^^!suffix, then the two deviation texts, each padded
// to the column width so that recup_pcst finds them; *long_visible is the length before them.
// Codes of compose_text_cote.
int encode_texte_toler(char* prfx, char* nom, char* sufx, double tl1, double tl2, double hautc, double ratiot,
                       int nb_deci, int norme, int supp_zero, int virgule, char* font, char* texte,
                       int* long_visible, double* largeur);
int recup_pcst(const char* texte, int long_visible, char* prfx, char* nom, char* sufx, double* tl1, double* tl2);

// Placement. A frame is 6 doubles: p0 (start of the base line), p1 (top of the end side), p2 (end
// of the base line); p3 = p0 + p1 - p2. Segment entries hold x1, y1, x2, y2 and arc entries
// start x, y, end x, y, centre x, y (counter-clockwise), each in 9 doubles.
// Fills tab_ch80, tab_ch20, tab_pnt (22 doubles), tab_reel[1] and tab_bit of c; the text centre.
int construit_texte_cote(COTATION* c, double valeur, double valeur2, double* A, double* B, double* C, double angle,
                         double u, double v, double* centre, double* X, double* Y);
int texte_encode(char* prfx, char* nom, char* sufx, double tl1, double tl2, double pourcent, double hautc,
                 double ratiot, int nb_deci, int norme, int supp_zero, int virgule, int fait_ecarts, char* font,
                 char* texte, char* petit1, char* petit2, double* long1, double* long2);
int struct_cadre_text(double x, double y, double angle, double longueur, double hautc, double ratiot,
                      double* cadre);
double direction_texte_cangle(double angle, double* cosinus, double* sinus);
int precence_caracteres_speciaux(COTATION* c, int* exposant, int* indice);
int point_dans_cadre(const double* point, const double* cadre);
int change_repere(double cosinus, double sinus, const double* p, double* sortie);
int calc_minmax_cadre_texte(double cosinus, double sinus, const double* cadre, double* mini, double* maxi);
int calc_segment_cadre_proj(double cosinus, double sinus, const double* cadre, double* segment);
int calc_arc_cadre_proj(double angle1, double angle2, double angle, const double* centre, const double* cadre,
                        double* sortie);
int cmp_ang(const void* a, const void* b);
int texte_inter_cote_seg(int typcadre, const double* cadre, const double* segment, int* nb, double* sortie1,
                         double* sortie2);
int texte_inter_cote_arc(int typcadre, const double* cadre, const double* arc, int* nb, double* sortie1,
                         double* sortie2, double* sortie3);
// Breaks the c->nb_seg segments and c->nb_arc arcs around the box frame. The tables come from
// mallocC with room for *place_seg and *place_arc entries; they are grown with reallocC when the
// pieces need it (a segment gives up to 2, an arc up to 3). 0, or COT_ERR_MEMOIRE with the
// tables and counts unchanged.
int calc_texte_inter_cote(COTATION* c, double (**segments)[9], int* place_seg, double (**arcs)[9],
                          int* place_arc);
int calc_maxi_mini_cote(COTATION* c, int nb, double (*segments)[9]);

// --- Dimensions of version 3.4 pieces (ba_cot07) ---
// An old dimension is the element of kind 20 to 24 with an old history, followed by a text
// element of kind 25 with the frame, plane, text and font of its text.
// Converts the pair (elt - 1, elt); when that fails both are deleted (an element before the text
// that is no old dimension stays) and the loss is counted for bilan_cotes_v34. 0.
int traite_cote_v34(int elt);
// The dimensions dropped by traite_cote_v34 since the count was last cleared (raz non-zero).
int bilan_cotes_v34(int raz);
// The conversion of dimension element noelt; 0, or 1 with both elements left as they were when
// it fails before the element is rewritten.
int traite_anciennes_cotes(int noelt);
// The text element pt (type_lecture 1 makes it active); its frame into elt (9 doubles). 1, or
// 158 when it cannot be read. texte has room for 256 characters, nom_font for 80.
int recup_param_text_cote_34(int type_lecture, int pt, int* nplan, int* long_visible, char* texte, double* xt,
                             double* yt, double* hautc, double* ratiot, double* anglet, char* nom_font,
                             double* inclint, int* angle_fixe, int* texte_utilisateur, int* dms, double* elt);
// Splits an old stored text and finds its number of decimals; 0.
int recup_pcst_34(char* texte, int long_visible, char* prfx, char* nom, char* sufx, int* nb_deci, double* tl1,
                  double* tl2);
// Up the derived dimensions (codes 8800 to 8820) to their source, whose code goes to *nofo; the
// use counters of the elements met and of the ones after them go down by one. 0, or 1 (nothing
// changed) when an element cannot be read or the chain comes back on itself.
int remonte_pere_cote(int* element, int* nofo);
// The references of an old dimension from its source's history; 0, or 1 when there is none.
int origine_cote_lin(int element, int* sous_type, ELT_COTATION* r1, ELT_COTATION* r2, ELT_COTATION* r3);
int origine_cote_diam_conge(int element, ELT_COTATION* r);
int origine_cote_angle(int element, int* trois, ELT_COTATION* r1, ELT_COTATION* r2, ELT_COTATION* r3);
// Clears old dimension element noelt and its history and deletes the text element after it; 0.
int nettoie_elt(int noelt);
