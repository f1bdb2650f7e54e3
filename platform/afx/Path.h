#pragma once

// The one conversion between the system's wide text and file-system paths. A path's bytes are the
// UTF-8 of its text, whatever the process locale: "Müller.json" names the same file from the command
// line, from a JSON file and from a setting. Nothing else converts between CString and paths, since
// the standard library's own wide conversions follow the locale and fail on "ä" under "C".

#include "afx/String.h"

#include <filesystem>

// Wide text to a path through UTF-8. A character outside Unicode becomes U+FFFD.
std::filesystem::path PathFromCString(const CString& str);

// A path to wide text through UTF-8. Bytes that are no UTF-8 become U+FFFD.
CString CStringFromPath(const std::filesystem::path& path);

// The path absolute and normal, as the system reaches it: "." and doubled separators gone, and ".." taken as the
// system takes it, so that "l/../o" with l a link to "deep/x" is "deep/o", not "o"; a link that no ".." follows
// stays in the path. The path as given when it cannot be had (no current folder). Every folder and file this
// program compares, holds or names whole is made so, in one way. The system is asked again at every call: a
// job takes a folder's whole name once, when it holds the folder, and makes its paths from that.
std::filesystem::path WholePath(const std::filesystem::path& path);

// A path as a message shows it, on one line: its control characters (a line break in a folder's name) and bytes
// that are no UTF-8 escaped (see EscapeControlText). What a message names is shown so; what a program reads
// (the list of files made) keeps the name as it is.
CString ShownPath(const std::filesystem::path& path);
CString ShownPath(const CString& strPath);

// Whether the path's bytes are UTF-8 text, the form this program gives every name: a name in another
// encoding (Latin-1 from a share of another system) would turn into another name on its way.
bool IsUtf8Path(const std::filesystem::path& path);

// The refusal of a name that is not UTF-8 text: "The <what> <name> is not used: its name is not UTF-8 text
// ...", the name's bytes shown escaped; empty when the name is UTF-8. Every name a run reads or writes by
// passes it, wherever the name came from (an argument, a setting, the environment).
CString DescribeNameNotUtf8(const std::filesystem::path& path, const wchar_t* pszWhat);

// The same for a name that reached this program as text holding bytes that are no UTF-8, replaced by U+FFFD
// on the way or kept (a rules setting stored in another encoding): a folder made of that text could be
// another folder than the one meant. The name is shown escaped; pszSource says where it was read.
CString DescribeTextNameNotUtf8(const CString& strName, const wchar_t* pszWhat, const wchar_t* pszSource);
