#include "ProjectCheck.h"

#include "afx/QuotedText.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiParams.h"
#include "dbi/DirectSQL.h"
#include "dbi/DbiReadMoment.h"
#include "eav/CalcFormula.h"
#include "eav/Convert.h"
#include "eav/UserInterface.h"
#include "host/Item.h"
#include "host/Job.h"
#include "host/MatpotLengthData.h"
#include "host/OptFacade.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "job/TarmexHead.h"
#include "job/TarmexLine.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzLookupTable.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexHostLookups.h"
#include "working/TarmexOpeningTypeWords.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexSegmentWalk.h"
#include "workings/general/TarmexWeltReading.h"
#include "workings/joint/TarmexJointTools.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace {

// A text of the project, its host data or the rules as a warning quotes it: escaped, and a long one cut
// with the count of what was left out.
std::string Quoted(const CString& strText)
{
    return QuotedText(strText).ToUtf8();
}

} // namespace

std::string BarName(const CPbzWorkPiece& piece)
{
    return "piece " + std::to_string(piece.GetID()) + " " + Quoted(piece.GetProfileName());
}

namespace {

std::string NumberText(double dValue)
{
    return ToString(dValue).ToUtf8();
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

// The place of a warning about pPiece (null: about no bar).
SWarningPlace Place(const CPbzWorkPiece* pPiece, std::string strPath, std::string strValues = {})
{
    return {pPiece ? BarName(*pPiece) : std::string(), std::move(strPath), std::move(strValues)};
}

// What the finders share: the project, the file order of what it keeps by key, where each joint stands
// among the connections, and the warnings found so far.
struct SProjectLook
{
    const CPbzProject& project;
    const CHostProjectFile::SFileOrder& order;
    CProjectWarnings warnings;

    SProjectLook(const CPbzProject& projectLooked, const CHostProjectFile::SFileOrder& orderOfFile)
        : project(projectLooked), order(orderOfFile)
    {
    }
    // "/connections/8/partner": the path of a member of one of the project's joints. Only a warning's
    // place asks for it, so where each joint stands is found on the first ask: a sound project never
    // pays for it.
    std::string ConnectionPath(const CPbzConnection& joint, const char* pszKey) const
    {
        if (m_mapConnectionIndex.empty()) {
            const CTVector<CPbzConnection*>& vctConnections = project.GetConnections();
            m_mapConnectionIndex.reserve(vctConnections.size());
            for (size_t k = 0; k < vctConnections.size(); ++k)
                m_mapConnectionIndex.emplace(vctConnections[k], k);
        }
        return JsonPath({"connections", m_mapConnectionIndex.at(&joint), pszKey});
    }

private:
    mutable std::unordered_map<const CPbzConnection*, size_t> m_mapConnectionIndex;
};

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

// "90, 90, 0, 0": a bar's four cut angles as the project gives them.
std::string CutAnglesText(const CPbzWorkPiece& piece)
{
    std::string str;
    for (int i = 1; i <= 4; ++i)
        str += (i > 1 ? ", " : "") + NumberText(piece.GetCutAngle(i));
    return str;
}

// What a job could not honour although the project file is sound: working sorts and types the
// dispatcher has no class for, opening types and lookups the host master data lacks, optimisation
// numbers the optimisation does not list, and articles that the rules give no clamping row.
void FindUnhonouredReferences(SProjectLook& look)
{
    const CPbzProject& project = look.project;
    CProjectWarnings& warnings = look.warnings;
    const CPbzSystemData& systemData = *CPbzDBHandling::GetObjectW()->GetSystemData();
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    constexpr long lUnsupportedGeneral = 105; // known to the dispatcher, which tells the user at once

    const CTVector<CPbzField*>& vctFields = project.GetFields();
    for (size_t i = 0; i < vctFields.size(); ++i) {
        const CPbzField& field = *vctFields[i];
        const CString& strName = field.GetOpeningType();
        if (!strName.IsEmpty() && !systemData.FindOpeningTypeByName(strName))
            warnings.Add(eHostDataReference, "the host data has no opening type named " + Quoted(strName) +
                                                 ": the rules that ask its family read its number, and the rules and "
                                                 "lookups that compare words meet only rows of these words (the job's "
                                                 "summary names a lookup that could not meet them)",
                         [&] { return Place(nullptr, JsonPath({"fields", i, "openingType"})); });
        const long lNumber = field.GetOpeningTypeAsLong();
        const CPbzSystemData::SOpeningType* pNumbered = systemData.FindOpeningType(lNumber);
        if ((lNumber != 0 || !strName.IsEmpty()) && !pNumbered)
            warnings.Add(eHostDataReference, "the host data has no opening type " + std::to_string(lNumber) +
                                                 " (it counts one vent and is in no family)",
                         [&] { return Place(nullptr, JsonPath({"fields", i, "openingTypeNr"})); });
        // The rules that read the number and those that compare the words would machine two different
        // openings. A name the host data gives to both numbers is no contradiction, and a number it lacks
        // is told above.
        const CPbzSystemData::SOpeningType* pNamed = strName.IsEmpty() ? nullptr : systemData.FindOpeningTypeByName(strName);
        if (pNamed && pNumbered && pNamed->lID != lNumber && pNumbered->strName != strName)
            warnings.Add(eHostDataReference,
                         "the field names opening type " + Quoted(strName) + ", which is opening type " +
                             std::to_string(pNamed->lID) + " in the host data, but gives openingTypeNr " +
                             std::to_string(lNumber) + " (" + Quoted(pNumbered->strName) + ")" +
                             "; the rules reading the number machine opening type " + std::to_string(lNumber) +
                             ", those comparing the words " + Quoted(strName),
                         [&] { return Place(nullptr, JsonPath({"fields", i, "openingTypeNr"})); });
    }

    const IOptFacade* pOptimisation = project.GetOptFacade();
    const bool bListsArticles = pOptimisation && !pOptimisation->GetOptArticles().empty();
    if (!bListsArticles)
        warnings.Add(eOptimisationNumber, "lists no optimisation number; every bar is grouped under its own article",
                     [] { return Place(nullptr, JsonPath({"optimisation", "articles"})); });
    const CTVector<CPbzWorkPiece*>& vctPieces = project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
        for (size_t j = 0; bListsArticles && j < vctNumbers.size(); ++j) {
            CString strArticle;
            if (!pOptimisation->GetOptArticleByOptimNr(vctNumbers[j], strArticle))
                warnings.Add(eOptimisationNumber,
                             "the optimisation number is not listed in /optimisation/articles; the bar is grouped under its own article",
                             [&] {
                                 return Place(&piece, JsonPath({"workPieces", i, "optimisationNumbers", j}),
                                              "number " + std::to_string(vctNumbers[j]));
                             });
        }
        const CTVector<CPbzWorking*>& vctWorkings = piece.GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            const long lSort = vctWorkings[j]->GetWorkingSort();
            const long lType = vctWorkings[j]->GetWorkingType();
            const bool bKnown = lSort == 1   ? lType == lUnsupportedGeneral || tables.FindGeneral(lType)
                                : lSort == 2 ? tables.FindJoint(lType) != nullptr
                                             : lSort == 3 || lSort == 4;
            if (!bKnown)
                warnings.Add(eWorkingType,
                             "no machining class for sort " + std::to_string(lSort) + " and type " + std::to_string(lType) +
                                 "; the working makes no macro",
                             [&] { return Place(&piece, JsonPath({"workPieces", i, "workings", j, "type"})); });
        }
        const CString strArticle = piece.GetArticle();
        const long lUseCase = static_cast<long>(piece.GetUseCase());
        if (CPbzTools::IsVent(lUseCase) && !vctWorkings.empty() &&
            CPbzTools::GetVentFrameType(strArticle, piece.GetSystem(), lUseCase).IsEmpty())
            warnings.Add(eHostDataReference,
                         "lookups.ventFrameType of the host data has no row for article " + Quoted(strArticle) + ", system " +
                             std::to_string(piece.GetSystem()) + ", use case " + std::to_string(lUseCase) +
                             "; rules keyed by the vent frame type find nothing",
                         [&] { return Place(&piece, JsonPath({"workPieces", i, "article"})); });
        // The job notes it at every working that reads the fabrication data (its drainage, fixing and
        // fittings lay out by none); the number goes into the place, so that a project naming many is
        // one line.
        const long lFabricationData = piece.GetFabricationDataNo();
        if (lFabricationData != 0 && !vctWorkings.empty() && !CPbzDBHandling::GetObjectW()->HasMDFAluFacade(lFabricationData))
            warnings.Add(eHostDataReference,
                         "the host data's fabricationData have no entry of the bar's fabricationDataNo; the workings "
                         "that read it (drainage, fixing, fittings) lay out by no parameters and take every flag as off "
                         "(the job's summary notes each one met)",
                         [&] {
                             return Place(&piece, JsonPath({"workPieces", i, "fabricationDataNo"}),
                                          "number " + std::to_string(lFabricationData));
                         });
        if (!vctNumbers.empty() && !piece.IsExempt() &&
            CTarmexDBHandling::GetObjectFixingPositions()->GetMasterFixingPosition(strArticle) == -1)
            warnings.Add(eClampingRow,
                         "the rules have no clamping row for article " + Quoted(strArticle) + " or its profile type " +
                             std::to_string(piece.GetProfileType()) + " (ProfileTypeFixingPosition); the bar is left out",
                         [&] { return Place(&piece, JsonPath({"workPieces", i, "article"})); });
    }
}

