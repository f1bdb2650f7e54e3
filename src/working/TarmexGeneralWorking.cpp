/*
 * Gathers the parts of a rule key in members and in the base's condition pairs, copies them into
 * m_filterKey in SetDataBankFilter, and reads the matching rule rows by that copy in ReadData. A
 * key part set after SetDataBankFilter therefore has no effect on the rows read until it runs
 * again.
 */
#include "working/TarmexGeneralWorking.h"

#include "eav/CatchChain.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexGeneralWorkingSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexGeneralWorking.cpp";

CTarmexGeneralWorking::CTarmexGeneralWorking()
{
    Clear();
}

CTarmexGeneralWorking::CTarmexGeneralWorking(CPbzWorkPiece* pPiece) : CTarmexWorking(pPiece)
{
    Clear();
}

void CTarmexGeneralWorking::Clear()
{
    SetExtraName(L"Dummy", 1);
    SetExtraName(L"Dummy", 2);
    SetExtraValue(L"-1", 1);
    SetExtraValue(L"-1", 2);
    m_lType = 0;
    m_lUseCaseID = 0;
    m_lSystem = 0;
    // m_filterKey is not reset here: its old values stay until the next SetDataBankFilter
    // overwrites them.
    m_strFilter.Empty();
}

// The filter compares the stored system as it is: a pseudo system has rows of its own.
void CTarmexGeneralWorking::SetDataBankFilter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_filterKey.SetWorkID(m_eWorkingType);
        m_filterKey.SetType(m_lType);
        m_filterKey.SetUseCaseID(m_lUseCaseID);
        m_filterKey.SetSystem(m_lSystem);
        m_filterKey.SetName1(GetExtraName(1));
        m_filterKey.SetWert1(GetExtraValue(1));
        m_filterKey.SetName2(GetExtraName(2));
        m_filterKey.SetWert2(GetExtraValue(2));
        m_strFilter = CTarmexGeneralWorkingSet::GetFilterText();
    });
}

void CTarmexGeneralWorking::ReadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        ReadRuleRows(*CTarmexDBHandling::GetObjectW()->GetTarmexGeneralWorkingSet(), m_filterKey, s_pszSource, __LINE__);
    });
}
