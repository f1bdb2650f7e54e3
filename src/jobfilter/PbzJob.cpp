#include "jobfilter/PbzJob.h"

#include "afx/StdioFile.h"
#include "eav/CatchChain.h"
#include "eav/EavFile.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "job/TarmexJobFile.h"
#include "job/TarmexPartData.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzFilterTools.h"
#include "jobfilter/PbzRejectedLines.h"

#include <cstdint>

static const wchar_t* const s_pszSource = L".\\PbzJob.cpp";

namespace {

// The largest job file read: ten times a large order (100,000 bars take about 100 MB), well short of
// what its model would need to exhaust a machine's memory.
constexpr std::uint64_t s_nMaxJobFileBytes = std::uint64_t{1} << 30;

// How many unsplit bars the message names.
constexpr size_t s_nListedBars = 10;

// The lines of vctLines turned by fnTurn through a part record. False when a turned line would not be a
// valid job line (a measure out of range, a head or angle line that cannot be built).
template <class Turn>
bool TurnLines(CTVector<CPbzJobLine>& vctLines, Turn fnTurn)
{
    CTarmexPartData part(vctLines);
    fnTurn(part);
    CTVector<CPbzJobLine> vctTurned = part.ConvertToFilterJobLine();
    if (!CPbzJobProcess::IsSoundRebuild(part, vctTurned))
        return false;
    vctLines = std::move(vctTurned);
    return true;
}

// Turns the end half of a split bar as the machine needs it: end for end (its measures then count from
// the other end) and, with rotate mode 1, to rotation 5. False when a turned line would not be a valid
// job line; the block is then as it was.
bool TurnEndHalf(CPbzJobProcess& endHalf, long lRotateMode, bool bChangeStartEnd)
{
    CTVector<CPbzJobLine> vctLines = endHalf.GetLines();
    if (bChangeStartEnd && !TurnLines(vctLines, [](CTarmexPartData& part) { part.ChangeStartEndWithXChange(); }))
        return false;
    if (lRotateMode == 1 && !TurnLines(vctLines, [](CTarmexPartData& part) { part.Rotate(PBZ::eRot5, true); }))
        return false;
    endHalf.SetLines(std::move(vctLines));
    return true;
}

// Tells the user once which bars stayed unsplit (their head lines, the first s_nListedBars of them).
void ReportUnsplitBars(const CTVector<CString>& vctUnsplit)
{
    CString strText = DbiGetText(96001);
    for (size_t i = 0; i < vctUnsplit.size(); ++i) {
        if (i == s_nListedBars) {
            strText += L"\n...";
            break;
        }
        strText += L"\n" + vctUnsplit[i];
    }
    DbiMessageBox(strText, MB_ICONINFORMATION, nullptr, false);
    CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
}

} // namespace

bool CPbzJob::LoadFromFile(const CString& strPath)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctBlocks.clear();
        CStdioFile file; // its destructor closes the file on every early return and exception
        if (!CEavFile::ReadFileRepeat(strPath, file))
            return false;

        // The whole job is held in memory, several times the size of its file: a file beyond any
        // order is refused before it is read.
        if (file.GetLength() > s_nMaxJobFileBytes) {
            throw CEavException(CEavException::FormatText(
                L"%s: the file holds %llu bytes, more than a job file can (%llu bytes at most)", strPath,
                static_cast<unsigned long long>(file.GetLength()), static_cast<unsigned long long>(s_nMaxJobFileBytes)));
        }
        CPbzRejectedLines::BoundLines(file);
        CPbzRejectedLines rejected;
        CString strPending;
        rejected.ReadLine(file, m_strFirstLine);
        rejected.ReadLine(file, strPending);
        // The head line as the line parser reads it: 'S' first and the head columns.
        if (strPending.IsEmpty() || strPending.GetAt(0) != L'S' || !CPbzFilterTools().IsHeader(strPending)) {
            file.Close();
            DbiInfoBox(DbiGetText(30678), false, nullptr);
            return false;
        }

        bool bEndOfFile = false;
        while (!bEndOfFile) {
            CPbzJobProcess block;
            block.ReadBlock(file, strPending, &rejected);
            bEndOfFile = block.IsEndOfFile();
            m_vctBlocks.push_back(std::move(block));
        }
        file.Close();
        rejected.Report();
        return true;
    });
}