// Values of a bar that the job refuses although the file is sound: a clamping position the job cannot
// turn the bar into, a length, optimisation number or cut angle the job file's head line cannot hold,
// and joints that a working walks without the piece they meet.
void FindRefusedValues(SProjectLook& look)
{
    CProjectWarnings& warnings = look.warnings;
    std::set<CString> setArticles;
    const CTVector<CPbzWorkPiece*>& vctPieces = look.project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        setArticles.insert(piece.GetArticle());
        setArticles.insert(piece.GetArticleNo());
        if (!IsProduced(piece))
            continue;
        const long lRotation = piece.GetProfileRotation();
        if (!piece.IsExempt() && (lRotation == PBZ::eRotNone || lRotation == 4))
            warnings.Add(eRefusedValue,
                         "the job cannot turn the bar into this clamping position (it takes 0 to 3 and 5 to 8) and stops with an error",
                         [&] { return Place(&piece, JsonPath({"workPieces", i, "profileRotation"}), std::to_string(lRotation)); });
        const long lLength = static_cast<long>(Round(piece.GetLength() * 10.0, 1.0));
        if (piece.GetLength() <= 0.0)
            warnings.Add(eRefusedValue, "a bar of length 0: the job leaves it out before its workings run",
                         [&] { return Place(&piece, JsonPath({"workPieces", i, "length"}), "0 mm"); });
        else if (lLength < 1 || lLength > 99999)
            warnings.Add(eRefusedValue,
                         "the length does not fit the job file (0.1 to 9999.9 mm; the length is given in mm); the bar is left out",
                         [&] { return Place(&piece, JsonPath({"workPieces", i, "length"}), NumberText(piece.GetLength()) + " mm"); });
        const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
        for (size_t j = 0; j < vctNumbers.size(); ++j) {
            if (vctNumbers[j] < 1 || vctNumbers[j] > 9999)
                warnings.Add(eOptimisationNumber,
                             "the optimisation number does not fit the job file (1 to 9999); a bar written under it is left "
                             "out (a bar counted into a group of identical bars goes under the first number of its record "
                             "that fits)",
                             [&] {
                                 return Place(&piece, JsonPath({"workPieces", i, "optimisationNumbers", j}),
                                              "number " + std::to_string(vctNumbers[j]));
                             });
        }
        // The job folds an angle above 180 degrees back (360 - angle), and the project file holds angles
        // below 360: only an end cut at 180 degrees itself is no cut the machine can make, and its head
        // line cannot be written.
        for (size_t j = 0; j < 4; ++j) {
            if (FoldedCutAngle(piece.GetCutAngle(static_cast<int>(j + 1))) == 180.0)
                warnings.Add(eCut,
                             "a cut angle of 180 degrees is no cut the job file can hold (above 0 and below 180; 0 is an "
                             "uncut end); the bar is left out",
                             [&] { return Place(&piece, JsonPath({"workPieces", i, "angles", j})); });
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
                    warnings.Add(eJoint,
                                 "the " + CString(pszName).ToUtf8() +
                                     " measures from the pieces its bar's joints meet, and a joint of the bar names none, so "
                                     "the working cannot measure there",
                                     [&] {
                                         return Place(&piece, JsonPath({"workPieces", i, "workings", j}),
                                                      "joint " + std::to_string(pJoint->GetID()) + " at " +
                                                          look.ConnectionPath(*pJoint, "connectedPiece"));
                                     });
                }
            }
        }
    }
    const IOptFacade* pOptimisation = look.project.GetOptFacade();
    for (size_t k = 0; pOptimisation && k < look.order.vctOptimisationNumbers.size(); ++k) {
        CString strArticle;
        const long lNumber = look.order.vctOptimisationNumbers[k];
        if (pOptimisation->GetOptArticleByOptimNr(lNumber, strArticle) && !setArticles.contains(strArticle))
            warnings.Add(eOptimisationNumber,
                         "no bar is of the article listed (a misspelling?); the bars of its optimisation number are grouped "
                         "under it all the same",
                         [&] {
                             return Place(nullptr, JsonPath({"optimisation", "articles", k, "article"}),
                                          "article " + Quoted(strArticle) + " of number " + std::to_string(lNumber));
                         });
    }
}

