#include "host/HostJsonReader.h"

#include "afx/File.h"
#include "afx/Path.h"
#include "eav/EavException.h"
#include "eav/JsonFault.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

static const wchar_t* const s_pszSource = L".\\HostJsonReader.cpp";

using simdjson::dom::element;
using simdjson::dom::element_type;

namespace {

// Deeper than any project or host data holds; the parser stops there rather than running out of stack.
constexpr size_t s_nMaxDepth = simdjson::DEFAULT_MAX_DEPTH;

long s_lParseCount = 0; // host thread only

// The most an input file may hold: ten times the project of a large order. A parsed tree takes several
// times its text, so a larger file is refused by its size before a byte of it is read.
constexpr std::uint64_t s_nMaxFileBytes = std::uint64_t{1} << 30;
// Where an item lies is kept in 32 bits.
static_assert(s_nMaxFileBytes <= UINT32_MAX);
// The most one text (a key or a string value) may hold: far beyond any name, article or formula. A
// longer one is refused before the parse, which would hold it several times over.
constexpr size_t s_nMaxTextBytes = size_t{1} << 20;

// Where the first text longer than s_nMaxTextBytes begins (its opening quote) and how long it is; none
// when every text fits. Follows the quotes only, as fast as memchr; a text that does not close is left
// to the parser, which says where it begins.
std::optional<std::pair<size_t, size_t>> FindOverlongText(std::string_view view)
{
    const char* const p = view.data();
    const size_t n = view.size();
    size_t i = 0;
    while (const void* pOpen = std::memchr(p + i, '"', n - i)) {
        const size_t nStart = static_cast<size_t>(static_cast<const char*>(pOpen) - p) + 1;
        size_t nEnd = n;
        for (size_t j = nStart; j < n;) {
            const void* pQuote = std::memchr(p + j, '"', n - j);
            if (!pQuote)
                break;
            const size_t k = static_cast<size_t>(static_cast<const char*>(pQuote) - p);
            size_t nBackslashes = 0;
            while (k - nBackslashes > nStart && p[k - nBackslashes - 1] == '\\')
                ++nBackslashes;
            if (nBackslashes % 2 == 0) {
                nEnd = k;
                break;
            }
            j = k + 1;
        }
        if (nEnd == n)
            return std::nullopt;
        if (nEnd - nStart > s_nMaxTextBytes)
            return std::make_pair(nStart - 1, nEnd - nStart);
        i = nEnd + 1;
    }
    return std::nullopt;
}

// The memory a reading may take: four times the file (its text is one of the four), never less than
// 256 MB, so that a small file is never refused for the parser's fixed needs. The parser reserves about
// fourteen bytes per byte of the text it parses (its tape 8, its strings 5/3, its index of structural
// characters 4), and what the readers make of a parsed value comes on top while the parse is held: a list
// of one-digit numbers becomes eight bytes per number in up to three copies (read, kept, and the key
// that finds equal lists), twelve bytes per byte of its text, and a list of small objects makes a node
// with its path for each. A file is read item by item: the values of its top object outside its lists
// and its largest item, parsed and made, must fit the bound beside its text and what its other items make,
// and a file that does not is refused with the size of the one that does not fit before the parse, never
// by running out.
constexpr std::uint64_t s_nMemoryMultiple = 4;
constexpr std::uint64_t s_nMemoryFloor = std::uint64_t{256} << 20;
constexpr std::uint64_t s_nParseBytesPerByte = 14;
constexpr std::uint64_t s_nMadeBytesPerByte = 24;
// What the many items of a file make together, beside its text: a project of a large order makes about
// two and a half times its text (its pieces, workings and connections), and so much is kept free for it.
constexpr std::uint64_t s_nMadeOfFileHalves = 5;
// A number in a list of an item is held as eight bytes once read, however short its text: a list of
// one-digit numbers ("1,") makes four times its text, more than the share above.
constexpr std::uint64_t s_nBytesPerListNumber = 8;

std::uint64_t MemoryBound(std::uint64_t nFileBytes) { return std::max(s_nMemoryMultiple * nFileBytes, s_nMemoryFloor); }

// What the items of a file make together: the share above of their text, but the lists of numbers
// in them at eight bytes a number.
std::uint64_t MadeOfFile(std::uint64_t nFileBytes, std::uint64_t nListNumbers = 0, std::uint64_t nListNumberBytes = 0)
{
    const std::uint64_t nShare = s_nMadeOfFileHalves * nFileBytes / 2;
    const std::uint64_t nOther = s_nMadeOfFileHalves * (nFileBytes - std::min(nListNumberBytes, nFileBytes)) / 2;
    return std::max(nShare, s_nBytesPerListNumber * nListNumbers + nOther);
}

// The reading of a piece of nPieceBytes, parsed and made, with the file's text and what its items make beside it.
std::uint64_t ParseNeed(std::uint64_t nFileBytes, std::uint64_t nPieceBytes, std::uint64_t nMadeBytes)
{
    return nFileBytes + nMadeBytes + (s_nParseBytesPerByte + s_nMadeBytesPerByte) * nPieceBytes;
}
std::uint64_t ParseNeed(std::uint64_t nFileBytes, std::uint64_t nPieceBytes)
{
    return ParseNeed(nFileBytes, nPieceBytes, MadeOfFile(nFileBytes));
}

// Whether a text of nPieceBytes of a file of nFileBytes parses within the bound, the file's text held beside it.
bool ParsesWithinBound(std::uint64_t nFileBytes, std::uint64_t nPieceBytes)
{
    return ParseNeed(nFileBytes, nPieceBytes) <= MemoryBound(nFileBytes);
}

// "2 MB", "300 KB", "12 bytes": an amount of memory as the user reads it, rounded to the unit shown.
CString MemoryText(std::uint64_t nBytes)
{
    if (nBytes >= (std::uint64_t{1} << 20))
        return CEavException::FormatText(L"%llu MB", static_cast<unsigned long long>((nBytes + (std::uint64_t{1} << 19)) >> 20));
    if (nBytes >= 1024)
        return CEavException::FormatText(L"%llu KB", static_cast<unsigned long long>((nBytes + 512) >> 10));
    return CEavException::FormatText(L"%llu bytes", static_cast<unsigned long long>(nBytes));
}

// "the reading would take about 2861 MB, 2061 MB more than the 800 MB (four times the file, at least 256 MB)
// the reader takes for a file of 200000000 bytes; the file is not read": the excess is told, so that a
// reading just beyond the bound never reads as one within it. REQUIRES: nNeedBytes beyond the bound.
CString DescribeBeyondBound(std::uint64_t nFileBytes, std::uint64_t nNeedBytes)
{
    const std::uint64_t nBound = MemoryBound(nFileBytes);
    return CEavException::FormatText(
        L"the reading would take about %s, %s more than the %llu MB (four times the file, at least 256 MB) the reader takes "
        L"for a file of %llu bytes; the file is not read",
        MemoryText(nNeedBytes).GetString(), MemoryText(nNeedBytes - std::min(nNeedBytes, nBound)).GetString(),
        static_cast<unsigned long long>(nBound >> 20), static_cast<unsigned long long>(nFileBytes));
}

[[noreturn]] void ThrowUnreadable(const CString& strShownName, const CString& strWhy)
{
    throw CEavException(CEavException::FormatText(L"%s: %s", strShownName.GetString(), strWhy.GetString()), s_pszSource, __LINE__);
}

// Digests are taken over blocks of this size, so a file read block by block digests as its whole text.
constexpr size_t s_nDigestBlock = size_t{1} << 20;

std::uint64_t AddToDigest(std::uint64_t uDigest, std::string_view block)
{
    return (uDigest ^ std::hash<std::string_view>()(block)) * 0x100000001B3ull + block.size();
}

// Reads up to nBytes at nOffset of the file; how many it read, fewer where the file ends before or
// cannot be read.
size_t ReadAt(int fd, char* pBuffer, size_t nBytes, size_t nOffset, int* piErr = nullptr)
{
    size_t nDone = 0;
    while (nDone < nBytes) {
        const ssize_t nRead = ::pread(fd, pBuffer + nDone, nBytes - nDone, static_cast<off_t>(nOffset + nDone));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0 && piErr)
            *piErr = errno;
        if (nRead <= 0)
            break;
        nDone += static_cast<size_t>(nRead);
    }
    return nDone;
}

