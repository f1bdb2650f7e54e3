#include "HostCommands.h"

#include "afx/AtomicFile.h"
#include "afx/FileLockWait.h"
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
#include "host/MatpotLengthData.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzCreator.h"
#include "host/OptFacade.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzField.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSetFileNames.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <unistd.h>
#include <variant>
#include <vector>

std::filesystem::path NormalPath(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::filesystem::path pathWhole = std::filesystem::absolute(path, ec);
    return (ec ? path : pathWhole).lexically_normal();
}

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

// The user's own rules folder, made from the bundled demo rules on first use (and said so). The
// bundled folder is never used itself: a restore or a table-number update would rewrite the rules
// that every later run, and the next build's demo, start from. The copy is made under a name of its
// own beside the target and renamed into place whole, so that a run starting at the same moment never
// sees half a folder.
std::filesystem::path UserRulesFolder()
{
    namespace fs = std::filesystem;
    const fs::path pathBase = GetUserFolder("XDG_DATA_HOME", ".local/share");
    if (pathBase.empty())
        throw CEavException(L"No rules folder is given and there is no home folder for one of your own (HOME is not set): "
                            L"give the rules folder with --rules");
    const fs::path pathRules = pathBase / "rules";
    std::error_code ec;
    // A first run killed while it copied leaves its half copy; only this machine's ended runs are
    // looked at, since a home folder may be shared with other machines.
    for (fs::directory_iterator it(pathBase, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code ecEntry;
        if (CAtomicFile::IsAbandonedRunName(it->path().filename().string(), "rules.new-"))
            fs::remove_all(it->path(), ecEntry);
    }
    if (fs::is_directory(pathRules, ec))
        return pathRules;
    const fs::path pathBundled = PathFromCString(FindBundledFolder(CString::FromUtf8(TARMEX_BUNDLED_RULES_DIR),
                                                                   CEavPathManager::GetApplicationDirectory(), L"rules"));
    const fs::path pathNew = pathBase / ("rules.new-" + CAtomicFile::RunMark());
    auto fail = [&](const std::string& strCause) {
        fs::remove_all(pathNew, ec);
        throw CEavException(CEavException::FormatText(L"Your rules folder %s cannot be made from the bundled rules %s: %s",
                                                      CStringFromPath(pathRules), CStringFromPath(pathBundled),
                                                      CString::FromUtf8(strCause)));
    };
    if (!fs::is_directory(pathBundled, ec))
        fail("the bundled rules folder does not exist; give the rules folder with --rules");
    fs::remove_all(pathNew, ec);
    fs::create_directories(pathNew, ec);
    if (ec)
        fail(ec.message());
    // The import locks of whoever used the bundled folder stay behind.
    for (const fs::directory_entry& entry : fs::directory_iterator(pathBundled, ec)) {
        if (entry.path().filename() == "locks")
            continue;
        fs::copy(entry.path(), pathNew / entry.path().filename(), fs::copy_options::recursive, ec);
        if (ec)
            fail(ec.message());
    }
    if (ec)
        fail(ec.message());
    fs::rename(pathNew, pathRules, ec);
    if (ec) {
        if (!fs::is_directory(pathRules))
            fail(ec.message());
        fs::remove_all(pathNew, ec); // another run made it first
        return pathRules;
    }
    std::cerr << "tarmex: made your own rules folder " << pathRules.string() << " from the bundled demo rules "
              << "(--rules, the setting RulesDataDirectory or TARMEX_RULES_DIR choose another)" << std::endl;
    return pathRules;
}

// The rules data in the order the command line gives precedence to them: --rules, the settings'
// RulesDataDirectory, TARMEX_RULES_DIR (which the database layer reads itself), the user's own folder.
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
        DbiSetRulesDataDirectory(UserRulesFolder());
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

// Waits, within the bound of every lock wait, until no other run holds the output folder, whose lock a
// job needs at its end to give its files their names.
void WaitForOutputFolder(const std::filesystem::path& path)
{
    const CString strWhat = L"output folder " + CFileLockWait::DescribeFolder(CStringFromPath(path));
    long lHolder = 0;
    if (!CFileLockWait::ProbeFolder(CStringFromPath(path), strWhat, &lHolder))
        throw CEavException(CFileLockWait::DescribeRefusal(strWhat, CFileLockWait::DescribeHolder(lHolder), L"no file was made"));
}

std::string ToStringForList(double dValue)
{
    return ToString(dValue).ToUtf8();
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
                std::cout << "    Working sort " << pWorking->GetWorkingSort() << " (" << CString(CTarmexJobSummary::GetSortName(pWorking->GetWorkingSort())).ToUtf8()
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

// "/workPieces/3/workings/1/type": a JSON path of the project file.
std::string JsonPath(std::initializer_list<std::variant<const char*, size_t>> lstParts)
{
    std::string str;
    for (const auto& part : lstParts)
        str += "/" + std::visit([](const auto& v) -> std::string {
                   if constexpr (std::is_same_v<std::decay_t<decltype(v)>, size_t>)
                       return std::to_string(v);
                   else
                       return v;
               }, part);
    return str;
}

// Warnings of one kind that many bars share (an article without a clamping row) stand once, at the
// first bar, with the count of the others.
class CGroupedWarnings
{
public:
    void Add(const std::string& strKey, const std::string& strPath, const std::string& strText)
    {
        AddFirst(strKey, [&] { return strPath + ": " + strText; });
    }
    // The same, with the warning (path and text) made only for the first of its kind: a large order
    // shares one fault among thousands of bars.
    template <class FnWarning>
    void AddFirst(const std::string& strKey, const FnWarning& fnWarning)
    {
        const auto [it, bNew] = m_mapIndex.try_emplace(strKey, m_vctWarnings.size());
        if (bNew)
            m_vctWarnings.push_back({fnWarning(), 0});
        else
            ++m_vctWarnings[it->second].second;
    }
    void AppendTo(std::vector<std::string>& vctWarnings) const
    {
        for (const auto& [strText, nMore] : m_vctWarnings)
            vctWarnings.push_back(nMore == 0 ? strText : strText + " (and " + std::to_string(nMore) + " more bar(s))");
    }

private:
    std::map<std::string, size_t> m_mapIndex;
    std::vector<std::pair<std::string, size_t>> m_vctWarnings;
};

// What a job could not honour although the project file is sound: working sorts and types the
// dispatcher has no class for, opening types and lookups the host master data lacks, optimisation
// numbers the optimisation does not list, and articles that the rules give no clamping row. Each
// warning starts with the JSON path it is about.
std::vector<std::string> FindUnhonouredReferences(const CPbzProject& project)
{
    std::vector<std::string> vctWarnings;
    const CPbzSystemData& systemData = *CPbzDBHandling::GetObjectW()->GetSystemData();
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    constexpr long lUnsupportedGeneral = 105; // known to the dispatcher, which tells the user at once

    const CTVector<CPbzField*>& vctFields = project.GetFields();
    for (size_t i = 0; i < vctFields.size(); ++i) {
        const CPbzField& field = *vctFields[i];
        const CString& strName = field.GetOpeningType();
        if (!strName.IsEmpty() && !systemData.FindOpeningTypeByName(strName))
            vctWarnings.push_back(JsonPath({"fields", i, "openingType"}) + ": the host data has no opening type named \"" +
                                  strName.ToUtf8() + "\" (rules and predicates asking by the name find nothing)");
        const long lNumber = field.GetOpeningTypeAsLong();
        if ((lNumber != 0 || !strName.IsEmpty()) && !systemData.FindOpeningType(lNumber))
            vctWarnings.push_back(JsonPath({"fields", i, "openingTypeNr"}) + ": the host data has no opening type " +
                                  std::to_string(lNumber) + " (it counts one vent and is in no family)");
    }

    const IOptFacade* pOptimisation = project.GetOptFacade();
    const bool bListsArticles = pOptimisation && !pOptimisation->GetOptArticles().empty();
    if (!bListsArticles)
        vctWarnings.push_back(JsonPath({"optimisation", "articles"}) +
                              ": lists no optimisation number; every bar is grouped under its own article");
    CGroupedWarnings clamping;
    CGroupedWarnings ventFrameTypes;
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
        for (size_t j = 0; bListsArticles && j < vctNumbers.size(); ++j) {
            CString strArticle;
            if (!pOptimisation->GetOptArticleByOptimNr(vctNumbers[j], strArticle))
                vctWarnings.push_back(JsonPath({"workPieces", i, "optimisationNumbers", j}) + ": optimisation number " +
                                      std::to_string(vctNumbers[j]) +
                                      " is not listed in /optimisation/articles; the bar is grouped under its own article");
        }
        const CTVector<CPbzWorking*>& vctWorkings = piece.GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            const long lSort = vctWorkings[j]->GetWorkingSort();
            const long lType = vctWorkings[j]->GetWorkingType();
            const bool bKnown = lSort == 1   ? lType == lUnsupportedGeneral || tables.FindGeneral(lType)
                                : lSort == 2 ? tables.FindJoint(lType) != nullptr
                                             : lSort == 3 || lSort == 4;
            if (!bKnown)
                vctWarnings.push_back(JsonPath({"workPieces", i, "workings", j, "type"}) + ": no machining class for sort " +
                                      std::to_string(lSort) + " and type " + std::to_string(lType) +
                                      "; the working makes no macro");
        }
        const CString strArticle = piece.GetArticle();
        const long lUseCase = static_cast<long>(piece.GetUseCase());
        if (CPbzTools::IsVent(lUseCase) && !vctWorkings.empty() &&
            CPbzTools::GetVentFrameType(strArticle, piece.GetSystem(), lUseCase).IsEmpty())
            ventFrameTypes.Add(strArticle.ToUtf8() + "/" + std::to_string(piece.GetSystem()) + "/" + std::to_string(lUseCase),
                               JsonPath({"workPieces", i, "article"}),
                               "lookups.ventFrameType of the host data has no row for article " + strArticle.ToUtf8() +
                                   ", system " + std::to_string(piece.GetSystem()) + ", use case " + std::to_string(lUseCase) +
                                   "; rules keyed by the vent frame type find nothing");
        if (!vctNumbers.empty() && !piece.IsExempt() &&
            CTarmexDBHandling::GetObjectFixingPositions()->GetMasterFixingPosition(strArticle) == -1)
            clamping.Add(strArticle.ToUtf8(), JsonPath({"workPieces", i, "article"}),
                         "the rules have no clamping row for article " + strArticle.ToUtf8() + " or its profile type " +
                             std::to_string(piece.GetProfileType()) + " (ProfileTypeFixingPosition); the bar is left out");
    }
    ventFrameTypes.AppendTo(vctWarnings);
    clamping.AppendTo(vctWarnings);
    return vctWarnings;
}

