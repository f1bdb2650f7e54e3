#include "jobfilter/PbzJob.h"

#include "afx/FileException.h"
#include "afx/Path.h"
#include "afx/StdioFile.h"
#include "afx/String.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavFile.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "job/TarmexJobFile.h"
#include "job/TarmexPartData.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzFilterTools.h"
#include "jobfilter/PbzJobFileReader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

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

// Tells the user once which bars stayed unsplit (their head lines, the first s_nListedBars of them). A head
// line has its fixed length; what its name columns hold is escaped, one bar a line.
void ReportUnsplitBars(const CTVector<CString>& vctUnsplit)
{
    CString strText = DbiGetText(96001);
    for (size_t i = 0; i < vctUnsplit.size(); ++i) {
        if (i == s_nListedBars) {
            strText += L"\n...";
            break;
        }
        strText += L"\n" + EscapeControlTextKeepingBackslashes(vctUnsplit[i]);
    }
    DbiMessageBox(strText, MB_ICONINFORMATION, nullptr, false);
    CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
}

// Splits one bar for the maximum length and appends what comes of it to vctOut: the bar as it is, or its
// start half and its end half, or only its end half when every line moved. A bar whose turned end half
// would hold a line that is no valid job line goes out whole and unturned, its head line noted in
// vctUnsplit (as many as the message names, and one more to show the list goes on). A bar above the
// maximum whose lines all lie in its start half goes out as it is, its bars counted in plInOnePass (may
// be null).
// Answers whether the bar was split.
bool SplitBlockForMaxLength(CPbzJobProcess&& block, double dMaxLength, long lRotateMode, bool bChangeStartEnd,
                            CTVector<CPbzJobProcess>& vctOut, CTVector<CString>& vctUnsplit, long* plInOnePass = nullptr)
{
    // No limit, or a bar within it (exactly ten times the maximum is not split).
    if (dMaxLength <= 0.0 || !(static_cast<double>(block.GetBarLength()) > dMaxLength * 10.0) ||
        !block.HasHeadAndAngleLine()) {
        vctOut.push_back(std::move(block));
        return false;
    }
    const bool bTurn = bChangeStartEnd || lRotateMode == 1;
    // A turn may be refused; the bar then stays as it was, so the split works on a copy.
    CPbzJobProcess startHalf = bTurn ? block : std::move(block);
    CPbzJobProcess endHalf;
    const long lResult = startHalf.SplitAE(endHalf);
    if (lResult == CPbzJobProcess::SplitNone) {
        // Counted as bars, not as head lines.
        if (plInOnePass)
            *plInOnePass += startHalf.GetRepetition();
        vctOut.push_back(std::move(startHalf));
        return false;
    }
    if (bTurn && !TurnEndHalf(endHalf, lRotateMode, bChangeStartEnd)) {
        if (vctUnsplit.size() <= s_nListedBars)
            vctUnsplit.push_back(block.GetLines()[0].GetText());
        vctOut.push_back(std::move(block));
        return false;
    }
    if (lResult == CPbzJobProcess::SplitNewBlock)
        vctOut.push_back(std::move(startHalf));
    vctOut.push_back(std::move(endHalf));
    return true;
}

// Runs one bar through filter and appends what comes of it to vctOut, in order: the bar, or its start half and
// its end half where the filter marked it start/end (only the end half when every line moved), each followed
// by its right-side pass where it is marked right/left and has one. A half whose split right/left would rebuild
// a line that is no valid job line stays as filtered, its head line noted in vctUnsplit (as many as the message
// names, and one more to show the list goes on). The halves a split made are not filtered again.
void FilterBlock(CPbzJobProcess&& block, CPbzFilter* pFilter, CTVector<CPbzJobProcess>& vctOut, CTVector<CString>& vctUnsplit)
{
    block.DoFilter(pFilter);
    const bool bSplitRL = pFilter->HasSplitRLFlagSet();
    CPbzJobProcess endHalf;
    const long lSplitAE = pFilter->HasSplitAEFlagSet() ? block.SplitAE(endHalf) : CPbzJobProcess::SplitNone;
    auto append = [&](CPbzJobProcess&& half) {
        CPbzJobProcess rightPass;
        const long lSplitRL = bSplitRL ? half.SplitRL(rightPass) : CPbzJobProcess::SplitNone;
        if (lSplitRL == CPbzJobProcess::SplitRefused && vctUnsplit.size() <= s_nListedBars)
            vctUnsplit.push_back(half.GetLines()[0].GetText());
        vctOut.push_back(std::move(half));
        if (lSplitRL == CPbzJobProcess::SplitNewBlock)
            vctOut.push_back(std::move(rightPass));
    };
    if (lSplitAE != CPbzJobProcess::SplitReplaced)
        append(std::move(block));
    if (lSplitAE != CPbzJobProcess::SplitNone)
        append(std::move(endHalf));
}

