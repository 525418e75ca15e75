// The vocabulary store filled from its sources: the host (system vocabulary), the sheet (its
// record-card directory and name) and the user, through panel pages built from the question
// fields, fifteen lines a page; and the clearing of one field's responses.
#include "gd_vocab.h"

#include "gd_att_voc.h"
#include "gd_bases.h"
#include "gd_document.h"
#include "gd_format.h"
#include "gd_int.h"
#include "gd_pages.h"
#include "gd_remplir.h"
#include "gd_voc_store.h"
#include "gd_voc_struct.h"

#include "agc_dia.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_pan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr int LONG_TEXTE = 256, LIGNES_PAGE = 15, PANEL_VERSION = 291;
// The prompt while a panel waits: "Fill in the panel and validate it".
constexpr int INVITE_PANNEAU = 813;

// Layout counters of a page; reset before its build and before its read-back.
int no_champ = 0, lig_ini = 15, lig_pas = 12, lig_c = 15, col_c = 310;

void gd_raz_no_champ()
{
    no_champ = 0, lig_ini = 15, lig_pas = 12, lig_c = lig_ini, col_c = 310;
}

// The record of a vocabulary field.
struct Champ {
    ATT att{};
    int octet(int i) const { return i < att.nbb && att.adrbit ? att.adrbit[i] : 0; }
    int typeg() const { return octet(0); }
    int qu_rep() const { return octet(1); }
    int zone() const { return octet(2); }
    int no_ch() const { return octet(3); }
    int cst() const { return octet(10); }
    int nb_ver() const { return octet(11); }
    int nb_voc(int v) const { return octet(GD_NB_OCTETS_VOC + v); }
    // First key of version v, 0 when it has none.
    int clef(int v) const
    {
        if (v < 0 || v >= nb_ver() || nb_voc(v) < 1)
            return 0;
        int k = 0;
        for (int i = 0; i < v; i++)
            k += 2 * nb_voc(i);
        return k + 1 < att.nbe && att.adrsho ? att.adrsho[k + 1] : 0;
    }
    const char* base() const { return att.nbs >= 1 && att.adrstr ? att.adrstr[0] : ""; }
};

bool lit_champ(int e, Champ* c)
{
    if (fin_elt(e) || !valid_elt(e) || l_type(e) != GD_TYPE_VOCAB)
        return false;
    l_struct_att_elt(&c->att, e);
    return c->att.nbb >= GD_NB_OCTETS_VOC;
}

struct Param {
    char msg[LONG_TEXTE] = "", domaine[LONG_TEXTE] = "", defaut[LONG_TEXTE] = "";
    char unite = '0', type = 'S';
    bool bascule() const { return unite == '1' && (type == 'I' || type == 'B'); }
    int format() const { return unite - '0'; }
};

bool param(int typeg, int version, const Champ& c, int clef, Param* p)
{
    return gd_param_clef_champ(typeg, version, c.base(), clef, p->msg, p->domaine, p->defaut, &p->unite, &p->type) ==
           0;
}

char* message(int n, int groupe, char* t)
{
    t[0] = 0;
    litmess(n, groupe, t);
    return t;
}

// The item label and the text shown beside it.
void gd_construit_label(const Param& p, int no_ch, char* label, char* texte)
{
    const char lettre = p.type == 'I' ? 'I' : p.type == 'R' ? 'R' : p.type == 'B' ? 'B' : 'S';
    snprintf(label, 20, "GDAO_%c%d", lettre, no_champ);
    char m267[LONG_TEXTE], num[16];
    snprintf(num, sizeof num, "%2d", no_ch);
    std::string t = std::string(p.msg) + " (" + message(267, 9, m267) + ":" + num + ")";
    if (p.bascule())
        t += std::string("-") + p.domaine;
    snprintf(texte, 80, "%s", t.c_str());
}

int etat_type(char type) { return type == 'I' ? 2 : type == 'R' ? 3 : type == 'B' ? 1 : 4; }

