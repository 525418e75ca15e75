// 2D contour machining geometry: the work elements and their stores, their geometry, the offset
// run and the contour offset of the element buffer.
#pragma once

// One piece of contour geometry, or a contour header (types 11 outer, 12 island, 13 decided
// later). g: point x, y (type 1, 4, 5, 8); line start x, y, direction angle, end x, y; arc
// centre x, y, radius, start angle, end angle; g[5], g[6] the heights of the two ends. A header
// keeps the index of its last element in src, 1.0 in g[5] once reversed and its direction in g[6].
struct elt_trav {
    double g[7];
    int src;
    int src2;
    int frere;
    int aux;
    int lien;
    int type;
    int niveau;
    int marque;
};

// The stores: the sequence store of one operation (entries 0..MAXTRA_gen), the work table
// (MAXPOC + 1 records, a free list from libre_p), the pocket table (entries 1..50).
extern elt_trav** tab_seque;
extern int max_seque;
extern int ifentp;
extern elt_trav* t_trav;
extern int libre_p;
extern int t_poche[51][2];
extern int p_poche;
extern double toler_po;
extern int ider_cont;
extern int isens_p;
extern int iprov_p;
// Set when a write to the sequence store was refused or a link led to no record, until the
// next init_poche: the drivers stop with an error instead of using a truncated contour.
extern int erreur_seque;

// The pocketing work table and pocket store, taken at start-up (0 when taken) and freed.
int alloue_trav_poc(void);
int desalloue_trav_poc(void);
int alloue_cree_poc_(void);
int desalloue_cree_poc_(void);

// Sequence store: -1 an index past the store, -2 a record that cannot be taken or is not there.
void supp_poc_(void);
int ecrit_poc_(int i, elt_trav* e);
int lit_poc_(int i, elt_trav* e);
int lect_seque(int i, elt_trav* e);
int modif_seque(int i, elt_trav e);
int ecr_seque(elt_trav e);
void lien_seque(int i, int l);

// Work table and pocket table.
void erase_trav(void);
void alloue_trav(int* err);
void desalloue_trav(void);
void lect_elt(int* i, elt_trav* e);
void lect_poche(int* i, int* kind, int* first);

// Writing contours: a header, its elements in order of travel, the next header ...
void init_poche(double tol, int* err);
void ecriture_poche_elt(int kind, double g0, double g1, double g2, double g3, double g4, double g5, double g6);
void traitement_cont_precedent(int kind, int last);
void ferme_poche(void);
int sens_cont_seque(int h);
void inverse_cont(int h);
int inverse_ilot(int h);

// Geometry of one element (kinds 1 point, 2 line, 3 arc).
double angle_p(double dx, double dy);
void cor_p(double* ref, double* a, int sens);
int rech_ext_p(int which, int kind, double* e, double* pt);
// The start and end of a work element, its record untouched; a point's end is its start.
void extremites_p(const elt_trav& e, double* debut, double* fin);
int vect_tgt_p(int which, int kind, double* e, double* t);
double pdistd_p(double* pt, double* e, int bounded);
double pdistc_p(double* pt, double* e, int bounded);
double pdiste_p(double* pt, elt_trav e);
int app_elt_p(int kind, double* e, double* pt);
void projection_p(elt_trav e, double* pt);
void decale_p(int kind, double* e, int side, double dist, int* kind_out, double* out);
void reorg_p(int kind, double* e);
double surf_elt_p(elt_trav e, double* len);
int egalite_p(double* p, double* q);

// Offsets the buffer range first..last (lines and arcs) by dist to side cote (+1 the left of
// travel, -1 the right, 0 both with side2 the first; extra added to the first side), corners
// extended when raccord is 1 else rounded, closed unless open is 1, and appends the first
// contour of the result with the layer and colour of the first source; its first and last
// index in *first2, *last2 (MAXTAM when none). 0, 92 no element longer than tolC, 19 nothing
// left, 6 an element that cannot be read or a full buffer, or ajoute_tam's negative code.
int decalee_contour_eba_tam(int cote, int raccord, int side2, double dist, double extra, int open, int first,
                            int last, int* first2, int* last2);

// The tool paths of a tool of diameter diam, passes step apart, allowance left, clearing the
// pocket of the buffer range first..last (the outer contour, then each island after an element
// of kind 0); each path appended as lines and arcs followed by a separator of kind 0, the whole
// in *first_out..*last_out (MAXTAM when none). 0; 6 an element that cannot be read or a full
// buffer, or a full store; 19 no path; 44 a diameter <= 0 or a step within the tolerance; or
// the code of ajoute_elt_tam. poche_tam runs a whole operation of the stores around it.
int poche_tam(double diam, double step, double allowance, int first, int last, int* first_out, int* last_out);
int calcul_poche_tam(double diam, double step, double allowance, int first, int last, int* first_out,
                     int* last_out);

