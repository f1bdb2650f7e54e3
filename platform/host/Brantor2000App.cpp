/*
 * Makes automation objects by class name and answers lookups in the master data. Each call makes a
 * new object, while the data live in the one application object of EavGetComApp, so a handle can
 * be dropped without losing any data.
 */
#include "host/Brantor2000App.h"

#include "eav/EavException.h"
#include "host/ElmOpeningTypeManager.h"
#include "host/OptPbzBarCodeNr.h"
#include "host/PelkProfileSurface.h"
#include "host/TopCachingFW.h"

static const wchar_t* const s_pszSource = L".\\Brantor2000App.cpp";

std::shared_ptr<IComObject> IComFactory::CreateObject(const CString& strClassName) const
{
    if (strClassName == L"OptPbzBarCodeNr")
        return std::make_shared<IOptPbzBarCodeNr>();
    if (strClassName == L"PelkProfileSurface")
        return std::make_shared<IPelkProfileSurface>();
    if (strClassName == L"TopCachingFW")
        return std::make_shared<ITopCachingFW>();
    if (strClassName == L"ElmOpeningTypeManager")
        return std::make_shared<IElmOpeningTypeManager>();
    throw CEavException(CEavException::FormatText(L"The class factory cannot make \"%s\"", strClassName.GetString()),
                        s_pszSource, __LINE__);
}

void IComFactory::ThrowWrongInterface(const CString& strClassName)
{
    throw CEavException(CEavException::FormatText(L"The object \"%s\" has not the interface asked for", strClassName.GetString()),
                        s_pszSource, __LINE__);
}

std::shared_ptr<ITopCachingFW> IBrantor2000App::GetTopCachingFW() const
{
    return std::make_shared<ITopCachingFW>();
}

std::shared_ptr<IElmOpeningTypeManager> IBrantor2000App::GetOpeningTypeManager() const
{
    return std::make_shared<IElmOpeningTypeManager>();
}

// An empty result means an unknown type and is distinct from a stored 0; IElmOpeningTypeManager
// relies on this to answer 1 for the first and 0 for the second.
std::optional<long> IBrantor2000App::GetNumberOfVents(long lOpeningType) const
{
    auto it = m_mapVents.find(lOpeningType);
    return it == m_mapVents.end() ? std::nullopt : std::optional<long>(it->second);
}

CString IBrantor2000App::GetCoatingName(long lSurface) const
{
    auto it = m_mapCoatings.find(lSurface);
    return it == m_mapCoatings.end() ? CString() : it->second;
}

// A 0 can be a stored value or an unknown pair; HasTechStammValue tells the two apart.
long IBrantor2000App::GetTechStammValue(long lTechID, long lKind) const
{
    auto it = m_mapTechValues.find({lTechID, lKind});
    return it == m_mapTechValues.end() ? 0 : it->second;
}

void IBrantor2000App::Reset()
{
    m_mapCoatings.clear();
    m_mapTechValues.clear();
    m_mapVents.clear();
}

// The object is made at the first call and belongs to this function; callers must not delete it.
IBrantor2000App* EavGetComApp()
{
    static IBrantor2000App s_App;
    return &s_App;
}
