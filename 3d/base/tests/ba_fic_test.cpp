// File names, temporary names, system variables and the directory table, on real files in a
// private work directory.
#include "ba_fic.h"
#include "ba_travail_test.h"
#include "zvtest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks the file-name and directory functions by their return codes and by the text left in
// caller-supplied buffers, mostly through tables of rows. The FileNames tests work on strings
// alone, while those of WorkDirectory first write VEKDIR.DAT, set environment variables or create
// files under dir_, and then call the function, which answers from that state. What a code means
// depends on the family: 0 is success for splitting, expansion and temporary names, but the table
// lookups return 1 for a name found. The temporary-name counter and the environment belong to the
// process, so they carry over from one test to the next.
TEST(FileNames, ComposeSeparatesOnlyWhereNeeded)
{
    // The slash goes between directory and file only if the directory does not already end in one:
    // "/" with "A.DAT" stays "/A.DAT". An empty file adds no trailing slash, giving "U:/d", and an
    // empty directory counts as the root, so "A" becomes "/A".
    const struct {
        const char *unite, *rep, *fic, *attendu;
    } cases[] = {
        {"", "/", "A.DAT", "/A.DAT"},
        {"", ".", "A.DAT", "./A.DAT"},
        {"", "/usr/data", "A.DAT", "/usr/data/A.DAT"},
        {"U:", "/d", "", "U:/d"},
        {"", "", "A", "/A"},
    };
    for (const auto& c : cases) {
        char sortie[TAILLE_NOM_FIC];
        EXPECT_EQ(compose_nom(c.unite, c.rep, c.fic, sortie), 0);
        EXPECT_STREQ(sortie, c.attendu) << c.rep << " + " << c.fic;
    }
}

TEST(FileNames, SplitFileNames)
{
    // A missing unit is taken from the default "D:", and a relative path is put behind "/home/u".
    // Once a unit is typed the default directory no longer applies: "U:file" lies in "/". Code 3
    // reports that no file name was left, after a final slash or in an empty text; blanks around
    // the last component are dropped.
    const struct {
        const char* nom;
        int code;
        const char *unite, *rep, *fic;
    } cases[] = {
        {"PIECE.ZOR", 0, "D:", "/home/u", "PIECE.ZOR"},
        {"U:/dir/sub/file", 0, "U:", "/dir/sub", "file"},
        {"U:/file", 0, "U:", "/", "file"},
        {"U:file", 0, "U:", "/", "file"},
        {"/abs/f", 0, "D:", "/abs", "f"},
        {"rel/f", 0, "D:", "/home/u/rel", "f"},
        {"/abs/dir/", 3, "D:", "/abs/dir", ":"},
        {"U:/d/  f  ", 0, "U:", "/d", "f"},
        {"", 3, "D:", "/home/u", ""},
    };
    for (const auto& c : cases) {
        char unite[TAILLE_NOM_FIC], rep[TAILLE_NOM_FIC], fic[TAILLE_NOM_FIC];
        // The three parts are compared for code 3 as well, so a refused name must still leave
        // defined text in each buffer.
        EXPECT_EQ(decomp_fic("D:", "/home/u", c.nom, unite, rep, fic), c.code) << c.nom;
        EXPECT_STREQ(unite, c.unite) << c.nom;
        EXPECT_STREQ(rep, c.rep) << c.nom;
        EXPECT_STREQ(fic, c.fic) << c.nom;
    }
}

TEST(FileNames, SplitDirectoryNames)
{
    // Here the last component belongs to the directory, so "sub" becomes "/home/u/sub" and a unit
    // alone means its root. A trailing slash gives code 2 with the text kept as typed, except for
    // "/" itself, which is a valid directory.
    const struct {
        const char* nom;
        int code;
        const char *unite, *rep;
    } cases[] = {
        {"/usr/data", 0, "D:", "/usr/data"},
        {"sub", 0, "D:", "/home/u/sub"},
        {"U:", 0, "U:", "/"},
        {"U:rel", 0, "U:", "/rel"},
        {"/usr/data/", 2, "D:", "/usr/data/"},
        {"/", 0, "D:", "/"},
    };
    for (const auto& c : cases) {
        char unite[TAILLE_NOM_FIC], rep[TAILLE_NOM_FIC];
        EXPECT_EQ(decomp_dir("D:", "/home/u", c.nom, unite, rep), c.code) << c.nom;
        EXPECT_STREQ(unite, c.unite) << c.nom;
        EXPECT_STREQ(rep, c.rep) << c.nom;
    }
}

