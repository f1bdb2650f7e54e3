/*
 * Turns the facade rule rows that fit a joint into macros with computed measures. Go leads to
 * GetData, which lets ReadRules build the key: the derived working supplies measures and names,
 * and ReadData looks the key up and filters its rows. GetData then evaluates each row's formulas,
 * and Go finally lets the working adjust the reference points. Bar, working and key parts travel
 * in members, so one object handles one joint at a time. Reasons for finding nothing are counted
 * on the way, which decides whether a wrong system family is told at the end.
 */
#include "workings/facade/TarmexFacade.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "working/TarmexWorking.h"
#include "workings/facade/FacadeLookupType/TarmexFacadeLookupType.h"
#include "workings/facade/TarmexFacadeWorkingData.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/joint/TarmexJointTools.h"

#include <climits>
#include <cmath>

static const wchar_t* const s_pszSource = L".\\TarmexFacade.cpp";

// Says whether s_bYelmPreview has been read; both are shared by all facade workings.
bool CTarmexFacade::s_bInitialized = false;
// While true, ReadRules maps more joint types to 6 and replaces the use case by its lookup type.
bool CTarmexFacade::s_bYelmPreview = false;

namespace {

// "; rows 1305 and 1306 are refused by their data too": the other rows of a key its data refused, the
// first few by number and the rest counted.
CString OtherRowsText(const std::vector<long>& vctRows, long lCount)
{
    // A count of zero gives an empty text, so the caller can append the result without a test.
    if (lCount <= 0)
        return CString();
    CString str = lCount > 1 ? CString(L"; rows ") : CString(L"; row ");
    // The last number is joined with "and" only when no count follows. Numbers 1305, 1306, 1307
    // with a count of 3 read "1305, 1306 and 1307"; with a count of 5 they read "1305, 1306, 1307
    // and 2 more".
    for (size_t i = 0; i < vctRows.size(); ++i)
        str += (i == 0 ? L"" : (i + 1 == vctRows.size() && lCount == static_cast<long>(vctRows.size()) ? L" and " : L", ")) +
               ToString(vctRows[i]);
    if (lCount > static_cast<long>(vctRows.size()))
        str += L" and " + ToString(lCount - static_cast<long>(vctRows.size())) + L" more";
    return str + (lCount > 1 ? L" are refused by their data too" : L" is refused by its data too");
}

// The measure a formula value gives: truncated toward zero. False when the value lies beyond the
// range of a measure (a long).
bool ToMeasure(double dValue, long& lMeasure)
{
    // 12.9 gives 12 and -12.9 gives -12.
    const double dTruncated = std::trunc(dValue);
    // Taken from LONG_MIN because a power of two is exact as a double, whereas LONG_MAX may be
    // rounded up in the conversion.
    constexpr double dLimit = -static_cast<double>(LONG_MIN); // 2^63, exactly
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused as well. The upper end is exclusive because the limit itself is one more than the
    // largest long.
    if (!(dTruncated >= -dLimit && dTruncated < dLimit))
        return false;
    lMeasure = static_cast<long>(dTruncated);
    return true;
}

} // namespace

CTarmexFacade::CTarmexFacade()
    : m_strName1(s_strInitName), m_strName2(s_strInitName), m_strName3(s_strInitName), m_strName4(s_strInitName),
      m_strName5(s_strInitName), m_strName6(s_strInitName), m_strData1(s_strInitName), m_strData2(s_strInitName),
      m_strData3(s_strInitName), m_strData4(s_strInitName), m_strData5(s_strInitName), m_strData6(s_strInitName)
{
    // The setting is read by the first facade working constructed and then kept, so a later change
    // of it is not noticed.
    if (!s_bInitialized) {
        s_bYelmPreview = CTarmexFacadeLookupType::ReadYelmPreview(s_pszSource, __LINE__) == 1;
        s_bInitialized = true;
    }
}

void CTarmexFacade::SetFormulaMeasure(CEavCalcFormula& /*formula*/)
{
}

// The default takes every macro. An override sees the computed measures and the formula text of
// measure 1; returning false makes GetData drop the macro.
bool CTarmexFacade::AreMacroMassesOK(const CTarmexMacro& /*macro*/, const CString& /*strM1*/,
                                     const std::map<long, long>& /*mapMasses*/)
{
    return true;
}

void CTarmexFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& /*vctMacros*/)
{
}

// An override may change the macro it is given, which is a copy, and return true to have it added
// as a second entry with the same formulas.
bool CTarmexFacade::IsSecondEntry(CTarmexMacro& /*macro*/)
{
    return false;
}

// Marks the working as executed before the rules are read, so it counts as executed even when no
// row fits or the reading fails. Macros are appended to vctMacros, and ChangeReferencePoint
// receives the whole list, including entries that were there before the call.
void CTarmexFacade::Go(CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking, CPbzWorkPiece* pPiece)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        pWorking->SetExecuted(true);
        m_pWorking = pWorking;
        m_pWorkPiece = pPiece;
        GetData(vctMacros);
        if (!vctMacros.empty())
            ChangeReferencePoint(vctMacros);
    });
}

// Runs the same lookup and filters as Go but evaluates no formula, marks nothing as executed and
// tells no missed key. A row that yields a second entry can put its number into the result twice.
std::vector<long> CTarmexFacade::ReadRuleRows(CPbzWorking* pWorking, CPbzWorkPiece* pPiece)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        m_pWorkPiece = pPiece;
        CEavCalcFormula formula;
        CTVector<MacroWithFormulas> vctRows;
        std::vector<long> vctNumbers;
        if (ReadRules(vctRows, formula, false)) {
            for (const MacroWithFormulas& row : vctRows)
                vctNumbers.push_back(row.first.GetRuleRow());
        }
        // The noted families are told only in GetData; a mere query drops them here.
        m_lFamilies = 0;
        m_lOtherCauses = 0;
        return vctNumbers;
    });
}

bool CTarmexFacade::StopsAtSystemFamily(CPbzWorking* pWorking, CPbzWorkPiece* pPiece)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        m_pWorkPiece = pPiece;
        CEavCalcFormula formula;
        CTVector<MacroWithFormulas> vctRows;
        // A joint that cannot be looked up answers false, since ReadRules then fails before a
        // system family is considered.
        const bool bStops = ReadRules(vctRows, formula, false) && FamilyDecides();
        m_lFamilies = 0;
        m_lOtherCauses = 0;
        return bStops;
    });
}

// Fills vctRows with the accepted rows and formula with the measures belonging to them. The second
// pass runs only while vctRows is empty, so rows and measures come from the same pass. The result
// is false only when the joint or its profile is lacking; true with no rows means that a key was
// missed, refused or never built.
bool CTarmexFacade::ReadRules(CTVector<MacroWithFormulas>& vctRows, CEavCalcFormula& formula, bool bTellMissedKey)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_lFamilies = 0;
        m_lOtherCauses = 0;
        m_lKeysLookedUp = 0;
        // Every facade key is a joint's: without the joint and the profile that meets the bar there is nothing
        // to look up. The joint names what it lacks in the words of every joint working; the partner joint is
        // not asked for, as a facade working falls back to the joint's connector.
        const CPbzConnection* pConnection =
            CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__, false);
        if (!pConnection) {
            ++m_lOtherCauses;
            return false;
        }

        // The rule key.
        m_lSystemID = m_pWorkPiece->GetBaseSystemID();
        m_lWorkID = m_pWorking->GetWorkingType();
        m_lJointID = pConnection->GetConnectionType();
        // Several joint types share the rules of type 6. Type 3 always becomes 6; type 12 becomes
        // 6 with the preview setting on and stays 12 without it.
        if (m_lJointID == 3 || (s_bYelmPreview && (m_lJointID == 12 || m_lJointID == 13)))
            m_lJointID = 6;
        // The key's profile type is the bar's use case, not its GetProfileType.
        m_lProfileType = m_pWorkPiece->GetUseCase();
        if (s_bYelmPreview)
            m_lProfileType = CTarmexFacadeLookupType::GetObjectW().GetLookupType(m_lProfileType);

        // The order matters: workings store the T-cleat type, distance or angles in
        // SetFormulaMeasure and decide on them in SetNamesAndDatas.
        SetFormulaMeasure(formula);
        SetNamesAndDatas();
        // A working that refuses the joint leaves Name1 at its initial text, and no lookup is
        // made.
        if (m_strName1 != s_strInitName) {
            ++m_lKeysLookedUp;
            ReadData(vctRows, m_lSystemID, bTellMissedKey);
        }

        // No row (or none accepted): once more under the bar's alternative system, else its own.
        if (vctRows.empty()) {
            const long lOther = m_pWorkPiece->GetSystem();
            // An alternative of 0 or below, or one equal to the system just tried, gives no second
            // pass.
            if (lOther >= 1 && lOther != m_lSystemID) {
                // Set before the two calls so that the member carries the new system when the
                // working chooses its measures and names again.
                m_lSystemID = lOther;
                SetFormulaMeasure(formula);
                SetNamesAndDatas();
                if (m_strName1 != s_strInitName) {
                    ++m_lKeysLookedUp;
                    ReadData(vctRows, lOther, bTellMissedKey);
                }
            }
        }
        return true;
    });
}

