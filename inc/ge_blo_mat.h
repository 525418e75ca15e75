// Block material record of blocks, openings and symbols (types 200 to 202): numbering of corners,
// edges and faces, readers (plain element, or member i of group g) and writers of the record,
// block modifiers, the box of a block, composite layers, ancestry and join edge visibility.
// Readers hand out the record's own arrays and give 1, or 0 without a record.
#pragma once

#include <cstdint>

// Corner tables: edge 0 to 10 (any other number: 11) by corners and by faces; face 0 to 5 by
// corners and edges in order (another face leaves the outputs); 1.
int lit_caracs_arete(int edge, int* a, int* b);
int lit_caracs_arete_face(int edge, int* f1, int* f2);
int lit_caracs_face(int face, int* c0, int* c1, int* c2, int* c3);
int lit_caracs_face_aretes(int face, int* a0, int* a1, int* a2, int* a3);
// The face's corners rotated so that the edge's corners come first; 1.
int lit_caracs_face_orientee_arete(int face, int edge, int* coins);
// The k-th edge (0 to 3, above: the fourth) leaving face 0 to 5 (other: 5) at its corner k;
// *cote 0 when its first corner lies on the face, 1 when its second.
int arete_perpendiculaire_face(int face, int k, int* cote);
// Face k (0, 1) across edge: edges 0, 2, 4, 6 give k + 2, edges 1, 3, 5, 7 give k + 4, others k.
int face_perpendiculaire_arete(int edge, int k);
// The four edges along direction d (as 8 points), the two faces across it (as 8 points); 1.
int affectation_aretes_utiles(int d, const double* coins, double* pts);
int affectation_faces_utiles(int d, const double* coins, double* pts);

// Modifier face x 100 + kind x 15 + edge.
int encode_modificateur_bloc(int face, int edge, int kind);
// The block modifier split: a the face (modifier / 100), b the edge ((modifier mod 100) mod 15),
// c the point code: for kinds 0 to 3 the corner at that position on the face, else kind + 4
// (the middle of the edge); 1.
int decode_modificateur_bloc(int modifier, int* a, int* b, int* c);
// Re-codings of the designated point (a face outside 0 to 5 is kept as it is).
int recode_modificateur_bloc_suivant_cas(int d, int m);
int recode_modificateur_increment_face(int m);
int recode_modificateur_increment_face_ss_haut(int force, int m);
int recode_modificateur_inverse_larg_long(int m);  // 0 for faces 4 and 5
int recode_modificateur_face_meme_arete(int m);
// The two faces of the modifier's edge; 1.
int faces_contenant_arete(int modif, int* f1, int* f2);

int lit_adr_liste_points_matiere_bloc_glb(int i, int* nb, double** pts, int n);
int lit_adr_liste_points_matiere_bloc(int* nb, double** pts, int n);
int lit_adr_liste_points_matiere_bloc_grp(int* nb, double** pts, int i, int g);
// Copies min(place, count) points into pts.
int lit_tab_liste_points_matiere_bloc(int place, int* nb, double* pts, int n);
// Edge count E, extra-edge list (2 x (E - 12) point indices, null when none) and edge flags.
int lit_adrs_aretes_bits_matiere_bloc(int* nb, int16_t** extra, unsigned char** bits, int n);
int lit_adrs_aretes_bits_matiere_bloc_grp(int* nb, int16_t** extra, unsigned char** bits, int i, int g);
int lit_adr_bits_faces_matiere_bloc(int* nb, unsigned char** bits, int n);
int lit_adr_bits_faces_matiere_bloc_grp(int* nb, unsigned char** bits, int i, int g);
// Point readers: zeros and 0 without eight corners.
int lit_points_arete(int n, int edge, double* debut, double* fin);
int lit_points_arete_grp(int i, int g, int edge, double* debut, double* fin);
int lit_points_face(int n, int face, double* q);
int lit_points_face_grp(int i, int g, int face, double* q);
int lit_point_modif(int n, int modif, double* pt);
int lit_point_modif_grp(int i, int g, int modif, double* pt);
int lit_arete_modif(int n, int modif, double* pts);
int lit_arete_modif_grp(int i, int g, int modif, double* pts);
int calcul_matrice_face_bloc(int n, int face, double* mat);
int calcul_matrice_face_bloc_grp(int i, int g, int face, double* mat);
// Inside the library: the points of block n (member i of group n when i >= 0).
__attribute__((visibility("hidden"))) int lit_points_matiere_bloc_membre(int* nb, double** pts, int i, int n);
// Inside the library: the three exclusive flags from premier on set from istate[item] (1, 2,
// other); the symbol or frame name of element ind without its index (empty without one or when
// longer than nom's LONG_SSTATE bytes hold); the element named by a symbol or frame file of the directory with index
// 0 (empty for an empty name; a name with "/", "..", too long or with no file leaves it).
__attribute__((visibility("hidden"))) void drapeaux_pilote(int item, int premier);
__attribute__((visibility("hidden"))) void lit_nom_indice(int ind, char* nom);
__attribute__((visibility("hidden"))) void ecrit_nom_indice(const char* nom, const char* repertoire, int ind);
// Inside the library: a non-empty name with no "/", not "..", that fits an element name with
// its "|n|" index.
__attribute__((visibility("hidden"))) bool nom_indice_valide(const char* nom);

