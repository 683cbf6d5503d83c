// A fresh temporary directory per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/temp_folder.h"

class TempDirTest : public ::testing::Test {
  protected:
    platform::testing::TempFolder folder_{"zc_core"};
    std::filesystem::path dir_ = folder_.path();
};
