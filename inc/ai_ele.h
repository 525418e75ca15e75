// The elevation command's writer and preview, for its callers and tests.
#pragma once

#include "agc_pro.h"
#include "ai_mon.h"
#include "bd_eta.h"
#include "bd_glo.h"

// Writes the elevation element (nouveau 1 adds one into *elt, 0 rewrites *elt's record) with its
// history record: command 30100 stores the vector, 30101 the two elements and modes that carry
// its ends. 0, or 6 with *elt the no-element value when no element can be added.
int ecrit_acis_objet_elevation(int nouveau, int commande, int n, TRIPLET* profils, int plan, int elt1, int mod1,
                               int elt2, int mod2, double* vecteur, double epaisseur, int trait, int couche,
                               int couleur, int plan_travail, ETAT etat, int type, int ngda, int groupe, int* elt);
// The stored vector drawn from the first profile's element in every open window, with its
// components as a label.
void a6_trace_elevation(int elt);

// The input the elevations share: the profiles (message nomess, check nover; a single one when
// un_seul), then the direction as two picked ends (p0, m0, p1, m1, the command `par_points`) or
// as the three values of the panel (the command `par_valeurs`; the ends are the no-element value
// when efface_bouts). The profile record is freed with the input.
struct SaisieElevation {
    AGC_SAISIE_PROFIL profil;
    bool faite = false;
    int p0, m0 = 0, p1, m1 = 0;
    double vec[3] = {0, 0, 0};
    SaisieElevation();
    ~SaisieElevation() { libere(); }
    void libere();
    SaisieElevation(const SaisieElevation&) = delete;
    SaisieElevation& operator=(const SaisieElevation&) = delete;
};
struct ReglesElevation {
    int nomess, nover;
    bool un_seul, efface_bouts;
    int par_valeurs, par_points;
};
// Asks the steps until m holds an answer or a command; elt is the element re-edited, or the
// no-element value.
__attribute__((visibility("hidden"))) void ai_saisie_elevation(EtapesSolide& m, int elt, const ReglesElevation& r,
                                                              SaisieElevation& s);
