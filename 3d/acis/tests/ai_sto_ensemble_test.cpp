// A piece and the files beside it saved as one set: a save killed at each of its system calls in
// turn or at random moments, or stopped by a file-size limit, leaves for the next open the former
// piece whole or the new one whole, solids with their bodies. Each save and each open runs in a
// child of its own; what an open finds is compared whole: the database through its own save, the
// volume of every solid's body and the bytes of every file of the set.
#include "ai_test.h"
#include "ba_pce.h"
#include "ba_dem.h"
#include "bd_fic.h"
#include "bd_glo.h"
#include "bd_bin.h"
#include "bd_cou.h"
#include "ba_svc.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using aitest::boite;
using aitest::cylindre;
using aitest::volume;

const char* const fichiers[] = {"P.ZOR", "P.SAT", "P.INI", "P.MAT", "P.LAY", "P.COL", "P.EQU", "P.TTU", "P.CPO", "P.CAM"};

std::string octets(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) return "(none)";
    return {std::istreambuf_iterator<char>(in), {}};
}

class Ensemble : public aitest::Base {
  protected:
    // A segment, a polyline and a surface patch with points, then the solids.
    static void courbes(double d)
    {
        const double seg[6] = {0, 0, 0, 10 + d, 5, 0};
        int n = aj_bdd_elt();
        e_tabfca(3, 2, seg, n);
        e_type(2, n);
        const double pts[12] = {0, 0, 0, 1, d, 0, 2, 0, 1, 3, d, 2};
        n = aj_bdd_elt();
        e_tabfca(3, 2, seg, n);
        e_tabelt(3, 4, pts, n);
        e_type(4, n);
        n = aj_bdd_elt();
        e_tabelt(3, 4, pts, n);
        e_type(100, n);
    }
    void version_a()
    {
        courbes(1);
        solide(150, boite(1, 2, 3));
        solide(161, cylindre(2, 5));
    }
    void version_b()
    {
        courbes(2);
        solide(153, boite(4, 4, 4));
        rstate[RS_INCLINAISON_COTE] += 1.5;
    }
    // Runs f in a child; its exit code, or 1000 + the signal that ended it.
    template <class F> static int enfant(F f)
    {
        std::fflush(nullptr);
        const pid_t p = ::fork();
        if (p == 0) ::_exit(f());
        int s = 0;
        ::waitpid(p, &s, 0);
        return WIFEXITED(s) ? WEXITSTATUS(s) : 1000 + WTERMSIG(s);
    }
    // What an open of the piece in `d` finds, as text.
    std::string ouvert(const fs::path& d)
    {
        const fs::path cap = dir_ / "capture";
        fs::remove_all(cap);
        fs::create_directories(cap);
        const std::string rep = d.string() + "/";
        const int r = enfant([&] {
            suppression_bdd();
            char lu[256] = "";
            std::ostringstream o;
            if (lire_bdd_elt(rep.c_str(), "P.ZOR", "P.SAT", lu) != 1) {
                o << "unreadable";
            } else {
                GLOBALE vide{};
                alloue_stucture_globale(0, &vide);
                ecrit_bdd_bin((cap.string() + "/").c_str(), "ETAT.BIN", &vide);
                o << octets(cap / "ETAT.BIN") << "\n--volumes--\n";
                for (int n = 12; !fin_elt(n); ++n)
                    if (valid_elt(n) && l_type(n) >= 150 && l_type(n) <= 169) {
                        BODY* b = corps(n);
                        o << n << ":" << (b ? volume(b) : -1.0) << "\n";
                    }
            }
            for (const char* f : fichiers) o << f << "=" << octets(d / f) << "\n";
            std::ofstream(cap / "texte", std::ios::binary) << o.str();
            return 0;
        });
        return r == 0 ? octets(cap / "texte") : "child " + std::to_string(r);
    }
    // The work folder holds the former set again.
    void remet(const fs::path& a, const fs::path& w)
    {
        fs::remove_all(w);
        fs::create_directories(w);
        for (const auto& e : fs::directory_iterator(a)) fs::copy_file(e.path(), w / e.path().filename());
    }
    int sauve(const fs::path& d) { return ecrit_bdd_elt((d.string() + "/").c_str(), "P.ZOR", "P.SAT", ""); }
    // In a child: the piece of `rep` opened in place of the database, what the open said in
    // sortie/message and the database as its own save gives it in sortie/ETAT.BIN; the open's result.
    static int ouvre_et_note(const std::string& rep, const fs::path& sortie)
    {
        suppression_bdd();
        char lu[256] = "";
        testing::internal::CaptureStderr();
        const int r = lire_bdd_elt(rep.c_str(), "P.ZOR", "P.SAT", lu);
        std::ofstream(sortie / "message") << testing::internal::GetCapturedStderr();
        GLOBALE vide{};
        alloue_stucture_globale(0, &vide);
        ecrit_bdd_bin((sortie.string() + "/").c_str(), "ETAT.BIN", &vide);
        return r;
    }

