// The project file and the host master data: a sound file gives the project the host would hand over;
// a broken one gives an error that names the file, the place and what was expected, and leaves nothing
// half-loaded.

#include "HostProgramRun.h"
#include "HostTestFiles.h"
#include "afx/Path.h"
#include "eav/EavException.h"
#include "host/HostDataFile.h"
#include "host/HostJsonReader.h"
#include "host/HostProjectFile.h"
#include "host/Item.h"
#include "host/Job.h"
#include "host/MatpotLengthData.h"
#include "host/MatpotSurfaceData.h"
#include "host/OptFacade.h"
#include "pam/PamCacheManager.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkingAtSideFinder.h"
#include "pbz/PbzWorkingAtTypeAndFittingTypeFinder.h"
#include "pbz/PbzWorkingTypeFinder.h"
#include "ups/UpsInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

using nlohmann::json;

namespace {

// Fixture for the tests that need host master data. CHostProjectFile::Load is given no host data,
// so the articles, use cases, systems and opening types of a project are checked against whatever
// CHostDataFile holds at that moment. A test that needs other master data loads it over the
// minimal set, and does so before it loads the project. The two static helpers turn a refusal into
// text, so that a test compares the words a user would read.
class HostProjectFileTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, also before those that load a changed set later: their
    // Load follows this one with no Clear between, and what it loads takes the place of the
    // minimal set.
    void SetUp() override { CHostDataFile::Load(FixturePath("MinimalHostData.json")); }
    // The loaded master data is held outside the fixture object, so it would outlive the test.
    // GoogleTest calls this after a failed ASSERT too, so a test that stops halfway does not leave
    // its changed data to the next one.
    void TearDown() override { CHostDataFile::Clear(); }

    // The message of the failure of fn, or a test failure when it does not fail as CEavException.
    static std::string FailureOf(const std::function<void()>& fn)
    {
        // Three ways out: a CEavException gives its message, any other exception and a normal
        // return each record a failure and give an empty string. The caller then goes on to its
        // own comparison, which fails as well where it expects a text, so the report shows both
        // what was thrown and what was wanted.
        try {
            fn();
        } catch (const CEavException& e) {
            // UTF-8, so that the message can be compared with the plain string literals of the
            // case tables.
            return e.GetText().ToUtf8();
        } catch (...) {
            // ADD_FAILURE rather than FAIL: the fatal macros return without a value and so do not
            // compile in a function that returns a string. Catching everything here also keeps a
            // foreign exception from ending the whole test before the remaining cases of a loop
            // have run.
            ADD_FAILURE() << "failed with something other than CEavException";
            return std::string();
        }
        // Reached only when fn returned normally, since both handlers above return.
        ADD_FAILURE() << "did not fail";
        return std::string();
    }

    // The first fault a refusal names, after the file's name as a refusal of one fault has it: a slip that
    // leaves what names it dangling (a bar id typed 2.5) is refused with what names it.
    static std::string FirstFault(const std::string& strMessage)
    {
        // Only a refusal of several faults has this head line. For "Broken.json: 4 faults; nothing
        // of the project is used:" the match begins at 14, the blank after the "4". A refusal of
        // one fault has no such line and is handed back unchanged, so callers need not know how
        // many faults a case brings.
        const size_t nHead = strMessage.find(" faults; nothing of the project is used:\n");
        if (nHead == std::string::npos)
            return strMessage;
        // The first ": " ends the file's name, at 11 for "Broken.json". This holds as long as the
        // name itself has no ": " in it, which is true of the names the tests write.
        const size_t nFile = strMessage.find(": ");
        // The text searched for above ends in a line break, so this find cannot miss. With the
        // head found at 14 the break stands at 54, and the first fault begins at 55.
        const size_t nFirst = strMessage.find('\n', nHead) + 1;
        // Joins "Broken.json: " (the first 13 characters) and the first fault's line, which gives
        // the form of a refusal with one fault. If no further line break follows, find gives npos;
        // npos - nFirst is still longer than the rest, and substr then stops at the end of the
        // text.
        return strMessage.substr(0, nFile + 2) + strMessage.substr(nFirst, strMessage.find('\n', nFirst) - nFirst);
    }

    // GoogleTest makes a new fixture object for each test, so each test has a folder of its own
    // and names such as "Broken.json" may be used again from test to test. Inside one test the
    // loops write the same name again for the next case.
    CTemporaryFolder m_Folder;
};

} // namespace

// Walks the loaded project from the job down to the connectors. Where two objects must be linked,
// the test compares pointers rather than values: a copy with equal content would pass a value
// check but would not be the object the rest of the project refers to.
TEST_F(HostProjectFileTest, ASoundProjectCarriesEveryValueTheHostHandsOver)
{
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(FixturePath("Minimal.json"));
    // Fatal, because the lines below go through the pointer.
    ASSERT_TRUE(pProject);
    EXPECT_EQ(pProject->GetJob()->GetJobID(), 4711);
    EXPECT_EQ(pProject->GetItem()->GetItemID(), 3);
    EXPECT_EQ(pProject->GetItem()->GetJobID(), 4711);
    CString strArticle;
    EXPECT_TRUE(pProject->GetOptFacade()->GetOptArticleByOptimNr(101, strArticle));
    EXPECT_EQ(strArticle, CString(L"470010"));
    // 102 is an optimisation number of the frame too (its list below is 101 and 102), but no
    // article was given for it. The lookup must say so by its answer rather than hand out the
    // article of a neighbouring number.
    EXPECT_FALSE(pProject->GetOptFacade()->GetOptArticleByOptimNr(102, strArticle));

    // Fatal, since the next two lines index the list. The counts 2 and 1 add up to three for a
    // project of two bars: one bar lies in both planes and is counted in each of them.
    ASSERT_EQ(pProject->GetPlanes().size(), 2u);
    EXPECT_EQ(pProject->GetPlanes()[0]->GetWorkPieceCount(), 2);
    EXPECT_EQ(pProject->GetPlanes()[1]->GetWorkPieceCount(), 1);

    CPbzWorkPiece* pFrame = pProject->FindWorkPiece(1);
    // Each object looked up by id is checked before use, because a lookup that misses answers with
    // a null pointer, as the tests with unknown ids show.
    ASSERT_TRUE(pFrame);
    EXPECT_EQ(pFrame->GetProfileName(), CString(L"Blendrahmen unten"));
    EXPECT_EQ(pFrame->GetLength(), 1230.0);
    EXPECT_EQ(pFrame->GetProfileType(), 1); // from the profile master
    EXPECT_EQ(pFrame->GetOutReinforce(), 25.0);
    EXPECT_EQ(pFrame->GetOptimNumbers(), (CTVector<long>{101, 102}));
    EXPECT_EQ(pFrame->GetCutAngle(2), 45.0);
    EXPECT_TRUE(pFrame->GetLengthData()->HasRoundingFlag());
    EXPECT_EQ(pFrame->GetLengthData()->GetAngle(1), 45.0);
    EXPECT_EQ(pFrame->GetSurfaceData()->GetOutsideSurface(), 20);
    EXPECT_EQ(pFrame->GetJob(), pProject->GetJob());
    EXPECT_EQ(pFrame->GetPartnerID(), 2);
    EXPECT_EQ(pFrame->GetFalzLeft().GetWelt(), 23.0);
    // Bar and field point at each other, checked in both directions here and on the next line.
    // Whichever of the two is read first, its partner does not exist yet, so links like this
    // depend on ids being resolved once both are there.
    EXPECT_EQ(pFrame->GetField(), pProject->FindField(1));
    EXPECT_EQ(pProject->FindField(1)->GetOuterFrame(), pFrame);

    // Workings in host order, with their joint and fitting part.
    ASSERT_EQ(pFrame->GetWorkingCount(), 2);
    const CPbzWorking* pJoint = pFrame->GetWorkingCollection()[0];
    EXPECT_EQ(pJoint->GetWorkingSort(), PBZ::eSortJoint);
    EXPECT_EQ(pJoint->GetWorkingType(), 200);
    ASSERT_TRUE(pJoint->GetConnection());
    EXPECT_EQ(pJoint->GetConnection()->GetPosition(), 615.0);
    EXPECT_EQ(pJoint->GetConnection()->GetConnectedProfile(), pProject->FindWorkPiece(2));
    // Joint 1 names joint 2 as its partner by id; what is kept is the connection object of the
    // project itself. The rule that partners must name each other back is tested with the broken
    // projects further down.
    EXPECT_EQ(pJoint->GetConnection()->GetPartnerConnection(), pProject->FindConnection(2));
    // The joint is reached by two routes, from the working that names it and from the side of the
    // bar it lies on, and both must end at the same object.
    EXPECT_EQ(pFrame->GetConnectionSide(PBZ::eSideTop)->GetFirstConnection(), pJoint->GetConnection());
    const CPbzWorking* pHinge = pFrame->GetWorkingCollection()[1];
    ASSERT_TRUE(pHinge->GetFittingPart());
    EXPECT_EQ(pHinge->GetFittingPart()->GetInfo().GetDouble(L"InstallDistance"), 250.0);
    EXPECT_EQ(pHinge->GetWorkingInfo().GetLong(L"DrainageType"), 1);
    // The back link: the file names the part from the working, and the part in turn lists that
    // working. GetHinge with a bar given relies on this relation, as the test of the workings
    // model shows.
    EXPECT_EQ(pHinge->GetFittingPart()->GetWorkings(), (CTVector<CPbzWorking*>{pFrame->GetWorkingCollection()[1]}));

    // A split article takes the values of the profile it was cut from.
    CPbzWorkPiece* pFacade = pProject->FindWorkPiece(2);
    EXPECT_EQ(pFacade->GetArticle(), CString(L"322150-1"));
    EXPECT_EQ(pFacade->GetDepth(), 150.0);
    EXPECT_TRUE(pFacade->IsSymmetric());
    EXPECT_EQ(pFacade->GetSystem(), 12);
    // The bar gives no optimisation numbers; that is an empty list and no fault.
    EXPECT_TRUE(pFacade->GetOptimNumbers().empty());
    // A connector is read whole, its two kinds in their order: the nail holes look for 841908 by its kinds 82 and 1.
    const CPbzConnector& connector = pProject->FindConnection(2)->GetConnectors()[0];
    EXPECT_EQ(connector.GetArticle(), CString(L"841908"));
    EXPECT_EQ(connector.GetTypeCode(), 82);
    EXPECT_EQ(connector.GetKind1(), 82);
    EXPECT_EQ(connector.GetKind2(), 1);
    EXPECT_TRUE(connector == CPbzConnector(L"841908", 0, 82, 1));
    EXPECT_EQ(pProject->FindConnection(2)->GetAlpha(), 0.2);
    EXPECT_EQ(pProject->FindConnection(1)->GetAlpha(), 0.0); // not given
    EXPECT_EQ(pProject->FindConnection(2)->GetOffset(), 12.5);
    EXPECT_EQ(pProject->FindConnection(1)->GetOffset(), 0.0); // not given
}

// A profile's overall depth is optional master data: a bar of it (or of an article split from it) takes
// it beside the depth; a bar of a profile without one has the depth as its overall depth.
TEST_F(HostProjectFileTest, BarsTakeTheOverallDepthOfTheirProfileElseTheDepth)
{
    json hostData = ReadFixture("MinimalHostData.json");
    // Profile 1 of the list is the one that bar 2's article 322150-1 was split from. Only this
    // profile gets an overall depth, so that the same load shows both outcomes: 180.5 for bar 2,
    // and the fallback for bar 1.
    hostData["profiles"][1]["overallDepth"] = 180.5;
    // Must come before the project is loaded, so that the bars meet the changed profile. It takes
    // the place of the set that SetUp loaded.
    CHostDataFile::Load(m_Folder.Write("Host.json", hostData));
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(FixturePath("Minimal.json"));
    const CPbzWorkPiece* pFacade = pProject->FindWorkPiece(2);
    EXPECT_EQ(pFacade->GetArticle(), CString(L"322150-1"));
    EXPECT_EQ(pFacade->GetDepth(), 150.0);
    // Beside a depth of 150 the overall depth is 180.5, so the two values are kept apart and
    // neither overwrites the other.
    EXPECT_EQ(pFacade->GetOverallDepth(), 180.5);
    const CPbzWorkPiece* pFrame = pProject->FindWorkPiece(1);
    EXPECT_EQ(pFrame->GetDepth(), 72.0);
    // No overall depth in this bar's profile, so its depth of 72 is given for both; a reader of
    // the overall depth does not have to handle a missing value.
    EXPECT_EQ(pFrame->GetOverallDepth(), 72.0);
}

