#include "afx/Path.h"

std::filesystem::path PathFromCString(const CString& str) { return std::filesystem::path(str.ToUtf8()); }

CString CStringFromPath(const std::filesystem::path& path) { return CString::FromUtf8(path.native()); }
