// The search for the rule rows of a fitting working: criteria, the filter of the read, cache, user's and
// delivered rules in turn, the macros and formulas of the hits, and the helper's view of them.

#include "FittingTestFixture.h"

#include "dbi/DbiConnection.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "job/TarmexMacro.h"
#include "support/ScriptedUserInterface.h"
#include "workings/fitting/TarmexWorkingHelper.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Record = CPbzWorkArticleData;
using Hits = CTVector<CPbzFitting::TMacroFormulas>;

// The first work type number of the criteria table's own work types: one per criterion, with no rule
// table, so their rows come from the cache only.
constexpr long s_lCriterionWorkType = 1000;
const long s_alCriteria[] = {30306, 30332, 30333, 30354, 30357, 30359, 30377, 30384, 30385, 30386, 30388,
                             30389, 30390, 30391, 30765, 31499, 31664, 31705, 31714, 32112, 30400};

class CFittingSearchTest : public CFittingTest
{
protected:
    void SetUp() override
    {
        CFittingTest::SetUp();
        Execute(L"PBZ", L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) VALUES "
                        L"('Beschlagbohrung', 500, 3, 1), ('Fraesung', 205, 5, 1), ('Viele', 600, 12, 1), "
                        L"('Zu viele', 700, 13, 1)");
        // Work type 2 selects by system and opening direction; 3 by the criterion 30400 only; 7 has
        // no criteria.
        Execute(L"PBZ", L"INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES "
                        L"(30384, 2), (30388, 2), (30400, 3)");
        for (size_t i = 0; i < std::size(s_alCriteria); ++i) {
            const long lIndex = static_cast<long>(i);
            Execute(L"PBZ", L"INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES (?, ?)",
                    CDbiParams().Add(s_alCriteria[i]).Add(s_lCriterionWorkType + lIndex));
            Execute(L"PBZ", L"INSERT INTO FilterPriorities (TextNumber, Priority) VALUES (?, ?)",
                    CDbiParams().Add(s_alCriteria[i]).Add(lIndex + 1));
        }
    }

    static void AddWorkType2(const wchar_t* pszDatabase, const CString& strArticle, long lSystem, long lOpening,
                             long lMacro, const CString& strRefPoint = L"ALO")
    {
        Execute(pszDatabase,
                L"INSERT INTO WorkType2 (Article, [System], OpeningDirection, Macro, TableNumber, ReferencPoint, "
                L"Mass1, Mass2, Mass3, Mass4, Mass5) VALUES (?, ?, ?, ?, 1, ?, 'M1', '', 'M3', 'M4', 'M5')",
                CDbiParams().Add(strArticle).Add(lSystem).Add(lOpening).Add(lMacro).Add(strRefPoint));
    }

    static Record Key(const CString& strArticle, long lWorkType, long lSystem, long lOpening = 30404)
    {
        Record key;
        key.SetArticle(strArticle);
        key.SetWorkTypeID(lWorkType);
        key.SetSystem(lSystem);
        key.SetOpeningDirection(lOpening);
        return key;
    }

    // A new row of work type 2 as a rules editor adds it, for any opening direction.
    static Record NewRule(const CString& strArticle, long lSystem, long lMacro)
    {
        Record row;
        row.SetArticle(strArticle);
        row.SetSystem(lSystem);
        row.SetOpeningDirection(30404);
        row.SetMacro(lMacro);
        row.SetTableNumber(1);
        row.SetState(Record::eNew);
        return row;
    }

    static std::vector<long> Macros(const Hits& vctHits)
    {
        std::vector<long> vct;
        for (const auto& [macro, mapFormulas] : vctHits)
            vct.push_back(macro.GetMakroNr());
        return vct;
    }

    static long long Statements() { return CDbiConnection::GetStatementCount(); }

    CScriptedUserInterfaceScope m_ui;
};