// Whether the job produces the bar: one without an optimisation number or with the rounding flag is
// left out before any value of it counts.
bool IsProduced(const CPbzWorkPiece& piece)
{
    return !piece.GetOptimNumbers().empty() && !(piece.GetLengthData() && piece.GetLengthData()->HasRoundingFlag());
}

// The general workings that walk a long face of their bar from joint to joint and measure from the
// profiles the joints meet: a joint of the face that names no piece leaves them nothing to measure from.
const char* SegmentWalkWorkingName(long lSort, long lType)
{
    if (lSort != 1)
        return nullptr;
    switch (lType) {
    case 109: return "glazing-clip working";
    case 112: return "half-shell holder working";
    case 115: return "anchor-plate working";
    default: return nullptr;
    }
}

// Values of a bar that the job refuses although the file is sound: a clamping position the job cannot
// turn the bar into, a length, optimisation number or cut angle the job file's head line cannot hold,
// and joints that a working walks without the piece they meet. Each warning names its JSON path.
void FindRefusedValues(const CPbzProject& project, const CHostProjectFile::SFileOrder& order,
                       std::vector<std::string>& vctWarnings)
{
    std::map<const CPbzConnection*, size_t> mapConnectionIndex;
    for (size_t i = 0; i < project.GetConnections().size(); ++i)
        mapConnectionIndex.emplace(project.GetConnections()[i], i);
    std::set<CString> setArticles;
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        setArticles.insert(piece.GetArticle());
        setArticles.insert(piece.GetArticleNo());
        if (!IsProduced(piece))
            continue;
        const long lRotation = piece.GetProfileRotation();
        if (!piece.IsExempt() && (lRotation == PBZ::eRotNone || lRotation == 4))
            vctWarnings.push_back(JsonPath({"workPieces", i, "profileRotation"}) + ": the job cannot turn the bar into clamping position " +
                                  std::to_string(lRotation) + " (it takes 0 to 3 and 5 to 8) and stops with an error");
        const long lLength = static_cast<long>(Round(piece.GetLength() * 10.0, 1.0));
        if (lLength < 1 || lLength > 99999)
            vctWarnings.push_back(JsonPath({"workPieces", i, "length"}) + ": a length of " + ToStringForList(piece.GetLength()) +
                                  " mm does not fit the job file (0.1 to 9999.9 mm; the length is given in mm); the bar is left out");
        const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
        for (size_t j = 0; j < vctNumbers.size(); ++j) {
            if (vctNumbers[j] < 1 || vctNumbers[j] > 9999)
                vctWarnings.push_back(JsonPath({"workPieces", i, "optimisationNumbers", j}) + ": optimisation number " +
                                      std::to_string(vctNumbers[j]) + " does not fit the job file (1 to 9999); a bar written under it is left out");
        }
        // The job folds an angle above 180 degrees back (360 - angle); an end cut at 180 degrees is no cut
        // the machine can make, and its head line cannot be written.
        double adAngles[4] = {};
        CTVector<double> vctAngles;
        CTVector<long> vctCutEnds;
        CPbzTools::GetAdaptAngle(adAngles[0], adAngles[1], adAngles[2], adAngles[3], &piece, true, vctAngles, vctCutEnds);
        for (size_t j = 0; j < 4; ++j) {
            if (adAngles[j] >= 180.0)
                vctWarnings.push_back(JsonPath({"workPieces", i, "angles", j}) + ": a cut angle of " +
                                      ToStringForList(piece.GetCutAngle(static_cast<int>(j + 1))) + " degrees gives " +
                                      ToStringForList(adAngles[j]) + " degrees in the job, which the job file cannot hold "
                                      "(above 0 and below 180; 0 is an uncut end); the bar is left out");
        }
        const CTVector<CPbzWorking*>& vctWorkings = piece.GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            const char* pszName = SegmentWalkWorkingName(vctWorkings[j]->GetWorkingSort(), vctWorkings[j]->GetWorkingType());
            if (!pszName)
                continue;
            for (PBZ::EProfileSide eSide : {PBZ::eSideStart, PBZ::eSideEnd, PBZ::eSideLeft, PBZ::eSideRight}) {
                const CPbzConnectionSide* pSide = piece.GetConnectionSide(eSide);
                for (const CPbzConnection* pJoint : pSide ? pSide->GetConnections() : CTVector<CPbzConnection*>()) {
                    if (pJoint->GetConnectedProfile())
                        continue;
                    vctWarnings.push_back(JsonPath({"workPieces", i, "workings", j}) + ": the " + pszName +
                                          " measures from the pieces its bar's joints meet, and joint " +
                                          std::to_string(pJoint->GetID()) + " (" +
                                          JsonPath({"connections", mapConnectionIndex[pJoint], "connectedPiece"}) +
                                          ") names none, so the working cannot measure there");
                }
            }
        }
    }
    const IOptFacade* pOptimisation = project.GetOptFacade();
    for (size_t k = 0; pOptimisation && k < order.vctOptimisationNumbers.size(); ++k) {
        CString strArticle;
        if (pOptimisation->GetOptArticleByOptimNr(order.vctOptimisationNumbers[k], strArticle) && !setArticles.contains(strArticle))
            vctWarnings.push_back(JsonPath({"optimisation", "articles", k, "article"}) + ": no bar is of article " +
                                  strArticle.ToUtf8() + " (a misspelling?); the bars of optimisation number " +
                                  std::to_string(order.vctOptimisationNumbers[k]) + " are grouped under it all the same");
    }
}

