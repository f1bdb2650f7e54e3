#include "TestRulesDatabase.h"

#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "job/TarmexFixingPosition/TarmexFixingPosition.h"

#include <atomic>
#include <chrono>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path NewTemporaryDirectory()
{
    static std::atomic<long> s_lCounter{0};
    const auto llTicks = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        const std::string strName = "tarmex-rules-" + std::to_string(::getpid()) + "-" + std::to_string(llTicks) + "-" +
                                    std::to_string(++s_lCounter);
        const std::filesystem::path path = std::filesystem::temp_directory_path() / strName;
        if (std::filesystem::create_directory(path))
            return path;
    }
}

} // namespace

CTestRulesDatabase::CTestRulesDatabase(bool bWithDemoRows, const std::filesystem::path& pathDataDir)
    : m_pathDirectory(NewTemporaryDirectory()), m_pathPrevious(DbiGetRulesDataDirectory()),
      m_bPreviousDurable(DbiGetDurableWrites())
{
    DbiSetDurableWrites(false); // throw-away files: no need to wait for the disk
    TarmexDeclareTables();      // the same tables the database tool creates
    try {
        DbiBuildRulesDatabases(pathDataDir, m_pathDirectory, bWithDemoRows);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove_all(m_pathDirectory, ec);
        DbiSetDurableWrites(m_bPreviousDurable);
        throw;
    }
    DbiSetRulesDataDirectory(m_pathDirectory);
    // The flat clamping positions are read once per process: a test on this folder must not clamp by
    // the rows of a folder an earlier test of the same process made.
    CTarmexFixingPosition::GetObjectW().Reinitialize();
}

CTestRulesDatabase::~CTestRulesDatabase()
{
    DbiSetRulesDataDirectory(m_pathPrevious);
    DbiSetDurableWrites(m_bPreviousDurable);
    std::error_code ec;
    std::filesystem::remove_all(m_pathDirectory, ec);
}

std::filesystem::path CTestRulesDatabase::GetFile(const wchar_t* pszDatabase) const
{
    return m_pathDirectory / DbiGetDatabaseFileName(pszDatabase).ToUtf8();
}
