#include "afx/ToldOnce.h"

#include "afx/QuotedText.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

// Kept for the whole process, never destroyed: a file may be met (and told) while the program's objects end.
struct STold
{
    std::mutex mutex;
    std::set<std::string> setKeys;
};
STold& Told()
{
    static STold& s_told = *new STold;
    return s_told;
}

} // namespace

bool TellOncePerProcess(const std::string& strKey, const std::string& strLine)
{
    STold& told = Told();
    const std::lock_guard<std::mutex> lock(told.mutex);
    if (!told.setKeys.insert(strKey).second)
        return false;
    std::fprintf(stderr, "tarmex: %s\n", TerminalText(strLine).c_str());
    std::fflush(stderr);
    return true;
}
