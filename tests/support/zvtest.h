// Test support shared by every test program: temporary directories, fixture files, child programs.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zvtest {

// A fresh directory under the system's temporary directory, removed with everything in it
// when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Path of a file inside the directory (not created).
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    // Writes a file inside the directory and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& contents) const;

private:
    std::filesystem::path path_;
};

// Whole contents of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& p);

// The source tree (ZV_SOURCE_DIR, else the tree the tests were built from).
std::filesystem::path source_dir();
// A file of the bundled data/ folder, or of a test's fixtures folder.
std::filesystem::path data_file(const std::string& name);
std::filesystem::path fixture(const std::string& relative);

// The entries of a menu file that carry a function code: the last field of a line that ends
// with "|" (menu bar items, icons of the menu and tool windows), with the line.
struct MenuEntry {
    int code;
    std::string line;
};
std::vector<MenuEntry> menu_entries(const std::filesystem::path& file);

// Adds lines "|group|number|text|" to a message file, each in the place of the file's line of
// the same group and number; the lines stay in the order of their keys.
void ajoute_messages(const std::filesystem::path& fichier, const char* const* ajout, size_t nb);

struct RunResult {
    int status = -1;     // exit status, or 128 + signal when killed
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell), feeding `input` on its standard input;
// `env` entries are added to (or override) the inherited environment; `cwd` empty keeps ours.
RunResult run_program(const std::vector<std::string>& argv,
                      const std::string& input = {},
                      const std::map<std::string, std::string>& env = {},
                      const std::filesystem::path& cwd = {});

// Runs f in a child process that has no root rights (a child of root becomes "nobody"), so
// that file modes refuse it as they refuse any user; the parent directories must let that
// user through. Returns f's result (0 to 254), or -1 when the child could not give up root
// or did not end normally. f reports by its result only: checks made in the child are lost.
int run_unprivileged(const std::function<int()>& f);

}  // namespace zvtest