// A cut angle as the job writes it: an angle above 180 degrees is folded back (360 - angle).
double FoldedCutAngle(double dAngle)
{
    return dAngle > 180.0 ? 360.0 - dAngle : dAngle;
}

// "90, 90, 0, 0": a bar's four cut angles as the project gives them.
std::string CutAnglesText(const CPbzWorkPiece& piece)
{
    std::string str;
    for (int i = 1; i <= 4; ++i)
        str += (i > 1 ? ", " : "") + ToStringForList(piece.GetCutAngle(i));
    return str;
}

// Cuts that no saw makes or no frame takes: an angle that is no uncut end (0) and lies below 10 or above
// 170 degrees (an angle typed in radians, 0.785 for 45), and a square end (0 or 90 degrees) where the
// bar's joint is a mitre joint. Angle 1 is the cut at the bar's start, angle 2 the one at its end, as the
// examples give them. Angles of 180 degrees and more have their own warning above.
void FindImpossibleCuts(const CPbzProject& project, std::vector<std::string>& vctWarnings)
{
    constexpr double dSmallest = 10.0, dLargest = 170.0; // degrees
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    std::map<const CPbzProfile*, size_t> mapPieceIndex;
    for (size_t i = 0; i < vctPieces.size(); ++i)
        mapPieceIndex.emplace(vctPieces[i], i);
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        if (!IsProduced(piece))
            continue;
        for (size_t j = 0; j < 4; ++j) {
            const double dGiven = piece.GetCutAngle(static_cast<int>(j + 1));
            const double dAngle = FoldedCutAngle(dGiven);
            if (dAngle == 0.0 || dAngle >= 180.0 || (dAngle >= dSmallest && dAngle <= dLargest))
                continue;
            vctWarnings.push_back(JsonPath({"workPieces", i, "angles", j}) + ": a cut angle of " + ToStringForList(dGiven) +
                                  " degrees" + (dGiven != dAngle ? " (" + ToStringForList(dAngle) + " in the job)" : std::string()) +
                                  " is no cut a saw makes: an end is uncut (0) or cut at 10 to 170 degrees; angles are given "
                                  "in degrees, not radians");
        }
    }
    const CTVector<CPbzConnection*>& vctConnections = project.GetConnections();
    for (size_t k = 0; k < vctConnections.size(); ++k) {
        const CPbzConnection& joint = *vctConnections[k];
        const PBZ::EProfileSide eSide = joint.GetProfileSide();
        if (joint.GetConnectionType() != CElmJointingType::eGehrung || (eSide != PBZ::eSideStart && eSide != PBZ::eSideEnd))
            continue;
        const auto itPiece = mapPieceIndex.find(joint.GetProfile());
        if (itPiece == mapPieceIndex.end() || !IsProduced(*vctPieces[itPiece->second]))
            continue;
        const CPbzWorkPiece& piece = *vctPieces[itPiece->second];
        const size_t iAngle = eSide == PBZ::eSideStart ? 0 : 1;
        const double dAngle = FoldedCutAngle(piece.GetCutAngle(static_cast<int>(iAngle + 1)));
        if (dAngle != 0.0 && std::fabs(dAngle - 90.0) > 1e-6)
            continue;
        vctWarnings.push_back(JsonPath({"workPieces", itPiece->second, "angles", iAngle}) + ": the bar's " +
                              (eSide == PBZ::eSideStart ? "start" : "end") + " has no mitre cut (its cut angle is " +
                              ToStringForList(piece.GetCutAngle(static_cast<int>(iAngle + 1))) + "; angles " +
                              CutAnglesText(piece) + ") although its joint " + std::to_string(joint.GetID()) + " there (" +
                              JsonPath({"connections", k, "type"}) + ") is a mitre joint: the frame cannot be assembled");
    }
}