// What a JSON value is, in words for a message.
const wchar_t* KindOf(element value)
{
    switch (value.type()) {
    case element_type::NULL_VALUE: return L"null";
    case element_type::OBJECT: return L"an object";
    case element_type::ARRAY: return L"a list";
    case element_type::STRING: return L"text";
    case element_type::BOOL: return L"true/false";
    case element_type::INT64:
    case element_type::UINT64: return L"a whole number";
    case element_type::DOUBLE: return L"a number with a fraction";
    }
    return L"something else";
}

// A number with a fraction as JSON writes it: shortest form, "2.0" rather than "2".
CString NumberText(double dValue)
{
    char sz[64];
    const std::to_chars_result result = std::to_chars(sz, sz + sizeof sz, dValue);
    std::string str(sz, result.ptr);
    if (str.find_first_of(".en") == std::string::npos)
        str += ".0";
    return CString(std::string_view(str));
}

CString Utf8(std::string_view str) { return CString::FromUtf8(str); }

// The checks of a value's type, each answering the fault's text (empty when the value fits).
CString ReadLong(element value, long& lValue)
{
    switch (value.type()) {
    case element_type::INT64: lValue = value.get_int64().value_unsafe(); return CString();
    // Ids and counts are longs; a value beyond them is a fault of the file, not a wrap-around.
    case element_type::UINT64: return L"expected a whole number, found one that is too large";
    case element_type::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        if (std::floor(d) == d && std::fabs(d) < 9.0e15) {
            lValue = static_cast<long>(d);
            return CString();
        }
        return CEavException::FormatText(L"expected a whole number, found %s", NumberText(d));
    }
    default: return CEavException::FormatText(L"expected a whole number, found %s", KindOf(value));
    }
}

CString ReadDouble(element value, double& dValue)
{
    switch (value.type()) {
    case element_type::INT64: dValue = static_cast<double>(value.get_int64().value_unsafe()); return CString();
    case element_type::UINT64: dValue = static_cast<double>(value.get_uint64().value_unsafe()); return CString();
    case element_type::DOUBLE: dValue = value.get_double().value_unsafe(); return CString();
    default: return CEavException::FormatText(L"expected a number, found %s", KindOf(value));
    }
}

CString ReadBool(element value, bool& bValue)
{
    if (!value.is_bool())
        return CEavException::FormatText(L"expected true or false, found %s", KindOf(value));
    bValue = value.get_bool().value_unsafe();
    return CString();
}

CString ReadString(element value, CString& strValue)
{
    if (!value.is_string())
        return CEavException::FormatText(L"expected text, found %s", KindOf(value));
    strValue = Utf8(value.get_string().value_unsafe());
    return CString();
}

bool IsComment(std::string_view strKey) { return !strKey.empty() && strKey[0] == '_'; }

// One of 64 bits for a key, from its length and its first and last characters.
uint64_t KeyBit(std::string_view strKey)
{
    const size_t nHash = strKey.empty() ? 0 : strKey.size() * 31 + static_cast<unsigned char>(strKey.front()) * 7 +
                                                  static_cast<unsigned char>(strKey.back());
    return uint64_t{1} << (nHash % 64);
}

} // namespace

