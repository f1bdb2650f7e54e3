// The job creator's rules, case by case: which bars a job leaves out, when it marks the job for the
// length split, how repetition groups a bar's optimisation numbers by article, the host queries that
// find nothing yet, the filter-choice hook and the start-up registrations.

#include "CreatorRunFixture.h"

#include "TarmexLibrary.h"
#include "dbi/DbiConnection.h"
#include "eav/EavException.h"
#include "eav/SerialClasses.h"
#include "eav/Serialize.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/TarmexExecuteFilter.h"
#include "job/TarmexPartData.h"
#include "rulesdb/TarmexDBHandling.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// The demo master data with two more profiles, one of profile type 417 and one whose type has no
// clamping position (its bars are dropped at completion), and the use cases a job leaves out.
class CreatorRulesTest : public CCreatorRunTest
{
protected:
    void SetUp() override
    {
        CCreatorRunTest::SetUp();
        nlohmann::json document = nlohmann::json::parse(std::ifstream(DemoHostDataPath()));
        document["profiles"].push_back({{"article", "417000"}, {"profileType", 417}, {"width", 50.0}, {"depth", 70.0}});
        document["profiles"].push_back({{"article", "999999"}, {"profileType", 999}, {"width", 50.0}, {"depth", 70.0}});
        for (long lUseCase : {33, 144, 160, 161, 191, 192, 196}) {
            // The demo may know some of them already (its sliding frame is of use case 196).
            auto& useCases = document["useCases"];
            for (auto it = useCases.begin(); it != useCases.end();)
                it = (*it)["id"] == lUseCase ? useCases.erase(it) : it + 1;
            useCases.push_back({{"id", lUseCase}, {"name", "Ausgenommen"}, {"addIn", true}});
        }
        const fs::path path = m_pathTemp / "HostData.json";
        std::ofstream(path) << document.dump();
        CHostDataFile::Load(path);
    }

    // One bar "Stab" of plane 1 carrying workgroup 1, with the members given (JSON, may be empty).
    static std::string Piece(const std::string& strMembers, long lID = 1)
    {
        nlohmann::json piece = {{"id", lID}, {"profileName", "Stab"}, {"article", "470010"}, {"length", 1480.0},
                                {"useCase", 8}, {"systems", {{"base", 12}}}, {"planes", {1}}, {"optimisationNumbers", {101}},
                                {"angles", {45.0, 45.0, 0.0, 0.0}}, {"workingGroups", {1}}};
        piece.update(nlohmann::json::parse("{" + strMembers + "}"));
        return piece.dump();
    }

    // How often the progress bar advanced to 1 for the bar "Stab" (the only bar of its job).
    long StepsOfStab() const
    {
        long lSteps = 0;
        for (const CScriptedUserInterface::SProgress& progress : const_cast<CreatorRulesTest*>(this)->m_ui->GetProgress())
            lSteps += progress.strText == L"Stab" && progress.lPos == 1 ? 1 : 0;
        return lSteps;
    }
};

TEST_F(CreatorRulesTest, BarsLeftOutOfTheJob)
{
    struct SCase
    {
        std::string strMembers;
        bool bMachined;
    };
    const SCase aCases[] = {
        {"", true},
        {"\"optimisationNumbers\": []", false},
        {"\"roundingFlag\": true", false},
        {"\"useCase\": 33", false},
        {"\"useCase\": 144", false},
        {"\"useCase\": 160", false},
        {"\"useCase\": 161", false},
        {"\"useCase\": 191", false},
        {"\"useCase\": 192", false},
        {"\"useCase\": 192, \"exempt\": true", true},
        {"\"useCase\": 33, \"exempt\": true", true},
        {"\"useCase\": 196, \"article\": \"417000\"", false},
        {"\"useCase\": 196, \"article\": \"417000\", \"exempt\": true", true},
        {"\"useCase\": 196", true},          // another profile type
        {"\"article\": \"417000\"", true},   // another use case
        {"\"roundingFlag\": true, \"exempt\": true", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strMembers);
        std::unique_ptr<CPbzProject> pProject = LoadPieces(Piece(c.strMembers), "{\"optimNr\": 101, \"article\": \"470010\"}");
        const long lBefore = StepsOfStab();
        Run(*pProject);
        EXPECT_EQ(StepsOfStab() - lBefore, c.bMachined ? 1 : 0);
    }
}

