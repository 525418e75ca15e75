// System commands and directory trees on real files, real child processes and a DOS-disc image
// written by mtools.
#include "ba_sys.h"
#include "ba_alloc_test.h"
#include "ba_travail_test.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Names that a shell would split, expand or take as options.
const char* const noms_difficiles[] = {
    "a b.txt", "quote'd \"x\".txt", "semi;colon;rm -rf x", "$(touch PWNED)", "`touch PWNED2`",
    "-rf", "--", "-", "*", "back\\slash", "tab\there", " lead and trail ", "new\nline", "a|b>c<d&e",
};

// A file that cannot be opened gives an empty text, so comparing with non-empty contents also
// proves that the file exists.
std::string lit(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// An existing file is emptied first. Parent directories are not created, and a failed write is not
// reported, so the caller has to make the directory beforehand.
void ecrit(const fs::path& p, const std::string& texte)
{
    std::ofstream f(p, std::ios::binary);
    f << texte;
}

// The whole state of a directory tree: every path (links not followed) with its kind and content.
std::map<std::string, std::string> etat_arbre(const fs::path& racine)
{
    std::map<std::string, std::string> e;
    // A missing root gives the same empty map as an empty directory; tests that care about the
    // difference check fs::exists as well.
    if (!fs::exists(racine))
        return e;
    for (auto i = fs::recursive_directory_iterator(racine); i != fs::recursive_directory_iterator(); ++i) {
        const fs::path& p = i->path();
        const std::string r = fs::relative(p, racine).string();
        // The link test comes first because is_directory follows links: a link to a directory
        // would otherwise be recorded as "dir" and its target lost.
        if (fs::is_symlink(i->symlink_status()))
            e[r] = "link:" + fs::read_symlink(p).string();
        else if (i->is_directory())
            e[r] = "dir";
        else
            e[r] = "file:" + lit(p);
    }
    return e;
}

// Runs f with the standard output caught in a file; gives what was printed.
std::string sortie_de(const std::function<void()>& f)
{
    // Text already buffered must go to the real output before descriptor 1 is switched, or it
    // would end up in the caught text.
    fflush(stdout);
    char modele[] = "/tmp/zvsysoutXXXXXX";
    // mkstemp replaces the X's in place, so modele then holds the real name that lit and unlink
    // use below.
    const int fd = mkstemp(modele);
    const int garde = dup(1);
    // Redirecting the descriptor rather than a C++ stream also catches what child processes print,
    // since they inherit descriptor 1.
    dup2(fd, 1);
    f();
    // This flush belongs before the restore: text that f left in the buffer would otherwise go to
    // the real output.
    fflush(stdout);
    dup2(garde, 1);
    close(garde);
    close(fd);
    const std::string s = lit(modele);
    unlink(modele);
    return s;
}

// Gives the tests two empty directories, "un" and "deux", with the scratch directory as the
// current one, so that paths can be given absolute or relative. PATH and the current directory
// belong to the whole process, so both are saved in SetUp and put back in TearDown.
class SysCommands : public batest::WorkDir {
protected:
    void SetUp() override
    {
        batest::WorkDir::SetUp();
        a_ = dir_ / "un";
        b_ = dir_ / "deux";
        fs::create_directories(a_);
        fs::create_directories(b_);
        // Our own programs first, as the program finds them beside itself.
        const char* chemin = getenv("PATH");
        // Copied into a string at once, because the pointer from getenv may no longer hold after
        // the setenv that follows.
        ancien_path_ = chemin ? chemin : "";
        setenv("PATH", (std::string(ZV_PROGRAMMES_DIR) + ":" + ancien_path_).c_str(), 1);
        ancien_dir_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        // Leaves the scratch directory before the base class finishes with it.
        fs::current_path(ancien_dir_);
        setenv("PATH", ancien_path_.c_str(), 1);
        batest::WorkDir::TearDown();
    }
    // Nothing that a shell would have run has left a trace.
    void aucune_trace()
    {
        // The starting directory is searched too, since a command run through a shell might have
        // worked there instead of in the scratch directory.
        for (const fs::path& d : {dir_, a_, b_, ancien_dir_}) {
            EXPECT_FALSE(fs::exists(d / "PWNED")) << d;
            EXPECT_FALSE(fs::exists(d / "PWNED2")) << d;
        }
    }
    fs::path a_, b_, ancien_dir_;
    std::string ancien_path_;
};

TEST_F(SysCommands, CopyMoveRemoveKeepExactNames)
{
    // Each name goes through the same circuit: code 2 copies it from un to deux, 5 renames it
    // there, 10 moves it back to un under the new name and 11 removes it. At the end the original
    // is removed too, so the next name starts with both directories empty.
    for (const char* nom : noms_difficiles) {
        const std::string contenu = std::string("contents of ") + nom;
        ecrit(a_ / nom, contenu);
        EXPECT_EQ(fct_system(2, a_.c_str(), nom, b_.c_str(), nom), 0) << nom;
        EXPECT_EQ(lit(b_ / nom), contenu) << nom;
        const std::string deplace = std::string("moved ") + nom;
        EXPECT_EQ(fct_system(5, b_.c_str(), nom, b_.c_str(), deplace.c_str()), 0) << nom;
        EXPECT_FALSE(fs::exists(b_ / nom)) << nom;
        EXPECT_EQ(lit(b_ / deplace), contenu) << nom;
        EXPECT_EQ(fct_system(10, b_.c_str(), deplace.c_str(), a_.c_str(), deplace.c_str()), 0) << nom;
        EXPECT_EQ(lit(a_ / deplace), contenu) << nom;
        EXPECT_EQ(fct_system(11, a_.c_str(), deplace.c_str(), "", ""), 0) << nom;
        EXPECT_FALSE(fs::exists(a_ / deplace)) << nom;
        // The source is still there, alone.
        EXPECT_EQ(etat_arbre(a_), (std::map<std::string, std::string>{{nom, "file:" + contenu}})) << nom;
        // The move with code 10 must not leave its source behind in deux.
        EXPECT_TRUE(etat_arbre(b_).empty()) << nom;
        EXPECT_EQ(fct_system(11, a_.c_str(), nom, "", ""), 0) << nom;
        EXPECT_TRUE(etat_arbre(a_).empty()) << nom;
    }
    aucune_trace();
}

TEST_F(SysCommands, DirectoriesWithExactNames)
{
    // Code 3 creates a directory and code 4 removes it; the whole path goes in the first argument
    // and the other three stay empty.
    for (const char* nom : noms_difficiles) {
        const fs::path d = a_ / nom;
        EXPECT_EQ(fct_system(3, d.c_str(), "", "", ""), 0) << nom;
        EXPECT_TRUE(fs::is_directory(d)) << nom;
        // A name split at its blanks would have made more than one entry.
        EXPECT_EQ(etat_arbre(a_).size(), 1u) << nom;
        // Not empty: kept whole.
        ecrit(d / "f", "x");
        const auto avant = etat_arbre(a_);
        EXPECT_NE(fct_system(4, d.c_str(), "", "", ""), 0) << nom;
        EXPECT_EQ(etat_arbre(a_), avant) << nom;
        fs::remove(d / "f");
        EXPECT_EQ(fct_system(4, d.c_str(), "", "", ""), 0) << nom;
        EXPECT_TRUE(etat_arbre(a_).empty()) << nom;
    }
    aucune_trace();
}

TEST_F(SysCommands, FailuresLeaveEverythingAsItWas)
{
    ecrit(a_ / "f.txt", "one");
    ecrit(b_ / "g.txt", "two");
    fs::create_directories(a_ / "sub");
    ecrit(a_ / "sub" / "h", "three");
    // The paths are relative to the scratch directory that SetUp made current. Each row must fail,
    // and the tree as a whole must compare equal before and after.
    const struct {
        int code;
        const char *r1, *n1, *r2, *n2;
    } cases[] = {
        {2, "un", "absent", "deux", "x"},      // copy of a missing file
        {2, "un", "sub", "deux", "x"},         // copy of a directory
        {2, "un", "f.txt", "un", "f.txt"},     // copy onto itself
        {2, "un", "f.txt", "absent/dir", "x"}, // into a missing directory
        {5, "un", "absent", "deux", "x"},      // move of a missing file
        {5, "un", "f.txt", "absent/dir", "x"}, // into a missing directory
        {11, "un", "absent", "", ""},          // removal of a missing file
        {11, "un", "sub", "", ""},             // rm refuses a directory
        {3, "un/sub", "", "", ""},             // the directory exists
        {4, "un/sub", "", "", ""},             // not empty
        {4, "un/absent", "", "", ""},
        {0, "un", "f.txt", "deux", "x"},       // unknown codes
        {12, "un", "f.txt", "deux", "x"},
        {-3, "un", "f.txt", "deux", "x"},
    };
    for (const auto& c : cases) {
        const auto avant = etat_arbre(dir_);
        int r = 0;
        const std::string sortie = sortie_de([&] { r = fct_system(c.code, c.r1, c.n1, c.r2, c.n2); });
        EXPECT_NE(r, 0) << c.code << " " << c.n1;
        EXPECT_EQ(etat_arbre(dir_), avant) << c.code << " " << c.n1;
        // Codes 1 to 11 are known. A known command that fails prints nothing on the standard
        // output, while 0, 12 and -3 give the message.
        const bool inconnu = c.code < 1 || c.code > 11;
        EXPECT_EQ(sortie, inconnu ? "fct_system : Commande inconnue \n" : "") << c.code;
    }
}

TEST_F(SysCommands, CopyIntoADirectoryAndOverAFile)
{
    ecrit(a_ / "f.txt", "new");
    // The old content is longer than the new one, so the exact comparison shows that the file was
    // cut and not just overwritten at its start.
    ecrit(b_ / "f.txt", "old and longer");
    EXPECT_EQ(fct_system(2, "un", "f.txt", "deux", "f.txt"), 0);
    EXPECT_EQ(lit(b_ / "f.txt"), "new");
    fs::create_directories(b_ / "in");
    // The target "in" is an existing directory, so the file goes inside it and keeps its own name.
    EXPECT_EQ(fct_system(2, "un", "f.txt", "deux", "in"), 0);
    EXPECT_EQ(lit(b_ / "in" / "f.txt"), "new");
    // With an empty target name the directory itself is the destination. A copy made just above
    // already lies there, so this move also meets an existing file.
    EXPECT_EQ(fct_system(5, "un", "f.txt", "deux/in", ""), 0);
    EXPECT_FALSE(fs::exists(a_ / "f.txt"));
}

TEST_F(SysCommands, RemoveEveryFileOfADirectory)
{
    for (const char* nom : noms_difficiles)
        ecrit(a_ / nom, nom);
    ecrit(a_ / ".hidden", "h");
    // The hidden file must go as well, which a shell's "*" would have left out.
    EXPECT_EQ(detruit_tous_fichiers(a_.c_str()), 0);
    EXPECT_TRUE(etat_arbre(a_).empty());
    // A subdirectory is refused, the files beside it still go.
    fs::create_directories(a_ / "sub");
    ecrit(a_ / "x", "x");
    // The name "*" stands for all files here. The result is 1 because "sub" could not be removed,
    // even though x was. In the copy test the file really named "*" is alone in its directory when
    // removed, so both meanings give the same result there.
    EXPECT_EQ(fct_system(11, a_.c_str(), "*", "", ""), 1);
    EXPECT_EQ(etat_arbre(a_), (std::map<std::string, std::string>{{"sub", "dir"}}));
    EXPECT_EQ(fct_system(11, (dir_ / "absent").c_str(), "*", "", ""), 1);
}

TEST_F(SysCommands, PagedListingShowsTheExactFile)
{
    for (const char* nom : {"a b.txt", "-rf", "$(touch PWNED)", "semi;colon"}) {
        ecrit(a_ / nom, "12345");
        // A start value that no check expects, so a result of 0 must come from the call.
        int r = -5;
        const std::string s = sortie_de([&] { r = fct_system(1, a_.c_str(), nom, "", ""); });
        EXPECT_EQ(r, 0) << nom;
        EXPECT_NE(s.find(nom), std::string::npos) << nom << ": " << s;
        EXPECT_NE(s.find(" 5 "), std::string::npos) << s;  // the size of a long listing
        // One newline means one listed file, with no heading and no neighbours.
        EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1) << s;
        fs::remove(a_ / nom);
    }
    int r = 0;
    sortie_de([&] { r = fct_system(1, a_.c_str(), "absent", "", ""); });
    EXPECT_NE(r, 0);
    aucune_trace();
}

