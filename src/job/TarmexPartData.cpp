/*
 * Holds one bar of the machine's job file as a head (identity, length, cut angles) and an ordered
 * list of macros, and writes it out as a head line, an angle line and one line per macro.
 * SetWorkPiece fills the head from the work piece; AddMacros and AddWorkGroups then append macros,
 * usually behind a comment macro that states how many macros follow it. That count is a contract:
 * WalkCommentGroups reads it back from the comment's text to find where a group ends, and corrects
 * it when macros are taken out. The same list can be rebuilt from filter lines and turned back
 * into them. Bars are compared through their heads and macros to see whether they can be written
 * as repetitions of one another.
 */
#include "job/TarmexPartData.h"

#include "afx/StdioFile.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/DataTransfer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "host/Item.h"
#include "host/Job.h"
#include "host/MatpotSurfaceData.h"
#include "job/TarmexJobData.h"
#include "job/TarmexLineWriter.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "job/WorkingTypeName.h"
#include "jobfilter/PbzJobLine.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/PbzWorkgroups.h"
#include "rulesdb/PbzWorkgroupsData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\TarmexPartData.cpp";

namespace {

// The rule row a macro was read from, named as the summary names rows.
CString RuleRowOf(const CTarmexMacro& macro)
{
    // The rule row goes before the Workings ID, so a macro that carries both is named by its rule
    // row. The ID is handed over negated and in the second place, with 0 as the row number.
    if (macro.GetRuleRow() > 0)
        return CTarmexJobSummary::RuleRowText(macro.GetRuleRow(), 0);
    if (macro.GetWorkingsID() > 0)
        return CTarmexJobSummary::RuleRowText(0, -macro.GetWorkingsID());
    return L"a macro of no numbered rule row";
}

} // namespace

CTarmexPartData::CTarmexPartData(CTarmexJobData* pJob) : m_pJob(pJob) {}

// The piece and its ID are stored before SetHead, which reads the stored pointer. A null piece
// gives ID 0 and then makes SetHead throw. The ID is kept beside the pointer because the error
// text of MoveMustFixingPositionWorkings uses it.
void CTarmexPartData::SetWorkPiece(CPbzWorkPiece* pPiece)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorkPiece = pPiece;
        m_lWorkPieceID = pPiece ? pPiece->GetID() : 0;
        SetHead();
    });
}

// Copies the identity, surface and length of the work piece into the head, then its cut angles.
// Call it before macros are added: PrepareWorkingMacros may set a location to 90 degrees, and a
// later SetHead would overwrite that with the piece's own angle.
void CTarmexPartData::SetHead()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_pWorkPiece)
            throw CEavException(L"CTarmexPartData::SetHead() without a work piece");
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        m_head.SetObject(piece.GetJob() ? ToString(piece.GetJob()->GetJobID()) : CString());
        m_head.SetItem(piece.GetItem() ? ToString(piece.GetItem()->GetItemID()) : CString());
        m_head.SetArticleNumber(piece.GetArticleNo());
        m_head.SetProfileName(piece.GetProfileName());
        m_head.SetRepetition(1);
        // A piece without surface data is given a default-constructed one, so the lookup has an
        // object to work on.
        m_head.SetSurface(CTarmexTools::GetPbzSurface(piece.GetSurfaceData() ? *piece.GetSurfaceData()
                                                                              : IMatpotSurfaceData()));
        m_head.SetFixingPosition(0);
        // The head holds ten times the piece's length as a whole number. Rounding comes before the
        // cast, because the cast alone cuts the fraction off: 12345.6 would become 12345.
        m_head.SetLength(static_cast<long>(Round(piece.GetLength() * 10.0, 1.0)));

        double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
        CTVector<double> vctAngles;
        CTVector<long> vctCutEnds;
        CPbzTools::GetAdaptAngle(a1, a2, a3, a4, &piece, true, vctAngles, vctCutEnds);
        // An uncut end (0) keeps the head's default angle.
        auto setIfCut = [](double dSource, double dValue, auto setter) {
            // The test is on the angle as delivered, not on the value to be set. For a mirrored
            // end an uncut 0 would turn into 180 - 0 = 180 and pass as a real cut.
            if (dSource > 0)
                setter(dValue);
        };
        auto set1 = [&](double d) { m_head.SetLocation1(d); };
        auto set2 = [&](double d) { m_head.SetLocation2(d); };
        auto set3 = [&](double d) { m_head.SetLocation3(d); };
        auto set4 = [&](double d) { m_head.SetLocation4(d); };
        if (static_cast<long>(piece.GetUseCase()) == 42 && piece.GetProfileRotation() != PBZ::eRot0) {
            // Use case 42 lies turned over in the construction; only that turn is taken into the head.
            if (piece.GetProfileRotation() == PBZ::eRot5) {
                // The turned bar swaps its ends: angles 3 and 4 go to locations 1 and 2, angles 1
                // and 2 to locations 3 and 4, and the second angle of each pair is mirrored. With
                // a3 = 90 and a4 = 45, location 1 becomes 90 and location 2 becomes 135.
                setIfCut(a3, a3, set1);
                setIfCut(a4, 180 - a4, set2);
                setIfCut(a1, a1, set3);
                setIfCut(a2, 180 - a2, set4);
            }
        } else {
            setIfCut(a1, a1, set1);
            setIfCut(a2, a2, set2);
            setIfCut(a3, a3, set3);
            setIfCut(a4, a4, set4);
        }
    });
}

