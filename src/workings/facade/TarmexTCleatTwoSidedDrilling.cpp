/*
 * Picks the rule rows for a T-cleat drilled from both sides of a facade bar and decides which
 * macros also get a mirrored twin. SetFormulaMeasure reads the joint into the members, and
 * SetNamesAndDatas, the row filter and IsSecondEntry work from those members, so it has to run
 * before them. SetNamesAndDatas branches by system; a branch that turns the joint down leaves name
 * 1 unset and reports the reason. ChangeReferencePoint works on the finished macros at the end.
 */
#include "workings/facade/TarmexTCleatTwoSidedDrilling.h"

#include "eav/Convert.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "host/Item.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzUseCaseAtDistanceFinder.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexAppearOnceMessages.h"
#include "working/TarmexFacadeTool.h"
#include "working/TarmexHostLookups.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/facade/TarmexWorkingMembers.h"

namespace {

// The Korsa 60 Plus T-cleat whose rows are keyed by "TVTypeNr" and "EPR1".
constexpr long s_lEpr1TypeNr = 802517;
// The corner-mullion profile type that is drilled as a plain mullion.
constexpr long s_lPlainCornerMullionType = 476;
// The once-per-job number of the collision warning.
constexpr long s_lCollisionMessage = 1;

} // namespace

CTarmexTCleatTwoSidedDrilling::CTarmexTCleatTwoSidedDrilling(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexTCleatTwoSidedDrilling::Init()
{
    m_dProfileDepth = 0.0;
    // -1 equals none of the types tested here, so IsTwoSidedType stays false until
    // SetFormulaMeasure has read the joint.
    m_lTCleatType = -1;
    m_dTCleatMass1 = m_dTCleatMass2 = m_dTCleatMass3 = m_dDistance = 0.0;
    m_bRectangular = m_bConnectedTransom = m_bMullion = m_bCornerMullion = m_bConnectedEndTransom = false;
}

bool CTarmexTCleatTwoSidedDrilling::IsTwoSidedType() const
{
    // SetNamesAndDatas tests the same four types one by one, because 97 takes its names
    // differently. A type added here must be added there too, or it would be mirrored without ever
    // being named.
    return m_lTCleatType == 115 || m_lTCleatType == 116 || m_lTCleatType == 117 || m_lTCleatType == 97;
}

void CTarmexTCleatTwoSidedDrilling::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    // The joint must have a connection with a connected profile: both are dereferenced here and
    // again in SetNamesAndDatas.
    const CPbzConnection& connection = *pWorking->GetConnection();
    const CString& strConnected = connection.GetConnectedProfile()->GetArticle();
    const long lUseCase = static_cast<long>(pPiece->GetUseCase());
    // The depth has to be read before measures 2 and 3, which are capped against it below.
    m_dProfileDepth = pPiece->GetDepth();
    m_lTCleatTypeNr = CTarmexTCleatFamily::GetTCleatTypeNr(pWorking, pPiece);
    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(pWorking, pPiece);
    m_dTCleatMass1 = CTarmexTCleatFamily::AddFirstMassAllowance(CTarmexWorkingMembers::GetTCleatMass1(pWorking, pPiece), GetSystemID(), lUseCase);
    m_dTCleatMass2 = CTarmexTCleatFamily::CapAtDepth(CTarmexWorkingMembers::GetTCleatMass2(pWorking, pPiece), m_dProfileDepth);
    m_dTCleatMass3 = CTarmexTCleatFamily::CapAtDepth(CTarmexWorkingMembers::GetTCleatMass3(pWorking, pPiece), m_dProfileDepth);
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(connection.GetAngle());
    m_bConnectedEndTransom = CPbzTools::IsKorsa50sEndTransom(strConnected);
    // The formulas and the on-bar test see this moved distance. For an end transom at 100 on a bar
    // of 1000 that is 117.5, not 100.
    m_dDistance = CTarmexTCleatFamily::ShiftForEndTransom(connection.GetPosition(), pPiece->GetLength(), strConnected);
    m_bConnectedTransom = CPbzTools::IsKorsa50sTransom(strConnected);
    m_bMullion = CPbzTools::IsKorsa50sMullion(pPiece->GetArticle());
    // Besides choosing a name on Bf systems, this flag stops IsSecondEntry from mirroring, except
    // on system 9.
    m_bCornerMullion = lUseCase == 44 && pPiece->GetProfileType() != s_lPlainCornerMullionType;

    CEavAttrList measures;
    // The rule formulas refer to the measures by these names, so a changed spelling would cut them
    // off from the values.
    measures.AddDouble(L"Distance", m_dDistance);
    measures.AddDouble(L"TCleatMass1", m_dTCleatMass1);
    measures.AddDouble(L"TCleatMass2", m_dTCleatMass2);
    measures.AddDouble(L"TCleatMass3", m_dTCleatMass3);
    formula.SetMeasureList(measures);
}