TEST_F(SysCommands, OutsideProgramsGetTheirArgumentsOneByOne)
{
    // A program of our own that writes each argument on a line of its own.
    const fs::path prog = dir_ / "bin dir" / "args prog";
    fs::create_directories(prog.parent_path());
    // The script writes its arguments in brackets, one per line, to "out" beside itself. Its exit
    // status 3 differs from plain success and failure, so the checks can tell that this program
    // ran and that its status came back.
    ecrit(prog, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$(dirname \"$0\")/out\"\nexit 3\n");
    fs::permissions(prog, fs::perms::owner_all);
    // The null pointer ends the list and the program's own name is not in it. The empty argument
    // must arrive as "[]" and not vanish.
    const char* const args[] = {"$(touch PWNED)", "a b", "-", "", "x;y", nullptr};
    EXPECT_EQ(appel_system(prog.c_str(), args), 3);
    EXPECT_EQ(lit(prog.parent_path() / "out"), "[$(touch PWNED)]\n[a b]\n[-]\n[]\n[x;y]\n");
    // cmd_system: trimmed directory and name, the text split at blanks.
    const struct {
        // Runs of blanks separate words without giving empty arguments, and quoting or
        // substitution does not exist: "$(touch PWNED) ;rm" becomes three plain words.
        const char* texte;
        const char* attendu;
    } cases[] = {
        {"", ""},
        {"one", "[one]\n"},
        {"  a   b c ", "[a]\n[b]\n[c]\n"},
        {"$(touch PWNED) ;rm", "[$(touch]\n[PWNED)]\n[;rm]\n"},
    };
    // The outer blanks must be trimmed while those inside "bin dir" and "args prog" are kept.
    const std::string rep = "  " + prog.parent_path().string() + "  ";
    for (const auto& c : cases) {
        EXPECT_EQ(cmd_system(rep.c_str(), " args prog ", c.texte), 3) << c.texte;
        EXPECT_EQ(lit(prog.parent_path() / "out"), c.attendu) << c.texte;
    }
    aucune_trace();
}

TEST_F(SysCommands, StatusOfOutsidePrograms)
{
    const fs::path batch = dir_ / "VEK5.BAT";
    // A batch file without "#!" runs through the shell.
    ecrit(batch, "echo ran > \"$PWD/ran\"\n");
    fs::permissions(batch, fs::perms::owner_all);
    EXPECT_EQ(cmd_system(dir_.c_str(), "VEK5.BAT", ""), 0);
    EXPECT_EQ(lit(dir_ / "ran"), "ran\n");
    const char* const aucun[] = {nullptr};
    const char* const faux[] = {"-c", "exit 7", nullptr};
    // The inner shell kills itself, so the program ends by a signal and not with an exit status.
    const char* const tue[] = {"-c", "kill -9 $$", nullptr};
    EXPECT_EQ(appel_system("sh", faux), 7);
    // A death by signal n is given as 128 + n, the convention of shells, here 137.
    EXPECT_EQ(appel_system("sh", tue), 128 + 9);
    EXPECT_EQ(appel_system("true", aucun), 0);
    // -1 means that the program could not be started, whether its name was looked up in PATH or
    // given as a path. A blank name ends the same way in cmd_system.
    EXPECT_EQ(appel_system("no-such-program-here", aucun), -1);
    EXPECT_EQ(appel_system((dir_ / "absent").c_str(), aucun), -1);
    EXPECT_EQ(cmd_system(dir_.c_str(), "absent", ""), -1);
    EXPECT_EQ(cmd_system("", "no-such-program-here", ""), -1);
    EXPECT_EQ(cmd_system("", "   ", ""), -1);
    // With an empty directory the name is looked up in PATH.
    EXPECT_EQ(cmd_system("", "true", "x y"), 0);
    // The installation's menuswap, found with the program, swaps nothing.
    EXPECT_EQ(cmd_system("", "menuswap", ""), 0);
}

// The DOS-disc commands on a disc image formatted by mtools.
TEST_F(SysCommands, DosDiscCommandsOnAnImage)
{
    const fs::path image = dir_ / "disc.ima";
    // mformat's -C creates the image file, -f 1440 gives the size of the disc in kilobytes, and
    // "::" names the drive that stands for the file after -i.
    const std::string format = "mformat -C -f 1440 -i '" + image.string() + "' :: >/dev/null 2>&1";
    ASSERT_EQ(std::system(format.c_str()), 0);
    // Maps drive a: to the image, so the commands below can use ordinary a: paths without a real
    // disc drive.
    ecrit(dir_ / "mtoolsrc", "drive a: file=\"" + image.string() + "\"\nmtools_skip_check=1\n");
    // Set before the first disc command, because the mtools programs started from here inherit it
    // from the environment.
    setenv("MTOOLSRC", (dir_ / "mtoolsrc").c_str(), 1);
    const char* const noms[] = {"-rf", "a b.txt", "$(touch PWNED)"};
    // Code 8 makes a directory on the disc, 7 copies in either direction, 6 lists and 9 removes a
    // directory. The same name serves as directory and as file, so both kinds of path carry the
    // difficult characters.
    for (const char* nom : noms) {
        ecrit(a_ / nom, std::string("dos ") + nom);
        EXPECT_EQ(fct_system(8, (std::string("a:/d ") + nom).c_str(), "", "", ""), 0) << nom;
        EXPECT_EQ(fct_system(7, a_.c_str(), nom, (std::string("a:/d ") + nom).c_str(), nom), 0) << nom;
        std::string s;
        int r = -5;
        s = sortie_de([&] { r = fct_system(6, (std::string("a:/d ") + nom).c_str(), "", "", ""); });
        EXPECT_EQ(r, 0) << nom;
        EXPECT_NE(s.find(nom), std::string::npos) << s;
        // Back from the disc, byte for byte.
        EXPECT_EQ(fct_system(7, (std::string("a:/d ") + nom).c_str(), nom, b_.c_str(), nom), 0) << nom;
        EXPECT_EQ(lit(b_ / nom), std::string("dos ") + nom);
        // Not empty: refused.
        EXPECT_NE(fct_system(9, (std::string("a:/d ") + nom).c_str(), "", "", ""), 0) << nom;
    }
    // An empty directory goes.
    EXPECT_EQ(fct_system(8, "a:/empty", "", "", ""), 0);
    EXPECT_EQ(fct_system(9, "a:/empty", "", "", ""), 0);
    std::string s = sortie_de([&] { fct_system(6, "a:/", "", "", ""); });
    EXPECT_EQ(s.find("EMPTY"), std::string::npos) << s;
    // A second removal must fail, which shows that the first one really took the directory away.
    EXPECT_NE(fct_system(9, "a:/empty", "", "", ""), 0);
    unsetenv("MTOOLSRC");
    aucune_trace();
}

// ---- Trees.

class DirTree : public SysCommands {
protected:
    void TearDown() override
    {
        // Frees the global tree even when an assertion left the test early, so that the next one
        // does not start with it.
        desaloue_liste();
        SysCommands::TearDown();
    }
    // The children of a node as (name, size) in order.
    static std::vector<std::string> enfants(const dir_list* n)
    {
        // Walks from the first child (fils) along the siblings (frere). The text is taken by its
        // stored length, and a null node gives an empty list.
        std::vector<std::string> v;
        for (const dir_list* f = n ? n->fils : nullptr; f; f = f->frere)
            v.emplace_back(f->directory.str, static_cast<size_t>(f->directory.len));
        return v;
    }
    // The same level read independently: readdir's order, kept by the directory iterator.
    static std::vector<std::string> attendu(const fs::path& d, bool fichiers, const std::string& ext = "")
    {
        // The order is left unsorted on purpose, because the tree has to keep the order in which
        // the directory is read. The extension is what follows the last dot, compared with case;
        // "" and "*" both let every regular file through.
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(d)) {
            if (fichiers ? !e.is_regular_file() : !e.is_directory())
                continue;
            const std::string n = e.path().filename().string();
            const size_t point = n.rfind('.');
            if (!ext.empty() && ext != "*" && (point == std::string::npos || n.substr(point + 1) != ext))
                continue;
            v.push_back(n);
        }
        return v;
    }
};

