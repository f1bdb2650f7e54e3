// The conversions of work type 12 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType12Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(12)