TEST_F(CreatorRulesTest, OnlyABarLongerThanTheMaximumMarksTheJobForTheLengthSplit)
{
    struct SCase
    {
        double dMaxLengthStanding;
        std::string strMembers;
        bool bMarked;
        CPbzCreator::ERunResult eResult;
    };
    const SCase aCases[] = {
        {6500.0, "\"length\": 6500.0", false, CPbzCreator::eRunJobCreated},
        // Marked before machining: the mark holds though the bar is dropped at completion.
        {6500.0, "\"length\": 6500.1, \"article\": \"999999\"", true, CPbzCreator::eRunNoJob},
        {6500.0, "\"length\": 6500.1", true, CPbzCreator::eRunJobCreated},
        // No maximum: no limit.
        {0.0, "\"length\": 7000.0", false, CPbzCreator::eRunJobCreated},
        {-1.0, "\"length\": 7000.0", false, CPbzCreator::eRunJobCreated},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.strMembers + " max " + std::to_string(c.dMaxLengthStanding));
        CString strSQL;
        strSQL.Format(L"UPDATE PbzSettings SET MaxLengthStanding = %g", c.dMaxLengthStanding);
        ExecuteSql(L"pbzuser1", strSQL);
        UseMachineType(30342);
        std::unique_ptr<CPbzProject> pProject = LoadPieces(Piece(c.strMembers), "{\"optimNr\": 101, \"article\": \"470010\"}");
        EXPECT_EQ(Run(*pProject).eResult, c.eResult);
        EXPECT_EQ(m_pCreator->IsMaxLengthOptionActiv(), c.bMarked);
    }
}

TEST_F(CreatorRulesTest, ASecondJobOfTheSameCreatorStartsEmpty)
{
    const std::string strOptimisation = "{\"optimNr\": 101, \"article\": \"470010\"}";
    std::unique_ptr<CPbzProject> pLong = LoadPieces(Piece("\"length\": 7000.0"), strOptimisation);
    CPbzAluCreator creator;
    creator.SetProject(pLong.get());
    ASSERT_EQ(creator.Run(), CPbzCreator::eRunJobCreated);
    EXPECT_TRUE(creator.IsMaxLengthOptionActiv());
    ASSERT_EQ(creator.GetJobData().GetParts().size(), 1u);
    EXPECT_EQ(creator.GetJobData().GetParts()[0].Head().GetLength(), 70000);

    std::unique_ptr<CPbzProject> pShort = LoadPieces(Piece(""), strOptimisation);
    creator.SetProject(pShort.get());
    ASSERT_EQ(creator.Run(), CPbzCreator::eRunJobCreated);
    EXPECT_FALSE(creator.IsMaxLengthOptionActiv());
    ASSERT_EQ(creator.GetJobData().GetParts().size(), 1u);
    EXPECT_EQ(creator.GetJobData().GetParts()[0].Head().GetLength(), 14800);
}

