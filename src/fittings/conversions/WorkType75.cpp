// The conversions of work type 75 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType75Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(75)
