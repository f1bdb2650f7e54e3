/*
 * Holds one machining macro and turns it into a line of the job file. A macro is filled from a
 * rule row or from a job line read back, and its reference point can then be changed to suit
 * another clamping position. CreateMacroLine reports an unknown number pair, has FetchMakroString
 * format the line, and raises an exception for a bad measure or reference point. These steps share
 * the macro number, the table number, the measure count and the map of measures; setting the
 * number also looks up the count, which later limits how many measures are written.
 */
#include "job/TarmexMacro.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/DataTransfer.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "job/PbzReferencePoints.h"
#include "job/TarmexJobData.h"
#include "jobfilter/PbzJobLine.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzMakroNumbersVelmora.h"
#include "rulesdb/PbzWorkgroupsData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexAppearOnceMessages.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexMacroTableKey.h"
#include "working/TarmexTools.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\TarmexMacro.cpp";

namespace {

const CPbzReferencePoints& ReferencePoints()
{
    static const CPbzReferencePoints s_referencePoints;
    return s_referencePoints;
}

// A measure the machine can take: 0 to 99999 (a negative value is out of range as well).
bool IsMassInRange(long lValue) { return lValue >= 0 && lValue <= 99999; }

// Positions 5 to 8 form a second ring beside 0 to 3. A change between the rings needs letters
// toggled as well as turned.
bool IsInGroupOfFive(long lPosition) { return lPosition >= 5 && lPosition <= 8; }

} // namespace

CTarmexMacro::CTarmexMacro() { ClearAllMember(); }

CTarmexMacro::CTarmexMacro(const CPbzWorkgroupsData& row)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        ClearAllMember();
        SetMakroNr(row.GetMakroNumber());
        SetTableNr(row.GetTableNumber());
        SetReferencePoint(row.GetReferencePoint());
        // The count handed over is the one SetMakroNr has just looked up, so the macro number must
        // be set before the measures are fetched.
        m_masses = row.GetMasses(m_lQuantityMass);
    });
}

// The constructors below start from this state before they fill anything in; called later, it
// wipes a filled macro. With the job null, IsValid falls back to its own default option.
void CTarmexMacro::ClearAllMember()
{
    m_pJob = nullptr;
    m_lMakroNr = 0;
    m_lTableNr = 0;
    m_lQuantityMass = 0;
    m_strReferencePoint.Empty();
    m_masses.clear();
    m_description = CTarmexLine();
    m_eMustFixedPosition = PBZ::eRotNone;
    m_bDontChangeDuringAdd = false;
    m_lRuleRow = 0;
    m_lWorkingsID = 0;
}

void CTarmexMacro::SetMakroNr(long lMakroNr)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_lMakroNr = lMakroNr;
        SetQuantityMass();
    });
}

CString CTarmexMacro::UnknownPairText() const
{
    return DbiGetText(30480) + CEavException::FormatText(L" [ %ld, %ld ]", m_lMakroNr, m_lTableNr);
}

// The maker's table goes first: counts of 3 there and 5 in the customer's give 3. The customer's
// count is used when the maker's is 0 or less, and a negative one becomes 0, so the result is
// never below 0.
long CTarmexMacro::QuantityMassesOf(long lMakroNr)
{
    CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
    const long lMaker = pHub->GetObjectMakroNrVelmora()->GetQuantityMasses(lMakroNr);
    if (lMaker > 0)
        return lMaker;
    return std::max(0L, pHub->GetObjectMakroNrCustomer()->GetQuantityMasses(lMakroNr));
}

void CTarmexMacro::SetQuantityMass()
{
    // A count of 0 is taken to mean that neither table knows the macro, so a macro without
    // measures is reported as well.
    m_lQuantityMass = QuantityMassesOf(m_lMakroNr);
    if (m_lQuantityMass > 0)
        return;
    // Every rule row of an unknown macro comes here; the user hears of the pair once per job, with the
    // rule row that named it (the host names the bar being worked on).
    CString strText = UnknownPairText();
    if (m_lRuleRow > 0)
        strText += L" (" + CTarmexJobSummary::RuleRowText(m_lRuleRow, 0) + L")";
    // The key is the number pair without the rule row, so another row naming the same pair does
    // not make a new kind of message, although its text differs. The trace below still records
    // each occurrence.
    CTarmexAppearOnceMessages::GetObjectW().DisplayMessageOnce(CTarmexMacroTableKey(m_lMakroNr, m_lTableNr), strText);
    CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
}

