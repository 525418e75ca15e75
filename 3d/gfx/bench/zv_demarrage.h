// Shared fixture of the modeller's benchmarks that start as zvcam starts: a private X server, a
// work directory made as tools/zvcam-run makes it, then the program's own initialisation in this
// process (its limits, switches and configuration, the start-up piece with the planes of its
// windows, the process slot with its element buffers, the display cache and the windows).
#pragma once

#include "x11_xt.h"

#include "ba_dem.h"
#include "ba_sta.h"
#include "bdd.h"
#include "xvfb.h"
#include "zvtest.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace zvdemarrage {

struct Programme {
    std::unique_ptr<zvtest::Xvfb> server;
    std::filesystem::path travail;
    bool ok = false;
    int fen = -1;  // the first graphic window the start-up opened

    Programme()
    {
        namespace fs = std::filesystem;
        server = std::make_unique<zvtest::Xvfb>(24);
        if (!server->ok()) {
            fprintf(stderr, "no X server\n");
            return;
        }
        const fs::path data = zvtest::source_dir() / "data";
        travail = fs::temp_directory_path() / ("zvbench-" + std::to_string(getpid()));
        std::error_code ec;
        for (const char* r : {"tmp", "mac", "ttu"})
            fs::create_directories(travail / r, ec);
        for (const char* f : {"DEFAULT.COL", "DEFAULT.LAY", "DEFAULT.PLT", "DEFAULT.EQU", "INI_MBDD.MAX",
                              "DEFAULT.TTU", "DEFAULT.CPO", "DEFAULT.CAM"})
            fs::copy_file(data / f, travail / f, fs::copy_options::skip_existing, ec);
        for (const auto& f : fs::directory_iterator(data, ec)) {
            const std::string x = f.path().extension().string();
            if (x == ".HUI" || x == ".SYM")
                fs::copy_file(f.path(), travail / f.path().filename(), fs::copy_options::skip_existing, ec);
        }
        const std::string t = travail.string(), d = data.string();
        for (const char* v : {"ZZCUR", "ZZUSR", "ZZDATA", "ZZTRANS", "ZZEXCHANGE", "ZZASC", "ZZIMA", "ZZFIC",
                              "ZZCOUPE", "ZZHUI", "ZZSYM"})
            setenv(v, t.c_str(), 1);
        setenv("ZZTMP", (t + "/tmp").c_str(), 1);
        for (const char* v : {"ZZINI", "ZZRES", "ZZPROC", "ZZMNU", "ZZTEC", "ZZSYST", "ZZPLT", "ZZMAT", "ZZTTU",
                              "ZZLAY", "ZZCOL", "ZZINT", "ZZEQU", "ZZEDIT", "ZZCFG", "ZZTOOL", "ZZFONT"})
            setenv(v, d.c_str(), 1);
        setenv("ZZMSG", (d + "/msg").c_str(), 1);
        setenv("ZZICON", fs::is_directory(data / "icons") ? (d + "/icons").c_str() : d.c_str(), 1);
        if (chdir(t.c_str()) != 0)
            return;
        int genre = 0;
        char debug[1] = "";
        if (initialisation(&genre, debug, 0) != 1) {
            fprintf(stderr, "the start-up failed\n");
            return;
        }
        for (int w = 1; w < 17 && fen < 0; w++)
            if (bf[w])
                fen = w;
        ok = fen > 0;
        if (!ok)
            fprintf(stderr, "the start-up opened no graphic window\n");
    }
    ~Programme()
    {
        std::error_code ec;
        std::filesystem::remove_all(travail, ec);
    }
};

// The program started once for the whole run.
inline Programme& programme()
{
    static Programme p;
    return p;
}

}  // namespace zvdemarrage
