#include "pbz/PbzSystemData.h"

#include "pam/PamArticleAdmin.h"

double CPbzSystemData::GetSystemWelt(long lSystem, bool /*bOpenOut*/) const
{
    return CPamArticleAdmin::GetObjectW()->GetSystemVector().GetSystem(lSystem, false).GetWelt();
}

double CPbzSystemData::GetSystemDepth(long lSystem) const
{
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
    return it != m_mapKindFamilies.end() && it->second.Contains(lKind);
}

void CPbzSystemData::SetKindFamily(const CString& strFamily, const CTVector<long>& vctKinds)
{
    m_mapKindFamilies.insert_or_assign(strFamily, vctKinds);
}