void CTarmexMacro::SetMass1(double dValue)
{
    // Rounds to whole units, since measures are kept and written as integers.
    m_masses[1] = static_cast<long>(Round(dValue, 1.0));
}

void CTarmexMacro::SetMass1(long lValue) { m_masses[1] = lValue; }

// Not const, because the map's subscript inserts a measure of 0 under key 1 when there is none.
long CTarmexMacro::GetMass1() { return m_masses[1]; }

CTarmexLine CTarmexMacro::GetDescriptionLine() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // A description of the macro's own wins over the tables. Otherwise the customer's text
        // goes before the maker's, the reverse of the order used for the measure count. The text
        // found is not stored, so each call looks it up again.
        if (!m_description.IsEmpty())
            return m_description;
        CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
        CString strDescription = pHub->GetObjectMakroNrCustomer()->GetDescription(m_lMakroNr, m_lTableNr);
        if (strDescription.IsEmpty())
            strDescription = pHub->GetObjectMakroNrVelmora()->GetDescription(m_lMakroNr, m_lTableNr);
        return CTarmexLine::Text(strDescription);
    });
}

bool CTarmexMacro::IsValid(const CPbzWorkPiece* pPiece) const
{
    CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
    // One table that knows the pair is enough; the message below needs both to answer 0.
    if (pHub->GetObjectMakroNrCustomer()->MembersCorrect(m_lMakroNr, m_lTableNr) != 0 ||
        pHub->GetObjectMakroNrVelmora()->MembersCorrect(m_lMakroNr, m_lTableNr) != 0)
        return true;

    // Written after the walk, so no bar is being worked on: the line names the bar it goes into, by its
    // number alone, so that the same pair on a thousand bars stays one kind of message that counts them.
    CString strText = UnknownPairText();
    if (pPiece || m_lRuleRow > 0) {
        // Bar 12 without a rule row adds " (piece 12)"; the comma appears only when a bar and a
        // rule row are both named.
        strText += L" (" + (pPiece ? L"piece " + ToString(pPiece->GetID()) : CString()) +
                   (pPiece && m_lRuleRow > 0 ? L", " : L"") +
                   (m_lRuleRow > 0 ? CTarmexJobSummary::RuleRowText(m_lRuleRow, 0) : CString()) + L")";
    }
    // Option 1 shows the pair once and option 2 opens a box at each call, which is also what a
    // macro without a job does. Any other value shows nothing and leaves just the trace entry.
    const long lOption = m_pJob ? m_pJob->GetInvalidTablesOption() : 2;
    if (lOption == 1)
        CTarmexAppearOnceMessages::GetObjectW().DisplayMessageOnce(CTarmexMacroTableKey(m_lMakroNr, m_lTableNr),
                                                                   strText);
    else if (lOption == 2)
        DbiMessageBox(strText, MB_ICONINFORMATION);
    CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
    // The check reports; the line is written all the same.
    return true;
}

CString CTarmexMacro::CreateMacroString() const
{
    CString strFault;
    return CreateMacroString(strFault);
}

CString CTarmexMacro::CreateMacroString(CString& strFault) const
{
    return CreateMacroString(strFault, nullptr);
}

CString CTarmexMacro::CreateMacroString(CString& strFault, const CPbzWorkPiece* pPiece) const
{
    return CreateMacroLine(strFault, pPiece).GetWritten();
}

