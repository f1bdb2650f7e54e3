#include "pbz/PbzSetFileNames.h"

#include "afx/Path.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavSettings.h"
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

// The number of a job file name of our own form ("Job" and one to nine digits); 0 for any other name.
// A name after job and item ("4711-3.pbz") must not count: it would set the counter back, and the next
// default name would replace a job file written before.
static long JobNrOfName(const std::filesystem::path& path)
{
    const CString strStem = CStringFromPath(path.stem());
    const int iDigits = strStem.GetLength() - 3;
    bool bOwnName = strStem.Left(3) == L"Job" && iDigits > 0 && iDigits <= 9;
    for (int i = 3; bOwnName && i < strStem.GetLength(); ++i)
        bOwnName = strStem[i] >= L'0' && strStem[i] <= L'9';
    return bOwnName ? UtilConvertToLong(strStem.Right(iDigits)) : 0;
}

// The highest job number: the widest a job file name of our own form takes (nine digits). The counter
// holds a number from 0 to it, so that advancing it can never overflow or wrap to a used number.
static const long s_lMaxJobNr = 999999999;

[[noreturn]] static void ThrowCounterFault(const CString& strWhat)
{
    throw CEavException(CEavException::FormatText(L"%s: value %s of key %s %s",
                                                  EavSettings::DescribeStore().GetString(), s_pszLastJobNr,
                                                  PbzGetSettingsPath().GetString(), strWhat.GetString()));
}

// The job number after lJobNr; refused when the counter has reached its end.
static long NextJobNr(long lJobNr)
{
    if (lJobNr >= s_lMaxJobNr)
        ThrowCounterFault(CEavException::FormatText(L"has reached %ld, the highest job number; no further job file can be numbered",
                                                    s_lMaxJobNr));
    return lJobNr + 1;
}

static CString TarmexFileNameOf(long lJobNr)
{
    CString strName;
    strName.Format(L"Job%05ld.pbz", lJobNr);
    return strName;
}

CString CPbzSetFileNames::CreateTarmexFileName() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return TarmexFileNameOf(NextJobNr(GetLastJobNr())); });
}

CString CPbzSetFileNames::ReserveTarmexFileName(const std::function<bool(const CString&)>& fnTaken) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CString strName;
        // Read, advanced and saved in one hold of the settings: a second run waits and takes the next.
        EavSettings::RunExclusive([&] {
            const long lCounter = GetLastJobNr();
            long lJobNr = NextJobNr(lCounter);
            while (fnTaken(TarmexFileNameOf(lJobNr))) {
                // The counter itself has not reached the end: files took the numbers after it.
                if (lJobNr >= s_lMaxJobNr)
                    ThrowCounterFault(CEavException::FormatText(
                        L"is %ld, and every number after it up to %ld, the highest job number, is taken by a file in the job folder, "
                        L"the next one by %s or its side file; no further job file can be numbered",
                        lCounter, s_lMaxJobNr, TarmexFileNameOf(lCounter + 1).GetString()));
                ++lJobNr;
            }
            CPbzSetting2 settings(PbzGetSettingsPath(), true);
            settings.SetValue(s_pszLastJobNr, lJobNr);
            strName = TarmexFileNameOf(lJobNr);
        });
        return strName;
    });
}

void CPbzSetFileNames::GiveBackTarmexFileName(const CString& strName) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Name = %s;", strName.GetString()); },
                  [&] {
                      const long lJobNr = JobNrOfName(PathFromCString(strName));
                      EavSettings::RunExclusive([&] {
                          if (lJobNr > 0 && GetLastJobNr() == lJobNr)
                              CPbzSetting2(PbzGetSettingsPath(), true).SetValue(s_pszLastJobNr, lJobNr - 1);
                      });
                  });
}

void CPbzSetFileNames::SetJobNrAndDirectoryInRegistry(const CString& strPath) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Path = %s;", strPath.GetString()); },
                  [&] {
                      const std::filesystem::path path = PathFromCString(strPath);
                      const long lJobNr = JobNrOfName(path);
                      EavSettings::RunExclusive([&] {
                          CPbzSetting2 settings(PbzGetSettingsPath(), true);
                          settings.SetValue(s_pszLastJobDirectory, CStringFromPath(path.parent_path()));
                          // Never back: a run that started later may have reserved a higher number. A
                          // name of another form leaves the counter alone, unread.
                          if (lJobNr > 0 && lJobNr > GetLastJobNr())
                              settings.SetValue(s_pszLastJobNr, lJobNr);
                      });
                  });
}

void CPbzSetFileNames::CheckRecordable() const
{
    // Room for the record at its largest: the last job's folder, the longest the system lets a path be,
    // and the number.
    constexpr std::uint64_t s_nRecordBytes = 16 * 1024;
    EavCatchChain(s_pszSource, __LINE__, [&] {
        EavSettings::CheckSavable(s_nRecordBytes);
        // A value standing where the record's key belongs would refuse the record as well.
        CPbzSetting2 settings;
        if (!settings.Open(PbzGetSettingsPath(), true))
            throw CEavException(CEavException::FormatText(L"%s: %s is a value, not a key, so no job can be recorded under it",
                                                          EavSettings::DescribeStore(), PbzGetSettingsPath()));
    });
}

long CPbzSetFileNames::GetLastJobNr() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzSetting2 settings;
        if (!settings.Open(PbzGetSettingsPath(), false) || !settings.HasValue(s_pszLastJobNr))
            return 0L;
        const long lJobNr = settings.GetValueAsLong(s_pszLastJobNr, false, 0);
        if (lJobNr < 0 || lJobNr > s_lMaxJobNr)
            ThrowCounterFault(CEavException::FormatText(L"is %ld, not a job number from 0 to %ld", lJobNr, s_lMaxJobNr));
        return lJobNr;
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
