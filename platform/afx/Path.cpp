/*
 * Converts between CString and paths through UTF-8, words the refusal of names that this
 * conversion would change, and makes paths absolute. Both Describe functions return an empty
 * string for a name that can be used.
 */
#include "afx/Path.h"

#include "afx/CodePage.h"
#include "afx/FolderCall.h"

#include <algorithm>

std::filesystem::path PathFromCString(const CString& str) { return std::filesystem::path(str.ToUtf8()); }

CString CStringFromPath(const std::filesystem::path& path) { return CString::FromUtf8(path.native()); }

// A byte that is no UTF-8 comes back as the three bytes of U+FFFD, so the two differ; a name that
// truly holds U+FFFD passes.
bool IsUtf8Path(const std::filesystem::path& path) { return CStringFromPath(path).ToUtf8() == path.native(); }

namespace {

constexpr const wchar_t* s_pszNotUtf8Why =
    L"(a name in another encoding, such as Latin-1 from a share of another system), which this program cannot name files by "
    L"without turning it into another name";

} // namespace

CString DescribeNameNotUtf8(const std::filesystem::path& path, const wchar_t* pszWhat)
{
    if (IsUtf8Path(path))
        return CString();
    CString str;
    str.Format(L"The %s %S is not used: its name is not UTF-8 text %s; rename it, or give it through a link whose name is UTF-8",
               pszWhat, EscapeControlText(path.native()).c_str(), s_pszNotUtf8Why);
    return str;
}

CString DescribeTextNameNotUtf8(const CString& strName, const wchar_t* pszWhat, const wchar_t* pszSource)
{
    const std::wstring_view name(strName.GetString(), static_cast<size_t>(strName.GetLength()));
    // Text no longer tells a replaced byte from a U+FFFD the name really holds, so either one
    // refuses it, unlike in IsUtf8Path.
    if (std::none_of(name.begin(), name.end(), [](wchar_t ch) { return ch == L'\xFFFD' || IsKeptByte(ch); }))
        return CString();
    CString str;
    str.Format(L"The %s %s (%s) is not used: its name holds bytes that are not UTF-8 text %s; give it in UTF-8",
               pszWhat, ShownPath(strName).GetString(), pszSource, s_pszNotUtf8Why);
    return str;
}

CString ShownPath(const std::filesystem::path& path) { return CString::FromUtf8(EscapeControlText(path.string())); }

CString ShownPath(const CString& strPath) { return ShownPath(PathFromCString(strPath)); }

std::filesystem::path WholePath(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path whole = fs::absolute(path, ec);
    if (ec)
        return path;
    // Up to the last "..", the system's way: a link before ".." leads elsewhere than its name's parent.
    fs::path upToParent;
    fs::path rest;
    // Each ".." moves what was gathered into upToParent, so rest ends as the parts behind the last
    // one: "/a/l/../o" splits into "/a/l/.." and "o".
    for (const fs::path& part : whole) {
        if (part == "..") {
            upToParent /= rest;
            upToParent /= part;
            rest.clear();
        } else {
            rest /= part;
        }
    }
    // Without a ".." no link can change what the text means, so tidying the text is enough and
    // links keep their names.
    if (upToParent.empty())
        return whole.lexically_normal();
    const fs::path resolved = CFolderCall::WeaklyCanonicalNamed(upToParent, ec);
    return (ec ? upToParent : resolved / rest).lexically_normal();
}
