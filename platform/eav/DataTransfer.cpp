/*
 * Builds an XML document in memory while objects hand over their content. A stack of open elements
 * decides where the next entry lands: BeginObject and TransferObject push, EndObject compares the
 * name and pops, and the value methods append a leaf without touching the stack. TransferObject
 * lets the object call back into the same transfer, so nested dumps share one document and one
 * stack.
 */
#include "eav/DataTransfer.h"

#include "eav/CatchChain.h"
#include "eav/Dumpable.h"
#include "eav/SerializeXmlSupport.h"

#include <pugixml.hpp>

#include <vector>

static const wchar_t* const s_pszSource = L".\\DataTransfer.cpp";

struct CEavDataTransfer::Impl
{
    pugi::xml_document m_doc;
    std::vector<pugi::xml_node> m_vctOpen; // the open elements, innermost last

    // With nothing open the document itself is the parent, so the first element becomes the root.
    pugi::xml_node Current() { return m_vctOpen.empty() ? pugi::xml_node(m_doc) : m_vctOpen.back(); }

    // A dump names its entries freely; what is no XML name goes into an attribute instead.
    pugi::xml_node NewElement(const CString& strName)
    {
        const std::string strUtf8 = strName.ToUtf8();
        if (EavXml::IsXmlName(strUtf8))
            return Current().append_child(strUtf8.c_str());
        pugi::xml_node node = Current().append_child("Entry");
        node.append_attribute("name").set_value(strUtf8.c_str());
        return node;
    }

    void Value(const CString& strName, const std::string& strValue)
    {
        NewElement(strName).text().set(strValue.c_str());
    }
};

CEavDataTransfer::CEavDataTransfer() : m_pImpl(std::make_unique<Impl>()) {}

CEavDataTransfer::~CEavDataTransfer() = default;

void CEavDataTransfer::BeginObject(const CString& strClassName)
{
    // The element is attached to its parent before it goes on the stack; the other way round it
    // would need itself as parent.
    m_pImpl->m_vctOpen.push_back(m_pImpl->NewElement(strClassName));
}

void CEavDataTransfer::EndObject(const CString& strClassName)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_pImpl->m_vctOpen.empty()) {
            throw CEavException(CEavException::FormatText(L"The dump closes \"%s\", but nothing is open.",
                                                          strClassName.GetString()));
        }
        pugi::xml_node node = m_pImpl->m_vctOpen.back();
        const std::string strUtf8 = strClassName.ToUtf8();
        // An element written as Entry is known by its name attribute, so the comparison uses the
        // name the caller gave. A class really called "Entry" has no such attribute and is
        // compared by its element name.
        const std::string_view openName =
            std::string_view(node.name()) == "Entry" && node.attribute("name") ? node.attribute("name").value()
                                                                              : node.name();
        if (openName != strUtf8) {
            throw CEavException(CEavException::FormatText(L"The dump closes \"%s\", but \"%s\" is open.",
                                                          strClassName.GetString(),
                                                          CString::FromUtf8(openName).GetString()));
        }
        // Only the handle leaves the stack, the element stays in the document. A mismatch has
        // thrown before this point, so the stack is then unchanged.
        m_pImpl->m_vctOpen.pop_back();
    });
}

void CEavDataTransfer::TransferString(const CString& strName, const CString& strValue, bool bTransfer)
{
    if (bTransfer)
        m_pImpl->Value(strName, strValue.ToUtf8());
}

void CEavDataTransfer::TransferLong(const CString& strName, long lValue, bool bTransfer)
{
    if (bTransfer)
        m_pImpl->Value(strName, std::to_string(lValue));
}

void CEavDataTransfer::TransferDouble(const CString& strName, double dValue, bool bTransfer)
{
    if (bTransfer)
        m_pImpl->Value(strName, EavXml::DoubleToText(dValue));
}

void CEavDataTransfer::TransferBool(const CString& strName, bool bValue, bool bTransfer)
{
    if (bTransfer)
        m_pImpl->Value(strName, bValue ? "true" : "false");
}

void CEavDataTransfer::TransferObject(const CString& strName, SweDumpable& object)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pImpl->m_vctOpen.push_back(m_pImpl->NewElement(strName));
        // The depth counts the element just pushed. With 2 elements open before, nDepth is 3, and
        // the resize to 2 drops this element together with whatever the object left open inside
        // it.
        const size_t nDepth = m_pImpl->m_vctOpen.size();
        object.TransferContent(*this);
        // An object that left elements open must not shift the rest of the dump into them.
        if (m_pImpl->m_vctOpen.size() >= nDepth)
            m_pImpl->m_vctOpen.resize(nDepth - 1);
    });
}

long CEavDataTransfer::GetDepth() const { return static_cast<long>(m_pImpl->m_vctOpen.size()); }

std::string CEavDataTransfer::GetXmlText() const { return EavXml::DocumentText(m_pImpl->m_doc, false); }

void CEavDataTransfer::SaveXmlFile(const CString& strPath) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] { EavXml::WriteFileWhole(strPath, GetXmlText()); });
}