// Whether a joint working reads the joint back (the partner) on the piece its joint meets. The notches at
// a door vent, a stop and a brow measure from that piece alone.
bool ReadsJointBack(long lType)
{
    constexpr long alPieceAlone[] = {205, 226, 238, 240, 241, 245};
    return std::find(std::begin(alPieceAlone), std::end(alPieceAlone), lType) == std::end(alPieceAlone);
}

// Joints that a joint working reads from both bars: the joint names the piece it meets but no joint
// back on that piece (partner), so the working, which measures from the other bar's side of the joint,
// makes nothing there. Joints that only general workings walk need no joint back.
void FindJointsWithoutJointBack(const CPbzProject& project, std::vector<std::string>& vctWarnings)
{
    const CTVector<CPbzConnection*>& vctConnections = project.GetConnections();
    std::map<const CPbzConnection*, size_t> mapConnectionIndex;
    for (size_t k = 0; k < vctConnections.size(); ++k)
        mapConnectionIndex.emplace(vctConnections[k], k);
    std::set<const CPbzConnection*> setTold;
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CTVector<CPbzWorking*>& vctWorkings = vctPieces[i]->GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            const CPbzWorking& working = *vctWorkings[j];
            const CPbzConnection* pJoint = working.GetConnection();
            if (working.GetWorkingSort() != PBZ::eSortJoint || !ReadsJointBack(working.GetWorkingType()) || !pJoint ||
                !pJoint->GetConnectedProfile() || pJoint->GetPartnerConnection() || !setTold.insert(pJoint).second)
                continue;
            const auto itJoint = mapConnectionIndex.find(pJoint);
            if (itJoint == mapConnectionIndex.end())
                continue;
            vctWarnings.push_back(JsonPath({"connections", itJoint->second, "partner"}) + ": joint " + std::to_string(pJoint->GetID()) +
                                  " meets work piece " + std::to_string(pJoint->GetConnectedProfile()->GetID()) +
                                  " but names no joint back on it, and the joint working " +
                                  std::to_string(working.GetWorkingType()) + " (" + JsonPath({"workPieces", i, "workings", j}) +
                                  ") reads the joint from both bars: give the connected piece its joint back and name it as partner");
        }
    }
}