// Tells the user what the length split did: text 32086 once when a bar was split, then the bars left
// unsplit. Answers false when a bar was left unsplit.
bool ReportSplit(bool bSplit, const CTVector<CString>& vctUnsplit)
{
    if (bSplit) {
        const CString strText = DbiGetText(32086);
        DbiMessageBox(strText, MB_ICONINFORMATION, nullptr, false);
        CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
    }
    if (vctUnsplit.empty())
        return true;
    ReportUnsplitBars(vctUnsplit);
    return false;
}

// Opens the job file at strPath for reading and reads its first line into strFirstLine and its bar head
// line into strPending. False when the file cannot be opened (the file service has told the user) or
// its second line is no bar head line (text 30678; the file is closed again), told unless bQuiet. A file larger than
// s_nMaxJobFileBytes throws, naming the file. The lines are read bounded and counted through rejected.
bool OpenJobFile(const CString& strPath, CStdioFile& file, CPbzJobFileReader& rejected, CString& strFirstLine,
                 CString& strPending, bool bQuiet = false)
{
    // Read as bytes: a 0x1A is the file's end only where nothing but an end follows it. A quiet look tells nothing of a
    // file it cannot open either: its caller told that already.
    if (bQuiet) {
        CFileException error(CFileException::none, strPath);
        if (!file.Open(strPath, CFile::modeRead | CFile::typeBinary, &error))
            return false;
    } else if (!CEavFile::ReadFileRepeat(strPath, file, CFile::typeBinary)) {
        return false;
    }
    // A file beyond any order is refused before it is read.
    if (file.GetLength() > s_nMaxJobFileBytes) {
        throw CEavException(CEavException::FormatText(
            L"%s: the file holds %llu bytes, more than a job file can (%llu bytes at most)", ShownPath(strPath),
            static_cast<unsigned long long>(file.GetLength()), static_cast<unsigned long long>(s_nMaxJobFileBytes)));
    }
    CPbzJobFileReader::BoundLines(file);
    rejected.ReadLine(file, strFirstLine);
    rejected.ReadLine(file, strPending);
    // The head line as the line parser reads it: 'S' first and the head columns.
    if (strPending.IsEmpty() || strPending.GetAt(0) != L'S' || !CPbzFilterTools().IsHeader(strPending)) {
        file.Close();
        if (bQuiet)
            return false;
        // Where the file's own shape tells why its second line is none, that is said: the user mends the file, not the
        // line.
        CString strWhy;
        if (strFirstLine.Find(L'\r') >= 0)
            strWhy = L" (its lines end in a carriage return alone, as old Mac editors saved them, which no job file's lines "
                     L"do: the whole file reads as its first line; save it with CR LF line ends)";
        else if (rejected.GetLinesRead() >= 2 && strFirstLine.IsEmpty() && strPending.IsEmpty())
            strWhy = L" (its first two lines are empty, where a job file holds its job line and a bar's head line)";
        DbiInfoBox(DbiGetText(30678) + strWhy, false, nullptr);
        return false;
    }
    return true;
}