TEST_F(CreatorRulesTest, RepetitionMakesOneRecordPerOptimisationArticleInArticleOrder)
{
    ExecuteSql(L"pbzuser1", L"UPDATE PbzSettings SET Repetition = -1, OutPutPbzFile = -1");
    UseMachineType(30342);
    struct SRecord
    {
        const wchar_t* pszArticle;
        std::vector<long> vctNumbers;
        long lOptimizeNumber;
        long lRepetition;
    };
    struct SCase
    {
        const char* pszName;
        std::string strOptimisation;
        std::vector<long> vctNumbers;
        std::vector<SRecord> vctRecords;
    };
    const SCase aCases[] = {
        {"5 and 7 of article B, 6 of article A",
         "{\"optimNr\": 5, \"article\": \"470020\"}, {\"optimNr\": 6, \"article\": \"470010\"}, {\"optimNr\": 7, \"article\": \"470020\"}",
         {5, 6, 7},
         {{L"470010", {6}, 6, 1}, {L"470020", {5, 7}, 5, 2}}},
        // A number the optimisation does not know, or knows without an article, takes the bar's article.
        {"unknown and empty articles", "{\"optimNr\": 6, \"article\": \"\"}, {\"optimNr\": 7, \"article\": \"470020\"}",
         {5, 6, 7},
         {{L"470010", {5, 6}, 5, 2}, {L"470020", {7}, 7, 1}}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        nlohmann::json numbers = c.vctNumbers;
        std::unique_ptr<CPbzProject> pProject =
            LoadPieces(Piece("\"optimisationNumbers\": " + numbers.dump()), c.strOptimisation);
        ASSERT_EQ(Run(*pProject).eResult, CPbzCreator::eRunJobCreated);
        const CTVector<CTarmexPartData>& vctParts = m_pCreator->GetJobData().GetParts();
        ASSERT_EQ(vctParts.size(), c.vctRecords.size());
        for (size_t i = 0; i < vctParts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(vctParts[i].Head().GetArticleNumber(), c.vctRecords[i].pszArticle);
            EXPECT_EQ(std::vector<long>(vctParts[i].GetOptimNumberList().begin(), vctParts[i].GetOptimNumberList().end()),
                      c.vctRecords[i].vctNumbers);
            EXPECT_EQ(vctParts[i].Head().GetOptimizeNumber(), c.vctRecords[i].lOptimizeNumber);
            EXPECT_EQ(vctParts[i].Head().GetRepetition(), c.vctRecords[i].lRepetition);
        }
    }
}

TEST_F(CreatorRulesTest, TheJobHeadGetsTheIdsOnceWhateverThePlanes)
{
    // Job 1 and item 12: the head ",  1,  12" holds ",  1" as a field; job 12 and item 1 likewise.
    for (const auto& [lJob, lItem] : {std::pair<long, long>{1, 12}, {12, 1}, {4711, 3}}) {
        SCOPED_TRACE(lJob);
        const fs::path path = m_pathTemp / "Planes.json";
        std::ofstream(path) << "{\"format\": \"tarmex-project\", \"version\": 1, \"job\": {\"id\": " << lJob
                            << "}, \"item\": {\"id\": " << lItem << "}, \"planes\": [{\"number\": 1}, {\"number\": 2}],"
                            << " \"workPieces\": [" << Piece("\"planes\": [1]") << ", " << Piece("\"planes\": [2]", 2) << "]}";
        std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(path);
        ASSERT_EQ(Run(*pProject).eResult, CPbzCreator::eRunJobCreated);
        const CString strHead = m_pCreator->GetJobData().GetHead().GetString();
        CString strIds;
        strIds.Format(L",  %ld,  %ld, Velmora PBZ", lJob, lItem);
        EXPECT_EQ(strHead.Right(strIds.GetLength()), strIds) << strHead.ToUtf8();
        EXPECT_EQ(strHead.Find(L','), strHead.GetLength() - strIds.GetLength()) << strHead.ToUtf8();
    }
}

TEST_F(CreatorRulesTest, ABarOnTwoPlanesKeepsItsRecordWhenTheSecondPlaneBringsNoMacros)
{
    const fs::path path = m_pathTemp / "TwoPlanes.json";
    std::ofstream(path) << "{\"format\": \"tarmex-project\", \"version\": 1, \"job\": {\"id\": 4711}, \"item\": {\"id\": 3},"
                        << " \"planes\": [{\"number\": 1}, {\"number\": 2}], \"workPieces\": [" << Piece("\"planes\": [1, 2]")
                        << "]}";
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(path);
    ASSERT_EQ(Run(*pProject).eResult, CPbzCreator::eRunJobCreated);
    const CTVector<CTarmexPartData>& vctParts = m_pCreator->GetJobData().GetParts();
    ASSERT_EQ(vctParts.size(), 1u);
    EXPECT_EQ(vctParts[0].GetMacros().size(), 4u); // workgroup 1 once: its comment and three macros
}

TEST_F(CreatorRulesTest, AJobOfAThousandBarsRunsNoMoreStatementsThanOneOfTen)
{
    auto statementsOfJob = [&](long lBars) {
        std::string strPieces;
        for (long l = 1; l <= lBars; ++l)
            strPieces += (l > 1 ? ", " : "") + Piece("\"length\": " + std::to_string(1000 + l) + ".0", l);
        std::unique_ptr<CPbzProject> pProject = LoadPieces(strPieces, "{\"optimNr\": 101, \"article\": \"470010\"}");
        const long long llBefore = CDbiConnection::GetStatementCount();
        EXPECT_EQ(Run(*pProject).eResult, CPbzCreator::eRunJobCreated);
        return CDbiConnection::GetStatementCount() - llBefore;
    };
    const long long llTen = statementsOfJob(10);
    EXPECT_EQ(statementsOfJob(1000), llTen);
}

TEST_F(CreatorRulesTest, FittingQueriesAnswerFromTheRulesAndTheCatalogueBoltAndLockComeFromTheRules)
{
    CPbzAluCreator creator;
    long lTextNo = 0;
    EXPECT_EQ(creator.GetFittingTypeIDFromTexNo(lTextNo), 0);
    lTextNo = -3;
    EXPECT_EQ(creator.GetFittingTypeIDFromTexNo(lTextNo), 0);
    lTextNo = 30501; // the model of the demo hinge
    EXPECT_EQ(creator.GetFittingTypeIDFromTexNo(lTextNo), 19);
    lTextNo = 30440;
    EXPECT_EQ(creator.GetFittingTypeIDFromTexNo(lTextNo), -1); // the window catalogue's "none"

    // The demo lock has no rule of the door-handle work types 10 and 11.
    lTextNo = 4711;
    EXPECT_EQ(creator.GetDoorHandleFittingTypeID(L"ED-2000", lTextNo), 0);
    EXPECT_EQ(lTextNo, -1);

    // The demo hinge's rules give the fitting type text 30632 of work type 1, which no door fitting type
    // or model has yet.
    lTextNo = 4711;
    EXPECT_EQ(creator.GetFittingTypeID(L"HB-100", 4, lTextNo), -1);
    EXPECT_EQ(lTextNo, 30632);
    lTextNo = 4711;
    EXPECT_EQ(creator.GetFittingTypeID(L"no such article", 4, lTextNo), 0);
    EXPECT_EQ(lTextNo, -1);

    // A window fitting (kind 1) is the catalogue's: the demo window fitting is of window fitting type 1.
    lTextNo = 4711;
    EXPECT_EQ(creator.GetFittingTypeID(L"EG-85", 1, lTextNo), 1);
    EXPECT_EQ(lTextNo, 4711);
    EXPECT_EQ(creator.GetFittingTypeID(L"HB-100", 1, lTextNo), -1);

    // The door-fitting rules answer the bolt and lock data: the demo lock has a rule of work type 6
    // (its ten offsets), no bolt rule.
    EXPECT_EQ(creator.GetBoltData(L"ED-2000").GetCount(), 0);
    EXPECT_EQ(creator.GetLockData(L"ED-2000").GetCount(), 10);
    EXPECT_EQ(creator.GetLockData(L"no such lock").GetCount(), 0);
}

TEST_F(CreatorRulesTest, AnArticlesFittingTypeQueriesReadTheRulesOnceUntilTheCleanUp)
{
    // The demo hinge has rules, the demo lock none of the door-handle work types, the third none at all.
    CPbzAluCreator creator;
    const struct
    {
        const wchar_t* pszArticle;
        bool bDoorHandle;
        long lTextNo;
        long lType;
    } cases[] = {{L"HB-100", false, 30632, -1}, {L"no such article", false, -1, 0}, {L"ED-2000", true, -1, 0},
                 {L"no such article", true, -1, 0}};
    auto ask = [&](const auto& c) {
        long lTextNo = 4711;
        const long lType = c.bDoorHandle ? creator.GetDoorHandleFittingTypeID(c.pszArticle, lTextNo)
                                         : creator.GetFittingTypeID(c.pszArticle, 4, lTextNo);
        EXPECT_EQ(lTextNo, c.lTextNo) << CString(c.pszArticle) << c.bDoorHandle;
        EXPECT_EQ(lType, c.lType) << CString(c.pszArticle) << c.bDoorHandle;
    };
    for (const auto& c : cases) {
        ask(c);
        const long long llBefore = CDbiConnection::GetStatementCount();
        for (int i = 0; i < 100; ++i)
            ask(c);
        EXPECT_EQ(CDbiConnection::GetStatementCount(), llBefore) << CString(c.pszArticle) << c.bDoorHandle;
    }
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    const long long llBefore = CDbiConnection::GetStatementCount();
    ask(cases[0]);
    EXPECT_LT(llBefore, CDbiConnection::GetStatementCount()) << "the clean-up forgets the answers";
}

TEST_F(CreatorRulesTest, TheCreatorTakesTheDoorFittingTypesThroughTheHubWhichReleasesThem)
{
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CPbzAluCreator creator;
    long lTextNo = 30501;
    creator.GetFittingTypeIDFromTexNo(lTextNo);
    EXPECT_NE(CTarmexDBHandling::s_pTarmexDoorFittingTypes, nullptr);
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_EQ(CTarmexDBHandling::s_pTarmexDoorFittingTypes, nullptr);
}

TEST_F(CreatorRulesTest, ATextNumberNamesADoorTypeBeforeAModelAndAWindowTypeLast)
{
    CPbzAluCreator creator;
    struct SCase
    {
        long lTextNo;
        long lExpected;
    };
    const SCase aCases[] = {
        {30502, 19}, // the caption of the demo hinge's door fitting type
        {30377, 4},  // the lock's
        {30437, 4},  // no door type's: the lock's model
        {32601, 1},  // the caption of the demo window fitting type
        {32602, 1},  // the sub use case of its model
        {32603, -1}, // a working type's caption names no fitting type
    };
    for (const SCase& c : aCases) {
        long lTextNo = c.lTextNo;
        EXPECT_EQ(creator.GetFittingTypeIDFromTexNo(lTextNo), c.lExpected) << c.lTextNo;
        EXPECT_EQ(lTextNo, c.lTextNo) << "the argument stays as it was";
    }
}

TEST_F(CreatorRulesTest, ALockWithoutRulesTakesItsCylinderOffsetFromTheWindowCatalogue)
{
    CPbzAluCreator creator;
    // The demo window fitting has no lock rule; its catalogue measure described as "Zylindermaß" is 35.
    const CEavAttrList list = creator.GetLockData(L"EG-85");
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetDouble(L"XLockCylinderOffset"), 35.0);
    EXPECT_EQ(creator.GetLockData(L"EG-85K").GetCount(), 0) << "the K lock's fallback is the rules', not the catalogue's";
}