void CTarmexTCleatTwoSidedDrilling::SetNamesAndDatas()
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    // Leaving here sets no name at all and skips the collision check as well.
    if (!IsJointOnBar(m_dDistance, true))
        return;
    const long lSystem = GetSystemID();
    const long lProfileType = pPiece->GetProfileType();
    const bool bSplitMullion = lProfileType == 126 || lProfileType == 127;
    const CPbzProfile& connected = *GetWorking()->GetConnection()->GetConnectedProfile();
    const CString strTCleatType = GetNamesAndDatasAllTCleat();

    // System 9 accepts any T-cleat type. It returns before the shared end of the method, so it
    // sets its own rectangular name and gives no collision warning.
    if (lSystem == 9) {
        SetName1(s_strKeyWord);
        SetName2(CEavException::FormatText(L"PrType%ld", lProfileType));
        SetName3(strTCleatType);
        if (m_bRectangular)
            SetName4(s_strRectangular);
        return;
    }
    // On these systems only type 111 is drilled. Any other type shows the message box for each
    // such joint, is reported, and leaves the names unset. Both ways out return before the
    // collision check.
    if (CPbzTools::IsBf(lSystem)) {
        if (m_lTCleatType != 111) {
            CTarmexTCleatFamily::ShowFireRatingMessage(m_lTCleatType, false);
            ReportFireRatedTCleat(m_lTCleatType);
            return;
        }
        SetName1(s_strKeyWord);
        if (m_bCornerMullion)
            SetName2(L"CornerMullion");
        if (m_bRectangular)
            SetName4(s_strRectangular);
        return;
    }
    if (CPbzTools::IsKorsa50Plus(lSystem)) {
        if (m_lTCleatType == 97) {
            SetName1(s_strKeyWord);
            SetName2(strTCleatType);
            // The depth class comes from the connected profile here, whereas Korsa 60 Plus takes
            // the bar's own depth. The limit belongs to the lower class: 130.0 gives "ProfDe<=130"
            // and 130.1 gives "ProfDe>130".
            SetName3(connected.GetDepth() <= 130.0 ? L"ProfDe<=130" : L"ProfDe>130");
        } else if (m_lTCleatType == 115 || m_lTCleatType == 116 || m_lTCleatType == 117) {
            const long lKind7 = GetTechStammValueKind7(pPiece);
            if (lKind7 == 0 && !bSplitMullion) {
                // A missing value is told only where it is what lets the drilling take the bar.
                CTarmexHostLookups::TechValueMissed(*pPiece, 7, L"the two-sided T-cleat drilling takes it as 0 and drills both sides");
                SetName1(s_strKeyWord);
            } else if (bSplitMullion) {
                // Reached for a split mullion whatever its kind 7 value is, so the profile type is
                // the reason reported even when that value is not 0 either.
                ReportSplitMullion();
            } else {
                ReportCondition(L"on Korsa 50 Plus the T-cleat type {0} is drilled on both sides only where the bar's "
                                L"technical value of kind 7 is 0; the bar's is {1}",
                                {m_lTCleatType, lKind7});
            }
            // Name 2 is set for a refused joint too. Name 1 is what tells a refusal, and the
            // collision check below looks only at that.
            SetName2(strTCleatType);
        } else {
            ReportCondition(L"on Korsa 50 Plus it drills only the T-cleat types 97, 115, 116 and 117; the joint's is {0}",
                            {m_lTCleatType});
        }
    } else if (CPbzTools::IsKorsa60Plus(lSystem)) {
        if (m_lTCleatType == 97) {
            SetName1(s_strKeyWord);
            SetName2(strTCleatType);
            // The bar's own depth decides here: 125.0 still belongs to "ProfDe<=125".
            SetName3(m_dProfileDepth <= 125.0 ? L"ProfDe<=125" : L"ProfDe>125");
        } else if (m_lTCleatType == 115 || m_lTCleatType == 116 || m_lTCleatType == 117) {
            if (!bSplitMullion)
                SetName1(s_strKeyWord);
            else
                ReportSplitMullion();
            SetName2(strTCleatType);
        } else if (m_lTCleatTypeNr == s_lEpr1TypeNr) {
            // The type number is looked at only when the type is none of the four above, so a
            // joint with this number and type 97 still takes the names of type 97.
            SetName1(s_strKeyWord);
            SetName2(L"TVTypeNr");
            SetName3(L"EPR1");
        } else {
            ReportCondition(L"on Korsa 60 Plus it drills only the T-cleat types 97, 115, 116 and 117 and the type number "
                            L"{1}; the joint's are {0} and {2}",
                            {m_lTCleatType, s_lEpr1TypeNr, m_lTCleatTypeNr});
        }
    } else if (CPbzTools::IsKorsa50PlusS(lSystem)) {
        // A transom is drilled through from the mullion's side only; any other connected profile
        // from either side.
        const bool bQualifies = !m_bConnectedTransom || m_bMullion;
        if (bQualifies && m_lTCleatType != 111 && m_lTCleatType != 122 && m_lTCleatType != 123) {
            SetName1(s_strKeyWord);
            SetName2(m_bConnectedTransom ? L"ConnTransom" : L"!ConnTransom");
            SetName3(strTCleatType);
        } else if (!bQualifies) {
            // The place is judged before the type, so a joint that fails on both is reported for
            // its place only.
            ReportCondition(L"on Korsa 50 Plus S a transom is drilled through only from its mullion; the bar {p} is no "
                            L"Korsa 50 S mullion and meets a Korsa 50 S transom",
                            {}, 0.0, pPiece);
        } else {
            ReportCondition(L"on Korsa 50 Plus S it drills no T-cleat of type 111, 122 or 123; the joint's is {0}",
                            {m_lTCleatType});
        }
    } else if (CPbzTools::IsKorsa_BF_System(lSystem)) {
        // No type is refused here. The type goes into name 3 and name 2 is left alone, unlike on
        // the Plus systems above.
        SetName1(s_strKeyWord);
        SetName3(strTCleatType);
    } else {
        ReportSystemFamily(lSystem, L"Bf, Korsa50Plus, Korsa60Plus, Korsa50PlusS or Korsa_BF");
    }
    if (m_bRectangular)
        SetName4(s_strRectangular);
    // A joint that was turned down gets no hole from this working, so there is nothing that could
    // collide.
    if (GetName1() != s_strInitName)
        WarnOfCollision();
}

