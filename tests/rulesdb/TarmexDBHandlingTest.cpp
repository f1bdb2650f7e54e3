/*
 * Exercises the hub that hands out the shared table services and recordsets. A getter creates its
 * target on the first request, most targets stay in static pointers of the hub, and the clean-up
 * gives them back and drops the hub itself. The tests follow that cycle through reference counts,
 * copies of the hub, failed loads and tables that change while a cache is alive. Since the hub's
 * pointers are static, a test can look at them without asking a getter, which would create what it
 * is looking for.
 */
#include "RulesDbFixture.h"

#include "eav/EavException.h"
#include "eav/Texts.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "rulesdb/PbzCleatsSet.h"
#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzMakroNumbersVelmora.h"
#include "rulesdb/PbzWorkgroups.h"
#include "rulesdb/TarmexCleatsData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "rulesdb/TarmexSettings.h"
#include "working/TarmexGeneralWorkingSet.h"
#include "working/TarmexJointWorkingSet.h"

namespace {

// Opens the hub's helpers for the shared working-table recordsets to the test.
class CHubHelpers : public CTarmexDBHandling
{
public:
    using CTarmexDBHandling::DeleteRecordset;
    using CTarmexDBHandling::TakeOpenRecordset;
};

class TarmexDBHandlingTest : public CRulesDbTest
{
protected:
    // Reads the static pointers themselves, because a getter would fill the very pointer being
    // checked. The hub's own pointer is included: after a clean-up the hub is gone as well.
    static bool HoldsNothing()
    {
        return !CTarmexDBHandling::s_pObject && !CTarmexDBHandling::s_pMakroNumbersCustomer
            && !CTarmexDBHandling::s_pMakroNumbersVelmora && !CTarmexDBHandling::s_pPbzWorkgroups
            && !CTarmexDBHandling::s_pCleatsData && !CTarmexDBHandling::s_pRebateProfileData
            && !CTarmexDBHandling::s_pTarmexValidUseCase && !CTarmexDBHandling::s_pTarmexSettings
            && !CTarmexDBHandling::s_pFixingPositions && !CTarmexDBHandling::s_pTarmexJointWorkingSet
            && !CTarmexDBHandling::s_pTarmexGeneralWorkingSet;
    }
};

TEST_F(TarmexDBHandlingTest, CleanUpWithoutRequestsAndTwiceInARowDoesNoHarm)
{
    // The clean-up removes the hub too, so each round has to fetch it again through GetObjectW; a
    // pointer kept from before must not be reused.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_TRUE(HoldsNothing());
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_TRUE(HoldsNothing());
}

TEST_F(TarmexDBHandlingTest, GettersKeepTheirTargetUntilTheCleanUpReleasesAll)
{
    CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
    EXPECT_EQ(CTarmexDBHandling::GetObjectW(), pHub);
    CPbzMakroNumbersCustomer* pCustomer = pHub->GetObjectMakroNrCustomer();
    CPbzMakroNumbersVelmora* pMaker = pHub->GetObjectMakroNrVelmora();
    CPbzWorkgroups* pGroups = pHub->GetObjectPbzWorkgroups();
    CTarmexRebateProfileData* pRebate = CTarmexDBHandling::GetObjectRebateProfileData();
    CTarmexCleatsData* pCleats = CTarmexDBHandling::GetObjectCleatsData();
    CTarmexProfilesFixingPosition* pFixing = CTarmexDBHandling::GetObjectFixingPositions();
    CTarmexDBHandling::GetObjectTarmexValidUseCase();
    CTarmexDBHandling::GetObjectTarmexSettings();
    CTarmexJointWorkingSet* pJointSet = CTarmexDBHandling::GetTarmexJointWorkingSet();
    CTarmexGeneralWorkingSet* pGeneralSet = CTarmexDBHandling::GetTarmexGeneralWorkingSet();
    EXPECT_EQ(CTarmexDBHandling::s_pTarmexSettings, nullptr); // the settings service is never kept here
    // From here on each getter is asked a second time and has to answer with the pointer it gave
    // before.
    EXPECT_EQ(CTarmexDBHandling::GetTarmexJointWorkingSet(), pJointSet);
    EXPECT_EQ(CTarmexDBHandling::GetTarmexGeneralWorkingSet(), pGeneralSet);

    EXPECT_EQ(pHub->GetObjectMakroNrCustomer(), pCustomer);
    EXPECT_EQ(pHub->GetObjectMakroNrVelmora(), pMaker);
    EXPECT_EQ(pHub->GetObjectPbzWorkgroups(), pGroups);
    EXPECT_EQ(CTarmexDBHandling::GetObjectRebateProfileData(), pRebate);
    EXPECT_EQ(CTarmexDBHandling::GetObjectCleatsData(), pCleats);
    EXPECT_EQ(CTarmexDBHandling::GetObjectFixingPositions(), pFixing);
    // Repeated requests take no further reference.
    EXPECT_EQ(CPbzMakroNumbersCustomer::GetReferenceCount(), 1);
    EXPECT_EQ(CPbzMakroNumbersVelmora::GetReferenceCount(), 1);
    EXPECT_EQ(CPbzWorkgroups::GetReferenceCount(), 1);

    // The hub held one reference to each catalogue, so a single clean-up brings the counts from 1
    // to 0. The pointers collected above must not be used after this call.
    pHub->ClearTarmexDBHandling();
    EXPECT_TRUE(HoldsNothing());
    EXPECT_EQ(CPbzMakroNumbersCustomer::GetReferenceCount(), 0);
    EXPECT_EQ(CPbzMakroNumbersVelmora::GetReferenceCount(), 0);
    EXPECT_EQ(CPbzWorkgroups::GetReferenceCount(), 0);
}

// A copy of the hub is an ordinary object: destroying it leaves the hub and what the hub holds in place.
TEST_F(TarmexDBHandlingTest, DestroyingACopyOfTheHubLeavesTheHubInPlace)
{
    CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
    CPbzMakroNumbersCustomer* pCustomer = pHub->GetObjectMakroNrCustomer();
    {
        // Covers copy construction and assignment. The inner block ends the life of both copies
        // before the hub is looked at again.
        CTarmexDBHandling copy(*pHub);
        CTarmexDBHandling assigned(*pHub);
        assigned = *pHub;
    }
    EXPECT_EQ(CTarmexDBHandling::s_pObject, pHub);
    EXPECT_EQ(CTarmexDBHandling::GetObjectW(), pHub);
    EXPECT_EQ(CTarmexDBHandling::s_pMakroNumbersCustomer, pCustomer);

    // Destroying the hub itself clears it; the next request makes a new one.
    delete pHub;
    EXPECT_EQ(CTarmexDBHandling::s_pObject, nullptr);
    // The new hub is compared with null and not with the old pointer, since the allocator may
    // place it at the same address.
    EXPECT_NE(CTarmexDBHandling::GetObjectW(), nullptr);
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
}

TEST_F(TarmexDBHandlingTest, TheNextRequestAfterTheCleanUpReadsTheTablesAnew)
{
    CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
    // This read does more than check for an empty table: it loads the cache with no rows, which is
    // why the row inserted below stays unseen until the clean-up.
    EXPECT_EQ(pHub->GetObjectMakroNrVelmora()->GetQuantityMasses(12), 0);
    EXPECT_TRUE(CTarmexDBHandling::GetObjectCleatsData()->GetData(L"A").IsEmpty());
    Execute(L"PBZ", L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                    L"VALUES ('x', 12, 3, 1)");
    Execute(L"GeneralWorking", L"INSERT INTO CleatsData (Article, [Parameter], [Value]) VALUES ('A', 'P', 'V')");
    EXPECT_EQ(pHub->GetObjectMakroNrVelmora()->GetQuantityMasses(12), 0); // cached until the clean-up

    pHub->ClearTarmexDBHandling();
    // The hub pointer is fetched again because the clean-up ended the old hub.
    pHub = CTarmexDBHandling::GetObjectW();
    EXPECT_EQ(pHub->GetObjectMakroNrVelmora()->GetQuantityMasses(12), 3);
    EXPECT_EQ(CTarmexDBHandling::GetObjectCleatsData()->GetData(L"A").GetCount(), 1);
}

// The clean-up gives back the hub's reference only; the host's own reference keeps the catalogue.
TEST_F(TarmexDBHandlingTest, AHostReferenceSurvivesTheCleanUp)
{
    CPbzMakroNumbersCustomer* pOwn = CPbzMakroNumbersCustomer::GetObjectW();
    EXPECT_EQ(CTarmexDBHandling::GetObjectW()->GetObjectMakroNrCustomer(), pOwn);
    // One reference belongs to the host and one to the hub. The clean-up takes away the hub's,
    // leaving 1, and the next request through the hub adds it again.
    EXPECT_EQ(CPbzMakroNumbersCustomer::GetReferenceCount(), 2);

    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    EXPECT_EQ(CPbzMakroNumbersCustomer::GetReferenceCount(), 1);
    EXPECT_EQ(CTarmexDBHandling::GetObjectW()->GetObjectMakroNrCustomer(), pOwn);
    EXPECT_EQ(CPbzMakroNumbersCustomer::GetReferenceCount(), 2);
}

// A new settings service starts without a chosen type: an edit before the next choice goes nowhere.
TEST_F(TarmexDBHandlingTest, SettingsAfterTheCleanUpStartWithoutAChosenType)
{
    Execute(L"pbzuser1", L"INSERT INTO PbzSettings (TextNrPbz, UserID, CurrentPbz) VALUES (30343, -1, -1)");
    CTarmexSettingsData data;
    data.SetOutputDirectory(L"edited");
    CTarmexSettings* pSettings = CTarmexDBHandling::GetObjectTarmexSettings();
    // Asking for a type by its text also chooses it, and SetData then edits the chosen row.
    // Without this call the edit would have no target.
    pSettings->GetTarmexTextNr(DbiGetText(30343));
    pSettings->SetData(data);
    EXPECT_TRUE(pSettings->IsChanged());

    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    pSettings = CTarmexDBHandling::GetObjectTarmexSettings();
    // The edit was not saved before the clean-up and is lost with the old service; the new one
    // starts from the stored rows.
    EXPECT_FALSE(pSettings->IsChanged());
    pSettings->SetData(data);
    EXPECT_FALSE(pSettings->IsChanged());
}

// A shared working-table recordset is kept only once it opened, and the clean-up step deletes it.
TEST_F(TarmexDBHandlingTest, AWorkingRecordsetIsKeptOnlyOnceItOpened)
{
    CPbzCleatsSet* pSet = nullptr;
    // Renaming the table makes opening the recordset fail, and renaming it back repairs that
    // without touching any data.
    Execute(L"GeneralWorking", L"ALTER TABLE CleatsData RENAME TO Away");
    EXPECT_THROW(CHubHelpers::TakeOpenRecordset(pSet), CEavException);
    // The helper takes the pointer by reference and must leave it empty after a failure, or the
    // next call would hand out a recordset that is not open.
    EXPECT_EQ(pSet, nullptr);

    Execute(L"GeneralWorking", L"ALTER TABLE Away RENAME TO CleatsData");
    CPbzCleatsSet* pOpened = CHubHelpers::TakeOpenRecordset(pSet);
    ASSERT_NE(pOpened, nullptr);
    EXPECT_TRUE(pOpened->IsOpen());
    // A pointer that is already filled is returned as it is, and no second recordset is made.
    EXPECT_EQ(CHubHelpers::TakeOpenRecordset(pSet), pOpened);

    CHubHelpers::DeleteRecordset(pSet);
    // The helper also clears the caller's pointer, so the next request opens a new recordset
    // instead of using a deleted one.
    EXPECT_EQ(pSet, nullptr);
}

TEST_F(TarmexDBHandlingTest, AFailedCreationLeavesThePointerEmptyForTheNextTry)
{
    Execute(L"PBZ", L"ALTER TABLE RebateProfileData RENAME TO Away");
    // The service reads its table while it is being created, so a missing table shows as an
    // exception from the getter.
    EXPECT_THROW(CTarmexDBHandling::GetObjectRebateProfileData(), CEavException);
    EXPECT_EQ(CTarmexDBHandling::s_pRebateProfileData, nullptr);
    Execute(L"PBZ", L"ALTER TABLE Away RENAME TO RebateProfileData");
    // The failure is not remembered: with the table back in place, the next request creates the
    // service as usual.
    EXPECT_NE(CTarmexDBHandling::GetObjectRebateProfileData(), nullptr);
}

} // namespace
