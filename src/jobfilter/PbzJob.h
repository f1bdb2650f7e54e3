#pragma once

// CPbzJob: a ".pbz" job file in memory: its first line, kept as read, and its bars as blocks. It reads a
// job file, splits over-long bars (and, through the filter, bars the filter marks) and writes the file
// again. A job created by the job creator, read and saved with writeAll true, comes out byte for byte
// the same. A value: the job owns its blocks, each block its lines.
//
// Used for one file: LoadFromFile, then DoFilter or SplitForMaxLength, then Save (source and target
// may be the same file). SplitFile and FilterFile do the length split and the filter of a file without
// holding the job: they read, split or filter and write one bar at a time.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzJobProcess.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What a save of a job file (CPbzJob::Save, CPbzJob::SplitFile, CPbzJob::FilterFile) holds of the bars it
// read: the bars are counted in the order read, from 0. Kept per bar (bPerBar), each bar read has the bars its head
// line stands for (its repetition) and the optimisation number it names, and each bar block written names the bar it
// is of and whether it holds a machining line, so that a job maps them to its records; a bar of which no block was
// written is not in the file. Always, and within a bound whatever the file's size, it tells which bars of more than
// one under a head line (what a side file may list) the file left out, a bar's passes taken as one: a bar stands where
// a block of any pass of it was written. A value.
class CPbzSavedBars
{
public:
    struct SBlock
    {
        std::uint32_t nBar = 0;      // the bar read it is of
        bool bMachiningLine = false; // it holds a machining line
    };
    // Without bPerBar nothing is kept per bar or block: GetBlocks stays empty, GetRepetition and GetOptimizeNumber
    // answer 0.
    explicit CPbzSavedBars(bool bPerBar = true) : m_bPerBar(bPerBar) {}

    // The bars read.
    std::uint32_t GetBarsRead() const { return m_nBarsRead; }
    // Whether a bar block was written.
    bool HasBlockWritten() const { return m_nBlocksWritten > 0; }
    // The bar blocks written, in file order.
    const std::vector<SBlock>& GetBlocks() const { return m_vctBlocks; }
    // The repetition of bar nBar read; 0 for a bar the save did not see.
    long GetRepetition(std::uint32_t nBar) const { return nBar < m_vctBars.size() ? m_vctBars[nBar].lRepetition : 0; }
    // The optimisation number its head line names; 0 for a bar the save did not see.
    long GetOptimizeNumber(std::uint32_t nBar) const { return nBar < m_vctBars.size() ? m_vctBars[nBar].lOptimizeNumber : 0; }
    // Whether a bar whose head line stands for more than one bar was left out; of those, under the optimisation number
    // lOptimizeNumber (a head line holds 0 to 9999).
    bool IsSeveralLeftOut() const { return m_bSeveralLeftOut; }
    bool IsSeveralLeftOutUnder(long lOptimizeNumber) const
    {
        return lOptimizeNumber >= 0 && static_cast<std::size_t>(lOptimizeNumber) < m_setSeveralLeftOut.size() &&
               m_setSeveralLeftOut.test(static_cast<std::size_t>(lOptimizeNumber));
    }

