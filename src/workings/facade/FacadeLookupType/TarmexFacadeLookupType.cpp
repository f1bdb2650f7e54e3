/*
 * Answers lookup-type questions from an in-memory map that Init fills from the database and
 * GetLookupType then searches. The map stays empty when the setting is not 1, the statement fails
 * or an exception is caught, and with an empty map each use case comes back unchanged. The map and
 * its two stored positions belong together: code that replaces the map must take both positions
 * again.
 */
#include "workings/facade/FacadeLookupType/TarmexFacadeLookupType.h"

#include "dbi/DirectSQL.h"
#include "eav/Convert.h"
#include "eav/EavException.h"
#include "eav/EavSettings.h"
#include "eav/EavTracer.h"
#include "workings/facade/FacadeLookupType/TarmexFacadeLookupTypeData.h"

static const wchar_t* const s_pszSource = L".\\FacadeLookupType\\TarmexFacadeLookupType.cpp";

CTarmexFacadeLookupType::CTarmexFacadeLookupType() : m_itLastFound(m_mapLookup.end()), m_itEnd(m_mapLookup.end())
{
    Init();
}

CTarmexFacadeLookupType::CTarmexFacadeLookupType(const CTarmexFacadeLookupType& other)
    : CEavObject(other), m_mapLookup(other.m_mapLookup), m_itLastFound(m_mapLookup.end()), m_itEnd(m_mapLookup.end())
{
    // An iterator is valid only for its own map, so the position is carried over by its key;
    // copying the iterator would leave it pointing into other.
    if (other.m_itLastFound != other.m_mapLookup.end())
        m_itLastFound = m_mapLookup.find(other.m_itLastFound->first);
}

CTarmexFacadeLookupType& CTarmexFacadeLookupType::operator=(const CTarmexFacadeLookupType& other)
{
    if (this != &other) {
        CEavObject::operator=(other);
        m_mapLookup = other.m_mapLookup;
        m_itEnd = m_mapLookup.end();
        m_itLastFound = other.m_itLastFound != other.m_mapLookup.end() ? m_mapLookup.find(other.m_itLastFound->first)
                                                                        : m_mapLookup.end();
    }
    return *this;
}

CTarmexFacadeLookupType& CTarmexFacadeLookupType::GetObjectW()
{
    static CTarmexFacadeLookupType s_object;
    return s_object;
}

long CTarmexFacadeLookupType::ReadYelmPreview(const wchar_t* pszSource, long lLine)
{
    try {
        EavSettings settings;
        settings.Open(EavSettings::GetCompanyPath() + L"\\PbzAddin", false);
        return settings.GetValueAsLong(L"YelmPreview", false, 0);
    } catch (CEavException&) {
        CEavTracer::GetObjectW().Trace(L"error GetValueAsLong YelmPreview", pszSource, lLine);
        return 0;
    }
}

void CTarmexFacadeLookupType::Init()
{
    m_mapLookup.clear();
    m_itLastFound = m_itEnd = m_mapLookup.end();
    if (ReadYelmPreview(s_pszSource, __LINE__) != 1)
        return;
    // Filled apart from the member, so an exception halfway through the rows leaves m_mapLookup
    // empty, not half loaded.
    std::map<long, long> mapLookup;
    try {
        CDirectSQL sql;
        sql.Connect(CTarmexFacadeLookupTypeData::GetColumns().GetDatabaseName());
        if (!sql.Execute(CTarmexFacadeLookupTypeData::GetColumns().GetSelectSql(), CDbiParams(), true)) {
            CEavTracer::GetObjectW().Trace(sql.GetLastError(), s_pszSource, __LINE__);
            return;
        }
        while (sql.Fetch())
            mapLookup[UtilConvertToLong(sql.GetText(0))] = UtilConvertToLong(sql.GetText(1));
    } catch (CEavException& e) {
        // No lookup types: every use case is looked up as itself.
        e.AddPath(s_pszSource, __LINE__);
        CEavTracer::GetObjectW().Trace(e, true);
        return;
    }
    m_mapLookup = std::move(mapLookup);
    // Taken again after the move, since an end iterator from before it need not stay valid.
    m_itLastFound = m_itEnd = m_mapLookup.end();
}

long CTarmexFacadeLookupType::GetLookupType(long lUseCase)
{
    // A miss also moves m_itLastFound, to the end. With 12 mapped to 3 and no entry for 13, 12
    // gives 3 and 13 gives 13.
    m_itLastFound = m_mapLookup.find(lUseCase);
    return m_itLastFound == m_mapLookup.end() ? lUseCase : m_itLastFound->second;
}