CHostJsonDocument::CHostJsonDocument(const std::filesystem::path& path, const CString& strShownName, bool bListsItemByItem)
    : m_strShownName(strShownName)
{
    ++s_lParseCount;
    // Opened first, then asked what it is: a folder or a device is refused (/dev/zero would be read for
    // ever), and so is a file too large to hold.
    CFile& file = m_file;
    CFileException error(CFileException::none, CStringFromPath(path));
    std::uint64_t nBytes = 0;
    if (!file.OpenInput(CStringFromPath(path), s_nMaxFileBytes, &error, &nBytes)) {
        // What is no file of text is named by the path as given: the last part of "/dev/null" says nothing.
        const CString strGiven = ShownPath(path);
        if (error.m_lOsError == EISDIR)
            CHostJsonReader::Fail(strGiven, "/", L"a folder, not a file");
        if (error.m_cause == CFileException::notRegularFile)
            CHostJsonReader::Fail(strGiven, "/", L"no regular file (a device, a pipe or a socket), so no JSON text");
        if (error.m_cause == CFileException::tooLarge)
            ThrowUnreadable(strShownName, CEavException::FormatText(
                                              L"the file holds %llu bytes, more than the %llu bytes (1 GB) an input file may hold; it is not read",
                                              static_cast<unsigned long long>(nBytes), static_cast<unsigned long long>(s_nMaxFileBytes)));
        ThrowUnreadable(strGiven, L"the file cannot be read: " + error.GetReason());
    }
    CText text;
    try {
        text = CText(static_cast<size_t>(nBytes));
        file.ReadExactly(text.Data(), nBytes);
    } catch (const std::bad_alloc&) {
        ThrowUnreadable(strShownName, CEavException::FormatText(L"the file of %llu bytes is more than the free memory holds; it is not read",
                                                                static_cast<unsigned long long>(nBytes)));
    } catch (CFileException* pException) {
        const CString strReason = pException->GetReason();
        pException->Delete();
        ThrowUnreadable(ShownPath(path), L"the file cannot be read: " + strReason);
    }
    m_nFileBytes = nBytes;
    std::string_view view(text.Data(), text.Size());
    for (size_t n = 0; n < view.size(); n += s_nDigestBlock)
        m_uDigest = AddToDigest(m_uDigest, view.substr(n, s_nDigestBlock));
    if (view.substr(0, 3) == "\xEF\xBB\xBF")
        view.remove_prefix(3); // the byte-order mark some editors write
    if (const std::optional<std::pair<size_t, size_t>> overlong = FindOverlongText(view)) {
        const std::string_view before = view.substr(0, overlong->first);
        const size_t nLine = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
        const size_t nLineStart = before.rfind('\n');
        const size_t nColumn = overlong->first - (nLineStart == std::string_view::npos ? 0 : nLineStart + 1) + 1;
        ThrowUnreadable(strShownName, CEavException::FormatText(
                                          L"line %llu, column %llu: a text of %llu bytes, more than the %llu bytes (1 MB) one text may hold; the file is not read",
                                          static_cast<unsigned long long>(nLine), static_cast<unsigned long long>(nColumn),
                                          static_cast<unsigned long long>(overlong->second),
                                          static_cast<unsigned long long>(s_nMaxTextBytes)));
    }
    try {
        // The file stays open for the walks of a document read item by item, which read the items again.
        if (bListsItemByItem && ParseSplit(view, static_cast<size_t>(view.data() - text.Data())))
            return;
        // A text that does not split as expected is parsed whole: the faults are found and told as ever,
        // and a sound text that is merely unusual is read from the tree.
        m_vctItemLists.clear();
        file.Abort();
        ParseWhole(view);
    } catch (const std::bad_alloc&) {
        // Within the bound, or on its way to a refusal, but beyond what the machine has free now: named,
        // never a bare bad_alloc.
        m_vctItemLists.clear();
        file.Abort();
        ThrowUnreadable(strShownName, CEavException::FormatText(L"the file of %llu bytes is more than the free memory holds; it is not read",
                                                                static_cast<unsigned long long>(nBytes)));
    }
}

