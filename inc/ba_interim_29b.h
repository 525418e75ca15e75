// Services of the element drawing, the curve and patch libraries and the common point that
// the programming interface's display and picks call, in libraries not written yet. Interim bodies, declared here until their owners' headers exist; each notes its
// call in journal_dessin, and the common point answers what a test scripts.
#pragma once

#include "ba_trc.h"
#include "gr_ent.h"

struct COURBE;
struct CARREAU;

// Curve and patch libraries.
int plcourbe(int fenetre, int plan, COURBE* courbe);
int plcarreau(int fenetre, CARREAU* carreau, int zero);
// Common point of the elements at a digitised point; non-zero when it is valid. Its journal entry
// holds the start element in plan and the input mode in autre.
int point_commun(int mode, int fenetre, int debut, double x, double y, int iclav, double* valeurs, double* point,
                 int* trouve, int* plan, int* element1, int* extremite1, int* element2, int* extremite2,
                 int* typdef, int* nombre);

// What the interim bodies were last asked, in the order of the calls (at most 64 kept).
struct APPEL_DESSIN {
    char nom[24];
    int fenetre, plan, entier;  // entier: mode, style, count or second plane, as the routine takes
    int autre;  // point_commun: the input mode
    double p[3], q[3];
    const void* objet;
};
struct JOURNAL_DESSIN {
    int nombre;
    APPEL_DESSIN appels[64];
    // What the common point answers: its first element and extremity, its validity, point and
    // second element.
    int element, extremite;
    int commun_valide, commun_nombre, commun_typdef;
    double commun_point[3];
    int commun_element2, commun_extremite2;
};
extern JOURNAL_DESSIN journal_dessin;
void efface_journal_dessin(void);
