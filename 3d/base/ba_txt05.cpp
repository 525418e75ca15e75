// Texts given a history of the present form after the fact: the conversion of version 4.1
// texts, and the fictitious history of a text rebuilt from its display arrays.
#include "ba_txt.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ba_asc.h"
#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "ge_pts.h"

namespace {

// Rewrites a text element under its own number: the parameters are gathered into a TXT,
// ecrit_texte writes them back with a history, and exec_texte runs only when that write answered
// 0. A version 4.1 text is read value by value from the element buffers, and a simple text with a
// derived code first climbs to its source for its type, nofo_exec and anchor. A conversion that
// fails ends with the element deleted, while a failed fictitious history just returns its code.
constexpr int LONG_TEXTE_41 = 255;

bool code_derive(int code) { return (code >= 8011 && code <= 8019) || code == 8030 || code == 8031; }

bool code_source(int code) { return code >= 8000 && code <= 8009; }

// len_texte is both the size handed to freeC and the sign that a block is held, so it must equal
// the size allocated. Setting it to 0 lets a second call do nothing.
void libere(TXT* t)
{
    if (t->len_texte > 0 && t->texte) freeC(t->texte, static_cast<unsigned int>(t->len_texte));
    t->texte = nullptr;
    t->len_texte = 0;
}

}  // namespace

// Answers 1 for a text that was read, 158 when the element could not be, and 0 for a zero height
// or a failed read of the last two reals: callers must compare with 1. The text argument needs 255
// bytes and nom_font 80.
int recup_param_texte_41(int type_lecture, int pt, int* nplan, int* niveau, int* mod_attache, int* flag_lforce,
                         char* text, double* xt, double* yt, double* hautc, double* ratiot, double* anglet,
                         double* lfixe, char* nom_font, double* inclint, int* typcadre, double elt[9])
{
    const int lu = type_lecture == 1 ? litout_elt(pt) : lit_elt(pt);
    if (lu == 0) return 158;
    l_fca(elt);
    int err = 0;
    int32_t plan = 0;
    l_long(1, &plan, &err);
    *nplan = plan;
    *niveau = l_niveltgdao();
    // A text of no height has no width ratio: refused rather than given one.
    if (elt[2] == 0) return 0;
    *hautc = elt[2];
    *ratiot = elt[5] / elt[2];
    *anglet = angle(elt[6] - elt[0], elt[7] - elt[1]);
    *mod_attache = static_cast<int>(std::fabs(elt[8]));
    *flag_lforce = elt[8] > 0 ? 0 : 1;
    char s[256] = "";
    l_str(0, s, &err);
    std::memcpy(text, s, LONG_TEXTE_41 - 1);
    text[LONG_TEXTE_41 - 1] = 0;
    char f[256] = "";
    l_str(1, f, &err);
    std::memcpy(nom_font, f, 79);
    nom_font[79] = 0;
    // A zero or negative elt[8] forces the length to the distance between the two points, 5 for
    // (0,0) and (3,4). Otherwise it is computed from text and nom_font, which must be filled by
    // now.
    if (*flag_lforce == 1)
        *lfixe = std::hypot(elt[6] - elt[0], elt[7] - elt[1]);
    else
        *lfixe = calc_long_text(text, *hautc, *ratiot, nom_font, 0);
    determ_pt_attach(*mod_attache, *hautc, *lfixe, *anglet, elt[0], elt[1], xt, yt);
    // The buffer readers answer 0 whether they read or not and only mark a failure in err.
    int err_reel = 0;
    // The frame type is the stored real divided by 100000 and truncated: 250000 gives 2.
    double cadre = 0;
    l_reel(9, &cadre, &err_reel);
    *typcadre = static_cast<int>(cadre / 100000);
    l_reel(10, inclint, &err_reel);
    return err_reel == 0 ? 1 : 0;
}

// A chain of derived texts that meets an element twice, or one that cannot be read, never
// reaches its source: 1 then, with the values of the last text reached.
int remonte_pere_texte(int* noelt, int* typdef, int* nofo_exec)
{
    std::vector<int> vus;
    for (;;) {
        int err = 0;
        // The number may come from a history pointer, so its range is checked before it is used to
        // read an element.
        if (*noelt < 0 || *noelt >= MAXELT_gen) return 1;
        litact_elt(*noelt, &err);
        if (err != 0) return 1;
        for (int v : vus)
            if (v == *noelt) return 1;
        vus.push_back(*noelt);
        int32_t code = 0;
        l_lhys(0, &code, &err);
        *typdef = code;
        if (l_compt(*noelt) > 0) d_compt(*noelt);
        // A text of code 8012 whose father has code 8003 takes two turns: typdef is 8012, then
        // 8003, and the loop stops with noelt on the father.
        if (code_source(code)) break;
        *noelt = std::abs(l_poihys(0, 0));
    }
    *nofo_exec = TXT_NOFO_EXEC;
    if (tes_his(*noelt)) l_ent_his(1, nofo_exec, *noelt);
    return 0;
}