CHostJsonDocument::CText::CText(size_t nSize) : m_nSize(nSize), m_nMapped(nSize + simdjson::SIMDJSON_PADDING)
{
    // Populated at once: the whole text is read into it next, and one fault per page costs more.
    void* p = mmap(nullptr, m_nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    m_pData = static_cast<char*>(p);
}

CHostJsonDocument::CText::CText(CText&& other) noexcept
    : m_pData(std::exchange(other.m_pData, nullptr)), m_nSize(std::exchange(other.m_nSize, 0)),
      m_nMapped(std::exchange(other.m_nMapped, 0))
{
}

CHostJsonDocument::CText& CHostJsonDocument::CText::operator=(CText&& other) noexcept
{
    if (this != &other) {
        CText old(std::move(*this));
        m_pData = std::exchange(other.m_pData, nullptr);
        m_nSize = std::exchange(other.m_nSize, 0);
        m_nMapped = std::exchange(other.m_nMapped, 0);
    }
    return *this;
}

CHostJsonDocument::CText::~CText()
{
    if (m_pData)
        munmap(m_pData, m_nMapped);
}

void CHostJsonDocument::ParseWhole(std::string_view view)
{
    if (!ParsesWithinBound(view.size(), view.size())) {
        // A text that is no JSON says so first: its fault is what the user has to mend.
        if (const std::optional<SJsonFault> fault = FindJsonFault(view, s_nMaxDepth))
            throw CEavException(fault->Describe(m_strShownName), s_pszSource, __LINE__);
        ThrowUnreadable(m_strShownName, L"a text read whole, not item by item: " + DescribeBeyondBound(view.size(), ParseNeed(view.size(), view.size())));
    }
    simdjson::dom::parser parser;
    const simdjson::error_code error = parser.parse_into_document(m_document, view.data(), view.size(), false).get(m_root);
    if (error == simdjson::MEMALLOC)
        ThrowUnreadable(m_strShownName, CEavException::FormatText(L"the file of %llu bytes is more than the free memory holds; it is not read",
                                                                  static_cast<unsigned long long>(view.size())));
    if (error != simdjson::SUCCESS) {
        // Walked once more, this time keeping the place, for a message an editor can find.
        if (const std::optional<SJsonFault> fault = FindJsonFault(view, s_nMaxDepth))
            throw CEavException(fault->Describe(m_strShownName), s_pszSource, __LINE__);
        throw CEavException(CEavException::FormatText(L"%s: /: not valid JSON (%S)", m_strShownName.GetString(),
                                                      simdjson::error_message(error)),
                            s_pszSource, __LINE__);
    }
    if (!m_root.is_object())
        CHostJsonReader::Fail(m_strShownName, "/", CEavException::FormatText(L"expected an object, found %s", KindOf(m_root)));
}

// The text of the top object with the contents of its lists cut out ("workPieces":[]), and where each
// item of those lists lies in the text.
struct CHostJsonDocument::SSplitText
{
    std::string strTop;
    std::vector<SItemList> vctLists;
};

namespace {

bool IsJsonSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

// "/key" of a member of the top object as a JSON pointer ("~" and "/" escaped).
std::string PointerStep(std::string_view strKey)
{
    std::string str = "/";
    for (char ch : strKey)
        str += ch == '~' ? std::string("~0") : ch == '/' ? std::string("~1") : std::string(1, ch);
    return str;
}

} // namespace

bool CHostJsonDocument::ParseSplit(std::string_view view, size_t nShift)
{
    // One walk over the text that follows only strings and brackets; the items themselves are checked
    // by the parser below. Anything out of the ordinary (no object at the top, an escaped key, a
    // bracket that does not close) ends the walk, and the whole parse says what is wrong.
    SSplitText split;
    const size_t nSize = view.size();
    size_t i = 0;
    while (i < nSize && IsJsonSpace(view[i]))
        ++i;
    if (i == nSize || view[i] != '{')
        return false;
    size_t nDepth = 0;
    // Blanks before and after the top object are no part of it: they are neither copied nor counted.
    size_t nCopied = i;        // of the text, copied into the top object up to here
    std::string_view strKey;   // the last text read directly in the top object
    bool bKeyEscaped = false;  // it holds an escape, so it is no list's name as written
    SItemList* pList = nullptr; // the list being split
    size_t nItemStart = std::string_view::npos;
    bool bTopClosed = false;
    std::uint64_t nItemsHeld = 0;
    // The numbers in lists below the top object's lists, and the bytes of their text, by top-level list.
    std::string strKinds;      // '[' or '{' of each open bracket, the innermost last
    char chLast = 0;           // the last character that is no blank
    std::vector<std::pair<std::uint64_t, std::uint64_t>> vctNumbers; // per list of split.vctLists
    // The largest value of the top object that is no list: it is parsed with the top object, whole.
    size_t nValueStart = std::string_view::npos;
    std::string_view strValueKey;
    bool bValueIsList = false;
    std::string_view strLargestKey;
    size_t nLargestValue = 0;
    auto endValue = [&](size_t nEnd) {
        if (nValueStart != std::string_view::npos && !bValueIsList && nEnd - nValueStart > nLargestValue) {
            nLargestValue = nEnd - nValueStart;
            strLargestKey = strValueKey;
        }
        nValueStart = std::string_view::npos;
    };
    auto endItem = [&](size_t nEnd) {
        if (nItemStart == std::string_view::npos)
            return false; // an empty item: "[1,]" or "[,1]"
        while (nEnd > nItemStart && IsJsonSpace(view[nEnd - 1]))
            --nEnd;
        // Where the items lie takes memory of its own, twice over while the list grows: a list of very many
        // tiny items is refused before it holds more than the bound.
        const std::uint64_t nNeed = view.size() + 2 * sizeof(SItem) * ++nItemsHeld;
        if (nNeed > MemoryBound(view.size()))
            CHostJsonReader::Fail(m_strShownName, PointerStep(pList->strKey),
                                  CEavException::FormatText(L"more than %llu items: ", static_cast<unsigned long long>(nItemsHeld - 1)) +
                                      DescribeBeyondBound(view.size(), nNeed));
        pList->vctItems.push_back(SItem{static_cast<std::uint32_t>(nItemStart), static_cast<std::uint32_t>(nEnd - nItemStart), 0});
        nItemStart = std::string_view::npos;
        return true;
    };
    for (; i < nSize && !bTopClosed; ++i) {
        const char ch = view[i];
        if (pList && nDepth == 2 && nItemStart == std::string_view::npos && !IsJsonSpace(ch) && ch != ',' && ch != ']')
            nItemStart = i;
        if (IsJsonSpace(ch))
            continue;
        const char chBefore = std::exchange(chLast, ch);
        if (pList && nDepth >= 3 && (ch == '-' || (ch >= '0' && ch <= '9')) && strKinds.back() == '[' &&
            (chBefore == '[' || chBefore == ',')) {
            // A number in a list within an item: its text up to its separator, which it holds none of.
            size_t nEnd = i;
            while (nEnd < nSize && view[nEnd] != ',' && view[nEnd] != ']' && !IsJsonSpace(view[nEnd]))
                ++nEnd;
            ++vctNumbers.back().first;
            vctNumbers.back().second += nEnd - i + 1;
            i = nEnd - 1;
            continue;
        }
        switch (ch) {
        case '"': {
            const size_t nStart = ++i;
            bool bEscaped = false;
            for (; i < nSize && view[i] != '"'; ++i) {
                if (view[i] == '\\') {
                    bEscaped = true;
                    ++i;
                }
            }
            if (i >= nSize)
                return false;
            // A text of the top object: its key, or a value (a comment's text may hold escapes).
            if (nDepth == 1) {
                strKey = view.substr(nStart, i - nStart);
                bKeyEscaped = bEscaped;
            }
            break;
        }
        case ':':
            if (nDepth == 1) {
                nValueStart = i + 1;
                strValueKey = strKey;
                bValueIsList = false;
            }
            break;
        case '[':
            if (nDepth == 1) {
                if (bKeyEscaped)
                    return false;
                bValueIsList = true;
                split.strTop.append(view.substr(nCopied, i + 1 - nCopied));
                split.vctLists.push_back(SItemList{std::string(strKey), {}});
                vctNumbers.emplace_back(0, 0);
                pList = &split.vctLists.back();
                nItemStart = std::string_view::npos;
            }
            [[fallthrough]];
        case '{':
            if (++nDepth > s_nMaxDepth)
                return false;
            strKinds.push_back(ch);
            break;
        case ']':
        case '}':
            if (!strKinds.empty())
                strKinds.pop_back();
            if (pList && nDepth == 2) {
                if (ch == '}' || ((nItemStart != std::string_view::npos || !pList->vctItems.empty()) && !endItem(i)))
                    return false;
                nCopied = i;
                pList = nullptr;
            }
            if (nDepth == 0)
                return false;
            if (--nDepth == 0) {
                endValue(i);
                bTopClosed = true;
            }
            break;
        case ',':
            if (pList && nDepth == 2 && !endItem(i))
                return false;
            if (nDepth == 1)
                endValue(i);
            break;
        default: break;
        }
    }
    if (!bTopClosed)
        return false;
    const std::string_view after = view.substr(i);
    if (std::find_if_not(after.begin(), after.end(), IsJsonSpace) != after.end())
        return false; // something behind the top object: the whole parse says what
    split.strTop.append(view.substr(nCopied, i - nCopied));
    // The tree of the top object is held while the items are read, and the item parser keeps room for
    // the largest item: the two together, and what is made of them, must fit the bound. The larger of the
    // two is named, by its place, when they do not.
    const SItemList* pLargestList = nullptr;
    size_t nLargestItem = 0;
    size_t nLargestIndex = 0;
    for (const SItemList& list : split.vctLists) {
        for (size_t nItem = 0; nItem < list.vctItems.size(); ++nItem) {
            if (list.vctItems[nItem].nLength > nLargestItem) {
                nLargestItem = list.vctItems[nItem].nLength;
                nLargestIndex = nItem;
                pLargestList = &list;
            }
        }
    }
    std::uint64_t nListNumbers = 0;
    std::uint64_t nListNumberBytes = 0;
    size_t nMostNumbers = 0; // the list whose items hold the most numbers in lists
    for (size_t n = 0; n < vctNumbers.size(); ++n) {
        nListNumbers += vctNumbers[n].first;
        nListNumberBytes += vctNumbers[n].second;
        if (vctNumbers[n].first > vctNumbers[nMostNumbers].first)
            nMostNumbers = n;
    }
    const std::uint64_t nMade = MadeOfFile(view.size(), nListNumbers, nListNumberBytes);
    const std::uint64_t nNeed = ParseNeed(view.size(), split.strTop.size() + nLargestItem, nMade);
    if (nNeed > MemoryBound(view.size())) {
        // A text that is no JSON says so first: its fault is what the user has to mend.
        if (const std::optional<SJsonFault> fault = FindJsonFault(view, s_nMaxDepth))
            throw CEavException(fault->Describe(m_strShownName), s_pszSource, __LINE__);
        const CString strBeyond = DescribeBeyondBound(view.size(), nNeed);
        // The larger share is named: the parse of the largest item and the top object, or what the numbers
        // of the lists take beyond the share of their text.
        const std::uint64_t nPieceShare = ParseNeed(0, split.strTop.size() + nLargestItem, 0);
        const std::uint64_t nListShare = nMade - MadeOfFile(view.size());
        if (nListShare > nPieceShare)
            CHostJsonReader::Fail(m_strShownName, PointerStep(split.vctLists[nMostNumbers].strKey),
                                  CEavException::FormatText(L"its items hold %llu numbers in lists, each held as %llu bytes once read "
                                                            L"(about %s beyond their text's share): ",
                                                            static_cast<unsigned long long>(vctNumbers[nMostNumbers].first),
                                                            static_cast<unsigned long long>(s_nBytesPerListNumber),
                                                            MemoryText(nListShare).GetString()) +
                                      strBeyond);
        if (pLargestList && nLargestItem >= nLargestValue)
            CHostJsonReader::Fail(m_strShownName, PointerStep(pLargestList->strKey) + "/" + std::to_string(nLargestIndex),
                                  CEavException::FormatText(L"an item of %llu bytes, about %s once parsed and made: ",
                                                            static_cast<unsigned long long>(nLargestItem), MemoryText(nPieceShare).GetString()) +
                                      strBeyond);
        CHostJsonReader::Fail(m_strShownName, PointerStep(strLargestKey),
                              CEavException::FormatText(L"a value of %llu bytes in the top object, about %s once parsed and made: ",
                                                        static_cast<unsigned long long>(nLargestValue), MemoryText(nPieceShare).GetString()) +
                                  strBeyond);
    }
    // The top object, now small, parses as a tree of its own; the items are checked here once, so that a
    // fault anywhere in the file is told before anything is read, as with a whole parse.
    simdjson::dom::parser parserTop;
    if (parserTop.parse_into_document(m_document, split.strTop.data(), split.strTop.size(), true).get(m_root) != simdjson::SUCCESS ||
        !m_root.is_object())
        return false;
    // A key given twice, once for a list, is left to the whole tree, which finds its values as ever.
    const simdjson::dom::object top = m_root.get_object().value_unsafe();
    for (const SItemList& list : split.vctLists) {
        size_t nSame = 0;
        for (const simdjson::dom::key_value_pair field : top)
            nSame += field.key == list.strKey ? 1 : 0;
        if (nSame != 1)
            return false;
    }
    // An item lies two levels down in the file: the top object and its list.
    if (m_itemParser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, s_nMaxDepth - 2) != simdjson::SUCCESS)
        return false;
    for (SItemList& list : split.vctLists) {
        for (SItem& item : list.vctItems) {
            const std::string_view strItem = view.substr(item.nOffset, item.nLength);
            simdjson::dom::element value;
            if (m_itemParser.parse(strItem.data(), strItem.size(), false).get(value) != simdjson::SUCCESS)
                return false;
            // Offsets from the start of the file, byte-order mark included.
            item.nOffset += static_cast<std::uint32_t>(nShift);
            item.uDigest = AddToDigest(0, strItem);
        }
        list.vctItems.shrink_to_fit();
    }
    m_vctItemLists = std::move(split.vctLists);
    return true;
}

