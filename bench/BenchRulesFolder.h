// The rules-data folder a benchmark runs on: built fresh from the source tables in the temporary
// directory and removed with everything that holds it open. A header, not a source: every *_bench.cpp
// is an executable of its own.

#pragma once

#include "TarmexLibrary.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "host/HostDataFile.h"
#include "job/PbzAluCreator.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

// The folder of the source tables: TARMEX_DATA_DIR, else the source tree's data/.
inline std::filesystem::path BenchDataDirectory()
{
    if (const char* pszDir = std::getenv("TARMEX_DATA_DIR"))
        return pszDir;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

// A fresh rules-data folder "tarmex-<name>-bench-<pid>" made the rules-data directory, with the
// settings of strSettingsJson in memory. A bench's own set-up holds it as its FIRST member, so that the
// folder is there before any other member (a creator reads the settings table when it is made) and is
// removed only after all of them are gone. Not copyable: one folder, one owner.
class CBenchRulesFolder
{
public:
    explicit CBenchRulesFolder(const std::string& strName, const std::string& strSettingsJson = "{}")
        : m_path(std::filesystem::temp_directory_path() /
                 ("tarmex-" + strName + "-bench-" + std::to_string(::getpid())))
    {
        EavSettings::LoadFromJson(strSettingsJson);
        TarmexDeclareTables();
        DbiBuildRulesDatabases(BenchDataDirectory(), m_path, false);
        DbiSetRulesDataDirectory(m_path);
    }
    // Releases the hub's caches and the settings object (they hold rows of this folder), closes the
    // databases, forgets the settings and removes the folder; a folder that will not go is left.
    ~CBenchRulesFolder()
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CTarmexSettings::DeleteObject();
        DbiCloseAllDatabases();
        EavSettings::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CBenchRulesFolder(const CBenchRulesFolder&) = delete;
    CBenchRulesFolder& operator=(const CBenchRulesFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // The settings row of machine 30342 (with repetition) that a creator made afterwards runs on: the
    // table is built empty, and without its machine's row a creator runs on the row's initial values.
    void AddMachineSettings() const
    {
        CDirectSQL settings;
        settings.Connect(L"pbzuser1");
        settings.Execute(L"INSERT INTO PbzSettings (TextNrPbz, UserID, CurrentPbz, Repetition, RepOption) "
                         L"VALUES (30342, -1, 1, 1, 0)");
    }

private:
    std::filesystem::path m_path; // below the temporary directory; the process id keeps runs apart
};

// The folder of a bench that runs whole jobs: the demo rules in "rules" (the command-line host run as a
// child and this process both work on them), the job files in "out", and whatever else the bench puts
// there; all removed at the end, with the caches that hold rows of the rules.
class CBenchJobFolder
{
public:
    explicit CBenchJobFolder(const std::string& strName)
        : m_path(std::filesystem::temp_directory_path() / ("tarmex-" + strName + "-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_path / "out");
        TarmexRegisterSerialClasses();
        TarmexDeclareTables();
        DbiSetDurableWrites(false);
        DbiBuildRulesDatabases(BenchDataDirectory(), m_path / "rules", true);
        DbiSetRulesDataDirectory(m_path / "rules");
    }
    ~CBenchJobFolder()
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CTarmexSettings::DeleteObject();
        CHostDataFile::Clear();
        EavSettings::Reset();
        DbiCloseAllDatabases();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CBenchJobFolder(const CBenchJobFolder&) = delete;
    CBenchJobFolder& operator=(const CBenchJobFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The base of a bench's rules: the fresh folder first, then the job creator a bench makes on it once
// its rows are in (the creator reads the settings when it is made), gone before the folder is.
class CBenchCreatorRules
{
public:
    CPbzAluCreator& Creator() { return *m_pCreator; }

protected:
    explicit CBenchCreatorRules(const std::string& strName, const std::string& strSettingsJson = "{}")
        : m_folder(strName, strSettingsJson)
    {
    }
    ~CBenchCreatorRules() = default;

    void MakeCreator()
    {
        m_pCreator = std::make_unique<CPbzAluCreator>();
        m_pCreator->Init();
    }
    void DropCreator() { m_pCreator.reset(); }

    CBenchRulesFolder m_folder; // first: there before the creator is made, gone after it

private:
    std::unique_ptr<CPbzAluCreator> m_pCreator;
};