// Cuts that no saw makes or no frame takes: an angle that is no uncut end (0) and lies below 10 or above
// 170 degrees (an angle typed in radians, 0.785 for 45), and a square end (0 or 90 degrees) where the
// bar's joint is a mitre joint. Angle 1 is the cut at the bar's start, angle 2 the one at its end, as the
// examples give them. Angles of 180 degrees have their own warning above.
void FindImpossibleCuts(SProjectLook& look)
{
    constexpr double dSmallest = 10.0, dLargest = 170.0; // degrees
    CProjectWarnings& warnings = look.warnings;
    const CTVector<CPbzWorkPiece*>& vctPieces = look.project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        if (!IsProduced(piece))
            continue;
        for (size_t j = 0; j < 4; ++j) {
            const double dGiven = piece.GetCutAngle(static_cast<int>(j + 1));
            const double dAngle = FoldedCutAngle(dGiven);
            if (dAngle == 0.0 || dAngle == 180.0 || (dAngle >= dSmallest && dAngle <= dLargest))
                continue;
            warnings.Add(eCut,
                         "the cut angle is no cut a saw makes: an end is uncut (0) or cut at 10 to 170 degrees; angles are "
                         "given in degrees, not radians",
                         [&] {
                             return Place(&piece, JsonPath({"workPieces", i, "angles", j}),
                                          NumberText(dGiven) + " degrees" +
                                              (dGiven != dAngle ? ", " + NumberText(dAngle) + " in the job" : std::string()));
                         });
        }
        for (PBZ::EProfileSide eSide : {PBZ::eSideStart, PBZ::eSideEnd}) {
            const CPbzConnectionSide* pSide = piece.GetConnectionSide(eSide);
            const int iAngle = eSide == PBZ::eSideStart ? 1 : 2;
            const double dAngle = FoldedCutAngle(piece.GetCutAngle(iAngle));
            if (!pSide || (dAngle != 0.0 && std::fabs(dAngle - 90.0) > 1e-6))
                continue;
            CTVector<CPbzConnection*> vctJoints = pSide->GetConnections();
            vctJoints.insert(vctJoints.end(), pSide->GetLinks().begin(), pSide->GetLinks().end());
            for (const CPbzConnection* pJoint : vctJoints) {
                if (pJoint->GetConnectionType() != CElmJointingType::eGehrung)
                    continue;
                warnings.Add(eCut,
                             std::string("the bar's ") + (eSide == PBZ::eSideStart ? "start" : "end") +
                                 " has no mitre cut although its joint there is a mitre joint: the frame cannot be assembled",
                             [&] {
                                 return Place(&piece, JsonPath({"workPieces", i, "angles", static_cast<size_t>(iAngle - 1)}),
                                              "angles " + CutAnglesText(piece) + "; mitre joint " + std::to_string(pJoint->GetID()) +
                                                  " at " + look.ConnectionPath(*pJoint, "type"));
                             });
            }
        }
    }
}

// Lengths that still fit the bar's joints but no frame: a bar whose cuts meet inside it (a vent top typed
// 72.4 mm where its profile is 50 mm wide and both ends are cut at 45 degrees), and a joint on a bar's end
// face that does not lie at that end (a frame typed 1480 mm whose joint on its end face stayed at 1400: a
// length or a position not carried over).
void FindLengthSlips(SProjectLook& look)
{
    constexpr double dTolerance = 0.1; // mm, as joints are weighed against their bar on loading
    CProjectWarnings& warnings = look.warnings;
    const CTVector<CPbzWorkPiece*>& vctPieces = look.project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        if (!IsProduced(piece) || piece.GetLength() <= 0.0)
            continue;
        // A cut at an angle a below 90 degrees takes width / tan(a) off one long edge of the bar against the
        // other (the width itself at 45 degrees); a cut above 90 degrees leans the other way and gives that
        // much back. What the two cuts take together is the difference between the two long edges, and the
        // bar's length is the longer one (a turned bar keeps its length: 45/45 turned over is 135/135). So
        // 45/45 and 135/135 leave one edge two widths shorter than the bar, 90/45 one width, while parallel
        // cuts (45/135, 30/150, a raked transom) leave both edges as long as the bar and never meet.
        double dTaken = 0.0;
        for (int iAngle : {1, 2}) {
            const double dAngle = FoldedCutAngle(piece.GetCutAngle(iAngle));
            if (dAngle < 10.0 || dAngle > 170.0 || std::fabs(dAngle - 90.0) < 1e-6)
                continue;
            dTaken += piece.GetWidth() / std::tan(dAngle * std::numbers::pi / 180.0);
        }
        dTaken = std::fabs(dTaken);
        if (piece.GetLength() + dTolerance < dTaken)
            warnings.Add(eLength,
                         "the bar is shorter than its cuts take (a cut takes its profile's width / tan(angle) off one long "
                         "edge, the width itself at 45 degrees, a cut leaning the other way gives that much back, and the "
                         "bar's length is its longer edge): the cuts meet inside the bar and no saw makes it",
                         [&] {
                             return Place(&piece, JsonPath({"workPieces", i, "length"}),
                                          NumberText(piece.GetLength()) + " mm, width " + NumberText(piece.GetWidth()) +
                                              " mm, angles " + CutAnglesText(piece) + ": the cuts take " +
                                              NumberText(Round(dTaken, 0.1)) + " mm");
                         });
        for (PBZ::EProfileSide eSide : {PBZ::eSideStart, PBZ::eSideEnd}) {
            const CPbzConnectionSide* pSide = piece.GetConnectionSide(eSide);
            const double dEnd = eSide == PBZ::eSideStart ? 0.0 : piece.GetLength();
            for (const CPbzConnection* pJoint : pSide ? pSide->GetConnections() : CTVector<CPbzConnection*>()) {
                if (std::fabs(pJoint->GetPosition() - dEnd) <= dTolerance)
                    continue;
                warnings.Add(eJoint,
                             std::string("a joint on the bar's ") + (eSide == PBZ::eSideStart ? "start face (side 1) lies at its start (0)"
                                                                                              : "end face (side 2) lies at its end (its length)") +
                                 ", and this one does not: a length or a joint position not carried over?",
                             [&] {
                                 return Place(&piece, look.ConnectionPath(*pJoint, "position"),
                                              "joint " + std::to_string(pJoint->GetID()) + " at " + NumberText(pJoint->GetPosition()) +
                                                  " mm, " + JsonPath({"workPieces", i, "length"}) + " " +
                                                  NumberText(piece.GetLength()) + " mm");
                             });
            }
        }
    }
}

