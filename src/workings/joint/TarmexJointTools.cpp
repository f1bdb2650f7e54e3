#include "workings/joint/TarmexJointTools.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/EavPbzMessageHandling.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/UserInterface.h"
#include "eav/Texts.h"
#include "host/MatpotLengthData.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "job/WorkingTypeName.h"
#include "working/TarmexValueLists.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"

#include <cmath>
#include <numbers>

static const wchar_t* const s_pszSource = L".\\TarmexJointTools.cpp";

namespace {

// Sets the cancel flag of the bar's job creator and throws the cancel exception that ends the job.
[[noreturn]] void CancelJob(CPbzWorkPiece* pPiece, const wchar_t* pszSource, long lLine)
{
    if (CPbzCreator* pCreator = pPiece ? pPiece->GetCreator() : nullptr)
        pCreator->SetCancel(true);
    throw CPbzCancelException(CString(), pszSource, lLine, CEavException::eLevelError);
}

CString ArticleOf(const CPbzProfile* pProfile)
{
    return pProfile ? pProfile->GetArticle() : CString();
}

// What a working needs of the partner joint before it reads the joint.
enum class EPartnerNeed
{
    eNone,    // nothing
    ePresent, // the partner joint
    eOnSide,  // the partner joint, lying on a side of the connected profile
};

// What a working reads of the partner joint, in the user's terms, with the summary's words for a joint
// that lacks it: literals, so that the words are built only when printed.
struct SPartnerReading
{
    EPartnerNeed eNeed = EPartnerNeed::eNone;
    const wchar_t* pszWhy = nullptr;       // "whose side gives ...": what the working reads of the partner
    const wchar_t* pszNoPartner = nullptr; // the condition of a joint without a partner
    const wchar_t* pszNoSide = nullptr;    // the condition of a partner on no side
};

#define TARMEX_PARTNER_READING(eNeed, why)                                                                             \
    SPartnerReading                                                                                                    \
    {                                                                                                                  \
        eNeed, why, L"the joint {0} at {1} mm names no partner joint on the joined profile {p} (\"partner\"), " why,   \
            L"the partner joint {2} of the joint {0} at {1} mm lies on no side of the joined profile {p}, " why        \
    }

constexpr SPartnerReading s_notchReading = TARMEX_PARTNER_READING(
    EPartnerNeed::ePresent, L"whose side gives the joined profile's rebate that the notch is keyed and measured by");
constexpr SPartnerReading s_holesReading = TARMEX_PARTNER_READING(
    EPartnerNeed::eOnSide, L"whose side gives the joined profile's rebate that the holes are keyed and measured by");
constexpr SPartnerReading s_screwReading = TARMEX_PARTNER_READING(
    EPartnerNeed::eOnSide, L"whose side turns the screw's shift of a fire-rated system where the joined profile has a "
                           L"welt on one long face only");
constexpr SPartnerReading s_cutBackReading = TARMEX_PARTNER_READING(
    EPartnerNeed::eOnSide, L"whose side gives the joined profile's rebate that the cut-back is measured by");
constexpr SPartnerReading s_profiledNotchReading = TARMEX_PARTNER_READING(
    EPartnerNeed::ePresent, L"whose position tells which long face of the joined profile the notch follows");
constexpr SPartnerReading s_glassSupportReading = TARMEX_PARTNER_READING(
    EPartnerNeed::eOnSide, L"whose side gives the joined profile's welt at a mitre or reinforced joint");
constexpr SPartnerReading s_tCleatTypeReading = TARMEX_PARTNER_READING(
    EPartnerNeed::ePresent, L"whose T-cleat type (\"tCleatType\") the facade working takes where the joint names none of its own");
constexpr SPartnerReading s_tCleatTypeNrReading = TARMEX_PARTNER_READING(
    EPartnerNeed::ePresent, L"whose T-cleat type and number (\"tCleatType\", \"tCleatTypeNr\") the facade working takes where "
                            L"the joint names none of its own");

#undef TARMEX_PARTNER_READING

// What the joint working type reads of the partner at joint on piece (eNone where it reads nothing there),
// as its class declares it (s_eJointBack, through the dispatcher's tables): a working type is told by its
// line alone. The notches of door vents (205, 226, 238, 245), the brow notches (240, 241), the locking-bar
// notch (212, 257) and the T-cleat holes and markings (206, 207, 243) read the joint and the profile it
// meets, never the joint back.
SPartnerReading PartnerReadingOf(long lType, const CPbzConnection& joint, const CPbzWorkPiece& piece)
{
    const PBZ::EProfileSide eSide = joint.GetProfileSide();
    switch (CPbzWorkerTables::GetCurrent().FindJointBack(lType)) {
    case ETarmexJointBack::eRebateForNotch:
        return s_notchReading;
    case ETarmexJointBack::eRebateForHoles:
        return s_holesReading;
    case ETarmexJointBack::eSideForScrewShift:
        return CTarmexJointTools::ScrewHoleReadsPartner(piece.GetSystem(), joint.GetConnectionType(), eSide,
                                                        *joint.GetConnectedProfile())
                   ? s_screwReading
                   : SPartnerReading{};
    case ETarmexJointBack::eRebateForCutBack:
        return s_cutBackReading;
    case ETarmexJointBack::ePositionForLongFace:
        return eSide == PBZ::eSideLeft || eSide == PBZ::eSideRight ? s_profiledNotchReading : SPartnerReading{};
    case ETarmexJointBack::eSideForWelt:
        return CTarmexJointTools::GlassSupportReadsPartner(joint.GetConnectionType(), piece) ? s_glassSupportReading
                                                                                              : SPartnerReading{};
    // The facade workings that take the joint's T-cleat type, and with the facade-file measures its type
    // number, from the joint back where the joint names none of its own (CPbzWorkingMembers); without the
    // joint back they take the type of the joint's first connector, which the rules seldom know.
    case ETarmexJointBack::eTCleatTypeAndNr:
        return joint.GetTCleatType() == -1 || joint.GetTCleatTypeNr() == -1 ? s_tCleatTypeNrReading : SPartnerReading{};
    case ETarmexJointBack::eTCleatType:
        return joint.GetTCleatType() == -1 ? s_tCleatTypeReading : SPartnerReading{};
    case ETarmexJointBack::eNone:
        break;
    }
    return {};
}

} // namespace

