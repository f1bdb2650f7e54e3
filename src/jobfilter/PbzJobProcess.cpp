#include "jobfilter/PbzJobProcess.h"

#include "afx/StdioFile.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "job/TarmexLine.h"
#include "job/TarmexPartData.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzJobFileReader.h"
#include "pbz/PbzEnums.h"
#include "rulesdb/TarmexDBHandling.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

static const wchar_t* const s_pszSource = L".\\PbzJobProcess.cpp";

namespace {

// The fixed start of every angle line; its four measures follow.
constexpr std::wstring_view s_strAngleLineStart = L"* BS9999990104LAO";

void MoveAppend(CTVector<CPbzJobLine>& vctTarget, CTVector<CPbzJobLine>& vctSource)
{
    std::move(vctSource.begin(), vctSource.end(), std::back_inserter(vctTarget));
    vctSource.clear();
}

} // namespace

void CPbzJobProcess::ReadBlock(CStdioFile& file, CString& strPending, CPbzJobFileReader& lines)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_bEndOfFile = false;
        m_vctLines.clear();
        // The pending head line is the line read last; without one the bar begins with the next.
        m_lHeadLine = lines.GetLinesRead() + (strPending.IsEmpty() ? 1 : 0);
        CString strText = strPending;
        for (;;) {
            if (strPending.IsEmpty()) {
                if (!lines.ReadLine(file, strText)) {
                    m_bEndOfFile = true;
                    break;
                }
            }
            CPbzJobLine line;
            line.ParseFromString(std::move(strText));
            if (line.IsHeader() && !m_vctLines.empty()) {
                strPending = line.GetText(); // the head of the next bar, read again by the next call
                break;
            }
            if (line.IsInvalid())
                lines.Add(line.GetText());
            strPending.Empty();
            m_vctLines.push_back(std::move(line));
        }
    });
}

bool CPbzJobProcess::HasHeadAndAngleLine() const
{
    return m_vctLines.size() >= 2 && m_vctLines[0].IsHeader() && m_vctLines[1].IsComment() &&
           std::wstring_view(m_vctLines[1].GetText().Str()).starts_with(s_strAngleLineStart);
}

long CPbzJobProcess::GetBarLength() const
{
    return m_vctLines.empty() || !m_vctLines[0].IsHeader() ? 0L : UtilConvertToLong(m_vctLines[0].GetField(8));
}

namespace {

// The value of the digits a checked head line holds in its columns [nFirst, nFirst + nCount): read in place, as the
// saves ask it of every bar.
long HeadDigits(const CPbzJobLine& head, size_t nFirst, size_t nCount)
{
    long lValue = 0;
    for (const wchar_t ch : std::wstring_view(head.GetText().Str()).substr(nFirst, nCount))
        lValue = lValue * 10 + (ch - L'0');
    return lValue;
}

} // namespace

long CPbzJobProcess::GetRepetition() const
{
    // A head line checked holds its 69 columns, digits where these numbers stand.
    if (m_vctLines.empty() || !m_vctLines[0].IsHeader())
        return 1L;
    return std::max(1L, HeadDigits(m_vctLines[0], 35, 3));
}

long CPbzJobProcess::GetOptimizeNumber() const
{
    if (m_vctLines.empty() || !m_vctLines[0].IsHeader())
        return 0L;
    return HeadDigits(m_vctLines[0], 12, 4);
}

long CPbzJobProcess::SplitAE(CPbzJobProcess& newBlock)
{
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> long {
        if (!HasHeadAndAngleLine())
            return SplitNone;
        const int iLength = static_cast<int>(GetBarLength());

        // One pass: the lines that stay and those that move are collected apart, so a bar costs time in
        // proportion to its lines.
        CTVector<CPbzJobLine> vctStay, vctMove;
        vctStay.reserve(m_vctLines.size());
        vctMove.reserve(m_vctLines.size());
        vctStay.push_back(m_vctLines[0]);
        vctStay.push_back(m_vctLines[1]);
        vctMove.push_back(m_vctLines[0]);
        vctMove.push_back(m_vctLines[1]);

        CTVector<CPbzJobLine> vctGroup;
        bool bGroupOpen = false;
        long lGroupCount = 0;
        auto closeGroup = [&] {
            CTVector<CPbzJobLine> vctStart, vctEnd;
            SplitCommentGroup(std::move(vctGroup), iLength, vctStart, vctEnd);
            vctGroup.clear();
            MoveAppend(vctStay, vctStart);
            MoveAppend(vctMove, vctEnd);
            bGroupOpen = false;
        };

        for (size_t i = 2; i < m_vctLines.size(); ++i) {
            CPbzJobLine& line = m_vctLines[i];
            if (line.IsComment()) {
                if (bGroupOpen)
                    closeGroup();
                lGroupCount = line.GetCountLineOfComment();
                vctGroup.push_back(std::move(line));
                bGroupOpen = true;
            } else if (bGroupOpen) {
                vctGroup.push_back(std::move(line));
                // A comment without count never reaches 0: it takes the lines up to the next comment.
                if (--lGroupCount == 0)
                    closeGroup();
            } else if (line.IsEndHalfOf(iLength)) {
                vctMove.push_back(std::move(line));
            } else {
                vctStay.push_back(std::move(line));
            }
        }
        if (bGroupOpen)
            closeGroup();

        m_vctLines = std::move(vctStay);
        if (vctMove.size() == 2)
            return SplitNone;
        newBlock.m_vctLines = std::move(vctMove);
        PassSourceTo(newBlock);
        return m_vctLines.size() == 2 ? SplitReplaced : SplitNewBlock;
    });
}