// Sees the hits and may drop the first.
class CRecordingHelper : public CTarmexWorkingHelper
{
public:
    void SetExInfo(CPbzWorkArticleData* pHit) override
    {
        m_vctSeen.push_back(pHit->GetMacro());
        pHit->SetMacro(-1); // must not reach the answer
    }
    void CheckUp(CPbzWorkArticleData& key, CTVector<CPbzWorkArticleData>& vctHits) override
    {
        ++m_nCheckUps;
        m_strKeyArticle = key.GetArticle();
        m_nHitsAtCheckUp = vctHits.size();
        if (m_bDropFirst && !vctHits.empty())
            vctHits.erase(vctHits.begin());
    }

    std::vector<long> m_vctSeen;
    int m_nCheckUps = 0;
    size_t m_nHitsAtCheckUp = 0;
    CString m_strKeyArticle;
    bool m_bDropFirst = false;
};

} // namespace

TEST_F(CFittingSearchTest, AWorkTypeWithoutCriteriaAcceptsNoRow)
{
    Execute(L"PBZ", L"INSERT INTO WorkType7 (Article, Macro) VALUES ('NC', 500)");
    Execute(L"PBZUser2", L"INSERT INTO WorkType7 (Article, Macro) VALUES ('NC', 500)");
    Record key = Key(L"NC", 7, 0);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    EXPECT_TRUE(pFitting->GetWorking(key, nullptr).empty());
    const long long llBefore = Statements();
    EXPECT_TRUE(pFitting->GetWorking(key, nullptr).empty());
    EXPECT_EQ(2, Statements() - llBefore) << "both rule databases are read again";
    EXPECT_EQ(1u, CTarmexDBHandling::GetPbzWorkArticleDataCache()->GetData(&key).size()) << "the user's row, once";
}

TEST_F(CFittingSearchTest, TheSystemNarrowsTheReadExactly)
{
    // Rows of systems 0, 5 and 7; work type 2 selects by system, 3 does not (its one criterion never
    // rejects).
    for (const long lWorkType : {2L, 3L}) {
        Execute(L"PBZ", CEavException::FormatText(L"INSERT INTO WorkType%ld (Article, [System], Macro, OpeningDirection) VALUES "
                                                  L"('SYS', 0, 500, 30404), ('SYS', 5, 205, 30404), "
                                                  L"('SYS', 7, 600, 30404)", lWorkType));
    }
    const struct
    {
        long lWorkType;
        long lSystem;
        std::vector<long> vctMacros;
    } cases[] = {
        {2, 7, {600}},      // "Article = ? AND System = ?": the system-0 row is not read
        {2, 5, {205}},
        {2, 0, {500}},      // the article alone: 0 passes, 5 and 7 differ
        {2, -1, {500}},     // a rule's system 0 or less passes any key
        {2, 9, {}},
        {3, 7, {500, 205, 600}}, // no system criterion: the article alone, every row passes
        {3, 0, {500, 205, 600}},
    };
    for (const auto& c : cases) {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        Record key = Key(L"SYS", c.lWorkType, c.lSystem);
        EXPECT_EQ(c.vctMacros, Macros(CPbzFitting::GetObjectW()->GetWorking(key, nullptr)))
            << c.lWorkType << "/" << c.lSystem;
        EXPECT_TRUE(CPbzFitting::GetObjectW()->GetFilterExpr().IsEmpty());
    }
}