// Joint workings that cannot work at their joint: one that names no joint, one whose joint names no piece it
// meets (the joint and facade workings alike measure from that piece or key their rules by it), and one whose
// joint names the piece it meets but no joint back on it (partner) where the working reads the joint back there,
// so that it makes nothing there. Workings that read only the joint and the piece it meets need no joint back;
// each joint is told once, whatever number of workings read it, with what the first of them reads.
void FindJointsWithoutJointBack(SProjectLook& look)
{
    CProjectWarnings& warnings = look.warnings;
    std::set<const CPbzConnection*> setTold;
    const CTVector<CPbzWorkPiece*>& vctPieces = look.project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CTVector<CPbzWorking*>& vctWorkings = vctPieces[i]->GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            CPbzWorking& working = *vctWorkings[j];
            if (working.GetWorkingSort() != PBZ::eSortJoint)
                continue;
            const CPbzConnection* pJoint = working.GetConnection();
            if (!pJoint) {
                if (IsProduced(*vctPieces[i]) && CPbzWorkerTables::GetProduct().FindJoint(working.GetWorkingType()))
                    warnings.Add(eJoint,
                                 "the joint working names no joint (its \"connection\") to work at; it makes no macro",
                                 [&] {
                                     return Place(vctPieces[i], JsonPath({"workPieces", i, "workings", j}),
                                                  "joint working " + std::to_string(working.GetWorkingType()));
                                 });
                continue;
            }
            if (!pJoint->GetConnectedProfile()) {
                // Every joint and facade working measures from, or keys its rules by, the profile its joint joins.
                if (IsProduced(*vctPieces[i]) && CPbzWorkerTables::GetProduct().FindJoint(working.GetWorkingType()))
                    warnings.Add(eJoint,
                                 "the joint of the joint working names no joined profile (\"connectedPiece\"), which the "
                                 "working measures from or keys its rules by; it makes no macro",
                                 [&] {
                                     return Place(vctPieces[i], JsonPath({"workPieces", i, "workings", j, "connection"}),
                                                  "joint working " + std::to_string(working.GetWorkingType()) + ", joint " +
                                                      std::to_string(pJoint->GetID()));
                                 });
                continue;
            }
            if (pJoint->GetPartnerConnection())
                continue;
            const wchar_t* pszReading = CTarmexJointTools::GetPartnerReadingOf(working, *vctPieces[i]);
            if (!pszReading || !setTold.insert(pJoint).second)
                continue;
            // A joint with a joined profile is one of the project's connections: a working's own joint
            // names none.
            warnings.Add(eJoint,
                         "the joint meets a piece but names no joint back on it (\"partner\"), " +
                             CString(pszReading).ToUtf8() + ": give the connected piece its joint back and name it as partner",
                         [&] {
                             return Place(vctPieces[i], look.ConnectionPath(*pJoint, "partner"),
                                          "joint " + std::to_string(pJoint->GetID()) + " meets work piece " +
                                              std::to_string(pJoint->GetConnectedProfile()->GetID()) + ", joint working " +
                                              std::to_string(working.GetWorkingType()) + " at " +
                                              JsonPath({"workPieces", i, "workings", j}));
                         });
        }
    }
}

// Bars under one optimisation number are cut as one: one article, one length (to the job file's tenth of a
// millimetre) and the same cut angles. Machining may differ: identical cut bars take either program. The
// first bar of a number stands for it; each other bar cut otherwise is a warning.
void FindMixedOptimisationNumbers(SProjectLook& look)
{
    const CTVector<CPbzWorkPiece*>& vctPieces = look.project.GetWorkPieces();
    std::unordered_map<long, size_t> mapFirstBar;
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        if (!IsProduced(piece))
            continue;
        const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
        for (size_t j = 0; j < vctNumbers.size(); ++j) {
            const auto [it, bFirst] = mapFirstBar.try_emplace(vctNumbers[j], i);
            if (bFirst)
                continue;
            const size_t iFirst = it->second;
            const CPbzWorkPiece& first = *vctPieces[iFirst];
            const bool bArticle = piece.GetArticle() != first.GetArticle();
            const bool bLength = Round(piece.GetLength() * 10.0, 1.0) != Round(first.GetLength() * 10.0, 1.0);
            bool bAngles = false;
            for (int k = 1; k <= 4; ++k)
                bAngles = bAngles || FoldedCutAngle(piece.GetCutAngle(k)) != FoldedCutAngle(first.GetCutAngle(k));
            if (!bArticle && !bLength && !bAngles)
                continue;
            look.warnings.Add(eOptimisationNumber,
                              "the optimisation number stands for another bar that is cut otherwise; one number must stand "
                              "for one cut bar",
                              [&] {
                                  std::string strValues = "number " + std::to_string(vctNumbers[j]) + ", first given to " +
                                                          BarName(first) + " at " + JsonPath({"workPieces", iFirst}) + "; ";
                                  auto add = [&, bFirstDifference = true](const std::string& strWhat) mutable {
                                      strValues += (bFirstDifference ? "" : ", ") + strWhat;
                                      bFirstDifference = false;
                                  };
                                  if (bArticle)
                                      add("article " + Quoted(piece.GetArticle()) + " instead of " + Quoted(first.GetArticle()));
                                  if (bLength)
                                      add("length " + NumberText(piece.GetLength()) + " mm instead of " +
                                          NumberText(first.GetLength()) + " mm");
                                  if (bAngles)
                                      add("cut angles " + CutAnglesText(piece) + " instead of " + CutAnglesText(first));
                                  return Place(&piece, JsonPath({"workPieces", i, "optimisationNumbers", j}), strValues);
                              });
        }
    }
}

// The texts that name what a bar is (its article, the job's and the item's id) and are longer than their
// fields of the job file's head line, which holds their first characters only: the machine then takes the
// bar for another article, job or item. The field takes what the job writes (an article of seven characters
// or more by its order number) and is cut as the job's writer cuts it. Bars the job does not produce are
// left alone.
void FindTextsTheHeadLineCuts(SProjectLook& look)
{
    // What the field holds of the text, where it holds less than the text.
    auto cut = [](const CString& strText, int iWidth) -> std::optional<CString> {
        if (strText.GetLength() <= iWidth)
            return std::nullopt;
        return CTarmexLine::TextInField(strText, iWidth, L"").GetWritten();
    };
    auto writtenAs = [](const CString& strText, const CString& strHeld) {
        return Quoted(strText) + " written as " + Quoted(strHeld);
    };
    const CTVector<CPbzWorkPiece*>& vctPieces = look.project.GetWorkPieces();
    const IOptFacade* pOptimisation = look.project.GetOptFacade();
    const IJob* pJob = nullptr;
    const IItem* pItem = nullptr;
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        if (!IsProduced(piece))
            continue;
        pJob = pJob ? pJob : piece.GetJob();
        pItem = pItem ? pItem : piece.GetItem();
        const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
        // An optimisation number's own article heads its record; the bar's article the others'.
        std::vector<CString> vctTold;
        for (size_t j = 0; j < vctNumbers.size(); ++j) {
            CString strArticle;
            const bool bOwn = !pOptimisation || !pOptimisation->GetOptArticleByOptimNr(vctNumbers[j], strArticle) || strArticle.IsEmpty();
            if (bOwn)
                strArticle = piece.GetArticleNo();
            const std::optional<CString> held = cut(CTarmexHead::ArticleOfHeadLine(strArticle), CTarmexHead::s_iArticleWidth);
            if (!held || std::find(vctTold.begin(), vctTold.end(), strArticle) != vctTold.end())
                continue;
            vctTold.push_back(strArticle);
            look.warnings.Add(eHeadLineField,
                              "the article is longer than the " + std::to_string(CTarmexHead::s_iArticleWidth) +
                                  " characters the job file's head line holds of it: the machine gets its first characters, "
                                  "another article's number",
                              [&] {
                                  return Place(&piece,
                                               bOwn ? JsonPath({"workPieces", i, "article"})
                                                    : JsonPath({"workPieces", i, "optimisationNumbers", j}),
                                               writtenAs(strArticle, *held));
                              });
        }
    }
    struct SId
    {
        const char* pszWhat;
        std::optional<long> lID;
        int iWidth;
    };
    const SId aIds[] = {{"job", pJob ? std::optional<long>(pJob->GetJobID()) : std::nullopt, CTarmexHead::s_iObjectWidth},
                        {"item", pItem ? std::optional<long>(pItem->GetItemID()) : std::nullopt, CTarmexHead::s_iItemWidth}};
    for (const SId& id : aIds) {
        if (!id.lID)
            continue;
        const CString strID = ToString(*id.lID);
        if (const std::optional<CString> held = cut(strID, id.iWidth))
            look.warnings.Add(eHeadLineField,
                              std::string("the ") + id.pszWhat + " id is longer than the " + std::to_string(id.iWidth) +
                                  " characters the job file's head line holds of it: every bar is written for another " +
                                  id.pszWhat,
                              [&] { return Place(nullptr, JsonPath({id.pszWhat, "id"}), writtenAs(strID, *held)); });
    }
}