// Bars under one optimisation number are cut as one: one article, one length (to the job file's tenth of a
// millimetre) and the same cut angles. Machining may differ: identical cut bars take either program. The
// first bar of a number stands for it; each number is told once, with the count of the other bars.
void FindMixedOptimisationNumbers(const CPbzProject& project, std::vector<std::string>& vctWarnings)
{
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    std::map<long, size_t> mapFirstBar;
    CGroupedWarnings mixed;
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        if (!IsProduced(piece))
            continue;
        const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
        for (size_t j = 0; j < vctNumbers.size(); ++j) {
            const auto [it, bFirst] = mapFirstBar.try_emplace(vctNumbers[j], i);
            if (bFirst)
                continue;
            const CPbzWorkPiece& first = *vctPieces[it->second];
            const bool bArticle = piece.GetArticle() != first.GetArticle();
            const bool bLength = Round(piece.GetLength() * 10.0, 1.0) != Round(first.GetLength() * 10.0, 1.0);
            bool bAngles = false;
            for (int k = 1; k <= 4; ++k)
                bAngles = bAngles || FoldedCutAngle(piece.GetCutAngle(k)) != FoldedCutAngle(first.GetCutAngle(k));
            if (!bArticle && !bLength && !bAngles)
                continue;
            mixed.AddFirst(std::to_string(vctNumbers[j]), [&] {
                std::string strDifference;
                auto add = [&](const std::string& strWhat) { strDifference += (strDifference.empty() ? "" : ", ") + strWhat; };
                if (bArticle)
                    add("article " + piece.GetArticle().ToUtf8() + " instead of " + first.GetArticle().ToUtf8());
                if (bLength)
                    add("length " + ToStringForList(piece.GetLength()) + " mm instead of " + ToStringForList(first.GetLength()) + " mm");
                if (bAngles)
                    add("cut angles " + CutAnglesText(piece) + " instead of " + CutAnglesText(first));
                return JsonPath({"workPieces", i, "optimisationNumbers", j}) + ": optimisation number " +
                       std::to_string(vctNumbers[j]) + " stands for the bars of " + JsonPath({"workPieces", it->second}) +
                       ", and this bar is another: " + strDifference + "; one number must stand for one cut bar";
            });
        }
    }
    mixed.AppendTo(vctWarnings);
}