CHostJsonDocument::SItemList* CHostJsonDocument::FindItemList(std::string_view strKey) const
{
    for (SItemList& list : m_vctItemLists) {
        if (list.strKey == strKey)
            return &list;
    }
    return nullptr;
}

namespace {

// Whether the bytes read answers digest to what was parsed, never reading beyond its size. read(pBuffer, nWant,
// nOffset) answers how many bytes it put there, fewer only where the file ends (shrank meanwhile) or fails.
template <typename TRead>
bool DigestsAsParsed(const SParsedText& parsed, TRead read)
{
    std::uint64_t uFound = 0;
    std::string block(static_cast<size_t>(std::min<std::uint64_t>(s_nDigestBlock, parsed.nBytes)), '\0');
    // Never beyond the parsed size, even where the file grows while it is digested; fed in the blocks the
    // parse digested.
    for (std::uint64_t nDone = 0; nDone < parsed.nBytes;) {
        const size_t nWant = static_cast<size_t>(std::min<std::uint64_t>(block.size(), parsed.nBytes - nDone));
        if (read(block.data(), nWant, nDone) != nWant)
            return false;
        uFound = AddToDigest(uFound, std::string_view(block.data(), nWant));
        nDone += nWant;
    }
    return uFound == parsed.uDigest;
}

} // namespace