// Working indicators --------------------------------------------------------------------------------------

long CTarmexPartData::GetWorkingIndikator(PBZ::EProfileSide eSide)
{
    // Each side has its own bit, so several sides can be joined in one number. A value that is
    // none of the named sides falls to the right side's bit, unlike in GetSideLetter, which gives
    // 0 for it.
    switch (eSide) {
    case PBZ::eSideStart: return eWorkOnStart;
    case PBZ::eSideEnd: return eWorkOnEnd;
    case PBZ::eSideTop: return eWorkOnTop;
    case PBZ::eSideLeft: return eWorkOnLeft;
    case PBZ::eSideBottom: return eWorkOnBottom;
    default: return eWorkOnRight;
    }
}

// The letter is the one reference points are written with. The 0 for an unknown side matches no
// reference point, so the side filters below then select nothing.
wchar_t CTarmexPartData::GetSideLetter(PBZ::EProfileSide eSide)
{
    switch (eSide) {
    case PBZ::eSideStart: return L'A';
    case PBZ::eSideEnd: return L'E';
    case PBZ::eSideTop: return L'O';
    case PBZ::eSideLeft: return L'L';
    case PBZ::eSideBottom: return L'U';
    case PBZ::eSideRight: return L'R';
    default: return 0;
    }
}

// Gathers over the macros which sides are worked and whether one of them is a notch. Both results
// are only added to here and not cleared first, so a second call keeps what an earlier one found.
void CTarmexPartData::CreateAllWorkingIndex()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        for (const CTarmexMacro& macro : m_vctMacros) {
            if (macro.IsComment())
                continue;
            // Asked before the reference point is looked at, so a notch macro without a reference
            // point still counts. Once the flag is true the remaining macros are not asked.
            m_bNotchWorking = m_bNotchWorking || CTarmexTools::IsNotchWorking(macro.GetMakroNr());
            const CString& strReference = macro.GetReferencePoint();
            if (macro.GetMakroNr() <= 0 || strReference.IsEmpty())
                continue;
            static constexpr std::pair<wchar_t, long> s_aBits[] = {{L'A', eWorkOnStart}, {L'E', eWorkOnEnd},
                                                                   {L'O', eWorkOnTop},   {L'L', eWorkOnLeft},
                                                                   {L'U', eWorkOnBottom}, {L'R', eWorkOnRight}};
            for (const auto& [ch, lBit] : s_aBits) {
                // The first letter alone decides the side; letters after it do not set a bit. A
                // point that begins with A marks the start, whatever follows.
                if (strReference.GetAt(0) == ch)
                    m_lAllWorkingIndex |= lBit;
            }
        }
    });
}

bool CTarmexPartData::HasWorkingOfSide(PBZ::EProfileSide eSide, long lIndex) const
{
    // lIndex is a set of side bits as CreateAllWorkingIndex builds it.
    return (lIndex & GetWorkingIndikator(eSide)) != 0;
}

// Writing -------------------------------------------------------------------------------------------------