// A large project is many copies of the same bars, numbered as the host likes: each copy carries the
// values of its original, the ids are found in any order, and what the copies hold alike (texts, plane
// and optimisation lists, master values, connectors) is one block for all of them.
TEST_F(HostProjectFileTest, CopiesOfABarNumberedOutOfOrderReadAsTheOriginalAndShareWhatTheyHoldAlike)
{
    json document = ReadFixture("Minimal.json");
    // Neither rising nor falling, and with gaps. Together with the fixture's bars the file order
    // is 1, 2, 40, 7, 30, 3, so a lookup that took the position for the id, or that searched an
    // unsorted list as if it were sorted, would miss.
    const long alCopyIDs[] = {40, 7, 30, 3};
    for (long lID : alCopyIDs) {
        json copy = document["workPieces"][0];
        copy["id"] = lID;
        copy.erase("workings"); // they name joints of the original
        document["workPieces"].push_back(copy);
    }
    json joint = document["connections"][1];
    // Joint ids may be negative, whereas a work piece id must be 1 or more (see "bar id 0" among
    // the broken projects).
    joint["id"] = -5; // below every earlier id
    // Moves the copied joint to the copy with id 30, so the check of its profile below proves that
    // the bar was found by its id.
    joint["piece"] = 30;
    // A partner has to name the joint back. Joint 1 names joint 2, not this copy, so keeping the
    // key would have the project refused.
    joint.erase("partner");
    document["connections"].push_back(joint);
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(m_Folder.Write("Copies.json", document));
    const CPbzWorkPiece* pOriginal = pProject->FindWorkPiece(1);
    ASSERT_TRUE(pOriginal);
    for (long lID : alCopyIDs) {
        SCOPED_TRACE(lID);
        const CPbzWorkPiece* pCopy = pProject->FindWorkPiece(lID);
        ASSERT_TRUE(pCopy);
        EXPECT_EQ(pCopy->GetID(), lID);
        EXPECT_EQ(pCopy->GetProfileName(), CString(L"Blendrahmen unten"));
        // Compares addresses, not texts: the getters return references, and equal addresses show
        // that original and copy use one stored block. Were a getter changed to return by value,
        // these lines would stop compiling, since the address of a temporary cannot be taken.
        EXPECT_EQ(&pCopy->GetProfileName(), &pOriginal->GetProfileName());
        EXPECT_EQ(&pCopy->GetArticleNo(), &pOriginal->GetArticleNo());
        EXPECT_EQ(pCopy->GetOptimNumbers(), (CTVector<long>{101, 102}));
        EXPECT_EQ(&pCopy->GetOptimNumbers(), &pOriginal->GetOptimNumbers());
        EXPECT_EQ(&pCopy->GetPlaneNrs(), &pOriginal->GetPlaneNrs());
        EXPECT_EQ(pCopy->GetProfileType(), 1);
        EXPECT_EQ(pCopy->GetOutReinforce(), 25.0);
        EXPECT_EQ(pCopy->GetFalzLeft().GetWelt(), 23.0);
        // The bar gives no second article; the copy has empty text there like its original.
        EXPECT_TRUE(pCopy->GetArticleNo2().IsEmpty());
        EXPECT_EQ(pCopy->GetWorkingCount(), 0);
    }
    // 5 falls in the gap between the ids 3 and 7: the lookup answers null and not the nearest bar.
    EXPECT_EQ(pProject->FindWorkPiece(5), nullptr);
    const CPbzConnection* pJoint = pProject->FindConnection(-5);
    ASSERT_TRUE(pJoint);
    EXPECT_EQ(pJoint->GetProfile(), pProject->FindWorkPiece(30));
    EXPECT_EQ(pJoint->GetAlpha(), 0.2);
    // The copied joint has the same connectors as joint 2, and both answer with the same list
    // object, although the joints have different ids and lie on different bars.
    EXPECT_EQ(&pJoint->GetConnectors(), &pProject->FindConnection(2)->GetConnectors());
    EXPECT_EQ(pJoint->GetConnectors()[0].GetTypeCode(), 82);
}

