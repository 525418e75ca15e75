// Panels: panel files read into the table, panels opened and closed as real windows, items kept
// in step with the state, and typed values, toggles, zone clicks and list clicks turned into
// state changes.
#include "gx_test.h"

#include "ba_clc.h"
#include "ba_cou.h"
#include "ba_sta.h"
#include "ba_mat.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_mem.h"
#include "x11_lst.h"
#include "io_fic.h"
#include "io_fmn.h"

#include <X11/keysym.h>
#include <Xm/DrawnB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/ToggleB.h>
#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Updates the state layer received, in order.
struct Maj {
    // In the reports checked below, genre 0 is a text, 1 a toggle, 2 an integer, 3 a real, 4 a
    // panel closing, 5 a zone click and 6 a panel opening. Only the member that fits the genre
    // carries the value. The others stay 0 or "", so whole records can be compared.
    int genre, indice, ival;
    double dval;
    std::string texte;
    bool operator==(const Maj& o) const
    {
        // The reals are compared exactly. That holds because the expected values, such as 0.25 and
        // 0, have exact binary forms; an expected 0.1 computed another way could fail here.
        return genre == o.genre && indice == o.indice && ival == o.ival && dval == o.dval && texte == o.texte;
    }
};
// The journal and the answer below are globals, since the hook is a plain function with no place
// for a context. SetUp empties the journal, but a test that changes the answer has to put it back
// to 0 itself.
std::vector<Maj> journal;
int reponse_maj = 0;

// SetUp installs this as script_maj_state. It records the call, turning a null text into ""
// because a std::string can't be built from null, and hands back reponse_maj, which the button
// test later reads through inter_maj_state(). The third argument is dropped, so no test depends on
// it.
int script(int genre, int indice, int, int ival, double dval, const char* texte)
{
    journal.push_back(Maj{genre, indice, ival, dval, texte ? texte : ""});
    return reponse_maj;
}

// The layer list's owner fills list 2 from a layer table: family 0 of two families of five
// layers, its first n layers listed and named "entry 0" and so on, layer 1 chosen.
void couches_listees(const zvtest::TempDir& dir, int n)
{
    // The table is allocated only the first time. A test may call this again with a smaller n to
    // relabel the same table while a list is open on it, and TearDown frees it once.
    if (!tab_couches) {
        snprintf(sstate[1], LONG_SSTATE, "%s", dir.path().c_str());
        ASSERT_EQ(alloue_couches(), 0);
    }
    nb_familles_couche = 2;
    nb_couches_famille = 5;
    // All twelve entries are reset first, so nothing from an earlier fill survives. Layers 1 to 5
    // then take entries 2 to 6. With n = 3, entries 2 to 4 get '1' and are listed, while 5 and 6
    // get '0' but still have a name.
    for (int k = 0; k < 12; ++k) init_couche(&tab_couches[k]);
    for (int c = 1; c <= 5; ++c) {
        CARACS_COUCHE& r = tab_couches[1 + c];
        snprintf(r.nom, sizeof r.nom, "entry %d", c - 1);
        r.aff = c <= n ? '1' : '0';
    }
    istate[IS_COUCHE_CHOISIE] = 1;
}

// The line of layer c (1 to 5) in list 2, as its owner writes it.
std::string ligne_couche(int c) { return " o  +     <" + std::to_string(c) + "> entry " + std::to_string(c - 1); }

// Only the value changes, never a panel being opened or closed.
std::vector<Maj> valeurs(const std::vector<Maj>& j)
{
    // Opening and closing panels adds its own records to the journal, and a test about a typed
    // value would otherwise have to list them. Dropping genres 4 and 6 keeps the rest in their
    // order.
    std::vector<Maj> v;
    for (const Maj& m : j)
        if (m.genre != 4 && m.genre != 6) v.push_back(m);
    return v;
}

// GoogleTest finds this operator through the namespace of Maj and uses it to print a journal that
// differs, in place of a dump of raw bytes.
std::ostream& operator<<(std::ostream& o, const Maj& m)
{
    return o << "{" << m.genre << "," << m.indice << "," << m.ival << "," << m.dval << ",\"" << m.texte << "\"}";
}

// The panel file of most tests: panel index, reference and what each holds.
const char* const PANELS = R"(#:ZONE_PANELS
# Comment lines and blank lines are ignored.

DEBUT
|TITRE||Values|
|NOFO|201,203|
|TAILLE|140,420|
|REFERENCE|10|
|ISTATE|12|0|1||Count|10,200,8|
|RSTATE|20|0|1||Length|30,200,10|
|SSTATE|30|0|1||Name|50,200,12|
|BSTATE|40|1|1||Left-Right|70,20|
|FONCTION|50011|0|1||Child|100,20,8|
|VALIDE||OK||
FIN
DEBUT
|TITRE||Child|
|NOFO|202|
|TAILLE|80,300|
|REFERENCE|11|
|BSTATE|41|2|1||Flag|10,20|
|ZONE_GRAPH|5|0|1||Zone|30,20,10,4|
|FONCTION|50512|0|1||Swap|10,150,6|
FIN
DEBUT
|TITRE||Fixed|
|NOFO|50300|
|TAILLE|60,300|
|REFERENCE|12|
|ISTATE|14|0|1||Other|10,150,6|
FIN
DEBUT
|TITRE||List|
|NOFO|204|
|TAILLE|120,300|
|REFERENCE|13|
|LSTATE|2|0|1||Entries|10,20,20,6|
FIN
FIN_PANELS
)";

const char* const FCAN = R"(#:ZONE_FCAN
DEBUT
|TITRE|1||
|REFERENCE|90|
|TAILLE|30,200|
FIN
FIN_PANELS
)";

// Fixture for panels on a real display. SetUp writes a small set of panel and message files and
// installs the recording hook, but loads nothing: a test first replaces the files or state it
// cares about, then calls charge(). Events reach the panels in two ways, as real input through
// pompe() or as records built by activation() and passed straight to gere_action_panel().
class Panels : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // tested here before the display is used.
        if (HasFatalFailure()) return;
        dir_.write("PAN_COMM.DAT", PANELS);
        dir_.write("PAN_FCAN.DAT", FCAN);
        dir_.write("MSG_PANE.DAT", "|0|1|Title from messages|\n|0|2|Label from messages|\n");
        dir_.write("MSG_FCAN.DAT", "|0|1|Canonical|\n");
        // Entry 15 of the text state is the directory init_panels() reads the panel files from. It
        // must be set before charge(), and the derived fixture points it at the shipped data
        // instead.
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        // The calculator's words, as the start-up reads them.
        snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
        ASSERT_EQ(config_calculatrice(), 0);
        char t[256];
        init_msg_std();
        ASSERT_EQ(f_mess_pane_open(dir_.path().c_str(), t), 0);
        ASSERT_EQ(f_mess_fcan_open(dir_.path().c_str(), t), 0);
        // Panel files give positions and sizes in tenths of a character, so the expected pixel
        // values below are built from these two. They depend on the font in use, which is why no
        // test has fixed pixel numbers for a layout.
        cw_ = grx_recup_lar_carac_alpha();
        ch_ = grx_recup_hau_carac_alpha();
        script_maj_state = script;
        journal.clear();
    }
    void TearDown() override
    {
        // Some tests release the table themselves or end with a load that left Tab_pan null, so it
        // is released here only if one is still there.
        if (Tab_pan) fin_panels();
        script_maj_state = nullptr;
        desalloue_couches();
        // couches_listees() shrinks these two globals to 2 and 5. They outlive the test, so the
        // usual values go back for whatever runs next in the same process.
        nb_familles_couche = 10;
        nb_couches_famille = 25;
        f_mess_pane_close();
        f_mess_fcan_close();
        Graphics::TearDown();
    }
    // Loading must succeed and print nothing, so a panel file with a reported problem fails the
    // test here and not at some later lookup. Tests that expect a message or an error call
    // init_panels() directly.
    void charge()
    {
        testing::internal::CaptureStdout();
        ASSERT_EQ(init_panels(), 0);
        std::string sortie = testing::internal::GetCapturedStdout();
        ASSERT_EQ(sortie, "");
    }
    // Pumps the window layer's events into the panels until pred holds or the time runs out.
    bool pompe(const std::function<bool()>& pred, std::chrono::seconds limite = 10s)
    {
        // The loop body runs before the clock is looked at, so a limit of 0 still makes one full
        // pass over the waiting events. attend() relies on that.
        auto fin = std::chrono::steady_clock::now() + limite;
        do {
            // XSync makes the server handle the requests already sent and return the events they
            // cause, so the queue count below includes them.
            XSync(x11_disp, False);
            _GRX_EVENEMENT ev;
            // The predicate is tested after each event taken, so pumping stops at the first moment
            // it holds and later events stay queued for the next call. Records with type 0 carry
            // no action and are not passed on.
            while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
                if (grx_digitaliseur(&ev, 0)) {
                    if (ev.type_evenement) gere_action_panel(ev);
                    if (pred()) return true;
                }
            if (pred()) return true;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < fin);
        // One last look, since the condition may have come true during the final sleep.
        return pred();
    }
    // Drains the events, waits, then drains what arrived meanwhile. The predicate that stays false
    // keeps each pass going until the queue is empty instead of stopping early.
    void attend(std::chrono::milliseconds d)
    {
        pompe([] { return false; }, std::chrono::seconds(0));
        std::this_thread::sleep_for(d);
        pompe([] { return false; }, std::chrono::seconds(0));
    }
    // n goes in as the room in b and comes back as the number of buttons the item has. A k past
    // that count gives -1, which callers also use to end a loop over the buttons of an item.
    int bouton(int ipan, int item, int k = 0)
    {
        int b[16], n = 16;
        recup_boutons_item(ipan, item, &n, b);
        return k < n ? b[k] : -1;
    }
    Widget widget(int nobou) { return grx_recup_objet_bout(nobou); }
    // Motif returns an allocated copy of the text, so it is copied into the string and freed with
    // XtFree. The value read is what the field shows, which can differ from the state behind it.
    std::string champ(int nobou)
    {
        char* t = XmTextFieldGetString(widget(nobou));
        std::string r = t ? t : "";
        XtFree(t);
        return r;
    }
    // A widget's place inside its panel window, seen from the second client.
    void place(int ipan, Widget w, int* x, int* y)
    {
        Window e;
        // The origin of the widget's window is translated into the panel's window, so the result
        // is free of the panel's place on the screen and of the window manager's frame.
        XTranslateCoordinates(peer_, XtWindow(w), XtWindow(grx_recup_objet_fen(Tab_pan[ipan].nofen)), 0, 0, x, y, &e);
    }
    // Gives root coordinates, which is what zvtest::fake_click() takes. The widget must be shown
    // already, and a panel that may still be moving should settle first, or the click lands where
    // the widget was.
    void centre(Widget w, int* rx, int* ry)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(w), &a);
        Window e;
        XTranslateCoordinates(peer_, XtWindow(w), DefaultRootWindow(peer_), a.width / 2, a.height / 2, rx, ry, &e);
    }
    // Builds the record a button or field would produce, so a test can drive the panels without
    // the server. The whole event is zeroed first, as only some members are filled. A negative
    // ipan gives window -1, and a text longer than the record's buffer is cut.
    _GRX_EVENEMENT activation(int ipan, int nobou, int no_fo, int valeur, const char* texte = "")
    {
        _GRX_EVENEMENT e;
        memset(&e, 0, sizeof e);
        e.exec_fonction.type_evenement = GRX_EVT_FONCTION;
        e.exec_fonction.nofen = ipan >= 0 ? Tab_pan[ipan].nofen : -1;
        e.exec_fonction.nobou = nobou;
        e.exec_fonction.no_fo = no_fo;
        e.exec_fonction.valeur = valeur;
        snprintf(e.exec_fonction.chaine, sizeof e.exec_fonction.chaine, "%s", texte);
        return e;
    }
    // Lists the open panels by rising table index, not in the order they were opened, so the
    // expected lists below are sorted.
    std::vector<int> ouverts()
    {
        std::vector<int> v;
        for (int i = 0; i < Nb_pan; ++i)
            if (panel_ouvert(i)) v.push_back(i);
        return v;
    }

    zvtest::TempDir dir_;
    int cw_ = 0, ch_ = 0;
};