void CTarmexFacade::GetData(CTVector<CTarmexMacro>& vctMacros)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavCalcFormula formula;
        CTVector<MacroWithFormulas> vctRows;
        if (!ReadRules(vctRows, formula, true))
            return;
        long lDropped = 0;
        for (const MacroWithFormulas& row : vctRows) {
            // Starts from the masses the macro already has; the formulas then overwrite the
            // indexes 1 to 8.
            std::map<long, long> mapMasses = row.first.GetMasses();
            CString strM1;
            for (const auto& [lIndex, strFormula] : row.second) {
                // The text of the first formula is kept, because AreMacroMassesOK is given the
                // formula as well as its result.
                if (lIndex == 1)
                    strM1 = strFormula;
                mapMasses[lIndex] = Measure(formula, strFormula);
            }
            if (AreMacroMassesOK(row.first, strM1, mapMasses)) {
                CTarmexWorking::TellRuleRowMacro(*m_pWorkPiece, row.first, row.second);
                vctMacros.Add(row.first);
                // The row is const, so the computed measures go into the copy just added. A
                // dropped macro never gets them.
                vctMacros.back().SetMasses(mapMasses);
            } else {
                ++lDropped;
            }
        }
        // Dropped macros are worth a report only if none is left; otherwise the working has its
        // result.
        if (vctMacros.empty() && lDropped > 0)
            ReportNoMacroTaken(lDropped);
        // A family is the cause only where nothing nearer was found: a missed key or a condition of the
        // retry under the bar's other system says more than the family of the first. Where no pass built
        // a key, the working never machines a bar of such a system: what else it met on the way (a facade
        // file row its measures lack) decides nothing, and is not told beside it.
        const bool bFamilyDecides = FamilyDecides();
        // Any condition, missed key or refused row raises m_lOtherCauses and thereby keeps the
        // families silent.
        if (m_lOtherCauses == 0) {
            for (long i = 0; i < m_lFamilies; ++i) {
                CTarmexJobSummary::SCause cause;
                cause.eCause = CTarmexJobSummary::eCauseSystemFamily;
                cause.al[0] = m_aFamilies[i].lSystem;
                cause.pszName = m_aFamilies[i].pszFamilies;
                if (i == 0 && bFamilyDecides)
                    CTarmexJobSummary::GetObjectW().CauseAlone(cause);
                else
                    CTarmexJobSummary::GetObjectW().Cause(cause);
            }
        }
        // A joint without its joint back may have lost the T-cleat type the working takes from there: told
        // after what stopped the working, and not at all on a system the working never machines, where the
        // joint back would change nothing.
        if (vctMacros.empty() && !bFamilyDecides)
            CTarmexJointTools::TellMissingPartner(m_pWorking->GetWorkingType(), *m_pWorking->GetConnection(), *m_pWorkPiece);
        m_lFamilies = 0;
        m_lOtherCauses = 0;
    });
}

// Only notes the family, as GetData decides later whether to tell it. The text pointer is stored
// without a copy, so it must outlive that decision; string literals do. Entries beyond the size of
// the array are ignored.
void CTarmexFacade::ReportSystemFamily(long lSystem, const wchar_t* pszFamilies)
{
    if (m_lFamilies < static_cast<long>(std::size(m_aFamilies)))
        m_aFamilies[m_lFamilies++] = SFamily{lSystem, pszFamilies};
}