TEST_F(CFittingSearchTest, EachCriterionComparesItsMember)
{
    struct SCase
    {
        long lCriterion;
        std::function<void(Record&)> setRow;
        std::function<void(Record&)> setKey;
        bool bPasses;
    };
    auto Long = [](void (Record::*pSet)(const long&), long lValue) {
        return [=](Record& r) { (r.*pSet)(lValue); };
    };
    auto Double = [](void (Record::*pSet)(const double&), double dValue) {
        return [=](Record& r) { (r.*pSet)(dValue); };
    };
    auto Text = [](void (Record::*pSet)(const CString&), const wchar_t* psz) {
        return [=](Record& r) { (r.*pSet)(psz); };
    };
    const std::vector<SCase> cases = {
        // Use case: 100 stands for every use case.
        {30385, Long(&Record::SetPBZUseCaseID, 100), Long(&Record::SetPBZUseCaseID, 8), true},
        {30385, Long(&Record::SetPBZUseCaseID, 100), Long(&Record::SetPBZUseCaseID, 31), true},
        {30385, Long(&Record::SetPBZUseCaseID, 8), Long(&Record::SetPBZUseCaseID, 8), true},
        {30385, Long(&Record::SetPBZUseCaseID, 8), Long(&Record::SetPBZUseCaseID, 9), false},
        {30385, Long(&Record::SetPBZUseCaseID, 30404), Long(&Record::SetPBZUseCaseID, 9), false},
        // Door profile: "no" also serves the profile kinds 31939 and 31940.
        {30389, Long(&Record::SetProfil_PBZ, 30407), Long(&Record::SetProfil_PBZ, 31939), true},
        {30389, Long(&Record::SetProfil_PBZ, 30407), Long(&Record::SetProfil_PBZ, 31940), true},
        {30389, Long(&Record::SetProfil_PBZ, 30407), Long(&Record::SetProfil_PBZ, 30407), true},
        {30389, Long(&Record::SetProfil_PBZ, 30407), Long(&Record::SetProfil_PBZ, 30406), false},
        {30389, Long(&Record::SetProfil_PBZ, 30407), Long(&Record::SetProfil_PBZ, 31941), false},
        {30389, Long(&Record::SetProfil_PBZ, 30404), Long(&Record::SetProfil_PBZ, 30406), true},
        {30389, Long(&Record::SetProfil_PBZ, 30406), Long(&Record::SetProfil_PBZ, 30404), false},
        // Lock: "30404" and "30405" for any lock, else the same text, letter case included.
        {30377, Text(&Record::SetLock, L"30404"), Text(&Record::SetLock, L"ED-2000"), true},
        {30377, Text(&Record::SetLock, L"30405"), Text(&Record::SetLock, L"ED-2000"), true},
        {30377, Text(&Record::SetLock, L"ED-2000"), Text(&Record::SetLock, L"ED-2000"), true},
        {30377, Text(&Record::SetLock, L"ED-2000"), Text(&Record::SetLock, L"ed-2000"), false},
        {30377, Text(&Record::SetLock, L"30404A"), Text(&Record::SetLock, L"ED-2000"), false},
        {30377, Text(&Record::SetLock, L"30406"), Text(&Record::SetLock, L"ED-2000"), false},
        // Profile and rebate profile: "30404" only.
        {30359, Text(&Record::SetProfile, L"30404"), Text(&Record::SetProfile, L"480020"), true},
        {30359, Text(&Record::SetProfile, L"30405"), Text(&Record::SetProfile, L"480020"), false},
        {30359, Text(&Record::SetProfile, L"480020"), Text(&Record::SetProfile, L"480021"), false},
        {30765, Text(&Record::SetRebateProfile, L"30404"), Text(&Record::SetRebateProfile, L"F-1"), true},
        {30765, Text(&Record::SetRebateProfile, L"F-1"), Text(&Record::SetRebateProfile, L"F-1"), true},
        {30765, Text(&Record::SetRebateProfile, L"F-1"), Text(&Record::SetRebateProfile, L"30404"), false},
        // Doubles: exact.
        {31664, Double(&Record::SetLockBoltDistance, 30404.0), Double(&Record::SetLockBoltDistance, 12.5), true},
        {31664, Double(&Record::SetLockBoltDistance, 12.5), Double(&Record::SetLockBoltDistance, 12.5), true},
        {31664, Double(&Record::SetLockBoltDistance, 12.5), Double(&Record::SetLockBoltDistance, 12.25), false},
        {31714, Double(&Record::SetLockHandleHeight, 1050.0), Double(&Record::SetLockHandleHeight, 1050.0), true},
        {31714, Double(&Record::SetLockHandleHeight, 1050.0), Double(&Record::SetLockHandleHeight, 1049.0), false},
        // The plain selectors: 30404 or equal; a key's 30404 matches only a rule's 30404.
        {30306, Long(&Record::SetProfileFaceFitted, 30406), Long(&Record::SetProfileFaceFitted, 30407), false},
        {30332, Long(&Record::SetDoorRail, 30404), Long(&Record::SetDoorRail, 30407), true},
        {30333, Long(&Record::SetDoubleVentDoor, 30406), Long(&Record::SetDoubleVentDoor, 30404), false},
        {30354, Long(&Record::SetPosition, 30351), Long(&Record::SetPosition, 30351), true},
        {30357, Long(&Record::SetInstallationType, 30352), Long(&Record::SetInstallationType, 30351), false},
        {30386, Long(&Record::SetI_Side, 30404), Long(&Record::SetI_Side, 30406), true},
        {30388, Long(&Record::SetOpeningDirection, 1), Long(&Record::SetOpeningDirection, 2), false},
        {30390, Long(&Record::SetLockType, 4), Long(&Record::SetLockType, 4), true},
        {30391, Long(&Record::SetDoorMiddleCut, 30402), Long(&Record::SetDoorMiddleCut, 30300), false},
        {31499, Long(&Record::SetBottomRailDoor, 30404), Long(&Record::SetBottomRailDoor, 31823), true},
        {31705, Long(&Record::SetPanelVent, 30407), Long(&Record::SetPanelVent, 30406), false},
        {32112, Long(&Record::SetHDProfile, 30406), Long(&Record::SetHDProfile, 30406), true},
        // A criterion the search does not know never rejects.
        {30400, Long(&Record::SetOpeningDirection, 1), Long(&Record::SetOpeningDirection, 2), true},
    };

    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    CPbzWorkArticleDataCache* pCache = CTarmexDBHandling::GetPbzWorkArticleDataCache();
    for (size_t i = 0; i < cases.size(); ++i) {
        const SCase& c = cases[i];
        const long lWorkType =
            s_lCriterionWorkType + static_cast<long>(std::find(std::begin(s_alCriteria), std::end(s_alCriteria), c.lCriterion) -
                                                     std::begin(s_alCriteria));
        const CString strArticle = CEavException::FormatText(L"C-%ld", static_cast<long>(i));
        Record row = Key(strArticle, lWorkType, 0);
        row.SetMacro(500);
        c.setRow(row);
        pCache->AddData(&row);
        Record key = Key(strArticle, lWorkType, 0);
        c.setKey(key);
        EXPECT_EQ(c.bPasses ? 1u : 0u, pFitting->GetWorking(key, nullptr).size())
            << "case " << i << ", criterion " << c.lCriterion;
    }
}

