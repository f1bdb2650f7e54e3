#include "job/TarmexFilteredPair.h"

#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "afx/StdioFile.h"
#include "eav/EavException.h"
#include "eav/EavFile.h"
#include "eav/MessageBox.h"
#include "job/TarmexJobFile.h"
#include "job/TarmexJobFilePair.h"
#include "jobfilter/PbzJob.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace {

// What a side file lists: the optimisation numbers that head its groups, or why it is no side file whose list can be
// read (strNoList, in words that complete "the side file … was removed: "). A value.
struct SSideFileList
{
    bool bStands = false;     // a side file stands under the name
    std::set<long> setListed; // the numbers that head its groups
    CString strNoList;        // not empty: what it lists cannot be read, and why
};

// The number a line of a side file closes with ("Gruppe     4711 ... 102 "), behind a blank; none where it closes
// otherwise.
std::optional<long> ClosingNumber(std::wstring_view line)
{
    while (!line.empty() && line.back() == L' ')
        line.remove_suffix(1);
    const size_t nBlank = line.find_last_of(L' ');
    const std::wstring_view number = nBlank == std::wstring_view::npos ? std::wstring_view() : line.substr(nBlank + 1);
    if (number.empty() || number.size() > 9 || number.find_first_not_of(L"0123456789") != std::wstring_view::npos)
        return std::nullopt;
    return std::stol(std::wstring(number));
}

// Reads the side file under strSidePath by what each line says, not by where it stands: after its title, every line
// that holds more than blanks is a group's line or a bar's, of one form, a heading of ten columns, the job, the item,
// the bar's name and the bar's optimisation number at its end. The groups' lines share the heading of the file's first
// such line (a side file begins with a group), the bars' lines another; the words of both come from the text table,
// which a user may change between the job and the filter, so neither is compared with the table. An editor that
// drops or fills an empty line beside a group's line changes nothing of what the file lists; a line of any other form,
// a third heading, or no group at all is no side file's, and is named.
SSideFileList ListedIn(const CString& strSidePath)
{
    SSideFileList list;
    std::error_code ec;
    const std::filesystem::file_status status = CFolderCall::StatusHeld(PathFromCString(strSidePath), ec);
    if (!ec && status.type() == std::filesystem::file_type::not_found)
        return list;
    list.bStands = true;
    if (ec) {
        list.strNoList = CEavException::FormatText(L"it cannot be looked at (%s)", CString::FromUtf8(ec.message()));
        return list;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        list.strNoList = L"it is no regular file";
        return list;
    }
    // A side file's lines are short: a line past the bound is no side file's.
    constexpr std::size_t s_nMaxSideLine = 4096;
    try {
        CStdioFile file;
        if (!CEavFile::ReadFileRepeat(strSidePath, file, CFile::typeBinary)) {
            list.strNoList = L"it cannot be read";
            return list;
        }
        file.SetMaxLineLength(s_nMaxSideLine);
        CString strLine;
        long lLine = 0;
        std::optional<std::wstring> strGroupHeading, strBarHeading;
        while (file.ReadString(strLine)) {
            ++lLine;
            std::wstring_view line = strLine.Str();
            if (!line.empty() && line.back() == L'\r')
                line.remove_suffix(1);
            if (lLine == 1 || line.find_first_not_of(L" \t") == std::wstring_view::npos)
                continue; // the title, and the empty lines between the groups
            const std::optional<long> lNumber = file.GetLineLength() > s_nMaxSideLine || line.size() < 11 || line[0] == L' '
                                                    ? std::nullopt
                                                    : ClosingNumber(line);
            const std::wstring heading(line.substr(0, 10));
            if (!lNumber || (strGroupHeading && heading != *strGroupHeading && strBarHeading && heading != *strBarHeading)) {
                list.strNoList = CEavException::FormatText(
                    L"its line %ld %s is no line of a side file, which holds after its title only empty lines and the lines of the "
                    L"groups of identical bars and of their bars, each closing with a bar's optimisation number",
                    lLine, QuotedText(CString(line)).GetString());
                return list;
            }
            if (!strGroupHeading)
                strGroupHeading = heading;
            if (heading == *strGroupHeading)
                list.setListed.insert(*lNumber);
            else if (!strBarHeading)
                strBarHeading = heading;
        }
        file.Close();
    } catch (CFileException* pException) {
        list.strNoList = L"it cannot be read (" + pException->GetReason() + L")";
        pException->Delete();
        return list;
    } catch (const CEavException& e) {
        list.strNoList = L"it cannot be read (" + e.GetText() + L")";
        return list;
    }
    if (list.setListed.empty())
        list.strNoList = L"it lists no group of identical bars, as every side file does";
    return list;
}