// Tells the condition at once and counts it as a cause. In the text, {0}, {1} and so on stand for
// the entries of values, {v} for dValue and {p} for the profile.
void CTarmexFacade::ReportCondition(const wchar_t* pszCondition, std::initializer_list<long> values, double dValue,
                                    const CPbzProfile* pProfile)
{
    ++m_lOtherCauses;
    CTarmexJobSummary::GetObjectW().Condition(pszCondition, values, dValue, pProfile);
}

// Tells in one condition which row was refused, by which column and for what value. lRead is the
// number of rows found under the key, and iColumn counts the Data columns from 1.
void CTarmexFacade::ReportRowRefusedByData(const CTarmexFacadeWorkingData& row, int iColumn, long lRead,
                                           const std::vector<long>& vctOtherRows, long lOtherRows)
{
    // The row's own texts must not read as placeholders of the summary.
    const auto NoBraces = [](CString str) {
        for (int j = 0; j < str.GetLength(); ++j) {
            if (str[j] == L'{')
                str.SetAt(j, L'(');
            else if (str[j] == L'}')
                str.SetAt(j, L')');
        }
        return str;
    };
    // The row as a user finds it in the table: its key with its data, so that a copied key finds it
    // again and shows the value that refused it.
    const CString aData[] = {row.GetData1(), row.GetData2(), row.GetData3(), row.GetData4(), row.GetData5(), row.GetData6()};
    const CString aNames[] = {row.GetName1(), row.GetName2(), row.GetName3(), row.GetName4(), row.GetName5(), row.GetName6()};
    CString strKey = CTarmexFacadeWorkingSet::GetFilterDisplayText(row);
    for (int i = 0; i < 6; ++i)
        strKey += L" AND Data" + ToString(i + 1) + L"='" + aData[i] + L"'";
    // From column number to array index: Data3 is index 2. The column must lie between 1 and 6;
    // ReadData calls this only with a column above 0.
    const size_t i = static_cast<size_t>(iColumn - 1);
    // Row number and column are written into the text directly, while {0} and {1} stay as
    // placeholders for the two values passed below. Data and name of the same index belong
    // together, so the text can say which property the data failed to name.
    const CString strText = L"its key found {0} rule row(s) and took none: row " + ToString(row.GetCurrentNr()) + L" (" +
                            NoBraces(strKey) + L") is refused by its column Data" + ToString(iColumn) + L", '" +
                            NoBraces(aData[i]) + L"', which does not name the joint's " + NoBraces(aNames[i]) + L" {1}" +
                            OtherRowsText(vctOtherRows, lOtherRows);
    // The text is built at run time, unlike the literals of other callers, and therefore goes
    // through KeepText to get a pointer to pass on.
    ReportCondition(CTarmexJobSummary::GetObjectW().KeepText(strText), {lRead, m_lRefusedWanted});
}

namespace {

// The machine that stands bars of any depth, and the depth (mm) below which any machine does.
constexpr long s_lDeepMachine = 30343;
// The limit itself is already too deep: 249.9 passes on any machine, 250.0 only on the deep one.
constexpr double s_dMaxStandardDepth = 250.0;

} // namespace

void CTarmexFacade::ReportFireRatedTCleat(long lTCleatType)
{
    ReportCondition(L"a fire-rated bar is fixed only with the T-cleat type 111; the joint's T-cleat type is {0}",
                    {lTCleatType});
}

// Reports the reason itself before it returns false, so a caller only has to stop. A job without a
// creator counts as machine type 0, which refuses deep bars.
bool CTarmexFacade::IsDepthMachined()
{
    const CPbzCreator* pCreator = m_pWorkPiece->GetCreator();
    const long lMachineType = pCreator ? pCreator->GetMachineType() : 0;
    const double dDepth = m_pWorkPiece->GetDepth();
    if (lMachineType == s_lDeepMachine || dDepth < s_dMaxStandardDepth)
        return true;
    ReportCondition(L"a bar 250 mm deep or deeper is worked only on the machine type 30343; the bar is {v} mm deep "
                    L"and the job's machine type is {0}",
                    {lMachineType}, dDepth);
    return false;
}