TEST_F(HostProjectFileTest, BrokenProjectsAreReportedWithFileAndPlace)
{
    // One slip and the refusal it must give. The change is a function on the parsed document, so a
    // case states just what differs from the sound fixture.
    struct SCase
    {
        const char* pszName;
        std::function<void(json&)> fnBreak;
        const char* pszExpected; // the whole message after "Broken.json: "
    };
    // A fault on a bar or on one of its joints is led by the bar's id and name, followed by the
    // JSON path. Where the id itself cannot be read ("id with a fraction") the path stands alone,
    // as it does for the job, the planes and the fields. A joint takes the name of the bar it lies
    // on: connection 1 of the list is told with piece 2.
    const SCase aCases[] = {
        {"missing job", [](json& j) { j.erase("job"); }, "/job: missing required value"},
        {"missing piece length", [](json& j) { j["workPieces"][0].erase("length"); }, "piece 1 \"Blendrahmen unten\" at /workPieces/0/length: missing required value"},
        {"length as text", [](json& j) { j["workPieces"][0]["length"] = "1230 mm"; }, "piece 1 \"Blendrahmen unten\" at /workPieces/0/length: expected a number, found text"},
        {"id with a fraction", [](json& j) { j["workPieces"][1]["id"] = 2.5; }, "/workPieces/1/id: expected a whole number, found 2.5"},
        {"id too large", [](json& j) { j["job"]["id"] = 18446744073709551615ull; }, "/job/id: expected a whole number, found one that is too large"},
        {"planes not a list", [](json& j) { j["planes"] = 1; }, "/planes: expected a list, found a whole number"},
        {"flag as number", [](json& j) { j["workPieces"][0]["roundingFlag"] = 1; }, "piece 1 \"Blendrahmen unten\" at /workPieces/0/roundingFlag: expected true or false, found a whole number"},
        {"misspelt key", [](json& j) { j["workPieces"][0]["lenght"] = 1.0; }, "piece 1 \"Blendrahmen unten\" at /workPieces/0/lenght: unknown key (a misspelling? keys beginning with \"_\" are comments)"},
        {"wrong format", [](json& j) { j["format"] = "tarmex-host-data"; }, "/format: expected \"tarmex-project\""},
        {"dangling connection", [](json& j) { j["workPieces"][0]["workings"][0]["connection"] = 99; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/0/connection: names connection 99, which the project does not have"},
        {"connection of another bar", [](json& j) { j["workPieces"][0]["workings"][0]["connection"] = 2; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/0/connection: names connection 2, which lies on another work piece"},
        {"dangling fitting part", [](json& j) { j["workPieces"][0]["workings"][1]["fittingPart"] = 5; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/1/fittingPart: names fitting part 5, which the project does not have"},
        {"dangling plane", [](json& j) { j["workPieces"][1]["planes"][1] = 7; }, "piece 2 \"Fassadenpfosten\" at /workPieces/1/planes/1: names plane 7, which the project does not have"},
        {"dangling partner bar", [](json& j) { j["workPieces"][0]["partner"] = 9; }, "piece 1 \"Blendrahmen unten\" at /workPieces/0/partner: names work piece 9, which the project does not have"},
        {"dangling joint partner", [](json& j) { j["connections"][1]["partner"] = 3; }, "piece 2 \"Fassadenpfosten\" at /connections/1/partner: names connection 3, which the project does not have"},
        {"dangling field bar", [](json& j) { j["fields"][0]["outerFrame"] = 8; }, "/fields/0/outerFrame: names work piece 8, which the project does not have"},
        {"unknown article", [](json& j) { j["workPieces"][0]["article"] = "999999"; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/article: the article \"999999\" is no profile of the host master data"},
        {"unknown use case", [](json& j) { j["workPieces"][0]["useCase"] = 77; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/useCase: names use case 77, which the host master data does not have"},
        {"unknown system", [](json& j) { j["workPieces"][1]["systems"]["second"] = 13; },
         "piece 2 \"Fassadenpfosten\" at /workPieces/1/systems/second: names system 13, which the host master data does not have"},
        {"side out of range", [](json& j) { j["connections"][0]["side"] = 9; }, "piece 1 \"Blendrahmen unten\" at /connections/0/side: expected a side from 1 to 6"},
        {"rotation out of range", [](json& j) { j["workPieces"][0]["profileRotation"] = 9; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/profileRotation: expected a clamping position from -1 to 8"},
        {"bar id twice", [](json& j) { j["workPieces"][1]["id"] = 1; }, "piece 1 \"Fassadenpfosten\" at /workPieces/1/id: the work piece id is given twice"},
        {"bar id 0", [](json& j) { j["workPieces"][1]["id"] = 0; }, "piece 0 \"Fassadenpfosten\" at /workPieces/1/id: expected a work piece id of 1 or more"},
        {"three cut angles", [](json& j) { j["workPieces"][0]["angles"] = {45, 45, 0}; }, "piece 1 \"Blendrahmen unten\" at /workPieces/0/angles: expected four cut angles"},
        {"info of a list", [](json& j) { j["workPieces"][0]["workings"][1]["info"]["Positions"] = {1, 2}; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/1/info/Positions: expected a number, true/false or text, found a list"},
        {"top level list", [](json& j) { j = json::array({1, 2}); }, "/: expected an object, found a list"},
        {"dangling hinge", [](json& j) { j["fields"][0]["hinges"] = {1, 9}; },
         "/fields/0/hinges/1: names fitting part 9, which the project does not have"},
        {"dangling vent profile", [](json& j) { j["fields"][0]["ventProfiles"] = {{{"piece", 9}}}; },
         "/fields/0/ventProfiles/0/piece: names work piece 9, which the project does not have"},
        {"dangling rebate profile", [](json& j) { j["fields"][0]["rebateProfile"] = 9; },
         "/fields/0/rebateProfile: names work piece 9, which the project does not have"},
        {"partner not naming back",
         [](json& j) {
             // The new joint 3 lies on bar 2 and is connected to bar 1, where joint 1 lies, so the
             // rule that a partner lies on the connected piece is met. What remains wrong is that
             // joint 1 names joint 2 as its partner. The two cases after this one break the other
             // rule instead.
             j["connections"].push_back({{"id", 3}, {"piece", 2}, {"side", 4}, {"type", 1}, {"position", 10.0}, {"connectedPiece", 1}, {"partner", 1}});
         },
         "piece 2 \"Fassadenpfosten\" at /connections/2/partner: names connection 1, which does not name connection 3 back"},
        {"partner on another piece", [](json& j) { j["connections"][0]["connectedPiece"] = 1; },
         "piece 1 \"Blendrahmen unten\" at /connections/0/partner: names connection 2, which does not lie on the connected piece"},
        {"partner without connected piece", [](json& j) { j["connections"][0].erase("connectedPiece"); },
         "piece 1 \"Blendrahmen unten\" at /connections/0/partner: names connection 2, which does not lie on the connected piece"},
        {"previous side out of range", [](json& j) { j["connections"][0]["prevSide"] = 7; }, "piece 1 \"Blendrahmen unten\" at /connections/0/prevSide: expected a side from 0 to 6"},
        {"own connection without position", [](json& j) { j["workPieces"][0]["workings"][1]["connection2"] = {{"type", 16}}; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/1/connection2/position: missing required value"},
        {"dangling second connection", [](json& j) { j["workPieces"][0]["workings"][1]["connection2"] = 2; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/1/connection2: names connection 2, which lies on another work piece"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Read anew for each case, so that a slip does not carry over into the next one.
        json document = ReadFixture("Minimal.json");
        c.fnBreak(document);
        const std::filesystem::path path = m_Folder.Write("Broken.json", document);
        // Declared outside the lambda so that it can be looked at after the failure: the
        // assignment takes place only if Load returns, and the check below then finds it still
        // null.
        std::unique_ptr<CPbzProject> pProject;
        const std::string strMessage = FailureOf([&] { pProject = CHostProjectFile::Load(path); });
        // Only the first fault is compared, because some slips bring others with them. The whole
        // message is printed when the comparison fails, so the further faults can still be seen.
        EXPECT_EQ(FirstFault(strMessage), std::string("Broken.json: ") + c.pszExpected) << strMessage;
        EXPECT_FALSE(pProject);
    }
}

// A field's opening type is held whole: a field that names it by words alone gets the number the host data
// gives that name, or is refused naming the name and the types the host data knows; a field that gives it
// by number alone gets the name the host data gives that number, or keeps empty words for a number the
// host data lacks.
TEST_F(HostProjectFileTest, AFieldTypedByWordsOrNumberAloneGetsTheOtherFromTheHostData)
{
    json hostData = ReadFixture("MinimalHostData.json");
    // The ids 0, 200 and 300 stand in rising order, and the refusal of an unknown name lists them
    // like that, each with its name. The type with id 0 matters: it shows that a 0 given in the
    // file is told apart from no number at all.
    hostData["openingTypes"] = {{{"id", 0}, {"name", "Festverglasung"}, {"vents", 0}},
                                {{"id", 200}, {"name", "Kipp"}, {"vents", 1}},
                                {{"id", 300}, {"name", "Dreh-Kipp"}, {"vents", 1}}};
    // Replaces the set of SetUp; from here on the names and numbers of the cases are looked up in
    // these three types.
    CHostDataFile::Load(m_Folder.Write("HostData.json", hostData));
    struct SCase
    {
        const char* pszName;
        std::function<void(json&)> fnField;
        long lExpected;       // the field's opening type number
        bool bNumberedByName; // the load says that the name gave it
        const char* pszFault; // the refusal after "Named.json: "; null: loads
        // A default, so that the cases that keep the words "Dreh-Kipp" need not repeat them; the
        // others give their own words after the fault.
        const wchar_t* pszWords = L"Dreh-Kipp"; // the field's opening type name
        bool bNamedByNumber = false;            // the load says that the number gave it
    };
    // Two cases end in number 0 and differ in the words. An empty name with number 0 given is
    // named "Festverglasung" from the host data, and the load reports that. With neither key the
    // number is 0 as well, but the words stay empty and nothing is reported. Where both are given,
    // both stand, even if the host data pairs them otherwise: 200 beside "Dreh-Kipp" keeps both.
    const SCase aCases[] = {
        {"a name alone", [](json& f) { f["openingType"] = "Dreh-Kipp"; }, 300, true, nullptr},
        {"a name and a number of another name: the number stands", [](json& f) { f["openingTypeNr"] = 200; }, 200, false,
         nullptr},
        {"a number alone: the host data's name", [](json& f) { f.erase("openingType"); f["openingTypeNr"] = 200; }, 200,
         false, nullptr, L"Kipp", true},
        {"a number with empty words: the host data's name", [](json& f) { f["openingType"] = ""; f["openingTypeNr"] = 0; },
         0, false, nullptr, L"Festverglasung", true},
        {"a number the host data lacks, alone: no words", [](json& f) { f.erase("openingType"); f["openingTypeNr"] = 999; },
         999, false, nullptr, L""},
        {"neither: a fixed light", [](json& f) { f.erase("openingType"); }, 0, false, nullptr, L""},
        {"an empty name alone", [](json& f) { f["openingType"] = ""; }, 0, false, nullptr, L""},
        {"a name the host data lacks, with a number", [](json& f) { f["openingType"] = "Dreh-Kip"; f["openingTypeNr"] = 300; },
         300, false, nullptr, L"Dreh-Kip"},
        {"a name the host data lacks, alone", [](json& f) { f["openingType"] = "Dreh-Kip"; }, 0, false,
         "/fields/0/openingType: the host data has no opening type named \"Dreh-Kip\"; give the field its openingTypeNr, "
         "or one of the names the host data knows: 0 \"Festverglasung\", 200 \"Kipp\" and 300 \"Dreh-Kipp\""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        json document = ReadFixture("Minimal.json");
        json& field = document["fields"][0];
        // Common start of the cases: a known name and no number. The first case merely sets the
        // same name again, and the others change one or both of the keys from here.
        field["openingType"] = "Dreh-Kipp";
        field.erase("openingTypeNr");
        c.fnField(field);
        const std::filesystem::path path = m_Folder.Write("Named.json", document);
        // Filled by the load with the fields whose type it completed. A fresh one per case keeps
        // the entries of an earlier case out of the comparison.
        CHostProjectFile::SFileOrder order;
        if (c.pszFault) {
            EXPECT_EQ(FirstFault(FailureOf([&] { CHostProjectFile::Load(path, &order); })), std::string("Named.json: ") + c.pszFault);
            // A refused project has no field to look at.
            continue;
        }
        const std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(path, &order);
        EXPECT_EQ(pProject->GetFields().front()->GetOpeningTypeAsLong(), c.lExpected);
        // The list holds the field's position in the file, not its id: the field has id 1 and is
        // reported as 0. The braces make a vector with the one element 0, not a vector of length
        // 0, which is what the other branch gives.
        EXPECT_EQ(order.vctOpeningTypeNumberedByName, c.bNumberedByName ? std::vector<size_t>{0} : std::vector<size_t>{});
        EXPECT_EQ(pProject->GetFields().front()->GetOpeningType(), CString(c.pszWords));
        // At most one of the two lists names the field in these cases: either the name gave the
        // number or the number gave the name. When both were given, or neither could be completed,
        // both lists stay empty.
        EXPECT_EQ(order.vctOpeningTypeNamedByNumber, c.bNamedByNumber ? std::vector<size_t>{0} : std::vector<size_t>{});
    }
}

TEST_F(HostProjectFileTest, AnglesInAnotherUnitAreRefusedWithTheUnitExpected)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(json&)> fnChange;
        const char* pszExpected; // the whole message after "Units.json: "; empty: the file loads
    };
    // Cut angles are degrees from 0 up to but not including 360, so 359.9 loads and 360 does not.
    // Joint angles are radians within one full turn either way. A value in the wrong unit is
    // noticed when it leaves the range: 4500 for 45 degrees does, and 450 as the second angle is
    // told at angles/1 because the 45 before it is sound. For joints, 90 and -45 lie far outside
    // 6.2832.
    const SCase aCases[] = {
        {"hundredths of a degree", [](json& j) { j["workPieces"][0]["angles"] = {4500, 4500, 0, 0}; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/angles/0: expected a cut angle in degrees, from 0 (uncut) to below 360, not 4500"},
        {"tenths of a degree", [](json& j) { j["workPieces"][0]["angles"] = {45, 450, 0, 0}; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/angles/1: expected a cut angle in degrees, from 0 (uncut) to below 360, not 450"},
        {"a full turn", [](json& j) { j["workPieces"][0]["angles"] = {90, 90, 360, 0}; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/angles/2: expected a cut angle in degrees, from 0 (uncut) to below 360, not 360"},
        {"negative", [](json& j) { j["workPieces"][0]["angles"] = {90, 90, 0, -45}; },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/angles/3: expected a cut angle in degrees, from 0 (uncut) to below 360, not -45"},
        {"joint angle in degrees", [](json& j) { j["connections"][0]["angle"] = 90; },
         "piece 1 \"Blendrahmen unten\" at /connections/0/angle: expected an angle in radians, from -6.2832 to 6.2832 (a full turn either way), not 90"},
        {"joint alpha in degrees", [](json& j) { j["connections"][1]["alpha"] = -45; },
         "piece 2 \"Fassadenpfosten\" at /connections/1/alpha: expected an angle in radians, from -6.2832 to 6.2832 (a full turn either way), not -45"},
        {"largest cut angle", [](json& j) { j["workPieces"][0]["angles"] = {359.9, 0, 0, 0}; }, ""},
        {"uncut ends", [](json& j) { j["workPieces"][0]["angles"] = {0, 0, 0, 0}; }, ""},
        {"joint angle of a full turn back", [](json& j) { j["connections"][0]["angle"] = -6.283185307179586; }, ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        json document = ReadFixture("Minimal.json");
        c.fnChange(document);
        const std::filesystem::path path = m_Folder.Write("Units.json", document);
        // An empty expectation marks a case at the edge of the range that must load.
        if (*c.pszExpected == 0) {
            EXPECT_NO_THROW(CHostProjectFile::Load(path));
            continue;
        }
        const std::string strMessage = FailureOf([&] { CHostProjectFile::Load(path); });
        // The bound is part of the compared text, so a changed range or unit must be changed here
        // as well.
        EXPECT_EQ(FirstFault(strMessage), std::string("Units.json: ") + c.pszExpected) << strMessage;
    }
}

// One slip, one fault: a length typed in another unit is told once, at the length, naming the joints it
// leaves beyond the bar; a joint typed wrong is told at its position; an id given twice is told at the
// id, and nothing that names the id (or an id no item has, which the refused item may have been meant
// to have) is told again. Each message below is the whole refusal.
TEST_F(HostProjectFileTest, OneSlipIsOneFaultAtTheValueTypedWrong)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(json&)> fnChange;
        const char* pszExpected; // the whole message after "Slips.json: "
    };
    // A sound joint on the end side (2) of bar 1, exactly at its length of 1230. It becomes a
    // fault only once a case shortens the bar. The cases capture it by reference, so it has to be
    // declared before the table and live as long as the table does.
    const json jointAtEnd = {{"id", 3}, {"piece", 1}, {"side", 2}, {"type", 2}, {"position", 1230.0}};
    // Decides which of two values that contradict each other is called wrong. The length is blamed
    // when two joints lie beyond the bar, or when an end-side joint lies at exactly ten or a
    // thousand times the length. Otherwise the joint's position is blamed. In each case the
    // refusal holds one fault, not one for the length and more for the joints.
    const SCase aCases[] = {
        {"length in cm, two joints beyond",
         [&](json& j) {
             // 1230 mm typed as 123 cm. Joint 1 at 615 and the added joint 3 at 1230 both lie
             // beyond it; two joints against one length speak for a wrong length.
             j["workPieces"][0]["length"] = 123.0;
             j["connections"].push_back(jointAtEnd);
         },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/length: expected the bar's length in mm, not 123: its joints 1 and 3 "
         "at 615 and 1230 mm lie beyond it (a length typed in cm or m?)"},
        {"length in cm, its end face's joint at ten times it",
         [](json& j) {
             // Here a single joint is enough: it lies on the end side, and 1230 is ten times 123,
             // which is the step from cm to mm.
             j["workPieces"][0]["length"] = 123.0;
             j["connections"][0]["side"] = 2;
             j["connections"][0]["position"] = 1230.0;
         },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/length: expected the bar's length in mm, not 123: its joint 1 at "
         "1230 mm lies beyond it (a length typed in cm or m?)"},
        {"length in m, its end face's joint at a thousand times it",
         [](json& j) {
             // 1230 is a thousand times 1.23, the step from m to mm.
             j["workPieces"][0]["length"] = 1.23;
             j["connections"][0]["side"] = 2;
             j["connections"][0]["position"] = 1230.0;
         },
         "piece 1 \"Blendrahmen unten\" at /workPieces/0/length: expected the bar's length in mm, not 1.23: its joint 1 at "
         "1230 mm lies beyond it (a length typed in cm or m?)"},
        {"its end face's joint typed wrong",
         [](json& j) {
             // The length stays 1230, and 2900 is about 2.36 times that, no step between units. So
             // the joint is blamed, and the message names the length it was compared with and
             // where that stands.
             j["connections"][0]["side"] = 2;
             j["connections"][0]["position"] = 2900.0;
         },
         "piece 1 \"Blendrahmen unten\" at /connections/0/position: expected a joint position in mm from 0 to 1230, the length "
         "of work piece 1 (/workPieces/0/length), not 2900"},
        {"bar id twice", [](json& j) { j["workPieces"][1]["id"] = 1; },
         "piece 1 \"Fassadenpfosten\" at /workPieces/1/id: the work piece id is given twice"},
        {"joint id twice", [](json& j) { j["connections"][1]["id"] = 1; },
         "piece 2 \"Fassadenpfosten\" at /connections/1/id: the connection id is given twice"},
        {"field id twice",
         [](json& j) {
             // A full copy, so its id is given twice. The next line empties its list of fitting
             // parts, so that the two fields do not also claim the same part.
             j["fields"].push_back(j["fields"][0]);
             j["fields"][1]["fittingParts"] = json::array();
         },
         "/fields/1/id: the field id is given twice"},
        {"fitting part id twice", [](json& j) { j["fittingParts"].push_back(j["fittingParts"][0]); },
         "/fittingParts/1/id: the fitting part id is given twice"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        json document = ReadFixture("Minimal.json");
        c.fnChange(document);
        const std::filesystem::path path = m_Folder.Write("Slips.json", document);
        // The whole message, without FirstFault: had the slip a second fault, the message would
        // begin with a count and the comparison would fail.
        EXPECT_EQ(FailureOf([&] { CHostProjectFile::Load(path); }), std::string("Slips.json: ") + c.pszExpected);
    }
}

TEST_F(HostProjectFileTest, AJointBeyondItsBarIsRefusedWithBothValuesAndTheUnit)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(json&)> fnChange;
        const char* pszExpected; // the whole message after "Joints.json: "; empty: the file loads
    };
    // The range is 0 to the length with a tenth of a millimetre allowed on both sides: 1230.1 and
    // -0.1 load, 1230.11 and -0.2 are refused. The message names the bare range without that
    // allowance. With "length in cm" a single joint at 615 lies beyond 123; that is five times the
    // length and no step between units, so here the position is told, unlike in the test above. A
    // length of 0 switches the check off.
    const SCase aCases[] = {
        {"beyond the end", [](json& j) { j["connections"][0]["position"] = 2900.0; },
         "piece 1 \"Blendrahmen unten\" at /connections/0/position: expected a joint position in mm from 0 to 1230, the length of work piece 1 (/workPieces/0/length), "
         "not 2900"},
        {"length in cm", [](json& j) { j["workPieces"][0]["length"] = 123.0; },
         "piece 1 \"Blendrahmen unten\" at /connections/0/position: expected a joint position in mm from 0 to 123, the length of work piece 1 (/workPieces/0/length), "
         "not 615"},
        {"length in m on the second bar", [](json& j) { j["workPieces"][1]["length"] = 7.0; j["connections"][1]["position"] = 3500.0; },
         "piece 2 \"Fassadenpfosten\" at /connections/1/position: expected a joint position in mm from 0 to 7, the length of work piece 2 (/workPieces/1/length), "
         "not 3500"},
        {"more than a tenth beyond the end", [](json& j) { j["connections"][0]["position"] = 1230.11; },
         "piece 1 \"Blendrahmen unten\" at /connections/0/position: expected a joint position in mm from 0 to 1230, the length of work piece 1 (/workPieces/0/length), "
         "not 1230.11"},
        {"before the start", [](json& j) { j["connections"][1]["position"] = -0.2; },
         "piece 2 \"Fassadenpfosten\" at /connections/1/position: expected a joint position in mm from 0 to 7000, the length of work piece 2 (/workPieces/1/length), "
         "not -0.2"},
        {"at the end within a tenth", [](json& j) { j["connections"][0]["position"] = 1230.1; }, ""},
        {"at the start within a tenth", [](json& j) { j["connections"][1]["position"] = -0.1; }, ""},
        {"on a bar without a length, which the job leaves out", [](json& j) { j["workPieces"][0]["length"] = 0.0; }, ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        json document = ReadFixture("Minimal.json");
        c.fnChange(document);
        const std::filesystem::path path = m_Folder.Write("Joints.json", document);
        // Cases with an empty expectation lie just inside the allowance, or on a bar without a
        // length, and must load.
        if (*c.pszExpected == 0) {
            EXPECT_NO_THROW(CHostProjectFile::Load(path));
            continue;
        }
        std::unique_ptr<CPbzProject> pProject;
        const std::string strMessage = FailureOf([&] { pProject = CHostProjectFile::Load(path); });
        EXPECT_EQ(FirstFault(strMessage), std::string("Joints.json: ") + c.pszExpected) << strMessage;
        // The project pointer was never assigned, so nothing of the broken file has reached the
        // caller.
        EXPECT_FALSE(pProject);
    }
}

TEST_F(HostProjectFileTest, EveryFaultOfAProjectIsToldInOneRefusal)
{
    // A cut angle in hundredths and a joint beyond its bar on one bar, an unknown article on the other, and a
    // working naming no joint: one run names them all, each with its bar. What names the refused bar (its
    // joint, and the partner of that joint) is not told again.
    json document = ReadFixture("Minimal.json");
    // Only the first angle leaves the range; the 45 beside it is sound. That makes one fault of
    // this bar, not one for each angle.
    document["workPieces"][0]["angles"] = {4500, 45, 0, 0};
    document["workPieces"][1]["article2"] = "999999";
    document["connections"][0]["position"] = 2900.0;
    // Joint 99 does not exist. The working belongs to the bar already refused for its angle, and
    // its fault is told all the same, since it is a slip of its own and does not follow from the
    // bar's.
    document["workPieces"][0]["workings"][0]["connection"] = 99;
    std::unique_ptr<CPbzProject> pProject;
    // The order of the lines is part of what is checked: first the values of the bars, then the
    // joints, then the joint named by a working. This last fault belongs to bar 1 but stands at
    // the end, as a reference can be judged only when all the joints are known.
    EXPECT_EQ(FailureOf([&] { pProject = CHostProjectFile::Load(m_Folder.Write("Broken.json", document)); }),
              "Broken.json: 4 faults; nothing of the project is used:\n"
              "piece 1 \"Blendrahmen unten\" at /workPieces/0/angles/0: expected a cut angle in degrees, from 0 (uncut) to below "
              "360, not 4500\n"
              "piece 2 \"Fassadenpfosten\" at /workPieces/1/article2: the article \"999999\" is no profile of the host master data\n"
              "piece 1 \"Blendrahmen unten\" at /connections/0/position: expected a joint position in mm from 0 to 1230, the "
              "length of work piece 1 (/workPieces/0/length), not 2900\n"
              "piece 1 \"Blendrahmen unten\" at /workPieces/0/workings/0/connection: names connection 99, which the project does "
              "not have");
    EXPECT_FALSE(pProject);
}

TEST_F(HostProjectFileTest, AHundredFaultsAreNamedAndTheRestCounted)
{
    json document = ReadFixture("Minimal.json");
    // 150 copies with the ids 10 to 159. They follow the two bars of the fixture, so they have the
    // places 2 to 151 in the list.
    for (long lID = 10; lID < 160; ++lID) {
        json copy = document["workPieces"][0];
        copy["id"] = lID;
        // The workings name a joint that lies on bar 1. On a copy that would be a fault of its
        // own, and the count of 150 would no longer hold.
        copy.erase("workings");
        // Added beside the correctly spelt "length", which stays. Each copy therefore has exactly
        // one fault, the unknown key.
        copy["lenght"] = 1230.0;
        document["workPieces"].push_back(copy);
    }
    const std::string strMessage = FailureOf([&] { CHostProjectFile::Load(m_Folder.Write("Broken.json", document)); });
    std::vector<std::string> vctLines;
    std::istringstream in(strMessage);
    for (std::string strLine; std::getline(in, strLine);)
        vctLines.push_back(strLine);
    // 1 head line, 100 faults and 1 closing line make 102. Fatal because the lines below use fixed
    // places; only the start of a very long message is printed.
    ASSERT_EQ(vctLines.size(), 102u) << strMessage.substr(0, 2000);
    EXPECT_EQ(vctLines.front(), "Broken.json: 150 faults; nothing of the project is used:");
    EXPECT_EQ(vctLines[1], "piece 10 \"Blendrahmen unten\" at /workPieces/2/lenght: unknown key (a misspelling? keys beginning "
                           "with \"_\" are comments)");
    EXPECT_EQ(vctLines[100].rfind("piece 109 \"Blendrahmen unten\" at /workPieces/101/lenght: ", 0), 0u) << vctLines[100];
    // 150 faults less the 100 named. The head line still counts all 150.
    EXPECT_EQ(vctLines.back(), "and 50 more faults");
}

TEST_F(HostProjectFileTest, TheWorkingsModelReadsBackEveryValue)
{
    json document = ReadFixture("Minimal.json");
    // A reference into the list of bars, used again further down. Adding to the joints in between
    // leaves it valid; adding a bar would not, since that may move the elements of the list.
    json& frame = document["workPieces"][0];
    frame.update({{"subType", 6}, {"linkNo", 3}, {"lengthSideDimension", 40.5}, {"startOffset", 12.0}, {"sideIndicator", 1}});
    document["workPieces"][1]["linkNo"] = 7;
    document["fittingParts"][0].update({{"code", 31853}, {"info", {{"Seite", "links"}}}});
    // Bars and parts are given by id. The two vents share leaf 1 and differ in their sub use case,
    // 2 for bar 1 and 4 for bar 2, so that the lookups below have to use both values.
    document["fields"][0].update({{"openingCode", 21}, {"openingKind", 5}, {"wideEdge", true}, {"leafCount", 2}, {"fittingKind", 4},
                                  {"typeNumber", 9}, {"measure", 812.5}, {"knobInsideHeight", 1050.0}, {"hinges", {1}},
                                  {"rebateProfile", 2}, {"passiveRebateProfile", 1},
                                  {"ventProfiles", {{{"piece", 1}, {"leaf", 1}, {"subUseCase", 2}}, {{"piece", 2}, {"leaf", 1}, {"subUseCase", 4}}}},
                                  {"leftVentProfile", 1}, {"rightVentProfile", 2}});
    document["connections"][0].update({{"prevSide", 1}, {"nextSide", 2}, {"connectorSort", 3}});
    // A link of the frame to the facade bar (link number 7).
    document["connections"].push_back({{"id", 3}, {"piece", 1}, {"side", 4}, {"type", 1}, {"position", 300.0}, {"connectedPiece", 2}, {"link", true}});
    // "connection" names joint 1 of the project by its id. "connection2" is given as an object
    // instead and so becomes a connection of the working's own, with a type and a position but no
    // side. Given as a number it would name a joint of the project, as the broken projects show.
    frame["workings"][1].update({{"useCase", 27}, {"openingCode", 21}, {"connection", 1}, {"connection2", {{"type", 16}, {"position", 80.0}}}});
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(m_Folder.Write("Workings.json", document));

    CPbzWorkPiece* pFrame = pProject->FindWorkPiece(1);
    CPbzWorkPiece* pFacade = pProject->FindWorkPiece(2);
    EXPECT_EQ(pFrame->GetSubType(), 6);
    EXPECT_EQ(pFrame->GetLinkNo(), 3);
    EXPECT_EQ(pFrame->GetLengthSideDimension(), 40.5);
    EXPECT_EQ(pFrame->GetStartOffset(), 12.0);
    EXPECT_EQ(pFrame->GetSideIndicator(), 1);
    EXPECT_EQ(pFrame->GetPlaneNumber(), 1);
    EXPECT_EQ(pFacade->GetSideIndicator(), 0);
    // 7 is the link number of the facade bar, which the frame reaches through the link joint 3.
    // The next two lines mark the limits: the frame does not find its own number 3, and the facade
    // bar does not find the frame's joint from the other end.
    EXPECT_TRUE(pFrame->HasLinkProfile(7));
    EXPECT_FALSE(pFrame->HasLinkProfile(3));
    EXPECT_FALSE(pFacade->HasLinkProfile(7));

    const CPbzField* pField = pProject->FindField(1);
    EXPECT_EQ(pField->GetOpeningCode(), 21);
    EXPECT_EQ(pField->GetOpeningKind(), 5);
    EXPECT_TRUE(pField->IsWideEdge());
    EXPECT_EQ(pField->GetLeafCount(), 2);
    EXPECT_EQ(pField->GetFittingKind(), 4);
    EXPECT_EQ(pField->GetTypeNumber(), 9);
    EXPECT_EQ(pField->GetMeasure(), 812.5);
    EXPECT_EQ(pField->GetKnobInsideHeight(0.0), 1050.0);
    // true asks for the rebate profile (bar 2), false for the passive one (bar 1). The file gives
    // them in the opposite order to the bar ids, so swapped values would show.
    EXPECT_EQ(pProject->FindField(1)->GetRebateProfile(true), pFacade);
    EXPECT_EQ(pField->GetRebateProfile(false), pFrame);
    // Leaf first, then sub use case. (1, 4) gives bar 2 and (1, 2) gives bar 1, while (2, 4) gives
    // null: a match of the sub use case alone is not enough.
    EXPECT_EQ(pField->GetVentProfile(1, 4), pFacade);
    EXPECT_EQ(pField->GetVentProfile(1, 2), pFrame);
    EXPECT_EQ(pField->GetVentProfile(2, 4), nullptr);
    EXPECT_EQ(pField->GetLeftVentProfile(), pFrame);
    EXPECT_EQ(pField->GetRightVentProfile(), pFacade);
    CPbzFittingPart* pHinge = pProject->FindFittingPart(1);
    // Without a bar the hinge is taken by its index alone. With a bar it is given only if one of
    // its workings lies on that bar, so the frame gets it and the facade bar gets null. An index
    // past the end gives null too.
    EXPECT_EQ(pField->GetHinge(0, nullptr), pHinge);
    EXPECT_EQ(pField->GetHinge(0, pFrame), pHinge); // its working lies on the frame
    EXPECT_EQ(pField->GetHinge(0, pFacade), nullptr);
    EXPECT_EQ(pField->GetHinge(1, nullptr), nullptr);
    EXPECT_EQ(pField->GetFitting2(19, 31853), pHinge);
    EXPECT_TRUE(pField->HasFitting2(19, 31853));
    EXPECT_FALSE(pField->HasFitting2(19, 31854));
    // Code, key and value must all match. The two lines below change just the value and just the
    // key, and either is enough to find nothing.
    EXPECT_TRUE(pField->HasFitting3(31853, L"Seite", L"links"));
    EXPECT_FALSE(pField->HasFitting3(31853, L"Seite", L"rechts"));
    EXPECT_FALSE(pField->HasFitting3(31853, L"Hand", L"links"));

    CPbzConnection* pJoint = pProject->FindConnection(1);
    EXPECT_EQ(CPbzTools::GetConnectionPrevSide(pJoint), PBZ::eSideStart);
    EXPECT_EQ(CPbzTools::GetConnectionNextSide(pJoint), PBZ::eSideEnd);
    // Joint 2 gives neither side, which reads as undefined and not as the start side.
    EXPECT_EQ(CPbzTools::GetConnectionPrevSide(pProject->FindConnection(2)), PBZ::eUndefSide);
    EXPECT_EQ(pJoint->GetConnectorSort(), 3);
    EXPECT_EQ(pJoint->GetParentProfile(), pFrame);

    const CPbzWorking* pWorking = pFrame->GetWorkingCollection()[1];
    EXPECT_EQ(pWorking->GetPbzUseCase(), 27);
    EXPECT_EQ(pWorking->GetOpeningCode(), 21);
    EXPECT_EQ(pWorking->GetConnection(), pJoint);
    const CPbzConnection* pOwn = pWorking->GetConnection2();
    ASSERT_TRUE(pOwn);
    EXPECT_EQ(pOwn->GetConnectionType(), 16);
    EXPECT_EQ(pOwn->GetPosition(), 80.0);
    // The working's own connection hangs on no side of the bar, so it has to be reached through
    // the working. It still knows its bar, as the next line checks.
    EXPECT_EQ(pOwn->GetConnectionSide(), nullptr); // on no side
    EXPECT_EQ(pOwn->GetParentProfile(), pFrame);
    const CPbzWorking copy = *pWorking; // a copy shares the working's own connection
    EXPECT_EQ(copy.GetConnection2(), pOwn);
    CEavAttrList info;
    pWorking->GetWorkingInfo(info);
    EXPECT_EQ(info.GetLong(L"DrainageType"), 1);
}

TEST_F(HostProjectFileTest, TextThatIsNoJsonIsReportedWithLineAndColumn)
{
    // The place is where the text stops being JSON: "this" fails at its "h", which "true" lacks. A job file given
    // for the project is told as one, with the command that reads it; a JSON text that an old editor closed with
    // the byte 0x1A is still told by its place.
    const std::string strJobFileBody = "Tarmex 1,  4711,  3, Velmora PBZ\r\n"
                                       "S4711  3    0001P101100.00||||0000W001L12000S0000RAL 9016  Rahmen    \r\n"
                                       "* BS9999990104LAOM09000M09000M09000M09000\r\n";
    // The refusal does more than call the text invalid: it says what the file is, which file
    // belongs here and which command reads this one.
    const std::string strJobFile = "Job00001.pbz is a job file (it ends with the byte 0x1A that closes every job file), not JSON: give "
                                   "the project file (.json) here; a job file is read by `tarmex filter`";
    // The expected text is the whole message, file name included, because the job-file messages do
    // not have the "name: place" form of the others.
    struct SCase
    {
        std::string strText;
        std::string strExpected;
        const char* pszName = "Broken.json";
    };
    // Columns count from 1. A text that stops too early is told one past its last character: the
    // third line ends with its blank at 19, so column 20. In "} trailing" the word starts at 32
    // and agrees with "true" for two letters, so it fails at the "a", column 34. The byte 0x1A
    // after the JSON text is told at its own column, 30. One job-file case ends in a NUL, and its
    // string is built with the length 4 because a plain literal would stop before it.
    const SCase aCases[] = {
        {"this is no project", "Broken.json: line 1, column 2: not valid JSON"},
        {"{\n  \"format\": \"tarmex-project\",\n  \"job\": { \"id\": 1 ", "Broken.json: line 3, column 20: not valid JSON"},
        {"{ \"format\": \"tarmex-project\" } trailing", "Broken.json: line 1, column 34: not valid JSON: more text follows the end of its document"},
        {"", "Broken.json: line 1, column 1: not valid JSON"},
        {strJobFileBody + std::string("\x1A\r\n\0", 4), strJobFile, "Job00001.pbz"},
        {strJobFileBody + "\x1A\r\n", strJobFile, "Job00001.pbz"},
        {"{ \"format\": \"tarmex-project\" \x1A", "Broken.json: line 1, column 30: not valid JSON"},
        // Cut short before its end mark it is still known by its bar's head line, and told as a job file cut short.
        {strJobFileBody,
         "Job00001.pbz is a job file cut short (its second line is a bar's head line, and the byte 0x1A that closes every job "
         "file is missing), not JSON: give the project file (.json) here; `tarmex filter` tells where a job file cut short ends",
         "Job00001.pbz"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strText);
        const std::filesystem::path path = m_Folder.Write(c.pszName, c.strText);
        EXPECT_EQ(FailureOf([&] { CHostProjectFile::Load(path); }), c.strExpected);
    }
    // A file that cannot be read is named by its path, with the system's cause.
    EXPECT_EQ(FailureOf([&] { CHostProjectFile::Load(m_Folder.Path() / "Missing.json"); }),
              (m_Folder.Path() / "Missing.json").string() + ": the file cannot be read: the file was not found (No such file or directory)");
}

TEST_F(HostProjectFileTest, TheHostDataNamedByTheProjectMustStayInItsFolder)
{
    EXPECT_EQ(CHostProjectFile::GetHostDataPath(FixturePath("Minimal.json")), FixturePath("MinimalHostData.json"));
    struct SCase
    {
        const char* pszName;
        bool bAccepted;
    };
    // Judged by where the path ends up, not by whether it contains "..": "data/../HostData.json"
    // comes back into the folder and is accepted, "data/../../x.json" ends one level above it. An
    // absolute path and an empty name are refused. None of the accepted files is created here, so
    // a host data file need not exist for its name to pass.
    const SCase aCases[] = {{"HostData.json", true},  {"data/HostData.json", true}, {"data/../HostData.json", true},
                            {"../HostData.json", false}, {"data/../../x.json", false}, {"/etc/passwd", false}, {"", false}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        json document = ReadFixture("Minimal.json");
        document["hostData"] = c.pszName;
        const std::filesystem::path path = m_Folder.Write("Project.json", document);
        if (c.bAccepted) {
            const auto pathHostData = CHostProjectFile::GetHostDataPath(path);
            // Fatal because the next line goes through the result, which is empty for a project
            // that names no host data.
            ASSERT_TRUE(pathHostData);
            // The path is normalised first, as "data/../HostData.json" would otherwise keep its
            // detour; then its folder must begin with the project's folder.
            EXPECT_EQ(pathHostData->parent_path().lexically_normal().string().rfind(m_Folder.Path().string(), 0), 0u);
        } else {
            EXPECT_EQ(FailureOf([&] { CHostProjectFile::GetHostDataPath(path); }),
                      "Project.json: /hostData: expected a file name relative to the project file's folder, not leaving it");
        }
    }
    json document = ReadFixture("Minimal.json");
    document.erase("hostData");
    // Leaving the key out gives no path and no failure, unlike an empty name, which is refused
    // above.
    EXPECT_FALSE(CHostProjectFile::GetHostDataPath(m_Folder.Write("Project.json", document)));

    // Links are followed before the check: a link beside the project may lead anywhere.
    CTemporaryFolder outside;
    const std::filesystem::path pathOutside = outside.Write("Secret.json", std::string("{}"));
    // Three links: a file link that leads out, a folder link that leads out by way of a file below
    // it, and a link whose target stays in the folder. By their names alone all three look like
    // files inside the folder.
    std::filesystem::create_symlink(pathOutside, m_Folder.Path() / "Linked.json");
    std::filesystem::create_directory_symlink(outside.Path(), m_Folder.Path() / "linkedFolder");
    std::filesystem::create_symlink(m_Folder.Path() / "Project.json", m_Folder.Path() / "Inside.json");
    struct SLinkCase
    {
        // A std::string and not a char pointer, so that a name can hold a NUL: "Host", the NUL and
        // "Data.json" make the 14 characters given in the table. The JSON text carries it as an
        // escape, and the name is refused instead of being cut to "Host".
        std::string strName;
        const char* pszExpected; // nullptr: accepted
    };
    // The refusal names where the link leads and the way out.
    const std::string strLeadsOut = "Project.json: /hostData: names a file whose links lead out of the project file's folder, to " +
                                    ShownPath(std::filesystem::canonical(pathOutside)).ToUtf8() +
                                    ": a project names only a file in its own folder or below it; give the file with --host-data, "
                                    "which takes a link you name, or keep the host master data file in the project file's folder";
    // The link that stays inside is answered with the path as the project names it, not with its
    // target. The pointers into strLeadsOut stay valid because that string is const and lives to
    // the end of the test.
    const SLinkCase aLinkCases[] = {
        {"Linked.json", strLeadsOut.c_str()},
        {"linkedFolder/Secret.json", strLeadsOut.c_str()},
        {"Inside.json", nullptr},
        {std::string("Host\0Data.json", 14), "Project.json: /hostData: a file name may not hold the character NUL"},
    };
    for (const SLinkCase& c : aLinkCases) {
        SCOPED_TRACE(c.strName);
        document["hostData"] = c.strName;
        const std::filesystem::path path = m_Folder.Write("Project.json", document);
        if (c.pszExpected)
            EXPECT_EQ(FailureOf([&] { CHostProjectFile::GetHostDataPath(path); }), c.pszExpected);
        else
            EXPECT_EQ(CHostProjectFile::GetHostDataPath(path), m_Folder.Path() / c.strName);
    }
}

// Files that are too large for their numbers, nested without end, in another encoding, or no files at
// all: the message names the file, the place and the cause, never a bare library message.
TEST_F(HostProjectFileTest, FilesThatCannotBeReadAsJsonSayWhy)
{
    const std::string strHead = "{\n  \"format\": \"tarmex-project\",\n";
    struct SCase
    {
        const char* pszName;
        std::string strText;
        std::string strExpected;
    };
    // The column is that of the offending text: 1e400 begins at column 31 of its line, and the
    // byte 0xFC, which is no valid UTF-8 there, stands at column 22 after the quote and the "M". A
    // key given twice is refused, where a plain parse would keep just one of the two values.
    const SCase aCases[] = {
        {"beyond double", strHead + "  \"workPieces\": [ { \"length\": 1e400 } ] }",
         "Broken.json: /workPieces/0/length: the number 1e400 lies beyond the range of numbers (line 3, column 31)"},
        {"beyond 64 bits", strHead + "  \"job\": { \"id\": 123456789012345678901234 } }",
         "Broken.json: /job/id: the number 123456789012345678901234 lies beyond the range of numbers"},
        {"not UTF-8", strHead + "  \"job\": { \"name\": \"M\xFCller\" } }",
         "Broken.json: /job/name: not UTF-8 text (line 3, column 22); the file must be saved as UTF-8"},
        {"key twice", strHead + "  \"job\": { \"id\": 1, \"id\": 2 } }", "Broken.json: /job/id: the key is given twice"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const std::filesystem::path path = m_Folder.Write("Broken.json", c.strText);
        EXPECT_EQ(FailureOf([&] { CHostProjectFile::Load(path); }), c.strExpected);
    }
    // Nesting without end stops at a fixed depth; the path is cut after its start.
    const std::filesystem::path path = m_Folder.Write("Deep.json", "{ \"_note\": " + std::string(5000, '[') + std::string(5000, ']') + " }");
    // 5000 open brackets against a limit of 1024 levels. The text is well formed JSON, and "_note"
    // is a comment key whose value nobody uses, but the limit still applies. It keeps the depth of
    // the file from deciding how deep the reader goes.
    const std::string strDeep = FailureOf([&] { CHostProjectFile::Load(path); });
    // Start and end are compared separately, as the path between them is shortened and its exact
    // length is not the point here.
    EXPECT_EQ(strDeep.rfind("Deep.json: /_note/0/0/0/0/", 0), 0u) << strDeep;
    EXPECT_TRUE(strDeep.ends_with("/...: nested deeper than 1024 levels")) << strDeep;

    // No regular file: refused before reading (/dev/zero would be read for ever).
    std::filesystem::create_directory(m_Folder.Path() / "Folder.json");
    // What is no file is named by the path as given: "zero" alone would say nothing.
    EXPECT_EQ(FailureOf([&] { CHostProjectFile::Load(m_Folder.Path() / "Folder.json"); }),
              (m_Folder.Path() / "Folder.json").string() + ": /: a folder, not a file");
    // A read of this device never meets an end of file, so the test would hang if the kind of file
    // were looked at only after reading.
    EXPECT_EQ(FailureOf([&] { CHostProjectFile::Load("/dev/zero"); }),
              "/dev/zero: /: no regular file (a device, a pipe or a socket), so no JSON text");
    // The reader of the master data gives the same refusal as the reader of the project.
    EXPECT_EQ(FailureOf([&] { CHostDataFile::Load("/dev/zero"); }),
              "/dev/zero: /: no regular file (a device, a pipe or a socket), so no JSON text");
}

TEST_F(HostProjectFileTest, TheProjectIsParsedOnceForItsHostDataAndItsLoad)
{
    json document = ReadFixture("Minimal.json");
    const std::filesystem::path path = m_Folder.Write("Project.json", document);
    // The count runs on across all tests of the process, so only differences from this starting
    // value mean anything.
    const long lBefore = CHostJsonDocument::GetParseCount();
    ASSERT_TRUE(CHostProjectFile::GetHostDataPath(path));
    EXPECT_EQ(CHostProjectFile::Load(path)->GetJob()->GetName(), L"Test");
    // One parse for both calls: the load takes over the document that the question about the host
    // data had parsed.
    EXPECT_EQ(CHostJsonDocument::GetParseCount(), lBefore + 1);
    // Nothing is kept past the load: the next load reads the file again.
    CHostProjectFile::Load(path);
    // This load had no question before it, so it parses the file itself: 2 in all.
    EXPECT_EQ(CHostJsonDocument::GetParseCount(), lBefore + 2);

    // A file rewritten in between, even to the same size, is read again for the load.
    ASSERT_TRUE(CHostProjectFile::GetHostDataPath(path));
    // "Neu!" has as many letters as "Test", so the file keeps its size. A check by size alone
    // would take the text parsed before for the current one.
    document["job"]["name"] = "Neu!";
    m_Folder.Write("Project.json", document);
    EXPECT_EQ(CHostProjectFile::Load(path)->GetJob()->GetName(), L"Neu!");
    // Two more parses, one for the question and one for the load, because the file changed between
    // them.
    EXPECT_EQ(CHostJsonDocument::GetParseCount(), lBefore + 4);

    // The question about another project does not serve this one's load.
    const std::filesystem::path pathOther = m_Folder.Write("Other.json", ReadFixture("Minimal.json"));
    // Parses Other.json, the fifth parse. Its document belongs to that path, so the load of
    // Project.json after it has to parse its own file, the sixth.
    ASSERT_TRUE(CHostProjectFile::GetHostDataPath(pathOther));
    EXPECT_EQ(CHostProjectFile::Load(path)->GetJob()->GetName(), L"Neu!");
    EXPECT_EQ(CHostJsonDocument::GetParseCount(), lBefore + 6);
}

// One project text per job: the host data loaded for the project is the one the loaded text names. A
// text rewritten between the two reads to name other host data (or none) is refused, never read with
// the master data of the first; one grown beyond what a file may hold is refused by its size at once,
// not digested to its end.
TEST_F(HostProjectFileTest, AProjectRewrittenBetweenItsReadsIsNeverReadWithTheHostDataOfAnother)
{
    // pszRead serves both outcomes: the job's name if the load goes through, otherwise the
    // beginning of the refusal.
    struct SCase
    {
        const char* pszWhat;
        std::function<void(const std::filesystem::path&)> fnChange;
        const char* pszRead; // the job's name, or the start of the fault
    };
    // What counts is whether the new text still names the same host data. If it does, the new text
    // is read and its job is called "Neu!". If it names another file, or none, the load is
    // refused. The last case only sets the size, 20 times 2 to the 30th or 21474836480 bytes; the
    // 64-bit operand matters, as that shift would overflow an int.
    const SCase aCases[] = {
        {"another host data named",
         [&](const std::filesystem::path&) {
             json document = ReadFixture("Minimal.json");
             document["hostData"] = "OtherHostData.json";
             m_Folder.Write("Project.json", document);
         },
         "Project.json: /hostData: the file was changed while it was read (by another program?): it now names the host "
         "master data \"OtherHostData.json\", where it named \"MinimalHostData.json\" when that was loaded; it is not "
         "used: run again once it is written"},
        {"no host data named",
         [&](const std::filesystem::path&) {
             json document = ReadFixture("Minimal.json");
             document.erase("hostData");
             m_Folder.Write("Project.json", document);
         },
         "Project.json: /hostData: the file was changed while it was read (by another program?): it now names the host "
         "master data none, where it named \"MinimalHostData.json\""},
        {"the same host data named: read anew",
         [&](const std::filesystem::path&) {
             json document = ReadFixture("Minimal.json");
             document["job"]["name"] = "Neu!";
             m_Folder.Write("Project.json", document);
         },
         "Neu!"},
        {"grown beyond 1 GB",
         [](const std::filesystem::path& path) { std::filesystem::resize_file(path, std::uint64_t{20} << 30); },
         "Project.json: the file holds 21474836480 bytes, more than the 1073741824 bytes (1 GB) an input file may hold; it "
         "is not read"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const std::filesystem::path path = m_Folder.Write("Project.json", ReadFixture("Minimal.json"));
        // The first read, which fixes the name of the host data for the load that follows. Without
        // this call there would be nothing to compare the changed text with.
        ASSERT_EQ(CHostProjectFile::GetHostDataPath(path), m_Folder.Path() / "MinimalHostData.json");
        // Stands between the two reads on purpose: this is the moment at which another program
        // would write the file.
        c.fnChange(path);
        std::string strRead;
        try {
            // The loaded project is a temporary that goes at the end of this statement, so the
            // name has to be copied out as text here.
            strRead = CString(CHostProjectFile::Load(path)->GetJob()->GetName()).ToUtf8();
        } catch (const CEavException& e) {
            strRead = e.GetText().ToUtf8();
        }
        // find gives 0 only if the text begins with what is expected, so the cases may leave out
        // the end of a long refusal.
        EXPECT_EQ(strRead.find(c.pszRead), 0u) << strRead;
    }
}

TEST_F(HostProjectFileTest, TheDemoProjectLoadsWithItsHostData)
{
    const std::filesystem::path pathDemo = std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json";
    const auto pathHostData = CHostProjectFile::GetHostDataPath(pathDemo);
    ASSERT_TRUE(pathHostData);
    // Takes the place of the minimal set, which does not belong to the demo project. It must be
    // loaded before the project that is checked against it.
    CHostDataFile::Load(*pathHostData);
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(pathDemo);
    EXPECT_EQ(pProject->GetPlanes().size(), 3u);
    // The facade mullion is longer than the demo's maximum standing length of 6500 mm.
    bool bLongBar = false;
    // One and the same bar must be both longer than 6500 mm and of a facade system; a long window
    // bar beside a short facade bar would not do.
    for (const CPbzWorkPiece* pPiece : pProject->GetWorkPieces())
        bLongBar = bLongBar || (pPiece->GetLength() > 6500.0 && CPbzTools::IsFacade(pPiece->GetSystem()));
    EXPECT_TRUE(bLongBar);

    // The window: mitred corners held by cleats on every frame and vent bar.
    for (long lID : {1, 2, 3, 4, 6, 7, 8, 9}) {
        SCOPED_TRACE(lID);
        const CPbzWorkPiece* pBar = pProject->FindWorkPiece(lID);
        for (PBZ::EProfileSide eSide : {PBZ::eSideStart, PBZ::eSideEnd}) {
            ASSERT_TRUE(pBar->GetConnectionSide(eSide));
            const CPbzConnection* pCorner = pBar->GetConnectionSide(eSide)->GetFirstConnection();
            EXPECT_EQ(pCorner->GetConnectionType(), CElmJointingType::eGehrung);
            EXPECT_EQ(pCorner->GetConnectors().size(), 1u);
            // Two steps along the partner link must lead back to the corner itself, so each of the
            // two joints of a corner names the other.
            EXPECT_EQ(pCorner->GetPartnerConnection()->GetPartnerConnection(), pCorner);
            EXPECT_TRUE(pBar->HasWorking(CPbzWorkingAtSideFinder(2, 201, eSide), false));
            EXPECT_TRUE(pBar->HasWorking(CPbzWorkingAtSideFinder(2, 202, eSide), false));
        }
    }
    const CPbzWorkPiece* pBottom = pProject->FindWorkPiece(1);
    EXPECT_TRUE(CPbzTools::IsOuterFrame(pBottom->GetUseCase()));
    EXPECT_TRUE(CPbzTools::IsHorizontal(pBottom->GetPositionCode()));
    const CTVector<CPbzConnection*> vctMullion = pBottom->GetConnectionSide(PBZ::eSideLeft)->GetConnectionCollection();
    // Fatal, as element 0 is used on the lines below.
    ASSERT_EQ(vctMullion.size(), 1u);
    EXPECT_EQ(vctMullion[0]->GetConnectedProfile(), pProject->FindWorkPiece(5));
    // The mullion parts two fields: the one before it turns and tilts, the one after it is fixed
    // glass. Mixing up before and after would exchange them, and the checks below would fail.
    const CPbzField* pTurnTilt = vctMullion[0]->GetFieldBefore();
    EXPECT_TRUE(CPbzTools::HasOneVent(pTurnTilt->GetOpeningTypeAsLong()));
    EXPECT_TRUE(CPbzTools::IsTiltWindow(pTurnTilt->GetOpeningTypeAsLong()));
    EXPECT_TRUE(CPbzTools::IsInwardOpening(pTurnTilt, true));
    EXPECT_TRUE(CPbzTools::IsFixingGlass(vctMullion[0]->GetFieldAfter()->GetOpeningTypeAsLong()));
    // Pressure compensation: default joints to both vent uprights on side 6.
    const CTVector<CPbzConnection*> vctUprights = pBottom->GetConnectionSide(PBZ::eSideRight)->GetConnectionCollection();
    ASSERT_EQ(vctUprights.size(), 2u);
    for (const CPbzConnection* pUpright : vctUprights) {
        EXPECT_EQ(pUpright->GetConnectionType(), CElmJointingType::eDefault);
        EXPECT_TRUE(CPbzTools::IsVent(pUpright->GetConnectedProfile()->GetUseCase()));
    }
    EXPECT_TRUE(pBottom->HasWorking(CPbzWorkingTypeFinder(108), false));
    long lMin = 0, lMiddle = 0, lSpacing = 0;
    // Fills the three values by reference, in the order smallest, middle, spacing. They start at
    // 0, so a call that set nothing would fail the checks that follow.
    CPbzDBHandling::GetObjectW()->GetObjectMDFAluFacade(pBottom->GetFabricationDataNo())->GetDrainageParameter(lMin, lMiddle, lSpacing, pBottom->GetUseCase());
    EXPECT_EQ(lMin, 300);
    EXPECT_EQ(lMiddle, 800);
    EXPECT_EQ(lSpacing, 600);
    const CPbzWorkPiece* pVent = pProject->FindWorkPiece(6);
    EXPECT_EQ(pVent->GetProfileType(), 235);
    EXPECT_EQ(CPbzTools::GetVentFrameType(pVent->GetArticle(), pVent->GetSystem(), pVent->GetUseCase()), CString(L"Fluegel"));

    // The house door: its field with hinges and rebate profile; the leaf corners joined.
    const CPbzWorkPiece* pLeaf = pProject->FindWorkPiece(13);
    const CPbzField* pDoor = pLeaf->GetField();
    EXPECT_TRUE(CPbzTools::IsHouseDoor(pDoor->GetOpeningKind()));
    EXPECT_TRUE(CPbzTools::IsDIN_Rechts(pDoor, false));
    // Index 1 is the second hinge, as the index starts at 0. Passing the leaf also demands that
    // the hinge has a working on this bar.
    ASSERT_TRUE(pDoor->GetHinge(1, pLeaf));
    EXPECT_EQ(pDoor->GetHinge(1, pLeaf)->GetFittingType(), 19);
    EXPECT_EQ(pDoor->GetRebateProfile(true), pProject->FindWorkPiece(10));
    EXPECT_TRUE(CPbzTools::IsDoorOuterFrameProfile(pDoor->GetRebateProfile(true)->GetArticle()));
    EXPECT_EQ(CPbzTools::GetDoorVentType(pLeaf->GetArticle()), CString(L"Tuerfluegel, nach innen aufschlagend"));
    EXPECT_TRUE(CPbzTools::HasWorkPieceJointingType(pLeaf, CElmJointingType::eGehrung));
    EXPECT_TRUE(pLeaf->HasWorking(CPbzWorkingTypeFinder(205), false));
    EXPECT_TRUE(pDoor->HasFitting2(4, 0)); // the lock

    // The facade: two transoms on T-cleat joints of the mullion.
    const CPbzWorkPiece* pMullion = pProject->FindWorkPiece(17);
    const CTVector<CPbzConnection*> vctTransoms = pMullion->GetConnectionSide(PBZ::eSideLeft)->GetConnectionCollection();
    ASSERT_EQ(vctTransoms.size(), 2u);
    for (const CPbzConnection* pTransom : vctTransoms) {
        EXPECT_EQ(pTransom->GetConnectionType(), CElmJointingType::eTVerbinderProfil);
        EXPECT_EQ(pTransom->GetConnectors().size(), 1u);
    }
    // Two transoms with three workings each give 6. The three finders below look for one kind
    // each, so a count of 6 made up of fewer kinds would still fail.
    EXPECT_EQ(pMullion->GetWorkingCount(), 6); // a T-cleat top and side drilling and a gasket punch mark at each
    EXPECT_TRUE(pMullion->HasWorking(CPbzWorkingAtSideFinder(2, 220, 4), false));
    EXPECT_TRUE(pMullion->HasWorking(CPbzWorkingAtSideFinder(2, 223, 4), false));
    EXPECT_TRUE(pMullion->HasWorking(CPbzWorkingAtSideFinder(2, 228, 4), false));
}

// The numbers are set as 7, 5, 6, and the answer for "B" is 5, 7: it comes in rising order of the
// numbers, not in the order in which they were set.
TEST(OptFacadeTest, AlternatesAreTheNumbersOptimisedUnderTheArticle)
{
    IOptFacade facade;
    facade.SetOptArticle(7, L"B");
    facade.SetOptArticle(5, L"B");
    facade.SetOptArticle(6, L"A");
    struct SCase
    {
        const wchar_t* pszArticle;
        CTVector<long> vctExpected;
    };
    // The article is compared exactly, so "b" does not find "B". An unknown article and an empty
    // one both give an empty list.
    const SCase aCases[] = {{L"B", {5, 7}}, {L"A", {6}}, {L"b", {}}, {L"", {}}};
    for (const SCase& c : aCases)
        EXPECT_EQ(facade.AlternatesByArticleNr(c.pszArticle), c.vctExpected) << CString(c.pszArticle);
}

TEST_F(HostProjectFileTest, TheLeafOfADoorFittingCarriesItsLockBottomRailAndOpeningDirections)
{
    json document = ReadFixture("Minimal.json");
    // 30400 and 30398 are two different directions, so the checks below can tell the active leaf
    // (true) from the passive one (false).
    document["fields"][0].update({{"lock", "SCHL-9"}, {"lockType", 31500}, {"doubleVentProfile", true},
                                  {"bottomRailProfile", true}, {"bottomRailMarked", true}, {"openingDirection", 30400},
                                  {"passiveOpeningDirection", 30398}});
    document["workPieces"][0]["workings"][1]["leafFlag"] = false;
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(m_Folder.Write("Leaf.json", document));

    const CPbzField* pField = pProject->FindField(1);
    EXPECT_EQ(pField->GetLock(), CString(L"SCHL-9"));
    EXPECT_EQ(pField->GetLockType(), 31500);
    EXPECT_TRUE(pField->HasDoubleVentProfile());
    bool bMarked = false;
    EXPECT_TRUE(pField->HasBottomRailProfile(bMarked));
    // bMarked started as false, so the value seen here was set by the call in the line above.
    EXPECT_TRUE(bMarked);
    EXPECT_EQ(CPbzTools::GetOpeningDirection(pField, true), 30400);
    EXPECT_EQ(CPbzTools::GetOpeningDirection(pField, false), 30398);
    // No field gives direction 0, the same answer as for a field that has no direction.
    EXPECT_EQ(CPbzTools::GetOpeningDirection(nullptr, true), 0);
    // The fitting part belongs to the field that lists it.
    EXPECT_EQ(pProject->FindFittingPart(1)->GetField(), pField);
    const CPbzWorkPiece* pFrame = pProject->FindWorkPiece(1);
    EXPECT_FALSE(pFrame->GetWorkingCollection()[1]->GetLeafFlag());
    EXPECT_TRUE(pFrame->GetWorkingCollection()[0]->GetLeafFlag()); // the active leaf unless told otherwise

    // Without the keys: no lock, no bottom rail, no direction.
    std::unique_ptr<CPbzProject> pPlain = CHostProjectFile::Load(FixturePath("Minimal.json"));
    const CPbzField* pPlainField = pPlain->FindField(1);
    EXPECT_TRUE(pPlainField->GetLockText().IsEmpty());
    EXPECT_FALSE(pPlainField->HasDoubleVentProfile());
    // bMarked is still true from the first project. The next line therefore shows that the call
    // also resets it when there is no bottom rail, and does not leave the caller's old value in
    // place.
    EXPECT_FALSE(pPlainField->HasBottomRailProfile(bMarked));
    EXPECT_FALSE(bMarked);
    EXPECT_EQ(CPbzTools::GetOpeningDirection(pPlainField, true), 0);
}

TEST_F(HostProjectFileTest, DoorFittingHelpersReadConnectedPartsPlacementThresholdAndOuterFrames)
{
    json document = ReadFixture("Minimal.json");
    document["fittingParts"].push_back({{"id", 2}, {"article", "RIEGEL"}, {"fittingType", 9}, {"placeCode", 4},
                                        {"distance", 12.5}, {"mainPart", true}});
    document["fittingParts"].push_back({{"id", 3}, {"article", "SCHL-9"}, {"fittingType", 4}});
    // Names parts 3 and 2, which stand later in the file than the part that names them, so these
    // ids can be resolved only after the whole list has been read.
    document["fittingParts"][0]["connFittingParts"] = {3, 2};
    // Both outer frames are given with a sub use case that is looked up below. For bar 1 it is 5,
    // not the bar's id, so a lookup by id would give a different answer.
    document["fields"][0].update({{"threshold", 2}, {"outerFrames", {{{"piece", 1}, {"subUseCase", 5}}, {{"piece", 2}, {"subUseCase", 2}}}},
                                  {"typeCode", 32}, {"sideNumber", 1}});
    document["workPieces"][1]["profileCode"] = 79;
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(m_Folder.Write("Door.json", document));

    const CPbzFittingPart* pHandle = pProject->FindFittingPart(1);
    ASSERT_EQ(pHandle->GetConnFittingParts().size(), 2u);
    // The lookup goes by the fitting type of the connected part, not by its id or its place in the
    // list: type 9 is part 2, type 4 is part 3, and type 5 gives null.
    EXPECT_EQ(pHandle->GetConnFittingPart(9), pProject->FindFittingPart(2));
    EXPECT_EQ(pHandle->GetConnFittingPart(4), pProject->FindFittingPart(3));
    EXPECT_EQ(pHandle->GetConnFittingPart(5), nullptr);
    EXPECT_TRUE(pHandle->HasConnFittingType(9));
    EXPECT_FALSE(pHandle->HasConnFittingType(5));
    // Part 1 gives no distance. That is asked for separately from the value, so a missing distance
    // can be told from a distance of 0.
    EXPECT_FALSE(pHandle->HasDistance());
    EXPECT_FALSE(pHandle->IsMainPart());
    const CPbzFittingPart* pBolt = pProject->FindFittingPart(2);
    EXPECT_EQ(pBolt->GetPlaceCode(), 4);
    EXPECT_TRUE(pBolt->HasDistance());
    EXPECT_EQ(pBolt->GetDistance(), 12.5);
    EXPECT_TRUE(pBolt->IsMainPart());
    // The relation runs one way: part 1 lists the bolt, but the bolt does not list part 1.
    EXPECT_TRUE(pBolt->GetConnFittingParts().empty());

    const CPbzField* pField = pProject->FindField(1);
    EXPECT_EQ(pField->GetThresHold(), pProject->FindWorkPiece(2));
    EXPECT_EQ(pField->GetOuterFrame(2), pProject->FindWorkPiece(2));
    EXPECT_EQ(pField->GetOuterFrame(5), pProject->FindWorkPiece(1));
    EXPECT_EQ(pField->GetOuterFrame(3), nullptr);
    EXPECT_EQ(pField->GetTypeCode(), 32);
    EXPECT_EQ(pField->GetSideNumber(), 1);
    EXPECT_EQ(pProject->FindWorkPiece(2)->GetProfileCode(), 79);
    EXPECT_EQ(pProject->FindWorkPiece(1)->GetProfileCode(), 0);

    json broken = document;
    // The parts have the ids 1 to 3, so 7 names nothing. The place in the message is that of the
    // entry in the list.
    broken["fittingParts"][0]["connFittingParts"] = {7};
    EXPECT_NE(FailureOf([&] { CHostProjectFile::Load(m_Folder.Write("Broken.json", broken)); })
                  .find("/fittingParts/0/connFittingParts/0: names fitting part 7"),
              std::string::npos);
    // Starts again from the sound document; otherwise the entry 7 would be left over from the case
    // before.
    broken = document;
    // Part 1 is the part that holds this list. The id exists, so only the rule against naming
    // itself can refuse it.
    broken["fittingParts"][0]["connFittingParts"] = {1};
    EXPECT_NE(FailureOf([&] { CHostProjectFile::Load(m_Folder.Write("Broken.json", broken)); })
                  .find("a fitting part cannot be connected to itself"),
              std::string::npos);
}

TEST_F(HostProjectFileTest, AWindowFieldCarriesItsFittingValuesVentsAndWizardData)
{
    json document = ReadFixture("Minimal.json");
    // The vents are given as bar 2 and then bar 1, against the order of their ids, so the check of
    // GetVents below shows that the order of the file is kept.
    document["fields"][0].update({{"fittingSeries", 44}, {"drive", true}, {"secondary", true}, {"d1", 1000.0},
                                  {"d2", 2500.0}, {"dv", 0.05}, {"dh", 12.5}, {"fittingVariant", "Zendro, Typ 5"},
                                  {"doubleVentPiece", 2}, {"bottomOuterFrame", 1}, {"fm", 7.5}, {"wizardKnobHeight", 990.0},
                                  {"ventProfiles", json::array({{{"piece", 2}, {"leaf", 1}}, {{"piece", 1}, {"leaf", 2}}})},
                                  {"slideOpeningDescriptions", json::array({{{"sideIndicator", 1}, {"text", "3E"}}})}});
    document["fittingParts"][0].update({{"firstFlag", false}, {"info", {{"InstallVent", "PassiveLeaf"}}}});
    // Gives the working a bar of its own that differs from the bar it is listed under, and a
    // position that is read back as its first measure.
    document["workPieces"][0]["workings"][1].update({{"profile", 2}, {"position", 412.5}});
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(m_Folder.Write("Window.json", document));

    CPbzField* pField = pProject->FindField(1);
    CPbzWorkPiece* pFrame = pProject->FindWorkPiece(1);
    CPbzWorkPiece* pPost = pProject->FindWorkPiece(2);
    EXPECT_EQ(pField->GetFittingSeries(), 44);
    EXPECT_TRUE(pField->HasDrive());
    EXPECT_TRUE(pField->IsSecondary());
    EXPECT_EQ(pField->GetD1(), 1000.0);
    EXPECT_EQ(pField->GetD2(), 2500.0);
    EXPECT_EQ(pField->GetDv(), 0.05);
    EXPECT_EQ(pField->GetDh(), 12.5);
    EXPECT_EQ(pField->GetFittingVariantType(), CString(L"Zendro, Typ 5"));
    EXPECT_EQ(pField->GetDoubleVentProfile(), pPost);
    EXPECT_EQ(pField->GetBottomOuterFrame(), pFrame);
    EXPECT_EQ(pField->GetFM(), 7.5);
    EXPECT_EQ(pField->GetKnobHeightOfWizardCreatedFoldSlidOpening(pFrame, nullptr), 990.0);
    EXPECT_EQ(pField->GetVents(), (CTVector<CPbzProfile*>{pPost, pFrame}));
    EXPECT_EQ(pField->GetSlideOpeningDescr(1), CString(L"3E"));
    EXPECT_TRUE(pField->GetSlideOpeningDescr(2).IsEmpty());
    EXPECT_TRUE(pField->HasFitting(19, L"InstallVent", L"PassiveLeaf"));
    EXPECT_FALSE(pField->HasFitting(19, L"InstallVent", L"passiveLeaf")); // exact text
    EXPECT_FALSE(pField->HasFitting(4, L"InstallVent", L"PassiveLeaf"));  // another fitting type
    EXPECT_TRUE(pField->HasFitting4(L"HB-100"));
    // The article is compared whole: "HB-10" is the beginning of "HB-100" and still finds nothing.
    EXPECT_FALSE(pField->HasFitting4(L"HB-10"));
    EXPECT_FALSE(pProject->FindFittingPart(1)->GetFirstFlag());

    CPbzWorking* pWorking = pFrame->GetWorkingCollection()[1];
    EXPECT_EQ(pWorking->GetProfile(), pPost);
    EXPECT_EQ(pWorking->GetFirstMeasure(), 412.5);
    EXPECT_EQ(pFrame->GetWorkingCollection()[0]->GetProfile(), pFrame); // its own bar unless told otherwise
    // The finder asks for the working's type and for the fitting type of its part: 1 and 19 find
    // it, 1 and 4 do not. With 200 and 0 the joint's working is not found either, so a missing
    // part does not count as a part of type 0.
    EXPECT_EQ(pFrame->GetWorking(CPbzWorkingAtTypeAndFittingTypeFinder(1, 19), false), pWorking);
    EXPECT_TRUE(pFrame->HasWorking(CPbzWorkingAtTypeAndFittingTypeFinder(1, 19), false));
    EXPECT_EQ(pFrame->GetWorking(CPbzWorkingAtTypeAndFittingTypeFinder(1, 4), false), nullptr);
    EXPECT_EQ(pFrame->GetWorking(CPbzWorkingAtTypeAndFittingTypeFinder(200, 0), false), nullptr); // no fitting part

    // Without the keys: nothing set, the part's first flag on.
    std::unique_ptr<CPbzProject> pPlain = CHostProjectFile::Load(FixturePath("Minimal.json"));
    const CPbzField* pPlainField = pPlain->FindField(1);
    EXPECT_EQ(pPlainField->GetFittingSeries(), 0);
    EXPECT_FALSE(pPlainField->HasDrive());
    EXPECT_EQ(pPlainField->GetDoubleVentProfile(), nullptr);
    EXPECT_TRUE(pPlainField->GetVents().empty());
    // The flag is on when the key is left out, which is why the case above sets it to false to
    // show that it is read.
    EXPECT_TRUE(pPlain->FindFittingPart(1)->GetFirstFlag());

    // Two texts for the same side, where the lookup by side could give only one. All else in the
    // document has loaded above, so the refusal comes from this list.
    document["fields"][0]["slideOpeningDescriptions"] = json::array({{{"sideIndicator", 1}, {"text", "a"}}, {{"sideIndicator", 1}, {"text", "b"}}});
    EXPECT_THROW(CHostProjectFile::Load(m_Folder.Write("Twice.json", document)), CEavException);
}

TEST_F(HostProjectFileTest, TheDoorFittingDataOfLeafPartBarAndWorkingIsRead)
{
    json document = ReadFixture("Minimal.json");
    // Lock 1 has attributes and lock 2 has none. Number and position of a lock differ widely, so
    // it can be seen which of them a lookup goes by.
    document["fields"][0].update(
        {{"locks", json::array({{{"position", 1050.0}, {"number", 1}, {"attributes", {{"InstallDistance", 1050.0}}}},
                                {{"position", 400.0}, {"number", 2}}})},
         {"heightAdjustmentUnits", json::array({1})},
         {"variant", true},
         {"number", 3}});
    document["fittingParts"][0].update({{"lockPosition", 400.0}, {"lockNumber", 2}, {"placementNumber", 2}});
    document["workPieces"][0].update(
        {{"pbzDepth", 61.5}, {"emergencyProfile", true}, {"doorVariant", true}, {"offset", true}, {"highDoor", true}});
    document["workPieces"][0]["workings"][1]["openingDirection"] = 30398;
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(m_Folder.Write("Door.json", document));

    const CPbzField* pField = pProject->FindField(1);
    // Found by the lock's number 1, not by its position of 1050. The next line asks for lock 2,
    // which exists without attributes and gives an empty list.
    EXPECT_EQ(pField->GetLockAttr(1L).GetDouble(L"InstallDistance"), 1050.0);
    EXPECT_TRUE(pField->GetLockAttr(2L).IsEmpty());
    EXPECT_EQ(pField->GetHightAdjustmentUnit(0), pProject->FindFittingPart(1));
    EXPECT_TRUE(pField->IsVariant());
    EXPECT_EQ(pField->GetNumber(), 3);
    const CPbzFittingPart* pPart = pProject->FindFittingPart(1);
    EXPECT_EQ(pPart->GetLockPosition(), 400.0);
    EXPECT_EQ(pPart->GetLockNumber(), 2);
    EXPECT_TRUE(pPart->HasLockNumber());
    EXPECT_EQ(pPart->GetPlacementNumber(), 2);
    const CPbzWorkPiece* pBar = pProject->FindWorkPiece(1);
    EXPECT_EQ(pBar->GetPbzDepth(), 61.5);
    EXPECT_TRUE(pBar->IsEmergencyProfile() && pBar->IsDoorVariant() && pBar->HasOffset() && pBar->IsHighDoor());
    EXPECT_EQ(pBar->GetWorkingCollection()[1]->GetOpeningDirection(), 30398);

    // Without the keys: nothing of it, and a part without a lock number has no lock-number flag.
    std::unique_ptr<CPbzProject> pPlain = CHostProjectFile::Load(FixturePath("Minimal.json"));
    EXPECT_TRUE(pPlain->FindField(1)->GetLockAttr(0.0).IsEmpty());
    // Without the key there is no lock number at all, which is asked for separately and not read
    // from a value such as 0.
    EXPECT_FALSE(pPlain->FindFittingPart(1)->HasLockNumber());
    EXPECT_EQ(pPlain->FindWorkPiece(1)->GetPbzDepth(), 0.0);
    EXPECT_EQ(pPlain->FindWorkPiece(1)->GetWorkingCollection()[1]->GetOpeningDirection(), 0);
}

namespace {

// The shell words that give a run of CHostProcess the variables ("NAME=value" each).
std::string ShellVariables(const std::vector<std::string>& vctVariables)
{
    // Example: the variables "A=1" and "B=x y" become the words " A=" and " B=", each followed by
    // its quoted value. Every word begins with a blank, so the text can follow another command, as
    // it follows the ulimit below.
    std::string str;
    for (const std::string& strVariable : vctVariables) {
        // The first "=" parts name and value, so a value may hold further ones. Each entry needs
        // at least one "=", as the form "NAME=value" says.
        const size_t nEqual = strVariable.find('=');
        // Only the value is quoted. A shell takes a word for a variable assignment only while the
        // name and the "=" stand unquoted.
        str += " " + strVariable.substr(0, nEqual) + "=" + Quoted(strVariable.substr(nEqual + 1));
    }
    return str;
}

} // namespace

// The same from outside: the program, stopped where it opens the host data that the project's first
// read named, meets a project rewritten or grown there. It reads one text: the new one when it names the
// same host data, else none; a project grown to 100 GB (sparse) is refused by its size at once, where
// digesting it to its end would take the run far beyond its limit of CPU seconds.
TEST(HostProjectFileProgramTest, AProjectRewrittenOrGrownBetweenItsReadsGivesOneTextOrNone)
{
    const std::filesystem::path pathDemo = std::filesystem::path(TARMEX_SOURCE_DIR) / "data" / "demo";
    const json demo = json::parse(std::ifstream(pathDemo / "DemoProject.json"));
    // Taken from the demo itself, so the expected output follows when bars are added to the demo
    // project.
    const size_t nPieces = demo["workPieces"].size();
    struct SCase
    {
        const char* pszWhat;
        std::function<void(const std::filesystem::path&)> fnChange;
        int iExit;
        std::string strPart; // of stdout for a run that ends well, else of stderr
    };
    // The unchanged run comes first and shows that stopping the program does no harm by itself.
    // The case with a length made text proves by its fault that the new text was read, since the
    // old one has no such fault. The last case gives 100 times 2 to the 30th, or 107374182400
    // bytes.
    const SCase aCases[] = {
        {"unchanged", [](const std::filesystem::path&) {}, 0, "(3 plane(s), " + std::to_string(nPieces) + " work piece(s)"},
        // The new text is read whole: its fault is told.
        {"the same host data named, a length made text",
         [&](const std::filesystem::path& path) {
             json document = demo;
             document["workPieces"][0]["length"] = "long";
             // The stream is a temporary, so the file is written out and closed at the end of this
             // statement, before the program is allowed to go on.
             std::ofstream(path, std::ios::binary | std::ios::trunc) << document.dump(1);
         },
         1, "Project.json: piece 1 \"Blendrahmen unten\" at /workPieces/0/length: expected a number, found text"},
        {"other host data named",
         [&](const std::filesystem::path& path) {
             json document = demo;
             document["hostData"] = "Other.json";
             std::ofstream(path, std::ios::binary | std::ios::trunc) << document.dump(1);
         },
         1, "Project.json: /hostData: the file was changed while it was read (by another program?): it now names the host "
            "master data \"Other.json\", where it named \"HostData.json\" when that was loaded"},
        {"grown to 100 GB", [](const std::filesystem::path& path) { std::filesystem::resize_file(path, std::uint64_t{100} << 30); },
         1, "Project.json: the file holds 107374182400 bytes, more than the 1073741824 bytes (1 GB) an input file may hold"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // A folder for each case, so the marks "go" and "stopped" of one run cannot release or
        // announce the next.
        CTemporaryFolder folder;
        const std::filesystem::path pathProject = folder.Write("Project.json", demo.dump(1));
        std::filesystem::copy_file(pathDemo / "HostData.json", folder.Path() / "HostData.json");
        // A sound copy under the other name. The refusal can then come only from the changed name,
        // not from host data that is missing or broken.
        std::filesystem::copy_file(pathDemo / "HostData.json", folder.Path() / "Other.json");
        const std::filesystem::path pathGo = folder.Path() / "go";
        const std::filesystem::path pathStopped = folder.Path() / "stopped";
        // The program stops when it opens the host data: by then it has read the project once, to
        // learn that name, and has yet to load it. It makes the file "stopped" on getting there
        // and waits until "go" exists.
        const std::string strStop = ShellVariables(ShimEnvironment(
            {.strCall = "open", .strPath = "/HostData.json", .strAction = "wait:" + pathGo.string(), .strMark = pathStopped.string()}));
        // Only starts the program; the test goes on beside it and collects the result with Wait.
        // The limit of 20 CPU seconds stands in front, so it applies to the program run by that
        // shell.
        CHostProcess run("check " + Quoted(pathProject), "ulimit -t 20;" + strStop);
        // Waits for the mark up to 600 times 100 ms, a minute in all, and goes on as soon as it
        // stands. Changing the project earlier could fall before the first read, and the run would
        // then see only the new text.
        for (int i = 0; i < 600 && !std::filesystem::exists(pathStopped); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Not fatal on purpose: the lines below must still make "go" and wait for the program, or
        // it would be left standing at its stop.
        EXPECT_TRUE(std::filesystem::exists(pathStopped));
        c.fnChange(pathProject);
        // An empty file is enough to let the program go on. It must be made after the change, as
        // the second read may follow at once.
        std::ofstream(pathGo).close();
        const CHostProcess::SResult result = run.Wait();
        EXPECT_EQ(result.iExit, c.iExit) << result.strErr;
        // A run that ends well reports on stdout and a refused one on stderr, so the expected exit
        // decides where the text is looked for.
        const std::string& strShown = c.iExit == 0 ? result.strOut : result.strErr;
        EXPECT_NE(strShown.find(c.strPart), std::string::npos) << strShown;
    }
}
