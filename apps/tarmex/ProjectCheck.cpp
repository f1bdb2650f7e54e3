#include "ProjectCheck.h"

#include "dbi/DbiDatabase.h"
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "dbi/DbiReadMoment.h"
#include "eav/Convert.h"
#include "host/MatpotLengthData.h"
#include "host/OptFacade.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/PbzWorkerTables.h"
#include "workings/general/TarmexSegmentWalk.h"
#include "workings/general/TarmexWeltReading.h"
#include "workings/joint/TarmexJointTools.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <type_traits>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace {

std::string NumberText(double dValue)
{
    return ToString(dValue).ToUtf8();
}

// "piece 7 \"Pfosten\"": a bar as the job summary names it.
std::string BarName(const CPbzWorkPiece& piece)
{
    return "piece " + std::to_string(piece.GetID()) + " \"" + piece.GetProfileName().ToUtf8() + "\"";
}

// The warnings as they are found, each with its kind.
class CWarningList
{
public:
    // A warning about pPiece (null: about no bar) at strPath.
    void Add(EProjectWarningKind eKind, const CPbzWorkPiece* pPiece, std::string strPath, std::string strWords)
    {
        m_vctWarnings.push_back({eKind, pPiece ? BarName(*pPiece) : std::string(), std::move(strPath), std::move(strWords)});
    }
    void Add(SProjectWarning warning) { m_vctWarnings.push_back(std::move(warning)); }
    std::vector<SProjectWarning> Take() { return std::move(m_vctWarnings); }

private:
    std::vector<SProjectWarning> m_vctWarnings;
};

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

// The place of each of the project's connections in its "connections" list, which a joint's JSON path
// names: built once for every check that tells a joint.
using ConnectionPlaces = std::unordered_map<const CPbzConnection*, size_t>;

ConnectionPlaces PlacesOfConnections(const CPbzProject& project)
{
    const CTVector<CPbzConnection*>& vctConnections = project.GetConnections();
    ConnectionPlaces mapPlaces;
    mapPlaces.reserve(vctConnections.size());
    for (size_t k = 0; k < vctConnections.size(); ++k)
        mapPlaces.emplace(vctConnections[k], k);
    return mapPlaces;
}

// Warnings of one kind that many bars share (an article without a clamping row) stand once, at the
// first bar, with the count of the others.
class CGroupedWarnings
{
public:
    void Add(const std::string& strKey, const CPbzWorkPiece& piece, const std::string& strPath, const std::string& strWords)
    {
        AddFirst(strKey, piece, [&] { return std::make_pair(strPath, strWords); });
    }
    // The same, with the warning's path and words made only for the first of its kind: a large order
    // shares one fault among thousands of bars.
    template <class FnWarning>
    void AddFirst(const std::string& strKey, const CPbzWorkPiece& piece, const FnWarning& fnWarning)
    {
        const auto [it, bNew] = m_mapIndex.try_emplace(strKey, m_vctWarnings.size());
        if (bNew) {
            auto [strPath, strWords] = fnWarning();
            m_vctWarnings.push_back({{eHostDataReference, BarName(piece), std::move(strPath), std::move(strWords)}, 0});
        } else {
            ++m_vctWarnings[it->second].second;
        }
    }
    void AppendTo(EProjectWarningKind eKind, CWarningList& warnings) const
    {
        for (const auto& [warning, nMore] : m_vctWarnings) {
            SProjectWarning told = warning;
            told.eKind = eKind;
            if (nMore > 0)
                told.strWords += " (and " + std::to_string(nMore) + " more bar(s))";
            warnings.Add(std::move(told));
        }
    }

private:
    std::map<std::string, size_t> m_mapIndex;
    std::vector<std::pair<SProjectWarning, size_t>> m_vctWarnings;
};

