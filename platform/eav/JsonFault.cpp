#include "eav/JsonFault.h"

#include "eav/EavException.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using json = nlohmann::json;

// Walks the text event by event and keeps the place: one frame per open object or list.
class CFaultFinder : public nlohmann::json_sax<json>
{
public:
    CFaultFinder(std::string_view strText, size_t nMaxDepth) : m_strText(strText), m_nMaxDepth(nMaxDepth) {}

    std::optional<SJsonFault> m_fault;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t& strText) override
    {
        // A whole number beyond 64 bits arrives here; it is no whole number for an id or a count.
        if (strText.find_first_of(".eE") == std::string::npos) {
            Fault(SJsonFault::EKind::NumberRange, std::string::npos, strText);
            return false;
        }
        return Value();
    }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& strKey) override
    {
        m_vctFrames.back().strKey = strKey;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t nPosition, const std::string& strToken, const nlohmann::detail::exception& e) override
    {
        SJsonFault::EKind eKind = SJsonFault::EKind::Syntax;
        if (e.id == 406) {
            // The place of a number is where it starts; the parser stands behind it.
            eKind = SJsonFault::EKind::NumberRange;
            nPosition -= std::min(nPosition, strToken.size() > 0 ? strToken.size() - 1 : 0);
        }
        else if (std::string_view(e.what()).find("UTF-8") != std::string_view::npos)
            eKind = SJsonFault::EKind::NotUtf8;
        else if (m_bDocumentEnded)
            eKind = SJsonFault::EKind::AfterDocument;
        Fault(eKind, nPosition, strToken);
        return false;
    }

private:
    struct SFrame
    {
        bool bList = false;
        size_t nIndex = 0;  // of the next item, in a list
        std::string strKey; // of the value being read, in an object
    };

    bool Value()
    {
        if (m_vctFrames.empty())
            m_bDocumentEnded = true;
        else if (m_vctFrames.back().bList)
            ++m_vctFrames.back().nIndex;
        return true;
    }
    bool Open(bool bList)
    {
        if (m_vctFrames.size() >= m_nMaxDepth) {
            Fault(SJsonFault::EKind::TooDeep, std::string::npos, {});
            return false;
        }
        m_vctFrames.push_back(SFrame{bList, 0, {}});
        return true;
    }
    bool Close()
    {
        m_vctFrames.pop_back();
        return Value();
    }
    // The path of the value being read now: a long one is cut, the start says enough.
    std::string Path() const
    {
        std::string strPath;
        for (const SFrame& frame : m_vctFrames) {
            if (strPath.size() > 200) {
                strPath += "/...";
                break;
            }
            strPath += '/';
            strPath += frame.bList ? std::to_string(frame.nIndex) : JsonPointerToken(frame.strKey);
        }
        return strPath.empty() ? std::string("/") : strPath;
    }
    void Fault(SJsonFault::EKind eKind, size_t nPosition, const std::string& strToken)
    {
        SJsonFault fault;
        fault.eKind = eKind;
        fault.strPath = Path();
        fault.strToken = strToken;
        fault.nMaxDepth = m_nMaxDepth;
        if (nPosition != std::string::npos) {
            // The parser's position is one past the byte it stopped at.
            const size_t nOffset = std::min(nPosition > 0 ? nPosition - 1 : 0, m_strText.size());
            for (size_t i = 0; i < nOffset; ++i) {
                if (m_strText[i] == '\n') {
                    ++fault.lLine;
                    fault.lColumn = 1;
                } else {
                    ++fault.lColumn;
                }
            }
        } else {
            fault.lLine = fault.lColumn = 0;
        }
        m_fault = std::move(fault);
    }

    std::string_view m_strText;
    size_t m_nMaxDepth;
    std::vector<SFrame> m_vctFrames;
    bool m_bDocumentEnded = false; // the top value was read whole: what follows may only be blanks
};

} // namespace

std::string JsonPointerToken(std::string_view strKey)
{
    std::string str;
    str.reserve(strKey.size());
    for (char ch : strKey) {
        if (ch == '~')
            str += "~0";
        else if (ch == '/')
            str += "~1";
        else
            str += ch;
    }
    return str;
}