void CPbzJobProcess::SplitCommentGroup(CTVector<CPbzJobLine> vctGroup, int iLength, CTVector<CPbzJobLine>& vctStart,
                                       CTVector<CPbzJobLine>& vctEnd)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (vctGroup.empty())
            return;
        for (size_t i = 1; i < vctGroup.size(); ++i)
            (vctGroup[i].IsEndHalfOf(iLength) ? vctEnd : vctStart).push_back(std::move(vctGroup[i]));

        const CPbzJobLine& comment = vctGroup[0];
        const CString& strText = comment.GetText();
        long lCount = 0;
        const int iAfterOpen = CPbzJobLine::FindCommentCount(comment.GetItem(1), lCount);

        // The copy of the comment for a half of nLines lines. The count replaced is the one the comment
        // was read by, so a word in parentheses before it stays as it is.
        auto copyFor = [&](size_t nLines) -> std::optional<CPbzJobLine> {
            if (lCount < 1)
                return comment;
            if (iAfterOpen < 0)
                return std::nullopt; // the count does not stand behind a "(": no place to write it
            int iFirst = iAfterOpen + 1; // item 1 starts behind the star
            while (iFirst < strText.GetLength() && strText.GetAt(iFirst) == L' ')
                ++iFirst;
            const int iClose = strText.Find(L')', iFirst);
            if (iClose < 0)
                return std::nullopt;
            int iDigitsEnd = iFirst;
            while (iDigitsEnd < iClose && strText.GetAt(iDigitsEnd) >= L'0' && strText.GetAt(iDigitsEnd) <= L'9')
                ++iDigitsEnd;
            if (iDigitsEnd == iFirst)
                return comment;
            // Written anew as the job writes a comment: the text read back is an outside text, the count
            // the program's.
            const CTarmexLine line = (L"*" + CTarmexLine::Text(comment.GetItem(1)))
                                         .Replaced(iFirst, iDigitsEnd - iFirst, CTarmexLine::Format(L"%ld", static_cast<long>(nLines)));
            CPbzJobLine copy;
            copy.ParseFromString(line.GetWritten());
            return copy;
        };
        auto prefix = [&](CTVector<CPbzJobLine>& vctHalf) {
            if (vctHalf.empty())
                return;
            if (std::optional<CPbzJobLine> copy = copyFor(vctHalf.size()))
                vctHalf.insert(vctHalf.begin(), std::move(*copy));
        };
        prefix(vctStart);
        prefix(vctEnd);
    });
}

