// The conversions of work type 306 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType306Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(306)
