// The text commands on the shared X server: positions clicked by XTest and answered by the
// test's script through the point interpretation, texts typed; records, histories and display
// points read back against the test's own values, the piece saved, read and re-executed, undo;
// copies, moves, parameter copies, splits, the block file editor and import.
#include "ge_dialogue.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "ap_app.h"
#include "ba_ord.h"
#include "ba_svc.h"
#include "ba_txt.h"
#include "bd_olg.h"
#include "ge_rex.h"
#include "ge_txt.h"
#include "gr_ent.h"

// The editor and the file chooser answered by the test: a script writes the file the user would
// have saved or chosen.
namespace {
struct Fichier {
    bool actif = false;
    int statut = 1;  // the editor's status
    std::string rep, nom, contenu;
    int appels = 0;
};
Fichier& editeur()
{
    static Fichier f;
    return f;
}
Fichier& choix()
{
    static Fichier f;
    return f;
}
void ecrit(const std::string& chemin, const std::string& texte)
{
    std::ofstream o(chemin, std::ios::binary);
    o << texte;
}
std::string lit(const std::string& chemin)
{
    std::ifstream i(chemin, std::ios::binary);
    std::stringstream s;
    s << i.rdbuf();
    return s.str();
}
}  // namespace

extern "C" int __real__Z17grx_debut_editeurv();
extern "C" int __wrap__Z17grx_debut_editeurv()
{
    return editeur().actif ? 1 : __real__Z17grx_debut_editeurv();
}
extern "C" int __real__Z11grx_editeurv();
extern "C" int __wrap__Z11grx_editeurv() { return editeur().actif ? 0 : __real__Z11grx_editeurv(); }
extern "C" int __real__Z25grx_file_editeur_bloquantPcS_(char*, char*);
extern "C" int __wrap__Z25grx_file_editeur_bloquantPcS_(char* adr, char* nom)
{
    Fichier& f = editeur();
    if (!f.actif) return __real__Z25grx_file_editeur_bloquantPcS_(adr, nom);
    f.appels++;
    if (!f.nom.empty() && f.nom.find_first_not_of(' ') != std::string::npos)
        ecrit(f.rep + "/" + f.nom, f.contenu);
    else if (f.nom.empty())
        ecrit(std::string(adr) + "/" + nom, f.contenu);
    if (!f.rep.empty()) {
        snprintf(adr, 256, "%s", f.rep.c_str());
        snprintf(nom, 256, "%s", f.nom.c_str());
    }
    return f.statut;
}
extern "C" int __real__Z21select_un_fic_generaliiPcS_S_S_Pi(int, int, char*, char*, char*, char*, int*);
extern "C" int __wrap__Z21select_un_fic_generaliiPcS_S_S_Pi(int mode, int garde, char* icones, char* rep, char* ext,
                                                            char* nom, int* err)
{
    Fichier& f = choix();
    if (!f.actif) return __real__Z21select_un_fic_generaliiPcS_S_S_Pi(mode, garde, icones, rep, ext, nom, err);
    f.appels++;
    *err = 0;
    if (f.statut == 0) return 0;
    snprintf(rep, 80, "%s", f.rep.c_str());
    snprintf(nom, 80, "%s", f.nom.c_str());
    return 1;
}

