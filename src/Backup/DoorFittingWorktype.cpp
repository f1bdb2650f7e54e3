/*
 * Holds the table that links each work type to the function making its backup member. The table is
 * built on the first call and shared by all later ones. Reading it makes no member: one comes into
 * being only when an entry's function is called, and the caller then owns it.
 */
#include "Backup/DoorFittingWorktype.h"

#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackups.h"

// Search by lWorkType, not by position: the numbers have gaps, so index 25 holds work type 26 but
// index 26 holds 49. Number and class in a line must agree, since nothing here compares them.
const std::vector<STarmexDoorFittingWorkType>& TarmexDoorFittingWorkTypes()
{
    // One line per work-type backup: {N, &CTarmexWorkType<N>Backup::Create}.
    static const std::vector<STarmexDoorFittingWorkType> s_vctWorkTypes = {
        {1, &CTarmexWorkType1Backup::Create},
        {2, &CTarmexWorkType2Backup::Create},
        {3, &CTarmexWorkType3Backup::Create},
        {4, &CTarmexWorkType4Backup::Create},
        {5, &CTarmexWorkType5Backup::Create},
        {6, &CTarmexWorkType6Backup::Create},
        {7, &CTarmexWorkType7Backup::Create},
        {8, &CTarmexWorkType8Backup::Create},
        {9, &CTarmexWorkType9Backup::Create},
        {10, &CTarmexWorkType10Backup::Create},
        {11, &CTarmexWorkType11Backup::Create},
        {12, &CTarmexWorkType12Backup::Create},
        {13, &CTarmexWorkType13Backup::Create},
        {14, &CTarmexWorkType14Backup::Create},
        {15, &CTarmexWorkType15Backup::Create},
        {16, &CTarmexWorkType16Backup::Create},
        {17, &CTarmexWorkType17Backup::Create},
        {18, &CTarmexWorkType18Backup::Create},
        {19, &CTarmexWorkType19Backup::Create},
        {20, &CTarmexWorkType20Backup::Create},
        {21, &CTarmexWorkType21Backup::Create},
        {22, &CTarmexWorkType22Backup::Create},
        {23, &CTarmexWorkType23Backup::Create},
        {24, &CTarmexWorkType24Backup::Create},
        {25, &CTarmexWorkType25Backup::Create},
        {26, &CTarmexWorkType26Backup::Create},
        {49, &CTarmexWorkType49Backup::Create},
        {50, &CTarmexWorkType50Backup::Create},
        {51, &CTarmexWorkType51Backup::Create},
        {52, &CTarmexWorkType52Backup::Create},
        {53, &CTarmexWorkType53Backup::Create},
        {56, &CTarmexWorkType56Backup::Create},
        {75, &CTarmexWorkType75Backup::Create},
        {84, &CTarmexWorkType84Backup::Create},
        {100, &CTarmexWorkType100Backup::Create},
        {306, &CTarmexWorkType306Backup::Create},
    };
    // The reference stays valid after the call because the vector is static.
    return s_vctWorkTypes;
}
