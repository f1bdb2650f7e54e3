/*
 * Checks the settings service against stored rows: which rows a user gets, which type counts as
 * current, what an edit may change and what a save writes. A test stores its rows and logs a user
 * on before it first asks for the service, because the rows are loaded at that moment and cached.
 * Editing then has its own order: choose a type through GetTarmexTextNr, pass new values to
 * SetData, optionally mark the type with SetCurrent, and Save. Results are read from the cache
 * through the service, or from the table by SQL of the test's own.
 */
#include "RulesDbFixture.h"

#include "afx/Path.h"
#include "dbi/DbiFaultInjector.h"
#include "eav/EavException.h"
#include "eav/EavSettings.h"
#include "eav/Texts.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "rulesdb/TarmexSettingsSet.h"
#include "ups/UpsInfo.h"

#include <filesystem>
#include <fstream>

namespace {

// One stored settings row, as far as these tests tell rows apart.
struct SStoredRow
{
    long lTextNr;
    // An owner of -1 marks a default row, which serves users who have no rows of their own.
    long lUserID;
    int iCurrent;          // as stored: -1 is the delivered yes
    const wchar_t* pszOutput;
};

class TarmexSettingsTest : public CRulesDbTest
{
protected:
    // The current flag is written to Mullion as well, so a current row also has its mullion flag
    // set. Later expectations rely on this; a test that needs the two to differ has to update the
    // row afterwards. Columns not named here take the defaults of the schema.
    static void Store(const SStoredRow& row, const wchar_t* pszPbzType = L"stored text")
    {
        Execute(L"pbzuser1",
                L"INSERT INTO PbzSettings (TextNrPbz, UserID, CurrentPbz, OutputDirectory, PbzType, Mullion) "
                L"VALUES (?, ?, ?, ?, ?, ?)",
                CDbiParams{row.lTextNr, row.lUserID, row.iCurrent, row.pszOutput, pszPbzType, row.iCurrent});
    }
    static void Store(std::initializer_list<SStoredRow> rows)
    {
        for (const SStoredRow& row : rows)
            Store(row);
    }
    // The cached rows as "TextNr:UserID:Output", in cache order.
    static std::vector<CString> CachedRows()
    {
        std::vector<CString> vct;
        // If no service exists yet, this request creates it and thereby loads the rows for the
        // user logged on at that moment.
        for (const CTarmexSettingsData& row : CTarmexSettings::GetObjectW()->GetRows()) {
            CString str;
            str.Format(L"%ld:%ld:%s", row.GetTextNrPbz(), row.GetUserID(), row.GetOutputDirectory().GetString());
            vct.push_back(str);
        }
        return vct;
    }
    static std::vector<CString> StoredRows()
    {
        // Sorting by user first puts the default rows, owner -1, ahead of a user's own. A current
        // default row reads "30342|-1|default|-1|-1".
        return QueryRows(L"pbzuser1", L"SELECT TextNrPbz, UserID, OutputDirectory, CurrentPbz, Mullion "
                                      L"FROM PbzSettings ORDER BY UserID, TextNrPbz");
    }
};

// Which rows a user works with: their own rows whenever they have any, the default rows (re-owned)
// only when they have none.
TEST_F(TarmexSettingsTest, LoadTakesTheUsersOwnRowsAndTheDefaultsOnlyWithoutThem)
{
    const std::initializer_list<SStoredRow> defaults = {{30342, -1, 0, L"d1"}, {30343, -1, -1, L"d2"}};
    struct SCase
    {
        const char* pszName;
        std::vector<SStoredRow> vctOwnRows; // besides the defaults and a row of user 8
        long lUser;                         // 0: nobody logged on
        std::vector<CString> vctExpected;
        long lExpectedType;
    };
    // Shows the choice of rows and the type that results. If none of the user's rows is current,
    // the first one decides, 30342 in the second case. In the third case user 7 has no rows and
    // sees the defaults under their own id, with 30343 current as it was stored.
    const SCase aCases[] = {
        {"own current row: only own rows", {{30342, 7, 0, L"u1"}, {30766, 7, -1, L"u2"}}, 7,
         {L"30342:7:u1", L"30766:7:u2"}, 30766},
        {"own rows none current: still own rows", {{30342, 7, 0, L"u1"}, {30766, 7, 0, L"u2"}}, 7,
         {L"30342:7:u1", L"30766:7:u2"}, 30342},
        {"no own rows: defaults re-owned", {}, 7, {L"30342:7:d1", L"30343:7:d2"}, 30343},
        {"nobody logged on: default rows are the user's", {}, 0, {L"30342:-1:d1", L"30343:-1:d2"}, 30343},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Execute(L"pbzuser1", L"DELETE FROM PbzSettings");
        Store(defaults);
        // This row is current for user 8 and must not turn up in any case; it would show if rows
        // were loaded without regard to their owner.
        Store({30344, 8, -1, L"other user"});
        for (const SStoredRow& row : c.vctOwnRows)
            Store(row);
        CUpsInfo::GetObjectW()->Reset();
        if (c.lUser != 0)
            LogOn(c.lUser);
        // Drops the service of the previous case. Rows and user have to be in place before this
        // point, since the next request loads them.
        CTarmexSettings::DeleteObject();

        EXPECT_EQ(CachedRows(), c.vctExpected);
        EXPECT_EQ(CTarmexSettings::GetObjectW()->GetTarmexTextNr(), c.lExpectedType);
        // Taking over default rows under the user's id is not an edit, so nothing is waiting to be
        // saved just because of the load.
        EXPECT_FALSE(CTarmexSettings::GetObjectW()->IsChanged());
    }
}

TEST_F(TarmexSettingsTest, LoadShowsTheTypeTextOfTheHostLanguage)
{
    Store({30342, -1, -1, L"out"}, L"Text of another language");
    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW();
    // The text comes from the type number and the host's text table, and the stored text is
    // ignored. The lookup by text below therefore has to use the host's wording too.
    EXPECT_EQ(pSettings->GetData(30342).GetPbzType(), DbiGetText(30342));
    EXPECT_EQ(pSettings->GetTarmexTextNr(DbiGetText(30342)), 30342);
}

TEST_F(TarmexSettingsTest, SaveKeepsAUsersOwnRowsWhenNoneIsCurrent)
{
    Store({{30342, -1, -1, L"default"}, {30343, -1, 0, L"default"}, {30342, 7, 0, L"mine"}});
    LogOn(7);
    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW();
    // None of the user's rows is current, so this falls back to the first one, 30342, and chooses
    // it for SetCurrent.
    pSettings->GetTarmexTextNr();
    pSettings->SetCurrent();
    pSettings->Save();

    // Only the current flag of the user's row has changed, from 0 to -1. Its mullion flag stays 0,
    // no copy of 30343 is added for the user, and both default rows are as before.
    EXPECT_EQ(StoredRows(), (std::vector<CString>{L"30342|-1|default|-1|-1", L"30343|-1|default|0|0",
                                                  L"30342|7|mine|-1|0"}));
}

TEST_F(TarmexSettingsTest, SaveGivesAUserWithoutRowsRowsOfTheirOwn)
{
    Store({{30342, -1, -1, L"default"}, {30343, -1, 0, L"default"}});
    LogOn(7);
    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW();
    pSettings->GetTarmexTextNr(DbiGetText(30343));
    CTarmexSettingsData data;
    data.SetOutputDirectory(L"mine");
    pSettings->SetData(data);
    pSettings->SetCurrent();
    pSettings->Save();

    // The save writes the whole set the user works with, including the type that was not edited:
    // 30342 keeps its output and mullion flag and only loses the current mark. The default rows
    // stay beside the new ones for other users.
    EXPECT_EQ(StoredRows(), (std::vector<CString>{L"30342|-1|default|-1|-1", L"30343|-1|default|0|0",
                                                  L"30342|7|default|0|-1", L"30343|7|mine|-1|0"}));
    EXPECT_FALSE(pSettings->IsChanged());
}

// The stored row of a type is found by its number, whatever language its text was written in, so a
// language change of the host never doubles a row.
TEST_F(TarmexSettingsTest, SaveFindsRowsByTypeNumberNotByText)
{
    Store({30342, 7, -1, L"old"}, L"Text of another language");
    LogOn(7);
    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW();
    pSettings->GetTarmexTextNr();
    CTarmexSettingsData data;
    data.SetOutputDirectory(L"new");
    pSettings->SetData(data);
    pSettings->Save();

    // One row comes back, so the save updated the old row instead of adding a second, and it
    // replaced the stored text with the host's.
    EXPECT_EQ(QueryRows(L"pbzuser1", L"SELECT TextNrPbz, UserID, OutputDirectory, PbzType FROM PbzSettings"),
              (std::vector<CString>{L"30342|7|new|" + DbiGetText(30342)}));
}

TEST_F(TarmexSettingsTest, SaveThatFailsHalfwayLeavesTheStoredRowsAsTheyWere)
{
    Store({{30342, 7, -1, L"a"}, {30343, 7, 0, L"b"}, {30766, 7, 0, L"c"}});
    LogOn(7);
    const std::vector<CString> vctBefore = StoredRows();
    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW();
    // SetData works on the type chosen last, so each type is chosen before its edit. All three
    // rows then have something to write.
    for (long lType : {30342L, 30343L, 30766L}) {
        pSettings->GetTarmexTextNr(DbiGetText(lType));
        CTarmexSettingsData data;
        data.SetOutputDirectory(L"changed");
        pSettings->SetData(data);
    }
    {
        // The first row's write has already succeeded when the second fails, so an unchanged table
        // proves that the first was undone as well. The block ends the injector's life before the
        // save is tried again.
        CDbiFaultInjector fault(2); // the second row's write fails
        EXPECT_THROW(pSettings->Save(), CEavException);
        EXPECT_TRUE(fault.HasFired());
    }
    EXPECT_EQ(StoredRows(), vctBefore);
    EXPECT_TRUE(pSettings->IsChanged());

    pSettings->Save(); // nothing was lost: the edits are still there to be saved
    // A single distinct value shows that all three rows took the edit, the one that failed before
    // included.
    EXPECT_EQ(QueryRows(L"pbzuser1", L"SELECT DISTINCT OutputDirectory FROM PbzSettings"),
              (std::vector<CString>{L"changed"}));
}

TEST_F(TarmexSettingsTest, SetDataChangesOnlyTheEditableColumnsOfTheChosenType)
{
    Store({{30342, 7, -1, L"a"}, {30343, 7, 0, L"b"}});
    LogOn(7);
    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW();
    EXPECT_EQ(pSettings->GetTarmexTextNr(DbiGetText(30343)), 30343);

    // The type text, the current flag, the type number and the user id are filled with values that
    // must be ignored. They identify or mark the row, and SetData must not move an edit to another
    // row through them.
    CTarmexSettingsData data(L"ignored type text");
    data.SetCurrentPbz(true);
    data.SetTextNrPbz(99);
    data.SetUserID(99);
    data.SetLabelPrinting(true);
    data.SetMaxDepthStanding(130.5);
    data.SetMaxLengthStanding(7000);
    data.SetOutputDirectory(L"jobs");
    data.SetRepOption(3);
    data.SetMaxLengthOption(1);
    data.SetInvalidTablesOption(2);
    data.SetMissingTVOption(4);
    pSettings->SetData(data);

    const CTarmexSettingsData row = pSettings->GetData(30343);
    EXPECT_FALSE(row.GetCurrentPbz());
    EXPECT_EQ(row.GetTextNrPbz(), 30343);
    EXPECT_EQ(row.GetUserID(), 7);
    EXPECT_EQ(row.GetPbzType(), DbiGetText(30343));
    EXPECT_TRUE(row.GetLabelPrinting());
    EXPECT_EQ(row.GetMaxDepthStanding(), 130.5);
    EXPECT_EQ(row.GetMaxLengthStanding(), 7000);
    EXPECT_EQ(row.GetOutputDirectory(), CString(L"jobs"));
    EXPECT_EQ(row.GetRepOption(), 3);
    EXPECT_EQ(row.GetMaxLengthOption(), 1);
    EXPECT_EQ(row.GetInvalidTablesOption(), 2);
    EXPECT_EQ(row.GetMissingTVOption(), 4);
    // The other type of the same user is untouched, because the edit went to the chosen type
    // alone.
    EXPECT_EQ(pSettings->GetData(30342).GetOutputDirectory(), CString(L"a"));
    EXPECT_TRUE(pSettings->IsChanged());
    // The output directory answers what the editor set, not what the table still holds.
    EXPECT_EQ(pSettings->GetOutputDirectory(30343), CString(L"jobs"));

    // SetCurrent moves the mark to the chosen type: 30343 gains it and 30342, stored as current,
    // loses it, so the user does not end up with two current rows.
    pSettings->SetCurrent();
    EXPECT_EQ(pSettings->GetTarmexTextNr(), 30343);
    EXPECT_FALSE(pSettings->GetData(30342).GetCurrentPbz());
}

// A yes the table delivers as -1 is the same yes as the 1 an editor stores: writing back unchanged
// values is no change.
TEST_F(TarmexSettingsTest, RewritingUnchangedValuesIsNoChange)
{
    Store({30342, 7, -1, L"a"});
    LogOn(7);
    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW();
    // The inner call also chooses the type. Without it SetData would have no target and the check
    // below would pass for the wrong reason.
    pSettings->SetData(pSettings->GetData(pSettings->GetTarmexTextNr()));
    EXPECT_FALSE(pSettings->IsChanged());
}

TEST_F(TarmexSettingsTest, AnEmptyCacheAnswersDefaultsAndChangesNothing)
{
    LogOn(7);
    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW();
    // With no rows at all the service falls back to type 30342, and a text it does not know gives
    // the same answer.
    EXPECT_EQ(pSettings->GetTarmexTextNr(), 30342);
    EXPECT_EQ(pSettings->GetTarmexTextNr(L"no such type"), 30342);
    EXPECT_TRUE(pSettings->GetData(30342).IsAllEqual(CTarmexSettingsData()));
    EXPECT_EQ(pSettings->GetOutputDirectory(30342), CString());
    pSettings->SetData(CTarmexSettingsData());
    pSettings->SetCurrent();
    // Saving an empty cache has to be harmless and must not create a row, which the last check
    // confirms in the table.
    pSettings->Save();
    EXPECT_TRUE(pSettings->GetAllTarmexTextNr().empty());
    EXPECT_FALSE(pSettings->IsChanged());
    EXPECT_FALSE(pSettings->GetTarmexSettingsLabelPrinting());
    EXPECT_FALSE(pSettings->GetTarmexSettingsSawFileOptimize());
    EXPECT_FALSE(pSettings->GetTarmexSettingsMullion());
    EXPECT_TRUE(StoredRows().empty());
}

TEST_F(TarmexSettingsTest, TheFirstCurrentRowDecidesTypeAndFlags)
{
    Store({{30343, 7, 0, L"a"}, {30766, 7, -1, L"b"}, {30342, 7, 0, L"c"}});
    // Makes a second row current and clears its mullion flag, which Store cannot do because it
    // writes one value to both. Now 30766 and 30342 are both current but differ in that flag, so
    // the answers below tell which row was used.
    Execute(L"pbzuser1", L"UPDATE PbzSettings SET CurrentPbz = -1, Mullion = 0 WHERE TextNrPbz = 30342");
    LogOn(7);
    CTarmexSettings* pSettings = CTarmexSettings::GetObjectW();
    EXPECT_EQ(pSettings->GetTarmexTextNr(), 30766);
    EXPECT_TRUE(pSettings->GetTarmexSettingsMullion());
}

TEST_F(TarmexSettingsTest, SetDataBeforeAnyTypeWasChosenChangesNothing)
{
    Store({30342, 7, -1, L"a"});
    LogOn(7);
    CTarmexSettingsData data;
    data.SetOutputDirectory(L"changed");
    // The user does have a row, and a current one, but nothing has asked for the type yet, so the
    // edit finds no target.
    CTarmexSettings::GetObjectW()->SetData(data);
    EXPECT_FALSE(CTarmexSettings::GetObjectW()->IsChanged());
}

TEST_F(TarmexSettingsTest, TypeListFollowsTheProductSettingAndDropsRepeatedTexts)
{
    // A text table of our own, so that two types can share a text.
    const std::filesystem::path pathTexts = m_db.GetDirectory() / "texts";
    std::filesystem::create_directories(pathTexts);
    // Each line holds a type number, a tab and its text. 30343 and 30766 share "PBS", so the list
    // has to show that text once although two rows carry it.
    std::ofstream(pathTexts / "texts.tsv") << "30342\tPBZ\n30343\tPBS\n30766\tPBS\n31699\tNeu\n";
    // Puts the text directory back when the test ends, however it ends; otherwise later tests
    // would read their texts from this temporary folder.
    struct STextTableScope
    {
        explicit STextTableScope(const std::filesystem::path& path) { SetTextTableDirectory(CStringFromPath(path)); }
        ~STextTableScope() { SetTextTableDirectory(CString()); }
    } textTable(pathTexts);

    Store({{31699, 7, 0, L""}, {30343, 7, 0, L""}, {30342, 7, -1, L""}, {30766, 7, 0, L""}});
    LogOn(7);
    struct SCase
    {
        const char* pszStore;
        std::vector<CString> vctExpected;
    };
    // Type 31699 is listed only when the product setting is 1. A missing setting, a 0 and a value
    // that is not a number all hide it.
    const SCase aCases[] = {
        {R"({})", {L"PBS", L"PBZ"}},
        {R"({"Company": {"Product": {"MCNew": 0}}})", {L"PBS", L"PBZ"}},
        {R"({"Company": {"Product": {"MCNew": "not a number"}}})", {L"PBS", L"PBZ"}},
        {R"({"Company": {"Product": {"MCNew": 1}}})", {L"Neu", L"PBS", L"PBZ"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszStore);
        // The service stays alive between the cases while the settings change, so the list must
        // follow the present setting and not the one in force when the rows were loaded.
        EavSettings::LoadFromJson(c.pszStore);
        const CTVector<CString> vctTexts = CTarmexSettings::GetObjectW()->GetAllTarmexTextNr();
        EXPECT_EQ(std::vector<CString>(vctTexts.begin(), vctTexts.end()), c.vctExpected);
    }
    // Hidden from the list, the type still answers.
    EXPECT_EQ(CTarmexSettings::GetObjectW()->GetData(31699).GetTextNrPbz(), 31699);
}

TEST_F(TarmexSettingsTest, FindDataSeeksTheRowByTypeAndUser)
{
    // Both rows have the same type, so only the user id can tell them apart; a search by type
    // alone could stop at user 7's row.
    Store({{30342, 7, 0, L"a"}, {30342, 8, 0, L"b"}});
    CTarmexSettingsSet set;
    set.Open();
    // A successful search leaves the found row in m_data. If it fails, the test stops here instead
    // of reading some other row's values.
    ASSERT_TRUE(set.FindData(30342, 8));
    EXPECT_EQ(set.m_data.GetOutputDirectory(), CString(L"b"));
    EXPECT_FALSE(set.FindData(30343, 7));
}

TEST_F(TarmexSettingsTest, TheHubHandsOutAFreshServiceAfterItsCleanUp)
{
    Store({30342, -1, -1, L"before"});
    CTarmexSettings* pFirst = CTarmexDBHandling::GetObjectTarmexSettings();
    // An unknown text gives the current type and raises no error.
    EXPECT_EQ(pFirst->GetTarmexTextNr(L"no such type"), 30342);
    Execute(L"pbzuser1", L"UPDATE PbzSettings SET OutputDirectory = 'after'");
    // The table already says "after", but the second request reaches the same service with its
    // cached rows. Only the clean-up below makes the hub load them again.
    EXPECT_EQ(CTarmexDBHandling::GetObjectTarmexSettings()->GetOutputDirectory(30342), CString(L"before"));

    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_EQ(CTarmexDBHandling::GetObjectTarmexSettings()->GetOutputDirectory(30342), CString(L"after"));
}

TEST_F(TarmexSettingsTest, AFailedLoadKeepsNoServiceAndTheNextRequestTriesAgain)
{
    Execute(L"pbzuser1", L"ALTER TABLE PbzSettings RENAME TO PbzSettingsAway");
    // The rows are read during creation. A failed load must not leave a half-filled service
    // behind, since the next request would take it for a loaded one.
    EXPECT_THROW(CTarmexSettings::GetObjectW(), CEavException);
    Execute(L"pbzuser1", L"ALTER TABLE PbzSettingsAway RENAME TO PbzSettings");
    EXPECT_NE(CTarmexSettings::GetObjectW(), nullptr);
}

} // namespace