    void SetUp() override
    {
        Base::SetUp();
        a_ = dir_ / "a", b_ = dir_ / "b", w_ = dir_ / "w";
        for (const fs::path& p : {a_, b_, w_}) fs::create_directories(p);
        version_a();
        ASSERT_EQ(sauve(a_), 1);
        version_b();
        ASSERT_EQ(sauve(b_), 1);
        ancien_ = ouvert(a_);
        nouveau_ = ouvert(b_);
        ASSERT_NE(ancien_, nouveau_);
        ASSERT_EQ(ancien_.find("unreadable"), std::string::npos);
        ASSERT_EQ(nouveau_.find("unreadable"), std::string::npos);
        // Both have their bodies.
        ASSERT_EQ(ancien_.find(":-1\n"), std::string::npos);
        ASSERT_EQ(nouveau_.find(":-1\n"), std::string::npos);
    }
    // A save of the new piece over the former set in the work folder, in a child that `prepare`
    // sets up; what the next open finds must be one set or the other, the new one when the save
    // said it succeeded. The child's exit code.
    template <class F> int essai(F prepare, const std::string& cas)
    {
        remet(a_, w_);
        const int r = enfant([&] {
            prepare();
            testing::internal::CaptureStderr();
            return sauve(w_) == 1 ? 0 : 1;
        });
        const std::string vu = ouvert(w_);
        EXPECT_TRUE(vu == ancien_ || vu == nouveau_) << cas << " (child " << r << ")";
        if (r == 0) {
            EXPECT_EQ(vu, nouveau_) << cas;
        } else if (r == 1) {
            EXPECT_EQ(vu, ancien_) << cas << ": a failed save changed the set";
        }
        return r;
    }
    fs::path a_, b_, w_;
    std::string ancien_, nouveau_;
};

// The child ends at the k-th system call of the save, for every k until the save completes.
// Under the sanitizers the lines of the files are taken one in seven, the last calls (the
// syncs, links and renames that put the set in place) every one.
TEST_F(Ensemble, AKillAtEachSystemCallLeavesOneSetWhole)
{
#if defined(__SANITIZE_ADDRESS__)
    const int pas = 7;
#else
    const int pas = 1;
#endif
    auto a = [this](int k) {
        return essai([k] { setenv("ZV_ARRET_FIC", std::to_string(k).c_str(), 1); }, "call " + std::to_string(k));
    };
    int derniere = 0;
    for (int k = 1; k < 100000 && !HasFailure(); k += pas)
        if (const int r = a(k); r != 86) {
            EXPECT_EQ(r, 0) << "call " << k;
            derniere = k;
            break;
        }
    for (int k = std::max(1, derniere - 70); pas > 1 && k < derniere && !HasFailure(); ++k)
        if (k % pas != 1) a(k);
    // The set's commit is among the calls: syncs, links, renames of ten files at least.
    EXPECT_GT(derniere, 20);
}

