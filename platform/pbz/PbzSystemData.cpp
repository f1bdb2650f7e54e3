/*
 * Answers master-data questions from two sources. The system measures are read from the profile
 * master on each call, while families, opening types, article values and lookups come from tables
 * that this object owns and that must be filled first. The finders return pointers into those
 * tables rather than copies, and a missing key gives null or false. Opening types sit in two maps,
 * number to type and name to number, which have to stay in step.
 */
#include "pbz/PbzSystemData.h"

#include "pam/PamArticleAdmin.h"

double CPbzSystemData::GetSystemWelt(long lSystem, bool bOpenOut) const
{
    const CPamSystem* pSystem = CPamArticleAdmin::GetObjectW()->GetSystemVector().FindSystem(lSystem);
    if (!pSystem)
        return 0.0;
    return bOpenOut ? pSystem->GetWeltOpenOut() : pSystem->GetWelt();
}

double CPbzSystemData::GetSystemDepth(long lSystem) const
{
    // No null test as in GetSystemWelt: the 0 for an unknown system has to come from the system
    // object that GetSystem hands back.
    return CPamArticleAdmin::GetObjectW()->GetSystemVector().GetSystem(lSystem, false).GetDepth();
}

double CPbzSystemData::GetSystemHandleDistance(long lSystem, bool /*bOpenOut*/, bool /*bDoubleVent*/) const
{
    return CPamArticleAdmin::GetObjectW()->GetSystemVector().GetSystem(lSystem, false).GetHandleDistance();
}

double CPbzSystemData::GetSystemLockCylinderDistance(long lSystem) const
{
    return CPamArticleAdmin::GetObjectW()->GetSystemVector().GetSystem(lSystem, false).GetLockCylinderDistance();
}

bool CPbzSystemData::IsKindOfFamily(long lKind, const CString& strFamily) const
{
    auto it = m_mapKindFamilies.find(strFamily);
    // A family that was never set answers the same as one without the kind: false.
    return it != m_mapKindFamilies.end() && it->second.Contains(lKind);
}

void CPbzSystemData::SetKindFamily(const CString& strFamily, const CTVector<long>& vctKinds)
{
    m_mapKindFamilies.insert_or_assign(strFamily, vctKinds);
}

const CPbzSystemData::SOpeningType* CPbzSystemData::FindOpeningType(long lOpeningType) const
{
    auto it = m_mapOpeningTypes.find(lOpeningType);
    return it == m_mapOpeningTypes.end() ? nullptr : &it->second;
}

const CPbzSystemData::SOpeningType* CPbzSystemData::FindOpeningTypeByName(const CString& strName) const
{
    auto it = m_mapOpeningTypeByName.find(strName);
    // The name map holds only the number, so the type itself comes from a second lookup.
    return it == m_mapOpeningTypeByName.end() ? nullptr : FindOpeningType(it->second);
}

bool CPbzSystemData::IsOpeningTypeOfFamily(long lOpeningType, const CString& strFamily) const
{
    const SOpeningType* pType = FindOpeningType(lOpeningType);
    return pType && pType->vctFamilies.Contains(strFamily);
}

bool CPbzSystemData::IsOpeningTypeNameOfFamily(const CString& strName, const CString& strFamily) const
{
    const SOpeningType* pType = FindOpeningTypeByName(strName);
    return pType && pType->vctFamilies.Contains(strFamily);
}

// The number map overwrites but the name map keeps its first entry. If types 5 and 9 are both
// named "A", each is found by its number, while "A" finds 5. Replacing a number under a new name
// would leave the old name pointing to it, hence the demand for a new number.
void CPbzSystemData::AddOpeningType(const SOpeningType& openingType)
{
    m_mapOpeningTypes.insert_or_assign(openingType.lID, openingType);
    if (!openingType.strName.IsEmpty())
        m_mapOpeningTypeByName.emplace(openingType.strName, openingType.lID);
}

const CPbzSystemData::SArticleValues* CPbzSystemData::FindArticleValues(const CString& strArticle) const
{
    auto it = m_mapArticleValues.find(strArticle);
    return it != m_mapArticleValues.end() ? &it->second : nullptr;
}

void CPbzSystemData::SetArticleValues(const CString& strArticle, const SArticleValues& values)
{
    // Overwrites an existing entry in place, so a pointer from FindArticleValues stays valid but
    // then shows the new values.
    m_mapArticleValues.insert_or_assign(strArticle, values);
}

const CPbzLookupTable* CPbzSystemData::FindLookup(const CString& strName) const
{
    auto it = m_mapLookups.find(strName);
    return it != m_mapLookups.end() ? &it->second : nullptr;
}

void CPbzSystemData::SetLookup(const CString& strName, const CPbzLookupTable& table)
{
    m_mapLookups.insert_or_assign(strName, table);
}

// Pointers from the finders dangle after this. Both opening-type maps must be emptied together, or
// an old name could lead to a different type that later gets the same number.
void CPbzSystemData::Reset()
{
    m_mapKindFamilies.clear();
    m_ProfileTypeFamilies.Reset();
    m_OpeningCodeFamilies.Reset();
    m_ArticleFamilies.Reset();
    m_TextFamilies.Reset();
    m_mapOpeningTypes.clear();
    m_mapOpeningTypeByName.clear();
    m_mapArticleValues.clear();
    m_mapLookups.clear();
}