int gd_cree_champ_vocabulaires(int typeg, int version, const Champ& c, int clef, int page)
{
    Param p;
    if (!param(typeg, version, c, clef, &p))
        return 1;
    char label[20], texte[80];
    gd_construit_label(p, c.no_ch(), label, texte);
    const int t = etat_type(p.type);
    int ival = 0;
    double rval = 0;
    const char* dom = p.domaine;
    if (p.bascule()) {
        dom = "";
        ival = 1;
        int n = 1;
        if (p.defaut[0] && gd_recup_entier_bascule(p.domaine, p.defaut, &n) == 0 && n > 0)
            ival = n;
    } else if (t == 2 || t == 1)
        ival = atoi(p.defaut);
    else if (t == 3) {
        char d[LONG_TEXTE];
        snprintf(d, sizeof d, "%s", p.defaut);
        str_atof(d, &rval);
    }
    if (gd_ajoute_champ_panel_vocab(t, label, texte, t == 4 ? "" : dom, p.format(), lig_c, col_c, t == 4 ? 30 : 15,
                                    0, rval, ival, p.defaut) == 0) {
        int type_ch = 0, format = 0, ind = 0;
        double val = 0;
        char msg[LONG_TEXTE] = "";
        if (gd_retourne_reponse(typeg, version, c.no_ch(), 0, clef, page, c.zone(), &type_ch, &format, msg, &val) ==
                1 &&
            gd_indice_state_panel_vocab(label, &ind) == 0) {
            if (type_ch == 3 && t == 1)
                bstate[ind] = static_cast<int>(val);
            else if (type_ch == 3 && t == 2)
                istate[ind] = static_cast<int>(val);
            else if (type_ch == 4 && t == 3)
                rstate[ind] = val;
            else if (type_ch == 1 && t == 4)
                snprintf(sstate[ind], LONG_SSTATE, "%.*s", LONG_SSTATE - 1, msg);
        }
    }
    no_champ++;
    lig_c += lig_pas;
    return 0;
}

int gd_lit_champ_vocabulaires(int typeg, int version, const Champ& c, int clef, int page)
{
    Param p;
    if (!param(typeg, version, c, clef, &p))
        return 1;
    char label[20], texte[80];
    gd_construit_label(p, c.no_ch(), label, texte);
    int ind = 0;
    if (gd_indice_state_panel_vocab(label, &ind) == 0) {
        switch (etat_type(p.type)) {
        case 1:
        case 2: {
            char m[LONG_TEXTE] = "";
            if (p.bascule())
                snprintf(m, sizeof m, "%s", (std::string(p.msg) + "-" + p.domaine).c_str());
            const int v = p.type == 'B' ? bstate[ind] : istate[ind];
            gd_nouvelle_reponse(typeg, version, c.no_ch(), 0, clef, page, c.zone(), 3, p.format(), m, v);
            break;
        }
        case 3:
            gd_nouvelle_reponse(typeg, version, c.no_ch(), 0, clef, page, c.zone(), 4, p.format(), "", rstate[ind]);
            break;
        default:
            gd_nouvelle_reponse(typeg, version, c.no_ch(), 0, clef, page, c.zone(), 1, p.format(), sstate[ind], 0);
            break;
        }
    }
    no_champ++;
    return 0;
}

void gd_cree_separateur_lin_vocabulaires(int zone)
{
    char label[20], texte[80], m[LONG_TEXTE];
    snprintf(label, sizeof label, "GDAO_SEPZ%d", zone);
    snprintf(texte, sizeof texte, "%.66s %d", message(271, 9, m), zone);  // room kept for the number
    gd_ajoute_champ_panel_vocab(7, label, texte, "", 2, lig_c + 5, 20, 600, 0, 0, 0, "");
    lig_c += lig_pas;
}

void gd_cree_separateur_box_vocabulaires(int type_page, int page, int derniere_ligne)
{
    char label[20], texte[80], m[LONG_TEXTE];
    snprintf(label, sizeof label, "GDAO_SEPP%d", page);
    snprintf(texte, sizeof texte, "%.66s %d", message(type_page == 1 ? 268 : 269, 9, m), page);  // room kept for the number
    gd_ajoute_champ_panel_vocab(7, label, texte, "", 2, 3, 10, 620, derniere_ligne + 12 - 15, 0, 0, "");
}

const char* titre(int type_page, int type_vocab)
{
    if (type_page == 1)
        return "VOCABULAIRES CONSTANTS";
    switch (type_vocab) {
    case 1: return "VOCABULAIRES UTILISATEUR";
    case 2: return "VOCABULAIRES GDAO";
    case 3: return "VOCABULAIRES SYSTEME";
    case 10: return "VOCABULAIRES TECH. GENERAL";
    case 11: return "VOCABULAIRES TECH. COMMUN";
    case 12: return "VOCABULAIRES TECH. SPECIF";
    default: return "";
    }
}

struct Selection {
    int type_page, type_vocab, version, ind_elt, unique, page;
};

