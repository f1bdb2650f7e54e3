/*
 * Shared steps of the punch mark and sash-bar workings: reading the joint, building a key from two
 * profile types, and fixing up macros.
 */
#include "workings/facade/TarmexGasketPunchMarkBase.h"

#include "job/TarmexMacro.h"
#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzProfile.h"
#include "workings/facade/TarmexFacade.h"
#include "workings/facade/TarmexTCleatFamily.h"

// Stores distance and right angle as well as answering the list, so the key can be built from them
// afterwards.
CEavAttrList CTarmexGasketPunchMarkBase::TakeJoint(const CPbzConnection& connection)
{
    m_dDistance = connection.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(connection.GetAngle());
    CEavAttrList measures;
    measures.AddDouble(L"Distance", m_dDistance);
    return measures;
}

void CTarmexGasketPunchMarkBase::ChangeReferencePointSashBar(CTarmexFacade& facade, CTVector<CTarmexMacro>& vctMacros)
{
    // Marks the macros before the R and L exchange, which then works on the marked ones.
    CTarmexFacade::MarkUnchanged(vctMacros);
    facade.AdjustReferencePoint(vctMacros, false, true, CString(), L"R");
}

// A bar of type 12 joined to one of type 34 gives "PrType12" and "ConnPrType34".
void CTarmexGasketPunchMarkBase::SetProfileTypeNames(CTarmexFacade& facade, const wchar_t* pszKeyWord,
                                                     const CPbzProfile& bar, const CPbzProfile& joined)
{
    facade.SetName1(pszKeyWord);
    facade.SetName2(CEavException::FormatText(L"PrType%ld", bar.GetProfileType()));
    facade.SetName3(CEavException::FormatText(L"ConnPrType%ld", joined.GetProfileType()));
}
