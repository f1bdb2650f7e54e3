#include "job/TarmexFilteredPair.h"

#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "afx/StdioFile.h"
#include "eav/EavException.h"
#include "eav/EavFile.h"
#include "eav/MessageBox.h"
#include "job/TarmexJobFile.h"
#include "job/TarmexJobFilePair.h"
#include "jobfilter/PbzJob.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace {

// The number a group's line of a side file closes with ("Gruppe     4711 ... 102 "); none where it closes otherwise.
std::optional<long> GroupNumber(std::wstring_view line)
{
    while (!line.empty() && (line.back() == L' ' || line.back() == L'\r'))
        line.remove_suffix(1);
    const size_t nBlank = line.find_last_of(L' ');
    const std::wstring_view number = nBlank == std::wstring_view::npos ? std::wstring_view() : line.substr(nBlank + 1);
    if (number.empty() || number.size() > 9 || number.find_first_not_of(L"0123456789") != std::wstring_view::npos)
        return std::nullopt;
    return std::stol(std::wstring(number));
}

// The optimisation numbers that head the groups a side file lists; empty where no side file stands under strSidePath;
// none where it cannot be read or a group's line holds no number, so that what it lists cannot be told. A group is
// known by its place, not by its heading, whose words the text table gives and a user may change between the job and
// the filter: the side file's title, then for each group an empty line, the group's line, an empty line and its bars'
// lines (two at least: a group of one bar is listed nowhere).
std::optional<std::set<long>> GroupsListedIn(const CString& strSidePath)
{
    std::error_code ec;
    const std::filesystem::file_status status = CFolderCall::StatusHeld(PathFromCString(strSidePath), ec);
    if (ec)
        return std::nullopt;
    if (status.type() == std::filesystem::file_type::not_found)
        return std::set<long>();
    if (status.type() != std::filesystem::file_type::regular)
        return std::nullopt;
    // A side file's lines are short: a line past the bound is no side file's, and what it lists cannot be told.
    constexpr std::size_t s_nMaxSideLine = 4096;
    std::set<long> setListed;
    try {
        CStdioFile file;
        if (!CEavFile::ReadFileRepeat(strSidePath, file, CFile::typeBinary))
            return std::nullopt;
        file.SetMaxLineLength(s_nMaxSideLine);
        CString strLine, strAfterEmpty;
        bool bEmptyBefore = false, bAfterEmpty = false;
        while (file.ReadString(strLine)) {
            if (file.GetLineLength() > s_nMaxSideLine)
                return std::nullopt;
            const bool bEmpty = strLine.IsEmpty() || strLine == L"\r";
            // A line between two empty lines heads a group.
            if (bAfterEmpty && bEmpty) {
                const std::optional<long> lNumber = GroupNumber(strAfterEmpty.Str());
                if (!lNumber)
                    return std::nullopt;
                setListed.insert(*lNumber);
            }
            bAfterEmpty = bEmptyBefore && !bEmpty;
            if (bAfterEmpty)
                strAfterEmpty = strLine;
            bEmptyBefore = bEmpty;
        }
        file.Close();
    } catch (CFileException* pException) {
        pException->Delete();
        return std::nullopt;
    } catch (const CEavException&) {
        return std::nullopt;
    }
    return setListed;
}

// What the filtered file holds of the bars the filter read, for the pair's rule on the side file: each bar read,
// standing where a block of it was written, and with the bars its head line stands for where the side file may
// list it (pListed: the groups it lists, by the number of their head bar; null: what it lists cannot be told, so
// any bar of several may be listed). A bar the save did not see cannot be told.
CTarmexJobFilePair::CHeldBars HeldBarsOf(const CPbzSavedBars& saved, const std::set<long>* pListed)
{
    std::vector<bool> vctStands(saved.GetBarsRead(), false);
    for (const CPbzSavedBars::SBlock& block : saved.GetBlocks()) {
        if (block.nBar >= vctStands.size())
            return CTarmexJobFilePair::CHeldBars::CannotBeTold();
        vctStands[block.nBar] = true;
    }
    CTarmexJobFilePair::CHeldBars held;
    for (std::uint32_t nBar = 0; nBar < saved.GetBarsRead(); ++nBar) {
        const long lRepetition = saved.GetRepetition(nBar);
        if (lRepetition < 1)
            return CTarmexJobFilePair::CHeldBars::CannotBeTold();
        // Identical bars under one number that the side file does not list as a group (a record of bars the job
        // did not group) leave its lists true, whatever becomes of them.
        const bool bListable = !pListed || pListed->contains(saved.GetOptimizeNumber(nBar));
        held.Bar(bListable ? lRepetition : 1, vctStands[nBar]);
    }
    return held;
}

