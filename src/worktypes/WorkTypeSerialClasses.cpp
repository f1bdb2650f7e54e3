#include "worktypes/WorkTypeSerialClasses.h"

#include "eav/SerialClasses.h"
#include "rulesdb/PbzDataBase.h"
#include "worktypes/WorkType10AData.h"
#include "worktypes/WorkType10BData.h"
#include "worktypes/WorkType1AData.h"
#include "worktypes/WorkType1BData.h"
#include "worktypes/WorkType2Data.h"
#include "worktypes/WorkType3Data.h"
#include "worktypes/WorkType4AData.h"
#include "worktypes/WorkType4BData.h"
#include "worktypes/WorkType5AData.h"
#include "worktypes/WorkType5BData.h"
#include "worktypes/WorkType6AData.h"
#include "worktypes/WorkType6BData.h"
#include "worktypes/WorkType7Data.h"
#include "worktypes/WorkType8Data.h"
#include "worktypes/WorkType9AData.h"
#include "worktypes/WorkType9BData.h"

namespace {

// The work-type records with a table of their own, and what start-up does with all of them.
template <class... TRecords>
struct SWorkTypeRecords
{
    static void Register(CEavSerialClasses& registry) { (registry.Register<TRecords>(), ...); }
    static void Declare(const CString& strUserCopy)
    {
        (DbiDeclareTable<TRecords>(), ...);                       // the maker's rules
        (DbiDeclareTable<TRecords>(strUserCopy.GetString()), ...); // the user's copy
    }
};

using CWorkTypeRecords = SWorkTypeRecords<CPbzWorkType1AData,
                                          CPbzWorkType1BData,
                                          CPbzWorkType2Data,
                                          CPbzWorkType3Data,
                                          CPbzWorkType4AData,
                                          CPbzWorkType4BData,
                                          CPbzWorkType5AData,
                                          CPbzWorkType5BData,
                                          CPbzWorkType6AData,
                                          CPbzWorkType6BData,
                                          CPbzWorkType7Data,
                                          CPbzWorkType8Data,
                                          CPbzWorkType9AData,
                                          CPbzWorkType9BData,
                                          CPbzWorkType10AData,
                                          CPbzWorkType10BData>;

} // namespace

void PbzRegisterWorkTypeSerialClasses()
{
    CWorkTypeRecords::Register(CEavSerialClasses::GetObjectW());
}

void PbzDeclareWorkTypeTables()
{
    CWorkTypeRecords::Declare(CPbzDataBase::GetUserDataBaseName());
}