class CCountedHook : public CTarmexExecuteFilter
{
public:
    explicit CCountedHook(int* piDeleted) : m_piDeleted(piDeleted) {}
    ~CCountedHook() override { ++*m_piDeleted; }
    void Execute() override {}

private:
    int* m_piDeleted;
};

TEST(TarmexExecuteFilterTest, AttachReplacesAndDeletesAndDetachLeavesNone)
{
    int iFirstDeleted = 0;
    int iSecondDeleted = 0;
    CTarmexExecuteFilter::Detach(); // nothing attached: nothing happens
    CTarmexExecuteFilter* pFirst = new CCountedHook(&iFirstDeleted);
    CTarmexExecuteFilter::Attach(pFirst);
    EXPECT_EQ(CTarmexExecuteFilter::GetObjectW(), pFirst);
    CTarmexExecuteFilter::Attach(new CCountedHook(&iSecondDeleted));
    EXPECT_EQ(iFirstDeleted, 1);
    EXPECT_EQ(iSecondDeleted, 0);
    CTarmexExecuteFilter::Detach();
    EXPECT_EQ(iSecondDeleted, 1);
    EXPECT_FALSE(CTarmexExecuteFilter::IsAttached());
    try {
        CTarmexExecuteFilter::GetObjectW();
        ADD_FAILURE() << "no exception";
    } catch (const CEavException& e) {
        EXPECT_EQ(e.GetText(), L"CTarmexExecuteFilter: Not initialized!");
        EXPECT_EQ(e.GetLevel(), CEavException::eLevelError);
    }
}

