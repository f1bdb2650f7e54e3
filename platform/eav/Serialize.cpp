#include "eav/Serialize.h"

#include "afx/CodePage.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/SerialClasses.h"
#include "eav/SerializeXmlSupport.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

static const wchar_t* const s_pszSource = L".\\Serialize.cpp";

namespace {

const char* const s_pszRootName = "EavSerialize";
const long s_lDocumentVersion = 1;
// The deepest a document of ours nests, its top element counted: backup, member, row, value make five.
// Deeper documents are refused before anything reads them, so no reader recurses without end.
const int s_iMaxDepth = 8;

CString Wide(std::string_view str) { return CString::FromUtf8(str); }

// Whether the parser takes the character behind "<" as the first of an element's name: an ASCII letter,
// "_" or ":", and any byte of a UTF-8 character beyond ASCII (a name may begin with "Ü" or "名"). An
// element the estimate passed over would be parsed all the same, beyond the bound.
bool StartsElementName(char ch)
{
    const unsigned char uch = static_cast<unsigned char>(ch);
    return std::isalpha(uch) || ch == '_' || ch == ':' || uch >= 0x80;
}

// What a document takes in memory once read, estimated from its text in one pass before the parse: the
// text itself (parsed in place), a node of 64 bytes per element and per text, 40 bytes per attribute, the
// index of the entries by name (about 96 bytes per element), the values read from the texts in their wide
// form with a copy on their way to the rows (five bytes per byte of text), and per entry of the top level
// its name listed twice and the fault a restore tells of an entry it does not read or finds twice (about
// 512 bytes). Each count is an upper bound of what the reading makes, so the estimate never falls short:
// a backup as we write it takes about five times its text, a document of empty elements forty, and one
// of a million entries at the top level fifteen.
std::uint64_t EstimatedDocumentBytes(std::string_view text)
{
    std::uint64_t nElements = 0;
    std::uint64_t nTexts = 0;
    std::uint64_t nTextBytes = 0;
    std::uint64_t nAttributes = 0;
    std::uint64_t nTopEntries = 0;
    std::uint64_t nTopNameBytes = 0;
    const size_t n = text.size();
    // Where the first of the characters at or after nFrom lies, or the end of the text.
    auto find = [&](std::string_view what, size_t nFrom) { return std::min(text.find(what, std::min(nFrom, n)), n); };
    long lDepth = 0; // of the element whose content the walk is in: the top element's entries lie at 2
    size_t i = 0;
    while (i < n) {
        const size_t nOpen = find("<", i);
        // A text between two tags, unless it is blanks only.
        const std::string_view run = text.substr(i, nOpen - i);
        if (run.find_first_not_of(" \t\r\n") != std::string_view::npos) {
            ++nTexts;
            nTextBytes += run.size();
        }
        i = nOpen + 1;
        if (i >= n)
            break;
        const char ch = text[i];
        if (ch == '/') {
            --lDepth;
            i = find(">", i) + 1;
        } else if (ch == '?') {
            i = find("?>", i) + 2;
        } else if (text.substr(i, 3) == "!--") {
            i = find("-->", i) + 3;
        } else if (text.substr(i, 8) == "![CDATA[") {
            const size_t nEnd = find("]]>", i);
            ++nTexts;
            nTextBytes += nEnd - i;
            i = nEnd + 3;
        } else if (ch == '!') {
            i = find(">", i) + 1;
        } else if (StartsElementName(ch)) {
            ++nElements;
            const size_t nName = i;
            while (i < n && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '>' && text[i] != '/')
                ++i;
            if (++lDepth == 2) {
                ++nTopEntries;
                nTopNameBytes += i - nName;
            }
            // The attributes up to the end of the tag; a quoted value may hold any of "=/>".
            while (i < n && text[i] != '>') {
                if (text[i] == '"' || text[i] == '\'') {
                    i = find(std::string_view(&text[i], 1), i + 1) + 1;
                    continue;
                }
                nAttributes += text[i] == '=' ? 1 : 0;
                ++i;
            }
            if (i < n && text[i - 1] == '/')
                --lDepth; // an empty element
            ++i;
        }
    }
    return n + 64 * (nElements + nTexts) + 40 * nAttributes + 96 * nElements + 5 * nTextBytes + 512 * nTopEntries +
           2 * nTopNameBytes;
}

// The most notes of entries passed over that a reader keeps; beyond them it counts.
constexpr size_t s_nMaxPassedOverNotes = 100;

// The most a document may take in memory: eight times its text, never less than 256 MB.
constexpr std::uint64_t s_nMemoryMultiple = 8;
constexpr std::uint64_t s_nMemoryFloor = std::uint64_t{256} << 20;

// An element name as a message shows it: a name longer than any of ours is cut, with its length, so that a
// hostile document does not fill the screen with one name.
constexpr size_t s_nMaxShownName = 64;

// Whether a byte is a blank of XML, the only thing a document may hold after its root element.
bool IsXmlBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// Where the text goes on after its root element ends by what a parse keeps no node of (a comment, a
// processing instruction, a byte the parser passes over): the offset of the first byte after the root's
// end tag that is no blank; npos where the text ends with that tag, or with a root of no content, and
// blanks. Read before the parse, which writes into the text.
size_t TrailAfterRootEnd(std::string_view text, std::string_view rootName)
{
    size_t nEnd = text.size();
    while (nEnd > 0 && IsXmlBlank(text[nEnd - 1]))
        --nEnd;
    const size_t nLast = nEnd == 0 ? std::string_view::npos : text.rfind('<', nEnd - 1);
    if (nLast == std::string_view::npos)
        return std::string_view::npos; // no tag at all: the parse refuses it
    const std::string_view last = text.substr(nLast, nEnd - nLast);
    const std::string strEndTag = "</" + std::string(rootName);
    if (last.substr(0, strEndTag.size()) == strEndTag) {
        size_t n = strEndTag.size();
        while (n < last.size() && IsXmlBlank(last[n]))
            ++n;
        if (n < last.size() && last[n] == '>') {
            for (++n; n < last.size() && IsXmlBlank(last[n]); ++n) {
            }
            return n == last.size() ? std::string_view::npos : nLast + n;
        }
        return nLast;
    }
    // A root of no content: "<EavSerialize version=\"1\"/>" and blanks.
    const std::string strStartTag = "<" + std::string(rootName);
    if (last.size() >= strStartTag.size() + 2 && last.substr(0, strStartTag.size()) == strStartTag &&
        (IsXmlBlank(last[strStartTag.size()]) || last[strStartTag.size()] == '/') && last.substr(last.size() - 2) == "/>")
        return std::string_view::npos;
    return nLast;
}

// The first "&" of the text, outside comments, CDATA sections and processing instructions, that begins no
// reference XML knows without a DOCTYPE (&amp; &lt; &gt; &quot; &apos; and a character reference): its offset and
// the reference as written, its name and ";" (at most 32 bytes); npos where there is none. The parser keeps such a
// reference as its literal bytes, so a restore would write "&nbsp;" where the text holds an entity no one
// declared. Read before the parse, which writes into the text.
std::pair<size_t, std::string> FirstUnknownReference(std::string_view text)
{
    static constexpr std::string_view s_aKnown[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    static constexpr std::pair<std::string_view, std::string_view> s_aPassed[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            for (const auto& [open, close] : s_aPassed) {
                if (text.substr(i, open.size()) == open) {
                    const size_t nClose = text.find(close, i + open.size());
                    i = nClose == std::string_view::npos ? text.size() : nClose + close.size() - 1;
                    break;
                }
            }
            continue;
        }
        if (text[i] != '&')
            continue;
        const std::string_view rest = text.substr(i);
        if (std::any_of(std::begin(s_aKnown), std::end(s_aKnown), [&](std::string_view known) { return rest.starts_with(known); }))
            continue;
        const bool bHex = rest.starts_with("&#x");
        const size_t nDigits = bHex ? 3 : 2;
        if (rest.starts_with("&#")) {
            size_t n = nDigits;
            while (n < rest.size() && (bHex ? std::isxdigit(static_cast<unsigned char>(rest[n])) : std::isdigit(static_cast<unsigned char>(rest[n]))))
                ++n;
            if (n > nDigits && n < rest.size() && rest[n] == ';')
                continue;
        }
        // Shown as far as it reads as a reference: its name, and the ";" that ends it.
        size_t n = 1;
        while (n < rest.size() && n < 32 &&
               (std::isalnum(static_cast<unsigned char>(rest[n])) || std::string_view("_-.:#").find(rest[n]) != std::string_view::npos ||
                static_cast<unsigned char>(rest[n]) >= 0x80))
            ++n;
        if (n < rest.size() && rest[n] == ';')
            ++n;
        return {i, std::string(rest.substr(0, n))};
    }
    return {std::string_view::npos, std::string()};
}

std::string ShownName(std::string_view name)
{
    if (name.size() <= s_nMaxShownName)
        return std::string(name);
    size_t nCut = s_nMaxShownName;
    while (nCut > 0 && (static_cast<unsigned char>(name[nCut]) & 0xC0) == 0x80)
        --nCut; // never within a UTF-8 character
    return std::string(name.substr(0, nCut)) + "... (a name of " + std::to_string(name.size()) + " bytes)";
}

// The first element nested deeper than s_iMaxDepth, walked without recursion; null when there is none.
pugi::xml_node FindTooDeep(pugi::xml_node root)
{
    int iDepth = 1;
    pugi::xml_node node = root;
    while (node) {
        pugi::xml_node child = node.first_child();
        while (child && child.type() != pugi::node_element)
            child = child.next_sibling();
        if (child) {
            if (++iDepth > s_iMaxDepth)
                return child;
            node = child;
            continue;
        }
        // Up until a next element sibling.
        while (node && node != root) {
            pugi::xml_node next = node.next_sibling();
            while (next && next.type() != pugi::node_element)
                next = next.next_sibling();
            if (next) {
                node = next;
                break;
            }
            node = node.parent();
            --iDepth;
        }
        if (node == root)
            break;
    }
    return pugi::xml_node();
}

// "A/B/C" of the element's ancestors below the document's top element, the element included.
std::string PathOf(pugi::xml_node node, pugi::xml_node root)
{
    std::vector<std::string> vctNames;
    for (; node && node != root; node = node.parent())
        vctNames.emplace_back(ShownName(node.name()));
    std::string str;
    for (auto it = vctNames.rbegin(); it != vctNames.rend(); ++it)
        str += (str.empty() ? "" : "/") + *it;
    return str;
}

// Finds the first node of a document with a name, a text or an attribute longer than one value may be.
class COverlongFinder : public pugi::xml_tree_walker
{
public:
    bool for_each(pugi::xml_node& node) override
    {
        size_t nBytes = std::max(std::strlen(node.name()), std::strlen(node.value()));
        for (const pugi::xml_attribute& attribute : node.attributes())
            nBytes = std::max({nBytes, std::strlen(attribute.name()), std::strlen(attribute.value())});
        if (nBytes <= EavXml::MaxValueBytes)
            return true;
        m_found = node;
        m_nBytes = nBytes;
        return false;
    }