// ---- Panel files and the table.

TEST_F(Panels, LoadsPanelsInFileOrderThenTheCanonicalOnesThenTenSpares)
{
    charge();
    // Four panels of the common file, one canonical panel and ten spares make 15 entries. The
    // canonical panel therefore sits at index 4 and the spares run from 5 to 14.
    ASSERT_EQ(Nb_pan, 4 + 1 + NB_FENETRES_ITEMS);
    EXPECT_EQ(recup_panel_fcan(), 4);
    const char* titres[] = {"Values", "Child", "Fixed", "List", "Canonical"};
    int references[] = {10, 11, 12, 13, 90};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(Tab_pan[i].titre, titres[i]);
        EXPECT_EQ(Tab_pan[i].reference, references[i]);
        EXPECT_EQ(Tab_pan[i].nofen, -1);
        EXPECT_EQ(Tab_pan[i].type, 0);
        EXPECT_EQ(Tab_pan[i].pere, -1);
    }
    for (int i = 5; i < Nb_pan; ++i) {
        EXPECT_EQ(Tab_pan[i].nb_items, 0);
        EXPECT_EQ(Tab_pan[i].tab_items, nullptr);
        EXPECT_EQ(Tab_pan[i].reference, -1);
        EXPECT_EQ(Tab_pan[i].visible, 0);
    }
    // Sizes in tenths of a character, height first, the layer's 2-pixel margins, and the room
    // of the validation button.
    EXPECT_EQ(Tab_pan[0].tx, 420 * cw_ / 10 + 2);
    EXPECT_EQ(Tab_pan[0].ty, 140 * ch_ / 10 + int(1.3 * ch_) + 2);
    EXPECT_EQ(Tab_pan[1].tx, 300 * cw_ / 10 + 2);
    EXPECT_EQ(Tab_pan[1].ty, 80 * ch_ / 10 + 2);
    // Codes, lookups and classification.
    struct {
        // One panel can carry several codes: 201 and 203 both lead to panel 0. A code that no
        // panel lists gives -1.
        int nofo, ipan;
    } codes[] = {{201, 0}, {203, 0}, {202, 1}, {50300, 2}, {204, 3}, {999, -1}};
    for (auto c : codes) EXPECT_EQ(indice_panel(c.nofo), c.ipan) << c.nofo;
    EXPECT_EQ(indice_panel_ref(13), 3);
    EXPECT_EQ(indice_panel_ref(77), -1);
    EXPECT_EQ(panel_ouvert_ref(77), 0);
    EXPECT_EQ(Tab_carac[50].valide, 0);
    EXPECT_EQ(Tab_carac[0].x, -1);
}

TEST_F(Panels, ItemLinesDecodeAsWritten)
{
    dir_.write("PAN_COMM.DAT", R"(#:ZONE_PANELS
DEBUT
|TITRE||A title of forty-five characters, cut at 39.|
|VALIDE||Apply|20,30|
|REFERENCE|5|
|ISTATE|12|1|1||Count|10,20,8|
|FONCTION|901|0|1||Go|10,20,12|
|FONCTION|902|0|1||@B214.BMP|10,20,12|
|BSTATE|7|2|0||Press|10,20,9|
|SSTATE|2|0|1|2|Ignored text|10,20|
|MYSTERY|3|0|1||What|10|
|RSTATE|4|5|1||||
|TAILLE|25|
FIN
DEBUT
|TITRE|1||
|TAILLE|1,2,25,40|
|VALIDE||Fine||
|NOFO|300|
FIN
DEBUT
|NOFO|300|
FIN
FIN_PANELS
)");
    // The shift is added to the index of each state item as its line is read: 12 becomes 112, and
    // function 901 becomes 1001. The validation item has no index and keeps -1. The shift is
    // global, so it goes back to 0 right after the load.
    decale_indice_state(100);
    charge();
    decale_indice_state(0);
    ASSERT_GE(Nb_pan, 3);
    const PANEL& p = Tab_pan[0];
    // The title keeps its first 39 characters. The line in the file is longer, and the cut falls
    // inside the word "at".
    EXPECT_STREQ(p.titre, "A title of forty-five characters, cut a");
    EXPECT_EQ(p.confirme, 1);
    EXPECT_EQ(p.reference, 5);
    // TAILLE has a single value here, and it counts as the width. The height then consists of the
    // validation button's room and the margin alone.
    EXPECT_EQ(p.tx, 25 * cw_ / 10 + 2);
    EXPECT_EQ(p.ty, int(1.3 * ch_) + 2);
    // The type is ten times the family plus the kind on the line: ISTATE with kind 1 gives 31,
    // RSTATE with kind 5 gives 45, and the unknown word MYSTERY gives family 0. Positions are
    // written y first, so "10,20,8" means y = ch_, x = 2 * cw_ and a width of 8. Values left out
    // become -1.
    struct Attendu {
        int type, actif, indice, x, y, tx, ty;
        const char* message;
    } attendus[] = {
        {50, 1, -1, 30 * cw_ / 10, 20 * ch_ / 10, -1, -1, "Apply"},
        {31, 1, 112, 2 * cw_, ch_, 8, -1, "Count"},
        {60, 1, 1001, 2 * cw_, ch_, 12, -1, "Go          "},
        {60, 1, 1002, 2 * cw_, ch_, 12, -1, "@B214.BMP"},
        {22, 0, 107, 2 * cw_, ch_, 9, -1, "Press    "},
        {10, 1, 102, 2 * cw_, ch_, -1, -1, "Label from messages"},
        {0, 1, 103, -1, ch_, -1, -1, "What"},
        {45, 1, 104, -1, -1, -1, -1, nullptr},
    };
    // The count is checked with a fatal assertion because the loop below indexes tab_items with
    // it.
    ASSERT_EQ(p.nb_items, std::size(attendus));
    for (size_t i = 0; i < std::size(attendus); ++i) {
        SCOPED_TRACE(i);
        const ITEM_PANEL& it = p.tab_items[i];
        const Attendu& a = attendus[i];
        EXPECT_EQ(it.type, a.type);
        EXPECT_EQ(it.actif, a.actif);
        EXPECT_EQ(it.indice, a.indice);
        EXPECT_EQ(it.x, a.x);
        EXPECT_EQ(it.y, a.y);
        EXPECT_EQ(it.tx_item, a.tx);
        EXPECT_EQ(it.ty_item, a.ty);
        // An item with neither text nor message number has a null message, not an empty one. Where
        // there is text, function and push button labels are padded with blanks to their width,
        // "Go" to 12 characters, while a bitmap name stays as written.
        if (a.message) EXPECT_STREQ(it.message, a.message);
        else EXPECT_EQ(it.message, nullptr);
    }
    // Panel 1: title from the message file, more than two sizes (the last two count).
    EXPECT_STREQ(Tab_pan[1].titre, "Title from messages");
    // TAILLE holds "1,2,25,40". The last two values are used, height 25 and width 40, both in
    // tenths of a character.
    EXPECT_EQ(Tab_pan[1].tx, 40 * cw_ / 10 + 2);
    EXPECT_EQ(Tab_pan[1].ty, 25 * ch_ / 10 + int(1.3 * ch_) + 2);
    // The same code twice: the panel read first.
    EXPECT_EQ(indice_panel(300), 1);
}