// A new record of the 24 corners (a mallocC array the record takes over); 0, or 8.
int ecrit_specifiques_aretes_faces(double* coins, int n);
// Inside the library: the corners copied into the element's plain record (8 corners, 12 edges,
// 6 faces) with its edge and face flags numbered again; false, nothing changed, for any other
// record.
__attribute__((visibility("hidden"))) bool reecrit_coins_bloc(const double* coins, int n);
// Inside the library: the 24 corners c of the four-points block on base points P (the fourth
// moved onto the plane of the first three) and height h; 0, 41 for aligned points, 362 for a
// base that is not convex and plane.
__attribute__((visibility("hidden"))) int coins_bloc_4_points(double (*P)[3], double h, double* c);
// The element's coordinates set to the box of the eight corners; 0.
int ecrit_specifiques_minima_maxima_aretes(double* coins, int n);
// The record takes the given arrays; 0.
int remplace_caracs_matiere_bloc(int nbp, double* pts, int nba, unsigned char* bits, int nbx, int16_t* extra,
                                 int nbf, unsigned char* faces, int n);
int remplace_caracs_points_matiere_bloc(int nbp, double* pts, int n);
int copie_caracs_matiere_bloc(int de, int vers);  // 1, 0
int rend_face_invisible(int face, int n);           // 0

// The eight corners (24 doubles, written in every case) of the block on the base segment fca
// (6 doubles): justification just 1 left, 2 centred, 3 right; heights and widths at the start
// and the end; slopes ang[4] in degrees, positive inwards. 0, or 100 for refused sizes or slopes.
int calcule_bloc(double* elt, double* fca, int just, double hauteur1, double hauteur2, double largeur1,
                 double largeur2, double* ang);
// A base segment placed around a point of a block by case 0 to 14; 1.
int calcul_segment(double* pt, int cas, double largeur, double hauteur, double longueur, double ang, double* fca);
// The reference segment on an edge of block p0 by case, its point at fraction pour; 1, or 0.
int caracteristiques_bloc_reference(int p0, int justo, double pour, double* pt, double* seg, int* justb);

// Composite layers: the layer record of block ind laid out from its material (none kept when the
// material is no composite; 1, or 0 when memory is short); the two offsets of a layer by its case
// 0 to 5 (an array of the field allocator; 1, or 0); the box of layer icps as eight corners (at
// most *nbp, out: the number given) with nba edge flags, its force, colour and line type code
// (1, or 0 without the block's corners or that layer).
int calcul_bloc_simple_composite(int ind, int invers);
int affecte_double_composite(int nocps, int icps, int nbcps, int type, int* nbd, double** t_elt);
int lit_caracs_composite_bloc(int* forc, int* coul, int* trai, int* nbp, double* pts, int nba, unsigned char* bar,
                              int icps, int ind);

// Ancestry: the element it came from (itself at a root), its root, the join count, and lists
// (mallocC, 4 bytes each, freed by the caller; none for a count of 0). A walk longer than the
// piece has elements is a broken chain: the root is then MAXELT_gen, the counts -1.
int trouve_aieul_bloc(int elt);
int trouve_trisaieul_bloc(int elt);
int trouve_nombre_raccord_l(int elt);
int trouve_liste_aieux_bloc(int** t_liste, int pos);
int trouve_liste_meres_bloc(int** t_liste, int pos);
int trouve_liste_freres_bloc(int** t_liste, int pos);

