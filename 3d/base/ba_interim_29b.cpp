// Interim bodies of the display, drawing, curve, patch and common-point services that the
// programming interface calls: plain lines in the current window and attributes, each call noted in
// journal_dessin; the common point answers the journal's script.
#include "ba_interim_29b.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bdd.h"
#include "gr_uti.h"
#include "zvgfx.h"

#include <cmath>
#include <cstdio>
#include <cstring>

JOURNAL_DESSIN journal_dessin;

void efface_journal_dessin(void)
{
    memset(&journal_dessin, 0, sizeof journal_dessin);
}

namespace {

void note(const char* nom, int fenetre, int plan, int entier, const double* p = nullptr, const double* q = nullptr,
          const void* objet = nullptr)
{
    if (journal_dessin.nombre >= 64)
        return;
    APPEL_DESSIN& a = journal_dessin.appels[journal_dessin.nombre++];
    memset(&a, 0, sizeof a);
    snprintf(a.nom, sizeof a.nom, "%s", nom);
    a.fenetre = fenetre;
    a.plan = plan;
    a.entier = entier;
    if (p)
        memcpy(a.p, p, sizeof a.p);
    if (q)
        memcpy(a.q, q, sizeof a.q);
    a.objet = objet;
}

}  // namespace

int plcourbe(int fenetre, int plan, COURBE* courbe)
{
    note("plcourbe", fenetre, plan, 0, nullptr, nullptr, courbe);
    return 0;
}

int plcarreau(int fenetre, CARREAU* carreau, int zero)
{
    note("plcarreau", fenetre, 0, zero, nullptr, nullptr, carreau);
    return 0;
}

