// Per-window display and search filters (layer, sheet level, plane, trajectory, altitude), the
// projection tests of a plane in a window and the pick mask of element types.
#pragma once

// Each answers 1 when the element property passes the window's filter, 0 otherwise; every test
// first requires the current database to be the window's (bd[fen]).
int couchefen_valid(int fen, int couche);
int couchesearch_valid(int fen, int couche);
int niveaufen_valid(int fen, int niveau);
int niveausearch_valid(int fen, int niveau);
int projecfen_valid(int fen, int nplan);
int projecsearch_valid(int fen, int nplan);
int trajetfen_valid(int fen, int filtre);
int trajetsearch_valid(int fen, int filtre);
// Altitude band of element itab: cases 1 (reaches the band), 2 (starts at or below), 3 (ends at
// or above); any other case passes.
int tri_2altitudesfen(int plan_reel, int fen, int itab, int cas, double alb, double alh);
int tri_altitudefen(int plan_reel, int fen, int itab);
// 1 when plane nplan may be shown in window fen (ref: the target window, or 0); *proj receives
// the projection mode (0 none, 20 developed, else through the view).
int affecte_proj_valid(int ref, int fen, int nplan, int* proj);
int affecte_proj_plus_dev_valid(int ref, int fen, int nplan, int* proj);
// 1 when a pick request carrying mask accepts element type itype.
int traite_masque_type(int mask, int itype);
