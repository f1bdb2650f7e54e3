#pragma once

// Where the product's bundled data lives (text table, default settings, demo rule data): the folder
// named by the environment variable TARMEX_DATA_DIR, else the data folder of the source tree this
// library was built from. No trailing separator.

#include "afx/String.h"

CString GetDataDirectory();