// Tells of each bar read, in file order, whether it is a second pass of the bar before it: a bar the length split or
// the split right/left wrote in two passes stands in a file as two head lines one after the other that agree in what
// the passes of one bar share, and the pass holds the other part of the bar's lines. A block that repeats the lines
// of the bar before it under such a head line is a bar of its own: the next block of a group past the repetition a
// head line can count ("W999", "W999", "W502"), or a second bar of the same optimisation number. Judged on the lines
// as read, before a filter changes them. A bar's lines are kept only where the head line read after its block (the
// reader has it at hand) may be a pass's, so that a file of bars of their own costs no copy of their lines.
class CPassJudge
{
public:
    // Whether block, followed in the file by the head line strNextHead (empty at the file's end), is a pass of the bar
    // before it.
    bool IsPass(const CPbzJobProcess& block, const CString& strNextHead)
    {
        static const CString s_strNoHead;
        const CString& strHead = block.GetLines().empty() ? s_strNoHead : block.GetLines()[0].GetText();
        if (m_bKept && IsPassOf(strHead, m_strHead)) {
            LinesOf(block, m_strLines);
            if (m_strLines != m_strBarLines)
                return true;
        }
        m_bKept = IsPassOf(strNextHead, strHead);
        if (m_bKept) {
            m_strHead = strHead; // into the text kept: no allocation a bar
            LinesOf(block, m_strBarLines);
        }
        return false;
    }

private:
    // Whether strHead is a pass of the bar whose head line is strBarHead: both are head lines of full length and
    // agree in what the passes of one bar share: the job, item, optimisation number and article (columns 1 to 23),
    // the repetition and length (35 to 44), the surface and name (50 to 69); not in the clamping position and the
    // cut angles' directions, which a turned pass changes.
    static bool IsPassOf(const CString& strHead, const CString& strBarHead)
    {
        const auto isFullHead = [](const CString& str) { return str.GetLength() >= 69 && str.GetAt(0) == L'S'; };
        if (!isFullHead(strHead) || !isFullHead(strBarHead))
            return false;
        const std::wstring_view head = strHead.Str(), barHead = strBarHead.Str();
        return head.substr(0, 23) == barHead.substr(0, 23) && head.substr(34, 10) == barHead.substr(34, 10) &&
               head.substr(49, 20) == barHead.substr(49, 20);
    }

    // The lines of block, one after the other, into strLines, whose room is used again: no allocation a bar.
    static void LinesOf(const CPbzJobProcess& block, CString& strLines)
    {
        std::wstring& str = strLines.Str();
        str.clear();
        for (const CPbzJobLine& line : block.GetLines()) {
            str += line.GetText().Str();
            str += L'\n';
        }
    }

    bool m_bKept = false;  // the next block may be a pass of the bar kept
    CString m_strHead;     // the head line of the bar kept
    CString m_strBarLines; // the lines of its first block
    CString m_strLines;    // the lines of the block judged
};

// Writes the blocks of a save, a block with a machining line always and one without only when all are
// written, and keeps which bars read stand in the file: a bar of which no block is written is named to the
// user when the save ends, so that no bar leaves the job without a word. The blocks of one bar come one
// after the other.
class CBlockSaver
{
public:
    CBlockSaver(CStdioFile& file, bool bWriteAll, CPbzSavedBars* pSaved, std::uint32_t nBarsRead)
        : m_file(file), m_bWriteAll(bWriteAll), m_pSaved(pSaved)
    {
        if (m_pSaved)
            m_pSaved->Begin(nBarsRead);
    }

    void Save(const CPbzJobProcess& block)
    {
        static const CString s_strNoHead;
        const CString& strHead = block.GetLines().empty() ? s_strNoHead : block.GetLines()[0].GetText();
        if (!m_bOpen || block.GetSourceBar() != m_nBar) {
            // A bar the length split or the split right/left wrote in two passes stands in the file read as two
            // head lines of the same bar, one after the other: one bar, as the job's summary counts it.
            const bool bSecondPass = m_bOpen && block.IsPassOfBarBefore();
            m_nBar = block.GetSourceBar();
            if (m_pSaved)
                m_pSaved->BarRead(m_nBar, block.GetRepetition(), block.GetOptimizeNumber());
            if (!bSecondPass) {
                EndBar();
                m_bOpen = true;
                m_bWritten = false;
                m_lHeadLine = block.GetHeadLineNumber();
                m_strHead = strHead; // into the text kept: no allocation a bar
                m_lRepetition = block.GetRepetition();
                m_lOptimizeNumber = block.GetOptimizeNumber();
            }
        }
        const bool bMachiningLine = block.HasMacroLine();
        if (!m_bWriteAll && !bMachiningLine)
            return;
        block.Save(m_file, true);
        m_bWritten = true;
        if (m_pSaved)
            m_pSaved->BlockWritten(block.GetSourceBar(), bMachiningLine);
    }