bool SParsedText::HeldBy(const std::filesystem::path& path) const
{
    // Only a regular file, and none larger than the parsed one: a device or a pipe would be read for ever,
    // and a file grown to many gigabytes meanwhile is told by its size, not digested to its end.
    CFile file;
    std::uint64_t nFound = 0;
    if (!file.OpenInput(CStringFromPath(path), nBytes, nullptr, &nFound) || nFound != nBytes)
        return false;
    try {
        return DigestsAsParsed(*this, [&](char* pBuffer, size_t nWant, std::uint64_t) {
            size_t nRead = 0;
            for (unsigned n = 1; nRead < nWant && n != 0; nRead += n)
                n = file.Read(pBuffer + nRead, static_cast<unsigned>(nWant - nRead));
            return nRead;
        });
    } catch (CFileException* pException) {
        pException->Delete();
        return false;
    }
}

bool SParsedText::HeldByOpen(int fd) const
{
    struct stat status = {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) != nBytes)
        return false;
    return DigestsAsParsed(*this, [fd](char* pBuffer, size_t nWant, std::uint64_t nOffset) {
        return ReadAt(fd, pBuffer, nWant, static_cast<size_t>(nOffset));
    });
}

long CHostJsonDocument::GetParseCount()
{
    return s_lParseCount;
}

CHostJsonNode CHostJsonDocument::Root() const
{
    return CHostJsonNode(m_root, *this, "/");
}

namespace {

// A JSON path as a message names it: its keys are the file's texts, so each step is escaped and a long one
// cut with the count of what was left out (a key of a megabyte, a line feed in a misspelt key).
CString ShownJsonPath(std::string_view strPath)
{
    constexpr size_t nMaxStepChars = 80;
    CString strShown;
    for (size_t nFrom = 0; nFrom <= strPath.size();) {
        size_t nEnd = strPath.find('/', nFrom);
        if (nEnd == std::string_view::npos)
            nEnd = strPath.size();
        const std::wstring strStep = Utf8(strPath.substr(nFrom, nEnd - nFrom)).Str();
        if (strStep.size() <= nMaxStepChars)
            strShown += EscapeControlTextKeepingBackslashes(CString(strStep));
        else
            strShown += EscapeControlTextKeepingBackslashes(CString(std::wstring_view(strStep).substr(0, nMaxStepChars))) + L"... (and " +
                        CString(std::to_wstring(strStep.size() - nMaxStepChars)) + L" more characters)";
        if (nEnd == strPath.size())
            break;
        strShown += L'/';
        nFrom = nEnd + 1;
    }
    return strShown;
}

} // namespace

void CHostJsonReader::Fail(const CString& strFile, const std::string& strPath, const CString& strWhat)
{
    throw CEavException(CEavException::FormatText(L"%s: %s: %s", strFile.GetString(), ShownJsonPath(strPath).GetString(),
                                                  strWhat.GetString()),
                        s_pszSource, __LINE__);
}

CHostJsonNode::CHostJsonNode(element value, const CHostJsonDocument& document, std::string strPath)
    : m_value(value), m_pDocument(&document), m_strPath(strPath.empty() ? std::string("/") : std::move(strPath))
{
}

void CHostJsonNode::Fail(const CString& strWhat) const
{
    CHostJsonReader::Fail(GetFile(), m_strPath, strWhat);
}

CHostJsonNode CHostJsonNode::Child(element value, std::string_view strKey) const
{
    std::string strPath;
    strPath.reserve(m_strPath.size() + 1 + strKey.size());
    if (m_strPath != "/")
        strPath = m_strPath;
    strPath += '/';
    for (char ch : strKey) {
        if (ch == '~')
            strPath += "~0";
        else if (ch == '/')
            strPath += "~1";
        else
            strPath += ch;
    }
    return CHostJsonNode(value, *m_pDocument, std::move(strPath));
}

CHostJsonNode CHostJsonNode::Child(element value, size_t nIndex) const
{
    char szIndex[24];
    const std::to_chars_result result = std::to_chars(szIndex, szIndex + sizeof szIndex, nIndex);
    return Child(value, std::string_view(szIndex, static_cast<size_t>(result.ptr - szIndex)));
}

void CHostJsonNode::FailAt(std::string_view strKey, const CString& strWhat) const
{
    Child(m_value, strKey).Fail(strWhat);
}

void CHostJsonNode::RequireObject() const
{
    if (!m_value.is_object())
        Fail(CEavException::FormatText(L"expected an object, found %s", KindOf(m_value)));
}

void CHostJsonNode::CheckKeys(std::span<const char* const> keys) const
{
    RequireObject();
    // Files usually give the keys in the order the reader lists them, so the search for the next key
    // starts behind the last one found: a bar of thirty keys costs thirty comparisons, not 450.
    std::bitset<256> setSeen;
    size_t nNext = 0;
    const simdjson::dom::object object = m_value.get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair field : object) {
        const std::string_view strKey = field.key;
        if (IsComment(strKey))
            continue;
        size_t nFound = keys.size();
        for (size_t n = 0; n < keys.size(); ++n) {
            const size_t i = (nNext + n) % keys.size();
            // The first character decides most comparisons without measuring the key.
            if (!strKey.empty() && keys[i][0] == strKey[0] && strKey == keys[i]) {
                nFound = i;
                break;
            }
        }
        if (nFound == keys.size())
            FailAt(strKey, L"unknown key (a misspelling? keys beginning with \"_\" are comments)");
        if (nFound < setSeen.size()) {
            if (setSeen.test(nFound))
                FailAt(strKey, L"the key is given twice");
            setSeen.set(nFound);
        }
        nNext = nFound + 1;
    }
}

std::vector<std::string> CHostJsonNode::GetKeys() const
{
    RequireObject();
    std::vector<std::string> vctKeys;
    const simdjson::dom::object object = m_value.get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair field : object) {
        if (!IsComment(field.key))
            vctKeys.emplace_back(field.key);
    }
    return vctKeys;
}