TEST_F(Panels, MissingFilesAreReportedAndLoadingGoesOn)
{
    std::filesystem::remove(dir_.file("PAN_FCAN.DAT"));
    testing::internal::CaptureStdout();
    // A missing canonical file is reported but doesn't fail the load: the four common panels and
    // the ten spares are there, and recup_panel_fcan() answers -1 to say there is no canonical
    // range.
    ASSERT_EQ(init_panels(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GFX ERROR\nCode 17: Opening problem on file 'PAN_FCAN.DAT'\n");
    EXPECT_EQ(Nb_pan, 4 + NB_FENETRES_ITEMS);
    EXPECT_EQ(recup_panel_fcan(), -1);
    fin_panels();

    std::filesystem::remove(dir_.file("PAN_COMM.DAT"));
    testing::internal::CaptureStdout();
    // Without the main file the call still returns 0, but the table stays empty, with no spares
    // either. Code that uses Tab_pan after a load has to look at Nb_pan or the pointer, not only
    // at the result.
    ASSERT_EQ(init_panels(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GFX ERROR\nCode 1: Opening problem on file 'PAN*.DAT'\n");
    EXPECT_EQ(Nb_pan, 0);
    EXPECT_EQ(Tab_pan, nullptr);
    // Opening by code on an empty table gives -1, the same answer as for an unknown code.
    EXPECT_EQ(affiche_panel_nofo(201), -1);
}

TEST_F(Panels, TheApplicationChoosesThePanelFile)
{
    dir_.write("PAN_MECA.DAT", "#:ZONE_PANELS\nDEBUT\n|TITRE||Mechanics|\nFIN\n");
    dir_.write("PAN_ARCH.DAT", "#:ZONE_PANELS\nDEBUT\n|TITRE||Buildings|\nFIN\n");
    // 0 reads the common file and 1 the mechanics one; 2 and the out-of-range -3 both read the
    // buildings file. The two files written above have no closing FIN_PANELS line, and charge()
    // shows that they load without a message.
    struct {
        int application;
        const char* titre;
    } cas[] = {{0, "Values"}, {1, "Mechanics"}, {2, "Buildings"}, {-3, "Buildings"}};
    for (auto c : cas) {
        istate[IS_MODE_METIER] = c.application;
        charge();
        EXPECT_STREQ(Tab_pan[0].titre, c.titre);
        fin_panels();
    }
}

// The item counts are 8 bits: a panel of 255 items loads, one of 256 is refused whole and the
// The labels of the shipped blend and base-solid panels that name their codes are drawn whole,
// each left of its field; the notes that say what a code does are drawn whole inside the panel.
TEST_F(Panels, ShippedLabelsThatNameTheirCodesAreShownWhole)
{
    // The shipped panel file is copied into the test's own directory, so it loads alongside the
    // small canonical and message files written by SetUp.
    std::ifstream f(zvtest::source_dir() / "data" / "PAN_MECA.DAT");
    std::stringstream t;
    t << f.rdbuf();
    dir_.write("PAN_MECA.DAT", t.str());
    istate[IS_MODE_METIER] = 1;
    charge();
    const struct {
        int nofo;
        std::vector<std::string> libelles, notes;
    } cas[] = {{30144, {"Radius kind 1-5 (4: ellipse)", "Cross section (kept, not used)"}, {}},
               {30131, {"Axis to a picked top"}, {"3: vertical; else: to the point"}},
               {30143, {"Transition kind, 1, 2 or 3"}, {"Kept on the edge for a later blend"}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nofo);
        ASSERT_GE(affiche_panel_nofo(c.nofo), 0);
        settle();
        const int ipan = indice_panel(c.nofo);
        ASSERT_GE(ipan, 0);
        std::vector<std::string> vus;
        for (int i = 0; i < Tab_pan[ipan].nb_items; ++i) {
            int b[16], n = 16;
            recup_boutons_item(ipan, i, &n, b);
            // The field of the item, and its label: the plain label of the same row left of it.
            Widget champ = n > 0 ? widget(b[0]) : nullptr, libelle = nullptr;
            // Only items whose first button is a text field have a label to measure; toggles,
            // lists and items without a button are passed over.
            if (!champ || !XmIsTextField(champ)) continue;
            // XtVaGetValues writes through the pointer with the size of the resource, so these
            // have to be Position and Dimension variables. An int would be filled only in part.
            Position fy = 0, fx0 = 0;
            XtVaGetValues(champ, XmNy, &fy, XmNx, &fx0, nullptr);
            WidgetList enfants = nullptr;
            Cardinal ne = 0;
            XtVaGetValues(XtParent(champ), XmNchildren, &enfants, XmNnumChildren, &ne, nullptr);
            // The item's own label is the nearest one to the left: among labels within 6 pixels of
            // the field's row, the largest x below the field's x wins. With the field at 200 and
            // labels at 10 and 120, the one at 120 is taken.
            int meilleur = -100000;
            for (Cardinal k = 0; k < ne; ++k) {
                Widget w = enfants[k];
                // Push, toggle and drawn buttons are subclasses of the Motif label, so XmIsLabel
                // is true for them as well. They are excluded by name to leave only plain labels.
                if (!XmIsLabel(w) || XmIsPushButton(w) || XmIsToggleButton(w) || XmIsDrawnButton(w)) continue;
                Position wx = 0, wy = 0;
                XtVaGetValues(w, XmNx, &wx, XmNy, &wy, nullptr);
                if (std::abs(wy - fy) <= 6 && wx < fx0 && wx > meilleur) meilleur = wx, libelle = w;
            }
            if (!libelle || !champ) continue;
            // XmNlabelString comes back as a copy that the caller owns, so it is freed at the end
            // of the round. The text pulled out of it is a second allocation with its own XtFree.
            XmString x = nullptr;
            XmRenderTable rt = nullptr;
            Position lx = 0, cx = 0;
            Dimension ll = 0;
            XtVaGetValues(libelle, XmNlabelString, &x, XmNrenderTable, &rt, XmNx, &lx, XmNwidth, &ll, nullptr);
            XtVaGetValues(champ, XmNx, &cx, nullptr);
            char* texte = nullptr;
            if (x && XmStringGetLtoR(x, const_cast<char*>("tag1"), &texte) && texte) {
                const std::string l = texte;
                XtFree(texte);
                for (const std::string& a : c.libelles)
                    if (l == a) {
                        vus.push_back(l);
                        // The width is computed with the label's own render table, so the check
                        // uses the font the label is drawn in. A label narrower than its text
                        // would be cut on the screen.
                        EXPECT_LE(int(XmStringWidth(rt, x)), int(ll)) << l << ": the text fits its label";
                        EXPECT_GE(int(lx), 0) << l << ": the label starts inside the panel";
                        EXPECT_LE(lx + int(ll), int(cx)) << l << ": the label ends before its field";
                    }
            }
            if (x) XmStringFree(x);
        }
        // The labels must be found in item order and once each. This also fails when a label is
        // missing, in which case the checks inside the loop would not have run at all.
        EXPECT_EQ(vus, c.libelles);
        // The notes: plain labels of their own rows, within the panel's width and height.
        std::vector<std::string> notes;
        // Notes aren't tied to a field, so they are looked for among all children of the form. The
        // form is reached as the parent of the first widget any item of the panel has.
        Widget forme = nullptr;
        for (int i = 0; i < Tab_pan[ipan].nb_items && !forme; ++i) {
            int b[16], n = 16;
            recup_boutons_item(ipan, i, &n, b);
            if (n > 0 && widget(b[0])) forme = XtParent(widget(b[0]));
        }
        ASSERT_NE(forme, nullptr);
        WidgetList enfants = nullptr;
        Cardinal ne = 0;
        Dimension pl = 0, ph = 0;
        XtVaGetValues(forme, XmNchildren, &enfants, XmNnumChildren, &ne, XmNwidth, &pl, XmNheight, &ph, nullptr);
        for (Cardinal k = 0; k < ne; ++k) {
            Widget w = enfants[k];
            if (!XmIsLabel(w) || XmIsPushButton(w) || XmIsToggleButton(w) || XmIsDrawnButton(w)) continue;
            XmString x = nullptr;
            XmRenderTable rt = nullptr;
            Position lx = 0, ly = 0;
            Dimension ll = 0, lh = 0;
            XtVaGetValues(w, XmNlabelString, &x, XmNrenderTable, &rt, XmNx, &lx, XmNy, &ly, XmNwidth, &ll,
                          XmNheight, &lh, nullptr);
            char* texte = nullptr;
            if (x && XmStringGetLtoR(x, const_cast<char*>("tag1"), &texte) && texte) {
                const std::string l = texte;
                XtFree(texte);
                if (std::find(c.notes.begin(), c.notes.end(), l) != c.notes.end()) {
                    notes.push_back(l);
                    EXPECT_LE(int(XmStringWidth(rt, x)), int(ll)) << l << ": the text fits its label";
                    EXPECT_GE(int(lx), 0) << l;
                    EXPECT_LE(lx + int(ll), int(pl)) << l << ": the note ends inside the panel";
                    EXPECT_LE(ly + int(lh), int(ph)) << l << ": the note lies above the panel's bottom";
                }
            }
            if (x) XmStringFree(x);
        }
        EXPECT_EQ(notes, c.notes);
    }
}

// panels after it keep their place in the file.
TEST_F(Panels, APanelOfMoreThan255ItemsIsRefused)
{
    // Writes a panel of n integer items numbered 0 to n - 1, so the last index tells whether every
    // line was taken. They share one position, as the layout plays no part here.
    auto panel = [](int n, int nofo, const char* titre) {
        std::string s = "DEBUT\n|TITRE||" + std::string(titre) + "|\n|NOFO|" + std::to_string(nofo) + "|\n";
        for (int i = 0; i < n; ++i) s += "|ISTATE|" + std::to_string(i) + "|0|1||I|10,20,4|\n";
        return s + "FIN\n";
    };
    dir_.write("PAN_COMM.DAT",
               "#:ZONE_PANELS\n" + panel(255, 401, "Full") + panel(256, 402, "Too many") + panel(1, 403, "After") + "FIN_PANELS\n");
    charge();
    ASSERT_EQ(Nb_pan, 2 + 1 + NB_FENETRES_ITEMS);
    EXPECT_STREQ(Tab_pan[0].titre, "Full");
    EXPECT_EQ(Tab_pan[0].nb_items, 255);
    // With 255 items the last index is 254. Panel 402 with its 256 items takes no entry, so
    // "After" moves up to index 1 and code 402 is unknown.
    EXPECT_EQ(Tab_pan[0].tab_items[254].indice, 254);
    EXPECT_STREQ(Tab_pan[1].titre, "After");
    EXPECT_EQ(Tab_pan[1].nb_items, 1);
    EXPECT_EQ(indice_panel(402), -1);
    EXPECT_EQ(indice_panel(403), 1);
    // The full panel opens with every item.
    EXPECT_EQ(affiche_panel_nofo(401), 0);
    EXPECT_EQ(Nb_item[0], 255);
    EXPECT_GT(bouton(0, 254), 0);
}

TEST_F(Panels, PackedZoneValues)
{
    int x, y, v, c;
    encode_xy_ival(5, 7, 3, &c);
    // 5 + 7 * 2048 + 3 * 4194304 = 5 + 14336 + 12582912 = 12597253: x in the low 11 bits, y in the
    // next 11 and the value in the top 10.
    EXPECT_EQ(c, 12597253);
    std::mt19937 g(27);
    for (int k = 0; k < 1000; ++k) {
        int a = int(g() % 2048), b = int(g() % 2048), w = int(g() % 1024);
        encode_xy_ival(a, b, w, &c);
        // The three parts fill all 32 bits, so a value of 512 or more sets the sign bit and c goes
        // negative. The comparison is made unsigned for that reason, and decoding has to return
        // such a value without its sign.
        EXPECT_EQ(uint32_t(c), uint32_t(a) | uint32_t(b) << 11 | uint32_t(w) << 22);
        decode_xy_ival(c, &x, &y, &v);
        ASSERT_EQ(std::make_tuple(x, y, v), std::make_tuple(a, b, w));
    }
}

TEST_F(Panels, CodeRanges)
{
    using F = int (*)(int);
    // Each range includes its first code and excludes its end, and the four probes sit on both
    // sides of the two limits. Ranges may nest: the 55900 codes answer to nofo_gstate and to
    // nofo_lstate, and all of them to nofo_panel.
    struct {
        F f;
        int premier, fin;
    } gammes[] = {{nofo_panel, 50000, 56000},   {nofo_appel, 50000, 50500},  {nofo_appel_remplace, 50500, 51000},
                  {nofo_commande, 51000, 51300}, {nofo_sstate, 51500, 52000}, {nofo_bstate, 52000, 53000},
                  {nofo_istate, 53000, 54000},  {nofo_rstate, 54000, 55000}, {nofo_lstate, 55000, 56000},
                  {nofo_gstate, 55900, 56000}};
    for (auto g : gammes) {
        EXPECT_EQ(g.f(g.premier - 1), 0) << g.premier;
        EXPECT_EQ(g.f(g.premier), 1) << g.premier;
        EXPECT_EQ(g.f(g.fin - 1), 1) << g.fin;
        EXPECT_EQ(g.f(g.fin), 0) << g.fin;
    }
    EXPECT_EQ(panel_special(49), 1);
    EXPECT_EQ(panel_special(50), 0);
    EXPECT_EQ(panel_special(-1), 0);
}

TEST_F(Panels, StateItemLabelsAndChoiceLists)
{
    dir_.write("PAN_COMM.DAT", R"(#:ZONE_PANELS
DEBUT
|REFERENCE|20|
|ISTATE|8|1|1||Mode-One-Two|10,200,6|
|ISTATE|9|0|1||Plain|30,200,6|
FIN
FIN_PANELS
)");
    charge();
    char t[600];
    // These calls return 0 when the item is found and 1 otherwise. For an unknown panel the buffer
    // is emptied, so a caller doesn't show an old text; a null buffer is refused with 1.
    EXPECT_EQ(get_message_istate_panel(20, 9, t), 0);
    EXPECT_STREQ(t, "Plain");
    EXPECT_EQ(get_message_istate_panel(21, 9, t), 1);
    EXPECT_STREQ(t, "");
    EXPECT_EQ(get_message_istate_panel(20, 9, nullptr), 1);
    char* choix[] = {const_cast<char*>("alpha"), const_cast<char*>("a-much-longer-choice")};
    // A choice item keeps its heading and choices in one message, joined by dashes. The heading up
    // to the first dash stays and the choices after it are replaced. The second choice holds
    // dashes of its own, and only its end, "choice", goes into the message.
    EXPECT_EQ(change_combo(20, 8, 2, choix, nullptr, 6), 0);
    EXPECT_STREQ(Tab_pan[0].tab_items[0].message, "Mode-alpha-choice");
    // The choices can also come as rows of fixed width, here 20 characters each, in place of an
    // array of pointers. The pointer argument is then null.
    char lignes[2][20] = {"first", "second"};
    EXPECT_EQ(change_combo(20, 8, 2, nullptr, lignes, 20), 0);
    EXPECT_STREQ(Tab_pan[0].tab_items[0].message, "Mode-first-second");
    EXPECT_EQ(change_message_istate_panel(20, 9, const_cast<char*>("New")), 0);
    EXPECT_STREQ(Tab_pan[0].tab_items[1].message, "New");
    EXPECT_EQ(change_message_istate_panel(20, 9, nullptr), 0);
    EXPECT_EQ(Tab_pan[0].tab_items[1].message, nullptr);
    EXPECT_EQ(change_message_istate_panel(20, 99, nullptr), 1);
}

// Short memory at every point of the loading: the table is either loaded or refused with 105,
// and freeing it gives every block back.
TEST_F(Panels, ShortMemoryAnywhereInTheLoading)
{
    // Four figures of the allocator: its increments, what is left, the number of holes and the
    // largest hole. Comparing them all shows a lost block, and also one given back with the wrong
    // size.
    auto etat = [] {
        ETAT_ALLOC e;
        lit_etat_allocC(&e);
        return std::make_tuple(e.nb_incr, e.reste, e.nb_trous, e.plus_grand_trou);
    };
    // freeC() needs the size as well as the address, so both are kept for each block taken.
    std::vector<std::pair<void*, unsigned>> pris;
    // Takes blocks of 65536 bytes until none is left, then halves the size and repeats down to 8.
    // After that no request of 8 bytes or more can be met, except from room freed on purpose.
    auto prend_tout = [&] {
        for (unsigned t = 1u << 16; t >= 8; t /= 2)
            while (void* b = mallocC(t)) pris.emplace_back(b, t);
    };
    auto rend_tout = [&] {
        for (auto& [b, t] : pris) freeC(b, t);
        pris.clear();
    };
    testing::internal::CaptureStdout();
    // The pool is emptied and refilled once before the reference is read, so avant describes a
    // pool that has already been through the same treatment as in each round below.
    prend_tout();
    rend_tout();
    auto avant = etat();
    std::vector<int> resultats;
    // A block of the chosen margin is taken first, the rest is used up, and the block is then
    // freed, so init_panels() has just that much room. The steps of 8 from 0 to 4000 make 501
    // rounds, moving the point of failure through the loading.
    for (unsigned marge = 0; marge <= 4000; marge += 8) {
        void* h = marge ? mallocC(marge) : nullptr;
        prend_tout();
        freeC(h, marge);
        int r = init_panels();
        resultats.push_back(r);
        fin_panels();
        rend_tout();
        // Stops at the first round that doesn't give everything back, so the number of margins in
        // the failure message points at the one that lost memory.
        if (etat() != avant) break;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(etat(), avant) << "after " << resultats.size() << " margins";
    for (int r : resultats) EXPECT_TRUE(r == 0 || r == GRX_ERR_ALLOC_PANEL) << r;
    // The first margin must fail and the last succeed. Otherwise the sweep would not have crossed
    // the whole loading, and the checks above would prove little.
    EXPECT_EQ(resultats.front(), GRX_ERR_ALLOC_PANEL);
    EXPECT_EQ(resultats.back(), 0);
    // With room enough the whole table loads as without the hog.
    charge();
    EXPECT_EQ(Nb_pan, 4 + 1 + NB_FENETRES_ITEMS);
}

// ---- Display.

TEST_F(Panels, GeometryFollowsThePanelFile)
{
    charge();
    EXPECT_EQ(affiche_panel_nofo(201), 0);
    const PANEL& p = Tab_pan[0];
    ASSERT_NE(p.nofen, -1);
    // Type 2 marks a function panel, opened by a code below 50000; type 1 marks a fixed panel. The
    // type decides which panels are closed when another is opened by code.
    EXPECT_EQ(p.type, 2);
    EXPECT_EQ(p.visible, 1);
    settle();
    XWindowAttributes a;
    XGetWindowAttributes(peer_, XtWindow(grx_recup_objet_fen(p.nofen)), &a);
    EXPECT_EQ(a.width, p.tx);
    EXPECT_EQ(a.height, p.ty);
    // Each field at its place from the file, one pixel in, its title ending there.
    struct {
        int item, y, x;
    } champs[] = {{0, 10, 200}, {1, 30, 200}, {2, 50, 200}};
    for (auto c : champs) {
        int x = 0, y = 0;
        place(0, widget(bouton(0, c.item)), &x, &y);
        EXPECT_EQ(x, c.x * cw_ / 10 + 1) << c.item;
        EXPECT_EQ(y, c.y * ch_ / 10 + 1) << c.item;
    }
    // The validation button centred at the bottom, 1.3 character heights up.
    Widget ok = widget(bouton(0, 5));
    ASSERT_NE(ok, nullptr);
    int x = 0, y = 0;
    place(0, ok, &x, &y);
    EXPECT_EQ(y, p.ty - int(1.3 * ch_) + 1);
    // The button is centred by its text: two characters for "OK" plus the extra width the layer
    // adds to a button, then the same one-pixel offset as the fields.
    EXPECT_EQ(x, (p.tx - (2 * cw_ + grx_recup_lar_sup_alpha())) / 2 + 1);
    // Values shown from the state.
    EXPECT_EQ(journal.size(), 1u);
    // Opening a panel gives one report, of genre 6 with the panel's index. Filling the fields from
    // the state is not reported as a change.
    EXPECT_EQ(journal[0], (Maj{6, 0, 0, 0.0, ""}));
}

TEST_F(Panels, ItemsShowTheStateAndFollowIt)
{
    istate[IS_PERIODE_SAUVEGARDE_AUTO] = 42;
    snprintf(sstate[30], LONG_SSTATE, "part");
    bstate[BS_ALTITUDE] = 1;
    charge();
    affiche_panel_ref(10);
    EXPECT_EQ(Tab_pan[0].type, 1);
    EXPECT_EQ(champ(bouton(0, 0)), "42");
    EXPECT_EQ(champ(bouton(0, 2)), "part");
    // The label "Left-Right" makes a row of two toggles for a single state entry. The first is set
    // when the entry is 1 and the second when it is 0.
    Boolean gauche = False, droite = False;
    XtVaGetValues(widget(bouton(0, 3, 0)), XmNset, &gauche, nullptr);
    XtVaGetValues(widget(bouton(0, 3, 1)), XmNset, &droite, nullptr);
    EXPECT_TRUE(gauche);
    EXPECT_FALSE(droite);
    istate[IS_PERIODE_SAUVEGARDE_AUTO] = -5;
    bstate[BS_ALTITUDE] = 0;
    // Writing to the state arrays doesn't redraw anything. This call refreshes one item wherever
    // it is shown, so the toggles changed above stay as they were until reaffiche_panels() below.
    reaffiche_un_item_panels(FAM_ISTATE, 12);
    EXPECT_EQ(champ(bouton(0, 0)), "-5");
    reaffiche_panels();
    XtVaGetValues(widget(bouton(0, 3, 0)), XmNset, &gauche, nullptr);
    XtVaGetValues(widget(bouton(0, 3, 1)), XmNset, &droite, nullptr);
    EXPECT_FALSE(gauche);
    EXPECT_TRUE(droite);
    // Activity changed while shown, and on a closed panel for its next opening.
    change_activite_un_item_panels(FAM_ISTATE, 12, 0);
    EXPECT_FALSE(XtIsSensitive(widget(bouton(0, 0))));
    // Item 14 belongs to panel 2, which is closed and has no widget yet. The change is stored in
    // the item and applied when the panel opens.
    change_activite_un_item_panels(FAM_ISTATE, 14, 0);
    EXPECT_EQ(Tab_pan[2].tab_items[0].actif, 0);
    affiche_panel_ref(12);
    EXPECT_FALSE(XtIsSensitive(widget(bouton(2, 0))));
    // A new label is kept in every panel and shown on the open one.
    change_titre_un_item_panels(FAM_RSTATE, 20, const_cast<char*>("Width"));
    EXPECT_STREQ(Tab_pan[0].tab_items[1].message, "Width");
}

// A running function lights its buttons in the open panels; choice items take new choices.
TEST_F(Panels, FunctionButtonsLightAndChoicesChange)
{
    dir_.write("PAN_COMM.DAT", R"(#:ZONE_PANELS
DEBUT
|NOFO|50007|
|TAILLE|60,400|
|FONCTION|213|0|1||Move|10,20|
|ISTATE|8|1|1||Mode-One-Two|30,200,6|
FIN
FIN_PANELS
)");
    istate[IS_VERSION_MINEURE] = 1;
    charge();
    // A fixed panel: lighting a function closes only the function panels of other functions.
    affiche_panel_nofo(50007);
    int b = bouton(0, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(grx_bouton_est_il_enfonce(b), 0);
    // The colour is also stored in the state as it is passed. A lit function shows as a pressed
    // button, and COULEUR_ETEINT releases it.
    allumefctm(213, istate[IS_COULEUR_FONCTION] = 3);
    EXPECT_EQ(grx_bouton_est_il_enfonce(b), 1);
    allumefctm(213, COULEUR_ETEINT);
    EXPECT_EQ(grx_bouton_est_il_enfonce(b), 0);
    int n = 16, choix_avant[16];
    recup_boutons_item(0, 1, &n, choix_avant);
    EXPECT_EQ(n, 2);
    char* choix[] = {const_cast<char*>("Red"), const_cast<char*>("Green"), const_cast<char*>("Blue")};
    // The open row is rebuilt from two buttons to three, so button numbers read before the change
    // no longer describe it. They are read again with n set back to 16, since the previous call
    // left the count in it.
    change_choix_item(FAM_ISTATE, 8, 3, choix);
    EXPECT_STREQ(Tab_pan[0].tab_items[1].message, "Mode-Red-Green-Blue");
    n = 16;
    int apres[16];
    recup_boutons_item(0, 1, &n, apres);
    EXPECT_EQ(n, 3);
    std::vector<std::string> textes;
    for (int k = 0; k < n; ++k) {
        XmString x = nullptr;
        XtVaGetValues(widget(apres[k]), XmNlabelString, &x, nullptr);
        char* t = nullptr;
        if (x && XmStringGetLtoR(x, const_cast<char*>("tag1"), &t) && t) textes.push_back(t);
        XtFree(t);
        XmStringFree(x);
    }
    EXPECT_EQ(textes, (std::vector<std::string>{"Red", "Green", "Blue"}));
}

TEST_F(Panels, ALongLabelIsShownAndKeptWith499Characters)
{
    dir_.write("PAN_COMM.DAT", "#:ZONE_PANELS\nDEBUT\n|NOFO|5|\n|TAILLE|30,300|\n|LABEL|1|0|1||l|10,20|\nFIN\n");
    charge();
    std::string long_label(600, 'x');
    change_titre_un_item_panels(FAM_LABEL, 1, long_label.data());
    // While the panel is closed the stored label has all 600 characters. Opening the panel cuts
    // the stored copy itself to 499, not only the text on the screen.
    EXPECT_EQ(strlen(Tab_pan[0].tab_items[0].message), 600u);
    EXPECT_EQ(affiche_panel_nofo(5), 0);
    EXPECT_EQ(std::string(Tab_pan[0].tab_items[0].message), long_label.substr(0, 499));
}

TEST_F(Panels, OpeningByCodeClosesFunctionPanelsAndRaisesAnOpenOne)
{
    charge();
    // The result is the panel's index in the table, not a status, and -1 means an unknown code.
    EXPECT_EQ(affiche_panel_nofo(50300), 2);  // fixed panel: code of 50000 and above
    EXPECT_EQ(Tab_pan[2].type, 1);
    EXPECT_EQ(affiche_panel_nofo(201), 0);
    int fenetre = Tab_pan[0].nofen;
    EXPECT_EQ(affiche_panel_nofo(203), 0);  // the same panel by its other code: raised
    EXPECT_EQ(Tab_pan[0].nofen, fenetre);
    // Opening function panel 204 closes function panel 0 but leaves panel 2, which is fixed.
    EXPECT_EQ(affiche_panel_nofo(204), 3);
    EXPECT_EQ(ouverts(), (std::vector<int>{2, 3}));
    // By index or reference nothing is closed.
    affiche_panel(0);
    affiche_panel_ref(11);
    EXPECT_EQ(ouverts(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(affiche_panel_nofo(999), -1);
    EXPECT_EQ(supprime_panel_nofo(999), 0);
    EXPECT_EQ(supprime_panel_nofo(204), 1);
    // Highlighting a function keeps its own panels and closes the other function panels.
    // Panels 0 and 1 are fixed panels now; panel 0 again a function panel by its code.
    supprime_un_panel(0);
    EXPECT_EQ(affiche_panel_nofo(201), 0);
    EXPECT_EQ(Tab_pan[0].type, 2);
    EXPECT_EQ(ouverts(), (std::vector<int>{0, 1, 2}));
    // Code 201 belongs to panel 0, so panel 0 stays. With 204, whose panel isn't open, panel 0 is
    // the only function panel and goes, while the fixed panels 1 and 2 remain.
    supprime_panels_sauf_un(201);
    EXPECT_EQ(ouverts(), (std::vector<int>{0, 1, 2}));
    supprime_panels_sauf_un(204);
    EXPECT_EQ(ouverts(), (std::vector<int>{1, 2}));
    // Hidden panels keep their window and still count as open, so ouverts() goes on listing 1 and
    // 2 afterwards.
    cache_retrace_panels(1);
    EXPECT_EQ(Tab_pan[1].visible + Tab_pan[2].visible, 0);
    affiche_panel_nofo(201);
    // With 1 only the function panels are closed and the fixed ones stay; with 0 everything is
    // closed.
    ferme_panels(1);
    EXPECT_EQ(ouverts(), (std::vector<int>{1, 2}));
    ferme_panels(0);
    EXPECT_TRUE(ouverts().empty());
}

// A panel moved by the user reopens with the same bottom-left corner; a taller one of its kind
// grows upward from there.
TEST_F(Panels, PanelsOfOneKindShareTheirBottomLeftCorner)
{
    charge();
    affiche_panel_ref(11);
    attend(300ms);
    // Wherever the move takes it, the panel's corner as the layer reads it back is the anchor.
    grx_deplace_fenetre(Tab_pan[1].nofen, 150, 300);
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    // A window manager moves a window in its own time, so the position counts as settled when two
    // readings 200 ms apart agree. Starting x1 and y1 at -1 keeps the first reading from passing
    // as the second.
    ASSERT_TRUE(pompe([&] {
        attend(200ms);
        grx_recup_position_fenetre(Tab_pan[1].nofen, &x0, &y0);
        bool stable = x0 == x1 && y0 == y1 && x0 != 0;
        x1 = x0;
        y1 = y0;
        return stable;
    }));
    // The move is reported by hand once the window is at rest, so the anchor is taken from the
    // settled position whatever reports came through during the move.
    _GRX_EVENEMENT e;
    memset(&e, 0, sizeof e);
    e.deplacement.type_evenement = GRX_EVT_DEPLACEMENT;
    e.deplacement.nofen = Tab_pan[1].nofen;
    EXPECT_EQ(gere_action_panel(e), 1);
    supprime_panel_ref(11);
    // Panel 11 is the one that was moved and panel 10 is taller. Both must come back at the same
    // lower left corner, since fixed panels share one anchor.
    for (int ref : {11, 10}) {
        affiche_panel_ref(ref);
        int ipan = indice_panel_ref(ref);
        int x = 0, y = 0;
        EXPECT_TRUE(pompe([&] {
            grx_recup_position_fenetre(Tab_pan[ipan].nofen, &x, &y);
            return x == x0 && y == y0;
        })) << ref << ": " << x << " " << y << " instead of " << x0 << " " << y0;
        supprime_panel_ref(ref);
    }
    int ax, ay;
    recup_pos_panel_fixe(&ax, &ay);
    EXPECT_EQ(ax, x0);
    // The layer counts y from the bottom of the screen, while the anchor is kept from the top. On
    // a screen 1000 high, a corner at y0 = 300 is stored as 700.
    EXPECT_EQ(ay, grx_recup_hau_ecran() - y0);
}

// A value field placed past the panel's right side widens the panel shown to hold it, with a
// character to spare; a panel whose fields fit keeps the width of its file.
TEST_F(Panels, APanelIsShownWideEnoughForItsFields)
{
    std::string fichier = PANELS;
    // The extra panel goes in just before the closing line, so the other panels keep their
    // indices. Its second field starts at 280 tenths of a 300-tenth panel and is 6 characters
    // wide, which doesn't fit.
    fichier.insert(fichier.find("FIN_PANELS"), "DEBUT\n|TITRE||Narrow|\n|NOFO|205|\n|TAILLE|60,300|\n|REFERENCE|14|\n"
                                              "|RSTATE|21|0|1||Width|10,150,10|\n"
                                              "|ISTATE|15|0|1||Kind of the thing (1 to 5)|30,280,6|\nFIN\n");
    dir_.write("PAN_COMM.DAT", fichier);
    charge();
    struct {
        int ref, largeur;
    } cas[] = {{12, 300 * cw_ / 10 + 2}, {14, 280 * cw_ / 10 + 8 * cw_ + 2}};
    for (auto c : cas) {
        SCOPED_TRACE(c.ref);
        affiche_panel_ref(c.ref);
        const int ipan = indice_panel_ref(c.ref);
        ASSERT_GE(ipan, 0);
        const PANEL& p = Tab_pan[ipan];
        ASSERT_NE(p.nofen, -1);
        settle();
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recup_objet_fen(p.nofen)), &a);
        EXPECT_EQ(p.tx, 300 * cw_ / 10 + 2) << "the panel's own width, with the layer's margins, is kept";
        EXPECT_EQ(a.width, c.largeur);
        // Every field ends inside the window.
        int vus = 0;
        for (int i = 0; i < p.nb_items; i++)
            for (int k = 0; bouton(ipan, i, k) >= 0; k++) {
                Widget w = widget(bouton(ipan, i, k));
                if (!w) continue;
                int x = 0, y = 0;
                place(ipan, w, &x, &y);
                XWindowAttributes b;
                XGetWindowAttributes(peer_, XtWindow(w), &b);
                EXPECT_LE(x + b.width, a.width) << i << " " << k;
                ++vus;
            }
        // Each item must have given at least one widget on average, so the check on right edges
        // can't pass just because nothing was measured.
        EXPECT_GE(vus, p.nb_items);
        supprime_panel_ref(c.ref);
    }
}

// Panel 2 belongs to a graphic window: it takes that window's title and opens against the
// pointer, its bottom-left corner there.
TEST_F(Panels, TheGraphicWindowPanelOpensAtThePointer)
{
    charge();
    int n = open_fenetre(100, 500, 100, 400);
    ASSERT_GE(n, 1);
    ouvertes_.push_back(n);
    grx_change_titre_fenetre(get_nofen_systeme(n), const_cast<char*>("A graphic window with a long title"));
    affecte_nofen_graphique_panel(n);
    zvtest::fake_motion(peer_, 600, 300);
    attend(200ms);
    affiche_panel(2);
    // The title taken from the window is cut to 19 characters, shorter than the 39 a title from a
    // panel file may have.
    EXPECT_STREQ(Tab_pan[2].titre, "A graphic window wi");
    int x = 0, y = 0;
    EXPECT_TRUE(pompe([&] {
        grx_recup_position_fenetre(Tab_pan[2].nofen, &x, &y);
        // The pointer is given from the top of the screen and the panel position from the bottom,
        // so y = 300 becomes the screen height less 300.
        return x == 600 && y == grx_recup_hau_ecran() - 300;
    })) << x << " " << y;
    // The question panel remembers its top-left corner when moved.
    EXPECT_EQ(affiche_panel_question_nofo(1, 202), 1);
    attend(300ms);
    int fx0, fy0;
    recup_pos_panel_fonction(&fx0, &fy0);
    _GRX_EVENEMENT e;
    memset(&e, 0, sizeof e);
    e.deplacement.type_evenement = GRX_EVT_DEPLACEMENT;
    e.deplacement.nofen = Tab_pan[1].nofen;
    int px = 0, py = 0, w = 0, h = 0;
    grx_recup_position_fenetre(Tab_pan[1].nofen, &px, &py);
    grx_recup_taille_fenetre(Tab_pan[1].nofen, &w, &h);
    EXPECT_EQ(gere_action_panel(e), 1);
    EXPECT_EQ(Pos_x_Panel_question, px);
    // The question panel is remembered by its top-left corner, counted from the top. On a screen
    // 1000 high, a window 120 high with its bottom at 300 gives 1000 - 300 - 120 = 580.
    EXPECT_EQ(Pos_y_Panel_question, grx_recup_hau_ecran() - py - h);
    // The function panels' anchor stays where the question panel first took it, on the screen.
    int fx, fy;
    recup_pos_panel_fonction(&fx, &fy);
    EXPECT_EQ(fx, fx0);
    EXPECT_EQ(fy, fy0);
    EXPECT_GE(fx, 0);
    EXPECT_LE(fx + Tab_pan[1].tx, grx_recup_lar_ecran());
    EXPECT_GE(fy - Tab_pan[1].ty, 0);
    EXPECT_LE(fy, grx_recup_hau_ecran());
}

TEST_F(Panels, ClosingAPanelClosesThePanelsOpenedFromIt)
{
    charge();
    affiche_panel_ref(10);
    // The child's button, pressed twice: opened once, linked once.
    int enfant = bouton(0, 4);
    ASSERT_GT(enfant, 0);
    // Code 50011 is 50000 plus reference 11: it opens that panel as a child of the panel holding
    // the button. The second press finds the child open and must not add it to the parent's list
    // again.
    for (int k = 0; k < 2; ++k) EXPECT_EQ(gere_action_panel(activation(0, enfant, 50011, 0)), 1);
    EXPECT_EQ(Tab_pan[1].pere, 0);
    // Fatal, because the next line reads the first child from the list.
    ASSERT_EQ(Tab_pan[0].nb_fils, 1);
    EXPECT_EQ(Tab_pan[0].tab_fils[0], 1);
    EXPECT_EQ(Tab_pan[1].type, 1);
    supprime_un_panel(0);
    EXPECT_TRUE(ouverts().empty());
    EXPECT_EQ(Tab_pan[0].nb_fils, 0);
    EXPECT_EQ(Tab_pan[1].pere, -1);
    // Closed and opened reports, in order.
    EXPECT_EQ(journal, (std::vector<Maj>{{6, 0, 0, 0, ""}, {6, 1, 0, 0, ""}, {4, 1, 0, 0, ""}, {4, 0, 0, 0, ""}}));
}

// ---- Actions.

// "2*3+1" typed into an integer field with Return stores 7 and the field shows 7.
TEST_F(Panels, AnExpressionTypedIntoAnIntegerField)
{
    istate[IS_PERIODE_SAUVEGARDE_AUTO] = 3;
    charge();
    affiche_panel_ref(10);
    attend(300ms);
    int b = bouton(0, 0);
    int rx, ry;
    centre(widget(b), &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    attend(100ms);
    // The click gives the field the keyboard but leaves its text, so the old value is removed
    // first. The operators are sent as keypad keys, which need no Shift.
    XmTextFieldSetString(widget(b), const_cast<char*>(""));
    for (KeySym k : {XK_2, XK_KP_Multiply, XK_3, XK_KP_Add, XK_1}) zvtest::fake_key(peer_, k);
    zvtest::fake_key(peer_, XK_Return);
    ASSERT_TRUE(pompe([] { return istate[IS_PERIODE_SAUVEGARDE_AUTO] == 7; })) << istate[IS_PERIODE_SAUVEGARDE_AUTO];
    EXPECT_EQ(champ(b), "7");
    EXPECT_EQ(valeurs(journal), (std::vector<Maj>{{2, 12, 7, 0, ""}}));
}

TEST_F(Panels, TypedValuesOfIntegerRealAndStringFields)
{
    istate[IS_PERIODE_SAUVEGARDE_AUTO] = 4;
    rstate[RS_INCLINAISON_COTE] = 1.5;
    charge();
    affiche_panel_ref(10);
    int fi = bouton(0, 0), fr = bouton(0, 1), fs = bouton(0, 2);
    // The cases run in order on one open panel, and each starts from the values the one before
    // left. Moving or removing a case changes what the following ones must expect.
    struct Cas {
        int nobou, no_fo;
        const char* texte;
        std::vector<Maj> maj;
        int istate12;
        double rstate20;
        const char* sstate30;
        const char* montre;
    } cas[] = {
        {fi, 53012, " 2*3+1 ", {{2, 12, 7, 0, ""}}, 7, 1.5, "", "7"},
        {fi, 53012, "2.9", {{2, 12, 2, 0, ""}}, 2, 1.5, "", "2"},
        // The state handler keeps integer 12 at 0 or more: a negative count is passed on and
        // refused, and the field shows the old value again.
        {fi, 53012, "-2.9", {{2, 12, -2, 0, ""}}, 2, 1.5, "", "2"},
        {fi, 53012, "BOGUS", {{2, 12, 2, 0, ""}}, 2, 1.5, "", "2"},
        {fi, 53012, "1e30", {{2, 12, 2, 0, ""}}, 2, 1.5, "", "2"},
        {fi, 53012, "   ", {}, 2, 1.5, "", "2"},
        {fi, 53012, "1/0", {{2, 12, 0, 0, ""}}, 0, 1.5, "", "0"},
        {fr, 54020, "1/4", {{3, 20, 0, 0.25, ""}}, 0, 0.25, "", nullptr},
        {fr, 54020, "sqrt(-1)", {{3, 20, 0, 0.25, ""}}, 0, 0.25, "", nullptr},
        {fr, 54020, "", {}, 0, 0.25, "", nullptr},
        // Text item 30 is never changed through the state handler: passed on, left as it was.
        {fs, 51530, "bolt", {{0, 30, 0, 0, "bolt"}}, 0, 0.25, "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        journal.clear();
        EXPECT_EQ(gere_action_panel(activation(0, c.nobou, c.no_fo, 0, c.texte)), 1);
        EXPECT_EQ(journal, c.maj);
        EXPECT_EQ(istate[IS_PERIODE_SAUVEGARDE_AUTO], c.istate12);
        EXPECT_EQ(rstate[RS_INCLINAISON_COTE], c.rstate20);
        EXPECT_STREQ(sstate[30], c.sstate30);
        if (c.montre) EXPECT_EQ(champ(c.nobou), c.montre);
        else {
            char brut[128];
            // How a real is shown depends on the units and decimals in the state, so the expected
            // text is made with the calculator's own conversion and not written out.
            clc_convert_to_string(rstate[RS_INCLINAISON_COTE], brut, 0, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
            EXPECT_EQ(champ(c.nobou), brut);
        }
    }
}

// Radio toggles change the state only from the toggle that is set now; the row stays exclusive.
TEST_F(Panels, RadioRowsStayExclusive)
{
    bstate[BS_ALTITUDE] = 1;
    charge();
    affiche_panel_ref(10);
    attend(300ms);
    Widget gauche = widget(bouton(0, 3, 0)), droite = widget(bouton(0, 3, 1));
    auto coche = [](Widget w) {
        Boolean b = False;
        XtVaGetValues(w, XmNset, &b, nullptr);
        return bool(b);
    };
    auto coches = [&] { return std::make_pair(coche(gauche), coche(droite)); };
    EXPECT_EQ(coches(), std::make_pair(true, false));
    struct {
        Widget w;
        int bstate40;
        std::pair<bool, bool> coches;
    } clics[] = {{droite, 0, {false, true}}, {droite, 0, {false, true}}, {gauche, 1, {true, false}}, {droite, 0, {false, true}}};
    for (auto c : clics) {
        int rx, ry;
        centre(c.w, &rx, &ry);
        zvtest::fake_click(peer_, rx, ry);
        // Both the state and the two toggles are awaited, because Motif sets the toggle on the
        // screen and the panel code updates the state when the event is handled. Each can be ahead
        // of the other for a moment.
        EXPECT_TRUE(pompe([&] { return bstate[BS_ALTITUDE] == c.bstate40 && coches() == c.coches; }, 5s))
            << bstate[BS_ALTITUDE] << " " << coches().first << coches().second;
    }
    int changes = 0;
    for (const Maj& m : journal) changes += m.genre == 1;
    // Four clicks but three changes: the second click lands on the toggle that is already set, so
    // it must leave the state alone and report nothing.
    EXPECT_EQ(changes, 3);
}

TEST_F(Panels, PushButtonsAndValidation)
{
    charge();
    affiche_panel_ref(11);
    int flag = bouton(1, 0);
    // For a single push button the event's value is not used: each activation flips the entry,
    // from 0 to 1 here and back to 0 on the next one, though both events carry 0.
    EXPECT_EQ(gere_action_panel(activation(1, flag, 52041, 0)), 1);
    EXPECT_EQ(bstate[BS_POLYEDRE], 1);
    reponse_maj = 1234;
    EXPECT_EQ(gere_action_panel(activation(1, flag, 52041, 0)), 1);
    EXPECT_EQ(bstate[BS_POLYEDRE], 0);
    // The number returned by the update hook is kept and can be read here afterwards. After the
    // validation below, with the hook answering 0 again, it reads 0.
    EXPECT_EQ(inter_maj_state(), 1234);
    reponse_maj = 0;
    affiche_panel_ref(10);
    // Code 51000 is the validation button, and its result 2 sets it apart from the 1 of an
    // ordinary handled action, so the caller can tell that the panel was confirmed.
    EXPECT_EQ(gere_action_panel(activation(0, bouton(0, 5), 51000, 0)), 2);
    EXPECT_EQ(inter_maj_state(), 0);
    // Not a panel event: nothing changes.
    journal.clear();
    // 51400 lies in the gap between the command and text ranges, and 56000 is the first number
    // past the last range. A result of 0 means the event was not for the panels and another part
    // may handle it.
    for (int code : {51400, 56000, 17, -1}) EXPECT_EQ(gere_action_panel(activation(0, 0, code, 0, "9")), 0) << code;
    _GRX_EVENEMENT e = activation(0, 0, 53012, 0, "9");
    // The code is a valid integer item, so it is the event type alone that causes the refusal.
    e.type_evenement = GRX_EVT_MOUVEMENT;
    EXPECT_EQ(gere_action_panel(e), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Panels, ADrawingZoneClickIsPackedFromTheBottomOfTheZone)
{
    charge();
    affiche_panel_ref(11);
    int zone = bouton(1, 1);
    ASSERT_GT(zone, 0);
    int nb = 0, b[5], l[5], h[5];
    recupere_info_zone_graph(&nb, 0, 5, b, l, h);
    ASSERT_EQ(nb, 1);
    EXPECT_EQ(b[0], zone);
    settle();
    XWindowAttributes a;
    XGetWindowAttributes(peer_, XtWindow(widget(zone)), &a);
    EXPECT_EQ(l[0], a.width);
    EXPECT_EQ(h[0], a.height);
    EXPECT_EQ(nobou_dans_zone_graph_indice(1, zone), 1);
    EXPECT_EQ(nobou_dans_zone_graph_indice(1, bouton(1, 0)), 0);
    _GRX_EVENEMENT e;
    memset(&e, 0, sizeof e);
    e.bouton_appui.type_evenement = GRX_EVT_APPUI;
    e.bouton_appui.nofen = Tab_pan[1].nofen;
    e.bouton_appui.nobou = zone;
    // 55905 is 55900, the first code of the drawing zones, plus zone index 5.
    e.bouton_appui.no_fo = 55905;
    e.bouton_appui.x = 10;
    e.bouton_appui.y = 30;
    EXPECT_EQ(gere_action_panel(e), 1);
    // The click's y comes from the top of the zone and is turned to count from its bottom, then
    // packed like encode_xy_ival() does with the button number on top. For a zone 64 high and
    // button 9: 10 + 34 * 2048 + 9 * 4194304 = 37818378.
    EXPECT_EQ(valeurs(journal), (std::vector<Maj>{{5, 5, 10 + (a.height - 30) * 2048 + zone * 4194304, 0, ""}}));
}

TEST_F(Panels, OpeningInPlaceOfTheCallingPanel)
{
    charge();
    affiche_panel_ref(11);
    int swap = bouton(1, 2);
    // Code 50512 is 50500 plus reference 12: the panel takes the place of its caller. The caller
    // is closed, so the new panel has no parent and won't be closed along with one.
    EXPECT_EQ(gere_action_panel(activation(1, swap, 50512, 0)), 1);
    EXPECT_EQ(ouverts(), (std::vector<int>{2}));
    EXPECT_EQ(Tab_pan[2].pere, -1);
    // From the question panel the caller stays.
    supprime_panel_ref(12);
    EXPECT_EQ(affiche_panel_question_nofo(1, 202), 1);
    EXPECT_EQ(Panel_question, 1);
    EXPECT_EQ(gere_action_panel(activation(1, bouton(1, 2), 50512, 0)), 1);
    EXPECT_EQ(ouverts(), (std::vector<int>{1, 2}));
    supprime_un_panel(1);
    EXPECT_EQ(Panel_question, -1);
    // 50999 is in the replacing range but stands for reference 499, which no panel has. The call
    // is refused with 0 and nothing is closed.
    EXPECT_EQ(gere_action_panel(activation(2, 0, 50999, 0)), 0);
}

TEST_F(Panels, ListClicksFollowTheSelection)
{
    const int L = 2;
    couches_listees(dir_, 5);
    charge();
    affiche_panel_ref(13);
    ASSERT_GE(Nb_liste, 0);
    // Nb_liste is the index of the last list, not a count, so the loop includes it and a negative
    // value means there are none. The list is found by its state code, as its place in the table
    // isn't known beforehand.
    int numero = -1;
    for (int i = 0; i <= Nb_liste; ++i)
        if (Tab_liste[i].ietat == 55000 + L) numero = i;
    ASSERT_GE(numero, 0);
    LISTE_PANEL& l = Tab_liste[numero];
    // Plays a click by putting the new selection in the list, as the toolkit layer would, and
    // sending the event. The list owns tab_choix, so the old block goes back to the allocator with
    // its size, at least one entry of 4 bytes, and the new one comes from mallocC().
    auto clic = [&](std::vector<int> selection, int clique, int double_click) {
        if (l.tab_choix) freeC(l.tab_choix, unsigned(std::max(l.nb_choix, 1)) * 4);
        l.nb_choix = int(selection.size());
        l.tab_choix = selection.empty() ? nullptr : static_cast<int32_t*>(mallocC(unsigned(selection.size()) * 4));
        std::copy(selection.begin(), selection.end(), l.tab_choix);
        _GRX_EVENEMENT e;
        memset(&e, 0, sizeof e);
        e.element_clique.type_evenement = GRX_EVT_ELEMENT;
        e.element_clique.no_fo = numero;
        e.element_clique.nobou = clique;
        e.element_clique.double_click = double_click;
        return gere_action_panel(e);
    };
    // listate holds how many entries are chosen and lcstate their positions, in the order the
    // state keeps them.
    auto choisis = [&] { return std::vector<int>(lcstate[L], lcstate[L] + listate[L]); };
    // The state keeps the order of clicks where it can. A single new entry goes to the end, so {3}
    // followed by 1 gives {3, 1}. When several appear at once no order is known, and the list's
    // own order is taken. Each case starts from the choice left by the one before.
    struct {
        std::vector<int> selection;
        int clique, double_click;
        std::vector<int> attendu;
    } cas[] = {
        {{3}, 3, 0, {3}},               // one added
        {{1, 3}, 1, 0, {3, 1}},         // one added: the clicked one last
        {{0, 1, 3, 4}, 4, 0, {0, 1, 3, 4}},  // several added at once: the list's order
        {{0, 3, 4}, 1, 0, {0, 3, 4}},   // one removed, the others in their order
        {{0, 3, 4}, 2, 1, {0, 3, 4}},   // a double click only reports
        {{}, 0, 0, {}},
    };
    // The owner is told of the click: its layer chosen is the first of the selection (layer 5
    // beforehand, so that every case shows the call).
    for (auto& c : cas) {
        istate[IS_COUCHE_CHOISIE] = 5;
        EXPECT_EQ(clic(c.selection, c.clique, c.double_click), 1);
        EXPECT_EQ(choisis(), c.attendu);
        // Positions count from 0 and layers from 1, so the choice {3, 1} makes layer 4 the chosen
        // one. An empty selection leaves the 5 set before the click.
        EXPECT_EQ(istate[IS_COUCHE_CHOISIE], c.attendu.empty() ? 5 : c.attendu[0] + 1);
    }
    // With the owner's update switched off, the click still changes the stored choice, but the
    // chosen layer keeps its 5.
    affecte_maj_liste_state(0);
    istate[IS_COUCHE_CHOISIE] = 5;
    EXPECT_EQ(clic({2}, 2, 0), 1);
    EXPECT_EQ(choisis(), std::vector<int>{2});
    EXPECT_EQ(istate[IS_COUCHE_CHOISIE], 5);
    EXPECT_EQ(clic({2}, 2, 0) , 1);
    // A list that is not a state list, or no list.
    l.ietat = 7;
    EXPECT_EQ(clic({1}, 1, 0), 0);
    EXPECT_EQ(choisis(), std::vector<int>{2});
    l.ietat = 55000 + L;
    _GRX_EVENEMENT e;
    memset(&e, 0, sizeof e);
    e.element_clique.type_evenement = GRX_EVT_ELEMENT;
    e.element_clique.no_fo = -1;
    EXPECT_EQ(gere_action_panel(e), 0);
}

TEST_F(Panels, KeyboardTabbing)
{
    charge();
    affiche_panel_ref(10);
    int nofen = Tab_pan[0].nofen;
    // Tabbing follows the order of the file and stops at typed fields only: integer, real, then
    // text. The toggles and the function button that come after them are not part of it.
    EXPECT_EQ(item_suivant(nofen, FAM_ISTATE, 12), bouton(0, 1));
    EXPECT_EQ(item_suivant(nofen, FAM_RSTATE, 20), bouton(0, 2));
    // Past the last field: the first item of the family, here the item itself.
    EXPECT_EQ(item_suivant(nofen, FAM_SSTATE, 30), -1);
    EXPECT_EQ(item_precedent(nofen, FAM_SSTATE, 30), bouton(0, 1));
    // Going back from the first field stays on that field, while an unknown item or window gives
    // -1.
    EXPECT_EQ(item_precedent(nofen, FAM_ISTATE, 12), bouton(0, 0));
    EXPECT_EQ(item_suivant(nofen, FAM_ISTATE, 99), -1);
    EXPECT_EQ(item_suivant(-5, FAM_ISTATE, 12), -1);
}

TEST_F(Panels, WindowManagerCloseAndTitles)
{
    charge();
    affiche_panel_ref(10);
    EXPECT_EQ(test_fenetre_panel(Tab_pan[0].nofen), 1);
    EXPECT_EQ(trouve_panel_pere(Tab_pan[0].nofen), 0);
    char t[256] = "";
    recup_titre_panel_ref(10, t);
    EXPECT_STREQ(t, "Values");
    snprintf(sstate[30], LONG_SSTATE, "bracket");
    // The shown title is the panel's own title, a colon and text entry 30. It is built from the
    // stored title each time, so the second call replaces "bracket" with "again" and doesn't
    // append to it.
    compose_titre_panel(0, 30, const_cast<char*>("OTHER"));
    recup_titre_panel(0, t);
    EXPECT_STREQ(t, "Values:bracket");
    snprintf(sstate[30], LONG_SSTATE, "again");
    compose_titre_panel(0, 30, const_cast<char*>("OTHER"));
    recup_titre_panel(0, t);
    EXPECT_STREQ(t, "Values:again");
    EXPECT_STREQ(Tab_pan[0].titre, "Values");
    cache_panel_ref(10);
    EXPECT_EQ(Tab_pan[0].visible, 0);
    retrace_panel_ref(10);
    EXPECT_EQ(Tab_pan[0].visible, 1);
    _GRX_EVENEMENT e;
    memset(&e, 0, sizeof e);
    e.destruction.type_evenement = GRX_EVT_DESTRUCTION;
    e.destruction.nofen = Tab_pan[0].nofen;
    // The first report closes the panel, which gives up its window number. The same report again
    // matches no panel and returns 0, so a late or repeated one does no harm.
    EXPECT_EQ(gere_action_panel(e), 1);
    EXPECT_TRUE(ouverts().empty());
    EXPECT_EQ(gere_action_panel(e), 0);
}

}  // namespace

// ---- The shipped panel files.

class ShippedPanels : public Panels {
protected:
    // Keeps the setup of the small fixture but reads the shipped files. The message files opened
    // by the base are closed before the shipped ones are opened, and nothing has been loaded yet,
    // so charge() sees only the new directory.
    void SetUp() override
    {
        Panels::SetUp();
        if (HasFatalFailure()) return;
        std::string data = (zvtest::source_dir() / "data").string();
        snprintf(sstate[15], LONG_SSTATE, "%s", data.c_str());
        char t[256];
        f_mess_pane_close();
        f_mess_fcan_close();
        std::string msg = data + "/msg";
        ASSERT_EQ(f_mess_pane_open(msg.c_str(), t), 0);
        ASSERT_EQ(f_mess_fcan_open(msg.c_str(), t), 0);
    }
};

// Every application has the fixed panels at their numbers, and every panel opens with all its
// items bound inside the state blocks.
TEST_F(ShippedPanels, FixedPanelsKeepTheirNumbersAndEveryPanelOpens)
{
    for (int application : {0, 1, 2}) {
        SCOPED_TRACE(application);
        istate[IS_MODE_METIER] = application;
        charge();
        ASSERT_GE(recup_panel_fcan(), NB_PANELS_SPECIAUX);
        // The canonical-form file: a panel per element kind, then two question panels and the
        // drawing exchange's tolerance panel.
        constexpr int FORMES = 14, PANELS_FCAN = FORMES + 3;
        // The table is made of the application's panels, 14 + 3 canonical ones and the ten spares.
        // A panel added to the canonical file breaks this sum until the constant is changed too.
        EXPECT_EQ(Nb_pan, recup_panel_fcan() + PANELS_FCAN + NB_FENETRES_ITEMS);
        // The kinds' panels in the order of their codes: the commands reach them by rank.
        for (int k = 0; k < FORMES; ++k) EXPECT_EQ(indice_panel(50210 + k), recup_panel_fcan() + k) << k;
        struct {
            int ipan;
            const char* titre;
        } fixes[] = {{0, "Grid"}, {2, "Window"}, {8, "Selection"}, {10, "Line"}, {16, "Colours"}, {17, "Colour filter"},
                     {21, "Colour"}, {32, "Sheet scale"}, {34, "Repetition"}, {40, "Palette"}};
        for (auto f : fixes) {
            EXPECT_STREQ(Tab_pan[f.ipan].titre, f.titre);
            // For these panels index and reference are the same number, so code that reaches them
            // by rank and code that goes by reference get the same one. A panel inserted earlier
            // in a file would shift them.
            EXPECT_EQ(Tab_pan[f.ipan].reference, f.ipan);
        }
        EXPECT_STREQ(Tab_pan[recup_panel_fcan()].titre, "Form");
        EXPECT_GE(Tab_pan[8].nb_items, 8);
        std::vector<int> couleurs;
        for (int i = 0; i < Tab_pan[16].nb_items; ++i)
            if (Tab_pan[16].tab_items[i].type / 10 == FAM_BSTATE) couleurs.push_back(Tab_pan[16].tab_items[i].indice);
        // The eight toggles 394 to 401 must all be in the colours panel, in whatever order and
        // with other items between them.
        for (int c = 394; c <= 401; ++c) EXPECT_NE(std::find(couleurs.begin(), couleurs.end(), c), couleurs.end()) << c;
        EXPECT_EQ(indice_panel(28), 0);
        // The text commands show their panels: the text, its size, angle and attachment.
        for (int code : {479, 480}) {
            const int t = indice_panel(code);
            ASSERT_GE(t, 0) << code;
            std::vector<int> reels;
            for (int k = 0; k < Tab_pan[t].nb_items; ++k)
                if (Tab_pan[t].tab_items[k].type / 10 == FAM_RSTATE) reels.push_back(Tab_pan[t].tab_items[k].indice);
            EXPECT_EQ(std::vector<int>(reels.begin(), reels.begin() + 3), (std::vector<int>{38, 39, 194})) << code;
        }
        for (int i = 0; i < recup_panel_fcan() + PANELS_FCAN; ++i) {
            SCOPED_TRACE(i);
            for (int k = 0; k < Tab_pan[i].nb_items; ++k) {
                const ITEM_PANEL& it = Tab_pan[i].tab_items[k];
                int f = it.type / 10;
                EXPECT_TRUE(f >= FAM_SSTATE && f <= FAM_ZONE_GRAPH) << k;
                // Each index must be below the size of the state block its family uses. Families
                // without such a limit here get 1 << 30, which no index in the files should reach.
                int limite = f == FAM_BSTATE ? nbt_bstate : f == FAM_ISTATE ? 426 : f == FAM_RSTATE ? 422 : f == FAM_SSTATE ? 157 : 1 << 30;
                EXPECT_LT(it.indice, limite) << k;
            }
            if (i == 8) continue;  // the window layer builds the selection panel itself
            affiche_panel(i);
            EXPECT_EQ(panel_ouvert(i), 1);
            supprime_un_panel(i);
        }
        fin_panels();
    }
}

// The measurement panel (13) and the fillet panel (14) in every application: the six value labels
// each with a title of its own and the arc radii's text, the fillet radius and its panel flag;
// the language and display tolerance panels at 18 and 19, and no other panel with those numbers.
TEST_F(ShippedPanels, MeasurementAndFilletPanelsAtTheirReferences)
{
    struct Item {
        int famille, indice;
        std::string texte;
        bool operator==(const Item&) const = default;
    };
    auto items = [](int ipan) {
        std::vector<Item> v;
        for (int k = 0; k < Tab_pan[ipan].nb_items; ++k) {
            const ITEM_PANEL& it = Tab_pan[ipan].tab_items[k];
            v.push_back({it.type / 10, it.indice, it.message ? it.message : ""});
        }
        return v;
    };
    // Counts over the whole table, canonical panels and spares included. A duplicate matters
    // because a lookup by reference can give only one of the panels.
    auto compte = [](int reference) {
        int n = 0;
        for (int i = 0; i < Nb_pan; ++i) n += Tab_pan[i].reference == reference;
        return n;
    };
    for (int application : {0, 1, 2}) {
        SCOPED_TRACE(application);
        istate[IS_MODE_METIER] = application;
        charge();
        for (int r : {13, 14, 18, 19}) {
            EXPECT_EQ(compte(r), 1) << r;
            EXPECT_EQ(indice_panel_ref(r), r) << "a fixed panel at its own place";
        }
        const int m = indice_panel_ref(13);
        ASSERT_GE(m, 0);
        EXPECT_STREQ(Tab_pan[m].titre, "Measurement");
        const std::vector<Item> mesure = items(m);
        std::vector<std::string> titres;
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(n);
            auto v = std::find_if(mesure.begin(), mesure.end(), [&](const Item& i) { return i.famille == FAM_LABEL && i.indice == n; });
            ASSERT_NE(v, mesure.end());
            // A value field with its title on its left, inside the panel, room for a value.
            const ITEM_PANEL& it = Tab_pan[m].tab_items[v - mesure.begin()];
            EXPECT_EQ(it.type, FAM_LABEL * 10 + 1);
            EXPECT_FALSE(v->texte.empty());
            // The title is drawn to the left of the field, so the field has to start at least one
            // character past the title's length: a title of 10 characters needs x of 11 * cw_ or
            // more.
            EXPECT_GE(it.x, int(v->texte.size() + 1) * cw_);
            EXPECT_GE(it.tx_item, 12);
            EXPECT_LE(it.x + it.tx_item * cw_, Tab_pan[m].tx);
            titres.push_back(v->texte);
        }
        std::sort(titres.begin(), titres.end());
        // std::unique only removes equal neighbours, so the titles are sorted first. It returns
        // the end unchanged when all six differ.
        EXPECT_EQ(std::unique(titres.begin(), titres.end()), titres.end()) << "six titles of their own";
        EXPECT_EQ(std::count(mesure.begin(), mesure.end(), Item{FAM_SSTATE, 59, "Arc radii"}), 1);
        const int c = indice_panel_ref(14);
        ASSERT_GE(c, 0);
        EXPECT_STREQ(Tab_pan[c].titre, "Fillet");
        // The whole list is compared, so an item added to this panel, or the two put in the other
        // order, fails here.
        EXPECT_EQ(items(c), (std::vector<Item>{{FAM_BSTATE, 126, "Radius from the panel"}, {FAM_RSTATE, 69, "Radius"}}));
        const int l = indice_panel_ref(18), t = indice_panel_ref(19);
        ASSERT_GE(l, 0);
        ASSERT_GE(t, 0);
        EXPECT_STREQ(Tab_pan[l].titre, "Language");
        EXPECT_EQ(items(l), (std::vector<Item>{{FAM_ISTATE, 251, "Message language"}, {FAM_SSTATE, 8, "Product name"}}));
        EXPECT_STREQ(Tab_pan[t].titre, "Display tolerance");
        EXPECT_EQ(items(t), (std::vector<Item>{{FAM_RSTATE, 285, "Tolerance"}}));
        // The panels open with their items inside their layout.
        for (int r : {13, 14}) {
            affiche_panel_ref(r);
            EXPECT_EQ(panel_ouvert_ref(r), 1) << r;
            supprime_panel_ref(r);
        }
        fin_panels();
    }
}

// A state list whose window is open is rebuilt by its owner when every panel is refreshed; the
// list the server shows follows.
TEST_F(Panels, OpenStateListsFollowTheFullRefresh)
{
    const int L = 2;
    couches_listees(dir_, 5);
    charge();
    affiche_panel_ref(13);
    ASSERT_NE(grx_test_liste_ouverte(L), 0);
    int numero = -1;
    for (int i = 0; i <= Nb_liste; ++i)
        if (Tab_liste[i].ietat == 55000 + L) numero = i;
    ASSERT_GE(numero, 0);
    // Asks the Motif widget for its count and not lnstate, so the checks cover what is on the
    // screen as well as the stored list.
    auto montrees = [&] {
        int n = -1;
        XtVaGetValues(static_cast<Widget>(Tab_liste[numero].obj), XmNitemCount, &n, nullptr);
        XSync(x11_disp, False);
        return n;
    };
    EXPECT_EQ(montrees(), 5);
    // The layer table now lists three layers, but the open list isn't told. It still shows five
    // until the refresh below has its owner build it again.
    couches_listees(dir_, 3);
    const int fenetres = istate[IS_NB_FENETRES];
    // The window count is set to 0 only for the length of the refresh and then restored, so later
    // code sees the real number.
    istate[IS_NB_FENETRES] = 0;
    EXPECT_EQ(reaffiche_panels_complets(), 1);
    istate[IS_NB_FENETRES] = fenetres;
    EXPECT_EQ(lnstate[L], 3);
    // The lines of a list are stored one after the other, each LONG_SSTATE long, so the third
    // begins at 2 * LONG_SSTATE and must be the one for layer 3.
    EXPECT_EQ(std::string(lsstate[L] + 2 * LONG_SSTATE), ligne_couche(3));
    EXPECT_EQ(montrees(), 3);
}
