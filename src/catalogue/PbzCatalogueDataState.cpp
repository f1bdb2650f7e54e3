/*
 * Gives the caches a Save that leaves rows and state untouched.
 */
#include "catalogue/PbzCatalogueDataState.h"

void CPbzCatalogueDataState::Save()
{
}