    pugi::xml_node m_found;
    size_t m_nBytes = 0;
};

} // namespace

std::string ConstructVectLen(std::string_view tag) { return std::string(tag) + "_COUNT"; }

std::string ConstructVectIndex(std::string_view tag, long lIndex)
{
    return std::string(tag) + "_" + std::to_string(lIndex);
}

// The document and where in it the serializer stands. m_vctPath holds the entry names from the top level
// to the current object, for messages that tell the reader where a fault lies.
struct CEavSerialize::Impl
{
    pugi::xml_document m_doc;
    pugi::xml_node m_current;        // the object whose entries are read or written now
    std::vector<std::string> m_vctPath;
    std::string m_strText;           // a loaded document's text, which the document was parsed in
    CString m_strSource;             // the file (or other origin) of a loaded document, for messages
    size_t m_nDocumentBytes = 0;     // the size of a loaded document's text, the bound of a vector count
    std::vector<CString> m_vctPassedOver; // NotePassedOver
    unsigned long long m_nMorePassedOver = 0; // notes beyond the ones kept
    bool m_bCompact = false;

    // Per object element: entry name -> its first element. Loading builds an index on the first look-up
    // in an object (vectors are read by name, thousands of rows deep); storing keeps the index of the
    // objects being written, to refuse a name written twice.
    std::unordered_map<const void*, std::unordered_map<std::string, pugi::xml_node>> m_mapIndex;