TEST_F(CFittingSearchTest, HitsBecomeMacrosWithTheirFormulas)
{
    // Two hits (205 with five measures, 500 with three), then macros of twelve and thirteen measures
    // and one no catalogue knows.
    AddWorkType2(L"PBZ", L"TWO", 30, 30404, 205, L"ALO");
    Execute(L"PBZ", L"UPDATE WorkType2 SET TableNumber = 4 WHERE Macro = 205");
    AddWorkType2(L"PBZ", L"TWO", 30, 30404, 500, L"");
    AddWorkType2(L"PBZ", L"MANY", 30, 30404, 600);
    AddWorkType2(L"PBZ", L"MANY", 30, 30404, 700);
    AddWorkType2(L"PBZ", L"UNKNOWN", 30, 30404, 999);
    Execute(L"PBZ", L"UPDATE WorkType2 SET TableNumber = 7 WHERE Macro = 999");
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();

    Record key = Key(L"TWO", 2, 30);
    const Hits vctTwo = pFitting->GetWorking(key, nullptr);
    ASSERT_EQ(2u, vctTwo.size());
    EXPECT_EQ(205, vctTwo[0].first.GetMakroNr());
    EXPECT_EQ(4, vctTwo[0].first.GetTableNr());
    EXPECT_EQ(CString(L"ALO"), vctTwo[0].first.GetReferencePoint());
    EXPECT_EQ((std::map<long, CString>{{1, L"M1"}, {2, L""}, {3, L"M3"}, {4, L"M4"}, {5, L"M5"}}), vctTwo[0].second);
    EXPECT_EQ(500, vctTwo[1].first.GetMakroNr());
    EXPECT_EQ(1, vctTwo[1].first.GetTableNr());
    EXPECT_EQ(CString(), vctTwo[1].first.GetReferencePoint()) << "nothing of the first macro stays";
    EXPECT_EQ(3, vctTwo[1].first.GetQuantityMass());
    EXPECT_EQ((std::map<long, CString>{{1, L"M1"}, {2, L""}, {3, L"M3"}}), vctTwo[1].second) << "empty formulas too";
    EXPECT_TRUE(m_ui->GetMessages().empty());

    key = Key(L"MANY", 2, 30);
    const Hits vctMany = pFitting->GetWorking(key, nullptr);
    ASSERT_EQ(2u, vctMany.size());
    EXPECT_EQ(12u, vctMany[0].second.size());
    EXPECT_EQ(CString(L"M5"), vctMany[0].second.at(5));
    EXPECT_EQ(CString(), vctMany[0].second.at(12)) << "a measure column left empty";
    EXPECT_TRUE(vctMany[1].second.empty()) << "more than twelve measures";

    key = Key(L"UNKNOWN", 2, 30);
    const Hits vctUnknown = pFitting->GetWorking(key, nullptr);
    ASSERT_EQ(1u, vctUnknown.size());
    EXPECT_TRUE(vctUnknown[0].second.empty());
    ASSERT_EQ(1u, m_ui->GetMessages().size());
    EXPECT_EQ(DbiGetText(30480) + L" [ 999, 7 ]", m_ui->GetMessages()[0].strText) << "the hit's own pair";
}