CTarmexLine CTarmexMacro::CreateMacroLine(CString& strFault, const CPbzWorkPiece* pPiece) const
{
    CTarmexLine result;
    // Emptied first, so that a string reused by the caller does not carry the fault of an earlier
    // macro.
    strFault.Empty();
    EavTraceChain(s_pszSource, __LINE__, [&] {
        // Number 0 with a text is a comment line and skips the check of the pair. Without a text
        // it goes on like an ordinary macro.
        if (m_lMakroNr == 0) {
            CTarmexLine description = GetDescriptionLine();
            if (!description.IsEmpty()) {
                result = L"* " + description;
                return;
            }
        }
        // Called for its report alone; its result does not decide whether the line is written.
        IsValid(pPiece);
        ELineFault eFault = ELineFault::eNone;
        result = FetchMakroString(eFault);
        switch (eFault) {
        case ELineFault::eNone:
            break;
        // Too few measures are no reason to throw: the line stands with those it has, and the
        // caller learns of it through strFault.
        case ELineFault::eFewerMasses:
            strFault = DbiGetText(90213);
            break;
        case ELineFault::eMass:
            strFault = DbiGetText(30481);
            // Both strFault and result are set before the throw, so the reason and the line marked
            // as a comment are already in place when the exception leaves this step.
            throw CEavException(strFault + L"\n" + result.GetWritten());
        case ELineFault::eReferencePoint:
            strFault = DbiGetText(30484);
            throw CEavException(strFault + L"\n" + result.GetWritten());
        }
    });
    return result;
}

CTarmexLine CTarmexMacro::FetchMakroString(ELineFault& eFault) const
{
    eFault = ELineFault::eNone;
    // Number 100, table 1 and 3 measures give "BS0001000103". The widths are minimums: a table
    // number of 123 takes three digits and lengthens the line, as nothing is cut.
    const CTarmexLine numbers = CTarmexLine::Format(L"BS%06.6ld%02.2ld%02.2ld", m_lMakroNr, m_lTableNr, m_lQuantityMass);
    if (!ReferencePoints().IsReferencePointCorrect(m_strReferencePoint)) {
        // The line returned starts with "* ", the mark of a comment line, so the faulty macro is
        // kept as text and not as a BS line.
        eFault = ELineFault::eReferencePoint;
        // A reference point none of the codes knows comes from a rule row as it was typed.
        return L"* " + CTarmexLine::TableText(30483) + L":  " + numbers + CTarmexLine::Text(m_strReferencePoint);
    }

    // A valid reference point is one of the codes, which the rule row gave.
    CTarmexLine line = numbers + CTarmexLine::Text(m_strReferencePoint);
    // Entries are counted instead of trusting their keys, because the keys start at 0 in a macro
    // read back from a job line, while SetMass1 uses key 1. Measures beyond the count are left
    // out: with a count of 2, a third measure is not written.
    long lWritten = 0;
    for (const auto& [lIndex, lValue] : m_masses) {
        if (lWritten >= m_lQuantityMass)
            break;
        if (!IsMassInRange(lValue)) {
            eFault = ELineFault::eMass;
            CTarmexLine fault = L"* " + CTarmexLine::TableText(30482) + L":  " + line;
            // The offending value closes the line, so it can be read off: 100000 gives "M100000"
            // and -5 gives "M-00005". Later measures are not looked at.
            return fault.AppendFormat(L"M%.5ld", lValue);
        }
        line.AppendFormat(L"M%05.5ld", lValue);
        ++lWritten;
    }
    if (lWritten < m_lQuantityMass)
        eFault = ELineFault::eFewerMasses;
    return line;
}

void CTarmexMacro::ToggleReferencePointAE()
{
    // The second replacement runs only when the first found nothing; otherwise it would undo it.
    // "ROA" becomes "ROE", and "ROE" becomes "ROA" again.
    if (m_strReferencePoint.Replace(L'A', L'E') == 0)
        m_strReferencePoint.Replace(L'E', L'A');
}

void CTarmexMacro::ToggleReferencePointOU()
{
    if (m_strReferencePoint.Replace(L'O', L'U') == 0)
        m_strReferencePoint.Replace(L'U', L'O');
}

