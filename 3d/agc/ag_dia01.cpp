// Programming interface: the dialogue and the ten kinds of input.
#include "ag_dia.h"

#include "ba_svc.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "x11_sys.h"

#include <cstring>

int (*agt_entree_essai)(int genre, int message, int groupe, AGT_ENTREE* e) = nullptr;

void ag_raz_buffers(void) { agc_raz_buf(); }

// ---- Input.

int init_entrees(AGT_ENTREE* e)
{
    e->fen = 0;
    e->iclav = 0;
    e->ires = 0;
    e->xut = 0.0;
    e->yut = 0.0;
    for (double& v : e->tabvn)
        v = 0.0;
    e->chaine[0] = '\0';
    return 0;
}

int agt_entree_default(const char* texte) { return entree_default(texte); }

namespace {

// Default prompt of each input kind, 1 to 10.
constexpr int invite_defaut[11] = {0, 115, 2, 2, 2, 2, 2, 2, 1, 2, 1};

int appelle_routine(int genre, int m, int g, AGT_ENTREE* e)
{
    switch (genre) {
    case 1:
        return question(m, g, &e->fen, &e->ires);
    case 2:
        return entreed(m, g, &e->mire, &e->fen, &e->xut, &e->yut);
    case 3:
        return entreedvn(m, g, &e->mire, &e->fen, &e->xut, &e->yut, e->tabvn, &e->iclav);
    case 4:
        return entreedvnm(m, g, &e->mire, &e->fen, &e->xut, &e->yut, e->tabvn, &e->iclav);
    case 5:
        return entreec(m, g, &e->mire, &e->fen, e->chaine);
    case 6:
        return entreedc(m, g, &e->mire, &e->fen, &e->xut, &e->yut, e->chaine, &e->iclav);
    case 7:
        return entreevn(m, g, &e->mire, &e->fen, e->tabvn);
    case 8:
        return quest3(m, g, &e->ires);
    case 9:
        return ent3c(m, g, e->chaine);
    case 10:
        return question_mess(m, g, &e->fen, &e->ires);
    }
    return NOFO_ANNULE;
}

}  // namespace

// A kind outside 1 to 10 asks nothing and answers 17, as a cancelled input.
int agt_entree(int genre, AGT_ENTREE* e)
{
    init_entrees(e);
    if (bufi[2] == 0)
        e->mire.t = 0;
    int r = NOFO_ANNULE;
    if (genre >= 1 && genre <= 10) {
        const int message = bufi[0] ? bufi[0] : invite_defaut[genre];
        const int groupe = bufi[1];
        r = agt_entree_essai ? agt_entree_essai(genre, message, groupe, e)
                             : appelle_routine(genre, message, groupe, e);
    }
    ag_raz_buffers();
    return r;
}

// ---- Dialogue.

int agt_pause(void) { return xwait(); }

// The window layer's delay counts hundredths of a second.
int agt_temporisation(double secondes)
{
    temporisation(secondes * 100);
    return 0;
}

int agt_inter_clavier(void) { return brkkbd(); }

// The line is blanked, then shows the text trimmed and followed by one blank (254 characters of
// text at most); bufi[0] 0 waits for a key or a click, else the keyboard is only polled; bufi[1]
// 0 blanks the line again.
int agt_affiche(const char* texte)
{
    static const char blanc[] = "                                                                               ";
    outmsg(0, 0, blanc, 0);
    const char* debut = texte ? texte : "";
    while (*debut == ' ')
        debut++;
    size_t l = strnlen(debut, 254);
    while (l > 0 && debut[l - 1] == ' ')
        l--;
    char ligne[256];
    memcpy(ligne, debut, l);
    ligne[l] = ' ';
    ligne[l + 1] = '\0';
    outmsg(0, 0, ligne, 0);
    const int r = bufi[0] == 0 ? xwait() : brkkbd();
    if (bufi[1] == 0)
        outmsg(0, 0, blanc, 0);
    ag_raz_buffers();
    return r;
}

int agt_affichenelt(int n) { return affichenelt(n); }

int agt_message(int numero)
{
    dispm(numero, bufi[1]);
    ag_raz_buffers();
    return 0;
}

int agt_erreur(int numero)
{
    dispe(numero, bufi[1], 0);
    ag_raz_buffers();
    return 0;
}

int agt_warning(int numero)
{
    dispe(numero, bufi[1], 1);
    ag_raz_buffers();
    return 0;
}

int agt_error(int code)
{
    xerreur(code);
    return 0;
}

int agt_allumefctm(int nofo, int couleur)
{
    allumefctm(nofo, couleur);
    return 0;
}

int agt_sysmire(int, int, int, int) { return 0; }