namespace {

using namespace getest;

// An extremity m of element e: point kind 6.
Pick bout(int e, int m, double x, double y) { return {1, 1, 2, e, m, -1, 0, {x, y, 0}}; }

// What the display arrays of a text hold.
struct Affiche {
    double fca[9];
    std::vector<unsigned char> bits;
    std::vector<double> reels, pnt;
};
Affiche affiche(int n)
{
    Affiche a;
    int nb = 0, nr = 0, np = 0;
    unsigned char* b = nullptr;
    double *r = nullptr, *p = nullptr;
    lit_fca_texte(n, a.fca, &nb, &b, &nr, &r, &np, &p);
    if (b) a.bits.assign(b, b + nb);
    if (r) a.reels.assign(r, r + nr);
    if (p) a.pnt.assign(p, p + 3 * np);
    return a;
}

std::string nom(int n)
{
    char s[LONG_NOM_MAX + 1] = "";
    l_snom(s, n);
    return s;
}

// Every valid element: number, type, existence, name, coordinates and history (a deleted
// element keeps its slot, so the file bytes differ after a creation taken back).
std::vector<std::string> vivants()
{
    std::vector<std::string> v;
    for (int n = 0; !fin_elt(n); n++) {
        if (!valid_elt(n)) continue;
        std::string t = std::to_string(n) + " " + std::to_string(l_type(n)) + " " + std::to_string(l_exis(n)) +
                        " [" + nom(n) + "] c" + std::to_string(l_color(n));
        for (double c : coords(n)) t += " " + std::to_string(c);
        const Record r = record(n);
        for (int e : r.ent) t += " e" + std::to_string(e);
        for (int e : r.mod) t += " m" + std::to_string(e);
        for (double d : r.dou) t += " d" + std::to_string(d);
        for (const TRIPLET& x : r.tri)
            t += " t" + std::to_string(x.p0) + "," + std::to_string(x.m0) + "," + std::to_string(x.p1) + "," +
                 std::to_string(x.pt[0]) + "," + std::to_string(x.pt[1]) + "," + std::to_string(x.pt[2]);
        const Affiche a = affiche(n);
        for (double p : a.pnt) t += " p" + std::to_string(p);
        v.push_back(t);
    }
    return v;
}

class TextCommand : public Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|278|E278 the text cannot be placed|", "|0|6|E6 not enough memory|", "|0|71|E71 no such point|"};
    }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        snprintf(sstate[48], LONG_SSTATE, "%s", rep_.path().c_str());
        snprintf(sstate[33], LONG_SSTATE, "%s", rep_.path().c_str());
        snprintf(sstate[85], LONG_SSTATE, "%s", "AUCUNE");
        snprintf(sstate[23], LONG_SSTATE, "%s", "ABCDEFGH");
        rstate[RS_HAUTEUR_CAR_TEXTE] = H;
        rstate[RS_RAPPORT_CAR_TEXTE] = 1;
        rstate[RS_TEXTE_REEL_194] = 0;
        rstate[RS_INCLINAISON_TEXTE] = 0;
        rstate[RS_INTERLIGNE] = 5;
        istate[IS_ATTACHE_TEXTE_LIGNE] = 1;
        istate[IS_ATTACHE_TEXTE_AUTRE] = 1;
        istate[IS_JUSTIFICATION_TEXTE] = 1;
        istate[IS_CADRE_TEXTE] = 1;
        bstate[BS_TEXTE_REMPLI] = 0;
        bstate[BS_TEXTE_VOCAB] = bstate[BS_CADRE_LONG_TEXTE] = 0;
        bstate[BS_DECOMPOSE_BLOC_TEXTE] = 0;
        bstate[BS_POLAIRE] = 0;
        bstate[BS_ATTACHE] = 0;
        bstate[BS_ALTITUDE] = 0;
        editeur() = {};
        choix() = {};
        haut_ = get_yut_max(fen_);
    }
    void TearDown() override
    {
        editeur() = {};
        choix() = {};
        Dialogue::TearDown();
    }
    int lance(int nofo, int elt, std::vector<Pick> p, std::vector<Geste> g)
    {
        script_picks(std::move(p));
        return dialogue([nofo, elt] { return exec_fonction(nofo, elt); }, g);
    }
    // The user point under the click of the gestures (pixel 150, 100).
    double yclic() const { return haut_ - 100; }
    // A simple text of 8 characters written by the command at (x, y), anchor 1: its number.
    int texte_en(double x, double y, const char* s = "ABCDEFGH")
    {
        snprintf(sstate[23], LONG_SSTATE, "%s", s);
        const int n = dernier_elt() + 1;
        EXPECT_EQ(lance(TXT_NOFO_SIMPLE, MAXELT_gen, {libre(x, y)}, {clic_()}), TXT_NOFO_SIMPLE);
        EXPECT_EQ(dernier_elt(), n);
        return n;
    }
    // A block text written by the block command from the lines given: the panel's typing is
    // the block file written and its flag set while the position is asked.
    int bloc_en(double x, double y, const std::string& lignes)
    {
        script_picks({libre(x, y)});
        const int n = dernier_elt() + 1;
        const std::string f = (rep_.path() / "SAUV_EDI").string();
        const int r = joue([] { return exec_fonction(TXT_NOFO_BLOC, MAXELT_gen); }, [&] {
            ecrit(f, lignes);
            bstate[BS_TEXTE_23_CHANGE] = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            vers(150, 100), clic();
        });
        EXPECT_EQ(r, TXT_NOFO_BLOC);
        EXPECT_EQ(dernier_elt(), n);
        return n;
    }
    // The attachment point of text n as its history gives it.
    static std::vector<double> ancre(int n)
    {
        TXT t{};
        ELT_TEXTE e;
        EXPECT_EQ(lit_histo_texte(n, &t, &e), 0) << n;
        if (t.len_texte > 0) freeC(t.texte, (unsigned)t.len_texte);
        return {e.ptproj[0], e.ptproj[1], e.ptproj[2]};
    }
    // The piece written, closed, read back and re-executed with 9002 from element a to b.
    void sauve_relit_reexecute(int a, int b)
    {
        GLOBALE h{};
        alloue_stucture_globale(1, &h);
        h.typ[0] = GLO_GLOBALE;
        alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
        h.nbe[0] = 1;
        GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
        alloue_stucture_globale(3, v);
        v->typ[0] = GLO_INT2;
        alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
        v->nbe[0] = 1;
        *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
        ASSERT_EQ(ecrit_bdd_bin(dir_.path().c_str(), "texte.bin", &h), 0);
        desalloue_stucture_globale(&h);
        ferme_bdd();
        ASSERT_EQ(ouvre_bdd(), 0);
        GLOBALE g{};
        int version = 0;
        ASSERT_EQ(lire_bdd_bin(0, dir_.path().c_str(), "texte.bin", 0, &version, &g), 0);
        desalloue_stucture_globale(&g);
        bd[0] = bd[fen_], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
        int bcar = 0, err = 0, last = -1;
        int cri[3] = {-1, -1, -1};
        ASSERT_EQ(reexecution_elts(a, b, 1, 0, &bcar, 0, 9002, cri, &err, &last), 0);
        EXPECT_EQ(err, 0);
    }
    static void expect_points(const Affiche& a, double x, double y, double L, double ratio, const char* quoi,
                              double h = H)
    {
        ASSERT_GE(a.pnt.size(), 9u) << quoi;
        EXPECT_NEAR(a.pnt[0], x, 1e-9) << quoi;
        EXPECT_NEAR(a.pnt[1], y, 1e-9) << quoi;
        EXPECT_NEAR(a.pnt[3], x + L, 1e-9) << quoi;
        EXPECT_NEAR(a.pnt[4], y, 1e-9) << quoi;
        EXPECT_NEAR(a.pnt[6], x + h * ratio, 1e-9) << quoi;
        EXPECT_NEAR(a.pnt[7], y + h, 1e-9) << quoi;
    }
    static constexpr double H = 20;
    double haut_ = 0;
};

