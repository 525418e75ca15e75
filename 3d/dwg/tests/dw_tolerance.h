// The scripted answer to the export's tolerance panel (panel 50296) in the test programs that
// link the exchange's objects with question_panel wrapped; other questions reach the real one.
#pragma once

#include <filesystem>

namespace dwtest {

// The transfers write their log and info files in the current directory: a test runs them in
// its own directory, and the previous one comes back at the end of the scope.
class Repertoire {
public:
    explicit Repertoire(const std::filesystem::path& p) : avant_(std::filesystem::current_path())
    {
        std::filesystem::current_path(p);
    }
    ~Repertoire() { std::filesystem::current_path(avant_); }
    Repertoire(const Repertoire&) = delete;
    Repertoire& operator=(const Repertoire&) = delete;

private:
    std::filesystem::path avant_;
};

struct ReponseTolerance {
    int code = 0;          // question_panel's result: 0 answered, else the break
    int reponse = 3;       // 2 cancels, 3 validates
    bool change = false;   // the user types valeur into the tolerance field
    double valeur = 0.0;
    int appels = 0;        // panels asked
    double propose = 0.0;  // item 285 as the last panel showed it
};

// Reset by each test that uses it; the default validates the value shown.
ReponseTolerance& tolerance();

}  // namespace dwtest
