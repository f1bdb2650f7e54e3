/*
 * Binds each work-type number to its record and set classes under an alias, and declares the
 * matching template instantiation extern, so that units including this header call the members
 * without generating them. Two templates cover the work types: one for a single table, one for an
 * A and a B table joined by work number. In both, SerializeObject writes the tables when storing
 * and fills the held rows when loading, and Import then carries the held rows into the database
 * sets, so loading has to come before importing. The number also goes into the tags that label the
 * rows in the backup.
 */
#pragma once

// The thirty-six work-type backups, one line each, in ascending order of work type. The split members
// (1, 4, 5, 6, 9, 10, 11, 16, 18, 21) carry an A and a B table; 6 and 21 in the variant form.

#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackup.h"
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackupRegistry.h"
#include "worktypes/WorkType1Set.h"
#include "worktypes/WorkType2Set.h"
#include "worktypes/WorkType3Set.h"
#include "worktypes/WorkType4Set.h"
#include "worktypes/WorkType5Set.h"
#include "worktypes/WorkType6Set.h"
#include "worktypes/WorkType7Set.h"
#include "worktypes/WorkType8Set.h"
#include "worktypes/WorkType9Set.h"
#include "worktypes/WorkType10Set.h"
#include "worktypes/WorkType11Set.h"
#include "worktypes/WorkType12Set.h"
#include "worktypes/WorkType13Set.h"
#include "worktypes/WorkType14Set.h"
#include "worktypes/WorkType15Set.h"
#include "worktypes/WorkType16Set.h"
#include "worktypes/WorkType17Set.h"
#include "worktypes/WorkType18Set.h"
#include "worktypes/WorkType19Set.h"
#include "worktypes/WorkType20Set.h"
#include "worktypes/WorkType21Set.h"
#include "worktypes/WorkType22Set.h"
#include "worktypes/WorkType23Set.h"
#include "worktypes/WorkType24Set.h"
#include "worktypes/WorkType25Set.h"
#include "worktypes/WorkType26Set.h"
#include "worktypes/WorkType49Set.h"
#include "worktypes/WorkType50Set.h"
#include "worktypes/WorkType51Set.h"
#include "worktypes/WorkType52Set.h"
#include "worktypes/WorkType53Set.h"
#include "worktypes/WorkType56Set.h"
#include "worktypes/WorkType75Set.h"
#include "worktypes/WorkType84Set.h"
#include "worktypes/WorkType100Set.h"
#include "worktypes/WorkType306Set.h"