// Returns true when the distance lies on the bar, else reports which end it misses. bTCleat
// changes only the wording, from the joint to its T-cleat.
bool CTarmexFacade::IsJointOnBar(double dDistance, bool bTCleat)
{
    const double dLength = m_pWorkPiece->GetLength();
    if (CTarmexTCleatFamily::IsDistanceInRange(dDistance, dLength))
        return true;
    const long lJoint = m_pWorking->GetConnection()->GetID();
    // Rounded for the message only; the test above used the exact length. A bar of 1234.6 mm is
    // shown as 1235.
    const long lLength = std::lround(dLength);
    if (dDistance < 0.0)
        ReportCondition(bTCleat ? L"the T-cleat of the joint {0} lies at {v} mm, before the bar's start (0 mm); the "
                                  L"joint's \"position\" must lie within the bar's length of {1} mm"
                                : L"the joint {0} lies at {v} mm, before the bar's start (0 mm); its \"position\" must "
                                  L"lie within the bar's length of {1} mm",
                        {lJoint, lLength}, dDistance);
    else
        ReportCondition(bTCleat ? L"the T-cleat of the joint {0} lies at {v} mm, beyond the bar's length of {1} mm"
                                : L"the joint {0} lies at {v} mm, beyond the bar's length of {1} mm",
                        {lJoint, lLength}, dDistance);
    return false;
}

void CTarmexFacade::ReportMeasureNotTaken(long lDropped, long lIndex)
{
    const CPbzConnection* pConnection = m_pWorking->GetConnection();
    // The placeholders do not follow the order of the text: {2} is the measure's index, {0} the
    // number of macros and {1} the joint, shown as 0 when there is none.
    ReportCondition(L"it keeps a macro only where its measure {2} is above 0; that of its {0} macro(s) came out 0 or "
                    L"below at the joint {1}",
                    {lDropped, pConnection ? pConnection->GetID() : 0, lIndex});
}

void CTarmexFacade::ReportProfileValue(const wchar_t* pszName, const CPbzProfile& profile, long lValue, long lJoinedValue)
{
    // Counts as a nearer cause just as a condition does, so no system family is told beside it.
    ++m_lOtherCauses;
    CTarmexJobSummary::SCause cause;
    cause.eCause = CTarmexJobSummary::eCauseProfileValue;
    cause.pszName = pszName;
    cause.pProfile = &profile;
    cause.dValue = static_cast<double>(lValue);
    cause.bFlag = true;
    // The bar's own value travels in dValue and that of the joined profile here.
    cause.al[0] = lJoinedValue;
    CTarmexJobSummary::GetObjectW().Cause(cause);
}

// Takes the system from the caller and everything else from the members set in ReadRules. Names
// the working did not set enter the key with their initial text. The Data columns stay out,
// because they are tested row by row in FilterEntries.
CTarmexFacadeWorkingData CTarmexFacade::MakeKey(long lSystemID) const
{
    CTarmexFacadeWorkingData key;
    key.SetSystemID(lSystemID);
    key.SetWorkID(m_lWorkID);
    key.SetJointID(m_lJointID);
    key.SetProfileType(m_lProfileType);
    key.SetName1(m_strName1);
    key.SetName2(m_strName2);
    key.SetName3(m_strName3);
    key.SetName4(m_strName4);
    key.SetName5(m_strName5);
    key.SetName6(m_strName6);
    return key;
}

