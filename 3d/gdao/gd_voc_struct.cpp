// Vocabulary fields of the sheet: the keys of the question fields declared in the store, the
// fields' texts written in the preview or the all-vocabularies mode, the system vocabulary read
// from the host, and the question field that answers a picked field.
#include "gd_voc_struct.h"

#include "gd_att_voc.h"
#include "gd_document.h"
#include "gd_format.h"
#include "gd_voc_store.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_clc.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_txt.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "fi_abs.h"
#include "io_fic.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int (*gd_horloge_vocab)(char* texte, int format) = recup_temps_format;

namespace {

constexpr int LONG_REPONSE = 256;

// The record of a vocabulary field; empty (all counts 0) when it has none.
struct Champ {
    ATT att{};
    int octet(int i) const { return i < att.nbb && att.adrbit ? att.adrbit[i] : 0; }
    int typeg() const { return octet(0); }
    int qu_rep() const { return octet(1); }
    int zone() const { return octet(2); }
    int no_ch() const { return octet(3); }
    int nb_ver() const { return octet(11); }
    int nb_voc(int v) const { return octet(GD_NB_OCTETS_VOC + v); }
    // Offset of the first short of version v.
    int decalage(int v) const
    {
        int k = 0;
        for (int i = 0; i < v; i++)
            k += 2 * nb_voc(i);
        return k;
    }
    int court(int k) const { return k < att.nbe && att.adrsho ? att.adrsho[k] : 0; }
    const char* base() const { return att.nbs >= 1 && att.adrstr ? att.adrstr[0] : ""; }
};

bool champ_vocab(int e, Champ* c)
{
    if (l_type(e) != GD_TYPE_VOCAB || !valid_elt(e))
        return false;
    l_struct_att_elt(&c->att, e);
    return true;
}

int gd_traitement_vocab(int qu_rep, int typeg) { return qu_rep == 0 || typeg == 11 || typeg == 12 ? 1 : 0; }

int gd_compare_clef(const Champ& a, const Champ& ref)
{
    if (a.nb_ver() != ref.nb_ver())
        return 0;
    for (int v = 0; v < a.nb_ver(); v++)
        if (a.nb_voc(v) != ref.nb_voc(v))
            return 0;
    const int n = a.decalage(a.nb_ver());
    for (int k = 0; k < n; k++)
        if (a.court(k) != ref.court(k))
            return 0;
    return 1;
}

// The field in the base window: erased (mode -4) or drawn (mode 0).
void trace(int e, int mode)
{
    bufi[0] = istate[IS_FENETRE_FEUILLE];
    bufi[1] = mode;
    bufi[4] = 0;
    agt_trace_elt(e);
}

// The text a field shows.
void texte_champ(const Champ& c, int mode_aff, int version_vue, int page, const char* prefixe, char* texte)
{
    texte[0] = 0;
    bool ok = false;
    int dernier_clef = 0, version_lue = 0;
    auto lit_version = [&](int v) {
        const int d = c.decalage(v);
        for (int k = 0; k < c.nb_voc(v) && !ok; k++) {
            const int clef = c.court(d + 2 * k + 1);
            dernier_clef = clef, version_lue = v;
            int type_ch = 0, format = 0;
            double val = 0;
            char msg[LONG_REPONSE] = "";
            if (c.qu_rep() == 1) {
                ok = gd_retourne_reponse(c.typeg(), v, -1, 0, clef, page, c.zone(), &type_ch, &format, msg, &val) == 1;
            } else if (gd_retourne_reponse(c.typeg(), v, c.no_ch(), c.qu_rep(), clef, page, c.zone(), &type_ch,
                                           &format, msg, &val) == 1) {
                ok = true;
                gd_formate_reponse(type_ch, static_cast<int>(val), val, msg, c.octet(6), c.octet(7), c.octet(8),
                                   format, c.octet(9), 1, c.octet(5), texte);
            }
        }
    };
    if (mode_aff == 1) {
        for (int v = 0; v < c.nb_ver() && !ok; v++)
            lit_version(v);
    } else {
        const int t = c.typeg();
        const int v = t == 1 || t == 2 || t == 3 || t == 10 ? 0 : version_vue;
        if (v >= 0 && v < c.nb_ver())
            lit_version(v);
    }
    if (c.qu_rep() == 1 && (c.typeg() == 11 || c.typeg() == 12)) {
        if (!ok && mode_aff == 1)
            strcpy(texte, " ");
        else if (gd_get_prefixe_tech(version_lue, dernier_clef, texte) != 0)
            strcpy(texte, "-");
    } else if (c.qu_rep() == 0 && !ok) {
        if (mode_aff == 1)
            strcpy(texte, " ");
        else
            snprintf(texte, LONG_REPONSE, "%.200s:%d", prefixe, c.no_ch());
    }
    if (!texte[0])
        strcpy(texte, " ");
}

int gd_set_tous_vocabulaires(int flag_aff)
{
    const int mode_aff = istate[IS_MODE_AFFICHAGE_VOCAB], version_vue = istate[IS_VERSION_VUE_VOCAB] - 1, page = istate[IS_PAGE_DOCUMENT];
    char prefixe[LONG_REPONSE] = "";
    litmess(267, 9, prefixe);
    gd_select_fenetre_fiche();
    for (int e = 0; !fin_elt(e); e++) {
        Champ c;
        if (!champ_vocab(e, &c) || !gd_traitement_vocab(c.qu_rep(), c.typeg()))
            continue;
        if (flag_aff == 1)
            trace(e, -4);
        char texte[LONG_REPONSE];
        texte_champ(c, mode_aff, version_vue, page, prefixe, texte);
        char actuel[LONG_NOM_MAX + 1] = "";
        l_snom(actuel, e);
        if (strcmp(actuel, texte) != 0) {
            e_snom(texte, e);
            exec_texte(480, e);
        }
        // Drawn again with its new text: erasing it once more would leave the field blank.
        if (flag_aff == 1)
            trace(e, 0);
    }
    return 0;
}

// The first line a fixed host command prints, at most 254 characters; empty when it cannot run.
void gd_lance_shell(const char* cmd, char* reponse)
{
    reponse[0] = 0;
    FILE* f = popen(cmd, "r");
    if (!f)
        return;
    char tampon[LONG_REPONSE] = "";
    const size_t n = fread(tampon, 1, 255, f);
    pclose(f);
    tampon[n < 254 ? n : 254] = 0;
    tampon[strcspn(tampon, "\r\n")] = 0;
    strcpy(reponse, tampon);
}

// The groups of a login, separated by single blanks.
void groupes(const char* login, char* reponse)
{
    reponse[0] = 0;
    if (!login[0])
        return;
    const passwd* pw = getpwnam(login);
    if (!pw)
        return;
    int n = 64;
    std::vector<gid_t> gids(static_cast<size_t>(n));
    if (getgrouplist(login, pw->pw_gid, gids.data(), &n) < 0) {
        gids.resize(static_cast<size_t>(n));
        if (getgrouplist(login, pw->pw_gid, gids.data(), &n) < 0)
            return;
    }
    std::string s;
    for (int i = 0; i < n; i++) {
        const group* g = getgrgid(gids[static_cast<size_t>(i)]);
        if (!g || !g->gr_name[0])
            continue;
        if (!s.empty())
            s += ' ';
        s += g->gr_name;
    }
    snprintf(reponse, LONG_REPONSE, "%s", s.c_str());
}

}  // namespace