// Joint workings whose side is not the side of the joint they name: the working machines the side it
// gives, measured from a joint that lies on another side, so its holes land where no joint is (two at
// the end and none at the start). Workings of bars the job does not produce are left alone.
void FindJointWorkingsOffTheirJointsSide(SProjectLook& look)
{
    const CTVector<CPbzWorkPiece*>& vctPieces = look.project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        if (!IsProduced(*vctPieces[i]))
            continue;
        const CTVector<CPbzWorking*>& vctWorkings = vctPieces[i]->GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            const CPbzWorking& working = *vctWorkings[j];
            const CPbzConnection* pJoint = working.GetConnection();
            // A joint of the working's own (given in the working, not among the connections) lies on no side.
            if (working.GetWorkingSort() != PBZ::eSortJoint || !pJoint || working.GetProfileSide() == PBZ::eSideNone ||
                pJoint->GetProfileSide() == PBZ::eSideNone || working.GetProfileSide() == pJoint->GetProfileSide())
                continue;
            look.warnings.Add(eJointWorkingSide,
                              "the joint working works on another side of the bar than its joint lies on: a joint working "
                              "names its joint on the side it works; give the working its joint's side or name the joint "
                              "of that side",
                              [&] {
                                  return Place(vctPieces[i], JsonPath({"workPieces", i, "workings", j, "side"}),
                                               "joint working " + std::to_string(working.GetWorkingType()) + " on side " +
                                                   std::to_string(working.GetProfileSide()) + ", its joint " +
                                                   std::to_string(pJoint->GetID()) + " on side " +
                                                   std::to_string(pJoint->GetProfileSide()) + " at " +
                                                   look.ConnectionPath(*pJoint, "side"));
                              });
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

// A rule row's working type, system and use case (its "UseCaseID").
using SRuleKey = std::tuple<long, long, long>;

// A measure a rule row gives beyond the count its macro takes: the job leaves it out of the macro. A
// macro neither macro-number table holds (lQuantity 0, iMeasure 0) is written without measures.
struct SMeasureBeyond
{
    long lCurrentNr = 0;
    long lMacro = 0;
    long lQuantity = 0;
    int iMeasure = 0;
    std::string strFormula;
    long lTable = 0;
};

// What the rule row sql stands on gives that the job cannot follow, into vctBeyond: its measures beyond
// its macro's count (the columns from iFirstMeasure on, iMeasures of them), or its macro when neither
// macro-number table holds it. The macro counts are asked once per macro, through mapQuantities.
void AddMeasuresBeyond(const CDirectSQL& sql, int iMacro, int iCurrentNr, int iFirstMeasure, int iMeasures, int iTable,
                       std::map<long, long>& mapQuantities, std::vector<SMeasureBeyond>& vctBeyond)
{
    const long lMacro = sql.GetLong(iMacro);
    auto itQuantity = mapQuantities.find(lMacro);
    if (itQuantity == mapQuantities.end())
        itQuantity = mapQuantities.emplace(lMacro, CTarmexMacro::QuantityMassesOf(lMacro)).first;
    const long lQuantity = itQuantity->second;
    if (lQuantity == 0) {
        vctBeyond.push_back({sql.GetLong(iCurrentNr), lMacro, 0, 0, std::string(), sql.GetLong(iTable)});
        return;
    }
    for (int iMeasure = static_cast<int>(lQuantity) + 1; iMeasure <= iMeasures; ++iMeasure) {
        const CString strFormula = sql.GetText(iFirstMeasure + iMeasure - 1);
        if (!CString(strFormula).Trim().IsEmpty())
            vctBeyond.push_back({sql.GetLong(iCurrentNr), lMacro, lQuantity, iMeasure, strFormula.ToUtf8()});
    }
}

// The rule keys of the general rule rows of the working types that have a formula naming Welt: a
// missing rebate is told only where a rule row of the bar's system and use case would read it. The same
// rows' measures beyond their macro's count, and their macros no macro-number table holds, go into
// mapBeyond by key. One statement per working type,
// whatever the size of the project; the macro counts are asked once per macro.
std::set<SRuleKey> RulesReadingWelt(std::initializer_list<long> lstTypes,
                                    std::map<SRuleKey, std::vector<SMeasureBeyond>>& mapBeyond)
{
    std::set<SRuleKey> setReading;
    std::map<long, long> mapQuantities;
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    constexpr int iMeasures = 12;
    for (long lType : lstTypes) {
        sql.Execute(L"SELECT System, UseCaseID, MacroNr, CurrentNr, M1, M2, M3, M4, M5, M6, M7, M8, M9, M10, M11, M12, "
                    L"TableNr FROM GeneralWorking WHERE WorkID = ?",
                    CDbiParams{lType});
        while (sql.Fetch()) {
            const SRuleKey key(lType, sql.GetLong(0), sql.GetLong(1));
            for (int iColumn = 4; iColumn < 8; ++iColumn) {
                if (CEavCalcFormula::NamesMeasure(sql.GetText(iColumn), L"Welt")) {
                    setReading.insert(key);
                    break;
                }
            }
            AddMeasuresBeyond(sql, 2, 3, 4, iMeasures, 4 + iMeasures, mapQuantities, mapBeyond[key]);
        }
    }
    return setReading;
}

// The facade rule rows of the joint working types the produced bars carry (the facade workings are among
// them; the others have no facade rows) that give a measure beyond their macro's count or name a macro no
// macro-number table holds, by working type and row number (CurrentNr). One statement per working type,
// whatever the size of the project; the macro counts are asked once per macro.
std::map<long, std::map<long, std::vector<SMeasureBeyond>>> FacadeRowsBeyondMacros(const SProjectLook& look)
{
    std::set<long> setTypes;
    for (const CPbzWorkPiece* pPiece : look.project.GetWorkPieces()) {
        if (!IsProduced(*pPiece))
            continue;
        for (const CPbzWorking* pWorking : pPiece->GetWorkingCollection()) {
            if (pWorking->GetWorkingSort() == PBZ::eSortJoint &&
                CPbzWorkerTables::GetProduct().FindJoint(pWorking->GetWorkingType()))
                setTypes.insert(static_cast<long>(pWorking->GetWorkingType()));
        }
    }
    std::map<long, std::map<long, std::vector<SMeasureBeyond>>> mapBeyond;
    std::map<long, long> mapQuantities;
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    constexpr int iMeasures = 8;
    for (long lType : setTypes) {
        sql.Execute(L"SELECT SystemID, MakroNr, CurrentNr, TableNr, M1, M2, M3, M4, M5, M6, M7, M8 "
                    L"FROM FacadeWorking WHERE WorkID = ?",
                    CDbiParams{lType});
        while (sql.Fetch()) {
            std::vector<SMeasureBeyond> vctBeyond;
            AddMeasuresBeyond(sql, 1, 2, 4, iMeasures, 3, mapQuantities, vctBeyond);
            for (SMeasureBeyond& beyond : vctBeyond)
                mapBeyond[lType][beyond.lCurrentNr].push_back(std::move(beyond));
        }
    }
    return mapBeyond;
}

// Rule rows that share their number (CurrentNr) with another row of their table: the job takes each
// where its key finds it, but its summary and these notes name a row by that number, which then points at
// two. One statement per rule table, whatever the size of the tables; the numbers go into the places, so
// that a table of many such rows is one line.
void FindRepeatedRuleRowNumbers(CProjectWarnings& notes)
{
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    for (const wchar_t* pszTable : {L"GeneralWorking", L"JointWorking", L"FacadeWorking"}) {
        sql.Execute(L"SELECT CurrentNr, COUNT(*) FROM " + CString(pszTable) +
                    L" GROUP BY CurrentNr HAVING COUNT(*) > 1 ORDER BY CurrentNr");
        const std::string strTable = CString(pszTable).ToUtf8();
        while (sql.Fetch()) {
            const long lRow = sql.GetLong(0);
            const long lRows = sql.GetLong(1);
            notes.Add(eRuleRow,
                      "rule rows of the table " + strTable + " (rules database GeneralWorking) share their CurrentNr: the "
                      "job takes each where its key finds it, but a line naming the row by its number names them all; "
                      "give each row a number of its own",
                      [&] {
                          return Place(nullptr, strTable, "CurrentNr " + std::to_string(lRow) + ", " +
                                                              std::to_string(lRows) + " rows");
                      });
        }
    }
}

// Calls visit(piece, i, working, j, reading) for every working of a produced bar that reads a general
// working's rule rows, with what it reads of them; i and j are the bar's and the working's places in the file.
template <class TVisit>
void ForEachRuleReading(const SProjectLook& look, TVisit visit)
{
    const CTVector<CPbzWorkPiece*>& vctPieces = look.project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        const CPbzWorkPiece& piece = *vctPieces[i];
        if (!IsProduced(piece))
            continue;
        const CTVector<CPbzWorking*>& vctWorkings = piece.GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j)
            if (const std::optional<CTarmexWeltReading::SReading> reading = CTarmexWeltReading::Of(piece, *vctWorkings[j]))
                visit(piece, i, *vctWorkings[j], j, *reading);
    }
}