int traite_anciens_textes(int noelt)
{
    TEXTE txt;
    std::memset(&txt, 0, sizeof txt);
    initialise_texte(479, noelt, &txt);
    TXT& s = txt.stxt;
    // Whatever buffer initialise_texte left is released first, since recup_param_texte_41 needs
    // one of exactly 255 bytes.
    libere(&s);
    s.texte = static_cast<char*>(mallocC(LONG_TEXTE_41));
    if (!s.texte) return 1;
    s.len_texte = LONG_TEXTE_41;
    s.texte[0] = 0;
    int flag_lforce = 0;
    double lfixe = 0, elt[9];
    if (recup_param_texte_41(0, noelt, &s.nplan, &s.niveau, &s.mod_attache, &flag_lforce, s.texte, &s.t0.pt[0],
                             &s.t0.pt[1], &s.hautc, &s.ratiot, &s.anglet, &lfixe, s.nom_font, &s.inclint,
                             &s.typ_cadre, elt) != 1) {
        libere(&s);
        return 1;
    }
    s.t0.pt[2] = 0;
    int32_t code = TXT_TYPDEF_LIGNE;
    if (tes_his(noelt)) {
        l_ent_his(1, &s.nofo_exec, noelt);
        int err = 0;
        l_lhys(0, &code, &err);
        s.typdef = code;
    }
    s.trait = l_trait(noelt);
    s.couleur = l_color(noelt);
    s.groupe = l_groupe(noelt);
    s.couche = l_couche(noelt);
    s.altitude = 0;
    s.alt_forcee = 1;
    s.balt = 0;
    encode_modalt(0, 1, &s.balt);
    s.text_rempli = 0;
    s.interligne = 0;
    s.long_cadre = 0;
    int source = noelt;
    int ok = 1;
    if (l_type(noelt) == TXT_SIMPLE && code_derive(s.typdef))
        ok = remonte_pere_texte(&source, &s.typdef, &s.nofo_exec) == 0;
    // The anchor point and its references come from the source's history, replacing the point
    // worked out from the attachment; source is still noelt when there was no climb.
    if (ok && tes_his(source)) {
        int err = 0;
        litact_elt(source, &err);
        TRIPLET& t = s.t0;
        l_touthys(0, t.pt, &t.p0, &t.p1, &t.m0, &t.m1);
        t.pt[2] = 0;
    }
    int r = 1;
    if (ok) {
        // Reading the source may have made another element current, so noelt is read again before
        // the buffers are reset and rewritten.
        lit_elt(noelt);
        raz_elt();
        kill_hys();
        r = ecrit_texte(0, &s, &noelt);
        if (r == 0) r = exec_texte(s.nofo_exec, noelt);
    }
    libere(&s);
    if (r == 0) return 0;
    if (valid_elt(noelt)) supprime_elt(noelt);
    return 1;
}

// The early failures of traite_anciens_textes leave the element in place and the late ones delete
// it; the validity test covers both without deleting twice. The answer is 0 in either case.
int traite_texte_v41_v42(int noelt, int)
{
    if (traite_anciens_textes(noelt) == 1 && valid_elt(noelt)) supprime_elt(noelt);
    return 0;
}

int cree_historique_fictif_texte(int ind)
{
    TXT t{};
    int r = recup_param_texte(ind, &t);
    if (r != 0) return r;
    double fca[9];
    int nb = 0, nr = 0, np = 0;
    unsigned char* bits = nullptr;
    double *reels = nullptr, *pnt = nullptr;
    lit_fca_texte(ind, fca, &nb, &bits, &nr, &reels, &np, &pnt);
    // The altitude is the third coordinate of the first display point, or 0 for a text without
    // points.
    const double z = pnt && np > 0 ? pnt[2] : 0;
    t.typdef = t.type_texte == TXT_BLOC ? TXT_TYPDEF_BLOC : TXT_TYPDEF_LIGNE;
    t.t0.pt[2] = z;
    t.altitude = z;
    t.alt_forcee = 1;
    t.balt = 0;
    encode_modalt(0, 1, &t.balt);
    r = ecrit_texte(0, &t, &ind);
    if (r == 0) r = exec_texte(t.nofo_exec, ind);
    libere(&t);
    return r;
}
