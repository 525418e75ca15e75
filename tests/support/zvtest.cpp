// Test support: temporary directories, fixture paths and child programs with captured output.
#include "zvtest.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Gives tests scratch directories, paths in the source tree, readers and editors of menu and
// message files, and child processes. Running a program uses three pipes: the parent feeds and
// drains them together until both outputs close, and only then reaps the child and decodes its
// status. The unprivileged runner calls a function in the child instead, with just the exit code
// to carry the result back. Running a program also leaves SIGPIPE ignored for the rest of the test
// process.
extern char** environ;

namespace zvtest {

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
    // mkdtemp fills in the X's in place, so templ holds the real name afterwards.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed: " + std::string(strerror(errno)));
    path_ = templ;
}

TempDir::~TempDir() {
    // With an error code a failed removal is ignored; an exception leaving the destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& contents) const {
    auto p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << contents;
    return p;
}

std::string read_file(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<MenuEntry> menu_entries(const std::filesystem::path& file) {
    std::ifstream f(file);
    std::vector<MenuEntry> out;
    for (std::string l; std::getline(f, l);) {
        const size_t end = l.find_last_not_of(" \t\r");
        if (end == std::string::npos || l[end] != '|' || l[0] == '#') continue;
        // In "File|Open|120|" start is the bar before 120 and end the last one, so the code is
        // 120. "File|" and "File||" are skipped.
        const size_t start = l.rfind('|', end - 1);
        if (start == std::string::npos || start + 1 == end) continue;
        const std::string n = l.substr(start + 1, end - start - 1);
        if (n.find_first_not_of("0123456789") == std::string::npos) out.push_back({std::stoi(n), l});
    }
    return out;
}

std::filesystem::path source_dir() {
    if (const char* s = std::getenv("ZV_SOURCE_DIR"); s && *s) return s;
    return ZV_SOURCE_DIR_DEFAULT;
}

std::filesystem::path data_file(const std::string& name) { return source_dir() / "data" / name; }

std::filesystem::path fixture(const std::string& relative) { return source_dir() / relative; }

namespace {

// Reads both pipes until they close, writing `input` to the child meanwhile.
void pump(int in_fd, int out_fd, int err_fd, const std::string& input, RunResult& r) {
    size_t written = 0;
    // Closing at once gives the child end of file; a program such as cat would otherwise wait for
    // input forever.
    if (input.empty()) { close(in_fd); in_fd = -1; }
    char buf[4096];
    while (out_fd >= 0 || err_fd >= 0) {
        pollfd fds[3];
        int n = 0;
        if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
        if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
        if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            // A closed pipe may report only POLLHUP or POLLERR, so any event counts; the read then
            // returns 0 and the descriptor is closed.
            if (!fds[i].revents) continue;
            int fd = fds[i].fd;
            if (fd == in_fd) {
                ssize_t w = write(in_fd, input.data() + written, input.size() - written);
                if (w > 0) written += size_t(w);
                // EAGAIN means that the pipe is full, and the same offset is tried again later.
                // Another error, such as EPIPE from a child that quit, drops the remaining input.
                if ((w < 0 && errno != EAGAIN) || written == input.size()) { close(in_fd); in_fd = -1; }
                continue;
            }
            ssize_t got = read(fd, buf, sizeof buf);
            if (got > 0) {
                (fd == out_fd ? r.out : r.err).append(buf, size_t(got));
            } else {
                close(fd);
                (fd == out_fd ? out_fd : err_fd) = -1;
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
}

}  // namespace

RunResult run_program(const std::vector<std::string>& argv, const std::string& input,
                      const std::map<std::string, std::string>& env,
                      const std::filesystem::path& cwd) {
    RunResult r;
    if (argv.empty()) return r;
    int in[2], out[2], err[2];
    // The copies made by dup2 lose O_CLOEXEC, so the program keeps only 0, 1 and 2. If it also
    // held in[1], it would never see the end of its own input.
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
        throw std::runtime_error("pipe failed");

    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
        std::string_view kv(*e);
        auto eq = kv.find('=');
        if (eq != std::string_view::npos && env.count(std::string(kv.substr(0, eq)))) continue;
        envs.emplace_back(kv);
    }
    for (auto& [k, v] : env) envs.push_back(k + "=" + v);
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    for (auto& e : envs) cenv.push_back(const_cast<char*>(e.c_str()));
    cenv.push_back(nullptr);

    // Writing to a child that exited must not kill the test.
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        execve(cargv[0], cargv.data(), cenv.data());
        // execve does not search PATH. execvpe does, using the PATH of this process, not one given
        // in env.
        if (!strchr(cargv[0], '/')) execvpe(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    // While the parent held out[1] or err[1], pump would never see those pipes end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A blocking write of a large input could hang while the child itself waits for its output to
    // be read.
    fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
    pump(in[1], out[0], err[0], input, r);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

void ajoute_messages(const std::filesystem::path& fichier, const char* const* ajout, size_t nb)
{
    std::vector<std::string> tete, lignes;
    {
        std::ifstream f(fichier);
        for (std::string l; std::getline(f, l);)
            (l.empty() || l[0] != '|' ? tete : lignes).push_back(l);
    }
    // "|3|12|text|" has the key (3, 12). Keys compare as numbers, so 12 comes before 100.
    auto cle = [](const std::string& l) {
        int g = 0, n = 0;
        sscanf(l.c_str(), "|%d|%d|", &g, &n);
        return std::pair(g, n);
    };
    for (size_t i = 0; i < nb; i++) {
        const auto k = cle(ajout[i]);
        // This also removes an earlier addition with the same key, so the last one given wins.
        std::erase_if(lignes, [&](const std::string& l) { return cle(l) == k; });
        lignes.emplace_back(ajout[i]);
    }
    std::stable_sort(lignes.begin(), lignes.end(),
                     [&](const std::string& a, const std::string& b) { return cle(a) < cle(b); });
    std::ofstream f(fichier, std::ios::trunc);
    for (const auto& l : tete)
        f << l << "\n";
    for (const auto& l : lignes)
        f << l << "\n";
}

int run_unprivileged(const std::function<int()>& f) {
    // Looked up before the fork: the child only changes its ids and runs f.
    const struct passwd* pw = getpwnam("nobody");
    const uid_t uid = pw ? pw->pw_uid : 65534;
    const gid_t gid = pw ? pw->pw_gid : 65534;
    // Empties the buffers before fork copies them, so that a flush in f cannot print the parent's
    // pending text twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The groups go first: once the user id is changed, the process no longer has the right to
        // change them.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0))
            _exit(255);
        // 255 is reserved for a failure to give up root, so a result of 300 comes back as 254 and
        // -5 as 0.
        _exit(std::clamp(f(), 0, 254));
    }
    int st = 0;
    while (waitpid(pid, &st, 0) < 0)
        if (errno != EINTR) return -1;
    if (!WIFEXITED(st) || WEXITSTATUS(st) == 255) return -1;
    return WEXITSTATUS(st);
}

}  // namespace zvtest