// Notes what the rule row strRow gives that the job cannot follow, at the working place() names.
template <class FnPlace>
void NoteRowBeyond(CProjectWarnings& notes, const SMeasureBeyond& beyond, const std::string& strRow, const FnPlace& place)
{
    if (beyond.lQuantity == 0) {
        notes.Add(eRuleRow,
                  strRow + " names macro " + std::to_string(beyond.lMacro) + " (table " + std::to_string(beyond.lTable) +
                      "), which neither macro-number table holds: where the working's key finds the row, the job "
                      "writes the macro without measures",
                  place);
        return;
    }
    notes.Add(eRuleRow,
              strRow + " gives macro " + std::to_string(beyond.lMacro) + " measure " + std::to_string(beyond.iMeasure) +
                  " (" + Quoted(CString::FromUtf8(beyond.strFormula)) + "), but the macro takes " + std::to_string(beyond.lQuantity) +
                  " measure(s) (QuantityMasses of the macro-number tables): where the working's key finds the row, "
                  "the job makes the macro without it",
              place);
}

// Workings that may read a rule row giving a macro a measure beyond the count the macro takes (the job
// makes the macro without it), or naming a macro neither macro-number table holds (the job writes it
// without measures). The rows are matched by the working's system and use case; whether the working's
// key finds a row also depends on its Type and Name/Wert pairs, which the working decides bar by bar, so
// these are notes, which --strict never refuses: the job's summary names the rows it met.
void FindMeasuresBeyondMacros(SProjectLook& look, const std::map<SRuleKey, std::vector<SMeasureBeyond>>& mapBeyond,
                              CProjectWarnings& notes)
{
    if (mapBeyond.empty())
        return;
    ForEachRuleReading(look, [&](const CPbzWorkPiece& piece, size_t i, const CPbzWorking& working, size_t j,
                                 const CTarmexWeltReading::SReading& reading) {
        const auto it = mapBeyond.find({reading.lWorkID, reading.lSystem, reading.lUseCaseID});
        if (it == mapBeyond.end())
            return;
        const auto place = [&] {
            return Place(&piece, JsonPath({"workPieces", i, "workings", j}), "working " + std::to_string(working.GetWorkingType()));
        };
        for (const SMeasureBeyond& beyond : it->second)
            NoteRowBeyond(notes, beyond,
                          "rule row " + std::to_string(beyond.lCurrentNr) + " (CurrentNr) of general working " +
                              std::to_string(reading.lWorkID),
                          place);
    });
}

// The facade workings of produced bars whose key finds a facade rule row of mapBeyond: each working builds
// its key and reads its rows as the job does (its system and the retry under the bar's other one, its
// joint type and profile type, its names, and its filter of the rows' data), read without making a
// macro, so that a row is noted only on the bars a job machines it on. A working whose key cannot be built
// (its data fails) is noted nowhere: the job tells it. The rows are read in the caller's moment.
void FindFacadeMeasuresBeyondMacros(SProjectLook& look,
                                    const std::map<long, std::map<long, std::vector<SMeasureBeyond>>>& mapBeyond,
                                    CProjectWarnings& notes)
{
    if (mapBeyond.empty())
        return;
    // The messages and questions of the workings read are the job's to ask: nobody reads them here.
    CSilentUserInterface ui;
    const CUserInterfaceScope uiScope(ui);
    const CTVector<CPbzWorkPiece*>& vctPieces = look.project.GetWorkPieces();
    for (size_t i = 0; i < vctPieces.size(); ++i) {
        CPbzWorkPiece& piece = *vctPieces[i];
        if (!IsProduced(piece))
            continue;
        const CTVector<CPbzWorking*>& vctWorkings = piece.GetWorkingCollection();
        for (size_t j = 0; j < vctWorkings.size(); ++j) {
            CPbzWorking& working = *vctWorkings[j];
            if (working.GetWorkingSort() != PBZ::eSortJoint)
                continue;
            const long lType = static_cast<long>(working.GetWorkingType());
            const auto it = mapBeyond.find(lType);
            const CPbzWorkerTables::RowsEntry pfnRows = CPbzWorkerTables::GetProduct().FindFacadeRows(lType);
            if (it == mapBeyond.end() || !pfnRows)
                continue;
            std::vector<long> vctRows;
            try {
                vctRows = pfnRows(&piece, &working);
            } catch (CEavException&) {
                continue;
            }
            const auto place = [&] {
                return Place(&piece, JsonPath({"workPieces", i, "workings", j}), "working " + std::to_string(lType));
            };
            std::set<long> setNoted;
            for (long lRow : vctRows) {
                const auto itRow = it->second.find(lRow);
                if (itRow == it->second.end() || !setNoted.insert(lRow).second)
                    continue;
                for (const SMeasureBeyond& beyond : itRow->second)
                    NoteRowBeyond(notes, beyond,
                                  "facade rule row " + std::to_string(lRow) + " (CurrentNr) of joint working " +
                                      std::to_string(lType),
                                  place);
            }
        }
    }
}

