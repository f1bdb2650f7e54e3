#pragma once

// CEavVersion: the version data of the product. The product name and build number come from the build
// (CMake cache values TARMEX_PRODUCT_NAME and TARMEX_BUILD_NO); every file of the product carries the
// same ones, so the file named in the constructor only documents which file was asked about.

#include "afx/String.h"

class CEavVersion
{
public:
    explicit CEavVersion(const CString& strFileName = CString()) : m_strFileName(strFileName) {}

    CString GetProductName() const;
    long GetBuildNo() const;
    const CString& GetFileName() const { return m_strFileName; }

private:
    CString m_strFileName;
};