    // Names the bars none of whose blocks was written.
    void Report()
    {
        EndBar();
        if (m_lLeftOut == 0)
            return;
        const CString strText = CPbzJobFileReader::ListLines(
            L"Bars of the job file without any machining line, which the file written leaves out, as the machine takes only "
            L"bars it machines (the line of each bar's head)",
            m_vctLeftOut, m_lLeftOut, m_lLeftOutLines);
        DbiMessageBox(strText, MB_ICONINFORMATION, nullptr, false);
        CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
    }

private:
    // A bar stands where a block of any pass of it was written.
    void EndBar()
    {
        if (!m_bOpen)
            return;
        m_bOpen = false;
        if (m_pSaved)
            m_pSaved->BarEnded(m_lRepetition, m_lOptimizeNumber, m_bWritten);
        if (m_bWritten)
            return;
        if (m_vctLeftOut.GetSize() <= CPbzJobFileReader::s_nListed)
            m_vctLeftOut.emplace_back(m_lHeadLine, m_strHead);
        // Counted as the job's summary counts bars: a head line stands for its repetition of identical bars.
        m_lLeftOut += m_lRepetition;
        ++m_lLeftOutLines;
    }

    CStdioFile& m_file;
    bool m_bWriteAll;
    CPbzSavedBars* m_pSaved;
    bool m_bOpen = false;    // a bar's blocks are being saved
    std::uint32_t m_nBar = 0;
    bool m_bWritten = false; // a block of it was written
    long m_lHeadLine = 0;
    CString m_strHead;       // its head line
    long m_lRepetition = 1;  // the bars its head line stands for
    long m_lOptimizeNumber = 0; // the optimisation number its head line names
    CTVector<std::pair<long, CString>> m_vctLeftOut; // the first few bars not written: head line number and text
    long m_lLeftOut = 0;      // the bars not written
    long m_lLeftOutLines = 0; // their head lines
};

// Writes a job file to strPath: strFirstLine, what fnBlocks writes, then the end bytes of a job file. The
// target is replaced only when the whole file was written: false when it cannot be created or fnBlocks answers
// that it is not to be written, and a fault while writing passes on; either way the old target stays intact.
template <class WriteBlocks>
bool WriteJobFile(const CString& strPath, const CString& strFirstLine, WriteBlocks fnBlocks)
{
    CStdioFile file; // discarded unless Close succeeds: a failed save leaves the target as it was
    if (!CEavFile::CreateFileRepeat(strPath, file))
        return false;
    file.WriteString(strFirstLine + L"\n");
    if (!fnBlocks(file))
        return false;
    WriteJobFileEnd(&file, IsAutomaticTestMode());
    file.Close();
    return true;
}