long CPbzJobProcess::SplitRL(CPbzJobProcess& newBlock)
{
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> long {
        if (!HasHeadAndAngleLine())
            return SplitNone;
        CTarmexPartData part(m_vctLines);
        part.CreateAllWorkingIndex();
        if (!part.HasWorkingOfSide(PBZ::eSideRight, part.GetAllWorkingIndex()))
            return SplitNone;
        CTarmexDBHandling::GetObjectW();
        const long lRotation =
            CTarmexDBHandling::GetObjectFixingPositions()->GetHelpFixingPosition(part.GetHead().GetArticleNumber());
        if (lRotation == -1)
            return SplitNone;

        const long lTurnedIndex = part.TransformWorkingIndex(static_cast<PBZ::EPrRotation>(lRotation));
        if (!part.HasNotchWorking() && !part.HasWorkingOfSide(PBZ::eSideRight, lTurnedIndex)) {
            // Turned, the bar has no working on the right side: turn it as a whole, in place.
            part.Rotate(lRotation, true);
            CTVector<CPbzJobLine> vctTurned = part.ConvertToFilterJobLine();
            if (!IsSoundRebuild(part, vctTurned))
                return SplitRefused;
            m_vctLines = std::move(vctTurned);
            return SplitReplaced;
        }

        // The right-side workings leave the bar and form a second pass over it, turned.
        CTVector<CPbzJobLine> vctHeadAndAngle(m_vctLines.begin(), m_vctLines.begin() + 2);
        CTarmexPartData headPart(vctHeadAndAngle);
        CTVector<CTarmexMacro> vctRight = part.GetWorkingOfSide(PBZ::eSideRight);
        headPart.AddMacros(vctRight, nullptr);
        headPart.Rotate(lRotation, true);
        part.DeleteWorkingOfSide(PBZ::eSideRight);
        CTVector<CPbzJobLine> vctKept = part.ConvertToFilterJobLine();
        CTVector<CPbzJobLine> vctPass = headPart.ConvertToFilterJobLine();
        if (!IsSoundRebuild(part, vctKept) || !IsSoundRebuild(headPart, vctPass))
            return SplitRefused;
        m_vctLines = std::move(vctKept);
        newBlock.m_vctLines = std::move(vctPass);
        PassSourceTo(newBlock);
        return SplitNewBlock;
    });
}

void CPbzJobProcess::PassSourceTo(CPbzJobProcess& newBlock) const
{
    newBlock.m_nSourceBar = m_nSourceBar;
    newBlock.m_lHeadLine = m_lHeadLine;
    newBlock.m_bPassOfBarBefore = m_bPassOfBarBefore;
}

bool CPbzJobProcess::IsSoundRebuild(const CTarmexPartData& part, const CTVector<CPbzJobLine>& vctLines)
{
    const CTVector<CTarmexMacro>& vctMacros = part.GetMacros();
    if (vctLines.size() != vctMacros.size() + 2 || !vctLines[0].IsHeader() || !vctLines[1].IsComment())
        return false;
    for (size_t i = 0; i < vctMacros.size(); ++i) {
        const CPbzJobLine& line = vctLines[i + 2];
        if (vctMacros[i].IsComment() ? !line.IsComment() : !line.IsWorking())
            return false;
    }
    return true;
}

bool CPbzJobProcess::HasMacroLine() const
{
    return std::any_of(m_vctLines.begin(), m_vctLines.end(), [](const CPbzJobLine& line) { return line.IsWorking(); });
}

void CPbzJobProcess::Save(CStdioFile& file, bool bWriteAll) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!bWriteAll && !HasMacroLine())
            return;
        // The block goes to the file in one piece; the bytes are those of one write per line.
        CString strBlock;
        size_t nLength = 0;
        for (const CPbzJobLine& line : m_vctLines)
            nLength += static_cast<size_t>(line.GetText().GetLength()) + 1;
        strBlock.Str().reserve(nLength);
        for (const CPbzJobLine& line : m_vctLines) {
            strBlock += line.GetText();
            strBlock += L'\n';
        }
        file.WriteString(strBlock);
    });
}

void CPbzJobProcess::DoFilter(CPbzFilter* pFilter)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        pFilter->ResetSplitFlags();
        if (m_vctLines.empty())
            return;
        // The block is rebuilt into a new list, so that a bar costs time in proportion to its lines.
        CTVector<CPbzJobLine> vctOld = std::move(m_vctLines);
        const CPbzJobLine header = vctOld[0]; // the lines move on; the rules see the bar's head line
        CTVector<CPbzJobLine> vctNew;
        vctNew.reserve(vctOld.size() + 2);

        const long lAdded = header.DoFilter(pFilter, header);
        const size_t nFirstFiltered = std::min<size_t>(2, vctOld.size());
        vctNew.insert(vctNew.end(), std::make_move_iterator(vctOld.begin()),
                      std::make_move_iterator(vctOld.begin() + static_cast<std::ptrdiff_t>(nFirstFiltered)));
        // Each line the header rules added is put right behind the angle line: they end up in the
        // reverse of the order they were queued in.
        const size_t nAddedAt = vctNew.size();
        for (long l = 0; l < lAdded; ++l)
            vctNew.push_back(pFilter->PopLine());
        std::reverse(vctNew.begin() + static_cast<std::ptrdiff_t>(nAddedAt), vctNew.end());

        for (size_t i = nFirstFiltered; i < vctOld.size(); ++i) {
            const long lCount = std::move(vctOld[i]).DoFilter(pFilter, header); // the line moves on: no copy a line
            for (long l = 0; l < lCount; ++l)
                vctNew.push_back(pFilter->PopLine());
        }
        m_vctLines = std::move(vctNew);
    });
}