    std::unordered_map<std::string, pugi::xml_node>& IndexOf(pugi::xml_node parent, bool bBuild)
    {
        auto [it, bNew] = m_mapIndex.try_emplace(parent.internal_object());
        if (bNew && bBuild) {
            for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
                if (child.type() == pugi::node_element)
                    it->second.try_emplace(child.name(), child);
            }
        }
        return it->second;
    }

    pugi::xml_node Find(std::string_view name)
    {
        if (!m_current)
            return pugi::xml_node();
        auto& index = IndexOf(m_current, true);
        auto it = index.find(std::string(name));
        return it == index.end() ? pugi::xml_node() : it->second;
    }

    // "TARMEXFILTERBACKUP/PBZFILTERDATA_2/m_lID" in "backup.xml"
    CString Where(std::string_view name) const
    {
        std::string str;
        for (const std::string& s : m_vctPath)
            str += ShownName(s) + "/";
        str += ShownName(name);
        CString strWhere = CEavException::FormatText(L"entry \"%s\"", Wide(str).GetString());
        if (!m_strSource.IsEmpty())
            strWhere += CEavException::FormatText(L" of \"%s\"", ShownPath(m_strSource).GetString());
        return strWhere;
    }

    [[noreturn]] void Fail(std::string_view name, const CString& strFault) const
    {
        throw CEavSerializeException(Where(name) + L": " + strFault);
    }

    // A value element for writing: checks the name and that the object has no entry of it yet.
    pugi::xml_node NewEntry(std::string_view name)
    {
        if (!EavXml::IsXmlName(name))
            Fail(name, L"not a valid entry name");
        auto& index = IndexOf(m_current, false);
        std::string strName(name);
        if (index.count(strName))
            Fail(name, L"written twice into the same object");
        pugi::xml_node node = m_current.append_child(strName.c_str());
        index.emplace(std::move(strName), node);
        return node;
    }

    // The text of a value entry of the given type when the current object has it; null when it does not.
    // An entry of another kind throws.
    const char* ValueText(std::string_view name, const char* pszType, const char* pszAlsoAccepted = nullptr)
    {
        pugi::xml_node node = Find(name);
        if (!node)
            return nullptr;
        if (node.attribute("class"))
            Fail(name, CEavException::FormatText(L"holds an object, not a %s value", Wide(pszType).GetString()));
        const char* pszFound = node.attribute("type").value();
        if (std::string_view(pszFound) != pszType && !(pszAlsoAccepted && std::string_view(pszFound) == pszAlsoAccepted)) {
            Fail(name, L"holds a value of type " + QuotedText(Wide(pszFound)) + L", not " + Wide(pszType));
        }
        return node.child_value();
    }

    void Reset()
    {
        m_mapIndex.clear();
        m_vctPath.clear();
        m_current = m_doc.document_element();
    }
};