namespace {

// Whether the joint has the partner joint that reading asks for.
bool HasPartnerRead(const SPartnerReading& reading, const CPbzConnection* pPartner)
{
    return reading.eNeed == EPartnerNeed::eNone ||
           (pPartner && (reading.eNeed == EPartnerNeed::ePresent || pPartner->GetProfileSide() != PBZ::eSideNone));
}

// The trace of an incomplete joint and the summary's words of what it lacks: the joint, the joined profile,
// or the partner joint (or its side) that reading asks for.
void TellIncomplete(const CPbzWorkPiece* pPiece, const CPbzConnection* pConnection, const SPartnerReading& reading,
                    const wchar_t* pszSource, long lLine)
{
    const CPbzProfile* pConnected = pConnection ? pConnection->GetConnectedProfile() : nullptr;
    CTarmexJointTools::TraceIncompleteConnection(pPiece, pConnected, pszSource, lLine);
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    if (!pConnection) {
        summary.Condition(L"it names no joint (its \"connection\") to work at");
        return;
    }
    const long lID = pConnection->GetID();
    const long lPosition = std::lround(pConnection->GetPosition());
    const CPbzConnection* pPartner = pConnection->GetPartnerConnection();
    if (!pConnected)
        summary.Condition(L"the joint {0} at {1} mm names no joined profile (\"connectedPiece\")", {lID, lPosition});
    else if (!pPartner)
        summary.Condition(reading.pszNoPartner, {lID, lPosition}, 0.0, pConnected);
    else
        summary.Condition(reading.pszNoSide, {lID, lPosition, pPartner->GetID()}, 0.0, pConnected);
}

} // namespace

