#include "host/HostJsonReader.h"

#include "eav/EavException.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

static const wchar_t* const s_pszSource = L".\\HostJsonReader.cpp";

using nlohmann::json;

// What a JSON value is, in words for a message.
static const wchar_t* KindOf(const json& value)
{
    switch (value.type()) {
    case json::value_t::null: return L"null";
    case json::value_t::object: return L"an object";
    case json::value_t::array: return L"a list";
    case json::value_t::string: return L"text";
    case json::value_t::boolean: return L"true/false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return L"a whole number";
    case json::value_t::number_float: return L"a number with a fraction";
    default: return L"something else";
    }
}

// Escapes a key for a JSON pointer.
static std::string PointerToken(const std::string& strKey)
{
    std::string str;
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

nlohmann::json CHostJsonReader::ParseFile(const std::filesystem::path& path, const CString& strShownName)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CEavException(CEavException::FormatText(L"%s: the file cannot be read", strShownName.GetString()),
                            s_pszSource, __LINE__);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string strText = buffer.str();
    json document;
    try {
        document = json::parse(strText);
    } catch (const json::parse_error& e) {
        // The byte offset of the fault as line and column, which an editor shows.
        const size_t nOffset = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, strText.size());
        long lLine = 1;
        long lColumn = 1;
        for (size_t i = 0; i < nOffset; ++i) {
            if (strText[i] == '\n') {
                ++lLine;
                lColumn = 1;
            } else {
                ++lColumn;
            }
        }
        throw CEavException(CEavException::FormatText(L"%s: line %ld, column %ld: not valid JSON", strShownName.GetString(),
                                                      lLine, lColumn),
                            s_pszSource, __LINE__);
    }
    if (!document.is_object())
        Fail(strShownName, "/", CEavException::FormatText(L"expected an object, found %s", KindOf(document)));
    return document;
}

void CHostJsonReader::Fail(const CString& strFile, const std::string& strPath, const CString& strWhat)
{
    throw CEavException(CEavException::FormatText(L"%s: %s: %s", strFile.GetString(), CString::FromUtf8(strPath).GetString(),
                                                  strWhat.GetString()),
                        s_pszSource, __LINE__);
}

CHostJsonNode::CHostJsonNode(const nlohmann::json& value, CString strFile, std::string strPath)
    : m_pValue(&value), m_strFile(std::move(strFile)), m_strPath(strPath.empty() ? std::string("/") : std::move(strPath))
{
}

void CHostJsonNode::Fail(const CString& strWhat) const
{
    CHostJsonReader::Fail(m_strFile, m_strPath, strWhat);
}

CHostJsonNode CHostJsonNode::Child(const nlohmann::json& value, const std::string& strKey) const
{
    const std::string strBase = m_strPath == "/" ? std::string() : m_strPath;
    return CHostJsonNode(value, m_strFile, strBase + "/" + PointerToken(strKey));
}

void CHostJsonNode::RequireObject() const
{
    if (!Value().is_object())
        Fail(CEavException::FormatText(L"expected an object, found %s", KindOf(Value())));
}

void CHostJsonNode::CheckKeys(std::span<const char* const> keys) const
{
    RequireObject();
    for (const auto& item : Value().items()) {
        const std::string& strKey = item.key();
        if (!strKey.empty() && strKey[0] == '_')
            continue;
        bool bKnown = false;
        for (const char* pszKey : keys)
            bKnown = bKnown || strKey == pszKey;
        if (!bKnown)
            Child(item.value(), strKey).Fail(L"unknown key (a misspelling? keys beginning with \"_\" are comments)");
    }
}

bool CHostJsonNode::Has(const char* pszKey) const
{
    return Value().is_object() && Value().contains(pszKey);
}

CHostJsonNode CHostJsonNode::Member(const char* pszKey) const
{
    RequireObject();
    auto it = Value().find(pszKey);
    if (it == Value().end())
        Child(Value(), pszKey).Fail(L"missing required value");
    return Child(*it, pszKey);
}

