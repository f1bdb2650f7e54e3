/*
 * Pairs the number of each work type with the Create function of its backup class, derives the
 * names and tags belonging to a number, and enters the classes in the serial registry. The number
 * list is computed from the table of pairs, so those two cannot drift apart, while the
 * registration is a second list that has to be extended along with the table. VectorTag and
 * WholeNumber serve the backup templates: the first labels the row blocks in the backup, the
 * second turns a floating-point value into a long or throws.
 */
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackups.h"

#include "Backup/DoorFittingWorktype.h"
#include "eav/EavException.h"
#include "eav/SerialClasses.h"

#include <cmath>
#include <limits>

// The list of members stands in this unit, beside their registration. Both only name the members: each
// member is compiled in a unit of its own (members/TarmexWorkType<N>Backup.cpp), for all thirty-six
// together made the costliest compile of the library.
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
    return s_vctWorkTypes;
}

// The numbers come in the order of the table above, which is ascending: 1 to 26, then 49 and on to
// 306.
const CTVector<long>& TarmexWorkTypeBackupNumbers()
{
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // returned reference.
    static const CTVector<long> s_vctNumbers = [] {
        CTVector<long> vctNumbers;
        for (const STarmexDoorFittingWorkType& workType : TarmexDoorFittingWorkTypes())
            vctNumbers.push_back(workType.lWorkType);
        return vctNumbers;
    }();
    return s_vctNumbers;
}

namespace TarmexWorkTypeBackup {

// BackupName(49) gives TARMEXWORKTYPE49, the same stem VectorTag puts before its suffix.
CString BackupName(long lWorkType) { return L"TARMEXWORKTYPE" + ToString(lWorkType); }

// Has to spell the name the class is registered under: 49 gives CTarmexWorkType49Backup.
CString SerialClassName(long lWorkType) { return L"CTarmexWorkType" + ToString(lWorkType) + L"Backup"; }

// A path without a file extension; 49 gives .\Backup\DoorFittingWorktype\TarmexWorkType49Backup.
CString SourcePath(long lWorkType)
{
    return L".\\Backup\\DoorFittingWorktype\\TarmexWorkType" + ToString(lWorkType) + L"Backup";
}

// SerializeObject uses one tag for both storing and loading, so a changed spelling here would no
// longer match the tags in backups already written. The suffix must not be null.
std::string VectorTag(long lWorkType, const char* pszSuffix)
{
    // No separator is put in: 1 and "ADATA" give TARMEXWORKTYPE1ADATA.
    return "TARMEXWORKTYPE" + std::to_string(lWorkType) + pszSuffix;
}

// Throws for a value outside the range of long, naming the column and the value in the message.
long WholeNumber(double dValue, const wchar_t* pszColumn)
{
    // A long holds every whole number from -2^63 to below 2^63.
    const double dLimit = std::ldexp(1.0, std::numeric_limits<long>::digits);
    // NaN compares false with both limits, so it needs the isfinite test. The lower limit is
    // itself a valid long and the upper is not, hence < on one side and >= on the other.
    if (!std::isfinite(dValue) || dValue < -dLimit || dValue >= dLimit) {
        throw CEavException(CEavException::FormatText(L"%s %s of a row of the backup is no whole number the rules can hold",
                                                      pszColumn, ToString(dValue)));
    }
    // The cast cuts toward zero: 12.0 gives 12, and 12.9 gives 12 too. Outside the range tested
    // above its result would be undefined.
    return static_cast<long>(dValue);
}

} // namespace TarmexWorkTypeBackup

// Naming a class here needs its alias from the header but not the template bodies.
void TarmexRegisterWorkTypeBackups(CEavSerialClasses& registry)
{
    registry.Register<CTarmexWorkType1Backup>();
    registry.Register<CTarmexWorkType2Backup>();
    registry.Register<CTarmexWorkType3Backup>();
    registry.Register<CTarmexWorkType4Backup>();
    registry.Register<CTarmexWorkType5Backup>();
    registry.Register<CTarmexWorkType6Backup>();
    registry.Register<CTarmexWorkType7Backup>();
    registry.Register<CTarmexWorkType8Backup>();
    registry.Register<CTarmexWorkType9Backup>();
    registry.Register<CTarmexWorkType10Backup>();
    registry.Register<CTarmexWorkType11Backup>();
    registry.Register<CTarmexWorkType12Backup>();
    registry.Register<CTarmexWorkType13Backup>();
    registry.Register<CTarmexWorkType14Backup>();
    registry.Register<CTarmexWorkType15Backup>();
    registry.Register<CTarmexWorkType16Backup>();
    registry.Register<CTarmexWorkType17Backup>();
    registry.Register<CTarmexWorkType18Backup>();
    registry.Register<CTarmexWorkType19Backup>();
    registry.Register<CTarmexWorkType20Backup>();
    registry.Register<CTarmexWorkType21Backup>();
    registry.Register<CTarmexWorkType22Backup>();
    registry.Register<CTarmexWorkType23Backup>();
    registry.Register<CTarmexWorkType24Backup>();
    registry.Register<CTarmexWorkType25Backup>();
    registry.Register<CTarmexWorkType26Backup>();
    // The numbers jump from 26 to 49 here, so the entries cannot be produced by counting up.
    registry.Register<CTarmexWorkType49Backup>();
    registry.Register<CTarmexWorkType50Backup>();
    registry.Register<CTarmexWorkType51Backup>();
    registry.Register<CTarmexWorkType52Backup>();
    registry.Register<CTarmexWorkType53Backup>();
    registry.Register<CTarmexWorkType56Backup>();
    registry.Register<CTarmexWorkType75Backup>();
    registry.Register<CTarmexWorkType84Backup>();
    registry.Register<CTarmexWorkType100Backup>();
    registry.Register<CTarmexWorkType306Backup>();
}