// Workings whose rule formulas read the welt of a face where the bar has no rebate: they read 0 and
// place their machining as if the bar had no welt, without a word.
void FindMissingRebates(SProjectLook& look, const std::set<SRuleKey>& setRulesReadingWelt)
{
    // The working answers itself which rows and which face it reads.
    ForEachRuleReading(look, [&](const CPbzWorkPiece& piece, size_t i, const CPbzWorking& working, size_t j,
                                 const CTarmexWeltReading::SReading& reading) {
        if (reading.eWeltFace == PBZ::eSideNone || !piece.GetFalz(reading.eWeltFace).IsEmpty() ||
            !setRulesReadingWelt.contains({reading.lWorkID, reading.lSystem, reading.lUseCaseID}))
            return;
        const std::string strFace = std::to_string(reading.eWeltFace);
        look.warnings.Add(eMissingRebate,
                          WhyItReadsTheFace(reading) + ", and the bar has no rebate there (no entry of its rebates with "
                                                       "\"side\": " + strFace +
                              "), so they read 0: give the bar its rebate on face " + strFace,
                          [&] {
                              return Place(&piece, JsonPath({"workPieces", i, "rebates"}),
                                           "working " + std::to_string(working.GetWorkingType()) + " at " +
                                               JsonPath({"workPieces", i, "workings", j}));
                          });
    });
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
    case eLength: return "length(s) shorter than the cuts";
    case eRuleRow: return "rule row(s) the job cannot follow";
    case eHeadLineField: return "text(s) the job file's head line cuts";
    }
    return "other warning(s)";
}

} // namespace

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

std::string SWarningPlace::Text() const
{
    // A bar's name and a place's values are the project's texts: shown escaped, never run by the terminal.
    return EscapeControlTextKeepingBackslashes((strBar.empty() ? std::string() : strBar + " at ") + strPath +
                             (strValues.empty() ? std::string() : " (" + strValues + ")"));
}

CProjectWarnings::SFault& CProjectWarnings::FaultOf(EProjectWarningKind eKind, std::string_view strWords)
{
    const auto it = m_mapFaultIndex.find(std::pair<EProjectWarningKind, std::string_view>(eKind, strWords));
    if (it != m_mapFaultIndex.end())
        return m_vctFaults[it->second];
    m_mapFaultIndex.emplace(std::pair<EProjectWarningKind, std::string>(eKind, strWords), m_vctFaults.size());
    // The words quote the project's and the host data's texts (an article, an opening type's words).
    return m_vctFaults.emplace_back(SFault{eKind, EscapeControlTextKeepingBackslashes(strWords), {}, 0});
}

size_t CProjectWarnings::GetCount() const
{
    size_t nCount = 0;
    for (const SFault& fault : m_vctFaults)
        nCount += fault.nCount;
    return nCount;
}

std::string CProjectWarnings::CountByKind() const
{
    std::vector<std::pair<EProjectWarningKind, size_t>> vctCounts;
    for (const SFault& fault : m_vctFaults) {
        const auto it = std::find_if(vctCounts.begin(), vctCounts.end(), [&](const auto& count) { return count.first == fault.eKind; });
        if (it == vctCounts.end())
            vctCounts.emplace_back(fault.eKind, fault.nCount);
        else
            it->second += fault.nCount;
    }
    std::string str;
    for (const auto& [eKind, nCount] : vctCounts)
        str += (str.empty() ? "" : ", ") + CountText(nCount) + " " + KindName(eKind);
    return str;
}

std::string CProjectWarnings::ClosingCount() const
{
    return CountText(GetFaultCount()) + " warning(s) at " + CountText(GetCount()) + " place(s)";
}

std::vector<std::string> CProjectWarnings::Lines() const
{
    std::vector<std::string> vctLines;
    // Per kind, in the order of its first warning: the faults told, and those only counted with their places.
    struct SKindCount
    {
        EProjectWarningKind eKind;
        size_t nTold = 0;
        size_t nMoreFaults = 0;
        size_t nMorePlaces = 0;
    };
    std::vector<SKindCount> vctKinds;
    for (const SFault& fault : m_vctFaults) {
        auto it = std::find_if(vctKinds.begin(), vctKinds.end(), [&](const SKindCount& kind) { return kind.eKind == fault.eKind; });
        if (it == vctKinds.end())
            it = vctKinds.insert(vctKinds.end(), SKindCount{fault.eKind});
        if (it->nTold == s_nFaultsPerKind) {
            ++it->nMoreFaults;
            it->nMorePlaces += fault.nCount;
            continue;
        }
        ++it->nTold;
        std::string strLine;
        for (const SWarningPlace& place : fault.vctPlaces)
            strLine += (strLine.empty() ? "" : ", ") + place.Text();
        if (fault.nCount > fault.vctPlaces.size())
            strLine += ", and " + CountText(fault.nCount - fault.vctPlaces.size()) + " more alike";
        vctLines.push_back(strLine + ": " + fault.strWords);
    }
    for (const SKindCount& kind : vctKinds) {
        if (kind.nMoreFaults > 0)
            vctLines.push_back("and " + CountText(kind.nMoreFaults) + " more warning(s) of " + KindName(kind.eKind) + " at " +
                               CountText(kind.nMorePlaces) + " place(s), not told one by one (check --every-place tells "
                               "every place)");
    }
    return vctLines;
}

