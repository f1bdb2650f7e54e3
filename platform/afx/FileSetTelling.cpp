#include "afx/FileSetParts.h"

#include "afx/String.h"
#include "afx/ToldOnce.h"

// What the clean-up of killed runs tells the user, and how it shows names: a set taken back, kept or left,
// each told once per run, on stderr.

namespace FileSetParts
{

namespace fs = std::filesystem;

// Tells the user, once per run, of a file the clean-up leaves where it is although its name is one this
// program makes for a while: it may be a plant, or a set that cannot be sorted out now, and it is up to the
// user to look.
void TellLeftAlone(const fs::path& path, const char* pszWhy)
{
    // Its name is anybody's choice: shown with its controls escaped.
    TellOncePerProcess(path.string() + "\tleft", EscapeControlText(path.string()) + " is left alone: " + pszWhy);
}

void TellNoLocks(const fs::path& path)
{
    const std::string strWhy = std::string("the file system of its folder keeps no locks, and a run is known to have ended only by the lock "
                                           "it held on what it wrote, so it cannot be told whether the run that wrote it still runs (on "
                                           "this machine or another one sharing the folder). Once no run writes into this folder, ") +
                               (EndsWith(path.filename().string(), s_pszJournalMark)
                                    ? "the names it lists are that run's: its new files under temporary names, and the old files it "
                                      "replaced; keep under each name the file you want, then remove the journal and those names"
                                    : "remove it");
    TellLeftAlone(path, strWhy.c_str());
}

// A path as a message shows it: its bytes are the user's or the share's, its controls escaped.
std::string Shown(const fs::path& path) { return EscapeControlText(path.string()); }

// Clauses as a sentence reads them: "a, b and c".
std::string JoinClauses(const std::vector<std::string>& vctClauses)
{
    std::string strText;
    for (size_t i = 0; i < vctClauses.size(); ++i)
        strText += (i == 0 ? "" : i + 1 == vctClauses.size() ? " and " : ", ") + vctClauses[i];
    return strText;
}

} // namespace FileSetParts
