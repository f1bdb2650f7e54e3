/*
 * Tries the installed German locales first and otherwise compiles one into a per-user temporary
 * folder, then tries again with LOCPATH pointing there.
 */
#include "GermanLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

bool TrySetGerman()
{
    for (const char* pszName : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        // A locale counts only if its decimal point really is a comma.
        if (std::setlocale(LC_ALL, pszName) && std::strcmp(std::localeconv()->decimal_point, ",") == 0)
            return true;
    }
    return false;
}

} // namespace

CGermanLocaleScope::CGermanLocaleScope()
{
    m_bActive = TrySetGerman();
    if (m_bActive)
        return;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tarmex-locales-" + std::to_string(::getuid()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A locale compiled by an earlier run is used again, which saves the localedef call.
    if (!std::filesystem::exists(dir / "de_DE.UTF-8", ec)) {
        const std::string strCommand = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(strCommand.c_str()) != 0)
            return;
    }
    ::setenv("LOCPATH", dir.c_str(), 1);
    // Needs LOCPATH set before it, since setlocale looks there.
    m_bActive = TrySetGerman();
}

CGermanLocaleScope::~CGermanLocaleScope()
{
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}