// What a job could not honour although the project file is sound: working sorts and types the
// dispatcher has no class for, opening types and lookups the host master data lacks, optimisation
// numbers the optimisation does not list, and articles that the rules give no clamping row. Each
// warning starts with the JSON path it is about.
void FindUnhonouredReferences(const CPbzProject& project, CWarningList& warnings)
{
    const CPbzSystemData& systemData = *CPbzDBHandling::GetObjectW()->GetSystemData();
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    constexpr long lUnsupportedGeneral = 105; // known to the dispatcher, which tells the user at once

    const CTVector<CPbzField*>& vctFields = project.GetFields();
    for (size_t i = 0; i < vctFields.size(); ++i) {
        const CPbzField& field = *vctFields[i];
        const CString& strName = field.GetOpeningType();
        if (!strName.IsEmpty() && !systemData.FindOpeningTypeByName(strName))
            warnings.Add(eHostDataReference, nullptr, JsonPath({"fields", i, "openingType"}), "the host data has no opening type named \"" +
                                  strName.ToUtf8() + "\" (rules and predicates asking by the name find nothing)");
        const long lNumber = field.GetOpeningTypeAsLong();
        if ((lNumber != 0 || !strName.IsEmpty()) && !systemData.FindOpeningType(lNumber))
            warnings.Add(eHostDataReference, nullptr, JsonPath({"fields", i, "openingTypeNr"}), "the host data has no opening type " +
                                  std::to_string(lNumber) + " (it counts one vent and is in no family)");
    }

    const IOptFacade* pOptimisation = project.GetOptFacade();
    const bool bListsArticles = pOptimisation && !pOptimisation->GetOptArticles().empty();
    if (!bListsArticles)
        warnings.Add(eOptimisationNumber, nullptr, JsonPath({"optimisation", "articles"}),
                     "lists no optimisation number; every bar is grouped under its own article");
    CGroupedWarnings clamping;
    CGroupedWarnings ventFrameTypes;
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
        for (size_t j = 0; bListsArticles && j < vctNumbers.size(); ++j) {
            CString strArticle;
            if (!pOptimisation->GetOptArticleByOptimNr(vctNumbers[j], strArticle))
                warnings.Add(eOptimisationNumber, &piece, JsonPath({"workPieces", i, "optimisationNumbers", j}), "optimisation number " +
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
                warnings.Add(eWorkingType, &piece, JsonPath({"workPieces", i, "workings", j, "type"}), "no machining class for sort " +
                                      std::to_string(lSort) + " and type " + std::to_string(lType) +
                                      "; the working makes no macro");
        }
        const CString strArticle = piece.GetArticle();
        const long lUseCase = static_cast<long>(piece.GetUseCase());
        if (CPbzTools::IsVent(lUseCase) && !vctWorkings.empty() &&
            CPbzTools::GetVentFrameType(strArticle, piece.GetSystem(), lUseCase).IsEmpty())
            ventFrameTypes.Add(strArticle.ToUtf8() + "/" + std::to_string(piece.GetSystem()) + "/" + std::to_string(lUseCase),
                               piece, JsonPath({"workPieces", i, "article"}),
                               "lookups.ventFrameType of the host data has no row for article " + strArticle.ToUtf8() +
                                   ", system " + std::to_string(piece.GetSystem()) + ", use case " + std::to_string(lUseCase) +
                                   "; rules keyed by the vent frame type find nothing");
        if (!vctNumbers.empty() && !piece.IsExempt() &&
            CTarmexDBHandling::GetObjectFixingPositions()->GetMasterFixingPosition(strArticle) == -1)
            clamping.Add(strArticle.ToUtf8(), piece, JsonPath({"workPieces", i, "article"}),
                         "the rules have no clamping row for article " + strArticle.ToUtf8() + " or its profile type " +
                             std::to_string(piece.GetProfileType()) + " (ProfileTypeFixingPosition); the bar is left out");
    }
    ventFrameTypes.AppendTo(eHostDataReference, warnings);
    clamping.AppendTo(eClampingRow, warnings);
}

// Whether the job produces the bar: one without an optimisation number or with the rounding flag is
// left out before any value of it counts.
bool IsProduced(const CPbzWorkPiece& piece)
{
    return !piece.GetOptimNumbers().empty() && !(piece.GetLengthData() && piece.GetLengthData()->HasRoundingFlag());
}

// A cut angle as the job writes it: an angle above 180 degrees is folded back (360 - angle).
double FoldedCutAngle(double dAngle)
{
    return dAngle > 180.0 ? 360.0 - dAngle : dAngle;
}

