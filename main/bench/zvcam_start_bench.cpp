// Start-up of zvcam, as make run starts it, until its first graphic window is on the screen and
// it waits for the user, against a bare Motif application (a main window realized, then waiting)
// on the same X server: each is started the same way, timed from its start to its window on the
// screen, then stopped. Its resident memory once the window is up is read from /proc and given as
// counters (megabytes): the whole, the anonymous part and the part backed by files.
#include <benchmark/benchmark.h>

#include "xvfb.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

zvtest::Xvfb& serveur()
{
    static zvtest::Xvfb x;
    static bool wm = x.start_wm();
    (void)wm;
    return x;
}

bool visible(Display* d, Window w, const char* texte)
{
    char* n = nullptr;
    if (XFetchName(d, w, &n) && n) {
        bool t = strstr(n, texte) != nullptr;
        XFree(n);
        XWindowAttributes a;
        if (t && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
            return true;
    }
    Window r, p, *e = nullptr;
    unsigned nb = 0;
    bool t = false;
    if (XQueryTree(d, w, &r, &p, &e, &nb)) {
        for (unsigned i = 0; i < nb && !t; ++i)
            t = visible(d, e[i], texte);
        if (e)
            XFree(e);
    }
    return t;
}

// Resident memory of a process, in kilobytes, from its smaps_rollup.
struct Resident {
    long rss = -1;
    long anonyme = 0;
    long grandes_pages = 0;
};

Resident resident(pid_t pid)
{
    Resident r;
    std::ifstream f("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string ligne;
    std::getline(f, ligne);  // the range of the whole
    while (std::getline(f, ligne)) {
        std::istringstream l(ligne);
        std::string cle;
        long kb = 0;
        if (!(l >> cle >> kb)) continue;
        if (cle == "Rss:") r.rss = kb;
        else if (cle == "Anonymous:") r.anonyme = kb;
        else if (cle == "AnonHugePages:") r.grandes_pages = kb;
    }
    return r;
}

// Starts the program, waits for its window named with the text; the seconds it took, or -1.
// Once the window is up and the start has settled, its resident memory goes to memoire.
double demarre(const char* programme, const char* argument, const char* texte, Resident* memoire = nullptr)
{
    zvtest::Xvfb& x = serveur();
    const std::string travail = "/tmp/zvsb" + std::to_string(getpid());
    std::filesystem::create_directories(travail);
    auto debut = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", x.name().c_str(), 1);
        setenv("ZZCUR", travail.c_str(), 1);
        setenv("ZVCAM", ZVCAM_FILE, 1);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execlp(programme, programme, argument, (char*)nullptr);
        _exit(127);
    }
    Display* d = XOpenDisplay(x.name().c_str());
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    double secondes = -1;
    for (int i = 0; i < 20000 && d; ++i) {
        if (visible(d, DefaultRootWindow(d), texte)) {
            secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
            break;
        }
        usleep(500);
    }
    if (secondes >= 0 && memoire) {
        // The first drawing of the window after its mapping belongs to the start.
        if (d)
            XSync(d, False);
        usleep(300000);
        *memoire = resident(pid);
    }
    if (d)
        XCloseDisplay(d);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(travail);
    return secondes;
}

void mesure(benchmark::State& state, const char* programme, const char* argument, const char* texte)
{
    Resident m;
    double rss = 0, anonyme = 0, grandes = 0;
    for (auto _ : state) {
        const double s = demarre(programme, argument, texte, &m);
        if (s < 0) {
            state.SkipWithError("no window came up");
            break;
        }
        if (m.rss < 0) {
            state.SkipWithError("the resident memory could not be read");
            break;
        }
        state.SetIterationTime(s);
        rss = std::max(rss, m.rss / 1024.0);
        anonyme = std::max(anonyme, m.anonyme / 1024.0);
        grandes = std::max(grandes, m.grandes_pages / 1024.0);
    }
    // The largest of the runs, in megabytes.
    state.counters["rss_MB"] = rss;
    state.counters["anon_MB"] = anonyme;
    state.counters["file_MB"] = rss - anonyme;
    state.counters["hugepages_MB"] = grandes;
}

// The main window maps before the graphic windows of the start-up piece; the start ends with the
// first of those.
void BM_ZvcamStartUp(benchmark::State& state) { mesure(state, "/bin/sh", ZVCAM_RUN, "Window #1"); }
BENCHMARK(BM_ZvcamStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareMotifApplication(benchmark::State& state)
{
    mesure(state, BARE_MOTIF_FILE, nullptr, "bare motif");
}
BENCHMARK(BM_BareMotifApplication)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