// A command's project stays until the process ends: the model of a large order is millions of small
// blocks, and the system takes the whole process memory back at once where freeing them one by one
// costs a noticeable share of the run. Sanitizer builds free it, so that their leak check reports only
// real leaks.
void KeepUntilProcessEnd(std::unique_ptr<CPbzProject>& pProject)
{
#if defined(__SANITIZE_ADDRESS__)
    pProject.reset();
#else
    static_cast<void>(pProject.release());
#endif
}

} // namespace

int RunCheckCommand(const CJobOptions& options)
{
    try {
        UseSettingsFile(options);
        UseRulesDataDirectory(options);
        LoadHostData(options);
        CHostProjectFile::SFileOrder order;
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(options.pathProject, &order);
        const std::string strFile = options.pathProject.filename().string();
        std::vector<std::string> vctWarnings = FindUnhonouredReferences(*pProject);
        FindRefusedValues(*pProject, order, vctWarnings);
        FindImpossibleCuts(*pProject, vctWarnings);
        FindJointsWithoutJointBack(*pProject, vctWarnings);
        FindMixedOptimisationNumbers(*pProject, vctWarnings);
        for (const std::string& strWarning : vctWarnings)
            std::cerr << "tarmex: " << (options.bStrict ? "error: " : "warning: ") << strFile << ": " << strWarning << '\n';
        std::cerr.flush();
        if (options.bStrict && !vctWarnings.empty()) {
            std::cerr << "tarmex: error: " << strFile << ": " << vctWarnings.size()
                      << " reference(s) a job cannot honour (--strict)" << std::endl;
            return eExitError;
        }
        std::cout << strFile << ": sound (" << pProject->GetPlanes().size() << " plane(s), "
                  << pProject->GetWorkPieces().size() << " work piece(s), " << pProject->GetConnections().size()
                  << " connection(s)";
        if (!vctWarnings.empty())
            std::cout << ", " << vctWarnings.size() << " warning(s)";
        // Sound is no promise of machining: the rule rows are only read by a job.
        std::cout << "); looked at the project, its host data and the clamping rows of the rules in "
                  << NormalPath(DbiGetRulesDataDirectory()).string()
                  << ", not the rule rows: a job's summary tells what they make of it" << std::endl;
        KeepUntilProcessEnd(pProject);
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
        // What the job's end needs of others is had before the job takes its moment of the rules: a
        // settings file that would refuse the job's record, or a lock that a hung run keeps, refuses the
        // job here, before it makes a file, and never while it keeps a restore or an update waiting.
        CPbzSetFileNames().CheckRecordable();
        if (options.pathOut)
            WaitForOutputFolder(*options.pathOut);
        std::unique_ptr<CPbzCreator> pCreator = options.fnMakeCreator();
        pCreator->SetProject(pProject.get());
        const size_t nFilesBefore = CPbzCreator::s_vctGeneratedFilenames.size();
        const CPbzCreator::ERunResult eResult = pCreator->Run();
        if (eResult == CPbzCreator::eRunCancelled) {
            std::cerr << "tarmex: the job was cancelled" << std::endl;
            return eExitCancelled;
        }
        const CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        for (const CString& strLine : summary.GetLines())
            std::cerr << "tarmex: " << strLine.ToUtf8() << '\n';
        std::cerr.flush();
        if (eResult == CPbzCreator::eRunNoJob) {
            if (summary.GetBarsWritten() == 0)
                std::cerr << "tarmex: error: no job file was made: " << summary.GetEmptyJobCause().ToUtf8() << std::endl;
            else
                std::cerr << "tarmex: error: no job file was made: the job file could not be written, filtered or split "
                          << "(see the message above)"
                          << std::endl;
            return eExitError;
        }
        for (size_t i = nFilesBefore; i < CPbzCreator::s_vctGeneratedFilenames.size(); ++i)
            std::cout << NormalPath(PathFromCString(CPbzCreator::s_vctGeneratedFilenames[i])).string() << std::endl;
        // The creator goes first (it may still reach into the project as it ends).
        pCreator.reset();
        KeepUntilProcessEnd(pProject);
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