// clang-format off
using CTarmexWorkType1Backup = CTarmexSplitWorkTypeBackup<1, CPbzWorkType1AData, CPbzAdaptWorkType1ASet, CPbzWorkType1BData, CPbzAdaptWorkType1BSet, ETarmexSplitForm::eStandard>;
using CTarmexWorkType2Backup = CTarmexSingleWorkTypeBackup<2, CPbzWorkType2Data, CPbzAdaptWorkType2Set>;
using CTarmexWorkType3Backup = CTarmexSingleWorkTypeBackup<3, CPbzWorkType3Data, CPbzAdaptWorkType3Set>;
using CTarmexWorkType4Backup = CTarmexSplitWorkTypeBackup<4, CPbzWorkType4AData, CPbzAdaptWorkType4ASet, CPbzWorkType4BData, CPbzAdaptWorkType4BSet, ETarmexSplitForm::eStandard>;
using CTarmexWorkType5Backup = CTarmexSplitWorkTypeBackup<5, CPbzWorkType5AData, CPbzAdaptWorkType5ASet, CPbzWorkType5BData, CPbzAdaptWorkType5BSet, ETarmexSplitForm::eStandard>;
using CTarmexWorkType6Backup = CTarmexSplitWorkTypeBackup<6, CPbzWorkType6AData, CPbzAdaptWorkType6ASet, CPbzWorkType6BData, CPbzAdaptWorkType6BSet, ETarmexSplitForm::eVariant>;
using CTarmexWorkType7Backup = CTarmexSingleWorkTypeBackup<7, CPbzWorkType7Data, CPbzAdaptWorkType7Set>;
using CTarmexWorkType8Backup = CTarmexSingleWorkTypeBackup<8, CPbzWorkType8Data, CPbzAdaptWorkType8Set>;
using CTarmexWorkType9Backup = CTarmexSplitWorkTypeBackup<9, CPbzWorkType9AData, CPbzAdaptWorkType9ASet, CPbzWorkType9BData, CPbzAdaptWorkType9BSet, ETarmexSplitForm::eStandard>;
using CTarmexWorkType10Backup = CTarmexSplitWorkTypeBackup<10, CPbzWorkType10AData, CPbzAdaptWorkType10ASet, CPbzWorkType10BData, CPbzAdaptWorkType10BSet, ETarmexSplitForm::eStandard>;
using CTarmexWorkType11Backup = CTarmexSplitWorkTypeBackup<11, CPbzWorkType11AData, CPbzAdaptWorkType11ASet, CPbzWorkType11BData, CPbzAdaptWorkType11BSet, ETarmexSplitForm::eStandard>;
using CTarmexWorkType12Backup = CTarmexSingleWorkTypeBackup<12, CPbzWorkType12Data, CPbzAdaptWorkType12Set>;
using CTarmexWorkType13Backup = CTarmexSingleWorkTypeBackup<13, CPbzWorkType13Data, CPbzAdaptWorkType13Set>;
using CTarmexWorkType14Backup = CTarmexSingleWorkTypeBackup<14, CPbzWorkType14Data, CPbzAdaptWorkType14Set>;
using CTarmexWorkType15Backup = CTarmexSingleWorkTypeBackup<15, CPbzWorkType15Data, CPbzAdaptWorkType15Set>;
using CTarmexWorkType16Backup = CTarmexSplitWorkTypeBackup<16, CPbzWorkType16AData, CPbzAdaptWorkType16ASet, CPbzWorkType16BData, CPbzAdaptWorkType16BSet, ETarmexSplitForm::eStandard>;
using CTarmexWorkType17Backup = CTarmexSingleWorkTypeBackup<17, CPbzWorkType17Data, CPbzAdaptWorkType17Set>;
using CTarmexWorkType18Backup = CTarmexSplitWorkTypeBackup<18, CPbzWorkType18AData, CPbzAdaptWorkType18ASet, CPbzWorkType18BData, CPbzAdaptWorkType18BSet, ETarmexSplitForm::eStandard>;
using CTarmexWorkType19Backup = CTarmexSingleWorkTypeBackup<19, CPbzWorkType19Data, CPbzAdaptWorkType19Set>;
using CTarmexWorkType20Backup = CTarmexSingleWorkTypeBackup<20, CPbzWorkType20Data, CPbzAdaptWorkType20Set>;
using CTarmexWorkType21Backup = CTarmexSplitWorkTypeBackup<21, CPbzWorkType21AData, CPbzAdaptWorkType21ASet, CPbzWorkType21BData, CPbzAdaptWorkType21BSet, ETarmexSplitForm::eVariant>;
using CTarmexWorkType22Backup = CTarmexSingleWorkTypeBackup<22, CPbzWorkType22Data, CPbzAdaptWorkType22Set>;
using CTarmexWorkType23Backup = CTarmexSingleWorkTypeBackup<23, CPbzWorkType23Data, CPbzAdaptWorkType23Set>;
using CTarmexWorkType24Backup = CTarmexSingleWorkTypeBackup<24, CPbzWorkType24Data, CPbzAdaptWorkType24Set>;
using CTarmexWorkType25Backup = CTarmexSingleWorkTypeBackup<25, CPbzWorkType25Data, CPbzAdaptWorkType25Set>;
using CTarmexWorkType26Backup = CTarmexSingleWorkTypeBackup<26, CPbzWorkType26Data, CPbzAdaptWorkType26Set>;
using CTarmexWorkType49Backup = CTarmexSingleWorkTypeBackup<49, CPbzWorkType49Data, CPbzAdaptWorkType49Set>;
using CTarmexWorkType50Backup = CTarmexSingleWorkTypeBackup<50, CPbzWorkType50Data, CPbzAdaptWorkType50Set>;
using CTarmexWorkType51Backup = CTarmexSingleWorkTypeBackup<51, CPbzWorkType51Data, CPbzAdaptWorkType51Set>;
using CTarmexWorkType52Backup = CTarmexSingleWorkTypeBackup<52, CPbzWorkType52Data, CPbzAdaptWorkType52Set>;
using CTarmexWorkType53Backup = CTarmexSingleWorkTypeBackup<53, CPbzWorkType53Data, CPbzAdaptWorkType53Set>;
using CTarmexWorkType56Backup = CTarmexSingleWorkTypeBackup<56, CPbzWorkType56Data, CPbzAdaptWorkType56Set>;
using CTarmexWorkType75Backup = CTarmexSingleWorkTypeBackup<75, CPbzWorkType75Data, CPbzAdaptWorkType75Set>;
using CTarmexWorkType84Backup = CTarmexSingleWorkTypeBackup<84, CPbzWorkType84Data, CPbzAdaptWorkType84Set>;
using CTarmexWorkType100Backup = CTarmexSingleWorkTypeBackup<100, CPbzWorkType100Data, CPbzAdaptWorkType100Set>;
using CTarmexWorkType306Backup = CTarmexSingleWorkTypeBackup<306, CPbzWorkType306Data, CPbzAdaptWorkType306Set>;
// clang-format on