// Each position kind of a simple text through the dispatcher: the record and history field by
// field, the display points against the text's own metrics (8 cells of H x H), the undo.
TEST_F(TextCommand, PlacesSimpleTextsByEachPositionKind)
{
    const int seg = segment(100, 100, 0, 300, 200, 0);
    const int pt = point(50, 60, 0);
    const int cercle = element(3, {140, 80, 0, 60, 80, 0, 100, 80, 0});
    const int autre = segment(100, 200, 0, 300, 100, 0);
    struct Cas {
        const char* quoi;
        Pick pick;
        int genre, p0, m0, p1;
        double x, y;
    } cas[] = {
        {"free point", libre(30, 40), 0, MAXELT_gen, 0, MAXELT_gen, 30, 40},
        {"point element", point_elt(pt, 50, 60), 2, pt, 1, MAXELT_gen, 50, 60},
        {"end of a segment", bout(seg, 2, 300, 200), 6, seg, 2, MAXELT_gen, 300, 200},
        {"circle without a point: its centre", sur_elt(cercle, 3, 130, 90), 4, cercle, 0, MAXELT_gen, 100, 80},
        {"line without a point: the cursor", sur_elt(seg, 2, 210, 150), 0, seg, 0, MAXELT_gen, 210, 150},
        {"crossing", croisement(seg, 0, autre, 0, 200, 150), 5, seg, 0, autre, 200, 150},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const std::string avant = state();
        const int n = dernier_elt() + 1;
        EXPECT_EQ(lance(TXT_NOFO_SIMPLE, MAXELT_gen, {c.pick}, {clic_()}), TXT_NOFO_SIMPLE);
        ASSERT_EQ(dernier_elt(), n);
        EXPECT_EQ(l_type(n), TXT_SIMPLE);
        EXPECT_NE(l_exis(n), 0);
        EXPECT_EQ(nom(n), "ABCDEFGH");
        const Record r = record(n);
        EXPECT_EQ(r.ent, (std::vector<int>{8000 + c.genre, 492, 1}));
        EXPECT_EQ(r.dou, (std::vector<double>{H, 1, 0, 0}));
        ASSERT_EQ(r.tri.size(), 1u);
        EXPECT_EQ(r.tri[0].p0, c.p0);
        if (c.p0 != MAXELT_gen) {
            EXPECT_EQ(r.tri[0].m0, c.m0);
        }
        EXPECT_EQ(r.tri[0].p1, c.p1);
        if (c.genre == 0 || c.genre == 4) {
            EXPECT_NEAR(r.tri[0].pt[0], c.x, 1e-9);
            EXPECT_NEAR(r.tri[0].pt[1], c.y, 1e-9);
        }
        const std::vector<double> a = ancre(n);
        EXPECT_NEAR(a[0], c.x, 1e-9);
        EXPECT_NEAR(a[1], c.y, 1e-9);
        expect_points(affiche(n), c.x, c.y, 8 * H, 1, "display points");
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, n);
        traite_dmoins(36, 0);
        EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
    }
}

// A typed polar position is stored as a free point holding the Cartesian point the reading
// gave: read back and re-executed, the text stays where it was typed.
TEST_F(TextCommand, TypedPolarPositionIsStoredAsItsPoint)
{
    bstate[BS_POLAIRE] = 1;
    const int n = dernier_elt() + 1;
    EXPECT_EQ(lance(TXT_NOFO_SIMPLE, MAXELT_gen, {}, {frappe("100;30")}), TXT_NOFO_SIMPLE);
    bstate[BS_POLAIRE] = 0;
    ASSERT_EQ(dernier_elt(), n);
    const double x = 100 * std::cos(M_PI / 6), y = 100 * std::sin(M_PI / 6);
    const Record r = record(n);
    EXPECT_EQ(r.ent[0], 8000);
    EXPECT_NEAR(r.tri[0].pt[0], x, 1e-9);
    EXPECT_NEAR(r.tri[0].pt[1], y, 1e-9);
    EXPECT_EQ(r.mod.size() > 1 ? r.mod[1] & 1 : -1, 1) << "altitude from the point";
    sauve_relit_reexecute(n, n);
    expect_points(affiche(n), x, y, 8 * H, 1, "after the re-execution");
}

// A text placed at a typed position is drawn in the window where its frame lies, and nowhere
// else.
TEST_F(TextCommand, TypedTextIsLitWhereItBelongs)
{
    XWindowAttributes at;
    ASSERT_TRUE(XGetWindowAttributes(peer_, xwindow(fen_), &at));
    settle();
    const auto avant = grab(fen_);
    const int n = dernier_elt() + 1;
    EXPECT_EQ(lance(TXT_NOFO_SIMPLE, MAXELT_gen, {}, {frappe("100;150")}), TXT_NOFO_SIMPLE);
    ASSERT_EQ(dernier_elt(), n);
    settle();
    const auto apres = grab(fen_);
    ASSERT_EQ(apres.size(), avant.size());
    ASSERT_EQ(apres.size(), size_t(at.width) * size_t(at.height));
    // The frame in pixels: user units are pixels, y counted up from the bottom.
    const int x0 = 100, x1 = 100 + 8 * int(H), y0 = at.height - (150 + int(H)), y1 = at.height - 150;
    int dedans = 0, dehors = 0;
    for (int y = 0; y < at.height; y++)
        for (int x = 0; x < at.width; x++) {
            const size_t i = size_t(y) * size_t(at.width) + size_t(x);
            if (apres[i] == avant[i]) continue;
            if (x >= x0 - 3 && x <= x1 + 3 && y >= y0 - 3 && y <= y1 + 3)
                dedans++;
            else
                dehors++;
        }
    EXPECT_GT(dedans, 20);
    EXPECT_EQ(dehors, 0);
}

