#pragma once
// The course builder of every level; this name is kept for the sources that still include it.
#include "levels/course.h"
