#pragma once

// Where the product's bundled data lives (text table, default settings, demo rule data): the folder
// named by the environment variable TARMEX_DATA_DIR, else the data folder of the source tree this
// library was built from while it is there, else a folder "data" beside the executable or in
// "../share/tarmex" above it (a copied or installed program). No trailing separator.

#include "afx/String.h"

#include <filesystem>

CString GetDataDirectory();

// The first existing folder of: strBuiltIn (the build's own, which is gone once the program is copied
// elsewhere), <strApplicationDirectory>/<pszName>, <strApplicationDirectory>/../share/tarmex/<pszName>.
// strBuiltIn when none exists, so that a message names the folder that was expected.
CString FindBundledFolder(const CString& strBuiltIn, const CString& strApplicationDirectory, const wchar_t* pszName);

// The user's own folder of the program, <base>/tarmex, where base is the folder the XDG variable
// pszXdgVariable names ("XDG_DATA_HOME", "XDG_CONFIG_HOME"), else
// ~/<pszUnderHome> (".local/share", ".config"). Empty when neither gives one.
std::filesystem::path GetUserFolder(const char* pszXdgVariable, const char* pszUnderHome);
