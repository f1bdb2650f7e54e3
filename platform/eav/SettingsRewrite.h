#pragma once

// The settings file's rewrite in place and the judgement of the copy that makes it safe. A settings file that
// another name shares (a hard link, a bind mount) is rewritten in place, which holds for a moment a new head
// over an old tail: the new text is first kept whole in a copy beside it ("<file>.rewriting"), headed by what
// identifies both texts, and every reader tells from that head a whole text from a torn one. EavSettings.cpp
// keeps the settings document; this is how its file is written and mended.

#include "afx/Digest.h"
#include "afx/String.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace SettingsRewrite
{

// A settings file holds a few dozen values; one far larger is no settings file, and reading it on every
// run would cost the time and memory of its size.
constexpr std::uint64_t s_nMaxSettingsBytes = std::uint64_t{1} << 20;

// The in-place rewrite writes a page at a time.
constexpr size_t s_nRewritePage = 4096;

// What a copy beside a settings file is to the reading user.
struct SRewriteCopy
{
    enum class EState
    {
        eNone,      // no copy
        eNotWhole,  // this program's, cut short or with bytes that differ from its head
        eUntrusted, // no copy of a save: no regular file, or made by a user who could not have written the file
        eWhole,     // whole: strText is the text it brings
    };
    EState eState = EState::eNone;
    std::string strWhyUntrusted; // for eUntrusted: what it is, in the user's words
    std::string strText;
    // What the text it replaces was; false for a copy of an earlier version, which does not say.
    bool bKnowsReplaced = false;
    size_t nReplacedBytes = 0;
    unsigned long long nReplacedDigest = 0;
    std::vector<unsigned long long> vctReplacedPages;

    // Whether strFile is a file the copy was made over: the old text, the new one, or a rewrite of the one
    // by the other cut off between pages (the new text padded with blanks to the old length, the room taken
    // for a longer one zeros until written).
    bool IsMadeFor(std::string_view strFile) const
    {
        if (strFile == strText)
            return true;
        if (!bKnowsReplaced)
            return false;
        if (strFile.size() == nReplacedBytes && CDigest::Of(strFile) == nReplacedDigest)
            return true;
        const size_t nPadded = std::max(strText.size(), nReplacedBytes);
        if (strFile.size() < nReplacedBytes || strFile.size() > nPadded)
            return false;
        for (size_t nAt = 0; nAt < strFile.size(); nAt += s_nRewritePage) {
            const std::string_view strPage = strFile.substr(nAt, s_nRewritePage);
            // The new text's page, padded.
            bool bNew = true;
            for (size_t i = 0; bNew && i < strPage.size(); ++i)
                bNew = strPage[i] == (nAt + i < strText.size() ? strText[nAt + i] : ' ');
            if (bNew)
                continue;
            // The old text's page, zeros beyond its end.
            const size_t nOldEnd = std::min(nAt + strPage.size(), std::max(nAt, nReplacedBytes));
            if (nAt < nReplacedBytes &&
                (nAt / s_nRewritePage >= vctReplacedPages.size() ||
                 CDigest::Of(strFile.substr(nAt, nOldEnd - nAt)) != vctReplacedPages[nAt / s_nRewritePage]))
                return false;
            if (strFile.substr(nOldEnd, nAt + strPage.size() - nOldEnd).find_first_not_of('\0') != std::string_view::npos)
                return false;
        }
        return true;
    }
};

// What the read of a settings file made of a copy beside it.
struct SCutRewrite
{
    std::optional<std::string> strText; // the text the settings are, when it is not the file's own
    bool bLeft = false;                  // a copy stays: the file may still be torn
    bool bUntrusted = false;             // what stays is no copy of a save: it says nothing of the file
    std::string strWhyUntrusted;         // what it is, for the line that names it
};

// Makes a name made or removed in the folder of file last through a crash.
void SyncFolderOf(const std::filesystem::path& file);
// "<file>.rewriting".
std::filesystem::path RewriteCopyOf(const std::filesystem::path& file);
// The copy beside file, judged (see SettingsRewrite.cpp).
SRewriteCopy ReadRewriteCopy(const std::filesystem::path& file);
// Removes the copy beside file; answers 0 or the errno of a copy that stays.
int RemoveRewriteCopy(const std::filesystem::path& file);
// The settings text of file when a rewrite in place was cut off (see SettingsRewrite.cpp); fnIsSound tells a
// text that reads as settings.
SCutRewrite TextOfCutRewrite(const std::filesystem::path& file, const CString& strFile, bool bMayFinish,
                             const std::function<bool(const std::string&)>& fnIsSound);
// Rewrites file (strFile as the user named it) in place with strText, its new text first kept whole in the
// copy beside it, made with mode. Throws CFileException* naming strFile when it fails.
void RewriteInPlace(const std::filesystem::path& file, const CString& strFile, mode_t mode, const std::string& strText);

} // namespace SettingsRewrite