    // For the saves: a save begins, of nBarsRead bars; a bar read is saved (each once, before its blocks); a
    // block is written; a bar ends, its passes joined, standing or left out.
    void Begin(std::uint32_t nBarsRead)
    {
        m_nBarsRead = nBarsRead;
        m_nBlocksWritten = 0;
        m_vctBlocks.clear();
        m_vctBars.clear();
        m_setSeveralLeftOut.reset();
        m_bSeveralLeftOut = false;
    }
    void BarRead(std::uint32_t nBar, long lRepetition, long lOptimizeNumber)
    {
        if (!m_bPerBar)
            return;
        if (nBar >= m_vctBars.size())
            m_vctBars.resize(nBar + std::size_t{1});
        m_vctBars[nBar] = {lRepetition, lOptimizeNumber};
    }
    void BlockWritten(std::uint32_t nBar, bool bMachiningLine)
    {
        ++m_nBlocksWritten;
        if (m_bPerBar)
            m_vctBlocks.push_back({nBar, bMachiningLine});
    }
    void BarEnded(long lRepetition, long lOptimizeNumber, bool bStands)
    {
        if (bStands || lRepetition <= 1)
            return;
        m_bSeveralLeftOut = true;
        if (lOptimizeNumber >= 0 && static_cast<std::size_t>(lOptimizeNumber) < m_setSeveralLeftOut.size())
            m_setSeveralLeftOut.set(static_cast<std::size_t>(lOptimizeNumber));
    }
    void SetBarsRead(std::uint32_t nBarsRead) { m_nBarsRead = nBarsRead; }

private:
    bool m_bPerBar = true;
    std::uint32_t m_nBarsRead = 0;
    std::uint64_t m_nBlocksWritten = 0;
    std::vector<SBlock> m_vctBlocks;
    struct SBar
    {
        long lRepetition = 0;
        long lOptimizeNumber = 0;
    };
    std::vector<SBar> m_vctBars;           // by bar read
    std::bitset<10000> m_setSeveralLeftOut; // by optimisation number: a bar of several under it was left out
    bool m_bSeveralLeftOut = false;
};

