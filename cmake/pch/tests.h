// Precompiled for the test executables: the common set and the test framework.
#pragma once
#include "common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
