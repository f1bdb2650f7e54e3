/*
 * Turns two settings values into a dump setting, and a dump kind with its job and item numbers
 * into a folder that exists when the call returns. Both bodies run inside EavCatchChain, which is
 * given this source name and the line of the call.
 */
#include "pbz/PbzDumpSetting.h"
#include "afx/FolderCall.h"

#include "afx/Path.h"
#include "eav/CatchChain.h"
#include "pbz/PbzSetting2.h"

#include <filesystem>
#include <system_error>

static const wchar_t* const s_pszSource = L".\\PbzDumpSetting.cpp";

CPbzDumpSetting CPbzDumpSetting::ReadFromSettings()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzSetting2 settings;
        // Settings that cannot be opened are no error here: the result is the default, with no
        // kind of dump set and an empty directory.
        if (!settings.Open(PbzGetSettingsPath(), false))
            return CPbzDumpSetting();
        const long lSetting = settings.HasValue(L"DumpSetting") ? settings.GetValueAsLong(L"DumpSetting", false, 0) : 0;
        const CString strPath = settings.HasValue(L"DumpPath") ? settings.GetValueAsString(L"DumpPath", false, nullptr) : CString();
        return CPbzDumpSetting(lSetting, strPath);
    });
}

CString CPbzDumpSetting::GetDumpPath(long lKind, long lJobID, long lItemID) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        std::error_code ec;
        std::filesystem::path path = m_strDirectory.IsEmpty() ? CFolderCall::TemporaryFolder(ec) / "tarmex-dumps"
                                                              : PathFromCString(m_strDirectory);
        CString strSub;
        strSub.Format(L"%ld_%ld", lJobID, lItemID);
        CString strKind;
        // The hex has no 0x prefix: kind 0x80 for job 12 and item 3 ends in the subfolders 12_3
        // and 80.
        strKind.Format(L"%lx", lKind);
        path = path / PathFromCString(strSub) / PathFromCString(strKind);
        if (!CFolderCall::MakeFoldersHeld(path, ec))
            throw CEavException(CEavException::FormatText(L"Dump folder %s cannot be made: %S",
                                                          ShownPath(path).GetString(), ec.message().c_str()),
                                s_pszSource, __LINE__);
        // The host hands out folders with their separator at the end.
        return CStringFromPath(path) + static_cast<wchar_t>(std::filesystem::path::preferred_separator);
    });
}
