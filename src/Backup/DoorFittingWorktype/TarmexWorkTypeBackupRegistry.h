#pragma once

// The start-up entries of the work-type backups, without their classes (TarmexWorkTypeBackups.h).

class CEavSerialClasses;

// Enters every work-type backup in the serial-class registry under "CTarmexWorkType<N>Backup", in
// ascending order of work type.
void TarmexRegisterWorkTypeBackups(CEavSerialClasses& registry);
