// The conversions of work type 8 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType8Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(8)
