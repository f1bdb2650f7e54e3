#include "afx/ToldOnce.h"

#include <cstdio>
#include <mutex>
#include <set>

bool TellOncePerProcess(const std::string& strKey, const std::string& strLine)
{
    static std::mutex s_mutex;
    static std::set<std::string> s_setTold;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_setTold.insert(strKey).second)
        return false;
    std::fprintf(stderr, "tarmex: %s\n", strLine.c_str());
    std::fflush(stderr);
    return true;
}
