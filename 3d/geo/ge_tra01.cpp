// Drawing of one element or of a whole window: decorations, display cache, dispatch by type.
#include "ge_tra.h"

#include "agc.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fil.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_prj.h"
#include "ge_pro.h"
#include "ge_tgt.h"
#include "ge_hac.h"
#include "zvacis.h"
#include "zvco.h"
#include "zvsu.h"
#include "zvogl.h"
#include "ge_blo.h"
#include "ge_hel.h"
#include "ge_rev.h"
#include "ge_rch.h"
#include "ge_cot.h"
#include "ge_tex.h"
#include "gr_uti.h"
#include "x11_des.h"
#include "x11_ini.h"
#include "x11_ope.h"
#include "x11_sys.h"
#include "zvgfx.h"

#include <cmath>
#include <functional>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int NB_FEN = 18;
constexpr double TRANCHE = 0.1;  // seconds between two pushes of the window image

bool fenetre_ok(int w) { return w >= 0 && w < NB_FEN; }
bool construction(int t) { return t == 5 || t == 6 || t == 9 || t == 19 || t == 66; }
bool sans_selection_couleur(int t) { return t == 201 || t == 202 || t == 50; }

// Points in place by the projection mode: none in 0, developed in 20, projected otherwise.
void transforme(int mode, int n, double* p)
{
    if (mode == 20)
        devproj_3d(n, p);
    else if (mode != 0)
        proj_3d(n, p);
}

void transforme_vecteur(int mode, double* v)
{
    if (mode == 20)
        rotdevproj_3d(1, v);
    else if (mode != 0)
        rotproj_3d(1, v);
}

int couleur_selection(int t, int couleur, int contrastee)
{
    return construction(t) && bstate[BS_COLILL] ? contrastee : couleur;
}

void marque(int symbole, int fen, int plan, const double* p)
{
    double q[3] = {p[0], p[1], p[2]};
    plinter_3d(symbole, fen, plan, q);
}

// Triangle at a profile's first or last element, and the direction arrow at the middle of the
// first one.
void extremites_profil(int fen, int e, int t, int mode, const double* ext)
{
    if (!(t == 2 || t == 3 || t == 63 || type_courbe(t)))
        return;
    const int mx = MAXELT_gen;
    const bool premier = l_propr(e) >= mx, dernier = l_prosu(e) >= mx;
    if (!premier && !dernier)
        return;
    const bool inv = l_sinv(e) != 0;
    double p[3];
    const double* src = premier ? (inv ? ext + 3 : ext) : (inv ? ext : ext + 3);
    memcpy(p, src, sizeof p);
    transforme(mode, 1, p);
    istate[IS_ATTR_COULEUR] = recup_couleur_mire();
    init_attribut_tracer();
    marque(premier ? 11 : 12, fen, l_plan(e), p);
    if (!premier || std::hypot(ext[3] - ext[0], ext[4] - ext[1]) <= tolC)
        return;
    double pt[3] = {}, dir[3] = {};
    if (type_courbe(t)) {
        COURBE c{};
        if (!l_struct_courbe(&c, e) || !c.adrpts)
            return;
        double q[4] = {};
        pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, 0.51, q);
        memcpy(pt, ext + 6, sizeof pt);
        for (int i = 0; i < 3; i++)
            dir[i] = q[i] - pt[i];
    } else {
        double rec[9];
        memcpy(rec, ext, sizeof rec);
        if (vecteur_tgt(0, 2, t == 3 ? 3 : 2, t == 3 ? 3 : 2, 0, rec, dir, pt) != 0)
            return;
        if (t == 63)
            memcpy(pt, ext + 6, sizeof pt);
    }
    if (inv)
        for (double& d : dir)
            d = -d;
    transforme(mode, 1, pt);
    transforme_vecteur(mode, dir);
    const double l2 = dir[0] * dir[0] + dir[1] * dir[1];
    if (l2 <= tolC * tolC)
        return;
    const double l = std::sqrt(l2);
    xfleche(pt[0], pt[1], dir[0] / l, dir[1] / l, 1.0, 3, 0);
}

void ordres_depouille(int fen, int e, int mode, const double* ext)
{
    if (!tes_edm_elt(e))
        return;
    int m1 = 0, m2 = 0;
    if (!l_marqueurs_edm_elt(&m1, &m2, e) || !(mode == 0 || mode == 1 || mode == 20) || (!m1 && !m2))
        return;
    double p[3];
    memcpy(p, l_sinv(e) ? ext : ext + 3, sizeof p);
    transforme(mode, 1, p);
    init_attribut_tracer_elt(-1, e);
    istate[IS_ATTR_COULEUR] = recup_couleur_contrastee();
    init_attribut_tracer();
    if (m1)
        marque(11, fen, l_plan(e), p);
    if (m2)
        marque(12, fen, l_plan(e), p);
}

void fleche_fin(int e, int t, int mode, const double* ext)
{
    if (!(t == 2 || type_courbe(t)) || !l_blov(e))
        return;
    double pt[3] = {}, dir[3] = {};
    if (type_courbe(t)) {
        COURBE c{};
        if (!l_struct_courbe(&c, e) || !c.adrpts || vecteur_tgt(1, 0, t, c.nbp, c.rat, c.adrpts, dir, pt) != 0)
            return;
    } else {
        double rec[9];
        memcpy(rec, ext, sizeof rec);
        if (vecteur_tgt(1, 0, 2, 2, 0, rec, dir, pt) != 0)
            return;
    }
    transforme(mode, 1, pt);
    transforme_vecteur(mode, dir);
    init_attribut_tracer_elt(-1, e);
    xfleche(pt[0], pt[1], dir[0], dir[1], 1.0, 4, 0);
}