bool CTarmexPartData::WriteJobSegment(CTarmexLineWriter& writer, std::vector<STarmexLineFault>* pvctFaults, long lRecord,
                                      CString* pstrRefused) const
{
    // Returns false when the head or its angles cannot be written, and then nothing of the bar has
    // reached the writer. Returns true otherwise, even when macros came out as fault comments;
    // those are told through pvctFaults and pstrRefused, either of which may be null.
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Emptied first, so that a text left from an earlier bar is not taken for this one's.
        if (pstrRefused)
            pstrRefused->Empty();
        // An empty macro line in a fault entry means that the fault lies in the head or the angles
        // and not in a macro.
        auto report = [&](const CString& strMacroLine, const CString& strCheck) {
            if (pvctFaults)
                pvctFaults->push_back({m_head.GetProfileName(), m_head.GetOptimizeNumber(), strMacroLine, strCheck});
        };
        CString strFault;
        const CTarmexLine head = m_head.CreateHeadLine(strFault);
        if (head.GetWritten() == L"ERROR") {
            CTarmexJobSummary::GetObjectW().RecordLeftOut(m_pWorkPiece, m_head, strFault, lRecord);
            report(CString(), strFault);
            return false;
        }
        const CTarmexLine angle = m_head.CreateAngleLine();
        if (angle.GetWritten() == L"ERROR") {
            // The head check covers the angles, so this does not happen; should it, the bar stays out
            // whole rather than leave a head line without its angles.
            CTarmexJobSummary::GetObjectW().RecordLeftOut(m_pWorkPiece, m_head, DbiGetText(30491), lRecord);
            report(CString(), DbiGetText(30491));
            return false;
        }
        // Writing starts once both lines are known to be good, since a line handed to the writer
        // is not taken back here.
        writer.WriteLine(head, m_pWorkPiece);
        writer.WriteLine(angle, m_pWorkPiece);
        // A bar whose every macro line came out as a fault comment reaches the machine without any
        // machining: told with the rule rows that gave those macros.
        bool bMachiningLine = false;
        std::vector<CString> vctRefused; // distinct: a bar's macros are few
        for (const CTarmexMacro& macro : m_vctMacros) {
            // strFault is shared by all macros; CreateMacroLine empties it for a good line, so a
            // fault does not carry over to the next macro.
            const CTarmexLine line = macro.CreateMacroLine(strFault, m_pWorkPiece);
            writer.WriteLine(line, m_pWorkPiece);
            if (!strFault.IsEmpty())
                report(line.GetWritten(), strFault);
            // A comment macro's line begins with a star as well. Without this skip it would be
            // counted among the refused macros.
            if (macro.IsComment())
                continue;
            // The star tells a refused macro from one that is merely reported: a line with too few
            // measures sets strFault too, but it is still a macro line and counts as machining.
            if (!line.GetWritten().IsEmpty() && line.GetWritten().GetAt(0) == L'*') {
                const CString strRefused = RuleRowOf(macro) + L" (macro " + ToString(macro.GetMakroNr()) + L": " + strFault + L")";
                if (std::find(vctRefused.begin(), vctRefused.end(), strRefused) == vctRefused.end())
                    vctRefused.push_back(strRefused);
            } else {
                bMachiningLine = true;
            }
        }
        // A bar that holds nothing but comment macros has no refused entry, so its text stays
        // empty. One machining line is enough to keep the text empty as well.
        if (pstrRefused && !bMachiningLine && !vctRefused.empty()) {
            constexpr size_t nNamed = 3;
            *pstrRefused = L"every macro line of it is a fault comment: ";
            // Names at most three entries and counts the rest: with five distinct ones the text
            // ends in "and 2 more".
            for (size_t i = 0; i < vctRefused.size() && i < nNamed; ++i)
                *pstrRefused += (i == 0 ? L"" : L", ") + vctRefused[i];
            if (vctRefused.size() > nNamed)
                *pstrRefused += L" and " + ToString(static_cast<long>(vctRefused.size() - nNamed)) + L" more";
        }
        return true;
    });
}

void CTarmexPartData::TransferContent(CEavDataTransfer& transfer)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        transfer.BeginObject(GetClassNameW());
        transfer.TransferObject(L"PartHead", m_head);
        for (CTarmexMacro& macro : m_vctMacros)
            transfer.TransferObject(L"Macro", macro);
        transfer.EndObject(GetClassNameW());
    });
}

// Repetition, comparison and check string -------------------------------------------------------------------

