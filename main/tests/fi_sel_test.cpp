// File and filter lists of the file chooser, the extension helpers, and the chooser itself: its
// modal dialog answered through XTest on the shared X server with a window manager.
#include "gx_test.h"

#include "tk_test.h"

#include "fi_sel.h"

#include "ba_msg.h"
#include "ba_sta.h"
#include "io_fic.h"
#include "zvtest.h"

#include <X11/keysym.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

class FileLists : public PolyBase {};

TEST(FileNames, ExtensionIsCheckedOrAppended)
{
    struct Cas { const char *ext, *nom, *attendu; };
    // The comparison ignores case, but a match is rewritten in the spelling of ext: part.pce
    // becomes part.PCE. Only the text after the last dot counts, and it must match whole, so pcex
    // is not PCE and gets a second extension. A bare final dot is no extension either, hence the
    // two dots in part..PCE. An empty ext leaves the name alone.
    const Cas cas[] = {
        {"PCE", "part.pce", "part.PCE"},
        {"PCE", "part.PCE", "part.PCE"},
        {"PCE", "part.Pce", "part.PCE"},
        {"PCE", "part", "part.PCE"},
        {"PCE", "part.asc", "part.asc.PCE"},
        {"PCE", "a.b.pce", "a.b.PCE"},
        {"PCE", "part.", "part..PCE"},
        {"PCE", "part.pcex", "part.pcex.PCE"},
        {"", "part.pce", "part.pce"},
    };
    for (const Cas& c : cas) {
        char nom[80];
        snprintf(nom, sizeof nom, "%s", c.nom);
        EXPECT_EQ(verifie_extension(const_cast<char*>(c.ext), nom), 0);
        EXPECT_STREQ(nom, c.attendu) << c.ext << " " << c.nom;
    }
}

TEST(FileNames, NewExtensionReplacesTheLastOne)
{
    struct Cas { const char *ext, *nom, *attendu; };
    // The cut is made at the last dot, so a.b.c keeps a.b. An empty extension takes the dot away
    // too, and a name without a dot is simply extended. For .x nothing is left before the dot,
    // which gives .BIL.
    const Cas cas[] = {
        {"DXF", "plan.pce", "plan.DXF"}, {"DXF", "plan", "plan.DXF"},  {"DXF", "a.b.c", "a.b.DXF"},
        {"", "plan.pce", "plan"},        {"", "plan", "plan"},         {"BIL", ".x", ".BIL"},
    };
    for (const Cas& c : cas) {
        char nom[80];
        snprintf(nom, sizeof nom, "%s", c.nom);
        EXPECT_EQ(nouvelle_extension(const_cast<char*>(c.ext), nom), 0);
        EXPECT_STREQ(nom, c.attendu) << c.ext << " " << c.nom;
    }
}

// The helpers work in 80-character slots: a name the extension would make longer than 79
// characters is left whole, neither overrun nor cut.
TEST(FileNames, ExtensionThatWouldNotFitIsNotAdded)
{
    // Adding .DXF costs four characters. 75 + 4 = 79 still leaves room for the terminating zero in
    // a slot of 80; 76 + 4 = 80 does not, so the name must come back unchanged.
    struct Cas {
        int longueur;
        bool ajoute;
    } cas[] = {{75, true}, {76, false}, {79, false}};
    for (const Cas& c : cas) {
        // The 16 extra bytes take up an overrun inside the array: 79 characters plus .DXF would
        // end at 83 and its zero, still within bounds, so the length check below reports it
        // instead of the stack being damaged.
        char slot[LONG_SSTATE + 16];
        memset(slot, '#', sizeof slot);
        std::string nom(size_t(c.longueur - 4), 'n');
        nom += ".pce";  // c.longueur characters in all
        strcpy(slot, nom.c_str());
        char ext[] = "DXF";
        EXPECT_EQ(verifie_extension(ext, slot), 0);
        const std::string attendu = c.ajoute ? nom + ".DXF" : nom;
        EXPECT_EQ(std::string(slot), attendu) << c.longueur;
        EXPECT_EQ(slot[LONG_SSTATE + 15], '#');
        EXPECT_LT(strlen(slot), size_t(LONG_SSTATE));
    }
    // A new extension longer than the old one: refused when it would not fit.
    char slot[LONG_SSTATE];
    // What counts is the final length, not the present one. Both names here have 78 characters: 76
    // + .PCE makes 80 and is refused, while 75 + .PCE makes 79 and fits.
    std::string nom = std::string(76, 'n') + ".x";
    strcpy(slot, nom.c_str());
    char ext[] = "PCE";
    nouvelle_extension(ext, slot);
    EXPECT_EQ(std::string(slot), nom);
    nom = std::string(75, 'n') + ".xy";
    strcpy(slot, nom.c_str());
    nouvelle_extension(ext, slot);
    EXPECT_EQ(std::string(slot), std::string(75, 'n') + ".PCE");
}

