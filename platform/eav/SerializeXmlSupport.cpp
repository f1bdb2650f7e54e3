#include "eav/SerializeXmlSupport.h"

#include "afx/AtomicFile.h"
#include "afx/FileException.h"
#include "afx/Path.h"
#include "eav/Serialize.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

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
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool TextToLong(std::string_view text, long& lValue)
{
    if (text.empty())
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), lValue);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool TextToBool(std::string_view text, bool& bValue)
{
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

void WriteFileWhole(const CString& strPath, const std::string& strText)
{
    try {
        CAtomicFile file(strPath);
        file.Write(strText.data(), strText.size());
        file.Commit();
    } catch (CException* pException) {
        const CString strReason = pException->GetMessage();
        pException->Delete();
        throw CEavSerializeException(
            CEavException::FormatText(L"The file \"%s\" could not be written: %s", strPath.GetString(),
                                      strReason.GetString()));
    }
}

const wchar_t* WhyNoDocumentFile(const CString& strPath)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(PathFromCString(strPath), ec);
    if (!std::filesystem::exists(status))
        return L"does not exist";
    if (std::filesystem::is_directory(status))
        return L"is a folder, not a file";
    // A device such as /dev/zero would be read for ever.
    if (!std::filesystem::is_regular_file(status))
        return L"is no regular file but a device, a pipe or a socket";
    return nullptr;
}

std::string ReadFileWhole(const CString& strPath)
{
    if (const wchar_t* pszWhy = WhyNoDocumentFile(strPath))
        throw CEavSerializeException(CEavException::FormatText(L"The file \"%s\" %s.", strPath.GetString(), pszWhy));
    std::ifstream in(PathFromCString(strPath), std::ios::binary);
    std::string strText;
    // In pieces up to one byte past the bound: the size the file claims is not trusted.
    std::vector<char> buffer(size_t{1} << 20);
    while (in && strText.size() <= MaxDocumentBytes) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        strText.append(buffer.data(), static_cast<size_t>(in.gcount()));
    }
    if (strText.size() > MaxDocumentBytes) {
        throw CEavSerializeException(CEavException::FormatText(
            L"The file \"%s\" is larger than %ld MB, more than any backup document; it is not read.",
            strPath.GetString(), static_cast<long>(MaxDocumentBytes >> 20)));
    }
    if (!in.eof()) {
        throw CEavSerializeException(
            CEavException::FormatText(L"The file \"%s\" could not be read.", strPath.GetString()));
    }
    return strText;
}

} // namespace EavXml