void CTarmexMacro::ToggleReferencePointRL()
{
    // For a macro with this restriction R and L stay as they are, also when ChangeReferencePoint
    // calls this as one of its steps.
    if (CTarmexTools::HasRestrictedChangeLeftRightWorkingDirection(m_lMakroNr))
        return;
    if (m_strReferencePoint.Replace(L'R', L'L') == 0)
        m_strReferencePoint.Replace(L'L', L'R');
}

// With true the letters move R to O, O to L, L to U and U to R, so "ROA" becomes "OLA"; false goes
// the other way and turns "OLA" back into "ROA". Replacing letter by letter over the whole text
// would carry an R through O on to L. A and E are not touched.
void CTarmexMacro::TurnReferencePointQuarter(bool bQuarter1)
{
    // Every letter is mapped once, as if through placeholders: no letter is turned twice.
    std::wstring& str = m_strReferencePoint.Str();
    for (wchar_t& ch : str) {
        switch (ch) {
        case L'R': ch = bQuarter1 ? L'O' : L'U'; break;
        case L'L': ch = bQuarter1 ? L'U' : L'O'; break;
        case L'O': ch = bQuarter1 ? L'L' : L'R'; break;
        case L'U': ch = bQuarter1 ? L'R' : L'L'; break;
        default: break;
        }
    }
}

// Rewrites the reference point for a bar that moves from clamping position lFrom to lTo. A change
// between the rings 0 to 3 and 5 to 8 first toggles A/E and R/L and maps the position above 4 into
// the lower ring; what remains is one, two or three quarter turns. The return value is true
// whether or not a letter changed.
bool CTarmexMacro::ChangeReferencePoint(long lFrom, long lTo)
{
    EavTraceChain(s_pszSource, __LINE__, [&] {
        if (lFrom == lTo)
            return;
        // Leaves 0 to 3 and 5 to 8, which also keeps the indexes into the two small tables below
        // between 0 and 3.
        auto isInvalid = [](long l) { return l > 8 || l == 4 || l < 0; };
        if (isInvalid(lFrom) || isInvalid(lTo))
            throw CEavException(DbiGetText(30498));
        // The two tables differ because the toggling reverses the sense of the turn. From 0 to 6,
        // lTo becomes 3 and one quarter turn is left: "ROA" goes through "LOE" to "ULE". From 6 to
        // 0, lFrom becomes 1, again one quarter turn, and "ULE" goes through "URA" back to "ROA".
        if (IsInGroupOfFive(lFrom) != IsInGroupOfFive(lTo)) {
            ToggleReferencePointAE();
            ToggleReferencePointRL();
            if (IsInGroupOfFive(lFrom)) {
                static constexpr long s_alFrom[] = {0, 1, 2, 3};
                lFrom = s_alFrom[lFrom - 5];
            } else {
                static constexpr long s_alTo[] = {0, 3, 2, 1};
                lTo = s_alTo[lTo - 5];
            }
            if (lFrom == lTo)
                return;
        }
        // Counts the quarter turns round a ring of four. Equal positions have returned by now, so
        // the step is 1, 2 or 3: from 3 to 1 it is 2, from 7 to 8 it is -1 + 4 = 3.
        long lStep = lFrom - lTo;
        if (lFrom <= lTo)
            lStep += 4;
        if (lStep == 1)
            TurnReferencePointQuarter(true);
        else if (lStep == 2) {
            // A half turn swaps opposite letters, "ROA" to "LUA", just as two quarter turns would.
            // The difference is that a macro with restricted left-right change keeps its R or L
            // here.
            ToggleReferencePointRL();
            ToggleReferencePointOU();
        } else if (lStep == 3)
            TurnReferencePointQuarter(false);
    });
    return true;
}

bool CTarmexMacro::IsEqual(const CTarmexMacro& other) const
{
    // The measure count, the description and the rule row are left out, so macros from different
    // rule rows can be equal. The measures must match in their keys as well as their values.
    return m_lMakroNr == other.m_lMakroNr && m_lTableNr == other.m_lTableNr &&
           m_strReferencePoint == other.m_strReferencePoint && m_masses == other.m_masses;
}