void CTarmexTCleatTwoSidedDrilling::ReportSplitMullion()
{
    ReportCondition(L"it drills no split mullion (profile type 126 or 127) on both sides; the bar's profile type is {0}",
                    {GetWorkPiece()->GetProfileType()});
}

void CTarmexTCleatTwoSidedDrilling::WarnOfCollision()
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    const CPbzWorking* pWorking = GetWorking();
    // The finder gets the connection's own position, not the m_dDistance that may have been moved
    // by 17.5 and that the message prints.
    CPbzUseCaseAtDistanceFinder finder(static_cast<long>(pWorking->GetWorkingSort()), pWorking->GetConnection()->GetPosition());
    for (long lUseCase : {109L, 110L, 111L, 112L, 114L, 119L, 121L, 122L, 123L, 121L})
        finder.AddUseCase(lUseCase);
    // This working is a T-cleat working at the same place itself; only the others collide.
    const auto other = [&](const CPbzWorking& working) { return &working != pWorking && finder(working); };
    if (!pPiece->HasWorking(other, false))
        return;
    // Creator and item may both be absent; the job and item numbers then print as 0.
    const CPbzCreator* pCreator = pPiece->GetCreator();
    const IItem* pItem = pCreator ? pCreator->GetItem() : nullptr;
    // The arguments are job, item, profile name and distance, all handed over as strings, so text
    // 32457 needs string placeholders in that order. The temporary strings live until the end of
    // this statement, which keeps their GetString pointers valid during the call. The distance is
    // formatted beforehand and reads like "117.500000".
    const CString strText = CEavException::FormatText(DbiGetText(32457).GetString(), ToString(pItem ? pItem->GetJobID() : 0L).GetString(),
                                                      ToString(pItem ? pItem->GetItemID() : 0L).GetString(), pPiece->GetProfileName().GetString(),
                                                      CEavException::FormatText(L"%f", m_dDistance).GetString());
    CTarmexAppearOnceMessages::GetObjectW().DisplayMessageOnce(s_lCollisionMessage, strText);
}