// An empty text writes nothing; a position that cannot be projected into the text's plane is
// asked again; back at the position restarts it; Escape ends with 0 and changes nothing.
TEST_F(TextCommand, EmptyTextBackAndCancelChangeNothing)
{
    snprintf(sstate[23], LONG_SSTATE, "%s", "");
    std::string avant = state();
    EXPECT_EQ(lance(TXT_NOFO_SIMPLE, MAXELT_gen, {libre(10, 10)}, {clic_()}), TXT_NOFO_SIMPLE);
    EXPECT_TRUE(state() == avant);
    snprintf(sstate[23], LONG_SSTATE, "%s", "X");
    EXPECT_EQ(lance(TXT_NOFO_SIMPLE, MAXELT_gen, {}, {echap()}), 0);
    EXPECT_TRUE(state() == avant);
    // A new block starts from an empty block file.
    const std::string f = (rep_.path() / "SAUV_EDI").string();
    ecrit(f, "vieux\n");
    EXPECT_EQ(lance(TXT_NOFO_BLOC, MAXELT_gen, {}, {echap()}), 0);
    EXPECT_TRUE(std::filesystem::exists(f));
    EXPECT_EQ(lit(f), "");
    EXPECT_TRUE(state() == avant);
    const int n = dernier_elt() + 1;
    EXPECT_EQ(lance(TXT_NOFO_SIMPLE, MAXELT_gen, {libre(70, 80)}, {retour(), clic_()}), TXT_NOFO_SIMPLE);
    ASSERT_EQ(dernier_elt(), n);
    EXPECT_NEAR(record(n).tri[0].pt[0], 70, 1e-9);
}

// A creation whose rebuilding fails (an extremity the segment does not have) leaves every
// element, record and attribute as it was, and shows the error.
TEST_F(TextCommand, FailedCreationLeavesThePieceAsItWas)
{
    const int seg = segment(100, 100, 0, 300, 200, 0);
    const std::vector<std::string> avant = vivants();
    const int dernier = dernier_elt();
    const int n11 = istate[IS_ELEMENT_SUITE];
    lance(TXT_NOFO_SIMPLE, MAXELT_gen, {bout(seg, 7, 300, 200)}, {clic_(), erreur(), echap()});
    EXPECT_EQ(largeurs_.size(), 1u) << "one error shown";
    EXPECT_TRUE(vivants() == avant);
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], n11);
    for (int i = dernier + 1; !fin_elt(i); i++) EXPECT_FALSE(valid_elt(i)) << i;
}

// The modification (9085) rewrites the text in place from the panels: new string and position;
// a block modification (9253) takes the lines of the block file.
TEST_F(TextCommand, ModifiesSimpleAndBlockTextsInPlace)
{
    const int n = texte_en(40, 50);
    snprintf(sstate[23], LONG_SSTATE, "%s", "XY");
    bstate[BS_TEXTE_23_CHANGE] = 1;
    rstate[RS_HAUTEUR_CAR_TEXTE] = 10;
    // The panels are loaded from the element first: the typed string is taken when its flag says
    // so, as the panel handler sets it.
    script_picks({libre(60, 70)});
    const int r = joue([n] { return exec_fonction(TXT_NOFO_MODIF_SIMPLE, n); }, [&] {
        snprintf(sstate[23], LONG_SSTATE, "%s", "XY");
        rstate[RS_HAUTEUR_CAR_TEXTE] = 10;
        bstate[BS_TEXTE_23_CHANGE] = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        vers(150, 100), clic();
    });
    EXPECT_EQ(r, TXT_NOFO_MODIF_SIMPLE);
    EXPECT_EQ(dernier_elt(), n);
    EXPECT_EQ(nom(n), "XY");
    EXPECT_EQ(record(n).dou[0], 10);
    expect_points(affiche(n), 60, 70, 2 * 10, 1, "modified", 10);

    const int b = bloc_en(200, 300, "un\ndeux\n");
    script_picks({libre(210, 310)});
    const std::string f = (rep_.path() / "SAUV_EDI").string();
    const int rb = joue([b] { return exec_fonction(TXT_NOFO_MODIF_BLOC, b); }, [&] {
        ecrit(f, "un\ndeux\ntrois\n");
        bstate[BS_TEXTE_23_CHANGE] = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        vers(150, 100), clic();
    });
    EXPECT_EQ(rb, TXT_NOFO_MODIF_BLOC);
    EXPECT_EQ(dernier_elt(), b);
    EXPECT_EQ(nom(b), "un\3deux\3trois");
    EXPECT_NEAR(record(b).tri[0].pt[0], 210, 1e-9);
}

// A block text from the block file: its record and display points; the piece saved, read back
// and re-executed gives the same record and points.
TEST_F(TextCommand, BlockTextSavedReadBackAndReexecuted)
{
    const int s = texte_en(20, 30);
    const int b = bloc_en(100, 300, "un\ndeux\ntrois\n");
    EXPECT_EQ(l_type(b), TXT_BLOC);
    EXPECT_EQ(nom(b), "un\3deux\3trois");
    const Record r = record(b);
    EXPECT_EQ(r.ent, (std::vector<int>{8030, 492, 1}));
    EXPECT_EQ(r.dou, (std::vector<double>{H, 1, 0, 0, 5}));
    const Affiche a = affiche(b);
    ASSERT_EQ(a.pnt.size(), 12u);
    ASSERT_EQ(a.bits.size(), 4u);
    EXPECT_EQ(a.bits[3], 1) << "justification";
    // Line step of a positive spacing: (H + 5) downwards.
    EXPECT_NEAR(a.pnt[9] - a.pnt[0], 0, 1e-9);
    EXPECT_NEAR(a.pnt[10] - a.pnt[1], -(H + 5), 1e-9);
    EXPECT_NEAR(a.pnt[3] - a.pnt[0], 5 * H, 1e-9) << "the longest line";
    const std::vector<std::string> avant = vivants();
    sauve_relit_reexecute(s, b);
    EXPECT_TRUE(vivants() == avant);
}