bool CTarmexMacro::operator==(const CTarmexMacro& other) const
{
    // Compares the stored descriptions, not the texts GetDescriptionLine would look up in the
    // tables.
    return IsEqual(other) && m_description == other.m_description;
}

CString CTarmexMacro::GetCrossSum() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CString strMasses;
        // The measures are joined without a separator, so 1 and 23 give the same text as 12 and 3:
        // equal sums do not prove equal macros.
        for (const auto& [lIndex, lValue] : m_masses)
            strMasses += ToString(lValue);
        return CTarmexTools::GetCrossSum(ToString(m_lMakroNr) + ToString(m_lTableNr) + ToString(m_lQuantityMass), 1) +
               CTarmexTools::GetCrossSum(m_strReferencePoint, 1) + CTarmexTools::GetCrossSum(strMasses, 1);
    });
}

void CTarmexMacro::Test()
{
    CTarmexMacro sample;
    sample.m_masses = {{1, 10000}, {2, 3330}, {3, 17}};
    sample.SetMakroNr(100);
    sample.SetTableNr(1);
    sample.SetReferencePoint(L"ROA");
    CEavTracer& tracer = CEavTracer::GetObjectW();
    tracer.Trace(sample.CreateMacroString(), s_pszSource, __LINE__);
    // From 7 to 8 is three quarter turns, so "ROA" becomes "URA" in the second trace entry.
    sample.ChangeReferencePoint(7, 8);
    tracer.Trace(sample.CreateMacroString(), s_pszSource, __LINE__);
}

void CTarmexMacro::TransferContent(CEavDataTransfer& transfer)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        transfer.BeginObject(GetClassNameW());
        transfer.TransferString(L"Comment", GetDescription());
        // A comment has just its text; a macro also gets its readable form, with blanks between
        // the parts, as in "BS000100 01 03 ROA M10000".
        if (!IsComment()) {
            CString strMacro;
            if (!ReferencePoints().IsReferencePointCorrect(m_strReferencePoint))
                strMacro = DbiGetText(30483);
            else {
                strMacro.Format(L"BS%06.6ld %02.2ld %02.2ld %s", m_lMakroNr, m_lTableNr, m_lQuantityMass,
                                m_strReferencePoint);
                long lWritten = 0;
                for (const auto& [lIndex, lValue] : m_masses) {
                    if (lWritten >= m_lQuantityMass)
                        break;
                    if (!IsMassInRange(lValue)) {
                        // Unlike the job line, the message replaces the whole text here, and
                        // nothing is thrown, so the transfer still reaches EndObject.
                        strMacro = DbiGetText(30482);
                        break;
                    }
                    strMacro.AppendFormat(L" M%05.5ld", lValue);
                    ++lWritten;
                }
            }
            transfer.TransferString(L"Macro", strMacro);
        }
        transfer.EndObject(GetClassNameW());
    });
}

CTarmexMacro::CTarmexMacro(const CPbzJobLine& line)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        ClearAllMember();
        if (line.IsComment()) {
            // Comment lines are written as "* " and the text, so one leading blank belongs to the
            // mark and is dropped; further blanks are part of the text.
            const CString strText = line.GetItem(1);
            // A job file read back may come from anywhere: its comments are outside texts.
            m_description = CTarmexLine::Text(!strText.IsEmpty() && strText.GetAt(0) == L' ' ? strText.Mid(1) : strText);
            return;
        }
        // The members are set directly, because SetMakroNr would look up the count in the tables
        // and could report an unknown macro, whereas here the count comes from the line.
        m_lMakroNr = UtilConvertToLong(line.GetItem(1));
        m_lTableNr = UtilConvertToLong(line.GetItem(2));
        m_lQuantityMass = UtilConvertToLong(line.GetItem(3));
        m_strReferencePoint = line.GetItem(4);
        // Measures start at item 5, which gets key 0. A count of 0 or less reads none.
        for (long lIndex = 0; lIndex < m_lQuantityMass; ++lIndex)
            m_masses[lIndex] = UtilConvertToLong(line.GetItem(lIndex + 5));
    });
}