TEST_F(CFittingSearchTest, TheCacheAnswersAHitAndReadsAgainWithoutOne)
{
    AddWorkType2(L"PBZUser2", L"HIT", 30, 30404, 205);
    AddWorkType2(L"PBZUser2", L"HIT", 30, 30404, 500);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    CPbzWorkArticleDataCache* pCache = CTarmexDBHandling::GetPbzWorkArticleDataCache();

    Record key = Key(L"HIT", 2, 30);
    const std::vector<long> vctFirst = Macros(pFitting->GetWorking(key, nullptr));
    EXPECT_EQ((std::vector<long>{205, 500}), vctFirst);
    long long llBefore = Statements();
    EXPECT_EQ(vctFirst, Macros(pFitting->GetWorking(key, nullptr))) << "the same hits in the same order";
    EXPECT_EQ(0, Statements() - llBefore) << "answered from the cache";

    // The user's row of opening direction 1 never passes for direction 2; the delivered row does.
    AddWorkType2(L"PBZUser2", L"MISS", 30, 1, 500);
    AddWorkType2(L"PBZ", L"MISS", 30, 2, 205);
    key = Key(L"MISS", 2, 30, 2);
    for (int iSearch = 0; iSearch < 3; ++iSearch) {
        llBefore = Statements();
        EXPECT_EQ((std::vector<long>{205}), Macros(pFitting->GetWorking(key, nullptr)));
        EXPECT_EQ(2, Statements() - llBefore) << "the user's and the delivered rows, every time";
        const CTVector<Record> vctCached = pCache->GetData(&key);
        ASSERT_EQ(1u, vctCached.size()) << "the user's row, once; the delivered row never";
        EXPECT_EQ(500, vctCached[0].GetMacro());
    }

    // Without user rows the delivered ones are cached.
    AddWorkType2(L"PBZ", L"DELIVERED", 30, 30404, 600);
    key = Key(L"DELIVERED", 2, 30);
    EXPECT_EQ((std::vector<long>{600}), Macros(pFitting->GetWorking(key, nullptr)));
    llBefore = Statements();
    EXPECT_EQ((std::vector<long>{600}), Macros(pFitting->GetWorking(key, nullptr)));
    EXPECT_EQ(0, Statements() - llBefore);
}