// A block of three lines split with justification 1 and a positive spacing: three simple texts,
// the first at the upper-left corner of the block's exact frame with anchor 7, the others
// relative to it by one and two line steps; the block is gone. Saved, read back, re-executed:
// the lines stay.
TEST_F(TextCommand, SplitsABlockIntoSimpleTexts)
{
    const int b = bloc_en(100, 300, "un\n\ntrois\n");
    const Affiche a = affiche(b);
    double P[9];
    double fca[9];
    memcpy(fca, a.fca, sizeof fca);
    calcul_cadre_exact(fca, H, P);
    const double ux = P[0] + P[3] - P[6], uy = P[1] + P[4] - P[7];
    const double dx = a.pnt[9] - a.pnt[0], dy = a.pnt[10] - a.pnt[1];
    EXPECT_EQ(decompose_bloc_en_texte_simple(b), 0);
    EXPECT_FALSE(valid_elt(b) && l_exis(b)) << "the block is deleted";
    const int l1 = b + 1, l2 = b + 2, l3 = b + 3;
    ASSERT_EQ(dernier_elt(), l3);
    EXPECT_EQ(nom(l1), "un");
    EXPECT_EQ(nom(l2), " ") << "an empty line";
    EXPECT_EQ(nom(l3), "trois");
    for (int l : {l1, l2, l3}) EXPECT_EQ(l_type(l), TXT_SIMPLE) << l;
    EXPECT_EQ(record(l1).ent[0], 8000);
    EXPECT_NEAR(record(l1).tri[0].pt[0], ux, 1e-9);
    EXPECT_NEAR(record(l1).tri[0].pt[1], uy, 1e-9);
    EXPECT_EQ(affiche(l1).bits[0], 7);
    for (int k : {1, 2}) {
        const Record r = record(l1 + k);
        EXPECT_EQ(r.ent[0], 8007) << k;
        EXPECT_EQ(r.tri[0].p0, l1) << k;
        EXPECT_NEAR(r.tri[0].pt[0], k * dx, 1e-9) << k;
        EXPECT_NEAR(r.tri[0].pt[1], k * dy, 1e-9) << k;
        const std::vector<double> p = ancre(l1 + k);
        EXPECT_NEAR(p[0], ux + k * dx, 1e-9) << k;
        EXPECT_NEAR(p[1], uy + k * dy, 1e-9) << k;
    }
    // The first run closes the block's slot: the lines move down by one, their references with them.
    sauve_relit_reexecute(l1, l3);
    EXPECT_EQ(nom(l1 - 1), "un");
    EXPECT_EQ(record(l3 - 1).tri[0].p0, l1 - 1);
    const std::vector<std::string> avant = vivants();
    sauve_relit_reexecute(l1 - 1, l3 - 1);
    EXPECT_EQ(vivants(), avant);
}

// A split whose second line cannot be written (the table is full) keeps the block as it was and
// deletes the line already written.
TEST_F(TextCommand, FailedSplitKeepsTheBlock)
{
    const int b = bloc_en(100, 300, "un\ndeux\ntrois\n");
    // Fill the table but one slot: the first line takes it, the second finds none.
    std::vector<int> pleins;
    for (;;) {
        const int n = aj_bdd_elt();
        if (n < 1) break;
        pleins.push_back(n);
    }
    ASSERT_FALSE(pleins.empty());
    sup_bdd_elt(pleins.back());
    pleins.pop_back();
    const std::vector<std::string> avant = vivants();
    const int r = joue([b] { return decompose_bloc_en_texte_simple(b); }, [&] { ferme_fenetre_erreur(); });
    EXPECT_EQ(r, 6);
    EXPECT_TRUE(vivants() == avant) << "the whole piece as it was";
    EXPECT_NE(l_exis(b), 0);
}

// Copy (481) writes a new text at the new position with the picked text's settings; move (488)
// rewrites the picked text in place, and a text placed relative to it follows; back at the new
// position goes back to the choice of the text.
TEST_F(TextCommand, CopiesAndMovesTexts)
{
    const int t = texte_en(120, yclic() - 10);
    rstate[RS_HAUTEUR_CAR_TEXTE] = 7;  // the user's own setting is kept around the copy
    const int n = dernier_elt() + 1;
    EXPECT_EQ(lance(TXT_NOFO_COPIE, MAXELT_gen, {libre(20, 30)}, {clic_(), clic_()}), TXT_NOFO_COPIE);
    ASSERT_EQ(dernier_elt(), n);
    EXPECT_EQ(l_type(n), TXT_SIMPLE);
    EXPECT_EQ(nom(n), "ABCDEFGH");
    EXPECT_EQ(record(n).dou[0], H);
    expect_points(affiche(n), 20, 30, 8 * H, 1, "copy");
    EXPECT_EQ(rstate[RS_HAUTEUR_CAR_TEXTE], 7);
    EXPECT_EQ(nofo_dmoins, 198);

    // A text placed relative to t (kind 7) follows it when t moves.
    TEXTE r;
    memset(&r, 0, sizeof r);
    snprintf(sstate[23], LONG_SSTATE, "%s", "REL");
    initialise_texte_simple(TXT_NOFO_SIMPLE, MAXELT_gen, &r);
    initialise_elt_texte(&r.elt);
    r.elt.typdef = 7;
    r.elt.nplan = 0;
    r.elt.trip.p0 = t;
    r.elt.trip.pt[0] = 0;
    r.elt.trip.pt[1] = -50;
    ASSERT_EQ(cree_historique_texte(&r, 0), 0);
    creation_texte(&r);
    ASSERT_EQ(r.ier, 0);
    const int rel = r.noelt;
    freeC(r.stxt.texte, (unsigned)r.stxt.len_texte);
    EXPECT_NEAR(ancre(rel)[1], yclic() - 10 - 50, 1e-9);

    EXPECT_EQ(lance(TXT_NOFO_DEPLACE, MAXELT_gen, {libre(300, 40)}, {clic_(), retour(), clic_(), clic_()}),
              TXT_NOFO_DEPLACE);
    EXPECT_EQ(pick_no(), 1u);
    EXPECT_EQ(dernier_elt(), rel) << "no new element";
    EXPECT_NEAR(record(t).tri[0].pt[0], 300, 1e-9);
    expect_points(affiche(t), 300, 40, 8 * H, 1, "moved");
    expect_points(affiche(rel), 300, -10, 3 * 7, 1, "the relative text followed", 7);
}