TEST_F(DirTree, LevelsMatchAnIndependentListing)
{
    // The fixed seed gives the same names and sizes at each run, so a failure can be repeated.
    std::mt19937 g(31);
    const char* const ext[] = {"DAT", "ZOR", "txt", ""};
    for (int i = 0; i < 40; ++i) {
        // One remainder in four gives a name without a dot; the others take one of the first three
        // extensions.
        const std::string n = "f" + std::to_string(i) + (g() % 4 == 3 ? "" : std::string(".") + ext[g() % 3]);
        ecrit(a_ / n, std::string(g() % 500, 'x'));
    }
    // These directories end in ".DAT" so that the filter "DAT" would show them if it looked at the
    // name alone.
    for (int i = 0; i < 8; ++i)
        fs::create_directories(a_ / ("d" + std::to_string(i) + ".DAT") / ("s" + std::to_string(i)));
    // This file lies one level down and must not appear in a list of a_, even though its extension
    // matches.
    ecrit(a_ / "d3.DAT" / "inner.DAT", "in");
    for (const char* filtre : {"*", "", "DAT", "ZOR", "txt", "NONE"}) {
        ASSERT_EQ(creer_liste_fic(a_.c_str(), filtre), 0) << filtre;
        EXPECT_EQ(enfants(get_dir_origine()), attendu(a_, true, filtre)) << filtre;
        for (const dir_list* f = get_dir_origine()->fils; f; f = f->frere) {
            const fs::path p = a_ / f->directory.str;
            EXPECT_EQ(f->taille, fs::file_size(p)) << p;
            EXPECT_EQ(f->fils, nullptr);
            EXPECT_EQ(f->pere, get_dir_origine());
            struct stat s;
            ASSERT_EQ(stat(p.c_str(), &s), 0);
            // Zeroed first, then filled with local time, the form in which the tree stores its
            // dates.
            tm t{};
            localtime_r(&s.st_mtime, &t);
            // tm_year counts from 1900 and tm_mon from 0. Year value 100, third month, fifth day
            // gives 1000000 + 300 + 5 = 1000305.
            EXPECT_EQ(f->date, static_cast<uint32_t>(t.tm_year * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday));
            // Hours and minutes share one number, so 9:05 is 905; the seconds are dropped.
            EXPECT_EQ(f->heure, t.tm_hour * 100 + t.tm_min);
        }
        desaloue_liste();
    }
    // Subdirectories only, one level or all.
    ASSERT_EQ(creer_arbo_dir(a_.c_str(), 0), 0);
    EXPECT_EQ(enfants(get_dir_origine()), attendu(a_, false));
    for (const dir_list* f = get_dir_origine()->fils; f; f = f->frere)
        EXPECT_EQ(f->fils, nullptr);
    ASSERT_EQ(creer_arbo_dir((a_.string() + "/").c_str(), 1), 0);
    EXPECT_EQ(enfants(get_dir_origine()), attendu(a_, false));
    for (const dir_list* f = get_dir_origine()->fils; f; f = f->frere)
        EXPECT_EQ(enfants(f), attendu(a_ / f->directory.str, false));
}