TEST_F(CFittingSearchTest, AWorkTypeNotSelectingBySystemFindsItsCachedRowsByArticle)
{
    // Work type 3 does not select by system: a search reads all of the article's rows, whatever their
    // system, and a repeat must find all of them in the cache, not only those of its own system.
    Execute(L"PBZ", L"INSERT INTO WorkType3 (Article, [System], Macro, OpeningDirection) VALUES "
                    L"('ANY', 0, 500, 30404), ('ANY', 5, 205, 30404), ('ANY', 7, 600, 30404)");
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    for (const long lSystem : {7L, 25L, 0L}) {
        Record key = Key(L"ANY", 3, lSystem);
        const long long llBefore = Statements();
        EXPECT_EQ((std::vector<long>{500, 205, 600}), Macros(pFitting->GetWorking(key, nullptr))) << lSystem;
        if (lSystem == 7)
            EXPECT_LT(0, Statements() - llBefore) << "the first search reads";
        else
            EXPECT_EQ(0, Statements() - llBefore) << "a repeat is answered from the cache";
    }
}

TEST_F(CFittingSearchTest, TheHelperSeesEachHitThenTheList)
{
    AddWorkType2(L"PBZ", L"HLP", 30, 30404, 205);
    AddWorkType2(L"PBZ", L"HLP", 30, 1, 600); // fails the opening direction
    AddWorkType2(L"PBZ", L"HLP", 30, 30404, 500);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();

    CRecordingHelper helper;
    Record key = Key(L"HLP", 2, 30, 2);
    EXPECT_EQ((std::vector<long>{205, 500}), Macros(pFitting->GetWorking(key, &helper))) << "the helper changes no hit";
    EXPECT_EQ((std::vector<long>{205, 500}), helper.m_vctSeen);
    EXPECT_EQ(1, helper.m_nCheckUps);
    EXPECT_EQ(2u, helper.m_nHitsAtCheckUp);
    EXPECT_EQ(CString(L"HLP"), helper.m_strKeyArticle);

    CRecordingHelper dropping;
    dropping.m_bDropFirst = true;
    EXPECT_EQ((std::vector<long>{500}), Macros(pFitting->GetWorking(key, &dropping))) << "the list as CheckUp left it";

    CRecordingHelper idle;
    Record none = Key(L"NONE", 2, 30);
    EXPECT_TRUE(pFitting->GetWorking(none, &idle).empty());
    EXPECT_EQ(0, idle.m_nCheckUps) << "no hit, no CheckUp";
}

TEST_F(CFittingSearchTest, AReadThatFoundNothingIsNotRunAgainUntilTheCleanUp)
{
    // Rows of other articles and systems only: each search below misses in both rule databases.
    AddWorkType2(L"PBZ", L"OTHER", 30, 30404, 500);
    AddWorkType2(L"PBZ", L"SYS-5", 5, 30404, 500);
    Execute(L"PBZ", L"INSERT INTO WorkType3 (Article, [System], Macro) VALUES ('OTHER', 0, 500)");
    const struct
    {
        const wchar_t* pszArticle;
        long lWorkType;
        long lSystem;
    } cases[] = {
        {L"NO-RULE", 2, 30}, // "Article = ? AND System = ?"
        {L"NO-RULE", 2, 0},  // the article alone
        {L"SYS-5", 2, 30},   // rows of the article, none of the system
        {L"NO-RULE", 3, 30}, // a work type that does not select by system binds none
    };
    auto statementsOf = [&](int nSearches, const Record& key) {
        // The service and the cache are made before counting: only the searches' own reads count.
        CPbzFitting::GetObjectW();
        CTarmexDBHandling::GetPbzWorkArticleDataCache();
        const long long llBefore = Statements();
        for (int i = 0; i < nSearches; ++i) {
            Record search = key;
            EXPECT_TRUE(CPbzFitting::GetObjectW()->GetWorking(search, nullptr).empty());
        }
        EXPECT_TRUE(CPbzFitting::GetObjectW()->GetFilterExpr().IsEmpty());
        return Statements() - llBefore;
    };
    for (const auto& c : cases) {
        const Record key = Key(c.pszArticle, c.lWorkType, c.lSystem);
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        const long long llTen = statementsOf(10, key);
        EXPECT_EQ(2, llTen) << "the user's and the delivered rules, once: " << CString(c.pszArticle) << "/"
                            << c.lWorkType << "/" << c.lSystem;
        EXPECT_EQ(0, statementsOf(1000, key));
        EXPECT_TRUE(CTarmexDBHandling::GetPbzWorkArticleDataCache()->GetArticleData(c.lWorkType, c.pszArticle).empty());
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        EXPECT_EQ(2, statementsOf(1, key)) << "the clean-up forgets what was not found";
    }

    // The bound system tells reads apart: another system of the same article is read on its own.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_EQ(2, statementsOf(1, Key(L"NO-RULE", 2, 30)));
    EXPECT_EQ(2, statementsOf(1, Key(L"NO-RULE", 2, 31)));
    EXPECT_EQ(0, statementsOf(1, Key(L"NO-RULE", 2, 30)));
}

