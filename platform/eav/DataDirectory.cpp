#include "eav/DataDirectory.h"

#include <cstdlib>

#ifndef TARMEX_BUILTIN_DATA_DIR
#define TARMEX_BUILTIN_DATA_DIR "data"
#endif

CString GetDataDirectory()
{
    if (const char* psz = std::getenv("TARMEX_DATA_DIR"); psz && *psz)
        return CString::FromUtf8(psz);
    return CString::FromUtf8(TARMEX_BUILTIN_DATA_DIR);
}
