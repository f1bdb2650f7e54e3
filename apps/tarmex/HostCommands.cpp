#include "HostCommands.h"

#include "afx/Path.h"
#include "dbi/DbiDatabase.h"
#include "eav/Convert.h"
#include "eav/DataDirectory.h"
#include "eav/EavLockClient.h"
#include "eav/EavPathManager.h"
#include "eav/EavSettings.h"
#include "eav/EavUserMessage.h"
#include "eav/TerminalUserInterface.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "host/Item.h"
#include "host/Job.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzProject.h"

#include <cstdlib>
#include <iostream>
#include <system_error>
#include <unistd.h>

int ReportError(const CEavException& e)
{
    std::cerr << "tarmex: error: " << EavUserMessage(e).ToUtf8() << std::endl;
    return eExitError;
}

namespace {

// The settings file the command line names. It must be there and readable: a mistyped name must not
// run the job with no settings and then create a file under that name.
void UseSettingsFile(const CJobOptions& options)
{
    if (!options.pathSettings)
        return;
    const std::filesystem::path& path = *options.pathSettings;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    const wchar_t* pszCause = nullptr;
    if (!std::filesystem::exists(status))
        pszCause = L"it does not exist";
    else if (std::filesystem::is_directory(status))
        pszCause = L"it is a folder";
    else if (!std::filesystem::is_regular_file(status))
        pszCause = L"it is no regular file";
    else if (::access(path.c_str(), R_OK) != 0)
        pszCause = L"it may not be read";
    if (pszCause)
        throw CEavException(CEavException::FormatText(L"The settings file %s cannot be read: %s", CStringFromPath(path), pszCause));
    EavSettings::SetSettingsFile(CStringFromPath(path));
    // Read now, so that a broken file ends the run before any work.
    EavSettings settings;
    settings.Open(EavSettings::GetProductPath(), false);
}

// The rules data in the order the command line gives precedence to them: --rules, the settings'
// RulesDataDirectory, TARMEX_RULES_DIR (which the database layer reads itself), the bundled demo rules.
void UseRulesDataDirectory(const CJobOptions& options)
{
    if (options.pathRules) {
        DbiSetRulesDataDirectory(*options.pathRules);
        return;
    }
    EavSettings settings;
    if (settings.Open(EavSettings::GetProductPath(), false) && settings.HasValue(g_pszSettingRulesDataDirectory)) {
        const CString strDirectory = settings.GetValueAsString(g_pszSettingRulesDataDirectory, false, nullptr);
        if (!strDirectory.IsEmpty()) {
            DbiSetRulesDataDirectory(PathFromCString(strDirectory));
            return;
        }
    }
    const char* pszEnvironment = std::getenv("TARMEX_RULES_DIR");
    if (!pszEnvironment || !*pszEnvironment)
        DbiSetRulesDataDirectory(PathFromCString(FindBundledFolder(CString::FromUtf8(TARMEX_BUNDLED_RULES_DIR),
                                                                   CEavPathManager::GetApplicationDirectory(), L"rules")));
}

} // namespace

// Settings file, answers and rules data. The import locks live beside the rules data in use, so
// every user of the same data meets the same locks, whichever way each of them named that data.
void SetUpHost(const CJobOptions& options)
{
    UseSettingsFile(options);
    if (options.strAnswer) {
        const int iAnswer = CTerminalUserInterface::ParseAnswer(CString::FromUtf8(*options.strAnswer));
        CTerminalUserInterface::GetObjectW().SetDefaultAnswer(iAnswer);
    }
    UseRulesDataDirectory(options);
    CEavLockClient::SetLockDirectory(CStringFromPath(DbiGetRulesDataDirectory() / "locks"));
}

namespace {

// The host master data: --host-data, else the file the project names. A project without either
// cannot be checked against the profile master.
void LoadHostData(const CJobOptions& options)
{
    std::optional<std::filesystem::path> path = options.pathHostData;
    if (!path)
        path = CHostProjectFile::GetHostDataPath(options.pathProject);
    if (!path)
        throw CEavException(CEavException::FormatText(L"%s: the project names no host master data (\"hostData\"); give it with --host-data",
                                                      CStringFromPath(options.pathProject.filename()).GetString()));
    std::error_code ec;
    if (!options.pathHostData && !std::filesystem::exists(*path, ec)) {
        // The name came from the project, not from the user's command: say where it came from and
        // where it was looked for.
        const std::filesystem::path pathFolder = std::filesystem::absolute(*path).lexically_normal().parent_path();
        throw CEavException(CEavException::FormatText(
            L"The host master data file \"%s\" does not exist in the folder %s (the name comes from \"hostData\" of %s; "
            L"--host-data gives another file)",
            CStringFromPath(path->filename()), CStringFromPath(pathFolder), CStringFromPath(options.pathProject.filename())));
    }
    CHostDataFile::Load(*path);
}

// The folder --out names, made when missing; when it cannot be had, the system's reason is told.
void MakeOutputFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!ec && !std::filesystem::is_directory(path, ec))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
        throw CEavException(CEavException::FormatText(L"The output folder %s cannot be made: %S", CStringFromPath(path).GetString(),
                                                      ec.message()));
}