bool CPbzJob::Save(const CString& strPath, bool bWriteAll) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CStdioFile file; // discarded unless Close succeeds: a failed save leaves the target as it was
        if (!CEavFile::CreateFileRepeat(strPath, file))
            return false;
        file.WriteString(m_strFirstLine + L"\n");
        for (const CPbzJobProcess& block : m_vctBlocks)
            block.Save(file, bWriteAll);
        WriteJobFileEnd(&file, IsAutomaticTestMode());
        file.Close();
        return true;
    });
}

bool CPbzJob::SplitForMaxLength(const double& dMaxLength, const long& lRotateMode, const bool& bChangeStartEnd)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (dMaxLength <= 0.0)
            return true; // no limit
        const bool bTurn = bChangeStartEnd || lRotateMode == 1;
        // The blocks are rebuilt into a new list, so that a split costs no move of the blocks behind it.
        CTVector<CPbzJobProcess> vctResult;
        vctResult.reserve(m_vctBlocks.size());
        CTVector<CString> vctUnsplit; // head lines of the bars left unsplit
        bool bSplit = false;
        for (CPbzJobProcess& block : m_vctBlocks) {
            // Exactly ten times the maximum is not split.
            if (!(static_cast<double>(block.GetBarLength()) > dMaxLength * 10.0) || !block.HasHeadAndAngleLine()) {
                vctResult.push_back(std::move(block));
                continue;
            }
            // A turn may be refused; the bar then stays as it was, so the split works on a copy.
            CPbzJobProcess startHalf = bTurn ? block : std::move(block);
            CPbzJobProcess endHalf;
            const long lResult = startHalf.SplitAE(endHalf);
            if (lResult == CPbzJobProcess::SplitNone) {
                vctResult.push_back(std::move(startHalf));
                continue;
            }
            if (bTurn && !TurnEndHalf(endHalf, lRotateMode, bChangeStartEnd)) {
                vctUnsplit.push_back(block.GetLines()[0].GetText());
                vctResult.push_back(std::move(block));
                continue;
            }
            if (lResult == CPbzJobProcess::SplitNewBlock)
                vctResult.push_back(std::move(startHalf));
            vctResult.push_back(std::move(endHalf));
            bSplit = true;
        }
        m_vctBlocks = std::move(vctResult);

        if (bSplit) {
            const CString strText = DbiGetText(32086);
            DbiMessageBox(strText, MB_ICONINFORMATION, nullptr, false);
            CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
        }
        if (vctUnsplit.empty())
            return true;
        ReportUnsplitBars(vctUnsplit);
        return false;
    });
}

void CPbzJob::DoFilter(CPbzFilter* pFilter)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The blocks are rebuilt into a new list, so that a split costs no move of the blocks behind it.
        CTVector<CPbzJobProcess> vctResult;
        vctResult.reserve(m_vctBlocks.size());
        CTVector<CString> vctUnsplit; // head lines of the bars a split right/left had to leave
        for (CPbzJobProcess& block : m_vctBlocks) {
            block.DoFilter(pFilter);
            const bool bSplitRL = pFilter->HasSplitRLFlagSet();
            // The bar's halves: the block alone, or its start half and end half, or only the end half
            // when every line moved.
            CTVector<CPbzJobProcess> vctHalves;
            CPbzJobProcess endHalf;
            const long lSplitAE = pFilter->HasSplitAEFlagSet() ? block.SplitAE(endHalf) : CPbzJobProcess::SplitNone;
            if (lSplitAE != CPbzJobProcess::SplitReplaced)
                vctHalves.push_back(std::move(block));
            if (lSplitAE != CPbzJobProcess::SplitNone)
                vctHalves.push_back(std::move(endHalf));
            for (CPbzJobProcess& half : vctHalves) {
                CPbzJobProcess rightPass;
                const long lSplitRL = bSplitRL ? half.SplitRL(rightPass) : CPbzJobProcess::SplitNone;
                if (lSplitRL == CPbzJobProcess::SplitRefused)
                    vctUnsplit.push_back(half.GetLines()[0].GetText());
                vctResult.push_back(std::move(half));
                if (lSplitRL == CPbzJobProcess::SplitNewBlock)
                    vctResult.push_back(std::move(rightPass));
            }
        }
        m_vctBlocks = std::move(vctResult);
        if (!vctUnsplit.empty())
            ReportUnsplitBars(vctUnsplit);
    });
}