TEST_F(FileLists, NamesAreCopiedAndEverythingIsGivenBack)
{
    // The structure is filled with 0x55 first, so that init_sfichier has to set each field checked
    // below and cannot pass thanks to memory that happened to be zero.
    STRUCT_FICHIER l;
    memset(&l, 0x55, sizeof l);
    init_sfichier(&l);
    EXPECT_EQ(l.nb_fics, 0);
    EXPECT_EQ(l.fics, nullptr);
    // A length of -1 marks a string that has no text allocated yet, unlike an allocated empty
    // text, whose length is 0.
    EXPECT_EQ(l.adrs.len, -1);
    ASSERT_EQ(string_realloc(&l.adrs, "/tmp/", -1), 0);
    char nom[32];
    // The same buffer serves for all 40 names. A list that kept the pointer instead of a copy
    // would show F39.PCE in every entry, and XF39-like damage after the change below.
    for (int i = 0; i < 40; ++i) {
        snprintf(nom, sizeof nom, "F%02d.PCE", i);
        ASSERT_EQ(ajout_sfichier(nom, &l), 0);
    }
    nom[0] = 'X';  // the list holds copies
    ASSERT_EQ(l.nb_fics, 40);
    EXPECT_STREQ(l.fics[0].str, "F00.PCE");
    EXPECT_STREQ(l.fics[39].str, "F39.PCE");
    EXPECT_EQ(l.fics[39].len, 7);
    // The count must be above 0 here, or the 0 expected after the release would prove nothing
    // about memory given back.
    EXPECT_GT(usage(), 0);
    EXPECT_EQ(desalloc_sfichier(&l), 0);
    EXPECT_EQ(l.nb_fics, 0);
    EXPECT_EQ(l.fics, nullptr);
    EXPECT_EQ(usage(), 0);
}

TEST_F(FileLists, FiltersKeepLabelsAndExtensionsInStep)
{
    STRUCT_SFILTRE f;
    init_sfiltre(&f);
    ASSERT_EQ(ajout_sfiltre_simple(const_cast<char*>("Parts (*.PCE)"), const_cast<char*>("PCE"), &f), 0);
    ASSERT_EQ(ajout_sfiltre_simple(const_cast<char*>("Drawings (*.DXF)"), const_cast<char*>("DXF"), &f), 0);
    ASSERT_EQ(f.nb_filtres, 2);
    // Labels and extensions sit in two arrays read with the same index, so entry 1 must be the DXF
    // filter in both.
    EXPECT_STREQ(f.filtres_msg[1].str, "Drawings (*.DXF)");
    EXPECT_STREQ(f.filtres_ext[1].str, "DXF");
    EXPECT_STREQ(f.filtres_ext[0].str, "PCE");
    desalloc_sfiltre(&f);
    EXPECT_EQ(f.nb_filtres, 0);
    STRUCT_CATAL c;
    init_scatal(&c);
    EXPECT_EQ(c.flag_fic_present, 1);
    ASSERT_EQ(string_realloc(&c.titre, "Open", -1), 0);
    desalloc_scatal(&c);
    EXPECT_EQ(c.titre.len, -1);
    EXPECT_EQ(usage(), 0);
}

