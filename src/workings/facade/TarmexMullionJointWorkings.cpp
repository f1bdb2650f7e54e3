/*
 * Chooses the rule keys for four facade workings where a bar meets another profile. In each class
 * SetFormulaMeasure reads the bar and the joined profile, and SetNamesAndDatas turns system,
 * profile kind and measures into names or reports why the working does not apply. Three of the
 * classes keep readings in fields that SetNamesAndDatas uses, so SetFormulaMeasure has to run
 * first. ChangeReferencePoint then adapts the macros to the side of the joint.
 */
#include "workings/facade/TarmexMullionJointWorkings.h"

#include "eav/AttrList.h"
#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "workings/facade/FacadeNotchSupport.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/facade/TarmexWorkingMembers.h"

namespace {

// Neither pointer is checked, so a caller needs a working that has a joint with a joined profile.
const CPbzProfile& Connected(const CPbzWorking& working)
{
    return *working.GetConnection()->GetConnectedProfile();
}

} // namespace

// Mullion change notch --------------------------------------------------------------------------------

CTarmexChangeNotchFacade::CTarmexChangeNotchFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    // Init clears both pointers, so it must run before they are assigned; the other way round the
    // object would lose its bar and working.
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexChangeNotchFacade::Init()
{
    m_dDepth = m_dConnDepth = m_dConnWidth = 0.0;
    m_pWorkPiece = nullptr;
    m_pWorking = nullptr;
}

void CTarmexChangeNotchFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzProfile& connected = Connected(*GetWorking());
    // The bar's depth goes only into the field for the comparisons in SetNamesAndDatas; the rules
    // receive just the joined profile's two measures.
    m_dDepth = GetWorkPiece()->GetDepth();
    m_dConnDepth = connected.GetDepth();
    m_dConnWidth = connected.GetWidth();
    CEavAttrList list;
    list.AddDouble(L"DepthConnProfile", m_dConnDepth);
    list.AddDouble(L"WidthConnProfile", m_dConnWidth);
    formula.SetMeasureList(list);
}

void CTarmexChangeNotchFacade::SetNamesAndDatas()
{
    const CPbzProfile& connected = Connected(*GetWorking());
    const long lSystem = GetSystemID();
    const double d = m_dDepth;
    const double c = m_dConnDepth;
    const long lConnUseCase = static_cast<long>(connected.GetUseCase());
    const long lJoint = GetWorking()->GetConnection()->GetID();
    const long lProfileType = GetWorkPiece()->GetProfileType();
    // Within this family the joined profile decides which depth limit holds. At drainage level 2
    // the bar must be more than 5 mm deeper: against a depth of 150, a bar of 156 is notched and
    // one of 155 is not. Elsewhere the bar may be up to, but not including, 5 mm shallower:
    // against 150, a bar of 146 is notched and one of 145 is not.
    if (CPbzTools::IsKorsaPlus(lSystem) && lProfileType == 6) {
        if (CPbzTools::IsDrainageL2(connected.GetArticle())) {
            if (lConnUseCase != 470 && d > c + 5.0)
                SetName1(L"MullionChangeNotch");
            else if (lConnUseCase != 470)
                ReportCondition(L"at a profile of drainage level 2 it notches only where the bar is more than 5 mm deeper "
                                L"than the profile {p} it meets at the joint {0}; the bar's depth less the profile's is "
                                L"{v} mm",
                                {lJoint}, d - c, &connected);
            // Set for each joined profile of drainage level 2, even where the tests above have
            // left Name1 unset.
            SetName2(L"ConnDrainageL2");
        } else if (connected.GetProfileType() != 6 && lConnUseCase != 470 && d + 5.0 > c) {
            SetName1(L"MullionChangeNotch");
        } else if (connected.GetProfileType() == 6) {
            ReportCondition(L"it notches no joint with a profile of type 6; the profile {p} it meets at the joint {0} is one",
                            {lJoint}, 0.0, &connected);
        } else if (lConnUseCase != 470) {
            ReportCondition(L"it notches only where the profile {p} it meets at the joint {0} is less than 5 mm deeper "
                            L"than the bar; it is deeper by {v} mm",
                            {lJoint}, c - d, &connected);
        }
        // Use case 470 rules out the notch whatever the depths are. The branches above leave it
        // out without a word, so it is reported here; a joined profile of type 6 outside drainage
        // level 2 that also has use case 470 gets both reports.
        if (lConnUseCase == 470)
            ReportCondition(L"it notches no joint with a profile of use case 470; the profile {p} it meets at the joint "
                            L"{0} is one",
                            {lJoint}, 0.0, &connected);
    } else if (CPbzTools::IsKorsaPlus(lSystem)) {
        ReportCondition(L"on Korsa Plus it notches only bars of profile type 6; the bar's profile type is {0}", {lProfileType});
    }
    // The limit works out at 5.9 mm: against a joined depth of 150 the bar must be deeper than
    // 144.1, so 145 is notched and 144 is not. The last branch leaves out Korsa Plus because that
    // family has already been dealt with above.
    if (CPbzTools::IsNerva60V(lSystem) && d > c - 6.0 + 0.1)
        SetName1(L"MullionChangeNotch");
    else if (CPbzTools::IsNerva60V(lSystem))
        ReportCondition(L"on Nerva 60 V it notches only where the profile {p} it meets at the joint {0} is less than 6 "
                        L"mm deeper than the bar; it is deeper by {v} mm",
                        {lJoint}, c - d, &connected);
    else if (!CPbzTools::IsKorsaPlus(lSystem))
        ReportSystemFamily(lSystem, L"KorsaPlus or Nerva60V");
}

void CTarmexChangeNotchFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    // "RA" stands for the two exchanges made on side 2, R with L and A with E.
    AdjustReferencePoint(vctMacros, true, false, L"RA", L"");
}

// Mullion change drilling -----------------------------------------------------------------------------

CTarmexMuChangeDrillFacade::CTarmexMuChangeDrillFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

// The joined profile's width is not touched here; the constructor of the second base class has
// already zeroed it.
void CTarmexMuChangeDrillFacade::Init()
{
    m_pWorkPiece = nullptr;
    m_pWorking = nullptr;
}

void CTarmexMuChangeDrillFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzProfile& connected = Connected(*GetWorking());
    m_dWidthConnProfile = connected.GetWidth();
    CEavAttrList list;
    // The measure is the joined profile's width while that profile is less than 5 mm deeper than
    // the bar, otherwise 0. With a bar of 150 and a joined width of 60, a joined depth of 154
    // gives 60 and a depth of 155 gives 0.
    list.AddDouble(L"Notch", GetWorkPiece()->GetDepth() + 5.0 > connected.GetDepth() ? m_dWidthConnProfile : 0.0);
    formula.SetMeasureList(list);
}

void CTarmexMuChangeDrillFacade::SetNamesAndDatas()
{
    const long lSystem = GetSystemID();
    const bool bSystem = lSystem == 127 || lSystem == 129 || lSystem == 139 || lSystem == 143 || lSystem == 176 ||
                         lSystem == 177;
    // The system is tested first, so on any other system only that reason is reported and the
    // profile types are not looked at.
    if (!bSystem)
        ReportCondition(L"it works only on the systems 127, 129, 139, 143, 176 and 177");
    else if (GetWorkPiece()->GetProfileType() == 6 && Connected(*GetWorking()).GetProfileType() != 951)
        SetName1(L"MullionChangeDrill");
    else
        ReportCondition(L"it drills only a bar of profile type 6 meeting a profile of another type than 951; the bar's "
                        L"profile type is {0}, that of the profile {p} it meets {1}",
                        {GetWorkPiece()->GetProfileType(), Connected(*GetWorking()).GetProfileType()}, 0.0,
                        &Connected(*GetWorking()));
}

void CTarmexMuChangeDrillFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    AdjustReferencePoint(vctMacros, true, false, L"RA", L"");
}

// The macro passed in is itself mirrored, and the result is true for each one, so no row is exempt
// from the second entry.
bool CTarmexMuChangeDrillFacade::IsSecondEntry(CTarmexMacro& macro)
{
    macro.ToggleReferencePointRL();
    return true;
}

// Screw-channel notch ---------------------------------------------------------------------------------

CTarmexKorsa50SNotchScrewChannel::CTarmexKorsa50SNotchScrewChannel(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

// Leaves the bar and working pointers alone, unlike Init in the other three classes.
void CTarmexKorsa50SNotchScrewChannel::Init()
{
    m_bTransom = m_bEndTransom = m_bConnMullion = m_bSealingRebate = false;
    m_dConnIMeasure = 0.0;
}

// Hands no measures to the formula; it only fills the flags and the I-measure that
// SetNamesAndDatas decides on.
void CTarmexKorsa50SNotchScrewChannel::SetFormulaMeasure(CEavCalcFormula& /*formula*/)
{
    const CString& strArticle = GetWorkPiece()->GetArticle();
    const CPbzProfile& connected = Connected(*GetWorking());
    m_bTransom = CPbzTools::IsKorsa50sTransom(strArticle);
    m_bEndTransom = CPbzTools::IsKorsa50sEndTransom(strArticle);
    m_bConnMullion = CPbzTools::IsKorsa50sMullion(connected.GetArticle());
    m_dConnIMeasure = CPbzTools::GetIMeasure(connected.GetArticle());
    m_bSealingRebate = GetWorking()->GetConnection()->GetSealingRebate() > 0.0;
}

void CTarmexKorsa50SNotchScrewChannel::SetNamesAndDatas()
{
    if (!CPbzTools::IsKorsa50Plus(GetSystemID())) {
        ReportSystemFamily(GetSystemID(), L"Korsa50Plus");
        return;
    }
    const CPbzProfile& connected = Connected(*GetWorking());
    if (!m_bConnMullion) {
        ReportCondition(L"it notches only where the bar meets a Korsa 50 S mullion; the profile {p} it meets at the joint "
                        L"{0} is none",
                        {GetWorking()->GetConnection()->GetID()}, 0.0, &connected);
        return;
    }
    // The order of the cases matters. An I-measure of 15 comes first and covers both kinds of
    // transom, so an end transom there gets "ConnIMeasure15" even with a sealing rebate. The value
    // 8 counts only for a bar that passes the transom test; a bar that is only an end transom
    // falls through to the next case, where the rebate decides on Name2. Both values are compared
    // exactly, so 15.1 matches neither.
    if ((m_bTransom || m_bEndTransom) && m_dConnIMeasure == 15.0) {
        SetName1(L"NotchScrewChannel");
        SetName2(L"ConnIMeasure15");
    } else if (m_bTransom && m_dConnIMeasure == 8.0) {
        SetName1(L"NotchScrewChannel");
        SetName2(L"ConnIMeasure8");
    } else if (m_bEndTransom) {
        SetName1(L"NotchScrewChannel");
        if (m_bSealingRebate)
            SetName2(L"SealingRebate");
    } else {
        ReportCondition(L"it notches only a Korsa 50 S end transom, or a transom meeting a mullion of I-measure 8 or 15; "
                        L"the bar {p} is neither (the mullion's I-measure is {v})",
                        {}, m_dConnIMeasure, GetWorkPiece());
    }
}

void CTarmexKorsa50SNotchScrewChannel::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    AdjustReferencePoint(vctMacros, true, false, L"RA", L"");
}