// Appends the accepted rows of one key to vctRows. With bTellMissedKey false, a key without rows
// is neither counted nor told, which the pure queries rely on.
void CTarmexFacade::ReadData(CTVector<MacroWithFormulas>& vctRows, long lSystemID, bool bTellMissedKey)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Built before the loop, which overwrites the name members with those of each row;
        // afterwards the members no longer hold the key.
        const CTarmexFacadeWorkingData key = MakeKey(lSystemID);
        CTarmexDBHandling::GetObjectW();
        CTarmexFacadeWorkingSet* pSet = CTarmexDBHandling::GetTarmexFacadeWorkingSet();
        const std::vector<CTarmexFacadeWorkingData>& vctFound = pSet->FindRules(key);
        if (vctFound.empty() && bTellMissedKey) {
            ++m_lOtherCauses;
            CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
            // The readable key text is put together only if the summary wants it; otherwise the
            // key's ID is enough.
            if (summary.WantsRuleKey())
                summary.NoRuleRow(CTarmexFacadeWorkingSet::GetFilterDisplayText(key), CTarmexFacadeWorkingSet::GetKeyID(key));
            else
                summary.NoRuleRow(CTarmexFacadeWorkingSet::GetKeyID(key));
        }
        CEavTracer& tracer = CEavTracer::GetObjectW();
        if (tracer.IsOn()) {
            tracer.Trace(CEavException::FormatText(L"Facade filter: %s, rows: %s",
                                                   CTarmexFacadeWorkingSet::GetFilterDisplayText(key),
                                                   ToString(static_cast<long>(vctFound.size()))),
                         s_pszSource, __LINE__);
        }
        // vctRows may hold rows already, so this call's own success is measured against the size
        // at its start.
        const size_t nTakenBefore = vctRows.size();
        // Points into vctFound, so the found rows must stay unchanged until the report after the
        // loop.
        const CTarmexFacadeWorkingData* pRefusedByData = nullptr;
        int iRefusedData = 0;
        // The other rows the data refused: each is one the user may have to mend.
        std::vector<long> vctOtherRefused;
        long lOtherRefused = 0;
        for (const CTarmexFacadeWorkingData& row : vctFound) {
            CTarmexMacro macro;
            macro.SetRuleRow(row.GetCurrentNr());
            macro.SetTableNr(row.GetTableNr());
            macro.SetMakroNr(row.GetMakroNr());
            macro.SetReferencePoint(row.GetReferencePoint());
            std::map<long, CString> mapFormulas{{1, row.GetM1()}, {2, row.GetM2()}, {3, row.GetM3()},
                                                {4, row.GetM4()}, {5, row.GetM5()}, {6, row.GetM6()},
                                                {7, row.GetM7()}, {8, row.GetM8()}};
            // FilterEntries takes no argument: the row's names and data reach it through these
            // members and must be in place before it is called.
            m_strName1 = row.GetName1();
            m_strName2 = row.GetName2();
            m_strName3 = row.GetName3();
            m_strName4 = row.GetName4();
            m_strName5 = row.GetName5();
            m_strName6 = row.GetName6();
            m_strData1 = row.GetData1();
            m_strData2 = row.GetData2();
            m_strData3 = row.GetData3();
            m_strData4 = row.GetData4();
            m_strData5 = row.GetData5();
            m_strData6 = row.GetData6();
            // Cleared for each row; otherwise a refusal by data would be charged to a later row
            // refused for another reason.
            m_iRefusedData = 0;
            if (!FilterEntries()) {
                // The first row refused by its data is described in full, the others only by
                // number. Of four such rows, one is kept here and three are counted, with at most
                // s_nOtherRowsNamed of them listed.
                if (m_iRefusedData > 0 && !pRefusedByData) {
                    pRefusedByData = &row;
                    iRefusedData = m_iRefusedData;
                } else if (m_iRefusedData > 0) {
                    if (vctOtherRefused.size() < s_nOtherRowsNamed)
                        vctOtherRefused.push_back(row.GetCurrentNr());
                    ++lOtherRefused;
                }
                continue;
            }
            // Copied before the original is moved away. The formulas are likewise copied into the
            // first entry, since the second may still need them.
            CTarmexMacro second = macro;
            vctRows.emplace_back(std::move(macro), mapFormulas);
            if (IsSecondEntry(second))
                vctRows.emplace_back(std::move(second), std::move(mapFormulas));
        }
        // Speaks only when rows were found and none taken. A refusal by data is preferred, as it
        // can name the row and column; otherwise just the number of rows is told.
        if (!vctFound.empty() && vctRows.size() == nTakenBefore) {
            if (pRefusedByData)
                ReportRowRefusedByData(*pRefusedByData, iRefusedData, static_cast<long>(vctFound.size()), vctOtherRefused,
                                       lOtherRefused);
            else
                ReportNoRowTaken(static_cast<long>(vctFound.size()));
        }
    });
}