// Runs fnWrite, a writer of the staged file strStaged: a fault of the staged file is the target's to the user, the
// temporary name meaning nothing to anyone.
template <class Write>
auto NamingTheTarget(const CString& strStaged, const CString& strTarget, Write fnWrite)
{
    try {
        return fnWrite();
    } catch (const CEavException& e) {
        CString strText = e.GetText();
        if (strText.Replace(ShownPath(strStaged).GetString(), ShownPath(strTarget).GetString()) == 0)
            throw;
        CEavException named(strText, e.GetLevel());
        for (const auto& [strPath, lLine] : e.GetPaths())
            named.AddPath(strPath, lLine);
        for (const CString& strMessage : e.GetMessages())
            named.AddMessage(strMessage);
        throw named;
    }
}

// Writes the bytes of the file strFrom to strTo, which is replaced only when all were written. False when either
// file cannot be opened (the file service has told the user); a fault while reading or writing passes on.
bool CopyFileBytes(const CString& strFrom, const CString& strTo)
{
    CStdioFile from;
    if (!CEavFile::ReadFileRepeat(strFrom, from, CFile::typeBinary))
        return false;
    CStdioFile to; // discarded unless Close succeeds
    if (!CEavFile::CreateFileRepeat(strTo, to, CFile::typeBinary))
        return false;
    char acBytes[65536];
    for (unsigned n = 0; (n = from.Read(acBytes, sizeof acBytes)) > 0;)
        to.Write(acBytes, n);
    from.Close();
    to.Close();
    return true;
}

} // namespace

void CTarmexFilteredPair::RefuseFolderTarget(const CString& strTarget)
{
    std::error_code ec;
    if (CFolderCall::IsFolderHeld(PathFromCString(strTarget), ec))
        CFileException::ThrowErrno(EISDIR, strTarget);
}

CPbzFilter::EJobResult CTarmexFilteredPair::Save(CPbzFilter& filter, const CString& strSource, CString& strTarget,
                                                 const CPbzFilter::TargetChooser& chooseTarget, bool bWriteAll,
                                                 const std::function<void()>& fnBeforeWrite, CPbzSavedBars* pSaved)
{
    const CString strProposal = strTarget;
    // A folder is refused before any bar is read: the filter's notes on a file that can go nowhere would tell of work
    // that is thrown away.
    RefuseFolderTarget(strProposal);
    // Filtered in place, the side file under the source's name is the pair's to judge by what the file written holds
    // (the filter cannot write its list again); beside another target it goes with the publish.
    const auto sideOf = [&](const CString& strName) {
        return strName == strSource ? CTarmexJobFilePair::ESide::eKept : CTarmexJobFilePair::ESide::eNone;
    };
    CTarmexJobFilePair proposed;
    proposed.Begin(strProposal, GetCompressListFilePath(strProposal), sideOf(strProposal), true);
    CPbzSavedBars saved;
    // A filter that leaves no bar makes no job file, whatever the answer: the question is not asked.
    bool bNoBar = false;
    const CPbzFilter::EJobResult eResult = NamingTheTarget(proposed.GetStagedJob(), strProposal, [&] {
        return CPbzJob::FilterFile(strSource, proposed.GetStagedJob(), &filter, bWriteAll, fnBeforeWrite, [&] {
            bNoBar = saved.GetBlocks().empty();
            return bNoBar || chooseTarget(strTarget);
        }, &saved);
    });
    if (eResult != CPbzFilter::JobWritten)
        return eResult;
    if (pSaved)
        *pSaved = saved;
    if (bNoBar) {
        // A target that never stood is told as not made, not as one that "stays as it was".
        std::error_code ec;
        const std::filesystem::file_status status = CFolderCall::StatusHeld(PathFromCString(strTarget), ec);
        CString strLeft = L"nothing was written";
        if (!ec && status.type() == std::filesystem::file_type::not_found)
            strLeft = CEavException::FormatText(L"no job file %s was made", ShownPath(strTarget));
        else if (!ec)
            strLeft += CEavException::FormatText(L", and %s stays as it was", ShownPath(strTarget));
        DbiMessageBox(CEavException::FormatText(L"The job file %s would hold no bar: the filter left every bar out (named above); %s",
                                                ShownPath(strTarget), strLeft),
                      MB_ICONERROR, nullptr, false);
        return CPbzFilter::JobFailed;
    }
    CTarmexJobFilePair chosen;
    CTarmexJobFilePair& pair = strTarget == strProposal ? proposed : chosen;
    if (strTarget != strProposal) {
        RefuseFolderTarget(strTarget);
        chosen.Begin(strTarget, GetCompressListFilePath(strTarget), sideOf(strTarget), true);
        if (!NamingTheTarget(chosen.GetStagedJob(), strTarget, [&] { return CopyFileBytes(proposed.GetStagedJob(), chosen.GetStagedJob()); }))
            return CPbzFilter::JobFailed;
        proposed.Discard();
    }
    // In place, the side file is judged by the groups it lists; another target's side file goes with the publish.
    const std::optional<std::set<long>> listed =
        pair.GetSide() == CTarmexJobFilePair::ESide::eKept ? GroupsListedIn(pair.GetSidePath()) : std::nullopt;
    pair.DecideSide(HeldBarsOf(saved, listed ? &*listed : nullptr));
    pair.Tell(pair.Publish());
    return CPbzFilter::JobWritten;
}