long CHostJsonNode::AsLong() const
{
    const json& value = Value();
    if (value.is_number_integer()) {
        // Ids and counts are longs; a value beyond them is a fault of the file, not a wrap-around.
        if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long>::max()))
            Fail(L"expected a whole number, found one that is too large");
        return value.get<long>();
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::floor(d) == d && std::fabs(d) < 9.0e15)
            return static_cast<long>(d);
        Fail(CEavException::FormatText(L"expected a whole number, found %s", CString::FromUtf8(value.dump()).GetString()));
    }
    Fail(CEavException::FormatText(L"expected a whole number, found %s", KindOf(value)));
}

double CHostJsonNode::AsDouble() const
{
    if (!Value().is_number())
        Fail(CEavException::FormatText(L"expected a number, found %s", KindOf(Value())));
    return Value().get<double>();
}

CString CHostJsonNode::AsString() const
{
    if (!Value().is_string())
        Fail(CEavException::FormatText(L"expected text, found %s", KindOf(Value())));
    return CString::FromUtf8(Value().get_ref<const std::string&>());
}

long CHostJsonNode::GetLong(const char* pszKey) const
{
    return Member(pszKey).AsLong();
}

double CHostJsonNode::GetDouble(const char* pszKey) const
{
    return Member(pszKey).AsDouble();
}

bool CHostJsonNode::GetBool(const char* pszKey) const
{
    CHostJsonNode node = Member(pszKey);
    if (!node.Value().is_boolean())
        node.Fail(CEavException::FormatText(L"expected true or false, found %s", KindOf(node.Value())));
    return node.Value().get<bool>();
}

CString CHostJsonNode::GetString(const char* pszKey) const
{
    return Member(pszKey).AsString();
}

long CHostJsonNode::GetLong(const char* pszKey, long lDefault) const
{
    return Has(pszKey) ? GetLong(pszKey) : lDefault;
}

double CHostJsonNode::GetDouble(const char* pszKey, double dDefault) const
{
    return Has(pszKey) ? GetDouble(pszKey) : dDefault;
}

bool CHostJsonNode::GetBool(const char* pszKey, bool bDefault) const
{
    return Has(pszKey) ? GetBool(pszKey) : bDefault;
}

CString CHostJsonNode::GetString(const char* pszKey, const wchar_t* pszDefault) const
{
    return Has(pszKey) ? GetString(pszKey) : CString(pszDefault);
}

std::vector<CHostJsonNode> CHostJsonNode::Items(const char* pszKey, bool bRequired) const
{
    std::vector<CHostJsonNode> vctItems;
    if (!bRequired && !Has(pszKey))
        return vctItems;
    CHostJsonNode list = Member(pszKey);
    if (!list.Value().is_array())
        list.Fail(CEavException::FormatText(L"expected a list, found %s", KindOf(list.Value())));
    for (size_t i = 0; i < list.Value().size(); ++i)
        vctItems.push_back(list.Child(list.Value()[i], std::to_string(i)));
    return vctItems;
}

CTVector<long> CHostJsonNode::GetLongList(const char* pszKey) const
{
    CTVector<long> vct;
    for (const CHostJsonNode& item : Items(pszKey, false))
        vct.push_back(item.AsLong());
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
    if (!Has(pszKey))
        return list;
    CHostJsonNode node = Member(pszKey);
    node.RequireObject();
    for (const auto& item : node.Value().items()) {
        const CString strName = CString::FromUtf8(item.key());
        const CHostJsonNode value = node.Child(item.value(), item.key());
        if (item.value().is_boolean())
            list.AddBool(strName, item.value().get<bool>());
        else if (item.value().is_number_integer())
            list.AddLong(strName, value.AsLong());
        else if (item.value().is_number_float())
            list.AddDouble(strName, item.value().get<double>());
        else if (item.value().is_string())
            list.AddString(strName, value.AsString());
        else
            value.Fail(CEavException::FormatText(L"expected a number, true/false or text, found %s", KindOf(item.value())));
    }
    return list;
}

bool CHostJsonNode::IsText() const
{
    return Value().is_string();
}

bool CHostJsonNode::IsObject() const
{
    return Value().is_object();
}

std::vector<std::string> CHostJsonNode::GetKeys() const
{
    RequireObject();
    std::vector<std::string> vctKeys;
    for (const auto& item : Value().items()) {
        if (item.key().empty() || item.key()[0] != '_')
            vctKeys.push_back(item.key());
    }
    return vctKeys;
}