bool CTarmexTCleatTwoSidedDrilling::IsSecondEntry(CTarmexMacro& macro)
{
    const long lSystem = GetSystemID();
    bool bMirror = false;
    // The order matters: system 9 mirrors even a corner mullion, while on the other systems a
    // corner mullion yields one entry only. A system that matches none of the tests gets no
    // mirror.
    if (lSystem == 9)
        bMirror = true;
    else if (m_bCornerMullion)
        bMirror = false;
    else if (CPbzTools::IsKorsa50Plus(lSystem) && IsTwoSidedType())
        bMirror = true;
    else if (CPbzTools::IsKorsa60Plus(lSystem))
        bMirror = IsTwoSidedType() || m_lTCleatTypeNr == s_lEpr1TypeNr;
    else
        bMirror = CPbzTools::IsKorsa_BF_System(lSystem) || CPbzTools::IsBf(lSystem);
    // The && keeps MakeSecondEntry from running when no mirror is wanted, so the macro is then
    // left untouched.
    return bMirror && CTarmexTCleatFamily::MakeSecondEntry(macro);
}

bool CTarmexTCleatTwoSidedDrilling::FilterEntries()
{
    return CTarmexTCleatFamily::FilterTCleatType(*this, m_lTCleatType);
}

bool CTarmexTCleatTwoSidedDrilling::HasStringTCleat(const CString& strData) const
{
    return CTarmexTCleatFamily::HasStringTCleat(strData, m_lTCleatType);
}

bool CTarmexTCleatTwoSidedDrilling::AreMacroMassesOK(const CTarmexMacro&, const CString&, const std::map<long, long>& mapMasses)
{
    // Only measure 2 counts. ReportNoMacroTaken names the same measure, so the two must change
    // together.
    return CTarmexTCleatFamily::IsSecondMassPositive(mapMasses);
}

void CTarmexTCleatTwoSidedDrilling::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    // Marking does not end the method: the mirroring at side 4 still follows for these systems.
    if (CPbzTools::IsKorsaPlus(GetSystemID()))
        CTarmexTCleatFamily::MarkUnchanged(vctMacros);
    CTarmexTCleatFamily::MirrorAtSide4(*this, vctMacros);
}

void CTarmexTCleatTwoSidedDrilling::ReportNoMacroTaken(long lDropped)
{
    ReportMeasureNotTaken(lDropped, 2);
}
