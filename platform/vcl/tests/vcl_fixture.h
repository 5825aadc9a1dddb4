// Test fixture of the VCL family: a fresh root, working folder and window state per test.
#pragma once
#include "platform/core/tests/core_fixture.h"
#include "platform/win/user.h"

namespace vcltest {

class VclTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    hako::desktop::ResetForTests();
  }
  void TearDown() override {
    hako::desktop::ResetForTests();
    CoreTest::TearDown();
  }
};

}  // namespace vcltest