TEST_F(DirTree, TrailingSlashBuildsTheSameTreeAndPathsCompose)
{
    fs::create_directories(a_ / "x" / "y");
    fs::create_directories(a_ / "z");
    // The same checks run on both spellings, since a slash kept at the end would show up doubled
    // in the composed paths.
    for (const std::string& rep : {a_.string(), a_.string() + "/"}) {
        ASSERT_EQ(creer_arbo_dir(rep.c_str(), 1), 0);
        char p[DIR_TAILLE_CHEMIN], nom[DIR_TAILLE_NOM];
        get_nom_dir(nom);
        EXPECT_EQ(std::string(nom), a_.string().substr(1));  // the root: the base after its first "/"
        ASSERT_EQ(get_dir_comp(p), 0);
        EXPECT_EQ(std::string(p), a_.string());
        // cherch_dir makes the node found current, and get_nom_dir, get_dir_comp and get_pere all
        // work from that node. After get_pere the composed path is therefore that of x.
        ASSERT_EQ(cherch_dir((a_ / "x" / "y").c_str()), 0);
        get_nom_dir(nom);
        EXPECT_STREQ(nom, "y");
        ASSERT_EQ(get_dir_comp(p), 0);
        EXPECT_EQ(std::string(p), (a_ / "x" / "y").string());
        EXPECT_EQ(get_pere(), 0);
        ASSERT_EQ(get_dir_comp(p), 0);
        EXPECT_EQ(std::string(p), (a_ / "x").string());
        desaloue_liste();
    }
    // A base without "/" names its root "root".
    fs::current_path(a_);
    ASSERT_EQ(creer_arbo_dir("x", 1), 0);
    char nom[DIR_TAILLE_NOM], p[DIR_TAILLE_CHEMIN];
    get_nom_dir(nom);
    EXPECT_STREQ(nom, "root");
    // The path starts with the base as it was given, "x", although the root node is named "root".
    ASSERT_EQ(cherch_dir("x/y"), 0);
    ASSERT_EQ(get_dir_comp(p), 0);
    EXPECT_STREQ(p, "x/y");
    // A null node is refused with 1.
    EXPECT_EQ(dir_comp(nullptr, p), 1);
}