bool CHostJsonNode::Find(const char* pszKey, element& value) const
{
    if (!m_value.is_object())
        return false;
    // The search starts at the member found last and wraps around: a reader asks for the keys in
    // about the order the file gives them, so most searches end at the first or second member.
    const simdjson::dom::object object = m_value.get_object().value_unsafe();
    const std::string_view strKey(pszKey);
    // Most optional keys are missing from most objects: a mask of the keys the object holds answers
    // "not there" for most of them without a search.
    if (!m_bKeyMask) {
        for (const simdjson::dom::key_value_pair field : object)
            m_uKeyMask |= KeyBit(field.key);
        m_bKeyMask = true;
    }
    if (!(m_uKeyMask & KeyBit(strKey)))
        return false;
    const simdjson::dom::object::iterator itStart = m_bHint ? m_itHint : object.begin();
    const simdjson::dom::object::iterator itEnd = object.end();
    for (int iPass = 0; iPass < 2; ++iPass) {
        const simdjson::dom::object::iterator itStop = iPass == 0 ? itEnd : itStart;
        for (simdjson::dom::object::iterator it = iPass == 0 ? itStart : object.begin(); it != itStop; ++it) {
            if (it.key_equals(strKey)) {
                value = it.value();
                m_itHint = it;
                m_bHint = true;
                return true;
            }
        }
    }
    return false;
}

element CHostJsonNode::Required(const char* pszKey) const
{
    RequireObject();
    element value;
    if (!Find(pszKey, value))
        FailAt(pszKey, L"missing required value");
    return value;
}

bool CHostJsonNode::Has(const char* pszKey) const
{
    element value;
    return Find(pszKey, value);
}

CHostJsonNode CHostJsonNode::Member(const char* pszKey) const
{
    return Child(Required(pszKey), pszKey);
}

long CHostJsonNode::AsLong() const
{
    long lValue = 0;
    if (const CString strFault = ReadLong(m_value, lValue); !strFault.IsEmpty())
        Fail(strFault);
    return lValue;
}

double CHostJsonNode::AsDouble() const
{
    double dValue = 0.0;
    if (const CString strFault = ReadDouble(m_value, dValue); !strFault.IsEmpty())
        Fail(strFault);
    return dValue;
}

CString CHostJsonNode::AsString() const
{
    CString strValue;
    if (const CString strFault = ReadString(m_value, strValue); !strFault.IsEmpty())
        Fail(strFault);
    return strValue;
}

// The typed getters read the member in place and make its path only for a message: a bar's thirty
// values cost no thirty path texts.
long CHostJsonNode::GetLong(const char* pszKey) const
{
    long lValue = 0;
    if (const CString strFault = ReadLong(Required(pszKey), lValue); !strFault.IsEmpty())
        FailAt(pszKey, strFault);
    return lValue;
}

double CHostJsonNode::GetDouble(const char* pszKey) const
{
    double dValue = 0.0;
    if (const CString strFault = ReadDouble(Required(pszKey), dValue); !strFault.IsEmpty())
        FailAt(pszKey, strFault);
    return dValue;
}

bool CHostJsonNode::GetBool(const char* pszKey) const
{
    bool bValue = false;
    if (const CString strFault = ReadBool(Required(pszKey), bValue); !strFault.IsEmpty())
        FailAt(pszKey, strFault);
    return bValue;
}

CString CHostJsonNode::GetString(const char* pszKey) const
{
    CString strValue;
    if (const CString strFault = ReadString(Required(pszKey), strValue); !strFault.IsEmpty())
        FailAt(pszKey, strFault);
    return strValue;
}

// The optional getters look the member up once: most optional keys are missing.
long CHostJsonNode::GetLong(const char* pszKey, long lDefault) const
{
    element value;
    if (!Find(pszKey, value))
        return lDefault;
    if (const CString strFault = ReadLong(value, lDefault); !strFault.IsEmpty())
        FailAt(pszKey, strFault);
    return lDefault;
}

double CHostJsonNode::GetDouble(const char* pszKey, double dDefault) const
{
    element value;
    if (!Find(pszKey, value))
        return dDefault;
    if (const CString strFault = ReadDouble(value, dDefault); !strFault.IsEmpty())
        FailAt(pszKey, strFault);
    return dDefault;
}

bool CHostJsonNode::GetBool(const char* pszKey, bool bDefault) const
{
    element value;
    if (!Find(pszKey, value))
        return bDefault;
    if (const CString strFault = ReadBool(value, bDefault); !strFault.IsEmpty())
        FailAt(pszKey, strFault);
    return bDefault;
}

CString CHostJsonNode::GetString(const char* pszKey, const wchar_t* pszDefault) const
{
    element value;
    if (!Find(pszKey, value))
        return CString(pszDefault);
    CString strValue;
    if (const CString strFault = ReadString(value, strValue); !strFault.IsEmpty())
        FailAt(pszKey, strFault);
    return strValue;
}

std::vector<CHostJsonNode> CHostJsonNode::Items(const char* pszKey, bool bRequired) const
{
    if (IsTopOfItemLists() && m_pDocument->FindItemList(pszKey))
        throw std::logic_error("a list read item by item is walked with ForEachItem");
    std::vector<CHostJsonNode> vctItems;
    if (!bRequired && !Has(pszKey))
        return vctItems;
    const element list = Required(pszKey);
    if (!list.is_array())
        FailAt(pszKey, CEavException::FormatText(L"expected a list, found %s", KindOf(list)));
    const simdjson::dom::array array = list.get_array().value_unsafe();
    vctItems.reserve(array.size());
    const CHostJsonNode node = Child(list, pszKey);
    size_t i = 0;
    for (const element item : array)
        vctItems.push_back(node.Child(item, i++));
    return vctItems;
}

