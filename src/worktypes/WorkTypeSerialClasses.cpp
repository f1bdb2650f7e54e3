#include "worktypes/WorkTypeSerialClasses.h"

#include "eav/SerialClasses.h"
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

void PbzRegisterWorkTypeSerialClasses()
{
    CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();
    registry.RegisterClass(L"CPbzWorkType1AData", &CPbzWorkType1AData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType1BData", &CPbzWorkType1BData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType2Data", &CPbzWorkType2Data::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType3Data", &CPbzWorkType3Data::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType4AData", &CPbzWorkType4AData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType4BData", &CPbzWorkType4BData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType5AData", &CPbzWorkType5AData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType5BData", &CPbzWorkType5BData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType6AData", &CPbzWorkType6AData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType6BData", &CPbzWorkType6BData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType7Data", &CPbzWorkType7Data::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType8Data", &CPbzWorkType8Data::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType9AData", &CPbzWorkType9AData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType9BData", &CPbzWorkType9BData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType10AData", &CPbzWorkType10AData::CreateNewObject);
    registry.RegisterClass(L"CPbzWorkType10BData", &CPbzWorkType10BData::CreateNewObject);
}
