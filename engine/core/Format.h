#pragma once
#include "core/String.h"