// Enters an object element for the time of one SerializeObject call and leaves it however the call ends;
// also tells the object which serializer it is observed by.
class CEavSerializeObjectScope
{
public:
    CEavSerializeObjectScope(CEavSerialize& ser, CEavSerialize::Impl& impl, pugi::xml_node node,
                             std::string_view name, CEavSerializable& object)
        : m_impl(impl), m_parent(impl.m_current), m_object(object)
    {
        m_impl.m_current = node;
        m_impl.m_vctPath.emplace_back(name);
        m_object.AddObserver(&ser);
    }
    ~CEavSerializeObjectScope()
    {
        m_object.RemoveObserver();
        // An object is entered once; its index is of no further use, and its memory may be reused.
        m_impl.m_mapIndex.erase(m_impl.m_current.internal_object());
        m_impl.m_current = m_parent;
        m_impl.m_vctPath.pop_back();
    }
    CEavSerializeObjectScope(const CEavSerializeObjectScope&) = delete;
    CEavSerializeObjectScope& operator=(const CEavSerializeObjectScope&) = delete;

private:
    CEavSerialize::Impl& m_impl;
    pugi::xml_node m_parent;
    CEavSerializable& m_object;
};

CEavSerialize::CEavSerialize(bool bStoring) : m_pImpl(std::make_unique<Impl>()), m_bStoring(bStoring)
{
    if (m_bStoring) {
        pugi::xml_node root = m_pImpl->m_doc.append_child(s_pszRootName);
        root.append_attribute("version").set_value(static_cast<long long>(s_lDocumentVersion));
        m_pImpl->m_current = root;
    }
}

CEavSerialize::~CEavSerialize() = default;

void CEavSerialize::SetCompact(bool bCompact) { m_pImpl->m_bCompact = bCompact; }

// ---- values ----

bool CEavSerialize::SerializeLong(std::string_view name, long& lValue)
{
    if (m_bStoring) {
        pugi::xml_node node = m_pImpl->NewEntry(name);
        node.append_attribute("type").set_value("long");
        node.text().set(static_cast<long long>(lValue));
        return true;
    }
    const char* pszText = m_pImpl->ValueText(name, "long");
    if (!pszText)
        return false;
    long lRead = 0;
    if (!EavXml::TextToLong(pszText, lRead))
        m_pImpl->Fail(name, QuotedText(Wide(pszText)) + L" is no whole number");
    lValue = lRead;
    return true;
}

bool CEavSerialize::SerializeLong(std::string_view name, long& lValue, long lDefault)
{
    if (SerializeLong(name, lValue))
        return true;
    lValue = lDefault;
    return false;
}

bool CEavSerialize::SerializeDouble(std::string_view name, double& dValue)
{
    if (m_bStoring) {
        pugi::xml_node node = m_pImpl->NewEntry(name);
        node.append_attribute("type").set_value("double");
        node.text().set(EavXml::DoubleToText(dValue).c_str());
        return true;
    }
    // A member that was once a long reads on as a double.
    const char* pszText = m_pImpl->ValueText(name, "double", "long");
    if (!pszText)
        return false;
    double dRead = 0.0;
    if (!EavXml::TextToDouble(pszText, dRead))
        m_pImpl->Fail(name, QuotedText(Wide(pszText)) + L" is no number");
    dValue = dRead;
    return true;
}

bool CEavSerialize::SerializeDouble(std::string_view name, double& dValue, double dDefault)
{
    if (SerializeDouble(name, dValue))
        return true;
    dValue = dDefault;
    return false;
}

bool CEavSerialize::SerializeBool(std::string_view name, bool& bValue)
{
    if (m_bStoring) {
        pugi::xml_node node = m_pImpl->NewEntry(name);
        node.append_attribute("type").set_value("bool");
        node.text().set(bValue ? "true" : "false");
        return true;
    }
    const char* pszText = m_pImpl->ValueText(name, "bool");
    if (!pszText)
        return false;
    bool bRead = false;
    if (!EavXml::TextToBool(pszText, bRead))
        m_pImpl->Fail(name, QuotedText(Wide(pszText)) + L" is neither true nor false");
    bValue = bRead;
    return true;
}

bool CEavSerialize::SerializeBool(std::string_view name, bool& bValue, bool bDefault)
{
    if (SerializeBool(name, bValue))
        return true;
    bValue = bDefault;
    return false;
}

// XML has no way to write a NUL, not even as a character reference, nor a byte that is no UTF-8 (a rules
// text another tool wrote in Latin-1, read as a kept byte), and a document's texts are read up to their
// first NUL. A text that holds either is written as an escaped string ("\\\\" for a backslash, "\\0" for a
// NUL, "\\xE4" for the byte 0xE4), so it travels whole; every other text is written as it always was, so a
// backup without one is byte for byte what it was, and a reader that knows no escaped string refuses the
// entry by its type rather than cut or change the text.
static constexpr const char* s_pszEscapedString = "escaped-string";