TEST_F(Ensemble, AKillAtARandomMomentLeavesOneSetWhole)
{
    // How long a save takes here.
    remet(a_, w_);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(enfant([&] { return sauve(w_) == 1 ? 0 : 1; }), 0);
    const auto duree = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    std::mt19937 alea(155);
    std::uniform_int_distribution<long> moment(0, duree.count() + duree.count() / 4);
    int tues = 0;
    for (int run = 0; run < 40 && !HasFailure(); ++run) {
        remet(a_, w_);
        std::fflush(nullptr);
        const pid_t p = ::fork();
        if (p == 0) ::_exit(sauve(w_) == 1 ? 0 : 1);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(alea)));
        ::kill(p, SIGKILL);
        int s = 0;
        ::waitpid(p, &s, 0);
        tues += WIFSIGNALED(s);
        const std::string vu = ouvert(w_);
        EXPECT_TRUE(vu == ancien_ || vu == nouveau_) << "run " << run;
        if (WIFEXITED(s) && WEXITSTATUS(s) == 0) {
            EXPECT_EQ(vu, nouveau_) << "run " << run;
        }
    }
    EXPECT_GT(tues, 0);
}

// Under a limit on the size of a file, every 500 bytes up to the largest file of the set: the
// former set whole and a failure, or the new one and a success.
TEST_F(Ensemble, AFileSizeLimitFailsTheSaveAndKeepsTheFormerSet)
{
    uintmax_t plus_grand = 0;
    for (const auto& e : fs::directory_iterator(b_)) plus_grand = std::max(plus_grand, fs::file_size(e.path()));
    int echecs = 0;
    for (uintmax_t limite = 500; limite <= plus_grand + 500 && !HasFailure(); limite += 500) {
        const int r = essai(
            [limite] {
                ::signal(SIGXFSZ, SIG_IGN);
                struct rlimit l {static_cast<rlim_t>(limite), static_cast<rlim_t>(limite)};
                ::setrlimit(RLIMIT_FSIZE, &l);
            },
            "limit " + std::to_string(limite));
        EXPECT_TRUE(r == 0 || r == 1) << limite;
        echecs += r == 1;
        if (limite > plus_grand) {
            EXPECT_EQ(r, 0);
        }
    }
    EXPECT_GT(echecs, 0);
}

// A piece whose B-spline curve holds a pole past 1e9 (put there behind the writers' back, as a
// file from elsewhere may hold it): the open reads every other element, names the record left
// out and its type, and keeps the file as it was under ".DAMAGED"; the piece it reads is the
// one saved without that curve.
TEST_F(Ensemble, ARecordTheReaderRefusesIsLeftOutAloneAndSaid)
{
    remet(b_, w_);
    const std::string rep = w_.string() + "/";
    // The piece with a curve of five poles, and the same piece without it.
    ASSERT_EQ(enfant([&] {
                  suppression_bdd();
                  char lu[256] = "";
                  if (lire_bdd_elt(rep.c_str(), "P.ZOR", "P.SAT", lu) != 1) return 1;
                  const int n = aj_bdd_elt();
                  e_type(102, n);
                  e_exis(n);
                  if (cre_cou(n) != 1) return 2;
                  COURBE c;
                  init_courbe(&c);
                  c.nb = 23, c.cas = 3, c.rat = 0, c.nbp = 5, c.deg = 3, c.nbn = 9;
                  alloue_adpts_cou(5, 0, &c.adrpts);
                  alloue_adnod_cou(9, &c.adrnod);
                  for (int k = 0; k < 15; ++k) c.adrpts[k] = k % 3 == 0 ? k : 0.5 * k;
                  const double noeuds[9] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
                  std::copy(noeuds, noeuds + 9, c.adrnod);
                  if (e_struct_courbe(&c, n) != 1) return 3;
                  GLOBALE* spe = nullptr;
                  lit_spe_glb(&spe, n);
                  reinterpret_cast<double*>(spe->chp[1])[7] = 1.5e9;
                  testing::internal::CaptureStderr();
                  if (ecrit_bdd_elt(rep.c_str(), "P.ZOR", "P.SAT", "") != 1) return 4;
                  testing::internal::GetCapturedStderr();
                  return 0;
              }),
              0);
    const std::string abime = octets(w_ / "P.ZOR");
    const fs::path sortie = dir_ / "sortie";
    fs::remove_all(sortie);
    fs::create_directories(sortie);
    ASSERT_EQ(enfant([&] { return ouvre_et_note(rep, sortie) == 1 ? 0 : 1; }), 0);
    const std::string message = octets(sortie / "message");
    EXPECT_NE(message.find(w_.string() + "/P.ZOR : 1 elements left out"), std::string::npos) << message;
    EXPECT_NE(message.find("of type 102"), std::string::npos) << message;
    EXPECT_EQ(octets(w_ / "P.ZOR.DAMAGED"), abime);
    EXPECT_EQ(octets(w_ / "P.ZOR"), abime) << "the file is left as it was";
    // The piece read is the saved one without the curve: the bodies and the other elements.
    EXPECT_TRUE(octets(sortie / "ETAT.BIN") == nouveau_.substr(0, nouveau_.find("\n--volumes--")));
    auto volumes = [](const std::string& t) {
        const size_t a = t.find("--volumes--\n");
        return a == std::string::npos ? std::string() : t.substr(a, t.find("P.ZOR=", a) - a);
    };
    EXPECT_EQ(volumes(ouvert(w_)), volumes(nouveau_));
}

