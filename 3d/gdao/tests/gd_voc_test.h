// Helpers of the vocabulary and sheet-globals tests: the whole sheet model written out field by
// field (databases, window types with every zone attribute and view, vocabulary store, document
// state), to compare around a write and a read, and a sheet built for them.
#pragma once

#include "gd_test.h"

#include "gd_att_voc.h"
#include "gd_globale.h"
#include "gd_structure.h"
#include "gd_voc_store.h"

#include "ba_txt.h"
#include "bd_elr.h"
#include "bd_glo.h"

#include <sstream>
#include <string>
#include <vector>

namespace gdtest {

// A negative length marks an absent string, so an absent text and an empty one (length 0) come out
// differently, and a read that turned one into the other would show in the comparison.
inline std::string texte_de(const tabchar& s) { return s.len < 0 ? "<absent>" : std::string(s.str, s.len); }

// Walks the five nested levels of the store (kind, version, key, page, response) with the member
// getters. A getter returns nonzero past the last member, which ends its loop, and the struct it
// fills is the handle for the level below.
inline std::string modele_vocab()
{
    std::ostringstream o;
    for (int t = 0;; t++) {
        GD_LISTE_VERSION lt;
        if (gd_get_membre_liste_voc_type(t, &lt))
            break;
        // The casts to int, here and below, make one-byte members print as numbers; a char-sized
        // value would go to the stream as a raw character.
        o << "kind " << int(lt.no_type) << "\n";
        for (int v = 0;; v++) {
            GD_LISTE_CLEF lv;
            if (gd_get_membre_liste_voc_version(&lt, v, &lv))
                break;
            o << " version " << int(lv.no_ver) << "\n";
            for (int c = 0;; c++) {
                GD_CLEF k;
                if (gd_get_membre_liste_voc_clef(&lv, c, &k))
                    break;
                o << "  key " << k.no_ch << " " << int(k.qu_rep) << " " << int(k.cst) << " " << int(k.no_att) << " "
                  << k.type << " " << k.no_clef << "\n";
                for (int p = 0;; p++) {
                    GD_LISTE_PAGE lp;
                    if (gd_get_membre_liste_voc_page(&k, p, &lp))
                        break;
                    o << "   page " << lp.no_page << "\n";
                    for (int r = 0;; r++) {
                        GD_REPONSE rep;
                        if (gd_get_membre_liste_voc_reponse(&lp, r, &rep))
                            break;
                        o << "    zone " << int(rep.no_zone) << " " << int(rep.type) << " " << int(rep.format) << " "
                          << rep.val << " [" << texte_de(rep.msg) << "]\n";
                    }
                }
            }
        }
    }
    return o.str();
}

inline std::string modele_complet()
{
    std::ostringstream o;
    // 17 significant digits tell any two different doubles apart. With the stream's default of 6,
    // 1.0 / 3 and 0.333333 would print alike and a loss of precision would pass unseen.
    o.precision(17);
    o << "state " << bstate[BS_LIEN_BASES_ANNEXES] << " " << istate[IS_PAGE_DOCUMENT] << " " << istate[IS_CHOIX_FORMAT_PAPIER] << " " << istate[IS_ORIENTATION_PAPIER] << " "
      << istate[IS_MODE_REMPLISSAGE] << " " << rstate[RS_HAUTEUR_PAPIER] << " " << rstate[RS_LARGEUR_PAPIER] << "\n";
    for (int k = 0;; k++) {
        GD_SBDDGDAO m;
        if (gd_get_membre_liste_bdd(k, &m))
            break;
        o << "db " << m.ind_rep << " " << m.famille << " " << m.type_fic << " " << m.no_bdd << " " << m.nb_util << " "
          << m.type_vue << " " << int(m.flag_gdao) << " [" << texte_de(m.adrs) << "] [" << texte_de(m.nom_bdd)
          << "]\n";
    }
    for (int t = 0; t < gd_nb_liste_fen_type(); t++) {
        GD_FEN_TYP* f = gd_entree_liste_fen(t);
        o << "type " << f->type << " zones " << f->fen_zab.nb_zab << " views " << f->fen_fgx.nb_fgx << "\n";
        for (GD_SZAB* z = f->fen_zab.zab; z; z = z->suiv) {
            const GD_ATT_FEN_GDAO& a = z->att_fen;
            o << " zone " << z->ind_bdd;
            // The attributes are grouped by type because a braced list in a range-for needs a
            // single element type. Reading the small ones as int prints them as numbers.
            for (int b : {a.gl, a.gi, a.di, a.cl, a.ax, a.bc, a.bn, a.bp, a.ba, a.bt, a.bf, a.ima_cadre})
                o << " " << b;
            for (int e : {a.nc, a.nn, a.np, a.nt, a.tp})
                o << " " << e;
            for (double d : {a.al, a.ec, a.cf0, a.cf1, a.xmin, a.xmax, a.ymin, a.ymax, a.echelle})
                o << " " << d;
            for (double d : a.ma)
                o << " " << d;
            for (const uint32_t* jeu : {a.cv, a.fc, a.cn, a.fn, a.tv, a.ft, a.pv, a.fp})
                for (int w = 0; w < GD_NB_MOTS; w++)
                    o << " " << jeu[w];
            o << "\n";
        }
        for (GD_SFGX* v = f->fen_fgx.fgx; v; v = v->suiv)
            o << " view " << v->no_zone << " " << v->ind_ref << " " << v->ind_cre << " " << v->ind_fen << "\n";
    }
    return o.str() + modele_vocab();
}

// A sheet of `types` window types with `vues` views each on `pages` pages, `bases` databases and
// responses in four kinds; every value differs from its default.
inline void construit_feuille(int types, int vues, int pages, int bases, int reponses_par_cle = 2)
{
    // Database 0 gets an empty directory and the others "/data/rep1", "/data/rep2" and so on, so
    // both an empty and a filled path are covered. For b = 6 the values are family 2, file type 0,
    // number 12, view type 2 and flag 0.
    for (int b = 0; b < bases; b++) {
        GD_SBDDGDAO m;
        gd_init_membre_liste_bdd(&m);
        m.famille = static_cast<int16_t>(1 + b % 5);
        m.type_fic = static_cast<int16_t>(b % 3);
        m.no_bdd = static_cast<int16_t>(6 + b);
        m.nb_util = static_cast<int16_t>(b);
        m.type_vue = static_cast<int16_t>(2 + b % 2);
        m.flag_gdao = static_cast<uint8_t>(b % 2);
        const std::string nom = "PIECE" + std::to_string(b) + ".PCE", rep = b == 0 ? "" : "/data/rep" + std::to_string(b);
        string_alloc(&m.nom_bdd, nom.c_str(), -1);
        string_alloc(&m.adrs, rep.c_str(), -1);
        gd_append_membre_liste_bdd(&m);
    }
    // Window types are numbered 1, 5, 9 and so on. With two databases, views 1, 2 and 3 take
    // databases 1, 0 and 1; with none, -1 is passed.
    for (int t = 0; t < types; t++)
        for (int j = 1; j <= vues; j++)
            gd_cree_sfen_default(1 + 4 * t, j, t, j - 1, (t * vues + j) % GD_NB_IND_FEN, bases > 0 ? j % bases : -1);
    for (int p = 2; p <= pages; p++)
        gd_cree_page_supp(0);
    // n runs on across all window types, so two zones never get the same attributes and a swap of
    // zones shows.
    int n = 0;
    for (int t = 0; t < gd_nb_liste_fen_type(); t++)
        for (GD_SZAB* z = gd_entree_liste_fen(t)->fen_zab.zab; z; z = z->suiv, n++) {
            GD_ATT_FEN_GDAO& a = z->att_fen;
            a.gi = uint8_t(n % 2), a.cl = uint8_t(3 + n % 7), a.ax = 1, a.bt = 1, a.ima_cadre = uint8_t(n % 3);
            a.nc = 10 + n, a.nn = -n, a.nt = 7, a.tp = 12;
            // Values such as 1.0 / 3 (n = 2) have no exact binary form, so they show whether full
            // precision survives a write and a read.
            a.al = 0.25 * n, a.ec = 2.5, a.cf0 = 0.5, a.cf1 = 3.0 + n, a.echelle = 1.0 / (n + 1);
            a.xmin = -n, a.xmax = 100 + n, a.ymin = -2.0 * n, a.ymax = 80.5;
            for (int k = 0; k < 12; k++)
                a.ma[k] = k * 0.1 + n;
            // Sets a moving word of one set and the last of eight words of another, with the top
            // bit on, so cut or sign-extended words show. For n = 1, fp[7] is 0x80000000.
            a.cv[n % 8] = 0xdeadbeefu, a.fp[7] = 0x80000001u ^ uint32_t(n), a.tv[0] = uint32_t(n);
        }
    istate[IS_PAGE_DOCUMENT] = 2, istate[IS_CHOIX_FORMAT_PAPIER] = 4, istate[IS_ORIENTATION_PAPIER] = 2, istate[IS_MODE_REMPLISSAGE] = 3;
    rstate[RS_HAUTEUR_PAPIER] = 420.5, rstate[RS_LARGEUR_PAPIER] = 297.25;
    bstate[BS_LIEN_BASES_ANNEXES] = 1;
    const int kinds[4] = {1, 2, 3, 11};
    for (int k : kinds)
        for (int v = 0; v < (k == 11 ? 2 : 1); v++)
            for (int c = 0; c < 3; c++) {
                gd_nouvelle_clef(k, v, 3 + c, 0, k == 3 ? 1 : 0, c, c == 1 ? -1 : 5, 201 + c);
                for (int p = 1; p <= pages; p++)
                    for (int z = 0; z < reponses_par_cle; z++) {
                        const std::string msg = "r" + std::to_string(k) + "." + std::to_string(c) + "." +
                                                std::to_string(p) + "." + std::to_string(z);
                        gd_nouvelle_reponse(k, v, 3 + c, 0, 201 + c, p, z, c == 2 ? 4 : 1, c, msg.c_str(),
                                            0.5 * (p + z));
                    }
            }
}

// A text element of the sheet's database with that record; its number.
inline int champ_vocab(const std::vector<int>& octets, const std::vector<int16_t>& courts, const char* base,
                const char* texte = "old")
{
    // Members not set below stay zero.
    TXT t;
    memset(&t, 0, sizeof t);
    t.type_texte = GD_TYPE_VOCAB;
    t.typdef = 8000;
    t.nofo_exec = 492;
    t.couleur = 5;
    t.nplan = 1;
    t.nb_triplet = 1;
    init_triplet(&t.t0);
    t.t0.m0 = t.t0.m1 = 0;
    t.hautc = 8;
    t.ratiot = 1;
    t.mod_attache = 5;
    char copie[256];
    snprintf(copie, sizeof copie, "%s", texte);
    t.texte = copie;
    // The length counts the terminating zero, so "old" gives 4.
    t.len_texte = static_cast<int>(strlen(copie)) + 1;
    int n = -1;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; n stays -1 if the
    // write gives no number.
    EXPECT_EQ(ecrit_texte(1, &t, &n), 0);
    EXPECT_EQ(exec_texte(480, n), 0);
    // With no bytes the element is left without a record, which some tests need.
    if (octets.empty())
        return n;
    ATT a;
    init_triatt(&a);
    a.nbb = int(octets.size()), a.nbe = int(courts.size()), a.nbs = 1;
    a.adrbit = static_cast<unsigned char*>(mallocC(unsigned(a.nbb)));
    // The pointer stays null when there are no shorts; otherwise each takes two bytes.
    a.adrsho = a.nbe ? static_cast<int16_t*>(mallocC(unsigned(a.nbe) * 2)) : nullptr;
    a.adrstr = static_cast<char(*)[256]>(mallocC(256));
    for (int i = 0; i < a.nbb; i++)
        a.adrbit[i] = static_cast<unsigned char>(octets[size_t(i)]);
    for (int i = 0; i < a.nbe; i++)
        a.adrsho[i] = courts[size_t(i)];
    snprintf(a.adrstr[0], 256, "%s", base);
    EXPECT_EQ(e_struct_att_elt(&a, n), 1);
    return n;
}

// Record bytes of a field: kind, flag, zone, field, attachment, decimals, units, unit, constant,
// then the key count of each version.
inline std::vector<int> octets(int kind, int qr, int zone, int ch, int cst, std::vector<int> comptes)
{
    // Twelve fixed bytes, with the constant flag at index 10 and the number of versions at 11,
    // then one key count per version. Counts {2} therefore give 13 bytes and go with four shorts
    // in champ_vocab, a type and a key for each of two entries.
    std::vector<int> o = {kind, qr, zone, ch, 0, 2, 0, 11, 17, 2, cst, int(comptes.size())};
    o.insert(o.end(), comptes.begin(), comptes.end());
    return o;
}

}  // namespace gdtest