std::string ToStringForList(double dValue)
{
    return ToString(dValue).ToUtf8();
}

const char* SortName(long lSort)
{
    switch (lSort) {
    case 1: return "general";
    case 2: return "joint";
    case 3: return "window fitting";
    case 4: return "door fitting";
    default: return "not machined";
    }
}

void ListProject(const CPbzProject& project)
{
    std::cout << "Job " << project.GetJob()->GetJobID() << " \"" << project.GetJob()->GetName().ToUtf8() << "\", item "
              << project.GetItem()->GetItemID() << " \"" << project.GetItem()->GetName().ToUtf8() << "\"\n";
    for (const CPbzPlane* pPlane : project.GetPlanes()) {
        std::cout << "Plane " << pPlane->GetPlaneNr() << " \"" << pPlane->GetName().ToUtf8() << "\": "
                  << pPlane->GetWorkPieceCount() << " work piece(s)\n";
        for (const CPbzWorkPiece* pPiece : pPlane->GetWorkPieces()) {
            std::cout << "  Piece " << pPiece->GetID() << "  " << pPiece->GetArticle().ToUtf8() << "  \""
                      << pPiece->GetProfileName().ToUtf8() << "\"  length " << ToStringForList(pPiece->GetLength())
                      << " mm  use case " << pPiece->GetUseCase() << "  system " << pPiece->GetSystem()
                      << "  optimisation";
            if (pPiece->GetOptimNumbers().empty())
                std::cout << " none";
            for (long lNumber : pPiece->GetOptimNumbers())
                std::cout << ' ' << lNumber;
            std::cout << '\n';
            for (const CPbzWorking* pWorking : pPiece->GetWorkingCollection()) {
                std::cout << "    Working sort " << pWorking->GetWorkingSort() << " (" << SortName(pWorking->GetWorkingSort())
                          << ")  type " << pWorking->GetWorkingType() << "  side " << pWorking->GetProfileSide();
                if (pWorking->GetConnection())
                    std::cout << "  connection " << pWorking->GetConnection()->GetID();
                if (pWorking->GetFittingPart())
                    std::cout << "  fitting part " << pWorking->GetFittingPart()->GetID() << " "
                              << pWorking->GetFittingPart()->GetArticle().ToUtf8();
                std::cout << '\n';
            }
        }
    }
}

} // namespace

int RunCheckCommand(const CJobOptions& options)
{
    try {
        UseSettingsFile(options);
        LoadHostData(options);
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(options.pathProject);
        std::cout << options.pathProject.filename().string() << ": sound (" << pProject->GetPlanes().size()
                  << " plane(s), " << pProject->GetWorkPieces().size() << " work piece(s), "
                  << pProject->GetConnections().size() << " connection(s))" << std::endl;
        return eExitSuccess;
    } catch (const CEavException& e) {
        return ReportError(e);
    }
}

int RunJobCommand(const CJobOptions& options)
{
    try {
        SetUpHost(options);
        LoadHostData(options);
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(options.pathProject);
        // Made only for a project that was accepted: a refused one leaves no empty folder behind.
        if (options.pathOut)
            MakeOutputFolder(*options.pathOut);
        if (!options.fnMakeCreator) {
            ListProject(*pProject);
            std::cout << "No job file can be made yet: the job creator is not part of this build." << std::endl;
            return eExitSuccess;
        }
        std::unique_ptr<CPbzCreator> pCreator = options.fnMakeCreator();
        pCreator->SetProject(pProject.get());
        const size_t nFilesBefore = CPbzCreator::s_vctGeneratedFilenames.size();
        switch (pCreator->Run()) {
        case CPbzCreator::eRunCancelled:
            std::cerr << "tarmex: the job was cancelled" << std::endl;
            return eExitCancelled;
        case CPbzCreator::eRunNoJob:
            std::cerr << "tarmex: error: no job file was made (the job holds no part, or its file could not be written)" << std::endl;
            return eExitError;
        case CPbzCreator::eRunJobCreated:
            break;
        }
        for (size_t i = nFilesBefore; i < CPbzCreator::s_vctGeneratedFilenames.size(); ++i)
            std::cout << CPbzCreator::s_vctGeneratedFilenames[i].ToUtf8() << std::endl;
        return eExitSuccess;
    } catch (const CPbzCancelException&) {
        std::cerr << "tarmex: the job was cancelled" << std::endl;
        return eExitCancelled;
    } catch (const CEavUserAbortException&) {
        std::cerr << "tarmex: the job was cancelled" << std::endl;
        return eExitCancelled;
    } catch (const CEavException& e) {
        return ReportError(e);
    }
}
