#include "pbz/PbzSetFileNames.h"

#include "afx/Path.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pbz/PbzSetting2.h"

#include <filesystem>

static const wchar_t* const s_pszSource = L".\\PbzSetFileNames.cpp";

static const wchar_t* const s_pszLastJobNr = L"LastJobNr";
static const wchar_t* const s_pszLastJobDirectory = L"LastJobDirectory";
static const wchar_t* const s_pszLastJobName = L"LastJobName";

// A recorded text value, empty when nothing was recorded.
static CString ReadRecordedText(const wchar_t* pszName)
{
    CPbzSetting2 settings;
    if (!settings.Open(PbzGetSettingsPath(), false) || !settings.HasValue(pszName))
        return CString();
    return settings.GetValueAsString(pszName, false, nullptr);
}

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
                      const std::filesystem::path path = PathFromCString(strPath);
                      CPbzSetting2 settings(PbzGetSettingsPath(), true);
                      settings.SetValue(s_pszLastJobDirectory, CStringFromPath(path.parent_path()));
                      // Only a name of our own form ("Job" and up to nine digits) moves the counter. A
                      // name after job and item ("4711-3.pbz") would otherwise set it back, and the next
                      // default name would replace a job file written before.
                      const CString strStem = CStringFromPath(path.stem());
                      const int iDigits = strStem.GetLength() - 3;
                      bool bOwnName = strStem.Left(3) == L"Job" && iDigits > 0 && iDigits <= 9;
                      for (int i = 3; bOwnName && i < strStem.GetLength(); ++i)
                          bOwnName = strStem[i] >= L'0' && strStem[i] <= L'9';
                      if (bOwnName)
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
    return EavCatchChain(s_pszSource, __LINE__, [&] { return ReadRecordedText(s_pszLastJobDirectory); });
}

CString CPbzSetFileNames::GetLastJobName() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return ReadRecordedText(s_pszLastJobName); });
}

void CPbzSetFileNames::SetLastJobName(const CString& strPath) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Path = %s;", strPath.GetString()); },
                  [&] {
                      CPbzSetting2 settings(PbzGetSettingsPath(), true);
                      settings.SetValue(s_pszLastJobName, strPath);
                      settings.SetValue(s_pszLastJobDirectory, CStringFromPath(PathFromCString(strPath).parent_path()));
                  });
}
