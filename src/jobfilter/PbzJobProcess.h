#pragma once

// CPbzJobProcess: one bar of a job file in memory: its head line, its angle line and the lines that
// follow up to the next head line. The job (CPbzJob) reads a file block by block, lets a block split
// itself and writes the blocks back. A value: copied with its lines.
//
// Two splits:
// - start/end (SplitAE): the lines in the end half of the bar move to a second block of the same bar,
//   so that the machine works the bar from both ends; comment groups are divided with their counts;
// - right/left (SplitRL): the workings on the bar's right side are turned away, by turning the whole bar
//   to its profile's help fixing position or by a second, turned pass over the bar.
// A split answers one of the ESplitResult values. A block without angle line is left as it is by both.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "jobfilter/PbzJobLine.h"

#include <cstdint>

class CPbzFilter;
class CPbzJobFileReader;
class CStdioFile;
class CTarmexPartData;

class CPbzJobProcess : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzJobProcess)
public:
    enum ESplitResult : long
    {
        // A rebuilt line would not be a valid job line (a measure turned negative, a head or angle line
        // that cannot be built): the block is left as it was, and the caller tells the user.
        SplitRefused = -1,
        // Nothing to do: the block is as it was, or was only rebuilt in place (SplitAE drops a comment
        // that no line follows).
        SplitNone = 0,
        // The new block holds lines; it goes right after this block.
        SplitNewBlock = 1,
        // SplitAE: the new block holds every line of the bar and takes this block's place.
        // SplitRL: this block was turned in place; no new block.
        SplitReplaced = 2,
    };

    CPbzJobProcess() = default;
    CPbzJobProcess(const CPbzJobProcess&) = default;
    CPbzJobProcess(CPbzJobProcess&&) noexcept = default;
    CPbzJobProcess& operator=(const CPbzJobProcess&) = default;
    CPbzJobProcess& operator=(CPbzJobProcess&&) noexcept = default;
    ~CPbzJobProcess() override = default;

    // Reads one bar from file. strPending is the head line at which the previous call stopped (the
    // file's second line for the first call); on return it holds the head line of the next bar, or is
    // empty. The lines are read through lines, the one reader of a job file's lines, which counts them
    // and refuses a file that is not whole (CPbzJobFileReader::ReadLine): a line that fails the line
    // check stays in the bar as an invalid line (also a head line with a wrong column) and is recorded
    // there. Sets IsEndOfFile when the file ended.
    void ReadBlock(CStdioFile& file, CString& strPending, CPbzJobFileReader& lines);

    // Runs filter over the block: clears its split flags, hands the head line to its header rules (the
    // lines they add follow the angle line, in the reverse of the order queued) and every later line but
    // the angle line to its machining rules, each line replaced by the lines the filter queued for it.
    // Lines the filter produced are not filtered again. The split flags are left for the job to read.
    void DoFilter(CPbzFilter* pFilter);

    // Split start/end. REQUIRES: newBlock is empty. Every line in the end half of the bar (measured by
    // the bar length of the head line) moves, in order, behind copies of the head and angle lines into
    // newBlock; a comment group is divided between the halves, each half's copy of the comment counting
    // its own lines. Invalid lines stay. Answers SplitNone, SplitNewBlock or SplitReplaced.
    long SplitAE(CPbzJobProcess& newBlock);

    // Split right/left. REQUIRES: newBlock is empty. Without workings on the right side, or when the
    // bar's profile has no help fixing position: SplitNone. When the bar has no notch working and,
    // turned to the help fixing position, no working on the right side: the whole block is turned in
    // place (SplitReplaced). Otherwise the right-side workings leave the block and newBlock becomes a
    // second pass over the bar with them, turned to that position (SplitNewBlock). The turned lines are
    // rebuilt from part records; when one of them would not be a valid job line, SplitRefused.
    long SplitRL(CPbzJobProcess& newBlock);

    // Some line is a machining line.
    bool HasMacroLine() const;
    // Writes every line followed by "\n" when bWriteAll is true or the block has a machining line;
    // otherwise nothing.
    void Save(CStdioFile& file, bool bWriteAll) const;

    // Divides one comment group (its comment line, then its lines) between the halves of a bar of
    // iLength: every line goes to end when it lies in the end half, else to start, in order. Each
    // non-empty half gets at its front a copy of the comment whose count "( n )" is that half's number
    // of lines; a comment without count is copied unchanged, one whose count does not stand in
    // parentheses is dropped, and so is the comment of a group without lines.
    void SplitCommentGroup(CTVector<CPbzJobLine> vctGroup, int iLength, CTVector<CPbzJobLine>& vctStart,
                           CTVector<CPbzJobLine>& vctEnd);

    const CTVector<CPbzJobLine>& GetLines() const { return m_vctLines; }
    void SetLines(CTVector<CPbzJobLine> vctLines) { m_vctLines = std::move(vctLines); }
    bool IsEndOfFile() const { return m_bEndOfFile; }
    // The bar read that the block is of: its place among the bars of the file read (from 0), which the
    // reader sets, and the line number of its head line there (0 when not counted). A split's new block is
    // of the same bar.
    void SetSourceBar(std::uint32_t nBar) { m_nSourceBar = nBar; }
    std::uint32_t GetSourceBar() const { return m_nSourceBar; }
    long GetHeadLineNumber() const { return m_lHeadLine; }
    // Whether the bar read is a second pass of the bar read before it (a pass the length split or the split
    // right/left wrote), which the reader judges; a split's new block is as its bar.
    void SetPassOfBarBefore(bool bPass) { m_bPassOfBarBefore = bPass; }
    bool IsPassOfBarBefore() const { return m_bPassOfBarBefore; }

    // The block begins with a head line and an angle line, so that both splits can act on it.
    bool HasHeadAndAngleLine() const;
    // The bar length in tenths of a millimetre from the head line (0 without one).
    long GetBarLength() const;
    // The bars the block stands for: its head line's repetition (columns 35 to 37) of identical bars, at
    // least 1 (also without a head line).
    long GetRepetition() const;
    // The optimisation number its head line names (columns 13 to 16); 0 without a head line.
    long GetOptimizeNumber() const;
    // Whether lines rebuilt from part (CTarmexPartData::ConvertToFilterJobLine) are a valid bar:
    // a head line, an angle line, and for each macro a line of its kind (a macro that is no comment
    // must give a machining line, not the fault comment of a measure or reference point out of range).
    static bool IsSoundRebuild(const CTarmexPartData& part, const CTVector<CPbzJobLine>& vctLines);

private:
    CTVector<CPbzJobLine> m_vctLines; // in file order: head line, angle line, the rest
    bool m_bEndOfFile = false;        // reading this block met the end of the file
    std::uint32_t m_nSourceBar = 0;   // the bar read it is of
    long m_lHeadLine = 0;             // the line number of that bar's head line
    bool m_bPassOfBarBefore = false;  // that bar is a second pass of the bar read before it
    // The bar read that newBlock, made by a split of this block, is of.
    void PassSourceTo(CPbzJobProcess& newBlock) const;
};