void CTarmexPartData::AddOptimNumberList(std::vector<long> vctNumbers)
{
    // Adds the missing numbers in ascending order, each once: {7, 3, 7} adds 3 and then 7. The
    // list came by value, so sorting does not touch the caller's.
    EavCatchChain(s_pszSource, __LINE__, [&] {
        std::sort(vctNumbers.begin(), vctNumbers.end());
        for (long lNumber : vctNumbers) {
            if (!m_vctOptimNumbers.Contains(lNumber))
                m_vctOptimNumbers.Add(lNumber);
        }
    });
}

void CTarmexPartData::SetRepetition(long lOptimizeNumber, long lRepetition)
{
    m_head.SetRepetition(lRepetition);
    m_head.SetOptimizeNumber(lOptimizeNumber);
}

void CTarmexPartData::ChangeRepetition(long lDelta) { m_head.SetRepetition(m_head.GetRepetition() + lDelta); }

// Tells whether two bars are the same for the machine. To compare a run of bars, pass the same
// lOptimizeNumber variable with lIndex 1 first and 2 and up after it, as the first call stores the
// number the later ones are checked against.
bool CTarmexPartData::Summarize(const CTarmexPartData& other, long lIndex, long& lOptimizeNumber) const
{
    ++s_lSummarizeCalls;
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CTarmexHead& mine = m_head;
        const CTarmexHead& theirs = other.m_head;
        // Option 0 asks for the same item and object, 1 for the same object, and another value for
        // neither. Without a job the strictest, 0, applies.
        const long lOption = m_pJob ? m_pJob->GetRepOption() : 0;
        if (lOption == 0 && (mine.GetItem() != theirs.GetItem() || mine.GetObjectW() != theirs.GetObjectW()))
            return false;
        if (lOption == 1 && mine.GetObjectW() != theirs.GetObjectW())
            return false;
        if (mine.GetLength() != theirs.GetLength() || mine.GetArticleNumber() != theirs.GetArticleNumber() ||
            mine.GetFixingPosition() != theirs.GetFixingPosition() ||
            mine.GetLocation1() != theirs.GetLocation1() || mine.GetLocation2() != theirs.GetLocation2() ||
            mine.GetLocation3() != theirs.GetLocation3() || mine.GetLocation4() != theirs.GetLocation4())
            return false;
        // The sizes must agree before the loop, which uses one index for both lists.
        if (m_vctMacros.size() != other.m_vctMacros.size())
            return false;
        for (size_t i = 0; i < m_vctMacros.size(); ++i) {
            // The order of the macros counts. Descriptions do not, since IsEqual leaves them out:
            // two bars whose comments differ in text alone are still the same, provided the
            // comments stand at the same places.
            if (!other.m_vctMacros[i].IsEqual(m_vctMacros[i]))
                return false;
        }
        // If the first bar has number 7, a later one with number 8 is refused although its head
        // and macros match. An lIndex below 1 neither stores nor checks the number.
        if (lIndex == 1)
            lOptimizeNumber = mine.GetOptimizeNumber();
        else if (lIndex >= 2 && mine.GetOptimizeNumber() != lOptimizeNumber)
            return false;
        return true;
    });
}

// Strings together the check characters of the head, the angles and each macro in list order, and
// condenses the result once more. Comment macros take part too, but their text has no influence
// because a macro's check characters ignore it.
CString CTarmexPartData::GetCrossSum() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CString strText = m_head.GetCrossSum() + m_head.GetAngleStringCrossSum();
        for (const CTarmexMacro& macro : m_vctMacros)
            strText += macro.GetCrossSum();
        return CTarmexTools::GetCrossSum(strText, 3);
    });
}

// Macros and comment groups ------------------------------------------------------------------------------------

void CTarmexPartData::AddMacros(CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        PrepareWorkingMacros(vctMacros, pWorking);
        for (const CTarmexMacro& macro : vctMacros)
            AddMacro(macro, pWorking != nullptr);
    });
}

// Does the same as the overload above but moves the macros into the part, so the caller should not
// read the list's macros afterwards.
void CTarmexPartData::AddMacros(CTVector<CTarmexMacro>&& vctMacros, CPbzWorking* pWorking)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        PrepareWorkingMacros(vctMacros, pWorking);
        for (CTarmexMacro& macro : vctMacros)
            AddMacro(std::move(macro), pWorking != nullptr);
    });
}