TEST_F(DirTree, SearchAndNavigationAtTheEdges)
{
    fs::create_directories(a_ / "p" / "q");
    fs::create_directories(a_ / "r");
    ASSERT_EQ(creer_arbo_dir(a_.c_str(), 1), 0);
    dir_list* const racine = get_dir_origine();
    // At the root: no parent, no sibling, no first sibling.
    EXPECT_EQ(get_pere(), 1);
    // A move that is impossible returns 1 and leaves the current node where it was, as the check
    // on racine confirms.
    EXPECT_EQ(get_frere(), 1);
    EXPECT_EQ(get_1er_frere(), 1);
    EXPECT_EQ(get_dir_courant(), racine);
    // Code 0 is found, 1 means that the level has children but none with that name, and 2 that the
    // path goes on below a node without children. For r/below the walk reaches r, finds no child
    // and gives 2.
    const struct {
        std::string chemin;
        int code;
        const char* courant;  // nullptr: unchanged
    } cases[] = {
        {(a_ / "p").string(), 0, "p"},
        {(a_ / "r").string(), 0, "r"},
        {(a_ / "absent").string(), 1, nullptr},
        {(a_ / "p" / "absent").string(), 1, nullptr},
        {(a_ / "r" / "below").string(), 2, nullptr},  // r has no children
        {(a_ / "p" / "q").string() + "/", 0, "q"},
        {(a_ / "p" / "q" / "deeper").string(), 2, nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts from p, so an unchanged current node can be told from one moved to the
        // root on the way.
        ASSERT_EQ(cherch_dir((a_ / "p").c_str()), 0);
        dir_list* const avant = get_dir_courant();
        EXPECT_EQ(recherche_dir(c.chemin.c_str()), c.code) << c.chemin;
        char nom[DIR_TAILLE_NOM];
        get_nom_dir(nom);
        if (c.courant)
            EXPECT_STREQ(nom, c.courant) << c.chemin;
        else
            EXPECT_EQ(get_dir_courant(), avant) << c.chemin;
    }
    // Down, across and back.
    ASSERT_EQ(cherch_dir((a_ / "p" / "q").c_str()), 0);
    EXPECT_EQ(get_1er_fils(), 1);
    EXPECT_EQ(get_frere(), 1);
    // q is its parent's only child, so the first sibling is q itself and the call succeeds, unlike
    // at the root, which has no parent.
    EXPECT_EQ(get_1er_frere(), 0);
    char nom[DIR_TAILLE_NOM];
    get_nom_dir(nom);
    EXPECT_STREQ(nom, "q");
    // Two steps up, from q to p and from p to the root.
    EXPECT_EQ(get_pere(), 0);
    EXPECT_EQ(get_pere(), 0);
    EXPECT_EQ(get_dir_courant(), racine);
    EXPECT_EQ(get_1er_fils(), 0);
    std::vector<std::string> vus;
    // The current node is already the first child, so its name is taken before the first move;
    // get_frere returns 1 after the last one and ends the loop.
    do {
        get_nom_dir(nom);
        vus.emplace_back(nom);
    } while (get_frere() == 0);
    EXPECT_EQ(vus, attendu(a_, false));
}

TEST_F(DirTree, NodesAndMemory)
{
    // The allocator's state is compared with this snapshot three times below, so a block left over
    // by a tree, complete or failed, would show.
    const auto avant = batest::etat_allocateur();
    // Starts as a non-null value that is not used as an address, so that the check sees new_dir
    // set it to null when it refuses the empty name.
    dir_list* n = reinterpret_cast<dir_list*>(1);
    EXPECT_EQ(new_dir("", 1, 2, 3, nullptr, &n), 1);
    EXPECT_EQ(n, nullptr);
    dir_list *r, *c1, *c2, *c3;
    ASSERT_EQ(new_dir("root", 0, 0, 0, nullptr, &r), 0);
    // With r as parent, c1 becomes its first child and c2 is linked after it as a sibling, so the
    // order of creation is the order of the children.
    ASSERT_EQ(new_dir("one", 1261219, 1523, 10, r, &c1), 0);
    ASSERT_EQ(new_dir("two", 0, 0, 0, r, &c2), 0);
    ASSERT_EQ(new_dir("three", 0, 0, 0, c1, &c3), 0);
    EXPECT_EQ(r->fils, c1);
    EXPECT_EQ(c1->frere, c2);
    EXPECT_EQ(c1->fils, c3);
    EXPECT_EQ(c3->pere, c1);
    EXPECT_EQ(c1->date, 1261219u);
    EXPECT_EQ(c1->heure, 1523);
    // Freeing the root must free its descendants too: one, two and three are not released
    // separately.
    desaloue(r);
    EXPECT_EQ(batest::etat_allocateur(), avant);
    // A new tree frees the one before; freeing the last gives every block back.
    fs::create_directories(a_ / "x" / "y");
    ASSERT_EQ(creer_arbo_dir(a_.c_str(), 1), 0);
    ASSERT_EQ(creer_arbo_dir(a_.c_str(), 1), 0);
    ASSERT_EQ(creer_liste_fic(a_.c_str(), "*"), 0);
    desaloue_liste();
    EXPECT_EQ(get_dir_origine(), nullptr);
    EXPECT_EQ(get_dir_courant(), nullptr);
    EXPECT_EQ(batest::etat_allocateur(), avant);
    // A directory that cannot be opened.
    EXPECT_EQ(creer_arbo_dir((dir_ / "absent").c_str(), 1), 1);
    EXPECT_EQ(creer_liste_fic((dir_ / "absent").c_str(), ""), 1);
    desaloue_liste();
    EXPECT_EQ(batest::etat_allocateur(), avant);
}

TEST_F(DirTree, LinkLoopsEndAndAreNotWalked)
{
    fs::create_directories(a_ / "x");
    // The link points back to its own ancestor, so a walk that followed it would go round
    // a_/x/loop/x/loop and on.
    fs::create_directory_symlink(a_, a_ / "x" / "loop");
    ASSERT_EQ(creer_arbo_dir(a_.c_str(), 1), 0);
    // The link is listed as a directory and can be found by its path, but it has no children.
    ASSERT_EQ(cherch_dir((a_ / "x" / "loop").c_str()), 0);
    EXPECT_EQ(get_dir_courant()->fils, nullptr);
}

// A path that does not fit the tree's buffers is refused, never cut.
TEST_F(DirTree, PathsTooLongAreRefused)
{
    fs::path p = a_;
    // Six nested names of 200 characters make a path of more than 1200. The file system accepts
    // it, since no single name exceeds 255, so the refusal comes from the tree.
    for (int i = 0; i < 6; ++i)
        p /= std::string(200, static_cast<char>('a' + i));
    fs::create_directories(p);
    EXPECT_EQ(creer_arbo_dir(a_.c_str(), 1), 1);
    // What was read stays walkable; the deepest name that fits has a path that fits.
    char chemin[DIR_TAILLE_CHEMIN];
    ASSERT_EQ(get_dir_comp(chemin), 0);
    EXPECT_EQ(std::string(chemin), a_.string());
    desaloue_liste();
    // One character more than the base may have. It is refused before a root is made, so no tree
    // exists afterwards, unlike the deep tree above, which stays usable.
    const std::string base(DIR_LONG_BASE + 1, 'x');
    EXPECT_EQ(creer_arbo_dir(("/" + base).c_str(), 0), 1);
    EXPECT_EQ(get_dir_origine(), nullptr);
}

TEST_F(DirTree, DirectoryContents)
{
    // Both start at 5 so that the zeros checked below must have been written by the calls.
    int flag = 5, nombre = 5;
    char premier[DIR_TAILLE_NOM];
    EXPECT_EQ(verifie_dir_non_vide(a_.c_str(), &flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(exist_fichier(a_.c_str(), &nombre, premier), 1);
    EXPECT_EQ(nombre, 0);
    EXPECT_EQ(verifie_dir_non_vide((dir_ / "absent").c_str(), &flag), 1);
    EXPECT_EQ(exist_fichier((dir_ / "absent").c_str(), &nombre, premier), 1);
    fs::create_directories(a_ / "sub");
    // The two functions differ on a subdirectory: verifie_dir_non_vide counts it as content and
    // returns 0 with the flag at 1, while exist_fichier looks for files and still returns 1.
    EXPECT_EQ(verifie_dir_non_vide(a_.c_str(), &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(exist_fichier(a_.c_str(), &nombre, premier), 1);  // a subdirectory is no file
    EXPECT_EQ(nombre, 0);
    for (int i = 1; i <= 4; ++i) {
        ecrit(a_ / ("f" + std::to_string(i)), "x");
        EXPECT_EQ(exist_fichier(a_.c_str(), &nombre, premier), 0);
        // The count stops at 2, enough to tell one file from several: for i = 1, 2, 3, 4 it gives
        // 1, 2, 2, 2.
        EXPECT_EQ(nombre, std::min(i, 2));
        // The first name is the first in the order the directory is read, which need not be f1.
        EXPECT_EQ(attendu(a_, true).front(), premier);
    }
    // Size and date by directory and name, "/" added only where missing, blanks trimmed.
    ecrit(a_ / "sized", std::string(1234, 'z'));
    for (const std::string& rep : {a_.string(), a_.string() + "/", "  " + a_.string() + "  "}) {
        double t = 0;
        EXPECT_EQ(get_systaille_fic(rep.c_str(), "sized", &t), 0) << rep;
        EXPECT_EQ(t, 1234.0);
        uint32_t d = 0, d2 = 0;
        uint16_t h = 0, h2 = 0;
        EXPECT_EQ(get_sysdate_fic(rep.c_str(), "sized", &d, &h), 0);
        // Given the whole path, date_fichier must agree with the call that takes directory and
        // name apart.
        EXPECT_EQ(date_fichier((a_ / "sized").c_str(), &d2, &h2), 0);
        EXPECT_EQ(d, d2);
        EXPECT_EQ(h, h2);
    }
    // An empty directory name means the current one, so a_ has to be current for the next call to
    // find the file.
    fs::current_path(a_);
    double t = 0;
    EXPECT_EQ(get_systaille_fic("", "sized", &t), 0);
    EXPECT_EQ(get_systaille_fic(a_.c_str(), "absent", &t), 1);
    // Set to 9 so that a failure is seen to zero both results and not just leave them.
    uint32_t d = 9;
    uint16_t h = 9;
    EXPECT_EQ(date_fichier((a_ / "absent").c_str(), &d, &h), 1);
    EXPECT_EQ(d, 0u);
    EXPECT_EQ(h, 0);
}

TEST_F(DirTree, RemovalOfAWholeDirectory)
{
    const fs::path haut = a_ / "top dir";
    // The tree mixes depth, names that look like options or commands, a hidden file and a link,
    // each of which a removal built on shell commands could miss or misread.
    fs::create_directories(haut / "a" / "b" / "c");
    fs::create_directories(haut / "-rf" / "$(touch PWNED)");
    for (const char* nom : noms_difficiles)
        ecrit(haut / "a" / "b" / nom, nom);
    ecrit(haut / "a" / ".hidden", "h");
    ecrit(haut / "-rf" / "$(touch PWNED)" / "f", "f");
    // What a link points to outside the tree stays whole.
    fs::create_directories(b_ / "outside");
    ecrit(b_ / "outside" / "keep", "keep");
    fs::create_directory_symlink(b_ / "outside", haut / "a" / "link");
    // Taken after the link is made and before the removal, so that a removal passing through the
    // link would show as a difference.
    const auto dehors = etat_arbre(b_);
    EXPECT_EQ(detruit_repertoires(haut.c_str()), 0);
    EXPECT_FALSE(fs::exists(haut));
    // The removal ends at the directory given; its parent stays.
    EXPECT_TRUE(fs::exists(a_));
    EXPECT_EQ(etat_arbre(b_), dehors);
    // The removal must not leave a directory tree behind in the global state.
    EXPECT_EQ(get_dir_origine(), nullptr);
    aucune_trace();
}

}  // namespace