// Values of a bar that the job refuses although the file is sound: a clamping position the job cannot
// turn the bar into, a length, optimisation number or cut angle the job file's head line cannot hold,
// and joints that a working walks without the piece they meet. Each warning names its JSON path.
void FindRefusedValues(const CPbzProject& project, const CHostProjectFile::SFileOrder& order,
                       const ConnectionPlaces& mapConnectionPlaces, CWarningList& warnings)
{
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
            warnings.Add(eRefusedValue, &piece, JsonPath({"workPieces", i, "profileRotation"}), "the job cannot turn the bar into clamping position " +
                                  std::to_string(lRotation) + " (it takes 0 to 3 and 5 to 8) and stops with an error");
        const long lLength = static_cast<long>(Round(piece.GetLength() * 10.0, 1.0));
        if (lLength < 1 || lLength > 99999)
            warnings.Add(eRefusedValue, &piece, JsonPath({"workPieces", i, "length"}), "a length of " + NumberText(piece.GetLength()) +
                                  " mm does not fit the job file (0.1 to 9999.9 mm; the length is given in mm); the bar is left out");
        const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
        for (size_t j = 0; j < vctNumbers.size(); ++j) {
            if (vctNumbers[j] < 1 || vctNumbers[j] > 9999)
                warnings.Add(eOptimisationNumber, &piece, JsonPath({"workPieces", i, "optimisationNumbers", j}), "optimisation number " +
                                      std::to_string(vctNumbers[j]) + " does not fit the job file (1 to 9999); a bar written under it is left out "
                                      "(a bar counted into a group of identical bars goes under the first number of "
                                      "its record that fits)");
        }
        // The job folds an angle above 180 degrees back (360 - angle), and the project file holds angles
        // below 360: only an end cut at 180 degrees itself is no cut the machine can make, and its head
        // line cannot be written.
        for (size_t j = 0; j < 4; ++j) {
            if (FoldedCutAngle(piece.GetCutAngle(static_cast<int>(j + 1))) == 180.0)
                warnings.Add(eCut, &piece, JsonPath({"workPieces", i, "angles", j}),
                             "a cut angle of 180 degrees is no cut the job file can hold (above 0 and below 180; 0 is an "
                             "uncut end); the bar is left out");
        }
        const CTVector<CPbzWorking*>& vctWorkings = piece.GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            const wchar_t* pszName = vctWorkings[j]->GetWorkingSort() == PBZ::eSortGeneral
                                         ? CTarmexSegmentWalk::WalkingWorkingName(vctWorkings[j]->GetWorkingType())
                                         : nullptr;
            if (!pszName)
                continue;
            for (PBZ::EProfileSide eSide : {PBZ::eSideStart, PBZ::eSideEnd, PBZ::eSideLeft, PBZ::eSideRight}) {
                const CPbzConnectionSide* pSide = piece.GetConnectionSide(eSide);
                for (const CPbzConnection* pJoint : pSide ? pSide->GetConnections() : CTVector<CPbzConnection*>()) {
                    if (pJoint->GetConnectedProfile())
                        continue;
                    warnings.Add(eJoint, &piece, JsonPath({"workPieces", i, "workings", j}), "the " + CString(pszName).ToUtf8() +
                                          " measures from the pieces its bar's joints meet, and joint " +
                                          std::to_string(pJoint->GetID()) + " (" +
                                          JsonPath({"connections", mapConnectionPlaces.at(pJoint), "connectedPiece"}) +
                                          ") names none, so the working cannot measure there");
                }
            }
        }
    }
    const IOptFacade* pOptimisation = project.GetOptFacade();
    for (size_t k = 0; pOptimisation && k < order.vctOptimisationNumbers.size(); ++k) {
        CString strArticle;
        if (pOptimisation->GetOptArticleByOptimNr(order.vctOptimisationNumbers[k], strArticle) && !setArticles.contains(strArticle))
            warnings.Add(eOptimisationNumber, nullptr, JsonPath({"optimisation", "articles", k, "article"}), "no bar is of article " +
                                  strArticle.ToUtf8() + " (a misspelling?); the bars of optimisation number " +
                                  std::to_string(order.vctOptimisationNumbers[k]) + " are grouped under it all the same");
    }
}

// "90, 90, 0, 0": a bar's four cut angles as the project gives them.
std::string CutAnglesText(const CPbzWorkPiece& piece)
{
    std::string str;
    for (int i = 1; i <= 4; ++i)
        str += (i > 1 ? ", " : "") + NumberText(piece.GetCutAngle(i));
    return str;
}