// The bar-at-a-time save of a job file, which the length split and the filter of a file share: source is opened as
// a job file (strFirstLine read, strPending its first head line) and read through lines; strTarget is written as
// CPbzJob::Save writes, from the blocks fnStep makes of each bar read (fnStep(block, vctOut) appends them to
// vctOut). Memory is bounded by the largest bar, whatever the size of the file. A fault of the step or of the write
// does not end the read: a whole job's load told every line it rejected before its step ran, and its step what it
// tells before the save, so the source is read to its end first. Then, in the order a load, a step and a save of the
// whole job tell them: the lines rejected; a step's fault passes on; fnTellStep tells what the step gathered; a
// write fault passes on; fnBeforeClose (when given) answers whether the target is written at all (false: bCancelled
// and the old target stays); the bars left out are named. A fault of the read itself passes on at once, as the
// load's did. Answers as WriteJobFile.
template <class Step, class TellStep>
bool SaveBarByBar(CStdioFile& source, CPbzJobFileReader& lines, const CString& strFirstLine, CString& strPending,
                  const CString& strTarget, bool bWriteAll, CPbzSavedBars* pSaved, Step fnStep, TellStep fnTellStep,
                  const std::function<bool()>& fnBeforeClose, bool& bCancelled)
{
    return WriteJobFile(strTarget, strFirstLine, [&](CStdioFile& target) {
        CPbzJobProcess block;
        CTVector<CPbzJobProcess> vctOut;
        CBlockSaver saver(target, bWriteAll, pSaved, 0);
        CPassJudge passes;
        std::exception_ptr pStepFault, pWriteFault;
        // Runs fnRun, keeping its fault for later in pFault; a user's abort ends the run at once.
        const auto keeping = [](std::exception_ptr& pFault, const auto& fnRun) {
            try {
                fnRun();
            } catch (const CEavUserAbortException&) {
                throw;
            } catch (const CEavException&) {
                pFault = std::current_exception();
            }
        };
        std::uint32_t nBarsRead = 0;
        bool bEndOfFile = false;
        while (!bEndOfFile) {
            block.ReadBlock(source, strPending, lines);
            block.SetSourceBar(nBarsRead++);
            block.SetPassOfBarBefore(passes.IsPass(block, strPending));
            bEndOfFile = block.IsEndOfFile();
            if (pStepFault)
                continue;
            vctOut.clear();
            keeping(pStepFault, [&] { fnStep(std::move(block), vctOut); });
            if (pStepFault || pWriteFault)
                continue;
            keeping(pWriteFault, [&] {
                for (const CPbzJobProcess& out : vctOut)
                    saver.Save(out);
            });
        }
        source.Close();
        if (pSaved)
            pSaved->SetBarsRead(nBarsRead);
        lines.Report();
        if (pStepFault)
            std::rethrow_exception(pStepFault);
        fnTellStep();
        if (pWriteFault)
            std::rethrow_exception(pWriteFault);
        if (fnBeforeClose && !fnBeforeClose()) {
            bCancelled = true;
            return false;
        }
        saver.Report();
        return true;
    });
}

} // namespace

bool CPbzJob::LoadFromFile(const CString& strPath)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctBlocks.clear();
        CStdioFile file; // its destructor closes the file on every early return and exception
        CPbzJobFileReader rejected;
        CString strPending;
        if (!OpenJobFile(strPath, file, rejected, m_strFirstLine, strPending))
            return false;
        // Read into a list of its own: a file refused part way (not whole) leaves the job without blocks.
        CTVector<CPbzJobProcess> vctBlocks;
        CPassJudge passes;
        bool bEndOfFile = false;
        std::uint32_t nBarsRead = 0;
        while (!bEndOfFile) {
            CPbzJobProcess block;
            block.ReadBlock(file, strPending, rejected);
            block.SetSourceBar(nBarsRead++);
            block.SetPassOfBarBefore(passes.IsPass(block, strPending));
            bEndOfFile = block.IsEndOfFile();
            vctBlocks.push_back(std::move(block));
        }
        file.Close();
        m_vctBlocks = std::move(vctBlocks);
        m_nBarsRead = nBarsRead;
        rejected.Report();
        return true;
    });
}

bool CPbzJob::TellWhatFileHolds(const CString& strPath)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CStdioFile file; // its destructor closes the file on every early return and exception
        CPbzJobFileReader lines;
        CString strFirstLine, strPending;
        // Whether it is a job file at all is told by its first two lines: a text of another kind (a project file that
        // is no JSON, one long line) is none, whatever its first line holds.
        try {
            if (!OpenJobFile(strPath, file, lines, strFirstLine, strPending, true))
                return false;
        } catch (const CEavException&) {
            return false;
        }
        CPbzJobProcess block;
        bool bEndOfFile = false;
        while (!bEndOfFile) {
            block.ReadBlock(file, strPending, lines);
            bEndOfFile = block.IsEndOfFile();
        }
        file.Close();
        lines.Report();
        return true;
    });
}