void CTarmexPartData::PrepareWorkingMacros(CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking)
{
    // An empty list must leave here: a comment put in front of it would head nothing, and the head
    // must not change for a working that gives no macros.
    if (!pWorking || vctMacros.empty())
        return;
    const long lType = static_cast<long>(pWorking->GetWorkingType());
    CPbzConnection* pConnection = pWorking->GetConnection();
    CPbzProfile* pPartner = pConnection ? pConnection->GetConnectedProfile() : nullptr;

    // A notch against these two partner profiles is cut square at the end it lies near.
    if (lType == 200 && pPartner && (pPartner->GetProfileType() == 565 || pPartner->GetProfileType() == 574)) {
        const double dHalf = m_pWorkPiece ? m_pWorkPiece->GetLength() / 2.0 : 0.0;
        // The comparison is strict: on a bar of length 1000 a position of 480 squares location 1,
        // and 500 squares location 3. The 90 replaces the angle SetHead took from the piece and
        // also counts when Summarize compares heads.
        if (pConnection->GetPosition() < dHalf)
            m_head.SetLocation1(90.0);
        else
            m_head.SetLocation3(90.0);
    }

    const bool bHasComment = std::any_of(vctMacros.begin(), vctMacros.end(),
                                         [](const CTarmexMacro& m) { return m.IsComment(); });
    // Macros that bring their own comment get no second one, as a second heading would split them
    // from their group.
    if (m_pJob && m_pJob->WithExWorkInfo() && !bHasComment) {
        // The fitting's article and the partner's name and article come from the project.
        CTarmexLine extra;
        // The fitting part goes before the partner profile; with neither, the extra text stays
        // empty.
        if (CPbzFittingPart* pFitting = pWorking->GetFittingPart()) {
            extra = L" - " + CTarmexLine::Text(pFitting->GetArticle());
            if (pFitting->GetTextNo() > 0)
                extra += L", " + CTarmexLine::TableText(pFitting->GetTextNo());
            if (pFitting->IsTBM())
                extra += L", TBM";
            // The parentheses make the number go behind whichever text was chosen: group 4 of a
            // TBM fitting reads ", TBM-Gruppe 4".
            if (pFitting->GetGroupNo() > 0)
                (extra += pFitting->IsTBM() ? CTarmexLine(L"-Gruppe") : L", " + CTarmexLine::TableText(16180))
                    .AppendFormat(L" %ld", static_cast<long>(pFitting->GetGroupNo()));
        } else if (pPartner) {
            extra = L" - " + CTarmexLine::Text(pPartner->GetProfileName()) + L", " + CTarmexLine::Text(pPartner->GetArticleNo());
        }
        CTarmexMacro comment;
        // The working type's name is the program's, written as it stands.
        comment.SetDescription(CTarmexLine::Format(L"%ld, %s - ( %d )%s", lType, CTarmexLine::Text(GetWorkingTypeName(lType)),
                                                   static_cast<long>(vctMacros.size()), extra));
        vctMacros.insert(vctMacros.begin(), std::move(comment));
    }
}

// Works on its own copy of the macro, so the clamping position and the job set here do not show in
// a caller's macro that was passed by copy.
void CTarmexPartData::AddMacro(CTarmexMacro macro, bool bCheckFixing)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexMachine* pMachine = bCheckFixing && m_pWorkPiece && !macro.IsComment() ? GetMachine() : nullptr;
        if (pMachine) {
            const long lDemanded = pMachine->GetMustFixingPosition(m_pWorkPiece, macro.GetMakroNr(),
                                                                   macro.GetTableNr(), macro.GetReferencePoint());
            // -1 means that the machine demands no position, the same value a cleared macro holds.
            // A demanded one is stored in the macro, where MoveMustFixingPositionWorkings looks
            // for it, and flagged for the whole bar.
            if (lDemanded != -1) {
                macro.SetMustFixedPosition(static_cast<PBZ::EPrRotation>(lDemanded));
                m_bMustFixedPosition = true;
            }
        }
        // Replaces whatever job the macro carried, since its invalid-tables option is read when
        // the line is made.
        macro.SetJob(m_pJob);
        m_vctMacros.push_back(std::move(macro));
    });
}