CPbzConnection* CTarmexJointTools::GetWorkedConnection(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking,
                                                      const wchar_t* pszSource, long lLine, bool bPartnerNow)
{
    CPbzConnection* pConnection = pWorking ? pWorking->GetConnection() : nullptr;
    const CPbzProfile* pConnected = pConnection ? pConnection->GetConnectedProfile() : nullptr;
    const SPartnerReading reading = pConnected && pPiece && bPartnerNow
                                        ? PartnerReadingOf(pWorking->GetWorkingType(), *pConnection, *pPiece)
                                        : SPartnerReading{};
    if (pConnected && HasPartnerRead(reading, pConnection->GetPartnerConnection()))
        return pConnection;
    // Every joint working asks here first, so the joint names what it lacks once, for all of them.
    TellIncomplete(pPiece, pConnection, reading, pszSource, lLine);
    return nullptr;
}

bool CTarmexJointTools::HasPartnerToRead(const CPbzWorkPiece& piece, const CPbzWorking& working, const wchar_t* pszSource,
                                         long lLine)
{
    const CPbzConnection& joint = *working.GetConnection();
    const SPartnerReading reading = PartnerReadingOf(working.GetWorkingType(), joint, piece);
    if (HasPartnerRead(reading, joint.GetPartnerConnection()))
        return true;
    TellIncomplete(&piece, &joint, reading, pszSource, lLine);
    return false;
}

const wchar_t* CTarmexJointTools::GetPartnerReading(long lJointWorkingType, const CPbzConnection& joint,
                                                    const CPbzWorkPiece& piece)
{
    return PartnerReadingOf(lJointWorkingType, joint, piece).pszWhy;
}

const wchar_t* CTarmexJointTools::GetPartnerReadingOf(CPbzWorking& working, CPbzWorkPiece& piece)
{
    const long lType = working.GetWorkingType();
    const wchar_t* pszReading = GetPartnerReading(lType, *working.GetConnection(), piece);
    const CPbzWorkerTables::FamilyEntry pfnStops = CPbzWorkerTables::GetCurrent().FindFacadeFamilyStop(lType);
    if (!pszReading || !pfnStops)
        return pszReading;
    // What the working would show or ask is the job's to tell.
    CSilentUserInterface ui;
    const CUserInterfaceScope scope(ui);
    try {
        return pfnStops(&piece, &working) ? nullptr : pszReading;
    } catch (CEavException&) {
        // A key whose data fail is the job's to tell; the joint back is asked for as it reads it.
        return pszReading;
    }
}

void CTarmexJointTools::TellMissingPartner(long lJointWorkingType, const CPbzConnection& joint, const CPbzWorkPiece& piece)
{
    if (joint.GetPartnerConnection() || !joint.GetConnectedProfile())
        return;
    const SPartnerReading reading = PartnerReadingOf(lJointWorkingType, joint, piece);
    if (reading.eNeed == EPartnerNeed::eNone)
        return;
    CTarmexJobSummary::GetObjectW().Condition(reading.pszNoPartner, {joint.GetID(), std::lround(joint.GetPosition())}, 0.0,
                                              joint.GetConnectedProfile());
}

bool CTarmexJointTools::GlassSupportReadsPartner(long lConnectionType, const CPbzWorkPiece& piece)
{
    return lConnectionType == 2 || (lConnectionType == 4 && piece.GetOutReinforce() > 0.1);
}

bool CTarmexJointTools::IsFireRatedSystem(long lSystem) { return IsOneOf(lSystem, {68, 194, 203}); }

bool CTarmexJointTools::IsFireRatedTCleatJoint(long lSystem, long lConnectionType)
{
    return IsFireRatedSystem(lSystem) && (lConnectionType == 3 || lConnectionType == 6);
}