// The settings files the automatic save and the end of work write into the user's directory
// (materials, layers, palette, textures, equivalences, settings), under a file-size limit every
// 500 bytes and killed at random moments: each file is the former one or the new one, whole.
TEST_F(Ensemble, TheSettingsFilesOfTheAutomaticSaveAreFormerOrNewWhole)
{
    const fs::path rep = dir_ / "reglages";
    fs::create_directories(rep);
    char garde[LONG_SSTATE];
    snprintf(garde, sizeof garde, "%s", sstate[1]);
    // The settings name their own directory: both versions are written in the one they go to.
    snprintf(sstate[1], LONG_SSTATE, "%s/", rep.c_str());
    auto ecrit = [&] {
        return enfant([] {
            testing::internal::CaptureStdout();
            sauv_config_bdd_elt();
            return 0;
        });
    };
    auto contenu = [](const fs::path& d) {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::directory_iterator(d)) m[e.path().filename().string()] = octets(e.path());
        return m;
    };
    ASSERT_EQ(ecrit(), 0);
    const auto ancien = contenu(rep);
    for (const char* f : {"DEFAULT.MAT", "DEFAULT.COL", "DEFAULT.INI"}) ASSERT_TRUE(ancien.count(f)) << f;
    rstate[RS_INCLINAISON_COTE] += 2.5;
    fs::remove_all(rep);
    fs::create_directories(rep);
    ASSERT_EQ(ecrit(), 0);
    const auto nouveau = contenu(rep);
    ASSERT_NE(ancien, nouveau);
    size_t plus_grand = 0;
    for (const auto& [n, o] : nouveau) plus_grand = std::max(plus_grand, o.size());
    auto verifie = [&](const std::string& cas) {
        for (const auto& [n, o] : contenu(rep)) {
            if (!nouveau.count(n)) {
                ADD_FAILURE() << cas << ": " << n << " left beside";
                continue;
            }
            EXPECT_TRUE(o == nouveau.at(n) || (ancien.count(n) && o == ancien.at(n))) << cas << ": " << n << " is cut";
        }
        EXPECT_EQ(contenu(rep).size(), ancien.size()) << cas;
    };
    auto remet_ancien = [&] {
        fs::remove_all(rep);
        fs::create_directories(rep);
        for (const auto& [n, o] : ancien) std::ofstream(rep / n, std::ios::binary) << o;
    };
    for (size_t limite = 0; limite <= plus_grand + 500 && !HasFailure(); limite += 500) {
        remet_ancien();
        enfant([limite] {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit l {static_cast<rlim_t>(limite), static_cast<rlim_t>(limite)};
            ::setrlimit(RLIMIT_FSIZE, &l);
            testing::internal::CaptureStdout();
            sauv_config_bdd_elt();
            return 0;
        });
        verifie("limit " + std::to_string(limite));
        if (limite > plus_grand) {
            EXPECT_TRUE(contenu(rep) == nouveau);
        }
    }
    const auto t0 = std::chrono::steady_clock::now();
    remet_ancien();
    enfant([] {
        testing::internal::CaptureStdout();
        sauv_config_bdd_elt();
        return 0;
    });
    const auto duree = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    std::mt19937 alea(189);
    std::uniform_int_distribution<long> moment(0, duree.count());
    int tues = 0;
    for (int run = 0; run < 40 && !HasFailure(); ++run) {
        remet_ancien();
        std::fflush(nullptr);
        const pid_t p = ::fork();
        if (p == 0) {
            testing::internal::CaptureStdout();
            sauv_config_bdd_elt();
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(alea)));
        ::kill(p, SIGKILL);
        int st = 0;
        ::waitpid(p, &st, 0);
        tues += WIFSIGNALED(st);
        // What a kill leaves beside its place is not a settings file: it goes.
        for (const auto& e : fs::directory_iterator(rep))
            if (e.path().filename().string().find(BIN_SUFFIXE_TEMP) != std::string::npos) fs::remove(e.path());
        verifie("run " + std::to_string(run));
    }
    EXPECT_GT(tues, 0);
    snprintf(sstate[1], LONG_SSTATE, "%s", garde);
}

