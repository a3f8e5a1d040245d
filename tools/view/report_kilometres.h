// The kilometre posts the report draws: those of scenario/kilometre_posts.h,
// the same the driver's documents read.
#pragma once

#include "scenario/kilometre_posts.h"
