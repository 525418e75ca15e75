// Services of the element drawing and the curve and patch libraries that
// the programming interface's display and picks call, in libraries not written yet. Interim bodies, declared here until their owners' headers exist; each notes its
// call in journal_dessin.
#pragma once

#include "ba_trc.h"
#include "gr_ent.h"

struct COURBE;
struct CARREAU;

// Curve and patch libraries.
int plcourbe(int fenetre, int plan, COURBE* courbe);
int plcarreau(int fenetre, CARREAU* carreau, int zero);

// What the interim bodies were last asked, in the order of the calls (at most 64 kept).
struct APPEL_DESSIN {
    char nom[24];
    int fenetre, plan, entier;  // entier: mode, style, count or second plane, as the routine takes
    double p[3], q[3];
    const void* objet;
};
struct JOURNAL_DESSIN {
    int nombre;
    APPEL_DESSIN appels[64];
};
extern JOURNAL_DESSIN journal_dessin;
void efface_journal_dessin(void);