static bool NeedsEscaping(const CString& strValue)
{
    const std::wstring_view text(strValue.GetString(), static_cast<size_t>(strValue.GetLength()));
    return std::any_of(text.begin(), text.end(), [](wchar_t ch) { return ch == L'\0' || IsKeptByte(ch); });
}

static std::string Escaped(const CString& strValue)
{
    const std::wstring_view text(strValue.GetString(), static_cast<size_t>(strValue.GetLength()));
    std::string str;
    str.reserve(text.size() + 8);
    for (size_t nFrom = 0; nFrom < text.size();) {
        size_t nTo = nFrom;
        while (nTo < text.size() && text[nTo] != L'\\' && text[nTo] != L'\0' && !IsKeptByte(text[nTo]))
            ++nTo;
        str += ToUtf8(text.substr(nFrom, nTo - nFrom));
        if (nTo == text.size())
            break;
        if (text[nTo] == L'\\') {
            str += "\\\\";
        } else if (text[nTo] == L'\0') {
            str += "\\0";
        } else {
            char sz[8];
            std::snprintf(sz, sizeof sz, "\\x%02X", static_cast<unsigned>(KeptByteValue(text[nTo])));
            str += sz;
        }
        nFrom = nTo + 1;
    }
    return str;
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes of an escaped string; false for a backslash followed by anything but a backslash, "0" or "x"
// and two hex digits of a byte from 0x80 up (a lower byte is written as itself).
static bool Unescaped(std::string_view text, std::string& strBytes)
{
    strBytes.clear();
    strBytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            strBytes += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        if (text[i] == '\\' || text[i] == '0') {
            strBytes += text[i] == '0' ? '\0' : '\\';
            continue;
        }
        if (text[i] != 'x' || i + 2 >= text.size() || HexDigit(text[i + 1]) < 8 || HexDigit(text[i + 2]) < 0)
            return false;
        strBytes += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
        i += 2;
    }
    return true;
}

bool CEavSerialize::SerializeString(std::string_view name, CString& strValue)
{
    if (m_bStoring) {
        pugi::xml_node node = m_pImpl->NewEntry(name);
        const bool bEscaped = NeedsEscaping(strValue);
        node.append_attribute("type").set_value(bEscaped ? s_pszEscapedString : "string");
        if (!strValue.IsEmpty())
            node.text().set(bEscaped ? Escaped(strValue).c_str() : strValue.ToUtf8().c_str());
        return true;
    }
    const char* pszText = m_pImpl->ValueText(name, "string", s_pszEscapedString);
    if (!pszText)
        return false;
    if (std::string_view(m_pImpl->Find(name).attribute("type").value()) != s_pszEscapedString) {
        strValue = Wide(pszText);
        return true;
    }
    std::string strBytes;
    if (!Unescaped(pszText, strBytes))
        m_pImpl->Fail(name, L"an escaped string holds a backslash that is neither \"\\\\\", \"\\0\" nor \"\\x\" and a byte from 80 to FF");
    strValue = CString(FromUtf8KeepingBytes(strBytes));
    return true;
}

bool CEavSerialize::SerializeString(std::string_view name, CString& strValue, const CString& strDefault)
{
    if (SerializeString(name, strValue))
        return true;
    strValue = strDefault;
    return false;
}

// ---- objects ----

void CEavSerialize::WriteObject(std::string_view name, CEavSerializable& object)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_bStoring)
            m_pImpl->Fail(name, L"an object cannot be written by a reading serializer");
        pugi::xml_node parent = m_pImpl->m_current;
        pugi::xml_node node = m_pImpl->NewEntry(name);
        node.append_attribute("class").set_value(object.GetSerialClassName().ToUtf8().c_str());
        try {
            CEavSerializeObjectScope scope(*this, *m_pImpl, node, name, object);
            object.SerializeObject(*this);
        } catch (...) {
            // Leave no half-written object in the document: a caller that goes on after the fault
            // (an export skips a data type that failed) writes a consistent file.
            m_pImpl->IndexOf(parent, false).erase(std::string(name));
            parent.remove_child(node);
            throw;
        }
    });
}

std::unique_ptr<CEavSerializable> CEavSerialize::ReadObject(std::string_view name)
{
    return ReadObjectChecked(name, {}, nullptr);
}