TEST(FileNames, CleanNamesAndSeparators)
{
    char sortie[TAILLE_NOM_FIC];
    // The result tells whether the name had to change: the blank and the semicolon each become an
    // underscore and give 1, while letters, digits, hyphen, underscore and dot pass untouched and
    // give 0.
    EXPECT_EQ(nom_fic_ok("my piece;1.ZOR", sortie), 1);
    EXPECT_STREQ(sortie, "my_piece_1.ZOR");
    EXPECT_EQ(nom_fic_ok("Ok-name_2.dat", sortie), 0);
    EXPECT_STREQ(sortie, "Ok-name_2.dat");

    // The value returned is the length of the result, 5 for "/a/b/". Runs shrink to one separator,
    // but a trailing one stays, unlike with nettoye_adrs below, which also removes it.
    EXPECT_EQ(traite_separ_multiple('/', sortie, "//a///b/"), 5);
    EXPECT_STREQ(sortie, "/a/b/");
    tabchar t;
    string_init(&t);
    // The length passed is that of the text without its terminator, 9 characters here. string_init
    // has to come first, and string_desalloc releases the text at the end.
    ASSERT_EQ(string_alloc(&t, "//a///b//", 9), 0);
    EXPECT_EQ(nettoye_adrs(&t, '/'), 0);
    EXPECT_STREQ(t.str, "/a/b");
    string_desalloc(&t);

    // Works in place on both kinds of slash. A mixed run keeps its first character, so two slashes
    // and a backslash become "/", while a double backslash becomes a single one.
    char chemin[TAILLE_NOM_FIC] = "a//\\b\\\\c///";
    traite_slash_multiple(chemin);
    EXPECT_STREQ(chemin, "a/b\\c/");
    ote_dernier_slash(chemin);
    EXPECT_STREQ(chemin, "a/b\\c");
    // A path made of slashes alone must not become empty, since that would lose the root: one
    // slash is left.
    char racine[] = "///";
    ote_dernier_slash(racine);
    EXPECT_STREQ(racine, "/");

    char d[TAILLE_NOM_FIC];
    scopy("abcdef", 1, 3, d, 0);
    EXPECT_STREQ(d, "bcd");
}

// The work directory with a directory table written into it.
class WorkDirectory : public batest::WorkDir {
protected:
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next lookup. A second call truncates the file and replaces the whole table.
    void table(const std::string& texte)
    {
        std::ofstream(dir_ / "VEKDIR.DAT") << texte;
    }
    // An existing directory is accepted. The path comes back without a trailing slash, which is
    // why the expectations add "/" themselves where a function returns one.
    std::string sub(const char* nom)
    {
        fs::create_directories(dir_ / nom);
        return (dir_ / nom).string();
    }
};

