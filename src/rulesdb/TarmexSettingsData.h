#pragma once

// CTarmexSettingsData: one row of table "PbzSettings" (logical database "pbzuser1"): the job settings
// of one user for one machine type. The machine type is a number of the host's text table (TextNrPbz);
// UserID -1 marks a default row that belongs to no user. A row is identified by (TextNrPbz, UserID):
// PbzType is only the type's display text in the host's language when the row was loaded, so a row
// written while the host spoke another language is still the same row.
//
// The six yes/no columns are integer flags as the database delivers them (any value but 0 is yes; the
// delivered data holds -1). The setters store -1 or 0, the values the database itself stores, so a row
// an editor set and a row read back hold the same number; comparisons look at yes or no, not at the
// stored number. A value: copy it freely.

#include "afx/String.h"
#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table PbzSettings, in SELECT order.
#define TARMEX_SETTINGS_COLUMNS(COLUMN)                                                                     \
    COLUMN(Flag, CurrentPbz, )  /* the row of the user's current machine type */                            \
    COLUMN(Flag, LabelPrinting, )                                                                           \
    COLUMN(Double, MaxDepthStanding, )  /* mm; a deeper facade bar lies flat */                             \
    COLUMN(Double, MaxLengthStanding, )  /* mm; a longer bar marks the job for the length split */          \
    COLUMN(Flag, Mullion, )                                                                                 \
    COLUMN(TextRef, OutputDirectory, )  /* folder of the job file */                                        \
    COLUMN(Flag, OutPutPbzFile, )  /* bars in the order added instead of sorted */                          \
    COLUMN(TextRef, PbzType, )  /* display text of TextNrPbz */                                             \
    COLUMN(Flag, Repetition, )  /* identical parts are grouped */                                           \
    COLUMN(Long, RepOption, )  /* repetition option of the job data */                                      \
    COLUMN(Long, MaxLengthOption, )  /* 1: the end half of a split bar is turned */                         \
    COLUMN(Flag, SawFile, )  /* saw-file optimisation */                                                    \
    COLUMN(Long, TextNrPbz, .Key())  /* the machine type, a text number (30342 the default type) */         \
    COLUMN(Long, InvalidTablesOption, )  /* unknown macro: 1 once-only message, 2 message box, else none */ \
    COLUMN(Long, MissingTVOption, )  /* handed to the host's working members at the start of a job */       \
    COLUMN(Long, UserID, .Key())  /* the owner; -1 for a default row */

class CTarmexSettingsData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexSettingsData)
public:
    // Initial state: every flag false, every number 0, both texts empty.
    CTarmexSettingsData() { Init(); }
    // The initial state with the given PbzType.
    explicit CTarmexSettingsData(const CString& strPbzType);
    CTarmexSettingsData(const CTarmexSettingsData& other) = default;
    CTarmexSettingsData& operator=(const CTarmexSettingsData& other) = default;
    ~CTarmexSettingsData() override = default;

    // Flag getters answer yes or no (member != 0), flag setters store -1 (yes) or 0 (no); text getters
    // answer the member by reference.
    DBI_FIELDS(TARMEX_SETTINGS_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexSettingsData)