bool CTarmexJointTools::HasWeltOnOneLongFace(const CPbzProfile& connected)
{
    return (connected.GetFalzLeft().GetWelt() == 0.0) != (connected.GetFalzRight().GetWelt() == 0.0);
}

bool CTarmexJointTools::ScrewHoleReadsPartner(long lSystem, long lConnectionType, PBZ::EProfileSide eSide,
                                              const CPbzProfile& connected)
{
    return IsFireRatedTCleatJoint(lSystem, lConnectionType) && (eSide == PBZ::eSideLeft || eSide == PBZ::eSideRight) &&
           HasWeltOnOneLongFace(connected);
}

void CTarmexJointTools::TraceIncompleteConnection(const CPbzWorkPiece* pPiece, const CPbzProfile* pConnected,
                                                  const wchar_t* pszSource, long lLine)
{
    // The text is built only while someone reads the trace: a job of many bars meets many such joints.
    CEavTracer& tracer = CEavTracer::GetObjectW();
    if (tracer.IsOn())
        tracer.Trace(CEavException::FormatText(L"connection incomplete for article %s and %s ", ArticleOf(pPiece),
                                               ArticleOf(pConnected)),
                     pszSource, lLine);
}

bool CTarmexJointTools::IsRightAngle(double dAngle, double dTolerance, bool bInclusive)
{
    const double dDifference = std::fabs(dAngle - std::numbers::pi / 2.0);
    return bInclusive ? dDifference <= dTolerance : dDifference < dTolerance;
}

double CTarmexJointTools::GetNotchAngle(double dAngle)
{
    const double dDegrees = dAngle * 180.0 / std::numbers::pi;
    return dDegrees > 90.0001 ? 180.0 - dDegrees : dDegrees;
}

double CTarmexJointTools::GetAngleOffset(const CPbzWorkPiece& piece, PBZ::EProfileSide eSide)
{
    if (eSide != PBZ::eSideStart && eSide != PBZ::eSideEnd)
        return 0.0;
    const IMatpotLengthData* pLengthData = piece.GetLengthData();
    double dCut = pLengthData ? static_cast<float>(pLengthData->GetAngle(eSide == PBZ::eSideStart ? 2 : 3)) : 0.0;
    if (dCut < 0.0001)
        dCut = 90.0;
    return dCut < 90.0 ? piece.GetOutReinforce() / std::tan(dCut * std::numbers::pi / 180.0) : 0.0;
}

bool CTarmexJointTools::IsJointAtBarEnd(const CPbzWorkPiece& piece, const CPbzConnection& connection,
                                        PBZ::EProfileSide eSide)
{
    const bool bStart = eSide == PBZ::eSideStart;
    const double dRecess = bStart ? piece.GetStartRecess() : piece.GetEndRecess();
    const double dPosition = connection.GetPosition();
    return std::fabs(dRecess) < 0.1 &&
           (bStart ? std::fabs(dPosition) < 0.1 : std::fabs(dPosition - piece.GetLength()) < 0.1);
}

CString CTarmexJointTools::GetMachineAxisClass(const CPbzWorkPiece* pPiece)
{
    const CPbzCreator* pCreator = pPiece ? pPiece->GetCreator() : nullptr;
    switch (pCreator ? pCreator->GetMachineType() : 0) {
    case 30342:
    case 30343:
    case 30344:
    case 31515:
    case 31517:
    case 31518:
    case 31519:
    case 31522:
    case 31523:
    case 31524:
    case 31918:
    case 32078:
    case 32096:
        return L"5 Achsen";
    default:
        return L"4 Achsen";
    }
}

