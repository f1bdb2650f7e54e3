#include "pbz/PbzSetFileNames.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pbz/PbzSetting2.h"

#include <filesystem>

static const wchar_t* const s_pszSource = L".\\PbzSetFileNames.cpp";

static const wchar_t* const s_pszLastJobNr = L"LastJobNr";
static const wchar_t* const s_pszLastJobDirectory = L"LastJobDirectory";

CString CPbzSetFileNames::CreateTarmexFileName() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CString strName;
        strName.Format(L"Job%05ld.pbz", GetLastJobNr() + 1);
        return strName;
    });
}

void CPbzSetFileNames::SetJobNrAndDirectoryInRegistry(const CString& strPath) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Path = %s;", strPath.GetString()); },
                  [&] {
                      const std::filesystem::path path(strPath.Str());
                      CPbzSetting2 settings(PbzGetSettingsPath(), true);
                      settings.SetValue(s_pszLastJobDirectory, CString(path.parent_path().wstring()));
                      const CString strStem(path.stem().wstring());
                      int iDigits = 0;
                      while (iDigits < strStem.GetLength() && iswdigit(strStem[strStem.GetLength() - 1 - iDigits]))
                          ++iDigits;
                      // Nine digits at most: a longer run is no job number of ours.
                      if (iDigits > 0 && iDigits <= 9)
                          settings.SetValue(s_pszLastJobNr, UtilConvertToLong(strStem.Right(iDigits)));
                  });
}

long CPbzSetFileNames::GetLastJobNr() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzSetting2 settings;
        if (!settings.Open(PbzGetSettingsPath(), false) || !settings.HasValue(s_pszLastJobNr))
            return 0L;
        return settings.GetValueAsLong(s_pszLastJobNr, false, 0);
    });
}

CString CPbzSetFileNames::GetLastJobDirectory() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzSetting2 settings;
        if (!settings.Open(PbzGetSettingsPath(), false) || !settings.HasValue(s_pszLastJobDirectory))
            return CString();
        return settings.GetValueAsString(s_pszLastJobDirectory, false, nullptr);
    });
}
