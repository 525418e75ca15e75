// Profile commands: creating, cancelling, linking and reversing the profiles of the piece, the
// old-style profile monitor, and the services of the profile input (lasso treatment, nearest
// segment or arc, cancelling with redrawing, drawing).
#pragma once

struct AGC_SAISIE_PROFIL;

// The commands (function codes 95, 91, 92, 93); each returns the next function code.
int profil1(int nofo, int fen);
int moni_annule_profil(int nofo, int fen);
int lie_profil(int nofo, int fen);
int inverse_profil(int nofo, int fen);

// The profile input with the caller's settings; the first profile chosen goes out. ierr 0 when
// one was chosen, else 120 (also when the input was cancelled). The next function code.
int moniteur_profil1_c(int nofo, int mask, int no_quest, int no_ver, int altitude, int profon,
                       int points, int choix, int plan, int oui_3d, int tyref, int* ierr,
                       int* typdef, int* nplanusi, int* debut, int* invdeb, int* fin, int* invfin,
                       int* itaba, int* iextra, int* itabp, int* iextrp, int* itabpa, int* itabpr,
                       int* f1, double* alta, double* altp);

// One profile per element still marked by the selection box, up to maxpro; marks cleared; 0.
int lasso_traite_profil(int flag_trace, int fen, AGC_SAISIE_PROFIL* new_profil);
// A profile from the segment, arc or circle nearest to pmin (plane npl), autom set.
int recherche_plus_proche_seg_arc(int trace, int npl, int fen, double* pmin,
                                  AGC_SAISIE_PROFIL* new_profil);
// Takes every element of the profile through ind out of it, redrawn in window f when trace is
// set; a closed profile is walked once; 0.
int annule_efface_profil(int trace, int f, int ind);
// Draws the profile through debut with its analysis.
int trace_profil(int fen, int debut, int fin);
// The profiles the input made for the command under way, by their first element: the dispatcher
// takes them out again when the command is left (laisse set), those already lit before it and
// those the command released staying as they are; the list is emptied. 0.
int note_profil_neuf(int debut);
int rend_profils_neufs(int laisse);