// A vocabulary text (27) is copied by duplicating its element, which is then rewritten at the
// new position; the picked text stays where it was.
TEST_F(TextCommand, CopiesAVocabularyTextByDuplicatingIt)
{
    bstate[BS_TEXTE_VOCAB] = 1;
    const int t = texte_en(120, yclic() - 10);
    bstate[BS_TEXTE_VOCAB] = 0;
    ASSERT_EQ(l_type(t), TXT_VOCAB);
    const Record avant = record(t);
    const int n = dernier_elt() + 1;
    EXPECT_EQ(lance(TXT_NOFO_COPIE, MAXELT_gen, {libre(20, 30)}, {clic_(), clic_()}), TXT_NOFO_COPIE);
    ASSERT_EQ(dernier_elt(), n);
    EXPECT_EQ(l_type(n), TXT_VOCAB);
    EXPECT_EQ(nom(n), "ABCDEFGH");
    EXPECT_NEAR(record(n).tri[0].pt[0], 20, 1e-9);
    expect_points(affiche(n), 20, 30, 8 * H, 1, "copy");
    EXPECT_NEAR(record(t).tri[0].pt[0], avant.tri[0].pt[0], 1e-12);
    EXPECT_EQ(bstate[BS_TEXTE_VOCAB], 0);
}

// The parameters of one text copied onto the selected texts: each target keeps its string and
// position and takes the height; without a selection the selection command comes first.
TEST_F(TextCommand, CopiesParametersOntoTheSelectedTexts)
{
    EXPECT_EQ(exec_fonction(TXT_NOFO_PARAM, MAXELT_gen), 500);
    EXPECT_EQ(nofo_select, TXT_NOFO_PARAM);
    const int source = texte_en(120, yclic() - 10);
    rstate[RS_HAUTEUR_CAR_TEXTE] = 5;
    const int a = texte_en(10, 20, "AB");
    const int b = bloc_en(40, 60, "x\nyy\n");
    e_manip(a);
    e_manip(b);
    EXPECT_EQ(lance(TXT_NOFO_PARAM, MAXELT_gen, {}, {clic_()}), TXT_NOFO_PARAM);
    EXPECT_EQ(nom(a), "AB");
    EXPECT_EQ(nom(b), "x\3yy");
    EXPECT_EQ(record(a).dou[0], H);
    EXPECT_EQ(record(b).dou[0], H);
    expect_points(affiche(a), 10, 20, 2 * H, 1, "simple target");
    EXPECT_EQ(rstate[RS_HAUTEUR_CAR_TEXTE], 5) << "the user's settings come back";
    EXPECT_FALSE(l_manip(a) || l_manip(b)) << "selection cleared";
    EXPECT_EQ(nofo_dmoins, 198);
    (void)source;
}