std::optional<SJsonFault> FindJsonFault(std::string_view strText, size_t nMaxDepth)
{
    // JSON text begins with a character of ASCII: in UTF-16 one of its two bytes is zero.
    if (strText.starts_with("\xFF\xFE") || strText.starts_with("\xFE\xFF") ||
        (strText.size() >= 2 && (strText[0] == '\0' || strText[1] == '\0'))) {
        SJsonFault fault;
        fault.eKind = SJsonFault::EKind::Utf16;
        fault.strPath = "/";
        return fault;
    }
    CFaultFinder finder(strText, nMaxDepth);
    json::sax_parse(strText.begin(), strText.end(), &finder);
    // A job file given for a project (the two lie in one folder and both are "the job") is no JSON at its first
    // byte: what the user has to mend is the name given, so the file is told by what it is. Only a text that is no
    // JSON from its first character is taken so (a first line that begins with a digit ends a one-number document
    // there), so that a JSON file an old editor closed with 0x1A is still told by its fault.
    if (finder.m_fault &&
        (finder.m_fault->eKind == SJsonFault::EKind::Syntax || finder.m_fault->eKind == SJsonFault::EKind::AfterDocument) &&
        finder.m_fault->lLine == 1 && finder.m_fault->lColumn <= 2) {
        const size_t nEnd = strText.find_last_not_of(std::string_view("\r\n\t \0\x1A", 6));
        const size_t nMark = strText.find('\x1A', nEnd == std::string_view::npos ? 0 : nEnd + 1);
        // Cut short (a copy broken off), a job file has no end mark, but it is still known by its second line: a
        // bar's head line of full length, its repetition, length and surface fields in their columns.
        const size_t nSecond = strText.find('\n');
        const std::string_view second = nSecond == std::string_view::npos ? std::string_view() : strText.substr(nSecond + 1, 69);
        const bool bHeadLine = second.size() == 69 && second[0] == 'S' && second[34] == 'W' && second[38] == 'L' && second[44] == 'S';
        if (nMark != std::string_view::npos || bHeadLine) {
            SJsonFault fault;
            fault.eKind = nMark != std::string_view::npos ? SJsonFault::EKind::JobFile : SJsonFault::EKind::JobFileCut;
            fault.strPath = "/";
            // A job file whose end mark text follows (a note typed after it) has its mark all the same: what follows
            // it is what the user has to mend, so it is told where the mark stands and what comes after it.
            if (const size_t nFirstMark = strText.find('\x1A'); nMark == std::string_view::npos && nFirstMark != std::string_view::npos) {
                fault.eKind = SJsonFault::EKind::JobFileTextAfterEndMark;
                fault.lLine = 1 + static_cast<long>(std::count(strText.begin(), strText.begin() + static_cast<std::ptrdiff_t>(nFirstMark), '\n'));
                const size_t nLineStart = strText.rfind('\n', nFirstMark);
                fault.lColumn = static_cast<long>(nFirstMark - (nLineStart == std::string_view::npos ? 0 : nLineStart + 1)) + 1;
                fault.nAfterMark = strText.size() - nFirstMark - 1;
                const size_t nText = strText.find_first_not_of(std::string_view("\r\n\t \0\x1A", 6), nFirstMark);
                fault.strToken = std::string(strText.substr(nText, 40));
            }
            return fault;
        }
    }
    return finder.m_fault;
}

std::optional<SJsonFault> FindKeyGivenTwice(std::string_view strText, EKeyCase eCase)
{
    // One frame per open object or list; the text is JSON, so a plain walk over its strings and brackets finds
    // every key where it stands.
    struct SFirstSpelling
    {
        std::string strKey;
        long lLine = 0;
        long lColumn = 0;
    };
    struct SFrame
    {
        bool bList = false;
        size_t nIndex = 0;             // of the item being read, in a list
        bool bKeyNext = false;         // in an object: the next string is a key
        std::string strKey;            // of the value being read, in an object
        // The keys the object gave so far, as compared, with the first spelling and its place.
        std::map<std::string, SFirstSpelling> mapKeys;
    };
    std::vector<SFrame> vctFrames;
    long lLine = 1;
    size_t nLineStart = 0;
    for (size_t i = 0; i < strText.size(); ++i) {
        const char ch = strText[i];
        if (ch == '\n') {
            ++lLine;
            nLineStart = i + 1;
        } else if (ch == '{' || ch == '[') {
            vctFrames.push_back(SFrame{ch == '[', 0, ch == '{', {}, {}});
        } else if (ch == '}' || ch == ']') {
            if (!vctFrames.empty())
                vctFrames.pop_back();
        } else if (ch == ',' && !vctFrames.empty()) {
            SFrame& frame = vctFrames.back();
            if (frame.bList)
                ++frame.nIndex;
            else
                frame.bKeyNext = true;
        } else if (ch == '"') {
            size_t nEnd = i + 1;
            while (nEnd < strText.size() && strText[nEnd] != '"')
                nEnd += strText[nEnd] == '\\' ? 2 : 1;
            const std::string_view token = strText.substr(i, nEnd + 1 - i);
            if (!vctFrames.empty() && !vctFrames.back().bList && vctFrames.back().bKeyNext) {
                SFrame& frame = vctFrames.back();
                frame.bKeyNext = false;
                std::string strKey(token.substr(1, token.size() >= 2 ? token.size() - 2 : 0));
                if (strKey.find('\\') != std::string::npos)
                    strKey = json::parse(token).get<std::string>();
                const long lColumn = static_cast<long>(i - nLineStart) + 1;
                const std::string strCompared = eCase == EKeyCase::eIgnored ? CString::FromUtf8(strKey).MakeLower().ToUtf8() : strKey;
                const auto [it, bFirst] = frame.mapKeys.try_emplace(strCompared, SFirstSpelling{strKey, lLine, lColumn});
                if (!bFirst) {
                    SJsonFault fault;
                    fault.eKind = SJsonFault::EKind::KeyTwice;
                    if (it->second.strKey != strKey) {
                        fault.strToken = strKey;
                        fault.strFirstKey = it->second.strKey;
                        fault.lFirstLine = it->second.lLine;
                        fault.lFirstColumn = it->second.lColumn;
                    }
                    for (const SFrame& open : vctFrames) {
                        if (&open == &frame)
                            break;
                        fault.strPath += '/';
                        fault.strPath += open.bList ? std::to_string(open.nIndex) : JsonPointerToken(open.strKey);
                    }
                    fault.strPath += '/' + JsonPointerToken(strKey);
                    fault.lLine = lLine;
                    fault.lColumn = lColumn;
                    return fault;
                }
                frame.strKey = std::move(strKey);
            }
            i = nEnd; // a string holds no line break of the text
        }
    }
    return std::nullopt;
}