bool prise(const Selection& s, const Champ& c)
{
    if (s.type_vocab != 0 && c.typeg() != s.type_vocab)
        return false;
    if (c.qu_rep() != 0)
        return false;
    if ((s.type_page == 1 && c.cst() != 1) || (s.type_page == 0 && c.cst() == 1))
        return false;
    return gd_validite_clef(c.cst(), c.typeg(), c.clef(s.version), c.base()) == 1;
}

// One page built (lire false) or read back (lire true): the next element to look at, and
// whether the page offered an item.
int parcours_page(const Selection& s, bool lire, bool* offert)
{
    gd_select_fenetre_fiche();
    passerelle_bdd(GD_BDD_FEUILLE);
    gd_raz_no_champ();
    bool item = false;
    int nb_def = 0, zone = -1, e = s.ind_elt;
    for (; !fin_elt(e); e++) {
        Champ c;
        if (lit_champ(e, &c) && prise(s, c)) {
            if (c.zone() != zone) {
                if (!lire)
                    gd_cree_separateur_lin_vocabulaires(c.zone());
                else
                    lig_c += lig_pas;
                item = true;
                nb_def++;
                zone = c.zone();
            }
            const int clef = c.clef(s.version);
            const int r = lire ? gd_lit_champ_vocabulaires(c.typeg(), s.version, c, clef, s.page)
                               : gd_cree_champ_vocabulaires(c.typeg(), s.version, c, clef, s.page);
            if (r == 0) {
                item = true;
                nb_def++;
            }
        }
        if (s.unique == 1 || nb_def >= LIGNES_PAGE) {
            e++;
            break;
        }
    }
    if (!lire) {
        if (item)
            gd_cree_separateur_box_vocabulaires(s.type_page, s.page, lig_c);
        gd_init_titre_panel_vocab(item ? titre(s.type_page, s.type_vocab) : "");
    }
    *offert = item;
    return fin_elt(e) ? MAXELT_gen : e;
}

// The pages one after the other: whether the last page shown was validated; *offert whether a
// page offered an item.
int gd_gere_panel_vocabulaires(Selection s, bool* offert)
{
    *offert = false;
    int valide = 0;
    for (;;) {
        gd_init_panel_vocab();
        bool item = false;
        const int dern = parcours_page(s, false, &item);
        valide = 0;
        if (item) {
            *offert = true;
            gd_affiche_panel_vocab(&valide);
            if (valide) {
                bool lu = false;
                parcours_page(s, true, &lu);
            }
        }
        supprime_fenetre_items(3);
        gd_detruit_panel_vocab();
        if (s.unique == 1 || (item && !valide) || dern >= MAXELT_gen)
            break;
        s.ind_elt = dern;
    }
    return valide;
}

void gd_montre_vocab(int e)
{
    double c[9] = {};
    int32_t nb = 3;
    if (l_tabfca(3, &nb, c, e))
        gd_indique_elt_gdao(c);
}

int gd_monit_panel_version(void)
{
    affiche_panel_ref(PANEL_VERSION);
    for (;;) {
        AGT_ENTREE e;
        init_entrees(&e);
        bufi[0] = INVITE_PANNEAU;
        const int r = agt_entree(4, &e);
        if (r == 580 || r == ANNULE) {
            supprime_panel_ref(PANEL_VERSION);
            return ANNULE;
        }
        if (recup_panel_validation() == PANEL_VERSION) {
            supprime_panel_ref(PANEL_VERSION);
            return r;
        }
    }
}

// The version of a technical field: 0 with it in *version, or 17 when the choice was cancelled.
int gd_verifie_version_vocab(const Champ& c, int* version)
{
    *version = 0;
    if (c.nb_ver() < 2)
        return 0;
    int avec = 0, premiere = -1;
    for (int v = 0; v < c.nb_ver(); v++)
        if (c.nb_voc(v) > 0) {
            avec++;
            if (premiere < 0)
                premiere = v;
        }
    if (avec == 1) {
        *version = premiere;
        return 0;
    }
    istate[IS_VERSION_VOCAB] = premiere + 1 > 0 ? premiere + 1 : 1;
    if (gd_monit_panel_version() == ANNULE)
        return ANNULE;
    *version = istate[IS_VERSION_VOCAB] - 1;
    return 0;
}

