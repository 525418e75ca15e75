// Services of the element drawing, the curve and patch libraries and the input monitors that
// the programming interface's display and picks call, in libraries not written yet. Interim bodies, declared here until their owners' headers exist; each notes its
// call in journal_dessin, and the monitors answer what a test scripts.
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
// Common point of the elements at a digitised point; non-zero when it is valid. Its journal entry
// holds the start element in plan and the input mode in autre.
int point_commun(int mode, int fenetre, int debut, double x, double y, int iclav, double* valeurs, double* point,
                 int* trouve, int* plan, int* element1, int* extremite1, int* element2, int* extremite2,
                 int* typdef, int* nombre);

// What the interim bodies were last asked, in the order of the calls (at most 64 kept).
struct APPEL_DESSIN {
    char nom[24];
    int fenetre, plan, entier;  // entier: mode, style, count or second plane, as the routine takes
    int autre;  // point_commun: the input mode; the monitor: the pick mask while it runs
    double p[3], q[3];
    const void* objet;
};
struct JOURNAL_DESSIN {
    int nombre;
    APPEL_DESSIN appels[64];
    // What the monitors answer: their result, the element picked (the element limit for a free
    // point) with its type, extremity and support, and the common point's validity, point and
    // elements.
    int resultat_moniteur;
    int element, type, extremite, support;
    int commun_valide, commun_nombre, commun_typdef;
    double commun_point[3];
    int commun_element2, commun_extremite2;
};
extern JOURNAL_DESSIN journal_dessin;
void efface_journal_dessin(void);