// A rules editor saves while the cache lives (the host keeps the rule data between jobs): the next search
// sees the rows saved, whether the cache remembered a miss or a row of the work type before the save.
TEST_F(CFittingSearchTest, ASearchAfterASaveSeesTheRowsSaved)
{
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    const auto search = [&] {
        Record key = Key(L"SAVED", 2, 30);
        return Macros(pFitting->GetWorking(key, nullptr));
    };
    const auto rowOfArticle = [](CTVector<Record>& vct) -> Record& {
        const auto it = std::find_if(vct.begin(), vct.end(), [](const Record& r) { return r.GetArticle() == L"SAVED"; });
        EXPECT_NE(it, vct.end());
        return *it;
    };
    // A row of work type 3 is cached too and must outlive a save of work type 2.
    Execute(L"PBZ", L"INSERT INTO WorkType3 (Article, [System], Macro) VALUES ('SAVED', 0, 600)");
    Record keyOther = Key(L"SAVED", 3, 30);
    EXPECT_EQ((std::vector<long>{600}), Macros(pFitting->GetWorking(keyOther, nullptr)));

    EXPECT_TRUE(search().empty()) << "a miss in both rule databases, remembered";
    CTVector<Record> vct = pFitting->GetWorkArticleDataFromWorkType(2, 0);
    vct.push_back(NewRule(L"SAVED", 30, 500));
    pFitting->SaveAll(vct, 2);
    EXPECT_EQ((std::vector<long>{500}), search()) << "the added row, not the remembered miss";

    rowOfArticle(vct).SetMacro(205);
    rowOfArticle(vct).SetState(Record::eModified);
    pFitting->SaveAll(vct, 2);
    EXPECT_EQ((std::vector<long>{205}), search()) << "the edited macro, not the cached row";

    // One state at a time saves the same way.
    rowOfArticle(vct).SetState(Record::eDeleted);
    pFitting->SaveArticle(vct, 2, Record::eDeleted);
    EXPECT_TRUE(search().empty()) << "the deleted row is gone from the cache too";

    const long long llBefore = Statements();
    EXPECT_EQ((std::vector<long>{600}), Macros(pFitting->GetWorking(keyOther, nullptr)));
    EXPECT_EQ(0, Statements() - llBefore) << "the other work type is still answered from the cache";
}

// The user's own rule saved over a delivered one that a search already cached replaces it at once.
TEST_F(CFittingSearchTest, AUserRuleSavedOverACachedDeliveredRuleIsFound)
{
    AddWorkType2(L"PBZ", L"OWN", 30, 30404, 500);
    CPbzFitting* pFitting = CPbzFitting::GetObjectW();
    Record key = Key(L"OWN", 2, 30);
    EXPECT_EQ((std::vector<long>{500}), Macros(pFitting->GetWorking(key, nullptr)));

    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    CTVector<Record> vct = pFitting->GetWorkArticleDataFromWorkType(2, 0);
    vct.push_back(NewRule(L"OWN", 30, 205));
    pFitting->SaveArticle(vct, 2, Record::eNew);
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();

    key = Key(L"OWN", 2, 30);
    EXPECT_EQ((std::vector<long>{205}), Macros(pFitting->GetWorking(key, nullptr)));
}