bool CPbzJob::SplitFile(const CString& strSource, const CString& strTarget, double dMaxLength, long lRotateMode,
                        bool bChangeStartEnd, bool bWriteAll, bool* pEveryBarSplit, long* plInOnePass, CPbzSavedBars* pSaved)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (pEveryBarSplit)
            *pEveryBarSplit = true;
        CStdioFile source; // its destructor closes the file on every early return and exception
        CPbzJobFileReader lines;
        CString strFirstLine, strPending;
        if (!OpenJobFile(strSource, source, lines, strFirstLine, strPending))
            return false;
        bool bSplit = false;
        bool bCancelled = false;
        CTVector<CString> vctUnsplit; // head lines of the bars left unsplit
        return SaveBarByBar(
            source, lines, strFirstLine, strPending, strTarget, bWriteAll, pSaved,
            [&](CPbzJobProcess&& block, CTVector<CPbzJobProcess>& vctOut) {
                bSplit |= SplitBlockForMaxLength(std::move(block), dMaxLength, lRotateMode, bChangeStartEnd, vctOut, vctUnsplit,
                                                 plInOnePass);
            },
            [&] {
                if (!ReportSplit(bSplit, vctUnsplit) && pEveryBarSplit)
                    *pEveryBarSplit = false;
            },
            {}, bCancelled);
    });
}

CPbzFilter::EJobResult CPbzJob::FilterFile(const CString& strSource, const CString& strTarget, CPbzFilter* pFilter,
                                           bool bWriteAll, const std::function<void()>& fnBeforeWrite,
                                           const std::function<bool()>& fnBeforeClose, CPbzSavedBars* pSaved)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CStdioFile source; // its destructor closes the file on every early return and exception
        CPbzJobFileReader lines;
        CString strFirstLine, strPending;
        if (!OpenJobFile(strSource, source, lines, strFirstLine, strPending))
            return CPbzFilter::JobFailed;
        if (fnBeforeWrite)
            fnBeforeWrite();
        bool bCancelled = false;
        CTVector<CString> vctUnsplit; // head lines of the bars a split right/left had to leave
        const bool bWritten = SaveBarByBar(
            source, lines, strFirstLine, strPending, strTarget, bWriteAll, pSaved,
            [&](CPbzJobProcess&& block, CTVector<CPbzJobProcess>& vctOut) { FilterBlock(std::move(block), pFilter, vctOut, vctUnsplit); },
            [&] {
                if (!vctUnsplit.empty())
                    ReportUnsplitBars(vctUnsplit);
            },
            fnBeforeClose, bCancelled);
        if (bCancelled)
            return CPbzFilter::JobCancelled;
        return bWritten ? CPbzFilter::JobWritten : CPbzFilter::JobFailed;
    });
}

bool CPbzJob::Save(const CString& strPath, bool bWriteAll, CPbzSavedBars* pSaved) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        return WriteJobFile(strPath, m_strFirstLine, [&](CStdioFile& file) {
            CBlockSaver saver(file, bWriteAll, pSaved, m_nBarsRead);
            for (const CPbzJobProcess& block : m_vctBlocks)
                saver.Save(block);
            saver.Report();
            return true;
        });
    });
}

bool CPbzJob::SplitForMaxLength(const double& dMaxLength, const long& lRotateMode, const bool& bChangeStartEnd)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (dMaxLength <= 0.0)
            return true; // no limit
        // The blocks are rebuilt into a new list, so that a split costs no move of the blocks behind it.
        CTVector<CPbzJobProcess> vctResult;
        vctResult.reserve(m_vctBlocks.size());
        CTVector<CString> vctUnsplit; // head lines of the bars left unsplit
        bool bSplit = false;
        for (CPbzJobProcess& block : m_vctBlocks)
            bSplit |= SplitBlockForMaxLength(std::move(block), dMaxLength, lRotateMode, bChangeStartEnd, vctResult,
                                             vctUnsplit);
        m_vctBlocks = std::move(vctResult);
        return ReportSplit(bSplit, vctUnsplit);
    });
}

void CPbzJob::DoFilter(CPbzFilter* pFilter)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The blocks are rebuilt into a new list, so that a split costs no move of the blocks behind it.
        CTVector<CPbzJobProcess> vctResult;
        vctResult.reserve(m_vctBlocks.size());
        CTVector<CString> vctUnsplit; // head lines of the bars a split right/left had to leave
        for (CPbzJobProcess& block : m_vctBlocks)
            FilterBlock(std::move(block), pFilter, vctResult, vctUnsplit);
        m_vctBlocks = std::move(vctResult);
        if (!vctUnsplit.empty())
            ReportUnsplitBars(vctUnsplit);
    });
}