// Labels of the known extensions come from the message file, exactly matched; the others read
// "(*.EXT)"; an empty extension adds nothing.
TEST_F(FileLists, FiltersOfAnExtensionAreLabelledFromTheMessages)
{
    zvtest::TempDir d;
    // Only three labels are supplied: 1102 serves ASC, 1107 serves PCE and 1128 serves DWG. The
    // number ties a message to its extension, not its place in the file or its wording, since the
    // ASC label does not mention the extension at all.
    d.write("MSG_MESS.DAT", "|0|1102|ASCII files|\n|0|1107|Parts (*.PCE)|\n|0|1128|Drawings (*.DWG)|\n");
    init_msg_std();
    char t[TAILLE_TEXTE_MSG];
    ASSERT_EQ(f_me_open(d.path().c_str(), t), 0) << t;
    struct Cas { const char *ext, *libelle; };
    // Matching respects case: PCE takes its message, pce falls back to (*.pce) like the unknown
    // XYZ. A known extension whose message is absent gets an empty label, not the fallback, and
    // still counts as a filter.
    const Cas cas[] = {
        {"PCE", "Parts (*.PCE)"}, {"DWG", "Drawings (*.DWG)"}, {"ASC", "ASCII files"},
        {"pce", "(*.pce)"},       {"XYZ", "(*.XYZ)"},          {"DXF", ""},  // known, but its message is missing
    };
    STRUCT_SFILTRE f;
    init_sfiltre(&f);
    // An empty extension returns 0 like a real addition, so a caller can tell that nothing was
    // added only from nb_filtres.
    EXPECT_EQ(ajout_sfiltre(const_cast<char*>(""), &f), 0);
    EXPECT_EQ(f.nb_filtres, 0);
    EXPECT_EQ(f.filtres_msg, nullptr);
    for (const Cas& c : cas) EXPECT_EQ(ajout_sfiltre(const_cast<char*>(c.ext), &f), 0) << c.ext;
    ASSERT_EQ(f.nb_filtres, int16_t(std::size(cas)));
    for (size_t i = 0; i < std::size(cas); ++i) {
        EXPECT_STREQ(f.filtres_msg[i].str, cas[i].libelle) << cas[i].ext;
        EXPECT_STREQ(f.filtres_ext[i].str, cas[i].ext);
    }
    desalloc_sfiltre(&f);
    f_me_close();
}

// The shipped message file labels every extension the chooser knows, and names its extension.
TEST_F(FileLists, ShippedMessagesLabelEveryKnownExtension)
{
    init_msg_std();
    char t[TAILLE_TEXTE_MSG];
    ASSERT_EQ(f_me_open((zvtest::source_dir() / "data" / "msg").c_str(), t), 0) << t;
    STRUCT_SFILTRE f;
    init_sfiltre(&f);
    // An extension whose message went missing from the data would get an empty label, in which the
    // search for (*.EXT) fails. The label read is the last one added, at nb_filtres - 1.
    for (const char* e : {"ASC", "COL", "INI", "LAY", "MAT", "PCE", "TTU", "DXF", "DAO", "NIV", "DSA", "SAT", "SYM", "HUI",
                          "BMP", "TGA", "EQU", "FIC", "APP", "TRA", "PAP", "PRC", "PAS", "ASG", "TIF", "LWI", "DWG"}) {
        ASSERT_EQ(ajout_sfiltre(const_cast<char*>(e), &f), 0);
        std::string l = f.filtres_msg[f.nb_filtres - 1].str;
        EXPECT_NE(l.find(std::string("(*.") + e + ")"), std::string::npos) << e << ": " << l;
    }
    desalloc_sfiltre(&f);
    f_me_close();
}

class FileListsExhausted : public PolyEpuise {};

