// The conversions of work type 23 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType23Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(23)