TEST_F(WorkDirectory, TemporaryNamesAreCreatedInTurnAndNeverShared)
{
    const std::string rep = dir_.string();
    char a[TAILLE_NOM_FIC], b[TAILLE_NOM_FIC];
    // Later values are computed from these two names, so a failure here ends the test instead of
    // reading an undefined buffer.
    ASSERT_EQ(nomfic_tmp(rep.c_str(), a, 0), 0);
    ASSERT_EQ(nomfic_tmp(rep.c_str(), b, 0), 0);
    // The counter lives for the process: the first call of the test program may follow others.
    EXPECT_EQ(std::string(a).substr(5), ".TMP");
    // atoi stops at the dot and so reads just the counter. Five digits and a four-character
    // extension make the nine characters checked next.
    EXPECT_EQ(atoi(b), atoi(a) + 1);
    EXPECT_EQ(strlen(a), 9u);
    // Each name exists once found, private to its owner.
    struct stat st;
    ASSERT_EQ(stat((dir_ / a).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A name already present is passed over.
    char suivant[16];
    // Occupies the name the counter would give next. If b is 00042.TMP, the file planted is
    // 00043.sat, and the call with kind 8 has to move on to 00044.sat, two above b.
    snprintf(suivant, sizeof suivant, "%05d.sat", atoi(b) + 1);
    std::ofstream(dir_ / suivant) << "taken";
    char c[TAILLE_NOM_FIC];
    ASSERT_EQ(nomfic_tmp(rep.c_str(), c, 8), 0);
    EXPECT_EQ(atoi(c), atoi(b) + 2);
    EXPECT_STREQ(c + 5, ".sat");
    // The first byte is still that of "taken", so the search did not truncate the file it passed
    // over.
    EXPECT_EQ(std::ifstream(dir_ / suivant).rdbuf()->sgetc(), 't');
}

TEST_F(WorkDirectory, TemporaryNamesNeedTheWorkDirectory)
{
    char nom[TAILLE_NOM_FIC];
    // The kind selects the extension; 0 and the unlisted 42 both fall back to ".TMP".
    const struct {
        int genre;
        const char* ext;
    } cases[] = {{1, ".LS"}, {2, ".HC"}, {3, ".PL"}, {4, ".INT"}, {5, ".SRF"},
                 {6, ".QK"}, {7, ".ALT"}, {8, ".sat"}, {0, ".TMP"}, {42, ".TMP"}};
    for (const auto& c : cases) {
        EXPECT_EQ(nomfic_temporaire("", 42, c.genre, nom), 0);
        EXPECT_EQ(std::string(nom), std::string("00042") + c.ext);
    }
    // ZZCUR now names a directory that was never created. Both functions then answer 1, nomfic_tmp
    // even though the directory passed to it exists, and the name left in nom by the loop is
    // cleared.
    setenv("ZZCUR", (dir_ / "missing").c_str(), 1);
    EXPECT_EQ(nomfic_temporaire("", 1, 0, nom), 1);
    EXPECT_STREQ(nom, "");
    EXPECT_EQ(nomfic_tmp(dir_.c_str(), nom, 0), 1);
}

// The files of a directory with their contents.
std::map<std::string, std::string> contenu(const fs::path& rep)
{
    // The map sorts by name, so two snapshots compare equal whatever order the directory iterator
    // delivers.
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(rep)) {
        std::ifstream f(e.path());
        // Stream buffer iterators copy raw bytes, blanks and line ends included, where formatted
        // reading would skip them.
        m[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return m;
}

// Root writes whatever the mode says: the name is asked for by a child without root's rights.
TEST_F(WorkDirectory, TemporaryNamesInADirectoryNoOneCanWriteAreRefused)
{
    const std::string ro = sub("ro");
    // Has to be written before the mode becomes 0555, after which an unprivileged process can no
    // longer create files there.
    std::ofstream(fs::path(ro) / "PIECE.ZOR") << "kept";
    // The child runs as another user and needs execute permission on the parent directory to reach
    // "ro"; otherwise the refusal would come from the path and not from the missing write
    // permission.
    fs::permissions(dir_, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    chmod(ro.c_str(), 0555);
    const auto avant = contenu(ro);
    // Both values lie apart from the codes 0, 1 and 2 that the function gives in these tests, and
    // from the -1 of a child that could not start, so each outcome stays recognisable in r.
    enum { ECRIT_ENCORE = 91, NOM_RENDU = 92 };
    const int r = zvtest::run_unprivileged([&] {
        if (access(ro.c_str(), W_OK) == 0)
            return int(ECRIT_ENCORE);
        // The buffer starts non-empty, so a refusal that leaves it untouched also ends as
        // NOM_RENDU: the function must clear it.
        char nom[TAILLE_NOM_FIC] = "unset";
        const int code = nomfic_tmp(ro.c_str(), nom, 0);
        return nom[0] ? int(NOM_RENDU) : code;
    });
    // Write permission returns before the checks, because deleting PIECE.ZOR and the directory
    // later depends on it.
    chmod(ro.c_str(), 0700);
    EXPECT_NE(r, -1) << "the child could not leave root";
    EXPECT_NE(r, ECRIT_ENCORE) << "the child can still write in the directory";
    EXPECT_NE(r, NOM_RENDU) << "a name came back with the refusal";
    EXPECT_EQ(r, 2);
    // The refusal must leave no half-made file behind and must not alter the one present.
    EXPECT_EQ(contenu(ro), avant);
}

TEST_F(WorkDirectory, SystemVariablesExpand)
{
    setenv("ZVT_A", "  /opt/a ", 1);
    setenv("ZVT_B", "b", 1);
    setenv("ZVT_LONG", std::string(60, 'x').c_str(), 1);
    unsetenv("ZVT_NONE");
    // A variable name ends at a slash, a backslash or the next dollar sign, and blanks around its
    // value are dropped. An undefined variable and a value of 60 characters are treated alike:
    // code 1, the variable left out and the remaining text still delivered, here "/name".
    const struct {
        const char* texte;
        int code;
        const char* attendu;
    } cases[] = {
        {"$ZVT_A/data", 0, "/opt/a/data"},
        {"$ZVT_B$ZVT_B/x", 0, "bb/x"},
        {"$ZVT_B$ZVT_B", 0, "bb"},
        {"x\\$ZVT_B\\y", 0, "x\\b\\y"},
        {"$ZVT_NONE/name", 1, "/name"},
        {"$ZVT_LONG/name", 1, "/name"},
        {"plain", 0, "plain"},
    };
    for (const auto& c : cases) {
        char sortie[TAILLE_NOM_FIC];
        EXPECT_EQ(traite_var_env(c.texte, sortie), c.code) << c.texte;
        EXPECT_STREQ(sortie, c.attendu) << c.texte;
    }
}

TEST_F(WorkDirectory, EntryLinesSplitOnTheWordAlias)
{
    setenv("ZVT_ROOT", "/srv", 1);
    // The keyword matches in either case but only as a word of its own, so "/home/aliasx/d" stays
    // whole and serves as its own logical name. With nothing after the keyword, the logical name
    // is the text as typed, variable unexpanded, while the physical one is expanded and rid of
    // surplus slashes.
    const struct {
        const char* ligne;
        const char *logique, *physique;
    } cases[] = {
        {"/usr/data alias DONNEES", "DONNEES", "/usr/data"},
        {"/usr//data/// ALIAS  D2", "D2", "/usr/data"},
        {"$ZVT_ROOT/tools alias", "$ZVT_ROOT/tools", "/srv/tools"},
        {"/home/aliasx/d", "/home/aliasx/d", "/home/aliasx/d"},
        {"/", "/", "/"},
    };
    for (const auto& c : cases) {
        char log[VEKDIR_LONG_LOGIQUE + 1], phy[TAILLE_NOM_FIC];
        EXPECT_EQ(extrait_noms(c.ligne, 0, log, phy), 0) << c.ligne;
        EXPECT_STREQ(log, c.logique) << c.ligne;
        EXPECT_STREQ(phy, c.physique) << c.ligne;
    }
    char log[VEKDIR_LONG_LOGIQUE + 1], phy[TAILLE_NOM_FIC];
    // With its slash the path has 81 characters, beyond both limits. Each output is cut to its own
    // length, and the extra element of log holds the terminator.
    const std::string longue(80, 'p');
    extrait_noms(("/" + longue).c_str(), 0, log, phy);
    EXPECT_EQ(strlen(log), size_t(VEKDIR_LONG_LOGIQUE));
    EXPECT_EQ(strlen(phy), size_t(VEKDIR_LONG_PHYSIQUE));
}

TEST_F(WorkDirectory, LookupsFollowAreasAndStatus)
{
    const std::string outils = sub("tools"), mat = sub("toolmat"), data = sub("data");
    // The first lines mix case, leading blanks, a carriage return, an empty line and both comment
    // marks, all of which the reader must tolerate. TOOLMAT stands before TOOL because one keyword
    // begins with the other: matching by prefix alone would confuse the two areas.
    table("# directory table\n"
          "  STATUS INPUT off\r\n"
          "status file on\n"
          "\n"
          "/everywhere alias ALL\n"
          "{ comment\n"
          "AREA TOOLMAT\n" +
          mat + " alias MAT\n" + "AREA TOOL\n" + outils + " alias OUT\n" + "AREA DATA\n" +
          "AREA FICHE\n" + data + " alias FICHES\n" + "AREA NOWHERE\n" + "/nowhere alias NW\n");
    char phy[TAILLE_NOM_FIC], log[VEKDIR_LONG_LOGIQUE + 1];
    EXPECT_EQ(get_nom_dir_phy("MAT", 4, phy), 1);
    EXPECT_EQ(phy, mat);
    // A name found in another area does not count. The lookup returns 0 and hands back the name as
    // typed, so phy is usable either way.
    EXPECT_EQ(get_nom_dir_phy("MAT", 17, phy), 0);
    EXPECT_STREQ(phy, "MAT");
    EXPECT_EQ(get_nom_dir_phy(" OUT ", 17, phy), 1);
    EXPECT_EQ(phy, outils);
    // Consecutive AREA lines: the last decides.
    EXPECT_EQ(get_nom_dir_phy("FICHES", 2, phy), 0);
    EXPECT_EQ(get_nom_dir_phy("FICHES", 12, phy), 1);
    // Entries before the first AREA line belong to every kind, but are never the first of one.
    EXPECT_EQ(get_nom_dir_phy("ALL", 52, phy), 1);
    EXPECT_STREQ(phy, "/everywhere");
    EXPECT_EQ(get_nom_dir_log(outils.c_str(), 17, log), 1);
    EXPECT_STREQ(log, "OUT");
    // The first directory of a kind is returned with a slash added, unlike the lookup by name.
    EXPECT_EQ(get_premier_phy(4, phy), 1);
    EXPECT_EQ(phy, mat + "/");
    EXPECT_EQ(get_premier_phy(52, phy), 0);
    // An area of no known keyword selects no kind.
    EXPECT_EQ(get_nom_dir_phy("NW", 12, phy), 0);
    int table_on = -1, libre = -1;
    EXPECT_EQ(get_input_vekdir(&table_on, &libre), 0);
    EXPECT_EQ(table_on, 1);
    EXPECT_EQ(libre, 0);
}

TEST_F(WorkDirectory, AnAreaAtTheEndClosesEveryArea)
{
    // The entry stands before the first AREA line, so kind 17 finds it by name; the TOOL area
    // itself stays empty and has no first directory to give.
    table("STATUS FILE ON\nSTATUS INPUT OFF\n/a alias A\nAREA TOOL\n");
    char phy[TAILLE_NOM_FIC];
    EXPECT_EQ(get_nom_dir_phy("A", 17, phy), 1);
    EXPECT_EQ(get_premier_phy(17, phy), 0);
}

TEST_F(WorkDirectory, TableOffOrIncompleteAnswersNothing)
{
    // The first table is complete but switched off, so only the forced lookup finds the entry. The
    // second lacks its STATUS INPUT line and the third is empty; there even the forced lookup
    // fails.
    const struct {
        const char* texte;
        int force_trouve;
    } cases[] = {
        {"STATUS FILE OFF\nSTATUS INPUT OFF\n/a alias A\n", 1},
        {"STATUS FILE ON\nAREA TOOL\n/a alias A\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        table(c.texte);
        char phy[TAILLE_NOM_FIC];
        EXPECT_EQ(get_nom_dir_phy("A", 17, phy), 0) << c.texte;
        // Must be read before the forced lookup, which writes to the same buffer.
        EXPECT_STREQ(phy, "A");
        EXPECT_EQ(get_nom_dir_phy_force("A", 17, phy), c.force_trouve) << c.texte;
        int t = -1, l = -1;
        // A table that is off or incomplete leaves input free, even in the first row, whose own
        // line says STATUS INPUT OFF.
        get_input_vekdir(&t, &l);
        EXPECT_EQ(t, 0);
        EXPECT_EQ(l, 1);
    }
    fs::remove(dir_ / "VEKDIR.DAT");
    char phy[TAILLE_NOM_FIC];
    EXPECT_EQ(get_nom_dir_phy("A", 17, phy), 0);
}

TEST_F(WorkDirectory, TypedDirectoriesAreResolvedAndChecked)
{
    const std::string outils = sub("tools");
    setenv("ZVT_WORK", dir_.c_str(), 1);
    unsetenv("ZVT_NONE");
    table("STATUS FILE ON\nSTATUS INPUT OFF\nAREA TOOL\n" + outils + " alias OUT\n" +
          "/not/there alias GONE\n");
    // Logical and physical names are both accepted, and each brings back the other. A trailing
    // slash stays in the logical text but is removed from the physical one. GONE resolves yet
    // gives 1, as its directory does not exist. When a variable cannot be expanded, the physical
    // text is the input as typed.
    const struct {
        std::string saisie;
        int code;
        std::string logique, physique;
    } cases[] = {
        {"", 0, "", ""},
        {"OUT", 0, "OUT", outils},
        {outils, 0, "OUT", outils},
        {"$ZVT_WORK/tools/", 0, outils + "/", outils},
        {"GONE", 1, "GONE", "/not/there"},
        {"$ZVT_NONE/tools", 1, "/tools", "$ZVT_NONE/tools"},
    };
    for (const auto& c : cases) {
        char log[TAILLE_NOM_FIC], phy[TAILLE_NOM_FIC];
        EXPECT_EQ(verif_dir_lp(c.saisie.c_str(), 17, log, phy), c.code) << c.saisie;
        EXPECT_EQ(log, c.logique) << c.saisie;
        EXPECT_EQ(phy, c.physique) << c.saisie;
    }
    // With free input on, an unexpandable directory is still checked as typed.
    table("STATUS FILE ON\nSTATUS INPUT ON\n");
    char log[TAILLE_NOM_FIC], phy[TAILLE_NOM_FIC];
    EXPECT_EQ(verif_dir_lp("$ZVT_NONE", 17, log, phy), 1);
    // Blanks alone are refused, whereas the empty text passed verif_dir_lp above with 0.
    char vide[TAILLE_NOM_FIC] = "  ";
    EXPECT_EQ(test_dir_lp(vide, 17, ""), 1);
    EXPECT_EQ(test_dir_zor("", 2), 0);
}

TEST_F(WorkDirectory, FilesByDirectoryAndName)
{
    const std::string rep = dir_.string();
    // Without a file name there is nothing to open, and the result is null.
    EXPECT_EQ(fopen_zor(rep.c_str(), "", 1), nullptr);
    EXPECT_NE(test_fic_zor(rep.c_str(), "F.DAT", 2), 0);
    FILE* f = fopen_zor(rep.c_str(), "F.DAT", 1);
    ASSERT_NE(f, nullptr);
    fputs("line\n", f);
    fclose(f);
    EXPECT_EQ(test_fic_zor(rep.c_str(), "F.DAT", 2), 0);
    EXPECT_EQ(test_fic_zor(rep.c_str(), "F.DAT", 1), 0);
    // Mode 4 appends: the two lines read back give "linemore", while mode 1 above created the
    // file.
    f = fopen_zor(rep.c_str(), "F.DAT", 4);
    ASSERT_NE(f, nullptr);
    fputs("more\n", f);
    fclose(f);
    std::ifstream in(dir_ / "F.DAT");
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a + b, "linemore");
    EXPECT_EQ(suppfic_zor(rep.c_str(), "F.DAT"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "F.DAT"));
    // Deleting a file that is already gone also counts as success.
    EXPECT_EQ(suppfic_zor(rep.c_str(), "F.DAT"), 0);
    EXPECT_EQ(test_dir_zor(rep.c_str(), 1), 0);
    EXPECT_NE(test_dir_zor((rep + "/none").c_str(), 2), 0);
}

TEST_F(WorkDirectory, ProgramDirectories)
{
    const std::string bin = sub("bin");
    // The stream creates the file without execute permission, so the search has to go by its
    // presence in the directory.
    std::ofstream(dir_ / "bin" / "zvtprog") << "#!/bin/sh\n";
    // Copied into a string at once, since setenv may invalidate the pointer that getenv returned.
    const std::string ancien = getenv("PATH") ? getenv("PATH") : "";
    // The first entry does not exist, so the search must go on to the second.
    setenv("PATH", ("/nonexistent:" + bin).c_str(), 1);
    char rep[TAILLE_NOM_FIC], prog[TAILLE_NOM_FIC];
    EXPECT_EQ(recupmain_dir_prog("zvtprog", rep, prog), 0);
    EXPECT_EQ(rep, bin + "/");
    EXPECT_STREQ(prog, "zvtprog");
    // A name containing a slash is split at its last one. PATH no longer lists /usr/bin here, so
    // the directory can only come from the name.
    EXPECT_EQ(recupmain_dir_prog("/usr/bin/zvcam", rep, prog), 0);
    EXPECT_STREQ(rep, "/usr/bin/");
    EXPECT_STREQ(prog, "zvcam");
    getdirprog("no-such-program", rep);
    EXPECT_STREQ(rep, "");
    // Later tests of the same process need the former search path.
    setenv("PATH", ancien.c_str(), 1);
}

TEST(FileNames, VersionTexts)
{
    char sortie[TAILLE_NOM_FIC];
    get_version_catal("", sortie);
    EXPECT_EQ(std::string(sortie).substr(0, 9), "???      ");
    get_version_catal("CATAL", sortie);
    EXPECT_EQ(std::string(sortie).substr(0, 9), "CATAL    ");
    EXPECT_EQ(get_bdd_modif(), 1);
    // Starts at 7 to show that the function writes 0 even when it returns -1.
    int types = 7;
    EXPECT_EQ(get_typebdd(&types), -1);
    EXPECT_EQ(types, 0);
}

}  // namespace
