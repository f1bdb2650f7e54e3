/*
 * Announces the work-type records to the rest of the program at start-up, once as serialisable
 * classes and once as database tables. A single type list drives both jobs: each public function
 * hands it to a static member that expands one call per listed record. A new record with its own
 * table therefore needs its include and one entry in that list, and is then both registered and
 * declared. The combined records of split work types, such as CPbzWorkType6Data, are not listed,
 * since they have no table and are not serialisable; their A and B records are listed instead.
 */
#include "worktypes/WorkTypeSerialClasses.h"

#include "eav/SerialClasses.h"
#include "rulesdb/PbzDataBase.h"
#include "worktypes/WorkType100Data.h"
#include "worktypes/WorkType10AData.h"
#include "worktypes/WorkType10BData.h"
#include "worktypes/WorkType11AData.h"
#include "worktypes/WorkType11BData.h"
#include "worktypes/WorkType12Data.h"
#include "worktypes/WorkType13Data.h"
#include "worktypes/WorkType14Data.h"
#include "worktypes/WorkType15Data.h"
#include "worktypes/WorkType16AData.h"
#include "worktypes/WorkType16BData.h"
#include "worktypes/WorkType17Data.h"
#include "worktypes/WorkType18AData.h"
#include "worktypes/WorkType18BData.h"
#include "worktypes/WorkType19Data.h"
#include "worktypes/WorkType1AData.h"
#include "worktypes/WorkType1BData.h"
#include "worktypes/WorkType20Data.h"
#include "worktypes/WorkType21AData.h"
#include "worktypes/WorkType21BData.h"
#include "worktypes/WorkType22Data.h"
#include "worktypes/WorkType23Data.h"
#include "worktypes/WorkType24Data.h"
#include "worktypes/WorkType25Data.h"
#include "worktypes/WorkType26Data.h"
#include "worktypes/WorkType2Data.h"
#include "worktypes/WorkType306Data.h"
#include "worktypes/WorkType3Data.h"
#include "worktypes/WorkType49Data.h"
#include "worktypes/WorkType4AData.h"
#include "worktypes/WorkType4BData.h"
#include "worktypes/WorkType50Data.h"
#include "worktypes/WorkType51Data.h"
#include "worktypes/WorkType52Data.h"
#include "worktypes/WorkType53Data.h"
#include "worktypes/WorkType56Data.h"
#include "worktypes/WorkType5AData.h"
#include "worktypes/WorkType5BData.h"
#include "worktypes/WorkType6AData.h"
#include "worktypes/WorkType6BData.h"
#include "worktypes/WorkType75Data.h"
#include "worktypes/WorkType7Data.h"
#include "worktypes/WorkType84Data.h"
#include "worktypes/WorkType8Data.h"
#include "worktypes/WorkType9AData.h"
#include "worktypes/WorkType9BData.h"

namespace {

// The work-type records with a table of their own, and what start-up does with all of them.
template <class... TRecords>
struct SWorkTypeRecords
{
    // The fold over the comma operator calls Register once per record type, strictly from left to
    // right, so the classes are registered in the order of the list below.
    static void Register(CEavSerialClasses& registry) { (registry.Register<TRecords>(), ...); }
    // Two separate folds run one after the other, so every table is declared for the maker's rules
    // before the first is declared for the user's copy. With the 46 records listed below that
    // makes 92 declarations. The pointer from GetString() stays valid through the second fold,
    // because the caller's string outlives this call and is not changed in it.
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
                                          CPbzWorkType10BData,
                                          CPbzWorkType11AData,
                                          CPbzWorkType11BData,
                                          CPbzWorkType12Data,
                                          CPbzWorkType13Data,
                                          CPbzWorkType14Data,
                                          CPbzWorkType15Data,
                                          CPbzWorkType16AData,
                                          CPbzWorkType16BData,
                                          CPbzWorkType17Data,
                                          CPbzWorkType18AData,
                                          CPbzWorkType18BData,
                                          CPbzWorkType19Data,
                                          CPbzWorkType20Data,
                                          CPbzWorkType21AData,
                                          CPbzWorkType21BData,
                                          CPbzWorkType22Data,
                                          CPbzWorkType23Data,
                                          CPbzWorkType24Data,
                                          CPbzWorkType25Data,
                                          CPbzWorkType26Data,
                                          CPbzWorkType49Data,
                                          CPbzWorkType50Data,
                                          CPbzWorkType51Data,
                                          CPbzWorkType52Data,
                                          CPbzWorkType53Data,
                                          CPbzWorkType56Data,
                                          CPbzWorkType75Data,
                                          CPbzWorkType84Data,
                                          CPbzWorkType100Data,
                                          CPbzWorkType306Data>;

} // namespace

// Needs no database name, unlike the table declarations, and does not call them; a caller that
// wants both has to call both functions.
void PbzRegisterWorkTypeSerialClasses()
{
    // In Unicode builds the Windows headers define GetObject as a macro for GetObjectW, so either
    // spelling then names this same method.
    CWorkTypeRecords::Register(CEavSerialClasses::GetObjectW());
}

// Declares each listed table twice, under the same record type but for different databases, which
// lets the switching recordsets open either copy of the rules.
void PbzDeclareWorkTypeTables()
{
    // The name of the user's copy is fetched once, here, so all declarations of the second fold
    // receive the same name.
    CWorkTypeRecords::Declare(CPbzDataBase::GetUserDataBaseName());
}