// Join faces: move face f's corners to the new points (1 when the block turned over), hide the
// flush edges of a slave, split the covered edges of a master, and split a master segment.
int remplacement_pts_aretes_face(int face, double* coins, const double* nouveaux, const unsigned char* marques);
int test_visibilite_aretes_esclave(int face, const double* nouveaux, const double* faces, const int* choix, int n);
int test_visibilite_aretes_maitre(int npl, int face, const double* nouveaux, const double* faces, int n);
int remplace_segment(double* esclave, const double* maitre, int* genre, int* nb, double* morceaux);

// Join references: index of the greatest of three values (-1 within tolC); the edge test of an
// edge set against a face set (0 when a face plane misses the edge's line); the mitre choice of
// faces (0); the master/slave rule of two unchained blocks by level group (1 when it applied).
int maxima_mat_axe_preferentiel(double mat0, double mat1, double mat2);
int test_validite_modif(int prem, double* are0, double* fac1, int* e0, double* tgt, int* face);
int determine_face_liee_arete(double* are0, int face0, double* tgt, int e0, int* nfa);
int traite_modificateur_maitre_esclave(int p0, int p1, int* modf);
// Pair (face / 2) and side (face mod 2) of the faces of two block modifiers; 1.
int determine_tous_modificateur_raccord_bloc(int npl, int p0, int p1, int mod0, int mod1, int* m0, int* e0, int* f1,
                                             int* c1);
// The four edges (24 doubles, point on face 2p first) and the two faces (24 doubles) of pair p of
// block p0 in plane npl; 0 with the output untouched when p0 is no block with its corners.
int caracteristiques_aretes_raccord(int npl, int p0, int m0, double* are0);
int caracteristiques_face_raccord(int npl, int p0, int f0, double* fac0);
// The side (cas 0), end (1) or vertical (2) pair of the root block of ind as seen in npl; 0 when
// the root is no block.
int determine_face_travail(int cas, int npl, int ind);
// The faces of the target pair that the four moved edges go to (nfa), the moved end and the
// reference block; 0 when an edge misses a face plane.
int determine_face_modif(int* m2, int m3, double* are0, double* fac1, int c1, int* e0, double* are1, double* fac0,
                         int c0, int* e1, int* nfa, int p0, int p1, int* pr);
// References of the join of block p0 onto block p1 (0, 158 a root missing, 346 no usable
// reference) or onto the vertical plane of segment p1 (0, 346).
int determine_references_ract(int npl, int p0, int p1, int m0, int f1, int c1, int m1, int f0, int c0, int m3,
                              int* m2, int* e0, int* e1, int* pr, int* nfa);
int determine_references_ract_seg(int npl, int p0, int p1, int m0, int* e0, int m1, int* nfa);
// The strongest block of p0's chain (lowest level group, first on a tie) and its group (left as
// it was for an unchained block); 0.
int trouve_plus_fort_bloc(int blie, int p0, int* pf0, int* n0);
// The master/slave rule of linked walls: the reference layer pr of the other wall and the mode;
// 1 when it applied.
int traite_modificateur_maitre_esclave_lien(int p0, int p1, int face0, int face1, int* modf, int mext, int* pr);

// Openings. Face 1 and 2, and faces 4 and 5 on edge 0, 6, 8 or 10, are mirrored (1).
int inverse_distance_fct_face(int nfa, int nar);
// Base edge, measuring edge and work face of a pick by reference side cas; 1, or 0 off the table.
int decode_modf_ouverture(int cas, int ind, int modf, int* are, int* arp, int* fac);
// The frame of work face nfa on base edge nar (rows x, y, z; origin the first end of the edge in
// the face's order) and the face's corners in that frame; 1, or 0.
int calcul_matrice_ouverture(int ind, int nfa, int nar, double* mat, double* ori, double* ppr);
// Placement in the face frame (cas 0 fraction or point, 1 distance from the nearer end, 2 full
// width, 3 point plus distance) and the eight corners in the world; 1, or 0 when the opening
// does not meet the face.
int calcule_ouverture_en_2d(int cas, int ptfixe, double allege, double linteau, double longueur, int excentre,
                            double pour, double dist, int ind, int nfa, int nar, double* ppr, double* mat, double* ori,
                            double* pt, double* pts);
