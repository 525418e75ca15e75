// Profile buffers: entries of the buffer table read, written and copied, their measures, the
// loading of a profile chain, the contour navigation and the hatch lines of a contour set.
#pragma once

// Conventions of an entry (kind 2 segment, 3 arc, 0 separator between contours): an arc's
// start, end and centre always describe the counter-clockwise arc from start to end; its
// direction flag says whether the profile runs from start to end (trigonometric) or from end to
// start (clockwise). A segment runs from start to end and stays trigonometric. Consecutive
// entries of a profile follow each other in index order. Ranges include both ends. Areas are
// negative for a counter-clockwise profile.

// Result codes.
enum {
    TAM_PLEIN = 6,              // the buffer table is full, or an entry is missing
    TAM_TABLE_CROISEMENTS = 73,  // hachure_tam: no room for the crossing table
    TAM_NON_FERME = 120,        // the profile does not close, or has no area
    TAM_TYPE_INCONNU = 229,     // an element of a kind that cannot be loaded
    TAM_VALEUR_NULLE = -9091,   // a tolerance or a pitch not above 0
    TAM_ELT_ABSENT = -9997,     // an element of the chain does not exist
    TAM_E_TYPE = -9083, TAM_E_COUCHE = -9085, TAM_E_COULEUR = -9087,   // appended entry
    TAM_I_TYPE = -9063, TAM_I_COUCHE = -9065, TAM_I_COULEUR = -9067    // inserted entry
};

// --- Entries (ba_tam01) ---
// Appends the entry buffer with that kind, layer and colour; *pos its index once appended.
// 0, a negative code of the table, 6 when full, -9083/-9085/-9087.
int ajoute_elt_tam(int ity, int co, int cl, int* pos);
// A new entry at pos (those from pos on move up one) holding the entry buffer. 0,
// -9063/-9065/-9067, 6 when nothing could be inserted or the final write fails.
int insere_elt_tam(int itype, int couche, int couleur, int pos);
// Kind, direction (1 trigonometric, 0 clockwise) and 9 coordinates of entry pos; 0, or MAXTAM
// when it does not exist. The entry buffer holds the entry afterwards.
int lit_caractam(int pos, int* type, int* sens, double* elt);
// Replaces the coordinates and kind of entry pos (an arc with sens 0 becomes clockwise); 0,
// -9083, or MAXTAM when the entry does not exist or cannot be written.
int ecrit_caractam(int pos, int type, int sens, const double* elt);
// Appends a new entry from scratch, plan as its work plane; 0 or the append's code.
int ajout_caractam(int type, int sens, int plan, int couche, int couleur, const double* elt);

// Copies appended after the table's last entry; *pos holds the index the next copy gets and
// moves on by one per entry, each copy taking its source's kind, layer and colour.
// Entries p2 down to p1 reversed; 1 done, 0 otherwise with *ierr 0 (an unreadable entry), 6
// (full) or -9083/-9085/-9087; nothing when *ierr is not 0 on entry or p2 < p1.
int inverse_prof(int p1, int p2, int* pos, int* ierr);
// Turned by angle1 radians counter-clockwise about pt; 0, 6, -9083/-9085/-9087.
int rotate_prof(int ideb, int ifin, double angle1, const double* pt, int* pos);
// Mirrored about the line through the two points of dro; as rotate_prof, and 66 with nothing
// appended when the two points are closer than tolC.
int sym_prof(int ideb, int ifin, const double* dro, int* pos);
// 1 when the closed profile p1 .. p2 runs counter-clockwise (or has no area), else 0; 0 when
// *ierr is not 0 on entry.
int sens_prof(int p1, int p2, int* ierr);
// Appends reversed copies (colour 7) of the entries of colour above 1, from *ifin down to
// *ideb; *ideb and *ifin the first and last copy, both MAXTAM when none. 0, 6, -9063/-9067.
int invers_part_tam(int* ideb, int* ifin);
// Bounding box of the entries in the current reference frame; 0, or 6 for a missing entry.
int cal_max_min_profil_tam(int ideb, int ifin, double* pmax, double* pmin);
// Sum of the lengths in space; 0, or 6 for a missing entry.
int longueur_tam(int ideb, int ifin, double* longueur);
// Appends a copy of ideb1 .. ifin1 in which each arc becomes chords deviating at most tol from
// it; *ideb2 .. *ifin2 the copy. 0, the append's code, or -9091 when tol is not above 0.
int decoupe_arcs_tam(int ideb1, int ifin1, double tol, int* ideb2, int* ifin2);