TEST_F(FileListsExhausted, AddsThatCannotGrowLeaveTheListsAsTheyWere)
{
    STRUCT_FICHIER l;
    init_sfichier(&l);
    // Whatever the refused allocations print is captured, so that it does not mix with the test
    // output.
    testing::internal::CaptureStdout();
    // Each addition must report 1 and leave neither a raised count nor a half-made array behind.
    // In the filters that concerns two arrays: one grown without the other would put labels and
    // extensions out of step.
    EXPECT_EQ(ajout_sfichier(const_cast<char*>("A.PCE"), &l), 1);
    STRUCT_SFILTRE f;
    init_sfiltre(&f);
    EXPECT_EQ(ajout_sfiltre_simple(const_cast<char*>("Parts"), const_cast<char*>("PCE"), &f), 1);
    EXPECT_EQ(ajout_sfiltre(const_cast<char*>("XYZ"), &f), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(l.nb_fics, 0);
    EXPECT_EQ(l.fics, nullptr);
    EXPECT_EQ(l.adrs.len, -1);
    EXPECT_EQ(f.nb_filtres, 0);
    EXPECT_EQ(f.filtres_msg, nullptr);
    EXPECT_EQ(f.filtres_ext, nullptr);
    // Releasing lists that never received an element must also succeed, so a caller can clean up
    // in the same way after a failure.
    EXPECT_EQ(desalloc_sfichier(&l), 0);
    EXPECT_EQ(desalloc_sfiltre(&f), 0);
}

// Memory runs out while the request is built: no dialog, nothing chosen, the error word set.
TEST(ChooserRequest, ThatCannotBeBuiltShowsNoDialog)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    char rep[LONG_SSTATE] = "/tmp/", nom[LONG_SSTATE] = "A.PCE", ext[] = "PCE", icones[] = "";
    testing::internal::CaptureStdout();
    std::vector<std::pair<void*, unsigned>> pris;
    // The pool is used up from the top: blocks of 4 MiB until one is refused, then of half that
    // size, and so on down to 8 bytes, so that small gaps are filled too. Each size is kept with
    // its block because freeC needs it.
    for (unsigned t = 1u << 22; t >= 8; t /= 2)
        while (void* p = mallocC(t)) pris.push_back({p, t});
    int erreur = 0;
    // A return of 0 means that nothing was chosen. The error word tells the reasons apart: it is 1
    // here, but 0 when select_un_fic is cancelled in the tests further down.
    EXPECT_EQ(select_un_fic_general(1, 1, icones, rep, ext, nom, &erreur), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(erreur, 1);
    EXPECT_STREQ(rep, "/tmp/");
    EXPECT_STREQ(nom, "A.PCE");
    // The blocks go back to the pool before the pool itself is released.
    for (auto& [p, t] : pris) freeC(p, t);
    desalloue_init();
    desalloue_allocC();
}

namespace fs = std::filesystem;

// The names of the viewable windows under w, to read a failure.
void noms_fenetres(Display* d, Window w, std::string& sortie)
{
    char* n = nullptr;
    XWindowAttributes a;
    if (XFetchName(d, w, &n) && n) {
        if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) sortie += std::string("[") + n + "] ";
        XFree(n);
    }
    Window r, p, *e = nullptr;
    unsigned nb = 0;
    // Xlib allocates the list of children, and it is null when there are none. It is freed after
    // the recursion, which still reads it.
    if (XQueryTree(d, w, &r, &p, &e, &nb)) {
        for (unsigned i = 0; i < nb; ++i) noms_fenetres(d, e[i], sortie);
        if (e) XFree(e);
    }
}