// The block file filled by the editor or an import: a file saved or chosen under a name with
// spaces and shell characters is copied as it is, and nothing is run; a discarded edit, a blank
// name or no choice take nothing.
TEST_F(TextCommand, EditorAndImportCopyTheBlockFile)
{
    namespace fs = std::filesystem;
    const fs::path bizarre = rep_.path() / "d ir;$(touch pwned)";
    fs::create_directories(bizarre);
    const std::string nom_f = "a b'`touch pwned2`\"&.txt";
    const std::string tmp = (rep_.path() / "SAUV_EDI").string();
    struct Cas {
        const char* quoi;
        bool import;
        int statut;
        std::string rep, nom;
        int resultat, drapeau;
        std::string attendu;
    } cas[] = {
        {"editor saved elsewhere", false, 1, bizarre.string(), nom_f, 1, 1, "un\ndeux\n"},
        {"editor saved in place", false, 1, "", "", 1, 1, "un\ndeux\n"},
        {"editor discarded", false, 0, bizarre.string(), nom_f, 0, 0, "vieux\n"},
        {"editor with a blank name", false, 1, bizarre.string(), "   ", 0, 0, "vieux\n"},
        {"import", true, 1, bizarre.string(), nom_f, 1, 1, "un\ndeux\n"},
        {"import without a choice", true, 0, "", "", 0, 0, "vieux\n"},
        {"import of an empty name", true, 1, bizarre.string(), "", 0, 0, "vieux\n"},
        {"import of the block file itself", true, 1, rep_.path().string() + "/", "SAUV_EDI", 1, 1, "vieux\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        ecrit(tmp, "vieux\n");
        if (!c.nom.empty() && c.nom != "   " && c.nom != "SAUV_EDI") ecrit(c.rep + "/" + c.nom, "un\ndeux\n");
        bstate[BS_TEXTE_23_CHANGE] = 7;
        Fichier& f = c.import ? choix() : editeur();
        f = {true, c.statut, c.rep, c.nom, c.import ? "" : "un\ndeux\n", 0};
        EXPECT_EQ(c.import ? import_texte_bloc() : edite_texte_bloc(), c.resultat);
        EXPECT_EQ(f.appels, 1);
        EXPECT_EQ(lit(tmp), c.attendu);
        EXPECT_EQ(bstate[BS_TEXTE_23_CHANGE], c.import && c.resultat == 0 ? 7 : c.drapeau);
        f = {};
    }
    EXPECT_FALSE(fs::exists("pwned") || fs::exists(rep_.path() / "pwned") || fs::exists("pwned2"));
    EXPECT_TRUE(fs::exists(bizarre / nom_f)) << "the source is kept";
}

// A simple text copied and moved, a block text edited through its block file, copied and
// moved: each where the command put it, with its lines; the piece saved, read back and
// re-executed leaves every element, record and display point as it was.
TEST_F(TextCommand, CopiedMovedAndEditedTextsStayInPlaceWhenReadBackAndReexecuted)
{
    const double y = yclic() - 10;
    const int t = texte_en(120, y);
    const int c1 = dernier_elt() + 1;
    EXPECT_EQ(lance(TXT_NOFO_COPIE, MAXELT_gen, {libre(20, 30)}, {clic_(), clic_()}), TXT_NOFO_COPIE);
    EXPECT_EQ(lance(TXT_NOFO_DEPLACE, MAXELT_gen, {libre(300, 40)}, {clic_(), clic_()}), TXT_NOFO_DEPLACE);
    ASSERT_EQ(dernier_elt(), c1);

    // The block under the click, its lines then edited through the block file.
    const int b = bloc_en(120, y, "un\ndeux\n");
    const std::string f = (rep_.path() / "SAUV_EDI").string();
    script_picks({libre(120, y)});
    const int rb = joue([b] { return exec_fonction(TXT_NOFO_MODIF_BLOC, b); }, [&] {
        ecrit(f, "un\ndeux\ntrois\n");
        bstate[BS_TEXTE_23_CHANGE] = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        vers(150, 100), clic();
    });
    EXPECT_EQ(rb, TXT_NOFO_MODIF_BLOC);
    ASSERT_EQ(dernier_elt(), b);
    const int c2 = b + 1;
    EXPECT_EQ(lance(TXT_NOFO_COPIE, MAXELT_gen, {libre(400, 100)}, {clic_(), clic_()}), TXT_NOFO_COPIE);
    EXPECT_EQ(lance(TXT_NOFO_DEPLACE, MAXELT_gen, {libre(420, 250)}, {clic_(), clic_()}), TXT_NOFO_DEPLACE);
    ASSERT_EQ(dernier_elt(), c2);

    struct Attendu {
        int n, type;
        const char* texte;
        double x, y;
    } attendus[] = {
        {t, TXT_SIMPLE, "ABCDEFGH", 300, 40},
        {c1, TXT_SIMPLE, "ABCDEFGH", 20, 30},
        {b, TXT_BLOC, "un\3deux\3trois", 420, 250},
        {c2, TXT_BLOC, "un\3deux\3trois", 400, 100},
    };
    for (const Attendu& a : attendus) {
        SCOPED_TRACE(a.n);
        EXPECT_EQ(l_type(a.n), a.type);
        EXPECT_EQ(nom(a.n), a.texte);
        const Record r = record(a.n);
        EXPECT_EQ(r.ent[0], a.type == TXT_BLOC ? 8030 : 8000);
        EXPECT_NEAR(r.tri[0].pt[0], a.x, 1e-9);
        EXPECT_NEAR(r.tri[0].pt[1], a.y, 1e-9);
        EXPECT_NEAR(ancre(a.n)[0], a.x, 1e-9);
        EXPECT_NEAR(ancre(a.n)[1], a.y, 1e-9);
    }
    // The copy of the block keeps its line step and its longest line.
    const Affiche ab = affiche(b), ac = affiche(c2);
    ASSERT_EQ(ac.pnt.size(), 12u);
    ASSERT_EQ(ab.pnt.size(), 12u);
    EXPECT_NEAR(ac.pnt[10] - ac.pnt[1], -(H + 5), 1e-9);
    EXPECT_NEAR(ac.pnt[3] - ac.pnt[0], 5 * H, 1e-9);
    for (int i = 0; i < 12; i++) EXPECT_NEAR(ac.pnt[i] - ab.pnt[i], i % 3 == 0 ? -20 : i % 3 == 1 ? -150 : 0, 1e-9);

    const std::vector<std::string> avant = vivants();
    sauve_relit_reexecute(t, c2);
    EXPECT_TRUE(vivants() == avant);
}

}  // namespace

#include "ge_test.h"

#include <random>

