#pragma once
// Helpers of the micro-kernel tests: the print hook captured into a text, and a fixture that
// gives every test a fresh model and puts the hook back afterwards.

#include "microkernel/model/YXKModel.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <gtest/gtest.h>

#include <string>

/// Everything printed through `giprint` since the last `clear`.
std::string& printed();

class KernelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    YXKModel& model() { return *YXKModel::getModel(); }
};
