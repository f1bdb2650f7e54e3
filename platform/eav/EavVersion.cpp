/*
 * Hands out the product name and build number compiled in, the number converted from text at each
 * call.
 */
#include "eav/EavVersion.h"

#include "eav/Convert.h"

#ifndef TARMEX_PRODUCT_NAME
#define TARMEX_PRODUCT_NAME "Tarmex"
#endif
#ifndef TARMEX_BUILD_NO
#define TARMEX_BUILD_NO "0"
#endif

CString CEavVersion::GetProductName() const { return CString::FromUtf8(TARMEX_PRODUCT_NAME); }

long CEavVersion::GetBuildNo() const { return UtilConvertToLong(CString::FromUtf8(TARMEX_BUILD_NO)); }