void CTarmexJointTools::AskMissingCleatData(CPbzWorkPiece* pPiece, const CString& strArticle,
                                            const wchar_t* pszSource, long lLine)
{
    // The article is an argument of the text, never its format: an article may hold a "%".
    const CString strQuestion = CEavException::FormatText(DbiGetText(31657), strArticle);
    CEavTracer::GetObjectW().Trace(strQuestion, pszSource, lLine);
    if (!CEavPbzMessageHandling::GetObjectW()->PbzQuestionBox(strQuestion))
        CancelJob(pPiece, pszSource, lLine);
}

CTVector<CTarmexMacro> CTarmexJointTools::EvaluateExtraMacros(CPbzWorkPiece* pPiece, PBZ::EWorkingType eWorkingType,
                                                              const CPbzProfile* pConnected,
                                                              const CTVector<CTarmexWorking::MacroWithFormel>& vctRows,
                                                              const CEavCalcFormula& formula, bool bMirrorLeftRight,
                                                              const wchar_t* pszSource)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const auto* pCreator = dynamic_cast<const CPbzAluCreator*>(pPiece->GetCreator());
        CTarmexMachine* pMachine = pCreator ? pCreator->GetTarmexMachine() : nullptr;
        if (!pMachine) {
            throw CEavException(CEavException::FormatText(
                L"The bar %s (part %ld, article %s) belongs to no started job of this add-in, so it has no machine "
                L"model to check its extra macros against.",
                QuotedText(pPiece->GetProfileName()), pPiece->GetID(), QuotedText(pPiece->GetArticle())));
        }
        const double dMaxFirstMeasure = 10.0 * pPiece->GetLength();
        CTVector<CTarmexMacro> vctResult;
        long lRow = 0;
        for (const CTarmexWorking::MacroWithFormel& row : vctRows) {
            ++lRow;
            CTarmexMacro macro = row.first;
            if (!pMachine->IsMacroValid(macro.GetMakroNr()))
                continue;
            std::map<long, long> mapMasses = macro.GetMasses();
            for (const auto& [lIndex, strFormula] : row.second) {
                double dValue = 0.0;
                const wchar_t* pszFormulaFault = nullptr;
                try {
                    dValue = formula.CalculateDoubleResult(strFormula);
                } catch (CEavException& e) {
                    const CString strContext = CEavException::FormatText(
                        L"WorkPiece = %s, Working = %s, Connection = %s", pPiece->GetProfileName(),
                        GetWorkingTypeName(eWorkingType), pConnected ? pConnected->GetProfileName() : CString());
                    if (DbiYesNoQuestionBox(strContext + L"\n\n" + e.GetText() + L"\n\n" + DbiGetText(31620) + L" ?"))
                        CTarmexTools::StopJob(pPiece, pszSource, __LINE__);
                    dValue = -9999.0;
                    pszFormulaFault = CTarmexJobSummary::GetObjectW().KeepText(e.GetText());
                }
                // Only the measures the machine receives are checked: the rows of the joint table hold
                // twelve formulas, most of them empty.
                if (lIndex <= macro.GetQuantityMass() &&
                    (dValue < 0.0 || (lIndex == 1 && dValue > dMaxFirstMeasure))) {
                    CTarmexWorking::TellRuleRowLost(*pPiece, *pMachine, vctRows, lRow, lIndex, dValue, pszFormulaFault);
                    const CString strFitting =
                        pConnected ? pConnected->GetProfileName() + L"( " + pConnected->GetArticle() + L" )"
                                   : CString(L"?");
                    DbiMessageBox(CEavException::FormatText(DbiGetText(31704), pPiece->GetProfileName(),
                                                            GetWorkingTypeName(eWorkingType), strFitting,
                                                            dValue / 10.0, pPiece->GetProfileName()),
                                  MB_ICONINFORMATION);
                    return vctResult;
                }
                mapMasses[lIndex] = static_cast<long>(std::trunc(dValue));
            }
            macro.SetMasses(mapMasses);
            if (bMirrorLeftRight)
                macro.ToggleReferencePointRL();
            vctResult.Add(macro);
        }
        return vctResult;
    });
}
