// The conversions of work type 19 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType19Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(19)