CString SJsonFault::Describe(const CString& strFile) const
{
    const CString strPlace = CString::FromUtf8(strPath);
    switch (eKind) {
    case EKind::NotUtf8:
        return CEavException::FormatText(L"%s: %s: not UTF-8 text (line %ld, column %ld); the file must be saved as UTF-8",
                                         strFile, strPlace, lLine, lColumn);
    case EKind::NumberRange: {
        CString strText = CEavException::FormatText(L"%s: %s: the number %s lies beyond the range of numbers", strFile,
                                                    strPlace, CString::FromUtf8(strToken));
        if (lLine > 0)
            strText.AppendFormat(L" (line %ld, column %ld)", lLine, lColumn);
        return strText;
    }
    case EKind::TooDeep:
        return CEavException::FormatText(L"%s: %s: nested deeper than %zu levels", strFile, strPlace, nMaxDepth);
    case EKind::Utf16:
        return CEavException::FormatText(L"%s: UTF-16 is not supported; save the file as UTF-8", strFile);
    case EKind::JobFile:
        return CEavException::FormatText(L"%s is a job file (it ends with the byte 0x1A that closes every job file), not JSON: "
                                         L"give the project file (.json) here; a job file is read by `tarmex filter`",
                                         strFile);
    case EKind::KeyTwice:
        if (lFirstLine > 0)
            return CEavException::FormatText(
                L"%s: %s: the key is given twice, spelt apart in case only, which names one key here: as %s (line %ld, column %ld) "
                L"and as %s (line %ld, column %ld)",
                strFile, strPlace, CString::FromUtf8(json(strFirstKey).dump()), lFirstLine, lFirstColumn,
                CString::FromUtf8(json(strToken).dump()), lLine, lColumn);
        return CEavException::FormatText(L"%s: %s: the key is given twice (line %ld, column %ld)", strFile, strPlace, lLine, lColumn);
    case EKind::AfterDocument:
        return CEavException::FormatText(L"%s: line %ld, column %ld: not valid JSON: more text follows the end of its document",
                                         strFile, lLine, lColumn);
    case EKind::JobFileCut:
        return CEavException::FormatText(L"%s is a job file cut short (its second line is a bar's head line, and the byte 0x1A "
                                         L"that closes every job file is missing), not JSON: give the project file (.json) here; "
                                         L"`tarmex filter` tells where a job file cut short ends",
                                         strFile);
    case EKind::JobFileTextAfterEndMark:
        return CEavException::FormatText(L"%s is a job file with text after its end mark: the byte 0x1A that closes every job file stands "
                                         L"at line %ld, character %ld, and %zu bytes follow it that are no line end, from \"%s\"%s (a "
                                         L"note typed after the end, or a second file joined), not JSON: give the project file (.json) "
                                         L"here; `tarmex filter` reads the job file once what follows its end mark is removed",
                                         strFile, lLine, lColumn, nAfterMark,
                                         // A job file's text is Windows-1252.
                                         EscapeControlTextKeepingBackslashes(CString(std::string_view(strToken))).GetString(),
                                         strToken.size() < 40 ? L"" : L"...");
    case EKind::Syntax:
        break;
    }
    return CEavException::FormatText(L"%s: line %ld, column %ld: not valid JSON", strFile, lLine, lColumn);
}