int gd_raz_remplir_vocab_simple(int type_vocab, int ind_elt, int ope)
{
    if (ope == 1 && type_vocab == 12) {
        dispe(31, 9, 0);
        return 0;
    }
    passerelle_bdd(GD_BDD_FEUILLE);
    Champ c;
    if (!lit_champ(ind_elt, &c))
        return 0;
    gd_montre_vocab(ind_elt);
    int version = 0;
    if ((type_vocab == 11 || type_vocab == 12) && gd_verifie_version_vocab(c, &version) != 0)
        return 0;
    bool change = false;
    if (ope == 1) {
        Selection s{-1, c.typeg(), version, ind_elt, 1, istate[IS_PAGE_DOCUMENT]};
        bool offert = false;
        gd_gere_panel_vocabulaires(s, &offert);
        if (!offert)
            dispe(31, 9, 0);
        change = offert;
    } else
        change = gd_annule_reponse(c.typeg(), version, c.no_ch(), 0, c.clef(version), istate[IS_PAGE_DOCUMENT], c.zone()) == 1;
    if (change)
        gd_set_flag_sauvegarde();
    gd_montre_vocab(ind_elt);
    return 0;
}

// The text of a sheet key on the card, in *type its response type.
void gd_get_reponse_gdao(const Champ& c, int clef, char* reponse, int* type, int* format)
{
    Param p;
    reponse[0] = 0;
    *type = 1, *format = 0;
    if (!param(2, 0, c, clef, &p))
        return;
    snprintf(reponse, LONG_TEXTE, "%s", p.msg);
    *format = p.format();
    if (p.type == 'S') {
        if (clef % 100 == 1)
            snprintf(reponse, LONG_TEXTE, "%s", sstate[12]);
        else if (clef % 100 == 2)
            snprintf(reponse, LONG_TEXTE, "%s", sstate[87]);
    }
}

int gd_remp_vocab_gdao(int page)
{
    const int avant = indice_passerelle_bdd();
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 0; !fin_elt(e); e++) {
        Champ c;
        if (!lit_champ(e, &c) || c.typeg() != 2 || c.qu_rep() != 0)
            continue;
        const int clef = c.clef(0);
        char rep[LONG_TEXTE];
        int type = 1, format = 0;
        gd_get_reponse_gdao(c, clef, rep, &type, &format);
        gd_nouvelle_reponse(2, 0, c.no_ch(), 0, clef, page, c.zone(), type, format, rep, 0);
    }
    passerelle_bdd(avant);
    gd_set_flag_sauvegarde();
    return 0;
}

}  // namespace

int gd_validite_clef(int, int typeg, int clef, const char* nom_base)
{
    if (typeg != 2)
        return 1;
    if (strcmp(nom_base, "Fenetre") == 0)
        return 0;
    if (strcmp(nom_base, "Fiche") == 0)
        for (int k : {101, 102, 201, 202, 203, 204})
            if (clef == k)
                return 0;
    return 1;
}

int gd_remplir_vocab_systeme(void)
{
    const int avant = indice_passerelle_bdd();
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 0; !fin_elt(e); e++) {
        Champ c;
        if (!lit_champ(e, &c) || c.typeg() != 3 || c.qu_rep() != 0)
            continue;
        char rep[LONG_TEXTE] = "";
        const int clef = c.clef(0);
        gd_get_reponse_systeme(clef, rep);
        gd_nouvelle_reponse(3, 0, c.no_ch(), 0, clef, 1, 0, 1, 0, rep, 0);
    }
    passerelle_bdd(avant);
    gd_set_flag_sauvegarde();
    return 0;
}

int gd_remplir_vocab_gdao(void) { return gd_remp_vocab_gdao(istate[IS_PAGE_DOCUMENT]); }

int gd_remplir_vocab_constants(void)
{
    bool offert = false;
    gd_gere_panel_vocabulaires({1, 0, 0, 0, 0, istate[IS_PAGE_DOCUMENT]}, &offert);
    if (offert)
        gd_set_flag_sauvegarde();
    return 0;
}

int gd_remplir_vocab_utilisateur(void)
{
    bool offert = false;
    gd_gere_panel_vocabulaires({0, 1, 0, 0, 0, istate[IS_PAGE_DOCUMENT]}, &offert);
    if (offert)
        gd_set_flag_sauvegarde();
    return 0;
}

int gd_remplir_vocab_simple(int type_vocab, int ind_elt) { return gd_raz_remplir_vocab_simple(type_vocab, ind_elt, 1); }
int gd_raz_vocab_simple(int type_vocab, int ind_elt) { return gd_raz_remplir_vocab_simple(type_vocab, ind_elt, 0); }
