/*
 * Checks and converts the names and values of an XML document and moves its whole text to and from
 * files. The text converters answer false for text that is not entirely one value, whereas the
 * file functions throw CEavSerializeException with the path and the reason. They catch the file
 * classes' exceptions, which are thrown as pointers, and delete them here, so callers deal with
 * one exception type. Nothing is kept between calls.
 */
#include "eav/SerializeXmlSupport.h"

#include "afx/AtomicFile.h"
#include "afx/File.h"
#include "afx/FileException.h"
#include "afx/Path.h"
#include "eav/Serialize.h"

#include <cerrno>
#include <charconv>
#include <sstream>

namespace EavXml {

bool IsXmlName(std::string_view name)
{
    if (name.empty())
        return false;
    auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!isAlpha(name.front()))
        return false;
    for (char c : name) {
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::string DoubleToText(double dValue)
{
    // The shortest form of a double takes at most 24 characters, so 64 always suffice and
    // result.ec needs no check.
    char sz[64];
    auto result = std::to_chars(sz, sz + sizeof sz, dValue);
    return std::string(sz, result.ptr);
}

bool TextToDouble(std::string_view text, double& dValue)
{
    if (text.empty())
        return false;
    // from_chars takes no leading "+", which no writer of ours produces; "inf" and "nan" are ours.
    auto result = std::from_chars(text.data(), text.data() + text.size(), dValue);
    // Both tests are needed: "1.5x" parses without error but stops at the "x". By then dValue
    // already holds 1.5, so callers must not use it after a false answer.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool TextToLong(std::string_view text, long& lValue)
{
    if (text.empty())
        return false;
    // "99999999999999999999" fails as out of range and leaves lValue alone; "1.5" stores 1 and is
    // then refused because parsing stopped at the point.
    auto result = std::from_chars(text.data(), text.data() + text.size(), lValue);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool TextToBool(std::string_view text, bool& bValue)
{
    // The match is exact: "True" or " 1" is refused and bValue stays as it was.
    if (text == "true" || text == "1") {
        bValue = true;
        return true;
    }
    if (text == "false" || text == "0") {
        bValue = false;
        return true;
    }
    return false;
}

std::string DocumentText(const pugi::xml_document& doc, bool bCompact)
{
    std::ostringstream os;
    doc.save(os, "  ", bCompact ? pugi::format_raw : pugi::format_indent, pugi::encoding_utf8);
    return os.str();
}

void WriteFileWhole(const CString& strPath, const std::string& strText, const std::function<void()>& fnRenaming)
{
    try {
        CAtomicFile file(strPath);
        file.Write(strText.data(), strText.size());
        file.Commit(fnRenaming);
    } catch (CException* pException) {
        // The reason is copied out first, because the exception is gone after Delete.
        const CString strReason = pException->GetMessage();
        pException->Delete();
        throw CEavSerializeException(
            CEavException::FormatText(L"The file \"%s\" could not be written: %s", strPath.GetString(),
                                      strReason.GetString()));
    }
}

std::string ReadFileWhole(const CString& strPath)
{
    CFile file;
    CFileException error(CFileException::none, strPath);
    std::uint64_t nBytes = 0;
    if (!file.OpenInput(strPath, MaxDocumentBytes, &error, &nBytes)) {
        CString strWhy;
        switch (error.m_cause) {
        case CFileException::fileNotFound: strWhy = L"does not exist"; break;
        case CFileException::notRegularFile: strWhy = L"is no regular file but a device, a pipe or a socket"; break;
        case CFileException::tooLarge:
            // The shift by 20 turns bytes into MB: 1 << 30 bytes read as 1024 MB.
            strWhy = CEavException::FormatText(L"holds %llu bytes, more than the %ld MB of any backup document; it is not read",
                                               static_cast<unsigned long long>(nBytes), static_cast<long>(MaxDocumentBytes >> 20));
            break;
        default:
            // A folder has no cause of its own in this switch, so it is recognised by the system's
            // error code.
            strWhy = error.m_lOsError == EISDIR ? CString(L"is a folder, not a file")
                                                : L"could not be read: " + error.GetReason();
            break;
        }
        throw CEavSerializeException(CEavException::FormatText(L"The file \"%s\" %s.", strPath.GetString(), strWhy.GetString()));
    }
    try {
        return file.ReadWhole();
    } catch (CFileException* pException) {
        const CString strReason = pException->GetReason();
        pException->Delete();
        throw CEavSerializeException(
            CEavException::FormatText(L"The file \"%s\" could not be read: %s.", strPath.GetString(), strReason.GetString()));
    }
}

} // namespace EavXml