void CHostJsonNode::ForEachItem(const char* pszKey, bool bRequired, const std::function<void(const CHostJsonNode&)>& fnItem,
                                bool bLastWalk) const
{
    CHostJsonDocument::SItemList* pList = IsTopOfItemLists() ? m_pDocument->FindItemList(pszKey) : nullptr;
    if (!pList) {
        for (const CHostJsonNode& item : Items(pszKey, bRequired))
            fnItem(item);
        return;
    }
    // The top object holds the list emptied, so that a missing or mistyped member fails as ever.
    const element list = Required(pszKey);
    if (m_pDocument->m_bInItem)
        throw std::logic_error("a list read item by item is walked from within one of its items");
    if (m_pDocument->m_bListsEnded)
        throw std::logic_error("a list read item by item is walked after the last walk");
    const CHostJsonNode node = Child(list, pszKey);
    const std::vector<CHostJsonDocument::SItem>& vctItems = pList->vctItems;
    // What the lists of a last walk other than this one hold is given up at once, this one's behind it.
    if (bLastWalk) {
        m_pDocument->m_bListsEnded = true;
        for (CHostJsonDocument::SItemList& other : m_pDocument->m_vctItemLists) {
            if (&other != pList)
                std::vector<CHostJsonDocument::SItem>().swap(other.vctItems);
        }
    }
    m_pDocument->m_bInItem = true;
    try {
        // The items are read back from the file a block at a time: a block holds the items that fit in
        // it, an item larger than a block is read alone.
        constexpr size_t s_nBlock = size_t{1} << 20;
        std::vector<char> vctBlock;
        size_t nBlockOffset = 0; // in the file
        size_t nBlockBytes = 0;
        int iReadErr = 0;
        const int fd = m_pDocument->m_file.GetReadDescriptor();
        for (size_t i = 0; i < vctItems.size(); ++i) {
            const CHostJsonDocument::SItem& item = vctItems[i];
            if (item.nOffset < nBlockOffset || item.nOffset + size_t{item.nLength} > nBlockOffset + nBlockBytes) {
                const size_t nListEnd = size_t{vctItems.back().nOffset} + vctItems.back().nLength;
                const size_t nWanted = std::max<size_t>(item.nLength, std::min(s_nBlock, nListEnd - item.nOffset));
                // The parser reads a little beyond an item's end: the padding is part of the block.
                vctBlock.resize(nWanted + simdjson::SIMDJSON_PADDING);
                nBlockOffset = item.nOffset;
                nBlockBytes = ReadAt(fd, vctBlock.data(), nWanted, nBlockOffset, &iReadErr);
            }
            // A read the system refused (an input/output error, a network share's ESTALE) is no change of the file.
            if (iReadErr != 0)
                node.Child(list, i).Fail(CEavException::FormatText(L"the file cannot be read (%S); it is not used: run again once it "
                                                                   L"can be read",
                                                                   std::strerror(iReadErr)));
            const bool bRead = item.nOffset + size_t{item.nLength} <= nBlockOffset + nBlockBytes;
            const std::string_view strItem = bRead ? std::string_view(vctBlock.data() + (item.nOffset - nBlockOffset), item.nLength)
                                                   : std::string_view();
            // Another program may have written the file since it was checked: its items are not read then.
            if (strItem.size() != item.nLength || AddToDigest(0, strItem) != item.uDigest)
                node.Child(list, i).Fail(L"the file was changed while it was read (by another program?); it is not used: run again "
                                         L"once it is written");
            element value;
            if (m_pDocument->m_itemParser.parse(strItem.data(), strItem.size(), false).get(value) != simdjson::SUCCESS)
                node.Child(list, i).Fail(L"the file's text could not be parsed again");
            fnItem(node.Child(value, i));
        }
    } catch (...) {
        m_pDocument->m_bInItem = false;
        throw;
    }
    m_pDocument->m_bInItem = false;
    if (bLastWalk) {
        std::vector<CHostJsonDocument::SItem>().swap(pList->vctItems);
        m_pDocument->m_file.Abort();
    }
}

bool CHostJsonNode::IsTopOfItemLists() const
{
    return !m_pDocument->m_vctItemLists.empty() && m_strPath == "/";
}

CTVector<long> CHostJsonNode::GetLongList(const char* pszKey) const
{
    // Read in place; an item's node (and its path) is made only to say what is wrong with it.
    CTVector<long> vct;
    element list;
    if (!Find(pszKey, list))
        return vct;
    if (!list.is_array())
        Items(pszKey, false); // fails, naming the value that is no list
    const simdjson::dom::array array = list.get_array().value_unsafe();
    vct.reserve(array.size());
    for (const element item : array) {
        long lValue = 0;
        if (!ReadLong(item, lValue).IsEmpty())
            Items(pszKey, false)[vct.size()].AsLong(); // fails, naming the item
        vct.push_back(lValue);
    }
    return vct;
}

CTVector<CString> CHostJsonNode::GetStringList(const char* pszKey) const
{
    CTVector<CString> vct;
    for (const CHostJsonNode& item : Items(pszKey, false))
        vct.push_back(item.AsString());
    return vct;
}

CEavAttrList CHostJsonNode::GetAttrList(const char* pszKey) const
{
    CEavAttrList list;
    element value;
    if (!Find(pszKey, value))
        return list;
    const CHostJsonNode node = Child(value, pszKey);
    node.RequireObject();
    // In the order of the names, as the lists have always been read; a name given twice is a fault.
    std::vector<std::pair<std::string_view, element>> vctFields;
    const simdjson::dom::object object = value.get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair field : object)
        vctFields.emplace_back(field.key, field.value);
    std::stable_sort(vctFields.begin(), vctFields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < vctFields.size(); ++i) {
        const auto& [strKey, item] = vctFields[i];
        if (i > 0 && vctFields[i - 1].first == strKey)
            node.FailAt(strKey, L"the key is given twice");
        const CString strName = Utf8(strKey);
        CString strFault;
        switch (item.type()) {
        case element_type::BOOL: list.AddBool(strName, item.get_bool().value_unsafe()); break;
        case element_type::INT64:
        case element_type::UINT64: {
            long lValue = 0;
            strFault = ReadLong(item, lValue);
            list.AddLong(strName, lValue);
            break;
        }
        case element_type::DOUBLE: list.AddDouble(strName, item.get_double().value_unsafe()); break;
        case element_type::STRING: list.AddString(strName, Utf8(item.get_string().value_unsafe())); break;
        default: strFault = CEavException::FormatText(L"expected a number, true/false or text, found %s", KindOf(item)); break;
        }
        if (!strFault.IsEmpty())
            node.FailAt(strKey, strFault);
    }
    return list;
}

bool CHostJsonNode::IsText() const
{
    return m_value.is_string();
}

bool CHostJsonNode::IsObject() const
{
    return m_value.is_object();
}