// Evaluates one formula to a whole measure. A formula that fails and a result out of range both
// lead to the user's question, so the return value may be the -9999 given there.
long CTarmexFacade::Measure(const CEavCalcFormula& formula, const CString& strFormula)
{
    double dValue = 0.0;
    try {
        dValue = formula.CalculateDoubleResult(strFormula);
    } catch (CEavException& e) {
        return AskFormulaError(e);
    }
    long lMeasure = 0;
    if (!ToMeasure(dValue, lMeasure)) {
        // The exception is built only to carry its text to the question; it is not thrown.
        return AskFormulaError(CEavException(CEavException::FormatText(
            L"Formula %s: the result %s lies beyond the range of a measure", QuotedText(strFormula), ToString(dValue))));
    }
    return lMeasure;
}

// Shows bar, working and error and asks a yes/no question. No goes on with the replacement
// measure, yes stops the job.
long CTarmexFacade::AskFormulaError(const CEavException& e)
{
    const CString strContext = CEavException::FormatText(L"WorkPiece = %s, Working = %s",
                                                          m_pWorkPiece->GetProfileName(),
                                                          GetWorkingTypeName(m_pWorking->GetWorkingType()));
    if (!DbiYesNoQuestionBox(strContext + L"\n\n" + e.GetText() + L"\n\n" + DbiGetText(31620) + L" ?", false))
        return -9999; // the user's choice to go on, visible in the job file

    // There is no return after this call, so the function depends on StopJob not coming back.
    CTarmexTools::StopJob(m_pWorkPiece, s_pszSource, __LINE__);
}

// Sets a key of both articles and the type code of the first connector; further connectors are
// ignored. The joint and its profile must exist, which ReadRules has checked before it asks for
// names.
void CTarmexFacade::SetNamesAndDatasBase()
{
    m_strName1 = m_pWorkPiece->GetArticle();
    const CPbzConnection* pConnection = m_pWorking->GetConnection();
    m_strName2 = pConnection->GetConnectedProfile()->GetArticle();
    const CTVector<CPbzConnector>& vctConnectors = pConnection->GetConnectors();
    m_strName3 = vctConnectors.empty() ? CString(s_strInitName) : ToString(vctConnectors.front().GetTypeCode());
}

// Flips reference points according to the side of the bar the joint lies on: side 2 is eSideEnd,
// side 4 is eSideLeft. For example, (true, false, "A", "") exchanges A and E on side 2 and leaves
// the other sides alone.
void CTarmexFacade::AdjustReferencePoint(CTVector<CTarmexMacro>& vctMacros, bool bSide2, bool bSide4,
                                         const CString& strSide2, const CString& strSide4)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // An enabled side without letters ends the whole call, so the other side is not treated
        // either. An empty text for a side not enabled does not matter.
        if ((bSide2 && strSide2.IsEmpty()) || (bSide4 && strSide4.IsEmpty()))
            return;
        const PBZ::EProfileSide eSide = m_pWorking->GetConnection()->GetProfileSide();
        if (bSide2 && eSide == PBZ::eSideEnd) {
            for (CTarmexMacro& macro : vctMacros)
                ToggleReferencePoints(macro, strSide2);
        }
        if (bSide4 && eSide == PBZ::eSideLeft) {
            for (CTarmexMacro& macro : vctMacros)
                ToggleReferencePoints(macro, strSide4);
        }
    });
}

void CTarmexFacade::MarkUnchanged(CTVector<CTarmexMacro>& vctMacros)
{
    for (CTarmexMacro& macro : vctMacros)
        macro.SetDontChangeDuringAdd(true);
}

// Each letter stands for a pair: A for A/E, R for R/L, O for O/U. "AR" flips two pairs, and a
// repeated letter still flips its pair once. The letters E, L and U on their own have no effect.
void CTarmexFacade::ToggleReferencePoints(CTarmexMacro& macro, const CString& strLetters)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (strLetters.Find(L'A') >= 0)
            macro.ToggleReferencePointAE();
        if (strLetters.Find(L'R') >= 0)
            macro.ToggleReferencePointRL();
        if (strLetters.Find(L'O') >= 0)
            macro.ToggleReferencePointOU();
    });
}