// --- Area, centre of gravity, heights (ba_tam03) ---
// Signed area of the closed profile ideb .. ifin; 0, or 120 (open, or an unreadable entry).
int surface_tam(int ideb, int ifin, double* sur);
// Plane centre of gravity; 0, 120 (open, unreadable or no area).
int gravite_2d_tam(int ideb, int ifin, double* xg, double* yg);
// Heights of the entries changed in place by case cas (1 to 4); 0.
int traite_profil_altitude(int cas, int balt, double alt, double prof, double pri, int dtam,
                           int ftam);

// --- Contour navigation (ba_tam02) ---
// A contour set: contours one after another, separated by entries of kind 0, the first one
// the outer boundary and the others islands.
int elt_plus1(int idep, int ifin, int* ielts);   // next entry of the same contour, cyclic; 0
int elt_moins1(int idep, int ifin, int* ielts);  // previous entry of the same contour, cyclic; 0
int num_contour(int idep, int ifin, int ielt, int* pro);  // rank from 0 of ielt's contour; 0
double distpp(const double* pt1, const double* pt2);     // plane distance

// --- Loading a profile chain (ba_tam04) ---
// The chain from element debut cut into segments and arcs on plane nop and written from index
// *postam on (kind, layer co, colour cl, real kind typreel + 2 or 3, plane noplan, draft orders);
// *iouvert 1 when it does not close. 0, -9997, the projection's error, 229, 6, -9083/-9085/-9087.
int projete_profil_ds_tam(int type_decoupe, int typreel, double tolcurve, int imanip, int itypdec,
                          int debut, int debm, int nop, int noplan, int co, int cl, int* iouvert,
                          int* postam);
// Mirror parity (0 or 1) of the chain from element deb, read from the kind codes.
int manip_sym_inv(int deb);

// --- Hatch lines (ba_tam10) ---
// Hatch lines at angle (radians) over the contour set ideb .. ifin, the pitches lpas[0 ..
// nb_pas - 1] applied in turn from the top, the last repeating. Appends a turned working copy
// of the set, then the hatch segments (left end first; reals 12 and 13 the contour entries the
// segment starts and ends on), *posdeb .. *posfin. 0, 6 when the table is full or cannot take
// that many lines, 73 without a crossing table, -9091 for a pitch not above 0.
int hachure_tam(double angle, int nb_pas, const double* lpas, int ideb, int ifin, int* posdeb,
                int* posfin);
// *position 1 inside the closed contour ideb .. ifin, 0 on it, -1 outside or not closed; 0, or
// -1 (nothing written) when entry ideb or ifin cannot be loaded.
int point_contour_tam(const double* pt, int ideb, int ifin, int* position);

// --- Contour orientation (ba_tam02) ---
// The entry buffer, of kind type, run the other way: a segment's ends swapped, an arc's
// direction flag flipped (its points stay). 0.
int inverse_elt_tam(int type);
// Appends a copy of the contour set ipro1 .. ipro2 in which every island runs the opposite way
// to the outer contour: a contour whose point just left of its first entry lies as that of the
// outer contour is reversed. Copies take colour of ipro1; *cote the outer contour's side (1
// inside, -1 outside, 0 on), *isens1 .. *isens2 the copy. 0.
int traite_inverse_tam(int ipro1, int ipro2, int* cote, int* isens1, int* isens2);
// Appends the boundary of the region inside the outer contour of ideb .. ifin and outside every
// island, crossing contours merged into one; contours met by no other are copied with their
// separators. The input's colours mark the walk (0 visited). *posdeb .. *posfin the result. 0,
// -1 for a bad range or an unreadable entry, 6 when the table has no room for the result
// (nothing changed in either case).
int traite_inter_tam(int ideb, int ifin, int* posdeb, int* posfin);