// The stored points stand in for what the extremity reader leaves unwritten.
void extrema(int membre, int e, double* ext)
{
    memset(ext, 0, 9 * sizeof(double));
    double* fca = nullptr;
    int32_t nb = 0;
    if ((membre < 0 ? l_adrfca(3, &nb, &fca, e) : l_adrfca_grp(3, &nb, &fca, membre, e)) && fca && nb > 0)
        memcpy(ext, fca, size_t(nb < 3 ? nb : 3) * 3 * sizeof(double));
    if (membre < 0)
        lit_extrema_eltgeo(ext, e);
    else
        lit_extrema_eltgeo_grp(ext, membre, e);
}

int trace_groupe(int mode, double* cadre, int e, int fen, int couleur)
{
    const int contrastee = recup_couleur_contrastee();
    int r = 0;
    char vide[1] = "", texte[80] = "";
    for (int i = 0; i < tes_grp(e); i++) {
        const int t = l_type_grp(i, e);
        if (couleur != -1 && t != 201 && t != 202 &&
            couleur_selection(t, l_color_grp(i, e), contrastee) != couleur)
            continue;
        init_attribut_tracer_elt(i, e);
        double ext[9];
        extrema(i, e, ext);
        if (t == 200 || t == 201) {
            r = plbloc_grp(mode, i, e, fen, couleur);
            continue;
        }
        double* pts = ext;
        int32_t n = 3;
        if (t == 4 || t == 40) {
            double* tab = nullptr;
            int nb = 0;
            int32_t nbp = 0;
            if (t == 4 ? !l_adrelt_grp(3, &nbp, &tab, i, e) : !l_adrhac_grp(&nb, &tab, i, e))
                continue;
            pts = tab;
            n = t == 4 ? nbp : nb;
            if (!pts)
                continue;
        }
        r = plelt_3d(mode, 0, cadre, pts, vide, t, n, fen, texte, bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
    }
    return r;
}

int dispatch(int mode, double* cadre, int e, int fen, int couleur, int t, double* ext)
{
    char nom[256] = "", texte[80] = "";
    if (t == 29)
        l_snom(nom, e);
    switch (t) {
    case 4: {
        int32_t n = 0;
        double* p = nullptr;
        l_adrelt(3, &n, &p, e);
        return 0;
    }
    case 40: {
        int n = 0;
        double* p = nullptr;
        l_adrhac(&n, &p, e);
        return 0;
    }
    case 41:
        return dessin_hachure(fen, e);
    case 26:
    case 27:
        return trace_texte(mode, cadre, e, fen);
    case 28:
        return trace_texte_bloc(mode, cadre, e, fen, 0);
    case 80:
        return plpol_3d(mode, cadre, e, 80, fen);
    case 50:
        return trace_groupe(mode, cadre, e, fen, couleur);
    default:
        break;
    }
    if (t >= 20 && t <= 25)
        return trace_cote(mode, cadre, e, fen);
    if (t >= 200 && t <= 202)
        return plbloc_uni(mode, e, fen, couleur);
    if (t >= 70 && t <= 74)
        return plsur_3d(mode, cadre, e, t, fen);
    if (t >= 600 && t <= 999)
        return agu_trace_elt(mode, cadre, e, t, lecattribut_tracer_couleur(), fen, 0);
    return plelt_3d(mode, 0, cadre, ext, nom, t, 3, fen, texte, bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
}

void marqueurs_extremites(int mode, int fen, int e, int t, double* ext)
{
    const int plan = l_plan(e);
    if (t == 4) {
        int32_t n = 0;
        double* p = nullptr;
        if (l_adrelt(3, &n, &p, e) && p && n > 0)
            affiche_extremite_pol(mode, n, p, fen, plan, e);
    } else if (t == 2 || t == 3) {
        affiche_extremite_elt(mode, ext, fen, plan, e);
    } else if (type_courbe(t) || t == 63 || t == 66) {
        affiche_extremite_cou(mode, t, fen, plan, e);
    }
}

struct Tranche {
    int vitesse;
    const GRX_TRACES* traces;
    double debut = 0;
    bool arret = false;
    long premiere = -1;  // primitives kept by the end of the first slice
    int compte = 0;
    Tranche(int v, const GRX_TRACES* t) : vitesse(v), traces(t) { chrono_top(&debut); }
    // Whether the slice is over; the clock is read every few elements.
    bool echue()
    {
        if (arret || ++compte < 16)
            return false;
        compte = 0;
        return chrono_delai(debut, TRANCHE);
    }
    // After each element: the image pushed at the end of each slice, then the stop test.
    void fin_element()
    {
        if (echue())
            fin_tranche();
    }
    void fin_tranche()
    {
        if (premiere < 0)
            premiere = grx_taille_traces(traces);
        grx_trace_image(1);
        chrono_top(&debut);
        if (vitesse == 2) {
            arret = true;
            return;
        }
        const int k = brkmou();
        arret = k == 1 || k == -2;
    }
};

// What a window's drawing of its elements depends on besides the elements: the window's extent,
// pixel bounds, view, filters and display switches, the state blocks and the arguments of the
// pass. Two passes with the same key over unchanged elements, starting from the same drawing
// attributes, send the same primitives. The attributes (istate items 1 and 75 to 78 and those of
// the pixel primitives) change as the pass draws: they are left out here. Without the extent
// (etendue false), what the element filter depends on.
std::string cle_fenetre(int fen, int vitesse, int m0, const double* cadre, int couleur, bool etendue)
{
    std::string k;
    auto ajoute = [&k](const void* p, size_t n) { k.append(static_cast<const char*>(p), n); };
    const int entiers[] = {fen, vitesse == 2, m0, couleur, indice_passerelle_bdd(), type_periph, get_nofen_systeme(fen)};
    ajoute(entiers, sizeof entiers);
    if (etendue) {
        const int pixels[] = {get_xfen_g(fen), get_xfen_d(fen), get_yfen_b(fen), get_yfen_h(fen),
                              grx_recup_hauteur_fenetre(get_nofen_systeme(fen))};
        ajoute(pixels, sizeof pixels);
        const double reels[] = {get_xut_min(fen), get_xut_max(fen), get_yut_min(fen), get_yut_max(fen),
                                get_xutsys(fen), get_yutsys(fen), get_rap_search(), tolC, tolmC};
        ajoute(reels, sizeof reels);
        ajoute(cadre, 4 * sizeof(double));
    }
    const double vue[] = {al[fen], ec[fen], cf0[fen], cf1[fen]};
    ajoute(vue, sizeof vue);
    ajoute(ma[fen], sizeof ma[fen]);
    for (const int32_t* t : {gl, gi, di, cl, ax, bc, nc, bn, nn, bp, np, bt, nt, ba, bf, bd, tp, nv})
        ajoute(&t[fen], sizeof t[fen]);
    for (auto* m : {cv, fc, qk, fn, tv, ft})
        ajoute(m[fen], LONG_MASQUE_STATE);
    ajoute(pv[fen], LONG_MASQUE_PLAN_STATE);
    ajoute(fp[fen], LONG_MASQUE_PLAN_STATE);
    ajoute(bits_filtre_couleur, LONG_MASQUE_STATE);
    ajoute(bstate, size_t(nbt_bstate) * sizeof *bstate);
    ajoute(istate + 2, 73 * sizeof *istate);
    ajoute(istate + 79, size_t(nbt_istate - 79) * sizeof *istate);
    ajoute(rstate, size_t(nbt_rstate) * sizeof *rstate);
    ajoute(sstate, size_t(nbt_sstate) * sizeof *sstate);
    return k;
}

std::string cle_passe(int fen, int vitesse, int m0, const double* cadre, int couleur)
{
    const uint64_t gen = generation_elts();
    const int dernier = dernier_elt();
    std::string k(reinterpret_cast<const char*>(&gen), sizeof gen);
    k.append(reinterpret_cast<const char*>(&dernier), sizeof dernier);
    return k + cle_fenetre(fen, vitesse, m0, cadre, couleur, true);
}

// What the last pass over a window found for each element, taken again while the element and
// the window's key stay the same: the element filter's answer (kept across changes of the
// extent), the frame test's answer and projection mode, and what the pass left as the element's
// pixel rectangles in the window.
struct Memo {
    uint64_t version = 0;  // version_elt when taken, 0 for nothing taken
    // version_propre_elt and the record's fingerprint when taken, for a kind drawn from its own
    // record alone: after a change of unknown elements it holds while both are the same.
    uint64_t propre = 0, empreinte = 0;
    int32_t type = 0;      // the element's kind
    uint32_t filtre = 0;   // the window's filter key and view key it was taken under
    uint32_t vue = 0;
    int8_t passe = -1;     // elt_filtre's answer, -1 not asked
    int8_t valide = -1;    // the frame test's answer, -1 not asked under this view
    int8_t mode = 0;       // its projection mode
    int8_t boite = -2;     // the rectangles: -1 emptied, m computed in mode m, -2 unknown
    int32_t mode_boite = 0;
    // What the element sent when drawn under view vue_traits in mode mode_traits, when that
    // was segments alone: nombre segments from debut in the window's store, with the
    // attributes of group groupe (which the element also left in force).
    uint32_t vue_traits = 0;
    int32_t mode_traits = 0;
    int32_t groupe = -1;
    uint32_t debut = 0, nombre = 0, place = 0;  // place: room at debut
    // A plain segment seen without a projection: its two points, which its drawing and the
    // frame test take, and the group of the attributes it is drawn with; it is tested and
    // drawn again from them at any extent.
    int32_t groupe_ligne = -1;
    double ligne[6] = {};
};

struct Memoire {
    std::string cle_filtre, cle_vue;
    uint32_t filtre = 0, vue = 0;
    std::vector<Memo> elts;
    // The keys of this pass: a key that differs from the last pass's takes a new number.
    void prend(int fen, int vitesse, int m0, const double* cadre, int couleur)
    {
        static uint32_t numero = 0;
        std::string f = cle_fenetre(fen, vitesse, m0, cadre, couleur, false);
        std::string v = cle_fenetre(fen, vitesse, m0, cadre, couleur, true);
        if (filtre == 0 || f != cle_filtre) {
            cle_filtre = std::move(f);
            filtre = ++numero;
        }
        if (vue == 0 || v != cle_vue) {
            cle_vue = std::move(v);
            vue = ++numero;
        }
    }
    Memo& de(int e)
    {
        if (size_t(e) >= elts.size())
            elts.resize(std::max(size_t(e) + 1, elts.size() + elts.size() / 2 + 64));
        return elts[size_t(e)];
    }
    // The device segments of the elements, 4 values each, and how many of them are in use.
    std::vector<int16_t> traits;
    size_t vivants = 0;
    std::vector<int16_t> lot;  // the buffer of the batches
    std::vector<int> directs;
};

Memoire memoires[NB_FEN];

// The drawing attributes in force: istate items 1 and 75 to 78, then those of the pixel
// primitives.
struct Attributs {
    int32_t etat[5] = {};
    int trace[5] = {};
    static Attributs lus()
    {
        Attributs a;
        a.etat[0] = istate[IS_MODE_TRACE];
        for (int i = 0; i < 4; i++)
            a.etat[1 + i] = istate[IS_ATTR_COULEUR + i];
        lecattribut_tracer(&a.trace[0], &a.trace[1], &a.trace[2], &a.trace[3], &a.trace[4]);
        return a;
    }
    void remet() const
    {
        istate[IS_MODE_TRACE] = etat[0];
        for (int i = 0; i < 4; i++)
            istate[IS_ATTR_COULEUR + i] = etat[1 + i];
        sysattribut_tracer(trace[0], trace[1], trace[2], trace[3], trace[4]);
    }
    bool operator==(const Attributs& b) const
    {
        return memcmp(etat, b.etat, sizeof etat) == 0 && memcmp(trace, b.trace, sizeof trace) == 0;
    }
};

// The last complete pass of each window over its elements, kept as the primitives it sent, with
// the key and the attributes it started from and the attributes it left.
struct PasseGardee {
    std::string cle;
    Attributs avant, apres;
    GRX_TRACES* traces = nullptr;
    long premiere = -1;  // primitives of its first slice when it took more than one
    void oublie()
    {
        grx_libere_traces(traces);
        traces = nullptr;
        cle.clear();
    }
};

PasseGardee passes[NB_FEN];

// The attributes an element's segments were drawn with and those it left in force.
struct Groupe {
    GRX_ATTRIBUTS_TRACER trace{};
    bool traits = false;  // whether trace holds: an element that drew nothing has none
    Attributs apres;
    bool operator==(const Groupe& b) const
    {
        return traits == b.traits && apres == b.apres &&
               (!traits || memcmp(&trace, &b.trace, sizeof trace) == 0);
    }
};

std::vector<Groupe> groupes;

int groupe_de(const Groupe& g)
{
    for (size_t i = 0; i < groupes.size(); i++)
        if (groupes[i] == g)
            return int(i);
    if (groupes.size() >= 1024)
        return -1;
    groupes.push_back(g);
    return int(groupes.size() - 1);
}

// The kinds whose drawing depends on the element alone (no other element, no font) and may be
// sent again from what it sent.
bool reprenable(int t)
{
    return (t >= 1 && t <= 6) || t == 9 || t == 19 || t == 63 || t == 66 || type_courbe(t) || t == 1011;
}

// A segment that trace_elt draws as its two ends alone, through xline, when no marker of
// ends is shown: no profile, no arrow, no cached display records.
bool segment_simple(int e, int t)
{
    if (t != 2 || bstate[BS_VISUEXT] || l_prof(e) || l_blov(e))
        return false;
    int n = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pix = nullptr;
    return !lit_dra(e, &n, &nbp, &pts, &pix) || n <= 0 || !nbp || !pts || !pix;
}

int groupe_en_vigueur();

// Keeps the ends of segment e as its drawing took them, with the attributes it left.
void retient_ligne(Memo& k, int e)
{
    double ext[9];
    extrema(-1, e, ext);
    double* fca = nullptr;
    int32_t nb = 0;
    if (!l_adrfca(3, &nb, &fca, e) || !fca || nb < 2)
        return;
    if (ext[0] != fca[0] || ext[1] != fca[1] || ext[3] != fca[3] || ext[4] != fca[4])
        return;
    memcpy(k.ligne, fca, sizeof k.ligne);
    k.groupe_ligne = groupe_en_vigueur();
}

// Segments of consecutive elements of one group, sent as one request, held in a buffer that
// keeps its room from one pass to the next.
struct Lot {
    int nofen = 0;
    int groupe = -1;
    std::vector<int16_t>& traits;
    explicit Lot(std::vector<int16_t>& tampon) : traits(tampon) { traits.clear(); }
    void ajoute(int g, const int16_t* s, uint32_t n)
    {
        if (g != groupe) {
            vide();
            groupe = g;
        }
        traits.insert(traits.end(), s, s + 4 * size_t(n));
    }
    // Sends what is held and leaves the attributes as its last element left them.
    void vide()
    {
        if (groupe < 0)
            return;
        const Groupe& g = groupes[size_t(groupe)];
        if (g.traits && !traits.empty())
            grx_trace_segments(nofen, g.trace, traits.data(), long(traits.size() / 4));
        g.apres.remet();
        traits.clear();
        groupe = -1;
    }
};

void garde_traits(Memoire& memo, Memo& k, const int16_t* s, long n, int m, int i);

// Keeps what element k sent since position p when it is segments alone.
void retient_traits(Memoire& memo, Memo& k, const GRX_TRACES* traces, const GRX_POSITION_TRACES& p, int m)
{
    const int16_t* s = nullptr;
    Groupe g;
    const long n = grx_segments_depuis(traces, p, &s, &g.trace);
    if (n < 0)
        return;
    g.traits = n > 0;
    if (!g.traits)
        g.trace = GRX_ATTRIBUTS_TRACER{};
    g.apres = Attributs::lus();
    const int i = groupe_de(g);
    if (i >= 0)
        garde_traits(memo, k, s, n, m, i);
}

// The group of the attributes in force, as the segments drawn now take them.
int groupe_en_vigueur()
{
    Groupe g;
    g.apres = Attributs::lus();
    const int* a = g.apres.trace;  // mode, colour, line, width, intensity
    g.trace = GRX_ATTRIBUTS_TRACER{grx_recup_couleur_fond(), a[1], a[0], a[4], a[2], a[3]};
    g.traits = true;
    return groupe_de(g);
}

// Keeps the n segments s as what element k sends under this view in mode m with group i.
void garde_traits(Memoire& memo, Memo& k, const int16_t* s, long n, int m, int i)
{
    if (k.vue_traits != 0 && size_t(n) <= k.place) {
        // In the room the element already has.
        std::copy(s, s + 4 * n, memo.traits.begin() + 4 * ptrdiff_t(k.debut));
        k.nombre = uint32_t(n);
        k.vue_traits = memo.vue;
        k.mode_traits = m;
        k.groupe = i;
        return;
    }
    // The store is made again without what is no longer used when that is most of it.
    if (memo.traits.size() > (size_t(1) << 20) && memo.traits.size() > 8 * memo.vivants) {
        std::vector<int16_t> t;
        t.reserve(8 * memo.vivants + 4 * size_t(n));
        for (Memo& a : memo.elts)
            if (a.vue_traits != 0) {
                const uint32_t d = uint32_t(t.size() / 4);
                t.insert(t.end(), memo.traits.begin() + 4 * ptrdiff_t(a.debut),
                         memo.traits.begin() + 4 * ptrdiff_t(a.debut + a.place));
                a.debut = d;
            }
        memo.traits.swap(t);
    }
    if (memo.traits.size() / 4 + size_t(n) >= UINT32_MAX)
        return;
    if (k.vue_traits != 0)
        memo.vivants -= k.place;
    k.debut = uint32_t(memo.traits.size() / 4);
    k.nombre = k.place = uint32_t(n);
    memo.traits.insert(memo.traits.end(), s, s + 4 * n);
    memo.vivants += size_t(n);
    k.vue_traits = memo.vue;
    k.mode_traits = m;
    k.groupe = i;
}

// Sends the kept pass again when its key still holds; true when it did.
bool rejoue_passe(int fen, const std::string& cle)
{
    PasseGardee& p = passes[fen];
    if (!p.traces || p.cle != cle || !(p.avant == Attributs::lus()))
        return false;
    select_fenetre(fen);
    // A pass that took several slices stops at the first as it did when drawn, when the user
    // asks for it, with that slice pushed to the screen.
    if (p.premiere >= 0) {
        const int k = brkmou();
        if (k == 1 || k == -2) {
            grx_rejoue_traces(p.traces, p.premiere);
            grx_trace_image(1);
            p.apres.remet();
            return true;
        }
    }
    grx_rejoue_traces(p.traces);
    p.apres.remet();
    return true;
}

// Draws the element once in window w as pleltgeo_c does for each window; whether it was found
// in the window. a_tester false: it was found out of it by the drawing before, which left
// unchanged all it is tested on, and the test would answer the same.
bool dessine_une_fois(int w, int e, double* cadre, int* mode, bool a_tester)
{
    const bool dedans = a_tester && elt_valid_ssfiltre(w, mode, e, cadre, 1);
    if (dedans)
        trace_elt_geo(0, w, e, cadre, *mode, -1);
    if (lit_bit_dra(e))
        trace_direct_geo(0, e, w);
    return dedans;
}

}  // namespace

void init_attribut_tracer_elt(int membre, int e)
{
    int couleur = membre < 0 ? l_color(e) : l_color_grp(membre, e);
    if (bstate[BS_COULEURS_PROPRES] == 0 && couleur != recup_couleur_neutre())
        couleur = istate[IS_COULEUR];
    const int style = l_trait(e);
    const int epaisseur = bstate[BS_EPAISSEUR_STYLE] ? style / 100 : 0;
    const int reste = style - 100 * epaisseur;
    int trait = reste >= 1 && reste <= 7 ? reste : 0;
    int ep = epaisseur;
    if (couleur != recup_couleur_mire()) {
        const int t = l_type(e);
        if (construction(t) && bstate[BS_COLILL]) {
            couleur = recup_couleur_contrastee();
            ep = 0;
        }
        if (t == 1)
            ep = 0;
        if (l_prof(e))
            couleur = istate[IS_STYLE_TRACE] < 7 ? istate[IS_STYLE_TRACE] : 3;
        if (l_manip(e))
            couleur = 5;
    }
    istate[IS_ATTR_COULEUR] = couleur;
    istate[IS_ATTR_TYPE_TRAIT] = trait;
    istate[IS_ATTR_EPAISSEUR] = ep;
    istate[IS_ATTR_INTENSITE] = 0;
    init_attribut_tracer();
}

int charge_direct(int, int mode, int limite, double*, int e, int fen)
{
    int n = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pix = nullptr;
    if (!lit_dra(e, &n, &nbp, &pts, &pix) || n <= 0 || !nbp || !pts || !pix)
        return 0;
    if (limite > 0 && limite < n)
        n = limite;
    select_fenetre(fen);
    int total = 0;
    for (int k = 0; k < n; k++)
        total += nbp[k];
    double* q = pts;
    const unsigned taille = 24u * unsigned(total);
    if (mode != 0) {
        q = static_cast<double*>(mallocC(taille));
        if (!q)
            return 0;
        memcpy(q, pts, taille);
        transforme(mode, total, q);
    }
    int debut = 0;
    for (int k = 0; k < n; k++) {
        xpolyline_calcul(q + 3 * debut, pix + debut, nbp[k]);
        debut += nbp[k];
    }
    if (q != pts)
        freeC(q, taille);
    ecrit_bit_dra(e);
    return 1;
}

int trace_direct_geo(int limite, int e, int fen)
{
    const int mode = istate[IS_MODE_TRACE];
    int n = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pix = nullptr;
    if (!lit_dra(e, &n, &nbp, &pts, &pix) || n <= 0 || !nbp || !pix)
        return 0;
    if (limite > 0 && limite < n)
        n = limite;
    select_fenetre(fen);
    init_attribut_tracer_elt(-1, e);
    int debut = 0;
    for (int k = 0; k < n; k++) {
        if (nbp[k] == 2)
            syssegment(pix + debut);
        else
            syspolyline(pix + debut, nbp[k]);
        debut += nbp[k];
    }
    istate[IS_MODE_TRACE] = mode;
    return 1;
}

namespace {

// trace_elt_geo; boite false leaves the element's rectangles in the window as they are.
int trace_elt(int c0, int fen, int e, double* cadre, int mode, int couleur, bool boite)
{
    const int t = l_type(e);
    if (t == 3001) {
        init_attribut_tracer_elt(-1, e);
        return plrevolution(0, mode, cadre, e, fen);
    }
    double ext[9] = {};
    bool lu = false;
    if (c0 == 0 && l_prof(e)) {
        extrema(-1, e, ext);
        lu = true;
        extremites_profil(fen, e, t, mode, ext);
        ordres_depouille(fen, e, mode, ext);
    }
    if (c0 == 0) {
        if (!lu && (t == 2 || type_courbe(t)) && l_blov(e)) {
            extrema(-1, e, ext);
            lu = true;
        }
        fleche_fin(e, t, mode, ext);
    }
    int r = 0;
    const int cache = charge_direct(c0, mode, 0, cadre, e, fen);
    if (cache != 1 && c0 == 0) {
        if (mode == 20) {
            init_attribut_tracer_elt(-1, e);
            r = plhelice(0, mode, cadre, e, fen);
        } else {
            if (!(couleur != -1 && sans_selection_couleur(t)))
                init_attribut_tracer_elt(-1, e);
            if (!lu) {
                extrema(-1, e, ext);
                lu = true;
            }
            r = dispatch(mode, cadre, e, fen, couleur, t, ext);
        }
    }
    if (c0 == 0) {
        if (bstate[BS_VISUEXT]) {
            if (!lu)
                extrema(-1, e, ext);
            marqueurs_extremites(mode, fen, e, t, ext);
        }
        if (boite)
            calc_boite_bdd_dra(fen, e, mode);
    }
    return r;
}

}  // namespace

int trace_elt_geo(int c0, int fen, int e, double* cadre, int mode, int couleur)
{
    return trace_elt(c0, fen, e, cadre, mode, couleur, true);
}

int pleltgeo_c(int fen, int e, int, int)
{
    if (e < 0 || e >= MAXELT_gen || fin_elt(e))
        return 0;
    // An element drawn again has changed: the kept passes no longer hold.
    change_dessin_elt(e);
    for (int i = istate[IS_NB_FENETRES]; i >= 1; i--) {
        const int w = ordfen[i];
        if (!fenetre_ok(w) || (w != fen && indfen[w]))
            continue;
        int mode = 1;
        double cadre[4];
        select_fenetre(w);
        cadre_exact_fenetre(w, cadre);
        annule_bit_dra(e);
        supp_boite_bdd_dra(w, e);
        bool dedans = true;
        if (!mire_en_cours()) {
            const int sys = get_nofen_systeme(w);
            grx_enable_backingstore(sys, 1);
            dedans = dessine_une_fois(w, e, cadre, &mode, true);
            grx_enable_backingstore(sys, 0);
        }
        dessine_une_fois(w, e, cadre, &mode, dedans);
    }
    return 0;
}

int plgeo_matcalculee_c(int c0, int fen, int vitesse, int m0, double* cadre, int couleur)
{
    if (!fenetre_ok(fen))
        return 0;
    const int contrastee = recup_couleur_contrastee();
    passerelle_bdd(bd[fen]);
    if (indice_passerelle_bdd() != bd[fen])
        return 0;
    const int g = ogl_prepare_vue_opengl(fen);
    // A pass on the screen without OpenGL is kept, and sent again while nothing it depends on
    // has changed.
    const bool gardable = g != 0 && ogl_get_type_fen(fen) != 2 && c0 == 0 && type_periph != PERIPH_TRACEUR &&
                          type_periph != PERIPH_IMPRIMANTE;
    std::string cle;
    if (gardable) {
        cle = cle_passe(fen, vitesse, m0, cadre, couleur);
        if (rejoue_passe(fen, cle))
            return 0;
    }
    // The list of the pass kept before is used again for this one.
    GRX_TRACES* ancienne = passes[fen].traces;
    passes[fen].traces = nullptr;
    passes[fen].oublie();
    const Attributs avant = Attributs::lus();
    GRX_TRACES* traces = nullptr;
    if (gardable)
        traces = grx_debut_traces(get_nofen_systeme(fen), ancienne);
    else
        grx_libere_traces(ancienne);
    Tranche tr(vitesse, traces);
    Memoire& memo = memoires[fen];
    memo.prend(fen, vitesse, m0, cadre, couleur);
    // Elements drawn as they were under this view send again what they sent, in batches.
    const bool reprise = traces != nullptr && c0 == 0 && couleur == -1;
    Lot lot(memo.lot);
    lot.nofen = get_nofen_systeme(fen);
    // The elements drawn here rather than sent again that left their mark of being drawn
    // directly: only such a drawing sets it, on the element drawn, cleared below for each
    // element before its turn.
    std::vector<int>& directs = memo.directs;
    directs.clear();
    // The window as the rectangles of the plain segments take it, read again after anything
    // that may select another window or change this one.
    VUE_BOITE_DRA vb;
    bool vue_lue = false;
    for (int e = 0; !fin_elt(e) && !tr.arret; e++) {
        Memo& k = memo.de(e);
        const uint64_t version = version_elt(e);
        if (k.version != version && k.filtre == memo.filtre && k.empreinte != 0 &&
            k.propre == version_propre_elt(e) && k.empreinte == empreinte_elt(e))
            k.version = version;
        if (k.version != version || k.filtre != memo.filtre) {
            if (k.vue_traits != 0)
                memo.vivants -= k.place;
            k = Memo{};
            k.version = version;
            k.filtre = memo.filtre;
            k.type = l_type(e);
            if (reprenable(k.type)) {
                k.propre = version_propre_elt(e);
                k.empreinte = empreinte_elt(e);
            }
        }
        const int t = k.type;
        bool choisi = true;
        if (couleur != -1 && !sans_selection_couleur(t))
            choisi = couleur_selection(t, l_color(e), contrastee) == couleur;
        annule_bit_dra(e);
        if (k.vue != memo.vue) {
            k.vue = memo.vue;
            k.valide = -1;
            k.boite = -2;
        }
        int m = m0;
        bool valide = false;
        if (choisi && k.passe < 0)
            k.passe = int8_t(elt_filtre(fen, e, 0));
        if (choisi && k.passe) {
            // Without a projection the frame test leaves no view frame behind and may be skipped.
            if (k.valide >= 0 && k.mode == 0) {
                valide = k.valide;
                m = 0;
            } else if (k.groupe_ligne >= 0) {
                // Its plane and the view gave no projection: the frame test is that of its points.
                // A segment's test reads its two points alone.
                double p[9];
                memcpy(p, k.ligne, sizeof k.ligne);
                p[6] = p[7] = p[8] = 0;
                valide = elt_int_cadre(cadre, t, p) != 0;
                m = 0;
                k.valide = int8_t(valide);
                k.mode = 0;
            } else {
                valide = elt_valid_cadre(fen, &m, e, cadre);
                k.valide = int8_t(valide);
                k.mode = int8_t(m == 0 ? 0 : 1);
            }
        }
        const bool dessine = valide && (t != 200 && t != 201 ? true : g != 0 || ogl_get_validite_bdd(e) == 0);
        // The rectangles this element leaves: made again only when they would differ.
        const int boite = valide && c0 == 0 && dessine ? 0 : -1;
        const bool refait = !(k.boite == boite && (boite < 0 || k.mode_boite == m));
        if (dessine && reprise && !refait && k.vue_traits == memo.vue && k.mode_traits == m && k.groupe >= 0) {
            lot.ajoute(k.groupe, memo.traits.data() + 4 * size_t(k.debut), k.nombre);
        } else if (dessine && reprise && m == 0 && k.groupe_ligne >= 0) {
            // A plain segment at another extent: converted from its ends as xline converts them.
            // The rectangles left to be made when the search first reads them, or emptied when
            // they cannot be made.
            if (refait) {
                if (!vue_lue)
                    vue_lue = prepare_boite_dra(fen, &vb) == 1;
                if ((vue_lue ? due_boite_vue_dra(&vb, e, m) : calc_boite_bdd_dra(fen, e, m)) != 1)
                    supp_boite_bdd_dra(fen, e);
            }
            int16_t seg[4];
            const int n = xline_calcul(k.ligne[0], k.ligne[1], k.ligne[3], k.ligne[4], seg);
            garde_traits(memo, k, seg, n, m, k.groupe_ligne);
            lot.ajoute(k.groupe_ligne, seg, uint32_t(n));
        } else if (!dessine) {
            // Nothing drawn: the batch goes on, the window stays as it was read.
            if (refait)
                supp_boite_bdd_dra(fen, e);
        } else {
            lot.vide();
            vue_lue = false;
            if (refait)
                supp_boite_bdd_dra(fen, e);
            const GRX_POSITION_TRACES p = grx_position_traces(traces);
            trace_elt(c0, fen, e, cadre, m, couleur, refait);
            if (lit_bit_dra(e)) {
                directs.push_back(e);
            } else if (reprise && reprenable(t)) {
                retient_traits(memo, k, traces, p, m);
                if (m == 0 && segment_simple(e, t))
                    retient_ligne(k, e);
            }
        }
        k.boite = int8_t(boite);
        k.mode_boite = m;
        if (tr.echue()) {
            lot.vide();
            tr.fin_tranche();
            vue_lue = false;
        }
    }
    lot.vide();
    for (size_t i = 0; i < directs.size() && !fin_elt(directs[i]) && !tr.arret; i++) {
        const int e = directs[i];
        if (lit_bit_dra(e) && (g != 0 || ogl_get_validite_bdd(e) == 0)) {
            trace_direct_geo(0, e, fen);
            tr.fin_element();
        }
    }
    if (g == 0) {
        for (int e = 0; !fin_elt(e) && !tr.arret; e++) {
            int m = m0;
            if (ogl_get_validite_bdd(e) == 1 && elt_valid_c(fen, &m, e, cadre, 0)) {
                ogl_trace_elt(fen, e, -1);
                ogl_flush_trace();
                tr.fin_element();
            }
        }
    }
    if (ogl_get_type_fen(fen) == 2) {
        for (int e = 0; !fin_elt(e) && !tr.arret; e++) {
            const int t = l_type(e);
            int m = m0;
            if ((t == 200 || t == 201) && elt_valid_c(fen, &m, e, cadre, 0)) {
                trace_elt_geo(c0, fen, e, cadre, m, couleur);
            } else if (t != 200 && t != 201 && ogl_get_validite_bdd(e) == 1 && lit_bit_dra(e)) {
                trace_direct_geo(0, e, fen);
                tr.fin_element();
            }
        }
    }
    // Kept only when whole: not stopped, every primitive kept, and the elements and the state
    // left as they were found (a drawing that changes them is not the same drawing twice).
    if (grx_fin_traces(traces) && !tr.arret && cle_passe(fen, vitesse, m0, cadre, couleur) == cle) {
        PasseGardee& p = passes[fen];
        p.cle = std::move(cle);
        p.avant = avant;
        p.apres = Attributs::lus();
        p.traces = traces;
        p.premiere = tr.premiere;
        traces = nullptr;
    }
    grx_libere_traces(traces);
    return 0;
}

long segments_passe_gardee(int fen)
{
    if (!fenetre_ok(fen) || !passes[fen].traces)
        return -1;
    return grx_nombre_segments_traces(passes[fen].traces);
}

const GRX_TRACES* passe_gardee(int fen) { return fenetre_ok(fen) ? passes[fen].traces : nullptr; }

int plgeo_c(int fen, int vitesse)
{
    double cadre[4];
    cadre_exact_fenetre(fen, cadre);
    return plgeo_matcalculee_c(1, fen, vitesse, 1, cadre, -1);
}

int affiche_extremite_elt(int mode, double* ext, int fen, int plan, int)
{
    double p[6];
    memcpy(p, ext, sizeof p);
    transforme(mode, 2, p);
    marque(13, fen, plan, p);
    marque(13, fen, plan, p + 3);
    return 0;
}

int affiche_extremite_cou(int mode, int type, int fen, int plan, int e)
{
    double p[6] = {};
    if (type_courbe(type)) {
        COURBE c{};
        if (!l_struct_courbe(&c, e) || !c.adrpts || c.nbp < 1)
            return 0;
        const int dim = c.rat ? 4 : 3;
        for (int k = 0; k < 2; k++) {
            const double* q = c.adrpts + size_t(k ? c.nbp - 1 : 0) * dim;
            const double w = c.rat && std::fabs(q[3]) > tolmC ? q[3] : 1.0;
            for (int i = 0; i < 3; i++)
                p[3 * k + i] = q[i] / w;
        }
    } else {
        int32_t n = 2;
        if (!l_tabfca(3, &n, p, e) || n < 2)
            return 0;
    }
    transforme(mode, 2, p);
    marque(13, fen, plan, p);
    marque(13, fen, plan, p + 3);
    return 0;
}

int affiche_extremite_pol(int mode, int nb, double* pts, int fen, int plan, int)
{
    if (nb < 1 || !pts)
        return 0;
    double p[6];
    memcpy(p, pts, 3 * sizeof(double));
    memcpy(p + 3, pts + 3 * (nb - 1), 3 * sizeof(double));
    transforme(mode, 2, p);
    marque(13, fen, plan, p);
    marque(13, fen, plan, p + 3);
    return 0;
}

int plpolyedre_simple(int mode, double*, int nb, int32_t* aretes, double* coords)
{
    for (int k = 0; k < nb; k++) {
        double s[6];
        memcpy(s, coords + aretes[2 * k], 3 * sizeof(double));
        memcpy(s + 3, coords + aretes[2 * k + 1], 3 * sizeof(double));
        if (mode != 0)
            proj_3d(2, s);
        xline(s[0], s[1], s[3], s[4]);
        const int c = brkkbd();
        if (c == 1 || c == 5)
            return c;
    }
    return 0;
}

namespace {

// The windows that show loose geometry of the plane: window 17 alone, any other with the windows
// that are not independent (none in single-window mode).
int parcours_geometrie(int fen, int plan, const std::function<void(int, int, double*)>& trace)
{
    if (fen < 0)
        return 0;
    if (fen != 17)
        return parcours_fenetres(fen, plan, false, trace);
    int proj = 0;
    double cadre[4];
    select_fenetre(fen);
    cadre_exact_fenetre(fen, cadre);
    if (affecte_proj_valid(fen, fen, plan, &proj))
        trace(fen, proj, cadre);
    select_fenetre(fen);
    return 0;
}

int geometrie_libre(int type, int nombre, int fen, int plan, double* points)
{
    return parcours_geometrie(fen, plan, [&](int w, int proj, double* cadre) {
        char vide[1] = "";
        plelt_3d(proj, 1, cadre, points, vide, type, nombre, w, sstate[86], bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
    });
}

}  // namespace

int plpolygone(int nombre, int fen, int plan, double* points) { return geometrie_libre(4, nombre, fen, plan, points); }

int plhachure(int nombre, int fen, int plan, double* valeurs) { return geometrie_libre(40, nombre, fen, plan, valeurs); }

int plpolyedre(int fen, int plan, int32_t* aretes, double* sommets, int nb_aretes)
{
    return parcours_geometrie(fen, plan, [&](int, int proj, double* cadre) {
        plpolyedre_simple(proj, cadre, nb_aretes, aretes, sommets);
    });
}

int plpol_3d(int mode, double* cadre, int e, int type, int fen)
{
    if (type != 80)
        return 0;
    select_fenetre(fen);
    int nbs = 0, nba = 0;
    void* s = nullptr;
    void* a = nullptr;
    if (!l_adrpol(0, &nbs, &s, e) || !l_adrpol(1, &nba, &a, e) || !s || !a)
        return 0;
    const int r = plpolyedre_simple(mode, cadre, nba, static_cast<int32_t*>(a), static_cast<double*>(s));
    return r == 5 ? 0 : r;
}