class CPbzJob : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzJob)
public:
    CPbzJob() = default;
    CPbzJob(const CPbzJob&) = default;
    CPbzJob& operator=(const CPbzJob&) = default;
    ~CPbzJob() override = default;

    // Reads the job file at strPath and replaces the blocks. False when the file cannot be opened (the
    // file service has told the user; the job stays as it was) or when its second line is not a bar
    // head line (text 30678, no blocks). Lines that fail the line check are kept as invalid lines, are
    // written back unchanged, and are listed to the user in one message (text 30673). A file larger
    // than 1 GiB, or a line longer than 64 KiB, is no job file: CEavException names the file (and the
    // line). A file that is not whole (a 0x1A before its own end mark, or no end mark: see
    // CPbzJobFileReader::ReadLine) throws CEavException naming the place, and leaves the job without
    // blocks. A folder or a device is not opened (the file service tells why). The file is closed on
    // every path.
    bool LoadFromFile(const CString& strPath);

    // Runs every bar through filter and carries out the splits its header rules asked for: a bar marked
    // start/end becomes its start half and its end half, each marked right/left followed by its
    // right-side pass when it has one; the blocks a split made are not filtered again. A bar whose split
    // right/left would rebuild a line that is no valid job line stays as filtered, and the user is told
    // once which bars (text 96001). A failing filter line throws, naming the line.
    void DoFilter(CPbzFilter* pFilter);

    // Reads the file at strPath as a job file is read back, keeping nothing, and tells what the reader tells of its
    // lines (the lines it rejects, the comments that hold a machining line): what a filter of it would tell before
    // its bars, for a check of the file. False, telling nothing, where the file cannot be opened or its first two
    // lines are no job line and bar head line; a file that is not whole throws CEavException naming the place, as
    // LoadFromFile.
    static bool TellWhatFileHolds(const CString& strPath);

    // Writes the job to strPath: the first line, the blocks (a block without machining line only when
    // bWriteAll), then the end bytes of a job file. The target is replaced only when the whole file was
    // written: false when it cannot be created, and a fault while writing passes on as an exception;
    // either way the old target stays intact. A bar read of which no block is written (none held a
    // machining line) is named to the user, with the line number of its head line, in one message
    // before the file is closed. pSaved, when given, receives what the file holds of the bars read.
    bool Save(const CString& strPath, bool bWriteAll, CPbzSavedBars* pSaved = nullptr) const;

    // Splits every bar longer than dMaxLength millimetres (the bars hold tenths) into its start half and
    // an end half behind it, a second pass over the same full-length bar. bChangeStartEnd turns the end
    // half end for end; lRotateMode 1 turns it to rotation 5. A maximum of 0 or less means no limit; a
    // bar of exactly the maximum is not split. When at least one bar was split, text 32086 is shown once
    // and traced. A bar whose turned end half would hold a line that is no valid job line stays unsplit;
    // the user is told once which bars, and the answer is false. True otherwise.
    bool SplitForMaxLength(const double& dMaxLength, const long& lRotateMode, const bool& bChangeStartEnd);

    // The length split of a file, a bar at a time: the same bytes at strTarget and the same messages
    // in the same order as LoadFromFile(strSource), SplitForMaxLength(dMaxLength, lRotateMode,
    // bChangeStartEnd) and Save(strTarget, bWriteAll), but memory bounded by the largest bar, not by
    // the file. False, with no target made, when the source cannot be opened or is no job file (as
    // LoadFromFile) or the target cannot be created (the file service tells why; no bar has been read
    // then, so the messages of the read and the split are not shown); faults while reading or writing
    // pass on, and the target then keeps its old content (after a write fault the source is still read to its end, and
    // the lines rejected and what the split did are told first, as with FilterFile). True when the target was written;
    // pEveryBarSplit, when given, then tells whether SplitForMaxLength would have answered true (no bar
    // left unsplit). plInOnePass, when given, counts up by the bars (a record's repetition) longer than the
    // maximum that went out in one pass because every line of theirs lies in the start half. A bar none
    // of whose blocks is written is named as by Save, and pSaved, when given, receives what the target
    // holds of the bars read. Source and target may be the same file (the target replaces its name only
    // when complete).
    static bool SplitFile(const CString& strSource, const CString& strTarget, double dMaxLength, long lRotateMode,
                          bool bChangeStartEnd, bool bWriteAll, bool* pEveryBarSplit = nullptr,
                          long* plInOnePass = nullptr, CPbzSavedBars* pSaved = nullptr);

    // The filter of a file, a bar at a time: the same bytes at strTarget and the same messages in the same
    // order as LoadFromFile(strSource), DoFilter(pFilter) and Save(strTarget, bWriteAll), but memory bounded by
    // the largest bar, not by the file. fnBeforeWrite, when given, runs once the source was opened as a job
    // file, right before the target is created. fnBeforeClose, when given, runs once every bar is filtered and
    // written and the lines rejected and the bars left unsplit are told, before the bars left out are named;
    // it answers whether the target is to be written at all (false: its old content stays). Answers JobWritten;
    // JobCancelled where fnBeforeClose said no; JobFailed, with no target made, where the source cannot be
    // opened or is no job file (as LoadFromFile) or the target cannot be created (the file service tells why; no
    // bar has been read then, so the messages of the read and the filter are not shown, as with SplitFile).
    // A failing filter line and a fault while reading or writing pass on, the target keeping its old content;
    // after a fault of the filter or the write the source is still read to its end, so that what a load and
    // a filter of the whole job tell before that fault is told (the lines rejected; after a write fault the
    // bars left unsplit too), and a fault of the read itself passes on first, as the load's did. pSaved, when
    // given, receives what the target holds of the bars read. Source and target may be the same file.
    static CPbzFilter::EJobResult FilterFile(const CString& strSource, const CString& strTarget, CPbzFilter* pFilter,
                                             bool bWriteAll, const std::function<void()>& fnBeforeWrite,
                                             const std::function<bool()>& fnBeforeClose, CPbzSavedBars* pSaved = nullptr);

    const CString& GetFirstLine() const { return m_strFirstLine; }
    const CTVector<CPbzJobProcess>& GetBlocks() const { return m_vctBlocks; }
    CTVector<CPbzJobProcess>& GetBlocks() { return m_vctBlocks; }

private:
    CString m_strFirstLine;               // the job head line, never parsed, without its line end
    CTVector<CPbzJobProcess> m_vctBlocks; // the bars in file order
    std::uint32_t m_nBarsRead = 0;        // the bars LoadFromFile read
};