// Appends each workgroup as a comment and one macro per row, in the order of the numbers given. A
// number that occurs twice is added twice.
void CTarmexPartData::AddWorkGroups(const CTVector<long>& vctGroupNumbers, bool bAdjusted)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (vctGroupNumbers.empty())
            return;
        const CTarmexLine suffix = bAdjusted ? L", " + CTarmexLine::TableText(31047) : CTarmexLine();
        CPbzWorkgroups* pWorkgroups = CTarmexDBHandling::GetObjectW()->GetObjectPbzWorkgroups();
        for (long lGroup : vctGroupNumbers) {
            // The group has to be selected first, because the call after it reads the rows of the
            // current group.
            pWorkgroups->SetCurrentGroup(ToString(lGroup));
            const CTVector<CPbzWorkgroupsData> vctRows = pWorkgroups->GetDataOfCurrentGroupNumber();
            CTVector<CTarmexMacro> vctMacros;
            // A group without rows is shown to the user and adds nothing, not even a comment; the
            // groups after it are still added.
            if (vctRows.empty()) {
                CString strMessage;
                strMessage.Format(DbiGetText(30752), ToString(lGroup));
                DbiMessageBox(strMessage);
            } else {
                CTarmexMacro comment;
                // The group's description is a text of the rules, as a workshop typed it.
                comment.SetDescription(CTarmexLine::Format(
                    L"%s - ( %d )", CTarmexLine::TableText(30638) + CTarmexLine::Format(L": %ld, ", lGroup) +
                                        CTarmexLine::Text(vctRows.front().GetDescription()) + suffix,
                    vctRows.GetSize()));
                vctMacros.push_back(comment);
                for (const CPbzWorkgroupsData& row : vctRows)
                    vctMacros.push_back(CTarmexMacro(row));
            }
            // No working is passed, so the list gets no second comment and the macros are not
            // checked for a clamping position.
            AddMacros(vctMacros, nullptr);
        }
    });
}

// Finds the count and the span it takes up, both parentheses included. In "Rail (A2) - ( 12 )" the
// first parenthesis fails at the A; the second gives iStart 12, iLength 6 and lCount 12. When
// there is no count the three outputs are left as they were.
bool CTarmexPartData::FindMacroCount(const CString& strDescription, int& iStart, int& iLength, long& lCount)
{
    // The count is the first parenthesised whole number, "( n )" as the comment formats write it. A
    // parenthesis of the text itself (an article, a group's name) is no count.
    const std::wstring& str = strDescription.Str();
    for (size_t nOpen = str.find(L'('); nOpen != std::wstring::npos; nOpen = str.find(L'(', nOpen + 1)) {
        size_t n = nOpen + 1;
        while (n < str.size() && str[n] == L' ')
            ++n;
        const size_t nDigits = n;
        while (n < str.size() && str[n] >= L'0' && str[n] <= L'9')
            ++n;
        // No digit follows the parenthesis, so the search goes on at the next one.
        if (n == nDigits)
            continue;
        const CString strNumber(str.substr(nDigits, n - nDigits));
        while (n < str.size() && str[n] == L' ')
            ++n;
        if (n < str.size() && str[n] == L')') {
            iStart = static_cast<int>(nOpen);
            iLength = static_cast<int>(n + 1 - nOpen);
            lCount = UtilConvertToLong(strNumber);
            return true;
        }
    }
    return false;
}

// Swaps the whole span with its parentheses, so the number of digits may change: "( 12 )" becomes
// "( 9 )". A description without a count comes back unchanged.
CTarmexLine CTarmexPartData::ReplaceMacroCount(const CTarmexLine& description, long lCount)
{
    // The description is data: the count is replaced as text, never by using the description as a
    // format.
    int iStart = 0, iLength = 0;
    long lOld = 0;
    if (!FindMacroCount(description.GetWritten(), iStart, iLength, lOld))
        return description;
    return description.Replaced(iStart, iLength, CTarmexLine::Format(L"( %ld )", lCount));
}