// --- Offsets of open and closed contours (ba_tam02) ---
// Appends each contour of ideb .. ifin offset by dec + surep on side itypdec; an open profile
// (its last entries of layer 2 only close it) has its profile offset as an open chain, its
// closing entries offset by debord on the other side (copied when debord is not above tolC),
// and the two joined. Separators (layer 1) between contours; *posdeb .. *posfin the result. 0.
int decale_tam_ouvert(int itypdec, double dec, double surep, double debord, int ideb, int ifin,
                      int* posdeb, int* posfin);
// Joins part A (pos01 .. pos02) and part B (pos03 .. pos04) into one closed contour in place:
// where they cross, else where a tangent extension of length lg meets the other part, else
// where B crosses the circle of radius lg (B's entries before it deleted), inserting a joining
// segment; *posfin follows the insertions and deletions. 0, 1 when no join is found, or the
// load error of an entry; changes made before stay.
int corrige_tam_2pros(double lg, int pos01, int pos02, int pos03, int pos04, int* posfin);

// --- Hatch path traversal (ba_tam02) ---
// From pt on contour entry ielt, forwards (inverse 0) or backwards: the first hatch end met
// (*trouve 1 when of colour color_test, -1 when used, 0 none with *longueur infiniC);
// *ielts its contour entry, *isegs the hatch entry, *parite 0 its start, 1 its end. 0.
int recherche_hach_immediate(int inverse, int color_test, double dist_ok, int icont1, int icont2,
                             int ihach1, int ihach2, int ielt, const double* pt, int* ielts,
                             int* isegs, int* parite, int* trouve, double* longueur);
// As above among hatch entries of colour color_test only, within dist_max along the contour.
int recherche_hach(int inverse, int color_test, double dist_ok, double dist_max, int icont1,
                   int icont2, int ihach1, int ihach2, int ielt, const double* pt, int* ielts,
                   int* isegs, int* parite, int* trouve, double* longueur);
// Appends the contour way from pt1 on ielt1 to pt2 on ielt2 (a whole turn when equal), colour 0
// on the entries run with marque; *posfin the first appended index. 0, -1 unreadable entry.
int suivi_profil(int inverse, int marque, int icont1, int icont2, int ielt1, int ielt2,
                 const double* pt1, const double* pt2, int* posfin);
// Point *ptcnt of the offset contour icont1 .. icont2 facing pt on profile entry ieltpro (the
// contour of the same rank; pt itself when surep is below tolC), *ieltcnt its entry. 0, or 6
// when the contour or an entry is missing.
int recherche_pt_contour(const double* pt, double surep, int ipro1, int ipro2, int ieltpro,
                         int icont1, int icont2, int* ieltcnt, double* ptcnt);
// Appends the segment pt1-pt2 when longer than tolC; the append's code or 0.
int seg_approche(const double* pt1, const double* pt2, int couche, int couleur, int* pos);
// Chains the hatch lines ihach1 .. ihach2 ending on the contour set ipro1 .. ipro2 into paths
// appended after the table, separated by entries of kind 0, with a pass along each offset
// contour icont1 .. icont2 before (contour -1) or after (1) its lines; *posdeb .. *posfin. With
// ouvert, profiles closed by entries of layer 2 are run as open: paths enter at those entries,
// with lead-ins of length surlong, and the first contour's pass runs its open part. 0, -1 when
// no line can be run (nothing changed), 1 when a contour entry of a pass cannot be loaded.
int parcours_hachures(int ouvert, int contour, double dist_test, double suivimax, int approche,
                      const double* pta, double cote, double surlong, double surep, int ihach1,
                      int ihach2, int ipro1, int ipro2, int icont1, int icont2, int* posdeb,
                      int* posfin);
