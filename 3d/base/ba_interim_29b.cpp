// Interim bodies of the display, drawing, curve, patch and monitor services that the programming
// interface calls: plain lines in the current window and attributes, each call noted in
// journal_dessin; the monitors ask a point through the input engine and answer the journal's script.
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

// The point is asked through the input engine; what lies there is the script's answer. In mode 0
// a free point is not an answer: the point is asked again.
int moni_elt_refnew_general(int mode, int message, int groupe, int nofo, PARAM_MIRE* mire, int* fenetre,
                            double* point, int* iclav, int* element, int* type, int* extremite, int* support,
                            int* drapeau)
{
    note("moni_elt_refnew_general", 0, nofo, mode);
    journal_dessin.appels[journal_dessin.nombre - 1].autre = get_mask_flying_enculator();
    for (;;) {
        double valeurs[NB_VAL_ENTREE] = {};
        point[2] = 0;
        int r = entreedvnm(message, groupe, mire, fenetre, &point[0], &point[1], valeurs, iclav);
        if (r != 0)
            return r;
        if (journal_dessin.resultat_moniteur != 0)
            return journal_dessin.resultat_moniteur;
        *element = journal_dessin.element;
        *type = journal_dessin.type;
        *extremite = journal_dessin.extremite;
        *support = journal_dessin.support;
        *drapeau = 0;
        if (mode == 1 || journal_dessin.element != MAXELT_gen)
            return 0;
    }
}
