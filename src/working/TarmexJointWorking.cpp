/*
 * Builds the rule key of a joint working and reads the rows that match it. The key starts from
 * placeholders, SetDataBankFilter copies it into m_filterKey, and ReadData selects by that copy,
 * so the filter must be set first.
 */
#include "working/TarmexJointWorking.h"

#include "eav/CatchChain.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexJointWorkingSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexJointWorking.cpp";

CTarmexJointWorking::CTarmexJointWorking()
{
    Clear();
}

CTarmexJointWorking::CTarmexJointWorking(CPbzWorkPiece* pPiece) : CTarmexWorking(pPiece)
{
    Clear();
}

void CTarmexJointWorking::Clear()
{
    // Pairs count from 1. One left unset still enters the key: with only pair 1 set, Name2 to
    // Name4 stay "Dummy" and their values "-1".
    for (long lIndex = 1; lIndex <= 4; ++lIndex) {
        SetExtraName(L"Dummy", lIndex);
        SetExtraValue(L"-1", lIndex);
    }
    m_eJointingType = CElmJointingType::eNone;
    m_lSystem = 0;
    m_strFilter.Empty();
}

void CTarmexJointWorking::SetDataBankFilter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // A snapshot: later changes to the type or pairs reach ReadData only after another call.
        m_filterKey.SetWorkID(m_eWorkingType);
        m_filterKey.SetJointID(m_eJointingType);
        m_filterKey.SetName1(GetExtraName(1));
        m_filterKey.SetWert1(GetExtraValue(1));
        m_filterKey.SetName2(GetExtraName(2));
        m_filterKey.SetWert2(GetExtraValue(2));
        m_filterKey.SetName3(GetExtraName(3));
        m_filterKey.SetWert3(GetExtraValue(3));
        m_filterKey.SetName4(GetExtraName(4));
        m_filterKey.SetWert4(GetExtraValue(4));
        m_strFilter = CTarmexJointWorkingSet::GetFilterText();
    });
}

void CTarmexJointWorking::ReadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        ReadRuleRows(*CTarmexDBHandling::GetObjectW()->GetTarmexJointWorkingSet(), m_filterKey, s_pszSource, __LINE__);
    });
}