// What the filtered file holds of the bars the filter read, for the pair's rule on the side file: whether a bar of
// those the side file may list (pListed: the groups it lists, by the number of their head bar; null: what it lists
// cannot be told, so any bar of several) was left out, a bar's passes taken as one.
CTarmexJobFilePair::CHeldBars HeldBarsOf(const CPbzSavedBars& saved, const std::set<long>* pListed)
{
    CTarmexJobFilePair::CHeldBars held;
    // Identical bars under one number that the side file does not list as a group (a record of bars the job did not
    // group) leave its lists true, whatever becomes of them.
    bool bLeftOut = !pListed && saved.IsSeveralLeftOut();
    if (pListed)
        for (const long lNumber : *pListed)
            bLeftOut = bLeftOut || saved.IsSeveralLeftOutUnder(lNumber);
    if (bLeftOut)
        held.ListedBarLeftOut();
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

namespace {

// The output folder a released job file's side file lies in, as the filter command was given it.
CString s_strOutputFolder;

} // namespace

void CTarmexFilteredPair::SetOutputFolder(const CString& strFolder) { s_strOutputFolder = strFolder; }

CString CTarmexFilteredPair::OutputFolder()
{
    if (!s_strOutputFolder.IsEmpty())
        return s_strOutputFolder;
    // As a job reads it: the current machine type's row of the rules, a relative folder counted from where the run stands.
    CString strFolder = CTarmexDBHandling::GetObjectTarmexSettings()
                            ->GetData(CTarmexDBHandling::GetObjectTarmexSettings()->GetTarmexTextNr())
                            .GetOutputDirectory();
    strFolder.TrimRight(L"\\/");
    return strFolder;
}

CPbzFilter::EJobResult CTarmexFilteredPair::Save(CPbzFilter& filter, const CString& strSource, CString& strTarget,
                                                 const CPbzFilter::TargetChooser& chooseTarget, bool bWriteAll,
                                                 const std::function<void()>& fnBeforeWrite, CPbzSavedBars* pSaved)
{
    const CString strProposal = strTarget;
    // A folder is refused before any bar is read: the filter's notes on a file that can go nowhere would tell of work
    // that is thrown away.
    RefuseFolderTarget(strProposal);
    // The source's side file where the pair's rule places it: beside it, or, of a released job file, in the output
    // folder. Where the filter changes the source, in place or into the place of its side file (a released job file
    // filtered into the output folder), that side file is the pair's to judge by what the file written holds (the
    // filter cannot write its list again); beside any other target the side file there goes with the publish.
    bool bReleased = false;
    CString strSourceSide = CTarmexJobFilePair::SidePathOf(strSource, CString(), &bReleased);
    if (bReleased)
        strSourceSide = CTarmexJobFilePair::SidePathOf(strSource, OutputFolder());
    const auto sidePathOf = [&](const CString& strName) { return strName == strSource ? strSourceSide : GetCompressListFilePath(strName); };
    const auto sideOf = [&](const CString& strName) {
        return strName == strSource || (!strSourceSide.IsEmpty() && GetCompressListFilePath(strName) == strSourceSide)
                   ? CTarmexJobFilePair::ESide::eKept
                   : CTarmexJobFilePair::ESide::eNone;
    };
    CTarmexJobFilePair proposed;
    proposed.Begin(strProposal, sidePathOf(strProposal), sideOf(strProposal), true);
    // What the file holds of the bars is counted, not kept bar by bar, unless the caller asks for it: a group's standing
    // needs no record per bar.
    CPbzSavedBars saved(pSaved != nullptr);
    // A filter that leaves no bar makes no job file, whatever the answer: the question is not asked.
    bool bNoBar = false;
    const CPbzFilter::EJobResult eResult = NamingTheTarget(proposed.GetStagedJob(), strProposal, [&] {
        return CPbzJob::FilterFile(strSource, proposed.GetStagedJob(), &filter, bWriteAll, fnBeforeWrite, [&] {
            bNoBar = !saved.HasBlockWritten();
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
        chosen.Begin(strTarget, sidePathOf(strTarget), sideOf(strTarget), true);
        if (!NamingTheTarget(chosen.GetStagedJob(), strTarget, [&] { return CopyFileBytes(proposed.GetStagedJob(), chosen.GetStagedJob()); }))
            return CPbzFilter::JobFailed;
        proposed.Discard();
    }
    if (bReleased && strSourceSide.IsEmpty())
        DbiMessageBox(CEavException::FormatText(L"the job file %s lies in the folder of released jobs, and its side file in the output folder, "
                                                L"which this run cannot tell (no --out was given, and the rules' settings row names no "
                                                L"OutputDirectory): a side file of it there was not looked at, and may list bars the filter "
                                                L"left out",
                                                ShownPath(strSource)),
                      MB_ICONWARNING, nullptr, false);
    // Another target takes over the source's side file where that side file is the source's by the pair's rule (a
    // released job file's, standing alone in the output folder the target lies in), also where this run was given no
    // output folder. One carried so that it stays is told: the target is its job file now.
    if (strTarget != strSource && pair.GetSide() != CTarmexJobFilePair::ESide::eKept)
        pair.TakeSideOf(strSource);
    bool bCarriedAndKept = false;
    if (pair.GetSide() == CTarmexJobFilePair::ESide::eKept) {
        // Another job file may own the side name (a job file of the released job file's name in the output folder): its
        // side file is never the filter's to judge.
        pair.SetSideListsOf(strSource);
        if (const CTarmexJobFilePair::EVerdict eOwner = pair.DecideSideNameOwner(strSource); eOwner != CTarmexJobFilePair::EVerdict::eUnchanged)
            pair.Tell(eOwner);
        else if (const SSideFileList list = ListedIn(pair.GetSidePath()); !list.strNoList.IsEmpty())
            pair.DecideSideUnreadable(list.strNoList);
        else if (list.bStands)
            bCarriedAndKept = pair.DecideSide(HeldBarsOf(saved, &list.setListed)) == CTarmexJobFilePair::EVerdict::eUnchanged &&
                              strTarget != strSource;
    }
    const CTarmexJobFilePair::EVerdict eSide = pair.Publish();
    pair.Tell(bCarriedAndKept && eSide == CTarmexJobFilePair::EVerdict::eUnchanged ? CTarmexJobFilePair::EVerdict::eCarried : eSide);
    return CPbzFilter::JobWritten;
}