// One pass that picks the macros fnMatches accepts, copies them, erases them or both, and keeps
// the comments' counts right. A group is a comment and as many macros after it as its count says.
// Example: "( 2 )" heads an A and an O macro and the O one is erased; after the second macro lSeen
// is 2, the group ends with lErased 1, and the comment becomes "( 1 )".
CTVector<CTarmexMacro> CTarmexPartData::WalkCommentGroups(const SGroupWalk& walk)
{
    CTVector<CTarmexMacro> vctResult;
    bool bOpen = false;           // a comment heads the macros now walked
    size_t iComment = 0;          // its place in the part, kept while walking (equal comments stay apart)
    long lSize = 0;               // its count; 0 after a group ended
    long lSeen = 0;               // macros of the group walked
    long lErased = 0;             // of them erased from the part
    long lCopied = 0;             // of them copied to the result
    bool bCommentCopied = false;  // the group's comment stands in the result
    size_t iCopiedComment = 0;    // at this place

    // Ends the open group; i is the place of the next macro to walk, moved when the comment goes.
    auto endGroup = [&](size_t& i) {
        // The comment goes when its whole count was erased, and otherwise its count drops by the
        // number erased. A group of unknown size (0) meets neither case, so its comment stays as
        // it is.
        if (walk.bErase && lErased > 0) {
            CTarmexMacro& comment = m_vctMacros[iComment];
            if (lErased == lSize) {
                m_vctMacros.RemoveAt(iComment);
                // The comment stood before the next macro, so that macro has moved one place down.
                // Without this step it would be skipped.
                --i;
            } else if (lErased < lSize)
                comment.SetDescription(ReplaceMacroCount(comment.GetDescriptionLine(), lSize - lErased));
        }
        // The copied comment still shows the full count of the source group: with one of three
        // macros copied, "( 3 )" becomes "( 1 )". When all were copied the number is already
        // right.
        if (bCommentCopied && lCopied > 0 && lCopied < lSize) {
            CTarmexMacro& copied = vctResult[iCopiedComment];
            copied.SetDescription(ReplaceMacroCount(copied.GetDescriptionLine(), lCopied));
        }
        // Macros that follow before the next comment belong to no group: they can still be copied
        // or erased, but no comment is copied or changed for them.
        bOpen = false;
        lSize = 0;
    };

    size_t i = 0;
    while (i < m_vctMacros.size()) {
        const CTarmexMacro& macro = m_vctMacros[i];
        if (macro.IsComment()) {
            if (bOpen) {
                // A comment ends the group before it even when that group counted more macros: the
                // group's count is made right, and the new comment's group depends on nothing before it.
                if (walk.bDropEmptyComments && iComment + 1 == i) {
                    // The earlier comment heads nothing.
                    m_vctMacros.RemoveAt(iComment);
                    --i;
                    bOpen = false;
                    lSize = 0;
                } else
                    endGroup(i);
            }
            int iStart = 0, iLength = 0;
            long lCount = 0;
            // Reads the element anew by its index. The reference taken at the top of the loop may
            // no longer name this comment once an earlier one was removed.
            if (FindMacroCount(m_vctMacros[i].GetDescription(), iStart, iLength, lCount))
                lSize = lCount;
            else if (walk.bSizeOfUncounted)
                lSize = 1;
            bOpen = true;
            iComment = i;
            lSeen = lErased = lCopied = 0;
            bCommentCopied = false;
            ++i;
            continue;
        }

        const bool bMatches = walk.fnMatches(macro);
        // Copying comes before erasing, as the reference to the macro does not outlast its
        // removal. With fnCopies unset, a match is simply erased.
        if (bMatches && walk.fnCopies && walk.fnCopies(macro)) {
            // The comment is copied along with the first copied macro of its group, so the result
            // holds no comment that heads nothing.
            if (bOpen && !bCommentCopied) {
                vctResult.push_back(m_vctMacros[iComment]);
                iCopiedComment = vctResult.size() - 1;
                bCommentCopied = true;
            }
            vctResult.push_back(macro);
            if (bOpen)
                ++lCopied;
        }
        if (bMatches && walk.bErase) {
            // The index stays, because the next macro has moved into this place.
            m_vctMacros.RemoveAt(i);
            if (bOpen)
                ++lErased;
        } else
            ++i;
        // Kept and erased macros both count, as the comment's number covers them all. A size of 0
        // is not reached because lSeen is at least 1 here.
        if (bOpen && ++lSeen == lSize)
            endGroup(i);
    }
    // The last group is still open when its comment gave no count or a larger one than macros
    // followed.
    if (bOpen)
        endGroup(i);
    // A comment left at the very end has no later comment that would cause its removal in the
    // loop.
    if (walk.bDropEmptyComments && !m_vctMacros.empty() && m_vctMacros.back().IsComment())
        m_vctMacros.pop_back();
    return vctResult;
}