// Cuts that no saw makes or no frame takes: an angle that is no uncut end (0) and lies below 10 or above
// 170 degrees (an angle typed in radians, 0.785 for 45), and a square end (0 or 90 degrees) where the
// bar's joint is a mitre joint. Angle 1 is the cut at the bar's start, angle 2 the one at its end, as the
// examples give them. Angles of 180 degrees and more have their own warning above.
void FindImpossibleCuts(const CPbzProject& project, CWarningList& warnings)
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
            if (dAngle == 0.0 || dAngle == 180.0 || (dAngle >= dSmallest && dAngle <= dLargest))
                continue;
            warnings.Add(eCut, &piece, JsonPath({"workPieces", i, "angles", j}), "a cut angle of " + NumberText(dGiven) +
                                  " degrees" + (dGiven != dAngle ? " (" + NumberText(dAngle) + " in the job)" : std::string()) +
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
        warnings.Add(eCut, &piece, JsonPath({"workPieces", itPiece->second, "angles", iAngle}), std::string("the bar's ") +
                              (eSide == PBZ::eSideStart ? "start" : "end") + " has no mitre cut (its cut angle is " +
                              NumberText(piece.GetCutAngle(static_cast<int>(iAngle + 1))) + "; angles " +
                              CutAnglesText(piece) + ") although its joint " + std::to_string(joint.GetID()) + " there (" +
                              JsonPath({"connections", k, "type"}) + ") is a mitre joint: the frame cannot be assembled");
    }
}

// Joints that a joint working reads from both bars: the joint names the piece it meets but no joint
// back on that piece (partner), so the working, which measures from the other bar's side of the joint,
// makes nothing there. Joints that only general workings walk need no joint back.
void FindJointsWithoutJointBack(const CPbzProject& project, const ConnectionPlaces& mapConnectionPlaces,
                                CWarningList& warnings)
{
    std::set<const CPbzConnection*> setTold;
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CTVector<CPbzWorking*>& vctWorkings = vctPieces[i]->GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            const CPbzWorking& working = *vctWorkings[j];
            const CPbzConnection* pJoint = working.GetConnection();
            if (working.GetWorkingSort() != PBZ::eSortJoint || !CTarmexJointTools::NeedsPartnerJoint(working.GetWorkingType()) || !pJoint ||
                !pJoint->GetConnectedProfile() || pJoint->GetPartnerConnection() || !setTold.insert(pJoint).second)
                continue;
            // A joint with a joined profile is one of the project's connections: a working's own joint
            // names none.
            warnings.Add(eJoint, vctPieces[i], JsonPath({"connections", mapConnectionPlaces.at(pJoint), "partner"}), "joint " + std::to_string(pJoint->GetID()) +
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
void FindMixedOptimisationNumbers(const CPbzProject& project, CWarningList& warnings)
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
            mixed.AddFirst(std::to_string(vctNumbers[j]), piece, [&] {
                std::string strDifference;
                auto add = [&](const std::string& strWhat) { strDifference += (strDifference.empty() ? "" : ", ") + strWhat; };
                if (bArticle)
                    add("article " + piece.GetArticle().ToUtf8() + " instead of " + first.GetArticle().ToUtf8());
                if (bLength)
                    add("length " + NumberText(piece.GetLength()) + " mm instead of " + NumberText(first.GetLength()) + " mm");
                if (bAngles)
                    add("cut angles " + CutAnglesText(piece) + " instead of " + CutAnglesText(first));
                return std::make_pair(JsonPath({"workPieces", i, "optimisationNumbers", j}),
                                      "optimisation number " + std::to_string(vctNumbers[j]) + " stands for the bars of " +
                                          JsonPath({"workPieces", it->second}) + " (" + BarName(first) +
                                          "), and this bar is another: " + strDifference + "; one number must stand for one cut bar");
            });
        }
    }
    mixed.AppendTo(eOptimisationNumber, warnings);
}


// Joint workings whose side is not the side of the joint they name: the working machines the side it
// gives, measured from a joint that lies on another side, so its holes land where no joint is (two at
// the end and none at the start). Workings of bars the job does not produce are left alone.
void FindJointWorkingsOffTheirJointsSide(const CPbzProject& project, const ConnectionPlaces& mapConnectionPlaces,
                                         CWarningList& warnings)
{
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        if (!IsProduced(*vctPieces[i]))
            continue;
        const CTVector<CPbzWorking*>& vctWorkings = vctPieces[i]->GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            const CPbzWorking& working = *vctWorkings[j];
            const CPbzConnection* pJoint = working.GetConnection();
            if (working.GetWorkingSort() != PBZ::eSortJoint || !pJoint || working.GetProfileSide() == PBZ::eSideNone ||
                working.GetProfileSide() == pJoint->GetProfileSide())
                continue;
            // A joint of the working's own (given in the working, not among the connections) has no side.
            const auto itJoint = mapConnectionPlaces.find(pJoint);
            if (itJoint == mapConnectionPlaces.end())
                continue;
            warnings.Add(eJointWorkingSide, vctPieces[i],
                         JsonPath({"workPieces", i, "workings", j, "side"}), "the joint working " +
                             std::to_string(working.GetWorkingType()) + " works on side " +
                             std::to_string(working.GetProfileSide()) + " of the bar, but its joint " +
                             std::to_string(pJoint->GetID()) + " lies on side " + std::to_string(pJoint->GetProfileSide()) +
                             " (" + JsonPath({"connections", itJoint->second, "side"}) +
                             "): a joint working names its joint on the side it works; give the working its joint's "
                             "side or name the joint of that side");
        }
    }
}