// Intersection and trimming of work elements (points are three doubles).
void intersecp(int k1, double* e1, int k2, double* e2, double* p1, double* p2, int* count);
void intersecp99(int k1, double* e1, int k2, double* e2, double* p1, double* p2, int* count);
void limelt_p(int* kind, double* g, double* pt, int which);
int raccordement_p(int side, double* t1, double* t2);
void angles_arc_p(double* a, double* b, int sens, double* arc);
void milieu_elt(int kind, double* g, double* out);
void milieu_elt99(int kind, double* g, double* out);
double dist_elt_p(double* pt, int kind, double* g);
int sur_segment_p(double* pt, double* g, int limited);
int sur_arc_p(double* pt, double* g, int limited);
int extremite_p(double* pt, int kind, double* g);

// Work chains and the contour table (entries: ± last element, + outer, − island; pending).
extern int idebut_p;
extern int m_ilot;
void ajout_trav_p(int* prev, elt_trav e, int* err);
void libere_chaine_p(int first, int last);
void coupe_elts_p(int a, int b, double* pt, int* err);
void inverse_liens(int a, int b);
int sup_elt_frere(int e);
void ins_poche_p(int pos, int last, int* err);
void sup_poche_p(int pos);
int sup_co(int pos);
void memo_inter(int pos, int e, int v);
void maj_int_so(int first, int last);
// Positions: 1 inside, -1 outside, 0 on; orientation times side, 0 degenerate.
int position_point_p(int first, double* pt);
int position_contour_p(int a, int b);
int sens_boucle_p(int first, int side);
void charge_contour_poche(int header, int* err);
void charge_cont(int* header, int* err, int sign);
void classement_p(void);
void sup_ilots_ext(void);
void sup_contours_dans_p(int classe, int c);
void sup_dans_ilots_p(void);
void poche_interieure(void);

// The offset run of one contour of the sequence (header its header), kept contours in the
// contour table. err in: a display value; out: 1 when a table was full or the run could not end.
extern int idepart_t;
extern int icol_p;
extern int icnt_eb;  // 1 in runs for the element buffer
extern double pt_centre[2];
void exec_co(int header, int remove_outer_islands, int corner_mode, int open_path, double distance, int* err);
// The second instance: arcs never cut into more than half a turn over their sweep (" err
// limcr1" on the standard output), crossings within 2 toler_po of the last point the same,
// loops with gaps closed by straight segments; a header of direction 0 offset away from its
// own direction without dropping outer islands; an outer loop kept when it holds the start.
void exec_co99(int header, int remove_outer_islands, int corner_mode, int open_path, double distance, int* err);

// Kept contours back into the sequence; the offset entry of element-buffer contours.
int fusion_elt_p(elt_trav* p, elt_trav e, int* merged);
void stock(int side, int level, int extra, int merge, int* first, int* last);
void execcont(double d1, double d2, int side1, int side2, int corner1, int corner2, int open_path, int* contour);
void contour_ouvert_p(int i, int* open);
void execcont99(double d1, double d2, int side1, int side2, int corner1, int corner2, int open_path, int* contour);

// The plain offset: the first group of the sequence (an outer contour header and its islands,
// written from index 1 after init_poche) offset by distance with the second instance and
// stored; *result its first stored header, 0 when nothing came out or a run failed.
void exec_offset(double distance, int* result);
// Offsets every contour of the group of *header and stores them; *first, *last the stored
// headers; *err the offset core's error (nothing stored then).
void offset_groupe_p(double distance, int* header, int* first, int* last, int* err);

// Pocketing: tool-centre paths of a tool of diameter diam clearing the pockets written from
// index 1 (an outer contour, its islands, the next pocket ...), passes step apart, allowance
// left on walls and islands; *out the first path record (type: first element of the path,
// lien: next path record, -1 after the last), 0 when none. 0; 44 a diameter <= 0 or a step
// <= toler_po; 6 a full work, contour or sequence table (*out then holds the groups done).
int execpocket(double diam, double step, double allowance, int* out);
// Rework of a pocket cleared by a tool of diameter diam1 with a tool of diameter diam2; 0.
int execpocket_rw(double diam1, double diam2, double step, double allowance, int* out);