std::unique_ptr<CEavSerializable> CEavSerialize::ReadObjectChecked(std::string_view name,
                                                                   const std::function<bool(const CEavSerializable&)>& fnAccept,
                                                                   const char* pszExpected)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_bStoring)
            m_pImpl->Fail(name, L"an object cannot be read by a writing serializer");
        pugi::xml_node node = m_pImpl->Find(name);
        if (!node)
            m_pImpl->Fail(name, L"not found");
        pugi::xml_attribute attrClass = node.attribute("class");
        if (!attrClass || !*attrClass.value())
            m_pImpl->Fail(name, L"holds a value, not an object");
        const CString strClass = Wide(attrClass.value());
        if (!CEavSerialClasses::GetObjectW().IsRegistered(strClass)) {
            m_pImpl->Fail(name, L"the class " + QuotedText(strClass) + L" is not registered");
        }
        std::unique_ptr<CEavSerializable> pObject = CEavSerialClasses::GetObjectW().CreateObject(strClass);
        // The class decides what reading code runs: an object of another class is refused before it
        // reads a single entry.
        if (fnAccept && !fnAccept(*pObject))
            ThrowWrongClass(name, *pObject, pszExpected ? pszExpected : "");
        {
            CEavSerializeObjectScope scope(*this, *m_pImpl, node, name, *pObject);
            pObject->SerializeObject(*this);
        }
        return pObject;
    });
}

bool CEavSerialize::ReadObjectInto(std::string_view name, CEavSerializable& object)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_bStoring)
            m_pImpl->Fail(name, L"an object cannot be read by a writing serializer");
        pugi::xml_node node = m_pImpl->Find(name);
        if (!node)
            return false;
        const CString strClass = Wide(node.attribute("class").value());
        if (strClass != object.GetSerialClassName()) {
            m_pImpl->Fail(name, L"holds " + QuotedText(strClass) + L", not the expected \"" + object.GetSerialClassName() + L"\"");
        }
        CEavSerializeObjectScope scope(*this, *m_pImpl, node, name, object);
        object.SerializeObject(*this);
        return true;
    });
}

void CEavSerialize::ThrowWrongClass(std::string_view name, const CEavSerializable& object,
                                    const char* pszExpected) const
{
    // The expected class is known only as a C++ type here; its readable name is close enough to the
    // serial class name for the message.
    int iStatus = 0;
    char* pszDemangled = abi::__cxa_demangle(pszExpected, nullptr, nullptr, &iStatus);
    const CString strExpected = Wide(iStatus == 0 && pszDemangled ? pszDemangled : pszExpected);
    std::free(pszDemangled);
    m_pImpl->Fail(name, CEavException::FormatText(L"holds \"%s\", not an object of the expected class %s",
                                                  object.GetSerialClassName().GetString(),
                                                  strExpected.GetString()));
}

bool CEavSerialize::HasObject(std::string_view name) const
{
    pugi::xml_node node = m_pImpl->Find(name);
    return node && node.attribute("class");
}

bool CEavSerialize::HasEntry(std::string_view name) const { return static_cast<bool>(m_pImpl->Find(name)); }

void CEavSerialize::ResetExportMaps()
{
    if (!m_bStoring)
        m_pImpl->Reset();
}

void CEavSerialize::NotePassedOver(const CString& strFault)
{
    // A damaged document may pass over an entry in every row: the first notes say what is wrong, and the
    // rest are counted, so that the notes never take more memory than the document.
    std::vector<CString>& vctNotes = m_pImpl->m_vctPassedOver;
    if (vctNotes.size() < s_nMaxPassedOverNotes) {
        vctNotes.push_back(strFault);
        return;
    }
    ++m_pImpl->m_nMorePassedOver;
    const CString strMore = CEavException::FormatText(L"and %llu more entries passed over like these",
                                                      static_cast<unsigned long long>(m_pImpl->m_nMorePassedOver));
    if (vctNotes.size() == s_nMaxPassedOverNotes)
        vctNotes.push_back(strMore);
    else
        vctNotes.back() = strMore;
}

const std::vector<CString>& CEavSerialize::GetPassedOver() const { return m_pImpl->m_vctPassedOver; }

void CEavSerialize::ClearPassedOver()
{
    m_pImpl->m_vctPassedOver.clear();
    m_pImpl->m_nMorePassedOver = 0;
}

CString CEavSerialize::DescribeEntry(std::string_view name) const { return m_pImpl->Where(name); }

std::vector<std::string> CEavSerialize::GetEntryNames() const
{
    std::vector<std::string> vctNames;
    if (m_bStoring || !m_pImpl->m_current)
        return vctNames;
    for (pugi::xml_node child = m_pImpl->m_current.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            vctNames.emplace_back(child.name());
    }
    return vctNames;
}

size_t CEavSerialize::GetEntryCount() const
{
    size_t nEntries = 0;
    if (m_bStoring || !m_pImpl->m_current)
        return nEntries;
    for (pugi::xml_node child = m_pImpl->m_current.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            ++nEntries;
    }
    return nEntries;
}

// ---- vectors ----

bool CEavSerialize::SerializeVectLen(std::string_view tag, long& lCount)
{
    const std::string strLenName = ConstructVectLen(tag);
    if (m_bStoring)
        return SerializeLong(strLenName, lCount);

    long lRead = 0;
    if (!SerializeLong(strLenName, lRead))
        return false;
    if (lRead < 0)
        m_pImpl->Fail(strLenName, CEavException::FormatText(L"a negative count (%ld)", lRead));
    // Missing elements, the last ones included, are empty positions for the reader. But a damaged count
    // must not make a reader allocate millions of them: every element takes more than one byte of the
    // document, so a count beyond the document's size cannot be one that was written.
    if (static_cast<unsigned long>(lRead) > m_pImpl->m_nDocumentBytes) {
        m_pImpl->Fail(strLenName, CEavException::FormatText(
                                      L"the count %ld is more than a document of %ld bytes can hold", lRead,
                                      static_cast<long>(m_pImpl->m_nDocumentBytes)));
    }
    lCount = lRead;
    return true;
}