TEST(TarmexLibraryTest, EveryRegisteredClassIsMadeByItsNameWithoutTheDatabase)
{
    TarmexRegisterSerialClasses();
    CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();
    for (const wchar_t* pszName :
         {L"CPbzMakroNumbersCustomerData", L"CTarmexSettingsData", L"CTarmexProfilesFixingPositionData",
          L"CTarmexProfileTypeFixingPositionData", L"CTarmexGeneralWorkingData", L"CTarmexJointWorkingData",
          L"CRebateProfileData", L"CPbzCleatsData", L"CPbzFilterData", L"CPbzWorkgroupsData"})
        EXPECT_TRUE(registry.IsRegistered(pszName)) << CString(pszName).ToUtf8();
    const long lCount = registry.GetCount();
    TarmexRegisterSerialClasses(); // again: each class stays registered once
    EXPECT_EQ(registry.GetCount(), lCount);

    const long long llStatements = CDbiConnection::GetStatementCount();
    for (const CString& strName : registry.GetClassNames()) {
        SCOPED_TRACE(strName.ToUtf8());
        std::unique_ptr<CEavSerializable> pObject = registry.CreateObject(strName);
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(pObject->GetSerialClassName(), strName);
    }
    EXPECT_EQ(CDbiConnection::GetStatementCount(), llStatements);
}

} // namespace