// "the drainage's rule formulas read Welt, ...": why the working reads the rebate of the face it does.
std::string WhyItReadsTheFace(const CTarmexWeltReading::SReading& reading)
{
    const std::string strFace = std::to_string(reading.eWeltFace);
    if (reading.lWorkID == CTarmexWeltReading::s_lDrainage)
        return "the drainage's rule formulas read Welt, the welt of the bar's rebate on face " + strFace;
    return "the side ventilation works on face " + std::to_string(reading.eWorkFace) + " (" +
           (reading.bWorkFaceGiven ? "its info's WorkingSide" : "the first of faces 4 and 6 with joints") +
           ") and its rule formulas read Welt, the welt of the bar's rebate on the opposite face " + strFace;
}

// Whether a formula names the measure Welt itself (not WeltDe, ConnWelt or SecondWelt).
bool NamesWelt(const CString& strFormula)
{
    const std::string str = strFormula.ToUtf8();
    auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0; i < str.size();) {
        if (!isNamePart(str[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < str.size() && isNamePart(str[j]))
            ++j;
        if (str.compare(i, j - i, "Welt") == 0 && j - i == 4)
            return true;
        i = j;
    }
    return false;
}

// A rule row's working type, system and use case (its "UseCaseID").
using SRuleKey = std::tuple<long, long, long>;

// The rule keys of the general rule rows of the working types that have a formula naming Welt: a
// missing rebate is told only where a rule row of the bar's system and use case would read it. One
// statement per working type, whatever the size of the project.
std::set<SRuleKey> RulesReadingWelt(std::initializer_list<long> lstTypes)
{
    std::set<SRuleKey> setReading;
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    for (long lType : lstTypes) {
        sql.Execute(L"SELECT System, UseCaseID, M1, M2, M3, M4 FROM GeneralWorking WHERE WorkID = ?", CDbiParams{lType});
        while (sql.Fetch()) {
            for (int iColumn = 2; iColumn <= 5; ++iColumn) {
                if (NamesWelt(sql.GetText(iColumn))) {
                    setReading.emplace(lType, sql.GetLong(0), sql.GetLong(1));
                    break;
                }
            }
        }
    }
    return setReading;
}

// Workings whose rule formulas read the welt of a face where the bar has no rebate: they read 0 and
// place their machining as if the bar had no welt, without a word.
void FindMissingRebates(const CPbzProject& project, const std::set<SRuleKey>& setRulesReadingWelt,
                        CWarningList& warnings)
{
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        if (!IsProduced(piece))
            continue;
        const CTVector<CPbzWorking*>& vctWorkings = piece.GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            // The working answers itself which rows and which face it reads.
            const std::optional<CTarmexWeltReading::SReading> reading = CTarmexWeltReading::Of(piece, *vctWorkings[j]);
            if (!reading || reading->eWeltFace == PBZ::eSideNone || !piece.GetFalz(reading->eWeltFace).IsEmpty() ||
                !setRulesReadingWelt.contains({reading->lWorkID, reading->lSystem, reading->lUseCaseID}))
                continue;
            const std::string strFace = std::to_string(reading->eWeltFace);
            warnings.Add(eMissingRebate, &piece, JsonPath({"workPieces", i, "workings", j}), WhyItReadsTheFace(*reading) +
                                             ", and the bar has no rebate there (no entry of " +
                                             JsonPath({"workPieces", i, "rebates"}) + " with \"side\": " + strFace +
                                             "), so they read 0: give the bar its rebate on face " + strFace);
        }
    }
}

const char* KindName(EProjectWarningKind eKind)
{
    switch (eKind) {
    case eHostDataReference: return "host data reference(s)";
    case eWorkingType: return "working type(s) without a class";
    case eOptimisationNumber: return "optimisation number(s)";
    case eClampingRow: return "article(s) without a clamping row";
    case eRefusedValue: return "value(s) the job refuses";
    case eCut: return "cut(s)";
    case eJoint: return "joint(s)";
    case eJointWorkingSide: return "joint working(s) off their joint's side";
    case eMissingRebate: return "missing rebate(s)";
    }
    return "other warning(s)";
}

} // namespace