namespace {

// The display points of seeded random texts, simple and block, against the test's own frame:
// a text of n cells of h x h r, its anchor on the 3 x 3 grid of the frame, compressed into a
// shorter frame length, its lines stepping by the height and spacing.
class TextFrame : public getest::Base {};

TEST_F(TextFrame, DisplayPointsOfRandomTextsFollowTheirFrame)
{
    std::mt19937 g(4407);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 400; k++) {
        SCOPED_TRACE(k);
        const bool bloc = k % 2 == 1;
        TXT t{};
        t.type_texte = bloc ? TXT_BLOC : TXT_SIMPLE;
        t.hautc = 1 + 19 * u(g);
        t.ratiot = 0.5 + 1.5 * u(g);
        t.anglet = 2 * M_PI * u(g);
        t.mod_attache = 1 + k % 9;
        t.inclint = 0.3 * u(g);
        t.interligne = bloc ? 10 * u(g) - 5 : 0;
        t.justif = 1 + k % 3;
        std::vector<int> lignes = {1 + int(8 * u(g))};
        if (bloc)
            for (int i = int(3 * u(g)); i >= 0; i--) lignes.push_back(1 + int(8 * u(g)));
        std::string s;
        for (size_t i = 0; i < lignes.size(); i++) {
            if (i) s += char(TXT_SEPARATEUR);
            s += std::string(size_t(lignes[i]), char('A' + k % 26));
        }
        const int plus_long = *std::max_element(lignes.begin(), lignes.end());
        const double L = plus_long * t.hautc * t.ratiot;
        const int choix = k / 2 % 3;  // no frame length, a shorter one, a longer one
        t.long_cadre = choix == 0 ? 0 : choix == 1 ? L * (0.3 + 0.6 * u(g)) : L * (1.1 + u(g));
        t.len_texte = int(s.size()) + 1;
        t.texte = static_cast<char*>(mallocC(unsigned(t.len_texte)));
        memcpy(t.texte, s.c_str(), s.size() + 1);
        ASSERT_EQ(alloc_fca_texte(&t), 0);
        ELT_TEXTE e;
        initialise_elt_texte(&e);
        const double A[3] = {200 * u(g) - 100, 200 * u(g) - 100, 10 * u(g)};
        memcpy(e.ptproj, A, sizeof A);
        ASSERT_EQ(construit_texte(&t, e), 0);

        const double n = double(lignes.size());
        const double H = bloc ? n * t.hautc + std::fabs(t.interligne) * (n - 1) : t.hautc;
        const double lu = t.long_cadre != 0 && t.long_cadre < L ? t.long_cadre : L;
        const double ru = t.long_cadre != 0 && t.long_cadre < L ? t.ratiot * L / t.long_cadre : t.ratiot;
        const double d[2] = {std::cos(t.anglet), std::sin(t.anglet)}, m[2] = {-d[1], d[0]};
        const int col = (t.mod_attache - 1) % 3, row = (t.mod_attache - 1) / 3;
        const double o[2] = {A[0] - col * lu / 2 * d[0] - row * H / 2 * m[0],
                             A[1] - col * lu / 2 * d[1] - row * H / 2 * m[1]};
        const double P[4][2] = {{o[0], o[1]},
                                {o[0] + lu * d[0], o[1] + lu * d[1]},
                                {o[0] + t.hautc * m[0] + t.hautc * ru * d[0], o[1] + t.hautc * m[1] + t.hautc * ru * d[1]},
                                {o[0] - (t.hautc + std::fabs(t.interligne)) * m[0] * (t.interligne >= 0 ? 1 : -1),
                                 o[1] - (t.hautc + std::fabs(t.interligne)) * m[1] * (t.interligne >= 0 ? 1 : -1)}};
        for (int i = 0; i < (bloc ? 4 : 3); i++) {
            EXPECT_NEAR(t.tab_pnt[3 * i], P[i][0], 1e-9) << i;
            EXPECT_NEAR(t.tab_pnt[3 * i + 1], P[i][1], 1e-9) << i;
            EXPECT_EQ(t.tab_pnt[3 * i + 2], A[2]) << i;
        }
        EXPECT_EQ(t.tab_bit[0], t.mod_attache);
        if (bloc) {
            EXPECT_EQ(t.tab_bit[3], t.justif);
        }
        EXPECT_EQ(t.tab_reel[0], t.inclint);
        EXPECT_EQ(t.tab_reel[1], t.long_cadre);
        EXPECT_EQ(t.fca[2], A[2]);
        EXPECT_EQ(t.fca[8], A[2]);
        desalloc_fca_texte(&t);
        freeC(t.texte, unsigned(t.len_texte));
    }
}

// A stored anchor outside 1 to 9 is framed as anchor 1 instead of leaving the frame unset; the
// record keeps its own code.
TEST_F(TextFrame, AnAnchorOutsideTheGridIsFramedAsAnchorOne)
{
    std::vector<double> pts[2];
    const int modes[2] = {1, 12};
    for (int i = 0; i < 2; i++) {
        TXT t{};
        t.type_texte = TXT_SIMPLE;
        t.hautc = 5, t.ratiot = 1, t.anglet = 0.2, t.mod_attache = modes[i];
        t.len_texte = 4;
        t.texte = static_cast<char*>(mallocC(4));
        memcpy(t.texte, "ABC", 4);
        ASSERT_EQ(alloc_fca_texte(&t), 0);
        ELT_TEXTE e;
        initialise_elt_texte(&e);
        e.ptproj[0] = 7, e.ptproj[1] = 9;
        ASSERT_EQ(construit_texte(&t, e), 0);
        pts[i].assign(t.tab_pnt, t.tab_pnt + 9);
        for (double v : t.fca) EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(t.tab_bit[0], modes[i]);
        desalloc_fca_texte(&t);
        freeC(t.texte, 4);
    }
    EXPECT_EQ(pts[1], pts[0]);
    EXPECT_NEAR(pts[0][0], 7, 1e-12);
    EXPECT_NEAR(pts[0][1], 9, 1e-12);
}

// Missing display arrays give 1 and touch nothing.
TEST_F(TextFrame, MissingArraysAreRefused)
{
    TXT t{};
    t.type_texte = TXT_BLOC;
    ELT_TEXTE e;
    initialise_elt_texte(&e);
    EXPECT_EQ(construit_texte(&t, e), 1);
    for (double v : t.fca) EXPECT_EQ(v, 0);
}

}  // namespace
