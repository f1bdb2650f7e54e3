// The access hub and the catalogue: the door fitting types released at every clean-up however they
// were taken, the installation types only when the hub handed them out, the work types' installation
// types never, and the window-fittings model never handed out once released.

#include "CatalogueTestFixture.h"

#include "catalogue/PbzInstallationTypeOfWorkTypes.h"
#include "catalogue/TarmexDoorFittingTypes.h"
#include "catalogue/TarmexInstallTypes.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "rulesdb/TarmexDBHandling.h"

namespace {

using CatalogueHubTest = CCatalogueTest;

void Clear()
{
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
}

TEST_F(CatalogueHubTest, TheDoorFittingTypesAreReleasedAtEveryCleanUpEvenWhenTakenDirectly)
{
    ExecutePbz(L"INSERT INTO FittingTypes (FittingType, FittingTypeID, TextNumber) VALUES ('Band', 4, 101)");
    CTarmexDoorFittingTypes* pTypes = CTarmexDBHandling::GetObjectW()->GetObjectTarmexDoorFittingTypes();
    EXPECT_EQ(pTypes, CTarmexDoorFittingTypes::GetObjectW());
    EXPECT_EQ(CTarmexDBHandling::s_pTarmexDoorFittingTypes, pTypes);
    Clear();
    EXPECT_EQ(CTarmexDBHandling::s_pTarmexDoorFittingTypes, nullptr);

    // The job creator's way: directly, never through the hub.
    EXPECT_EQ(CTarmexDoorFittingTypes::GetObjectW()->GetID(101), 4);
    ExecutePbz(L"UPDATE FittingTypes SET FittingTypeID = 7");
    Clear();
    EXPECT_EQ(CTarmexDoorFittingTypes::GetObjectW()->GetID(101), 7) << "a later job reads the current rows";
}

TEST_F(CatalogueHubTest, TheInstallTypesAreReleasedWhenTheHubHandedThemOut)
{
    ExecutePbz(L"INSERT INTO InstTypesOfFittingTypes (FittingTypeID, InstallTypeTextNumber) VALUES (4, 501)");
    ExecutePbz(L"INSERT INTO InstallationTypeOfWorkTypes (InstallationTypeTextNumber, WorkType) VALUES (30, 1)");
    const CPbzInstallationTypeOfWorkTypes* pWorkTypes = CPbzInstallationTypeOfWorkTypes::GetObjectW();
    CTarmexInstallTypes* pDirect = CTarmexInstallTypes::GetObjectW();
    const long long llRead = StatementCount();
    Clear();
    EXPECT_EQ(CTarmexInstallTypes::GetObjectW(), pDirect);
    EXPECT_EQ(StatementCount(), llRead) << "taken without the hub: the clean-up leaves it";

    EXPECT_EQ(CTarmexDBHandling::GetObjectW()->GetObjectTarmexInstallTypes(), pDirect);
    ExecutePbz(L"UPDATE InstTypesOfFittingTypes SET InstallTypeTextNumber = 502");
    ExecutePbz(L"UPDATE InstallationTypeOfWorkTypes SET InstallationTypeTextNumber = 31");
    Clear();
    EXPECT_EQ(CTarmexDBHandling::s_pTarmexInstallTypes, nullptr);
    EXPECT_EQ(CTarmexDBHandling::GetObjectW()->GetObjectTarmexInstallTypes()->GetInstallTypes(4),
              (CTVector<long>{502}));
    EXPECT_EQ(CPbzInstallationTypeOfWorkTypes::GetObjectW(), pWorkTypes) << "never released";
    EXPECT_EQ(pWorkTypes->GetTextNumber(1), 30);
}

TEST_F(CatalogueHubTest, TheHubNeverHandsOutAReleasedModel)
{
    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (1, 'DK', 101)");
    CTarmexWindowsFittings* pFirst = CTarmexDBHandling::GetObjectWindowsFittings();
    ASSERT_EQ(pFirst->GetData().size(), 1u);

    // Released without the hub (as a window fitting working's end may do): the hub asks anew.
    CTarmexWindowsFittings::DeleteObject();
    Execute(L"INSERT INTO FittingTypes (ID, [Name], TextNumber) VALUES (2, 'K', 102)");
    CTarmexWindowsFittings* pSecond = CTarmexDBHandling::GetObjectWindowsFittings();
    EXPECT_EQ(pSecond, CTarmexWindowsFittings::s_pObject);
    EXPECT_EQ(pSecond->GetData().size(), 2u);
    EXPECT_EQ(CTarmexDBHandling::s_pWindowsFittings, pSecond);

    Clear();
    EXPECT_EQ(CTarmexWindowsFittings::s_pObject, nullptr);
    EXPECT_EQ(CTarmexDBHandling::s_pWindowsFittings, nullptr);
}

} // namespace