int gd_cree_struct_vocab(void)
{
    gd_select_fenetre_fiche();
    for (int e = 0; !fin_elt(e); e++) {
        Champ c;
        if (!champ_vocab(e, &c))
            continue;
        if (!(c.qu_rep() == 0 || (c.qu_rep() == 1 && c.typeg() == 12)))
            continue;
        int k = 0;
        for (int v = 0; v < c.nb_ver(); v++) {
            const int n = c.nb_voc(v);
            for (int j = 0; j < n; j++)
                gd_nouvelle_clef(c.typeg(), v, c.no_ch(), c.qu_rep(), c.octet(10), c.octet(4), c.court(k + 2 * j),
                                 c.court(k + 2 * j + 1));
            k += 2 * n;
        }
    }
    return 0;
}

int gd_force_mode_apercu_voc(void)
{
    istate[IS_MODE_AFFICHAGE_VOCAB] = 1;
    reaffiche_un_item_panels(3, 334);
    return 0;
}

int gd_force_mode_tous_voc(void)
{
    istate[IS_MODE_AFFICHAGE_VOCAB] = 2;
    reaffiche_un_item_panels(3, 334);
    return 0;
}

int gd_affiche_tous_vocabulaires(void) { return gd_set_tous_vocabulaires(1); }
int gd_affecte_tous_vocabulaires(void) { return gd_set_tous_vocabulaires(0); }

int gd_get_reponse_systeme(int clef, char* reponse)
{
    reponse[0] = 0;
    if (clef >= 201 && clef <= 203) {
        char t[LONG_REPONSE] = "";
        gd_horloge_vocab(t, istate[IS_FORMAT_DATE]);
        t[255] = 0;
        const char* blanc = strchr(t, ' ');
        if (clef == 203 || !blanc)
            strcpy(reponse, t);
        else if (clef == 201)
            snprintf(reponse, LONG_REPONSE, "%.*s", static_cast<int>(blanc - t), t);
        else
            strcpy(reponse, blanc + 1);
        return 0;
    }
    switch (clef) {
    case 204: gd_lance_shell("logname", reponse); break;
    case 205: {
        char login[LONG_REPONSE];
        gd_lance_shell("logname", login);
        groupes(login, reponse);
        break;
    }
    case 206: gd_lance_shell("nodename", reponse); break;
    case 207: gd_lance_shell("domainname", reponse); break;
    case 208: gd_lance_shell("hostname", reponse); break;
    default: break;
    }
    return 0;
}

int gd_verifie_vocab_reponse(int* ind_voc, int* type_voc)
{
    Champ c;
    if (!champ_vocab(*ind_voc, &c)) {
        *ind_voc = -1;
        return 0;
    }
    *type_voc = c.typeg();
    if (c.qu_rep() == 0)
        return 0;
    for (int e = 0; !fin_elt(e); e++) {
        Champ q;
        if (!champ_vocab(e, &q))
            continue;
        if (q.typeg() == c.typeg() && q.qu_rep() == 0 && strcmp(q.base(), c.base()) == 0 && q.zone() == c.zone() &&
            gd_compare_clef(q, c)) {
            *ind_voc = e;
            return 0;
        }
    }
    *ind_voc = -1;
    return 0;
}
