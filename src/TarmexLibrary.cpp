#include "TarmexLibrary.h"

void TarmexRegisterSerialClasses()
{
}
