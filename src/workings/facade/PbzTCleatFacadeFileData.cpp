/*
 * Generates the table binding of the T-cleat type row from its column list.
 */
#include "workings/facade/PbzTCleatFacadeFileData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzTCleatFacadeFileData, L"PBZ", L"TCleatFacadeFile", PBZ_TCLEAT_FACADE_FILE_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzTCleatFacadeFileData)