// Split-mullion holes ---------------------------------------------------------------------------------

CTarmexKorsa50PlusSplitMullion::CTarmexKorsa50PlusSplitMullion(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

// The T-cleat type and the two flags are not reset here; they keep their values until
// SetFormulaMeasure writes them again.
void CTarmexKorsa50PlusSplitMullion::Init()
{
    m_dDepth = m_dTCleatMass1 = m_dDistance = 0.0;
    m_pWorkPiece = nullptr;
    m_pWorking = nullptr;
}

void CTarmexKorsa50PlusSplitMullion::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(pWorking, pPiece);
    m_dDepth = pPiece->GetDepth();
    m_dTCleatMass1 = CTarmexWorkingMembers::GetTCleatMass1(pWorking, pPiece);
    m_dDistance = pWorking->GetConnection()->GetPosition();
    m_bSplitMullion = pPiece->GetProfileType() == 126 || pPiece->GetProfileType() == 127;
    m_bMullionOption = CTarmexDBHandling::GetObjectTarmexSettings()->GetTarmexSettingsMullion();
    CEavAttrList list;
    list.AddDouble(L"Distance", m_dDistance);
    list.AddDouble(L"TCleatMass1", m_dTCleatMass1);
    formula.SetMeasureList(list);
}

void CTarmexKorsa50PlusSplitMullion::SetNamesAndDatas()
{
    const long lSystem = GetSystemID();
    // The S variant is excluded explicitly, because the first test alone would not keep it out.
    if (!CPbzTools::IsKorsaPlus(lSystem) || CPbzTools::IsKorsa50PlusS(lSystem)) {
        ReportSystemFamily(lSystem, L"KorsaPlus (other than Korsa50PlusS)");
        return;
    }
    if (!m_bSplitMullion) {
        ReportCondition(L"it works only on split mullions (profile type 126 or 127); the bar's profile type is {0}",
                        {GetWorkPiece()->GetProfileType()});
        return;
    }
    SetName1(L"SplitMullionKorsaPlus");
    // Only types 111, 122 and 123 refine the key, so a joint of another type is looked up by Name1
    // alone. Type 111, for example, gives the Name3 "TCleatType111".
    if (m_lTCleatType == 111 || m_lTCleatType == 122) {
        SetName3(CEavException::FormatText(L"TCleatType%ld", m_lTCleatType));
    } else if (m_lTCleatType == 123) {
        SetName2(m_bMullionOption ? L"complete" : L"separated");
        // One wall is drilled while the bar's depth exceeds the T-cleat measure by less than 19.4
        // mm. A depth of 50 with a measure of 31 gives 500 - 310 = 190 and so one wall; with a
        // measure of 30 it gives 200 and so two.
        SetName3(m_dDepth * 10.0 - m_dTCleatMass1 * 10.0 < 194.0 ? L"HoleForOneWall" : L"HoleForTwoWalls");
        SetName4(GetNamesAndDatasAllTCleat());
    }
}

bool CTarmexKorsa50PlusSplitMullion::FilterEntries()
{
    // Relies on the type read in SetFormulaMeasure; before that the field still holds its initial
    // -1.
    return CTarmexTCleatFamily::FilterTCleatType(*this, m_lTCleatType);
}

void CTarmexKorsa50PlusSplitMullion::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    // The arguments are the reverse of those in the other three classes: this working reacts to
    // side 4 and exchanges only R and L.
    AdjustReferencePoint(vctMacros, false, true, L"", L"R");
}