// A viewable window whose name holds the title, whatever its encoding (the dialogs' titles are
// compound strings); 0 when none.
Window cherche_titre(Display* d, Window w, const char* titre)
{
    XTextProperty t;
    // XGetWMName returns the raw property whatever its type, whereas XFetchName accepts plain
    // strings only. The bytes are copied with their count, since a value in another encoding need
    // not be a C string.
    if (XGetWMName(d, w, &t) && t.value) {
        const std::string n(reinterpret_cast<char*>(t.value), t.nitems);
        XFree(t.value);
        XWindowAttributes a;
        // A title that matches is not enough: IsViewable requires the window and all its ancestors
        // to be mapped, so a dialog that exists but is not shown yet is passed over and found on a
        // later try.
        if (n.find(titre) != std::string::npos && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
            return w;
    }
    Window r, p, *e = nullptr, trouve = 0;
    unsigned nb = 0;
    if (XQueryTree(d, w, &r, &p, &e, &nb)) {
        // The whole tree is searched, because a window manager may put a dialog inside a frame of
        // its own, so that it is no longer a direct child of the root. The search stops at the
        // first match.
        for (unsigned i = 0; i < nb && !trouve; ++i) trouve = cherche_titre(d, e[i], titre);
        if (e) XFree(e);
    }
    return trouve;
}

Window attend_titre(Display* d, const char* titre)
{
    // 3000 tries 20 ms apart wait about 60 seconds, plus the time of the searches. A return of 0
    // then means that the window never came, and callers must test for it.
    for (int i = 0; i < 3000; ++i) {
        if (Window w = cherche_titre(d, DefaultRootWindow(d), titre)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// The chooser over a main window of the application, with the shipped messages.
class Chooser : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        // A fatal failure in Graphics::SetUp only returns from that function. Without this test
        // the code below would go on and open a window without a working display.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ouvre_messages(zvtest::data_file("msg").string()));
        ASSERT_NE(open_main_window(), FEN_NON_OUVERTE);
        // Two files match the PCE filter and one does not. They are made before any dialog opens,
        // so that its first listing can hold them.
        for (const char* n : {"A.PCE", "B.PCE", "X.DXF"}) std::ofstream(dir_.file(n)) << "x\n";
        delai_script_ = std::chrono::milliseconds(200);
    }
    void TearDown() override
    {
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    // The user waits for the dialog, replaces the text of its selection field (which has the
    // keyboard) and presses Return; with no text, Return alone.
    std::function<void()> repond(const char* titre, std::string texte, bool efface = true)
    {
        return [=, this] {
            if (!attend_titre(peer_, titre)) {
                std::string n;
                noms_fenetres(peer_, DefaultRootWindow(peer_), n);
                // When the dialog does not appear, a picture of the screen is written if
                // ZV_SHOT_DIR is set, and the visible titles go into the failure message.
                if (const char* d = getenv("ZV_SHOT_DIR"))
                    (void)!system(("import -display " + server_->name() + " -window root " + d + "/echec.png").c_str());
                FAIL() << "no window " << titre << "; windows: " << n;
            }
            // The window can be viewable before its field has the keyboard. Keys sent too early
            // would be lost or go elsewhere.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // The cursor goes to the end and 120 characters are deleted backwards. A longer
            // proposed text would keep its beginning, and the typed path would be added to it.
            if (efface) {
                touche(XK_End);
                for (int i = 0; i < 120; ++i) touche(XK_BackSpace);
            }
            tape(texte.c_str());
            touche(XK_Return);
        };
    }
    std::string d() const { return dir_.path().string() + "/"; }
    zvtest::TempDir dir_;
};

TEST_F(Chooser, ChosenDirectoryAndNameComeBack)
{
    struct Cas {
        const char* nom;
        int mode;
        const char* propose;
        const char* titre;
        std::string tape;
        bool efface;
        const char* choisi;
    } cas[] = {
        // The proposed file is selected: Return takes it.
        {"existing file proposed", 0, "B.PCE", "Open a file", "", false, "B.PCE"},
        // Reading: a file that is not there is not proposed; the typed path is taken.
        {"typed path", 0, "NONE.PCE", "Open a file", "", true, "A.PCE"},
        // Saving: the name gets the filter's extension in upper case.
        {"saved under a new name", 1, "B.PCE", "Save a file", "", true, "NEW.PCE"},
        {"third kind", 2, "A.PCE", "Choose a file", "", false, "A.PCE"},
    };
    for (Cas& c : cas) {
        // The typed paths depend on the temporary directory and are filled in here by the name of
        // the case. A case renamed in the table without changing these lines would type an empty
        // text.
        if (!strcmp(c.nom, "typed path")) c.tape = d() + "A.PCE";
        // The typed name is new and NEW.PCE comes back, so the name itself is put in upper case,
        // not only the extension.
        if (!strcmp(c.nom, "saved under a new name")) c.tape = d() + "new";
        char rep[LONG_SSTATE], nom[LONG_SSTATE], ext[] = "PCE", icones[] = "";
        snprintf(rep, sizeof rep, "%s", d().c_str());
        snprintf(nom, sizeof nom, "%s", c.propose);
        // The -1 shows that a success really writes 0 into the error word.
        int erreur = -1;
        const int r = joue([&] { return select_un_fic(c.mode, icones, rep, ext, nom, &erreur); },
                           repond(c.titre, c.tape, c.efface));
        EXPECT_EQ(r, 1) << c.nom;
        EXPECT_EQ(erreur, 0) << c.nom;
        // The directory comes back with its final slash, in the same form as it was given.
        EXPECT_EQ(std::string(rep), d()) << c.nom;
        EXPECT_STREQ(nom, c.choisi) << c.nom;
    }
    screenshot("chooser_after");
}

// Cancel, and a chosen path that does not fit the 80-character slots: nothing chosen, the
// caller's directory and name exactly as they were.
TEST_F(Chooser, CancelOrAPathTooLongLeavesTheSlotsAlone)
{
    // The 80 letters alone overflow the directory slot, whatever the temporary path in front of
    // them, while the name A.PCE fits.
    const std::string longue = d() + std::string(80, 'd');
    fs::create_directory(longue);
    std::ofstream(longue + "/A.PCE") << "x\n";
    // Here it is the other way round: 84 + 4 = 88 characters are too many for the name slot, and
    // the directory fits. Each slot must be checked before either one is written, or the first
    // would be changed and the second refused.
    const std::string nom_long = std::string(84, 'N') + ".PCE";
    std::ofstream(dir_.file(nom_long)) << "x\n";
    struct Cas {
        const char* nom;
        std::function<void()> script;
    } cas[] = {
        {"cancelled", [this] {
             ASSERT_NE(attend_titre(peer_, "Open a file"), 0u);
             std::this_thread::sleep_for(std::chrono::milliseconds(500));
             screenshot("chooser");
             touche(XK_Escape);
         }},
        {"directory too long", repond("Open a file", longue + "/A.PCE")},
        {"name too long", repond("Open a file", d() + nom_long)},
    };
    for (const Cas& c : cas) {
        // Eight bytes beyond each slot are filled with # and compared as well. The copies cover
        // the whole arrays, including what follows the terminating zero, so even a write that
        // leaves the visible text equal is noticed.
        char rep[LONG_SSTATE + 8], nom[LONG_SSTATE + 8], ext[] = "PCE", icones[] = "";
        memset(rep, '#', sizeof rep);
        memset(nom, '#', sizeof nom);
        snprintf(rep, LONG_SSTATE, "%s", d().c_str());
        snprintf(nom, LONG_SSTATE, "%s", "B.PCE");
        char rep_avant[sizeof rep], nom_avant[sizeof nom];
        memcpy(rep_avant, rep, sizeof rep);
        memcpy(nom_avant, nom, sizeof nom);
        int erreur = -1;
        const int r = joue([&] { return select_un_fic(0, icones, rep, ext, nom, &erreur); }, c.script);
        // A path that does not fit is reported exactly like a cancel: 0 chosen and error word 0.
        EXPECT_EQ(r, 0) << c.nom;
        EXPECT_EQ(erreur, 0) << c.nom;
        EXPECT_EQ(memcmp(rep, rep_avant, sizeof rep), 0) << c.nom << ": " << rep;
        EXPECT_EQ(memcmp(nom, nom_avant, sizeof nom), 0) << c.nom << ": " << nom;
    }
}

}  // namespace