std::vector<long> CEavSerialize::GetVectorIndices(std::string_view tag, long lCount) const
{
    std::vector<long> vctIndices;
    if (!m_pImpl->m_current)
        return vctIndices;
    const std::string strPrefix = std::string(tag) + "_";
    for (const auto& [strName, node] : m_pImpl->IndexOf(m_pImpl->m_current, true)) {
        if (strName.size() <= strPrefix.size() || strName.compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        const char* pFirst = strName.data() + strPrefix.size();
        const char* pLast = strName.data() + strName.size();
        long lIndex = 0;
        const std::from_chars_result result = std::from_chars(pFirst, pLast, lIndex);
        // Only the names ConstructVectIndex writes: digits without a leading zero.
        if (result.ec == std::errc() && result.ptr == pLast && *pFirst != '0' && lIndex >= 1 && lIndex <= lCount)
            vctIndices.push_back(lIndex);
    }
    std::sort(vctIndices.begin(), vctIndices.end(), std::greater<long>());
    return vctIndices;
}

// ---- the document ----

std::string CEavSerialize::GetXmlText() const { return EavXml::DocumentText(m_pImpl->m_doc, m_pImpl->m_bCompact); }

void CEavSerialize::LoadXmlText(std::string_view text, const CString& strSource)
{
    LoadXmlDocument(std::string(text), strSource);
}

void CEavSerialize::LoadXmlDocument(std::string strText, const CString& strSource)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return ShownPath(strSource); }, [&] {
        if (m_bStoring)
            throw CEavSerializeException(L"A writing serializer cannot load a document.");
        Impl& impl = *m_pImpl;
        impl.m_doc.reset();
        impl.m_strText = std::move(strText);
        impl.m_vctPassedOver.clear();
        impl.m_nMorePassedOver = 0;
        impl.m_strSource = strSource;
        impl.m_nDocumentBytes = impl.m_strText.size();
        impl.Reset();
        try {
            // Refused by its estimate before the parse, which would otherwise end in the machine's memory.
            const std::uint64_t nBound = std::max<std::uint64_t>(s_nMemoryMultiple * impl.m_strText.size(), s_nMemoryFloor);
            if (const std::uint64_t nEstimate = EstimatedDocumentBytes(impl.m_strText); nEstimate > nBound) {
                const unsigned long long nBytes = impl.m_strText.size();
                impl.m_strText = std::string();
                impl.Reset();
                throw CEavSerializeException(CEavException::FormatText(
                    L"\"%s\" would take about %llu MB to read, more than the %llu MB (eight times the file of %llu bytes, at least 256 MB) "
                    L"a document may take; it is not read",
                    ShownPath(strSource).GetString(), static_cast<unsigned long long>(nEstimate >> 20),
                    static_cast<unsigned long long>(nBound >> 20), nBytes));
            }
            const size_t nTrail = TrailAfterRootEnd(impl.m_strText, s_pszRootName);
            const auto [nReference, strReference] = FirstUnknownReference(impl.m_strText);
            // The DOCTYPE is parsed only to be refused: a backup document never has one, and entity
            // declarations are how a few bytes of XML ask a reader for gigabytes. Read as a fragment, so that
            // what stands beside the root element (a second document joined to the first, a line of text) is
            // kept to be refused, never passed over.
            pugi::xml_parse_result result =
                impl.m_doc.load_buffer_inplace(impl.m_strText.data(), impl.m_strText.size(),
                                               EavXml::ParseOptions | pugi::parse_doctype | pugi::parse_fragment, pugi::encoding_utf8);
            if (result && !impl.m_doc.document_element()) {
                result.status = pugi::status_no_document_element;
                result.offset = 0;
            }
            if (!result) {
                impl.m_doc.reset();
                impl.Reset();
                throw CEavSerializeException(CEavException::FormatText(
                    L"\"%s\" is no valid XML: %s at offset %ld", ShownPath(strSource).GetString(),
                    Wide(result.description()).GetString(), static_cast<long>(result.offset)));
            }
            pugi::xml_node root = impl.m_doc.document_element();
            const std::string rootName = ShownName(root ? root.name() : ""); // a copy: the document may be dropped below
            long lVersion = 0;
            if (rootName != s_pszRootName || !EavXml::TextToLong(root.attribute("version").value(), lVersion) ||
                lVersion < 1 || lVersion > s_lDocumentVersion) {
                impl.m_doc.reset();
                impl.Reset();
                throw CEavSerializeException(CEavException::FormatText(
                    L"\"%s\" is no serializer document of a version this program reads (top element \"%s\")",
                    ShownPath(strSource).GetString(), Wide(rootName).GetString()));
            }
            // A document is its root element, blanks around it alone: a file read short would restore the first of
            // two backups joined into one and nothing of the second, without a word.
            for (pugi::xml_node node = impl.m_doc.first_child(); node; node = node.next_sibling()) {
                // A DOCTYPE is refused below in words of its own.
                if (node == root || node.type() == pugi::node_doctype ||
                    (node.type() == pugi::node_pcdata && std::all_of(node.value(), node.value() + std::strlen(node.value()), IsXmlBlank)))
                    continue;
                const bool bBefore = node.offset_debug() < root.offset_debug();
                const CString strWhat = node.type() == pugi::node_element
                                            ? CEavException::FormatText(L"a second root element \"%s\"", Wide(ShownName(node.name())).GetString())
                                            : CString(L"text");
                long lOffset = static_cast<long>(node.offset_debug());
                if (node.type() == pugi::node_element)
                    --lOffset; // the parser places an element at its name, after its "<"
                for (const char* pch = node.value(); node.type() == pugi::node_pcdata && IsXmlBlank(*pch); ++pch)
                    ++lOffset; // the text's first byte that is no blank
                impl.m_doc.reset();
                impl.Reset();
                throw CEavSerializeException(CEavException::FormatText(
                    L"\"%s\" is damaged: %s at offset %ld, %s its root element; only blanks may stand there (two files "
                    L"joined into one, or text added to it); it is not read",
                    ShownPath(strSource).GetString(), strWhat.GetString(), lOffset, bBefore ? L"before" : L"after"));
            }
            if (nTrail != std::string_view::npos) {
                impl.m_doc.reset();
                impl.Reset();
                throw CEavSerializeException(CEavException::FormatText(
                    L"\"%s\" is damaged: it goes on at offset %ld, after its root element ends; only blanks may stand there "
                    L"(two files joined into one, or text added to it); it is not read",
                    ShownPath(strSource).GetString(), static_cast<long>(nTrail)));
            }
            for (pugi::xml_node node = impl.m_doc.first_child(); node; node = node.next_sibling()) {
                if (node.type() == pugi::node_doctype) {
                    impl.m_doc.reset();
                    impl.Reset();
                    throw CEavSerializeException(CEavException::FormatText(
                        L"\"%s\" holds a DOCTYPE declaration, which no backup document has; it is not read",
                        ShownPath(strSource).GetString()));
                }
            }
            if (nReference != std::string_view::npos) {
                impl.m_doc.reset();
                impl.Reset();
                throw CEavSerializeException(CEavException::FormatText(
                    L"\"%s\" is damaged: %s at offset %ld refers to an entity that XML does not declare (a text holds only "
                    L"&amp; &lt; &gt; &quot; &apos; and character references such as &#160;), so the text is no well-formed XML; "
                    L"it is not read",
                    ShownPath(strSource).GetString(), QuotedText(Wide(strReference)).GetString(), static_cast<long>(nReference)));
            }
            if (pugi::xml_node deep = FindTooDeep(root)) {
                const std::string strPath = PathOf(deep, root);
                impl.m_doc.reset();
                impl.Reset();
                throw CEavSerializeException(CEavException::FormatText(
                    L"entry \"%s\" of \"%s\": nested more than %d elements deep; the document is not read",
                    Wide(strPath).GetString(), ShownPath(strSource).GetString(), s_iMaxDepth));
            }
            // One value is never more than the program holds in its wide form, whatever the file says.
            COverlongFinder finder;
            if (pugi::xml_node top = root; finder.for_each(top))
                root.traverse(finder);
            if (finder.m_found) {
                pugi::xml_node entry = finder.m_found;
                if (entry.type() != pugi::node_element)
                    entry = entry.parent();
                const std::string strPath = entry == root ? std::string("(the top element)") : PathOf(entry, root);
                impl.m_doc.reset();
                impl.Reset();
                throw CEavSerializeException(CEavException::FormatText(
                    L"entry \"%s\" of \"%s\": a value of %ld bytes, more than the %ld bytes (1 MB) one value may hold; the document is not read",
                    Wide(strPath).GetString(), ShownPath(strSource).GetString(), static_cast<long>(finder.m_nBytes),
                    static_cast<long>(EavXml::MaxValueBytes)));
            }
            impl.Reset();
        } catch (const std::bad_alloc&) {
            // Within the bound but beyond what the machine has free now: named, never a bare bad_alloc.
            const unsigned long long nBytes = impl.m_nDocumentBytes;
            impl.m_doc.reset();
            impl.m_strText = std::string();
            impl.Reset();
            throw CEavSerializeException(CEavException::FormatText(
                L"\"%s\" (%llu bytes) needs more memory than the machine has free; it is not read", ShownPath(strSource).GetString(), nBytes));
        }
    });
}

void CEavSerialize::SaveXmlFile(const CString& strPath) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return strPath; },
                  [&] { EavXml::WriteFileWhole(strPath, GetXmlText()); });
}

void CEavSerialize::LoadXmlFile(const CString& strPath)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return strPath; },
                  [&] { LoadXmlDocument(EavXml::ReadFileWhole(strPath), strPath); });
}