CProjectWarnings FindProjectNotes(const CPbzProject& project, const CHostProjectFile::SFileOrder& order)
{
    CProjectWarnings notes;
    const CTVector<CPbzField*>& vctFields = project.GetFields();
    for (size_t i : order.vctOpeningTypeNumberedByName) {
        if (i >= vctFields.size())
            continue;
        const CPbzField& field = *vctFields[i];
        notes.Add(eHostDataReference,
                  "names its opening type by words alone (" + Quoted(field.GetOpeningType()) +
                      "): machined as opening type " + std::to_string(field.GetOpeningTypeAsLong()) +
                      ", the number the host data gives that name",
                  [&] { return Place(nullptr, JsonPath({"fields", i, "openingType"})); });
    }
    // Fields whose opening type the host data names by no words, where a rule would compare the words of
    // that type: the rule passes them by. Which rule a bar asks its workings decide bar by bar (the job's
    // summary names each one met); the note names those the field's bars and fittings reach.
    const CPbzSystemData& systemData = *CPbzDBHandling::GetObjectW()->GetSystemData();
    std::unordered_map<const CPbzField*, std::vector<const CPbzWorkPiece*>> mapBarsOfField;
    for (const CPbzWorkPiece* pPiece : project.GetWorkPieces()) {
        if (const CPbzField* pField = pPiece->GetField())
            mapBarsOfField[pField].push_back(pPiece);
    }
    for (size_t i = 0; i < vctFields.size(); ++i) {
        const CPbzField& field = *vctFields[i];
        const long lType = field.GetOpeningTypeAsLong();
        if (!CTarmexOpeningTypeWords::LacksWords(field) || !systemData.FindOpeningType(lType))
            continue;
        std::set<CString> setRailWords;
        bool bCoupling = false;
        const auto itBars = mapBarsOfField.find(&field);
        for (const CPbzWorkPiece* pBar : itBars == mapBarsOfField.end() ? std::vector<const CPbzWorkPiece*>() : itBars->second) {
            if (CTarmexTools::IsSlidingSystem(pBar->GetSystem())) {
                if (const CString* pWords = CTarmexHostLookups::AwaitedVentRailWords(pBar->GetSystem(), field, pBar->GetLeafNo()))
                    setRailWords.insert(*pWords);
            }
            bCoupling = bCoupling || (pBar->GetUseCase() == 162 && pBar->GetArticle() == L"811946");
        }
        const bool bFittings = !field.GetFittings().empty();
        std::vector<std::string> vctRules;
        if (!setRailWords.empty()) {
            std::string strWords;
            for (const CString& strRail : setRailWords)
                strWords += (strWords.empty() ? "" : ", ") + Quoted(strRail);
            vctRules.push_back("the host data's lookup ventRailNo compares " + strWords + " for its sliding vents");
        }
        if (bFittings && systemData.IsOpeningTypeOfFamily(lType, L"SlidingOpening"))
            vctRules.push_back("its sliding fittings (weather bar, centre gasket, magnetic switch) compare words of their own");
        if (bFittings && CPbzTools::IsFoldSlidingOpening(field.GetOpeningKind()))
            vctRules.push_back("its fold-sliding vent's window fitting compares \"Assistent\", \"Typ 3.1\" and \"Typ 3.1.2\"");
        if (bCoupling)
            vctRules.push_back("its coupling profile's notch compares \"1D\" and \"2D/1\"");
        if (vctRules.empty())
            continue;
        std::string strRules;
        for (size_t k = 0; k < vctRules.size(); ++k)
            strRules += (k == 0 ? "" : "; ") + vctRules[k];
        notes.Add(eHostDataReference,
                  "opening type " + std::to_string(lType) +
                      " has no words in the host data (its openingTypes give it no name), and " + strRules +
                      ", so they pass this field by; naming opening type " + std::to_string(lType) +
                      " in the host data's openingTypes lets them apply" +
                      (setRailWords.empty() ? std::string() : ", or a row of the lookup without openingType answers any words") +
                      ", and the job's summary names each one it meets",
                  [&] { return Place(nullptr, JsonPath({"fields", i, "openingTypeNr"})); });
    }
    // The host data's own lookup compares words no opening type of it carries: only a field naming its
    // opening type by words the host data does not know meets such a row.
    if (const CPbzLookupTable* pRails = systemData.FindLookup(CTarmexHostLookups::s_pszVentRailLookup)) {
        std::set<CString> setTold;
        for (const CPbzLookupTable::SRow& row : pRails->GetRows()) {
            const std::optional<CString>& words = row.vctArgs.at(CTarmexHostLookups::s_nVentRailWords);
            if (!words || words->IsEmpty() || systemData.FindOpeningTypeByName(*words) || !setTold.insert(*words).second)
                continue;
            notes.Add(eHostDataReference,
                      "the host data's lookup ventRailNo compares the words " + Quoted(*words) +
                          ", which no opening type of the host data carries, so a field named by the host data's words "
                          "never meets its row and the rail of its sliding vents is not found; name the opening type "
                          "meant " + Quoted(*words) + " in the host data's openingTypes, or give the row the words "
                          "the host data gives it",
                      [&] { return Place(nullptr, JsonPath({"hostData"}), "lookup ventRailNo, openingType " + Quoted(*words)); });
        }
    }
    for (size_t i : order.vctOpeningTypeNamedByNumber) {
        if (i >= vctFields.size())
            continue;
        const CPbzField& field = *vctFields[i];
        notes.Add(eHostDataReference,
                  "gives its opening type by number alone (" + std::to_string(field.GetOpeningTypeAsLong()) +
                      "): the rules comparing words read it as " + Quoted(field.GetOpeningType()) +
                      ", the name the host data gives that number",
                  [&] { return Place(nullptr, JsonPath({"fields", i, "openingTypeNr"})); });
    }
    return notes;
}

CProjectWarnings FindProjectWarnings(const CPbzProject& project, const CHostProjectFile::SFileOrder& order,
                                     CProjectWarnings::FnEveryPlace fnEveryPlace, CProjectWarnings* pRuleNotes)
{
    SProjectLook look(project, order);
    look.warnings.ListEveryPlace(std::move(fnEveryPlace));
    std::set<SRuleKey> setRulesReadingWelt;
    std::map<SRuleKey, std::vector<SMeasureBeyond>> mapMeasuresBeyond;
    {
        // The clamping rows, the formulas of the drainage and side ventilation and (for the notes) the
        // facade rows of the bars' facade workings, with what their keys read, are the only rules read
        // here; in a job this moment lies inside the job's own, which holds the rules to its job file.
        const CDbiReadMoment moment(DbiGetLogicalDatabaseNames());
        FindUnhonouredReferences(look);
        setRulesReadingWelt = RulesReadingWelt({CTarmexWeltReading::s_lDrainage, CTarmexWeltReading::s_lSideVentilation},
                                               mapMeasuresBeyond);
        if (pRuleNotes) {
            FindMeasuresBeyondMacros(look, mapMeasuresBeyond, *pRuleNotes);
            FindFacadeMeasuresBeyondMacros(look, FacadeRowsBeyondMacros(look), *pRuleNotes);
            FindRepeatedRuleRowNumbers(*pRuleNotes);
        }
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    }
    FindRefusedValues(look);
    FindImpossibleCuts(look);
    FindLengthSlips(look);
    FindJointsWithoutJointBack(look);
    FindMixedOptimisationNumbers(look);
    FindTextsTheHeadLineCuts(look);
    FindJointWorkingsOffTheirJointsSide(look);
    FindMissingRebates(look, setRulesReadingWelt);
    return std::move(look.warnings);
}