std::vector<SProjectWarning> FindProjectWarnings(const CPbzProject& project, const CHostProjectFile::SFileOrder& order)
{
    CWarningList warnings;
    std::set<SRuleKey> setRulesReadingWelt;
    {
        // The clamping rows and the formulas of the drainage and side ventilation are the only rules
        // read here; a job that follows reads them afresh in its own moment, with the rest of its rules.
        const CDbiReadMoment moment(DbiGetLogicalDatabaseNames());
        FindUnhonouredReferences(project, warnings);
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        setRulesReadingWelt = RulesReadingWelt({CTarmexWeltReading::s_lDrainage, CTarmexWeltReading::s_lSideVentilation});
    }
    const ConnectionPlaces mapConnectionPlaces = PlacesOfConnections(project);
    FindRefusedValues(project, order, mapConnectionPlaces, warnings);
    FindImpossibleCuts(project, warnings);
    FindJointsWithoutJointBack(project, mapConnectionPlaces, warnings);
    FindMixedOptimisationNumbers(project, warnings);
    FindJointWorkingsOffTheirJointsSide(project, mapConnectionPlaces, warnings);
    FindMissingRebates(project, setRulesReadingWelt, warnings);
    return warnings.Take();
}

std::string CountProjectWarnings(const std::vector<SProjectWarning>& vctWarnings)
{
    std::vector<std::pair<EProjectWarningKind, size_t>> vctCounts;
    for (const SProjectWarning& warning : vctWarnings) {
        const auto it = std::find_if(vctCounts.begin(), vctCounts.end(), [&](const auto& count) { return count.first == warning.eKind; });
        if (it == vctCounts.end())
            vctCounts.emplace_back(warning.eKind, 1);
        else
            ++it->second;
    }
    std::string str;
    for (const auto& [eKind, nCount] : vctCounts)
        str += (str.empty() ? "" : ", ") + std::to_string(nCount) + " " + KindName(eKind);
    return str;
}

std::string SProjectWarning::Text() const
{
    return (strBar.empty() ? std::string() : strBar + " at ") + strPath + ": " + strWords;
}

std::string CountText(size_t nCount)
{
    const std::string strDigits = std::to_string(nCount);
    std::string str;
    for (size_t i = 0; i < strDigits.size(); ++i) {
        if (i > 0 && (strDigits.size() - i) % 3 == 0)
            str += ',';
        str += strDigits[i];
    }
    return str;
}

std::vector<std::string> GroupProjectWarnings(const std::vector<SProjectWarning>& vctWarnings)
{
    constexpr size_t nNamed = 3; // the first and two more: enough to find the fault in the project file
    struct SGroup
    {
        size_t nFirst = 0;
        std::vector<size_t> vctNamed; // places in vctWarnings, the first nNamed
        size_t nCount = 0;
    };
    std::vector<SGroup> vctGroups;
    std::map<std::pair<EProjectWarningKind, std::string_view>, size_t> mapGroupOf;
    for (size_t i = 0; i < vctWarnings.size(); ++i) {
        const auto [it, bNew] = mapGroupOf.try_emplace({vctWarnings[i].eKind, vctWarnings[i].strWords}, vctGroups.size());
        if (bNew)
            vctGroups.push_back({i, {}, 0});
        SGroup& group = vctGroups[it->second];
        ++group.nCount;
        if (group.vctNamed.size() < nNamed)
            group.vctNamed.push_back(i);
    }
    std::vector<std::string> vctLines;
    vctLines.reserve(vctGroups.size());
    for (const SGroup& group : vctGroups) {
        std::string strLine = vctWarnings[group.nFirst].Text();
        if (group.nCount > 1) {
            strLine += " (" + CountText(group.nCount) + " alike: also ";
            for (size_t k = 1; k < group.vctNamed.size(); ++k) {
                const SProjectWarning& other = vctWarnings[group.vctNamed[k]];
                strLine += (k > 1 ? ", " : "") + (other.strBar.empty() ? other.strPath : other.strBar + " at " + other.strPath);
            }
            if (group.nCount > group.vctNamed.size())
                strLine += " ... and " + CountText(group.nCount - group.vctNamed.size()) + " more";
            strLine += ")";
        }
        vctLines.push_back(std::move(strLine));
    }
    return vctLines;
}