// A solid file cut in half, with its first byte changed, with a line of its second body
// dropped, or removed: the open says so by name, keeps every solid (the database as the whole
// file gives it), the bodies that read (those before the cut, or all but the second) and the
// damaged file under a name that says so. A new solid is made and the first solid left without
// a body is given one; the save writes every body the piece has, says how many solids still
// have none, and leaves the damaged copy as the open made it (made again when it was taken
// away); the next open finds the bodies read, the bodies made since, and no others.
TEST_F(Ensemble, AnUnreadableSolidFileIsSaidKeptAndTheBodiesMadeSinceAreSaved)
{
    const std::string entier = octets(b_ / "P.SAT");
    const std::string base = nouveau_.substr(0, nouveau_.find("\n--volumes--"));
    // The solids' lines "element:volume" of the whole file, and the end of each body in it.
    std::vector<std::string> volumes;
    {
        std::istringstream in(nouveau_.substr(nouveau_.find("--volumes--\n") + 12));
        for (std::string l; std::getline(in, l) && l.find(':') != std::string::npos && l.find('=') == std::string::npos;)
            volumes.push_back(l);
    }
    ASSERT_EQ(volumes.size(), 3u);
    std::vector<size_t> fins;
    for (size_t at = entier.find("\nsum "); at != std::string::npos; at = entier.find("\nsum ", at + 1))
        fins.push_back(entier.find('\n', at + 1) + 1);
    ASSERT_EQ(fins.size(), 3u);
    const size_t moitie = entier.size() / 2;
    const int avant = int(std::count_if(fins.begin(), fins.end(), [&](size_t f) { return f <= moitie; }));
    // The second body without its first line.
    std::string sans_ligne = entier;
    sans_ligne.erase(fins[0], entier.find('\n', fins[0]) + 1 - fins[0]);
    const struct {
        const char* cas;
        std::string contenu;  // empty: no file
        const char* dit;
        std::vector<bool> perdus;  // the solids left without their bodies
        bool copie_otee;           // the damaged copy taken away before the save
    } cas[] = {
        {"cut", entier.substr(0, moitie), "is damaged", {avant < 1, avant < 2, avant < 3}, false},
        {"cut, its copy taken away", entier.substr(0, moitie), "is damaged", {avant < 1, avant < 2, avant < 3}, true},
        {"flipped", std::string(1, char(entier[0] ^ 0x20)) + entier.substr(1), "is damaged", {true, true, true}, false},
        {"a body's line dropped", sans_ligne, "is damaged", {false, true, false}, false},
        {"removed", "", "is missing", {true, true, true}, false},
    };
    // The volumes of the bodies made after the open, as the open's text prints them.
    auto texte_volume = [](double v) {
        std::ostringstream o;
        o << v;
        return o.str();
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const int nb_perdus = int(std::count(c.perdus.begin(), c.perdus.end(), true));
        ASSERT_GT(nb_perdus, 0);
        remet(b_, w_);
        fs::remove(w_ / "P.SAT");
        if (!c.contenu.empty()) std::ofstream(w_ / "P.SAT", std::ios::binary) << c.contenu;
        const fs::path sortie = dir_ / "sortie";
        fs::remove_all(sortie);
        fs::create_directories(sortie);
        const std::string rep = w_.string() + "/";
        ASSERT_EQ(enfant([&] {
                      const int ouvert = ouvre_et_note(rep, sortie);
                      std::ofstream(sortie / "sans_corps") << nb_solides_sans_corps(0);
                      if (c.copie_otee) fs::remove(w_ / "P.SAT.DAMAGED");
                      // A body for the first solid without one, and a new solid.
                      for (int n = 12; !fin_elt(n); ++n)
                          if (valid_elt(n) && l_type(n) >= 150 && l_type(n) <= 169 && !corps(n)) {
                              ACISBODY a;
                              init_acisbody(&a);
                              l_struct_aci_elt(&a, n);
                              a.pnt = cylindre(1, 2);
                              e_struct_aci_elt(&a, n);
                              std::ofstream(sortie / "change") << n;
                              break;
                          }
                      std::ofstream(sortie / "nouveau") << solide(150, boite(2, 3, 4));
                      testing::internal::CaptureStderr();
                      const int sauve = ecrit_bdd_elt(rep.c_str(), "P.ZOR", "P.SAT", "");
                      std::ofstream(sortie / "message_sauve") << testing::internal::GetCapturedStderr();
                      return ouvert == 1 && sauve == 1 ? 0 : 1;
                  }),
                  0)
            << c.cas;
        const std::string message = octets(sortie / "message");
        EXPECT_NE(message.find(w_.string() + "/P.SAT " + c.dit), std::string::npos) << c.cas << ": " << message;
        EXPECT_NE(message.find(std::to_string(nb_perdus) + " solids of the piece are kept without their bodies"),
                  std::string::npos)
            << message;
        EXPECT_EQ(base, octets(sortie / "ETAT.BIN")) << c.cas;
        EXPECT_EQ(octets(sortie / "sans_corps"), std::to_string(nb_perdus)) << c.cas;
        // The damaged bytes stay beside the piece, as the open kept them.
        if (!c.contenu.empty()) {
            EXPECT_EQ(octets(w_ / "P.SAT.DAMAGED"), c.contenu) << c.cas;
        } else {
            EXPECT_FALSE(fs::exists(w_ / "P.SAT.DAMAGED"));
        }
        // The save says how many solids it wrote without a body, and where the unread ones are.
        const std::string dit_sauve = octets(sortie / "message_sauve");
        if (nb_perdus > 1) {
            EXPECT_NE(dit_sauve.find(std::to_string(nb_perdus - 1) + " solids of the piece have no body"), std::string::npos)
                << dit_sauve;
        } else {
            EXPECT_EQ(dit_sauve.find("have no body"), std::string::npos) << dit_sauve;
        }
        EXPECT_EQ(dit_sauve.find("P.SAT.DAMAGED") != std::string::npos, !c.contenu.empty() && nb_perdus > 1) << dit_sauve;
        EXPECT_NE(octets(w_ / "P.SAT"), c.contenu.empty() ? "(none)" : c.contenu) << c.cas;
        // The next open: the bodies that were read, the body given, the new solid's.
        const std::string change = octets(sortie / "change"), nouveau = octets(sortie / "nouveau");
        std::string attendu;
        for (size_t i = 0; i < volumes.size(); ++i) {
            const std::string n = volumes[i].substr(0, volumes[i].find(':'));
            attendu += n == change ? n + ":" + texte_volume(M_PI * 2) + "\n"
                       : c.perdus[i] ? n + ":-1\n"
                                     : volumes[i] + "\n";
        }
        attendu += nouveau + ":" + texte_volume(24) + "\n";
        const std::string vu = ouvert(w_);
        EXPECT_NE(vu.find("--volumes--\n" + attendu), std::string::npos) << c.cas << "\n" << vu;
        EXPECT_EQ(vu.find("unreadable"), std::string::npos);
        // That open says which solids still have no body, or nothing.
        ASSERT_EQ(enfant([&] { return ouvre_et_note(rep, sortie) == 1 ? 0 : 1; }), 0);
        const std::string relu = octets(sortie / "message");
        if (nb_perdus > 1) {
            EXPECT_NE(relu.find(w_.string() + "/P.SAT : " + std::to_string(nb_perdus - 1) + " solids of the piece have no body"),
                      std::string::npos)
                << relu;
        } else {
            EXPECT_EQ(relu.find("no body"), std::string::npos) << relu;
        }
    }
}

}  // namespace