CTVector<CTarmexMacro> CTarmexPartData::GetWorkingOfSide(PBZ::EProfileSide eSide) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Collects the macros whose reference point begins with the side's letter, each group's
        // share under a copy of its comment with the count adapted.
        const wchar_t chSide = GetSideLetter(eSide);
        auto beginsWithSide = [chSide](const CTarmexMacro& m) {
            return !m.GetReferencePoint().IsEmpty() && m.GetReferencePoint().GetAt(0) == chSide;
        };
        SGroupWalk walk;
        walk.fnMatches = beginsWithSide;
        walk.fnCopies = [](const CTarmexMacro&) { return true; };
        // Nothing is erased and no comment dropped, so the walk leaves the part as it is: it may run on
        // the part itself rather than on a copy of all its macros.
        return const_cast<CTarmexPartData*>(this)->WalkCommentGroups(walk);
    });
}

void CTarmexPartData::DeleteWorkingOfSide(PBZ::EProfileSide eSide)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const wchar_t chSide = GetSideLetter(eSide);
        SGroupWalk walk;
        // Tests the first letter only, so a macro that names the side further back in its
        // reference point stays.
        walk.fnMatches = [chSide](const CTarmexMacro& m) {
            return !m.GetReferencePoint().IsEmpty() && m.GetReferencePoint().GetAt(0) == chSide;
        };
        walk.bErase = true;
        walk.bDropEmptyComments = true;
        WalkCommentGroups(walk);
    });
}

void CTarmexPartData::DeleteWorkingOfHalfOfProfile(PBZ::EProfileSide eSide)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const wchar_t chSide = GetSideLetter(eSide);
        SGroupWalk walk;
        // Here the letter may stand anywhere in the reference point, so more is erased than by
        // DeleteWorkingOfSide. The check for 0 keeps an unknown side from being searched for.
        walk.fnMatches = [chSide](const CTarmexMacro& m) { return chSide != 0 && m.GetReferencePoint().Find(chSide) >= 0; };
        walk.bErase = true;
        walk.bSizeOfUncounted = true;
        WalkCommentGroups(walk);
    });
}

// Takes the macros that demand this clamping position out of the bar and returns them with their
// comments for a pass of their own.
CTVector<CTarmexMacro> CTarmexPartData::MoveMustFixingPositionWorkings(PBZ::EPrRotation eRotation)
{
    return EavCatchChain(
        s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"PartID = %s;", ToString(m_lWorkPieceID)); },
        [&] {
            SGroupWalk walk;
            // Matching also decides what is erased, so a macro that works from below leaves the
            // bar without appearing in the result. If a group of three has two matches, one of
            // them beginning with U, its comment reads "( 1 )" in the bar and "( 1 )" in the
            // result.
            walk.fnMatches = [eRotation](const CTarmexMacro& m) { return m.GetMustFixedPosition() == eRotation; };
            // What works from below stays out of the second pass: the machine cannot reach it there either.
            walk.fnCopies = [](const CTarmexMacro& m) {
                return m.GetReferencePoint().IsEmpty() || m.GetReferencePoint().GetAt(0) != L'U';
            };
            walk.bErase = true;
            return WalkCommentGroups(walk);
        });
}

// Rebuilds a bar from its lines by position: the head, the angles, then one macro per line,
// comments included. A missing head or angle line is replaced by an empty one.
CTarmexPartData::CTarmexPartData(const CTVector<CPbzJobLine>& vctLines)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzJobLine none;
        m_head = CTarmexHead(vctLines.empty() ? none : vctLines[0], vctLines.size() < 2 ? none : vctLines[1]);
        // The size is unsigned, so subtracting 2 from a shorter list would give a huge number; the
        // check prevents that.
        if (vctLines.size() > 2)
            m_vctMacros.reserve(vctLines.size() - 2);
        for (size_t i = 2; i < vctLines.size(); ++i)
            m_vctMacros.emplace_back(vctLines[i]);
    });
}

// The reverse of the constructor above, with the same fixed places: head at 0, angles at 1 and
// macro i at i + 2. A bar without macros still gives two lines.
CTVector<CPbzJobLine> CTarmexPartData::ConvertToFilterJobLine() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CPbzJobLine> vctLines(m_vctMacros.size() + 2);
        vctLines[0].ParseFromString(m_head.CreateHeadString());
        vctLines[1].ParseFromString(m_head.CreateAngleString());
        for (size_t i = 0; i < m_vctMacros.size(); ++i)
            vctLines[i + 2].ParseFromString(m_vctMacros[i].CreateMacroString());
        return vctLines;
    });
}
