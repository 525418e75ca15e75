// Conversion of the dimensions of version 3.4 pieces: a dimension element with its old history
// and the text element after it become one dimension element of the present form.
#include "ba_cot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "ge_cotang.h"
#include "ge_cotdia.h"
#include "ge_cot11.h"
#include "ge_pts.h"

namespace {

// Turns an old dimension, element n, and its text, element n + 1, into one present dimension
// written back at n. Control enters at traite_cote_v34, which takes the text's number and hands
// the element before it to traite_anciennes_cotes. That method gathers text, settings and history
// into a COTATION in memory, then lowers the use counters, wipes the old pair, writes the record
// and rebuilds it. The history readers share the buffer that litact_elt fills, so they must run
// before another element is loaded. A pair that cannot be converted is deleted and counted in
// cotes_perdues.
constexpr int TYPE_TEXTE_34 = 25;
constexpr int LONG_CH = 80;

// Dimensions dropped since the last reading of the count.
int cotes_perdues = 0;

// Cuts s to LONG_CH - 1 = 79 characters and terminates it, so dst needs at most 80 bytes.
void copie_ch(char* dst, const std::string& s)
{
    const size_t n = std::min(s.size(), size_t(LONG_CH - 1));
    std::memcpy(dst, s.data(), n);
    dst[n] = 0;
}

std::string rogne(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Characters after the "." of s, its trailing blanks left out; 0 without ".".
int decimales(const std::string& s)
{
    // With blanks alone, find_last_not_of gives npos and npos + 1 wraps to 0, so t is empty and
    // the result 0. "12.50  " gives "12.50", hence 5 - 2 - 1 = 2.
    const std::string t = s.substr(0, s.find_last_not_of(' ') + 1);
    const size_t p = t.find('.');
    return p == std::string::npos ? 0 : int(t.size() - p - 1);
}

// Both ends are included. A history with such a code points to another dimension, and
// cherche_source walks on to it.
bool code_derive(int code) { return code >= 8800 && code <= 8820; }

// The walk up derived dimensions; every element met is listed in vus. 1 when an element cannot
// be read, has no old history, or comes back (a loop).
int cherche_source(int* element, int* nofo, std::vector<int>& vus)
{
    int e = *element;
    for (;;) {
        if (e < 0 || e >= MAXELT_gen || fin_elt(e)) return 1;
        // Without this test a loop of pointers would keep the walk going for ever.
        for (int v : vus)
            if (v == e) return 1;
        int err = 0;
        litact_elt(e, &err);
        if (err != 0 || !test_hys()) return 1;
        int32_t code = 0;
        l_lhys(0, &code, &err);
        if (err != 0) return 1;
        vus.push_back(e);
        // The caller's values are written here alone, so a failed walk leaves them as they were.
        if (!code_derive(code)) {
            *element = e;
            *nofo = code;
            return 0;
        }
        e = std::abs(l_poihys(0, 0));
    }
}

// The use counters of the elements met and of the elements after them.
void decompte(const std::vector<int>& vus)
{
    // The test on l_compt passes over counters already at 0.
    for (int v : vus)
        for (int n : {v, v + 1})
            if (!fin_elt(n) && l_compt(n) > 0) d_compt(n);
}

// Source found, its history in the buffer; the walk's elements left in vus, or their counters
// decreased when vus is null.
int source_chargee(int element, int* source, int* nofo, std::vector<int>* vus)
{
    std::vector<int> liste;
    *source = element;
    if (cherche_source(source, nofo, liste) != 0) return 1;
    // Handing the list back leaves the counters untouched, so that the caller can put off decompte
    // until the conversion is known to succeed.
    if (vus)
        *vus = liste;
    else
        decompte(liste);
    int err = 0;
    // The callers read the history through the buffer, which must hold the source again at this
    // point.
    litact_elt(*source, &err);
    return 0;
}

int plan_de(int p)
{
    const int e = std::abs(p);
    return e >= 0 && e < MAXELT_gen ? l_plan(e) : -1;
}

void reference_complete(int i, ELT_COTATION* r)
{
    double pt[3];
    int e0 = 0, e1 = 0, m0 = 0, m1 = 0;
    // The point is required by the call but dropped; the plane is that of the first of the two
    // elements.
    l_touthys(i, pt, &e0, &e1, &m0, &m1);
    r->trip.p0 = e0, r->trip.m0 = m0;
    r->trip.p1 = e1, r->trip.m1 = m1;
    r->nplan = plan_de(e0);
}

int origine_lin(int element, int* sous_type, ELT_COTATION* r1, ELT_COTATION* r2, ELT_COTATION* r3,
                std::vector<int>* vus)
{
    for (ELT_COTATION* r : {r1, r2, r3}) initialise_elt_cotation(r);
    int source = 0, code = 0;
    if (source_chargee(element, &source, &code, vus) != 0) return 1;
    if (code < 7900 || code > 7999) return 1;
    reference_complete(0, r1);
    reference_complete(1, r2);
    r3->trip.p0 = l_poihys(2, 0);
    *sous_type = l_mhys(0);
    // The last two digits are the kinds of the first two references: 7913 gives c = 13, so kinds 1
    // and 3.
    const int c = code - 7900;
    r1->typdef = c / 10;
    r2->typdef = c % 10;
    // MAXELT_gen means no third reference. r3 then keeps its initial typdef, and historique_34
    // skips it when that is negative.
    if (r3->trip.p0 != MAXELT_gen) {
        r3->typdef = 3;
        r3->nplan = plan_de(r3->trip.p0);
    }
    return 0;
}

int origine_diam(int element, ELT_COTATION* r, std::vector<int>* vus)
{
    initialise_elt_cotation(r);
    int source = 0, code = 0;
    if (source_chargee(element, &source, &code, vus) != 0) return 1;
    r->trip.p0 = l_poihys(0, 0);
    const int e = std::abs(r->trip.p0);
    // The history code is not used here: the kind is the type of the element pointed at, which
    // must therefore exist.
    if (e >= MAXELT_gen || !valid_elt(e)) return 1;
    r->typdef = l_type(e);
    r->nplan = l_plan(e);
    return 0;
}

int origine_angle(int element, int* trois, ELT_COTATION* r1, ELT_COTATION* r2, ELT_COTATION* r3,
                  std::vector<int>* vus)
{
    for (ELT_COTATION* r : {r1, r2, r3}) initialise_elt_cotation(r);
    int source = 0, code = 0;
    if (source_chargee(element, &source, &code, vus) != 0) return 1;
    // Codes 8800 to 8820 lie in this range but cannot arrive, since cherche_source goes past them.
    if (code < 8000 || code > 8999) return 1;
    ELT_COTATION* r[3] = {r1, r2, r3};
    for (int i = 0; i < 3; i++) reference_complete(i, r[i]);
    const int c = code - 8000;
    // 8033 is the one code without three points. Any other gives one digit per reference: 8123
    // makes the kinds 1, 2 and 3.
    if (c == 33) {
        for (ELT_COTATION* x : r) x->typdef = 3;
        *trois = 0;
    } else {
        r1->typdef = c / 100;
        r2->typdef = c / 10 % 10;
        r3->typdef = c % 10;
        *trois = 1;
    }
    return 0;
}

// The text position as a free point of plane plan.
void position_libre(ELT_COTATION* r, double x, double y, int plan)
{
    initialise_elt_cotation(r);
    r->typdef = 1;
    r->nplan = plan;
    r->trip.pt[0] = x, r->trip.pt[1] = y, r->trip.pt[2] = 0;
}

// Filled by recup_param_text_cote_34, which copies 256 bytes into texte and reads cadre[0] to
// cadre[8]; neither array may shrink.
struct Texte34 {
    int plan = 0, visible = 0;
    char texte[256] = "";
    double x = 0, y = 0, h = 0, ratio = 0, angle = 0;
    char font[256] = "";
    double pente = 0;
    int angle_fixe = 0, utilisateur = 0, dms = 0;
    double cadre[9] = {};
};

// The dimension's references and history, written into c; nothing of the piece is changed but
// the panels that the dialogues set. The code to rebuild with in *nofo; 0 or an error.
int historique_34(int noelt, const Texte34& t, COTATION& c, std::vector<int>& vus, int* nofo)
{
    const int plan = t.plan;
    if (c.type_cote_general == 20) {
        COTATION_LIN d{};
        initialise_cote_lin(420, MAXELT_gen, &d);
        int sous_type = 0;
        if (origine_lin(noelt, &sous_type, &d.elt[0], &d.elt[1], &d.elt[2], &vus) != 0) return 1;
        c.type_cote_specif = sous_type >= 1 && sous_type <= 4 ? sous_type : 0;
        // c goes into scot before the history is built and comes back after it, so that settings
        // changed by the call are kept.
        d.scot = c;
        for (int i = 0; i < 3; i++) {
            ELT_COTATION& e = d.elt[i];
            if (i == 2 && e.typdef < 0) continue;
            if (lire_elt_cotation(20, &e, plan) != 0) return 1;
            // The projected point becomes the point of the first two references, but the fca of
            // the third.
            double* dst = i < 2 ? e.trip.pt : e.fca;
            std::memcpy(dst, e.fcaproj, 3 * sizeof(double));
        }
        position_libre(&d.elt[3], t.x, t.y, plan);
        if (cree_historique_cote_lin(&d, 1, plan) != 0) return 1;
        c = d.scot;
        *nofo = d.nofo;
        return 0;
    }
    if (c.type_cote_general == 21) {
        COTATION_DIAM_CONGE d{};
        ELT_COTATION r;
        if (origine_diam(noelt, &r, &vus) != 0) return 1;
        initialise_cote_diam_conge(425, MAXELT_gen, &d);
        d.scot = c;
        if (carac_1elt(1, plan, std::abs(r.trip.p0), r.trip.m0, r.fca) < 1) return 1;
        d.elt[0] = r;
        position_libre(&d.elt[1], t.x, t.y, plan);
        if (cree_historique_cote_diam_conge(&d, 1, plan) != 0) return 1;
        c = d.scot;
        *nofo = d.nofo;
        return 0;
    }
    COTATION_ANGLE d{};
    initialise_cote_angle(427, MAXELT_gen, &d);
    int trois = 0;
    if (origine_angle(noelt, &trois, &d.elt[0], &d.elt[1], &d.elt[2], &vus) != 0) return 1;
    d.scot = c;
    for (int i = 0; i < 3; i++) {
        ELT_COTATION& e = d.elt[i];
        if (lire_elt_cotation(22, &e, plan) != 0) return 1;
        if (trois) {
            // The history measures three points from the first point of each frame.
            std::memcpy(e.trip.pt, e.fcaproj, 3 * sizeof(double));
            std::memcpy(e.fca, e.fcaproj, 3 * sizeof(double));
        } else
            std::memcpy(e.fca, e.fcaproj, 6 * sizeof(double));
    }
    // Without three points there are two distinct references, and the second also fills the third
    // place.
    if (!trois) d.elt[2] = d.elt[1];
    d.flag_point = trois;
    position_libre(&d.elt[3], t.x, t.y, plan);
    if (cree_historique_cote_angle(&d, 1, plan) != 0) return 1;
    c = d.scot;
    *nofo = d.nofo;
    return 0;
}

// The settings of the record that come from the old elements.
void reglages_34(int noelt, int ancien, const Texte34& t, int deci, COTATION& c)
{
    // 20 stays 20; 21 and 22 become 21 with sub-type 0 and 1; 23 and 24 become 22 with sub-type 1
    // and 0. This must precede historique_34, which picks its branch by type_cote_general and sets
    // the sub-type of 20.
    switch (ancien) {
    case 20: c.type_cote_general = 20; break;
    case 21: c.type_cote_general = 21, c.type_cote_specif = 0; break;
    case 22: c.type_cote_general = 21, c.type_cote_specif = 1; break;
    default:
        c.type_cote_general = 22;
        c.type_cote_specif = ancien == 23 ? 1 : 0;
        c.norme = t.dms ? 12 : 0;
        break;
    }
    if (ancien <= 22) c.norme = 0;
    c.type_cote_format = 0;
    c.trait = l_trait(noelt);
    c.couleur = l_color(noelt);
    c.couche = l_couche(noelt);
    c.niveau = 0;
    c.groupe = 0;
    c.nplan = t.plan;
    c.altitude = 0;
    c.flag_trait = 7;
    c.offset_attache = 0.4 * t.h;
    c.offset_ligne_cote = c.offset_retrait = 0;
    c.typfleche1 = c.typfleche2 = 0;
    c.nb_car_ap = deci;
    c.anglet = t.angle;
    c.justif = 0;
    c.dx = 0;
    // Distances follow the text height: h = 2.5 gives offset_attache 1 and dy 1 + 1.25 = 2.25.
    c.dy = 0.4 * t.h + t.h / 2;
    c.hautc = t.h;
    c.ratiot = t.ratio;
    c.inclint = 0;
    c.typcadre = 0;
    c.couleurt = l_color(noelt);
    copie_ch(c.nom_font, t.font);
    // A sum of bits: 1 for a user text, 2 for a fixed angle, 4 in every case; both flags together
    // give 7.
    c.flag_texte = (t.utilisateur ? 1 : 0) + (t.angle_fixe ? 2 : 0) + 4;
}

}  // namespace

// Returns 1 on success, 158 on a failed reading. The caller provides 256 bytes for texte, 80 for
// nom_font and at least nine doubles for elt.
int recup_param_text_cote_34(int type_lecture, int pt, int* nplan, int* long_visible, char* texte, double* xt,
                             double* yt, double* hautc, double* ratiot, double* anglet, char* nom_font,
                             double* inclint, int* angle_fixe, int* texte_utilisateur, int* dms, double* elt)
{
    if (!valid_elt(pt)) return 158;
    int err = 0;
    if (type_lecture == 1)
        litact_elt(pt, &err);
    else
        lit_elt(pt);
    if (err != 0) return 158;
    // Signs carry flags, absolute values the measures. elt[2] = -2.5 with elt[5] = 2 gives height
    // 2.5, ratio 0.8, angle_fixe 1 and texte_utilisateur 0. A zero height gives ratio 0 instead of
    // a division by zero.
    l_fca(elt);
    int32_t plan = 0;
    l_long(1, &plan, &err);
    *nplan = plan;
    char s[256] = "";
    l_str(0, s, &err);
    std::memcpy(texte, s, sizeof s);
    char f[256] = "";
    l_str(1, f, &err);
    copie_ch(nom_font, f);
    *hautc = std::fabs(elt[2]);
    *ratiot = *hautc > 0 ? std::fabs(elt[5] / *hautc) : 0;
    *anglet = angle(elt[6] - elt[0], elt[7] - elt[1]);
    *long_visible = int(std::fabs(elt[8]));
    *angle_fixe = elt[2] < 0;
    *texte_utilisateur = elt[5] < 0;
    *dms = elt[8] < 0;
    *xt = (elt[0] + elt[3]) / 2;
    *yt = (elt[1] + elt[4]) / 2;
    *inclint = 0;
    return 1;
}

int recup_pcst_34(char* texte, int long_visible, char* prfx, char* nom, char* sufx, int* nb_deci, double* tl1,
                  double* tl2)
{
    const std::string t(texte, strnlen(texte, 255));
    const int l = int(t.size());
    // Bringing the length into 0 to l keeps the substr calls below in range.
    const int vis = std::max(0, std::min(long_visible, l));
    *nb_deci = 0;
    if (l > vis) {
        // The hidden tail is two halves of equal length: 15 characters with 5 visible give h = 5,
        // so characters 5 to 9 are searched, then 10 to 14 if no decimals were found. An odd tail
        // leaves its last character out.
        const int h = (l - vis) / 2;
        *nb_deci = decimales(t.substr(vis, h));
        if (*nb_deci == 0) *nb_deci = decimales(t.substr(vis + h, h));
    }
    recup_pcst(t.c_str(), vis, prfx, nom, sufx, tl1, tl2);
    // The column marks "^" are never part of the name.
    std::string n = nom;
    n = rogne(n.substr(0, n.find('^')));
    // With both tolerances zero within tolmC, the decimals of the name replace the count made
    // above.
    if (std::fabs(*tl1) <= tolmC && std::fabs(*tl2) <= tolmC) *nb_deci = decimales(n);
    copie_ch(nom, n);
    copie_ch(prfx, rogne(prfx));
    copie_ch(sufx, rogne(sufx));
    return 0;
}

// Not a plain query: each successful call lowers the use counters of the elements walked.
int remonte_pere_cote(int* element, int* nofo)
{
    std::vector<int> vus;
    if (cherche_source(element, nofo, vus) != 0) return 1;
    decompte(vus);
    return 0;
}

int origine_cote_lin(int element, int* sous_type, ELT_COTATION* r1, ELT_COTATION* r2, ELT_COTATION* r3)
{
    // The null list makes source_chargee lower the counters at once, as in the two methods that
    // follow.
    return origine_lin(element, sous_type, r1, r2, r3, nullptr);
}

int origine_cote_diam_conge(int element, ELT_COTATION* r)
{
    return origine_diam(element, r, nullptr);
}

int origine_cote_angle(int element, int* trois, ELT_COTATION* r1, ELT_COTATION* r2, ELT_COTATION* r3)
{
    return origine_angle(element, trois, r1, r2, r3, nullptr);
}

// Empties noelt but keeps its number, which the new record takes over, and deletes the valid
// element after it.
int nettoie_elt(int noelt)
{
    int err = 0;
    litact_elt(noelt, &err);
    raz_elt();
    if (tes_his(noelt)) sup_his(noelt);
    if (!fin_elt(noelt + 1) && valid_elt(noelt + 1)) supprime_elt(noelt + 1);
    return 0;
}

// Everything that can fail is done before the piece changes: a refused conversion leaves both
// elements and the use counters as they were.
int traite_anciennes_cotes(int noelt)
{
    const int ancien = l_type(noelt);
    if (!valid_elt(noelt) || ancien < 20 || ancien > 24) return 1;
    const int texte = noelt + 1;
    if (fin_elt(texte) || l_type(texte) != TYPE_TEXTE_34) return 1;
    Texte34 t;
    if (recup_param_text_cote_34(1, texte, &t.plan, &t.visible, t.texte, &t.x, &t.y, &t.h, &t.ratio, &t.angle,
                                 t.font, &t.pente, &t.angle_fixe, &t.utilisateur, &t.dms, t.cadre) != 1)
        return 1;
    COTATION c;
    initialise_cotation(&c);
    int deci = 0;
    if (recup_pcst_34(t.texte, t.visible, c.prfx, c.cotnom, c.sufx, &deci, &c.tl1, &c.tl2) != 0) return 1;
    // This has to follow recup_pcst_34, which may have counted the decimals in this name.
    if (!t.utilisateur) c.cotnom[0] = 0;
    reglages_34(noelt, ancien, t, deci, c);
    std::vector<int> vus;
    int nofo = 0;
    if (historique_34(noelt, t, c, vus, &nofo) != 0) return 1;
    // The first change to the piece. vus is complete here because historique_34 succeeded.
    decompte(vus);
    nettoie_elt(noelt);
    int n = noelt;
    int r = ecrit_cote(0, &c, &n);
    // The rebuilding uses the number that ecrit_cote left in n, and is skipped when the writing
    // failed.
    if (r == 0) r = exec_cote(nofo, n);
    return r == 0 ? 0 : 1;
}

int traite_cote_v34(int elt)
{
    const int dim = elt - 1;
    // Read before the attempt, because the conversion may already have altered the element when it
    // fails.
    const int ancien = dim >= 0 ? l_type(dim) : 0;
    if (traite_anciennes_cotes(dim) == 0) return 0;
    // An element before the text that is no dimension is not part of the pair: it stays.
    if (ancien >= 20 && ancien <= 24 && valid_elt(dim)) supprime_elt(dim);
    // Tested afresh, since nettoie_elt may have deleted the text already.
    if (valid_elt(elt)) supprime_elt(elt);
    cotes_perdues++;
    return 0;
}

int bilan_cotes_v34(int raz)
{
    // Kept before the reset, so the caller still gets the count that is being cleared.
    const int n = cotes_perdues;
    if (raz) cotes_perdues = 0;
    return n;
}
