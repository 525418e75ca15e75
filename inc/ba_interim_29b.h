// Services of the element drawing, the curve and patch libraries and the input monitors that
// the programming interface's display and picks call, in libraries not written yet. Interim bodies, declared here until their owners' headers exist; each notes its
// call in journal_dessin, and the monitor answers what a test scripts.
#pragma once

#include "ba_trc.h"
#include "gr_ent.h"

struct COURBE;
struct CARREAU;

// Curve and patch libraries.
int plcourbe(int fenetre, int plan, COURBE* courbe);
int plcarreau(int fenetre, CARREAU* carreau, int zero);
// Input monitors. The reference monitor: mode 0 an element, mode 1 an element or a free point; 0
// when a pick was made, else the function code chosen instead. point holds three doubles.
int moni_elt_refnew_general(int mode, int message, int groupe, int nofo, PARAM_MIRE* mire, int* fenetre,
                            double* point, int* iclav, int* element, int* type, int* extremite, int* support,
                            int* drapeau);

// What the interim bodies were last asked, in the order of the calls (at most 64 kept).
struct APPEL_DESSIN {
    char nom[24];
    int fenetre, plan, entier;  // entier: mode, style, count or second plane, as the routine takes
    int autre;  // the monitor: the pick mask while it runs
    double p[3], q[3];
    const void* objet;
};
struct JOURNAL_DESSIN {
    int nombre;
    APPEL_DESSIN appels[64];
    // What the monitor answers: its result, the element picked (the element limit for a free
    // point) with its type, extremity and support.
    int resultat_moniteur;
    int element, type, extremite, support;
};
extern JOURNAL_DESSIN journal_dessin;
void efface_journal_dessin(void);