// Each member is compiled once, in its own unit (DoorFittingWorktype/members/TarmexWorkType<N>Backup.cpp).
// clang-format off
extern template class CTarmexSplitWorkTypeBackup<1, CPbzWorkType1AData, CPbzAdaptWorkType1ASet, CPbzWorkType1BData, CPbzAdaptWorkType1BSet, ETarmexSplitForm::eStandard>;
// The single form: one record class and one set class. Its rows travel under one tag, here
// TARMEXWORKTYPE2DATA, and Import hands a copy of each held row to PortTableNumber before writing
// it.
extern template class CTarmexSingleWorkTypeBackup<2, CPbzWorkType2Data, CPbzAdaptWorkType2Set>;
// The arguments are written out in full because the language does not accept an alias such as
// CTarmexWorkType3Backup in an explicit instantiation.
extern template class CTarmexSingleWorkTypeBackup<3, CPbzWorkType3Data, CPbzAdaptWorkType3Set>;
// The split form: the A record and set come before the B record and set. The rows travel under two
// tags, TARMEXWORKTYPE4ADATA and TARMEXWORKTYPE4BDATA, and loading reads them in the order in
// which storing writes them, A first.
extern template class CTarmexSplitWorkTypeBackup<4, CPbzWorkType4AData, CPbzAdaptWorkType4ASet, CPbzWorkType4BData, CPbzAdaptWorkType4BSet, ETarmexSplitForm::eStandard>;
// Import writes the A rows first, because the B rows are taken only for work numbers whose A row
// was written. If A row 7 is written and A row 8 is not, the B rows of 8 are passed over and those
// stored under 8 stay as they are.
extern template class CTarmexSplitWorkTypeBackup<5, CPbzWorkType5AData, CPbzAdaptWorkType5ASet, CPbzWorkType5BData, CPbzAdaptWorkType5BSet, ETarmexSplitForm::eStandard>;
// The form is part of the type. With eStandard here and eVariant in the alias, this line would
// declare a different class and leave the one behind the alias uncovered.
extern template class CTarmexSplitWorkTypeBackup<6, CPbzWorkType6AData, CPbzAdaptWorkType6ASet, CPbzWorkType6BData, CPbzAdaptWorkType6BSet, ETarmexSplitForm::eVariant>;
extern template class CTarmexSingleWorkTypeBackup<7, CPbzWorkType7Data, CPbzAdaptWorkType7Set>;
extern template class CTarmexSingleWorkTypeBackup<8, CPbzWorkType8Data, CPbzAdaptWorkType8Set>;
// An A row may get a new number when its own collides with a stored one. If 7 becomes 12, Import
// looks up 7 in the map of numbers and sets the B rows of 7 to 12 as well, so they stay with their
// A row.
extern template class CTarmexSplitWorkTypeBackup<9, CPbzWorkType9AData, CPbzAdaptWorkType9ASet, CPbzWorkType9BData, CPbzAdaptWorkType9BSet, ETarmexSplitForm::eStandard>;
// Where the B record has a GetLfdNr, Import gives a row that the B set already finds a fresh LfdNr
// before adding it. For a B record without that method the step is left out at compile time.
extern template class CTarmexSplitWorkTypeBackup<10, CPbzWorkType10AData, CPbzAdaptWorkType10ASet, CPbzWorkType10BData, CPbzAdaptWorkType10BSet, ETarmexSplitForm::eStandard>;
// B rows are compared by content and count. If a number has stored rows x, x and y and the file
// brings x and z, then x is noted equal, z added, and the remaining x and y are noted removed, one
// each.
extern template class CTarmexSplitWorkTypeBackup<11, CPbzWorkType11AData, CPbzAdaptWorkType11ASet, CPbzWorkType11BData, CPbzAdaptWorkType11BSet, ETarmexSplitForm::eStandard>;
// An extern declaration promises that some unit holds the matching instantiation definition.
// Without that definition the program compiles and then fails to link.
extern template class CTarmexSingleWorkTypeBackup<12, CPbzWorkType12Data, CPbzAdaptWorkType12Set>;
extern template class CTarmexSingleWorkTypeBackup<13, CPbzWorkType13Data, CPbzAdaptWorkType13Set>;
extern template class CTarmexSingleWorkTypeBackup<14, CPbzWorkType14Data, CPbzAdaptWorkType14Set>;
extern template class CTarmexSingleWorkTypeBackup<15, CPbzWorkType15Data, CPbzAdaptWorkType15Set>;
// If the held A rows are empty, Import returns before it opens either set, so B rows alone change
// nothing in the database.
extern template class CTarmexSplitWorkTypeBackup<16, CPbzWorkType16AData, CPbzAdaptWorkType16ASet, CPbzWorkType16BData, CPbzAdaptWorkType16BSet, ETarmexSplitForm::eStandard>;
extern template class CTarmexSingleWorkTypeBackup<17, CPbzWorkType17Data, CPbzAdaptWorkType17Set>;
// The outcomes are cleared at the start of Import, ahead of that early return, so an import
// without A rows does not keep the counts of the one before.
extern template class CTarmexSplitWorkTypeBackup<18, CPbzWorkType18AData, CPbzAdaptWorkType18ASet, CPbzWorkType18BData, CPbzAdaptWorkType18BSet, ETarmexSplitForm::eStandard>;
extern template class CTarmexSingleWorkTypeBackup<19, CPbzWorkType19Data, CPbzAdaptWorkType19Set>;
extern template class CTarmexSingleWorkTypeBackup<20, CPbzWorkType20Data, CPbzAdaptWorkType20Set>;
// The last split member; the instantiations from 22 on are all of the single form.
extern template class CTarmexSplitWorkTypeBackup<21, CPbzWorkType21AData, CPbzAdaptWorkType21ASet, CPbzWorkType21BData, CPbzAdaptWorkType21BSet, ETarmexSplitForm::eVariant>;
// In the single form Import opens the set before it looks at the held rows, and null entries among
// them are skipped.
extern template class CTarmexSingleWorkTypeBackup<22, CPbzWorkType22Data, CPbzAdaptWorkType22Set>;
extern template class CTarmexSingleWorkTypeBackup<23, CPbzWorkType23Data, CPbzAdaptWorkType23Set>;
extern template class CTarmexSingleWorkTypeBackup<24, CPbzWorkType24Data, CPbzAdaptWorkType24Set>;
extern template class CTarmexSingleWorkTypeBackup<25, CPbzWorkType25Data, CPbzAdaptWorkType25Set>;
extern template class CTarmexSingleWorkTypeBackup<26, CPbzWorkType26Data, CPbzAdaptWorkType26Set>;
// The number is a template argument and not a position in the list, so gaps such as the one from
// 26 to 49 need no filler.
extern template class CTarmexSingleWorkTypeBackup<49, CPbzWorkType49Data, CPbzAdaptWorkType49Set>;
extern template class CTarmexSingleWorkTypeBackup<50, CPbzWorkType50Data, CPbzAdaptWorkType50Set>;
extern template class CTarmexSingleWorkTypeBackup<51, CPbzWorkType51Data, CPbzAdaptWorkType51Set>;
extern template class CTarmexSingleWorkTypeBackup<52, CPbzWorkType52Data, CPbzAdaptWorkType52Set>;
extern template class CTarmexSingleWorkTypeBackup<53, CPbzWorkType53Data, CPbzAdaptWorkType53Set>;
// A further work type needs its alias, an extern line here, an entry in
// TarmexDoorFittingWorkTypes, a Register call and a unit that instantiates it from the bodies.
extern template class CTarmexSingleWorkTypeBackup<56, CPbzWorkType56Data, CPbzAdaptWorkType56Set>;
extern template class CTarmexSingleWorkTypeBackup<75, CPbzWorkType75Data, CPbzAdaptWorkType75Set>;
// The number, the record and the set of a line have to agree with the alias. The record of 75 on
// this line would still name a class, but not the one that CTarmexWorkType84Backup stands for.
extern template class CTarmexSingleWorkTypeBackup<84, CPbzWorkType84Data, CPbzAdaptWorkType84Set>;
// The tags of 10 and 100 stay distinct although no separator follows the number, since each suffix
// starts with a letter: TARMEXWORKTYPE10ADATA against TARMEXWORKTYPE100DATA.
extern template class CTarmexSingleWorkTypeBackup<100, CPbzWorkType100Data, CPbzAdaptWorkType100Set>;
// The highest number; its rows are tagged TARMEXWORKTYPE306DATA.
extern template class CTarmexSingleWorkTypeBackup<306, CPbzWorkType306Data, CPbzAdaptWorkType306Set>;
// clang-format on
